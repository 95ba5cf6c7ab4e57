// The engine's column sums, the alpha merge and the edge and sharpening
// values, once per vector target.
#include "filter/window_values.h"

#undef HWY_TARGET_INCLUDE
// Highway re-includes this file once per vector target through foreach_target. The plain loops sit
// behind their own include guard so they are compiled once, and the exported entry points sit
// behind HWY_ONCE so they are also compiled once.
#define HWY_TARGET_INCLUDE "filter/window_values.cpp"

#ifdef KIVREL_HAVE_HIGHWAY
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/simd.h"
#endif

#ifndef KIVREL_WINDOW_VALUES_PLAIN
#define KIVREL_WINDOW_VALUES_PLAIN
namespace kivrel::filter::plain {
namespace {

// Adds `add` to each sum, and first subtracts `drop` when it is given; a null `drop` only grows
// the sums. The cast back to Sum wraps at its width: with 16-bit sums, 65530 + 10 stores 4. The
// vector forms wrap the same way, so they agree lane for lane.
template <class Sum, class Add>
void Update(Sum* sums, const Add* add, const Add* drop, std::size_t len) {
    if (drop == nullptr) {
        for (std::size_t e = 0; e < len; ++e) sums[e] = static_cast<Sum>(sums[e] + add[e]);
    } else {
        for (std::size_t e = 0; e < len; ++e)
            sums[e] = static_cast<Sum>(sums[e] - drop[e] + add[e]);
    }
}

// Clamps a signed lane to 0..255 before narrowing it to a byte.
uint8_t ClampLane(int32_t v) {
    v = v < 0 ? 0 : v;
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}

}  // namespace

void UpdateColumnSums(uint16_t* sums, const uint16_t* add, const uint16_t* drop, std::size_t len) {
    Update(sums, add, drop, len);
}
void UpdateColumnSums(uint32_t* sums, const uint16_t* add, const uint16_t* drop, std::size_t len) {
    Update(sums, add, drop, len);
}
void UpdateColumnSums(uint32_t* sums, const uint32_t* add, const uint32_t* drop, std::size_t len) {
    Update(sums, add, drop, len);
}

// A bitwise select. Bits set in keep come from dst and clear bits come from out, so a keep of 0xFF
// keeps dst and 0 takes out; any other keep value mixes the two bit by bit.
void MergeKept(uint8_t* dst, const uint8_t* out, const uint8_t* keep, std::size_t len) {
    for (std::size_t e = 0; e < len; ++e)
        dst[e] = static_cast<uint8_t>((out[e] & ~keep[e]) | (dst[e] & keep[e]));
}

// The difference is taken in uint32 and read as int32. With sums 100, n2 9 and byte 20, it wraps
// to 2^32 - 80, which reads as -80 and clamps to 0. Each lane reads its own byte before
// overwriting it.
void EdgeBytes(uint8_t* bytes, const uint32_t* sums, uint32_t n2, std::size_t len) {
    for (std::size_t e = 0; e < len; ++e)
        bytes[e] = ClampLane(static_cast<int32_t>(sums[e] - n2 * bytes[e]));
}

// k x byte is truncated to 16 bits, and the subtraction stops at 0 instead of wrapping. With s =
// 1000, k = 9 and byte 100, t = 900 and the result is 100.
void EdgeBytes(uint8_t* bytes, const uint16_t* sums, uint32_t n2, std::size_t len) {
    const auto k = static_cast<uint16_t>(n2);
    for (std::size_t e = 0; e < len; ++e) {
        const auto t = static_cast<uint16_t>(k * bytes[e]);
        const uint16_t s = sums[e];
        const auto d = static_cast<uint16_t>(s > t ? s - t : 0);
        bytes[e] = static_cast<uint8_t>(d > 255 ? 255 : d);
    }
}

// Replaces division by a multiply and shift. `a` is v turned toward the level's sign, and
// `sameSign` needs v strictly on that side, so v = 0 gives 0. With m = 43691 and k = 17, c = 50
// gives 2184550 >> 17 = 16. The product is a uint32 and wraps.
void SharpBytes(uint8_t* bytes, const uint32_t* sums, const SharpDivision& f, std::size_t len) {
    for (std::size_t e = 0; e < len; ++e) {
        const uint32_t q = bytes[e];
        const uint32_t v = f.base - q * f.factor + sums[e];
        const auto sv = static_cast<int32_t>(v);
        const uint32_t a = f.positive ? v : 0u - v;
        const bool sameSign = f.positive ? sv > 0 : sv < 0;
        const uint32_t c = a < f.cap ? a : f.cap;
        const uint32_t quotient = (c * f.m) >> f.k;
        bytes[e] = static_cast<uint8_t>(sameSign ? quotient : 0u);
    }
}

}  // namespace kivrel::filter::plain
#endif

#ifdef KIVREL_HAVE_HIGHWAY
// Opens the per-target region, so the functions up to HWY_AFTER_NAMESPACE are compiled for the
// current target.
HWY_BEFORE_NAMESPACE();
namespace kivrel::filter::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Handles whole vectors with unaligned loads, then passes any shorter tail to the plain loop, so
// any len works, including 0. Lane addition wraps at 16 bits, as the plain loop does.
void UpdateColumnSums16(uint16_t* sums, const uint16_t* add, const uint16_t* drop, std::size_t len) {
    const hn::ScalableTag<uint16_t> d;
    const std::size_t n = hn::Lanes(d);
    std::size_t e = 0;
    for (; e + n <= len; e += n) {
        auto s = hn::Add(hn::LoadU(d, sums + e), hn::LoadU(d, add + e));
        if (drop != nullptr) s = hn::Sub(s, hn::LoadU(d, drop + e));
        hn::StoreU(s, d, sums + e);
    }
    if (e < len) plain::UpdateColumnSums(sums + e, add + e, drop ? drop + e : nullptr, len - e);
}

// Rebind gives 16-bit vectors with the same lane count as the 32-bit ones, so each 16-bit load
// widens into one full 32-bit vector.
void UpdateColumnSums32From16(uint32_t* sums, const uint16_t* add, const uint16_t* drop,
                              std::size_t len) {
    const hn::ScalableTag<uint32_t> d;
    const hn::Rebind<uint16_t, decltype(d)> d16;
    const std::size_t n = hn::Lanes(d);
    std::size_t e = 0;
    for (; e + n <= len; e += n) {
        auto s = hn::Add(hn::LoadU(d, sums + e), hn::PromoteTo(d, hn::LoadU(d16, add + e)));
        if (drop != nullptr) s = hn::Sub(s, hn::PromoteTo(d, hn::LoadU(d16, drop + e)));
        hn::StoreU(s, d, sums + e);
    }
    if (e < len) plain::UpdateColumnSums(sums + e, add + e, drop ? drop + e : nullptr, len - e);
}

void UpdateColumnSums32(uint32_t* sums, const uint32_t* add, const uint32_t* drop, std::size_t len) {
    const hn::ScalableTag<uint32_t> d;
    const std::size_t n = hn::Lanes(d);
    std::size_t e = 0;
    for (; e + n <= len; e += n) {
        auto s = hn::Add(hn::LoadU(d, sums + e), hn::LoadU(d, add + e));
        if (drop != nullptr) s = hn::Sub(s, hn::LoadU(d, drop + e));
        hn::StoreU(s, d, sums + e);
    }
    if (e < len) plain::UpdateColumnSums(sums + e, add + e, drop ? drop + e : nullptr, len - e);
}

void MergeKept(uint8_t* dst, const uint8_t* out, const uint8_t* keep, std::size_t len) {
    const hn::ScalableTag<uint8_t> d;
    const std::size_t n = hn::Lanes(d);
    std::size_t e = 0;
    for (; e + n <= len; e += n) {
        const auto k = hn::LoadU(d, keep + e);
        // AndNot(k, out) is ~k & out, which matches the plain select bit for bit.
        hn::StoreU(hn::Or(hn::AndNot(k, hn::LoadU(d, out + e)), hn::And(hn::LoadU(d, dst + e), k)),
                   d, dst + e);
    }
    if (e < len) plain::MergeKept(dst + e, out + e, keep + e, len - e);
}

void EdgeBytes32(uint8_t* bytes, const uint32_t* sums, uint32_t n2, std::size_t len) {
    const hn::ScalableTag<uint32_t> d;
    const hn::RebindToSigned<decltype(d)> di;
    const hn::Rebind<uint8_t, decltype(d)> d8;
    const std::size_t n = hn::Lanes(d);
    const auto k = hn::Set(d, n2);
    const auto top = hn::Set(di, 255);
    std::size_t e = 0;
    for (; e + n <= len; e += n) {
        const auto q = hn::PromoteTo(d, hn::LoadU(d8, bytes + e));
        // The lane multiply keeps the low 32 bits, and the subtraction wraps, matching the plain
        // uint32 arithmetic before the signed reinterpretation.
        const auto v = hn::BitCast(di, hn::Sub(hn::LoadU(d, sums + e), hn::Mul(k, q)));
        // Clamped before narrowing: the narrowing is exact only for bytes.
        hn::StoreU(hn::DemoteTo(d8, hn::Min(hn::Max(v, hn::Zero(di)), top)), d8, bytes + e);
    }
    if (e < len) plain::EdgeBytes(bytes + e, sums + e, n2, len - e);
}

void EdgeBytes16(uint8_t* bytes, const uint16_t* sums, uint32_t n2, std::size_t len) {
    const hn::ScalableTag<uint16_t> d;
    const hn::RebindToSigned<decltype(d)> di;
    const hn::Rebind<uint8_t, decltype(d)> d8;
    const std::size_t n = hn::Lanes(d);
    const auto k = hn::Set(d, static_cast<uint16_t>(n2));
    const auto top = hn::Set(d, uint16_t{255});
    std::size_t e = 0;
    for (; e + n <= len; e += n) {
        const auto t = hn::Mul(k, hn::PromoteTo(d, hn::LoadU(d8, bytes + e)));
        // SaturatedSub gives 0 wherever t exceeds the sum, as the plain `s > t ? s - t : 0` does.
        // After Min the lanes are at most 255, so reading them as signed and demoting keeps them
        // unchanged.
        const auto v = hn::Min(hn::SaturatedSub(hn::LoadU(d, sums + e), t), top);
        hn::StoreU(hn::DemoteTo(d8, hn::BitCast(di, v)), d8, bytes + e);
    }
    if (e < len) plain::EdgeBytes(bytes + e, sums + e, n2, len - e);
}

void SharpBytes(uint8_t* bytes, const uint32_t* sums, const SharpDivision& f, std::size_t len) {
    const hn::ScalableTag<uint32_t> d;
    const hn::RebindToSigned<decltype(d)> di;
    const hn::Rebind<uint8_t, decltype(d)> d8;
    const std::size_t n = hn::Lanes(d);
    const auto base = hn::Set(d, f.base), factor = hn::Set(d, f.factor);
    const auto cap = hn::Set(d, f.cap), m = hn::Set(d, f.m);
    const int k = static_cast<int>(f.k);
    std::size_t e = 0;
    // f.positive is one flag per call, so the ternaries choose one form for the whole row rather
    // than a mask per lane.
    for (; e + n <= len; e += n) {
        const auto q = hn::PromoteTo(d, hn::LoadU(d8, bytes + e));
        const auto v = hn::Add(hn::Sub(base, hn::Mul(q, factor)), hn::LoadU(d, sums + e));
        const auto sv = hn::BitCast(di, v);
        const auto a = f.positive ? v : hn::Sub(hn::Zero(d), v);
        const auto same = f.positive ? hn::Gt(sv, hn::Zero(di)) : hn::Lt(sv, hn::Zero(di));
        // A logical shift of the wrapped 32-bit product, the same operation as `(c * f.m) >> f.k`
        // in the plain loop.
        const auto quotient = hn::ShiftRightSame(hn::Mul(hn::Min(a, cap), m), k);
        const auto r = hn::IfThenElseZero(same, hn::BitCast(di, quotient));
        hn::StoreU(hn::DemoteTo(d8, r), d8, bytes + e);
    }
    if (e < len) plain::SharpBytes(bytes + e, sums + e, f, len - e);
}

}  // namespace kivrel::filter::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::filter {

#ifdef KIVREL_HAVE_HIGHWAY
// Without Highway each public function calls its plain loop directly. With Highway it calls
// KIVREL_DISPATCH with the exported name.
HWY_EXPORT(UpdateColumnSums16);
HWY_EXPORT(UpdateColumnSums32From16);
HWY_EXPORT(UpdateColumnSums32);
HWY_EXPORT(MergeKept);
HWY_EXPORT(EdgeBytes32);
HWY_EXPORT(EdgeBytes16);
HWY_EXPORT(SharpBytes);
#define KIVREL_VALUES_CALL(name, plainName) KIVREL_DISPATCH(name)
#else
#define KIVREL_VALUES_CALL(name, plainName) plain::plainName
#endif

// The three overloads are told apart by the types of sums and add: 16-bit into 16-bit, 16-bit
// widened into 32-bit, and 32-bit into 32-bit.
void UpdateColumnSums(uint16_t* sums, const uint16_t* add, const uint16_t* drop, std::size_t len) {
    KIVREL_VALUES_CALL(UpdateColumnSums16, UpdateColumnSums)(sums, add, drop, len);
}
void UpdateColumnSums(uint32_t* sums, const uint16_t* add, const uint16_t* drop, std::size_t len) {
    KIVREL_VALUES_CALL(UpdateColumnSums32From16, UpdateColumnSums)(sums, add, drop, len);
}
void UpdateColumnSums(uint32_t* sums, const uint32_t* add, const uint32_t* drop, std::size_t len) {
    KIVREL_VALUES_CALL(UpdateColumnSums32, UpdateColumnSums)(sums, add, drop, len);
}
void MergeKept(uint8_t* dst, const uint8_t* out, const uint8_t* keep, std::size_t len) {
    KIVREL_VALUES_CALL(MergeKept, MergeKept)(dst, out, keep, len);
}
void EdgeBytes(uint8_t* bytes, const uint32_t* sums, uint32_t n2, std::size_t len) {
    KIVREL_VALUES_CALL(EdgeBytes32, EdgeBytes)(bytes, sums, n2, len);
}
void EdgeBytes(uint8_t* bytes, const uint16_t* sums, uint32_t n2, std::size_t len) {
    KIVREL_VALUES_CALL(EdgeBytes16, EdgeBytes)(bytes, sums, n2, len);
}
void SharpBytes(uint8_t* bytes, const uint32_t* sums, const SharpDivision& f, std::size_t len) {
    KIVREL_VALUES_CALL(SharpBytes, SharpBytes)(bytes, sums, f, len);
}

}  // namespace kivrel::filter
#endif
