// Picture files in and out through the codecs (the format found by content or
// by name, the orientation applied, metadata kept), outputs written to a
// temporary file and renamed (removed on an interrupt), and the bitmap helpers
// the tool shares: copies, conversions, alpha planes.
#include "image_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <png.h>
#include <tiffio.h>
#include <webp/decode.h>

#include "codecs.h"

namespace kivrel::tool {

namespace {

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Extension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return Lower(path.substr(dot + 1));
}

std::string FormatName(const std::string& format) {
    if (format == "png") return "PNG";
    if (format == "jpeg") return "JPEG";
    if (format == "tiff") return "TIFF";
    return "WebP";
}

std::string ShownName(const std::string& path) { return path == "-" ? "standard input" : path; }

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> data;
    FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!f) throw FileError("cannot read " + Quote(path) + ": " + std::strerror(errno));
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        if (f != stdin) std::fclose(f);
        throw FileError("cannot read " + Quote(path) + ": it is a directory");
    }
    uint8_t buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    if (f != stdin) std::fclose(f);
    if (failed) throw FileError("cannot read " + Quote(path) + ": " + std::strerror(err));
    return data;
}

std::string Sniff(const std::vector<uint8_t>& d) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (d.size() >= 8 && std::memcmp(d.data(), kPng, 8) == 0) return "png";
    if (d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return "jpeg";
    if (d.size() >= 4 && ((d[0] == 'I' && d[1] == 'I' && (d[2] == 42 || d[2] == 43) && d[3] == 0) ||
                          (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && (d[3] == 42 || d[3] == 43))))
        return "tiff";
    if (d.size() >= 12 && std::memcmp(d.data(), "RIFF", 4) == 0 &&
        std::memcmp(d.data() + 8, "WEBP", 4) == 0)
        return "webp";
    return "";
}

Bitmap ToBitmap(const Raster& r) {
    const bool alpha = r.channels == 2 || r.channels == 4;
    Bitmap bmp(r.width, r.height, alpha ? PixelFormat::Format32bppArgb : PixelFormat::Format24bppRgb);
    ScopedLock lock(bmp);
    const int32_t outB = alpha ? 4 : 3;
    for (int32_t y = 0; y < r.height; ++y) {
        const uint8_t* s = r.pixels.data() + r.RowBytes() * static_cast<size_t>(y);
        uint8_t* d = lock.Row(y);
        if (r.channels >= 3) {
            std::memcpy(d, s, r.RowBytes());
            continue;
        }
        for (int32_t x = 0; x < r.width; ++x, s += r.channels, d += outB) {
            d[0] = d[1] = d[2] = s[0];
            if (alpha) d[3] = s[1];
        }
    }
    return bmp;
}

// Packs a bitmap for an encoder: `grey` keeps one colour byte, `alpha` the fourth.
Raster FromBitmap(Bitmap& bmp, bool grey, bool alpha) {
    Raster r;
    r.width = bmp.Width();
    r.height = bmp.Height();
    const int32_t inB = BytesPerPixel(bmp.GetPixelFormat());
    alpha = alpha && inB == 4;
    r.channels = (grey ? 1 : 3) + (alpha ? 1 : 0);
    r.pixels.resize(r.RowBytes() * static_cast<size_t>(r.height));
    ScopedLock lock(bmp);
    uint8_t* d = r.pixels.data();
    for (int32_t y = 0; y < r.height; ++y) {
        const uint8_t* s = lock.Row(y);
        if (!grey && inB == r.channels) {
            std::memcpy(d, s, r.RowBytes());
            d += r.RowBytes();
            continue;
        }
        for (int32_t x = 0; x < r.width; ++x, s += inB) {
            *d++ = s[0];
            if (!grey) {
                *d++ = s[1];
                *d++ = s[2];
            }
            if (alpha) *d++ = s[3];
        }
    }
    return r;
}

std::string IccSpace(const std::vector<uint8_t>& icc) {
    return icc.size() >= 20 ? std::string(icc.begin() + 16, icc.begin() + 20) : "";
}

// ---- temporary files removed on interrupt --------------------------------------------------

constexpr int kSlots = 64;
constexpr size_t kPathMax = 4096;
std::atomic<int> g_slotState[kSlots];  // 0 free, 1 being filled, 2 holds a path
char g_slotPath[kSlots][kPathMax];

int RegisterTemporary(const std::string& path) {
    if (path.size() >= kPathMax) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        if (g_slotState[i].compare_exchange_strong(expected, 1)) {
            std::memcpy(g_slotPath[i], path.c_str(), path.size() + 1);
            g_slotState[i].store(2);
            return i;
        }
    }
    return -1;
}

void ReleaseTemporary(int slot) {
    if (slot >= 0) g_slotState[slot].store(0);
}

extern "C" void OnInterrupt(int sig) {
    for (int i = 0; i < kSlots; ++i)
        if (g_slotState[i].load() == 2) unlink(g_slotPath[i]);
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void CheckDimensions(int64_t w, int64_t h) {
    if (w <= 0 || h <= 0) throw DecodeError("the picture has no pixels", false);
    if (w > kMaxSide || h > kMaxSide || w * h > kMaxPixels)
        throw DecodeError("it is too large (" + std::to_string(w) + " x " + std::to_string(h) +
                              " pixels)",
                          false);
}

ToolError UsageError(const std::string& message) { return ToolError(kExitUsage, message); }
ToolError FileError(const std::string& message) { return ToolError(kExitFailure, message); }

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

int32_t BytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::Format24bppRgb: return 3;
        case PixelFormat::Format32bppArgb: return 4;
        default: return 0;
    }
}

std::string OutputFormat(const std::string& path, const std::string& format) {
    const std::string f = Lower(format.empty() ? (path == "-" ? "png" : Extension(path)) : format);
    if (f == "png") return "png";
    if (f == "jpg" || f == "jpeg") return "jpeg";
    if (f == "tif" || f == "tiff") return "tiff";
    if (f == "webp") return "webp";
    if (!format.empty())
        throw UsageError("--format: '" + format + "' is not one of png, jpeg, tiff, webp");
    throw UsageError("cannot write " + Quote(path) +
                     ": the file name must end in .png, .jpg, .jpeg, .tif, .tiff or .webp "
                     "(or give --format)");
}

bool IsImageFileName(const std::string& path) {
    try {
        OutputFormat(path);
        return true;
    } catch (const ToolError&) {
        return false;
    }
}

std::string FormatExtension(const std::string& format) {
    if (format == "jpeg") return "jpg";
    if (format == "tiff") return "tif";
    return format;
}

Picture ReadPicture(const std::string& path, const LoadOptions& options) {
    const std::vector<uint8_t> data = ReadAll(path);
    const std::string format = Sniff(data);
    if (format.empty())
        throw FileError(Quote(ShownName(path)) + " is not a PNG, JPEG, TIFF or WebP image");
    Decoded d;
    try {
        if (format == "png") DecodePng(data, options.lenient, options.progress, d);
        if (format == "jpeg") DecodeJpeg(data, options.lenient, options.progress, d);
        if (format == "tiff") DecodeTiff(data, options.lenient, options.progress, d);
        if (format == "webp") DecodeWebp(data, options.lenient, options.progress, d);
    } catch (const DecodeError& e) {
        std::string msg = Quote(ShownName(path)) + " is not a readable " + FormatName(format) +
                          " image: " + e.what();
        if (e.Damaged() && !options.lenient) msg += " (--lenient keeps what can be decoded)";
        throw FileError(msg);
    }
    ImageMeta& meta = d.meta;
    meta.format = format;
    if (meta.alpha && d.raster.channels != 2 && d.raster.channels != 4) meta.alpha = false;
    if (!meta.exif.empty() && format != "tiff") meta.orientation = ExifOrientation(meta.exif);
    Bitmap bmp = ToBitmap(d.raster);
    d.raster.pixels = {};
    if (options.autorotate && meta.orientation != 1) {
        bmp = Oriented(bmp, meta.orientation);
        meta.rotated = true;
    }
    return Picture{std::move(bmp), std::move(meta)};
}

Bitmap LoadImage(const std::string& path) { return std::move(ReadPicture(path).bitmap); }

void WritePicture(Bitmap& bmp, const std::string& path, const SaveOptions& options) {
    const std::string format = OutputFormat(path, options.format);
    const int32_t bpp = BytesPerPixel(bmp.GetPixelFormat());
    if (bpp == 0) throw FileError("cannot write " + Quote(path) + ": unsupported pixel format");
    EncodeMeta em;
    bool grey = false;
    if (const ImageMeta* m = options.meta) {
        em.icc = m->icc;
        grey = m->grey && format != "webp" && IsGreyBitmap(bmp);
        const std::string space = IccSpace(em.icc);
        if (grey && space == "RGB ") grey = false;
        if (!grey && space == "GRAY") em.icc.clear();
        if (!m->exif.empty()) {
            if (!m->rotated)
                em.exif = m->exif;
            else
                em.exif = ExifForOutput(m->exif, bmp.Width(), bmp.Height());
        }
    }
    // JPEG has no alpha: 4-byte pixels go to the encoder as colour and a filler byte.
    const bool keepFourth = bpp == 4 && (format != "jpeg" || !grey);
    Raster r = FromBitmap(bmp, grey, keepFourth && !(grey && format == "jpeg"));
    std::vector<uint8_t> bytes;
    try {
        if (format == "png") bytes = EncodePng(r, em, options.progress);
        if (format == "jpeg") bytes = EncodeJpeg(r, options.quality, em, options.progress);
        if (format == "tiff") bytes = EncodeTiff(r, em, options.progress);
        if (format == "webp") bytes = EncodeWebp(r, options.quality, em, options.progress);
    } catch (const ToolError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw FileError("cannot write " + Quote(path) + ": " + e.what());
    }
    r.pixels = {};
    if (path == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
            std::fflush(stdout) != 0)
            throw FileError("cannot write to standard output: " + std::string(std::strerror(errno)));
        return;
    }
    AtomicFile out(path);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out.Stream()) != bytes.size())
        throw FileError("cannot write " + Quote(path) + ": " + std::strerror(errno));
    out.Commit();
}

void SaveImage(Bitmap& bmp, const std::string& path, int jpegQuality) {
    SaveOptions o;
    o.quality = jpegQuality;
    WritePicture(bmp, path, o);
}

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

Bitmap Oriented(Bitmap& bmp, int orientation) {
    const int32_t w = bmp.Width(), h = bmp.Height();
    const bool swap = orientation >= 5 && orientation <= 8;
    const int32_t ow = swap ? h : w, oh = swap ? w : h;
    const int32_t bpp = BytesPerPixel(bmp.GetPixelFormat());
    Bitmap out(ow, oh, bmp.GetPixelFormat());
    ScopedLock from(bmp);
    ScopedLock to(out);
    for (int32_t y = 0; y < oh; ++y) {
        uint8_t* d = to.Row(y);
        for (int32_t x = 0; x < ow; ++x, d += bpp) {
            int32_t sx = x, sy = y;
            switch (orientation) {
                case 2: sx = w - 1 - x; break;
                case 3: sx = w - 1 - x; sy = h - 1 - y; break;
                case 4: sy = h - 1 - y; break;
                case 5: sx = y; sy = x; break;
                case 6: sx = y; sy = h - 1 - x; break;
                case 7: sx = w - 1 - y; sy = h - 1 - x; break;
                case 8: sx = w - 1 - y; sy = x; break;
                default: break;
            }
            std::memcpy(d, from.Row(sy) + static_cast<size_t>(sx) * static_cast<size_t>(bpp),
                        static_cast<size_t>(bpp));
        }
    }
    return out;
}

Bitmap CopyBitmap(Bitmap& bmp) {
    Bitmap copy(bmp.Width(), bmp.Height(), bmp.GetPixelFormat());
    {
        ScopedLock from(bmp);
        ScopedLock to(copy);
        const size_t n = static_cast<size_t>(std::min(from.Stride(), to.Stride()));
        for (int32_t y = 0; y < bmp.Height(); ++y) std::memcpy(to.Row(y), from.Row(y), n);
    }
    return copy;
}

Bitmap ConvertBitmap(Bitmap& bmp, PixelFormat format) {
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

AtomicFile::AtomicFile(const std::string& path) : path_(path) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty()) throw FileError("cannot write " + Quote(path) + ": not a file name");
    temp_ = dir + "." + base + ".tmp-XXXXXX";
    std::vector<char> name(temp_.begin(), temp_.end());
    name.push_back('\0');
    // Block the interrupt signals while the name is created and registered, so
    // that an interrupt removes every temporary file that exists.
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGINT);
    sigaddset(&block, SIGTERM);
    sigaddset(&block, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    const int fd = mkstemp(name.data());
    const int err = errno;
    if (fd >= 0) {
        temp_ = name.data();
        slot_ = RegisterTemporary(temp_);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (fd < 0) throw FileError("cannot write " + Quote(path) + ": " + std::strerror(err));
    // mkstemp creates the file private; give it the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        const int e = errno;
        close(fd);
        unlink(temp_.c_str());
        ReleaseTemporary(slot_);
        throw FileError("cannot write " + Quote(path) + ": " + std::strerror(e));
    }
}

AtomicFile::~AtomicFile() {
    if (file_) {
        std::fclose(file_);
        unlink(temp_.c_str());
    }
    ReleaseTemporary(slot_);
}

void AtomicFile::Commit() {
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    const int err = errno;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed || !closed) {
        unlink(temp_.c_str());
        throw FileError("cannot write " + Quote(path_) + ": " +
                        std::strerror(flushed ? errno : err));
    }
    if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
        const int e = errno;
        unlink(temp_.c_str());
        throw FileError("cannot write " + Quote(path_) + ": " + std::strerror(e));
    }
}

void InstallInterruptCleanup() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

void SaveText(const std::string& path, const std::string& text) {
    AtomicFile out(path);
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out.Stream()) != text.size())
        throw FileError("cannot write " + Quote(path) + ": " + std::strerror(errno));
    out.Commit();
}

std::string CodecVersions() {
    const int webp = WebPGetDecoderVersion();
    std::string tiff = TIFFGetVersion();
    const size_t nl = tiff.find('\n');
    if (nl != std::string::npos) tiff = tiff.substr(0, nl);
    const std::string prefix = "LIBTIFF, Version ";
    if (tiff.rfind(prefix, 0) == 0) tiff = tiff.substr(prefix.size());
#ifdef LIBJPEG_TURBO_VERSION_NUMBER
    const int j = LIBJPEG_TURBO_VERSION_NUMBER;
    const std::string jpeg = "libjpeg-turbo " + std::to_string(j / 1000000) + "." +
                             std::to_string(j / 1000 % 1000) + "." + std::to_string(j % 1000);
#else
    const std::string jpeg = "libjpeg " + std::to_string(JPEG_LIB_VERSION);
#endif
    return "libpng " + std::string(png_get_libpng_ver(nullptr)) + ", " + jpeg + ", libtiff " +
           tiff + ", libwebp " + std::to_string((webp >> 16) & 0xff) + "." +
           std::to_string((webp >> 8) & 0xff) + "." + std::to_string(webp & 0xff) +
           ", libexif " KIVREL_LIBEXIF_VERSION;
}

}  // namespace kivrel::tool
