// Rank filters over a window whose cells outside the image repeat the
// filtered pixel. The value picked is the one at index n / 2 + 1 of the
// ascending order of the n window values (one above the middle), per channel.
// The rankers are in median_rankers.h; here each form locks its images,
// chooses a ranker for the window and runs it over bands of rows.

#include <kivrel/filter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

#include "core/parallel.h"
#include "filter/median_rankers.h"
#include "filter/window.h"
#include "frame/frame.h"

namespace kivrel {

using filter::Window;
using frame::LockSet;

namespace {

// Windows from this many cells up are ranked through histograms, in time
// per pixel that no longer grows with the window; below, the vector networks
// are faster (9 x 9 at 4000 x 3000: 1.0 s by network, 1.4 s by histogram).
constexpr int32_t kHistogramWindow = 82;

// Runs body(r0, r1) over fixed bands of rows [0, rows), in parallel where
// threads allow. Each band ranks its own rows from the source alone.
template <class Body>
void ForBands(const filter::WindowPair& pair, Body&& body) {
    if (filter::SharePixels(*pair.src, *pair.des)) {
        body(0, pair.rows);
        return;
    }
    const int32_t bands = core::BandCount(pair.rows, core::Grain(pair.cols));
    core::ParallelFor(bands, 1, [&](int32_t b0, int32_t b1) {
        for (int32_t b = b0; b < b1; ++b)
            body(core::BandBegin(b, bands, pair.rows), core::BandBegin(b + 1, bands, pair.rows));
    });
}

// Ascending order of floats with NaN after every number, so that the order
// stays strict and weak whatever the weights are.
inline bool FloatLess(float a, float b) { return !std::isnan(a) && (std::isnan(b) || a < b); }

// Truncation into a signed 16-bit value.
inline int16_t Trunc16(double v) { return frame::Wrap16(frame::TruncInt32(v)); }

// What the byte rank filter writes: the ranked byte, the ranked byte near the
// pixel's own (else the own), or a table's byte for the ranked byte.
enum class Output { Ranked, Threshold, Mapped };

template <Output Mode>
int32_t ByteMedian(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh, int32_t lowTH,
                   int32_t highTH, const uint8_t* map = nullptr) {
    constexpr bool Threshold = Mode == Output::Threshold;
    const Window win(fw, fh);
    LockSet locks;
    filter::WindowPair pair;
    if (!filter::OpenWindowPair(locks, bmpSrc, bmpDes, {true, Threshold, true}, pair) ||
        !win.HasCells())
        return win.n;
    const frame::ImageView& src = *pair.src;
    const frame::ImageView& des = *pair.des;
    // Thresholds for which c - LowTH and c + HighTH stay in 32 bits for
    // every byte c decide the same as the nearest of -512 .. 512 (a bound
    // beyond the bytes' range either way accepts or refuses every byte):
    // those run in 16-bit lanes.
    const bool nearLanes = lowTH >= INT32_MIN + 256 && lowTH <= INT32_MAX - 256 &&
                           highTH >= INT32_MIN + 256 && highTH <= INT32_MAX - 256;
    const int32_t low = std::clamp(lowTH, -512, 512), high = std::clamp(highTH, -512, 512);
    auto sink = [&](int32_t y, int32_t x, const uint8_t* m, std::size_t len) {
        uint8_t* d = des.Row(y) + filter::Px3(x);
        if constexpr (Mode == Output::Ranked) {
            std::memcpy(d, m, len);
        } else if constexpr (Mode == Output::Mapped) {
            for (std::size_t e = 0; e < len; ++e) d[e] = map[m[e]];
        } else if (nearLanes) {
            filter::PickNear(m, src.Row(y) + filter::Px3(x), d, len, low, high);
        } else {
            const uint8_t* c = src.Row(y) + filter::Px3(x);
            for (std::size_t e = 0; e < len; ++e) {
                const bool near =
                    m[e] > frame::WrapSub(c[e], lowTH) && m[e] < frame::WrapAdd(c[e], highTH);
                d[e] = near ? m[e] : c[e];
            }
        }
    };
    ForBands(pair, [&](int32_t r0, int32_t r1) {
        auto presorted = [&](auto&& ranker) {
            if constexpr (Mode == Output::Ranked) ranker.WriteInto(des);
            ranker.Band(r0, r1, pair.cols, sink);
        };
        if (fw == 3 && fh == 3) {
            // Images in the same memory go one row at a time (what later
            // windows read depends on the order), the threshold choice made
            // after each row is ranked.
            const bool shared = filter::SharePixels(src, des);
            filter::Presort3Ranker ranker(src, win, !shared);
            if (Mode == Output::Ranked) ranker.WriteInto(des);
            if (Mode == Output::Threshold && nearLanes && !shared)
                ranker.WriteInto(des).KeepNear(low, high);
            ranker.Band(r0, r1, pair.cols, sink);
        } else if (fw == 5 && fh == 5) {
            presorted(filter::PresortRanker<5, 5>(src, win));
        } else if (fw == 7 && fh == 7) {
            presorted(filter::PresortRanker<7, 7>(src, win));
        } else if (fw == 9 && fh == 9) {
            presorted(filter::PresortRanker<9, 9>(src, win));
        } else if (win.n < kHistogramWindow) {
            filter::NetworkRanker<filter::CellBytes>(src, win, filter::CellBytes{})
                .Band(r0, r1, pair.cols, sink);
        } else {
            filter::HistogramRanker(src, win).Band(r0, r1, pair.cols, sink);
        }
    });
    return win.n;
}

}  // namespace

int32_t FilterOperations::AppalyMedianFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                             int16_t fh) {
    return ByteMedian<Output::Ranked>(bmpSrc, bmpDes, fw, fh, 0, 0);
}

int32_t FilterOperations::AppalyMedianFilterWithTH(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                                   int16_t fh, int32_t LowTH, int32_t HighTH) {
    return ByteMedian<Output::Threshold>(bmpSrc, bmpDes, fw, fh, LowTH, HighTH);
}

int32_t FilterOperations::AppalyMedianFilterWithWieght(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                                       int16_t fh, const float* pMatrix, float k,
                                                       float bias) {
    const Window win(fw, fh);
    const bool divide = k != 1.0f && k != 0.0f;
    const bool shift = bias != 0.0f;
    // The picked value, truncated into 16 bits, divided, shifted, clamped.
    auto finish = [&](float picked) {
        int16_t value = Trunc16(static_cast<double>(picked));
        if (divide) value = Trunc16(static_cast<double>(value) / static_cast<double>(k));
        if (shift) value = Trunc16(static_cast<double>(value) + static_cast<double>(bias));
        return frame::ClampByte(value);
    };

    // One positive finite weight everywhere: float(byte x w) never decreases
    // as the byte grows (an exact product, then a monotone rounding), so the
    // picked entry is float(m x w) for the byte m that the plain filter picks
    // at the same index: rank the bytes and map them through a table.
    if (win.HasCells() && pMatrix != nullptr) {
        const float w = pMatrix[0];
        bool uniform = std::isfinite(w) && w > 0.0f;
        for (int32_t e = 1; e < win.n && uniform; ++e) uniform = pMatrix[e] == w;
        if (uniform) {
            std::array<uint8_t, 256> map{};
            for (int32_t v = 0; v < 256; ++v)
                map[static_cast<std::size_t>(v)] =
                    finish(frame::Narrow(static_cast<double>(v) * static_cast<double>(w)));
            return ByteMedian<Output::Mapped>(bmpSrc, bmpDes, fw, fh, 0, 0, map.data());
        }
    }

    LockSet locks;
    filter::WindowPair pair;
    if (!filter::OpenWindowPair(locks, bmpSrc, bmpDes, {true, false, true}, pair) ||
        !win.HasCells() || pMatrix == nullptr)
        return win.n;
    const frame::ImageView& src = *pair.src;
    const frame::ImageView& des = *pair.des;

    // With finite weights no entry is NaN and the plain order ranks them.
    bool finite = true;
    for (int32_t e = 0; e < win.n && win.n <= filter::kNetworkWindow; ++e)
        finite = finite && std::isfinite(pMatrix[e]);
    if (win.n <= filter::kNetworkWindow && finite) {
        ForBands(pair, [&](int32_t r0, int32_t r1) {
            filter::NetworkRanker<filter::WeightedCells>(src, win,
                                                         filter::WeightedCells{pMatrix, win.fw})
                .Band(r0, r1, pair.cols, [&](int32_t y, int32_t x, const float* m, std::size_t len) {
                    uint8_t* d = des.Row(y) + filter::Px3(x);
                    for (std::size_t e = 0; e < len; ++e) d[e] = finish(m[e]);
                });
        });
        return win.n;
    }

    ForBands(pair, [&](int32_t r0, int32_t r1) {
        const std::size_t n = static_cast<std::size_t>(win.n);
        std::unique_ptr<float[]> values(new float[3 * n]);
        float* v[3] = {values.get(), values.get() + n, values.get() + 2 * n};
        for (int32_t y = r0; y < r1; ++y) {
            uint8_t* desRow = des.Row(y);
            for (int32_t x = 0; x < pair.cols; ++x) {
                const uint8_t* centre = src.Row(y) + filter::Px3(x);
                std::size_t e = 0;
                for (int32_t i = 0; i < win.fw; ++i) {
                    const int32_t sx = x - win.reachX + i;
                    for (int32_t j = 0; j < win.fh; ++j, ++e) {
                        const double w = static_cast<double>(
                            pMatrix[static_cast<std::ptrdiff_t>(j) * win.fw + i]);
                        if (w == 0.0) {  // contributes 0, the image is not read
                            v[0][e] = v[1][e] = v[2][e] = 0.0f;
                            continue;
                        }
                        const int32_t sy = y - win.reachY + j;
                        const uint8_t* s = sx >= 0 && sx < src.width && sy >= 0 && sy < src.height
                                               ? src.Row(sy) + filter::Px3(sx)
                                               : centre;
                        for (int c = 0; c < 3; ++c)
                            v[c][e] = frame::Narrow(static_cast<double>(s[c]) * w);
                    }
                }
                uint8_t* d = desRow + filter::Px3(x);
                for (int c = 0; c < 3; ++c) {
                    std::nth_element(v[c], v[c] + win.index, v[c] + n, FloatLess);
                    d[c] = finish(v[c][win.index]);
                }
            }
        }
    });
    return win.n;
}

}  // namespace kivrel
