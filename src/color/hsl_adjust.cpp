// Hue, saturation and lightness adjustment of whole images, relative and
// absolute, and the quick preview that adjusts one sample per block.
#include <kivrel/color.h>

#include <cstddef>
#include <cstdint>

#include "color/colour_cache.h"
#include "color/hsl.h"
#include "frame/frame.h"

namespace kivrel {

using frame::ImageView;
using frame::SizeRule;

namespace {

// The three controls turned into factors (relative) or offsets (absolute).
struct Controls {
    float h, s, l;
};

Controls RelativeControls(int32_t phue, int32_t psat, int32_t plum) {
    return Controls{
        frame::Narrow(static_cast<double>(static_cast<float>(phue)) / 360.0 + 1.0),
        frame::Narrow(static_cast<double>(static_cast<float>(psat)) / 100.0 + 1.0),
        frame::Narrow(static_cast<double>(static_cast<float>(plum)) / 100.0 + 1.0)};
}

Controls AbsoluteControls(int32_t phue, int32_t psat, int32_t plum) {
    return Controls{static_cast<float>(phue),
                    frame::Narrow(static_cast<double>(static_cast<float>(psat)) / 255.0 * 100.0),
                    frame::Narrow(static_cast<double>(static_cast<float>(plum)) / 255.0 * 100.0)};
}

struct Scale {
    static float Apply(float v, float factor) {
        return frame::Narrow(static_cast<double>(v) * static_cast<double>(factor));
    }
};

struct Shift {
    static float Apply(float v, float offset) {
        return frame::Narrow(static_cast<double>(v) + static_cast<double>(offset));
    }
};

float ClampPercent(float v) { return v > 100.0f ? 100.0f : (v < 0.0f ? 0.0f : v); }

// Adjusts one pixel at a time; the result depends on the colour alone, so
// recent results are cached.
template <class Rule>
class PixelAdjuster {
public:
    // `pixels`: how many pixels the call adjusts.
    PixelAdjuster(Controls k, int64_t pixels) : k_(k), cache_(pixels) {}

    void operator()(uint8_t* px) {
        const color::Rgb& c = cache_.Get(color::ColourKey(px), [&] { return Convert(px); });
        px[0] = frame::LowByte(c.b);
        px[1] = frame::LowByte(c.g);
        px[2] = frame::LowByte(c.r);
    }

private:
    color::Rgb Convert(const uint8_t* px) const {
        const color::Hsl in = color::RgbToHsl(px[2], px[1], px[0]);
        float h = Rule::Apply(in.h, k_.h);
        const float s = ClampPercent(Rule::Apply(in.s, k_.s));
        const float l = ClampPercent(Rule::Apply(in.l, k_.l));
        // One step of wrap each way; the conversion wraps once more.
        if (h > 360.0f) h = frame::Narrow(static_cast<double>(h) - 360.0);
        if (h < 0.0f) h = frame::Narrow(static_cast<double>(h) + 360.0);
        return color::HslToRgb(h, s, l);  // channels 0..255
    }

    Controls k_;
    color::ColourCache<color::Rgb> cache_;
};

template <class Rule>
void AdjustImage(Bitmap& bmp, Controls k, const FuncProgress& progress) {
    frame::SingleImage s(bmp, SizeRule::Standard);
    if (!s.Walkable()) return;
    const ImageView& img = s.img;
    const int32_t p = s.p;
    const int32_t rowBytes = img.RowBytes(p);
    PixelAdjuster<Rule> adjust(k, static_cast<int64_t>(img.width) * img.height);
    for (int32_t y = 0; y < img.height; ++y) {
        uint8_t* row = img.Row(y);
        for (int32_t c = 0; c < rowBytes; c += p) adjust(row + c);
        frame::ReportProgress(progress, y, img.height);
    }
}

}  // namespace

int32_t ColorOperations::ApplayHSL(Bitmap& bmp, int32_t phue, int32_t psat, int32_t plum) {
    return ApplayHSL(bmp, phue, psat, plum, FuncProgress());
}

int32_t ColorOperations::ApplayHSL(Bitmap& bmpSrc, int32_t phue, int32_t psat, int32_t plum,
                                   const FuncProgress& FProg) {
    AdjustImage<Scale>(bmpSrc, RelativeControls(phue, psat, plum), FProg);
    return 1;
}

int32_t ColorOperations::ApplayHSLabs(Bitmap& bmp, int32_t phue, int32_t psat, int32_t plum) {
    return ApplayHSLabs(bmp, phue, psat, plum, FuncProgress());
}

int32_t ColorOperations::ApplayHSLabs(Bitmap& bmpSrc, int32_t phue, int32_t psat, int32_t plum,
                                      const FuncProgress& FProg) {
    AdjustImage<Shift>(bmpSrc, AbsoluteControls(phue, psat, plum), FProg);
    return 1;
}

int32_t ColorOperations::ApplayHSL_Prev(Bitmap& bmpSrc, int32_t phue, int32_t psat,
                                        int32_t plum, int32_t abs_zoom) {
    // A reduced view (-n) needs one sample per n pixels; anything else every pixel.
    const int32_t step = abs_zoom < 0 && abs_zoom != INT32_MIN ? -abs_zoom : 1;
    {
        frame::SingleImage s(bmpSrc, SizeRule::Fixed24);
        if (!s.Walkable()) return 1;
        const ImageView& img = s.img;
        const int64_t samples = (static_cast<int64_t>(img.width) + step - 1) / step *
                                ((static_cast<int64_t>(img.height) + step - 1) / step);
        PixelAdjuster<Scale> adjust(RelativeControls(phue, psat, plum), samples);
        const int64_t rowBytes = img.RowBytes(3);
        const int64_t colStep = static_cast<int64_t>(step) * 3;
        for (int64_t y = 0; y < img.height; y += step) {
            uint8_t* row = img.Row(static_cast<int32_t>(y));
            for (int64_t c = 0; c < rowBytes; c += colStep) adjust(row + c);
        }
    }
    PixelizeBitmapForPreview(bmpSrc, step);
    return 1;
}

int32_t ColorOperations::PixelizeBitmapForPreview(Bitmap& bmp, int32_t win_size) {
    const int32_t win = win_size < 1 ? 1 : win_size;
    frame::SingleImage s(bmp, SizeRule::Standard);
    if (!s.Walkable()) return 0;
    const ImageView& img = s.img;
    const int32_t p = s.p;
    // Origins lie strictly below width - win and height - win, so every block
    // ends inside the image.
    const int32_t xEnd = img.width - win;
    const int32_t yEnd = img.height - win;
    for (int32_t y = 0; y < yEnd; y += win) {
        for (int32_t x = 0; x < xEnd; x += win) {
            const uint8_t* origin = img.Row(y) + static_cast<std::ptrdiff_t>(x) * p;
            const uint8_t b = origin[0], g = origin[1], r = origin[2];
            for (int32_t j = 0; j < win; ++j) {
                uint8_t* px = img.Row(y + j) + static_cast<std::ptrdiff_t>(x) * p;
                for (int32_t i = 0; i < win; ++i, px += p) {
                    px[0] = b;
                    px[1] = g;
                    px[2] = r;
                }
            }
        }
    }
    return 0;
}

}  // namespace kivrel
