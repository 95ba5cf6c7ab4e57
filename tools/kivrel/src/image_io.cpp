// Picture files in and out through the codecs (the format found by content or
// by name, the orientation applied, metadata kept), outputs written to a
// temporary file and renamed (removed on an interrupt), and the bitmap helpers
// the tool shares: copies, conversions, alpha planes.
#include "image_io.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace kivrel::tool {

namespace {

// Adds the quotes without escaping; it is used only in messages.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::vector<uint8_t> ReadStandardInput() {
    std::vector<uint8_t> data;
    // Reads in 64 KiB chunks until fread returns 0. ferror then separates a read error from the
    // end of the input.
    uint8_t buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) data.insert(data.end(), buf, buf + n);
    if (std::ferror(stdin))
        throw FileError("cannot read standard input: " + std::string(std::strerror(errno)));
    return data;
}

// The library's errors as the tool reports them: a bad format name or file
// name is a usage error, the rest file errors.
[[noreturn]] void Rethrow(const kivrel::io::Error& e, bool lenient) {
    using kivrel::io::ErrorKind;
    // Argument errors exit with the usage status. For damaged input, a hint about --lenient is
    // added only when it was not already given.
    if (e.Kind() == ErrorKind::Argument) throw UsageError(e.what());
    std::string message = e.what();
    if (e.Kind() == ErrorKind::Damaged && !lenient)
        message += " (--lenient keeps what can be decoded)";
    throw FileError(message);
}

// Removes the temporary outputs, then restores the default action and raises the signal again.
// That signal is blocked while the handler runs, so it is delivered once the handler returns and
// ends the process with that signal.
extern "C" void OnInterrupt(int sig) {
    kivrel::io::RemoveTemporaryFiles();
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

// Usage errors and file errors differ only in their exit status.
ToolError UsageError(const std::string& message) { return ToolError(kExitUsage, message); }
ToolError FileError(const std::string& message) { return ToolError(kExitFailure, message); }

// Locks the whole bitmap for reading and writing in its own pixel format; the destructor unlocks
// it.
ScopedLock::ScopedLock(Bitmap& bmp)
    : bmp_(bmp),
      data_(bmp.LockBits(Rectangle{0, 0, bmp.Width(), bmp.Height()}, ImageLockMode::ReadWrite,
                         bmp.GetPixelFormat())) {}

ScopedLock::~ScopedLock() {
    try {
        bmp_.UnlockBits(data_);
    } catch (const LockError&) {
        // Only reachable if the bitmap was moved while locked; nothing to release then.
    }
}

// Any other format gives 0, which callers treat as unsupported.
int32_t BytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::Format24bppRgb: return 3;
        case PixelFormat::Format32bppArgb: return 4;
        default: return 0;
    }
}

std::string OutputFormat(const std::string& path, const std::string& format) {
    try {
        // "-" with no format is resolved as "-.png", so standard output defaults to PNG. Library
        // errors become usage errors with a hint.
        return kivrel::io::OutputFormat(path == "-" && format.empty() ? "-.png" : path, format);
    } catch (const kivrel::io::Error&) {
        if (!format.empty())
            throw UsageError("--format: '" + format + "' is not one of png, jpeg, tiff, webp");
        throw UsageError("cannot write " + Quote(path) +
                         ": the file name must end in .png, .jpg, .jpeg, .tif, .tiff or .webp "
                         "(or give --format)");
    }
}

// True exactly when OutputFormat accepts the name's extension.
bool IsImageFileName(const std::string& path) {
    try {
        OutputFormat(path);
        return true;
    } catch (const ToolError&) {
        return false;
    }
}

std::string FormatExtension(const std::string& format) { return kivrel::io::FormatExtension(format); }

Picture ReadPicture(const std::string& path, const LoadOptions& options) {
    kivrel::io::LoadOptions lo;
    lo.autorotate = options.autorotate;
    lo.lenient = options.lenient;
    lo.progress = options.progress;
    try {
        kivrel::io::Image image = [&] {
            // Standard input is read whole and decoded from memory, and messages name it as
            // 'standard input'.
            if (path != "-") return kivrel::io::Load(path, lo);
            const std::vector<uint8_t> data = ReadStandardInput();
            return kivrel::io::Decode(data.data(), data.size(), lo, "'standard input'");
        }();
        return Picture{std::move(image.bitmap), std::move(image.info)};
    } catch (const kivrel::io::Error& e) {
        // Rethrow never returns, so no return statement is needed after it.
        Rethrow(e, options.lenient);
    }
}

Bitmap LoadImage(const std::string& path) { return std::move(ReadPicture(path).bitmap); }

void WritePicture(Bitmap& bmp, const std::string& path, const SaveOptions& options) {
    kivrel::io::SaveOptions so;
    // The format is resolved before the try, so a bad name is reported as a usage error before
    // anything is encoded.
    so.format = OutputFormat(path, options.format);
    so.quality = options.quality;
    so.info = options.meta;
    so.progress = options.progress;
    kivrel::io::SaveResult result;
    try {
        // For standard output the picture is encoded in memory, then written and flushed; a short
        // write or a failed flush is an error.
        if (path == "-") {
            const std::vector<uint8_t> bytes = kivrel::io::Encode(bmp, so, &result);
            if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
                std::fflush(stdout) != 0)
                throw FileError("cannot write to standard output: " +
                                std::string(std::strerror(errno)));
        } else {
            result = kivrel::io::Save(bmp, path, so);
        }
    } catch (const kivrel::io::Error& e) {
        Rethrow(e, false);
    }
    // Each encoder notice is passed to options.notice when it is set; otherwise it is printed on
    // standard error.
    for (const std::string& n : result.notices) {
        const std::string line =
            "kivrel: note: " + (path == "-" ? std::string("standard output") : Quote(path)) + ": " + n;
        if (options.notice)
            options.notice(line);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void SaveImage(Bitmap& bmp, const std::string& path, int jpegQuality) {
    SaveOptions o;
    o.quality = jpegQuality;
    WritePicture(bmp, path, o);
}

// Copies each row without its stride padding, so rows lie Width*bpp bytes apart.
std::vector<uint8_t> PackedPixels(Bitmap& bmp) {
    const int32_t bpp = BytesPerPixel(bmp.GetPixelFormat());
    if (bpp == 0) throw FileError("unsupported pixel format");
    const size_t rowBytes = static_cast<size_t>(bmp.Width()) * static_cast<size_t>(bpp);
    std::vector<uint8_t> packed(rowBytes * static_cast<size_t>(bmp.Height()));
    ScopedLock lock(bmp);
    for (int32_t y = 0; y < bmp.Height(); ++y)
        std::memcpy(packed.data() + rowBytes * static_cast<size_t>(y), lock.Row(y), rowBytes);
    return packed;
}

// Takes byte 3 of each 4-byte pixel in row-major order; a 24-bit bitmap gives an empty plane.
std::vector<uint8_t> AlphaPlane(Bitmap& bmp) {
    if (BytesPerPixel(bmp.GetPixelFormat()) != 4) return {};
    std::vector<uint8_t> a(static_cast<size_t>(bmp.Width()) * static_cast<size_t>(bmp.Height()));
    ScopedLock lock(bmp);
    size_t k = 0;
    for (int32_t y = 0; y < bmp.Height(); ++y) {
        const uint8_t* s = lock.Row(y);
        for (int32_t x = 0; x < bmp.Width(); ++x) a[k++] = s[4 * static_cast<size_t>(x) + 3];
    }
    return a;
}

// If the plane's size does not match the picture, an empty plane included, the result stays
// opaque, because ConvertBitmap sets the alpha to 255.
Bitmap WithAlpha(Bitmap& colour, const std::vector<uint8_t>& alpha) {
    Bitmap out = ConvertBitmap(colour, PixelFormat::Format32bppArgb);
    if (alpha.size() != static_cast<size_t>(out.Width()) * static_cast<size_t>(out.Height()))
        return out;
    ScopedLock lock(out);
    size_t k = 0;
    for (int32_t y = 0; y < out.Height(); ++y) {
        uint8_t* d = lock.Row(y);
        for (int32_t x = 0; x < out.Width(); ++x) d[4 * static_cast<size_t>(x) + 3] = alpha[k++];
    }
    return out;
}

// Compares only the first three bytes of each pixel, so any alpha byte is ignored.
bool IsGreyBitmap(Bitmap& bmp) {
    const int32_t bpp = BytesPerPixel(bmp.GetPixelFormat());
    ScopedLock lock(bmp);
    for (int32_t y = 0; y < bmp.Height(); ++y) {
        const uint8_t* s = lock.Row(y);
        for (int32_t x = 0; x < bmp.Width(); ++x, s += bpp)
            if (s[0] != s[1] || s[1] != s[2]) return false;
    }
    return true;
}

Bitmap Oriented(Bitmap& bmp, int orientation) { return kivrel::io::Oriented(bmp, orientation); }

Bitmap CopyBitmap(Bitmap& bmp) {
    Bitmap copy(bmp.Width(), bmp.Height(), bmp.GetPixelFormat());
    {
        ScopedLock from(bmp);
        ScopedLock to(copy);
        // Both bitmaps have the same size and format, and copying the smaller stride keeps each
        // memcpy inside both rows.
        const size_t n = static_cast<size_t>(std::min(from.Stride(), to.Stride()));
        for (int32_t y = 0; y < bmp.Height(); ++y) std::memcpy(to.Row(y), from.Row(y), n);
    }
    return copy;
}

Bitmap ConvertBitmap(Bitmap& bmp, PixelFormat format) {
    // Same format gives a plain copy. From 24-bit to 32-bit the alpha is set to 255; from 32-bit
    // to 24-bit the alpha is dropped.
    if (bmp.GetPixelFormat() == format) return CopyBitmap(bmp);
    const int32_t inB = BytesPerPixel(bmp.GetPixelFormat());
    const int32_t outB = BytesPerPixel(format);
    if (inB == 0 || outB == 0) throw FileError("unsupported pixel format");
    Bitmap out(bmp.Width(), bmp.Height(), format);
    {
        ScopedLock from(bmp);
        ScopedLock to(out);
        for (int32_t y = 0; y < bmp.Height(); ++y) {
            const uint8_t* s = from.Row(y);
            uint8_t* d = to.Row(y);
            for (int32_t x = 0; x < bmp.Width(); ++x, s += inB, d += outB) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                if (outB == 4) d[3] = 255;
            }
        }
    }
    return out;
}

// Library errors on opening or committing become the tool's file errors.
kivrel::io::AtomicFile AtomicFile::Open(const std::string& path) {
    try {
        return kivrel::io::AtomicFile(path);
    } catch (const kivrel::io::Error& e) {
        throw FileError(e.what());
    }
}

AtomicFile::AtomicFile(const std::string& path) : file_(Open(path)) {}

void AtomicFile::Commit() {
    try {
        file_.Commit();
    } catch (const kivrel::io::Error& e) {
        throw FileError(e.what());
    }
}

// The same cleanup handler is installed for SIGINT, SIGTERM and SIGHUP.
void InstallInterruptCleanup() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

void SaveText(const std::string& path, const std::string& text) {
    AtomicFile out(path);
    // Empty text writes nothing but still commits, which leaves an empty file.
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out.Stream()) != text.size())
        throw FileError("cannot write " + Quote(path) + ": " + std::strerror(errno));
    out.Commit();
}

std::string CodecVersions() { return kivrel::io::CodecVersions(); }

}  // namespace kivrel::tool
