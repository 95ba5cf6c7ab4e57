#include <kivrel/bitmap_functions.h>

#include "frame/frame.h"

namespace kivrel {

using frame::ForEachPixel;
using frame::ImageView;
using frame::LockSet;
using frame::PixelSize;
using frame::SizeRule;

namespace {

// A draw as the test value compared with a level: n / 32767 * 255 narrowed.
inline float TestValue() { return static_cast<float>(frame::RandomDraw255()); }

// A draw as a noise byte: n / 32767 * 255 truncated, no narrowing first.
inline uint8_t NoiseValue() {
    return frame::LowByte(frame::TruncInt32(frame::RandomDraw255()));
}

// Locks `bmp` and runs `body(img, p, channel)` when its rows hold the walk;
// an image whose rows are shorter than its pixel walk is left alone.
template <class F>
void OnImage(Bitmap& bmp, int32_t RGBChannel, F&& body) {
    const frame::SingleImage one(bmp, SizeRule::Standard);
    const int32_t ch = one.Channel(RGBChannel);
    if (!one.Walkable()) return;
    body(one.img, one.p, ch);
}

}  // namespace

int32_t NoiseOperations::GenerateBinaryNoise(Bitmap& bmp, int32_t RGBChannel, int32_t level) {
    OnImage(bmp, RGBChannel, [level](const ImageView& img, int32_t p, int32_t ch) {
        const double lv = static_cast<float>(level);
        ForEachPixel(img, p, [lv, ch](uint8_t* px) {
            if (static_cast<double>(TestValue()) < lv) px[ch] = 0;
        });
    });
    return 0;
}

int32_t NoiseOperations::GenerateBinaryNoise(Bitmap& bmp, int32_t level) {
    OnImage(bmp, 0, [level](const ImageView& img, int32_t p, int32_t) {
        const double lv = static_cast<float>(level);
        ForEachPixel(img, p, [lv](uint8_t* px) {
            if (static_cast<double>(TestValue()) < lv) px[0] = px[1] = px[2] = 0;
        });
    });
    return 0;
}

namespace {

// b * k in double, truncated; k lies in 0..1 so the result stays a byte.
inline uint8_t Scale(uint8_t b, float k) {
    return frame::LowByte(frame::TruncInt32(static_cast<double>(b) * static_cast<double>(k)));
}

// The factor t / level of a hit, narrowed.
inline float Factor(float t, double lv) { return static_cast<float>(static_cast<double>(t) / lv); }

}  // namespace

int32_t NoiseOperations::GenerateUniformNoise(Bitmap& bmp, int32_t RGBChannel, int32_t level) {
    OnImage(bmp, RGBChannel, [level](const ImageView& img, int32_t p, int32_t ch) {
        const double lv = static_cast<float>(level);
        ForEachPixel(img, p, [lv, ch](uint8_t* px) {
            const float t = TestValue();
            if (static_cast<double>(t) < lv) px[ch] = Scale(px[ch], Factor(t, lv));
        });
    });
    return 0;
}

int32_t NoiseOperations::GenerateUniformNoise(Bitmap& bmp, int32_t level) {
    OnImage(bmp, 0, [level](const ImageView& img, int32_t p, int32_t) {
        const double lv = static_cast<float>(level);
        ForEachPixel(img, p, [lv](uint8_t* px) {
            const float t = TestValue();
            if (static_cast<double>(t) < lv) {
                const float k = Factor(t, lv);
                px[0] = Scale(px[0], k);
                px[1] = Scale(px[1], k);
                px[2] = Scale(px[2], k);
            }
        });
    });
    return 0;
}

namespace {

// The effects-mask level: level / 100 narrowed, compared in double.
inline double EffectsLevel(float level) {
    return static_cast<float>(static_cast<double>(level) / 100.0);
}

}  // namespace

int32_t NoiseOperations::GenerateEffectsMaskNoise(Bitmap& bmp, int32_t RGBChannel, float level,
                                                  Bitmap& RefMsk, int32_t LowRefMskTh,
                                                  int32_t HighRefMskTh) {
    LockSet locks;
    const ImageView& img = locks.Lock(bmp);
    const ImageView& msk = locks.Lock(RefMsk);
    const int32_t p = PixelSize(img.format, SizeRule::Standard);
    const int32_t ch = frame::ClampChannel(RGBChannel, img.format, SizeRule::Standard);
    // The mask is read with the image's pixel size at the image's positions.
    if (!img.RowsHold(p) || PixelSize(msk.format, SizeRule::Standard) != p ||
        msk.width < img.width || msk.height < img.height || !msk.RowsHold(p))
        return 0;
    const double lv = EffectsLevel(level);
    const int32_t rowBytes = img.RowBytes(p);
    if (rowBytes == 0) return 0;  // no pixels (the row bases may be null)
    for (int32_t r = 0; r < img.height; ++r) {
        uint8_t* px = img.Row(r) + ch;
        const uint8_t* m = msk.Row(r) + ch;
        for (int32_t c = 0; c < rowBytes; c += p) {
            const int32_t mv = m[c];
            if (mv < LowRefMskTh || mv > HighRefMskTh) continue;
            if (static_cast<double>(TestValue()) < lv) px[c] = NoiseValue();
        }
    }
    return 0;
}

int32_t NoiseOperations::GenerateEffectsMaskNoise(Bitmap& bmp, int32_t RGBChannel, float level) {
    OnImage(bmp, RGBChannel, [level](const ImageView& img, int32_t p, int32_t ch) {
        const double lv = EffectsLevel(level);
        ForEachPixel(img, p, [lv, ch](uint8_t* px) {
            if (static_cast<double>(TestValue()) < lv) px[ch] = NoiseValue();
        });
    });
    return 0;
}

int32_t NoiseOperations::GenerateEffectsMaskNoise(Bitmap& bmp, float level) {
    OnImage(bmp, 0, [level](const ImageView& img, int32_t p, int32_t) {
        const double lv = EffectsLevel(level);
        ForEachPixel(img, p, [lv](uint8_t* px) {
            if (static_cast<double>(TestValue()) < lv) {
                px[0] = NoiseValue();
                px[1] = NoiseValue();
                px[2] = NoiseValue();
            }
        });
    });
    return 0;
}

}  // namespace kivrel
