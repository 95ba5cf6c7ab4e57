// Test fixtures: small images with padded rows, filled by hand or from a
// seeded generator, and byte-level views of their memory.
#pragma once

#include <kivrel/kivrel.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace kivrel::test {

constexpr PixelFormat k24 = PixelFormat::Format24bppRgb;
constexpr PixelFormat k32 = PixelFormat::Format32bppArgb;
constexpr PixelFormat k32Rgb = PixelFormat::Format32bppRgb;
constexpr PixelFormat k8 = PixelFormat::Format8bppIndexed;

// A colour as red, green, blue; pixels store it blue first.
using Rgb = std::array<int, 3>;
inline void SetRgb(uint8_t* px, const Rgb& c) {
    px[0] = static_cast<uint8_t>(c[2]);
    px[1] = static_cast<uint8_t>(c[1]);
    px[2] = static_cast<uint8_t>(c[0]);
}
inline Rgb GetRgb(const uint8_t* px) { return Rgb{px[2], px[1], px[0]}; }

// An image over its own byte vector, so tests can read every byte
// (padding included) without locking.
struct TestImage {
    int32_t width, height, stride;
    PixelFormat format;
    std::vector<uint8_t> bytes;
    Bitmap bitmap;

    // `padding` extra bytes at the end of every row.
    TestImage(int32_t w, int32_t h, PixelFormat f, int32_t padding = 0)
        : width(w),
          height(h),
          stride(w * (BitsPerPixel(f) / 8) + padding),
          format(f),
          bytes(static_cast<size_t>(stride) * static_cast<size_t>(h)),
          bitmap(w, h, stride, f, bytes.data()) {}

    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;

    int32_t PixelBytes() const { return BitsPerPixel(format) / 8; }
    // Where byte `c` of pixel (x, y) lies, for pixels of `pixelSize` bytes.
    size_t Offset(int32_t x, int32_t y, int32_t pixelSize, int32_t c = 0) const {
        return static_cast<size_t>(y) * static_cast<size_t>(stride) +
               static_cast<size_t>(x) * static_cast<size_t>(pixelSize) + static_cast<size_t>(c);
    }
    uint8_t* Px(int32_t x, int32_t y, int32_t pixelSize) {
        return bytes.data() + Offset(x, y, pixelSize);
    }
    uint8_t* Px(int32_t x, int32_t y) { return Px(x, y, PixelBytes()); }
    // Every byte from a seeded generator.
    void FillRandom(std::mt19937::result_type seed) {
        std::mt19937 gen(seed);
        for (auto& b : bytes) b = static_cast<uint8_t>(gen());
    }
    void Fill(uint8_t v) { std::fill(bytes.begin(), bytes.end(), v); }
};

// Whether the bitmap can be locked again, i.e. every operation released it.
inline bool IsUnlocked(Bitmap& bmp) {
    try {
        BitmapData d = bmp.LockBits(Rectangle{0, 0, bmp.Width(), bmp.Height()},
                                    ImageLockMode::ReadWrite, bmp.GetPixelFormat());
        bmp.UnlockBits(d);
        return true;
    } catch (const LockError&) {
        return false;
    }
}

// A picture of random blocks (so that accepted pixels clump into regions of
// many shapes) with single-pixel speckles (holes and islands).
inline void Blocks(TestImage& img, std::mt19937& gen) {
    const int32_t block = 1 + static_cast<int32_t>(gen() % 4);
    const int32_t bw = img.width / block + 1;
    std::vector<uint8_t> colors(static_cast<size_t>(bw) * static_cast<size_t>(img.height / block + 1) * 3);
    const auto levels = static_cast<uint32_t>(2 + gen() % 5);  // few distinct values: large regions
    for (auto& c : colors) c = static_cast<uint8_t>((gen() % levels) * 255 / (levels - 1));
    img.FillRandom(gen());  // padding and the fourth byte
    for (int32_t y = 0; y < img.height; ++y)
        for (int32_t x = 0; x < img.width; ++x) {
            const uint8_t* c = &colors[(static_cast<size_t>(y / block) * static_cast<size_t>(bw) + static_cast<size_t>(x / block)) * 3];
            uint8_t* p = img.Px(x, y, 3);
            const bool speckle = gen() % 13 == 0;
            for (int k = 0; k < 3; ++k) p[k] = speckle ? static_cast<uint8_t>(gen()) : c[k];
        }
}

}  // namespace kivrel::test
