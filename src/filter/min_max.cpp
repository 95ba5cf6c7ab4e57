// Minimum and maximum filters (grey-level erosion and dilation) over a
// window whose cells outside the image repeat the filtered pixel.
//
// The filtered pixel is itself a cell of its window, so the repeated cells
// never change the result: it is the extreme of the window's part inside the
// image. All four forms use that to work separably, down the rows of the
// window and then across its columns, one output row at a time with the row
// engine of min_max_rows; the Slow forms differ only in leaving the last
// column. Minimum and maximum are associative, commutative and idempotent, so
// every grouping of the same window bytes gives the same byte.
//
// Down the window: a few rows are combined directly; taller windows use
// running extremes (van Herk / Gil-Werman): output rows go in blocks of L,
// the window's height; the window of the block's row j is the suffix of the
// block's source rows from j on joined with the prefix of the next block's
// rows up to j - 1. Suffixes are made backwards once per block, the prefix
// grows by one row per output row: about three comparisons per byte, whatever
// the height. Across the window: a few columns directly, wider windows
// through extremes of runs of 4, 16, 64, ... adjacent pixels, of which a few
// overlapping ones make the window. Bands of rows run in parallel: each reads only the source.

#include <kivrel/filter.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "core/parallel.h"
#include "filter/min_max_rows.h"
#include "filter/window.h"
#include "frame/frame.h"
#include "frame/overlap.h"

namespace kivrel {

using frame::ImageView;
using frame::LockSet;
using frame::SourceView;

namespace {

// How far a window reaches along a line of n elements: a before and b after
// the filtered element, each cut to n - 1 (reaching further changes nothing).
struct Reach {
    int32_t a, b;
    Reach(int32_t size, int32_t n)
        : a(std::min(size / 2, n - 1)), b(std::min(size - 1 - size / 2, n - 1)) {}
    int32_t Length() const { return a + b + 1; }
};

// Windows up to this many rows high are combined directly.
constexpr int32_t kDirectDown = 5;

// Rows of suffix extremes kept at once, at most (and at least one block's
// worth up to this many bytes): taller windows make their suffixes again
// for each group of output rows.
constexpr std::size_t kSuffixBytes = std::size_t{8} << 20;

struct Filter {
    bool max;
    SourceView src;
    const ImageView* des;
    int32_t cols, rows;
    Reach down, across;
    int32_t needCols;  // source columns the window of some output column reads
    std::size_t needBytes;
};

// Output rows yBegin .. yEnd - 1.
void FilterBand(const Filter& f, int32_t yBegin, int32_t yEnd) {
    const uint8_t neutral = f.max ? 0 : 255;
    const int32_t len = f.across.Length();
    const std::size_t paddedBytes =
        static_cast<std::size_t>(filter::Px3(f.across.a + f.src.width + f.across.b));
    const int32_t passes = filter::AcrossPasses(len);
    const int32_t height = f.down.Length();
    const bool running = height > kDirectDown;
    // Rows of suffixes kept: at most a block, at most the band.
    const int32_t keep =
        running ? static_cast<int32_t>(std::clamp<std::size_t>(
                      kSuffixBytes / std::max<std::size_t>(f.needBytes, 1), 1,
                      static_cast<std::size_t>(std::min(height, yEnd - yBegin))))
                : 0;
    const std::size_t lines = (len > 1 ? 1 + static_cast<std::size_t>(passes) : 0);
    const std::size_t scratchBytes = lines * paddedBytes +
                                     (running ? (static_cast<std::size_t>(keep) + 2) * f.needBytes : 0);
    std::unique_ptr<uint8_t[]> scratch(new uint8_t[std::max<std::size_t>(scratchBytes, 1)]);
    uint8_t* padded = scratch.get();
    std::vector<uint8_t*> levels(static_cast<std::size_t>(passes));
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = padded + (i + 1) * paddedBytes;
    uint8_t* runBuf = scratch.get() + lines * paddedBytes;  // prefix (and backward) runs
    uint8_t* backBuf = runBuf + f.needBytes;
    uint8_t* suffixBuf = backBuf + f.needBytes;
    if (len > 1) {
        // Neutral bytes left and right of the column extremes.
        std::memset(padded, neutral, static_cast<std::size_t>(filter::Px3(f.across.a)));
        std::memset(padded + filter::Px3(f.across.a + f.src.width), neutral,
                    static_cast<std::size_t>(filter::Px3(f.across.b)));
    }

    filter::ExtremeRowJob job;
    job.max = f.max;
    job.needCols = f.needCols;
    job.padded = padded;
    job.reachLeft = f.across.a;
    job.length = len;
    job.levels = levels.data();
    job.cols = f.cols;
    auto rowAt = [&f](int32_t r) -> const uint8_t* {
        return r >= 0 && r < f.src.height ? f.src.Row(r) : nullptr;
    };
    auto run = [&](int32_t y, const uint8_t* const* down, int32_t count) {
        job.down = down;
        job.downCount = count;
        job.out = f.des->Row(y);
        if (len == 1) job.padded = job.out;
        job.prefetchSrc = rowAt(y + 1 + f.down.b);
        job.prefetchDes = y + 1 < yEnd ? f.des->Row(y + 1) : nullptr;
        filter::ExtremeRow(job);
    };

    if (!running) {
        std::vector<const uint8_t*> rows(static_cast<std::size_t>(height));
        for (int32_t y = yBegin; y < yEnd; ++y) {
            const int32_t r0 = std::max(y - f.down.a, 0);
            const int32_t r1 = std::min(y + f.down.b, f.src.height - 1);
            for (int32_t r = r0; r <= r1; ++r) rows[static_cast<std::size_t>(r - r0)] = f.src.Row(r);
            run(y, rows.data(), r1 - r0 + 1);
        }
        return;
    }

    std::vector<const uint8_t*> suffix(static_cast<std::size_t>(keep));
    std::vector<filter::ExtremePair> pairs;
    for (int32_t y0 = yBegin; y0 < yEnd; y0 += height) {
        // Block of output rows y0 .. y0 + height - 1: source rows y0 - a ..
        // y0 + b, and the next block's rows after them.
        const int32_t blockRows = std::min(height, yEnd - y0);
        const int32_t blockEnd = y0 + f.down.b;
        const uint8_t* prefix = nullptr;  // extreme of the next block's rows so far
        for (int32_t j0 = 0; j0 < blockRows; j0 += keep) {
            const int32_t j1 = std::min(j0 + keep, blockRows);
            // Suffixes of rows j0 .. j1 - 1, made backwards from the block's end.
            pairs.clear();
            const uint8_t* back = nullptr;
            for (int32_t j = height - 1; j >= j0; --j) {
                const uint8_t* row = rowAt(y0 - f.down.a + j);
                if (row != nullptr) {
                    if (back == nullptr) {
                        back = row;
                    } else {
                        uint8_t* to = j < j1 ? suffixBuf + static_cast<std::size_t>(j - j0) * f.needBytes
                                             : backBuf;
                        pairs.push_back({row, back, to});
                        back = to;
                    }
                }
                if (j < j1) suffix[static_cast<std::size_t>(j - j0)] = back;
            }
            filter::ExtremePairs(f.max, pairs.data(), static_cast<int32_t>(pairs.size()), f.needBytes);
            for (int32_t j = j0; j < j1; ++j) {
                const uint8_t* down[2];
                int32_t count = 0;
                job.runIn = nullptr;
                if (j > 0) {
                    if (const uint8_t* row = rowAt(blockEnd + j)) {
                        if (prefix == nullptr) {
                            prefix = row;
                        } else {
                            job.runIn = prefix;
                            job.runRow = row;
                            job.runOut = runBuf;
                            prefix = runBuf;
                        }
                    }
                }
                if (const uint8_t* s = suffix[static_cast<std::size_t>(j - j0)]) down[count++] = s;
                if (prefix != nullptr) down[count++] = prefix;
                run(y0 + j, down, count);
            }
        }
    }
}

// The plain forms write every column, the Slow forms all but the last.
int32_t SeparableFilter(bool max, Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh,
                        bool skipLastColumn) {
    const filter::Window win(fw, fh);
    LockSet locks;
    filter::WindowPair pair;
    if (!filter::OpenWindowPair(locks, bmpSrc, bmpDes, {skipLastColumn, false, true}, pair) ||
        !win.HasCells())
        return win.n;
    SourceView src = *pair.src;
    // Two bitmaps over one buffer: the source is read from a copy, so every
    // output pixel is the extreme of the source as it was before the call.
    std::unique_ptr<uint8_t[]> copy;
    const std::size_t srcBytes = static_cast<std::size_t>(filter::Px3(src.width));
    if (frame::MayOverlap(*pair.src, *pair.des)) {
        copy.reset(new uint8_t[srcBytes * static_cast<std::size_t>(src.height)]);
        for (int32_t r = 0; r < src.height; ++r)
            std::memcpy(copy.get() + static_cast<std::size_t>(r) * srcBytes, src.Row(r), srcBytes);
        src.scan0 = copy.get();
        src.stride = static_cast<int32_t>(srcBytes);
    }
    const Reach across(win.fw, src.width);
    const Filter f{max,
                   src,
                   pair.des,
                   pair.cols,
                   pair.rows,
                   Reach(win.fh, src.height),
                   across,
                   std::min(src.width, pair.cols + across.b),
                   static_cast<std::size_t>(filter::Px3(std::min(src.width, pair.cols + across.b)))};
    // Blocks of running extremes are worth a band of a few of them.
    const int32_t height = f.down.Length();
    const int64_t work = static_cast<int64_t>(pair.cols) *
                         (height > kDirectDown ? 2 * static_cast<int64_t>(height) : 1);
    core::ParallelFor(pair.rows, core::Grain(pair.cols, std::max<int64_t>(work, int64_t{1} << 15)),
                      [&f](int32_t y0, int32_t y1) { FilterBand(f, y0, y1); });
    return win.n;
}

}  // namespace

int32_t FilterOperations::AppalyMinimunFilterSlow(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                                  int16_t fh) {
    return SeparableFilter(false, bmpSrc, bmpDes, fw, fh, true);
}

int32_t FilterOperations::AppalyMaximunFilterSlow(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                                  int16_t fh) {
    return SeparableFilter(true, bmpSrc, bmpDes, fw, fh, true);
}

int32_t FilterOperations::AppalyMinimunFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                              int16_t fh) {
    return SeparableFilter(false, bmpSrc, bmpDes, fw, fh, false);
}

int32_t FilterOperations::AppalyMaximunFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                              int16_t fh) {
    return SeparableFilter(true, bmpSrc, bmpDes, fw, fh, false);
}

}  // namespace kivrel
