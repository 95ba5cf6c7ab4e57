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
#include <utility>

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


// The widest window served by ShortBlur: its sums (at most 255 x 256) fit in
// 16 bits.
constexpr int32_t kShortWindow = 256;

// Nearest integer to s / n, ties to even, for every integer 0 <= s <= 255 n,
// by one multiply and a shift, so that whole rows vectorise.
//
// With u = s + n / 2 (integer halving), floor(u / n) is the rounded mean:
// for odd n no tie exists and floor((s + (n - 1) / 2) / n) rounds half up
// past (n - 1) / 2 of remainder; for even n, floor((2s + n) / 2n) is round
// half up, and s / n is a tie exactly when n divides u, where the odd
// quotient drops by one.
// floor(u / n) = (u * m) >> k with m = ceil(2^k / n): writing u = qn + r and
// m n = 2^k + e (0 <= e < n), u m / 2^k = q + r / n + u e / (n 2^k), which
// stays below q + 1 whenever u e < 2^k. The constructor takes a k that meets
// this for the largest u and keeps u m below 2^32; one exists for every n up
// to 256 (k = 24), and `ok` reports it.
// Most windows also admit an m below 2^16 for one of k = 17, 20, 22, 23,
// which turns the product into a 16-bit high-half multiply and a shift by a
// constant: floor(floor(u m / 2^16) / 2^(k - 16)) = floor(u m / 2^k), nested
// floors of divisions by powers of two composing. `post` is then k - 16
// (0 when no such m exists).
struct ShortMean {
    uint32_t n = 1;
    uint32_t half = 0;
    uint32_t m = 1;
    uint32_t k = 0;
    bool ok = false;
    int32_t post = 0;
    uint16_t n16 = 1;
    uint16_t half16 = 0;
    uint16_t m16 = 1;

    explicit ShortMean(int32_t size) {
        if (size < 1 || size > kShortWindow) return;
        n = static_cast<uint32_t>(size);
        half = n / 2;
        n16 = static_cast<uint16_t>(n);
        half16 = static_cast<uint16_t>(half);
        const uint64_t umax = 255 * uint64_t{n} + half;  // below 2^16
        for (uint32_t kk = 31; kk > 0 && !ok; --kk) {
            const uint64_t two = uint64_t{1} << kk;
            const uint64_t mm = (two + n - 1) / n;
            const uint64_t e = mm * n - two;
            if (umax * mm < (uint64_t{1} << 32) && umax * e < two) {
                m = static_cast<uint32_t>(mm);
                k = kk;
                ok = true;
            }
        }
        for (uint32_t kk : {17u, 20u, 22u, 23u}) {
            const uint64_t two = uint64_t{1} << kk;
            const uint64_t mm = (two + n - 1) / n;
            const uint64_t e = mm * n - two;
            if (post == 0 && mm < (uint64_t{1} << 16) && umax * e < two) {
                m16 = static_cast<uint16_t>(mm);
                post = static_cast<int32_t>(kk) - 16;
            }
        }
    }
    template <bool Even>
    uint8_t Mean(uint32_t s) const {
        const uint32_t u = s + half;
        uint32_t q = (u * m) >> k;
        if constexpr (Even) q -= (q & 1u) & static_cast<uint32_t>(u == q * n);
        return static_cast<uint8_t>(q);
    }
    template <bool Even, int Post>
    uint8_t Mean16(uint16_t s) const {
        const auto u = static_cast<uint16_t>(s + half16);
        // The high half narrowed first, so that it stays a 16-bit multiply.
        const auto high = static_cast<uint16_t>((static_cast<uint32_t>(u) * m16) >> 16);
        const auto q = static_cast<uint16_t>(high >> Post);
        if constexpr (!Even) return static_cast<uint8_t>(q);
        // A tie leaves no remainder; its odd quotient drops by one.
        const auto r = static_cast<uint16_t>(u - static_cast<uint16_t>(q * n16));
        const auto drop = r == 0 ? static_cast<uint16_t>(q & 1) : uint16_t{0};
        return static_cast<uint8_t>(q - drop);
    }
    // Post 0: the 32-bit form.
    template <bool Even, int Post>
    uint8_t Rounded(uint16_t s) const {
        if constexpr (Post != 0) return Mean16<Even, Post>(s);
        else return Mean<Even>(s);
    }
};

// Line scratches that RunSums16 works in, each of line length + C entries.
constexpr std::size_t kRunScratches = 5;

// Windows up to this size are summed pixel by pixel in one pass.
constexpr int32_t kDirectRuns = 5;

template <int C, int N>
void DirectRuns(const uint8_t* __restrict line, std::size_t outLen, uint16_t* __restrict out) {
    for (std::size_t e = 0; e < outLen; ++e) {
        uint16_t s = line[e];
        for (int i = 1; i < N; ++i) s = static_cast<uint16_t>(s + line[e + i * C]);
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
template <int C>
const uint16_t* RunSums16(const uint8_t* __restrict line, std::size_t outLen, int32_t n,
                          uint16_t* __restrict out, uint16_t* scratch, std::size_t scratchLen) {
    int32_t levels = 0;
    while ((n >> (levels + 1)) != 0) ++levels;
    const int32_t w = 1 << levels;
    const int32_t r = n - w;
    auto isPow2 = [](int32_t v) { return v > 0 && (v & (v - 1)) == 0; };
    auto log2 = [](int32_t v) {
        int32_t b = 0;
        while ((v >> (b + 1)) != 0) ++b;
        return b;
    };
    enum { kNone, kOne, kPow, kPowOne, kLessOne, kLessPow } form = kNone;
    if (r == 0 || r == 1) form = r == 0 ? kNone : kOne;
    else if (isPow2(r)) form = kPow;
    else if (isPow2(r - 1)) form = kPowOne;
    else if (r == w - 1) form = kLessOne;
    else if (isPow2(w - r)) form = kLessPow;
    else levels = -1;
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
        uint16_t acc[C] = {};
        for (int k = 0; k < C; ++k) totals[k] = 0;
        for (std::size_t i = 0; i < lineLen; i += C)
            for (int k = 0; k < C; ++k) {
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
    switch (form) {
    case kNone:
        return big;
    case kOne: {
        const uint8_t* __restrict x = line + wC;
        for (std::size_t e = 0; e < outLen; ++e) out[e] = static_cast<uint16_t>(big[e] + x[e]);
        break;
    }
    case kPow: {
        const uint16_t* __restrict t = table(log2(r)) + wC;
        for (std::size_t e = 0; e < outLen; ++e) out[e] = static_cast<uint16_t>(big[e] + t[e]);
        break;
    }
    case kPowOne: {
        const uint16_t* __restrict t = table(log2(r - 1)) + wC;
        const uint8_t* __restrict x = line + wC + static_cast<std::size_t>(r - 1) * C;
        for (std::size_t e = 0; e < outLen; ++e)
            out[e] = static_cast<uint16_t>(big[e] + t[e] + x[e]);
        break;
    }
    case kLessOne: {
        const uint16_t* __restrict b2 = big + rC;
        const uint8_t* __restrict x = line + rC;
        for (std::size_t e = 0; e < outLen; ++e)
            out[e] = static_cast<uint16_t>(big[e] + b2[e] - x[e]);
        break;
    }
    case kLessPow: {
        const uint16_t* __restrict b2 = big + rC;
        const uint16_t* __restrict t = table(log2(w - r)) + rC;
        for (std::size_t e = 0; e < outLen; ++e)
            out[e] = static_cast<uint16_t>(big[e] + b2[e] - t[e]);
        break;
    }
    }
    return out;
}

// The box blur with integer sums for windows up to kShortWindow, each image
// row handled as one contiguous line of C lanes per pixel (the three colour
// bytes; all four bytes of 4-byte pixels, the fourth blurred along but
// written back unchanged; or the one filtered byte), so that the loops
// vectorise. C = 4 requires 4-byte pixels. Gives the
// bytes of Blur<IntSums, C, false>: both compute every row mean and every
// output from the same exact integer sums and round them with the same rule
// (ShortMean, Post selecting its form).
//
// Row sums come from RunSums16, exact in 16 bits as they are at most
// 255 n < 2^16. The vertical sums are at most 255 n as well and also fit in
// 16 bits; they are kept as running sums down the columns.
template <int C, bool Even, int Post>
class ShortBlur {
public:
    ShortBlur(const frame::ImageView& img, int32_t p, int32_t ch0, const BoxArea& area,
              const ShortMean& mean)
        : img_(img), p_(p), ch0_(ch0), area_(area), mean_(mean),
          rowLen_(static_cast<std::size_t>(area.cols) * C),
          lineLen_(static_cast<std::size_t>(area.cols + area.n - 1) * C), scratchLen_(lineLen_ + C) {}

    void Run() {
        const int32_t n = area_.n;
        const std::size_t len = rowLen_;
        const bool direct = p_ == C;  // a lane for every byte: no copies
        // One block: line scratches, run sums, vertical sums, ring of n mean
        // rows, the gathered line, the output row and the mask of kept bytes.
        const std::size_t ringBytes = rowLen_ * static_cast<std::size_t>(n);
        const std::size_t bytes =
            (kRunScratches * scratchLen_ + 2 * rowLen_) * sizeof(uint16_t) + ringBytes +
            lineLen_ + 2 * rowLen_;
        std::unique_ptr<uint16_t[]> block(new uint16_t[(bytes + 1) / 2]());
        scratch_ = block.get();
        runs_ = scratch_ + kRunScratches * scratchLen_;
        uint16_t* colSums = runs_ + rowLen_;
        uint8_t* ring = reinterpret_cast<uint8_t*>(colSums + rowLen_);
        line_ = ring + ringBytes;
        uint8_t* out = line_ + lineLen_;
        keep_ = out + rowLen_;
        if constexpr (C == 4)
            for (std::size_t e = 3; e < len; e += 4) keep_[e] = 0xFF;

        const int32_t firstRow = area_.y - area_.a;
        for (int32_t j = 0; j < n; ++j) {
            uint8_t* __restrict slot = ring + rowLen_ * static_cast<std::size_t>(j);
            const uint16_t* __restrict runs = Runs(firstRow + j);
            uint16_t* __restrict sums = colSums;
            const ShortMean rule = mean_;  // a local copy: no aliasing doubt
            for (std::size_t e = 0; e < len; ++e) {
                const uint8_t mean = rule.template Rounded<Even, Post>(runs[e]);
                slot[e] = mean;
                sums[e] = static_cast<uint16_t>(sums[e] + mean);
            }
        }
        for (int32_t v = 0; v < area_.rows; ++v) {
            uint8_t* row = img_.Row(area_.y + v) + static_cast<std::ptrdiff_t>(area_.x) * p_ + ch0_;
            if (C == 4) {
                WriteRow(out, colSums);
                Merge(out, row);
            } else {
                WriteRow(direct ? row : out, colSums);
                if (!direct) Scatter(out, row);
            }
            if (v + 1 == area_.rows) break;
            // Row firstRow + v leaves the window, row firstRow + v + n enters
            // it, in the leaving row's ring slot.
            uint8_t* __restrict slot = ring + rowLen_ * static_cast<std::size_t>(v % n);
            const uint16_t* __restrict runs = Runs(firstRow + v + n);
            uint16_t* __restrict sums = colSums;
            const ShortMean rule = mean_;
            for (std::size_t e = 0; e < len; ++e) {
                const uint8_t mean = rule.template Rounded<Even, Post>(runs[e]);
                sums[e] = static_cast<uint16_t>(sums[e] - slot[e] + mean);
                slot[e] = mean;
            }
        }
    }

private:
    // Sums of the n-pixel runs of image row r from column area.x - a on.
    const uint16_t* Runs(int32_t r) {
        const uint8_t* src =
            img_.Row(r) + static_cast<std::ptrdiff_t>(area_.x - area_.a) * p_ + ch0_;
        const uint8_t* line = src;
        if (p_ != C) {
            uint8_t* __restrict g = line_;
            const std::size_t pixels = lineLen_ / C;
            for (std::size_t i = 0; i < pixels; ++i, src += p_, g += C)
                for (int k = 0; k < C; ++k) g[k] = src[k];
            line = line_;
        }
        return RunSums16<C>(line, rowLen_, area_.n, runs_, scratch_, scratchLen_);
    }

    void WriteRow(uint8_t* __restrict dst, const uint16_t* __restrict sums) const {
        const ShortMean rule = mean_;
        const std::size_t len = rowLen_;
        for (std::size_t e = 0; e < len; ++e) dst[e] = rule.template Rounded<Even, Post>(sums[e]);
    }

    // Four lanes of 4-byte pixels: the output row goes back with every fourth
    // (alpha) byte kept as it is.
    void Merge(const uint8_t* __restrict out, uint8_t* __restrict dst) const {
        const uint8_t* __restrict keep = keep_;
        const std::size_t len = rowLen_;
        for (std::size_t e = 0; e < len; ++e)
            dst[e] = static_cast<uint8_t>((out[e] & ~keep[e]) | (dst[e] & keep[e]));
    }

    void Scatter(const uint8_t* __restrict out, uint8_t* __restrict dst) const {
        for (int32_t c = 0; c < area_.cols; ++c, dst += p_, out += C)
            for (int k = 0; k < C; ++k) dst[k] = out[k];
    }

    const frame::ImageView& img_;
    int32_t p_;
    int32_t ch0_;
    BoxArea area_;
    const ShortMean mean_;
    std::size_t rowLen_;
    std::size_t lineLen_;
    std::size_t scratchLen_;
    uint16_t* scratch_ = nullptr;
    uint16_t* runs_ = nullptr;
    uint8_t* line_ = nullptr;
    uint8_t* keep_ = nullptr;
};

}  // namespace kivrel::filter
