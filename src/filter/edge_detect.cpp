// Edge detection and sharpening: whole N x N window sums compared with the
// window's centre pixel, in 32-bit integers that wrap on overflow.
//
// Row sums are kept in a ring of N rows, as in the box blur: a row enters the
// ring only after every output row above it was written, and the centre pixel
// of an output position is read just before it is written, so every sum is
// taken over the pixels as they were before the filter started writing.

#include <kivrel/bitmap_functions.h>

#include <cstddef>
#include <memory>

#include "filter/window.h"
#include "frame/frame.h"

namespace kivrel {

using filter::BoxArea;
using frame::ImageView;
using frame::SizeRule;

namespace {

// Clamps a wrapped 32-bit value to 0..255.
inline uint8_t ClampWrapped(uint32_t v) { return frame::ClampByte(static_cast<int32_t>(v)); }

// clamp(S - N^2 P)
struct EdgeValue {
    uint32_t n2;
    uint8_t operator()(uint32_t s, uint8_t centre) const { return ClampWrapped(s - n2 * centre); }
};

// v = (255 - Q) L - N^2 Q + S, divided by L unless L is 0, clamped.
struct SharpValue {
    uint32_t n2;
    int32_t level;
    uint8_t operator()(uint32_t s, uint8_t q) const {
        const uint32_t v =
            static_cast<uint32_t>(255 - q) * static_cast<uint32_t>(level) - n2 * q + s;
        int32_t r = static_cast<int32_t>(v);
        if (level != 0) {
            // INT32_MIN / -1 wraps to itself instead of trapping.
            r = level == -1 ? frame::WrapSub(0, r) : r / level;
        }
        return frame::ClampByte(r);
    }
};

// Window sums over C channels from byte offset ch0 of pixels of p bytes;
// `value` turns (window sum, centre byte) into the byte written.
template <int C, class Value>
void WindowPass(const ImageView& img, int32_t p, int32_t ch0, const BoxArea& area, Value value) {
    const int32_t n = area.n;
    const std::size_t rowLen = static_cast<std::size_t>(area.cols) * C;
    std::unique_ptr<uint32_t[]> block(new uint32_t[rowLen * (static_cast<std::size_t>(n) + 1)]());
    uint32_t* colSums = block.get();
    uint32_t* ring = block.get() + rowLen;

    // Sums of the n-pixel runs of row r from columns area.x - a on.
    auto rowSums = [&](int32_t r, uint32_t* out) {
        const uint8_t* src = img.Row(r) + static_cast<std::ptrdiff_t>(area.x - area.a) * p + ch0;
        uint32_t s[C] = {};
        const uint8_t* q = src;
        for (int32_t i = 0; i < n; ++i, q += p)
            for (int k = 0; k < C; ++k) s[k] += q[k];
        for (int32_t c = 0;; ++c, src += p, q += p, out += C) {
            for (int k = 0; k < C; ++k) out[k] = s[k];
            if (c + 1 == area.cols) break;
            for (int k = 0; k < C; ++k) s[k] = s[k] - src[k] + q[k];
        }
    };

    const int32_t firstRow = area.y - area.a;
    for (int32_t j = 0; j < n; ++j) {
        uint32_t* sums = ring + rowLen * static_cast<std::size_t>(j);
        rowSums(firstRow + j, sums);
        for (std::size_t e = 0; e < rowLen; ++e) colSums[e] += sums[e];
    }
    for (int32_t v = 0; v < area.rows; ++v) {
        uint8_t* dst = img.Row(area.y + v) + static_cast<std::ptrdiff_t>(area.x) * p + ch0;
        const uint32_t* s = colSums;
        for (int32_t c = 0; c < area.cols; ++c, dst += p, s += C)
            for (int k = 0; k < C; ++k) dst[k] = value(s[k], dst[k]);
        if (v + 1 == area.rows) break;
        uint32_t* slot = ring + rowLen * static_cast<std::size_t>(v % n);
        for (std::size_t e = 0; e < rowLen; ++e) colSums[e] -= slot[e];
        rowSums(firstRow + v + n, slot);
        for (std::size_t e = 0; e < rowLen; ++e) colSums[e] += slot[e];
    }
}

// Locks the image and settles its pixel size and the interior to write; the
// interior stays empty when the rows are too short for the walk.
struct EdgeCall {
    frame::SingleImage image;
    const ImageView& img;
    int32_t p;
    BoxArea area;

    EdgeCall(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi, int32_t he, int32_t n)
        : image(bmp, SizeRule::Standard), img(image.img), p(image.p) {
        if (image.Walkable()) area = filter::MakeBoxArea(img, xin, yin, wi, he, n);
    }
    uint32_t N2() const { return static_cast<uint32_t>(area.n) * static_cast<uint32_t>(area.n); }
};

void InvertWhenAsked(Bitmap& bmp, int32_t in_line_countor) {
    if (in_line_countor == 1) WholeImageOperations().NegativeBitmap(bmp);
}

int32_t OneChannelEdges(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi, int32_t he,
                        int32_t filter_size, int32_t in_line_countor, int32_t RGBChannel) {
    InvertWhenAsked(bmp, in_line_countor);
    EdgeCall call(bmp, xin, yin, wi, he, filter_size);
    const int32_t ch = call.image.Channel(RGBChannel);
    if (!call.area.Empty()) WindowPass<1>(call.img, call.p, ch, call.area, EdgeValue{call.N2()});
    return 0;
}

}  // namespace

int32_t FilterOperations::FastEdgeDetectImage(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi,
                                              int32_t he, int32_t filter_size,
                                              int32_t in_line_countor) {
    InvertWhenAsked(bmp, in_line_countor);
    EdgeCall call(bmp, xin, yin, wi, he, filter_size < 3 ? 3 : filter_size);
    if (!call.area.Empty()) WindowPass<3>(call.img, call.p, 0, call.area, EdgeValue{call.N2()});
    return 0;
}

int32_t FilterOperations::FastEdgeDetectImage(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi,
                                              int32_t he, int32_t filter_size,
                                              int32_t in_line_countor, int32_t RGBChannel) {
    return OneChannelEdges(bmp, xin, yin, wi, he, filter_size, in_line_countor, RGBChannel);
}

int32_t FilterOperations::FastEdgeDetectImage_02042015(Bitmap& bmp, int32_t xin, int32_t yin,
                                                       int32_t wi, int32_t he,
                                                       int32_t filter_size,
                                                       int32_t in_line_countor,
                                                       int32_t RGBChannel) {
    return OneChannelEdges(bmp, xin, yin, wi, he, filter_size, in_line_countor, RGBChannel);
}

int32_t FilterOperations::FastEdgeDetectImage_Horizontal(Bitmap& bmp, int32_t xin, int32_t yin,
                                                         int32_t wi, int32_t he,
                                                         int32_t filter_size,
                                                         int32_t in_line_countor) {
    InvertWhenAsked(bmp, in_line_countor);
    EdgeCall call(bmp, xin, yin, wi, he, filter_size);
    if (call.area.Empty()) return 0;
    const BoxArea& area = call.area;
    const ImageView& img = call.img;
    const int32_t p = call.p;
    const uint32_t n = static_cast<uint32_t>(area.n);
    // Pixel (u, t), u and t one less than an output position, takes the run
    // of row t + 1 centred on u. Row t + 1 is summed before row t is written
    // and is itself written only in the next step.
    for (int32_t v = 0; v < area.rows; ++v) {
        const int32_t t = area.y - 1 + v;
        const uint8_t* below =
            img.Row(t + 1) + static_cast<std::ptrdiff_t>(area.x - 1 - area.a) * p;
        uint8_t* dst = img.Row(t) + static_cast<std::ptrdiff_t>(area.x - 1) * p;
        uint32_t s[3] = {};
        const uint8_t* q = below;
        for (int32_t i = 0; i < area.n; ++i, q += p)
            for (int k = 0; k < 3; ++k) s[k] += q[k];
        for (int32_t c = 0;; ++c, below += p, q += p, dst += p) {
            for (int k = 0; k < 3; ++k) dst[k] = ClampWrapped(s[k] - n * dst[k]);
            if (c + 1 == area.cols) break;
            for (int k = 0; k < 3; ++k) s[k] = s[k] - below[k] + q[k];
        }
    }
    return 0;
}

int32_t FilterOperations::FastSharpImage(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi,
                                         int32_t he, int32_t filter_size, int32_t SharpLevel) {
    WholeImageOperations().NegativeBitmap(bmp);
    EdgeCall call(bmp, xin, yin, wi, he, filter_size);
    if (!call.area.Empty())
        WindowPass<3>(call.img, call.p, 0, call.area, SharpValue{call.N2(), SharpLevel});
    return 0;
}

}  // namespace kivrel
