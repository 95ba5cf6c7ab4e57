// The two passes of the box blur over a locked image, with the window sums
// held as integers (exact for windows up to kExactFloatWindow) or in single
// precision for wider windows.
//
// The row means are kept in a ring of N rows: the vertical window of output
// row v needs the means of image rows v - a .. v - a + N - 1, and a row enters
// the ring only after every output row above it in its band was written,
// which never touches a row that is still to be read; the rows that bands
// share are read from copies (sliding_window.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/parallel.h"
#include "filter/exact_division.h"
#include "filter/sliding_window.h"
#include "filter/mean_rows.h"
#include "filter/window.h"
#include "frame/frame.h"

namespace kivrel::filter {

// Integer window sums. Exact while 255 x N stays below 2^24, where they match
// single-precision sums step for step.
struct IntSums {
    using Sum = int32_t;
    int32_t twoN;
    int32_t n;
    uint64_t magic;  // ceil(2^43 / 2n): t * magic >> 43 is t / 2n for every t here
    explicit IntSums(int32_t size)
        : twoN(2 * size), n(size),
          magic(((uint64_t{1} << 43) + static_cast<uint64_t>(twoN) - 1) /
                static_cast<uint64_t>(twoN)) {}
    static Sum Add(Sum s, uint8_t b) { return s + b; }
    static Sum Sub(Sum s, uint8_t b) { return s - b; }
    // Nearest integer to s / n, ties to even: floor((2s + n) / 2n), one less
    // on an exact tie that landed on an odd value. With t <= 511 n the
    // multiply-shift error t * (magic * 2n - 2^43) / 2^43 stays below 1 for
    // n up to 92747, so the quotient is exact.
    uint8_t Mean(Sum s) const {
        const int32_t t = 2 * s + n;
        int32_t q = static_cast<int32_t>((static_cast<uint64_t>(t) * magic) >> 43);
        q -= (q & 1) & static_cast<int32_t>(q * twoN == t);  // branch-free: q is data
        return static_cast<uint8_t>(q);
    }
};

// Single-precision window sums, each step evaluated in double and narrowed;
// used for windows too wide for exact integer sums.
struct FloatSums {
    using Sum = float;
    double n;
    explicit FloatSums(int32_t size) : n(static_cast<double>(static_cast<float>(size))) {}
    static Sum Add(Sum s, uint8_t b) {
        return frame::Narrow(static_cast<double>(s) + static_cast<double>(b));
    }
    static Sum Sub(Sum s, uint8_t b) {
        return frame::Narrow(static_cast<double>(s) - static_cast<double>(b));
    }
    uint8_t Mean(Sum s) const {
        return frame::LowByte(frame::RoundHalfEven(static_cast<double>(s) / n));
    }
};

// One blur call: C channels from byte offset ch0 of pixels of p bytes.
template <class Sums, int C, bool Fresh>
class Blur {
public:
    using Sum = typename Sums::Sum;

    Blur(const frame::ImageView& img, int32_t p, int32_t ch0, const BoxArea& area)
        : img_(img), p_(p), ch0_(ch0), area_(area), sums_(area.n),
          rowLen_(static_cast<std::size_t>(area.cols) * C) {}

    // Bands of output rows, in parallel when threads allow (see
    // sliding_window.h for the rows the bands share).
    void Run() const {
        const std::size_t span =
            static_cast<std::size_t>(area_.cols + area_.n - 2) * static_cast<std::size_t>(p_) + C;
        SharedRows shared(img_, static_cast<std::ptrdiff_t>(area_.x - area_.a) * p_ + ch0_, span);
        const int64_t perRow = static_cast<int64_t>(area_.cols) * C * (Fresh ? area_.n : 1);
        const int32_t grain = std::max(core::Grain(perRow), area_.n);
        RunInBands(shared, area_.y, area_.rows, area_.a, area_.n - 1 - area_.a, grain,
                   [&](int32_t v0, int32_t v1, const SharedRows& rows) { Band(v0, v1, rows); });
    }

private:
    void Band(int32_t v0, int32_t v1, const SharedRows& rows) const {
        const int32_t n = area_.n;
        std::vector<Sum> colSums(rowLen_);
        std::vector<uint8_t> ring(rowLen_ * static_cast<std::size_t>(n));
        const int32_t firstRow = area_.y - area_.a;  // top row of the first window
        for (int32_t j = 0; j < n; ++j) {
            uint8_t* means = ring.data() + rowLen_ * static_cast<std::size_t>(j);
            RowMeans(rows.Row(firstRow + v0 + j), means);
            if (!Fresh) AddRow(colSums.data(), means);
        }
        for (int32_t v = v0; v < v1; ++v) {
            if (Fresh) SumWindowAfresh(colSums.data(), ring.data(), v - v0);
            WriteRow(area_.y + v, colSums.data());
            if (v + 1 == v1) break;
            // Row firstRow + v leaves the window, row firstRow + v + n enters
            // it, in the leaving row's ring slot.
            uint8_t* slot = ring.data() + rowLen_ * static_cast<std::size_t>((v - v0) % n);
            if (!Fresh) SubRow(colSums.data(), slot);
            RowMeans(rows.Row(firstRow + v + n), slot);
            if (!Fresh) AddRow(colSums.data(), slot);
        }
    }

    // Means of the n-pixel runs of an image row starting at columns
    // area.x - a .. area.x - a + cols - 1; `src` is the first of them.
    void RowMeans(const uint8_t* src, uint8_t* out) const {
        const int32_t n = area_.n;
        if (Fresh) {
            for (int32_t c = 0; c < area_.cols; ++c, src += p_, out += C)
                for (int k = 0; k < C; ++k) {
                    Sum s = Sum();
                    const uint8_t* q = src + k;
                    for (int32_t i = 0; i < n; ++i, q += p_) s = Sums::Add(s, *q);
                    out[k] = sums_.Mean(s);
                }
            return;
        }
        Sum s[static_cast<std::size_t>(C)] = {};
        const uint8_t* q = src;
        for (int32_t i = 0; i < n; ++i, q += p_)
            for (int k = 0; k < C; ++k) s[k] = Sums::Add(s[k], q[k]);
        // q now points at the pixel entering the next window.
        for (int32_t c = 0;; ++c, src += p_, q += p_, out += C) {
            for (int k = 0; k < C; ++k) out[k] = sums_.Mean(s[k]);
            if (c + 1 == area_.cols) break;
            for (int k = 0; k < C; ++k) s[k] = Sums::Add(Sums::Sub(s[k], src[k]), q[k]);
        }
    }

    void AddRow(Sum* sums, const uint8_t* means) const {
        for (std::size_t e = 0; e < rowLen_; ++e) sums[e] = Sums::Add(sums[e], means[e]);
    }
    void SubRow(Sum* sums, const uint8_t* means) const {
        for (std::size_t e = 0; e < rowLen_; ++e) sums[e] = Sums::Sub(sums[e], means[e]);
    }

    // Column sums of the band's output row v from scratch: ring rows
    // v .. v + n - 1 of the band in order (its row k sits in slot k % n).
    void SumWindowAfresh(Sum* sums, const uint8_t* ring, int32_t v) const {
        for (std::size_t e = 0; e < rowLen_; ++e) sums[e] = Sum();
        int32_t slot = v % area_.n;
        for (int32_t j = 0; j < area_.n; ++j) {
            AddRow(sums, ring + rowLen_ * static_cast<std::size_t>(slot));
            if (++slot == area_.n) slot = 0;
        }
    }

    void WriteRow(int32_t r, const Sum* sums) const {
        uint8_t* dst = img_.Row(r) + static_cast<std::ptrdiff_t>(area_.x) * p_ + ch0_;
        for (int32_t c = 0; c < area_.cols; ++c, dst += p_, sums += C)
            for (int k = 0; k < C; ++k) dst[k] = sums_.Mean(sums[k]);
    }

    const frame::ImageView& img_;
    int32_t p_;
    int32_t ch0_;
    BoxArea area_;
    Sums sums_;
    std::size_t rowLen_;
};


// The box blur with integer sums for windows up to kShortWindow, on the
// sliding-window engine: the ring keeps the rounded row means, the column
// sums add them up (at most 255 n, so 16 bits hold them) and the output is
// their rounded mean. Gives the bytes of Blur<IntSums, C, false>: both
// compute every row mean and every output from the same exact integer sums
// and round them with the same rule (ShortMean, Post selecting its form).
template <bool Even, int Post>
struct MeanStage {
    static constexpr bool kReadsCentre = false;
    ShortMean rule;
    void Enter(const uint16_t* runs, uint8_t* slot, uint16_t* sums, std::size_t len,
               bool first) const {
        EnterMeans(runs, slot, sums, len, rule, first);
    }
    void Write(uint8_t* out, const uint16_t* sums, std::size_t len) const {
        RoundedMeans(out, sums, len, rule);
    }
};

template <int C, bool Even, int Post>
void ShortBlur(const frame::ImageView& img, int32_t p, int32_t ch0, const BoxArea& area,
               const ShortMean& mean) {
    SlidingWindow<C, uint16_t, uint8_t, uint16_t, MeanStage<Even, Post>>(
        img, p, ch0, area, MeanStage<Even, Post>{mean})
        .Run();
}

}  // namespace kivrel::filter
