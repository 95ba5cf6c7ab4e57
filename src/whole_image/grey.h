// The grey conversions of one pixel: the weighted double sum, and the same
// result in integers from tables.
#pragma once

#include <cstdint>

#include "core/brightness.h"
#include "frame/numeric.h"

namespace kivrel::whole_image {

// Weighted grey sum, evaluated in double.
inline double GreySum(const uint8_t* px) { return core::GreyWeightedSum(px); }

// The grey conversions in integers. With N = 813 G + 176 B + 11 R, the
// double sum s above differs from N / 1000 by a few units in the last place
// of 255 (far below 1e-9). When N is not a multiple of 1000, N / 1000 lies
// at least 0.001 away from every whole number, so trunc(s) = floor(N / 1000)
// and trunc(255 - s) = 254 - floor(N / 1000). When N = 1000 k, s may come out
// as k, just below it or just above it: trunc(s) is k or k - 1, trunc(255 - s)
// is 255 - k or 254 - k. For given G and B only one R in 0..255 makes N a
// multiple of 1000 (11 is invertible modulo 1000), so the outcome of that
// one colour is settled once, by evaluating the double sum itself, and kept
// per (G, B). A test compares all 2^24 colours with the sum.
//
// N / 1000 itself comes from three tables in 8.24 fixed point:
// t(c, v) = floor(c * v * 2^24 / 1000), the red table plus 3. Each floor
// loses less than one unit, so S = tG + tB + tR = N * 2^24 / 1000 + 3 - E
// with 0 <= E < 3 (and S < 2^32). For N = 1000 k + j: j = 0 gives
// k * 2^24 + (0..3); 1 <= j <= 999 adds at least 2^24 / 1000 > 16777 and at
// most 999 * 2^24 / 1000 + 3 < 2^24. So S >> 24 = floor(N / 1000), and N is
// a multiple of 1000 exactly when the low 24 bits of S are below 4.
struct GreyTables {
    uint32_t g[256], b[256], r[256];
    // Per (G << 8 | B), for the one R that makes N a multiple of 1000:
    // bit 0 when trunc(s) = k - 1, bit 1 when trunc(255 - s) = 254 - k.
    // Three bytes more, so 4-byte vector gathers at any entry stay inside.
    uint8_t lower[65536 + 3];
    // The same two outcomes for the greys (v, v, v), whose sum is always the
    // whole number v: bit v & 7 of byte v >> 3 of greyLower[0] when trunc(s)
    // is v - 1, of greyLower[1] when trunc(255 - s) is 254 - v.
    uint8_t greyLower[2][32];

    GreyTables() : g(), b(), r(), lower(), greyLower() {
        for (uint64_t v = 0; v < 256; ++v) {
            constexpr core::PerMille w = core::kGreyPerMille;
            g[v] = static_cast<uint32_t>((w.g * v << 24) / 1000);
            b[v] = static_cast<uint32_t>((w.b * v << 24) / 1000);
            r[v] = static_cast<uint32_t>((w.r * v << 24) / 1000 + 3);
        }
        for (uint32_t gv = 0; gv < 256; ++gv) {
            for (uint32_t bv = 0; bv < 256; ++bv) {
                const uint32_t partial = 813 * gv + 176 * bv;
                // 11 * 91 = 1001: R = -partial * 91 modulo 1000.
                const uint32_t rv = (1000 - partial % 1000) % 1000 * 91 % 1000;
                if (rv > 255) continue;
                const uint32_t k = (partial + 11 * rv) / 1000;
                const uint8_t px[3] = {static_cast<uint8_t>(bv), static_cast<uint8_t>(gv),
                                       static_cast<uint8_t>(rv)};
                const double sum = GreySum(px);
                uint8_t flags = 0;
                if (frame::TruncUInt32(sum) != k) flags |= 1;
                if (frame::TruncInt32(255.0 - sum) != static_cast<int32_t>(255 - k)) flags |= 2;
                lower[gv << 8 | bv] = flags;
            }
        }
        // For G = B = v the one R is v itself.
        for (uint32_t v = 0; v < 256; ++v) {
            const uint32_t flags = lower[v << 8 | v];
            greyLower[0][v >> 3] |= static_cast<uint8_t>((flags & 1u) << (v & 7));
            greyLower[1][v >> 3] |= static_cast<uint8_t>((flags >> 1) << (v & 7));
        }
    }
};

inline const GreyTables& GreyTable() {
    static const GreyTables tables;
    return tables;
}

// The grey byte of one pixel from its three colour bytes; Inverted selects
// trunc(255 - sum).
template <bool Inverted>
struct GreyOf {
    const uint32_t* __restrict tg;
    const uint32_t* __restrict tb;
    const uint32_t* __restrict tr;
    const uint8_t* __restrict lower;

    explicit GreyOf(const GreyTables& t) : tg(t.g), tb(t.b), tr(t.r), lower(t.lower) {}

    uint32_t operator()(uint32_t b, uint32_t g, uint32_t r) const {
        const uint32_t sum = tg[g] + tb[b] + tr[r];
        const uint32_t q = sum >> 24;
        if ((sum & 0xFFFFFFu) >= 4) return Inverted ? 254 - q : q;
        // N is a multiple of 1000: the settled outcome of this (G, B).
        const uint32_t flags = lower[g << 8 | b];
        return Inverted ? 255 - q - (flags >> 1) : q - (flags & 1u);
    }
};

// Writes grey(B, G, R) to bytes 0..2 of every P-byte pixel of a row.
template <bool Inverted, int32_t P>
void GreyRowOf(uint8_t* __restrict p, int32_t rowBytes, GreyOf<Inverted> grey) {
    for (int32_t c = 0; c < rowBytes; c += P) {
        const auto v = static_cast<uint8_t>(grey(p[c], p[c + 1], p[c + 2]));
        p[c] = v;
        p[c + 1] = v;
        p[c + 2] = v;
    }
}

}  // namespace kivrel::whole_image
