// Weighted sums of the exact integer convolution, once per vector target.
#include "filter/weighted_sums.h"

#undef HWY_TARGET_INCLUDE
// Naming this file as the target include makes Highway's foreach_target re-include it once per
// vector target, so the vector section below is compiled for each target, while the include guard
// keeps the plain loops to a single copy.
#define HWY_TARGET_INCLUDE "filter/weighted_sums.cpp"

#ifdef KIVREL_HAVE_HIGHWAY
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/simd.h"
#endif

// ---------------------------------------------------------------------------
// The plain loops: the reference, and the whole of it without Highway.
#ifndef KIVREL_WEIGHTED_SUMS_PLAIN
#define KIVREL_WEIGHTED_SUMS_PLAIN
namespace kivrel::filter::plain {

// For each element e, sums over the cells the high 16 bits of (byte << shift) * mul. The byte is
// read at cells[c].offset + e, so offsets are relative to base and may be negative. The running
// sum wraps in 16 bits, as the vector lanes do.
void SumFixedCells(int16_t* out, const uint8_t* base, const FixedCell* cells, std::size_t count,
                   std::size_t len, bool positive) {
    for (std::size_t e = 0; e < len; ++e) {
        int16_t sum = 0;
        for (std::size_t c = 0; c < count; ++c) {
            const uint8_t s = base[cells[c].offset + static_cast<std::ptrdiff_t>(e)];
            // The shifted byte is kept in 16 bits so that the product below matches the vector
            // form, which shifts inside int16 lanes.
            const auto sv = static_cast<int16_t>(s << cells[c].shift);
            const int32_t v = sv * cells[c].mul;
            // v >> 16 rounds toward minus infinity, like MulHigh in the vector form.
            const auto t = static_cast<int16_t>(sum + static_cast<int16_t>(v >> 16));
            if (positive) {
                sum = t;
            } else {
                // With positive false, one is added back when the new total is negative and the
                // product had a non-zero low half. For example, with sum 0 and v = -65535, v >> 16
                // is -1 and the low half is 1, so sum becomes 0 rather than -1.
                const bool frac = static_cast<int16_t>(v) != 0;
                sum = static_cast<int16_t>(t + ((t < 0) & frac));
            }
        }
        out[e] = sum;
    }
}

// Each product and the total are kept in 32 bits and cut to 16 bits only at the store. The vector
// form narrows each weight to int16 and wraps every step, and both agree modulo 2^16.
void SumCells16(int16_t* out, const uint8_t* base, const WeightedCell* cells, std::size_t count,
                std::size_t len) {
    for (std::size_t e = 0; e < len; ++e) {
        int32_t v = 0;
        for (std::size_t c = 0; c < count; ++c) v += cells[c].weight * base[cells[c].offset + static_cast<std::ptrdiff_t>(e)];
        out[e] = static_cast<int16_t>(v);
    }
}

// The group sizes only partition the cells for the vector form. Here every cell is summed in 32
// bits, and the cell count is the sum of the group sizes.
void SumCells32(int32_t* out, const uint8_t* base, const WeightedCell* cells,
                const uint32_t* groups, std::size_t groupCount, std::size_t len) {
    std::size_t count = 0;
    for (std::size_t g = 0; g < groupCount; ++g) count += groups[g];
    for (std::size_t e = 0; e < len; ++e) {
        int32_t v = 0;
        for (std::size_t c = 0; c < count; ++c) v += cells[c].weight * base[cells[c].offset + static_cast<std::ptrdiff_t>(e)];
        out[e] = v;
    }
}

// Adds weight * byte to each accumulator element.
void AddWeightedBytes(int32_t* acc, const uint8_t* bytes, int32_t weight, std::size_t len) {
    for (std::size_t e = 0; e < len; ++e) acc[e] += weight * bytes[e];
}

void AddWeightedSums(int32_t* acc, const int32_t* sums, int32_t weight, std::size_t len) {
    for (std::size_t e = 0; e < len; ++e) acc[e] += weight * sums[e];
}

// The difference is taken in uint32 and then read as int32, so it wraps. For example, hi = 3 and
// lo = 5 give -2.
void AddWeightedDifferences(int32_t* acc, const uint32_t* hi, const uint32_t* lo, int32_t weight,
                            std::size_t len) {
    for (std::size_t e = 0; e < len; ++e) acc[e] += weight * static_cast<int32_t>(hi[e] - lo[e]);
}

// Saturates each sum to the range 0..255, so -4 gives 0 and 300 gives 255.
void ClampToBytes(uint8_t* out, const int16_t* sums, std::size_t len) {
    for (std::size_t e = 0; e < len; ++e)
        out[e] = static_cast<uint8_t>(sums[e] < 0 ? 0 : (sums[e] > 255 ? 255 : sums[e]));
}

void ClampToBytes(uint8_t* out, const int32_t* sums, std::size_t len) {
    for (std::size_t e = 0; e < len; ++e)
        out[e] = static_cast<uint8_t>(sums[e] < 0 ? 0 : (sums[e] > 255 ? 255 : sums[e]));
}

// Optionally scales in float and truncates toward zero, optionally adds the bias, then saturates
// to a byte. For example, a sum of -7 with scale 0.25 gives -1.75, truncated to -1, and this
// clamps to 0 if no bias lifts it.
template <class T>
void Finish(uint8_t* out, const T* sums, std::size_t len, const Finisher& f) {
    for (std::size_t e = 0; e < len; ++e) {
        int32_t v = sums[e];
        if (f.scaled) v = static_cast<int32_t>(static_cast<float>(v) * f.scale);
        if (f.shifted) v += f.bias;
        out[e] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
}

void FinishToBytes(uint8_t* out, const int16_t* sums, std::size_t len, const Finisher& f) {
    Finish(out, sums, len, f);
}

void FinishToBytes(uint8_t* out, const int32_t* sums, std::size_t len, const Finisher& f) {
    Finish(out, sums, len, f);
}

}  // namespace kivrel::filter::plain
#endif

// ---------------------------------------------------------------------------
// The vector forms, compiled once per target.
#ifdef KIVREL_HAVE_HIGHWAY
HWY_BEFORE_NAMESPACE();
namespace kivrel::filter::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Works on whole vectors of n int16 lanes. d8 has the same lane count, so one byte load widens to
// exactly one int16 vector. Each lane follows the same steps as the plain loop.
void SumFixedCells(int16_t* out, const uint8_t* base, const FixedCell* cells, std::size_t count,
                   std::size_t len, bool positive) {
    const hn::ScalableTag<int16_t> d;
    const hn::Rebind<uint8_t, decltype(d)> d8;
    const std::size_t n = hn::Lanes(d);
    const auto zero = hn::Zero(d);
    const auto one = hn::Set(d, int16_t{1});
    std::size_t e = 0;
    for (; e + n <= len; e += n) {
        auto sum = zero;
        for (std::size_t c = 0; c < count; ++c) {
            // PromoteTo zero-extends the unsigned bytes into int16 lanes.
            const auto bytes = hn::PromoteTo(d, hn::LoadU(d8, base + cells[c].offset + static_cast<std::ptrdiff_t>(e)));
            const auto sv = hn::ShiftLeftSame(bytes, cells[c].shift);
            const auto mul = hn::Set(d, cells[c].mul);
            // The high half of the 32-bit product: v >> 16, rounded down.
            const auto t = hn::Add(sum, hn::MulHigh(sv, mul));
            if (positive) {
                sum = t;
            } else {
                // Mul keeps the low 16 bits of each product, the same as static_cast<int16_t>(v)
                // in the plain loop.
                const auto frac = hn::Ne(hn::Mul(sv, mul), zero);  // low half non-zero
                // The increment lands only in lanes where the low half is non-zero and the new
                // total is negative.
                sum = hn::Add(t, hn::IfThenElseZero(hn::And(frac, hn::Lt(t, zero)), one));
            }
        }
        hn::StoreU(sum, d, out + e);
    }
    // The leftover tail of fewer than n elements goes to the plain loop. Base is advanced by e,
    // and the relative cell offsets stay unchanged.
    if (e < len) plain::SumFixedCells(out + e, base + e, cells, count, len - e, positive);
}

void SumCells16(int16_t* out, const uint8_t* base, const WeightedCell* cells, std::size_t count,
                std::size_t len) {
    const hn::ScalableTag<int16_t> d16;
    const hn::Rebind<uint8_t, decltype(d16)> d8;
    const std::size_t n = hn::Lanes(d16);
    std::size_t e = 0;
    for (; e + n <= len; e += n) {
        auto v = hn::Zero(d16);
        for (std::size_t c = 0; c < count; ++c) {
            const auto s = hn::PromoteTo(d16, hn::LoadU(d8, base + cells[c].offset + static_cast<std::ptrdiff_t>(e)));
            // The weight is narrowed to int16, so products and sums wrap modulo 2^16.
            v = hn::Add(v, hn::Mul(s, hn::Set(d16, static_cast<int16_t>(cells[c].weight))));
        }
        hn::StoreU(v, d16, out + e);
    }
    if (e < len) plain::SumCells16(out + e, base + e, cells, count, len - e);
}

// Each iteration covers n elements as two int32 vectors, lo for elements e..e+half-1 and hi for
// the rest. Cells are consumed in order across the groups, and the pointer c advances by each
// group's size.
void SumCells32(int32_t* out, const uint8_t* base, const WeightedCell* cells,
                const uint32_t* groups, std::size_t groupCount, std::size_t len) {
#if HWY_TARGET == HWY_SCALAR
    // The scalar target takes the plain loop for the whole range.
    plain::SumCells32(out, base, cells, groups, groupCount, len);
#else
    const hn::ScalableTag<int16_t> d16;
    const hn::Rebind<uint8_t, decltype(d16)> d8;
    const hn::Half<decltype(d16)> dh;
    const hn::Rebind<int32_t, decltype(dh)> d32;
    const hn::Rebind<uint8_t, decltype(d32)> d8h;
    const std::size_t n = hn::Lanes(d16);
    // Half is the lane count of the int32 vectors, and n is twice half.
    const std::size_t half = hn::Lanes(d32);
    std::size_t e = 0;
    for (; e + n <= len; e += n) {
        auto lo = hn::Zero(d32);
        auto hi = hn::Zero(d32);
        const WeightedCell* c = cells;
        for (std::size_t g = 0; g < groupCount; ++g) {
            const uint32_t size = groups[g];
            // A single-cell group skips the 16-bit path. Its bytes are widened straight to int32
            // in two loads, at p and at p + half, and multiplied by the full 32-bit weight.
            if (size == 1) {
                // A single cell, whose weight may need 32-bit products.
                const uint8_t* p = base + c->offset + static_cast<std::ptrdiff_t>(e);
                const auto w = hn::Set(d32, c->weight);
                lo = hn::Add(lo, hn::Mul(hn::PromoteTo(d32, hn::LoadU(d8h, p)), w));
                hi = hn::Add(hi, hn::Mul(hn::PromoteTo(d32, hn::LoadU(d8h, p + half)), w));
                ++c;
                continue;
            }
            // A group whose sum fits 16 bits, widened once.
            auto v = hn::Zero(d16);
            // A group larger than one is summed in int16 lanes. The group's total must stay in
            // int16 range, or it wraps before widening.
            for (uint32_t k = 0; k < size; ++k, ++c) {
                const auto s = hn::PromoteTo(
                    d16, hn::LoadU(d8, base + c->offset + static_cast<std::ptrdiff_t>(e)));
                v = hn::Add(v, hn::Mul(s, hn::Set(d16, static_cast<int16_t>(c->weight))));
            }
            // PromoteTo sign-extends the 16-bit group sum. The lower half lines up with lo and the
            // upper half with hi, matching the two stores.
            lo = hn::Add(lo, hn::PromoteTo(d32, hn::LowerHalf(dh, v)));
            hi = hn::Add(hi, hn::PromoteTo(d32, hn::UpperHalf(dh, v)));
        }
        hn::StoreU(lo, d32, out + e);
        hn::StoreU(hi, d32, out + e + half);
    }
    // The tail is summed by the plain loop, entirely in 32 bits.
    if (e < len) plain::SumCells32(out + e, base + e, cells, groups, groupCount, len - e);
#endif
}

void AddWeightedBytes(int32_t* acc, const uint8_t* bytes, int32_t weight, std::size_t len) {
    const hn::ScalableTag<int32_t> d32;
    const hn::Rebind<uint8_t, decltype(d32)> d8;
    const std::size_t n = hn::Lanes(d32);
    const auto w = hn::Set(d32, weight);
    std::size_t e = 0;
    for (; e + n <= len; e += n) {
        const auto s = hn::PromoteTo(d32, hn::LoadU(d8, bytes + e));
        // Loads the accumulators, adds byte * weight and stores them back in place, so acc is both
        // read and written.
        hn::StoreU(hn::Add(hn::LoadU(d32, acc + e), hn::Mul(s, w)), d32, acc + e);
    }
    if (e < len) plain::AddWeightedBytes(acc + e, bytes + e, weight, len - e);
}

void AddWeightedSums(int32_t* acc, const int32_t* sums, int32_t weight, std::size_t len) {
    const hn::ScalableTag<int32_t> d32;
    const std::size_t n = hn::Lanes(d32);
    const auto w = hn::Set(d32, weight);
    std::size_t e = 0;
    for (; e + n <= len; e += n)
        hn::StoreU(hn::Add(hn::LoadU(d32, acc + e), hn::Mul(hn::LoadU(d32, sums + e), w)), d32,
                   acc + e);
    if (e < len) plain::AddWeightedSums(acc + e, sums + e, weight, len - e);
}

void AddWeightedDifferences(int32_t* acc, const uint32_t* hi, const uint32_t* lo, int32_t weight,
                            std::size_t len) {
    const hn::ScalableTag<int32_t> d32;
    const hn::RebindToUnsigned<decltype(d32)> du;
    const std::size_t n = hn::Lanes(d32);
    const auto w = hn::Set(d32, weight);
    std::size_t e = 0;
    // A weight of one skips the multiply; the result is the same as multiplying by one.
    if (weight == 1) {
        for (; e + n <= len; e += n) {
            // Unsigned subtraction wraps, and BitCast reads the bits as int32, as the plain cast
            // does.
            const auto diff = hn::BitCast(d32, hn::Sub(hn::LoadU(du, hi + e), hn::LoadU(du, lo + e)));
            hn::StoreU(hn::Add(hn::LoadU(d32, acc + e), diff), d32, acc + e);
        }
    } else {
        for (; e + n <= len; e += n) {
            const auto diff = hn::BitCast(d32, hn::Sub(hn::LoadU(du, hi + e), hn::LoadU(du, lo + e)));
            hn::StoreU(hn::Add(hn::LoadU(d32, acc + e), hn::Mul(diff, w)), d32, acc + e);
        }
    }
    if (e < len) plain::AddWeightedDifferences(acc + e, hi + e, lo + e, weight, len - e);
}

// Clamped before narrowing: the narrowing is exact only for bytes.
template <class D, class T>
void Clamp(uint8_t* out, const T* sums, std::size_t len) {
    // D is an int16 or int32 tag, and d8 has the same lane count, so each vector narrows to n
    // bytes.
    const D d;
    const hn::Rebind<uint8_t, D> d8;
    const std::size_t n = hn::Lanes(d);
    const auto top = hn::Set(d, static_cast<T>(255));
    std::size_t e = 0;
    for (; e + n <= len; e += n)
        hn::StoreU(hn::DemoteTo(d8, hn::Min(hn::Max(hn::LoadU(d, sums + e), hn::Zero(d)), top)),
                   d8, out + e);
    if (e < len) plain::ClampToBytes(out + e, sums + e, len - e);
}

// The widening and the product by a power of two are exact, and the callers
// keep every quotient inside the int32 range, where the conversion truncates
// as a cast does.
template <class T>
void FinishLanes(uint8_t* out, const T* sums, std::size_t len, const Finisher& f) {
    // Lanes are counted in float. dt and d8 share that count, so int16 or int32 sums load n at a
    // time.
    const hn::ScalableTag<float> df;
    const hn::Rebind<int32_t, decltype(df)> di;
    const hn::Rebind<T, decltype(df)> dt;
    const hn::Rebind<uint8_t, decltype(df)> d8;
    const std::size_t n = hn::Lanes(df);
    const auto scale = hn::Set(df, f.scale);
    const auto bias = hn::Set(di, f.bias), top = hn::Set(di, 255);
    std::size_t e = 0;
    for (; e + n <= len; e += n) {
        hn::Vec<decltype(di)> v;
        // int32 sums load directly, while int16 sums are sign-extended to int32 first.
        if constexpr (sizeof(T) == 4)
            v = hn::LoadU(di, sums + e);
        else
            v = hn::PromoteTo(di, hn::LoadU(dt, sums + e));
        // The result is converted to float, scaled, and converted back. ConvertTo truncates toward
        // zero, as the plain cast does.
        if (f.scaled) v = hn::ConvertTo(di, hn::Mul(hn::ConvertTo(df, v), scale));
        if (f.shifted) v = hn::Add(v, bias);
        // Saturates to 0..255 before DemoteTo narrows to bytes.
        hn::StoreU(hn::DemoteTo(d8, hn::Min(hn::Max(v, hn::Zero(di)), top)), d8, out + e);
    }
    if (e < len) plain::FinishToBytes(out + e, sums + e, len - e, f);
}

// Separate wrappers for each element type give the template distinct names that HWY_EXPORT can
// table.
void FinishToBytes16(uint8_t* out, const int16_t* sums, std::size_t len, const Finisher& f) {
    FinishLanes(out, sums, len, f);
}

void FinishToBytes32(uint8_t* out, const int32_t* sums, std::size_t len, const Finisher& f) {
    FinishLanes(out, sums, len, f);
}

void ClampToBytes16(uint8_t* out, const int16_t* sums, std::size_t len) {
    Clamp<hn::ScalableTag<int16_t>>(out, sums, len);
}

void ClampToBytes32(uint8_t* out, const int32_t* sums, std::size_t len) {
    Clamp<hn::ScalableTag<int32_t>>(out, sums, len);
}

}  // namespace kivrel::filter::HWY_NAMESPACE
// Closes the per-target region opened by HWY_BEFORE_NAMESPACE.
HWY_AFTER_NAMESPACE();
#endif

// ---------------------------------------------------------------------------
// Dispatch: the best target allowed, or the plain loops without Highway.
#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::filter {

#ifdef KIVREL_HAVE_HIGHWAY
// Each export builds a table of that function's per-target versions. The calls below reach them
// through KIVREL_DISPATCH by the same names.
HWY_EXPORT(SumFixedCells);
HWY_EXPORT(SumCells16);
HWY_EXPORT(SumCells32);
HWY_EXPORT(AddWeightedBytes);
HWY_EXPORT(AddWeightedSums);
HWY_EXPORT(AddWeightedDifferences);
HWY_EXPORT(ClampToBytes16);
HWY_EXPORT(ClampToBytes32);
HWY_EXPORT(FinishToBytes16);
HWY_EXPORT(FinishToBytes32);
#define KIVREL_WEIGHTED_CALL(name) KIVREL_DISPATCH(name)
#define KIVREL_CLAMP_CALL(name) KIVREL_DISPATCH(name)
#define KIVREL_FINISH_CALL(name) KIVREL_DISPATCH(name)
#else
// Without Highway, the same names map to the plain loops.
#define KIVREL_WEIGHTED_CALL(name) plain::name
// The 16/32 suffix is dropped here, and overload resolution on the sums pointer type picks the
// plain clamp.
#define KIVREL_CLAMP_CALL(name) plain::ClampToBytes
#define KIVREL_FINISH_CALL(name) plain::FinishToBytes
#endif

// The public entry points are chosen by the element type of sums. They forward to the dispatched
// or plain version with the arguments unchanged.
void FinishToBytes(uint8_t* out, const int16_t* sums, std::size_t len, const Finisher& f) {
    KIVREL_FINISH_CALL(FinishToBytes16)(out, sums, len, f);
}

void FinishToBytes(uint8_t* out, const int32_t* sums, std::size_t len, const Finisher& f) {
    KIVREL_FINISH_CALL(FinishToBytes32)(out, sums, len, f);
}

void ClampToBytes(uint8_t* out, const int16_t* sums, std::size_t len) {
    KIVREL_CLAMP_CALL(ClampToBytes16)(out, sums, len);
}

void ClampToBytes(uint8_t* out, const int32_t* sums, std::size_t len) {
    KIVREL_CLAMP_CALL(ClampToBytes32)(out, sums, len);
}

void SumFixedCells(int16_t* out, const uint8_t* base, const FixedCell* cells, std::size_t count,
                   std::size_t len, bool positive) {
    KIVREL_WEIGHTED_CALL(SumFixedCells)(out, base, cells, count, len, positive);
}

void SumCells16(int16_t* out, const uint8_t* base, const WeightedCell* cells, std::size_t count,
                std::size_t len) {
    KIVREL_WEIGHTED_CALL(SumCells16)(out, base, cells, count, len);
}

// Callers must pass group sizes that add up to the number of cells. The vector path walks the
// cells group by group, and its tail walks the same total.
void SumCells32(int32_t* out, const uint8_t* base, const WeightedCell* cells,
                const uint32_t* groups, std::size_t groupCount, std::size_t len) {
    KIVREL_WEIGHTED_CALL(SumCells32)(out, base, cells, groups, groupCount, len);
}

void AddWeightedBytes(int32_t* acc, const uint8_t* bytes, int32_t weight, std::size_t len) {
    KIVREL_WEIGHTED_CALL(AddWeightedBytes)(acc, bytes, weight, len);
}

void AddWeightedSums(int32_t* acc, const int32_t* sums, int32_t weight, std::size_t len) {
    KIVREL_WEIGHTED_CALL(AddWeightedSums)(acc, sums, weight, len);
}

// Forwards unchanged. Each of hi and lo must hold len elements.
void AddWeightedDifferences(int32_t* acc, const uint32_t* hi, const uint32_t* lo, int32_t weight,
                            std::size_t len) {
    KIVREL_WEIGHTED_CALL(AddWeightedDifferences)(acc, hi, lo, weight, len);
}

}  // namespace kivrel::filter
#endif
