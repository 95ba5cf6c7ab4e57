// Minimum and maximum filters (grey-level erosion and dilation) over a
// window whose cells outside the image repeat the filtered pixel.
//
// The filtered pixel is itself a cell of its window, so the repeated cells
// never change the result: it is the extreme of the window's part inside the
// image. All four forms use that to work separably, first down the rows of
// the window for every column, then across the columns, with the byte
// kernels of min_max_rows; the Slow forms differ only in leaving the last
// column. Two output rows whose windows share all rows but one are done
// together. Bands of rows run in parallel: each reads only the source.

#include <kivrel/bitmap_functions.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "core/parallel.h"
#include "filter/min_max_rows.h"
#include "filter/window.h"
#include "frame/frame.h"

namespace kivrel {

using frame::ImageView;
using frame::SourceView;
using frame::LockSet;

namespace {

// The form the vectoriser turns into byte min/max.
template <bool Max>
inline uint8_t Pick(uint8_t a, uint8_t b) {
    const uint8_t r = Max ? (a < b ? b : a) : (a < b ? a : b);
    return r;
}

struct WindowSize {
    int32_t fw, fh, reachX, reachY, n;
    WindowSize(int16_t w, int16_t h)
        : fw(w), fh(h), reachX(w / 2), reachY(h / 2), n(static_cast<int32_t>(w) * h) {}
    bool HasCells() const { return fw > 0 && fh > 0; }
};

// ---- Running extremes (van Herk / Gil-Werman) for large windows.
//
// The window of element x of a line of n elements covers x - a .. x + b,
// clipped to 0 .. n - 1. Reaches beyond the line change nothing, so a and b
// are first cut to n - 1; the line is then padded with the neutral byte (0
// for a maximum, 255 for a minimum) a elements before and b after, and cut
// into blocks of L = a + b + 1 elements. Every window of L padded elements
// spans the end of one block and the start of the next: its extreme is that
// of the suffix extreme of its first element and the prefix extreme of its
// last. About three comparisons per element, whatever the window.
struct Reach {
    int32_t a, b;  // elements before and after the filtered one, each <= n - 1
    Reach(int32_t size, int32_t n)
        : a(std::min(size / 2, n - 1)), b(std::min(size - 1 - size / 2, n - 1)) {}
    int32_t Length() const { return a + b + 1; }
};

// Extremes of windows first .. first + count - 1 over a line of n elements
// of `lanes` bytes: element i starts at line(i), the result of window x goes
// to out(x). `g` and `h` hold (count + 2 L) x lanes bytes each. The blocks
// start at window `first` (any start gives the same extremes).
template <bool Max, class Line, class Out>
void RunningExtremes(Line line, int32_t n, Reach r, int32_t first, int32_t count,
                     std::size_t lanes, Out out, uint8_t* g, uint8_t* h) {
    const uint8_t neutral = Max ? 0 : 255;
    const int32_t len = r.Length();
    // Padded elements 0 .. m - 1, whole blocks.
    const int64_t used = static_cast<int64_t>(count) + len - 1;
    const int32_t m = static_cast<int32_t>((used + len - 1) / len * len);
    auto at = [lanes](uint8_t* base, int32_t j) {
        return base + static_cast<std::size_t>(j) * lanes;
    };
    // Long lines of bytes go to the vector kernel, pixels stay inline.
    auto pick = [lanes](const uint8_t* a, uint8_t* b) {
        if (lanes >= 16) {
            filter::ExtremeOfTwo(Max, a, b, b, lanes);
        } else {
            for (std::size_t e = 0; e < lanes; ++e) b[e] = Pick<Max>(a[e], b[e]);
        }
    };
    auto load = [&](int32_t j, uint8_t* to) {
        const int64_t i = static_cast<int64_t>(first) + j - r.a;
        if (i < 0 || i >= n) {
            std::memset(to, neutral, lanes);
        } else {
            std::memcpy(to, line(static_cast<int32_t>(i)), lanes);
        }
    };
    for (int32_t j = 0; j < m; ++j) {
        uint8_t* gj = at(g, j);
        load(j, gj);
        if (j % len != 0) {
            pick(at(g, j - 1), gj);
        }
    }
    for (int32_t j = m - 1; j >= 0; --j) {
        uint8_t* hj = at(h, j);
        load(j, hj);
        if (j % len != len - 1) {
            pick(at(h, j + 1), hj);
        }
    }
    for (int32_t x = 0; x < count; ++x) {
        const uint8_t* hx = at(h, x);
        const uint8_t* gx = at(g, x + len - 1);
        uint8_t* o = out(first + x);
        if (lanes >= 16) {
            filter::ExtremeOfTwo(Max, hx, gx, o, lanes);
        } else {
            for (std::size_t e = 0; e < lanes; ++e) o[e] = Pick<Max>(hx[e], gx[e]);
        }
    }
}

// Extremes across a row of n 3-byte pixels for columns 0 .. count - 1, the
// window of column x covering columns x - a .. x + b clipped to the row.
// Columns whose window lies inside the row go by doubling: level q holds
// the extremes of q adjacent columns, level 2q two of level q, up to the
// largest power of two p <= L = a + b + 1; the window is then two
// overlapping runs of p. Clipped windows are prefix or suffix extremes.
// `bufA` and `bufB` hold n pixels each.
template <bool Max>
void AcrossRow(const uint8_t* col, int32_t n, Reach r, int32_t count, uint8_t* d, uint8_t* bufA,
               uint8_t* bufB) {
    const int32_t len = r.Length();
    const int32_t xi0 = std::min(r.a, count);
    const int32_t xi1 = std::max(std::min(count, n - r.b), xi0);
    if (xi1 > xi0) {
        const uint8_t* cur = col + filter::Px3(xi0 - r.a);
        uint8_t* next = bufA;
        int32_t q = 1;
        for (; 2 * q <= len; q *= 2) {
            const int32_t m = (xi1 - xi0) + len - 2 * q;
            filter::ExtremeOfTwo(Max, cur, cur + filter::Px3(q), next,
                                 static_cast<std::size_t>(m) * 3);
            cur = next;
            next = next == bufA ? bufB : bufA;
        }
        filter::ExtremeOfTwo(Max, cur, cur + filter::Px3(len - q), d + filter::Px3(xi0),
                             static_cast<std::size_t>(xi1 - xi0) * 3);
    }
    // Clipped windows: on the left the extreme of columns 0 .. x + b, on the
    // right of columns x - a .. n - 1 (the whole row when both apply).
    for (int32_t c = 0; c < 3; ++c) {
        uint8_t m = col[c];
        int32_t reached = 0;  // m covers columns 0 .. reached
        for (int32_t x = 0; x < xi0; ++x) {
            const int32_t hi = std::min(x + r.b, n - 1);
            for (; reached < hi; ++reached) m = Pick<Max>(m, col[filter::Px3(reached + 1) + c]);
            d[filter::Px3(x) + c] = m;
        }
        const int32_t xr = std::max(xi1, xi0);
        if (xr >= count) continue;
        m = col[filter::Px3(n - 1) + c];
        int32_t from = n - 1;  // m covers columns from .. n - 1
        for (int32_t x = count - 1; x >= xr; --x) {
            const int32_t lo = std::max(x - r.a, 0);
            for (; from > lo; --from) m = Pick<Max>(m, col[filter::Px3(from - 1) + c]);
            d[filter::Px3(x) + c] = m;
        }
    }
}

// The whole filter with running extremes: down the columns into a buffer of
// column extremes (in strips of bytes), then across each row of it.
template <bool Max>
void RunningFilter(const filter::WindowPair& pair, const WindowSize& win) {
    const SourceView src = *pair.src;
    const ImageView& des = *pair.des;
    const std::size_t srcBytes = static_cast<std::size_t>(src.width) * 3;
    const Reach down(win.fh, src.height), across(win.fw, src.width);
    constexpr std::size_t kStrip = 768;
    const std::size_t rowsPadded =
        static_cast<std::size_t>(pair.rows) + 2 * static_cast<std::size_t>(down.Length());
    std::unique_ptr<uint8_t[]> columns(new uint8_t[static_cast<std::size_t>(pair.rows) * srcBytes]);
    // Down the columns, strips in parallel; then across, rows in parallel.
    // The source is read only in the first loop and the destination written
    // only in the second, so the two may even share their pixels.
    const int32_t strips = static_cast<int32_t>((srcBytes + kStrip - 1) / kStrip);
    core::ParallelFor(strips, core::Grain(static_cast<int64_t>(pair.rows) * static_cast<int64_t>(kStrip / 3)),
                      [&](int32_t s0, int32_t s1) {
        std::unique_ptr<uint8_t[]> g(new uint8_t[rowsPadded * kStrip]);
        std::unique_ptr<uint8_t[]> h(new uint8_t[rowsPadded * kStrip]);
        for (int32_t s = s0; s < s1; ++s) {
            const std::size_t b0 = static_cast<std::size_t>(s) * kStrip;
            const std::size_t lanes = std::min(kStrip, srcBytes - b0);
            RunningExtremes<Max>(
                [&](int32_t i) { return src.Row(i) + b0; }, src.height, down, 0, pair.rows,
                lanes,
                [&](int32_t y) {
                    return columns.get() + static_cast<std::size_t>(y) * srcBytes + b0;
                },
                g.get(), h.get());
        }
    });
    core::ParallelFor(pair.rows, core::Grain(pair.cols), [&](int32_t y0, int32_t y1) {
        std::unique_ptr<uint8_t[]> bufA(new uint8_t[srcBytes]), bufB(new uint8_t[srcBytes]);
        for (int32_t y = y0; y < y1; ++y)
            AcrossRow<Max>(columns.get() + static_cast<std::size_t>(y) * srcBytes, src.width,
                           across, pair.cols, des.Row(y), bufA.get(), bufB.get());
    });
}

// Windows up to this size in both directions go the direct way below; larger
// ones by running extremes, whose cost does not grow with the window.
constexpr int32_t kDirectWindow = 16;

// The plain forms write every column, the Slow forms all but the last.
//
// Extremes are taken in any grouping and order: min and max are associative,
// commutative and idempotent, so every way of combining the same set of
// window bytes gives the same byte.
template <bool Max>
int32_t SeparableFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh,
                        bool skipLastColumn) {
    const WindowSize win(fw, fh);
    LockSet locks;
    filter::WindowPair pair;
    if (!filter::OpenWindowPair(locks, bmpSrc, bmpDes, {skipLastColumn, false, true}, pair) ||
        !win.HasCells())
        return win.n;
    if (win.fw > kDirectWindow || win.fh > kDirectWindow) {
        RunningFilter<Max>(pair, win);
        return win.n;
    }
    const SourceView src = *pair.src;
    const std::size_t srcBytes = static_cast<std::size_t>(src.width) * 3;
    const bool sharing = filter::SharePixels(*pair.src, *pair.des);
    // Rows yBegin .. yEnd - 1, with their own scratch.
    auto band = [&](int32_t yBegin, int32_t yEnd) {
        // Column extremes of two rows and the part their windows share; pointers
        // to the window's rows (at most fh of them).
        // One allocation: the pointer arrays first (new[] aligns the block for
        // them), then the byte rows.
        const std::size_t rowsInWindow = static_cast<std::size_t>(std::min(win.fh, src.height));
        const std::size_t pointers = rowsInWindow + static_cast<std::size_t>(win.fw);
        std::unique_ptr<unsigned char[]> scratch(
            new unsigned char[pointers * sizeof(const uint8_t*) + srcBytes * 4]);
        const uint8_t** rowPtr = reinterpret_cast<const uint8_t**>(scratch.get());
        const uint8_t** hin = rowPtr + rowsInWindow;
        uint8_t* colA = scratch.get() + pointers * sizeof(const uint8_t*);
        uint8_t* colB = colA + srcBytes;
        uint8_t* shared = colB + srcBytes;
        uint8_t* blocks = shared + srcBytes;
        // Wide windows go across in two steps: extremes of `block` adjacent
        // columns, then of `blockCount` such blocks starting at offsets 0, block,
        // 2 block, ... and the last at fw - block (blocks may overlap).
        int32_t block = 1;
        while ((block + 1) * (block + 1) <= win.fw) ++block;
        const int32_t blockCount = (win.fw + block - 1) / block;
        const bool twoStep = block + blockCount < win.fw;

        // Written columns whose whole window lies in the source: [x0, x1).
        const int32_t x0 = std::min(win.reachX, pair.cols);
        const int32_t x1 = std::clamp(src.width - win.fw + 1 + win.reachX, x0, pair.cols);
        // Horizontal offsets of the window that reach a written column and a
        // source column (for the border columns).
        const int32_t dFirst = std::max(-win.reachX, -(pair.cols - 1));
        const int32_t dLast = std::min(win.fw - 1 - win.reachX, src.width - 1);

        // Extreme across the window's columns of a row of column extremes.
        auto across = [&](const uint8_t* col, uint8_t* d) {
            if (x1 > x0 && twoStep) {
                // blocks[c] covers source columns c .. c + block - 1, for the
                // columns x0 - reachX .. x1 - 1 - reachX + fw - block.
                const int32_t c0 = x0 - win.reachX;
                const int32_t c1 = x1 - win.reachX + win.fw - block;
                for (int32_t i = 0; i < block; ++i)
                    hin[static_cast<std::size_t>(i)] = col + filter::Px3(c0 + i);
                filter::ExtremeOfRows(Max, hin, block, blocks + filter::Px3(c0),
                                static_cast<std::size_t>(c1 - c0) * 3);
                for (int32_t k = 0; k < blockCount; ++k)
                    hin[static_cast<std::size_t>(k)] =
                        blocks + filter::Px3(c0 + std::min(k * block, win.fw - block));
                filter::ExtremeOfRows(Max, hin, blockCount, d + filter::Px3(x0),
                                static_cast<std::size_t>(x1 - x0) * 3);
            } else if (x1 > x0) {
                for (int32_t i = 0; i < win.fw; ++i)
                    hin[static_cast<std::size_t>(i)] = col + filter::Px3(x0 - win.reachX + i);
                filter::ExtremeOfRows(Max, hin, win.fw, d + filter::Px3(x0),
                                static_cast<std::size_t>(x1 - x0) * 3);
            }
            // Border columns: the window's columns in the image, the pixel's own first.
            auto border = [&](int32_t xa, int32_t xb) {
                for (int32_t x = xa; x < xb; ++x)
                    for (int32_t c = 0; c < 3; ++c) {
                        uint8_t m = col[filter::Px3(x) + c];
                        for (int32_t dx = std::max(dFirst, -x); dx <= dLast && x + dx < src.width; ++dx)
                            m = Pick<Max>(m, col[filter::Px3(x + dx) + c]);
                        d[filter::Px3(x) + c] = m;
                    }
            };
            border(0, x0);
            border(std::max(x1, x0), pair.cols);
        };
        auto rowsOf = [&](int32_t r0, int32_t r1) {
            for (int32_t r = r0; r < r1; ++r) rowPtr[r - r0] = src.Row(r);
            return static_cast<const uint8_t* const*>(rowPtr);
        };

        for (int32_t y = yBegin; y < yEnd;) {
            // Rows of the window of y inside the image: r0 .. r1 - 1.
            const int32_t r0 = std::max(y - win.reachY, 0);
            const int32_t r1 = std::min(y - win.reachY + win.fh, src.height);
            const bool pairFits = y + 1 < yEnd && win.fh >= 2 && y - win.reachY >= 0 &&
                                  y + 1 - win.reachY + win.fh <= src.height;
            if (pairFits) {
                // Rows y and y + 1 share rows r0 + 1 .. r1 - 1 of their windows.
                // A single shared row is read where it lies.
                const uint8_t* common = src.Row(r0 + 1);
                if (r1 - r0 - 1 > 1) {
                    filter::ExtremeOfRows(Max, rowsOf(r0 + 1, r1), r1 - r0 - 1, shared, srcBytes);
                    common = shared;
                }
                filter::ExtremeSplit(Max, common, src.Row(r0), src.Row(r1), colA, colB, srcBytes);
                across(colA, pair.des->Row(y));
                across(colB, pair.des->Row(y + 1));
                y += 2;
            } else {
                // A window one row high reads its row where it lies, unless
                // the destination may overwrite it.
                if (r1 - r0 == 1 && !sharing) {
                    across(src.Row(r0), pair.des->Row(y));
                } else {
                    filter::ExtremeOfRows(Max, rowsOf(r0, r1), r1 - r0, colA, srcBytes);
                    across(colA, pair.des->Row(y));
                }
                y += 1;
            }
        }
    };
    // Each band reads the source alone; a destination sharing the source's
    // pixels is written row after row on the calling thread.
    if (sharing) {
        band(0, pair.rows);
    } else {
        core::ParallelFor(pair.rows, core::Grain(pair.cols), band);
    }
    return win.n;
}

}  // namespace

int32_t FilterOperations::AppalyMinimunFilterSlow(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                                  int16_t fh) {
    return SeparableFilter<false>(bmpSrc, bmpDes, fw, fh, true);
}

int32_t FilterOperations::AppalyMaximunFilterSlow(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                                  int16_t fh) {
    return SeparableFilter<true>(bmpSrc, bmpDes, fw, fh, true);
}

int32_t FilterOperations::AppalyMinimunFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                              int16_t fh) {
    return SeparableFilter<false>(bmpSrc, bmpDes, fw, fh, false);
}

int32_t FilterOperations::AppalyMaximunFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                              int16_t fh) {
    return SeparableFilter<true>(bmpSrc, bmpDes, fw, fh, false);
}

}  // namespace kivrel
