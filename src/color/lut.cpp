// Tone adjustments through caller tables of 256 output values: one table per
// colour channel, or one curve from a chosen input channel to a chosen output.
#include <kivrel/color.h>

#include <cstddef>
#include <cstdint>

#include "color/hsl.h"
#include "color/lut_kernels.h"
#include "core/brightness.h"
#include "core/parallel.h"
#include "frame/frame.h"

namespace kivrel {

using frame::ImageView;
using frame::LockSet;
using frame::SizeRule;

namespace {

using color::ChannelTables;

// Whether any table overlaps the image's block of rows.
bool TablesInside(const ImageView& img, const ChannelTables& t) {
    const auto begin = reinterpret_cast<uintptr_t>(img.scan0);
    const uintptr_t end = begin + static_cast<uintptr_t>(img.stride) * static_cast<uintptr_t>(img.height);
    for (const uint8_t* table : {t.red, t.green, t.blue}) {
        const auto a = reinterpret_cast<uintptr_t>(table);
        if (a < end && a + 256 > begin) return true;
    }
    return false;
}

// Report is called with the index of each finished row.
template <class Report>
void MapImage(Bitmap& bmp, SizeRule rule, const ChannelTables& t, Report&& report) {
    if (t.red == nullptr || t.green == nullptr || t.blue == nullptr) return;
    frame::SingleImage s(bmp, rule);
    if (!s.Walkable()) return;
    const ImageView& img = s.img;
    if (TablesInside(img, t)) {
        // A table inside the image sees the bytes already mapped: one walk in order.
        for (int32_t y = 0; y < img.height; ++y) {
            color::LutRowPlain(img.Row(y), img.width, s.p, t);
            report(y, img.height);
        }
        return;
    }
    core::ParallelRowsReporting(
        img.height, core::Grain(img.width),
        [&](int32_t begin, int32_t end) {
            for (int32_t y = begin; y < end; ++y) color::LutRow(img.Row(y), img.width, s.p, t);
        },
        [&](int32_t y) { report(y, img.height); });
}

// Curve channels.
constexpr int32_t kComposite = 0;
constexpr int32_t kRed = 10;
constexpr int32_t kGreen = 11;
constexpr int32_t kBlue = 12;
constexpr int32_t kMask = 20;
constexpr int32_t kHue = 30;
constexpr int32_t kSaturation = 31;
constexpr int32_t kLightness = 32;

// What the input side of a curve reads from one pixel: the input value
// (already clamped to 0..255) and the three per-channel values.
struct CurveInput {
    int32_t v, r, g, b;
};

int32_t ClampIndex(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

CurveInput Uniform(int32_t v) {
    const int32_t c = ClampIndex(v);
    return CurveInput{c, c, c, c};
}

// The component of an HSL triple (0..255 scale) named by a curve channel.
float& Component(color::Hsl& hsl, int32_t channel) {
    return channel == kHue ? hsl.h : (channel == kSaturation ? hsl.s : hsl.l);
}

// Walks bmp and the mask (both as 3-byte pixels) with a reader for the input
// channel and a writer for the output channel.
template <class Read, class Write>
void CurveWalk(const ImageView& img, const ImageView& msk, Read read, Write write) {
    const int32_t rowBytes = img.RowBytes(3);
    // Each row of the image and of the mask is read and written by itself.
    core::ParallelFor(img.height, core::Grain(img.width), [&](int32_t begin, int32_t end) {
        for (int32_t y = begin; y < end; ++y) {
            uint8_t* row = img.Row(y);
            uint8_t* mrow = msk.Row(y);
            for (int32_t c = 0; c < rowBytes; c += 3) {
                const CurveInput in = read(row + c, mrow + c);
                write(row + c, mrow + c, in);
            }
        }
    });
}

template <class Read>
void CurveWithOutput(const ImageView& img, const ImageView& msk, const uint8_t* lut,
                     int32_t output, Read read) {
    switch (output) {
        case kComposite:
            CurveWalk(img, msk, read, [lut](uint8_t* px, uint8_t*, const CurveInput& in) {
                px[2] = lut[in.r];
                px[1] = lut[in.g];
                px[0] = lut[in.b];
            });
            return;
        case kRed:
        case kGreen:
        case kBlue: {
            const int32_t k = kBlue - output;  // byte 2, 1 or 0
            CurveWalk(img, msk, read, [lut, k](uint8_t* px, uint8_t*, const CurveInput& in) {
                px[k] = lut[in.v];
            });
            return;
        }
        case kMask:
            CurveWalk(img, msk, read, [lut](uint8_t*, uint8_t* m, const CurveInput& in) {
                m[0] = lut[in.v];
            });
            return;
        case kHue:
        case kSaturation:
        case kLightness:
            CurveWalk(img, msk, read,
                      [lut, output](uint8_t* px, uint8_t*, const CurveInput& in) {
                          color::Hsl hsl = color::RgbToHsl255(px[2], px[1], px[0]);
                          Component(hsl, output) = static_cast<float>(lut[in.v]);
                          const color::Rgb out = color::Hsl255ToRgb(hsl.h, hsl.s, hsl.l);
                          px[2] = frame::LowByte(out.r);
                          px[1] = frame::LowByte(out.g);
                          px[0] = frame::LowByte(out.b);
                      });
            return;
        default:
            return;  // no output channel: nothing is written
    }
}

void Curve(const ImageView& img, const ImageView& msk, const uint8_t* lut, int32_t input,
           int32_t output) {
    switch (input) {
        case kComposite:
            CurveWithOutput(img, msk, lut, output, [](const uint8_t* px, const uint8_t*) {
                // The grey-weighted brightness.
                const double v = core::GreyWeightedSum(px);
                return CurveInput{ClampIndex(frame::TruncInt32(v)), px[2], px[1], px[0]};
            });
            return;
        case kRed:
        case kGreen:
        case kBlue: {
            const int32_t k = kBlue - input;
            CurveWithOutput(img, msk, lut, output,
                            [k](const uint8_t* px, const uint8_t*) { return Uniform(px[k]); });
            return;
        }
        case kMask:
            CurveWithOutput(img, msk, lut, output,
                            [](const uint8_t*, const uint8_t* m) { return Uniform(m[0]); });
            return;
        case kHue:
        case kSaturation:
        case kLightness:
            CurveWithOutput(img, msk, lut, output, [input](const uint8_t* px, const uint8_t*) {
                color::Hsl hsl = color::RgbToHsl255(px[2], px[1], px[0]);
                return Uniform(frame::TruncInt32(Component(hsl, input)));
            });
            return;
        default:
            // An unknown input channel feeds the constant 0 to the table.
            CurveWithOutput(img, msk, lut, output,
                            [](const uint8_t*, const uint8_t*) { return Uniform(0); });
            return;
    }
}

// Whether a curve maps pixel channels through the table from their own
// values only: the composite curve, or a colour channel into itself.
bool MapsOwnChannels(int32_t input, int32_t output) {
    return input == output &&
           (input == kComposite || input == kRed || input == kGreen || input == kBlue);
}

struct IdentityTable {
    uint8_t v[256];
    constexpr IdentityTable() : v() {
        for (int32_t i = 0; i < 256; ++i) v[i] = static_cast<uint8_t>(i);
    }
};
constexpr IdentityTable kIdentity;

// The channel tables of such a curve.
ChannelTables CurveTables(const uint8_t* lut, int32_t channel) {
    const uint8_t* same = kIdentity.v;
    return ChannelTables{channel == kComposite || channel == kBlue ? lut : same,
                         channel == kComposite || channel == kGreen ? lut : same,
                         channel == kComposite || channel == kRed ? lut : same};
}

}  // namespace

int32_t ColorOperations::ApplayRgb3Lut(Bitmap& bmp, const uint8_t* pRlut, const uint8_t* pGlut,
                                       const uint8_t* pBlut) {
    return ApplayRgb3Lut(bmp, pRlut, pGlut, pBlut, FuncProgress());
}

int32_t ColorOperations::ApplayRgb3Lut(Bitmap& bmp, const uint8_t* pRlut, const uint8_t* pGlut,
                                       const uint8_t* pBlut, const FuncProgress& FProg) {
    MapImage(bmp, SizeRule::Standard, ChannelTables{pBlut, pGlut, pRlut},
             [&FProg](int32_t row, int32_t height) { frame::ReportProgress(FProg, row, height); });
    return 0;
}

int32_t ColorOperations::ApplayRgb3Lut_WithOldCallback(Bitmap& bmp, const uint8_t* pRlut,
                                                       const uint8_t* pGlut,
                                                       const uint8_t* pBlut,
                                                       ProgressFunction& LpProgress) {
    // The function is read from the caller's variable at every report.
    MapImage(bmp, SizeRule::Fixed24, ChannelTables{pBlut, pGlut, pRlut},
             [&LpProgress](int32_t row, int32_t height) {
                 frame::ReportProgress(LpProgress, row, height);
             });
    return 0;
}

int32_t ColorOperations::ApplayCurvesLut(Bitmap& bmp, Bitmap& msk, const uint8_t* outLUT,
                                         int32_t InputChannel, int32_t OutputChannel) {
    LockSet locks;
    const ImageView& img = locks.Lock(bmp, "bmp");
    const ImageView& mask = locks.Lock(msk, "msk");
    if (outLUT == nullptr) return 0;
    // The mask is read and written at bmp's positions: it must cover bmp.
    if (mask.width < img.width || mask.height < img.height) return 0;
    if (!img.RowsHold(3) || !mask.RowsHold(3)) return 0;
    if (MapsOwnChannels(InputChannel, OutputChannel) && img.width > 0 && img.height > 0 &&
        !TablesInside(img, ChannelTables{outLUT, outLUT, outLUT})) {
        // The table maps channels from their own values (all three for the
        // composite curve, one for a colour channel into itself): the
        // three-table row kernel, with the identity for the channels left.
        const ChannelTables t = CurveTables(outLUT, InputChannel);
        core::ParallelFor(img.height, core::Grain(img.width), [&](int32_t begin, int32_t end) {
            for (int32_t y = begin; y < end; ++y) color::LutRow(img.Row(y), img.width, 3, t);
        });
        return 0;
    }
    Curve(img, mask, outLUT, InputChannel, OutputChannel);
    return 0;
}

}  // namespace kivrel
