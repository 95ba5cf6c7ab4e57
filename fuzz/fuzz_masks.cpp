// Fuzz target: selection outlines and bounds, contrast detection, mask
// channel rules, opacity, density and intensity.
#include "harness.h"

namespace {

using kivrel::ClassBitmapFunctions1;
using kivrel::Color;
using kivrel::fuzz::Call;
using kivrel::fuzz::Op;

// Gives a detect call every combination of present and absent out-pointers. Bit 0 of the flag byte
// passes &x, bit 1 passes &y, and a clear bit passes null. For example, m = 2 gives a null x and a
// pointer to y. Window and threshold are read after the flag byte.
template <class F>
void Detect(Call& c, F f) {
    // These are not const because their addresses are passed out and the callee may write through
    // them.
    int32_t x = c.I32(), y = c.I32();
    const uint8_t m = c.U8();
    const int32_t win = c.I32(), th = c.I32();
    f(m & 1 ? &x : nullptr, m & 2 ? &y : nullptr, win, th);
}

// An entry that calls no Writes declares every image read-only, so any change to an image is
// reported.
const Op kOps[] = {
    {"SelectionDetect", 2, [](Call& c, ClassBitmapFunctions1& k) {
         // Only the role-1 image may change. The role-0 image is a source unless the harness
         // placed the same image in both roles, in which case it counts as written.
         c.Writes(1);
         // The unsigned value is reinterpreted as int32 so that every ARGB value, including alpha
         // at or above 128, can be produced.
         const Color a = Color::FromArgb(static_cast<int32_t>(c.U32()));
         const Color b = Color::FromArgb(static_cast<int32_t>(c.U32()));
         // The five values are declared in one statement, and its declarators are initialised left
         // to right, so the input order is fixed.
         const int32_t cyc = c.I32(), r = c.I32(), l = c.I32(), u = c.I32(), d = c.I32();
         k.SelectionDetect(c.B(0), c.B(1), a, b, cyc, r, l, u, d);
     }},
    {"SelectionRectBoundDetect", 1, [](Call& c, ClassBitmapFunctions1& k) { k.SelectionRectBoundDetect(c.B(0)); }},
    {"SelectionRectBoundDetect_OLD25072014", 1, [](Call& c, ClassBitmapFunctions1& k) { k.SelectionRectBoundDetect_OLD25072014(c.B(0)); }},
    {"IsAreaActive", 1, [](Call& c, ClassBitmapFunctions1& k) {
         // The operation only queries the image, so the image must come out unchanged.
         const int32_t a = c.I32(), b = c.I32(), d = c.I32(), e = c.I32();
         k.IsAreaActive(c.B(0), a, b, d, e);
     }},
    {"MagicDetect", 1, [](Call& c, ClassBitmapFunctions1& k) {
         // The lambda forwards the pointers Detect chose, null or not, together with the read-only
         // role-0 image.
         Detect(c, [&](int32_t* x, int32_t* y, int32_t w, int32_t t) { k.MagicDetect(c.B(0), x, y, w, t); });
     }},
    {"MagicDetect_3x3", 1, [](Call& c, ClassBitmapFunctions1& k) {
         Detect(c, [&](int32_t* x, int32_t* y, int32_t w, int32_t t) { k.MagicDetect_3x3(c.B(0), x, y, w, t); });
     }},
    {"NegativeActiveMaskArea", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         // The channel is read before the U8 argument so the two come from the input in a fixed
         // order. The U8 is the only argument in the call that consumes input.
         const int32_t ch = c.I32();
         k.NegativeActiveMaskArea(c.B(0), ch, c.U8());
     }},
    {"ApplayMaskChannelAutoTH", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.ApplayMaskChannelAutoTH(c.B(0), c.I32()); }},
    {"ApplayMaskChannelCustomTH", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const int32_t ch = c.I32(), th = c.I32();
         k.ApplayMaskChannelCustomTH(c.B(0), ch, th);
     }},
    {"ApplayChannelCutDownTH", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const int32_t ch = c.I32(), th = c.I32();
         k.ApplayChannelCutDownTH(c.B(0), ch, th);
     }},
    {"ApplayChannelCutDownRange", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const int32_t ch = c.I32(), lo = c.I32(), hi = c.I32();
         k.ApplayChannelCutDownRange(c.B(0), ch, lo, hi);
     }},
    {"ApllyAntialiasToBlueChannelAll", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.ApllyAntialiasToBlueChannelAll(c.B(0)); }},
    {"ApplyBitmapEdgesStretch", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.ApplyBitmapEdgesStretch(c.B(0), c.I32()); }},
    {"ApplyTmpAnuRlOpacity", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         // Negative draws become large unsigned values, for example -1 becomes 4294967295.
         k.ApplyTmpAnuRlOpacity(c.B(0), static_cast<uint32_t>(c.I32()));
     }},
    {"ApplyTmpAnuRlOpacityABS", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.ApplyTmpAnuRlOpacityABS(c.B(0), c.I32()); }},
    {"ApplyDynamicOpacity", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.ApplyDynamicOpacity(c.B(0), c.I32()); }},
    {"ApplyBrushDensity", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.ApplyBrushDensity(c.B(0), c.I32()); }},
    {"ApplyEffectIntensity", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.ApplyEffectIntensity(c.B(0), c.I32()); }},
    {"SetSrcBitmap_As_DesBitmap_AlphaChannel", 2, [](Call& c, ClassBitmapFunctions1& k) {
         // Declared before the call: whatever the seven arguments are, no byte of any pooled image
         // may change.
         c.Refused();  // does nothing
         int32_t v[7];
         // The loop reads the seven values in index order, which avoids relying on argument
         // evaluation order.
         for (auto& x : v) x = c.I32();
         k.SetSrcBitmap_As_DesBitmap_AlphaChannel(c.B(0), c.B(1), v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
     }},
};

}  // namespace

// Defines the libFuzzer entry point for this table.
KIVREL_FUZZ_TARGET(kOps)
