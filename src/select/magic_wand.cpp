// The magic wand: a depth-first flood over 4-connected pixels driven by an
// explicit work stack (never recursion), or a test of every pixel, followed
// by an optional shift of the selection.
//
// The flood keeps, per stack entry, a pixel and the direction to try next:
// 1 right, 2 left, 3 next row, 4 previous row, 5 done. The top entry's
// neighbour in its current direction is examined at once; a pixel that passes
// is marked and pushed, anything else (outside the image or failing the test)
// only advances the top entry's direction. The seed is entry 0 and is never
// examined itself: it becomes selected only if the flood comes back to it.
// The order in which pixels are examined is part of the result for the forms
// whose reference colour follows the accepted pixels.
//
// Where the test is fixed (it does not follow the visit), the flood selects
// exactly the 4-connected components of passing, not yet selected pixels
// that touch the seed (the seed joins them only if it passes and has a
// passing neighbour). Those forms run a scanline fill instead, testing each
// pixel at most once and recording it in a bit per pixel.
#include <kivrel/select.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "color/hsl.h"
#include "frame/overlap.h"
#include "core/brightness.h"
#include "core/parallel.h"
#include "frame/frame.h"
#include "select/wand_bands.h"
#include "select/wand_kernels.h"
#include "select/wand_search.h"

namespace kivrel {

using frame::ImageView;
using frame::SourceView;
using frame::LockSet;

namespace {

// Every image of the wand is walked as 3-byte pixels.
constexpr int32_t kPixel = 3;
// Positions are 16-bit (stack entries, seeds): no form takes a longer side.
constexpr int32_t kMaxSide = 32767;
// The span fill works out which pixels pass this many 64-pixel words at a time.
constexpr int32_t kChunkWords = 8;
// Mask values above this pick colour mode.
constexpr int32_t kColorModeAbove = 40;
// Half-width of the mask window in colour mode.
constexpr int32_t kColorModeMaskWindow = 100;

[[gnu::always_inline]] inline uint8_t* Px(const ImageView& img, int32_t x, int32_t y) {
    return img.scan0 + static_cast<std::ptrdiff_t>(y) * img.stride +
           static_cast<std::ptrdiff_t>(x) * kPixel;
}
[[gnu::always_inline]] inline const uint8_t* Px(const SourceView& img, int32_t x, int32_t y) {
    return img.scan0 + static_cast<std::ptrdiff_t>(y) * img.stride +
           static_cast<std::ptrdiff_t>(x) * kPixel;
}

// Wand brightness: the brightness weighting, truncated.
inline int32_t WandBrightness(int32_t B, int32_t G, int32_t R) {
    return frame::TruncInt32(core::BrightnessWeightedSum(B, G, R));
}

// Hue on a 0..254 byte scale; a grey (no hue) counts as 0.
inline int32_t HueByte(int32_t R, int32_t G, int32_t B) {
    int32_t mx, mn;
    if (R > G) {
        mx = R;
        mn = G;
    } else {
        mx = G;
        mn = R;
    }
    if (B > mx)
        mx = B;
    else if (B < mn)
        mn = B;
    const int32_t delta = mx - mn;
    if (delta <= 0) return 0;
    const double d = static_cast<float>(delta);
    float h;
    if (mx == R)
        h = frame::Narrow(static_cast<double>(static_cast<float>(G - B)) / d);
    else if (mx == G)
        h = frame::Narrow(static_cast<double>(static_cast<float>(B - R)) / d + 2.0);
    else
        h = frame::Narrow(static_cast<double>(static_cast<float>(R - G)) / d + 4.0);
    float hue = frame::Narrow(static_cast<double>(h) * 60.0);
    if (hue < 0.0f) hue = frame::Narrow(static_cast<double>(hue) + 360.0);
    return frame::TruncInt32(static_cast<double>(hue) / 360.0 * 255.0);
}

// The three weighted terms of the wand brightness for every byte value,
// each the same double product the formula forms; summed in the formula's
// order they give its value exactly.
//
// The same terms in thousandths, as integers: the sum S = 11 B + 813 G +
// 176 R is exact, and the double sum lies within far less than 1/1000 of
// S / 1000, so the two truncate alike except where S is a multiple of 1000
// (where the double sum may fall just below the integer).
struct BrightnessTerms {
    double b[256], g[256], r[256];
    int32_t ib[256], ig[256], ir[256];
    BrightnessTerms() {
        constexpr core::PerMille w = core::kBrightnessPerMille;
        for (int32_t v = 0; v < 256; ++v) {
            // Each term alone: the sum of the three with zeros in the others.
            b[v] = core::BrightnessWeightedSum(v, 0, 0);
            g[v] = core::BrightnessWeightedSum(0, v, 0);
            r[v] = core::BrightnessWeightedSum(0, 0, v);
            ib[v] = w.b * v;
            ig[v] = w.g * v;
            ir[v] = w.r * v;
        }
    }
};
const BrightnessTerms& Terms() {
    static const BrightnessTerms terms;
    return terms;
}

// Window tests: `ref` passes against `v` when v - t <= ref <= v + t.
inline bool Pass(int32_t ref, int32_t v, int32_t t) { return v - t <= ref && ref <= v + t; }
inline bool PassD(double ref, double v, double t) { return v - t <= ref && ref <= v + t; }

// Whether Pass(ref, v, t) is the same for every v in 0..255: -1 when it
// fails for all of them, 1 when it passes for all, 0 otherwise.
inline int32_t FixedVerdict(int32_t ref, int32_t t) {
    if (t < 0 || ref + t < 0 || ref - t > 255) return -1;
    if (ref - t <= 0 && ref + t >= 255) return 1;
    return 0;
}

// The caller's windows of the brightness/hue/colour forms.
struct Tolerances {
    int32_t startval, tol, hue, huetol, r, g, b, rtol, gtol, btol;

    bool Color(const uint8_t* s) const {
        return Pass(r, s[2], rtol) && Pass(g, s[1], gtol) && Pass(b, s[0], btol);
    }
    const BrightnessTerms& terms = Terms();

    bool Brightness(const uint8_t* s) const {
        const int32_t v = frame::TruncInt32(terms.b[s[0]] + terms.g[s[1]] + terms.r[s[2]]);
        return Pass(startval, v, tol);
    }
    // What the hue window decides for every byte value, when that does not
    // depend on the pixel: -1 never passes, 1 always passes, 0 depends.
    const int32_t hueFixed = FixedVerdict(hue, huetol);

    bool Hue(const uint8_t* s) const {
        if (hueFixed != 0) return hueFixed > 0;
        return Pass(hue, HueByte(s[2], s[1], s[0]), huetol);
    }
    // The brightness window as a range of the exact sum in thousandths,
    // 11 B + 813 G + 176 R: the brightness lies in lo..hi when the sum lies
    // in [first, first + span) = [1000 lo, 1000 (hi + 1)), clipped to what
    // sums can reach. The double sum lies within far less than 1/1000 of
    // the exact one, so only at the two ends, multiples of 1000, does the
    // double sum decide.
    const int64_t fromSum = std::max<int64_t>(int64_t{startval} - tol, 0) * 1000;
    const int64_t belowSum = std::max<int64_t>(int64_t{startval} + tol + 1, 0) * 1000;
    const int32_t first = static_cast<int32_t>(std::min<int64_t>(fromSum, 300000));
    const int32_t span =
        static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(belowSum - fromSum, 0), 300000));
    // What the colour windows decide for every pixel (as hueFixed), and
    // what hue OR colour, and hue AND colour, decide.
    const int32_t colorFixed =
        std::min({FixedVerdict(r, rtol), FixedVerdict(g, gtol), FixedVerdict(b, btol)});
    const int32_t hueOrColorFixed =
        hueFixed > 0 || colorFixed > 0 ? 1 : (hueFixed < 0 && colorFixed < 0 ? -1 : 0);
    const int32_t hueAndColorFixed = std::min(hueFixed, colorFixed) < 0
                                          ? -1
                                          : (hueFixed > 0 && colorFixed > 0 ? 1 : 0);

    // For n <= kChunkPixels pixels from s, word k for pixels 64 k ..: bit i
    // of inside[k] when the pixel passes the brightness window, of open[k]
    // when byte 0 of its selection pixel (from d) is 0.
    // The first `readable` >= n pixels from s and d may be read.
    void BrightnessWords(const uint8_t* s, const uint8_t* d, int32_t n, int32_t readable,
                         uint64_t* open, uint64_t* inside) const {
        uint64_t edge[kChunkWords];
        select::BrightnessRowBits(s, d, n, readable, first, span, open, inside, edge);
        for (int32_t k = 0; k * 64 < n; ++k)
            for (uint64_t e = edge[k] & open[k]; e != 0; e &= e - 1) {
                const int32_t i = std::countr_zero(e);
                const uint64_t bit = uint64_t{1} << i;
                const uint8_t* p = s + static_cast<std::ptrdiff_t>(k * 64 + i) * kPixel;
                inside[k] = Brightness(p) ? inside[k] | bit : inside[k] & ~bit;
            }
    }
    // Brightness OR hue OR colour.
    bool Any(const uint8_t* s) const { return Brightness(s) || Hue(s) || Color(s); }
    // Brightness AND hue AND colour (cheapest first; the result is the same).
    bool All(const uint8_t* s) const { return Color(s) && Brightness(s) && Hue(s); }
};

// --- Fixed tests: whether a pixel passes, apart from its coverage byte ---

// Marks pixels l..r of row y: their coverage bytes become 255.
inline void MarkCoverage(const ImageView& des, int32_t l, int32_t r, int32_t y) {
    uint8_t* d = Px(des, l, y);
    if (r - l < 24) {
        for (int32_t x = l; x <= r; ++x, d += kPixel) *d = 255;
        return;
    }
    select::MarkFirstBytes(d, r - l + 1);
}

// Asks for the bytes of n pixels from p to be brought into the cache.
inline void PrefetchPixels(const uint8_t* p, int32_t n) {
#if defined(__GNUC__)
    const std::ptrdiff_t bytes = static_cast<std::ptrdiff_t>(n) * kPixel;
    for (std::ptrdiff_t i = 0; i < bytes; i += 64) __builtin_prefetch(p + i);
#else
    (void)p;
    (void)n;
#endif
}

struct OrTest {
    const SourceView& src;
    const ImageView& des;
    Tolerances w;
    // What PassingWords reads for pixels x0 .. x0 + n - 1 of row y.
    void Prefetch(int32_t x0, int32_t n, int32_t y) const {
        PrefetchPixels(Px(src, x0, y), n);
        PrefetchPixels(Px(des, x0, y), n);
    }
    bool Passes(int32_t x, int32_t y) const { return w.Any(Px(src, x, y)); }
    void Mark(int32_t x, int32_t y) const { Px(des, x, y)[0] = 255; }
    void MarkRun(int32_t l, int32_t r, int32_t y) const { MarkCoverage(des, l, r, y); }
    // Word k, bit i for pixel x0 + 64 k + i (0 < n <= kChunkPixels) of row
    // y when it is not selected and passes: the brightness window for all
    // of them first, the hue and colour windows only for those it rejects.
    void PassingWords(int32_t x0, int32_t n, int32_t y, uint64_t* out) const {
        const uint8_t* s = Px(src, x0, y);
        uint64_t open[kChunkWords], inside[kChunkWords];
        w.BrightnessWords(s, Px(des, x0, y), n, src.width - x0, open, inside);
        for (int32_t k = 0; k * 64 < n; ++k) {
            if (w.hueOrColorFixed > 0) {
                out[k] = open[k];
                continue;
            }
            uint64_t pass = open[k] & inside[k];
            if (w.hueOrColorFixed == 0)
                for (uint64_t rest = open[k] & ~inside[k]; rest != 0; rest &= rest - 1) {
                    const int32_t i = std::countr_zero(rest);
                    const uint8_t* p = s + static_cast<std::ptrdiff_t>(k * 64 + i) * kPixel;
                    if (w.Hue(p) || w.Color(p)) pass |= uint64_t{1} << i;
                }
            out[k] = pass;
        }
    }
};

// Colour mode of the limiting-mask forms: mask window around M0, then the
// OR (or AND) of the caller's windows.
template <bool kAnd>
struct MaskColorTest {
    const SourceView& src;
    const ImageView& des;
    const ImageView& msk;
    int32_t m0;
    Tolerances w;
    bool Passes(int32_t x, int32_t y) const {
        if (!Pass(m0, Px(msk, x, y)[0], kColorModeMaskWindow)) return false;
        const uint8_t* s = Px(src, x, y);
        return kAnd ? w.All(s) : w.Any(s);
    }
    void Mark(int32_t x, int32_t y) const { Px(des, x, y)[0] = 255; }
    void MarkRun(int32_t l, int32_t r, int32_t y) const { MarkCoverage(des, l, r, y); }
    // As OrTest::PassingWords, behind the mask window.
    void PassingWords(int32_t x0, int32_t n, int32_t y, uint64_t* out) const {
        const uint8_t* s = Px(src, x0, y);
        uint64_t open[kChunkWords], inside[kChunkWords];
        w.BrightnessWords(s, Px(des, x0, y), n, src.width - x0, open, inside);
        const int32_t others = kAnd ? w.hueAndColorFixed : w.hueOrColorFixed;
        const uint8_t* m = Px(msk, x0, y);
        for (int32_t k = 0; k * 64 < n; ++k) {
            const int32_t count = std::min(n - k * 64, 64);
            uint64_t masked = 0;
            for (int32_t i = 0; i < count; ++i, m += kPixel)
                masked |= static_cast<uint64_t>(Pass(m0, *m, kColorModeMaskWindow) ? 1u : 0u) << i;
            const uint64_t o = open[k] & masked;
            // AND: the brightness passes, then colour and hue; OR: the
            // brightness passes, or else hue or colour.
            uint64_t pass;
            if (kAnd)
                pass = others > 0 ? o & inside[k] : 0;
            else
                pass = others > 0 ? o : o & inside[k];
            if (others == 0)
                for (uint64_t rest = kAnd ? o & inside[k] : o & ~inside[k]; rest != 0;
                     rest &= rest - 1) {
                    const int32_t i = std::countr_zero(rest);
                    const uint8_t* p = s + static_cast<std::ptrdiff_t>(k * 64 + i) * kPixel;
                    const bool ok = kAnd ? w.Color(p) && w.Hue(p) : w.Hue(p) || w.Color(p);
                    if (ok) pass |= uint64_t{1} << i;
                }
            out[k] = pass;
        }
    }
};

// Mask-value mode: only the mask window; marking also writes the selection's
// red byte from the mask's red byte.
struct MaskValueTest {
    const ImageView& des;
    const ImageView& msk;
    int32_t m0, window;
    bool Passes(int32_t x, int32_t y) const { return Pass(m0, Px(msk, x, y)[0], window); }
    void Mark(int32_t x, int32_t y) const {
        uint8_t* d = Px(des, x, y);
        d[0] = 255;
        d[2] = static_cast<uint8_t>(255 - Px(msk, x, y)[2]);
    }
    void MarkRun(int32_t l, int32_t r, int32_t y) const {
        for (int32_t x = l; x <= r; ++x) Mark(x, y);
    }
};

// A fixed test in the flood: a pixel selected already never passes.
template <class Test>
struct Connected {
    const Test& test;
    const ImageView& des;
    [[gnu::always_inline]] bool Examine(int32_t x, int32_t y, int32_t, int32_t) const {
        if (Px(des, x, y)[0] != 0 || !test.Passes(x, y)) return false;
        test.Mark(x, y);
        return true;
    }
};

// --- Tests with a running reference (colour mode of the relative forms) ---

// Channel windows around the last accepted colour; a failure goes back to
// the caller's colour.
struct RelativeTest {
    const SourceView& src;
    const ImageView& des;
    const ImageView& msk;
    int32_t m0, r0, g0, b0, rtol, gtol, btol;
    int32_t r = r0, g = g0, b = b0;

    bool Examine(int32_t x, int32_t y, int32_t, int32_t) {
        uint8_t* d = Px(des, x, y);
        const uint8_t* s = Px(src, x, y);
        if (d[0] == 0 && Pass(m0, Px(msk, x, y)[0], kColorModeMaskWindow) &&
            Pass(r, s[2], rtol) && Pass(g, s[1], gtol) && Pass(b, s[0], btol)) {
            d[0] = 255;
            r = s[2];
            g = s[1];
            b = s[0];
            return true;
        }
        r = r0;
        g = g0;
        b = b0;
        return false;
    }
};

// Tolerances adapted to the caller's colour.
struct AdaptiveTolerances {
    float hsTol, yTol;
    int16_t chTol;
};

AdaptiveTolerances AdaptTolerances(int32_t t, int32_t yc, float s) {
    AdaptiveTolerances a{static_cast<float>(t / 6), static_cast<float>(t / 6),
                         frame::Wrap16(t)};
    if (s < 10.0f && (yc < 20 || yc > 235)) a.hsTol = 255.0f;
    if (s < 8.0f && (yc < 40 || yc > 215)) a.hsTol = 128.0f;
    if (s < 6.0f && (yc < 50 || yc > 205)) a.hsTol = static_cast<float>(t);
    if (s > 20.0f) {
        a.hsTol = static_cast<float>(a.chTol / 8);
        a.chTol = frame::Wrap16(a.chTol * 2);
    }
    if (s > 40.0f) {
        a.hsTol = static_cast<float>(a.chTol / 12);
        a.yTol = static_cast<float>(a.chTol / 8);
        a.chTol = frame::Wrap16(a.chTol * 4);
    }
    if (s > 60.0f) {
        a.hsTol = static_cast<float>(a.chTol / 25);
        a.yTol = static_cast<float>(a.chTol / 12);
        a.chTol = frame::Wrap16(a.chTol * 6);
    }
    return a;
}

// The caller colour's brightness, hue and saturation with adapted windows,
// plus channel windows around the last accepted colour; after a failure the
// reference becomes the colour of the pixel the candidate was reached from.
struct RelativeRgbTest {
    const SourceView& src;
    const ImageView& des;
    const ImageView& msk;
    int32_t m0;
    double yc, hc, sc;
    double yTol, hsTol;
    int32_t chTol;
    int32_t r, g, b;

    bool Passes(const uint8_t* s) const {
        if (!(Pass(r, s[2], chTol) && Pass(g, s[1], chTol) && Pass(b, s[0], chTol))) return false;
        if (!PassD(yc, WandBrightness(s[0], s[1], s[2]), yTol)) return false;
        const color::Hsl p = color::RgbToHsl(s[2], s[1], s[0]);
        return PassD(hc, p.h, hsTol) && PassD(sc, p.s, hsTol);
    }
    bool Examine(int32_t x, int32_t y, int32_t fromX, int32_t fromY) {
        uint8_t* d = Px(des, x, y);
        const uint8_t* s = Px(src, x, y);
        if (d[0] == 0 && Pass(m0, Px(msk, x, y)[0], kColorModeMaskWindow) && Passes(s)) {
            d[0] = 255;
            r = s[2];
            g = s[1];
            b = s[0];
            return true;
        }
        const uint8_t* from = Px(src, fromX, fromY);
        r = from[2];
        g = from[1];
        b = from[0];
        return false;
    }
};

// Brightness, H, S, L and channel windows, all of width tol, around a
// reference that follows the accepted pixels (colour and brightness only)
// and becomes the whole of the pixel the candidate came from after a failure.
struct RelativeAllTest {
    const SourceView& src;
    const ImageView& des;
    const ImageView& msk;
    int32_t m0, tol;
    int32_t r, g, b, y;
    float h, s, l;
    // HSL of the last pixel a failed candidate came from: a pixel usually
    // sees several of its neighbours fail in a row, and the picture is
    // never written, so its HSL is computed once per run of failures.
    int32_t hslX = -1, hslY = -1;
    color::Hsl hsl{};

    bool Passes(const uint8_t* px) const {
        if (!(Pass(r, px[2], tol) && Pass(g, px[1], tol) && Pass(b, px[0], tol))) return false;
        if (!Pass(y, WandBrightness(px[0], px[1], px[2]), tol)) return false;
        const color::Hsl p = color::RgbToHsl(px[2], px[1], px[0]);
        const double t = tol;
        return PassD(h, p.h, t) && PassD(s, p.s, t) && PassD(l, p.l, t);
    }
    bool Examine(int32_t x, int32_t yy, int32_t fromX, int32_t fromY) {
        uint8_t* d = Px(des, x, yy);
        const uint8_t* px = Px(src, x, yy);
        if (d[0] == 0 && Pass(m0, Px(msk, x, yy)[0], kColorModeMaskWindow) && Passes(px)) {
            d[0] = 255;
            r = px[2];
            g = px[1];
            b = px[0];
            y = WandBrightness(px[0], px[1], px[2]);
            return true;
        }
        const uint8_t* from = Px(src, fromX, fromY);
        r = from[2];
        g = from[1];
        b = from[0];
        y = WandBrightness(from[0], from[1], from[2]);
        if (fromX != hslX || fromY != hslY) {
            hsl = color::RgbToHsl(r, g, b);
            hslX = fromX;
            hslY = fromY;
        }
        h = hsl.h;
        s = hsl.s;
        l = hsl.l;
        return false;
    }
};

// --- Search drivers ---

// The depth-first flood from (x, y) over a w x h source. One allocation of
// w * h + 1 entries; an accepted pixel is pushed, so every entry above the
// seed is a distinct selected pixel and the stack never overflows. If the
// stack cannot be allocated nothing is selected.
template <class Test>
void Flood(int32_t x, int32_t y, int32_t w, int32_t h, Test& test) {
    if (w <= 0 || h <= 0) return;
    const int32_t last = w * h;  // w, h <= 32767: fits
    const size_t entries = static_cast<size_t>(last) + 1;
    // x and y as 16-bit values, then the direction bytes.
    std::unique_ptr<int16_t[]> stack(new (std::nothrow) int16_t[entries * 2 + (entries + 1) / 2]);
    if (!stack) return;
    int16_t* xs = stack.get();
    int16_t* ys = xs + entries;
    uint8_t* ds = reinterpret_cast<uint8_t*>(ys + entries);

    static constexpr int32_t kDx[5] = {0, 1, -1, 0, 0};
    static constexpr int32_t kDy[5] = {0, 0, 0, 1, -1};
    int32_t top = 0;
    xs[0] = static_cast<int16_t>(x);
    ys[0] = static_cast<int16_t>(y);
    ds[0] = 1;
    while (top >= 0) {
        const uint8_t d = ds[top];
        if (d >= 5) {
            if (--top >= 0) ++ds[top];
            continue;
        }
        const int32_t cx = xs[top], cy = ys[top];
        const int32_t nx = cx + kDx[d], ny = cy + kDy[d];
        // A candidate that is outside or fails is pushed and removed at once:
        // all that remains of it is the next direction of its parent.
        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !test.Examine(nx, ny, cx, cy)) {
            ++ds[top];
            continue;
        }
        ++top;
        xs[top] = static_cast<int16_t>(nx);
        ys[top] = static_cast<int16_t>(ny);
        ds[top] = 1;
        if (top == last) break;  // every pixel of the source is selected
    }
}

// Works out which pixels of chunk c of row yy are open, a word per 64
// pixels (see SpanFill).
// The same piece of row `next` (if not negative) is likely next: its pixels
// are asked for ahead.
template <class Test>
[[gnu::noinline]] void OpenChunk(const Test& test, const ImageView& des, int32_t w, int32_t yy,
                                 int32_t c, uint64_t* out, int32_t next) {
    const int32_t x0 = c * kChunkWords * 64, x1 = std::min(x0 + kChunkWords * 64, w);
    if constexpr (requires { test.Prefetch(x0, x1 - x0, next); }) {
        if (next >= 0) test.Prefetch(x0, x1 - x0, next);
    }
    if constexpr (requires { test.PassingWords(x0, x1 - x0, yy, out); }) {
        test.PassingWords(x0, x1 - x0, yy, out);
    } else {
        for (int32_t p = x0; p < x1; p += 64) {
            const uint8_t* d = Px(des, p, yy);
            uint64_t m = 0;
            for (int32_t xx = p; xx < std::min(p + 64, x1); ++xx, d += kPixel)
                if (*d == 0 && test.Passes(xx, yy)) m |= uint64_t{1} << (xx - p);
            *out++ = m;
        }
    }
}

// The scanline fill for a fixed test: selects what Flood would. A pixel is
// open when it passes (not selected yet and accepted by the test) and this
// fill has not marked it. Whether pixels pass is worked out kChunkWords
// words of 64 pixels at a time, the first time the fill looks at a piece of
// a row; marking a pixel cannot change whether another one passes, and
// clears its open bit. `test.Passes` and `test.Mark` as for Connected.
// Returns false, having changed nothing, when its bit sets cannot be
// allocated.
template <class Test>
bool SpanFill(int32_t x, int32_t y, int32_t w, int32_t h, const Test& test,
              const ImageView& des) {
    if (w <= 0 || h <= 0) return true;
    const size_t words = (static_cast<size_t>(w) + 63) / 64;
    const size_t chunks = (words + kChunkWords - 1) / kChunkWords;
    // Written a chunk at a time before it is first read.
    std::unique_ptr<uint64_t[]> bitStore(new (std::nothrow) uint64_t[words * static_cast<size_t>(h)]);
    std::unique_ptr<uint8_t[]> readyStore(new (std::nothrow) uint8_t[chunks * static_cast<size_t>(h)]());
    // Runs whose rows above and below are due, as y << 32 | left << 16 | right.
    size_t capacity = 1024, top = 0;
    std::unique_ptr<uint64_t[]> stackStore(new (std::nothrow) uint64_t[capacity]);
    if (!bitStore || !readyStore || !stackStore) return false;
    uint64_t* const bits = bitStore.get();
    uint8_t* const ready = readyStore.get();
    uint64_t* stack = stackStore.get();

    // The open pixels of row yy, bit i of word k for pixel 64 k + i.
    auto row = [=](int32_t yy) { return bits + words * static_cast<size_t>(yy); };
    // Works out the chunk of row yy holding word k, if not yet done; the
    // fill is heading for row `next` (when not negative).
    auto ensure = [=](int32_t yy, int32_t k, int32_t next = -1) {
        uint8_t& done = ready[chunks * static_cast<size_t>(yy) + static_cast<size_t>(k / kChunkWords)];
        if (done == 0) {
            OpenChunk(test, des, w, yy, k / kChunkWords, row(yy) + (k / kChunkWords) * kChunkWords,
                      next < h ? next : -1);
            done = 1;
        }
    };
    // Marks the open run through the open pixel (xx, yy), whose chunk is
    // worked out, and stacks it.
    auto markRun = [&](int32_t yy, int32_t xx) {
        uint64_t* const o = row(yy);
        int32_t r = xx;
        for (;;) {
            r += std::countr_one(o[r >> 6] >> (r & 63));
            if ((r & 63) != 0 || r >= w) break;
            if ((r >> 6) % kChunkWords == 0) ensure(yy, r >> 6);
            if ((o[r >> 6] & 1u) == 0) break;
        }
        int32_t l = xx;
        for (;;) {
            l -= std::countl_one(o[l >> 6] << (63 - (l & 63)));
            if (((l + 1) & 63) != 0 || l < 0) break;
            if ((l >> 6) % kChunkWords == kChunkWords - 1) ensure(yy, l >> 6);
            if ((o[l >> 6] >> 63) == 0) break;
        }
        ++l;
        --r;
        for (int32_t k = l >> 6; k <= r >> 6; ++k) {
            const int32_t lo = std::max(l, k * 64) - k * 64, hi = std::min(r, k * 64 + 63) - k * 64;
            o[k] &= ~((~uint64_t{0} >> (63 - hi)) & (~uint64_t{0} << lo));
        }
        test.MarkRun(l, r, yy);
        if (top == capacity) {
            std::unique_ptr<uint64_t[]> more(new uint64_t[capacity * 2]);
            std::copy(stack, stack + top, more.get());
            stackStore = std::move(more);
            stack = stackStore.get();
            capacity *= 2;
        }
        stack[top++] = uint64_t{static_cast<uint32_t>(yy)} << 32 |
                       uint64_t{static_cast<uint32_t>(l)} << 16 | static_cast<uint32_t>(r);
        return r;
    };

    auto fillFrom = [&](int32_t xx, int32_t yy) {
        ensure(yy, xx >> 6);
        if (((row(yy)[xx >> 6] >> (xx & 63)) & 1u) == 0) return;
        markRun(yy, xx);
        while (top != 0) {
            const uint64_t sp = stack[--top];
            const auto sy = static_cast<int32_t>(sp >> 32);
            const auto left = static_cast<int32_t>((sp >> 16) & 0xFFFF);
            const auto right = static_cast<int32_t>(sp & 0xFFFF);
            for (int32_t ny = sy - 1; ny <= sy + 1; ny += 2) {
                if (ny < 0 || ny >= h) continue;
                for (int32_t c = left >> 6; c <= right >> 6; c += kChunkWords - c % kChunkWords)
                    ensure(ny, c, 2 * ny - sy);
                const uint64_t* const o = row(ny);
                for (int32_t cx = left; cx <= right;) {
                    const uint64_t open = o[cx >> 6] >> (cx & 63);
                    if (open == 0) {
                        cx = (cx | 63) + 1;  // the next word
                        continue;
                    }
                    cx += std::countr_zero(open);
                    if (cx > right) break;
                    cx = markRun(ny, cx) + 2;  // the pixel after the run is not open
                }
            }
        }
    };
    // The seed's neighbours inside the image, in the flood's order; the
    // seed itself (which may lie outside) is only reached through them.
    auto from = [&](int64_t nx, int64_t ny) {
        if (nx >= 0 && ny >= 0 && nx < w && ny < h)
            fillFrom(static_cast<int32_t>(nx), static_cast<int32_t>(ny));
    };
    from(int64_t{x} + 1, y);
    from(int64_t{x} - 1, y);
    from(x, int64_t{y} + 1);
    from(x, int64_t{y} - 1);
    return true;
}

std::atomic<select::WandSearch> wandSearch{select::WandSearch::Auto};
std::atomic<int32_t> wandBandRows{0};

// Pictures from this many pixels are searched in bands when there are
// threads to share them.
constexpr int64_t kBandsFrom = int64_t{1} << 18;
// Bands per thread, so that threads that finish early take more.
constexpr int32_t kBandsPerThread = 8;

// The banded search: selects what SpanFill would, on every thread. Returns
// false, having changed nothing, when its memory cannot be allocated.
template <class Test>
bool BandFill(int32_t x, int32_t y, int32_t w, int32_t h, const Test& test, const ImageView& des) {
    if (w <= 0 || h <= 0) return true;
    // The seed's neighbours inside the picture that pass (the seed itself
    // is only reached through them); none: nothing to look at.
    select::bands::Pos seeds[4];
    int32_t count = 0;
    const int64_t around[4][2] = {{int64_t{x} + 1, y}, {int64_t{x} - 1, y}, {x, int64_t{y} + 1},
                                  {x, int64_t{y} - 1}};
    for (const auto& p : around) {
        if (p[0] < 0 || p[1] < 0 || p[0] >= w || p[1] >= h) continue;
        const auto nx = static_cast<int32_t>(p[0]), ny = static_cast<int32_t>(p[1]);
        if (Px(des, nx, ny)[0] == 0 && test.Passes(nx, ny)) seeds[count++] = {nx, ny};
    }
    if (count == 0) return true;
    int32_t rows = wandBandRows.load(std::memory_order_relaxed);
    if (rows <= 0) {
        const int64_t bands = int64_t{core::ActiveThreads()} * kBandsPerThread;
        rows = static_cast<int32_t>((h + bands - 1) / bands);
    }
    const int32_t chunks = (w + kChunkWords * 64 - 1) / (kChunkWords * 64);
    return select::bands::BandedSearch(
        w, h, seeds, count, rows,
        [&](int32_t yy, uint64_t* words) {
            for (int32_t c = 0; c < chunks; ++c)
                OpenChunk(test, des, w, yy, c, words + c * kChunkWords, -1);
        },
        [&](int32_t l, int32_t r, int32_t yy) { test.MarkRun(l, r, yy); });
}

// The connected search for a fixed test. The span fill and the banded
// search need the selection apart from every image the test reads: a pixel
// must pass or fail the same whenever it is tested.
template <class Test>
void ConnectedSearch(int32_t x, int32_t y, const SourceView& src, const ImageView& des,
                     const Test& test, bool apart) {
    const select::WandSearch search = wandSearch.load(std::memory_order_relaxed);
    const bool bands =
        search == select::WandSearch::Bands ||
        (search == select::WandSearch::Auto && core::ActiveThreads() > 1 &&
         int64_t{src.width} * src.height >= kBandsFrom);
    if (apart && bands && BandFill(x, y, src.width, src.height, test, des)) return;
    if (apart && search != select::WandSearch::Stack &&
        SpanFill(x, y, src.width, src.height, test, des))
        return;
    Connected<Test> flood{test, des};
    Flood(x, y, src.width, src.height, flood);
}

// Tests every pixel of the source, whatever its coverage byte; rows in bands
// over the threads when the selection shares no memory with what is read.
template <class Test>
void Global(const SourceView& src, const Test& test, bool apart) {
    auto band = [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < src.width; ++x)
                if (test.Passes(x, y)) test.Mark(x, y);
    };
    if (apart)
        core::ParallelFor(src.height, core::Grain(src.width), band);
    else
        band(0, src.height);
}

// Moves the coverage bytes right by offx and down by offy pixels, in place;
// the uncovered left columns and top rows keep their bytes.
void ShiftSelection(const ImageView& des, int32_t offx, int32_t offy) {
    if (offx <= 0 && offy <= 0) return;
    offx = std::max(offx, 0);
    offy = std::max(offy, 0);
    if (offx >= des.width || offy >= des.height) return;
    // Bottom row first, right to left: every byte is read before it is overwritten.
    const int32_t lastCol = des.width - 1 - offx;
    for (int32_t r = des.height - 1 - offy; r >= 0; --r) {
        const uint8_t* from = des.Row(r);
        uint8_t* to = des.Row(r + offy) + static_cast<std::ptrdiff_t>(offx) * kPixel;
        for (int32_t c = lastCol; c >= 0; --c) to[c * kPixel] = from[c * kPixel];
    }
}

// Whether `img` holds w x h 3-byte pixels.
bool Covers(const ImageView& img, int32_t w, int32_t h) {
    return img.width >= w && img.height >= h && img.RowsHold(kPixel);
}

bool Acceptable(const SourceView& src, const ImageView& des) {
    if (!src.RowsHold(kPixel) || !Covers(des, src.width, src.height)) return false;
    return src.width <= kMaxSide && src.height <= kMaxSide;
}

bool Inside(const SourceView& src, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < src.width && y < src.height;
}

// The limiting-mask forms: lock, check, read M0 and run the mode it picks.
// `colour(src, des, msk, m0)` runs colour mode; mask-value mode uses the
// window `maskTol`. Returns 1 in colour mode, 2 in mask-value mode (and
// when nothing could be searched).
template <class ColorMode>
int32_t MaskedWand(Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y,
                   int32_t maskTol, int16_t offx, int16_t offy, bool connected,
                   ColorMode&& color) {
    LockSet locks;
    const SourceView src = locks.Lock(bmpSrc, "bmpSrc");
    const ImageView& des = locks.Lock(bmpDes, "bmpDes");
    const ImageView& msk = locks.Lock(bmpLmsk, "bmpLmsk");
    if (!Acceptable(src, des) || !Covers(msk, src.width, src.height)) return 2;
    int32_t status = 2;
    if (Inside(src, x, y)) {
        const int32_t m0 = Px(msk, x, y)[0];
        if (m0 > kColorModeAbove) {
            status = 1;
            color(src, des, msk, m0);
        } else {
            const MaskValueTest test{des, msk, m0, maskTol};
            const bool apart = !frame::MayOverlap(des, msk);
            if (connected)
                ConnectedSearch(x, y, src, des, test, apart);
            else
                Global(src, test, apart);
        }
    }
    ShiftSelection(des, offx, offy);
    return status;
}

// Runs a fixed colour-mode test connected or globally.
// `apart`: the selection shares no memory with the images the test reads.
template <class Test>
void RunFixed(const Test& test, const SourceView& src, const ImageView& des, int32_t x, int32_t y,
              bool connected, bool apart) {
    if (connected)
        ConnectedSearch(x, y, src, des, test, apart);
    else
        Global(src, test, apart);
}

int32_t OrWand(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y, const Tolerances& w,
               int16_t offx, int16_t offy, bool connected) {
    LockSet locks;
    const SourceView src = locks.Lock(bmpSrc, "bmpSrc");
    const ImageView& des = locks.Lock(bmpDes, "bmpDes");
    if (!Acceptable(src, des)) return 1;
    RunFixed(OrTest{src, des, w}, src, des, x, y, connected, !frame::MayOverlap(des, src));
    ShiftSelection(des, offx, offy);
    return 1;
}

template <bool kAnd>
int32_t FixedMaskWand(Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y,
                      const Tolerances& w, int16_t offx, int16_t offy, bool connected) {
    return MaskedWand(bmpDes, bmpSrc, bmpLmsk, x, y, w.tol, offx, offy, connected,
                      [&](const SourceView& src, const ImageView& des, const ImageView& msk,
                          int32_t m0) {
                          RunFixed(MaskColorTest<kAnd>{src, des, msk, m0, w}, src, des, x, y,
                                   connected,
                                   !frame::MayOverlap(des, src) &&
                                       !frame::MayOverlap(des, msk));
                      });
}

}  // namespace

void select::SetWandSearch(WandSearch search) {
    wandSearch.store(search, std::memory_order_relaxed);
}
select::WandSearch select::GetWandSearch() { return wandSearch.load(std::memory_order_relaxed); }
void select::SetWandBandRowsForTests(int32_t rows) {
    wandBandRows.store(rows, std::memory_order_relaxed);
}

int32_t SelectionOperations::MagicWandSelectBrightness(
    Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y, int16_t startval, int16_t tol,
    int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol, int16_t gtol,
    int16_t btol, int16_t startvalhue, int16_t huetol, int16_t offx, int16_t offy) {
    const Tolerances w{startval, tol, startvalhue, huetol, startvalr, startvalg, startvalb,
                    rtol,     gtol, btol};
    return OrWand(bmpDes, bmpSrc, x, y, w, offx, offy, true);
}

int32_t SelectionOperations::MagicWandSelectBrightnessAll(
    Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y, int16_t startval, int16_t tol,
    int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol, int16_t gtol,
    int16_t btol, int16_t startvalhue, int16_t huetol, int16_t offx, int16_t offy) {
    const Tolerances w{startval, tol, startvalhue, huetol, startvalr, startvalg, startvalb,
                    rtol,     gtol, btol};
    return OrWand(bmpDes, bmpSrc, x, y, w, offx, offy, false);
}

int32_t SelectionOperations::MagicWandSelectBrightnessLMask(
    Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y, int16_t startval,
    int16_t tol, int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol,
    int16_t gtol, int16_t btol, int16_t startvalhue, int16_t huetol, int16_t offx,
    int16_t offy) {
    const Tolerances w{startval, tol, startvalhue, huetol, startvalr, startvalg, startvalb,
                    rtol,     gtol, btol};
    return FixedMaskWand<false>(bmpDes, bmpSrc, bmpLmsk, x, y, w, offx, offy, true);
}

int32_t SelectionOperations::MagicWandSelectBrightnessLMaskAll(
    Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y, int16_t startval,
    int16_t tol, int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol,
    int16_t gtol, int16_t btol, int16_t startvalhue, int16_t huetol, int16_t offx,
    int16_t offy) {
    const Tolerances w{startval, tol, startvalhue, huetol, startvalr, startvalg, startvalb,
                    rtol,     gtol, btol};
    return FixedMaskWand<false>(bmpDes, bmpSrc, bmpLmsk, x, y, w, offx, offy, false);
}

int32_t SelectionOperations::MagicWandSelectBrightnessLMaskWithANDOP(
    Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y, int16_t startval,
    int16_t tol, int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol,
    int16_t gtol, int16_t btol, int16_t startvalhue, int16_t huetol, int16_t offx,
    int16_t offy) {
    const Tolerances w{startval, tol, startvalhue, huetol, startvalr, startvalg, startvalb,
                    rtol,     gtol, btol};
    return FixedMaskWand<true>(bmpDes, bmpSrc, bmpLmsk, x, y, w, offx, offy, true);
}

int32_t SelectionOperations::MagicWandSelectBrightnessLMask_RelativeTol(
    Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y, int16_t /*startval*/,
    int16_t tol, int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol,
    int16_t gtol, int16_t btol, int16_t /*startvalhue*/, int16_t /*huetol*/, int16_t offx,
    int16_t offy) {
    return MaskedWand(bmpDes, bmpSrc, bmpLmsk, x, y, tol, offx, offy, true,
                      [&](const SourceView& src, const ImageView& des, const ImageView& msk,
                          int32_t m0) {
                          RelativeTest test{src,       des,       msk,  m0,   startvalr,
                                            startvalg, startvalb, rtol, gtol, btol};
                          Flood(x, y, src.width, src.height, test);
                      });
}

int32_t SelectionOperations::MagicWandSelectBrightnessLMask_RelativeTol_RGB(
    Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y, int16_t tol,
    int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t offx, int16_t offy) {
    const int32_t yc = WandBrightness(startvalb, startvalg, startvalr);
    const color::Hsl c = color::RgbToHsl(startvalr, startvalg, startvalb);
    const AdaptiveTolerances t = AdaptTolerances(tol, yc, c.s);
    return MaskedWand(bmpDes, bmpSrc, bmpLmsk, x, y, t.chTol, offx, offy, true,
                      [&](const SourceView& src, const ImageView& des, const ImageView& msk,
                          int32_t m0) {
                          RelativeRgbTest test{src,       des,       msk,
                                               m0,        static_cast<double>(yc),
                                               c.h,       c.s,       t.yTol,
                                               t.hsTol,   t.chTol,   startvalr,
                                               startvalg, startvalb};
                          Flood(x, y, src.width, src.height, test);
                      });
}

int32_t SelectionOperations::MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(
    Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y, int16_t tol,
    int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t offx, int16_t offy) {
    return MaskedWand(bmpDes, bmpSrc, bmpLmsk, x, y, tol, offx, offy, true,
                      [&](const SourceView& src, const ImageView& des, const ImageView& msk,
                          int32_t m0) {
                          const color::Hsl c = color::RgbToHsl(startvalr, startvalg, startvalb);
                          RelativeAllTest test{src,
                                               des,
                                               msk,
                                               m0,
                                               tol,
                                               startvalr,
                                               startvalg,
                                               startvalb,
                                               WandBrightness(startvalb, startvalg, startvalr),
                                               c.h,
                                               c.s,
                                               c.l};
                          Flood(x, y, src.width, src.height, test);
                      });
}

}  // namespace kivrel
