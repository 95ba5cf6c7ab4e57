// The pictures the tool draws itself (a test scene, masks, selections,
// sprites, gradients) and box-averaged thumbnails.
#include "pictures.h"

#include <algorithm>
#include <cmath>

#include "image_io.h"

namespace kivrel::tool {

namespace {

// Rounds to the nearest byte and clamps to 0..255; for example 127.5 becomes 128 and 300 becomes
// 255. Writing !(v > 0) also sends NaN to 0.
uint8_t Byte(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v + 0.5);
}

// Hermite smoothstep 3t² − 2t³ of x between the edges, with t clamped to 0..1. At the midpoint t
// is 0.5, so the result is 0.5.
double Smooth(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

struct Rgb {
    double r, g, b;
};

// Per-channel linear interpolation: t = 0 gives a and t = 1 gives b. t is not clamped here, so
// callers keep it within 0..1.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The test picture, in coordinates u, v of 0..1 (v down), with a fixed 4:3 layout.
Rgb TestPicture(double u, double v, double aspect) {
    // Sky to ground gradient with a warm horizon.
    Rgb c = v < 0.55 ? Mix({70, 130, 220}, {250, 200, 150}, v / 0.55)
                     : Mix({120, 160, 70}, {50, 80, 30}, (v - 0.55) / 0.45);
    // Coverage of a disc: 1 inside radius r, falling smoothly to 0 across a band of ±0.006 around
    // the rim. dx is scaled by the aspect ratio so discs stay round on non-square pictures.
    auto disc = [&](double cx, double cy, double r) {
        const double dx = (u - cx) * aspect, dy = v - cy;
        return 1.0 - Smooth(r - 0.006, r + 0.006, std::sqrt(dx * dx + dy * dy));
    };
    // Sun.
    c = Mix(c, {255, 235, 120}, disc(0.82, 0.18, 0.09));
    // Three overlapping colour discs.
    const double dr = disc(0.40, 0.42, 0.13), dg = disc(0.50, 0.58, 0.13),
                 db = disc(0.30, 0.58, 0.13);
    // Each disc's coverage scales only its own channel of the added colour, and the mix weight is
    // capped at 1. For example, where the red and green discs both fully cover a pixel (dr = dg =
    // 1, db = 0), the pixel becomes {230, 200, 0}.
    if (dr + dg + db > 0) {
        Rgb add{std::min(255.0, 230 * dr), std::min(255.0, 200 * dg), std::min(255.0, 230 * db)};
        c = Mix(c, add, std::min(1.0, dr + dg + db));
    }
    // A face-like skin disc with a red eye.
    c = Mix(c, {230, 180, 150}, disc(0.75, 0.62, 0.14));
    // Each Mix paints over the previous result, so the white of an eye must come before its
    // smaller inner disc.
    c = Mix(c, {250, 250, 245}, disc(0.71, 0.57, 0.035));
    c = Mix(c, {200, 20, 30}, disc(0.71, 0.57, 0.02));
    c = Mix(c, {250, 250, 245}, disc(0.80, 0.57, 0.035));
    c = Mix(c, {40, 30, 20}, disc(0.80, 0.57, 0.02));
    // Checkerboard with hard edges.
    if (u > 0.04 && u < 0.22 && v > 0.08 && v < 0.32) {
        // Cells are 0.03 wide and 0.04 high across the 0.18 × 0.24 region, giving 6 × 6 cells. The
        // parity of cu + cv picks dark or light.
        const int cu = static_cast<int>((u - 0.04) / 0.03), cv = static_cast<int>((v - 0.08) / 0.04);
        c = ((cu + cv) % 2) ? Rgb{20, 20, 20} : Rgb{235, 235, 235};
    }
    // Grey ramp along the bottom.
    if (v > 0.90) {
        // Sixteen steps: floor(u·16) runs 0..15, and dividing by 15 makes the first step 0 and the
        // last 255. For example, u = 0.5 gives step 8, which is 136.
        const double g = std::floor(u * 16) / 15 * 255;
        c = {g, g, g};
    }
    // Thin diagonal lines over the ground, to show warps.
    if (v > 0.72 && v <= 0.90) {
        // Fractional position along the diagonal stripes; a pixel is lightened in the first 12% of
        // each period. Scaling u by the aspect ratio keeps the slope the same on any picture
        // shape.
        const double s = std::fmod((u * aspect + v) * 40, 1.0);
        if (s < 0.12) c = Mix(c, {255, 255, 255}, 0.7);
    }
    return c;
}

}  // namespace

// These are forward declarations: both functions are file-local and defined after their first use.
static void DrawBuiltin(Bitmap& bmp, const std::string& name);
static void Shrink(Bitmap& from, Bitmap& to);

const std::vector<std::pair<std::string, std::string>>& BuiltinPictures() {
    static const std::vector<std::pair<std::string, std::string>> kList = {
        {"picture", "the test picture: sky, sun, colour discs, a face with a red eye, "
                    "a checkerboard and a grey ramp"},
        {"mask", "a soft round mask: coverage 255 in the middle falling to 0"},
        {"selection", "a hard selection: 255 inside an ellipse, 0 outside"},
        {"sprite", "a colourful sprite of rings and stripes"},
        {"gradient", "a horizontal grey ramp, 0 at the left to 255 at the right"},
        {"black", "all zero"},
        {"white", "all 255"},
    };
    return kList;
}

Bitmap MakeBuiltin(const std::string& name, ImageSize size) {
    // Sizes below 1 become 1, so the bitmap and the division by h in DrawBuiltin never see zero.
    const int32_t w = std::max(1, size.width), h = std::max(1, size.height);
    bool known = false;
    // The name is checked against BuiltinPictures before drawing. An unknown name then throws
    // UsageError listing "@picture, @mask, …" instead of reaching DrawBuiltin, where it would
    // silently stay black.
    for (const auto& b : BuiltinPictures()) known = known || b.first == name;
    if (!known) {
        std::string names;
        for (const auto& b : BuiltinPictures()) names += (names.empty() ? "@" : ", @") + b.first;
        throw UsageError("'@" + name + "' is not a built-in picture (" + names + ")");
    }
    Bitmap bmp(w, h, PixelFormat::Format24bppRgb);
    DrawBuiltin(bmp, name);
    return bmp;
}

// Samples each pixel at its centre, (x + 0.5)/w, with r its aspect-corrected distance from the
// picture centre. "black" has no branch and keeps c at zero. Bytes are written in blue, green, red
// order with a 3-byte step, matching the 24-bit format MakeBuiltin allocates.
static void DrawBuiltin(Bitmap& bmp, const std::string& name) {
    const int32_t w = bmp.Width(), h = bmp.Height();
    ScopedLock lock(bmp);
    const double aspect = static_cast<double>(w) / h;
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* p = lock.Row(y);
        const double v = (y + 0.5) / h;
        for (int32_t x = 0; x < w; ++x, p += 3) {
            const double u = (x + 0.5) / w;
            const double dx = (u - 0.5) * aspect, dy = v - 0.5;
            const double r = std::sqrt(dx * dx + dy * dy);
            Rgb c{0, 0, 0};
            if (name == "picture") {
                c = TestPicture(u, v, aspect);
            } else if (name == "mask") {
                // Full coverage (255) for r ≤ 0.15, falling to 0 at r ≥ 0.45.
                const double m = 255 * (1 - Smooth(0.15, 0.45, r));
                c = {m, m, m};
            } else if (name == "selection") {
                const double ex = (u - 0.45) / 0.28, ey = (v - 0.5) / 0.33;
                const double m = ex * ex + ey * ey <= 1 ? 255 : 0;
                c = {m, m, m};
            } else if (name == "sprite") {
                const double ring = 0.5 + 0.5 * std::cos(r * 60);
                const double stripe = 0.5 + 0.5 * std::sin((u + v) * 25);
                c = {255 * ring, 255 * stripe, 255 * (1 - ring * stripe)};
            } else if (name == "gradient") {
                // Using max(1, w − 1) keeps a 1-pixel-wide picture from dividing by zero; its
                // pixel is 0. For w = 256, x = 255 gives exactly 255.
                const double g = 255.0 * x / std::max(1, w - 1);
                c = {g, g, g};
            } else if (name == "white") {
                c = {255, 255, 255};
            }
            p[0] = Byte(c.b);
            p[1] = Byte(c.g);
            p[2] = Byte(c.r);
        }
    }
}

Bitmap FitWithin(Bitmap& bmp, int32_t maxSide) {
    const int32_t w = bmp.Width(), h = bmp.Height();
    // Even when the picture already fits, the result is a copy, so callers may change it without
    // touching bmp.
    if (w <= maxSide && h <= maxSide) return CopyBitmap(bmp);
    const double scale = static_cast<double>(maxSide) / std::max(w, h);
    // Sides are truncated: 4000 × 3000 with maxSide 1000 gives scale 0.25 and 1000 × 750. max(1,
    // …) keeps a very thin side from becoming 0.
    const int32_t nw = std::max(1, static_cast<int32_t>(w * scale));
    const int32_t nh = std::max(1, static_cast<int32_t>(h * scale));
    const int32_t bpp = BytesPerPixel(bmp.GetPixelFormat());
    // An unknown format is rejected before the output bitmap is allocated; Shrink relies on bpp
    // being non-zero.
    if (bpp == 0) throw FileError("unsupported pixel format");
    Bitmap out(nw, nh, bmp.GetPixelFormat());
    Shrink(bmp, out);
    return out;
}

// Box average: output pixel (x, y) covers source rows [y0, y1) and columns [x0, x1). The products
// are computed in int64 so large pictures do not overflow, and max(…+1) guarantees at least one
// sample. For example, with h = 3 and nh = 2, row 0 covers [0, 1) and row 1 covers [1, 3).
static void Shrink(Bitmap& bmp, Bitmap& out) {
    const int32_t w = bmp.Width(), h = bmp.Height();
    const int32_t nw = out.Width(), nh = out.Height();
    const int32_t bpp = BytesPerPixel(bmp.GetPixelFormat());
    ScopedLock from(bmp);
    ScopedLock to(out);
    for (int32_t y = 0; y < nh; ++y) {
        const int32_t y0 = static_cast<int32_t>(int64_t{y} * h / nh);
        const int32_t y1 = std::max(y0 + 1, static_cast<int32_t>(int64_t{y + 1} * h / nh));
        uint8_t* d = to.Row(y);
        for (int32_t x = 0; x < nw; ++x, d += bpp) {
            const int32_t x0 = static_cast<int32_t>(int64_t{x} * w / nw);
            const int32_t x1 = std::max(x0 + 1, static_cast<int32_t>(int64_t{x + 1} * w / nw));
            // Only four per-channel sums are kept, so this relies on BytesPerPixel being at most
            // 4.
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int32_t sy = y0; sy < y1; ++sy) {
                const uint8_t* s = from.Row(sy) + static_cast<size_t>(x0) * static_cast<size_t>(bpp);
                for (int32_t sx = x0; sx < x1; ++sx, s += bpp)
                    for (int32_t k = 0; k < bpp; ++k) sum[k] += s[k];
            }
            const uint64_t n = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
            // Adding n/2 before dividing rounds to the nearest value; for example, sums of 5 over
            // n = 2 give 3.
            for (int32_t k = 0; k < bpp; ++k) d[k] = static_cast<uint8_t>((sum[k] + n / 2) / n);
        }
    }
}

Bitmap PlotBytes(const std::function<uint8_t(uint8_t, uint8_t)>& fn) {
    Bitmap plot(256, 256, PixelFormat::Format24bppRgb);
    ScopedLock lock(plot);
    // Row index is the second argument b and column index is the first argument a, so (a, b)
    // appears at x = a, y = b with the same value in all three channels.
    for (int32_t b = 0; b < 256; ++b) {
        uint8_t* p = lock.Row(b);
        for (int32_t a = 0; a < 256; ++a, p += 3)
            p[0] = p[1] = p[2] = fn(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
    }
    return plot;
}

Bitmap PadEdges(Bitmap& bmp, int32_t pad) {
    const int32_t w = bmp.Width(), h = bmp.Height();
    const int32_t bpp = BytesPerPixel(bmp.GetPixelFormat());
    Bitmap out(w + 2 * pad, h + 2 * pad, bmp.GetPixelFormat());
    // A source with no pixels returns an unfilled bitmap, because clamping to h − 1 or w − 1 would
    // otherwise give −1.
    if (w == 0 || h == 0) return out;
    ScopedLock from(bmp);
    ScopedLock to(out);
    for (int32_t y = 0; y < out.Height(); ++y) {
        // Clamping the source row and column replicates the nearest edge; with pad 2, output rows
        // 0 and 1 both copy source row 0.
        const uint8_t* s = from.Row(std::clamp(y - pad, 0, h - 1));
        uint8_t* d = to.Row(y);
        for (int32_t x = 0; x < out.Width(); ++x, d += bpp)
            std::copy_n(s + std::clamp(x - pad, 0, w - 1) * bpp, bpp, d);
    }
    return out;
}

// area is in the coordinates of into, and the same pixel sits pad rows and pad columns further in
// padded. Each row of the area is copied whole with copy_n, using into's bytes per pixel for both
// bitmaps.
void CropInto(Bitmap& padded, Bitmap& into, int32_t pad, const Rectangle& area) {
    const int32_t bpp = BytesPerPixel(into.GetPixelFormat());
    ScopedLock from(padded);
    ScopedLock to(into);
    for (int32_t y = area.Y; y < area.Y + area.Height; ++y)
        std::copy_n(from.Row(y + pad) + (area.X + pad) * bpp, area.Width * bpp,
                    to.Row(y) + area.X * bpp);
}

}  // namespace kivrel::tool
