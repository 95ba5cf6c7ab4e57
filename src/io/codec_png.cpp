// PNG through libpng: 1-16 bit grey, grey and alpha, palette, colour and colour
// with alpha, the iCCP profile and the eXIf block.
#include <png.h>

#include <cstdio>
#include <cstring>

#include "codecs.h"

namespace kivrel::io::detail {

namespace {

// Read cursor over the input span. `pos` only grows and never passes `size`.
struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// Passed to libpng as its error pointer. PngError fills it before jumping, so the setjmp branch
// can throw the text.
struct PngMessage {
    char text[256];
};

extern "C" void PngReadData(png_structp png, png_bytep out, size_t n) {
    PngSource* s = static_cast<PngSource*>(png_get_io_ptr(png));
    // Written as size - pos to avoid overflowing pos + n. A short read becomes a png_error with
    // this text.
    if (s->size - s->pos < n) png_error(png, "the file ends early");
    std::memcpy(out, s->data + s->pos, n);
    s->pos += n;
}

extern "C" void PngWriteData(png_structp png, png_bytep in, size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    // Allocation failures end in png_error, never in an exception through libpng.
    try {
        out->insert(out->end(), in, in + n);
    } catch (...) {
        png_error(png, "out of memory");
    }
}

// Output goes into a vector, so there is nothing to flush.
extern "C" void PngFlush(png_structp) {}

extern "C" void PngError(png_structp png, png_const_charp message) {
    PngMessage* m = static_cast<PngMessage*>(png_get_error_ptr(png));
    std::snprintf(m->text, sizeof m->text, "%s", message);
    // png_longjmp jumps to the setjmp in DecodePng or EncodePng, so this handler never returns.
    png_longjmp(png, 1);
}

// Warnings are ignored. With benign errors allowed, those arrive here as warnings and are dropped
// too.
extern "C" void PngWarning(png_structp, png_const_charp) {}

}  // namespace

void DecodePng(std::span<const uint8_t> data, bool lenient, const Progress& progress,
               Decoded& out) {
    PngSource source{data.data(), data.size(), 0};
    PngMessage message{};
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, PngError, PngWarning);
    // No jump target exists yet, so this failure is a plain throw.
    if (!png) throw DecodeError("out of memory");
    png_infop info = png_create_info_struct(png);
    Raster& r = out.raster;
    // Set before the jump target and only read after it: volatile.
    volatile int stage = 0;  // 0 header, 1 sized, 2 rows, 3 done
    // Marks the size refusal, so the jump branch throws CheckDimensions' not-damaged error rather
    // than the message text.
    volatile bool tooLarge = false;
    // Before the rows start (stage 0 or 1), or for a strict caller, this throws. Once rows have
    // begun, a lenient caller keeps what was read. The result is partial unless the error came
    // after the last row (stage 3, in png_read_end), and in that case no EXIF is read.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (tooLarge) CheckDimensions(r.width, r.height);
        if (stage < 2 || !lenient) throw DecodeError(message.text);
        out.info.partial = stage < 3;
        return;
    }
    // `info` is checked only now, so its failure goes through the jump branch, which destroys
    // `png`.
    if (!info) png_error(png, "out of memory");
    png_set_read_fn(png, &source, PngReadData);
    // libpng itself refuses wider or taller images during png_read_info.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_benign_errors(png, 1);  // an odd ancillary chunk is dropped, not fatal
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    r.width = static_cast<int32_t>(w);
    r.height = static_cast<int32_t>(h);
    // Example: 20000 × 20000 = 400000000 exceeds 2^28 = 268435456 and is refused, although each
    // side is under kMaxSide.
    if (int64_t{w} * int64_t{h} > kMaxPixels) {
        tooLarge = true;
        png_error(png, "too large");
    }
    // A tRNS chunk also counts as alpha, since it is expanded into an alpha channel below.
    out.info.grey = (type & PNG_COLOR_MASK_COLOR) == 0;
    out.info.alpha =
        (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // 16-bit samples are scaled to 8 bits, and `reduced` records the loss.
    if (depth == 16) {
        png_set_scale_16(png);
        out.info.reduced = true;
    }
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (out.info.grey && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    // Turns RGB into the raster's BGR order, with alpha staying last.
    if (!out.info.grey) png_set_bgr(png);
    // For Adam7 interlacing this returns 7, and every row is read once per pass. libpng merges
    // each pass into the row already in the buffer.
    const int passes = png_set_interlace_handling(png);
    // After this, the channel count and rowbytes describe the transformed 8-bit output.
    png_read_update_info(png, info);
    r.channels = png_get_channels(png, info);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileSize = 0;
    bool failed = false;
    try {
        if (png_get_iCCP(png, info, &name, &compression, &profile, &profileSize) && profile)
            out.info.icc.assign(profile, profile + profileSize);
        r.pixels.assign(r.RowBytes() * static_cast<size_t>(r.height), 0);
    } catch (...) {
        failed = true;
    }
    // The rowbytes check keeps the layout the row loop relies on: each transformed row must be
    // exactly width × channels bytes.
    if (failed || png_get_rowbytes(png, info) != r.RowBytes()) png_error(png, "out of memory");
    stage = 2;
    // Progress spans all passes. In pass 3 of 7 at row 0 of 100 it reports 300 × 100 / 700 = 42.
    const int64_t total = int64_t{passes} * r.height;
    for (int pass = 0; pass < passes; ++pass)
        for (int32_t y = 0; y < r.height; ++y) {
            png_read_row(png, r.pixels.data() + r.RowBytes() * static_cast<size_t>(y), nullptr);
            if (progress && (y & 63) == 0)
                progress(static_cast<int32_t>((int64_t{pass} * r.height + y) * 100 / total));
        }
    stage = 3;
    // Reads the chunks after the image data, where eXIf may also be found.
    png_read_end(png, info);
    png_bytep exif = nullptr;
    png_uint_32 exifSize = 0;
    // A failed copy is ignored, and the image is kept without EXIF.
    if (png_get_eXIf_1(png, info, &exifSize, &exif) && exif) {
        try {
            out.info.exif.assign(exif, exif + exifSize);
        } catch (...) {
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
}

std::vector<uint8_t> EncodePng(const Raster& r, const EncodeMeta& m, const Progress& progress) {
    std::vector<uint8_t> out;
    PngMessage message{};
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, PngError, PngWarning);
    if (!png) throw std::runtime_error("out of memory");
    png_infop info = png_create_info_struct(png);
    // Encoding errors destroy the write structs and surface as std::runtime_error with the stored
    // text.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error(message.text);
    }
    if (!info) png_error(png, "out of memory");
    png_set_write_fn(png, &out, PngWriteData, PngFlush);
    png_set_benign_errors(png, 1);
    // Indexed by channel count 1 to 4. Index 0 is unused.
    static const int kTypes[5] = {0, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA,
                                  PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};
    png_set_IHDR(png, info, static_cast<png_uint_32>(r.width), static_cast<png_uint_32>(r.height),
                 8, kTypes[r.channels], PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!m.icc.empty())
        png_set_iCCP(png, info, "ICC Profile", PNG_COMPRESSION_TYPE_BASE, m.icc.data(),
                     static_cast<png_uint_32>(m.icc.size()));
    if (!m.exif.empty() && m.exif.size() < 0x7fffffff)
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(m.exif.size()),
                       const_cast<png_bytep>(m.exif.data()));
    png_write_info(png, info);
    // Set after png_write_info, so it only affects the rows: libpng takes BGR or BGRA input and
    // writes RGB order.
    if (r.channels >= 3) png_set_bgr(png);
    for (int32_t y = 0; y < r.height; ++y) {
        png_write_row(png, r.pixels.data() + r.RowBytes() * static_cast<size_t>(y));
        if (progress && (y & 63) == 0)
            progress(static_cast<int32_t>(int64_t{y} * 100 / r.height));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // `out` was filled by PngWriteData through the write callback.
    return out;
}

}  // namespace kivrel::io::detail
