// Edge detection and sharpening: whole N x N window sums compared with the
// window's centre pixel, in 32-bit integers that wrap on overflow (held in
// 16 bits where they provably stay below 2^16, which gives the same values).
//
// Row sums are kept in a ring of N rows, as in the box blur: a row enters the
// ring only after every output row above it was written, and the centre pixel
// of an output position is read just before it is written, so every sum is
// taken over the pixels as they were before the filter started writing.

#include <kivrel/bitmap_functions.h>

#include <cstddef>
#include <memory>

#include "filter/box_blur_passes.h"
#include "filter/window.h"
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
// the results.
struct EdgeValue {
    static constexpr bool kNarrow = true;  // has a 16-bit form
    uint32_t n2;
    void Row(uint8_t* __restrict bytes, const uint32_t* __restrict sums, std::size_t len) const {
        const uint32_t k = n2;
        for (std::size_t e = 0; e < len; ++e)
            bytes[e] = ClampLane(static_cast<int32_t>(sums[e] - k * bytes[e]));
    }
    // For windows whose sums and N^2 P stay below 2^16 (no wrap-around in 32
    // bits either): the same values in 16-bit lanes, S - N^2 P saturated at 0
    // and limited to 255.
    void Row(uint8_t* __restrict bytes, const uint16_t* __restrict sums, std::size_t len) const {
        const auto k = static_cast<uint16_t>(n2);
        for (std::size_t e = 0; e < len; ++e) {
            const auto t = static_cast<uint16_t>(k * bytes[e]);
            const uint16_t s = sums[e];
            const auto d = static_cast<uint16_t>(s > t ? s - t : 0);
            bytes[e] = static_cast<uint8_t>(d > 255 ? 255 : d);
        }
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
            for (std::size_t e = 0; e < len; ++e) {
                const uint32_t q = bytes[e];
                bytes[e] = ClampLane(static_cast<int32_t>((255u - q) * l - k2 * q + sums[e]));
            }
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
    // comes from one multiply and shift: with m = ceil(2^k / d) and
    // m d = 2^k + e, floor(c m / 2^k) = floor(c / d) whenever c e < 2^k, as
    // c m / 2^k = c / d + c e / (d 2^k). The constructor looks for a k that
    // meets this for c up to 256 d - 1 with c m below 2^32 (one exists for d
    // up to 256); `ok` reports it, and without it the row divides.
    struct Divider {
        uint32_t cap = 0;  // 256 d - 1
        uint32_t m = 0;
        uint32_t k = 0;
        bool ok = false;
        explicit Divider(int32_t level) {
            const int64_t d = level < 0 ? -static_cast<int64_t>(level) : level;
            if (d < 1 || d > 65536) return;
            const uint64_t c = 256 * static_cast<uint64_t>(d) - 1;
            for (uint32_t kk = 31; kk > 0 && !ok; --kk) {
                const uint64_t two = uint64_t{1} << kk;
                const uint64_t mm = (two + static_cast<uint64_t>(d) - 1) / static_cast<uint64_t>(d);
                const uint64_t e = mm * static_cast<uint64_t>(d) - two;
                if (c * mm < (uint64_t{1} << 32) && c * e < two) {
                    cap = static_cast<uint32_t>(c);
                    m = static_cast<uint32_t>(mm);
                    k = kk;
                    ok = true;
                }
            }
        }
    };

    // (255 - Q) L - N^2 Q + S = 255 L - Q (L + N^2) + S modulo 2^32: one
    // product per byte.
    template <bool Positive>
    void DividedRow(uint8_t* __restrict bytes, const uint32_t* __restrict sums, std::size_t len,
                    const Divider& div) const {
        const uint32_t base = 255u * static_cast<uint32_t>(level);
        const uint32_t factor = static_cast<uint32_t>(level) + n2;
        const uint32_t cap = div.cap, m = div.m, k = div.k;
        for (std::size_t e = 0; e < len; ++e) {
            const uint32_t q = bytes[e];
            const uint32_t v = base - q * factor + sums[e];
            const auto sv = static_cast<int32_t>(v);
            const uint32_t a = Positive ? v : 0u - v;
            const bool sameSign = Positive ? sv > 0 : sv < 0;
            const uint32_t c = a < cap ? a : cap;
            const uint32_t quotient = (c * m) >> k;
            bytes[e] = static_cast<uint8_t>(sameSign ? quotient : 0u);
        }
    }
};

// Row sums of the lines of an image: every row is handled as a contiguous
// line of C lanes per pixel (the three colour bytes, or the one filtered
// byte), gathered from the pixels unless they are 3-byte pixels read for
// three lanes. The sum of the n pixels from pixel i of lane k is
// P[(i + n) C + k] - P[i C + k], P the running total of the line, kept in
// `Sum` arithmetic that wraps: the difference is exact modulo 2^bits, which is
// the exact sum when it fits (16-bit totals serve windows up to 257 pixels,
// whose sums stay below 2^16) and equals the wrapped 32-bit sum otherwise.
template <int C, class Sum>
class Lines {
public:
    // Scratch for `count` pixels per line; `pixels` is what Sums may read.
    Lines(const ImageView& img, int32_t p, int32_t ch0, int32_t count, Sum* totals, uint8_t* line)
        : img_(img), p_(p), ch0_(ch0), pixels_(static_cast<std::size_t>(count)),
          totals_(totals), line_(line) {}

    static constexpr std::size_t TotalsLen(int32_t count) {
        return (static_cast<std::size_t>(count) + 1) * C;
    }

    // The line of row r from pixel x0 on: the image's own bytes or a copy.
    const uint8_t* Line(int32_t r, int32_t x0) const {
        const uint8_t* src = img_.Row(r) + static_cast<std::ptrdiff_t>(x0) * p_ + ch0_;
        if (p_ == C) return src;
        uint8_t* __restrict g = line_;
        for (std::size_t i = 0; i < pixels_; ++i, src += p_, g += C)
            for (int k = 0; k < C; ++k) g[k] = src[k];
        return line_;
    }

    // Running totals of row r from pixel x0 on; the sums of the n-pixel
    // runs from pixel i are totals[i + n] - totals[i] per lane.
    const Sum* Totals(int32_t r, int32_t x0) const {
        const uint8_t* __restrict line = Line(r, x0);
        Sum* __restrict t = totals_;
        Sum acc[C] = {};
        const std::size_t len = pixels_ * C;
        for (std::size_t i = 0; i < len; i += C)
            for (int k = 0; k < C; ++k) {
                acc[k] = static_cast<Sum>(acc[k] + line[i + k]);
                t[i + C + k] = acc[k];
            }
        return totals_;
    }

private:
    const ImageView& img_;
    int32_t p_;
    int32_t ch0_;
    std::size_t pixels_;
    Sum* totals_;  // totals_[0 .. C - 1] stay 0
    uint8_t* line_;
};

// Sums of the n-pixel runs of row r from column x0 on, into runs (rowLen
// lanes) or a scratch; `scratch` holds filter::kRunScratches line scratches
// of scratchLen = Lines::TotalsLen entries, the first of them the one `lines`
// keeps its running totals in.
template <int C, class Row>
const Row* RowRuns(const Lines<C, Row>& lines, int32_t r, int32_t x0, int32_t n,
                   std::size_t rowLen, Row* runs, Row* scratch, std::size_t scratchLen) {
    if constexpr (sizeof(Row) == sizeof(uint16_t)) {
        return filter::RunSums16<C>(lines.Line(r, x0), rowLen, n, runs, scratch, scratchLen);
    } else {
        const Row* __restrict lo = lines.Totals(r, x0);
        const Row* __restrict hi = lo + static_cast<std::size_t>(n) * C;
        Row* __restrict o = runs;
        for (std::size_t e = 0; e < rowLen; ++e) o[e] = static_cast<Row>(hi[e] - lo[e]);
        return runs;
    }
}

// Writes row v's bytes from `out` back into pixels of p bytes (C lanes from
// ch0), or nothing when `out` is the image row itself.
template <int C>
void PutBack(const uint8_t* __restrict out, uint8_t* __restrict dst, int32_t p, int32_t cols) {
    for (int32_t c = 0; c < cols; ++c, dst += p, out += C)
        for (int k = 0; k < C; ++k) dst[k] = out[k];
}

// Bytes of the kept fourth lane of 4-byte pixels, for WriteValues: 0xFF at
// every fourth entry.
inline void MarkAlpha(uint8_t* keep, std::size_t len) {
    for (std::size_t e = 3; e < len; e += 4) keep[e] = 0xFF;
}

// Writes one output row: `value` turns the row's sums and the centre bytes at
// dst (pixels of p bytes, C lanes) into the bytes written. With C = 4 (three
// colour bytes of 4-byte pixels taken as four lanes) the fourth byte of every
// pixel is written back as it was; `out` is a row of scratch.
template <int C, class Value, class Sum>
void WriteValues(const Value& value, uint8_t* dst, const Sum* sums, std::size_t rowLen, int32_t p,
                 int32_t cols, uint8_t* out, const uint8_t* keep) {
    if constexpr (C == 4) {
        const uint8_t* __restrict src = dst;
        uint8_t* __restrict o = out;
        for (std::size_t e = 0; e < rowLen; ++e) o[e] = src[e];
        value.Row(out, sums, rowLen);
        const uint8_t* __restrict k = keep;
        const uint8_t* __restrict res = out;
        uint8_t* __restrict d = dst;
        for (std::size_t e = 0; e < rowLen; ++e)
            d[e] = static_cast<uint8_t>((res[e] & ~k[e]) | (d[e] & k[e]));
    } else if (p == C) {
        value.Row(dst, sums, rowLen);
    } else {
        const uint8_t* src = dst;
        uint8_t* __restrict o = out;
        for (int32_t c = 0; c < cols; ++c, src += p, o += C)
            for (int k = 0; k < C; ++k) o[k] = src[k];
        value.Row(out, sums, rowLen);
        PutBack<C>(out, dst, p, cols);
    }
}

// Window sums over C channels from byte offset ch0 of pixels of p bytes;
// `value` turns rows of (window sum, centre byte) into the bytes written.
// Row sums are kept in a ring of n rows of `Row` entries; window sums in
// `Col` entries, wrapping (32 bits, or 16 bits where they cannot exceed it).
template <int C, class Row, class Col, class Value>
void WindowPassWith(const ImageView& img, int32_t p, int32_t ch0, const BoxArea& area,
                    Value value) {
    static_assert(sizeof(Col) >= sizeof(Row), "the block holds the wider entries first");
    const int32_t n = area.n;
    const std::size_t rowLen = static_cast<std::size_t>(area.cols) * C;
    const int32_t linePixels = area.cols + n - 1;
    const std::size_t totalsLen = Lines<C, Row>::TotalsLen(linePixels);
    const std::size_t lineLen = static_cast<std::size_t>(linePixels) * C;
    // One block: window sums, line scratches (running totals, or the
    // doubling tables of 16-bit run sums), run sums, ring of n rows, gathered
    // line and output row.
    const std::size_t bytes =
        rowLen * sizeof(Col) +
        (filter::kRunScratches * totalsLen + rowLen * (static_cast<std::size_t>(n) + 1)) *
            sizeof(Row) +
        lineLen + 2 * rowLen;
    std::unique_ptr<uint32_t[]> block(new uint32_t[(bytes + 3) / 4]());
    Col* colSums = reinterpret_cast<Col*>(block.get());
    Row* scratch = reinterpret_cast<Row*>(colSums + rowLen);
    Row* runs = scratch + filter::kRunScratches * totalsLen;
    Row* ring = runs + rowLen;
    uint8_t* line = reinterpret_cast<uint8_t*>(ring + rowLen * static_cast<std::size_t>(n));
    uint8_t* out = line + lineLen;
    uint8_t* keep = out + rowLen;
    if (C == 4) MarkAlpha(keep, rowLen);
    const Lines<C, Row> lines(img, p, ch0, linePixels, scratch, line);
    const int32_t x0 = area.x - area.a;

    auto rowRuns = [&](int32_t r) {
        return RowRuns<C, Row>(lines, r, x0, n, rowLen, runs, scratch, totalsLen);
    };

    const int32_t firstRow = area.y - area.a;
    for (int32_t j = 0; j < n; ++j) {
        Row* __restrict slot = ring + rowLen * static_cast<std::size_t>(j);
        const Row* __restrict r = rowRuns(firstRow + j);
        Col* __restrict sums = colSums;
        for (std::size_t e = 0; e < rowLen; ++e) {
            slot[e] = r[e];
            sums[e] = static_cast<Col>(sums[e] + r[e]);
        }
    }
    for (int32_t v = 0; v < area.rows; ++v) {
        uint8_t* dst = img.Row(area.y + v) + static_cast<std::ptrdiff_t>(area.x) * p + ch0;
        WriteValues<C>(value, dst, static_cast<const Col*>(colSums), rowLen, p, area.cols, out,
                       keep);
        if (v + 1 == area.rows) break;
        // Row firstRow + v leaves the window, row firstRow + v + n enters it,
        // in the leaving row's ring slot.
        Row* __restrict slot = ring + rowLen * static_cast<std::size_t>(v % n);
        const Row* __restrict r = rowRuns(firstRow + v + n);
        Col* __restrict sums = colSums;
        for (std::size_t e = 0; e < rowLen; ++e) {
            sums[e] = static_cast<Col>(sums[e] - slot[e] + r[e]);
            slot[e] = r[e];
        }
    }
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
    const std::size_t rowLen = static_cast<std::size_t>(area.cols) * C;
    const int32_t linePixels = area.cols + n - 1;
    const std::size_t totalsLen = Lines<C, Row>::TotalsLen(linePixels);
    const std::size_t lineLen = static_cast<std::size_t>(linePixels) * C;
    // One block: line scratches, run sums, gathered line and output row.
    const std::size_t bytes =
        (filter::kRunScratches * totalsLen + rowLen) * sizeof(Row) + lineLen + 2 * rowLen;
    std::unique_ptr<uint32_t[]> block(new uint32_t[(bytes + 3) / 4]());
    Row* scratch = reinterpret_cast<Row*>(block.get());
    Row* runs = scratch + filter::kRunScratches * totalsLen;
    uint8_t* line = reinterpret_cast<uint8_t*>(runs + rowLen);
    uint8_t* out = line + lineLen;
    uint8_t* keep = out + rowLen;
    if (C == 4) MarkAlpha(keep, rowLen);
    const Lines<C, Row> lines(img, p, 0, linePixels, scratch, line);
    const EdgeValue value{static_cast<uint32_t>(n)};
    for (int32_t v = 0; v < area.rows; ++v) {
        const int32_t t = area.y - 1 + v;
        const Row* r = RowRuns<C, Row>(lines, t + 1, area.x - 1 - area.a, n, rowLen, runs,
                                       scratch, totalsLen);
        uint8_t* dst = img.Row(t) + static_cast<std::ptrdiff_t>(area.x - 1) * p;
        WriteValues<C>(value, dst, r, rowLen, p, area.cols, out, keep);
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
