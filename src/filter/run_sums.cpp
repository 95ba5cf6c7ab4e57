// The engine's 16-bit run sums, once per vector target.
#include "filter/run_sums.h"

#include "filter/sliding_window.h"

#undef HWY_TARGET_INCLUDE
// Highway's foreach_target.h re-includes the file named here once per enabled target, so the
// namespace block below is compiled once for each target, while the HWY_ONCE block further down is
// compiled only once.
#define HWY_TARGET_INCLUDE "filter/run_sums.cpp"

#ifdef KIVREL_HAVE_HIGHWAY
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/simd.h"

HWY_BEFORE_NAMESPACE();
namespace kivrel::filter::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D16 = hn::ScalableTag<uint16_t>;
using D8 = hn::Rebind<uint8_t, D16>;

// out[e] = f(e) over len lanes: `vec` gives a vector of lanes from e on,
// `one` a single lane.
template <class Vec, class One>
void ForLanes(uint16_t* out, std::size_t len, Vec vec, One one) {
    // Whole vectors go through `vec` while one fits in len, then the tail goes through `one` lane
    // by lane; for example, len 10 with 8 lanes makes one store for lanes 0..7 and two scalar
    // calls for lanes 8 and 9. A len below the lane count runs only the scalar loop.
    const D16 d;
    const std::size_t n = hn::Lanes(d);
    std::size_t e = 0;
    for (; e + n <= len; e += n) hn::StoreU(vec(e), d, out + e);
    for (; e < len; ++e) out[e] = one(e);
}

// Picks the same branch, the same scratch tables and the same returned pointer as RunSums16<C>, so
// callers may use either one.
const uint16_t* RunSums16Lanes(const uint8_t* line, std::size_t outLen, int32_t n, int32_t c,
                               uint16_t* out, uint16_t* scratch, std::size_t scratchLen) {
    const D16 d;
    const D8 d8;
    const std::size_t C = static_cast<std::size_t>(c);
    // Loads as many bytes as D16 has lanes (D8 is rebound to that count) and widens each byte to
    // 16 bits.
    auto bytes = [&](const uint8_t* p, std::size_t e) { return hn::PromoteTo(d, hn::LoadU(d8, p + e)); };
    if (n <= kDirectRuns) {
        // Narrow windows: every pixel of the run added in one pass.
        ForLanes(
            out, outLen,
            [&](std::size_t e) {
                auto s = bytes(line, e);
                // Every add fits in 16 bits here, since n is at most kDirectRuns and 5 * 255 =
                // 1275.
                for (int32_t i = 1; i < n; ++i) s = hn::Add(s, bytes(line + static_cast<std::size_t>(i) * C, e));
                return s;
            },
            [&](std::size_t e) {
                uint16_t s = line[e];
                for (int32_t i = 1; i < n; ++i) s = static_cast<uint16_t>(s + line[e + static_cast<std::size_t>(i) * C]);
                return s;
            });
        return out;
    }
    const RunForm form = ChooseRunForm(n);
    // Running totals are a sequential prefix along the line, so the scalar template serves every
    // target unchanged.
    if (form.levels < 1 || static_cast<std::size_t>(form.levels) > kRunScratches) {
        // Running totals: a sequence along the line, the same in every target.
        switch (c) {
        case 1: return RunSums16<1>(line, outLen, n, out, scratch, scratchLen);
        case 3: return RunSums16<3>(line, outLen, n, out, scratch, scratchLen);
        default: return RunSums16<4>(line, outLen, n, out, scratch, scratchLen);
        }
    }
    auto table = [&](int32_t b) { return scratch + static_cast<std::size_t>(b - 1) * scratchLen; };
    // t_1 holds lineLen - C lanes, that is outLen + (n - 2) C; for example, outLen 12, n 6 and C 3
    // give 24.
    std::size_t len = outLen + static_cast<std::size_t>(n - 2) * C;  // lanes of t_1
    ForLanes(
        table(1), len, [&](std::size_t e) { return hn::Add(bytes(line, e), bytes(line + C, e)); },
        [&](std::size_t e) { return static_cast<uint16_t>(line[e] + line[e + C]); });
    for (int32_t b = 1; b < form.levels; ++b) {
        // Each level is shorter than the one below it by its own step, because t_{b+1}[e] reads
        // t_b[e + 2^b C]; continuing the example, b 1 gives a step of 6 and 18 lanes for t_2.
        const std::size_t step = (std::size_t{1} << b) * C;
        len -= step;
        const uint16_t* a = table(b);
        ForLanes(
            table(b + 1), len,
            [&](std::size_t e) { return hn::Add(hn::LoadU(d, a + e), hn::LoadU(d, a + e + step)); },
            [&](std::size_t e) { return static_cast<uint16_t>(a[e] + a[e + step]); });
    }
    const uint16_t* big = table(form.levels);
    // For n 6: levels 2, w 4 and r 2, so the form is kPow with table 1, and out[e] = t_2[e] +
    // t_1[e + 4C].
    const int32_t w = 1 << form.levels;
    const int32_t r = n - w;
    const std::size_t wC = static_cast<std::size_t>(w) * C;
    const std::size_t rC = static_cast<std::size_t>(r) * C;
    auto words = [&](const uint16_t* p, std::size_t e) { return hn::LoadU(d, p + e); };
    switch (form.kind) {
    case RunForm::kNone:
        // The top table already holds the sums, so it is returned rather than copied; callers must
        // read the returned pointer, not `out`.
        return big;
    case RunForm::kOne: {
        const uint8_t* x = line + wC;
        ForLanes(
            out, outLen, [&](std::size_t e) { return hn::Add(words(big, e), bytes(x, e)); },
            [&](std::size_t e) { return static_cast<uint16_t>(big[e] + x[e]); });
        break;
    }
    case RunForm::kPow: {
        const uint16_t* t = table(form.table) + wC;
        ForLanes(
            out, outLen, [&](std::size_t e) { return hn::Add(words(big, e), words(t, e)); },
            [&](std::size_t e) { return static_cast<uint16_t>(big[e] + t[e]); });
        break;
    }
    case RunForm::kPowOne: {
        const uint16_t* t = table(form.table) + wC;
        const uint8_t* x = line + wC + static_cast<std::size_t>(r - 1) * C;
        ForLanes(
            out, outLen,
            [&](std::size_t e) { return hn::Add(hn::Add(words(big, e), words(t, e)), bytes(x, e)); },
            [&](std::size_t e) { return static_cast<uint16_t>(big[e] + t[e] + x[e]); });
        break;
    }
    case RunForm::kLessOne: {
        // For n 7: w 4 and r 3, so t_2[e] covers pixels 0..3 and t_2[e + 3C] covers pixels 3..6;
        // subtracting line[e + 3C] removes the doubled pixel 3.
        const uint16_t* b2 = big + rC;
        const uint8_t* x = line + rC;
        ForLanes(
            out, outLen,
            [&](std::size_t e) { return hn::Sub(hn::Add(words(big, e), words(b2, e)), bytes(x, e)); },
            [&](std::size_t e) { return static_cast<uint16_t>(big[e] + b2[e] - x[e]); });
        break;
    }
    case RunForm::kLessPow: {
        // For n 14: w 8 and r 6, so the two t_3 runs cover pixels 0..7 and 6..13; t_1 at 6C
        // removes the doubled pixels 6 and 7. Any wrap in the 16-bit subtraction cancels because
        // the result is the exact sum.
        const uint16_t* b2 = big + rC;
        const uint16_t* t = table(form.table) + rC;
        ForLanes(
            out, outLen,
            [&](std::size_t e) { return hn::Sub(hn::Add(words(big, e), words(b2, e)), words(t, e)); },
            [&](std::size_t e) { return static_cast<uint16_t>(big[e] + b2[e] - t[e]); });
        break;
    }
    }
    return out;
}

}  // namespace kivrel::filter::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::filter {

#ifdef KIVREL_HAVE_HIGHWAY
// Builds the table of per-target versions; because this block is compiled once, only one table
// exists.
HWY_EXPORT(RunSums16Lanes);
#endif

const uint16_t* RunSums16Lanes(const uint8_t* line, std::size_t outLen, int32_t n, int32_t c,
                               uint16_t* out, uint16_t* scratch, std::size_t scratchLen) {
#ifdef KIVREL_HAVE_HIGHWAY
    return KIVREL_DISPATCH(RunSums16Lanes)(line, outLen, n, c, out, scratch, scratchLen);
#else
    // Any c other than 1 or 3 takes the 4-lane form, just as the vector path's fallback does.
    switch (c) {
    case 1: return RunSums16<1>(line, outLen, n, out, scratch, scratchLen);
    case 3: return RunSums16<3>(line, outLen, n, out, scratch, scratchLen);
    default: return RunSums16<4>(line, outLen, n, out, scratch, scratchLen);
    }
#endif
}

}  // namespace kivrel::filter
#endif
