// Fuzz target: colour model and colour adjustments.
#include "harness.h"

namespace {

using kivrel::ClassBitmapFunctions1;
using kivrel::fuzz::Call;
using kivrel::fuzz::Op;

// Drives the colour conversions and colour adjustments from fuzz input. The scalar conversions use
// no bitmap. Each image adjustment marks the bitmap it writes, reads its parameters into locals
// and then makes the call. Lut3 serves the three lookup-table entries. An entry calls Refused when
// every table is null, when a curves mask is smaller than the image, or when a red-eye mask
// differs in size or format. For the old-callback form, OldCallback picks no callback, a
// pass-through callback or one that throws ProgressStop, with the throw count held in reportsLeft.
int32_t reportsLeft = 0;
int32_t CountingReport(int32_t p) { return p; }
int32_t ThrowingReport(int32_t p) {
    // The decrement comes after the test. With reportsLeft 2, the first two reports return and the
    // third throws.
    if (reportsLeft-- == 0) throw kivrel::fuzz::ProgressStop{};
    return p;
}
kivrel::ProgressFunction OldCallback(Call& c) {
    const uint8_t m = c.U8();
    // m % 4 gives 0 to 3, so a throwing callback stops at one of the first four reports; with 0 it
    // throws on the first.
    reportsLeft = m % 4;
    // m from 0 to 63 gives no callback, 64 to 127 the counting one, and 128 to 255 the throwing
    // one. Example: m = 130 selects ThrowingReport with reportsLeft 2.
    return m < 64 ? nullptr : m < 128 ? &CountingReport : &ThrowingReport;
}

void Lut3(Call& c, ClassBitmapFunctions1& k, int form) {
    c.Writes(0);
    const uint8_t* r = c.Table();
    const uint8_t* g = c.Table();
    const uint8_t* b = c.Table();
    // Refusal needs all three tables null. A single non-null table lets the call count as a
    // change.
    if (r == nullptr && g == nullptr && b == nullptr) c.Refused();  // no table: nothing changes
    if (form == 0) {
        k.ApplayRgb3Lut(c.B(0), r, g, b, c.Progress());
    } else if (form == 1) {
        k.ApplayRgb3Lut(c.B(0), r, g, b);
    } else {
        kivrel::ProgressFunction f = OldCallback(c);
        k.ApplayRgb3Lut_WithOldCallback(c.B(0), r, g, b, f);
    }
}

const Op kOps[] = {
    {"GetHSL", 0, [](Call& c, ClassBitmapFunctions1& k) { float h, s, l; k.GetHSL(c.I32(), c.I32(), c.I32(), h, s, l); }},
    {"GetHSL255", 0, [](Call& c, ClassBitmapFunctions1& k) { float h, s, l; k.GetHSL255(c.I32(), c.I32(), c.I32(), h, s, l); }},
    {"GetRGBfromHSL", 0, [](Call& c, ClassBitmapFunctions1& k) { int32_t r, g, b; k.GetRGBfromHSL(c.F32(), c.F32(), c.F32(), r, g, b); }},
    {"GetRGBfromHSL255", 0, [](Call& c, ClassBitmapFunctions1& k) { int32_t r, g, b; k.GetRGBfromHSL255(c.F32(), c.F32(), c.F32(), r, g, b); }},
    {"HuetoRGB", 0, [](Call& c, ClassBitmapFunctions1& k) { k.HuetoRGB(c.I32(), c.I32(), c.F32()); }},
    {"GetHSLMap", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.GetHSLMap(c.B(0)); }},
    {"ApplayHSL", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         // Named locals fix the order in which the three values are read. Reading them as call
         // arguments would leave that order to the compiler.
         const int32_t h = c.I32(), s = c.I32(), l = c.I32();
         k.ApplayHSL(c.B(0), h, s, l, c.Progress());
     }},
    {"ApplayHSL:2", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const int32_t h = c.I32(), s = c.I32(), l = c.I32();
         k.ApplayHSL(c.B(0), h, s, l);
     }},
    {"ApplayHSLabs", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const int32_t h = c.I32(), s = c.I32(), l = c.I32();
         k.ApplayHSLabs(c.B(0), h, s, l, c.Progress());
     }},
    {"ApplayHSLabs:2", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const int32_t h = c.I32(), s = c.I32(), l = c.I32();
         k.ApplayHSLabs(c.B(0), h, s, l);
     }},
    {"ApplayHSL_Prev", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const int32_t h = c.I32(), s = c.I32(), l = c.I32(), z = c.I32();
         k.ApplayHSL_Prev(c.B(0), h, s, l, z);
     }},
    {"PixelizeBitmapForPreview", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.PixelizeBitmapForPreview(c.B(0), c.I32()); }},
    {"ApplayRgb3Lut", 1, [](Call& c, ClassBitmapFunctions1& k) { Lut3(c, k, 0); }},
    {"ApplayRgb3Lut:2", 1, [](Call& c, ClassBitmapFunctions1& k) { Lut3(c, k, 1); }},
    {"ApplayRgb3Lut_WithOldCallback", 1, [](Call& c, ClassBitmapFunctions1& k) { Lut3(c, k, 2); }},
    {"ApplayCurvesLut", 2, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         c.Writes(1);  // output channel 20 is the mask's byte 0
         const uint8_t* lut = c.Table();
         // The input and output channel numbers are read after the table and before the refusal
         // check.
         const int32_t in = c.I32(), out = c.I32();
         // A null table, or a mask smaller than the image, changes nothing.
         if (lut == nullptr || c.Img(1).width < c.Img(0).width ||
             c.Img(1).height < c.Img(0).height)
             c.Refused();
         k.ApplayCurvesLut(c.B(0), c.B(1), lut, in, out);
     }},
    {"SpecificColorReplace", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const int32_t a = c.I32(), b = c.I32(), d = c.I32(), e = c.I32(), f = c.I32(), g = c.I32();
         k.SpecificColorReplace(c.B(0), a, b, d, e, f, g);
     }},
    {"ColorAnuReplace", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         // The ten values are read in array order before the call, which fixes their order in the
         // input.
         int32_t v[10];
         for (auto& x : v) x = c.I32();
         k.ColorAnuReplace(c.B(0), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
     }},
    {"ApplayRedEyeFilter", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const int32_t a = c.I32(), b = c.I32(), d = c.I32();
         k.ApplayRedEyeFilter(c.B(0), a, b, d);
     }},
    {"ApplayRedEyeFilterPPP2", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const int32_t a = c.I32(), b = c.I32(), d = c.I32();
         // The F32 is the only read in the argument list, so it always follows a, b and d.
         k.ApplayRedEyeFilterPPP2(c.B(0), a, b, d, c.F32());
     }},
    {"ApplayRedEyeFilterPPP2_Mak", 2, [](Call& c, ClassBitmapFunctions1& k) {
         // Only the mask, bitmap 1, is marked as written. Bitmap 0 is not.
         c.Writes(1);
         const int32_t a = c.I32(), b = c.I32(), d = c.I32();
         // A mask whose size or format differs changes nothing.
         if (c.Img(1).width != c.Img(0).width || c.Img(1).height != c.Img(0).height ||
             c.Img(1).format != c.Img(0).format)
             c.Refused();
         k.ApplayRedEyeFilterPPP2_Mak(c.B(0), c.B(1), a, b, d, c.F32());
     }},
    {"GetAutoWhiteBalancePointRef", 1, [](Call& c, ClassBitmapFunctions1& k) {
         // The colour comes from 32 raw input bits taken as ARGB. The returned point is discarded.
         k.GetAutoWhiteBalancePointRef(c.B(0), kivrel::Color::FromArgb(static_cast<int32_t>(c.U32())));
     }},
};

}  // namespace

// Registers this table as the fuzz target.
KIVREL_FUZZ_TARGET(kOps)
