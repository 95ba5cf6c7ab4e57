// The codecs behind Load and Save: each turns a file's bytes into packed rows
// and its metadata, and back. Pixels are packed rows of 1 (grey),
// 2 (grey, alpha), 3 (blue, green, red) or 4 (blue, green, red, alpha) bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <kivrel/io.h>

namespace kivrel::io::detail {

struct Raster {
    int32_t width = 0, height = 0, channels = 0;
    std::vector<uint8_t> pixels;
    size_t RowBytes() const { return static_cast<size_t>(width) * static_cast<size_t>(channels); }
};

struct Decoded {
    Raster raster;
    ImageInfo info;
};

// A file the decoder cannot read; `damaged` unless it is refused for its size.
class DecodeError : public std::runtime_error {
public:
    explicit DecodeError(const std::string& m, bool damaged = true)
        : std::runtime_error(m), damaged_(damaged) {}
    bool Damaged() const { return damaged_; }

private:
    bool damaged_;
};

using Progress = std::function<void(int32_t)>;

// Largest picture accepted (checked before any pixel memory is reserved).
constexpr int64_t kMaxPixels = int64_t{1} << 28;
constexpr int32_t kMaxSide = 65535;
void CheckDimensions(int64_t w, int64_t h);  // throws DecodeError

// Decoders: fill `out` or throw DecodeError. With `lenient`, damage after the
// header leaves the rows decoded so far (the rest zero) and sets info.partial.
void DecodePng(std::span<const uint8_t> data, bool lenient, const Progress& p, Decoded& out);
void DecodeJpeg(std::span<const uint8_t> data, bool lenient, const Progress& p, Decoded& out);
void DecodeTiff(std::span<const uint8_t> data, bool lenient, const Progress& p, Decoded& out);
void DecodeWebp(std::span<const uint8_t> data, bool lenient, const Progress& p, Decoded& out);

// Encoders: the file's bytes; `icc` and `exif` (TIFF-structured, may be empty)
// are embedded where the format has a place for them.
struct EncodeMeta {
    std::vector<uint8_t> icc;
    std::vector<uint8_t> exif;
    int orientation = 1;  // written where the format keeps it outside EXIF (TIFF)
};
std::vector<uint8_t> EncodePng(const Raster& r, const EncodeMeta& m, const Progress& p);
std::vector<uint8_t> EncodeJpeg(const Raster& r, int quality, const EncodeMeta& m,
                                const Progress& p);
std::vector<uint8_t> EncodeTiff(const Raster& r, const EncodeMeta& m, const Progress& p);
std::vector<uint8_t> EncodeWebp(const Raster& r, int quality, const EncodeMeta& m,
                                const Progress& p);

// EXIF blocks through libexif. The orientation tag (1..8), 1 when absent.
int ExifOrientation(const std::vector<uint8_t>& exif);
// The block with its orientation set to 1 and its pixel dimensions (where present)
// set to the given size; empty when libexif cannot read it.
std::vector<uint8_t> ExifForOutput(const std::vector<uint8_t>& exif, int32_t width,
                                   int32_t height);

}  // namespace kivrel::io::detail
