// Fuzz target: magic-wand selection.
#include "harness.h"

namespace {

using kivrel::ClassBitmapFunctions1;
using kivrel::fuzz::Call;
using kivrel::fuzz::Op;

// Holds the fourteen wand parameters. They are always read in field order, so every macro below
// consumes the same input layout.
struct Wand {
    int16_t x, y, startval, tol, r, g, b, rtol, gtol, btol, hue, huetol, offx, offy;
};
Wand ReadWand(Call& c) {
    Wand w;
    // The built-in comma operator sequences these assignments left to right, so the values are
    // taken from the input in field order.
    w.x = c.I16(), w.y = c.I16(), w.startval = c.I16(), w.tol = c.I16();
    w.r = c.I16(), w.g = c.I16(), w.b = c.I16();
    w.rtol = c.I16(), w.gtol = c.I16(), w.btol = c.I16();
    w.hue = c.I16(), w.huetol = c.I16(), w.offx = c.I16(), w.offy = c.I16();
    return w;
}

// For two-role operations: role 0 is written, role 1 is read, and all fourteen wand values are
// passed.
#define WAND2(name)                                                                          \
    {#name, 2, [](Call& c, ClassBitmapFunctions1& k) {                                       \
         c.Writes(0);                                                                        \
         const Wand w = ReadWand(c);                                                         \
         k.name(c.B(0), c.B(1), w.x, w.y, w.startval, w.tol, w.r, w.g, w.b, w.rtol, w.gtol,  \
                w.btol, w.hue, w.huetol, w.offx, w.offy);                                    \
     }}
// Like WAND2, but with a third, read-only image role placed before the coordinates.
#define WAND3(name)                                                                          \
    {#name, 3, [](Call& c, ClassBitmapFunctions1& k) {                                       \
         c.Writes(0);                                                                        \
         const Wand w = ReadWand(c);                                                         \
         k.name(c.B(0), c.B(1), c.B(2), w.x, w.y, w.startval, w.tol, w.r, w.g, w.b, w.rtol,  \
                w.gtol, w.btol, w.hue, w.huetol, w.offx, w.offy);                            \
     }}
// Passes only the coordinates, tolerance, colour and offsets. All fourteen values are still read,
// so the input layout matches the other entries.
#define WAND3SHORT(name)                                                                     \
    {#name, 3, [](Call& c, ClassBitmapFunctions1& k) {                                       \
         c.Writes(0);                                                                        \
         const Wand w = ReadWand(c);                                                         \
         k.name(c.B(0), c.B(1), c.B(2), w.x, w.y, w.tol, w.r, w.g, w.b, w.offx, w.offy);     \
     }}

// Role 0 is the only image these entries may change.
const Op kOps[] = {
    WAND2(MagicWandSelectBrightness),
    WAND3(MagicWandSelectBrightnessLMask),
    WAND3(MagicWandSelectBrightnessLMaskWithANDOP),
    WAND3(MagicWandSelectBrightnessLMask_RelativeTol),
    WAND3(MagicWandSelectBrightnessLMaskAll),
    WAND3SHORT(MagicWandSelectBrightnessLMask_RelativeTol_RGB),
    WAND3SHORT(MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels),
    WAND2(MagicWandSelectBrightnessAll),
};

}  // namespace

// Defines the libFuzzer entry point for this table.
KIVREL_FUZZ_TARGET(kOps)
