// Reading and writing PNG and JPEG files to and from kivrel bitmaps, and the
// tool's error type.
#pragma once

#include <kivrel/bitmap.h>

#include <cstdint>
#include <cstdio>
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

// Reads a PNG or JPEG file (recognised by its content, not its name) into a
// Format24bppRgb bitmap, or Format32bppArgb when the file has an alpha channel.
Bitmap LoadImage(const std::string& path);

// Writes a bitmap as PNG or JPEG, chosen by the extension of `path`
// (.png, .jpg, .jpeg). The file is written under a temporary name in the same
// directory and renamed when complete, so a failure leaves nothing behind.
void SaveImage(Bitmap& bmp, const std::string& path, int jpegQuality = 92);

// Whether SaveImage understands the extension of `path`.
bool IsImageFileName(const std::string& path);

// A new bitmap with the same size, format and pixels.
Bitmap CopyBitmap(Bitmap& bmp);
// A copy in another of the two formats: alpha dropped, or added as 255.
Bitmap ConvertBitmap(Bitmap& bmp, PixelFormat format);
// The pixels packed row after row without padding (3 or 4 bytes each).
std::vector<uint8_t> PackedPixels(Bitmap& bmp);

// A file written under a temporary name and renamed over `path` on Commit();
// destroyed without Commit(), it removes the temporary file.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    FILE* Stream() const { return file_; }
    void Commit();

private:
    std::string path_;
    std::string temp_;
    FILE* file_ = nullptr;
};

// Writes a text file through AtomicFile.
void SaveText(const std::string& path, const std::string& text);

}  // namespace kivrel::tool
