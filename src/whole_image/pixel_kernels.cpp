// The whole-image byte operations (xor, and, saturating add and subtract with
// a repeating per-channel pattern) and the grey conversions as row kernels for
// every vector target, each beside its plain reference.
#include "whole_image/pixel_kernels.h"

#include <cstddef>

#include "whole_image/grey.h"

#ifdef KIVREL_HAVE_HIGHWAY
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "whole_image/pixel_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/simd.h"
#endif

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::whole_image {
namespace {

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

void ByteOpRowReference(uint8_t* row, int32_t n, ByteOp op, uint32_t pattern, int32_t period) {
    for (int32_t i = 0; i < n; ++i)
        row[i] = ApplyByte(row[i], static_cast<uint8_t>(pattern >> (8 * (i % period))), op);
}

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

}  // namespace kivrel::whole_image
#endif

#ifdef KIVREL_HAVE_HIGHWAY
HWY_BEFORE_NAMESPACE();
namespace kivrel::whole_image::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

template <class Op>
void ByteOpLoop(uint8_t* HWY_RESTRICT row, int32_t n, uint32_t pattern, int32_t period, Op op) {
    int32_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<uint8_t> d8;
    const auto lanes = static_cast<int32_t>(hn::Lanes(d8));
    // Three vectors of the pattern repeat every 3 vectors (the lane count is
    // a power of two, so a multiple of 4 and prime to 3).
    HWY_ALIGN uint8_t buf[3 * hn::MaxLanes(d8)];
    for (int32_t j = 0, b = 0; j < 3 * lanes; ++j, b = b + 1 == period ? 0 : b + 1)
        buf[j] = static_cast<uint8_t>(pattern >> (8 * b));
    const auto k0 = hn::Load(d8, buf), k1 = hn::Load(d8, buf + lanes),
               k2 = hn::Load(d8, buf + 2 * lanes);
    for (; i + 3 * lanes <= n; i += 3 * lanes) {
        const auto v0 = hn::LoadU(d8, row + i);
        const auto v1 = hn::LoadU(d8, row + i + lanes);
        const auto v2 = hn::LoadU(d8, row + i + 2 * lanes);
        hn::StoreU(op(v0, k0), d8, row + i);
        hn::StoreU(op(v1, k1), d8, row + i + lanes);
        hn::StoreU(op(v2, k2), d8, row + i + 2 * lanes);
    }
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
    for (int32_t j = i % period; i < n; ++i, j = j + 1 == period ? 0 : j + 1) {
        const auto k = hn::Set(d1, static_cast<uint8_t>(pattern >> (8 * j)));
        hn::StoreU(op(hn::LoadU(d1, row + i), k), d1, row + i);
    }
}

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

// The grey byte with one pixel to a 32-bit lane.
//
// N = 813 G + 176 B + 11 R comes exact from two pairwise 16-bit products
// (B * 176 + G * 813, R * 11 + 0). With N = 1000 q + j (0 <= j <= 999),
// x = (float(N) - 499.5f) * 0.001f is (j - 499.5) / 1000 away from q, give or
// take 3.1e-5: float(N) and the subtraction are exact (N < 2^18, a multiple
// of 0.5), and 0.001f and the product each add a relative error below 2^-24
// to a value below 256. So x lies strictly within 0.5 of q, and x + 1.5 * 2^23
// (on the grid of whole numbers) is rounded to exactly 1.5 * 2^23 + q: q in
// the low byte of its bits. Subtracting the two back is exact, x - q is then
// exact as well (the two lie within a factor of 2, or q is 0), and it falls
// below -0.499 exactly when j = 0. There the settled outcome comes from the
// tables: per v for the greys (v, v, v), which are all whole, and per (G, B)
// gathered for the other colours, as in the scalar form.
#if HWY_TARGET != HWY_SCALAR
template <bool Inverted, int32_t P>
struct GreyLanes {
    using DU = hn::ScalableTag<uint32_t>;
    DU du;
    hn::RebindToSigned<DU> di;
    hn::Repartition<int16_t, DU> d16;
    hn::Repartition<uint8_t, DU> d8;
    hn::Repartition<float, DU> df;
    const GreyTables& tables;

    explicit GreyLanes(const GreyTables& t) : tables(t) {}

    // Lanes whose pixels start at bytes 0, P, 2P and 3P of each 16-byte block
    // become lanes holding their grey byte in bytes 0..2 (P = 4) or, for
    // P = 3, blocks holding the grey pixels in bytes 0..11.
    HWY_INLINE hn::Vec<DU> Convert(hn::Vec<DU> pixels) const {
        constexpr uint8_t Z = 0x80;  // a zero byte
        HWY_ALIGN static constexpr uint8_t kBlueGreen[2][16] = {
            {0, Z, 1, Z, 3, Z, 4, Z, 6, Z, 7, Z, 9, Z, 10, Z},
            {0, Z, 1, Z, 4, Z, 5, Z, 8, Z, 9, Z, 12, Z, 13, Z}};
        HWY_ALIGN static constexpr uint8_t kRed[2][16] = {
            {2, Z, Z, Z, 5, Z, Z, Z, 8, Z, Z, Z, 11, Z, Z, Z},
            {2, Z, Z, Z, 6, Z, Z, Z, 10, Z, Z, Z, 14, Z, Z, Z}};
        HWY_ALIGN static constexpr uint8_t kSpread[2][16] = {
            {0, 0, 0, 4, 4, 4, 8, 8, 8, 12, 12, 12, Z, Z, Z, Z},
            {0, 0, 0, Z, 4, 4, 4, Z, 8, 8, 8, Z, 12, 12, 12, Z}};
        constexpr int32_t kForm = P == 3 ? 0 : 1;
        const auto bytes = hn::BitCast(d8, pixels);
        // Per lane: B and G as two 16-bit halves, R alone.
        const auto bg = hn::BitCast(d16, hn::TableLookupBytesOr0(bytes, hn::LoadDup128(d8, kBlueGreen[kForm])));
        const auto r = hn::BitCast(d16, hn::TableLookupBytesOr0(bytes, hn::LoadDup128(d8, kRed[kForm])));
        auto odd = hn::Zero(di);
        auto n = hn::ReorderWidenMulAccumulate(
            di, bg, hn::BitCast(d16, hn::Set(du, 176u | 813u << 16)), hn::Zero(di), odd);
        n = hn::ReorderWidenMulAccumulate(di, r, hn::BitCast(d16, hn::Set(du, 11u)), n, odd);
        n = hn::RearrangeToOddPlusEven(n, odd);

        const auto magic = hn::Set(df, 12582912.0f);  // 1.5 * 2^23
        const auto x = hn::Mul(hn::Sub(hn::ConvertTo(df, n), hn::Set(df, 499.5f)), hn::Set(df, 0.001f));
        const auto qm = hn::Add(x, magic);
        const auto whole = hn::RebindMask(di, hn::Lt(hn::Sub(x, hn::Sub(qm, magic)), hn::Set(df, -0.499f)));
        // Only the low byte counts from here on: q, or 254 - q inverted.
        auto v = hn::BitCast(di, qm);
        if (Inverted) v = hn::Sub(hn::Set(di, 254), v);
        if (HWY_UNLIKELY(!hn::AllFalse(di, whole))) {
            const auto bgi = hn::BitCast(di, bg), ri = hn::BitCast(di, r);
            const auto grey = hn::Eq(bgi, hn::Or(ri, hn::ShiftLeft<16>(ri)));
            const auto other = hn::AndNot(grey, whole);
            if (HWY_UNLIKELY(!hn::AllFalse(di, other))) {
                // Bit 0: trunc(s) = q - 1; bit 1: trunc(255 - s) = 254 - q
                // (else 255 - q).
                const auto gb = hn::Or(hn::ShiftRight<8>(bgi), hn::And(bgi, hn::Set(di, 255)));
                const auto flags = hn::GatherOffset(di, reinterpret_cast<const int32_t*>(tables.lower), gb);
                const auto flag = hn::And(Inverted ? hn::ShiftRight<1>(flags) : flags, hn::Set(di, 1));
                v = Inverted ? hn::Add(v, hn::IfThenElseZero(other, hn::Sub(hn::Set(di, 1), flag)))
                             : hn::Sub(v, hn::IfThenElseZero(other, flag));
            }
            v = hn::IfThenElse(grey, hn::BitCast(di, OfGreys(hn::BitCast(d8, ri))), v);
        }
        return hn::BitCast(du, hn::TableLookupBytesOr0(hn::BitCast(d8, v), hn::LoadDup128(d8, kSpread[kForm])));
    }

    // The grey bytes of greys: each byte v of `v` stands for the grey
    // (v, v, v) and becomes v or v - 1 (inverted 255 - v or 254 - v), as the
    // grey bits say.
    HWY_INLINE hn::Vec<decltype(d8)> OfGreys(hn::Vec<decltype(d8)> v) const {
        HWY_ALIGN static constexpr uint8_t kBit[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                                       1, 2, 4, 8, 16, 32, 64, 128};
        const uint8_t* bits = tables.greyLower[Inverted ? 1 : 0];
        const auto index = hn::And(hn::ShiftRight<3>(v), hn::Set(d8, 15));
        const hn::RebindToSigned<decltype(d8)> ds8;
        const auto high = hn::RebindMask(d8, hn::Lt(hn::BitCast(ds8, v), hn::Zero(ds8)));  // v >= 128
        const auto byte = hn::IfThenElse(high, hn::TableLookupBytes(hn::LoadDup128(d8, bits + 16), index),
                                         hn::TableLookupBytes(hn::LoadDup128(d8, bits), index));
        const auto lower = hn::TestBit(byte, hn::TableLookupBytes(hn::LoadDup128(d8, kBit), hn::And(v, hn::Set(d8, 7))));
        return hn::Sub(Inverted ? hn::Not(v) : v, hn::IfThenElseZero(lower, hn::Set(d8, 1)));
    }

    void Row(uint8_t* HWY_RESTRICT row, int32_t pixels) const {
        const auto count = static_cast<int32_t>(hn::Lanes(du));
        int32_t i = 0;
        if constexpr (P == 4) {
            const auto alpha = hn::Set(du, 0xFF000000u);
            for (; i + count <= pixels; i += count) {
                auto* p = reinterpret_cast<uint32_t*>(row + static_cast<std::ptrdiff_t>(i) * 4);
                const auto px = hn::LoadU(du, p);
                // A vector of greys goes byte for byte.
                const auto greys = hn::Eq(hn::And(hn::Xor(px, hn::ShiftRight<8>(px)), hn::Set(du, 0xFFFF)), hn::Zero(du));
                const auto grey = hn::AllTrue(du, greys) ? hn::BitCast(du, OfGreys(hn::BitCast(d8, px))) : Convert(px);
                hn::StoreU(hn::Or(hn::AndNot(alpha, grey), hn::And(alpha, px)), du, p);
            }
        } else {
            // 4 vectors of pixels from 3 vectors of bytes. The m-th of the 3/4
            // count words of pixel vector k is word 3/4 count k + m of the
            // bytes; lanes 4i..4i+3 take words 3i..3i+2 (and a spare), so each
            // block starts with 4 whole pixels. The grey pixels go back the
            // same way, each vector's 3/4 count words rotated to where they
            // fall in the 3 vectors written.
            const int32_t words = 3 * count / 4;
            HWY_ALIGN uint32_t in[4][hn::MaxLanes(du)], out[4][hn::MaxLanes(du)];
            for (int32_t k = 0; k < 4; ++k) {
                for (int32_t l = 0; l < count; ++l) {
                    const int32_t m = 3 * (l / 4) + (l % 4 == 3 ? 2 : l % 4);
                    in[k][l] = static_cast<uint32_t>((k * words + m) % count);
                    out[k][l] = 0;
                }
                for (int32_t m = 0; m < words; ++m)
                    out[k][(k * words + m) % count] = static_cast<uint32_t>(4 * (m / 3) + m % 3);
            }
            // Eight named index vectors rather than arrays of them: the
            // sizeless vectors of SVE cannot be array elements.
            const auto gather0 = hn::SetTableIndices(du, in[0]), gather1 = hn::SetTableIndices(du, in[1]),
                       gather2 = hn::SetTableIndices(du, in[2]), gather3 = hn::SetTableIndices(du, in[3]);
            const auto scatter0 = hn::SetTableIndices(du, out[0]), scatter1 = hn::SetTableIndices(du, out[1]),
                       scatter2 = hn::SetTableIndices(du, out[2]), scatter3 = hn::SetTableIndices(du, out[3]);
            const auto quarter = hn::FirstN(du, static_cast<size_t>(count / 4)),
                       half = hn::FirstN(du, static_cast<size_t>(count / 2)),
                       threeQuarters = hn::FirstN(du, static_cast<size_t>(words));
            // 4 count pixels of greys go byte for byte. They are when byte s
            // equals byte s + 1 at every s = 0 or 1 modulo 3 (the third vector
            // compares with byte s - 1 at s = 1 or 2, staying inside); skip
            // marks the other bytes.
            const auto bytes = static_cast<int32_t>(hn::Lanes(d8));
            HWY_ALIGN uint8_t skip[3][hn::MaxLanes(d8)];
            for (int32_t k = 0; k < 3; ++k)
                for (int32_t l = 0; l < bytes; ++l)
                    skip[k][l] = (k * bytes + l) % 3 == (k < 2 ? 2 : 0) ? 0xFF : 0;
            const auto skip0 = hn::MaskFromVec(hn::Load(d8, skip[0])),
                       skip1 = hn::MaskFromVec(hn::Load(d8, skip[1])),
                       skip2 = hn::MaskFromVec(hn::Load(d8, skip[2]));
            for (; i + 4 * count <= pixels; i += 4 * count) {
                auto* p = reinterpret_cast<uint32_t*>(row + static_cast<std::ptrdiff_t>(i) * 3);
                const auto a = hn::LoadU(du, p), b = hn::LoadU(du, p + count), c = hn::LoadU(du, p + 2 * count);
                const uint8_t* p8 = reinterpret_cast<const uint8_t*>(p);
                const auto a8 = hn::BitCast(d8, a), b8 = hn::BitCast(d8, b), c8 = hn::BitCast(d8, c);
                if (hn::AllTrue(d8, hn::Or(hn::Eq(a8, hn::LoadU(d8, p8 + 1)), skip0)) &&
                    hn::AllTrue(d8, hn::Or(hn::Eq(b8, hn::LoadU(d8, p8 + bytes + 1)), skip1)) &&
                    hn::AllTrue(d8, hn::Or(hn::Eq(c8, hn::LoadU(d8, p8 + 2 * bytes - 1)), skip2))) {
                    hn::StoreU(hn::BitCast(du, OfGreys(a8)), du, p);
                    hn::StoreU(hn::BitCast(du, OfGreys(b8)), du, p + count);
                    hn::StoreU(hn::BitCast(du, OfGreys(c8)), du, p + 2 * count);
                    continue;
                }
                const auto g0 = hn::TableLookupLanes(Convert(hn::TableLookupLanes(a, gather0)), scatter0);
                const auto g1 = hn::TableLookupLanes(
                    Convert(hn::TableLookupLanes(hn::IfThenElse(half, b, a), gather1)), scatter1);
                const auto g2 = hn::TableLookupLanes(
                    Convert(hn::TableLookupLanes(hn::IfThenElse(quarter, c, b), gather2)), scatter2);
                const auto g3 = hn::TableLookupLanes(Convert(hn::TableLookupLanes(c, gather3)), scatter3);
                hn::StoreU(hn::IfThenElse(threeQuarters, g0, g1), du, p);
                hn::StoreU(hn::IfThenElse(half, g1, g2), du, p + count);
                hn::StoreU(hn::IfThenElse(quarter, g2, g3), du, p + 2 * count);
            }
        }
        GreyRowScalar(row + static_cast<std::ptrdiff_t>(i) * P, pixels - i, P, Inverted);
    }
};
#endif

void GreyRow(uint8_t* row, int32_t pixels, int32_t pixelSize, bool inverted) {
#if HWY_TARGET == HWY_SCALAR
    GreyRowScalar(row, pixels, pixelSize, inverted);
#else
    const GreyTables& t = GreyTable();
    if (pixelSize == 3) {
        if (inverted)
            GreyLanes<true, 3>(t).Row(row, pixels);
        else
            GreyLanes<false, 3>(t).Row(row, pixels);
    } else {
        if (inverted)
            GreyLanes<true, 4>(t).Row(row, pixels);
        else
            GreyLanes<false, 4>(t).Row(row, pixels);
    }
#endif
}

}  // namespace kivrel::whole_image::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace kivrel::whole_image {
HWY_EXPORT(ByteOpRow);
void ByteOpRow(uint8_t* row, int32_t n, ByteOp op, uint32_t pattern, int32_t period) {
    KIVREL_DISPATCH(ByteOpRow)(row, n, op, pattern, period);
}
HWY_EXPORT(GreyRow);
void GreyRow(uint8_t* row, int32_t pixels, int32_t pixelSize, bool inverted) {
    KIVREL_DISPATCH(GreyRow)(row, pixels, pixelSize, inverted);
}
}  // namespace kivrel::whole_image
#endif

#else
namespace kivrel::whole_image {
void ByteOpRow(uint8_t* row, int32_t n, ByteOp op, uint32_t pattern, int32_t period) {
    ByteOpRowReference(row, n, op, pattern, period);
}
void GreyRow(uint8_t* row, int32_t pixels, int32_t pixelSize, bool inverted) {
    GreyRowScalar(row, pixels, pixelSize, inverted);
}
}  // namespace kivrel::whole_image
#endif
