// The two passes of the box blur over a locked image, with the window sums
// held as integers (exact for windows up to kExactFloatWindow) or in single
// precision for wider windows.
//
// The row means are kept in a ring of N rows: the vertical window of output
// row v needs the means of image rows v - a .. v - a + N - 1, and a row enters
// the ring only after every output row above it was written, which never
// touches a row that is still to be read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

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

    void Run() {
        const int32_t n = area_.n;
        // One block: the column sums, then the ring of n rows of byte means.
        const std::size_t ringBytes = rowLen_ * static_cast<std::size_t>(n);
        const std::size_t count = rowLen_ + (ringBytes + sizeof(Sum) - 1) / sizeof(Sum);
        std::unique_ptr<Sum[]> block(new Sum[count]());
        Sum* colSums = block.get();
        uint8_t* ring = reinterpret_cast<uint8_t*>(block.get() + rowLen_);

        const int32_t firstRow = area_.y - area_.a;  // top row of the first window
        for (int32_t j = 0; j < n; ++j) {
            uint8_t* means = ring + rowLen_ * static_cast<std::size_t>(j);
            RowMeans(firstRow + j, means);
            if (!Fresh) AddRow(colSums, means);
        }
        for (int32_t v = 0; v < area_.rows; ++v) {
            if (Fresh) SumWindowAfresh(colSums, ring, v);
            WriteRow(area_.y + v, colSums);
            if (v + 1 == area_.rows) break;
            // Row firstRow + v leaves the window, row firstRow + v + n enters
            // it, in the leaving row's ring slot.
            uint8_t* slot = ring + rowLen_ * static_cast<std::size_t>(v % n);
            if (!Fresh) SubRow(colSums, slot);
            RowMeans(firstRow + v + n, slot);
            if (!Fresh) AddRow(colSums, slot);
        }
    }

private:
    // Means of the n-pixel runs of image row r starting at columns
    // area.x - a .. area.x - a + cols - 1.
    void RowMeans(int32_t r, uint8_t* out) const {
        const int32_t n = area_.n;
        const uint8_t* src =
            img_.Row(r) + static_cast<std::ptrdiff_t>(area_.x - area_.a) * p_ + ch0_;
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
        Sum s[C] = {};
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

    // Column sums of output row v from scratch: ring rows v .. v + n - 1 in
    // order (row k of the image's window rows sits in slot k % n).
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

}  // namespace kivrel::filter
