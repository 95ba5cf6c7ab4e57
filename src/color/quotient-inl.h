// Quotients in double lanes without the division where the result allows,
// for the per-target kernels (include inside a file compiled per target).
#if defined(KIVREL_COLOR_QUOTIENT_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef KIVREL_COLOR_QUOTIENT_INL_H_
#undef KIVREL_COLOR_QUOTIENT_INL_H_
#else
#define KIVREL_COLOR_QUOTIENT_INL_H_
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace kivrel::color::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// f(a / c) for f monotone in the quotient, mostly without the division: the
// product with the reciprocal (inverse, 1 / c rounded) differs from the
// rounded quotient by less than 2^-51 of it (the reciprocal's rounding and
// the product's, against the quotient's), so the quotient lies between that
// product moved by 2^-44 of itself either way; where f gives the same at
// both ends it gives that at the quotient. Only when some lane that counts
// (need != 0) differs is the division made.
template <class D, class F>
HWY_INLINE hn::Vec<D> ByQuotient(D td, hn::Vec<D> a, hn::Vec<D> c, hn::Vec<D> inverse,
                                 hn::Vec<D> need, const F& f) {
    const auto q = hn::Mul(a, inverse);
    const auto margin = hn::Mul(hn::Abs(q), hn::Set(td, 0x1p-44));
    const auto lo = f(hn::Sub(q, margin));
    const auto hi = f(hn::Add(q, margin));
    const auto settled = hn::Or(hn::Eq(lo, hi), hn::Eq(need, hn::Zero(td)));
    if (HWY_LIKELY(hn::AllTrue(td, settled))) return lo;
    return f(hn::Div(a, c));
}

}  // namespace kivrel::color::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // KIVREL_COLOR_QUOTIENT_INL_H_
