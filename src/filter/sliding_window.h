// The sliding-window engine of the in-place box filters (box blur, edge and
// sharpening): run sums of image lines, a ring of N rows of per-row values,
// running column sums, lane gather and scatter, the 4-lane alpha merge, and
// the split of the output rows into bands that run in parallel.
//
// Every image row is handled as one contiguous line of C lanes per pixel
// (the three colour bytes; all four bytes of 4-byte pixels, the fourth
// carried along and written back unchanged; or the one filtered byte), so
// that the loops vectorise.
//
// Rows enter the ring in order: the window of output row v needs image rows
// v - a .. v - a + N - 1, and a row enters the ring only after every output
// row above it in the band was written, which never touches a row still to
// be read. Rows that a band reads and another band writes (the N - 1 rows
// around every band boundary) are copied before any band starts writing, so
// every band reads the pixels as they were before the filter started.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/parallel.h"
#include "filter/run_sums.h"
#include "filter/window.h"
#include "filter/window_values.h"
#include "frame/frame.h"

namespace kivrel::filter {

// Line scratches that RunSums16 works in, each of line length + C entries.
constexpr std::size_t kRunScratches = 5;

// Windows up to this size are summed pixel by pixel in one pass.
constexpr int32_t kDirectRuns = 5;

template <int C, int N>
void DirectRuns(const uint8_t* __restrict line, std::size_t outLen, uint16_t* __restrict out) {
    for (std::size_t e = 0; e < outLen; ++e) {
        uint16_t s = line[e];
        for (std::size_t i = 1; i < N; ++i) s = static_cast<uint16_t>(s + line[e + i * C]);
        out[e] = s;
    }
}

// Sums of the n-pixel runs of a line of C lanes per pixel, in 16 bits
// (exact for n <= 257: a run sums to at most 255 n < 2^16):
// sums[e] = line[e] + line[e + C] + ... + line[e + (n - 1) C] for e < outLen,
// the line holding outLen + (n - 1) C bytes. Returns the sums: `out`, or one
// of the scratches.
//
// By doubling, where n has a suitable form: with w = 2^B the largest power of
// two up to n, tables t_b (b = 1 .. B, in scratches 0 .. B - 1) hold the sums
// of 2^b-pixel runs, t_{b+1}[e] = t_b[e] + t_b[e + 2^b C], and one pass adds
// runs that tile exactly n pixels (w + r with r = n - w):
//   r = 0:              t_B
//   r = 1:              t_B[e] + line[e + wC]
//   r = 2^j:            t_B[e] + t_j[e + wC]
//   r = 2^j + 1:        t_B[e] + t_j[e + wC] + line[e + (w + 2^j) C]
//   r = w - 1:          t_B[e] + t_B[e + rC] - line[e + rC]   (runs overlap
//                       in pixel r, counted once)
//   r = w - 2^j:        t_B[e] + t_B[e + rC] - t_j[e + rC]    (overlap 2^j)
// Windows up to kDirectRuns are summed directly. Other n, and those needing
// more tables than scratches, take the running totals of the line instead:
// sums[e] = P[e + nC] - P[e] modulo 2^16, which is the exact sum as it is
// below 2^16. Every step is a plain loop over contiguous lanes; 16-bit
// arithmetic wraps, and every result is the exact sum, so the wrap of an
// intermediate subtraction cancels.
// The doubling form of an n-pixel run (see RunSums16): `levels` tables of
// 2^b-pixel runs (-1 when no form fits, for running totals instead) and the
// table the last step adds or takes away.
struct RunForm {
    enum Kind { kNone, kOne, kPow, kPowOne, kLessOne, kLessPow } kind = kNone;
    int32_t levels = -1;
    int32_t table = 0;
};

constexpr int32_t FloorLog2(int32_t v) {
    int32_t b = 0;
    while ((v >> (b + 1)) != 0) ++b;
    return b;
}

constexpr RunForm ChooseRunForm(int32_t n) {
    RunForm f;
    f.levels = FloorLog2(n);
    const int32_t w = 1 << f.levels;
    const int32_t r = n - w;
    auto isPow2 = [](int32_t v) { return v > 0 && (v & (v - 1)) == 0; };
    if (r == 0) {
        f.kind = RunForm::kNone;
    } else if (r == 1) {
        f.kind = RunForm::kOne;
    } else if (isPow2(r)) {
        f.kind = RunForm::kPow;
        f.table = FloorLog2(r);
    } else if (isPow2(r - 1)) {
        f.kind = RunForm::kPowOne;
        f.table = FloorLog2(r - 1);
    } else if (r == w - 1) {
        f.kind = RunForm::kLessOne;
    } else if (isPow2(w - r)) {
        f.kind = RunForm::kLessPow;
        f.table = FloorLog2(w - r);
    } else {
        f.levels = -1;
    }
    return f;
}

template <int C>
const uint16_t* RunSums16(const uint8_t* __restrict line, std::size_t outLen, int32_t n,
                          uint16_t* __restrict out, uint16_t* scratch, std::size_t scratchLen) {
    const RunForm form = ChooseRunForm(n);
    const int32_t levels = form.levels;
    const int32_t w = 1 << FloorLog2(n);
    const int32_t r = n - w;
    if (n <= kDirectRuns) {
        // Narrow windows: every pixel of the run added in one pass.
        switch (n) {
        case 1: DirectRuns<C, 1>(line, outLen, out); break;
        case 2: DirectRuns<C, 2>(line, outLen, out); break;
        case 3: DirectRuns<C, 3>(line, outLen, out); break;
        case 4: DirectRuns<C, 4>(line, outLen, out); break;
        default: DirectRuns<C, 5>(line, outLen, out); break;
        }
        return out;
    }
    if (levels < 1 || static_cast<std::size_t>(levels) > kRunScratches) {
        // Running totals.
        uint16_t* __restrict totals = scratch;
        const std::size_t span = static_cast<std::size_t>(n) * C;
        const std::size_t lineLen = outLen + span - C;
        uint16_t acc[static_cast<std::size_t>(C)] = {};
        for (int k = 0; k < C; ++k) totals[k] = 0;
        for (std::size_t i = 0; i < lineLen; i += C)
            for (std::size_t k = 0; k < C; ++k) {
                acc[k] = static_cast<uint16_t>(acc[k] + line[i + k]);
                totals[i + C + k] = acc[k];
            }
        const uint16_t* __restrict lo = totals;
        const uint16_t* __restrict hi = totals + span;
        for (std::size_t e = 0; e < outLen; ++e) out[e] = static_cast<uint16_t>(hi[e] - lo[e]);
        return out;
    }
    // Tables t_1 .. t_B; table b has len_b = lineLen - (2^b - 1) C lanes.
    auto table = [&](int32_t b) { return scratch + static_cast<std::size_t>(b - 1) * scratchLen; };
    std::size_t len = outLen + static_cast<std::size_t>(n - 2) * C;  // lanes of t_1
    {
        uint16_t* __restrict t = table(1);
        for (std::size_t e = 0; e < len; ++e) t[e] = static_cast<uint16_t>(line[e] + line[e + C]);
    }
    for (int32_t b = 1; b < levels; ++b) {
        const std::size_t step = (std::size_t{1} << b) * C;
        len -= step;
        const uint16_t* __restrict a = table(b);
        uint16_t* __restrict d = table(b + 1);
        for (std::size_t e = 0; e < len; ++e) d[e] = static_cast<uint16_t>(a[e] + a[e + step]);
    }
    const uint16_t* __restrict big = table(levels);
    const std::size_t wC = static_cast<std::size_t>(w) * C;
    const std::size_t rC = static_cast<std::size_t>(r) * C;
    switch (form.kind) {
    case RunForm::kNone:
        return big;
    case RunForm::kOne: {
        const uint8_t* __restrict x = line + wC;
        for (std::size_t e = 0; e < outLen; ++e) out[e] = static_cast<uint16_t>(big[e] + x[e]);
        break;
    }
    case RunForm::kPow: {
        const uint16_t* __restrict t = table(form.table) + wC;
        for (std::size_t e = 0; e < outLen; ++e) out[e] = static_cast<uint16_t>(big[e] + t[e]);
        break;
    }
    case RunForm::kPowOne: {
        const uint16_t* __restrict t = table(form.table) + wC;
        const uint8_t* __restrict x = line + wC + static_cast<std::size_t>(r - 1) * C;
        for (std::size_t e = 0; e < outLen; ++e)
            out[e] = static_cast<uint16_t>(big[e] + t[e] + x[e]);
        break;
    }
    case RunForm::kLessOne: {
        const uint16_t* __restrict b2 = big + rC;
        const uint8_t* __restrict x = line + rC;
        for (std::size_t e = 0; e < outLen; ++e)
            out[e] = static_cast<uint16_t>(big[e] + b2[e] - x[e]);
        break;
    }
    case RunForm::kLessPow: {
        const uint16_t* __restrict b2 = big + rC;
        const uint16_t* __restrict t = table(form.table) + rC;
        for (std::size_t e = 0; e < outLen; ++e)
            out[e] = static_cast<uint16_t>(big[e] + b2[e] - t[e]);
        break;
    }
    }
    return out;
}


// Sums of the n-pixel runs of one line at a time, from pixels of p bytes
// (C lanes each): 16-bit sums through RunSums16 (n <= 257), or 32-bit sums
// from running totals that wrap (the difference of two totals is the exact
// sum modulo 2^32).
template <int C, class Row>
class RunLine {
public:
    RunLine(int32_t p, int32_t n, int32_t cols)
        : p_(p), n_(n), rowLen_(static_cast<std::size_t>(cols) * C),
          lineLen_(static_cast<std::size_t>(cols + n - 1) * C), scratchLen_(lineLen_ + C),
          scratch_(kRunScratches * scratchLen_), runs_(rowLen_), line_(p == C ? 0 : lineLen_) {}

    // Bytes a line reads from its first pixel on.
    static std::size_t Span(int32_t p, int32_t n, int32_t cols) {
        return static_cast<std::size_t>(cols + n - 2) * static_cast<std::size_t>(p) + C;
    }

    // The run sums of the line whose first pixel's first lane is at `src`:
    // rowLen values, the run from pixel i at lanes i C .. i C + C - 1.
    const Row* Runs(const uint8_t* src) {
        const uint8_t* line = src;
        if (p_ != C) {
            uint8_t* __restrict g = line_.data();
            const std::size_t pixels = lineLen_ / C;
            for (std::size_t i = 0; i < pixels; ++i, src += p_, g += C)
                for (int k = 0; k < C; ++k) g[k] = src[k];
            line = line_.data();
        }
        if constexpr (sizeof(Row) == sizeof(uint16_t)) {
            return RunSums16Lanes(line, rowLen_, n_, C, runs_.data(), scratch_.data(), scratchLen_);
        } else {
            Row* __restrict t = scratch_.data();
            Row acc[static_cast<std::size_t>(C)] = {};
            for (int k = 0; k < C; ++k) t[k] = 0;
            for (std::size_t i = 0; i < lineLen_; i += C)
                for (std::size_t k = 0; k < C; ++k) {
                    acc[k] = static_cast<Row>(acc[k] + line[i + k]);
                    t[i + C + k] = acc[k];
                }
            const Row* __restrict lo = t;
            const Row* __restrict hi = t + static_cast<std::size_t>(n_) * C;
            Row* __restrict o = runs_.data();
            for (std::size_t e = 0; e < rowLen_; ++e) o[e] = static_cast<Row>(hi[e] - lo[e]);
            return runs_.data();
        }
    }

private:
    int32_t p_;
    int32_t n_;
    std::size_t rowLen_;
    std::size_t lineLen_;
    std::size_t scratchLen_;
    std::vector<Row> scratch_;
    std::vector<Row> runs_;
    std::vector<uint8_t> line_;
};

// Writes output rows of C lanes into pixels of p bytes: the stage's bytes
// for a row come from its sums (and the centre bytes, when the stage reads
// them); with C = 4 the fourth byte of every pixel is written back as it
// was.
template <int C>
class RowWriter {
public:
    RowWriter(int32_t p, int32_t cols)
        : p_(p), cols_(cols), rowLen_(static_cast<std::size_t>(cols) * C),
          out_(rowLen_), keep_(C == 4 ? rowLen_ : 0) {
        if constexpr (C == 4)
            for (std::size_t e = 3; e < rowLen_; e += 4) keep_[e] = 0xFF;
    }

    // `dst` is the first output pixel's first lane.
    template <bool ReadsCentre, class Stage, class Sum>
    void Write(const Stage& stage, uint8_t* dst, const Sum* sums) {
        uint8_t* __restrict out = out_.data();
        if constexpr (C == 4) {
            if (ReadsCentre) std::copy(dst, dst + rowLen_, out);
            stage.Write(out, sums, rowLen_);
            MergeKept(dst, out, keep_.data(), rowLen_);
        } else if (p_ == C) {
            stage.Write(dst, sums, rowLen_);
        } else {
            if (ReadsCentre) {
                const uint8_t* src = dst;
                uint8_t* o = out;
                for (int32_t c = 0; c < cols_; ++c, src += p_, o += C)
                    for (int k = 0; k < C; ++k) o[k] = src[k];
            }
            stage.Write(out, sums, rowLen_);
            const uint8_t* o = out;
            uint8_t* d = dst;
            for (int32_t c = 0; c < cols_; ++c, d += p_, o += C)
                for (int k = 0; k < C; ++k) d[k] = o[k];
        }
    }

private:
    int32_t p_;
    int32_t cols_;
    std::size_t rowLen_;
    std::vector<uint8_t> out_;
    std::vector<uint8_t> keep_;
};

// The rows an in-place filter reads, `span` bytes of each from byte
// `offset` on: the image's own rows, except those two bands share, which are
// read from copies made before any band writes.
class SharedRows {
public:
    SharedRows(const frame::ImageView& img, std::ptrdiff_t offset, std::size_t span)
        : img_(img), offset_(offset), span_(span) {}

    // Rows [r0, r1) will be copied; ranges come in increasing order and may
    // touch or overlap the one before. Every Keep comes before Copy.
    void Keep(int32_t r0, int32_t r1) {
        if (r0 >= r1) return;
        if (!ranges_.empty() && r0 <= ranges_.back().end) {
            ranges_.back().end = std::max(ranges_.back().end, r1);
            return;
        }
        ranges_.push_back({r0, r1, 0});
    }

    // Copies every kept range, the ranges in parallel when threads allow.
    void Copy() {
        if (ranges_.empty()) return;
        std::size_t rows = 0;
        for (Range& g : ranges_) {
            g.slot = rows;
            rows += static_cast<std::size_t>(g.end - g.begin);
        }
        copies_.reset(new uint8_t[rows * span_]);  // every byte is written below
        core::ParallelFor(static_cast<int32_t>(ranges_.size()), 1, [&](int32_t i0, int32_t i1) {
            for (int32_t i = i0; i < i1; ++i) {
                const Range& g = ranges_[static_cast<std::size_t>(i)];
                uint8_t* to = copies_.get() + g.slot * span_;
                for (int32_t r = g.begin; r < g.end; ++r, to += span_) {
                    const uint8_t* from = img_.Row(r) + offset_;
                    std::copy(from, from + span_, to);
                }
            }
        });
    }

    const uint8_t* Row(int32_t r) const {
        // A handful of ranges, one per band edge.
        for (const Range& g : ranges_)
            if (r >= g.begin && r < g.end)
                return copies_.get() + (g.slot + static_cast<std::size_t>(r - g.begin)) * span_;
        return img_.Row(r) + offset_;
    }

private:
    struct Range {
        int32_t begin, end;
        std::size_t slot;  // copy of row `begin`
    };
    const frame::ImageView& img_;
    std::ptrdiff_t offset_;
    std::size_t span_;
    std::vector<Range> ranges_;
    std::unique_ptr<uint8_t[]> copies_;
};

// The number of bands for `rows` rows of at least `minRows` each: one on a
// single thread, otherwise up to four per thread, so that a thread that
// falls behind holds up only a small part of the work.
inline int32_t FilterBands(int32_t rows, int32_t minRows) {
    const int32_t threads = core::ActiveThreads();
    if (threads <= 1 || rows <= 0) return 1;
    const int32_t byRows = rows / (minRows < 1 ? 1 : minRows);
    const int64_t cap = static_cast<int64_t>(threads) * 4;
    return static_cast<int32_t>(std::clamp<int64_t>(byRows, 1, cap));
}

// Each band of a sliding N-row window reads the N - 1 rows around each of
// its edges a second time (once to prime its window, once as the band above
// ends). A thread takes more than one band only while bands stay this many
// windows tall, which keeps that repeated work below about a sixteenth.
constexpr int32_t kBandWindows = 16;

// The number of bands of a sliding N-row window over `rows` rows, each band
// at least `grain` and N rows: one per thread while bands are short; more
// (up to four per thread, a multiple of the threads, so that every thread
// gets the same share) only while each band stays kBandWindows windows tall.
inline int32_t WindowBands(int32_t rows, int32_t grain, int32_t window) {
    const int32_t threads = core::ActiveThreads();
    if (threads <= 1 || rows <= 0) return 1;
    const int64_t n = std::max(window, 1);
    const int64_t byRows = rows / std::max<int64_t>(std::max(grain, 1), n);
    if (byRows <= threads) return static_cast<int32_t>(std::max<int64_t>(byRows, 1));
    const int64_t perThread =
        std::clamp<int64_t>(rows / (static_cast<int64_t>(threads) * n * kBandWindows), 1, 4);
    return static_cast<int32_t>(std::min(byRows, perThread * threads));
}

// Output rows [0, rows) in fixed bands, `reach` rows above and `below` rows
// under an output row being read with it. Copies the rows around every band
// edge (clipped to the output rows first..first + rows - 1 of the image, the
// only rows written), then calls band(v0, v1, shared) for every band, in
// parallel when threads allow. A band repeats the work of at most
// reach + below rows at each of its edges.
template <class Band>
void RunInBands(SharedRows& shared, int32_t first, int32_t rows, int32_t reach, int32_t below,
                int32_t grain, Band&& band) {
    const int32_t bands = WindowBands(rows, grain, reach + below + 1);
    for (int32_t b = 1; b < bands; ++b) {
        const int32_t vb = core::BandBegin(b, bands, rows);
        shared.Keep(std::max(first + vb - reach, first), std::min(first + vb + below, first + rows));
    }
    shared.Copy();
    const SharedRows& rowsRead = shared;
    core::ParallelFor(bands, 1, [&](int32_t b0, int32_t b1) {
        for (int32_t b = b0; b < b1; ++b)
            band(core::BandBegin(b, bands, rows), core::BandBegin(b + 1, bands, rows), rowsRead);
    });
}

// The sliding N x N window over the output rows of `area`, C lanes of
// pixels of p bytes from byte ch0. A stage says what the window keeps and
// writes:
//   void Enter(const Row* runs, Ring* slot, Col* sums, std::size_t len,
//       bool first) const: the ring's values for a row of run sums (the run
//       sums themselves, or the box blur's rounded row means) into `slot`,
//       added to the column sums; unless `first`, the values the slot held
//       before leave the column sums;
//   void Write(uint8_t* bytes, const Col* sums, std::size_t len) const: an
//       output row from the window sums (column sums of the ring values);
//       `bytes` holds the centre bytes first when kReadsCentre.
// Col arithmetic wraps; the stage picks widths in which its sums are exact
// (or wrap as its formula does).
template <int C, class Row, class Ring, class Col, class Stage>
class SlidingWindow {
public:
    SlidingWindow(const frame::ImageView& img, int32_t p, int32_t ch0, const BoxArea& area,
                  const Stage& stage)
        : img_(img), p_(p), ch0_(ch0), area_(area), stage_(stage) {}

    void Run() const {
        SharedRows shared(img_,
                          static_cast<std::ptrdiff_t>(area_.x - area_.a) * p_ + ch0_,
                          RunLine<C, Row>::Span(p_, area_.n, area_.cols));
        const int32_t grain =
            std::max(core::Grain(static_cast<int64_t>(area_.cols) * C), area_.n);
        RunInBands(shared, area_.y, area_.rows, area_.a, area_.n - 1 - area_.a, grain,
                   [&](int32_t v0, int32_t v1, const SharedRows& rows) { Band(v0, v1, rows); });
    }

private:
    void Band(int32_t v0, int32_t v1, const SharedRows& rows) const {
        const int32_t n = area_.n;
        const std::size_t len = static_cast<std::size_t>(area_.cols) * C;
        RunLine<C, Row> lines(p_, n, area_.cols);
        RowWriter<C> writer(p_, area_.cols);
        std::vector<Col> colSums(len);
        std::vector<Ring> ring(len * static_cast<std::size_t>(n));
        const int32_t firstRow = area_.y - area_.a;
        const Stage s = stage_;  // a local copy: no aliasing doubt
        for (int32_t j = 0; j < n; ++j) {
            Ring* slot = ring.data() + len * static_cast<std::size_t>(j);
            s.Enter(lines.Runs(rows.Row(firstRow + v0 + j)), slot, colSums.data(), len, true);
        }
        for (int32_t v = v0; v < v1; ++v) {
            uint8_t* dst = img_.Row(area_.y + v) + static_cast<std::ptrdiff_t>(area_.x) * p_ + ch0_;
            writer.template Write<Stage::kReadsCentre>(s, dst, colSums.data());
            if (v + 1 == v1) break;
            // Row firstRow + v leaves the window, row firstRow + v + n enters
            // it, in the leaving row's ring slot.
            Ring* slot = ring.data() + len * static_cast<std::size_t>((v - v0) % n);
            s.Enter(lines.Runs(rows.Row(firstRow + v + n)), slot, colSums.data(), len, false);
        }
    }

    const frame::ImageView& img_;
    int32_t p_;
    int32_t ch0_;
    BoxArea area_;
    Stage stage_;
};

}  // namespace kivrel::filter
