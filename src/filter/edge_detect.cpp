// Edge detection and sharpening: whole N x N window sums compared with the
// window's centre pixel, in 32-bit integers that wrap on overflow (held in
// 16 bits where they provably stay below 2^16, which gives the same values).
//
// The window sums come from the sliding-window engine shared with the box
// blur (sliding_window.h): every sum is taken over the pixels as they were
// before the filter started writing, and the centre pixel of an output
// position is read just before it is written.

#include <kivrel/filter.h>
#include <kivrel/whole_image.h>

#include <algorithm>
#include <cstddef>

#include "core/parallel.h"
#include "filter/exact_division.h"
#include "filter/sliding_window.h"
#include "filter/window.h"
#include "filter/window_values.h"
#include "frame/frame.h"

namespace kivrel {

using filter::BoxArea;
using frame::ImageView;
using frame::SizeRule;

namespace {

// Branch-free clamp of a 32-bit value to 0..255, written so that rows of it
// vectorise.
inline uint8_t ClampLane(int32_t v) {
    v = v < 0 ? 0 : v;
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}

// clamp(S - N^2 P), over a row: `bytes` holds the centre bytes and receives
// the results. The 16-bit form serves windows whose sums and N^2 P stay
// below 2^16 (no wrap-around in 32 bits either): S - N^2 P saturated at 0
// and limited to 255 gives the same values.
struct EdgeValue {
    static constexpr bool kNarrow = true;  // has a 16-bit form
    uint32_t n2;
    void Row(uint8_t* bytes, const uint32_t* sums, std::size_t len) const {
        filter::EdgeBytes(bytes, sums, n2, len);
    }
    void Row(uint8_t* bytes, const uint16_t* sums, std::size_t len) const {
        filter::EdgeBytes(bytes, sums, n2, len);
    }
};

// v = (255 - Q) L - N^2 Q + S, divided by L unless L is 0, clamped.
struct SharpValue {
    static constexpr bool kNarrow = false;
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
    // The same bytes over a row without a division per pixel (see Divider).
    void Row(uint8_t* __restrict bytes, const uint32_t* __restrict sums, std::size_t len) const {
        const uint32_t l = static_cast<uint32_t>(level);
        const uint32_t k2 = n2;
        if (level == 0) {
            // (255 - Q) 0 - N^2 Q + S: the edge value.
            filter::EdgeBytes(bytes, sums, k2, len);
            return;
        }
        if (level == -1) {
            for (std::size_t e = 0; e < len; ++e) {
                const uint32_t q = bytes[e];
                const uint32_t v = (255u - q) * l - k2 * q + sums[e];
                bytes[e] = ClampLane(static_cast<int32_t>(0u - v));  // wraps like WrapSub
            }
            return;
        }
        const Divider div(level);
        if (!div.ok) {
            const SharpValue f = *this;
            for (std::size_t e = 0; e < len; ++e) bytes[e] = f(sums[e], bytes[e]);
        } else if (level > 0) {
            DividedRow<true>(bytes, sums, len, div);
        } else {
            DividedRow<false>(bytes, sums, len, div);
        }
    }

    // clamp(trunc(v / L)) for |L| >= 2 (and L = 1) without dividing: with
    // d = |L| and a = |v| taken in the sign that makes the quotient
    // non-negative (a = v for L > 0, a = -v modulo 2^32 for L < 0, which is
    // |v| also for v = INT32_MIN), the result is 0 when the signs of v and L
    // differ (or v is 0) and min(floor(a / d), 255) otherwise, which equals
    // floor(min(a, 256 d - 1) / d). That quotient of a dividend below 256 d
    // comes from one multiply and shift (exact_division.h) exact for c up to
    // 256 d - 1 with c m below 2^32 (one exists for d up to 256); `ok`
    // reports it, and without it the row divides.
    struct Divider {
        uint32_t cap = 0;  // 256 d - 1
        uint32_t m = 0;
        uint32_t k = 0;
        bool ok = false;
        explicit Divider(int32_t level) {
            const int64_t d = level < 0 ? -static_cast<int64_t>(level) : level;
            if (d < 1 || d > 65536) return;
            const uint64_t c = 256 * static_cast<uint64_t>(d) - 1;
            const filter::MultiplyShift f = filter::Divisor32(static_cast<uint64_t>(d), c);
            if (!f.ok) return;
            cap = static_cast<uint32_t>(c);
            m = f.m;
            k = f.k;
            ok = true;
        }
    };

    // (255 - Q) L - N^2 Q + S = 255 L - Q (L + N^2) + S modulo 2^32: one
    // product per byte.
    template <bool Positive>
    void DividedRow(uint8_t* bytes, const uint32_t* sums, std::size_t len,
                    const Divider& div) const {
        const filter::SharpDivision f{255u * static_cast<uint32_t>(level),
                                      static_cast<uint32_t>(level) + n2, div.cap, div.m, div.k,
                                      Positive};
        filter::SharpBytes(bytes, sums, f, len);
    }
};

// An edge or sharpening value on the sliding-window engine: the ring keeps
// the run sums themselves, and `value` turns rows of (window sum, centre
// byte) into the bytes written.
template <class Value>
struct SumStage {
    static constexpr bool kReadsCentre = true;
    Value value;
    template <class Row, class Col>
    static void Enter(const Row* runs, Row* slot, Col* sums, std::size_t len, bool first) {
        filter::UpdateColumnSums(sums, runs, first ? nullptr : slot, len);
        std::copy(runs, runs + len, slot);
    }
    template <class Sum>
    void Write(uint8_t* bytes, const Sum* sums, std::size_t len) const {
        value.Row(bytes, sums, len);
    }
};

// Window sums over C channels from byte offset ch0 of pixels of p bytes.
// Row sums are kept in a ring of n rows of `Row` entries; window sums in
// `Col` entries, wrapping (32 bits, or 16 bits where they cannot exceed it).
template <int C, class Row, class Col, class Value>
void WindowPassWith(const ImageView& img, int32_t p, int32_t ch0, const BoxArea& area,
                    Value value) {
    filter::SlidingWindow<C, Row, Row, Col, SumStage<Value>>(img, p, ch0, area,
                                                             SumStage<Value>{value})
        .Run();
}

// The widest window whose window sums (at most 255 n^2) and N^2 P stay below
// 2^16.
constexpr int32_t kNarrowWindow = 16;

// The widest window whose row sums (at most 255 n) fit in 16 bits.
constexpr int32_t kShortRowWindow = 257;

template <int C, class Value>
void WindowPassLanes(const ImageView& img, int32_t p, int32_t ch0, const BoxArea& area,
                     Value value) {
    if constexpr (Value::kNarrow) {
        if (area.n <= kNarrowWindow) {
            WindowPassWith<C, uint16_t, uint16_t>(img, p, ch0, area, value);
            return;
        }
    }
    if (area.n <= kShortRowWindow)
        WindowPassWith<C, uint16_t, uint32_t>(img, p, ch0, area, value);
    else
        WindowPassWith<C, uint32_t, uint32_t>(img, p, ch0, area, value);
}

// C channels from ch0; three channels of 4-byte pixels run as four lanes.
template <int C, class Value>
void WindowPass(const ImageView& img, int32_t p, int32_t ch0, const BoxArea& area, Value value) {
    if constexpr (C == 3) {
        if (p == 4) {
            WindowPassLanes<4>(img, p, ch0, area, value);
            return;
        }
    }
    WindowPassLanes<C>(img, p, ch0, area, value);
}

// The horizontal form over the three colour bytes (C = 3 lanes, or C = 4 on
// 4-byte pixels, alpha written back unchanged): pixel (u, t) of the area
// moved one column left and one row up takes clamp(R(u, t + 1) - N P(u, t)),
// R the run of row t + 1 centred on u. Row t + 1 is summed before row t is
// written and is itself written only in the next step. With run sums below
// 2^16 (Row 16 bits, n <= 257) N P stays below 2^16 too, and the 16-bit
// output form gives the 32-bit values.
template <int C, class Row>
void HorizontalPass(const ImageView& img, int32_t p, const BoxArea& area) {
    const int32_t n = area.n;
    const int32_t x0 = area.x - 1 - area.a;  // first pixel of the first run
    filter::SharedRows shared(img, static_cast<std::ptrdiff_t>(x0) * p,
                              filter::RunLine<C, Row>::Span(p, n, area.cols));
    const SumStage<EdgeValue> stage{EdgeValue{static_cast<uint32_t>(n)}};
    // Output row v is image row area.y - 1 + v and reads the runs of the row
    // below it: a band's last row reads the next band's first row.
    filter::RunInBands(
        shared, area.y - 1, area.rows, 0, 1, core::Grain(static_cast<int64_t>(area.cols) * C),
        [&](int32_t v0, int32_t v1, const filter::SharedRows& rows) {
            filter::RunLine<C, Row> lines(p, n, area.cols);
            filter::RowWriter<C> writer(p, area.cols);
            for (int32_t v = v0; v < v1; ++v) {
                const int32_t t = area.y - 1 + v;
                const Row* r = lines.Runs(rows.Row(t + 1));
                uint8_t* dst = img.Row(t) + static_cast<std::ptrdiff_t>(area.x - 1) * p;
                writer.template Write<true>(stage, dst, r);
            }
        });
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
    const bool fourLanes = call.p == 4;
    if (call.area.n <= kShortRowWindow) {
        if (fourLanes) HorizontalPass<4, uint16_t>(call.img, call.p, call.area);
        else HorizontalPass<3, uint16_t>(call.img, call.p, call.area);
    } else {
        if (fourLanes) HorizontalPass<4, uint32_t>(call.img, call.p, call.area);
        else HorizontalPass<3, uint32_t>(call.img, call.p, call.area);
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
