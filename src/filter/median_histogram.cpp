// The histogram ranker of the median filters (see median_rankers.h), compiled
// once per vector target: the column sums of the two-level histograms run in
// vector lanes, the picks walk the counts one by one. Window counts are held
// in 16 bits for windows below 2^16 cells, in 32 bits above.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "filter/median_rankers.h"

#ifdef KIVREL_HAVE_HIGHWAY
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filter/median_histogram.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>
#endif

#ifndef KIVREL_MEDIAN_HISTOGRAM_SHARED
#define KIVREL_MEDIAN_HISTOGRAM_SHARED
namespace kivrel::filter::histogram {

constexpr int32_t kValues = 256;  // value bins per channel
constexpr int32_t kBlocks = 16;   // blocks of 16 values per channel
constexpr int32_t kBlockValues = kValues / kBlocks;
constexpr std::size_t kColumnValues = 3 * kValues;  // value bins of a column
constexpr std::size_t kColumnBlocks = 3 * kBlocks;  // block bins of a column

// Output columns ranked in one pass down a band: the histograms of the source
// columns they need stay in the core's cache.
constexpr int32_t kStripeColumns = 1024;

// A window position whose value counts were never gathered.
constexpr int32_t kNever = INT32_MIN;

struct StripeArgs {
    const frame::ImageView* src;
    const Window* win;
    int32_t r0, r1, x0, x1;
    HistogramRanker::RowSink sink;
    void* context;
};

}  // namespace kivrel::filter::histogram
#endif

#ifdef KIVREL_HAVE_HIGHWAY
HWY_BEFORE_NAMESPACE();
namespace kivrel::filter::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
#else
namespace kivrel::filter::plain {
#endif
using namespace histogram;

// to[e] += from[e] (or -=) for e < count, count a multiple of 16.
template <bool Add, class Count>
inline void Accumulate(Count* __restrict to, const uint16_t* __restrict from, std::size_t count) {
#ifdef KIVREL_HAVE_HIGHWAY
    if constexpr (sizeof(Count) == 2) {
        const hn::CappedTag<uint16_t, 16> d;
        const std::size_t lanes = hn::Lanes(d);
        if (count % lanes == 0) {
            for (std::size_t e = 0; e < count; e += lanes) {
                const auto a = hn::LoadU(d, to + e);
                const auto b = hn::LoadU(d, from + e);
                hn::StoreU(Add ? hn::Add(a, b) : hn::Sub(a, b), d, to + e);
            }
            return;
        }
    }
#endif
    for (std::size_t e = 0; e < count; ++e)
        to[e] = static_cast<Count>(Add ? to[e] + from[e] : to[e] - from[e]);
}

// The position among 16 counts c[0..15] where the running total from
// `below` first exceeds `index`, with `outside` more at position `own` (if it
// is one of them); `below` becomes the total before that position. Without
// branches: the walk ends at an unpredictable place.
template <class Count>
inline int32_t Walk(const Count* c, int32_t own, uint32_t outside, uint32_t index,
                    uint32_t& below) {
    uint32_t total = below, kept = below;
    int32_t position = 0;
    for (int32_t e = 0; e < 15; ++e) {
        total += static_cast<uint32_t>(c[e]) + (e == own ? outside : 0u);
        const bool passed = total <= index;
        position += passed ? 1 : 0;
        kept = passed ? total : kept;
    }
    below = kept;
    return position;
}

#if defined(KIVREL_HAVE_HIGHWAY) && (HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_AVX3)
// The walk over 16 lanes of 16-bit counts at once: running totals by
// shifted adds within each half, then the lower half's total added to the
// upper half; the position is the number of totals not above the rank.
// Every total stays below 2^16 (they never exceed the window's n).
template <>
inline int32_t Walk<uint16_t>(const uint16_t* c, int32_t own, uint32_t outside, uint32_t index,
                              uint32_t& below) {
    const hn::Full256<uint16_t> d;
    auto v = hn::LoadU(d, c);
    const auto atOwn = hn::Eq(hn::Iota(d, 0), hn::Set(d, static_cast<uint16_t>(own)));
    v = hn::Add(v, hn::IfThenElseZero(atOwn, hn::Set(d, static_cast<uint16_t>(outside))));
    v = hn::Add(v, hn::ShiftLeftLanes<1>(d, v));
    v = hn::Add(v, hn::ShiftLeftLanes<2>(d, v));
    v = hn::Add(v, hn::ShiftLeftLanes<4>(d, v));
    v = hn::Add(v, hn::ConcatLowerLower(d, hn::Broadcast<7>(v), hn::Zero(d)));
    const auto limit = hn::Set(d, static_cast<uint16_t>(index - below));
    const int32_t position = static_cast<int32_t>(hn::CountTrue(d, hn::Eq(hn::Min(v, limit), v)));
    alignas(32) uint16_t totals[16];
    hn::Store(v, d, totals);
    if (position > 0) below += totals[position - 1];
    return position < 15 ? position : 15;
}
#endif

template <class Count>
void RankStripe(const StripeArgs& a) {
    const frame::ImageView& src = *a.src;
    const Window& win = *a.win;
    const int32_t width = src.width, height = src.height;
    const int32_t rx = win.reachX, ry = win.reachY, fw = win.fw, fh = win.fh;
    const int32_t x0 = a.x0, x1 = a.x1;
    const uint32_t index = static_cast<uint32_t>(win.index);
    // Source columns cb .. ce - 1 lie in some window of the stripe.
    const int32_t cb = std::max(x0 - rx, 0);
    const int32_t ce = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(x1) - rx + fw - 1, width));
    const std::size_t ncol = static_cast<std::size_t>(ce - cb);
    // Counts of a column's cells (at most fh, below 2^15): the block counts
    // of each column together, the value counts of one block for all
    // columns together (a block's counts are summed over a run of columns).
    std::vector<uint16_t> values(ncol * kColumnValues), blocks(ncol * kColumnBlocks);
    auto blockValues = [&](std::size_t slot, int32_t c) {
        return values.data() + (slot * ncol + static_cast<std::size_t>(c - cb)) * kBlockValues;
    };
    auto columnBlocks = [&](int32_t c) {
        return blocks.data() + static_cast<std::size_t>(c - cb) * kColumnBlocks;
    };
    // Adds (delta 1) or removes (delta 0xFFFF, modulo 2^16) source row r.
    auto row = [&](int32_t r, uint16_t delta) {
        const uint8_t* s = src.Row(r) + Px3(cb);
        uint16_t* b = blocks.data();
        for (std::size_t k = 0; k < ncol; ++k, s += 3, b += kColumnBlocks)
            for (int32_t ch = 0; ch < 3; ++ch) {
                const std::size_t slot = static_cast<std::size_t>(ch * kBlocks + (s[ch] >> 4));
                uint16_t& value = values[(slot * ncol + k) * kBlockValues + (s[ch] & 15u)];
                uint16_t& block = b[slot];
                value = static_cast<uint16_t>(value + delta);
                block = static_cast<uint16_t>(block + delta);
            }
    };

    // The window's counts: blocks always current, values per block as of
    // window position seen[block].
    alignas(64) Count windowBlocks[kColumnBlocks];
    alignas(64) Count windowValues[kColumnValues];
    int32_t seen[kColumnBlocks];
    std::vector<uint8_t> ranked(static_cast<std::size_t>(Px3(x1 - x0)));

    for (int32_t y = a.r0; y < a.r1; ++y) {
        const int32_t y0 = std::max(y - ry, 0);
        const int32_t y1 = static_cast<int32_t>(
            std::min<int64_t>(static_cast<int64_t>(y) - ry + fh, height));
        if (y == a.r0) {
            for (int32_t r = y0; r < y1; ++r) row(r, 1);
        } else {
            if (y - 1 - ry >= 0) row(y - 1 - ry, 0xFFFF);
            const int64_t entering = static_cast<int64_t>(y) - ry + fh - 1;
            if (entering < height) row(static_cast<int32_t>(entering), 1);
        }
        const uint32_t cellsPerColumn = static_cast<uint32_t>(y1 - y0);

        std::fill(std::begin(windowBlocks), std::end(windowBlocks), Count{0});
        std::fill(std::begin(seen), std::end(seen), kNever);
        const int32_t first1 =
            static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(x0) - rx + fw, width));
        for (int32_t c = std::max(x0 - rx, 0); c < first1; ++c)
            Accumulate<true>(windowBlocks, columnBlocks(c), kColumnBlocks);

        const uint8_t* centreRow = src.Row(y);
        uint8_t* out = ranked.data();
        for (int32_t x = x0; x < x1; ++x, out += 3) {
            if (x > x0) {
                const int32_t leaving = x - 1 - rx;
                const int64_t entering = static_cast<int64_t>(x) - rx + fw - 1;
                if (leaving >= 0) Accumulate<false>(windowBlocks, columnBlocks(leaving), kColumnBlocks);
                if (entering < width)
                    Accumulate<true>(windowBlocks, columnBlocks(static_cast<int32_t>(entering)),
                                     kColumnBlocks);
            }
            const int32_t c0 = std::max(x - rx, 0);
            const int32_t c1 = static_cast<int32_t>(
                std::min<int64_t>(static_cast<int64_t>(x) - rx + fw, width));
            const uint32_t outside =
                static_cast<uint32_t>(win.n) - static_cast<uint32_t>(c1 - c0) * cellsPerColumn;
            const uint8_t* centre = centreRow + Px3(x);
            for (int32_t ch = 0; ch < 3; ++ch) {
                const int32_t own = centre[ch];
                uint32_t below = 0;
                const int32_t block = Walk(windowBlocks + ch * kBlocks, own >> 4, outside, index, below);
                // Bring the block's value counts to this window position:
                // column by column from where they were, or afresh.
                const std::size_t slot = static_cast<std::size_t>(ch * kBlocks + block);
                Count* segment = windowValues + slot * kBlockValues;
                const int32_t last = seen[slot];
                if (last == kNever || static_cast<int64_t>(x - last) * 2 >= c1 - c0) {
                    std::fill(segment, segment + kBlockValues, Count{0});
                    for (int32_t c = c0; c < c1; ++c)
                        Accumulate<true>(segment, blockValues(slot, c), kBlockValues);
                } else {
                    for (int32_t p = last + 1; p <= x; ++p) {
                        const int32_t leaving = p - 1 - rx;
                        const int64_t entering = static_cast<int64_t>(p) - rx + fw - 1;
                        if (leaving >= 0)
                            Accumulate<false>(segment, blockValues(slot, leaving), kBlockValues);
                        if (entering < width)
                            Accumulate<true>(segment, blockValues(slot, static_cast<int32_t>(entering)),
                                             kBlockValues);
                    }
                }
                seen[slot] = x;
                const int32_t value =
                    block * kBlockValues +
                    Walk(segment, own - block * kBlockValues, outside, index, below);
                out[ch] = static_cast<uint8_t>(value);
            }
        }
        a.sink(a.context, y, x0, ranked.data(), ranked.size());
    }
}

void RankStripe16(const StripeArgs& a) { RankStripe<uint16_t>(a); }
void RankStripe32(const StripeArgs& a) { RankStripe<uint32_t>(a); }

#ifdef KIVREL_HAVE_HIGHWAY
}  // namespace kivrel::filter::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#else
}  // namespace kivrel::filter::plain
#endif

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
#ifdef KIVREL_HAVE_HIGHWAY
#include "core/simd.h"
#endif

namespace kivrel::filter {

#ifdef KIVREL_HAVE_HIGHWAY
HWY_EXPORT(RankStripe16);
HWY_EXPORT(RankStripe32);
#endif

HistogramRanker::HistogramRanker(const frame::ImageView& src, const Window& win)
    : src_(src), win_(win) {}

void HistogramRanker::Run(int32_t r0, int32_t r1, int32_t cols, RowSink sink, void* context) {
    using histogram::kStripeColumns;
    // In-image cells of a window, and so every window count, stay below
    // 2^16 when the window has fewer cells.
    const bool narrow = win_.n < 65536;
    for (int32_t x0 = 0; x0 < cols; x0 += kStripeColumns) {
        const histogram::StripeArgs args{&src_, &win_, r0, r1,
                                         x0, std::min(cols, x0 + kStripeColumns), sink, context};
#ifdef KIVREL_HAVE_HIGHWAY
        if (narrow)
            KIVREL_DISPATCH(RankStripe16)(args);
        else
            KIVREL_DISPATCH(RankStripe32)(args);
#else
        if (narrow)
            plain::RankStripe16(args);
        else
            plain::RankStripe32(args);
#endif
    }
}

}  // namespace kivrel::filter
#endif
