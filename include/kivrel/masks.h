// Selection outlines and bounds, edge snapping, mask-channel rules, and the
// opacity, density and intensity operations on masks, brushes and effects.
#pragma once

#include <kivrel/export.h>

#include <kivrel/bitmap.h>
#include <kivrel/common.h>

#include <cstdint>

namespace kivrel {

class KIVREL_API MaskOperations {
public:
    // --- Outlines and bounds of a selection (coverage byte non-zero = selected) ---

    // Draws the outline of the selection in bmpSrc into bmpDes as a dashed line of
    // clr1/clr2 (blue, green, red written); the dash phase starts at clrcycledef and
    // advances once per drawn pixel. rdir/ldir/udir/ddir = 1 also outline the selected
    // pixels on the right/left/top/bottom image border. Both images are walked as
    // 3-byte pixels; a display image smaller than bmpSrc is refused (nothing drawn).
    // Returns 0.
    int32_t SelectionDetect(Bitmap& bmpSrc, Bitmap& bmpDes, Color clr1, Color clr2,
                            int32_t clrcycledef, int32_t rdir, int32_t ldir, int32_t udir,
                            int32_t ddir);
    // Bounding rectangle of the selected pixels (4-byte pixels for 32-bit ARGB).
    // With nothing selected: X = W - 1, Y = H - 1, Width = 2 - W, Height = 2 - H.
    Rectangle SelectionRectBoundDetect(Bitmap& bmp);
    // As SelectionRectBoundDetect, always stepping 3 bytes per pixel.
    Rectangle SelectionRectBoundDetect_OLD25072014(Bitmap& bmpSrc);
    // 1 when a pixel with x1 <= x < x2, y1 <= y < y2 (corners clamped to the image)
    // is selected, else 0.
    int32_t IsAreaActive(Bitmap& bmpSrc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // --- Local contrast detection ---

    // Moves the point (*x_1, *y_1) to the pixel of strongest 5x5 contrast within
    // winsize of it, weighted down with distance, if that beats MinTH; a null
    // address changes nothing. Returns 1.
    int32_t MagicDetect(Bitmap& bmpSrc, int32_t* x_1, int32_t* y_1, int32_t winsize,
                        int32_t MinTH);
    // As MagicDetect with a 3x3 contrast measure and a gentler distance weight.
    int32_t MagicDetect_3x3(Bitmap& bmpSrc, int32_t* x_1, int32_t* y_1, int32_t winsize,
                            int32_t MinTH);

    // --- Mask channel rules (one byte per pixel, RGBChannel clamped to the pixel) ---

    // Bytes above Treshold become 255 - byte.
    int32_t NegativeActiveMaskArea(Bitmap& bmp, int32_t RGBChannel, uint8_t Treshold);
    // Bytes above 64 become 255, the rest 0.
    int32_t ApplayMaskChannelAutoTH(Bitmap& bmp, int32_t RGBChannel);
    // Bytes above THValue become 255, the rest 0.
    int32_t ApplayMaskChannelCustomTH(Bitmap& bmp, int32_t RGBChannel, int32_t THValue);
    // Bytes below Th become 0.
    int32_t ApplayChannelCutDownTH(Bitmap& bmp, int32_t RGBChannel, int32_t Th);
    // Bytes outside LowTh..HighTh (inclusive) become 0.
    int32_t ApplayChannelCutDownRange(Bitmap& bmp, int32_t RGBChannel, int32_t LowTh,
                                      int32_t HighTh);
    // Softens the blue byte of every interior pixel with a 3x3 weighting (centre
    // column 4, side columns 1, sum / 12, limited to 255). 3-byte pixels. Returns 1.
    int32_t ApllyAntialiasToBlueChannelAll(Bitmap& bmpSrc);
    // Fills a band EdgesStretchVal pixels wide along each edge from the first column
    // or row inside it (blue, green, red); a direction whose band would reach the
    // middle of the image is left alone.
    int32_t ApplyBitmapEdgesStretch(Bitmap& bmp, int32_t EdgesStretchVal);

    // --- Opacity, density and intensity (blue = coverage byte) ---

    // Coverage b becomes (b * op) / 255 (op 0 taken as 1), low 8 bits kept, and at
    // least 1 where b was not 0.
    int32_t ApplyTmpAnuRlOpacity(Bitmap& bmp, uint32_t op);
    // Non-zero coverage b becomes b - op, limited to 0..255.
    int32_t ApplyTmpAnuRlOpacityABS(Bitmap& bmp, int32_t op);
    // Non-zero coverage scaled by (255 - |op|) / 255 for op < 0, by 1 + op / 25
    // otherwise, limited to 0..255.
    int32_t ApplyDynamicOpacity(Bitmap& bmp, int32_t op);
    // Clears coverage at random: one draw of the library's generator per pixel in
    // row order, cleared when the draw scaled to 0..255 is at most dis.
    int32_t ApplyBrushDensity(Bitmap& bmp, int32_t dis);
    // Shifts blue, green and red down by Intensity / 2 and stretches them around 128
    // by 1 + Intensity / 50, limited to 0..255. Intensity 0 does nothing.
    int32_t ApplyEffectIntensity(Bitmap& bmp, int32_t Intensity);
    // Does nothing; returns 0. Both images are locked for the call, so one
    // image in both roles throws LockError.
    int32_t SetSrcBitmap_As_DesBitmap_AlphaChannel(Bitmap& bmpDes, Bitmap& bmpSrc, int32_t x,
                                                   int32_t y, int32_t wid, int32_t hgt,
                                                   int32_t sx, int32_t sy, int32_t RGBChannel);
};

}  // namespace kivrel
