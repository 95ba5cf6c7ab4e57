// JPEG through libjpeg(-turbo): grey and colour, the APP1 EXIF block and the
// ICC profile in APP2 markers. Warnings about damaged or missing data make the
// file unreadable unless the caller is lenient.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "codecs.h"

namespace kivrel::io::detail {

namespace {

// Error state that libjpeg reaches through cinfo->err. `mgr` must stay the first member, because
// the handlers cast the jpeg_error_mgr pointer back to the whole struct.
struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    // Text of the fatal error. It is filled just before the longjmp and becomes the thrown
    // message.
    char message[JMSG_LENGTH_MAX];
    // Text of the first warning only. Later warnings only raise num_warnings.
    char warning[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's exit: it formats the message, then jumps to the setjmp in DecodeJpeg or
// EncodeJpeg, so the failing libjpeg call never returns.
extern "C" void JpegErrorExit(j_common_ptr cinfo) {
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Counts warnings (damaged or missing data) and keeps the first one's text.
extern "C" void JpegMessage(j_common_ptr cinfo, int level) {
    // Levels 0 and above are trace or informational messages and are ignored. Only negative levels
    // (warnings) are counted.
    if (level >= 0) return;
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    // DecodeJpeg reads this count after jpeg_finish_decompress to choose between throwing the
    // warning and marking the result partial.
    if (cinfo->err->num_warnings++ == 0) (*cinfo->err->format_message)(cinfo, errors->warning);
}

// jpeg_std_error fills in the default handlers first, so the two overrides must come after it.
void InitErrors(JpegErrors& e) {
    jpeg_std_error(&e.mgr);
    e.mgr.error_exit = JpegErrorExit;
    e.mgr.emit_message = JpegMessage;
    e.message[0] = '\0';
    e.warning[0] = '\0';
}

// One libjpeg compressor or decompressor with its error handler: libjpeg's
// errors jump back to the setjmp on `errors.jump`, and whatever libjpeg
// allocated is released when the object goes out of scope, on every path.
template <class Info>
class JpegCodec {
public:
    // cinfo.err has to point at the handler before jpeg_create_* runs, since creation can already
    // report errors.
    JpegCodec() {
        cinfo.err = &errors.mgr;
        InitErrors(errors);
    }
    ~JpegCodec() { jpeg_destroy(reinterpret_cast<j_common_ptr>(&cinfo)); }  // no-op before create
    JpegCodec(const JpegCodec&) = delete;
    JpegCodec& operator=(const JpegCodec&) = delete;

    Info cinfo{};
    JpegErrors errors;
};
using JpegDecoder = JpegCodec<jpeg_decompress_struct>;
using JpegEncoder = JpegCodec<jpeg_compress_struct>;

const unsigned char kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};

}  // namespace

void DecodeJpeg(std::span<const uint8_t> data, bool lenient, const Progress& progress,
                Decoded& out) {
    JpegDecoder decoder;
    jpeg_decompress_struct& cinfo = decoder.cinfo;
    Raster& r = out.raster;
    // Set after the setjmp, so it is volatile. The failure is only recorded here and thrown
    // further down, so that the ICC buffer is freed first.
    volatile int failure = 0;  // 1 too large, 2 colour layout, 3 memory
    // Every libjpeg error from here on lands here with errors.message filled and becomes a
    // damaged-file DecodeError. The decoder's destructor then releases libjpeg's memory.
    if (setjmp(decoder.errors.jump)) throw DecodeError(decoder.errors.message);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    // Keeps the APP1 and APP2 markers whole, up to 0xFFFF bytes each, so the EXIF block and the
    // ICC profile can be read once the header is in.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    r.width = static_cast<int32_t>(cinfo.image_width);
    r.height = static_cast<int32_t>(cinfo.image_height);
    // The product is taken in 64 bits because 65535 × 65535 does not fit in 32.
    if (int64_t{r.width} * r.height > kMaxPixels || r.width > kMaxSide || r.height > kMaxSide)
        failure = 1;
    else if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK)
        failure = 2;
    if (failure == 0) {
        out.info.grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
        r.channels = out.info.grey ? 1 : 3;
        cinfo.out_color_space = out.info.grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
        JOCTET* icc = nullptr;
        unsigned int iccSize = 0;
        // jpeg_read_icc_profile joins the profile from all APP2 markers into one malloc'd buffer,
        // which is freed below whether or not the copy succeeds.
        const bool haveIcc = jpeg_read_icc_profile(&cinfo, &icc, &iccSize) && icc;
        try {
            if (haveIcc) out.info.icc.assign(icc, icc + iccSize);
            // Only the first APP1 that starts with the Exif header is kept, minus those 6 bytes. A
            // marker of exactly 6 bytes has no payload and is skipped.
            for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
                if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 &&
                    std::memcmp(m->data, kExifHeader, 6) == 0 && out.info.exif.empty())
                    out.info.exif.assign(m->data + 6, m->data + m->data_length);
            // Zero-filled, so rows the decoder never reaches stay zero.
            r.pixels.assign(r.RowBytes() * static_cast<size_t>(r.height), 0);
        } catch (...) {
            failure = 3;
        }
        std::free(icc);
    }
    if (failure != 0) {
        // For code 1, CheckDimensions throws the size error. Codes 2 and 3 fall through to their
        // own throws.
        if (failure == 1) CheckDimensions(r.width, r.height);
        if (failure == 2) throw DecodeError("CMYK JPEG images are not supported", false);
        throw DecodeError("out of memory");
    }
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Rows go straight into the raster at output_scanline × RowBytes, one scanline per call.
        JSAMPROW row = r.pixels.data() + static_cast<size_t>(cinfo.output_scanline) * r.RowBytes();
        jpeg_read_scanlines(&cinfo, &row, 1);
        // Progress fires every 64 rows. At scanline 640 of 1000 it reports 64.
        if (progress && (cinfo.output_scanline & 63) == 0)
            progress(static_cast<int32_t>(int64_t{cinfo.output_scanline} * 100 / r.height));
    }
    jpeg_finish_decompress(&cinfo);
    // Warnings do not stop decoding. A strict caller gets the first warning's text as the error.
    if (decoder.errors.mgr.num_warnings > 0) {
        if (!lenient) throw DecodeError(decoder.errors.warning);
        out.info.partial = true;
    }
}

std::vector<uint8_t> EncodeJpeg(const Raster& r, int quality, const EncodeMeta& m,
                                const Progress& progress) {
    // libjpeg's output buffer (malloc'd by libjpeg, ours to free), declared
    // before the encoder so that it is freed after it.
    struct Buffer {
        unsigned char* data = nullptr;
        ~Buffer() { std::free(data); }
    } buffer;
    unsigned long size = 0;
    JpegEncoder encoder;
    jpeg_compress_struct& cinfo = encoder.cinfo;
    // Encoding errors become std::runtime_error carrying libjpeg's message, not DecodeError.
    if (setjmp(encoder.errors.jump)) throw std::runtime_error(encoder.errors.message);
    jpeg_create_compress(&cinfo);
    // jpeg_mem_dest allocates and grows buffer.data itself. `size` holds the written length after
    // jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer.data, &size);
    cinfo.image_width = static_cast<JDIMENSION>(r.width);
    cinfo.image_height = static_cast<JDIMENSION>(r.height);
    cinfo.input_components = r.channels;
    // Channel counts map to libjpeg's extended BGR layouts. With 4 channels the fourth byte of
    // each pixel is skipped (BGRX).
    cinfo.in_color_space = r.channels == 1   ? JCS_GRAYSCALE
                           : r.channels == 4 ? JCS_EXT_BGRX
                                             : JCS_EXT_BGR;
    // jpeg_set_defaults reads in_color_space, so that field must be set first. It also resets the
    // quality, hence the quality call after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Markers can only be written between jpeg_start_compress and the first scanline.
    jpeg_start_compress(&cinfo, TRUE);
    // The APP1 length field is 16 bits and counts its own 2 bytes, so the 6-byte header plus the
    // block may total at most 65533. A larger EXIF block is left out without error.
    if (!m.exif.empty() && m.exif.size() + 6 <= 65533) {
        jpeg_write_m_header(&cinfo, JPEG_APP0 + 1, static_cast<unsigned int>(m.exif.size() + 6));
        for (unsigned char c : kExifHeader) jpeg_write_m_byte(&cinfo, c);
        for (uint8_t c : m.exif) jpeg_write_m_byte(&cinfo, c);
    }
    // jpeg_write_icc_profile splits a long profile across several APP2 markers.
    if (!m.icc.empty())
        jpeg_write_icc_profile(&cinfo, m.icc.data(), static_cast<unsigned int>(m.icc.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        // The const_cast is only there because JSAMPROW is non-const; the row is input to the
        // compressor.
        JSAMPROW row = const_cast<JSAMPROW>(r.pixels.data()) +
                       static_cast<size_t>(cinfo.next_scanline) * r.RowBytes();
        jpeg_write_scanlines(&cinfo, &row, 1);
        if (progress && (cinfo.next_scanline & 63) == 0)
            progress(static_cast<int32_t>(int64_t{cinfo.next_scanline} * 100 / r.height));
    }
    jpeg_finish_compress(&cinfo);
    // Copies out of libjpeg's buffer, which Buffer frees on return.
    return std::vector<uint8_t>(buffer.data, buffer.data + size);
}

}  // namespace kivrel::io::detail
