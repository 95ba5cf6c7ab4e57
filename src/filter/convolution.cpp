// Convolution with a caller kernel. Every term is added to the single-
// precision value of the running sum in double and truncated back to an
// integer, so the order of the kernel cells (columns outer, rows inner) is
// part of the result.

#include <kivrel/bitmap_functions.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "filter/window.h"
#include "frame/frame.h"

namespace kivrel {

using frame::ImageView;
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

// A cell of an integer kernel: source byte offset and weight.
struct IntCell {
    std::ptrdiff_t offset;
    int16_t weight;
};

// Adds G cells of an integer kernel to 16- or 32-bit sums of `len` values
// (or starts the sums with them). The sums are exact: the caller guarantees
// that 255 x the sum of |weights| stays below 2^15 (2^23 for 32-bit sums),
// so no partial sum wraps.
template <class Sum, int G, bool First>
void AddCells(Sum* __restrict acc, const uint8_t* base, const IntCell* cells, std::size_t len) {
    const uint8_t* __restrict s0 = base + cells[0].offset;
    const uint8_t* __restrict s1 = base + cells[G > 1 ? 1 : 0].offset;
    const uint8_t* __restrict s2 = base + cells[G > 2 ? 2 : 0].offset;
    const uint8_t* __restrict s3 = base + cells[G > 3 ? 3 : 0].offset;
    const int16_t w0 = cells[0].weight;
    const int16_t w1 = G > 1 ? cells[1].weight : int16_t{0};
    const int16_t w2 = G > 2 ? cells[2].weight : int16_t{0};
    const int16_t w3 = G > 3 ? cells[3].weight : int16_t{0};
    for (std::size_t e = 0; e < len; ++e) {
        Sum v = First ? static_cast<Sum>(s0[e] * w0) : static_cast<Sum>(acc[e] + s0[e] * w0);
        if (G > 1) v = static_cast<Sum>(v + s1[e] * w1);
        if (G > 2) v = static_cast<Sum>(v + s2[e] * w2);
        if (G > 3) v = static_cast<Sum>(v + s3[e] * w3);
        acc[e] = v;
    }
}

// A cell of a fractional kernel in 16-bit fixed point: for every byte s,
// with v = (s << shift) x mul, floor(s x weight) = v >> 16 and s x weight is
// an integer exactly where the low 16 bits of v are 0.
struct FixedCell {
    std::ptrdiff_t offset;
    int16_t mul;
    int16_t shift;
};

// Finds the fixed-point form of weight w, checked on all 256 bytes, when the
// fractional part of every product s x w is 0 or at least 2^-28 away from
// an integer. Why that suffices for exact sums: with the running sum an
// integer below 2^23 in magnitude (exact in single precision) and every
// product exact in double, the double sum r' lies within 2^-30 of the true
// sum r = sum + s x w. If r is an integer, r' = r. Otherwise r' is no integer
// and has floor(r) as its floor and the sign of r, so truncating r' gives
// t = sum + floor(s x w), plus 1 where t < 0: what the 16-bit step computes.
bool MakeFixedCell(double w, FixedCell& cell) {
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

// Adds G cells of a fractional kernel, in order, to 16-bit sums (or starts
// the sums with them): per cell t = sum + floor(s x w), then + 1 where t is
// negative and s x w is not an integer, i.e. the truncation of sum + s x w.
// With no negative weight no running sum is ever negative (Positive), and
// the step is just sum + floor(s x w).
template <int G, bool First, bool Positive>
void AddFixedCells(int16_t* __restrict acc, const uint8_t* base, const FixedCell* cells,
                   std::size_t len) {
    const uint8_t* __restrict src[G];
    int16_t mul[G], shift[G];
    for (int g = 0; g < G; ++g) {
        src[g] = base + cells[g].offset;
        mul[g] = cells[g].mul;
        shift[g] = cells[g].shift;
    }
    for (std::size_t e = 0; e < len; ++e) {
        int16_t sum = First ? int16_t{0} : acc[e];
        for (int g = 0; g < G; ++g) {
            const int16_t sv = static_cast<int16_t>(src[g][e] << shift[g]);
            const int32_t v = sv * mul[g];
            const int16_t t = static_cast<int16_t>(sum + static_cast<int16_t>(v >> 16));
            if (Positive) {
                sum = t;
            } else {
                const bool frac = static_cast<int16_t>(v) != 0;
                sum = static_cast<int16_t>(t + ((t < 0) & frac));
            }
        }
        acc[e] = sum;
    }
}

template <bool Positive>
void FixedSums(int16_t* acc, const uint8_t* base, const std::vector<FixedCell>& cells,
               std::size_t len) {
    const std::size_t count = cells.size();
    for (std::size_t c = 0; c < count; c += 5) {
        const FixedCell* group = cells.data() + c;
        const std::size_t g = std::min<std::size_t>(5, count - c);
        const bool first = c == 0;
        switch (g * 2 + (first ? 1 : 0)) {
            case 2: AddFixedCells<1, false, Positive>(acc, base, group, len); break;
            case 3: AddFixedCells<1, true, Positive>(acc, base, group, len); break;
            case 4: AddFixedCells<2, false, Positive>(acc, base, group, len); break;
            case 5: AddFixedCells<2, true, Positive>(acc, base, group, len); break;
            case 6: AddFixedCells<3, false, Positive>(acc, base, group, len); break;
            case 7: AddFixedCells<3, true, Positive>(acc, base, group, len); break;
            case 8: AddFixedCells<4, false, Positive>(acc, base, group, len); break;
            case 9: AddFixedCells<4, true, Positive>(acc, base, group, len); break;
            case 10: AddFixedCells<5, false, Positive>(acc, base, group, len); break;
            default: AddFixedCells<5, true, Positive>(acc, base, group, len); break;
        }
    }
}

// Sums of an integer kernel over `len` values from `base`.
template <class Sum>
void IntegerSums(Sum* acc, const uint8_t* base, const std::vector<IntCell>& cells,
                 std::size_t len) {
    const std::size_t count = cells.size();
    if (count == 0) std::fill(acc, acc + len, Sum{0});  // every weight 0
    for (std::size_t c = 0; c < count; c += 4) {
        const IntCell* group = cells.data() + c;
        const std::size_t g = std::min<std::size_t>(4, count - c);
        const bool first = c == 0;
        switch (g * 2 + (first ? 1 : 0)) {
            case 2: AddCells<Sum, 1, false>(acc, base, group, len); break;
            case 3: AddCells<Sum, 1, true>(acc, base, group, len); break;
            case 4: AddCells<Sum, 2, false>(acc, base, group, len); break;
            case 5: AddCells<Sum, 2, true>(acc, base, group, len); break;
            case 6: AddCells<Sum, 3, false>(acc, base, group, len); break;
            case 7: AddCells<Sum, 3, true>(acc, base, group, len); break;
            case 8: AddCells<Sum, 4, false>(acc, base, group, len); break;
            default: AddCells<Sum, 4, true>(acc, base, group, len); break;
        }
    }
}

}  // namespace

int32_t FilterOperations::AppalyFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh,
                                       const float* pMatrix, float k, float bias) {
    LockSet locks;
    filter::WindowPair pair;
    if (!filter::OpenWindowPair(locks, bmpSrc, bmpDes, {true, false, false}, pair)) return 1;
    const bool anyCell = fw > 0 && fh > 0;
    if (anyCell && pMatrix == nullptr) return 1;
    const ImageView& src = *pair.src;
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
    std::vector<IntCell> intCells;
    // Fractional weights under the same bound: each term through its
    // 16-bit fixed-point form where every weight has one (see MakeFixedCell).
    bool fixed = !integral && exact && bound < 32768.0;
    std::vector<FixedCell> fixedCells;
    for (const Cell& cell : cells) {
        if (!fixed) break;
        FixedCell f{cell.offset, 0, 0};
        fixed = MakeFixedCell(cell.weight, f);
        fixedCells.push_back(f);
    }
    const bool sums16 = integral || fixed;
    bool positive = true;
    for (const Cell& cell : cells) positive = positive && cell.weight > 0.0;
    // Integer weights up to 2^15 with the bound below 2^23: the same
    // argument, with 32-bit sums.
    bool integral32 = !sums16 && exact;
    for (const Cell& cell : cells)
        integral32 = integral32 && cell.weight == std::trunc(cell.weight) &&
                     std::fabs(cell.weight) <= 32767.0;
    std::vector<uint8_t> finishTable;  // finish(v) at v + intBound, when used
    // Every partial sum is an integer of magnitude at most `bound`.
    const int32_t intBound = sums16 || integral32 ? static_cast<int32_t>(bound) : 0;
    if (sums16 || integral32) {
        if (integral || integral32)
            for (const Cell& cell : cells)
                intCells.push_back({cell.offset, static_cast<int16_t>(cell.weight)});
        // Division and bias through a table of every reachable sum, when
        // the image has many more values than the table.
        const std::size_t tableSize = static_cast<std::size_t>(intBound) * 2 + 1;
        const std::size_t values =
            static_cast<std::size_t>(pair.cols) * static_cast<std::size_t>(pair.rows) * 3;
        if ((divide || shift) && tableSize <= (std::size_t{1} << 20) &&
            (sums16 ? tableSize < values : tableSize * 8 < values)) {
            finishTable.resize(tableSize);
            for (int32_t v = -intBound; v <= intBound; ++v)
                finishTable[static_cast<std::size_t>(v + intBound)] = finish(v);
        }
    }
    // Turns a run of exact integer sums (16- or 32-bit) into bytes: a plain
    // clamp when there is no division or bias, else the table or finish().
    auto finishRun = [&](const auto* sums, uint8_t* d, std::size_t len) {
        if (!divide && !shift) {
            for (std::size_t e = 0; e < len; ++e) d[e] = frame::ClampByte(sums[e]);
        } else if (!finishTable.empty()) {
            const uint8_t* table = finishTable.data() + intBound;
            for (std::size_t e = 0; e < len; ++e) d[e] = table[sums[e]];
        } else {
            for (std::size_t e = 0; e < len; ++e) d[e] = finish(sums[e]);
        }
    };
    constexpr int32_t kRunPixels = 128;
    std::array<int32_t, kRunPixels * 3> acc{};
    std::array<int16_t, kRunPixels * 3> acc16{};

    for (int32_t y = 0; y < pair.rows; ++y) {
        const uint8_t* srcRow = src.Row(y);
        uint8_t* desRow = des.Row(y);
        // Columns whose whole window lies in the image: [inner0, inner1).
        int32_t inner0 = 0, inner1 = 0;
        if (anyCell && y - reachY >= 0 && y - reachY + fh - 1 < src.height) {
            inner0 = std::min(reachX, pair.cols);
            inner1 = std::clamp(src.width - fw + 1 + reachX, inner0, pair.cols);
        }
        for (int32_t x = 0; x < pair.cols; ++x) {
            if (x == inner0 && exact) {
                for (int32_t xa = inner0; xa < inner1; xa += kRunPixels) {
                    const std::size_t len =
                        static_cast<std::size_t>(std::min(inner1 - xa, kRunPixels)) * 3;
                    const uint8_t* base = srcRow + filter::Px3(xa);
                    uint8_t* d = desRow + filter::Px3(xa);
                    if (sums16) {
                        int16_t* sums = acc16.data();
                        if (integral)
                            IntegerSums(sums, base, intCells, len);
                        else if (positive)
                            FixedSums<true>(sums, base, fixedCells, len);
                        else
                            FixedSums<false>(sums, base, fixedCells, len);
                        finishRun(sums, d, len);
                        continue;
                    }
                    if (integral32) {
                        int32_t* sums = acc.data();
                        IntegerSums(sums, base, intCells, len);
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
    return 1;
}

}  // namespace kivrel
