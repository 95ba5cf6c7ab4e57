// Row kernels of colour replacement, the red-eye band and the white-balance
// reference in vector lanes, compiled once per vector target and chosen at
// run time, beside their plain versions.

#include "color/replace_kernels.h"

#include <atomic>
#include <bit>

#include "color/hsl.h"

#ifdef KIVREL_HAVE_HIGHWAY
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "color/replace_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/simd.h"
#endif

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::color {

namespace {
constexpr int64_t kDefaultTablePixels = int64_t{1} << 18;
std::atomic<int64_t> tablePixels{kDefaultTablePixels};
}  // namespace

void SetTablePixelsForTests(int64_t pixels) {
    tablePixels.store(pixels < 0 ? kDefaultTablePixels : pixels, std::memory_order_relaxed);
}
int64_t TablePixels() { return tablePixels.load(std::memory_order_relaxed); }

int32_t WhiteBalanceRowKeyPlain(const uint8_t* row, int32_t pixels, int32_t pixelSize) {
    int32_t best = 0;
    for (int32_t i = 0; i < pixels; ++i) {
        const uint8_t* px = row + static_cast<std::ptrdiff_t>(i) * pixelSize;
        const int32_t key = WhiteBalanceKey(px[2], px[1], px[0]);
        best = key > best ? key : best;
    }
    return best;
}

uint32_t WhiteBalancePlain(const uint8_t* data, int32_t width, int32_t height,
                           std::ptrdiff_t stride, int32_t pixelSize) {
    float best = 0.0f;
    uint32_t reference = 0xFFE1E1E1u;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* px = data + y * stride + static_cast<std::ptrdiff_t>(x) * pixelSize;
            const Hsl v = RgbToHsl(px[2], px[1], px[0]);
            if (v.l > best && v.s < 10.0f) {
                best = v.l;
                reference = 0xFF000000u | (static_cast<uint32_t>(px[2]) << 16) |
                            (static_cast<uint32_t>(px[1]) << 8) | px[0];
            }
        }
    return reference;
}

int32_t RedEyeScreenRowPlain(const uint8_t* row, int32_t pixels, int32_t pixelSize,
                             const RedEyeScreen& s, int32_t* found) {
    int32_t n = 0;
    for (int32_t i = 0; i < pixels; ++i) {
        const uint8_t* px = row + static_cast<std::ptrdiff_t>(i) * pixelSize;
        if (Screened(px[2], px[1], px[0], s)) found[n++] = i;
    }
    return n;
}

}  // namespace kivrel::color
#endif

#ifdef KIVREL_HAVE_HIGHWAY
HWY_BEFORE_NAMESPACE();
namespace kivrel::color::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

template <int32_t P>
int32_t WhiteBalanceLanes(const uint8_t* HWY_RESTRICT row, int32_t pixels, int32_t& done) {
    const hn::ScalableTag<uint16_t> d16;
    const hn::Rebind<uint8_t, decltype(d16)> d8;
    const auto lanes = static_cast<int32_t>(hn::Lanes(d16));
    const auto one = hn::Set(d16, 1), ten = hn::Set(d16, 10);
    const auto half = hn::Set(d16, 255), full = hn::Set(d16, 510);
    auto best = hn::Zero(d16);
    int32_t i = 0;
    for (; i + lanes <= pixels; i += lanes) {
        const uint8_t* p = row + static_cast<std::ptrdiff_t>(i) * P;
        hn::Vec<decltype(d8)> b8, g8, r8, a8;
        if constexpr (P == 3)
            hn::LoadInterleaved3(d8, p, b8, g8, r8);
        else
            hn::LoadInterleaved4(d8, p, b8, g8, r8, a8);
        const auto r = hn::PromoteTo(d16, r8), g = hn::PromoteTo(d16, g8),
                   b = hn::PromoteTo(d16, b8);
        const auto mx = hn::Max(hn::Max(r, g), b), mn = hn::Min(hn::Min(r, g), b);
        const auto d = hn::Sub(mx, mn), sum = hn::Add(mx, mn);
        const auto den = hn::IfThenElse(hn::Lt(sum, half), sum, hn::Sub(full, sum));
        const auto candidate = hn::Or(hn::Lt(hn::Mul(d, ten), den), hn::Eq(d, hn::Zero(d16)));
        best = hn::Max(best, hn::IfThenElseZero(candidate, hn::Add(sum, one)));
    }
    done = i;
    return static_cast<int32_t>(hn::GetLane(hn::MaxOfLanes(d16, best)));
}

int32_t WhiteBalanceRowKey(const uint8_t* row, int32_t pixels, int32_t pixelSize) {
    int32_t done = 0, best = 0;
    if (pixelSize == 3)
        best = WhiteBalanceLanes<3>(row, pixels, done);
    else if (pixelSize == 4)
        best = WhiteBalanceLanes<4>(row, pixels, done);
    const int32_t rest = WhiteBalanceRowKeyPlain(
        row + static_cast<std::ptrdiff_t>(done) * pixelSize, pixels - done, pixelSize);
    return rest > best ? rest : best;
}

template <int32_t P>
int32_t ScreenLanes(const uint8_t* HWY_RESTRICT row, int32_t pixels, const RedEyeScreen& s,
                    int32_t* HWY_RESTRICT found, int32_t& done) {
    const hn::ScalableTag<uint8_t> d8;
    const auto lanes = static_cast<int32_t>(hn::Lanes(d8));
    const auto byte = [&](int32_t v) { return hn::Set(d8, static_cast<uint8_t>(v)); };
    const auto mxLo = byte(s.mxLo), mxHi = byte(s.mxHi), mnLo = byte(s.mnLo),
               mnHi = byte(s.mnHi), dLo = byte(s.dLo), avgLo = byte(s.avgLo),
               avgHi = byte(s.avgHi);
    const auto redMax = s.redMax ? hn::FirstN(d8, 0) : hn::FirstN(d8, static_cast<size_t>(lanes));
    uint8_t bits[(HWY_MAX_BYTES + 7) / 8 + 8];
    int32_t n = 0, i = 0;
    for (; i + lanes <= pixels; i += lanes) {
        const uint8_t* p = row + static_cast<std::ptrdiff_t>(i) * P;
        hn::Vec<decltype(d8)> b, g, r, a;
        if constexpr (P == 3)
            hn::LoadInterleaved3(d8, p, b, g, r);
        else
            hn::LoadInterleaved4(d8, p, b, g, r, a);
        const auto mx = hn::Max(hn::Max(r, g), b), mn = hn::Min(hn::Min(r, g), b);
        const auto avg = hn::AverageRound(mx, mn);
        auto pass = hn::Or(redMax, hn::And(hn::Gt(r, g), hn::Gt(r, b)));
        pass = hn::AndNot(hn::Or(hn::Lt(mx, mxLo), hn::Gt(mx, mxHi)), pass);
        pass = hn::AndNot(hn::Or(hn::Lt(mn, mnLo), hn::Gt(mn, mnHi)), pass);
        pass = hn::AndNot(hn::Or(hn::Lt(avg, avgLo), hn::Gt(avg, avgHi)), pass);
        pass = hn::AndNot(hn::Lt(hn::Sub(mx, mn), dLo), pass);
        if (hn::AllFalse(d8, pass)) continue;
        hn::StoreMaskBits(d8, pass, bits);
        for (int32_t k = 0; k < lanes; k += 8) {
            uint32_t m = bits[k / 8];
            while (m != 0) {
                const int32_t bit = std::countr_zero(m);
                found[n++] = i + k + bit;
                m &= m - 1;
            }
        }
    }
    done = i;
    return n;
}

int32_t RedEyeScreenRow(const uint8_t* row, int32_t pixels, int32_t pixelSize,
                        const RedEyeScreen& s, int32_t* found) {
    int32_t done = 0, n = 0;
    if (pixelSize == 3)
        n = ScreenLanes<3>(row, pixels, s, found, done);
    else if (pixelSize == 4)
        n = ScreenLanes<4>(row, pixels, s, found, done);
    const int32_t rest =
        RedEyeScreenRowPlain(row + static_cast<std::ptrdiff_t>(done) * pixelSize, pixels - done,
                             pixelSize, s, found + n);
    for (int32_t k = n; k < n + rest; ++k) found[k] += done;
    return n + rest;
}

}  // namespace kivrel::color::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace kivrel::color {
HWY_EXPORT(WhiteBalanceRowKey);
int32_t WhiteBalanceRowKey(const uint8_t* row, int32_t pixels, int32_t pixelSize) {
    return KIVREL_DISPATCH(WhiteBalanceRowKey)(row, pixels, pixelSize);
}
HWY_EXPORT(RedEyeScreenRow);
int32_t RedEyeScreenRow(const uint8_t* row, int32_t pixels, int32_t pixelSize,
                        const RedEyeScreen& s, int32_t* found) {
    return KIVREL_DISPATCH(RedEyeScreenRow)(row, pixels, pixelSize, s, found);
}
}  // namespace kivrel::color
#endif

#else
namespace kivrel::color {
int32_t WhiteBalanceRowKey(const uint8_t* row, int32_t pixels, int32_t pixelSize) {
    return WhiteBalanceRowKeyPlain(row, pixels, pixelSize);
}
int32_t RedEyeScreenRow(const uint8_t* row, int32_t pixels, int32_t pixelSize,
                        const RedEyeScreen& s, int32_t* found) {
    return RedEyeScreenRowPlain(row, pixels, pixelSize, s, found);
}
}  // namespace kivrel::color
#endif
