// The image itself: Bitmap construction over owned or caller-supplied
// pixels (sizes and strides checked, 64-bit row arithmetic), moves, whole-
// image locking and unlocking, and the Color values built from components.
#include <kivrel/bitmap.h>

#include <cstddef>
#include <limits>
#include <utility>

namespace kivrel {

namespace {

// Throws invalid_argument that names the component outside 0..255.
void CheckComponent(int32_t v, const char* name) {
    if (v < 0 || v > 255)
        throw std::invalid_argument(std::string("Color component ") + name + " must lie in 0..255");
}

// Bytes a row needs, rounded up to whole bytes, in 64 bits. With 24 bits per pixel, width 5 gives
// (120 + 7) / 8 = 15.
int64_t MinimumStride(int32_t width, PixelFormat format) {
    return (static_cast<int64_t>(width) * BitsPerPixel(format) + 7) / 8;
}

// Checks that the stride fits in int32 and that stride x height fits in ptrdiff_t, so row offsets
// into the pixels never overflow.
void CheckSize(int32_t width, int32_t height, int64_t stride) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("Bitmap width and height must not be negative");
    if (stride > std::numeric_limits<int32_t>::max())
        throw std::invalid_argument("Bitmap row length does not fit in 32 bits");
    if (static_cast<uint64_t>(stride) * static_cast<uint64_t>(height) >
        static_cast<uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()))
        throw std::invalid_argument("Bitmap byte count overflows");
}

}  // namespace

// Packs alpha into the top byte, then red, green and blue. Components (255, 1, 2, 3) give
// 0xFF010203.
Color Color::FromArgb(int32_t a, int32_t r, int32_t g, int32_t b) {
    CheckComponent(a, "alpha");
    CheckComponent(r, "red");
    CheckComponent(g, "green");
    CheckComponent(b, "blue");
    return Color(static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 |
                 static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b));
}

Color Color::FromArgb(int32_t r, int32_t g, int32_t b) { return FromArgb(255, r, g, b); }

// Rows are padded to a multiple of 4 bytes: a minimum of 15 becomes (15 + 3) / 4 x 4 = 16. An
// image with no bytes still gets one byte, so scan0_ is never null.
Bitmap::Bitmap(int32_t width, int32_t height, PixelFormat format)
    : width_(width), height_(height), format_(format) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("Bitmap width and height must not be negative");
    const int64_t stride = (MinimumStride(width, format) + 3) / 4 * 4;
    CheckSize(width, height, stride);
    stride_ = static_cast<int32_t>(stride);
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
    owned_ = std::make_unique<uint8_t[]>(bytes == 0 ? 1 : bytes);  // value-initialised: zero
    scan0_ = owned_.get();
}

// Wraps memory the caller provides, so owned_ stays empty. A null scan0 is accepted only when the
// image has no bytes.
Bitmap::Bitmap(int32_t width, int32_t height, int32_t stride, PixelFormat format, uint8_t* scan0)
    : width_(width), height_(height), stride_(stride), format_(format), scan0_(scan0) {
    CheckSize(width, height, stride);
    if (stride < MinimumStride(width, format))
        throw std::invalid_argument("Bitmap stride is too small for its width");
    if (scan0 == nullptr && stride > 0 && height > 0)
        throw std::invalid_argument("Bitmap pixel memory must not be null");
}

// Takes over the pixels and the lock flag, leaving the source empty and unlocked.
Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(other.width_),
      height_(other.height_),
      stride_(other.stride_),
      format_(other.format_),
      owned_(std::move(other.owned_)),
      scan0_(std::exchange(other.scan0_, nullptr)),
      locked_(other.locked_.exchange(false)) {
    other.width_ = other.height_ = other.stride_ = 0;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this != &other) {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        stride_ = std::exchange(other.stride_, 0);
        format_ = other.format_;
        owned_ = std::move(other.owned_);
        scan0_ = std::exchange(other.scan0_, nullptr);
        locked_ = other.locked_.exchange(false);
    }
    return *this;
}

Bitmap::~Bitmap() = default;

// Only the whole image in its own format can be locked. The relaxed load gives an early error, and
// the acquire exchange below is the actual claim.
BitmapData Bitmap::LockBits(const Rectangle& rect, ImageLockMode mode, PixelFormat format) {
    if (locked_.load(std::memory_order_relaxed)) throw LockError("Bitmap region is already locked");
    if (rect != Rectangle{0, 0, width_, height_})
        throw LockError("Only the whole image can be locked");
    if (format != format_) throw LockError("A bitmap can only be locked in its own pixel format");
    if (mode != ImageLockMode::ReadOnly && mode != ImageLockMode::WriteOnly &&
        mode != ImageLockMode::ReadWrite)
        throw LockError("Unknown lock mode");
    // One test-and-set, so that two threads asking at once cannot both get it.
    if (locked_.exchange(true, std::memory_order_acquire))
        throw LockError("Bitmap region is already locked");
    return BitmapData{scan0_, stride_, width_, height_, format_};
}

// The record must carry this bitmap's scan0. The release store pairs with the acquire in LockBits.
void Bitmap::UnlockBits(const BitmapData& data) {
    if (!locked_.load(std::memory_order_relaxed)) throw LockError("Bitmap is not locked");
    if (data.Scan0 != scan0_) throw LockError("Lock record does not belong to this bitmap");
    locked_.store(false, std::memory_order_release);
}

}  // namespace kivrel
