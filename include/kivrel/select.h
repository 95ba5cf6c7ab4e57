// Magic-wand selection: marks in a selection image (coverage byte 255) the
// pixels of a picture that pass a colour test, either those connected to a
// seed pixel or every pixel of the picture, then optionally shifts the
// selection. The picture is never changed.
#pragma once

#include <kivrel/export.h>

#include <kivrel/bitmap.h>
#include <kivrel/common.h>

#include <cstdint>

namespace kivrel {

// Common rules of the eight wand operations:
// - Every image is walked as 3-byte pixels (blue, green, red). The selection
//   image and the limiting mask must be at least as large as the source; an
//   image whose rows are shorter than its width in 3-byte pixels, or a smaller
//   selection image or mask, is refused with nothing changed, and so is a
//   source wider or taller than 32767 pixels.
// - A pixel is selected when its coverage byte (byte 0) is non-zero; a pixel
//   selected before the call stops the connected flood like a wall.
// - The connected flood starts by trying the seed's neighbours (right, left,
//   next row, previous row, depth first); the seed itself is selected only
//   when the flood comes back to it. Pixels touching only at a corner are not
//   connected.
// - Brightness Y = trunc(B*0.011 + G*0.813 + R*0.176); the hue byte is the hue
//   on a 0..254 scale (0 for a grey). A window passes when |ref - value| <= tol.
// - After the search, offx > 0 or offy > 0 shifts the coverage bytes of bmpDes
//   right/down in place (a negative offset beside a positive one counts as 0).
// - With a limiting mask, the seed's mask value M0 picks the mode: above 40
//   colour mode (the pixel's mask value must lie within M0 +- 100, then the
//   colour test), otherwise mask-value mode (mask value within M0 +- tol, no
//   colour test; the selection's red byte gets 255 - the mask's red byte).
//   These forms return 1 in colour mode and 2 in mask-value mode; a seed
//   outside the source selects nothing and returns 2, as does a refusal.
class KIVREL_API SelectionOperations {
public:
    // Connected flood from (x, y) over pixels that pass the brightness window
    // (startval, tol) OR the hue window (startvalhue, huetol) OR all three
    // channel windows. Returns 1.
    int32_t MagicWandSelectBrightness(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y,
                                      int16_t startval, int16_t tol, int16_t startvalr,
                                      int16_t startvalg, int16_t startvalb, int16_t rtol,
                                      int16_t gtol, int16_t btol, int16_t startvalhue,
                                      int16_t huetol, int16_t offx, int16_t offy);
    // As MagicWandSelectBrightness, limited by the mask bmpLmsk. Returns 1 or 2.
    int32_t MagicWandSelectBrightnessLMask(Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk,
                                           int16_t x, int16_t y, int16_t startval, int16_t tol,
                                           int16_t startvalr, int16_t startvalg,
                                           int16_t startvalb, int16_t rtol, int16_t gtol,
                                           int16_t btol, int16_t startvalhue, int16_t huetol,
                                           int16_t offx, int16_t offy);
    // As MagicWandSelectBrightnessLMask, with brightness AND hue AND colour
    // windows all required. Returns 1 or 2.
    int32_t MagicWandSelectBrightnessLMaskWithANDOP(Bitmap& bmpDes, Bitmap& bmpSrc,
                                                    Bitmap& bmpLmsk, int16_t x, int16_t y,
                                                    int16_t startval, int16_t tol,
                                                    int16_t startvalr, int16_t startvalg,
                                                    int16_t startvalb, int16_t rtol, int16_t gtol,
                                                    int16_t btol, int16_t startvalhue,
                                                    int16_t huetol, int16_t offx, int16_t offy);
    // Colour windows only, around a running reference: the colour of the pixel
    // accepted last, back to (startvalr, startvalg, startvalb) after a pixel
    // fails. startval, startvalhue and huetol are not read. Returns 1 or 2.
    int32_t MagicWandSelectBrightnessLMask_RelativeTol(
        Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y, int16_t startval,
        int16_t tol, int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol,
        int16_t gtol, int16_t btol, int16_t startvalhue, int16_t huetol, int16_t offx,
        int16_t offy);
    // Brightness, hue and saturation of the caller's colour plus channel
    // windows around a running reference (after a failure: the pixel it was
    // reached from), with tolerances adapted to the caller colour's
    // saturation and brightness. Returns 1 or 2.
    int32_t MagicWandSelectBrightnessLMask_RelativeTol_RGB(Bitmap& bmpDes, Bitmap& bmpSrc,
                                                           Bitmap& bmpLmsk, int16_t x, int16_t y,
                                                           int16_t tol, int16_t startvalr,
                                                           int16_t startvalg, int16_t startvalb,
                                                           int16_t offx, int16_t offy);
    // Brightness, H, S, L and channel windows, all with tol, around a running
    // reference. Returns 1 or 2.
    int32_t MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(
        Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk, int16_t x, int16_t y, int16_t tol,
        int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t offx, int16_t offy);
    // Every pixel passing the test of MagicWandSelectBrightness, wherever it
    // lies and whatever its coverage byte; x and y are not read. Returns 1.
    int32_t MagicWandSelectBrightnessAll(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y,
                                         int16_t startval, int16_t tol, int16_t startvalr,
                                         int16_t startvalg, int16_t startvalb, int16_t rtol,
                                         int16_t gtol, int16_t btol, int16_t startvalhue,
                                         int16_t huetol, int16_t offx, int16_t offy);
    // Every pixel passing the test of MagicWandSelectBrightnessLMask, whatever
    // its coverage byte; (x, y) only locates M0. Returns 1 or 2.
    int32_t MagicWandSelectBrightnessLMaskAll(Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpLmsk,
                                              int16_t x, int16_t y, int16_t startval, int16_t tol,
                                              int16_t startvalr, int16_t startvalg,
                                              int16_t startvalb, int16_t rtol, int16_t gtol,
                                              int16_t btol, int16_t startvalhue, int16_t huetol,
                                              int16_t offx, int16_t offy);
};

}  // namespace kivrel
