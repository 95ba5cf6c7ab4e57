// The three-table row kernel in vector lanes. A 256-entry byte table is
// looked up in whole vectors: with the byte permutes of AVX-512 VBMI as two
// 128-entry halves chosen by the top bit of the index; with plain AVX-512 as
// sixteen 16-entry blocks (one byte shuffle each by the low four bits of the
// index) chosen by the high four bits. Every lane reads the table entry of
// its own byte, so the bytes are those of the plain loop. On narrower
// vectors the sixteen shuffles cost more than the plain loop (measured on
// AVX2 and SSE4: 0.42 and 0.58 ms against 0.36 ms for 800 x 500 pixels), and
// 32-bit gathers of the bytes more still (0.61 ms on AVX2), so the other
// targets keep the plain loop.

#include "color/lut_kernels.h"

#include <cstddef>

#ifdef KIVREL_HAVE_HIGHWAY
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "color/lut_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/simd.h"
#endif

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::color {

namespace {

// The table addresses are held in locals so that the byte stores cannot be
// taken to change them; a compile-time pixel size gives the loop fixed
// offsets. Table entries are still read after the stores before them.
template <int32_t P>
void PlainRow(uint8_t* row, int32_t pixels, const ChannelTables& t) {
    const uint8_t* const bt = t.blue;
    const uint8_t* const gt = t.green;
    const uint8_t* const rt = t.red;
    uint8_t* const end = row + static_cast<std::ptrdiff_t>(pixels) * P;
    for (uint8_t* px = row; px != end; px += P) {
        px[0] = bt[px[0]];
        px[1] = gt[px[1]];
        px[2] = rt[px[2]];
    }
}

}  // namespace

void LutRowPlain(uint8_t* row, int32_t pixels, int32_t pixelSize, const ChannelTables& t) {
    if (pixels <= 0) return;
    if (pixelSize == 3)
        PlainRow<3>(row, pixels, t);
    else if (pixelSize == 4)
        PlainRow<4>(row, pixels, t);
}

}  // namespace kivrel::color
#endif

#ifdef KIVREL_HAVE_HIGHWAY
HWY_BEFORE_NAMESPACE();
namespace kivrel::color::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_AVX3_DL

// Which bytes of a 64-byte block hold channel c (0 blue, 1 green, 2 red,
// 3 alpha) when the block starts `phase` bytes into a pixel of P bytes.
constexpr uint64_t ChannelBits(int32_t pixelSize, int32_t phase, int32_t c) {
    uint64_t bits = 0;
    for (int32_t i = 0; i < 64; ++i)
        if ((phase + i) % pixelSize == c) bits |= uint64_t{1} << i;
    return bits;
}

// One table as four 64-byte quarters.
struct Table512 {
    __m512i q0, q1, q2, q3;
    explicit Table512(const uint8_t* t)
        : q0(_mm512_loadu_si512(t)),
          q1(_mm512_loadu_si512(t + 64)),
          q2(_mm512_loadu_si512(t + 128)),
          q3(_mm512_loadu_si512(t + 192)) {}
    // Entries of the low and the high half by the low seven bits of v.
    __m512i Low(__m512i v) const { return _mm512_permutex2var_epi8(q0, v, q1); }
    __m512i High(__m512i v) const { return _mm512_permutex2var_epi8(q2, v, q3); }
};

struct Tables512 {
    Table512 b, g, r;
};

// Bytes of channel masks: blue where `blue`, green where `green`, red
// elsewhere, and the input itself where `keep`.
HWY_INLINE __m512i Map512(__m512i v, const Tables512& t, __mmask64 blue, __mmask64 green,
                          __mmask64 keep) {
    const __mmask64 top = _mm512_movepi8_mask(v);
    __m512i lo = _mm512_mask_blend_epi8(green, t.r.Low(v), t.g.Low(v));
    lo = _mm512_mask_blend_epi8(blue, lo, t.b.Low(v));
    __m512i hi = _mm512_mask_blend_epi8(green, t.r.High(v), t.g.High(v));
    hi = _mm512_mask_blend_epi8(blue, hi, t.b.High(v));
    return _mm512_mask_blend_epi8(keep, _mm512_mask_blend_epi8(top, lo, hi), v);
}

// The first `n` bytes (0..64) of a block.
HWY_INLINE __mmask64 FirstBytes(int64_t n) {
    return n >= 64 ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
}

// Block k of 64 bytes of a group of 64 P bytes (it starts at phase 64 k mod P);
// all of it, or its first `n` bytes through masked loads and stores, which
// touch no byte outside the mask.
template <int32_t P, int32_t K>
HWY_INLINE void MapBlock(uint8_t* p, const Tables512& t) {
    constexpr __mmask64 kBlue = ChannelBits(P, 64 * K % P, 0);
    constexpr __mmask64 kGreen = ChannelBits(P, 64 * K % P, 1);
    constexpr __mmask64 kKeep = ChannelBits(P, 64 * K % P, 3);
    _mm512_storeu_si512(p, Map512(_mm512_loadu_si512(p), t, kBlue, kGreen, kKeep));
}
template <int32_t P, int32_t K>
HWY_INLINE void MapBlockPart(uint8_t* p, int64_t n, const Tables512& t) {
    constexpr __mmask64 kBlue = ChannelBits(P, 64 * K % P, 0);
    constexpr __mmask64 kGreen = ChannelBits(P, 64 * K % P, 1);
    constexpr __mmask64 kKeep = ChannelBits(P, 64 * K % P, 3);
    const __mmask64 m = FirstBytes(n);
    _mm512_mask_storeu_epi8(p, m, Map512(_mm512_maskz_loadu_epi8(m, p), t, kBlue, kGreen, kKeep));
}

// Groups of 64 P bytes: three blocks at phases 0, 1, 2 for 3-byte pixels
// (64 = 1 mod 3), one block for 4-byte pixels.
template <int32_t P>
void LutRowVbmi(uint8_t* HWY_RESTRICT row, int32_t pixels, const ChannelTables& tables) {
    const Tables512 t{Table512(tables.blue), Table512(tables.green), Table512(tables.red)};
    const int64_t bytes = static_cast<int64_t>(pixels) * P;
    int64_t i = 0;
    if constexpr (P == 3) {
        for (; i + 192 <= bytes; i += 192) {
            MapBlock<3, 0>(row + i, t);
            MapBlock<3, 1>(row + i + 64, t);
            MapBlock<3, 2>(row + i + 128, t);
        }
        if (i < bytes) MapBlockPart<3, 0>(row + i, bytes - i, t);
        if (i + 64 < bytes) MapBlockPart<3, 1>(row + i + 64, bytes - i - 64, t);
        if (i + 128 < bytes) MapBlockPart<3, 2>(row + i + 128, bytes - i - 128, t);
    } else {
        for (; i + 64 <= bytes; i += 64) MapBlock<4, 0>(row + i, t);
        if (i < bytes) MapBlockPart<4, 0>(row + i, bytes - i, t);
    }
}

#elif HWY_TARGET == HWY_AVX3

// The entries of a 256-byte table for every byte of v: sixteen byte
// shuffles of 16-entry blocks, merged by bits 4, 5, 6 and 7 of the index.
template <class D>
HWY_INLINE hn::Vec<D> Lookup(D d, const uint8_t* HWY_RESTRICT t, hn::Vec<D> v) {
    const auto low = hn::And(v, hn::Set(d, 0x0F));
    const auto block = [&](int32_t k) { return hn::TableLookupBytes(hn::LoadDup128(d, t + 16 * k), low); };
    const auto b4 = hn::TestBit(v, hn::Set(d, 0x10));
    const auto b5 = hn::TestBit(v, hn::Set(d, 0x20));
    const auto b6 = hn::TestBit(v, hn::Set(d, 0x40));
    const auto b7 = hn::TestBit(v, hn::Set(d, 0x80));
    const auto quarter = [&](int32_t k) {
        const auto a = hn::IfThenElse(b4, block(k + 1), block(k));
        const auto b = hn::IfThenElse(b4, block(k + 3), block(k + 2));
        return hn::IfThenElse(b5, b, a);
    };
    const auto lowHalf = hn::IfThenElse(b6, quarter(4), quarter(0));
    const auto highHalf = hn::IfThenElse(b6, quarter(12), quarter(8));
    return hn::IfThenElse(b7, highHalf, lowHalf);
}

template <int32_t P>
int32_t LutRowLanes(uint8_t* HWY_RESTRICT row, int32_t pixels, const ChannelTables& t) {
    const hn::ScalableTag<uint8_t> d;
    const auto lanes = static_cast<int32_t>(hn::Lanes(d));
    int32_t x = 0;
    for (; x + lanes <= pixels; x += lanes) {
        uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * P;
        hn::Vec<decltype(d)> b, g, r, a;
        if constexpr (P == 3) {
            hn::LoadInterleaved3(d, p, b, g, r);
            hn::StoreInterleaved3(Lookup(d, t.blue, b), Lookup(d, t.green, g), Lookup(d, t.red, r),
                                  d, p);
        } else {
            hn::LoadInterleaved4(d, p, b, g, r, a);
            hn::StoreInterleaved4(Lookup(d, t.blue, b), Lookup(d, t.green, g), Lookup(d, t.red, r),
                                  a, d, p);
        }
    }
    return x;
}

#endif

void LutRow(uint8_t* row, int32_t pixels, int32_t pixelSize, const ChannelTables& t) {
    if (pixels <= 0 || (pixelSize != 3 && pixelSize != 4)) return;
#if HWY_TARGET == HWY_AVX3_DL
    if (pixelSize == 3)
        LutRowVbmi<3>(row, pixels, t);
    else
        LutRowVbmi<4>(row, pixels, t);
#elif HWY_TARGET == HWY_AVX3
    const int32_t done = pixelSize == 3 ? LutRowLanes<3>(row, pixels, t) : LutRowLanes<4>(row, pixels, t);
    LutRowPlain(row + static_cast<std::ptrdiff_t>(done) * pixelSize, pixels - done, pixelSize, t);
#else
    LutRowPlain(row, pixels, pixelSize, t);
#endif
}

}  // namespace kivrel::color::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace kivrel::color {
HWY_EXPORT(LutRow);
void LutRow(uint8_t* row, int32_t pixels, int32_t pixelSize, const ChannelTables& t) {
    KIVREL_DISPATCH(LutRow)(row, pixels, pixelSize, t);
}
}  // namespace kivrel::color
#endif

#else
namespace kivrel::color {
void LutRow(uint8_t* row, int32_t pixels, int32_t pixelSize, const ChannelTables& t) {
    LutRowPlain(row, pixels, pixelSize, t);
}
}  // namespace kivrel::color
#endif
