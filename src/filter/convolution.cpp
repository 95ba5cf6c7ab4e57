// Convolution with a caller kernel. Every term is added to the single-
// precision value of the running sum in double and truncated back to an
// integer, so the order of the kernel cells (columns outer, rows inner) is
// part of the result.

#include <kivrel/filter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <tuple>
#include <utility>
#include <vector>

#include "core/parallel.h"
#include "filter/sliding_window.h"
#include "filter/weighted_sums.h"
#include "filter/window.h"
#include "frame/frame.h"

namespace kivrel {

using frame::ImageView;
using frame::SourceView;
using frame::LockSet;

namespace {

// A kernel cell of non-zero weight, in visiting order.
struct Cell {
    int32_t dx, dy;            // offset of its sample from the filtered pixel
    std::ptrdiff_t offset;     // the same offset in source bytes
    double weight;
};

inline int32_t AddTerm(int32_t sum, uint8_t sample, double weight) {
    return frame::TruncInt32(static_cast<double>(static_cast<float>(sum)) +
                             static_cast<double>(sample) * weight);
}

// Finds the fixed-point form of weight w, checked on all 256 bytes, when the
// fractional part of every product s x w is 0 or at least 2^-28 away from
// an integer. Why that suffices for exact sums: with the running sum an
// integer below 2^23 in magnitude (exact in single precision) and every
// product exact in double, the double sum r' lies within 2^-30 of the true
// sum r = sum + s x w. If r is an integer, r' = r. Otherwise r' is no integer
// and has floor(r) as its floor and the sign of r, so truncating r' gives
// t = sum + floor(s x w), plus 1 where t < 0: what the 16-bit step computes.
bool MakeFixedCell(double w, filter::FixedCell& cell) {
    std::array<int32_t, 256> floors{};
    std::array<bool, 256> fractional{};
    constexpr double kGap = 1.0 / 268435456.0;  // 2^-28
    for (int32_t s = 0; s < 256; ++s) {
        const double p = static_cast<double>(s) * w;  // exact: 8 x 24 bits
        const double f = std::floor(p);
        const double frac = p - f;                    // exact
        if (frac != 0.0 && (frac < kGap || frac > 1.0 - kGap)) return false;
        floors[static_cast<std::size_t>(s)] = static_cast<int32_t>(f);  // |p| < 2^15
        fractional[static_cast<std::size_t>(s)] = frac != 0.0;
    }
    for (int32_t shift = 0; shift <= 7; ++shift) {
        const double base = std::floor(std::ldexp(w, 16 - shift));
        for (const double m : {base, base + 1.0}) {
            if (!(m >= -32767.0 && m <= 32767.0)) continue;
            const int32_t mul = static_cast<int32_t>(m);
            bool fits = true;
            for (int32_t s = 0; s < 256 && fits; ++s) {
                const int32_t v = (s << shift) * mul;  // |v| < 2^31
                fits = (v >> 16) == floors[static_cast<std::size_t>(s)] &&
                       ((v & 0xFFFF) != 0) == fractional[static_cast<std::size_t>(s)];
            }
            if (fits) {
                cell.mul = static_cast<int16_t>(mul);
                cell.shift = static_cast<int16_t>(shift);
                return true;
            }
        }
    }
    return false;
}

// Groups of consecutive cells whose 16-bit sums are exact (255 x the sum of
// |weights| below 2^15); a cell too heavy for that forms a group of its own.
std::vector<uint32_t> SixteenBitGroups(const std::vector<filter::WeightedCell>& cells) {
    std::vector<uint32_t> groups;
    int64_t bound = 0;
    for (const filter::WeightedCell& c : cells) {
        const int64_t b = 255 * static_cast<int64_t>(c.weight < 0 ? -c.weight : c.weight);
        if (!groups.empty() && bound + b < 32768) {
            ++groups.back();
            bound += b;
        } else {
            groups.push_back(1);
            bound = b;
        }
    }
    return groups;
}

// Whether the bytes two images walk as 3-byte pixels share memory.
bool Overlap(const SourceView& a, const SourceView& b) {
    auto range = [](const SourceView& v) {
        const auto base = reinterpret_cast<std::uintptr_t>(v.scan0);
        const std::uintptr_t last =
            static_cast<std::uintptr_t>(static_cast<int64_t>(v.height - 1) * v.stride);
        const std::uintptr_t rowBytes = static_cast<std::uintptr_t>(v.width) * 3;
        // Rows go down or up in memory with the sign of the stride.
        const std::uintptr_t lo = v.stride >= 0 ? base : base + last;
        const std::uintptr_t hi = (v.stride >= 0 ? base + last : base) + rowBytes;
        return std::pair<std::uintptr_t, std::uintptr_t>(lo, hi);
    };
    const auto [a0, a1] = range(a);
    const auto [b0, b1] = range(b);
    return a0 < b1 && b0 < a1;
}

// ---------------------------------------------------------------------------
// Integer kernels with exact sums. When every weight is an integer and
// 255 x the sum of |weights| is at most 2^24, every partial sum of the
// visiting order is an integer of at most that size, which single and double
// precision hold exactly: the truncations change nothing and the sum of a
// pixel is the plain integer sum, in any grouping. A cell outside the image
// takes the filtered pixel c, so the sum is
//   sum over cells inside of w s  +  (sum over cells outside of w) x c,
// which the plans below compute by shorter ways than one product per cell.

// Where the weight of kernel row j, column i lies in a kernel fw wide.
inline std::size_t WeightIndex(int32_t j, int32_t fw, int32_t i) {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(fw) + static_cast<std::size_t>(i);
}

// A run of cells of one kernel row with the same non-zero weight: columns
// dx0 .. dx1 - 1 of row dy, relative to the filtered pixel.
struct KernelRun {
    int32_t dy, dx0, dx1, weight;
};

// Finds the runs of a kernel of integer weights (row j, column i at
// weights[j * fw + i]).
std::vector<KernelRun> FindRuns(const std::vector<int32_t>& weights, int32_t fw, int32_t fh,
                                int32_t reachX, int32_t reachY) {
    std::vector<KernelRun> runs;
    for (int32_t j = 0; j < fh; ++j)
        for (int32_t i = 0; i < fw;) {
            const int32_t w = weights[WeightIndex(j, fw, i)];
            int32_t e = i + 1;
            while (e < fw && weights[WeightIndex(j, fw, e)] == w) ++e;
            if (w != 0) runs.push_back({j - reachY, i - reachX, e - reachX, w});
            i = e;
        }
    return runs;
}

// Splits a kernel into integer vectors u (columns) and v (rows) with
// w(i, j) = u_i v_j, when it is such an outer product.
bool SplitOuterProduct(const std::vector<int32_t>& weights, int32_t fw, int32_t fh,
                       std::vector<int32_t>& u, std::vector<int32_t>& v) {
    auto at = [&](int32_t i, int32_t j) {
        return static_cast<int64_t>(weights[WeightIndex(j, fw, i)]);
    };
    int32_t i0 = -1, j0 = -1;
    for (int32_t j = 0; j < fh && i0 < 0; ++j)
        for (int32_t i = 0; i < fw; ++i)
            if (at(i, j) != 0) {
                i0 = i;
                j0 = j;
                break;
            }
    if (i0 < 0) return false;
    // u: row j0 divided by the greatest common divisor of its entries, so
    // that every row, a rational multiple of u, is an integer multiple.
    int64_t g = 0;
    for (int32_t i = 0; i < fw; ++i) g = std::gcd(g, at(i, j0));
    u.assign(static_cast<std::size_t>(fw), 0);
    v.assign(static_cast<std::size_t>(fh), 0);
    for (int32_t i = 0; i < fw; ++i) u[static_cast<std::size_t>(i)] = static_cast<int32_t>(at(i, j0) / g);
    const int64_t ui0 = u[static_cast<std::size_t>(i0)];
    for (int32_t j = 0; j < fh; ++j) {
        if (at(i0, j) % ui0 != 0) return false;
        v[static_cast<std::size_t>(j)] = static_cast<int32_t>(at(i0, j) / ui0);
    }
    for (int32_t j = 0; j < fh; ++j)
        for (int32_t i = 0; i < fw; ++i)
            if (static_cast<int64_t>(u[static_cast<std::size_t>(i)]) * v[static_cast<std::size_t>(j)] != at(i, j))
                return false;
    return true;
}

// Output columns [lo, hi) whose cells at offsets dxMin .. dxMax all lie in
// columns 0 .. width - 1, within [0, cols).
std::pair<int32_t, int32_t> InnerColumns(int32_t dxMin, int32_t dxMax, int32_t width,
                                         int32_t cols) {
    const int64_t lo = std::clamp<int64_t>(-static_cast<int64_t>(dxMin), 0, cols);
    const int64_t hi = std::clamp<int64_t>(static_cast<int64_t>(width) - dxMax, lo, cols);
    return {static_cast<int32_t>(lo), static_cast<int32_t>(hi)};
}

constexpr int32_t kChunkPixels = 256;

// The kernel as runs of equal weight over running totals of the source
// rows: a run's sum is the difference of two totals, so a pixel costs one
// product per run instead of one per cell. Totals wrap in 32 bits; a run's
// sum, at most 255 x its length, is their exact difference.
template <class Finish>
class RunsPlan {
public:
    RunsPlan(const SourceView& src, const ImageView& des, int32_t cols, std::vector<KernelRun> runs,
             int32_t fh, int32_t reachY, int32_t total, const Finish& finish)
        : src_(src), des_(des), cols_(cols), runs_(std::move(runs)), fh_(fh), reachY_(reachY),
          total_(total), finish_(finish) {
        int32_t dxMin = 0, dxMax = 0;
        for (const KernelRun& r : runs_) {
            dxMin = std::min(dxMin, r.dx0);
            dxMax = std::max(dxMax, r.dx1 - 1);
        }
        std::tie(inner0_, inner1_) = InnerColumns(dxMin, dxMax, src.width, cols);
    }

    void Rows(int32_t y0, int32_t y1) const {
        const int32_t width = src_.width, height = src_.height;
        const std::size_t len = (static_cast<std::size_t>(width) + 1) * 3;
        // A ring of the rows one output row reads: fh of them, or the
        // image's height when the kernel is taller.
        const int32_t slots = std::min(fh_, height);
        std::vector<uint32_t> totals(len * static_cast<std::size_t>(slots));
        auto row = [&](int32_t r) {
            return totals.data() + len * static_cast<std::size_t>(r % slots);
        };
        std::vector<int32_t> acc(static_cast<std::size_t>(kChunkPixels) * 3);
        std::vector<const KernelRun*> inside;
        int32_t next = std::max(0, y0 - reachY_);
        for (int32_t y = y0; y < y1; ++y) {
            const int32_t last = std::min(y - reachY_ + fh_ - 1, height - 1);
            for (; next <= last; ++next) Totals(src_.Row(next), width, row(next));
            // Runs whose row lies in the image, and the weight of the cells
            // of the other rows, which take the filtered pixel.
            inside.clear();
            int32_t outside = total_;
            for (const KernelRun& r : runs_)
                if (y + r.dy >= 0 && y + r.dy < height) {
                    inside.push_back(&r);
                    outside -= r.weight * (r.dx1 - r.dx0);
                }
            const uint8_t* centre = src_.Row(y);
            uint8_t* out = des_.Row(y);
            for (int32_t x = inner0_; x < inner1_; x += kChunkPixels) {
                const std::size_t n =
                    static_cast<std::size_t>(std::min(kChunkPixels, inner1_ - x)) * 3;
                int32_t* __restrict a = acc.data();
                std::fill(a, a + n, 0);
                for (const KernelRun* r : inside) {
                    const uint32_t* t = row(y + r->dy);
                    filter::AddWeightedDifferences(a, t + static_cast<std::ptrdiff_t>(x + r->dx1) * 3,
                                                   t + static_cast<std::ptrdiff_t>(x + r->dx0) * 3,
                                                   r->weight, n);
                }
                if (outside != 0) {
                    const uint8_t* __restrict c = centre + filter::Px3(x);
                    for (std::size_t e = 0; e < n; ++e) a[e] += outside * c[e];
                }
                finish_(a, out + filter::Px3(x), n);
            }
            for (int32_t x = 0; x < cols_; ++x) {
                if (x == inner0_ && inner1_ > inner0_) x = inner1_;
                if (x >= cols_) break;
                int32_t sum[3] = {0, 0, 0};
                int32_t in = 0;  // weight of the cells inside
                for (const KernelRun* r : inside) {
                    const int32_t c0 = std::clamp(x + r->dx0, 0, width);
                    const int32_t c1 = std::clamp(x + r->dx1, 0, width);
                    if (c1 <= c0) continue;
                    const uint32_t* t = row(y + r->dy);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += r->weight * static_cast<int32_t>(t[c1 * 3 + c] - t[c0 * 3 + c]);
                    in += r->weight * (c1 - c0);
                }
                const int32_t rest = total_ - in;
                const uint8_t* c = centre + filter::Px3(x);
                for (int k = 0; k < 3; ++k) sum[k] += rest * c[k];
                finish_(sum, out + filter::Px3(x), 3);
            }
        }
    }

private:
    static void Totals(const uint8_t* __restrict s, int32_t width, uint32_t* __restrict t) {
        uint32_t a0 = 0, a1 = 0, a2 = 0;
        t[0] = t[1] = t[2] = 0;
        for (int32_t x = 0; x < width; ++x, s += 3) {
            a0 += s[0];
            a1 += s[1];
            a2 += s[2];
            t[3 * x + 3] = a0;
            t[3 * x + 4] = a1;
            t[3 * x + 5] = a2;
        }
    }

    const SourceView src_;
    const ImageView& des_;
    int32_t cols_;
    std::vector<KernelRun> runs_;
    int32_t fh_;
    int32_t reachY_;
    int32_t total_;  // the sum of all weights
    const Finish& finish_;
    int32_t inner0_ = 0, inner1_ = 0;
};

// A kernel w(i, j) = u_i v_j as two passes: h = sum of u_i s along each
// source row, then the sum of v_j h down the rows. Where cells leave the
// image, the row pass covers the columns inside (and their weight Uin(x)),
// the column pass the rows inside (Vin(y)), and the filtered pixel takes
// the rest, W - Uin(x) Vin(y), W the sum of all weights. Every partial sum
// is bounded by 255 x the sum of |u_i v_j|.
template <class Finish>
class SeparablePlan {
public:
    SeparablePlan(const SourceView& src, const ImageView& des, int32_t cols,
                  const std::vector<int32_t>& u, const std::vector<int32_t>& v, int32_t reachX,
                  int32_t reachY, const Finish& finish)
        : src_(src), des_(des), cols_(cols), fh_(static_cast<int32_t>(v.size())),
          reachY_(reachY), finish_(finish), v_(v) {
        int32_t dxMin = 0, dxMax = 0;
        sumU_ = 0;
        for (std::size_t i = 0; i < u.size(); ++i) {
            if (u[i] == 0) continue;
            const int32_t dx = static_cast<int32_t>(i) - reachX;
            taps_.push_back({dx, u[i]});
            cells_.push_back({filter::Px3(dx), u[i]});
            sumU_ += u[i];
            dxMin = std::min(dxMin, dx);
            dxMax = std::max(dxMax, dx);
        }
        sumV_ = 0;
        for (int32_t w : v) sumV_ += w;
        std::tie(inner0_, inner1_) = InnerColumns(dxMin, dxMax, src.width, cols);
        groups_ = SixteenBitGroups(cells_);
        // Uin(x): the weight of the row taps inside the image.
        uIn_.assign(static_cast<std::size_t>(cols), 0);
        for (int32_t x = 0; x < cols; ++x)
            for (const Tap& t : taps_)
                if (x + t.dx >= 0 && x + t.dx < src.width) uIn_[static_cast<std::size_t>(x)] += t.w;
    }

    void Rows(int32_t y0, int32_t y1) const {
        const int32_t height = src_.height;
        const std::size_t len = static_cast<std::size_t>(cols_) * 3;
        // A ring of the rows one output row reads (see RunsPlan).
        const int32_t slots = std::min(fh_, height);
        std::vector<int32_t> ring(len * static_cast<std::size_t>(slots));
        auto row = [&](int32_t r) { return ring.data() + len * static_cast<std::size_t>(r % slots); };
        std::vector<int32_t> acc(static_cast<std::size_t>(kChunkPixels) * 3);
        int32_t next = std::max(0, y0 - reachY_);
        const int32_t total = sumU_ * sumV_;
        for (int32_t y = y0; y < y1; ++y) {
            const int32_t last = std::min(y - reachY_ + fh_ - 1, height - 1);
            for (; next <= last; ++next) RowPass(src_.Row(next), row(next));
            int32_t vIn = 0;
            for (int32_t j = 0; j < fh_; ++j) {
                const int32_t r = y - reachY_ + j;
                if (r >= 0 && r < height) vIn += v_[static_cast<std::size_t>(j)];
            }
            const uint8_t* centre = src_.Row(y);
            uint8_t* out = des_.Row(y);
            for (int32_t x = 0; x < cols_; x += kChunkPixels) {
                const int32_t pixels = std::min(kChunkPixels, cols_ - x);
                const std::size_t n = static_cast<std::size_t>(pixels) * 3;
                const std::size_t at = static_cast<std::size_t>(x) * 3;
                int32_t* __restrict a = acc.data();
                std::fill(a, a + n, 0);
                for (int32_t j = 0; j < fh_; ++j) {
                    const int32_t r = y - reachY_ + j;
                    const int32_t w = v_[static_cast<std::size_t>(j)];
                    if (r < 0 || r >= height || w == 0) continue;
                    filter::AddWeightedSums(a, row(r) + at, w, n);
                }
                // The filtered pixel for the cells outside.
                for (int32_t i = 0; i < pixels; ++i) {
                    const int32_t rest = total - uIn_[static_cast<std::size_t>(x + i)] * vIn;
                    if (rest == 0) continue;
                    const uint8_t* c = centre + filter::Px3(x + i);
                    for (int k = 0; k < 3; ++k) a[3 * i + k] += rest * c[k];
                }
                finish_(a, out + filter::Px3(x), n);
            }
        }
    }

private:
    struct Tap {
        int32_t dx, w;
    };

    // h of one source row over the output columns, the taps outside the
    // image left out.
    void RowPass(const uint8_t* s, int32_t* h) const {
        const std::size_t n = static_cast<std::size_t>(inner1_ - inner0_) * 3;
        filter::SumCells32(h + static_cast<std::size_t>(inner0_) * 3, s + filter::Px3(inner0_),
                           cells_.data(), groups_.data(), groups_.size(), n);
        for (int32_t x = 0; x < cols_; ++x) {
            if (x == inner0_ && inner1_ > inner0_) x = inner1_;
            if (x >= cols_) break;
            int32_t sum[3] = {0, 0, 0};
            for (const Tap& t : taps_) {
                const int32_t sx = x + t.dx;
                if (sx < 0 || sx >= src_.width) continue;
                for (int k = 0; k < 3; ++k) sum[k] += t.w * s[filter::Px3(sx) + k];
            }
            for (std::size_t k = 0; k < 3; ++k) h[static_cast<std::size_t>(x) * 3 + k] = sum[k];
        }
    }

    const SourceView src_;
    const ImageView& des_;
    int32_t cols_;
    int32_t fh_;
    int32_t reachY_;
    const Finish& finish_;
    std::vector<int32_t> v_;
    std::vector<Tap> taps_;
    std::vector<filter::WeightedCell> cells_;  // the taps as cells of a row
    std::vector<uint32_t> groups_;
    std::vector<int32_t> uIn_;
    int32_t sumU_ = 0, sumV_ = 0;
    int32_t inner0_ = 0, inner1_ = 0;
};

}  // namespace

int32_t FilterOperations::AppalyFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh,
                                       const float* pMatrix, float k, float bias) {
    LockSet locks;
    filter::WindowPair pair;
    if (!filter::OpenWindowPair(locks, bmpSrc, bmpDes, {true, false, false}, pair)) return 1;
    const bool anyCell = fw > 0 && fh > 0;
    if (anyCell && pMatrix == nullptr) return 1;
    const SourceView src = *pair.src;
    const ImageView& des = *pair.des;
    const int32_t reachX = fw / 2;
    const int32_t reachY = fh / 2;

    std::vector<Cell> cells;
    if (anyCell) {
        cells.reserve(static_cast<std::size_t>(fw) * static_cast<std::size_t>(fh));
        for (int32_t i = 0; i < fw; ++i)
            for (int32_t j = 0; j < fh; ++j) {
                const float w = pMatrix[static_cast<std::ptrdiff_t>(j) * fw + i];
                if (w == 0.0f) continue;
                const int32_t dx = i - reachX;
                const int32_t dy = j - reachY;
                cells.push_back({dx, dy,
                                 static_cast<std::ptrdiff_t>(dy) * src.stride + filter::Px3(dx),
                                 static_cast<double>(w)});
            }
    }
    const bool divide = k != 1.0f && k != 0.0f;
    const bool shift = bias != 0.0f;
    const double kd = static_cast<double>(k);
    const double biasd = static_cast<double>(bias);
    auto finish = [&](int32_t v) {
        if (divide) v = frame::TruncInt32(static_cast<double>(static_cast<float>(v)) / kd);
        if (shift) v = frame::TruncInt32(static_cast<double>(static_cast<float>(v)) + biasd);
        return frame::ClampByte(v);
    };

    // Truncation only moves a sum toward zero, so no partial sum exceeds
    // 255 x the sum of |weights|. Below 2^23 every partial sum is exact in
    // single precision and far inside the int32 range: each term can then be
    // added to the sum directly, for a run of pixels at a time, where the
    // whole window lies in the image.
    double bound = 0.0;
    for (const Cell& cell : cells) bound += 255.0 * std::fabs(cell.weight);
    const bool exact = anyCell && bound < 8388608.0;
    // Integer weights with 255 x the sum of |weights| below 2^15: every term
    // is an integer, so every partial sum is an integer no larger than that
    // bound, which single and double precision hold exactly; the additions
    // are exact and the truncations change nothing. The sums are then the
    // plain integer sums, in any grouping, and fit 16 bits.
    bool integral = exact && bound < 32768.0;
    for (const Cell& cell : cells) integral = integral && cell.weight == std::trunc(cell.weight);
    std::vector<filter::WeightedCell> intCells;  // cells[i] as integers
    int32_t cellTotal = 0;                        // the sum of their weights
    std::vector<uint32_t> groups;
    // Fractional weights under the same bound: each term through its
    // 16-bit fixed-point form where every weight has one (see MakeFixedCell).
    bool fixed = !integral && exact && bound < 32768.0;
    std::vector<filter::FixedCell> fixedCells;
    for (const Cell& cell : cells) {
        if (!fixed) break;
        filter::FixedCell f{cell.offset, 0, 0};
        fixed = MakeFixedCell(cell.weight, f);
        fixedCells.push_back(f);
    }
    const bool sums16 = integral || fixed;
    bool positive = true;
    for (const Cell& cell : cells) positive = positive && cell.weight > 0.0;
    // Integer weights up to 2^15 with the bound up to 2^24: every partial
    // sum is an integer of at most 2^24, which single precision still holds
    // exactly, so the same argument gives 32-bit sums.
    bool integral32 = !sums16 && anyCell && bound <= 16777216.0;
    for (const Cell& cell : cells)
        integral32 = integral32 && cell.weight == std::trunc(cell.weight) &&
                     std::fabs(cell.weight) <= 32767.0;
    std::vector<uint8_t> finishTable;  // finish(v) at v + intBound, when used
    // Every partial sum is an integer of magnitude at most `bound`.
    const int32_t intBound = sums16 || integral32 ? static_cast<int32_t>(bound) : 0;
    // A divisor that is a power of two and a whole bias run in lanes (see
    // filter::Finisher): v / divisor is then exactly v times its reciprocal,
    // and adding a whole bias to the truncated quotient is exact.
    int exponent = 0;
    const double scale = divide ? 1.0 / kd : 1.0;
    const bool powerOfTwo = !divide || (std::isfinite(kd) &&
                                        std::fabs(std::frexp(kd, &exponent)) == 0.5 &&
                                        std::fabs(scale) >= 0x1p-126 && std::fabs(scale) <= 0x1p127);
    const bool wholeBias = std::fabs(biasd) < 1073741824.0 && biasd == std::trunc(biasd);
    const bool finishInLanes = (sums16 || integral32) && powerOfTwo && wholeBias &&
                               static_cast<double>(intBound) * std::fabs(scale) <= 16777216.0;
    const filter::Finisher lanes{divide, static_cast<float>(scale), shift,
                                 wholeBias ? static_cast<int32_t>(biasd) : 0};
    if (sums16 || integral32) {
        if (integral || integral32)
            for (const Cell& cell : cells)
                intCells.push_back({cell.offset, static_cast<int32_t>(cell.weight)});
        groups = SixteenBitGroups(intCells);
        for (const filter::WeightedCell& cell : intCells) cellTotal += cell.weight;
        // Division and bias through a table of every reachable sum, when
        // the image has many more values than the table.
        const std::size_t tableSize = static_cast<std::size_t>(intBound) * 2 + 1;
        const std::size_t values =
            static_cast<std::size_t>(pair.cols) * static_cast<std::size_t>(pair.rows) * 3;
        if ((divide || shift) && !finishInLanes && tableSize <= (std::size_t{1} << 20) &&
            (sums16 ? tableSize < values : tableSize * 8 < values)) {
            finishTable.resize(tableSize);
            for (int32_t v = -intBound; v <= intBound; ++v)
                finishTable[static_cast<std::size_t>(v + intBound)] = finish(v);
        }
    }
    // Turns a run of exact integer sums (16- or 32-bit) into bytes: a plain
    // clamp when there is no division or bias, else lanes, the table or
    // finish().
    auto finishRun = [&](const auto* sums, uint8_t* d, std::size_t len) {
        if (!divide && !shift) {
            filter::ClampToBytes(d, sums, len);
        } else if (finishInLanes) {
            filter::FinishToBytes(d, sums, len, lanes);
        } else if (!finishTable.empty()) {
            const uint8_t* table = finishTable.data() + intBound;
            for (std::size_t e = 0; e < len; ++e) d[e] = table[sums[e]];
        } else {
            for (std::size_t e = 0; e < len; ++e) d[e] = finish(sums[e]);
        }
    };
    // Rows [y0, y1) cell by cell (runs of pixels at a time where the whole
    // window lies in the image and the sums are exact).
    auto directRows = [&](int32_t y0, int32_t y1) {
        constexpr int32_t kRunPixels = 128;
        std::array<int32_t, kRunPixels * 3> acc{};
        std::array<int16_t, kRunPixels * 3> acc16{};
        for (int32_t y = y0; y < y1; ++y) {
            const uint8_t* srcRow = src.Row(y);
            uint8_t* desRow = des.Row(y);
            // Columns whose whole window lies in the image: [inner0, inner1).
            int32_t inner0 = 0, inner1 = 0;
            if (anyCell && y - reachY >= 0 && y - reachY + fh - 1 < src.height) {
                inner0 = std::min(reachX, pair.cols);
                inner1 = std::clamp(src.width - fw + 1 + reachX, inner0, pair.cols);
            }
            for (int32_t x = 0; x < pair.cols; ++x) {
                if (x == inner0 && (exact || integral32)) {
                    for (int32_t xa = inner0; xa < inner1; xa += kRunPixels) {
                        const std::size_t len =
                            static_cast<std::size_t>(std::min(inner1 - xa, kRunPixels)) * 3;
                        const uint8_t* base = srcRow + filter::Px3(xa);
                        uint8_t* d = desRow + filter::Px3(xa);
                        if (sums16) {
                            int16_t* sums = acc16.data();
                            if (integral)
                                filter::SumCells16(sums, base, intCells.data(), intCells.size(),
                                                   len);
                            else
                                filter::SumFixedCells(sums, base, fixedCells.data(),
                                                      fixedCells.size(), len, positive);
                            finishRun(sums, d, len);
                            continue;
                        }
                        if (integral32) {
                            int32_t* sums = acc.data();
                            filter::SumCells32(sums, base, intCells.data(), groups.data(),
                                               groups.size(), len);
                            finishRun(sums, d, len);
                            continue;
                        }
                        std::fill(acc.begin(), acc.begin() + static_cast<std::ptrdiff_t>(len), 0);
                        for (const Cell& cell : cells) {
                            const uint8_t* s = base + cell.offset;
                            const double w = cell.weight;
                            for (std::size_t e = 0; e < len; ++e)
                                acc[e] = static_cast<int32_t>(static_cast<double>(acc[e]) +
                                                              static_cast<double>(s[e]) * w);
                        }
                        for (std::size_t e = 0; e < len; ++e) d[e] = finish(acc[e]);
                    }
                    x = inner1;
                    if (x >= pair.cols) break;
                }
                const uint8_t* centre = srcRow + filter::Px3(x);
                int32_t sum[3] = {0, 0, 0};
                if (x >= inner0 && x < inner1) {
                    for (const Cell& cell : cells) {
                        const uint8_t* s = centre + cell.offset;
                        for (int c = 0; c < 3; ++c) sum[c] = AddTerm(sum[c], s[c], cell.weight);
                    }
                } else if (integral || integral32) {
                    // Exact integer sums: the cells inside, then the filtered
                    // pixel for the weight of the others.
                    int32_t in = 0;
                    for (std::size_t i = 0; i < intCells.size(); ++i) {
                        const int32_t sx = x + cells[i].dx;
                        const int32_t sy = y + cells[i].dy;
                        if (sx < 0 || sx >= src.width || sy < 0 || sy >= src.height) continue;
                        const uint8_t* s = centre + intCells[i].offset;
                        const int32_t w = intCells[i].weight;
                        for (int c = 0; c < 3; ++c) sum[c] += w * s[c];
                        in += w;
                    }
                    for (int c = 0; c < 3; ++c) sum[c] += (cellTotal - in) * centre[c];
                } else {
                    for (const Cell& cell : cells) {
                        const int32_t sx = x + cell.dx;
                        const int32_t sy = y + cell.dy;
                        const uint8_t* s = sx >= 0 && sx < src.width && sy >= 0 && sy < src.height
                                               ? centre + cell.offset
                                               : centre;
                        for (int c = 0; c < 3; ++c) sum[c] = AddTerm(sum[c], s[c], cell.weight);
                    }
                }
                uint8_t* d = desRow + filter::Px3(x);
                for (int c = 0; c < 3; ++c) d[c] = finish(sum[c]);
            }
        }
    };

    const int32_t grain = core::Grain(static_cast<int64_t>(pair.cols) * 3);
    // Source and destination in the same memory: the rows stay in order on
    // the calling thread, cell by cell, as the bytes then depend on it.
    if (Overlap(src, des)) {
        directRows(0, pair.rows);
        return 1;
    }
    // Integer kernels: the cheapest exact plan, by measured cost per pixel
    // in units of one cell of 16-bit sums: a cell of 32-bit sums costs
    // about 2, a run (two totals, a product and a sum in 32 bits) 3, a tap
    // of the outer-product passes (32-bit products) 5.
    const bool exactInt = integral || integral32;
    if (exactInt) {
        std::vector<int32_t> weights(static_cast<std::size_t>(fw) * static_cast<std::size_t>(fh));
        int32_t total = 0;
        for (int32_t j = 0; j < fh; ++j)
            for (int32_t i = 0; i < fw; ++i) {
                const auto w = static_cast<int32_t>(pMatrix[static_cast<std::ptrdiff_t>(j) * fw + i]);
                weights[WeightIndex(j, fw, i)] = w;
                total += w;
            }
        const int64_t direct = static_cast<int64_t>(cells.size()) * (integral ? 1 : 2);
        std::vector<KernelRun> runs = FindRuns(weights, fw, fh, reachX, reachY);
        const int64_t byRuns = static_cast<int64_t>(runs.size()) * 3 + 2;
        std::vector<int32_t> u, v;
        int64_t bySeparable = INT64_MAX;
        if (SplitOuterProduct(weights, fw, fh, u, v)) {
            int64_t taps = 0;
            for (int32_t w : u) taps += w != 0;
            for (int32_t w : v) taps += w != 0;
            bySeparable = taps * 5 + 4;
        }
        const int32_t bands =
            filter::FilterBands(pair.rows, std::max(grain, 2 * static_cast<int32_t>(fh)));
        auto inBands = [&](const auto& plan) {
            core::ParallelFor(bands, 1, [&](int32_t b0, int32_t b1) {
                for (int32_t b = b0; b < b1; ++b)
                    plan.Rows(core::BandBegin(b, bands, pair.rows),
                              core::BandBegin(b + 1, bands, pair.rows));
            });
        };
        if (bySeparable < direct && bySeparable <= byRuns) {
            inBands(SeparablePlan(src, des, pair.cols, u, v, reachX, reachY, finishRun));
            return 1;
        }
        if (byRuns < direct) {
            inBands(RunsPlan(src, des, pair.cols, std::move(runs), fh, reachY, total, finishRun));
            return 1;
        }
    }
    core::ParallelFor(pair.rows, grain, directRows);
    return 1;
}

}  // namespace kivrel
