#include "image_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <png.h>

namespace kivrel::tool {

namespace {

// Larger pictures are refused before any pixel memory is reserved.
constexpr int64_t kMaxPixels = int64_t{1} << 28;
constexpr int32_t kMaxSide = 65535;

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

void CheckSize(const std::string& path, int64_t w, int64_t h) {
    if (w <= 0 || h <= 0) throw FileError(Quote(path) + " has no pixels");
    if (w > kMaxSide || h > kMaxSide || w * h > kMaxPixels)
        throw FileError(Quote(path) + " is too large (" + std::to_string(w) + " x " +
                        std::to_string(h) + " pixels)");
}

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// ---- PNG ----------------------------------------------------------------------------------

Bitmap LoadPng(const std::string& path, FILE* file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, file)) {
        const std::string msg = image.message;
        png_image_free(&image);
        throw FileError(Quote(path) + " is not a readable PNG image: " + msg);
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    try {
        CheckSize(path, image.width, image.height);
    } catch (...) {
        png_image_free(&image);
        throw;
    }
    image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    const int32_t bpp = alpha ? 4 : 3;
    std::vector<uint8_t> packed;
    try {
        packed.resize(PNG_IMAGE_SIZE(image));
    } catch (...) {
        png_image_free(&image);
        throw;
    }
    if (!png_image_finish_read(&image, nullptr, packed.data(), 0, nullptr)) {
        const std::string msg = image.message;
        png_image_free(&image);
        throw FileError(Quote(path) + " is not a readable PNG image: " + msg);
    }
    png_image_free(&image);
    const int32_t w = static_cast<int32_t>(image.width);
    const int32_t h = static_cast<int32_t>(image.height);
    Bitmap bmp(w, h, alpha ? PixelFormat::Format32bppArgb : PixelFormat::Format24bppRgb);
    {
        ScopedLock lock(bmp);
        const size_t rowBytes = static_cast<size_t>(w) * bpp;
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(lock.Row(y), packed.data() + rowBytes * static_cast<size_t>(y), rowBytes);
    }
    return bmp;
}

void SavePng(Bitmap& bmp, FILE* file, const std::string& path) {
    const int32_t bpp = BytesPerPixel(bmp.GetPixelFormat());
    std::vector<uint8_t> packed = PackedPixels(bmp);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bmp.Width());
    image.height = static_cast<png_uint_32>(bmp.Height());
    image.format = bpp == 4 ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    const int ok = png_image_write_to_stdio(&image, file, 0, packed.data(), 0, nullptr);
    const std::string msg = ok ? "" : image.message;
    png_image_free(&image);
    if (!ok) throw FileError("cannot write " + Quote(path) + ": " + msg);
}

// ---- JPEG ---------------------------------------------------------------------------------

struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void JpegErrorExit(j_common_ptr cinfo) {
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

extern "C" void JpegSilent(j_common_ptr, int) {}

// Decodes into `packed` (3 bytes per pixel, blue first). Only plain data lives
// in this frame after setjmp, so the jump back skips no destructor.
bool DecodeJpeg(FILE* file, std::vector<uint8_t>& packed, int32_t& width, int32_t& height,
                std::string& error) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = JpegErrorExit;
    errors.mgr.emit_message = JpegSilent;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        error = errors.message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&cinfo);
        error = "CMYK JPEG images are not supported";
        return false;
    }
    cinfo.out_color_space = JCS_EXT_BGR;
    width = static_cast<int32_t>(cinfo.image_width);
    height = static_cast<int32_t>(cinfo.image_height);
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        int64_t{width} * height > kMaxPixels) {
        jpeg_destroy_decompress(&cinfo);
        error = "image is too large";
        return false;
    }
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        error = "unsupported JPEG colour layout";
        return false;
    }
    // The caller sized `packed`; a resize here could throw past libjpeg state.
    if (packed.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        jpeg_destroy_decompress(&cinfo);
        error = "internal buffer too small";
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = packed.data() + static_cast<size_t>(cinfo.output_scanline) *
                                           static_cast<size_t>(width) * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Reads only the header, to size the pixel buffer before decoding.
bool JpegSize(FILE* file, int32_t& width, int32_t& height, std::string& error) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = JpegErrorExit;
    errors.mgr.emit_message = JpegSilent;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        error = errors.message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    width = static_cast<int32_t>(cinfo.image_width);
    height = static_cast<int32_t>(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

Bitmap LoadJpeg(const std::string& path, FILE* file) {
    int32_t w = 0, h = 0;
    std::string error;
    if (!JpegSize(file, w, h, error))
        throw FileError(Quote(path) + " is not a readable JPEG image: " + error);
    CheckSize(path, w, h);
    std::vector<uint8_t> packed(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    std::rewind(file);
    int32_t w2 = 0, h2 = 0;
    if (!DecodeJpeg(file, packed, w2, h2, error))
        throw FileError(Quote(path) + " is not a readable JPEG image: " + error);
    if (w2 != w || h2 != h) throw FileError(Quote(path) + " changed while it was read");
    Bitmap bmp(w, h, PixelFormat::Format24bppRgb);
    {
        ScopedLock lock(bmp);
        const size_t rowBytes = static_cast<size_t>(w) * 3;
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(lock.Row(y), packed.data() + rowBytes * static_cast<size_t>(y), rowBytes);
    }
    return bmp;
}

bool EncodeJpeg(FILE* file, uint8_t* pixels, int32_t width, int32_t height, int32_t bpp,
                int quality, std::string& error) {
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = JpegErrorExit;
    errors.mgr.emit_message = JpegSilent;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        error = errors.message;
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = bpp;
    cinfo.in_color_space = bpp == 4 ? JCS_EXT_BGRX : JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = pixels + static_cast<size_t>(cinfo.next_scanline) *
                                    static_cast<size_t>(width) * static_cast<size_t>(bpp);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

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

bool IsImageFileName(const std::string& path) {
    const std::string ext = Extension(path);
    return ext == "png" || ext == "jpg" || ext == "jpeg";
}

Bitmap LoadImage(const std::string& path) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) throw FileError("cannot read " + Quote(path) + ": " + std::strerror(errno));
    struct stat st;
    if (fstat(fileno(file.get()), &st) == 0 && S_ISDIR(st.st_mode))
        throw FileError("cannot read " + Quote(path) + ": it is a directory");
    unsigned char magic[8] = {};
    const size_t got = std::fread(magic, 1, sizeof magic, file.get());
    std::rewind(file.get());
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got == 8 && std::memcmp(magic, kPng, 8) == 0) return LoadPng(path, file.get());
    if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
        return LoadJpeg(path, file.get());
    throw FileError(Quote(path) + " is not a PNG or JPEG image");
}

void SaveImage(Bitmap& bmp, const std::string& path, int jpegQuality) {
    const std::string ext = Extension(path);
    const bool png = ext == "png";
    if (!png && ext != "jpg" && ext != "jpeg")
        throw UsageError("cannot write " + Quote(path) +
                         ": the file name must end in .png, .jpg or .jpeg");
    if (BytesPerPixel(bmp.GetPixelFormat()) == 0)
        throw FileError("cannot write " + Quote(path) + ": unsupported pixel format");
    AtomicFile out(path);
    if (png) {
        SavePng(bmp, out.Stream(), path);
    } else {
        std::vector<uint8_t> packed = PackedPixels(bmp);
        std::string error;
        if (!EncodeJpeg(out.Stream(), packed.data(), bmp.Width(), bmp.Height(),
                        BytesPerPixel(bmp.GetPixelFormat()), jpegQuality, error))
            throw FileError("cannot write " + Quote(path) + ": " + error);
    }
    out.Commit();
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
    const int fd = mkstemp(name.data());
    if (fd < 0) throw FileError("cannot write " + Quote(path) + ": " + std::strerror(errno));
    temp_ = name.data();
    // mkstemp creates the file private; give it the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        const int err = errno;
        close(fd);
        unlink(temp_.c_str());
        throw FileError("cannot write " + Quote(path) + ": " + std::strerror(err));
    }
}

AtomicFile::~AtomicFile() {
    if (file_) {
        std::fclose(file_);
        unlink(temp_.c_str());
    }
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

void SaveText(const std::string& path, const std::string& text) {
    AtomicFile out(path);
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out.Stream()) != text.size())
        throw FileError("cannot write " + Quote(path) + ": " + std::strerror(errno));
    out.Commit();
}

}  // namespace kivrel::tool
