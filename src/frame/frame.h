// The calling frame shared by every operation: whole-image locks released in
// locking order, the pixel-size rules, the channel clamp, row walks, progress
// reports and the library's random generator.
#pragma once

#include <kivrel/bitmap.h>
#include <kivrel/common.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "frame/numeric.h"

namespace kivrel::frame {

// A locked image: what the pixel loops work on.
struct ImageView {
    uint8_t* scan0 = nullptr;
    int32_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
    PixelFormat format = PixelFormat::Format24bppRgb;

    uint8_t* Row(int32_t r) const { return scan0 + static_cast<std::ptrdiff_t>(r) * stride; }
    // Whether every row holds `width` pixels of `pixelSize` bytes.
    bool RowsHold(int32_t pixelSize) const {
        return static_cast<int64_t>(width) * pixelSize <= stride;
    }
    int32_t RowBytes(int32_t pixelSize) const { return width * pixelSize; }
};

// A read-only view of a locked image, for the images an operation only reads
// (its sources): rows are handed out as const bytes, so an operation cannot
// write into a source by mistake. Made from the ImageView of a lock.
struct SourceView {
    const uint8_t* scan0 = nullptr;
    int32_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
    PixelFormat format = PixelFormat::Format24bppRgb;

    SourceView() = default;
    // Implicit: every image view may be read.
    SourceView(const ImageView& v)
        : scan0(v.scan0), stride(v.stride), width(v.width), height(v.height), format(v.format) {}

    const uint8_t* Row(int32_t r) const {
        return scan0 + static_cast<std::ptrdiff_t>(r) * stride;
    }
    // Whether every row holds `width` pixels of `pixelSize` bytes.
    bool RowsHold(int32_t pixelSize) const {
        return static_cast<int64_t>(width) * pixelSize <= stride;
    }
    int32_t RowBytes(int32_t pixelSize) const { return width * pixelSize; }
};

// Locks images for one call: each whole, read-write, in its own format.
// Unlocks them in the order they were locked when it goes out of scope,
// also when a later lock (or anything else) throws.
class LockSet {
public:
    LockSet() = default;
    LockSet(const LockSet&) = delete;
    LockSet& operator=(const LockSet&) = delete;
    ~LockSet();

    // Locks `bmp`; throws LockError if it is locked already (for instance
    // because it was passed in two roles). `name`, the parameter's name,
    // goes into the message: "bmpSrc and bmpDes are the same bitmap...".
    const ImageView& Lock(Bitmap& bmp, const char* name = nullptr);
    // Shares the lock of `owner` (already locked in this set) when `bmp` is
    // the same object, otherwise locks `bmp`.
    const ImageView& LockOrShare(Bitmap& bmp, Bitmap& owner, const char* name = nullptr);

private:
    struct Entry {
        Bitmap* bitmap = nullptr;
        const char* name = nullptr;
        BitmapData data{};
        ImageView view{};
    };
    static constexpr int kCapacity = 8;
    std::array<Entry, kCapacity> entries_{};
    int count_ = 0;
};

// How an operation settles its bytes per pixel.
enum class SizeRule {
    Standard,  // 4 for 32bpp ARGB, 3 for everything else
    Extended,  // 4 for 32bpp ARGB and 32bpp RGB, 3 for everything else
    Fixed24,   // always 3, the format is not read
};

int32_t PixelSize(PixelFormat format, SizeRule rule);

// Channel clamp: 0..3 on 4-byte pixels, 0..2 otherwise (unknown formats are
// clamped too, so a channel never addresses past its pixel).
int32_t ClampChannel(int32_t channel, PixelFormat format, SizeRule rule);

// The common case of an operation on one image: locked for the call, with
// its pixel size settled by the operation's rule.
class SingleImage {
public:
    SingleImage(Bitmap& bmp, SizeRule rule)
        : img(locks_.Lock(bmp)), p(PixelSize(img.format, rule)), rule_(rule) {}

    // Whether every row holds the walk; an image that does not is left alone.
    bool Walkable() const { return img.RowsHold(p); }
    // The channel clamp for this image.
    int32_t Channel(int32_t channel) const { return ClampChannel(channel, img.format, rule_); }

private:
    LockSet locks_;

public:
    const ImageView& img;
    const int32_t p;  // bytes per pixel

private:
    SizeRule rule_;
};

// Calls f(pixel) for every pixel of every row, rows top to bottom.
template <class F>
void ForEachPixel(const ImageView& img, int32_t pixelSize, F&& f) {
    const int32_t rowBytes = img.RowBytes(pixelSize);
    for (int32_t r = 0; r < img.height; ++r) {
        uint8_t* p = img.Row(r);
        for (int32_t c = 0; c < rowBytes; c += pixelSize) f(p + c);
    }
}

// Progress value for a finished row: truncate(row * 100 / (height + 1)).
int32_t ProgressPercent(int32_t row, int32_t height);
// Reports a finished row to the callback, if there is one.
void ReportProgress(const FuncProgress& progress, int32_t row, int32_t height);
void ReportProgress(ProgressFunction progress, int32_t row, int32_t height);

// The library's generator: a linear congruential step of the 32-bit state,
// each draw bits 16..30 of the new state (0..32767).
constexpr uint32_t RandomStep(uint32_t state) { return state * 214013u + 2531011u; }
constexpr int32_t RandomValue(uint32_t state) { return static_cast<int32_t>((state >> 16) & 0x7FFFu); }
// A draw scaled to 0..255 in double precision: n / 32767 * 255.
inline double Scale255(int32_t draw) {
    return static_cast<double>(static_cast<float>(draw)) / 32767.0 * 255.0;
}

// The state `k` steps after `state`: x(n + k) = A(k) x(n) + C(k) mod 2^32,
// with A(k) and C(k) composed by squaring in O(log k) steps.
constexpr uint32_t RandomJump(uint32_t state, uint64_t k) {
    uint32_t a = 214013u, c = 2531011u;  // one step
    uint32_t accA = 1u, accC = 0u;       // k steps so far
    for (; k != 0; k >>= 1) {
        if ((k & 1u) != 0) {
            accA = accA * a;
            accC = accC * a + c;
        }
        c = c * a + c;
        a = a * a;
    }
    return accA * state + accC;
}

// A generator run on its own state: a band of draws taken off the calling
// thread, started where the calling thread's draws would be.
struct RandomStream {
    uint32_t state;
    int32_t Draw() {
        state = RandomStep(state);
        return RandomValue(state);
    }
};

// The calling thread's generator state.
uint32_t RandomState();
void SetRandomState(uint32_t state);

// One draw of the calling thread's generator: 0..32767.
int32_t RandomDraw();
// A draw scaled to 0..255 in double precision: n / 32767 * 255.
double RandomDraw255();

}  // namespace kivrel::frame
