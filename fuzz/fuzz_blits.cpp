// Fuzz target: masked sprite blit, threshold and channel blits, the brush dab
// and bitmap arithmetic.
#include "harness.h"

namespace {

using kivrel::Bitmap;
using kivrel::ClassBitmapFunctions1;
using kivrel::fuzz::Call;
using kivrel::fuzz::Op;

// Lists the blit and arithmetic operations for the fuzz target. Each entry holds a name, the
// number of bitmaps it uses and a lambda that reads its arguments from the Call and invokes the
// ClassBitmapFunctions1 member. Before the call, each entry marks the bitmaps the operation writes
// through Writes, and the clipped rectangle blits also call PastWidth. Rect holds the six 16-bit
// values that ReadRect reads in the order x, y, wid, hgt, sx, sy. The arithmetic calls pass their
// status to Arith, which reports -1 through Refused.
struct Rect {
    int16_t x, y, wid, hgt, sx, sy;
};
Rect ReadRect(Call& c) {
    Rect r;
    // The comma operator sequences these reads from left to right, so the input bytes are consumed
    // in field order.
    r.x = c.I16(), r.y = c.I16(), r.wid = c.I16(), r.hgt = c.I16(), r.sx = c.I16(), r.sy = c.I16();
    return r;
}

// The clipped rectangle blits walk rows by their stride, past the pixel width.
template <class F>
void RectBlit(Call& c, F f) {
    // The marks are set before ReadRect, so the rectangle is read only after them.
    c.Writes(0);
    c.PastWidth();
    const Rect r = ReadRect(c);
    f(r);
}

// The arithmetic refuses (-1) images that differ in size or format.
void Arith(Call& c, int32_t status) {
    // Only -1 is treated as refusal. Every other status passes without a mark.
    if (status == -1) c.Refused();
}

const Op kOps[] = {
    {"KivAlphaMaskBlt24", 4, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const Rect r = ReadRect(c);
         // The mask offsets come after the six rectangle values and before the three 32-bit mode
         // values.
         const int16_t mx = c.I16(), my = c.I16();
         const int32_t bmode = c.I32(), abszoom = c.I32(), viewmsk = c.I32();
         k.KivAlphaMaskBlt24(c.B(0), c.B(1), c.B(2), c.B(3), r.x, r.y, r.wid, r.hgt, r.sx, r.sy,
                             mx, my, bmode, abszoom, viewmsk);
     }},
    {"BitBltHighValueFast", 2, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.BitBltHighValueFast(c.B(0), c.B(1)); }},
    {"BitBltLowValueFast", 2, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.BitBltLowValueFast(c.B(0), c.B(1)); }},
    {"BitBltHighValue", 2, [](Call& c, ClassBitmapFunctions1& k) {
         RectBlit(c, [&](const Rect& r) { k.BitBltHighValue(c.B(0), c.B(1), r.x, r.y, r.wid, r.hgt, r.sx, r.sy); });
     }},
    {"BitBltLowValue", 2, [](Call& c, ClassBitmapFunctions1& k) {
         RectBlit(c, [&](const Rect& r) { k.BitBltLowValue(c.B(0), c.B(1), r.x, r.y, r.wid, r.hgt, r.sx, r.sy); });
     }},
    {"BitBltHighValueForChannel", 2, [](Call& c, ClassBitmapFunctions1& k) {
         // The channel is read inside the lambda, so its 16 bits follow the six rectangle values
         // in the input.
         RectBlit(c, [&](const Rect& r) { k.BitBltHighValueForChannel(c.B(0), c.B(1), r.x, r.y, r.wid, r.hgt, r.sx, r.sy, c.I16()); });
     }},
    {"BitBltLowValueForChannel", 2, [](Call& c, ClassBitmapFunctions1& k) {
         RectBlit(c, [&](const Rect& r) { k.BitBltLowValueForChannel(c.B(0), c.B(1), r.x, r.y, r.wid, r.hgt, r.sx, r.sy, c.I16()); });
     }},
    {"BitBltMultValueForChannel", 2, [](Call& c, ClassBitmapFunctions1& k) {
         RectBlit(c, [&](const Rect& r) { k.BitBltMultValueForChannel(c.B(0), c.B(1), r.x, r.y, r.wid, r.hgt, r.sx, r.sy, c.I16()); });
     }},
    {"BitBltBrushLockTarnausFlase", 4, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         // The brush dab marks both the destination and bitmap 2 as written. Bitmaps 1 and 3 are
         // only passed.
         c.Writes(2);
         const Rect r = ReadRect(c);
         k.BitBltBrushLockTarnausFlase(c.B(0), c.B(1), r.x, r.y, r.wid, r.hgt, r.sx, r.sy, c.B(2), c.B(3));
     }},
    {"AddBitmaps", 2, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); Arith(c, k.AddBitmaps(c.B(0), c.B(1))); }},
    {"SubBitmaps", 2, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); Arith(c, k.SubBitmaps(c.B(0), c.B(1))); }},
    {"SubBitmapsWithTH", 2, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); Arith(c, k.SubBitmapsWithTH(c.B(0), c.B(1), c.I32())); }},
    {"SetTransparentAreasToBlack_ForTemplates", 2, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         Arith(c, k.SetTransparentAreasToBlack_ForTemplates(c.B(0), c.B(1)));
     }},
};

}  // namespace

// Registers the operation table as this binary's fuzz target.
KIVREL_FUZZ_TARGET(kOps)
