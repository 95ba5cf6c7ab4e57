// Load and Save: the format recognised by content or chosen by name, the
// codecs' packed rows to and from bitmaps, metadata carried back, and files
// written under a temporary name and renamed when complete.
#include <kivrel/io.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/decode.h>

#include "io/codecs.h"

namespace kivrel::io {

namespace detail {

// The product is taken in int64, so two sides near kMaxSide cannot overflow before they are
// compared with kMaxPixels.
void CheckDimensions(int64_t w, int64_t h) {
    if (w <= 0 || h <= 0) throw DecodeError("the picture has no pixels", false);
    if (w > kMaxSide || h > kMaxSide || w * h > kMaxPixels)
        throw DecodeError("it is too large (" + std::to_string(w) + " x " + std::to_string(h) +
                              " pixels)",
                          false);
}

}  // namespace detail

namespace {

using detail::Decoded;
using detail::DecodeError;
using detail::Raster;

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Only a dot in the last path component counts. "photo.JPG" gives "jpg"; "dir.v2/file" and "name."
// give "".
std::string Extension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return Lower(path.substr(dot + 1));
}

// Any name other than the three listed reads as WebP, so callers pass only the four names that
// Sniff or OutputFormat produce.
std::string FormatName(const std::string& format) {
    if (format == "png") return "PNG";
    if (format == "jpeg") return "JPEG";
    if (format == "tiff") return "TIFF";
    return "WebP";
}

// The whole lock of one bitmap for the length of a scope.
class Locked {
public:
    // Locks the whole bitmap read-write in its own pixel format, so Row addresses the bitmap's
    // native layout. The destructor swallows LockError because a destructor must not throw during
    // unwinding. Copying is deleted so each lock is unlocked once.
    explicit Locked(Bitmap& bmp)
        : bmp_(bmp),
          data_(bmp.LockBits(Rectangle{0, 0, bmp.Width(), bmp.Height()}, ImageLockMode::ReadWrite,
                             bmp.GetPixelFormat())) {}
    ~Locked() {
        try {
            bmp_.UnlockBits(data_);
        } catch (const LockError&) {
        }
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    // Rows are addressed by stride, which can be larger than the pixel bytes. y is widened before
    // multiplying, so large pictures do not overflow int32.
    uint8_t* Row(int32_t y) const {
        return data_.Scan0 + static_cast<std::ptrdiff_t>(y) * data_.Stride;
    }
    int32_t Stride() const { return data_.Stride; }

private:
    Bitmap& bmp_;
    BitmapData data_;
};

// 0 marks every format Save cannot write, and CheckedPixelSize rejects it.
int32_t BytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::Format24bppRgb: return 3;
        case PixelFormat::Format32bppRgb:
        case PixelFormat::Format32bppArgb: return 4;
        default: return 0;
    }
}

// The pixel size of a bitmap Save takes: 3 or 4, its rows long enough to hold them.
int32_t CheckedPixelSize(Bitmap& bmp) {
    const int32_t bpp = BytesPerPixel(bmp.GetPixelFormat());
    if (bpp == 0)
        throw Error(ErrorKind::Argument,
                    "only 24-bit RGB and 32-bit RGB or ARGB bitmaps can be written");
    if (bmp.Width() <= 0 || bmp.Height() <= 0)
        throw Error(ErrorKind::Argument, "the bitmap has no pixels");
    Locked lock(bmp);
    // The row width is taken in int64 so that Width() * 4 cannot overflow before it is compared
    // with Stride.
    const int64_t row = int64_t{bmp.Width()} * bpp;
    if (lock.Stride() < row || lock.Row(0) == nullptr)
        throw Error(ErrorKind::Argument, "the bitmap's rows are shorter than its width");
    return bpp;
}

// Reads the whole file into memory. A directory is rejected explicitly because fopen can succeed
// on one. If fstat fails, the check is skipped and reading goes on.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> data;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw Error(ErrorKind::Read, "cannot read " + Quote(path) + ": " + std::strerror(errno));
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        throw Error(ErrorKind::Read, "cannot read " + Quote(path) + ": it is a directory");
    }
    uint8_t buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    const bool failed = std::ferror(f) != 0;
    // errno is saved before fclose, which may change it, so the message reports the read error.
    const int err = errno;
    std::fclose(f);
    if (failed) throw Error(ErrorKind::Read, "cannot read " + Quote(path) + ": " + std::strerror(err));
    return data;
}

// The format is chosen by leading bytes only, never by name. Each length test comes before its
// compare, so short input and size 0 are never read past. TIFF accepts the 42 and 43 markers in
// either byte order. WebP needs "WEBP" at offset 8 of a RIFF container. Anything else gives "".
std::string Sniff(const uint8_t* d, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(d, kPng, 8) == 0) return "png";
    if (size >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return "jpeg";
    if (size >= 4 && ((d[0] == 'I' && d[1] == 'I' && (d[2] == 42 || d[2] == 43) && d[3] == 0) ||
                      (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && (d[3] == 42 || d[3] == 43))))
        return "tiff";
    if (size >= 12 && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "WEBP", 4) == 0)
        return "webp";
    return "";
}

// Rasters with 2 or 4 channels become 32-bit ARGB, and those with 1 or 3 become 24-bit RGB. Colour
// rasters have as many bytes per pixel as the bitmap, so each row is copied whole. Grey pixels are
// widened, so grey+alpha (90, 200) becomes 90,90,90,200.
Bitmap ToBitmap(const Raster& r) {
    const bool alpha = r.channels == 2 || r.channels == 4;
    Bitmap bmp(r.width, r.height, alpha ? PixelFormat::Format32bppArgb : PixelFormat::Format24bppRgb);
    Locked lock(bmp);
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
Raster FromBitmap(Bitmap& bmp, int32_t inB, bool grey, bool alpha) {
    Raster r;
    r.width = bmp.Width();
    r.height = bmp.Height();
    // 1 for grey, 2 for grey with alpha, 3 for colour, 4 for colour with alpha.
    r.channels = (grey ? 1 : 3) + (alpha ? 1 : 0);
    r.pixels.resize(r.RowBytes() * static_cast<size_t>(r.height));
    Locked lock(bmp);
    uint8_t* d = r.pixels.data();
    for (int32_t y = 0; y < r.height; ++y) {
        const uint8_t* s = lock.Row(y);
        // Whole rows are copied when the bitmap's pixel size equals the packed one (3 to 3, or
        // ARGB 4 to 4 with alpha). Otherwise pixels are packed one by one. A 32-bit bitmap without
        // alpha drops its fourth byte. Grey keeps only s[0], which Encode chooses only after
        // IsGrey found the three colour bytes equal.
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

// Stops at the first pixel whose three colour bytes differ. bpp steps over the fourth byte of
// 32-bit formats.
bool IsGrey(Bitmap& bmp, int32_t bpp) {
    Locked lock(bmp);
    for (int32_t y = 0; y < bmp.Height(); ++y) {
        const uint8_t* s = lock.Row(y);
        for (int32_t x = 0; x < bmp.Width(); ++x, s += bpp)
            if (s[0] != s[1] || s[1] != s[2]) return false;
    }
    return true;
}

// Assumes 4 bytes per pixel with alpha as the fourth byte. Encode calls this only for ARGB
// bitmaps.
bool AnyTransparent(Bitmap& bmp) {
    Locked lock(bmp);
    for (int32_t y = 0; y < bmp.Height(); ++y) {
        const uint8_t* s = lock.Row(y);
        for (int32_t x = 0; x < bmp.Width(); ++x)
            if (s[4 * static_cast<size_t>(x) + 3] != 255) return true;
    }
    return false;
}

// An ICC profile header holds its colour-space signature in bytes 16..19, for example "RGB " or
// "GRAY". A profile shorter than 20 bytes gives "".
std::string IccSpace(const std::vector<uint8_t>& icc) {
    return icc.size() >= 20 ? std::string(icc.begin() + 16, icc.begin() + 20) : "";
}

// ---- temporary files, removable from a signal handler ----------------------------------------

constexpr int kSlots = 64;
constexpr size_t kPathMax = 4096;
// A slot moves from 0 to 1 when claimed by compare-exchange, to 2 once its path is written, and
// back to 0 when released. A signal handler reads only slots in state 2, whose path is complete.
// The fixed arrays mean the handler needs no allocation.
std::atomic<int> g_slotState[kSlots];  // 0 free, 1 being filled, 2 holds a path
char g_slotPath[kSlots][kPathMax];

// Returns the slot, or -1 when the path does not fit with its terminator or all kSlots slots are
// taken. A file without a slot still works but is not removed by RemoveTemporaryFiles.
// ReleaseTemporary ignores -1.
int RegisterTemporary(const std::string& path) {
    if (path.size() >= kPathMax) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        if (g_slotState[i].compare_exchange_strong(expected, 1)) {
            std::memcpy(g_slotPath[i], path.c_str(), path.size() + 1);
            // The state becomes 2 only after the copy, so the handler never sees a half-written
            // path.
            g_slotState[i].store(2);
            return i;
        }
    }
    return -1;
}

void ReleaseTemporary(int slot) {
    if (slot >= 0) g_slotState[slot].store(0);
}

}  // namespace

// Uses only atomic loads and unlink, so it can run in a signal handler while AtomicFile objects
// still exist.
void RemoveTemporaryFiles() noexcept {
    for (int i = 0; i < kSlots; ++i)
        if (g_slotState[i].load() == 2) unlink(g_slotPath[i]);
}

// An explicit format is used before the extension. Both are lowercased and the jpg and tif aliases
// are folded, so ("a.PNG", "") gives "png" and ("a.png", "JPG") gives "jpeg". The error names the
// format if one was given, otherwise the file.
std::string OutputFormat(const std::string& path, const std::string& format) {
    const std::string f = Lower(format.empty() ? Extension(path) : format);
    if (f == "png") return "png";
    if (f == "jpg" || f == "jpeg") return "jpeg";
    if (f == "tif" || f == "tiff") return "tiff";
    if (f == "webp") return "webp";
    if (!format.empty())
        throw Error(ErrorKind::Argument,
                    "format '" + format + "' is not one of png, jpeg, tiff, webp");
    throw Error(ErrorKind::Argument,
                "cannot write " + Quote(path) +
                    ": the file name must end in .png, .jpg, .jpeg, .tif, .tiff or .webp");
}

// The reverse of OutputFormat's folding: the short extension for each internal name.
std::string FormatExtension(const std::string& format) {
    if (format == "jpeg") return "jpg";
    if (format == "tiff") return "tif";
    return format;
}

Image Decode(const uint8_t* data, size_t size, const LoadOptions& options,
             const std::string& name) {
    // A null pointer is treated as empty data. Sniff then reads nothing and the call fails as
    // NotAnImage.
    if (data == nullptr) size = 0;
    const std::string format = Sniff(data, size);
    if (format.empty())
        throw Error(ErrorKind::NotAnImage, name + " is not a PNG, JPEG, TIFF or WebP image");
    const std::span<const uint8_t> bytes(data, size);
    Decoded d;
    try {
        // Exactly one branch runs, since Sniff returned one of these four names.
        if (format == "png") detail::DecodePng(bytes, options.lenient, options.progress, d);
        if (format == "jpeg") detail::DecodeJpeg(bytes, options.lenient, options.progress, d);
        if (format == "tiff") detail::DecodeTiff(bytes, options.lenient, options.progress, d);
        if (format == "webp") detail::DecodeWebp(bytes, options.lenient, options.progress, d);
    } catch (const DecodeError& e) {
        // The DecodeError's Damaged flag chooses between Damaged and Unsupported. The message
        // carries the name and the format.
        throw Error(e.Damaged() ? ErrorKind::Damaged : ErrorKind::Unsupported,
                    name + " is not a readable " + FormatName(format) + " image: " + e.what());
    }
    ImageInfo& info = d.info;
    info.format = format;
    // Alpha is reported only when the raster really carries it, so the flag matches the bitmap
    // ToBitmap builds.
    if (info.alpha && d.raster.channels != 2 && d.raster.channels != 4) info.alpha = false;
    // For formats other than TIFF, the EXIF orientation replaces the decoder's value, and an
    // unreadable block gives 1. For TIFF the decoder's value stands.
    if (!info.exif.empty() && format != "tiff") info.orientation = detail::ExifOrientation(info.exif);
    Bitmap bmp = ToBitmap(d.raster);
    // The raster is freed before Oriented allocates a second bitmap, which lowers peak memory.
    d.raster.pixels = {};
    // rotated later tells Encode to rewrite the EXIF instead of copying it.
    if (options.autorotate && info.orientation != 1) {
        bmp = Oriented(bmp, info.orientation);
        info.rotated = true;
    }
    if (info.reduced) info.notices.push_back("16 bits per channel reduced to 8");
    if (info.partial) info.notices.push_back("damaged data: kept what the decoder recovered");
    if (info.rotated)
        info.notices.push_back("turned upright for orientation " + std::to_string(info.orientation));
    return Image{std::move(bmp), std::move(info)};
}

Image Load(const std::string& path, const LoadOptions& options) {
    const std::vector<uint8_t> data = ReadAll(path);
    return Decode(data.data(), data.size(), options, Quote(path));
}

// Arguments are checked before any pixel is touched. Then grey, ICC, EXIF and alpha are chosen
// from options.info, the bitmap is packed and the encoder runs. Notices go to *result when given,
// otherwise to a local that is discarded.
std::vector<uint8_t> Encode(Bitmap& bmp, const SaveOptions& options, SaveResult* result) {
    if (options.format.empty())
        throw Error(ErrorKind::Argument, "no format named (png, jpeg, tiff or webp)");
    const std::string format = OutputFormat("", options.format);
    if (options.quality < 1 || options.quality > 100)
        throw Error(ErrorKind::Argument,
                    "quality " + std::to_string(options.quality) + " is not within 1..100");
    const int32_t bpp = CheckedPixelSize(bmp);
    SaveResult local;
    SaveResult& res = result ? *result : local;
    res.format = format;
    const bool hasAlpha = bmp.GetPixelFormat() == PixelFormat::Format32bppArgb;
    detail::EncodeMeta em;
    bool grey = false;
    if (const ImageInfo* m = options.info) {
        em.icc = m->icc;
        // Grey output needs three things: the source was grey, the format is not WebP, and every
        // pixel still has equal colour bytes. Edits that added colour therefore keep colour.
        grey = m->grey && format != "webp" && IsGrey(bmp, bpp);
        const std::string space = IccSpace(em.icc);
        // A grey picture with an "RGB " profile is saved as colour with the profile kept. Colour
        // output drops a "GRAY" profile.
        if (grey && space == "RGB ") grey = false;
        if (!grey && space == "GRAY") em.icc.clear();
        // Unrotated pictures keep their EXIF bytes unchanged. Rotated ones get orientation 1 and
        // the current size through ExifForOutput, which gives an empty block when libexif cannot
        // load it.
        if (!m->exif.empty()) {
            if (!m->rotated)
                em.exif = m->exif;
            else
                em.exif = detail::ExifForOutput(m->exif, bmp.Width(), bmp.Height());
        }
        // Orientation passes on only when the pixels were not turned, since turned pixels are
        // already upright.
        if (!m->rotated && m->orientation >= 1 && m->orientation <= 8)
            em.orientation = m->orientation;
    }
    // JPEG keeps no alpha byte. A notice is added only when some pixel is not fully opaque.
    const bool alpha = hasAlpha && format != "jpeg";
    if (hasAlpha && format == "jpeg" && AnyTransparent(bmp))
        res.notices.push_back("JPEG has no alpha channel: the transparency was dropped");
    Raster r = FromBitmap(bmp, bpp, grey, alpha);
    try {
        if (format == "png") return detail::EncodePng(r, em, options.progress);
        if (format == "jpeg") return detail::EncodeJpeg(r, options.quality, em, options.progress);
        if (format == "tiff") return detail::EncodeTiff(r, em, options.progress);
        return detail::EncodeWebp(r, options.quality, em, options.progress);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const Error&) {
        throw;
    } catch (const std::exception& e) {
        throw Error(ErrorKind::Write, FormatName(format) + " encoder: " + e.what());
    }
}

// The whole file is encoded in memory before any file is created, so a failed encode leaves the
// disk untouched. Only Write errors get the path added to their message.
SaveResult Save(Bitmap& bmp, const std::string& path, const SaveOptions& options) {
    SaveOptions named = options;
    named.format = OutputFormat(path, options.format);
    SaveResult result;
    std::vector<uint8_t> bytes;
    try {
        bytes = Encode(bmp, named, &result);
    } catch (const Error& e) {
        if (e.Kind() != ErrorKind::Write) throw;
        throw Error(ErrorKind::Write, "cannot write " + Quote(path) + ": " + e.what());
    }
    // Bytes go to a temporary file. If fwrite fails, the throw runs AtomicFile's destructor, which
    // removes the temporary and leaves any existing target as it was.
    AtomicFile out(path);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out.Stream()) != bytes.size())
        throw Error(ErrorKind::Write, "cannot write " + Quote(path) + ": " + std::strerror(errno));
    out.Commit();
    return result;
}

// The format comes from the path's extension.
SaveResult Save(Bitmap& bmp, const std::string& path, const ImageInfo& info, int quality) {
    SaveOptions options;
    options.info = &info;
    options.quality = quality;
    return Save(bmp, path, options);
}

// Each output pixel is copied from the source position for the EXIF orientation. 2 mirrors, 3
// turns 180 degrees, 4 flips vertically, and 5..8 also swap the axes. Any other value copies
// unchanged. With orientation 6 a 4x3 source gives 3x4, and output (0,0) reads source (0, 2), its
// bottom-left pixel.
Bitmap Oriented(Bitmap& bmp, int orientation) {
    const int32_t w = bmp.Width(), h = bmp.Height();
    const bool swap = orientation >= 5 && orientation <= 8;
    const int32_t ow = swap ? h : w, oh = swap ? w : h;
    const int32_t bpp = BitsPerPixel(bmp.GetPixelFormat()) / 8;
    Bitmap out(ow, oh, bmp.GetPixelFormat());
    Locked from(bmp);
    Locked to(out);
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

// The temporary name ".base.tmp-XXXXXX" sits in the target's directory, so the final rename stays
// on one filesystem. For example, "out/a.png" gets "out/.a.png.tmp-" followed by six characters.
AtomicFile::AtomicFile(const std::string& path) : path_(path) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty()) throw Error(ErrorKind::Write, "cannot write " + Quote(path) + ": not a file name");
    temp_ = dir + "." + base + ".tmp-XXXXXX";
    // mkstemp replaces the X's in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> name(temp_.begin(), temp_.end());
    name.push_back('\0');
    // The interrupt signals are blocked while the name is created and
    // registered, so that a handler calling RemoveTemporaryFiles finds every
    // temporary file that exists.
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGINT);
    sigaddset(&block, SIGTERM);
    sigaddset(&block, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    const int fd = mkstemp(name.data());
    // errno is saved before the mask is restored, so the message reports mkstemp's error.
    const int err = errno;
    if (fd >= 0) {
        temp_ = name.data();
        slot_ = RegisterTemporary(temp_);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (fd < 0) throw Error(ErrorKind::Write, "cannot write " + Quote(path) + ": " + std::strerror(err));
    // mkstemp creates the file private; give it the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file_ = fdopen(fd, "wb");
    // A throwing constructor runs no destructor, so the descriptor, the temporary file and the
    // slot are all cleaned up here.
    if (!file_) {
        const int e = errno;
        close(fd);
        unlink(temp_.c_str());
        ReleaseTemporary(slot_);
        throw Error(ErrorKind::Write, "cannot write " + Quote(path) + ": " + std::strerror(e));
    }
}

FILE* AtomicFile::Stream() const { return file_; }

// A non-null file_ means Commit never reached fclose, so the unfinished temporary is removed. The
// slot is released in every case.
AtomicFile::~AtomicFile() {
    if (file_) {
        std::fclose(file_);
        unlink(temp_.c_str());
    }
    ReleaseTemporary(slot_);
}

// Runs flush, then close, then rename. file_ is cleared right after fclose so the destructor never
// closes twice. Each failure removes the temporary here. A second Commit throws "already closed".
void AtomicFile::Commit() {
    if (!file_) throw Error(ErrorKind::Write, "cannot write " + Quote(path_) + ": already closed");
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    const int err = errno;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed || !closed) {
        // Reports the flush error if the flush failed, otherwise the fclose error.
        const int e = flushed ? errno : err;
        unlink(temp_.c_str());
        throw Error(ErrorKind::Write, "cannot write " + Quote(path_) + ": " + std::strerror(e));
    }
    if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
        const int e = errno;
        unlink(temp_.c_str());
        throw Error(ErrorKind::Write, "cannot write " + Quote(path_) + ": " + std::strerror(e));
    }
}

// The libtiff string is cut to its first line without its prefix. The libjpeg-turbo number is
// split as major*1000000 + minor*1000 + patch, so 1002003 gives "1.2.3". The WebP number holds one
// byte per part.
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

}  // namespace kivrel::io
