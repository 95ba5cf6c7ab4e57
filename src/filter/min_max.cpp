// Minimum and maximum filters (grey-level erosion and dilation) over a
// window whose cells outside the image repeat the filtered pixel.
//
// The filtered pixel is itself a cell of its window, so the repeated cells
// never change the result: it is the extreme of the window's part inside the
// image. All four forms use that to work separably, first down the rows of
// the window for every column, then across the columns, with byte loops the
// compiler vectorises; the Slow forms differ only in leaving the last column.
// Two output rows whose windows share all rows but one are done together.

#include <kivrel/bitmap_functions.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "filter/window.h"
#include "frame/frame.h"

namespace kivrel {

using frame::ImageView;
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

// out[e] = extreme of in[0][e] .. in[K - 1][e] (and of out[e] itself when
// Acc), one pass with every input in registers.
template <bool Max, int K, bool Acc>
void Combine(const uint8_t* const* in, uint8_t* __restrict out, std::size_t len) {
    const uint8_t* p[K];
    for (int k = 0; k < K; ++k) p[k] = in[k];
    for (std::size_t e = 0; e < len; ++e) {
        uint8_t m = Acc ? out[e] : p[0][e];
        for (int k = Acc ? 0 : 1; k < K; ++k) m = Pick<Max>(m, p[k][e]);
        out[e] = m;
    }
}

// out[e] = extreme of in[0][e] .. in[count - 1][e], count >= 1, in passes of
// up to eight inputs.
template <bool Max>
void CombineAll(const uint8_t* const* in, int32_t count, uint8_t* __restrict out,
                std::size_t len) {
    for (int32_t k = 0; k < count; k += 8) {
        const int32_t group = std::min(count - k, 8);
        const uint8_t* const* g = in + k;
        switch (group * 2 + (k == 0 ? 0 : 1)) {
            case 2: Combine<Max, 1, false>(g, out, len); break;
            case 3: Combine<Max, 1, true>(g, out, len); break;
            case 4: Combine<Max, 2, false>(g, out, len); break;
            case 5: Combine<Max, 2, true>(g, out, len); break;
            case 6: Combine<Max, 3, false>(g, out, len); break;
            case 7: Combine<Max, 3, true>(g, out, len); break;
            case 8: Combine<Max, 4, false>(g, out, len); break;
            case 9: Combine<Max, 4, true>(g, out, len); break;
            case 10: Combine<Max, 5, false>(g, out, len); break;
            case 11: Combine<Max, 5, true>(g, out, len); break;
            case 12: Combine<Max, 6, false>(g, out, len); break;
            case 13: Combine<Max, 6, true>(g, out, len); break;
            case 14: Combine<Max, 7, false>(g, out, len); break;
            case 15: Combine<Max, 7, true>(g, out, len); break;
            case 16: Combine<Max, 8, false>(g, out, len); break;
            default: Combine<Max, 8, true>(g, out, len); break;
        }
    }
}

// a[e] = extreme(shared[e], top[e]), b[e] = extreme(shared[e], bottom[e]).
template <bool Max>
void SplitPair(const uint8_t* shared, const uint8_t* top, const uint8_t* bottom,
               uint8_t* __restrict a, uint8_t* __restrict b, std::size_t len) {
    for (std::size_t e = 0; e < len; ++e) {
        const uint8_t s = shared[e];
        a[e] = Pick<Max>(s, top[e]);
        b[e] = Pick<Max>(s, bottom[e]);
    }
}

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
    const ImageView& src = *pair.src;
    const std::size_t srcBytes = static_cast<std::size_t>(src.width) * 3;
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
            CombineAll<Max>(hin, block, blocks + filter::Px3(c0),
                            static_cast<std::size_t>(c1 - c0) * 3);
            for (int32_t k = 0; k < blockCount; ++k)
                hin[static_cast<std::size_t>(k)] =
                    blocks + filter::Px3(c0 + std::min(k * block, win.fw - block));
            CombineAll<Max>(hin, blockCount, d + filter::Px3(x0),
                            static_cast<std::size_t>(x1 - x0) * 3);
        } else if (x1 > x0) {
            for (int32_t i = 0; i < win.fw; ++i)
                hin[static_cast<std::size_t>(i)] = col + filter::Px3(x0 - win.reachX + i);
            CombineAll<Max>(hin, win.fw, d + filter::Px3(x0),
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

    for (int32_t y = 0; y < pair.rows;) {
        // Rows of the window of y inside the image: r0 .. r1 - 1.
        const int32_t r0 = std::max(y - win.reachY, 0);
        const int32_t r1 = std::min(y - win.reachY + win.fh, src.height);
        const bool pairFits = y + 1 < pair.rows && win.fh >= 2 && y - win.reachY >= 0 &&
                              y + 1 - win.reachY + win.fh <= src.height;
        if (pairFits) {
            // Rows y and y + 1 share rows r0 + 1 .. r1 - 1 of their windows.
            CombineAll<Max>(rowsOf(r0 + 1, r1), r1 - r0 - 1, shared, srcBytes);
            SplitPair<Max>(shared, src.Row(r0), src.Row(r1), colA, colB, srcBytes);
            across(colA, pair.des->Row(y));
            across(colB, pair.des->Row(y + 1));
            y += 2;
        } else {
            CombineAll<Max>(rowsOf(r0, r1), r1 - r0, colA, srcBytes);
            across(colA, pair.des->Row(y));
            y += 1;
        }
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
