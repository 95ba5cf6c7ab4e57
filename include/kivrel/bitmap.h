// Bitmaps as the library sees them: a block of pixel rows with a stride and a
// pixel format, locked as a whole for the length of one operation.
#pragma once

#include <kivrel/export.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace kivrel {

// Pixel formats. Bits 8..15 of the value hold the bits per pixel, so any other
// value cast in still tells how long its rows are.
enum class PixelFormat : int32_t {
    Format24bppRgb = 0x21808,
    Format32bppRgb = 0x22009,
    Format32bppArgb = 0x26200A,
    Format8bppIndexed = 0x30803,
};

// Bits per pixel carried in a format value (bits 8..15).
constexpr int32_t BitsPerPixel(PixelFormat format) {
    return (static_cast<int32_t>(format) >> 8) & 0xFF;
}

enum class ImageLockMode : int32_t { ReadOnly = 1, WriteOnly = 2, ReadWrite = 3 };

struct Rectangle {
    int32_t X, Y, Width, Height;
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

// What a lock hands out: the address of row 0 and the distance between rows.
struct BitmapData {
    uint8_t* Scan0;
    int32_t Stride;
    int32_t Width;
    int32_t Height;
    PixelFormat Format;
};

// A 32-bit ARGB colour value.
class KIVREL_API Color {
public:
    constexpr Color() = default;
    // Each component must lie in 0..255 (std::invalid_argument otherwise).
    static Color FromArgb(int32_t a, int32_t r, int32_t g, int32_t b);
    static Color FromArgb(int32_t r, int32_t g, int32_t b);  // opaque
    static constexpr Color FromArgb(int32_t argb) { return Color(static_cast<uint32_t>(argb)); }

    constexpr int32_t ToArgb() const { return static_cast<int32_t>(argb_); }
    constexpr uint8_t A() const { return static_cast<uint8_t>(argb_ >> 24); }
    constexpr uint8_t R() const { return static_cast<uint8_t>(argb_ >> 16); }
    constexpr uint8_t G() const { return static_cast<uint8_t>(argb_ >> 8); }
    constexpr uint8_t B() const { return static_cast<uint8_t>(argb_); }

    friend constexpr bool operator==(Color, Color) = default;

private:
    constexpr explicit Color(uint32_t argb) : argb_(argb) {}
    uint32_t argb_ = 0;
};

// Thrown by LockBits/UnlockBits when a lock request cannot be honoured:
// the bitmap is already locked, the rectangle is not the whole image, the
// format is not the bitmap's own, or the bitmap is not locked at all.
class KIVREL_API LockError : public std::runtime_error {
public:
    explicit LockError(const std::string& what) : std::runtime_error(what) {}
};

// An image: either owns zero-filled pixels or wraps caller memory.
// Move-only; a bitmap can be locked by one holder at a time, also when two
// threads ask at once (the second gets a LockError).
class KIVREL_API Bitmap {
public:
    // Owns width x height zero-filled pixels; the stride is the row length in
    // bytes rounded up to a multiple of 4.
    Bitmap(int32_t width, int32_t height, PixelFormat format);
    // Wraps caller memory of at least stride x height bytes, without copying;
    // the caller keeps it alive for the bitmap's lifetime.
    Bitmap(int32_t width, int32_t height, int32_t stride, PixelFormat format, uint8_t* scan0);

    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap();

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    PixelFormat GetPixelFormat() const { return format_; }

    // Locks the whole image in its own format; no conversions are made.
    BitmapData LockBits(const Rectangle& rect, ImageLockMode mode, PixelFormat format);
    void UnlockBits(const BitmapData& data);

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t stride_ = 0;
    PixelFormat format_ = PixelFormat::Format24bppRgb;
    std::unique_ptr<uint8_t[]> owned_;
    uint8_t* scan0_ = nullptr;
    std::atomic<bool> locked_{false};
};

}  // namespace kivrel
