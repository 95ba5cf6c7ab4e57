// Mask channel rules: per-byte thresholds on one channel, the blue-channel
// antialias and the edge-band stretch.
#include <kivrel/masks.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "core/parallel.h"
#include "frame/frame.h"

namespace kivrel {

using frame::ImageView;
using frame::LockSet;
using frame::SizeRule;

namespace {

// Applies rule(byte) to the byte at RGBChannel (clamped) of every pixel.
template <class Rule>
int32_t ForChannel(Bitmap& bmp, int32_t RGBChannel, Rule rule) {
    const frame::SingleImage im(bmp, SizeRule::Standard);
    if (!im.Walkable()) return 0;
    const ImageView& img = im.img;
    const int32_t p = im.p;
    const int32_t ch = im.Channel(RGBChannel);
    const int32_t rowBytes = img.RowBytes(p);
    if (rowBytes == 0) return 0;  // no pixels (the row base may be null)
    core::ParallelFor(img.height, core::Grain(img.width), [&](int32_t r0, int32_t r1) {
        for (int32_t r = r0; r < r1; ++r) {
            uint8_t* row = img.Row(r) + ch;
            for (int32_t c = 0; c < rowBytes; c += p) row[c] = rule(row[c]);
        }
    });
    return 0;
}

void CopyColor(uint8_t* to, const uint8_t* from) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

}  // namespace

int32_t MaskOperations::NegativeActiveMaskArea(Bitmap& bmp, int32_t RGBChannel,
                                               uint8_t Treshold) {
    return ForChannel(bmp, RGBChannel, [Treshold](uint8_t b) {
        return b > Treshold ? static_cast<uint8_t>(255 - b) : b;
    });
}

int32_t MaskOperations::ApplayMaskChannelAutoTH(Bitmap& bmp, int32_t RGBChannel) {
    return ForChannel(bmp, RGBChannel,
                      [](uint8_t b) { return static_cast<uint8_t>(b > 64 ? 255 : 0); });
}

int32_t MaskOperations::ApplayMaskChannelCustomTH(Bitmap& bmp, int32_t RGBChannel,
                                                  int32_t THValue) {
    return ForChannel(bmp, RGBChannel, [THValue](uint8_t b) {
        return static_cast<uint8_t>(static_cast<int32_t>(b) > THValue ? 255 : 0);
    });
}

int32_t MaskOperations::ApplayChannelCutDownTH(Bitmap& bmp, int32_t RGBChannel, int32_t Th) {
    return ForChannel(bmp, RGBChannel, [Th](uint8_t b) {
        return static_cast<int32_t>(b) < Th ? static_cast<uint8_t>(0) : b;
    });
}

int32_t MaskOperations::ApplayChannelCutDownRange(Bitmap& bmp, int32_t RGBChannel, int32_t LowTh,
                                                  int32_t HighTh) {
    return ForChannel(bmp, RGBChannel, [LowTh, HighTh](uint8_t b) {
        int32_t v = b;
        if (v < LowTh) v = 0;
        if (v > HighTh) v = 0;
        return static_cast<uint8_t>(v);
    });
}

int32_t MaskOperations::ApllyAntialiasToBlueChannelAll(Bitmap& bmpSrc) {
    LockSet locks;
    const ImageView& img = locks.Lock(bmpSrc, "bmpSrc");
    const int32_t w = img.width, h = img.height;
    if (!img.RowsHold(3) || w < 3 || h < 3) return 1;

    // Every new value comes from the unchanged image. Rows 1 .. h - 2 are
    // rewritten, in bands; the original blue bytes of the row above each
    // band and of the row below it are kept before any band writes, and
    // inside a band the original blue bytes of the row above and of the
    // current row are kept aside while the current row is rewritten.
    const int32_t rows = h - 2;
    const int32_t bands = core::BandCount(rows, core::Grain(w));
    const size_t width = static_cast<size_t>(w);
    std::vector<uint8_t> scratch;
    try {
        scratch.resize(width * (2 * static_cast<size_t>(bands) + 2 * static_cast<size_t>(bands)));
    } catch (const std::bad_alloc&) {
        return 1;  // no room to work: the image stays as it was
    }
    auto keepBlue = [&img, w](int32_t y, uint8_t* to) {
        const uint8_t* row = img.Row(y);
        for (int32_t x = 0; x < w; ++x) to[x] = row[static_cast<std::ptrdiff_t>(x) * 3];
    };
    // Per band: the saved row above, the saved row below, two working rows.
    auto bandBlock = [&](int32_t b) { return scratch.data() + width * 4 * static_cast<size_t>(b); };
    for (int32_t b = 0; b < bands; ++b) {
        const int32_t y0 = 1 + core::BandBegin(b, bands, rows);
        const int32_t y1 = 1 + core::BandBegin(b + 1, bands, rows);
        keepBlue(y0 - 1, bandBlock(b));
        keepBlue(y1, bandBlock(b) + width);
    }
    core::ParallelFor(bands, 1, [&](int32_t b0, int32_t b1) {
        for (int32_t b = b0; b < b1; ++b) {
            const int32_t y0 = 1 + core::BandBegin(b, bands, rows);
            const int32_t y1 = 1 + core::BandBegin(b + 1, bands, rows);
            uint8_t* const block = bandBlock(b);
            const uint8_t* const savedBelow = block + width;
            uint8_t* above = block + 2 * width;
            uint8_t* centre = block + 3 * width;
            std::copy(block, block + width, above);
            keepBlue(y0, centre);
            for (int32_t y = y0; y < y1; ++y) {
                uint8_t* row = img.Row(y);
                const bool last = y + 1 == y1;
                const uint8_t* below = last ? savedBelow : img.Row(y + 1);
                const std::ptrdiff_t step = last ? 1 : 3;
                // Column sums of the 3x3 block slide along the row: the centre
                // column weighs 4, the two side columns 1.
                auto column = [&](int32_t x) {
                    return int32_t{above[x]} + centre[x] + below[static_cast<std::ptrdiff_t>(x) * step];
                };
                int32_t left = column(0), mid = column(1);
                for (int32_t x = 1; x < w - 1; ++x) {
                    const int32_t right = column(x + 1);
                    const int32_t v = (4 * mid + left + right) / 12;
                    row[static_cast<std::ptrdiff_t>(x) * 3] = static_cast<uint8_t>(v > 255 ? 255 : v);
                    left = mid;
                    mid = right;
                }
                std::swap(above, centre);
                if (last)
                    std::copy(savedBelow, savedBelow + width, centre);
                else
                    keepBlue(y + 1, centre);
            }
        }
    });
    return 1;
}

int32_t MaskOperations::ApplyBitmapEdgesStretch(Bitmap& bmp, int32_t EdgesStretchVal) {
    const frame::SingleImage im(bmp, SizeRule::Standard);
    if (!im.Walkable()) return 0;
    const ImageView& img = im.img;
    const int32_t w = img.width, h = img.height, e = EdgesStretchVal;
    const std::ptrdiff_t ps = im.p;
    if (0 < e && e < w / 2) {
        for (int32_t k = 0; k < e; ++k) {
            for (int32_t r = k; r <= h - 1 - k; ++r) {
                uint8_t* row = img.Row(r);
                CopyColor(row + k * ps, row + e * ps);
                CopyColor(row + (w - 1 - k) * ps, row + (w - 1 - e) * ps);
            }
        }
    }
    if (0 < e && e < h / 2) {
        for (int32_t k = 0; k < e; ++k) {
            const uint8_t* top = img.Row(e);
            const uint8_t* bottom = img.Row(h - 1 - e);
            uint8_t* toTop = img.Row(k);
            uint8_t* toBottom = img.Row(h - 1 - k);
            for (int32_t c = k; c <= w - 1 - k; ++c) {
                CopyColor(toTop + c * ps, top + c * ps);
                CopyColor(toBottom + c * ps, bottom + c * ps);
            }
        }
    }
    return 0;
}

}  // namespace kivrel
