// Compositing: the per-channel blend functions and the zoomed masked blit
// with its blend modes, opacity and highlight overlay.
#pragma once

#include <kivrel/export.h>

#include <kivrel/bitmap.h>
#include <kivrel/blend_mode.h>
#include <kivrel/common.h>

#include <cstdint>

namespace kivrel {

class KIVREL_API CompositingOperations {
public:
    // Channel blend functions: clr1 is the sprite (top) value, clr2 the
    // background (bottom) value. Pure; they touch no image.

    // 255 - ((255 - clr1) * (255 - clr2) >> 8).
    uint8_t SoftAdd(uint8_t clr1, uint8_t clr2);
    // |clr1 - clr2|.
    uint8_t ChangeBlendMode(uint8_t clr1, uint8_t clr2);
    // 255 - |clr1 - clr2|.
    uint8_t NegativeBlendMode(uint8_t clr1, uint8_t clr2);
    // clr1 - (clr1 * clr2 >> 7) + clr2, low 8 bits.
    uint8_t ExceptionalBlendMode(uint8_t clr1, uint8_t clr2);
    // Multiply below 128, screen from 128 on, split on clr1 (shifts by 7).
    uint8_t Combo1BlendMode(uint8_t clr1, uint8_t clr2);
    // As Combo1BlendMode, split on clr2.
    uint8_t Combo2BlendMode(uint8_t clr1, uint8_t clr2);
    // clr1 * 256 / (clr2 + 1), clamped to 0..255.
    uint8_t DivideBlendMode(uint8_t clr1, uint8_t clr2);
    // 255 - (255 - clr1) * (255 - clr2) / 255.
    uint8_t ScreenBlendMode(uint8_t clr1, uint8_t clr2);
    // ((255 - clr2) * (clr1 * 2 / 255) + clr2) * (clr2 / 255), clamped.
    uint8_t OverlayBlendMode(uint8_t clr1, uint8_t clr2);
    // clr2 * 256 / (256 - clr1), clamped.
    uint8_t DodgeBlendMode(uint8_t clr1, uint8_t clr2);
    // 255 - (255 - clr2) * 256 / (clr1 + 1), clamped.
    uint8_t BurnBlendMode(uint8_t clr1, uint8_t clr2);
    // Hard light scaled by 1/256; 254 or 255 for every clr1 above 128.
    uint8_t HardLightBlendMode(uint8_t clr1, uint8_t clr2);
    // Soft light; reaches 255 for most pairs.
    uint8_t SoftLightBlendMode(uint8_t clr1, uint8_t clr2);

    // Paints rows 0..hgt and columns 0..wid-1 of a region of the sprite
    // bmpSpr (from sx, sy) through the coverage byte of bmpMsk (from mx, my)
    // into bmpDes, which shows the document at x, y reduced by -abszoom when
    // abszoom < -1 (one sample per block). bmode selects the blend mode, one
    // of the BlendMode values (kivrel/blend_mode.h lists them with what each
    // paints; any other value draws nothing); opacity (clamped to 0..255)
    // scales the coverage; highlight_mode 1 tints the covered area afterwards. bmpSrc is the
    // background record of mode 200 and may be bmpDes; bmpSpr may be bmpSrc.
    // The region is clipped to every image it reads or writes; viewmsk has no
    // effect. Every image is walked as 3-byte pixels; an image whose rows are
    // shorter than its width in 3-byte pixels draws nothing. Returns 0.
    int32_t KivAlphaMaskBlt24_WithZoom(Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpSpr,
                                       Bitmap& bmpMsk, int16_t x, int16_t y, int16_t wid,
                                       int16_t hgt, int16_t sx, int16_t sy, int16_t mx,
                                       int16_t my, int32_t bmode, int32_t abszoom,
                                       int32_t viewmsk, int32_t opacity, int32_t highlight_mode);
    // As above with opacity 255 and no highlight.
    int32_t KivAlphaMaskBlt24_WithZoom(Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpSpr,
                                       Bitmap& bmpMsk, int16_t x, int16_t y, int16_t wid,
                                       int16_t hgt, int16_t sx, int16_t sy, int16_t mx,
                                       int16_t my, int32_t bmode, int32_t abszoom,
                                       int32_t viewmsk);
};

}  // namespace kivrel
