// The histogram ranker of the median filters (see median_rankers.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "filter/median_rankers.h"

namespace kivrel::filter {
namespace {

constexpr int32_t kValues = 256;  // value bins per channel
constexpr int32_t kBlocks = 16;   // blocks of 16 values per channel
constexpr int32_t kBlockValues = kValues / kBlocks;
constexpr std::size_t kColumnValues = 3 * kValues;  // value bins of a column
constexpr std::size_t kColumnBlocks = 3 * kBlocks;  // block bins of a column

// Output columns ranked in one pass down a band: the histograms of the source
// columns they need stay in the core's cache.
constexpr int32_t kStripeColumns = 512;

// A window position whose value counts were never gathered.
constexpr int32_t kNever = INT32_MIN;

void AddBlocks(uint32_t* __restrict to, const uint16_t* __restrict from) {
    for (std::size_t e = 0; e < kColumnBlocks; ++e) to[e] += from[e];
}
void SubtractBlocks(uint32_t* __restrict to, const uint16_t* __restrict from) {
    for (std::size_t e = 0; e < kColumnBlocks; ++e) to[e] -= from[e];
}
void AddValues(uint32_t* __restrict to, const uint16_t* __restrict from) {
    for (int32_t e = 0; e < kBlockValues; ++e) to[e] += from[e];
}
void SubtractValues(uint32_t* __restrict to, const uint16_t* __restrict from) {
    for (int32_t e = 0; e < kBlockValues; ++e) to[e] -= from[e];
}

}  // namespace

HistogramRanker::HistogramRanker(const frame::ImageView& src, const Window& win)
    : src_(src), win_(win) {}

void HistogramRanker::Run(int32_t r0, int32_t r1, int32_t cols, RowSink sink, void* context) {
    for (int32_t x0 = 0; x0 < cols; x0 += kStripeColumns)
        Stripe(r0, r1, x0, std::min(cols, x0 + kStripeColumns), sink, context);
}

void HistogramRanker::Stripe(int32_t r0, int32_t r1, int32_t x0, int32_t x1, RowSink sink,
                             void* context) {
    const int32_t width = src_.width, height = src_.height;
    const int32_t rx = win_.reachX, ry = win_.reachY, fw = win_.fw, fh = win_.fh;
    const uint32_t index = static_cast<uint32_t>(win_.index);
    // Source columns cb .. ce - 1 lie in some window of the stripe.
    const int32_t cb = std::max(x0 - rx, 0);
    const int32_t ce = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(x1) - rx + fw - 1, width));
    const std::size_t ncol = static_cast<std::size_t>(ce - cb);
    // Counts of a column's cells: at most fh, below 2^15.
    std::vector<uint16_t> values(ncol * kColumnValues), blocks(ncol * kColumnBlocks);
    auto columnValues = [&](int32_t c) { return values.data() + static_cast<std::size_t>(c - cb) * kColumnValues; };
    auto columnBlocks = [&](int32_t c) { return blocks.data() + static_cast<std::size_t>(c - cb) * kColumnBlocks; };
    // Adds (delta 1) or removes (delta 0xFFFF, modulo 2^16) source row r.
    auto row = [&](int32_t r, uint16_t delta) {
        const uint8_t* s = src_.Row(r) + Px3(cb);
        uint16_t* v = values.data();
        uint16_t* b = blocks.data();
        for (std::size_t k = 0; k < ncol; ++k, s += 3, v += kColumnValues, b += kColumnBlocks)
            for (int32_t ch = 0; ch < 3; ++ch) {
                v[ch * kValues + s[ch]] = static_cast<uint16_t>(v[ch * kValues + s[ch]] + delta);
                b[ch * kBlocks + (s[ch] >> 4)] =
                    static_cast<uint16_t>(b[ch * kBlocks + (s[ch] >> 4)] + delta);
            }
    };

    // The window's counts: blocks always current, values per block as of
    // window position seen[block].
    uint32_t windowBlocks[kColumnBlocks];
    uint32_t windowValues[kColumnValues];
    int32_t seen[kColumnBlocks];
    std::vector<uint8_t> ranked(static_cast<std::size_t>(Px3(x1 - x0)));

    for (int32_t y = r0; y < r1; ++y) {
        const int32_t y0 = std::max(y - ry, 0);
        const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(y) - ry + fh, height));
        if (y == r0) {
            for (int32_t r = y0; r < y1; ++r) row(r, 1);
        } else {
            if (y - 1 - ry >= 0) row(y - 1 - ry, 0xFFFF);
            const int64_t entering = static_cast<int64_t>(y) - ry + fh - 1;
            if (entering < height) row(static_cast<int32_t>(entering), 1);
        }
        const uint32_t cellsPerColumn = static_cast<uint32_t>(y1 - y0);

        std::fill(std::begin(windowBlocks), std::end(windowBlocks), 0u);
        std::fill(std::begin(seen), std::end(seen), kNever);
        for (int32_t c = std::max(x0 - rx, 0); c < std::min<int64_t>(static_cast<int64_t>(x0) - rx + fw, width); ++c)
            AddBlocks(windowBlocks, columnBlocks(c));

        const uint8_t* centreRow = src_.Row(y);
        uint8_t* out = ranked.data();
        for (int32_t x = x0; x < x1; ++x, out += 3) {
            if (x > x0) {
                const int32_t leaving = x - 1 - rx;
                const int64_t entering = static_cast<int64_t>(x) - rx + fw - 1;
                if (leaving >= 0) SubtractBlocks(windowBlocks, columnBlocks(leaving));
                if (entering < width) AddBlocks(windowBlocks, columnBlocks(static_cast<int32_t>(entering)));
            }
            const int32_t c0 = std::max(x - rx, 0);
            const int32_t c1 = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(x) - rx + fw, width));
            const uint32_t outside =
                static_cast<uint32_t>(win_.n) - static_cast<uint32_t>(c1 - c0) * cellsPerColumn;
            const uint8_t* centre = centreRow + Px3(x);
            for (int32_t ch = 0; ch < 3; ++ch) {
                const int32_t own = centre[ch];
                const uint32_t* counts = windowBlocks + ch * kBlocks;
                uint32_t below = 0;
                int32_t block = 0;
                for (; block < kBlocks - 1; ++block) {
                    const uint32_t here = counts[block] + (block == own >> 4 ? outside : 0u);
                    if (below + here > index) break;
                    below += here;
                }
                // Bring the block's value counts to this window position.
                const std::size_t slot = static_cast<std::size_t>(ch * kBlocks + block);
                uint32_t* segment = windowValues + ch * kValues + block * kBlockValues;
                const std::size_t offset = static_cast<std::size_t>(ch * kValues + block * kBlockValues);
                const int32_t last = seen[slot];
                if (last == kNever || static_cast<int64_t>(x - last) * 2 >= c1 - c0) {
                    std::fill(segment, segment + kBlockValues, 0u);
                    for (int32_t c = c0; c < c1; ++c) AddValues(segment, columnValues(c) + offset);
                } else {
                    for (int32_t p = last + 1; p <= x; ++p) {
                        const int32_t leaving = p - 1 - rx;
                        const int64_t entering = static_cast<int64_t>(p) - rx + fw - 1;
                        if (leaving >= 0) SubtractValues(segment, columnValues(leaving) + offset);
                        if (entering < width)
                            AddValues(segment, columnValues(static_cast<int32_t>(entering)) + offset);
                    }
                }
                seen[slot] = x;
                int32_t value = block * kBlockValues;
                for (int32_t e = 0; e < kBlockValues - 1; ++e, ++value) {
                    const uint32_t here = segment[e] + (value == own ? outside : 0u);
                    if (below + here > index) break;
                    below += here;
                }
                out[ch] = static_cast<uint8_t>(value);
            }
        }
        sink(context, y, x0, ranked.data(), ranked.size());
    }
}

}  // namespace kivrel::filter
