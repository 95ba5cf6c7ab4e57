// EXIF blocks read and rewritten with libexif.
#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <cstdlib>
#include <cstring>

#include "codecs.h"

namespace kivrel::io::detail {

namespace {

// The six-byte APP1 identifier. Load puts it in front of a block, and ExifForOutput strips it from
// libexif's output again, so the blocks kept in ImageInfo never carry it.
const unsigned char kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};

// libexif expects the block behind its APP1 header.
ExifData* Load(const std::vector<uint8_t>& exif) {
    // An empty block gives nullptr. Both callers treat that as no EXIF: orientation 1, or an empty
    // output block.
    if (exif.empty()) return nullptr;
    std::vector<unsigned char> buf(kExifHeader, kExifHeader + 6);
    buf.insert(buf.end(), exif.begin(), exif.end());
    ExifData* ed = exif_data_new();
    if (!ed) return nullptr;
    // Keep the block as the camera wrote it: no tags added or dropped.
    exif_data_unset_option(ed, EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_unset_option(ed, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // The result is returned whatever libexif made of the bytes. The caller owns one reference and
    // must release it with exif_data_unref.
    exif_data_load_data(ed, buf.data(), static_cast<unsigned int>(buf.size()));
    return ed;
}

// Writes v into the first component of a SHORT or LONG entry, in the block's own byte order.
// Entries that are missing, empty or of another format are left as they are. A SHORT keeps only
// the low 16 bits, so 70000 is stored as 4464.
void SetInteger(ExifEntry* e, ExifByteOrder order, uint32_t v) {
    if (!e || e->components < 1 || !e->data) return;
    if (e->format == EXIF_FORMAT_SHORT && e->size >= 2)
        exif_set_short(e->data, order, static_cast<ExifShort>(v));
    else if (e->format == EXIF_FORMAT_LONG && e->size >= 4)
        exif_set_long(e->data, order, v);
}

}  // namespace

// Missing EXIF, a missing or non-SHORT tag, and values outside 1..8 such as 0 or 9 all give 1,
// meaning upright.
int ExifOrientation(const std::vector<uint8_t>& exif) {
    ExifData* ed = Load(exif);
    if (!ed) return 1;
    int v = 1;
    ExifEntry* e = exif_content_get_entry(ed->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (e && e->format == EXIF_FORMAT_SHORT && e->components >= 1 && e->size >= 2)
        v = exif_get_short(e->data, exif_data_get_byte_order(ed));
    exif_data_unref(ed);
    return v >= 1 && v <= 8 ? v : 1;
}

std::vector<uint8_t> ExifForOutput(const std::vector<uint8_t>& exif, int32_t width,
                                   int32_t height) {
    ExifData* ed = Load(exif);
    if (!ed) return {};
    const ExifByteOrder order = exif_data_get_byte_order(ed);
    // The pixels are already upright. Orientation becomes 1, and the pixel dimensions take the
    // caller's width and height, so a 4000x3000 picture turned by orientation 6 is recorded as
    // 3000x4000.
    SetInteger(exif_content_get_entry(ed->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION), order, 1);
    SetInteger(exif_content_get_entry(ed->ifd[EXIF_IFD_EXIF], EXIF_TAG_PIXEL_X_DIMENSION),
               order, static_cast<uint32_t>(width));
    SetInteger(exif_content_get_entry(ed->ifd[EXIF_IFD_EXIF], EXIF_TAG_PIXEL_Y_DIMENSION),
               order, static_cast<uint32_t>(height));
    unsigned char* d = nullptr;
    unsigned int n = 0;
    exif_data_save_data(ed, &d, &n);
    exif_data_unref(ed);
    std::vector<uint8_t> out;
    // The leading identifier is cut off so the result has the same form Load takes as input.
    // Output without it is kept whole.
    if (d && n > 6 && std::memcmp(d, kExifHeader, 6) == 0)
        out.assign(d + 6, d + n);
    else if (d && n > 0)
        out.assign(d, d + n);
    std::free(d);
    return out;
}

}  // namespace kivrel::io::detail
