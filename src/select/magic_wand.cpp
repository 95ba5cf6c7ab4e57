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
#include <kivrel/bitmap_functions.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

#include "color/hsl.h"
#include "frame/frame.h"

namespace kivrel {

using frame::ImageView;
using frame::LockSet;

namespace {

// Every image of the wand is walked as 3-byte pixels.
constexpr int32_t kPixel = 3;
// Positions are 16-bit (stack entries, seeds): no form takes a longer side.
constexpr int32_t kMaxSide = 32767;
// Mask values above this pick colour mode.
constexpr int32_t kColourModeAbove = 40;
// Half-width of the mask window in colour mode.
constexpr int32_t kColourModeMaskWindow = 100;

[[gnu::always_inline]] inline uint8_t* Px(const ImageView& img, int32_t x, int32_t y) {
    return img.scan0 + static_cast<std::ptrdiff_t>(y) * img.stride +
           static_cast<std::ptrdiff_t>(x) * kPixel;
}

// Wand brightness: the library's own weights, summed in this order in double.
inline int32_t WandBrightness(int32_t B, int32_t G, int32_t R) {
    return frame::TruncInt32(static_cast<double>(B) * 0.011 + static_cast<double>(G) * 0.813 +
                             static_cast<double>(R) * 0.176);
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

// Window tests: `ref` passes against `v` when v - t <= ref <= v + t.
inline bool Pass(int32_t ref, int32_t v, int32_t t) { return v - t <= ref && ref <= v + t; }
inline bool PassD(double ref, double v, double t) { return v - t <= ref && ref <= v + t; }

// The caller's windows of the brightness/hue/colour forms.
struct Windows {
    int32_t startval, tol, hue, huetol, r, g, b, rtol, gtol, btol;

    bool Colour(const uint8_t* s) const {
        return Pass(r, s[2], rtol) && Pass(g, s[1], gtol) && Pass(b, s[0], btol);
    }
    bool Brightness(const uint8_t* s) const {
        return Pass(startval, WandBrightness(s[0], s[1], s[2]), tol);
    }
    bool Hue(const uint8_t* s) const { return Pass(hue, HueByte(s[2], s[1], s[0]), huetol); }
    // Brightness OR hue OR colour.
    bool Any(const uint8_t* s) const { return Brightness(s) || Hue(s) || Colour(s); }
    // Brightness AND hue AND colour (cheapest first; the result is the same).
    bool All(const uint8_t* s) const { return Colour(s) && Brightness(s) && Hue(s); }
};

// --- Fixed tests: whether a pixel passes, apart from its coverage byte ---

struct OrTest {
    const ImageView& src;
    const ImageView& des;
    Windows w;
    bool Passes(int32_t x, int32_t y) const { return w.Any(Px(src, x, y)); }
    void Mark(int32_t x, int32_t y) const { Px(des, x, y)[0] = 255; }
};

// Colour mode of the limiting-mask forms: mask window around M0, then the
// OR (or AND) of the caller's windows.
template <bool kAnd>
struct MaskColourTest {
    const ImageView& src;
    const ImageView& des;
    const ImageView& msk;
    int32_t m0;
    Windows w;
    bool Passes(int32_t x, int32_t y) const {
        if (!Pass(m0, Px(msk, x, y)[0], kColourModeMaskWindow)) return false;
        const uint8_t* s = Px(src, x, y);
        return kAnd ? w.All(s) : w.Any(s);
    }
    void Mark(int32_t x, int32_t y) const { Px(des, x, y)[0] = 255; }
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
    const ImageView& src;
    const ImageView& des;
    const ImageView& msk;
    int32_t m0, r0, g0, b0, rtol, gtol, btol;
    int32_t r = r0, g = g0, b = b0;

    bool Examine(int32_t x, int32_t y, int32_t, int32_t) {
        uint8_t* d = Px(des, x, y);
        const uint8_t* s = Px(src, x, y);
        if (d[0] == 0 && Pass(m0, Px(msk, x, y)[0], kColourModeMaskWindow) &&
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
    const ImageView& src;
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
        if (d[0] == 0 && Pass(m0, Px(msk, x, y)[0], kColourModeMaskWindow) && Passes(s)) {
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
    const ImageView& src;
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
        if (d[0] == 0 && Pass(m0, Px(msk, x, yy)[0], kColourModeMaskWindow) && Passes(px)) {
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

// Tests every pixel of the source, whatever its coverage byte.
template <class Test>
void Global(const ImageView& src, const Test& test) {
    for (int32_t y = 0; y < src.height; ++y)
        for (int32_t x = 0; x < src.width; ++x)
            if (test.Passes(x, y)) test.Mark(x, y);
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

bool Acceptable(const ImageView& src, const ImageView& des) {
    if (!src.RowsHold(kPixel) || !Covers(des, src.width, src.height)) return false;
    return src.width <= kMaxSide && src.height <= kMaxSide;
}

bool Inside(const ImageView& src, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < src.width && y < src.height;
}

// The limiting-mask forms: lock, check, read M0 and run the mode it picks.
// `colour(src, des, msk, m0)` runs colour mode; mask-value mode uses the
// window `maskTol`. Returns 1 in colour mode, 2 in mask-value mode (and
// when nothing could be searched).
template <class ColourMode>
int32_t MaskedWand(Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y,
                   int32_t maskTol, int16_t offx, int16_t offy, bool connected,
                   ColourMode&& colour) {
    LockSet locks;
    const ImageView& src = locks.Lock(bmpSrc);
    const ImageView& des = locks.Lock(bmpDes);
    const ImageView& msk = locks.Lock(bmpLmsk);
    if (!Acceptable(src, des) || !Covers(msk, src.width, src.height)) return 2;
    int32_t status = 2;
    if (Inside(src, x, y)) {
        const int32_t m0 = Px(msk, x, y)[0];
        if (m0 > kColourModeAbove) {
            status = 1;
            colour(src, des, msk, m0);
        } else {
            const MaskValueTest test{des, msk, m0, maskTol};
            if (connected) {
                Connected<MaskValueTest> flood{test, des};
                Flood(x, y, src.width, src.height, flood);
            } else {
                Global(src, test);
            }
        }
    }
    ShiftSelection(des, offx, offy);
    return status;
}

// Runs a fixed colour-mode test connected or globally.
template <class Test>
void RunFixed(const Test& test, const ImageView& src, const ImageView& des, int32_t x, int32_t y,
              bool connected) {
    if (connected) {
        Connected<Test> flood{test, des};
        Flood(x, y, src.width, src.height, flood);
    } else {
        Global(src, test);
    }
}

int32_t OrWand(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y, const Windows& w,
               int16_t offx, int16_t offy, bool connected) {
    LockSet locks;
    const ImageView& src = locks.Lock(bmpSrc);
    const ImageView& des = locks.Lock(bmpDes);
    if (!Acceptable(src, des)) return 1;
    RunFixed(OrTest{src, des, w}, src, des, x, y, connected);
    ShiftSelection(des, offx, offy);
    return 1;
}

template <bool kAnd>
int32_t FixedMaskWand(Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y,
                      const Windows& w, int16_t offx, int16_t offy, bool connected) {
    return MaskedWand(bmpDes, bmpSrc, bmpLmsk, x, y, w.tol, offx, offy, connected,
                      [&](const ImageView& src, const ImageView& des, const ImageView& msk,
                          int32_t m0) {
                          RunFixed(MaskColourTest<kAnd>{src, des, msk, m0, w}, src, des, x, y,
                                   connected);
                      });
}

}  // namespace

int32_t SelectionOperations::MagicWandSelectBrightness(
    Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y, int16_t startval, int16_t tol,
    int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol, int16_t gtol,
    int16_t btol, int16_t startvalhue, int16_t huetol, int16_t offx, int16_t offy) {
    const Windows w{startval, tol, startvalhue, huetol, startvalr, startvalg, startvalb,
                    rtol,     gtol, btol};
    return OrWand(bmpDes, bmpSrc, x, y, w, offx, offy, true);
}

int32_t SelectionOperations::MagicWandSelectBrightnessAll(
    Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y, int16_t startval, int16_t tol,
    int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol, int16_t gtol,
    int16_t btol, int16_t startvalhue, int16_t huetol, int16_t offx, int16_t offy) {
    const Windows w{startval, tol, startvalhue, huetol, startvalr, startvalg, startvalb,
                    rtol,     gtol, btol};
    return OrWand(bmpDes, bmpSrc, x, y, w, offx, offy, false);
}

int32_t SelectionOperations::MagicWandSelectBrightnessLMask(
    Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y, int16_t startval,
    int16_t tol, int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol,
    int16_t gtol, int16_t btol, int16_t startvalhue, int16_t huetol, int16_t offx,
    int16_t offy) {
    const Windows w{startval, tol, startvalhue, huetol, startvalr, startvalg, startvalb,
                    rtol,     gtol, btol};
    return FixedMaskWand<false>(bmpDes, bmpSrc, bmpLmsk, x, y, w, offx, offy, true);
}

int32_t SelectionOperations::MagicWandSelectBrightnessLMaskAll(
    Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y, int16_t startval,
    int16_t tol, int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol,
    int16_t gtol, int16_t btol, int16_t startvalhue, int16_t huetol, int16_t offx,
    int16_t offy) {
    const Windows w{startval, tol, startvalhue, huetol, startvalr, startvalg, startvalb,
                    rtol,     gtol, btol};
    return FixedMaskWand<false>(bmpDes, bmpSrc, bmpLmsk, x, y, w, offx, offy, false);
}

int32_t SelectionOperations::MagicWandSelectBrightnessLMaskWithANDOP(
    Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y, int16_t startval,
    int16_t tol, int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol,
    int16_t gtol, int16_t btol, int16_t startvalhue, int16_t huetol, int16_t offx,
    int16_t offy) {
    const Windows w{startval, tol, startvalhue, huetol, startvalr, startvalg, startvalb,
                    rtol,     gtol, btol};
    return FixedMaskWand<true>(bmpDes, bmpSrc, bmpLmsk, x, y, w, offx, offy, true);
}

int32_t SelectionOperations::MagicWandSelectBrightnessLMask_RelativeTol(
    Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y, int16_t /*startval*/,
    int16_t tol, int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol,
    int16_t gtol, int16_t btol, int16_t /*startvalhue*/, int16_t /*huetol*/, int16_t offx,
    int16_t offy) {
    return MaskedWand(bmpDes, bmpSrc, bmpLmsk, x, y, tol, offx, offy, true,
                      [&](const ImageView& src, const ImageView& des, const ImageView& msk,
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
                      [&](const ImageView& src, const ImageView& des, const ImageView& msk,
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
                      [&](const ImageView& src, const ImageView& des, const ImageView& msk,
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
