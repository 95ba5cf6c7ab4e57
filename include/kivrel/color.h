// Colour model and colour adjustments: RGB/HSL conversion and the
// operations built on it.
#pragma once

#include <kivrel/export.h>

#include <kivrel/bitmap.h>
#include <kivrel/common.h>

#include <cstdint>

namespace kivrel {

// The HSL scale: a full turn of hue, full saturation and full lightness are
// each HSLMAX. A grey has the internal hue UNDEFINED.
inline constexpr float HSLMAX = 255.0f;
inline constexpr float RGBMAX = 255.0f;
inline constexpr float UNDEFINED = -1.0f;
inline constexpr float RGBMAX_Mul_2 = RGBMAX * 2.0f;
inline constexpr float HSLMAX_Mul_2 = HSLMAX * 2.0f;
inline constexpr float HSLMAX_Div_2 = HSLMAX * 0.5f;
inline constexpr float HSLMAX_Div_3 = HSLMAX / 3.0f;
inline constexpr float HSLMAX_Div_6 = HSLMAX / 6.0f;
inline constexpr float HSLMAX_Div_12 = HSLMAX / 12.0f;

class KIVREL_API ColorOperations {
public:
    // RGB (0..255 each) to hue in degrees, saturation and lightness in
    // percent. A grey gets S = 0 and H = -1.4117647. Returns 1.
    int32_t GetHSL(int32_t R, int32_t G, int32_t B, float& H, float& S, float& L);
    // RGB to H, S, L on the 0..255 scale (a grey has H = -1). Returns 1.
    int32_t GetHSL255(int32_t R, int32_t G, int32_t B, float& H, float& S, float& L);
    // Hue in degrees, saturation and lightness in percent to RGB 0..255. Returns 1.
    int32_t GetRGBfromHSL(float H, float S, float L, int32_t& r1, int32_t& g1, int32_t& b1);
    // H, S, L on the 0..255 scale to RGB 0..255. Returns 1.
    int32_t GetRGBfromHSL255(float H, float S, float L, int32_t& r1, int32_t& g1, int32_t& b1);
    // One channel on the internal scale from the two magnitudes and a hue.
    int32_t HuetoRGB(int32_t mag1, int32_t mag2, float Hue);
    // Replaces every pixel by its H, S, L (0..255 scale) in bytes 0, 1, 2. Returns 0.
    int32_t GetHSLMap(Bitmap& bmp);

    // Relative HSL adjustment: hue x (1 + phue/360), saturation x (1 + psat/100),
    // lightness x (1 + plum/100), every pixel through the HSL conversions. Returns 1.
    int32_t ApplayHSL(Bitmap& bmp, int32_t phue, int32_t psat, int32_t plum);
    // As above, reporting progress to FProg once per finished row (empty: no reports).
    int32_t ApplayHSL(Bitmap& bmpSrc, int32_t phue, int32_t psat, int32_t plum,
                      const FuncProgress& FProg);
    // Absolute HSL adjustment: phue degrees added to the hue, psat and plum
    // (-255..255 for -100..100 percent) added to saturation and lightness. Returns 1.
    int32_t ApplayHSLabs(Bitmap& bmp, int32_t phue, int32_t psat, int32_t plum);
    // As above, reporting progress to FProg once per finished row (empty: no reports).
    int32_t ApplayHSLabs(Bitmap& bmpSrc, int32_t phue, int32_t psat, int32_t plum,
                         const FuncProgress& FProg);
    // Preview of ApplayHSL for a view zoomed by abs_zoom (-n: reduced n times):
    // adjusts one sample per n x n block of a 24-bit image and spreads it over
    // the block. A step of 0 or less counts as 1. Returns 1.
    int32_t ApplayHSL_Prev(Bitmap& bmpSrc, int32_t phue, int32_t psat, int32_t plum,
                           int32_t abs_zoom);
    // Copies the colour of each block origin (multiples of win_size, strictly
    // below width - win_size and height - win_size) over its win_size x
    // win_size block. A size of 0 or less counts as 1. Returns 0.
    int32_t PixelizeBitmapForPreview(Bitmap& bmp, int32_t win_size);

    // Maps blue, green and red through three 256-entry tables. A null table
    // changes nothing. Returns 0.
    int32_t ApplayRgb3Lut(Bitmap& bmp, const uint8_t* pRlut, const uint8_t* pGlut,
                          const uint8_t* pBlut);
    // As above, reporting progress to FProg once per finished row (empty: no reports).
    int32_t ApplayRgb3Lut(Bitmap& bmp, const uint8_t* pRlut, const uint8_t* pGlut,
                          const uint8_t* pBlut, const FuncProgress& FProg);
    // The same mapping over 3-byte pixels, reporting progress to the function
    // held in LpProgress, read again at every report (null: no report). Returns 0.
    int32_t ApplayRgb3Lut_WithOldCallback(Bitmap& bmp, const uint8_t* pRlut,
                                          const uint8_t* pGlut, const uint8_t* pBlut,
                                          ProgressFunction& LpProgress);
    // Applies one 256-entry curve from InputChannel to OutputChannel (0
    // composite, 10/11/12 red/green/blue, 20 the mask's byte 0, 30/31/32 hue,
    // saturation, lightness on the 0..255 scale) over 3-byte pixels. An
    // unknown input feeds 0 to the table; an unknown output writes nothing. A
    // null table, or a mask smaller than bmp, changes nothing. Returns 0.
    int32_t ApplayCurvesLut(Bitmap& bmp, Bitmap& msk, const uint8_t* outLUT,
                            int32_t InputChannel, int32_t OutputChannel);

    // Replaces the exact colour (srcR, srcG, srcB) by (desR, desG, desB). Returns 0.
    int32_t SpecificColorReplace(Bitmap& bmp, int32_t srcR, int32_t srcG, int32_t srcB,
                                 int32_t desR, int32_t desG, int32_t desB);
    // Shifts hue, saturation and value (hsltype 0 relative, 1 absolute) of the
    // pixels whose hue lies in pstarthueval +- ptol or whose channels lie
    // within ptol of (pr, pg, pb), softened over the band's outer pedge
    // percent. Greys are chosen only by the colour test, with hue 0; another
    // hsltype changes nothing. Returns 1.
    int32_t ColorAnuReplace(Bitmap& bmpSrc, int32_t phue, int32_t psat, int32_t plum,
                            int32_t pstarthueval, int32_t ptol, int32_t pedge, int32_t pr,
                            int32_t pg, int32_t pb, int32_t hsltype);
    // Lowers strong reds (red > rth, red - green > gth, red - blue > gth) by
    // rrdc (a negative rrdc counts as 0) and gives the pixel's eight
    // neighbours the same red. Returns 1.
    int32_t ApplayRedEyeFilter(Bitmap& bmpDes, int32_t rrdc, int32_t rth, int32_t gth);
    // Darkens the pixels whose hue, saturation and lightness fall in the red-eye
    // band to (99 - Reduction) percent. Returns 0.
    int32_t ApplayRedEyeFilterPPP2(Bitmap& bmp, int32_t RedHueTH, int32_t SatTH, int32_t LumTH,
                                   float Reduction);
    // Marks the same pixels in outBmpMask with Reduction x 255 / 100, leaving
    // bmp as it is. A mask whose size or format differs changes nothing. Returns 0.
    int32_t ApplayRedEyeFilterPPP2_Mak(Bitmap& bmp, Bitmap& outBmpMask, int32_t RedHueTH,
                                       int32_t SatTH, int32_t LumTH, float Reduction);
    // The ARGB value of the lightest pixel with saturation below 10 percent
    // (the first of equals), opaque; opaque (225, 225, 225) if there is none.
    // Clr is accepted and not used.
    int32_t GetAutoWhiteBalancePointRef(Bitmap& bmp, Color Clr);
};

}  // namespace kivrel
