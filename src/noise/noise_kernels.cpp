// The noise row kernel: the plain reference that applies one draw per pixel,
// and the vector version that advances the generator several lanes at a time,
// compiled once per vector target and chosen at run time. Both give the same
// draws in the same order.

#include "noise/noise_kernels.h"

#include <cmath>
#include <cstddef>

#include "frame/frame.h"

#ifdef KIVREL_HAVE_HIGHWAY
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "noise/noise_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>
#endif

#include "core/simd.h"

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::noise {

uint32_t HitEntry(float k) {
    if (!(k > 0.0f)) return 0;  // k = 0: every byte becomes 0
    int e = 0;
    const float f = std::frexp(k, &e);  // k = f * 2^e, f in [0.5, 1), e <= 1
    const int s = 24 - e;
    if (s > 31) return 0;  // b * k < 1 for every byte
    const auto K = static_cast<uint32_t>(std::ldexp(f, 24));  // exact: 24 mantissa bits
    return static_cast<uint32_t>(s) << 24 | K;
}

namespace {

inline uint8_t Apply(uint8_t b, uint32_t entry) {
    return static_cast<uint8_t>((b * (entry & 0xFFFFFFu)) >> (entry >> 24));
}

}  // namespace

void reference::NoiseRow(uint8_t* row, int32_t pixels, int32_t pixelSize, int32_t channel,
                         const uint32_t* entries, uint32_t* state) {
    frame::RandomStream stream{*state};
    for (int32_t i = 0; i < pixels; ++i) {
        const uint32_t entry = entries[stream.Draw()];
        if (entry == kMiss) continue;
        uint8_t* px = row + static_cast<std::ptrdiff_t>(i) * pixelSize;
        if (channel >= 0) {
            px[channel] = Apply(px[channel], entry);
        } else {
            px[0] = Apply(px[0], entry);
            px[1] = Apply(px[1], entry);
            px[2] = Apply(px[2], entry);
        }
    }
    *state = stream.state;
}

}  // namespace kivrel::noise
#endif

#ifdef KIVREL_HAVE_HIGHWAY
HWY_BEFORE_NAMESPACE();
namespace kivrel::noise::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR
// floor(b * K / 2^s) where the entry hits, b where it misses.
template <class DU, class VU>
VU ApplyLanes(DU du, VU b, VU entry, decltype(hn::Eq(VU(), VU())) hit) {
    const auto scaled = hn::Mul(b, hn::And(entry, hn::Set(du, 0xFFFFFFu)));
    return hn::IfThenElse(hit, hn::Shr(scaled, hn::ShiftRight<24>(entry)), b);
}

template <int32_t P>
int32_t NoiseLanes(uint8_t* HWY_RESTRICT row, int32_t pixels, int32_t channel,
                   const uint32_t* HWY_RESTRICT entries, uint32_t* state) {
    const hn::ScalableTag<uint32_t> du;
    const hn::Rebind<int32_t, decltype(du)> di;
    const hn::Rebind<uint8_t, decltype(du)> d8;
    const auto lanes = static_cast<int32_t>(hn::Lanes(du));
    if (pixels < lanes) return 0;
    // Lane j at j + 1 steps; every lane then steps `lanes` at a time.
    uint32_t start[hn::MaxLanes(du)];
    for (int32_t j = 0; j < lanes; ++j) start[j] = frame::RandomJump(*state, static_cast<uint64_t>(j) + 1);
    auto states = hn::LoadU(du, start);
    const uint32_t c = frame::RandomJump(0u, static_cast<uint64_t>(lanes));
    const auto stepC = hn::Set(du, c);
    const auto stepA = hn::Set(du, frame::RandomJump(1u, static_cast<uint64_t>(lanes)) - c);
    const auto* table = reinterpret_cast<const int32_t*>(entries);
    int32_t i = 0;
    for (;;) {
        const auto draws = hn::And(hn::ShiftRight<16>(states), hn::Set(du, 0x7FFFu));
        const auto entry = hn::BitCast(du, hn::GatherIndex(di, table, hn::BitCast(di, draws)));
        const auto hit = hn::Ne(entry, hn::Set(du, kMiss));
        uint8_t* p = row + static_cast<std::ptrdiff_t>(i) * P;
        hn::Vec<decltype(d8)> v0, v1, v2, v3;
        if constexpr (P == 3)
            hn::LoadInterleaved3(d8, p, v0, v1, v2);
        else
            hn::LoadInterleaved4(d8, p, v0, v1, v2, v3);
        const auto apply = [&](hn::Vec<decltype(d8)>& v) {
            v = hn::DemoteTo(d8, hn::BitCast(di, ApplyLanes(du, hn::PromoteTo(du, v), entry, hit)));
        };
        if (channel < 0 || channel == 0) apply(v0);
        if (channel < 0 || channel == 1) apply(v1);
        if (channel < 0 || channel == 2) apply(v2);
        if constexpr (P == 3) {
            hn::StoreInterleaved3(v0, v1, v2, d8, p);
        } else {
            if (channel == 3) apply(v3);
            hn::StoreInterleaved4(v0, v1, v2, v3, d8, p);
        }
        i += lanes;
        // The last lane's state is the state after the draws so far.
        *state = hn::GetLane(hn::Reverse(du, states));
        if (i + lanes > pixels) break;
        states = hn::Add(hn::Mul(states, stepA), stepC);
    }
    return i;
}
#endif

void NoiseRow(uint8_t* row, int32_t pixels, int32_t pixelSize, int32_t channel,
              const uint32_t* entries, uint32_t* state) {
    int32_t done = 0;
#if HWY_TARGET != HWY_SCALAR
    done = pixelSize == 3 ? NoiseLanes<3>(row, pixels, channel, entries, state)
                          : NoiseLanes<4>(row, pixels, channel, entries, state);
#endif
    reference::NoiseRow(row + static_cast<std::ptrdiff_t>(done) * pixelSize, pixels - done, pixelSize,
                      channel, entries, state);
}

}  // namespace kivrel::noise::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // KIVREL_HAVE_HIGHWAY

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::noise {
KIVREL_EXPORT(NoiseRow);
void NoiseRow(uint8_t* row, int32_t pixels, int32_t pixelSize, int32_t channel,
              const uint32_t* entries, uint32_t* state) {
    KIVREL_BEST(NoiseRow)(row, pixels, pixelSize, channel, entries, state);
}
}  // namespace kivrel::noise
#endif
