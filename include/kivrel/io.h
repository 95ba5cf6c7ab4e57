// Picture files in and out: PNG, JPEG, TIFF and WebP read into a Bitmap with
// what the file holds besides its pixels (ICC profile, EXIF block, orientation,
// grey, alpha), and written back with it. A library of its own beside the core
// (target kivrel::io, pkg-config kivrel-io), through libpng, libjpeg-turbo,
// libtiff, libwebp and libexif.
//
//     auto [picture, info] = kivrel::io::Load("photo.jpg");
//     kivrel::ClassBitmapFunctions1().ApplyBrightness(picture, 20);
//     kivrel::io::Save(picture, "bright.png", info);  // profile and EXIF kept
#pragma once

#include <kivrel/bitmap.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(_WIN32)
#if defined(KIVREL_IO_BUILDING_SHARED)
#define KIVREL_IO_API __declspec(dllexport)
#elif defined(KIVREL_IO_SHARED)
#define KIVREL_IO_API __declspec(dllimport)
#else
#define KIVREL_IO_API
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define KIVREL_IO_API __attribute__((visibility("default")))
#else
#define KIVREL_IO_API
#endif

namespace kivrel::io {

// What a file holds besides its pixels, and how it was read.
struct ImageInfo {
    std::string format;          // "png", "jpeg", "tiff" or "webp"
    std::vector<uint8_t> icc;    // ICC colour profile (empty: none)
    std::vector<uint8_t> exif;   // EXIF block, TIFF-structured (without "Exif\0\0")
    int orientation = 1;         // EXIF or TIFF orientation tag, 1..8 (1: upright as stored)
    bool rotated = false;        // the pixels were turned upright on reading
    bool grey = false;           // the file is greyscale (the bitmap's B = G = R)
    bool alpha = false;          // the file has an alpha channel (the bitmap is 32-bit ARGB)
    bool reduced = false;        // 16 bits per channel were reduced to 8
    bool partial = false;        // damaged data accepted: what the decoder recovered
    std::vector<std::string> notices;  // one line per thing the caller may want to know
};

struct LoadOptions {
    bool autorotate = true;  // turn the pixels upright by the orientation tag
    bool lenient = false;    // damaged data: keep what the decoder recovered (info.partial)
    std::function<void(int32_t)> progress;  // percent of the pixels decoded
};

// A picture as read: Format24bppRgb, or Format32bppArgb when the file has alpha.
// Grey files come as 24- (or 32-) bit pixels with B = G = R and info.grey set.
struct Image {
    Bitmap bitmap;
    ImageInfo info;
};

// Why a file could not be read or written.
enum class ErrorKind {
    Read,         // the file cannot be opened or read (see the message)
    NotAnImage,   // not PNG, JPEG, TIFF or WebP data
    Damaged,      // damaged or truncated data (LoadOptions::lenient keeps what is recoverable)
    Unsupported,  // a picture the codecs do not take (CMYK JPEG, animated WebP, too large)
    Argument,     // an unknown format name, a file name without a known extension, a bad bitmap
    Write,        // the file cannot be written (see the message)
};

class KIVREL_IO_API Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    ErrorKind Kind() const { return kind_; }

private:
    ErrorKind kind_;
};

// Reads a PNG, JPEG, TIFF or WebP file, recognised by its content. Damaged or
// truncated data throws Error (ErrorKind::Damaged) with nothing returned,
// unless options.lenient. Throws Error for every failure.
KIVREL_IO_API Image Load(const std::string& path, const LoadOptions& options = {});
// The same from bytes in memory; `name` is what the messages call them.
KIVREL_IO_API Image Decode(const uint8_t* data, size_t size, const LoadOptions& options = {},
                           const std::string& name = "the data");

struct SaveOptions {
    std::string format;  // png, jpeg (jpg), tiff (tif), webp; empty: from the file's extension
    int quality = 92;    // JPEG and lossy WebP quality, 1..100; WebP at 100 is lossless
    // The loaded picture's info: its ICC profile and EXIF block are written back
    // (the orientation set to 1 and the pixel size updated when the pixels were
    // turned upright), and a grey file whose pixels are still grey is written grey.
    const ImageInfo* info = nullptr;
    std::function<void(int32_t)> progress;  // percent of the rows encoded
};

// What a save did besides writing the pixels.
struct SaveResult {
    std::string format;                // the format written
    std::vector<std::string> notices;  // e.g. alpha dropped for JPEG
};

// Writes a Format24bppRgb, Format32bppRgb or Format32bppArgb bitmap. The file is
// written under a temporary name beside `path` (mode 0666 less the umask) and
// renamed when complete, so a failure leaves nothing behind. 32-bit ARGB keeps
// its alpha except in JPEG (a notice says so when any pixel was not opaque).
KIVREL_IO_API SaveResult Save(Bitmap& bmp, const std::string& path,
                              const SaveOptions& options = {});
// Save with a loaded picture's info written back (options.info = &info).
KIVREL_IO_API SaveResult Save(Bitmap& bmp, const std::string& path, const ImageInfo& info,
                              int quality = 92);
// The file's bytes; options.format must name the format.
KIVREL_IO_API std::vector<uint8_t> Encode(Bitmap& bmp, const SaveOptions& options,
                                          SaveResult* result = nullptr);

// The format written for a path and an optional format name ("png", "jpeg",
// "jpg", "tiff", "tif", "webp", any case); Error(ErrorKind::Argument) when
// neither names one.
KIVREL_IO_API std::string OutputFormat(const std::string& path, const std::string& format = "");
// The usual file extension of a format: png, jpg, tif, webp.
KIVREL_IO_API std::string FormatExtension(const std::string& format);

// The bitmap turned upright for an orientation tag (1..8).
KIVREL_IO_API Bitmap Oriented(Bitmap& bmp, int orientation);

// A file written under a temporary name beside `path` and renamed over it on
// Commit(); destroyed without Commit(), it removes the temporary file.
class KIVREL_IO_API AtomicFile {
public:
    // Throws Error (ErrorKind::Write) when the temporary file cannot be created.
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    FILE* Stream() const;
    // Throws Error (ErrorKind::Write) when the data cannot be flushed or renamed.
    void Commit();

private:
    std::string path_;
    std::string temp_;
    FILE* file_ = nullptr;
    int slot_ = -1;
};

// Removes the temporary files of every AtomicFile (and Save) in progress; safe
// to call from a signal handler (SIGINT, SIGTERM) before the process ends.
KIVREL_IO_API void RemoveTemporaryFiles() noexcept;

// libpng, libjpeg, libtiff, libwebp and libexif versions, one line.
KIVREL_IO_API std::string CodecVersions();

}  // namespace kivrel::io
