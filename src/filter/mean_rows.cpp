// The box blur's rounded means, once per vector target.
#include "filter/mean_rows.h"

#undef HWY_TARGET_INCLUDE
// Highway's foreach_target re-includes the file named here once per vector target; the plain loops
// sit behind their own include guard, so they are compiled only once and every target can fall
// back on them.
#define HWY_TARGET_INCLUDE "filter/mean_rows.cpp"

#ifdef KIVREL_HAVE_HIGHWAY
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/simd.h"
#endif

#ifndef KIVREL_MEAN_ROWS_PLAIN
#define KIVREL_MEAN_ROWS_PLAIN
namespace kivrel::filter::plain {
namespace {

// Turns the runtime shift and parity into one compile-time form: the key is post * 2 plus 1 for
// even n, and post is k - 16 for k of 17, 20, 22 or 23 (1, 4, 6 or 7). For example, post 4 with n
// = 8 gives 9, so Rounded<true, 4>. Post 0 (keys 0 and 1) reaches the default, which takes the
// 32-bit form.
uint8_t Rounded(const ShortMean& rule, uint16_t s) {
    const bool even = rule.n % 2 == 0;
    switch (rule.post * 2 + (even ? 1 : 0)) {
    case 2: return rule.Rounded<false, 1>(s);
    case 3: return rule.Rounded<true, 1>(s);
    case 8: return rule.Rounded<false, 4>(s);
    case 9: return rule.Rounded<true, 4>(s);
    case 12: return rule.Rounded<false, 6>(s);
    case 13: return rule.Rounded<true, 6>(s);
    case 14: return rule.Rounded<false, 7>(s);
    case 15: return rule.Rounded<true, 7>(s);
    default: return even ? rule.Rounded<true, 0>(s) : rule.Rounded<false, 0>(s);
    }
}

}  // namespace

// One sum at a time; the vector versions also send their leftover tail here.
void RoundedMeans(uint8_t* out, const uint16_t* sums, std::size_t len, const ShortMean& rule) {
    for (std::size_t e = 0; e < len; ++e) out[e] = Rounded(rule, sums[e]);
}

// Moves the ring along by one row for each column. The new run's rounded mean is added to the
// column sum, and the mean stored in `slot` for the row leaving the window is subtracted. `slot`
// then keeps the new mean. On `first` the slot holds nothing yet, so nothing is subtracted. For
// example, sum 300, slot 10 and mean 12 give 302.
void EnterMeans(const uint16_t* runs, uint8_t* slot, uint16_t* sums, std::size_t len,
                const ShortMean& rule, bool first) {
    for (std::size_t e = 0; e < len; ++e) {
        const uint8_t mean = Rounded(rule, runs[e]);
        sums[e] = static_cast<uint16_t>(sums[e] - (first ? 0 : slot[e]) + mean);
        slot[e] = mean;
    }
}

}  // namespace kivrel::filter::plain
#endif

#ifdef KIVREL_HAVE_HIGHWAY
HWY_BEFORE_NAMESPACE();
namespace kivrel::filter::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D16 = hn::ScalableTag<uint16_t>;

#if HWY_TARGET != HWY_SCALAR
// The rounded means of a vector of sums (ShortMean::Rounded, lane by lane).
template <class D>
hn::Vec<D> Means(D d, hn::Vec<D> s, const ShortMean& rule, bool even) {
    // With s at most 255 n and n at most 256, u stays below 2^16, so no lane wraps.
    const auto u = hn::Add(s, hn::Set(d, rule.half16));
    hn::Vec<D> q;
    // A 16-bit multiplier exists (see ShortMean), so the short high-half form serves.
    if (rule.post != 0) {
        // 16-bit high-half multiply, then the rest of the shift.
        q = hn::ShiftRightSame(hn::MulHigh(u, hn::Set(d, rule.m16)), rule.post);
    } else {
        // The 32-bit form, lane halves widened.
        const hn::Repartition<uint32_t, D> d32;
        const auto m = hn::Set(d32, rule.m);
        const auto lo = hn::ShiftRightSame(
            hn::Mul(hn::PromoteTo(d32, hn::LowerHalf(hn::Half<D>(), u)), m),
            static_cast<int>(rule.k));
        const auto hi = hn::ShiftRightSame(
            hn::Mul(hn::PromoteTo(d32, hn::UpperHalf(hn::Half<D>(), u)), m),
            static_cast<int>(rule.k));
        const hn::Half<D> dh;
        const hn::RebindToSigned<decltype(d32)> di;
        // Each 32-bit quotient is at most 255, so the saturating signed demotion keeps it
        // unchanged. Combine takes the upper half first.
        q = hn::Combine(d, hn::DemoteTo(dh, hn::BitCast(di, hi)),
                        hn::DemoteTo(dh, hn::BitCast(di, lo)));
    }
    // Same tie rule as ShortMean::Mean16: an exact division with an odd quotient rounds down to
    // even.
    if (even) {
        // A tie leaves no remainder; its odd quotient drops by one.
        const auto rest = hn::Sub(u, hn::Mul(q, hn::Set(d, rule.n16)));
        const auto drop = hn::And(q, hn::Set(d, uint16_t{1}));
        q = hn::Sub(q, hn::IfThenElseZero(hn::Eq(rest, hn::Zero(d)), drop));
    }
    return q;
}
#endif

void RoundedMeans(uint8_t* out, const uint16_t* sums, std::size_t len, const ShortMean& rule) {
#if HWY_TARGET == HWY_SCALAR
    plain::RoundedMeans(out, sums, len, rule);
#else
    const D16 d;
    const hn::Rebind<uint8_t, D16> d8;
    const std::size_t n = hn::Lanes(d);
    const bool even = rule.n % 2 == 0;
    std::size_t e = 0;
    for (; e + n <= len; e += n)
        hn::StoreU(hn::DemoteTo(d8, hn::BitCast(hn::RebindToSigned<D16>(), Means(d, hn::LoadU(d, sums + e), rule, even))), d8, out + e);
    // Fewer than one vector of sums is left, so the plain loop handles it.
    if (e < len) plain::RoundedMeans(out + e, sums + e, len - e, rule);
#endif
}

void EnterMeans(const uint16_t* runs, uint8_t* slot, uint16_t* sums, std::size_t len,
                const ShortMean& rule, bool first) {
#if HWY_TARGET == HWY_SCALAR
    plain::EnterMeans(runs, slot, sums, len, rule, first);
#else
    const D16 d;
    const hn::Rebind<uint8_t, D16> d8;
    const std::size_t n = hn::Lanes(d);
    const bool even = rule.n % 2 == 0;
    std::size_t e = 0;
    for (; e + n <= len; e += n) {
        const auto mean = Means(d, hn::LoadU(d, runs + e), rule, even);
        auto s = hn::Add(hn::LoadU(d, sums + e), mean);
        // Only after the first row does the slot hold a mean to take away.
        if (!first) s = hn::Sub(s, hn::PromoteTo(d, hn::LoadU(d8, slot + e)));
        hn::StoreU(s, d, sums + e);
        hn::StoreU(hn::DemoteTo(d8, hn::BitCast(hn::RebindToSigned<D16>(), mean)), d8, slot + e);
    }
    if (e < len) plain::EnterMeans(runs + e, slot + e, sums + e, len - e, rule, first);
#endif
}

}  // namespace kivrel::filter::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::filter {

#ifdef KIVREL_HAVE_HIGHWAY
// Builds a table of the per-target versions for runtime selection.
HWY_EXPORT(RoundedMeans);
HWY_EXPORT(EnterMeans);
#define KIVREL_MEAN_CALL(name) KIVREL_DISPATCH(name)
#else
// Without Highway, calls go straight to the plain loops.
#define KIVREL_MEAN_CALL(name) plain::name
#endif

void RoundedMeans(uint8_t* out, const uint16_t* sums, std::size_t len, const ShortMean& rule) {
    KIVREL_MEAN_CALL(RoundedMeans)(out, sums, len, rule);
}

void EnterMeans(const uint16_t* runs, uint8_t* slot, uint16_t* sums, std::size_t len,
                const ShortMean& rule, bool first) {
    KIVREL_MEAN_CALL(EnterMeans)(runs, slot, sums, len, rule, first);
}

}  // namespace kivrel::filter
#endif
