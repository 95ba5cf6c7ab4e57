// Reading and writing picture files (PNG, JPEG, TIFF, WebP) to and from kivrel
// bitmaps with what the file holds besides pixels, and the tool's error type: a
// thin layer over kivrel::io that adds standard input and output ("-") and
// turns its errors into the tool's.
#pragma once

#include <kivrel/bitmap.h>
#include <kivrel/io.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kivrel::tool {

// Exit statuses of the tool.
enum ExitCode : int {
    kExitOk = 0,
    kExitFailure = 1,  // a file could not be read or written, or an operation failed
    kExitUsage = 2,    // unknown command, operation or parameter, or a bad value
};

// A failure reported to the user as one line, with the exit status to use.
class ToolError : public std::runtime_error {
public:
    ToolError(int exitCode, const std::string& message)
        : std::runtime_error(message), exit_code_(exitCode) {}
    int ExitStatus() const { return exit_code_; }

private:
    int exit_code_;
};

// Shorthands for the two kinds of failure.
ToolError UsageError(const std::string& message);
ToolError FileError(const std::string& message);

// Holds a whole-image lock for the lifetime of the object.
class ScopedLock {
public:
    explicit ScopedLock(Bitmap& bmp);
    ~ScopedLock();
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    uint8_t* Row(int32_t y) const {
        return data_.Scan0 + static_cast<std::ptrdiff_t>(y) * data_.Stride;
    }
    int32_t Stride() const { return data_.Stride; }

private:
    Bitmap& bmp_;
    BitmapData data_;
};

// Bytes per pixel of the formats the tool reads and writes (3 or 4); 0 for others.
int32_t BytesPerPixel(PixelFormat format);

// What a file holds besides its pixels, and how it was read.
using ImageMeta = kivrel::io::ImageInfo;

struct LoadOptions {
    bool autorotate = true;  // apply the orientation tag to the pixels
    bool lenient = false;    // accept what the decoder recovers from damaged data
    std::function<void(int32_t)> progress;  // percent of the pixels decoded
};

struct Picture {
    Bitmap bitmap;  // Format24bppRgb, or Format32bppArgb when the file has alpha
    ImageMeta meta;
};

// Reads a PNG, JPEG, TIFF or WebP file (recognised by its content); "-" reads
// standard input. Damaged or truncated data is an error unless lenient.
Picture ReadPicture(const std::string& path, const LoadOptions& options = {});
// ReadPicture's bitmap, with the default options.
Bitmap LoadImage(const std::string& path);

struct SaveOptions {
    int quality = 92;        // JPEG and lossy WebP quality; WebP 100 is lossless
    std::string format;      // png, jpeg, tiff, webp; empty: from the extension
    const ImageMeta* meta = nullptr;  // the input's profile, EXIF and greyness
    std::function<void(int32_t)> progress;  // percent of the rows encoded
    // Receives each notice of the save (e.g. alpha dropped for JPEG) as a
    // "kivrel: note: ..." line; empty: printed to standard error.
    std::function<void(const std::string&)> notice;
};

// Writes a bitmap; "-" writes standard output. Files are written under a
// temporary name in the same directory and renamed when complete, so a failure
// (or an interrupt) leaves nothing behind. With a meta: the ICC profile and EXIF
// block are embedded (orientation reset to 1 when the pixels were turned), and a
// grey input whose result is still grey is written as grey. 32-bit bitmaps keep
// their alpha except in JPEG.
void WritePicture(Bitmap& bmp, const std::string& path, const SaveOptions& options);
void SaveImage(Bitmap& bmp, const std::string& path, int jpegQuality = 92);

// The output format for a path and an optional --format value ("jpg" and "tif"
// accepted); throws UsageError when neither names a known format.
std::string OutputFormat(const std::string& path, const std::string& format = "");
// Whether SaveImage understands the extension of `path`.
bool IsImageFileName(const std::string& path);
// The file extensions written for a format ("png", "jpg", "tif", "webp").
std::string FormatExtension(const std::string& format);

// A new bitmap with the same size, format and pixels.
Bitmap CopyBitmap(Bitmap& bmp);
// A copy in another of the two formats: alpha dropped, or added as 255.
Bitmap ConvertBitmap(Bitmap& bmp, PixelFormat format);
// The pixels packed row after row without padding (3 or 4 bytes each).
std::vector<uint8_t> PackedPixels(Bitmap& bmp);
// The alpha bytes of a 32-bit bitmap, row after row (empty for 24-bit).
std::vector<uint8_t> AlphaPlane(Bitmap& bmp);
// A 32-bit copy of `colour` with the given alpha plane (of the same size).
Bitmap WithAlpha(Bitmap& colour, const std::vector<uint8_t>& alpha);
// The bitmap turned upright for an EXIF orientation (1..8).
Bitmap Oriented(Bitmap& bmp, int orientation);
// Whether every pixel has equal blue, green and red.
bool IsGreyBitmap(Bitmap& bmp);

// A file written under a temporary name and renamed over `path` on Commit();
// destroyed without Commit(), it removes the temporary file. Temporary files
// are also removed when the process is interrupted (see InstallInterruptCleanup).
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    FILE* Stream() const { return file_.Stream(); }
    void Commit();

private:
    static kivrel::io::AtomicFile Open(const std::string& path);
    kivrel::io::AtomicFile file_;
};

// SIGINT, SIGTERM and SIGHUP remove the temporary files being written, then end
// the process as the signal would.
void InstallInterruptCleanup();

// Writes a text file through AtomicFile.
void SaveText(const std::string& path, const std::string& text);

// libpng, libjpeg, libtiff, libwebp and libexif versions, one line.
std::string CodecVersions();

}  // namespace kivrel::tool
