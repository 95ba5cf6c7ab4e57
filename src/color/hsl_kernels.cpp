// The HSL map and adjustment row kernels in vector lanes, compiled once per
// vector target and chosen at run time, with the plain conversion back to RGB
// for the pixels the lanes leave. Lanes compute in double with the same
// operations in the same order as the plain code, narrowing where it does.

#include "color/hsl_kernels.h"

#include <cstddef>

#include "color/hsl.h"

#ifdef KIVREL_HAVE_HIGHWAY
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this file once per vector target, each time in that target's
// namespace; code under HWY_ONCE is compiled only once.
#define HWY_TARGET_INCLUDE "color/hsl_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "color/hsl_lanes-inl.h"
#include "core/simd.h"
#endif

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::color {

// The plain form of the three HueToRgb calls per pixel, on the hues h plus a third of a turn, h,
// and h minus a third, used by TableAdjuster::Row for the pixels it handles in batches.
void HueValues(const float* h, const int32_t* mag1, const int32_t* mag2, int32_t n,
                        int32_t* red, int32_t* green, int32_t* blue) {
    for (int32_t i = 0; i < n; ++i) {
        red[i] = HueToRgb(mag1[i], mag2[i], RedHue(h[i]));
        green[i] = HueToRgb(mag1[i], mag2[i], h[i]);
        blue[i] = HueToRgb(mag1[i], mag2[i], BlueHue(h[i]));
    }
}

}  // namespace kivrel::color
#endif

#ifdef KIVREL_HAVE_HIGHWAY
HWY_BEFORE_NAMESPACE();
namespace kivrel::color::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR
// Converts only whole vectors of pixels and returns how many it did, a multiple of the lane count;
// the caller finishes the rest. The lane count comes from int32_t lanes, and d8 holds the same
// number of bytes.
template <int32_t P>
int32_t HslMapLanes(uint8_t* HWY_RESTRICT row, int32_t pixels, const uint8_t* HWY_RESTRICT hue,
                    const uint16_t* HWY_RESTRICT range) {
    const hn::ScalableTag<int32_t> di;
    const hn::Rebind<uint8_t, decltype(di)> d8;
    const auto lanes = static_cast<int32_t>(hn::Lanes(di));
    const auto low8 = hn::Set(di, 255);
    // 4-byte reads at byte offsets: the entry is the low byte (hue) or the
    // low two bytes (saturation, lightness); the tables are padded so that
    // the reads of the last slots stay inside them.
    const auto* hueBase = reinterpret_cast<const int32_t*>(hue);
    const auto* rangeBase = reinterpret_cast<const int32_t*>(range);
    int32_t i = 0;
    for (; i + lanes <= pixels; i += lanes) {
        uint8_t* p = row + static_cast<std::ptrdiff_t>(i) * P;
        hn::Vec<decltype(d8)> b8, g8, r8, a8;
        // For 4-byte pixels the fourth byte is loaded into a8 and stored back unchanged.
        if constexpr (P == 3)
            hn::LoadInterleaved3(d8, p, b8, g8, r8);
        else
            hn::LoadInterleaved4(d8, p, b8, g8, r8, a8);
        hn::Vec<decltype(di)> hueSlot, rangeSlot;
        SlotLanes(di, hn::PromoteTo(di, r8), hn::PromoteTo(di, g8), hn::PromoteTo(di, b8), hueSlot,
                  rangeSlot);
        // GatherOffset takes byte offsets, so a hue slot is already the offset into the byte
        // table.
        const auto hv = hn::GatherOffset(di, hueBase, hueSlot);
        // The range table holds 16-bit entries, so a slot is doubled into a byte offset; the low
        // byte of the entry is saturation and the next byte is lightness.
        const auto sl = hn::GatherOffset(di, rangeBase, hn::ShiftLeft<1>(rangeSlot));
        // Masking to 0..255 before narrowing leaves each value within one byte.
        const auto h = hn::DemoteTo(d8, hn::And(hv, low8));
        const auto s = hn::DemoteTo(d8, hn::And(sl, low8));
        const auto l = hn::DemoteTo(d8, hn::And(hn::ShiftRight<8>(sl), low8));
        // Hue, saturation and lightness go over blue, green and red, in the same order as the
        // plain row.
        if constexpr (P == 3)
            hn::StoreInterleaved3(h, s, l, d8, p);
        else
            hn::StoreInterleaved4(h, s, l, a8, d8, p);
    }
    return i;
}

#if HWY_HAVE_FLOAT64  // double lanes (not in every target, WebAssembly's for one)
// The lane count is that of double lanes; the float, int32_t and byte vectors are rebound to the
// same count.
template <int32_t P>
int32_t AdjustLanes(uint8_t* HWY_RESTRICT row, int32_t pixels, const float* HWY_RESTRICT hueTable,
                    const int32_t* HWY_RESTRICT rangeTable) {
    const hn::ScalableTag<double> dd;
    const hn::Rebind<float, decltype(dd)> df;
    const hn::Rebind<int32_t, decltype(dd)> di;
    const hn::Rebind<uint8_t, decltype(dd)> d8;
    const auto lanes = static_cast<int32_t>(hn::Lanes(dd));
    const auto third = hn::Set(df, HSLMAX_Div_3);
    const auto low8 = hn::Set(di, 255);
    // This equals TableAdjuster's grey mark and marks a range entry that holds a grey level in
    // place of magnitude 1.
    const auto greyMark = hn::Set(di, -32768);
    int32_t i = 0;
    for (; i + lanes <= pixels; i += lanes) {
        uint8_t* p = row + static_cast<std::ptrdiff_t>(i) * P;
        hn::Vec<decltype(d8)> b8, g8, r8, a8;
        if constexpr (P == 3)
            hn::LoadInterleaved3(d8, p, b8, g8, r8);
        else
            hn::LoadInterleaved4(d8, p, b8, g8, r8, a8);
        const auto b = hn::PromoteTo(di, b8), g = hn::PromoteTo(di, g8), r = hn::PromoteTo(di, r8);
        hn::Vec<decltype(di)> hueSlot, rangeSlot;
        SlotLanes(di, r, g, b, hueSlot, rangeSlot);
        const auto hf = hn::GatherIndex(df, hueTable, hueSlot);
        const auto entry = hn::GatherIndex(di, rangeTable, rangeSlot);
        // Shifting left then arithmetically right by 16 sign-extends the low half as Unpack does:
        // low bits 0xFFFB give -5.
        const auto grey = hn::Eq(hn::ShiftRight<16>(hn::ShiftLeft<16>(entry)), greyMark);
        // Grey lanes use magnitude 1 of 0, as the batch path does.
        const auto m1 = hn::IfThenZeroElse(grey, hn::ShiftRight<16>(hn::ShiftLeft<16>(entry)));
        const auto m2 = hn::ShiftRight<16>(entry);
        // The span is converted to float before widening, as HueToRgb does.
        const auto span = hn::PromoteTo(dd, hn::ConvertTo(df, hn::Sub(m2, m1)));
        const auto v1 = hn::PromoteTo(dd, m1);
        const auto v2 = hn::PromoteTo(dd, m2);
        // A channel from the value HueToRgb gives: (255 v + 127.5) / 255 is
        // exactly v + 0.5, so truncation and the clamp leave v clamped.
        const auto channel = [&](decltype(hf) hue) {
            const auto v = HueLanes(dd, hn::PromoteTo(dd, hue), span, v1, v2);
            const auto c = hn::Min(hn::Max(v, hn::Zero(di)), low8);
            // Grey lanes take their level from magnitude 2 in place of the computed channel.
            return hn::DemoteTo(d8, hn::IfThenElse(grey, m2, c));
        };
        const auto outR = channel(hn::Add(third, hf));
        const auto outG = channel(hf);
        const auto outB = channel(hn::Sub(hf, third));
        // The channels are stored back as blue, green, red, and alpha is kept.
        if constexpr (P == 3)
            hn::StoreInterleaved3(outB, outG, outR, d8, p);
        else
            hn::StoreInterleaved4(outB, outG, outR, a8, d8, p);
    }
    return i;
}
#endif  // HWY_HAVE_FLOAT64
#endif

// Pixel sizes other than 3 or 4, and the scalar target, return 0 so the caller converts every
// pixel itself.
int32_t HslMapRowLanes(uint8_t* row, int32_t pixels, int32_t pixelSize, const uint8_t* hue,
                       const uint16_t* range) {
#if HWY_TARGET != HWY_SCALAR
    return pixelSize == 3 ? HslMapLanes<3>(row, pixels, hue, range)
                          : (pixelSize == 4 ? HslMapLanes<4>(row, pixels, hue, range) : 0);
#else
    (void)row, (void)pixels, (void)pixelSize, (void)hue, (void)range;
    return 0;
#endif
}

// Adjustment lanes also need double lanes; without them the result is 0.
int32_t AdjustRowLanes(uint8_t* row, int32_t pixels, int32_t pixelSize, const float* hue,
                       const int32_t* range) {
#if HWY_TARGET != HWY_SCALAR && HWY_HAVE_FLOAT64
    return pixelSize == 3 ? AdjustLanes<3>(row, pixels, hue, range)
                          : (pixelSize == 4 ? AdjustLanes<4>(row, pixels, hue, range) : 0);
#else
    (void)row, (void)pixels, (void)pixelSize, (void)hue, (void)range;
    return 0;
#endif
}

}  // namespace kivrel::color::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace kivrel::color {
// HWY_EXPORT collects the versions of each target under one name, and KIVREL_DISPATCH calls one of
// them.
HWY_EXPORT(HslMapRowLanes);
int32_t HslMapRowLanes(uint8_t* row, int32_t pixels, int32_t pixelSize, const uint8_t* hue,
                       const uint16_t* range) {
    return KIVREL_DISPATCH(HslMapRowLanes)(row, pixels, pixelSize, hue, range);
}
HWY_EXPORT(AdjustRowLanes);
int32_t AdjustRowLanes(uint8_t* row, int32_t pixels, int32_t pixelSize, const float* hue,
                       const int32_t* range) {
    return KIVREL_DISPATCH(AdjustRowLanes)(row, pixels, pixelSize, hue, range);
}
}  // namespace kivrel::color
#endif

#else
namespace kivrel::color {
// Without Highway both kernels do no pixels, leaving every pixel to the callers' plain loops.
int32_t AdjustRowLanes(uint8_t*, int32_t, int32_t, const float*, const int32_t*) { return 0; }
int32_t HslMapRowLanes(uint8_t*, int32_t, int32_t, const uint8_t*, const uint16_t*) { return 0; }
}  // namespace kivrel::color
#endif
