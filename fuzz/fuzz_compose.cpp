// Fuzz target: channel blend functions and the zoomed masked blit.
#include "harness.h"

namespace {

using kivrel::ClassBitmapFunctions1;
using kivrel::fuzz::Call;
using kivrel::fuzz::Op;

// Fuzzes the two-byte blend functions and the zoomed masked blit. BLEND builds a table entry that
// uses no bitmaps: it reads two bytes, calls the named member, and stores the result in a volatile
// so the call is not dropped as unused. ZoomBlit marks bitmaps 0 and 1 as written, then reads
// eight 16-bit geometry values and three 32-bit mode values. For the longer overload it also reads
// opacity and highlight.
#define BLEND(name)                                                            \
    {#name, 0, [](Call& c, ClassBitmapFunctions1& k) {                         \
         const uint8_t a = c.U8(), b = c.U8();                                 \
         volatile uint8_t r = k.name(a, b);                                    \
         (void)r;                                                              \
     }}

void ZoomBlit(Call& c, ClassBitmapFunctions1& k, bool full) {
    c.Writes(0);
    c.Writes(1);  // the background record of mode 200
    const int16_t x = c.I16(), y = c.I16(), wid = c.I16(), hgt = c.I16();
    const int16_t sx = c.I16(), sy = c.I16(), mx = c.I16(), my = c.I16();
    const int32_t bmode = c.I32(), abszoom = c.I32(), viewmsk = c.I32();
    // The ":2" entry passes full as true, so it reads opacity and highlight after viewmsk.
    if (full) {
        const int32_t opacity = c.I32(), highlight = c.I32();
        k.KivAlphaMaskBlt24_WithZoom(c.B(0), c.B(1), c.B(2), c.B(3), x, y, wid, hgt, sx, sy, mx,
                                     my, bmode, abszoom, viewmsk, opacity, highlight);
    } else {
        k.KivAlphaMaskBlt24_WithZoom(c.B(0), c.B(1), c.B(2), c.B(3), x, y, wid, hgt, sx, sy, mx,
                                     my, bmode, abszoom, viewmsk);
    }
}

const Op kOps[] = {
    BLEND(SoftAdd),
    BLEND(ChangeBlendMode),
    BLEND(NegativeBlendMode),
    BLEND(ExceptionalBlendMode),
    BLEND(Combo1BlendMode),
    BLEND(Combo2BlendMode),
    BLEND(DivideBlendMode),
    BLEND(ScreenBlendMode),
    BLEND(OverlayBlendMode),
    BLEND(DodgeBlendMode),
    BLEND(BurnBlendMode),
    BLEND(HardLightBlendMode),
    BLEND(SoftLightBlendMode),
    {"KivAlphaMaskBlt24_WithZoom", 4, [](Call& c, ClassBitmapFunctions1& k) { ZoomBlit(c, k, false); }},
    {"KivAlphaMaskBlt24_WithZoom:2", 4, [](Call& c, ClassBitmapFunctions1& k) { ZoomBlit(c, k, true); }},
};

}  // namespace

// Registers the blend table as this binary's fuzz target.
KIVREL_FUZZ_TARGET(kOps)
