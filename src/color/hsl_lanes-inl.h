// The colour conversions of color/hsl.h in vector lanes, shared by every
// kernel file that needs them (the colour family's HSL kernels, the
// compositor's green key and saturation transfer). Included once per vector
// target by a file compiled through hwy/foreach_target.h, after
// hwy/highway.h, like Highway's own -inl.h headers: the include guard flips
// with HWY_TARGET_TOGGLE so that each target gets its own copy.
//
// Each helper takes the same operations in the same order as the plain
// code, so its lanes equal the plain results bit for bit.

#if defined(KIVREL_COLOR_HSL_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef KIVREL_COLOR_HSL_LANES_INL_H_
#undef KIVREL_COLOR_HSL_LANES_INL_H_
#else
#define KIVREL_COLOR_HSL_LANES_INL_H_
#endif

#include <cstdint>

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace kivrel::color::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// HueToRgb in double lanes, with the same operations in the same order:
// single-precision values are exact in double, each narrowing is a demotion
// to float, and there is no fused multiply-add.
template <class DD, class VD>
HWY_INLINE hn::Vec<hn::Rebind<int32_t, DD>> HueLanes(DD dd, VD hue, VD span, VD mag1, VD mag2) {
    const hn::Rebind<float, DD> df;
    const hn::Rebind<int32_t, DD> di;
    const auto full = hn::Set(dd, 255.0);
    const auto narrow = [&](VD v) { return hn::PromoteTo(dd, hn::DemoteTo(df, v)); };
    // One wrap each way.
    hue = hn::IfThenElse(hn::Lt(hue, hn::Zero(dd)), narrow(hn::Add(full, hue)),
                         hn::IfThenElse(hn::Gt(hue, full), narrow(hn::Sub(hue, full)), hue));
    const auto rising = hn::Lt(hue, hn::Set(dd, 42.5));
    const auto t = hn::IfThenElse(rising, hue, hn::Sub(hn::Set(dd, 170.0), hue));
    const auto ramp = narrow(hn::Add(
        hn::Div(hn::Add(hn::Mul(span, t), hn::Set(dd, 21.25)), hn::Set(dd, 42.5)), mag1));
    const auto value = hn::IfThenElse(
        rising, ramp,
        hn::IfThenElse(hn::Lt(hue, hn::Set(dd, 127.5)), mag2,
                       hn::IfThenElse(hn::Lt(hue, hn::Set(dd, 170.0)), ramp, mag1)));
    return hn::DemoteTo(di, value);  // truncates; the values lie well inside int32
}

// The slots of colours in 32-bit lanes, as HueSlot and RangeSlot give them.
template <class DI, class VI>
HWY_INLINE void SlotLanes(DI di, VI r, VI g, VI b, VI& hueSlot, VI& rangeSlot) {
    const auto low8 = hn::Set(di, 255);
    const auto mx = hn::Max(hn::Max(r, g), b), mn = hn::Min(hn::Min(r, g), b);
    rangeSlot = hn::Or(hn::ShiftLeft<8>(mx), mn);
    const auto slot = [&](int32_t from, VI x, VI y) {
        return hn::Or(hn::Set(di, from << 16),
                      hn::Or(hn::ShiftLeft<8>(hn::And(x, low8)), hn::And(y, low8)));
    };
    const auto fromBlue = slot(2, hn::Sub(b, g), hn::Sub(b, r));
    const auto fromGreen = slot(1, hn::Sub(g, r), hn::Sub(g, b));
    const auto fromRed = slot(0, hn::Sub(r, b), hn::Sub(r, g));
    const auto blueMax = hn::And(hn::Not(hn::Lt(b, r)), hn::Not(hn::Lt(b, g)));
    hueSlot = hn::IfThenElse(blueMax, fromBlue, hn::IfThenElse(hn::Lt(g, r), fromRed, fromGreen));
}

}  // namespace kivrel::color::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // include guard toggled per target
