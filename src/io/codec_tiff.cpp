// TIFF through libtiff: every layout libtiff's RGBA reader understands comes in
// as 8-bit colour or grey, with alpha when the file has extra samples; written
// as 8-bit Deflate-compressed grey or RGB (with unassociated alpha) and the ICC
// profile.
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "codecs.h"

namespace kivrel::io::detail {

namespace {

// libtiff reports through process-wide handlers; each thread keeps its own last message.
thread_local std::string t_tiffError;

// Only the first error is kept, since Open clears the string. Later errors for the same file are
// dropped.
extern "C" void TiffErrorHandler(const char* module, const char* fmt, va_list ap) {
    char buf[512];
    // The formatted message is cut at 511 characters.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    if (t_tiffError.empty()) t_tiffError = (module ? std::string(module) + ": " : "") + buf;
}

// The handlers are process-wide, so they are installed once. Warnings are silenced by a null
// handler.
void InstallHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(TiffErrorHandler);
        TIFFSetWarningHandler(nullptr);
    });
}

// A TIFF held in memory, read from or written to.
struct MemoryTiff {
    const uint8_t* data = nullptr;       // reading
    std::vector<uint8_t>* out = nullptr;  // writing
    // Readable length: the input's length when reading, the vector's length when writing.
    uint64_t size = 0;
    uint64_t pos = 0;
};

extern "C" tmsize_t TiffRead(thandle_t h, void* buf, tmsize_t n) {
    MemoryTiff* m = static_cast<MemoryTiff*>(h);
    // While writing, libtiff may read back what it wrote, so reads then come from the output
    // vector.
    const uint8_t* base = m->out ? m->out->data() : m->data;
    // A read at or past the end returns 0 bytes, which libtiff sees as a short read.
    if (n < 0 || m->pos >= m->size) return 0;
    // Example: with size 100, pos 90 and n 32, only 10 bytes are copied.
    const uint64_t k = std::min<uint64_t>(static_cast<uint64_t>(n), m->size - m->pos);
    std::memcpy(buf, base + m->pos, k);
    m->pos += k;
    return static_cast<tmsize_t>(k);
}

extern "C" tmsize_t TiffWrite(thandle_t h, void* buf, tmsize_t n) {
    MemoryTiff* m = static_cast<MemoryTiff*>(h);
    if (!m->out || n < 0) return -1;
    try {
        // A write may land past the end after a seek. The vector grows, and resize zero-fills any
        // gap.
        const uint64_t end = m->pos + static_cast<uint64_t>(n);
        if (end > m->out->size()) m->out->resize(end);
        std::memcpy(m->out->data() + m->pos, buf, static_cast<size_t>(n));
        m->pos = end;
        // `size` follows the vector, so SEEK_END and TiffSize see the written data.
        m->size = m->out->size();
    } catch (...) {
        // Returning -1 reports the failure to libtiff instead of letting an exception pass through
        // its C code.
        return -1;
    }
    return n;
}

extern "C" toff_t TiffSeek(thandle_t h, toff_t off, int whence) {
    MemoryTiff* m = static_cast<MemoryTiff*>(h);
    // Any whence other than SEEK_CUR and SEEK_END is taken as an offset from the start.
    uint64_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
    const uint64_t to = base + off;
    // Positions beyond 2^40 bytes are refused. Seeking past the end otherwise succeeds.
    if (to > (uint64_t{1} << 40)) return static_cast<toff_t>(-1);
    m->pos = to;
    return to;
}

extern "C" int TiffClose(thandle_t) { return 0; }
extern "C" toff_t TiffSize(thandle_t h) { return static_cast<MemoryTiff*>(h)->size; }
// Reporting that no mapping exists makes libtiff fall back to TiffRead.
extern "C" int TiffMap(thandle_t, void**, toff_t*) { return 0; }
extern "C" void TiffUnmap(thandle_t, void*, toff_t) {}

TIFF* Open(MemoryTiff& m, const char* mode) {
    InstallHandlers();
    // Cleared for each file, so LastError reflects only this file's errors on this thread.
    t_tiffError.clear();
    // "picture" is only the name libtiff puts into its messages.
    return TIFFClientOpen("picture", mode, &m, TiffRead, TiffWrite, TiffSeek, TiffClose,
                          TiffSize, TiffMap, TiffUnmap);
}

std::string LastError(const char* fallback) {
    return t_tiffError.empty() ? fallback : t_tiffError;
}

}  // namespace

void DecodeTiff(std::span<const uint8_t> data, bool lenient, const Progress& progress,
                Decoded& out) {
    MemoryTiff m;
    m.data = data.data();
    m.size = data.size();
    // "r" opens for reading, and "m" stops libtiff from trying to memory-map.
    TIFF* tif = Open(m, "rm");
    if (!tif) throw DecodeError(LastError("not a readable TIFF file"));
    struct Closer {
        TIFF* t;
        // Closes the file on every exit, throws included.
        ~Closer() { TIFFClose(t); }
    } closer{tif};
    uint32_t w = 0, h = 0;
    // These defaults stand when a tag is absent, since TIFFGetField leaves the variable untouched
    // then.
    uint16_t bits = 8, samples = 1, photometric = PHOTOMETRIC_RGB, orientation = 1;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    // Checked before any pixel buffer is allocated.
    CheckDimensions(w, h);
    Raster& r = out.raster;
    r.width = static_cast<int32_t>(w);
    r.height = static_cast<int32_t>(h);
    out.info.grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    out.info.alpha = extraCount > 0;
    out.info.reduced = bits == 16;
    // Values outside 1 to 8 fall back to 1.
    out.info.orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
    uint32_t iccSize = 0;
    void* icc = nullptr;
    if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &iccSize, &icc) && icc)
        out.info.icc.assign(static_cast<uint8_t*>(icc), static_cast<uint8_t*>(icc) + iccSize);
    // Alpha comes only from extra samples, giving 1 to 4 channels.
    r.channels = (out.info.grey ? 1 : 3) + (out.info.alpha ? 1 : 0);
    uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    // 8-bit RGB or grey with at most one extra sample, in strips: the rows as
    // stored. libtiff's RGBA reader would premultiply unassociated alpha.
    const int base = photometric == PHOTOMETRIC_RGB ? 3 : photometric == PHOTOMETRIC_MINISBLACK ? 1 : 0;
    if (bits == 8 && base > 0 && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tif) &&
        extraCount <= 1 && samples == base + extraCount) {
        const tmsize_t lineSize = TIFFScanlineSize(tif);
        // Guards the copy loop, which reads w × samples bytes from every line.
        if (lineSize < static_cast<tmsize_t>(w) * samples) throw DecodeError("bad row size");
        std::vector<uint8_t> line(static_cast<size_t>(lineSize));
        // Zeroed, so rows after a failed scanline stay zero.
        r.pixels.assign(r.RowBytes() * h, 0);
        for (uint32_t y = 0; y < h; ++y) {
            // A lenient caller keeps the rows read so far, and the loop ends at the first bad one.
            if (TIFFReadScanline(tif, line.data(), y, 0) < 0) {
                if (!lenient) throw DecodeError(LastError("the image data cannot be read"));
                out.info.partial = true;
                break;
            }
            const uint8_t* s = line.data();
            uint8_t* d = r.pixels.data() + r.RowBytes() * y;
            for (uint32_t x = 0; x < w; ++x, s += samples) {
                // Grey copies one byte per pixel. RGB is reversed into BGR, and the extra sample
                // follows when present.
                if (base == 1) {
                    *d++ = s[0];
                } else {
                    *d++ = s[2];
                    *d++ = s[1];
                    *d++ = s[0];
                }
                if (out.info.alpha) *d++ = s[base];
            }
            if (progress && (y & 63) == 0) progress(static_cast<int32_t>(int64_t{y} * 100 / h));
        }
        return;
    }
    char emsg[1024] = "";
    // TIFFRGBAImageOK rejects layouts the RGBA reader cannot convert, leaving the reason in emsg.
    if (!TIFFRGBAImageOK(tif, emsg)) throw DecodeError(emsg);
    TIFFRGBAImage img;
    // The third argument is stop-on-error: strict callers stop at the first error, while lenient
    // ones go on.
    if (!TIFFRGBAImageBegin(&img, tif, lenient ? 0 : 1, emsg)) throw DecodeError(emsg);
    // Rows in file order; the orientation tag is applied by the caller.
    img.orientation = ORIENTATION_TOPLEFT;
    img.req_orientation = ORIENTATION_TOPLEFT;
    // One packed 32-bit value per pixel, zeroed so that parts the reader does not fill stay zero.
    std::vector<uint32_t> raster(static_cast<size_t>(w) * h, 0);
    // A single progress step, since the RGBA reader reports none of its own.
    if (progress) progress(10);
    const int ok = TIFFRGBAImageGet(&img, raster.data(), w, h);
    TIFFRGBAImageEnd(&img);
    // An error text from the handler also counts as failure, even when TIFFRGBAImageGet returns
    // success.
    if (!ok || !t_tiffError.empty()) {
        if (!lenient) throw DecodeError(LastError("the image data cannot be read"));
        out.info.partial = true;
    }
    r.pixels.assign(r.RowBytes() * h, 0);
    uint8_t* d = r.pixels.data();
    // Each packed pixel is unpacked into the raster layout. Grey takes the red component, and the
    // alpha byte is kept only when the file has extra samples.
    for (const uint32_t p : raster) {
        if (out.info.grey) {
            *d++ = static_cast<uint8_t>(TIFFGetR(p));
        } else {
            *d++ = static_cast<uint8_t>(TIFFGetB(p));
            *d++ = static_cast<uint8_t>(TIFFGetG(p));
            *d++ = static_cast<uint8_t>(TIFFGetR(p));
        }
        if (out.info.alpha) *d++ = static_cast<uint8_t>(TIFFGetA(p));
    }
}

std::vector<uint8_t> EncodeTiff(const Raster& r, const EncodeMeta& meta,
                                const Progress& progress) {
    std::vector<uint8_t> out;
    MemoryTiff m;
    m.out = &out;
    TIFF* tif = Open(m, "w");
    if (!tif) throw std::runtime_error(LastError("cannot start a TIFF file"));
    // 1 or 2 channels are written as grey, 3 or 4 as colour, and 2 or 4 carry alpha.
    const bool grey = r.channels <= 2;
    const bool alpha = r.channels == 2 || r.channels == 4;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(r.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(r.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(r.channels));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, static_cast<uint16_t>(meta.orientation));
    // Deflate when this libtiff build has it, LZW otherwise.
    TIFFSetField(tif, TIFFTAG_COMPRESSION, TIFFIsCODECConfigured(COMPRESSION_ADOBE_DEFLATE)
                                               ? COMPRESSION_ADOBE_DEFLATE
                                               : COMPRESSION_LZW);
    if (alpha) {
        const uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        // EXTRASAMPLES takes a count followed by a pointer to the sample kinds.
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    // Set after the layout tags, because TIFFDefaultStripSize works from them.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    if (!meta.icc.empty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(meta.icc.size()),
                     meta.icc.data());
    // A scratch copy of each row, so the channel swap below never touches the const raster.
    std::vector<uint8_t> row(r.RowBytes());
    bool ok = true;
    for (int32_t y = 0; y < r.height && ok; ++y) {
        const uint8_t* s = r.pixels.data() + r.RowBytes() * static_cast<size_t>(y);
        std::memcpy(row.data(), s, row.size());
        // Swapping bytes 0 and 2 of each pixel turns BGR or BGRA into RGB or RGBA. The i + 2 <
        // size test stops at the last whole pixel.
        if (!grey)
            for (size_t i = 0; i + 2 < row.size(); i += static_cast<size_t>(r.channels))
                std::swap(row[i], row[i + 2]);
        // `ok` carries a failed row, and the loop ends there.
        ok = TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) == 1;
        if (progress && (y & 63) == 0)
            progress(static_cast<int32_t>(int64_t{y} * 100 / r.height));
    }
    // The directory write puts out the tags and strip offsets, so without it the file is
    // incomplete.
    ok = ok && TIFFWriteDirectory(tif) == 1;
    TIFFClose(tif);
    // Any error libtiff reported on this thread since Open also fails the write.
    if (!ok || !t_tiffError.empty()) throw std::runtime_error(LastError("TIFF write failed"));
    return out;
}

}  // namespace kivrel::io::detail
