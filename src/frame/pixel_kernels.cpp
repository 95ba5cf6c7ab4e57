/*
 * Row kernels for two pixel operations: a byte operation (xor, and, saturating add or subtract)
 * with a pattern whose bytes repeat every period bytes, and the grey conversion that writes one
 * grey byte into the three colour bytes of each pixel. With Highway, this file is re-included once
 * per target. The scalar forms are compiled once, and each target gets vector loops that hand
 * their leftover bytes or pixels to scalar code. The public ByteOpRow and GreyRow then dispatch
 * through the exported per-target table. Without Highway, those two names forward straight to the
 * scalar forms.
 */
#include "frame/pixel_kernels.h"

#include <cstddef>

#include "frame/grey.h"

#ifdef KIVREL_HAVE_HIGHWAY
#undef HWY_TARGET_INCLUDE
// Naming this file lets foreach_target re-include it once per target, while the block guarded by
// HWY_ONCE is compiled only once.
#define HWY_TARGET_INCLUDE "frame/pixel_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/simd.h"
#endif

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::frame {
namespace {

// The saturating forms compute in int after promotion: 200 + 100 = 300 becomes 255, and 50 - 80
// becomes 0. An op outside the enum leaves the byte unchanged.
inline uint8_t ApplyByte(uint8_t v, uint8_t k, ByteOp op) {
    switch (op) {
        case ByteOp::Xor: return static_cast<uint8_t>(v ^ k);
        case ByteOp::And: return static_cast<uint8_t>(v & k);
        case ByteOp::AddSat: return static_cast<uint8_t>(v + k > 255 ? 255 : v + k);
        case ByteOp::SubSat: return static_cast<uint8_t>(v < k ? 0 : v - k);
    }
    return v;
}

}  // namespace

// Byte i takes pattern byte i % period, lowest byte first: with period 3, byte 5 uses pattern >>
// 16.
void ByteOpRowReference(uint8_t* row, int32_t n, ByteOp op, uint32_t pattern, int32_t period) {
    for (int32_t i = 0; i < n; ++i)
        row[i] = ApplyByte(row[i], static_cast<uint8_t>(pattern >> (8 * (i % period))), op);
}

// Any pixel size other than 3 takes the 4-byte instantiation; n passed down is the row's byte
// count, not its pixel count.
void GreyRowScalar(uint8_t* row, int32_t pixels, int32_t pixelSize, bool inverted) {
    const GreyTables& t = GreyTable();
    const int32_t n = pixels * pixelSize;
    if (pixelSize == 3) {
        if (inverted)
            GreyRowOf<true, 3>(row, n, GreyOf<true>(t));
        else
            GreyRowOf<false, 3>(row, n, GreyOf<false>(t));
    } else {
        if (inverted)
            GreyRowOf<true, 4>(row, n, GreyOf<true>(t));
        else
            GreyRowOf<false, 4>(row, n, GreyOf<false>(t));
    }
}

}  // namespace kivrel::frame
#endif

#ifdef KIVREL_HAVE_HIGHWAY
HWY_BEFORE_NAMESPACE();
namespace kivrel::frame::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

template <class Op>
void ByteOpLoop(uint8_t* HWY_RESTRICT row, int32_t n, uint32_t pattern, int32_t period, Op op) {
    // i is shared by the vector part and the byte tail, so the tail starts where the vectors
    // stopped; on the scalar target it starts at 0 and does the whole row.
    int32_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<uint8_t> d8;
    const auto lanes = static_cast<int32_t>(hn::Lanes(d8));
    // Three vectors of the pattern repeat every 3 vectors (the lane count is
    // a power of two, so a multiple of 4 and prime to 3).
    HWY_ALIGN uint8_t buf[3 * hn::MaxLanes(d8)];
    // b walks the pattern index modulo period, so buf holds the pattern bytes for row positions 0
    // to 3 * lanes - 1.
    for (int32_t j = 0, b = 0; j < 3 * lanes; ++j, b = b + 1 == period ? 0 : b + 1)
        buf[j] = static_cast<uint8_t>(pattern >> (8 * b));
    const auto k0 = hn::Load(d8, buf), k1 = hn::Load(d8, buf + lanes),
               k2 = hn::Load(d8, buf + 2 * lanes);
    // When period divides 3 * lanes (with 16 lanes, periods 1, 2, 3 and 4 do), every block starts
    // back at pattern index 0, so k0..k2 apply unchanged to each 48-byte block.
    for (; i + 3 * lanes <= n; i += 3 * lanes) {
        const auto v0 = hn::LoadU(d8, row + i);
        const auto v1 = hn::LoadU(d8, row + i + lanes);
        const auto v2 = hn::LoadU(d8, row + i + 2 * lanes);
        hn::StoreU(op(v0, k0), d8, row + i);
        hn::StoreU(op(v1, k1), d8, row + i + lanes);
        hn::StoreU(op(v2, k2), d8, row + i + 2 * lanes);
    }
    // Up to two more whole vectors continue the pattern with k0 then k1: with 16 lanes and n = 90,
    // the block covers 0..47, then 48..63 and 64..79, leaving 10 bytes.
    if (i + lanes <= n) {
        hn::StoreU(op(hn::LoadU(d8, row + i), k0), d8, row + i);
        i += lanes;
        if (i + lanes <= n) {
            hn::StoreU(op(hn::LoadU(d8, row + i), k1), d8, row + i);
            i += lanes;
        }
    }
#endif
    // The rest, byte by byte.
    const hn::CappedTag<uint8_t, 1> d1;
    // j restarts from i % period so the tail continues the pattern: with period 3, the n = 90
    // example's tail begins at pattern byte 80 % 3 = 2.
    for (int32_t j = i % period; i < n; ++i, j = j + 1 == period ? 0 : j + 1) {
        // A one-lane vector lets the same op lambda serve the tail.
        const auto k = hn::Set(d1, static_cast<uint8_t>(pattern >> (8 * j)));
        hn::StoreU(op(hn::LoadU(d1, row + i), k), d1, row + i);
    }
}

// Each case passes its own lambda, so ByteOpLoop is instantiated per operation; an op outside the
// enum writes nothing.
void ByteOpRow(uint8_t* row, int32_t n, ByteOp op, uint32_t pattern, int32_t period) {
    switch (op) {
        case ByteOp::Xor:
            ByteOpLoop(row, n, pattern, period, [](auto v, auto k) { return hn::Xor(v, k); });
            return;
        case ByteOp::And:
            ByteOpLoop(row, n, pattern, period, [](auto v, auto k) { return hn::And(v, k); });
            return;
        case ByteOp::AddSat:
            ByteOpLoop(row, n, pattern, period,
                       [](auto v, auto k) { return hn::SaturatedAdd(v, k); });
            return;
        case ByteOp::SubSat:
            ByteOpLoop(row, n, pattern, period,
                       [](auto v, auto k) { return hn::SaturatedSub(v, k); });
            return;
    }
}

// The grey byte in 32-bit lanes. With N = 813 G + 176 B + 11 R and the
// weights rounded up in 12.20 fixed point (852493, 184550, 11535: each
// exceeds c * 2^20 / 1000 by less than 0.72), S = N * 2^20 / 1000 + E with
// 0 <= E < 510 (and S < 2^31). For N = 1000 q + j, S = q 2^20 + j 2^20 / 1000
// + E, and j 2^20 / 1000 + E < 2^20 for j <= 999: S >> 20 = floor(N / 1000),
// and N is a multiple of 1000 exactly when the low 20 bits of S are below
// 2^20 / 1000 (about 1048). Where it is, the settled outcome of (G, B) comes
// from the table, as in the scalar form.
template <bool Inverted, int32_t P>
void GreyLanes(uint8_t* HWY_RESTRICT row, int32_t pixels, const uint8_t* lower) {
    (void)lower;  // used by the vector targets
    // The vector part leaves i at the first pixel it did not convert; GreyRowScalar finishes from
    // there, or does the whole row on the scalar target.
    int32_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<int32_t> d32;
    // d8 has as many lanes as d32, so each iteration converts exactly lanes pixels.
    const hn::Rebind<uint8_t, decltype(d32)> d8;
    const auto lanes = static_cast<int32_t>(hn::Lanes(d32));
    const auto kG = hn::Set(d32, 852493), kB = hn::Set(d32, 184550), kR = hn::Set(d32, 11535);
    const auto low20 = hn::Set(d32, 0xFFFFF), wholeBelow = hn::Set(d32, 1048);
    // GatherOffset takes byte offsets, so the index G << 8 | B still lands on that entry of lower.
    const auto* flagsBase = reinterpret_cast<const int32_t*>(lower);
    for (; i + lanes <= pixels; i += lanes) {
        uint8_t* p = row + static_cast<std::ptrdiff_t>(i) * P;
        hn::Vec<decltype(d8)> b8, g8, r8, a8;
        if constexpr (P == 3)
            hn::LoadInterleaved3(d8, p, b8, g8, r8);
        else
            hn::LoadInterleaved4(d8, p, b8, g8, r8, a8);
        const auto b = hn::PromoteTo(d32, b8), g = hn::PromoteTo(d32, g8), r = hn::PromoteTo(d32, r8);
        const auto sum = hn::Add(hn::Add(hn::Mul(g, kG), hn::Mul(b, kB)), hn::Mul(r, kR));
        // Example: G = B = R = 255 gives sum = 255 * 1048578 = 267387390, so q = 255 and the low
        // 20 bits are 510, below 1048; the flags of (255, 255) then settle the result.
        const auto q = hn::ShiftRight<20>(sum);
        const auto whole = hn::Lt(hn::And(sum, low20), wholeBelow);
        auto v = Inverted ? hn::Sub(hn::Set(d32, 254), q) : q;
        // The gather runs only when at least one lane's N is a multiple of 1000; the other lanes
        // drop its result through IfThenElseZero.
        if (!hn::AllFalse(d32, whole)) {
            // Bit 0: trunc(s) = k - 1; bit 1: trunc(255 - s) = 254 - k (else 255 - k).
            const auto flags = hn::And(
                hn::GatherOffset(d32, flagsBase, hn::Or(hn::ShiftLeft<8>(g), b)), hn::Set(d32, 3));
            // Inverted adds 1 unless bit 1 is set, turning 254 - q into 255 - q, and the plain
            // form subtracts bit 0, matching 255 - q - bit1 and q - bit0 in the scalar form.
            const auto fix = Inverted ? hn::Sub(hn::Set(d32, 1), hn::ShiftRight<1>(flags))
                                      : hn::Neg(hn::And(flags, hn::Set(d32, 1)));
            v = hn::Add(v, hn::IfThenElseZero(whole, fix));
        }
        const auto v8 = hn::DemoteTo(d8, v);  // 0..255
        // For 4-byte pixels the loaded fourth bytes a8 are stored back unchanged.
        if constexpr (P == 3)
            hn::StoreInterleaved3(v8, v8, v8, d8, p);
        else
            hn::StoreInterleaved4(v8, v8, v8, a8, d8, p);
    }
#endif
    GreyRowScalar(row + static_cast<std::ptrdiff_t>(i) * P, pixels - i, P, Inverted);
}

// lower is fetched once per row and passed down, since only the vector targets gather from it.
void GreyRow(uint8_t* row, int32_t pixels, int32_t pixelSize, bool inverted) {
    const uint8_t* lower = GreyTable().lower;
    if (pixelSize == 3) {
        if (inverted)
            GreyLanes<true, 3>(row, pixels, lower);
        else
            GreyLanes<false, 3>(row, pixels, lower);
    } else {
        if (inverted)
            GreyLanes<true, 4>(row, pixels, lower);
        else
            GreyLanes<false, 4>(row, pixels, lower);
    }
}

}  // namespace kivrel::frame::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace kivrel::frame {
// HWY_EXPORT builds the table of per-target versions, and the once-compiled wrappers below call
// through it.
HWY_EXPORT(ByteOpRow);
void ByteOpRow(uint8_t* row, int32_t n, ByteOp op, uint32_t pattern, int32_t period) {
    KIVREL_DISPATCH(ByteOpRow)(row, n, op, pattern, period);
}
HWY_EXPORT(GreyRow);
void GreyRow(uint8_t* row, int32_t pixels, int32_t pixelSize, bool inverted) {
    KIVREL_DISPATCH(GreyRow)(row, pixels, pixelSize, inverted);
}
}  // namespace kivrel::frame
#endif

#else
namespace kivrel::frame {
// Without Highway, the public names forward to the scalar forms.
void ByteOpRow(uint8_t* row, int32_t n, ByteOp op, uint32_t pattern, int32_t period) {
    ByteOpRowReference(row, n, op, pattern, period);
}
void GreyRow(uint8_t* row, int32_t pixels, int32_t pixelSize, bool inverted) {
    GreyRowScalar(row, pixels, pixelSize, inverted);
}
}  // namespace kivrel::frame
#endif
