// Opacity, density and intensity of masks, brushes and effect images. The
// coverage operations read and write byte 0 (blue) of each pixel only.
#include <kivrel/masks.h>

#include <array>
#include <cstddef>
#include <vector>

#include "core/parallel.h"
#include "frame/frame.h"

namespace kivrel {

using frame::SizeRule;

namespace {

// A byte-to-byte rule worked out once per call for all 256 inputs.
using ByteTable = std::array<uint8_t, 256>;

// Runs f(pixel) over every pixel of every row, the rows in bands over the
// threads (each pixel is changed on its own).
template <class F>
int32_t ForEachPixelOf(Bitmap& bmp, F&& f) {
    const frame::SingleImage im(bmp, SizeRule::Standard);
    if (!im.Walkable()) return 0;
    const frame::ImageView& img = im.img;
    const int32_t p = im.p;
    const int32_t rowBytes = img.RowBytes(p);
    if (rowBytes == 0) return 0;  // no pixels (the row base may be null)
    core::ParallelFor(img.height, core::Grain(img.width), [&](int32_t r0, int32_t r1) {
        for (int32_t r = r0; r < r1; ++r) {
            uint8_t* row = img.Row(r);
            for (int32_t c = 0; c < rowBytes; c += p) f(row + c);
        }
    });
    return 0;
}

int32_t MapCoverage(Bitmap& bmp, const ByteTable& table) {
    return ForEachPixelOf(bmp, [&table](uint8_t* px) { px[0] = table[px[0]]; });
}

// Limits v to 0..255 from a single-precision value: 0 at or below 0, 255 at or
// above 255, the truncated value otherwise.
uint8_t LimitFloat(float v) {
    if (v <= 0.0f) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(frame::TruncInt32(static_cast<double>(v)));
}

}  // namespace

int32_t MaskOperations::ApplyTmpAnuRlOpacity(Bitmap& bmp, uint32_t op) {
    if (op == 0) op = 1;
    ByteTable table;
    for (uint32_t b = 0; b < 256; ++b) {
        const uint32_t v = b * op / 255u;  // unsigned 32-bit, wraps like the original
        table[b] = (v == 0 && b != 0) ? 1 : static_cast<uint8_t>(v & 255u);
    }
    return MapCoverage(bmp, table);
}

int32_t MaskOperations::ApplyTmpAnuRlOpacityABS(Bitmap& bmp, int32_t op) {
    ByteTable table;
    table[0] = 0;
    for (int32_t b = 1; b < 256; ++b) {
        // A 32-bit difference, wrapping round at the int32 limits.
        const int32_t d = frame::WrapSub(b, op);
        table[static_cast<size_t>(b)] = static_cast<uint8_t>(d <= 0 ? 0 : (d >= 255 ? 255 : d));
    }
    return MapCoverage(bmp, table);
}

int32_t MaskOperations::ApplyDynamicOpacity(Bitmap& bmp, int32_t op) {
    ByteTable table;
    table[0] = 0;
    // -op as a 32-bit int: the most negative op is its own negation.
    const float magnitude = static_cast<float>(frame::WrapSub(0, op));
    const float fop = static_cast<float>(op);
    for (int32_t b = 1; b < 256; ++b) {
        const double db = static_cast<double>(b);
        const float v = op < 0
                            ? frame::Narrow((255.0 - static_cast<double>(magnitude)) / 255.0 * db)
                            : frame::Narrow(static_cast<double>(fop) / 25.0 * db + db);
        table[static_cast<size_t>(b)] = LimitFloat(v);
    }
    return MapCoverage(bmp, table);
}

// One draw per pixel, in row order: a band of rows starts its own generator
// where the calling thread's would stand at the band's first pixel, and the
// calling thread ends where one pass would have left it.
int32_t MaskOperations::ApplyBrushDensity(Bitmap& bmp, int32_t dis) {
    const float limit = static_cast<float>(dis);
    const frame::SingleImage im(bmp, SizeRule::Standard);
    if (!im.Walkable()) return 0;
    const frame::ImageView& img = im.img;
    const int32_t p = im.p;
    // No pixels, no draws (and no row address: the base may be null).
    if (img.width <= 0 || img.height <= 0) return 0;
    const uint32_t start = frame::RandomState();
    const uint64_t perRow = static_cast<uint64_t>(img.width > 0 ? img.width : 0);
    // The verdict depends only on the 15-bit draw: settled once per value,
    // as a byte mask that keeps (0xFF) or clears (0) the coverage byte.
    std::vector<uint8_t> keep(32768);
    for (int32_t v = 0; v < 32768; ++v)
        keep[static_cast<size_t>(v)] = frame::Narrow(frame::Scale255(v)) <= limit ? 0 : 0xFF;
    // Within a row, draw j of every group of kLanes comes from its own
    // generator stepped kLanes draws at a time: the same draws, in
    // independent chains.
    constexpr int32_t kLanes = 8;
    const uint32_t c8 = frame::RandomJump(0u, kLanes);
    const uint32_t a8 = frame::RandomJump(1u, kLanes) - c8;
    core::ParallelFor(img.height, core::Grain(img.width), [&](int32_t r0, int32_t r1) {
        uint32_t state = frame::RandomJump(start, perRow * static_cast<uint64_t>(r0));
        for (int32_t r = r0; r < r1; ++r) {
            uint8_t* row = img.Row(r);
            const int32_t w = img.width;
            int32_t c = 0;
            if (w >= kLanes) {
                uint32_t lane[kLanes];
                for (int32_t j = 0; j < kLanes; ++j)
                    lane[j] = frame::RandomJump(state, static_cast<uint64_t>(j) + 1);
                for (; c + kLanes <= w; c += kLanes) {
                    uint8_t* px = row + static_cast<std::ptrdiff_t>(c) * p;
                    for (int32_t j = 0; j < kLanes; ++j) {
                        px[static_cast<std::ptrdiff_t>(j) * p] &=
                            keep[static_cast<size_t>(frame::RandomValue(lane[j]))];
                        lane[j] = lane[j] * a8 + c8;
                    }
                }
            }
            // The rest of the row one draw at a time.
            state = frame::RandomJump(state, static_cast<uint64_t>(c));
            for (; c < w; ++c) {
                state = frame::RandomStep(state);
                row[static_cast<std::ptrdiff_t>(c) * p] &=
                    keep[static_cast<size_t>(frame::RandomValue(state))];
            }
        }
    });
    const uint64_t rows = static_cast<uint64_t>(img.height > 0 ? img.height : 0);
    frame::SetRandomState(frame::RandomJump(start, perRow * rows));
    return 0;
}

int32_t MaskOperations::ApplyEffectIntensity(Bitmap& bmp, int32_t Intensity) {
    if (Intensity == 0) return 0;
    const int32_t half = Intensity / 2;
    const float k =
        frame::Narrow(static_cast<double>(static_cast<float>(Intensity)) / 50.0 + 1.0);
    ByteTable table;
    for (int32_t c = 0; c < 256; ++c) {
        // |half| <= 2^30, so the difference stays inside int32.
        const int32_t d = c - half - 128;
        const int32_t v =
            frame::TruncInt32(static_cast<double>(d) * static_cast<double>(k) + 128.0);
        table[static_cast<size_t>(c)] = frame::ClampByte(v);
    }
    return ForEachPixelOf(bmp, [&table](uint8_t* px) {
        px[0] = table[px[0]];
        px[1] = table[px[1]];
        px[2] = table[px[2]];
    });
}

int32_t MaskOperations::SetSrcBitmap_As_DesBitmap_AlphaChannel(Bitmap& bmpDes, Bitmap& bmpSrc,
                                                               int32_t, int32_t, int32_t,
                                                               int32_t, int32_t, int32_t,
                                                               int32_t) {
    // Nothing is read or written, but both images are locked for the call like
    // everywhere else, so one image in both roles throws LockError.
    frame::LockSet locks;
    locks.Lock(bmpDes, "bmpDes");
    locks.Lock(bmpSrc, "bmpSrc");
    return 0;
}

}  // namespace kivrel
