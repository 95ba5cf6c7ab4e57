// Hue, saturation and lightness adjustment of whole images, relative and
// absolute, and the quick preview that adjusts one sample per block.
#include <kivrel/color.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "color/hsl_adjust.h"
#include "core/parallel.h"
#include "frame/frame.h"

namespace kivrel {

using color::AbsoluteControls;
using color::Adjustment;
using color::Controls;
using color::PixelAdjuster;
using color::RelativeControls;
using color::Scale;
using color::Shift;
using color::TableAdjuster;
using frame::ImageView;
using frame::SizeRule;

namespace {

// Images from this many pixels on go through the tables.
constexpr int64_t kTablePixels = int64_t{1} << 18;

// Adjusts every pixel through `adjust` (made once per band by make()),
// reporting each finished row.
template <class Make>
void AdjustRows(const ImageView& img, int32_t p, Make&& make, const FuncProgress& progress) {
    // The pixel loop below walks byte offsets 0, p, 2p and so on up to this row length, so p is
    // both the pixel size and the stride.
    const int32_t rowBytes = img.RowBytes(p);
    core::ParallelRowsReporting(
        img.height, core::Grain(img.width),
        [&](int32_t begin, int32_t end) {
            // make() runs once per band with that band's pixel count, so every band owns a cache
            // sized to itself and concurrent bands never share one; a band of 10 rows of 200
            // pixels asks for 2000 lookups and gets 2048 entries.
            auto&& adjust = make(static_cast<int64_t>(end - begin) * img.width);
            for (int32_t y = begin; y < end; ++y) {
                uint8_t* row = img.Row(y);
                for (int32_t c = 0; c < rowBytes; c += p) adjust(row + c);
            }
        },
        [&](int32_t y) { frame::ReportProgress(progress, y, img.height); });
}

// Takes one of three routes: the shared tables for large images, one cache on one thread, or a
// cache per band of rows.
template <class Rule>
void AdjustImage(Bitmap& bmp, Controls k, const FuncProgress& progress) {
    frame::SingleImage s(bmp, SizeRule::Standard);
    if (!s.Walkable()) return;
    const ImageView& img = s.img;
    const int64_t pixels = static_cast<int64_t>(img.width) * img.height;
    const Adjustment<Rule> adjustment{k};
    // From 2^18 pixels (a 512 by 512 image) on, building the per-call tables costs less than
    // converting colour by colour.
    if (pixels >= kTablePixels) {
        const TableAdjuster tables(adjustment);
        core::ParallelRowsReporting(
            img.height, core::Grain(img.width),
            [&](int32_t begin, int32_t end) {
                for (int32_t y = begin; y < end; ++y) tables.Row(img.Row(y), img.width, s.p);
            },
            [&](int32_t y) { frame::ReportProgress(progress, y, img.height); });
        return;
    }
    // When only one thread runs, or the height is within the grain for this width, banding would
    // yield at most one band, so the whole image shares one cache and progress is reported after
    // each row.
    if (core::ActiveThreads() <= 1 || img.height <= core::Grain(img.width)) {
        // One cache for the whole image.
        PixelAdjuster<Rule> adjust(k, pixels);
        const int32_t rowBytes = img.RowBytes(s.p);
        for (int32_t y = 0; y < img.height; ++y) {
            uint8_t* row = img.Row(y);
            for (int32_t c = 0; c < rowBytes; c += s.p) adjust(row + c);
            frame::ReportProgress(progress, y, img.height);
        }
        return;
    }
    // A cache per band.
    AdjustRows(img, s.p, [&](int64_t n) { return PixelAdjuster<Rule>(k, n); }, progress);
}

}  // namespace

int32_t ColorOperations::ApplayHSL(Bitmap& bmp, int32_t phue, int32_t psat, int32_t plum) {
    // Forwards with a default-constructed FuncProgress.
    return ApplayHSL(bmp, phue, psat, plum, FuncProgress());
}

int32_t ColorOperations::ApplayHSL(Bitmap& bmpSrc, int32_t phue, int32_t psat, int32_t plum,
                                   const FuncProgress& FProg) {
    // Relative controls become factors that Scale multiplies in: phue 36 gives 36 / 360 + 1 = 1.1
    // and psat -50 gives 0.5. The result is 1 whatever the image.
    AdjustImage<Scale>(bmpSrc, RelativeControls(phue, psat, plum), FProg);
    return 1;
}

int32_t ColorOperations::ApplayHSLabs(Bitmap& bmp, int32_t phue, int32_t psat, int32_t plum) {
    return ApplayHSLabs(bmp, phue, psat, plum, FuncProgress());
}

int32_t ColorOperations::ApplayHSLabs(Bitmap& bmpSrc, int32_t phue, int32_t psat, int32_t plum,
                                      const FuncProgress& FProg) {
    // Absolute controls become offsets that Shift adds: hue in degrees as given, saturation and
    // lightness taken from 0..255 to percent, so psat 51 adds 20 percent.
    AdjustImage<Shift>(bmpSrc, AbsoluteControls(phue, psat, plum), FProg);
    return 1;
}

int32_t ColorOperations::ApplayHSL_Prev(Bitmap& bmpSrc, int32_t phue, int32_t psat,
                                        int32_t plum, int32_t abs_zoom) {
    // A reduced view (-n) needs one sample per n pixels; anything else every pixel.
    const int32_t step = abs_zoom < 0 && abs_zoom != INT32_MIN ? -abs_zoom : 1;
    {
        // The walk below steps 3 bytes a pixel (RowBytes(3), colStep), so this view is opened with
        // the fixed 24-bit rule. INT32_MIN is left at step 1 above because negating it overflows.
        frame::SingleImage s(bmpSrc, SizeRule::Fixed24);
        if (!s.Walkable()) return 1;
        const ImageView& img = s.img;
        // Sample rows 0, step, 2 step, ...; samples at columns 0, step, ...
        const auto sampleRows = static_cast<int32_t>((static_cast<int64_t>(img.height) + step - 1) / step);
        const auto sampleCols = static_cast<int32_t>((static_cast<int64_t>(img.width) + step - 1) / step);
        const int64_t samples = static_cast<int64_t>(sampleCols) * sampleRows;
        const Controls k = RelativeControls(phue, psat, plum);
        const int64_t rowBytes = img.RowBytes(3);
        const int64_t colStep = static_cast<int64_t>(step) * 3;
        const auto sampleRow = [&](int32_t i) {
            return img.Row(static_cast<int32_t>(static_cast<int64_t>(i) * step));
        };
        const int32_t grain = core::Grain(sampleCols);
        // TableAdjuster::Row takes its stride as int32_t, so a wider stride goes to the cache
        // route, which steps in int64_t.
        if (samples >= kTablePixels && colStep <= INT32_MAX) {
            const TableAdjuster tables(Adjustment<Scale>{k});
            core::ParallelFor(sampleRows, grain, [&](int32_t begin, int32_t end) {
                for (int32_t i = begin; i < end; ++i)
                    tables.Row(sampleRow(i), sampleCols, static_cast<int32_t>(colStep));
            });
        } else {
            // A cache per band of sample rows (one band on one thread).
            core::ParallelFor(sampleRows, grain, [&](int32_t begin, int32_t end) {
                // Each band sizes its own cache by its sample count.
                PixelAdjuster<Scale> adjust(k, static_cast<int64_t>(end - begin) * sampleCols);
                for (int32_t i = begin; i < end; ++i) {
                    uint8_t* row = sampleRow(i);
                    for (int64_t c = 0; c < rowBytes; c += colStep) adjust(row + c);
                }
            });
        }
    }
    // The braces end the sample view before this call opens its own view of the same bitmap, which
    // copies each sample over the block it stands for.
    PixelizeBitmapForPreview(bmpSrc, step);
    return 1;
}

int32_t ColorOperations::PixelizeBitmapForPreview(Bitmap& bmp, int32_t win_size) {
    // Sizes below 1 act as 1.
    const int32_t win = win_size < 1 ? 1 : win_size;
    frame::SingleImage s(bmp, SizeRule::Standard);
    if (!s.Walkable()) return 0;
    const ImageView& img = s.img;
    const int32_t p = s.p;
    // Origins lie strictly below width - win and height - win, so every block
    // ends inside the image.
    const int32_t xEnd = img.width - win;
    const int32_t yEnd = img.height - win;
    // With width 10 and win 4, xEnd is 6 and origins 0 and 4 fill columns 0..7, leaving columns 8
    // and 9 as they were; an image no larger than win on either side is left alone.
    if (yEnd <= 0 || xEnd <= 0) return 0;
    // Each row of blocks reads and writes its own rows only.
    const int32_t blockRows = static_cast<int32_t>((static_cast<int64_t>(yEnd) + win - 1) / win);
    const int64_t blockRowWork = static_cast<int64_t>(img.width) * win;
    core::ParallelFor(blockRows, core::Grain(blockRowWork), [&](int32_t begin, int32_t end) {
        for (int32_t by = begin; by < end; ++by) {
            const auto y = static_cast<int32_t>(static_cast<int64_t>(by) * win);
            for (int32_t x = 0; x < xEnd; x += win) {
                const uint8_t* origin = img.Row(y) + static_cast<std::ptrdiff_t>(x) * p;
                // The origin is copied into locals because the block loop writes over it along
                // with the rest of the block.
                const uint8_t b = origin[0], g = origin[1], r = origin[2];
                for (int32_t j = 0; j < win; ++j) {
                    uint8_t* px = img.Row(y + j) + static_cast<std::ptrdiff_t>(x) * p;
                    // Only the first three bytes of each pixel are written, so a fourth byte keeps
                    // its value.
                    for (int32_t i = 0; i < win; ++i, px += p) {
                        px[0] = b;
                        px[1] = g;
                        px[2] = r;
                    }
                }
            }
        }
    });
    return 0;
}

}  // namespace kivrel
