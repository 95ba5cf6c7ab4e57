// Noise operations: binary and uniform noise on one channel or on all three
// colours, and the effects-mask noise, alone or through a reference mask.
// Every draw comes from the calling thread's generator in row order; the
// operations that draw once per pixel split into bands whose generators are
// jumped ahead, so the bytes are the same on any number of threads.

#include <kivrel/noise.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/parallel.h"
#include "frame/frame.h"
#include "noise/noise_kernels.h"

namespace kivrel {

using frame::ImageView;
using frame::LockSet;
using frame::PixelSize;
using frame::RandomStream;
using frame::SizeRule;

namespace {

constexpr int32_t kDraws = 32768;  // a draw is 0..32767

// Per draw: the test value compared with a level, n / 32767 * 255 narrowed,
// and the noise byte, n / 32767 * 255 truncated with no narrowing first.
struct DrawTables {
    std::array<float, kDraws> test;
    std::array<uint8_t, kDraws> noise;
    DrawTables() : test(), noise() {
        for (int32_t n = 0; n < kDraws; ++n) {
            const double v = frame::Scale255(n);
            test[static_cast<size_t>(n)] = static_cast<float>(v);
            noise[static_cast<size_t>(n)] = frame::LowByte(frame::TruncInt32(v));
        }
    }
};

const DrawTables& Draws() {
    static const DrawTables tables;
    return tables;
}

// The calling thread's generator for a walk in order: taken at the start,
// handed back at the end.
class SequentialDraws {
public:
    SequentialDraws() : stream_{frame::RandomState()}, t_(Draws()) {}
    ~SequentialDraws() { frame::SetRandomState(stream_.state); }
    SequentialDraws(const SequentialDraws&) = delete;
    SequentialDraws& operator=(const SequentialDraws&) = delete;

    float Test() { return t_.test[static_cast<size_t>(stream_.Draw())]; }
    uint8_t Noise() { return t_.noise[static_cast<size_t>(stream_.Draw())]; }

private:
    RandomStream stream_;
    const DrawTables& t_;
};

// Locks `bmp` and runs `body(img, p, channel)` when its rows hold the walk;
// an image whose rows are shorter than its pixel walk is left alone.
template <class F>
void OnImage(Bitmap& bmp, int32_t RGBChannel, F&& body) {
    const frame::SingleImage one(bmp, SizeRule::Standard);
    const int32_t ch = one.Channel(RGBChannel);
    if (!one.Walkable()) return;
    body(one.img, one.p, ch);
}

// Operations that draw exactly once per pixel, in row order: band by band,
// each band's generator jumped ahead to the draws before it, the calling
// thread's generator left after the last draw. fn(px, draw) per pixel.
template <class F>
void OneDrawPerPixel(const ImageView& img, int32_t p, F&& fn) {
    const uint32_t start = frame::RandomState();
    const auto width = static_cast<uint64_t>(img.width);
    const int32_t rowBytes = img.RowBytes(p);
    core::ParallelFor(img.height, core::Grain(img.width), [&](int32_t begin, int32_t end) {
        RandomStream stream{frame::RandomJump(start, static_cast<uint64_t>(begin) * width)};
        for (int32_t y = begin; y < end; ++y) {
            uint8_t* row = img.Row(y);
            for (int32_t c = 0; c < rowBytes; c += p) fn(row + c, stream.Draw());
        }
    });
    frame::SetRandomState(frame::RandomJump(start, width * static_cast<uint64_t>(img.height)));
}

// Images with this many pixels and more go through per-call tables of what
// each draw does (the tables cost about as much as this many draws).
constexpr int64_t kTablePixels = 4 * kDraws;

bool LargeImage(const ImageView& img) {
    return static_cast<int64_t>(img.width) * img.height >= kTablePixels;
}

// One draw per pixel, through the row kernel: entries[draw] says what the
// draw does to the channel (all three colour bytes when channel < 0).
void NoiseByEntries(const ImageView& img, int32_t p, int32_t channel,
                    const std::vector<uint32_t>& entries) {
    const uint32_t start = frame::RandomState();
    const auto width = static_cast<uint64_t>(img.width);
    core::ParallelFor(img.height, core::Grain(img.width), [&](int32_t begin, int32_t end) {
        uint32_t state = frame::RandomJump(start, static_cast<uint64_t>(begin) * width);
        for (int32_t y = begin; y < end; ++y)
            noise::NoiseRow(img.Row(y), img.width, p, channel, entries.data(), &state);
    });
    frame::SetRandomState(frame::RandomJump(start, width * static_cast<uint64_t>(img.height)));
}

// Binary noise: a draw whose test value lies below the level zeroes.
void BinaryNoise(const ImageView& img, int32_t p, int32_t channel, int32_t level) {
    const double lv = static_cast<float>(level);
    const auto& test = Draws().test;
    if (LargeImage(img)) {
        std::vector<uint32_t> entries(kDraws);
        for (size_t n = 0; n < entries.size(); ++n)
            entries[n] = static_cast<double>(test[n]) < lv ? 0u : noise::kMiss;
        NoiseByEntries(img, p, channel, entries);
        return;
    }
    OneDrawPerPixel(img, p, [&](uint8_t* px, int32_t draw) {
        if (!(static_cast<double>(test[static_cast<size_t>(draw)]) < lv)) return;
        if (channel >= 0)
            px[channel] = 0;
        else
            px[0] = px[1] = px[2] = 0;
    });
}

}  // namespace

int32_t NoiseOperations::GenerateBinaryNoise(Bitmap& bmp, int32_t RGBChannel, int32_t level) {
    OnImage(bmp, RGBChannel, [level](const ImageView& img, int32_t p, int32_t ch) {
        BinaryNoise(img, p, ch, level);
    });
    return 0;
}

int32_t NoiseOperations::GenerateBinaryNoise(Bitmap& bmp, int32_t level) {
    OnImage(bmp, 0, [level](const ImageView& img, int32_t p, int32_t) {
        BinaryNoise(img, p, -1, level);
    });
    return 0;
}

namespace {

// b * k in double, truncated; k lies in 0..1 so the result stays a byte.
inline uint8_t Scale(uint8_t b, float k) {
    return frame::LowByte(frame::TruncInt32(static_cast<double>(b) * static_cast<double>(k)));
}

// Uniform noise: a draw whose test value t lies below the level scales by
// t / level, narrowed.
void UniformNoise(const ImageView& img, int32_t p, int32_t channel, int32_t level) {
    const double lv = static_cast<float>(level);
    const auto& test = Draws().test;
    if (LargeImage(img)) {
        std::vector<uint32_t> entries(kDraws);
        for (size_t n = 0; n < entries.size(); ++n) {
            const double t = test[n];
            entries[n] = t < lv ? noise::HitEntry(static_cast<float>(t / lv)) : noise::kMiss;
        }
        NoiseByEntries(img, p, channel, entries);
        return;
    }
    OneDrawPerPixel(img, p, [&](uint8_t* px, int32_t draw) {
        const double t = test[static_cast<size_t>(draw)];
        if (!(t < lv)) return;
        const auto k = static_cast<float>(t / lv);
        if (channel >= 0) {
            px[channel] = Scale(px[channel], k);
        } else {
            px[0] = Scale(px[0], k);
            px[1] = Scale(px[1], k);
            px[2] = Scale(px[2], k);
        }
    });
}

}  // namespace

int32_t NoiseOperations::GenerateUniformNoise(Bitmap& bmp, int32_t RGBChannel, int32_t level) {
    OnImage(bmp, RGBChannel, [level](const ImageView& img, int32_t p, int32_t ch) {
        UniformNoise(img, p, ch, level);
    });
    return 0;
}

int32_t NoiseOperations::GenerateUniformNoise(Bitmap& bmp, int32_t level) {
    OnImage(bmp, 0, [level](const ImageView& img, int32_t p, int32_t) {
        UniformNoise(img, p, -1, level);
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
    const ImageView& img = locks.Lock(bmp, "bmp");
    const ImageView& msk = locks.Lock(RefMsk, "RefMsk");
    const int32_t p = PixelSize(img.format, SizeRule::Standard);
    const int32_t ch = frame::ClampChannel(RGBChannel, img.format, SizeRule::Standard);
    // The mask is read with the image's pixel size at the image's positions.
    if (!img.RowsHold(p) || PixelSize(msk.format, SizeRule::Standard) != p ||
        msk.width < img.width || msk.height < img.height || !msk.RowsHold(p))
        return 0;
    const double lv = EffectsLevel(level);
    const int32_t rowBytes = img.RowBytes(p);
    if (rowBytes == 0) return 0;  // no pixels (the row bases may be null)
    // Draws depend on the data: one walk in order.
    SequentialDraws draw;
    for (int32_t r = 0; r < img.height; ++r) {
        uint8_t* px = img.Row(r) + ch;
        const uint8_t* m = msk.Row(r) + ch;
        for (int32_t c = 0; c < rowBytes; c += p) {
            const int32_t mv = m[c];
            if (mv < LowRefMskTh || mv > HighRefMskTh) continue;
            if (static_cast<double>(draw.Test()) < lv) px[c] = draw.Noise();
        }
    }
    return 0;
}

int32_t NoiseOperations::GenerateEffectsMaskNoise(Bitmap& bmp, int32_t RGBChannel, float level) {
    OnImage(bmp, RGBChannel, [level](const ImageView& img, int32_t p, int32_t ch) {
        const double lv = EffectsLevel(level);
        SequentialDraws draw;  // a hit draws again: one walk in order
        frame::ForEachPixel(img, p, [&](uint8_t* px) {
            if (static_cast<double>(draw.Test()) < lv) px[ch] = draw.Noise();
        });
    });
    return 0;
}

int32_t NoiseOperations::GenerateEffectsMaskNoise(Bitmap& bmp, float level) {
    OnImage(bmp, 0, [level](const ImageView& img, int32_t p, int32_t) {
        const double lv = EffectsLevel(level);
        SequentialDraws draw;  // a hit draws three more: one walk in order
        frame::ForEachPixel(img, p, [&](uint8_t* px) {
            if (static_cast<double>(draw.Test()) < lv) {
                px[0] = draw.Noise();
                px[1] = draw.Noise();
                px[2] = draw.Noise();
            }
        });
    });
    return 0;
}

}  // namespace kivrel
