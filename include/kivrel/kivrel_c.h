/* The C interface of the Kivrel image-processing library (C99, also valid C++).
 *
 * Every operation of the library is a function
 *
 *     kivrel_status kivrel_<Name>(<parameters in the C++ order>, <type>* result);
 *
 * with a later overload of a name numbered as the kivrel tool numbers it
 * (kivrel_<Name>_2 is the tool's NAME:2). What each operation does is told by
 * the comment of its C++ declaration (include/kivrel/<family>.h) and by
 * `kivrel help NAME`; api/operations.json lists the parameters, their
 * documented ranges and the number of entries each buffer must hold.
 *
 * Status: KIVREL_OK (0) means the operation ran; its own return value (a
 * status of its own, a count, a byte...) is stored in *result unless result
 * is NULL. A negative status means the operation did not run and nothing was
 * changed (KIVREL_ERROR_CANCELLED excepted: the work stopped at a progress
 * report); kivrel_last_error() then gives a one-line message. The
 * operations' own refusals (-1, -2 for images that do not match...) are
 * results, not statuses.
 *
 * Parameters:
 *  - images are kivrel_bitmap pointers (never NULL); one image may be given
 *    in several roles only where the C++ operation allows it;
 *  - a table, kernel, map or plane buffer is a pointer and its number of
 *    elements (name_count); a count shorter than what the call reads is
 *    refused with KIVREL_ERROR_ARGUMENT. A NULL buffer keeps its C++ meaning
 *    (for a table: "changes nothing"), whatever its count;
 *  - out parameters are pointers (NULL: the value is not wanted); the in-out
 *    positions of MagicDetect keep their C++ meaning for NULL;
 *  - a colour is a uint32_t holding 0xAARRGGBB;
 *  - a progress callback is a kivrel_progress and a user pointer passed back
 *    to it (a NULL callback: no reports). A negative return from it stops
 *    the operation at that report with KIVREL_ERROR_CANCELLED, every image
 *    released; the image may then be partly processed.
 *
 * Threads: every function may be called from any thread. An image used by
 * a call on one thread is refused by calls on others (KIVREL_ERROR_LOCKED)
 * until that call returns. kivrel_last_error() is per thread.
 */
#ifndef KIVREL_KIVREL_C_H
#define KIVREL_KIVREL_C_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(KIVREL_BUILDING_SHARED)
#define KIVREL_C_API __declspec(dllexport)
#elif defined(KIVREL_SHARED)
#define KIVREL_C_API __declspec(dllimport)
#else
#define KIVREL_C_API
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define KIVREL_C_API __attribute__((visibility("default")))
#else
#define KIVREL_C_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this header; kivrel_version() gives the library's. */
#define KIVREL_VERSION_MAJOR 0
#define KIVREL_VERSION_MINOR 1
#define KIVREL_VERSION_PATCH 0

/* What a call reports; the operation's own return value goes to *result. */
typedef int32_t kivrel_status;
enum {
    KIVREL_OK = 0,
    /* A NULL image, or a buffer shorter than the call reads. */
    KIVREL_ERROR_ARGUMENT = -1,
    /* One image in two roles that may not share it, or an image in use by a
     * call on another thread. */
    KIVREL_ERROR_LOCKED = -2,
    KIVREL_ERROR_NO_MEMORY = -3,
    /* The progress callback returned a negative value. */
    KIVREL_ERROR_CANCELLED = -4,
    /* An unexpected failure inside the library (a fault: please report it). */
    KIVREL_ERROR_INTERNAL = -5
};

/* Pixel formats; bits 8..15 of a value hold the bits per pixel. Pixels are
 * stored blue, green, red (and alpha) from the lowest address. */
typedef int32_t kivrel_format;
enum {
    KIVREL_FORMAT_24BPP_RGB = 0x21808,
    KIVREL_FORMAT_32BPP_RGB = 0x22009,
    KIVREL_FORMAT_32BPP_ARGB = 0x26200A,
    KIVREL_FORMAT_8BPP_INDEXED = 0x30803
};

/* An image: owned pixels or the caller's memory. */
typedef struct kivrel_bitmap kivrel_bitmap;

/* A rectangle as the bounds operations return it. */
typedef struct kivrel_rectangle {
    int32_t X;
    int32_t Y;
    int32_t Width;
    int32_t Height;
} kivrel_rectangle;

/* Progress: percent (0..99) after each finished row; a negative return
 * cancels the operation. */
typedef int32_t (*kivrel_progress)(void* user, int32_t percent);

/* Owns width x height zero-filled pixels, rows padded to a multiple of 4
 * bytes; NULL on failure (negative size, no memory). */
KIVREL_C_API kivrel_bitmap* kivrel_bitmap_create(int32_t width, int32_t height,
                                                 kivrel_format format);
/* Wraps caller memory of at least stride x height bytes, not copied and not
 * owned: it must outlive the bitmap. NULL on failure (NULL pixels, a stride
 * shorter than a row). */
KIVREL_C_API kivrel_bitmap* kivrel_bitmap_wrap(int32_t width, int32_t height, int32_t stride,
                                               kivrel_format format, void* pixels);
/* Frees the bitmap (and the pixels it owns); NULL is ignored. */
KIVREL_C_API void kivrel_bitmap_destroy(kivrel_bitmap* bitmap);
/* Size, row distance in bytes and format; 0 for NULL. */
KIVREL_C_API int32_t kivrel_bitmap_width(const kivrel_bitmap* bitmap);
KIVREL_C_API int32_t kivrel_bitmap_height(const kivrel_bitmap* bitmap);
KIVREL_C_API int32_t kivrel_bitmap_stride(const kivrel_bitmap* bitmap);
KIVREL_C_API kivrel_format kivrel_bitmap_format(const kivrel_bitmap* bitmap);
/* Address of row 0 (row y starts stride x y bytes further); NULL for NULL. */
KIVREL_C_API void* kivrel_bitmap_pixels(kivrel_bitmap* bitmap);

/* "MAJOR.MINOR.PATCH" of the library. */
KIVREL_C_API const char* kivrel_version(void);
/* A one-line message for the last non-OK status of the calling thread ("" if
 * there was none). Valid until the thread's next call of the library. */
KIVREL_C_API const char* kivrel_last_error(void);

/* Threads every operation may use, process-wide: n <= 0 all hardware
 * threads, 1 (the default) the calling thread only. Results do not depend
 * on it. */
KIVREL_C_API void kivrel_set_thread_count(int32_t n);
KIVREL_C_API int32_t kivrel_get_thread_count(void);
/* The vector target the kernels run on ("AVX2", "SSE4", "scalar", ...). */
KIVREL_C_API const char* kivrel_simd_target(void);
/* Sets the calling thread's random generator state (noise, brush density,
 * random warps); each thread starts with state 1. */
KIVREL_C_API void kivrel_seed_random(uint32_t seed);

/* ---- operations (written by api/generate_c.py from api/operations.json) ---- */
/* BEGIN GENERATED */
/* ---- Whole image ---- */

/* NegativeBitmap: Negates blue, green and red (4-byte pixels for both 32-bit formats). */
KIVREL_C_API kivrel_status kivrel_NegativeBitmap(kivrel_bitmap* bmp, int32_t* result);
/* NegativeBitmap:2: Negates the one byte at RGBChannel (clamped to the pixel) of every pixel. */
KIVREL_C_API kivrel_status kivrel_NegativeBitmap_2(kivrel_bitmap* bmp, int32_t RGBChannel,
    int32_t* result);
/* NegativeBitmapSlow: As NegativeBitmap(bmp), addressing each pixel from row and column; 32-bit
   RGB images are walked as 3-byte pixels here. */
KIVREL_C_API kivrel_status kivrel_NegativeBitmapSlow(kivrel_bitmap* bmp, int32_t* result);
/* NegativeBitmap_Area: Negates columns x..x+wi-1 of rows y..y+he-1; the area is clipped to the
   image. */
KIVREL_C_API kivrel_status kivrel_NegativeBitmap_Area(kivrel_bitmap* bmp, int32_t x, int32_t y,
    int32_t wi, int32_t he, int32_t* result);
/* NegativeBitmapSlow_Area: As NegativeBitmap_Area, addressing each pixel from row and column. */
KIVREL_C_API kivrel_status kivrel_NegativeBitmapSlow_Area(kivrel_bitmap* bmp, int32_t x, int32_t y,
    int32_t wi, int32_t he, int32_t* result);
/* GrayScale: Grey g = truncate(G*0.813 + B*0.176 + R*0.011) into all three channels. */
KIVREL_C_API kivrel_status kivrel_GrayScale(kivrel_bitmap* bmp, int32_t* result);
/* GrayScaleInverted: Inverted grey truncate(255 - (G*0.813 + B*0.176 + R*0.011)) into all three
   channels. */
KIVREL_C_API kivrel_status kivrel_GrayScaleInverted(kivrel_bitmap* bmp, int32_t* result);
/* RGBtoBGR: Copies red into blue (not an exchange). */
KIVREL_C_API kivrel_status kivrel_RGBtoBGR(kivrel_bitmap* bmp, int32_t* result);
/* GetRGBChannel: Keeps one of blue, green, red and zeroes the other two. */
KIVREL_C_API kivrel_status kivrel_GetRGBChannel(kivrel_bitmap* bmp, int32_t RGBChannel,
    int32_t* result);
/* ClearBitmap: Sets blue, green and red of every pixel to 0 (a fourth byte stays). */
KIVREL_C_API kivrel_status kivrel_ClearBitmap(kivrel_bitmap* bmp, int32_t* result);
/* CopyBlueCHtoGreenAndRedCH: Copies blue into green and red: shows a mask's coverage byte as
   grey. */
KIVREL_C_API kivrel_status kivrel_CopyBlueCHtoGreenAndRedCH(kivrel_bitmap* bmp, int32_t* result);
/* ApplyBrightness: Adds Level to every colour byte, clamped to 0..255. */
KIVREL_C_API kivrel_status kivrel_ApplyBrightness(kivrel_bitmap* bmp, int32_t Level,
    int32_t* result);
/* WriteArrayToThumbnail: Fills the image from three planes (blue, green, red) of wi x he bytes,
   bottom row first. Reads at most 3 x wi x he bytes; a null buffer changes nothing.
   Elements needed (pos(x) = max(x, 0)): PrjThumbArr_count >= 3*pos(wi)*pos(he) (or NULL). */
KIVREL_C_API kivrel_status kivrel_WriteArrayToThumbnail(kivrel_bitmap* bmp,
    const uint8_t* PrjThumbArr, size_t PrjThumbArr_count, int32_t wi, int32_t he, int32_t* result);
/* TestGDIPlus1: Sets every third byte of the locked block, from byte 2 on, to 255. */
KIVREL_C_API kivrel_status kivrel_TestGDIPlus1(kivrel_bitmap* bmp, int32_t* result);
/* sum: a + b with 32-bit wrap-around. */
KIVREL_C_API kivrel_status kivrel_sum(int32_t a, int32_t b, int32_t* result);
/* ClassTarrowFunctions1.sum: a + b with 32-bit wrap-around. */
KIVREL_C_API kivrel_status kivrel_ClassTarrowFunctions1_sum(int32_t a, int32_t b, int32_t* result);

/* ---- Compositing ---- */

/* SoftAdd: 255 - ((255 - clr1) * (255 - clr2) >> 8). */
KIVREL_C_API kivrel_status kivrel_SoftAdd(uint8_t clr1, uint8_t clr2, uint8_t* result);
/* ChangeBlendMode: |clr1 - clr2|. */
KIVREL_C_API kivrel_status kivrel_ChangeBlendMode(uint8_t clr1, uint8_t clr2, uint8_t* result);
/* NegativeBlendMode: 255 - |clr1 - clr2|. */
KIVREL_C_API kivrel_status kivrel_NegativeBlendMode(uint8_t clr1, uint8_t clr2, uint8_t* result);
/* ExceptionalBlendMode: clr1 - (clr1 * clr2 >> 7) + clr2, low 8 bits. */
KIVREL_C_API kivrel_status kivrel_ExceptionalBlendMode(uint8_t clr1, uint8_t clr2, uint8_t* result);
/* Combo1BlendMode: Multiply below 128, screen from 128 on, split on clr1 (shifts by 7). */
KIVREL_C_API kivrel_status kivrel_Combo1BlendMode(uint8_t clr1, uint8_t clr2, uint8_t* result);
/* Combo2BlendMode: As Combo1BlendMode, split on clr2. */
KIVREL_C_API kivrel_status kivrel_Combo2BlendMode(uint8_t clr1, uint8_t clr2, uint8_t* result);
/* DivideBlendMode: clr1 * 256 / (clr2 + 1), clamped to 0..255. */
KIVREL_C_API kivrel_status kivrel_DivideBlendMode(uint8_t clr1, uint8_t clr2, uint8_t* result);
/* ScreenBlendMode: 255 - (255 - clr1) * (255 - clr2) / 255. */
KIVREL_C_API kivrel_status kivrel_ScreenBlendMode(uint8_t clr1, uint8_t clr2, uint8_t* result);
/* OverlayBlendMode: ((255 - clr2) * (clr1 * 2 / 255) + clr2) * (clr2 / 255), clamped. */
KIVREL_C_API kivrel_status kivrel_OverlayBlendMode(uint8_t clr1, uint8_t clr2, uint8_t* result);
/* DodgeBlendMode: clr2 * 256 / (256 - clr1), clamped. */
KIVREL_C_API kivrel_status kivrel_DodgeBlendMode(uint8_t clr1, uint8_t clr2, uint8_t* result);
/* BurnBlendMode: 255 - (255 - clr2) * 256 / (clr1 + 1), clamped. */
KIVREL_C_API kivrel_status kivrel_BurnBlendMode(uint8_t clr1, uint8_t clr2, uint8_t* result);
/* HardLightBlendMode: Hard light scaled by 1/256; 254 or 255 for every clr1 above 128. */
KIVREL_C_API kivrel_status kivrel_HardLightBlendMode(uint8_t clr1, uint8_t clr2, uint8_t* result);
/* SoftLightBlendMode: Soft light; reaches 255 for most pairs. */
KIVREL_C_API kivrel_status kivrel_SoftLightBlendMode(uint8_t clr1, uint8_t clr2, uint8_t* result);
/* KivAlphaMaskBlt24_WithZoom: As KivAlphaMaskBlt24_WithZoom(bmpDes, bmpSrc, bmpSpr, bmpMsk, x,
   y, wid, hgt, sx, sy, mx, my, bmode, abszoom, viewmsk, opacity, highlight_mode) with opacity
   255 and no highlight. */
KIVREL_C_API kivrel_status kivrel_KivAlphaMaskBlt24_WithZoom(kivrel_bitmap* bmpDes,
    kivrel_bitmap* bmpSrc, kivrel_bitmap* bmpSpr, kivrel_bitmap* bmpMsk, int16_t x, int16_t y,
    int16_t wid, int16_t hgt, int16_t sx, int16_t sy, int16_t mx, int16_t my, int32_t bmode,
    int32_t abszoom, int32_t viewmsk, int32_t* result);
/* KivAlphaMaskBlt24_WithZoom:2: Paints rows 0..hgt and columns 0..wid-1 of a region of the
   sprite bmpSpr (from sx, sy) through the coverage byte of bmpMsk (from mx, my) into bmpDes,
   which shows the document at x, y reduced by -abszoom when abszoom < -1 (one sample per
   block). bmode selects the blend mode, one of the BlendMode values (kivrel/blend_mode.h lists
   them with what each paints; any other value draws nothing); opacity (clamped to 0..255)
   scales the coverage; highlight_mode 1 tints the covered area afterwards. bmpSrc is the
   background record of mode 200 and may be bmpDes; bmpSpr may be bmpSrc. The region is clipped
   to every image it reads or writes; viewmsk has no effect. Every image is walked as 3-byte
   pixels; an image whose rows are shorter than its width in 3-byte pixels draws nothing.
   Returns 0. */
KIVREL_C_API kivrel_status kivrel_KivAlphaMaskBlt24_WithZoom_2(kivrel_bitmap* bmpDes,
    kivrel_bitmap* bmpSrc, kivrel_bitmap* bmpSpr, kivrel_bitmap* bmpMsk, int16_t x, int16_t y,
    int16_t wid, int16_t hgt, int16_t sx, int16_t sy, int16_t mx, int16_t my, int32_t bmode,
    int32_t abszoom, int32_t viewmsk, int32_t opacity, int32_t highlight_mode, int32_t* result);

/* ---- Blits and arithmetic ---- */

/* KivAlphaMaskBlt24: Paints sprite pixels (sx + c, sy + r) through mask pixels (mx + c, my + r)
   over background pixels (x + c, y + r) into destination pixels (x + c, y + r), for columns c <
   wid and rows r <= hgt. Modes 0, 3, 4 mix by the coverage byte (out of 256); mode 1001 copies
   fully covered pixels only; other modes draw nothing. abszoom < -1 visits every (-abszoom)-th
   row and column. bmpSrc may be the same object as bmpDes. All images as 3-byte pixels. Returns
   0. */
KIVREL_C_API kivrel_status kivrel_KivAlphaMaskBlt24(kivrel_bitmap* bmpDes, kivrel_bitmap* bmpSrc,
    kivrel_bitmap* bmpSpr, kivrel_bitmap* bmpMsk, int16_t x, int16_t y, int16_t wid, int16_t hgt,
    int16_t sx, int16_t sy, int16_t mx, int16_t my, int32_t bmode, int32_t abszoom,
    int32_t viewmsk, int32_t* result);
/* BitBltHighValueFast: Byte 0 of every destination pixel becomes the larger of it and the
   source's byte 0 at the same place. Returns 1. */
KIVREL_C_API kivrel_status kivrel_BitBltHighValueFast(kivrel_bitmap* bmpDes, kivrel_bitmap* bmpSrc,
    int32_t* result);
/* BitBltLowValueFast: As BitBltHighValueFast with the smaller of the two. Returns 1. */
KIVREL_C_API kivrel_status kivrel_BitBltLowValueFast(kivrel_bitmap* bmpDes, kivrel_bitmap* bmpSrc,
    int32_t* result);
/* BitBltHighValue: Byte 0 of destination pixel (x + i, y + j) becomes the larger of it and byte
   0 of source pixel (sx + i, sy + j), over the clipped wid x hgt rectangle. Returns the clipped
   width. */
KIVREL_C_API kivrel_status kivrel_BitBltHighValue(kivrel_bitmap* bmpDes, kivrel_bitmap* bmpSrc,
    int16_t x, int16_t y, int16_t wid, int16_t hgt, int16_t sx, int16_t sy, int32_t* result);
/* BitBltLowValue: As BitBltHighValue with the smaller of the two bytes. */
KIVREL_C_API kivrel_status kivrel_BitBltLowValue(kivrel_bitmap* bmpDes, kivrel_bitmap* bmpSrc,
    int16_t x, int16_t y, int16_t wid, int16_t hgt, int16_t sx, int16_t sy, int32_t* result);
/* BitBltHighValueForChannel: As BitBltHighValue on byte Channel (0..2) of each pixel; any other
   Channel draws nothing (the clipped width is still returned). */
KIVREL_C_API kivrel_status kivrel_BitBltHighValueForChannel(kivrel_bitmap* bmpDes,
    kivrel_bitmap* bmpSrc, int16_t x, int16_t y, int16_t wid, int16_t hgt, int16_t sx, int16_t sy,
    int16_t Channel, int32_t* result);
/* BitBltLowValueForChannel: As BitBltLowValue on byte Channel (0..2) of each pixel; any other
   Channel draws nothing. */
KIVREL_C_API kivrel_status kivrel_BitBltLowValueForChannel(kivrel_bitmap* bmpDes,
    kivrel_bitmap* bmpSrc, int16_t x, int16_t y, int16_t wid, int16_t hgt, int16_t sx, int16_t sy,
    int16_t Channel, int32_t* result);
/* BitBltMultValueForChannel: Byte Channel (0..2) of each destination pixel becomes s * d / 255;
   any other Channel draws nothing. */
KIVREL_C_API kivrel_status kivrel_BitBltMultValueForChannel(kivrel_bitmap* bmpDes,
    kivrel_bitmap* bmpSrc, int16_t x, int16_t y, int16_t wid, int16_t hgt, int16_t sx, int16_t sy,
    int16_t Channel, int32_t* result);
/* BitBltBrushLockTarnausFlase: Lays one brush dab: where the dab coverage s (byte 0 of bmpSrc)
   is set and the stroke coverage d (byte 0 of bmpDes) is below 255, paints the fill colour of
   bmpBrsFil into bmpDesPic by s (out of 256); then d becomes min(255, d + s). The rightmost
   column of the clipped rectangle is left. Returns 0. */
KIVREL_C_API kivrel_status kivrel_BitBltBrushLockTarnausFlase(kivrel_bitmap* bmpDes,
    kivrel_bitmap* bmpSrc, int16_t x, int16_t y, int16_t wid, int16_t hgt, int16_t sx, int16_t sy,
    kivrel_bitmap* bmpDesPic, kivrel_bitmap* bmpBrsFil, int32_t* result);
/* AddBitmaps: Blue, green and red of bmp become min(255, a + b) with b from bmp2. Returns -1
   (nothing changed) when the sizes or formats differ, else 0. */
KIVREL_C_API kivrel_status kivrel_AddBitmaps(kivrel_bitmap* bmp, kivrel_bitmap* bmp2,
    int32_t* result);
/* SubBitmaps: Blue, green and red of bmp become max(0, a - b); -1 as AddBitmaps. */
KIVREL_C_API kivrel_status kivrel_SubBitmaps(kivrel_bitmap* bmp, kivrel_bitmap* bmp2,
    int32_t* result);
/* SubBitmapsWithTH: As SubBitmaps, only for pixels of bmp whose brightness B*0.176 + G*0.813 +
   R*0.011 (truncated) exceeds TH. */
KIVREL_C_API kivrel_status kivrel_SubBitmapsWithTH(kivrel_bitmap* bmp, kivrel_bitmap* bmp2,
    int32_t TH, int32_t* result);
/* SetTransparentAreasToBlack_ForTemplates: Blackens blue, green and red of bmp wherever the
   mask's byte 0 is below 64; -1 as AddBitmaps. */
KIVREL_C_API kivrel_status kivrel_SetTransparentAreasToBlack_ForTemplates(kivrel_bitmap* bmp,
    kivrel_bitmap* msk, int32_t* result);

/* ---- Colour ---- */

/* GetHSL: RGB (0..255 each) to hue in degrees, saturation and lightness in percent. A grey gets
   S = 0 and H = -1.4117647. Returns 1. */
KIVREL_C_API kivrel_status kivrel_GetHSL(int32_t R, int32_t G, int32_t B, float* H, float* S,
    float* L, int32_t* result);
/* GetHSL255: RGB to H, S, L on the 0..255 scale (a grey has H = -1). Returns 1. */
KIVREL_C_API kivrel_status kivrel_GetHSL255(int32_t R, int32_t G, int32_t B, float* H, float* S,
    float* L, int32_t* result);
/* GetRGBfromHSL: Hue in degrees, saturation and lightness in percent to RGB 0..255. Returns 1. */
KIVREL_C_API kivrel_status kivrel_GetRGBfromHSL(float H, float S, float L, int32_t* r1,
    int32_t* g1, int32_t* b1, int32_t* result);
/* GetRGBfromHSL255: H, S, L on the 0..255 scale to RGB 0..255. Returns 1. */
KIVREL_C_API kivrel_status kivrel_GetRGBfromHSL255(float H, float S, float L, int32_t* r1,
    int32_t* g1, int32_t* b1, int32_t* result);
/* HuetoRGB: One channel on the internal scale from the two magnitudes and a hue. */
KIVREL_C_API kivrel_status kivrel_HuetoRGB(int32_t mag1, int32_t mag2, float Hue, int32_t* result);
/* GetHSLMap: Replaces every pixel by its H, S, L (0..255 scale) in bytes 0, 1, 2. Returns 0. */
KIVREL_C_API kivrel_status kivrel_GetHSLMap(kivrel_bitmap* bmp, int32_t* result);
/* ApplayHSL: As ApplayHSL(bmp, phue, psat, plum), reporting progress to FProg once per finished
   row (empty: no reports). */
KIVREL_C_API kivrel_status kivrel_ApplayHSL(kivrel_bitmap* bmpSrc, int32_t phue, int32_t psat,
    int32_t plum, kivrel_progress FProg, void* FProg_user, int32_t* result);
/* ApplayHSL:2: Relative HSL adjustment: hue x (1 + phue/360), saturation x (1 + psat/100),
   lightness x (1 + plum/100), every pixel through the HSL conversions. Returns 1. */
KIVREL_C_API kivrel_status kivrel_ApplayHSL_2(kivrel_bitmap* bmp, int32_t phue, int32_t psat,
    int32_t plum, int32_t* result);
/* ApplayHSLabs: As ApplayHSLabs(bmp, phue, psat, plum), reporting progress to FProg once per
   finished row (empty: no reports). */
KIVREL_C_API kivrel_status kivrel_ApplayHSLabs(kivrel_bitmap* bmpSrc, int32_t phue, int32_t psat,
    int32_t plum, kivrel_progress FProg, void* FProg_user, int32_t* result);
/* ApplayHSLabs:2: Absolute HSL adjustment: phue degrees added to the hue, psat and plum
   (-255..255 for -100..100 percent) added to saturation and lightness. Returns 1. */
KIVREL_C_API kivrel_status kivrel_ApplayHSLabs_2(kivrel_bitmap* bmp, int32_t phue, int32_t psat,
    int32_t plum, int32_t* result);
/* ApplayHSL_Prev: Preview of ApplayHSL for a view zoomed by abs_zoom (-n: reduced n times):
   adjusts one sample per n x n block of a 24-bit image and spreads it over the block. A step of
   0 or less counts as 1. Returns 1. */
KIVREL_C_API kivrel_status kivrel_ApplayHSL_Prev(kivrel_bitmap* bmpSrc, int32_t phue, int32_t psat,
    int32_t plum, int32_t abs_zoom, int32_t* result);
/* PixelizeBitmapForPreview: Copies the colour of each block origin (multiples of win_size,
   strictly below width - win_size and height - win_size) over its win_size x win_size block. A
   size of 0 or less counts as 1. Returns 0. */
KIVREL_C_API kivrel_status kivrel_PixelizeBitmapForPreview(kivrel_bitmap* bmp, int32_t win_size,
    int32_t* result);
/* ApplayRgb3Lut: As ApplayRgb3Lut(bmp, pRlut, pGlut, pBlut), reporting progress to FProg once
   per finished row (empty: no reports).
   Elements needed (pos(x) = max(x, 0)): pRlut_count >= 256 (or NULL); pGlut_count >= 256 (or
   NULL); pBlut_count >= 256 (or NULL). */
KIVREL_C_API kivrel_status kivrel_ApplayRgb3Lut(kivrel_bitmap* bmp, const uint8_t* pRlut,
    size_t pRlut_count, const uint8_t* pGlut, size_t pGlut_count, const uint8_t* pBlut,
    size_t pBlut_count, kivrel_progress FProg, void* FProg_user, int32_t* result);
/* ApplayRgb3Lut:2: Maps blue, green and red through three 256-entry tables. A null table
   changes nothing. Returns 0.
   Elements needed (pos(x) = max(x, 0)): pRlut_count >= 256 (or NULL); pGlut_count >= 256 (or
   NULL); pBlut_count >= 256 (or NULL). */
KIVREL_C_API kivrel_status kivrel_ApplayRgb3Lut_2(kivrel_bitmap* bmp, const uint8_t* pRlut,
    size_t pRlut_count, const uint8_t* pGlut, size_t pGlut_count, const uint8_t* pBlut,
    size_t pBlut_count, int32_t* result);
/* ApplayRgb3Lut_WithOldCallback: The same mapping over 3-byte pixels, reporting progress to the
   function held in LpProgress, read again at every report (null: no report). Returns 0.
   Elements needed (pos(x) = max(x, 0)): pRlut_count >= 256 (or NULL); pGlut_count >= 256 (or
   NULL); pBlut_count >= 256 (or NULL). */
KIVREL_C_API kivrel_status kivrel_ApplayRgb3Lut_WithOldCallback(kivrel_bitmap* bmp,
    const uint8_t* pRlut, size_t pRlut_count, const uint8_t* pGlut, size_t pGlut_count,
    const uint8_t* pBlut, size_t pBlut_count, kivrel_progress LpProgress, void* LpProgress_user,
    int32_t* result);
/* ApplayCurvesLut: Applies one 256-entry curve from InputChannel to OutputChannel (0 composite,
   10/11/12 red/green/blue, 20 the mask's byte 0, 30/31/32 hue, saturation, lightness on the
   0..255 scale) over 3-byte pixels. An unknown input feeds 0 to the table; an unknown output
   writes nothing. A null table, or a mask smaller than bmp, changes nothing. Returns 0.
   Elements needed (pos(x) = max(x, 0)): outLUT_count >= 256 (or NULL). */
KIVREL_C_API kivrel_status kivrel_ApplayCurvesLut(kivrel_bitmap* bmp, kivrel_bitmap* msk,
    const uint8_t* outLUT, size_t outLUT_count, int32_t InputChannel, int32_t OutputChannel,
    int32_t* result);
/* SpecificColorReplace: Replaces the exact colour (srcR, srcG, srcB) by (desR, desG, desB).
   Returns 0. */
KIVREL_C_API kivrel_status kivrel_SpecificColorReplace(kivrel_bitmap* bmp, int32_t srcR,
    int32_t srcG, int32_t srcB, int32_t desR, int32_t desG, int32_t desB, int32_t* result);
/* ColorAnuReplace: Shifts hue, saturation and value (hsltype 0 relative, 1 absolute) of the
   pixels whose hue lies in pstarthueval +- ptol or whose channels lie within ptol of (pr, pg,
   pb), softened over the band's outer pedge percent. Greys are chosen only by the colour test,
   with hue 0; another hsltype changes nothing. Returns 1. */
KIVREL_C_API kivrel_status kivrel_ColorAnuReplace(kivrel_bitmap* bmpSrc, int32_t phue,
    int32_t psat, int32_t plum, int32_t pstarthueval, int32_t ptol, int32_t pedge, int32_t pr,
    int32_t pg, int32_t pb, int32_t hsltype, int32_t* result);
/* ApplayRedEyeFilter: Lowers strong reds (red > rth, red - green > gth, red - blue > gth) by
   rrdc (a negative rrdc counts as 0) and gives the pixel's eight neighbours the same red.
   Returns 1. */
KIVREL_C_API kivrel_status kivrel_ApplayRedEyeFilter(kivrel_bitmap* bmpDes, int32_t rrdc,
    int32_t rth, int32_t gth, int32_t* result);
/* ApplayRedEyeFilterPPP2: Darkens the pixels whose hue, saturation and lightness fall in the
   red-eye band to (99 - Reduction) percent. Returns 0. */
KIVREL_C_API kivrel_status kivrel_ApplayRedEyeFilterPPP2(kivrel_bitmap* bmp, int32_t RedHueTH,
    int32_t SatTH, int32_t LumTH, float Reduction, int32_t* result);
/* ApplayRedEyeFilterPPP2_Mak: Marks the same pixels in outBmpMask with Reduction x 255 / 100,
   leaving bmp as it is. A mask whose size or format differs changes nothing. Returns 0. */
KIVREL_C_API kivrel_status kivrel_ApplayRedEyeFilterPPP2_Mak(kivrel_bitmap* bmp,
    kivrel_bitmap* outBmpMask, int32_t RedHueTH, int32_t SatTH, int32_t LumTH, float Reduction,
    int32_t* result);
/* GetAutoWhiteBalancePointRef: The ARGB value of the lightest pixel with saturation below 10
   percent (the first of equals), opaque; opaque (225, 225, 225) if there is none. Clr is
   accepted and not used. */
KIVREL_C_API kivrel_status kivrel_GetAutoWhiteBalancePointRef(kivrel_bitmap* bmp, uint32_t Clr,
    int32_t* result);

/* ---- Selection ---- */

/* MagicWandSelectBrightness: Connected flood from (x, y) over pixels that pass the brightness
   window (startval, tol) OR the hue window (startvalhue, huetol) OR all three channel windows.
   Returns 1. */
KIVREL_C_API kivrel_status kivrel_MagicWandSelectBrightness(kivrel_bitmap* bmpDes,
    kivrel_bitmap* bmpSrc, int16_t x, int16_t y, int16_t startval, int16_t tol, int16_t startvalr,
    int16_t startvalg, int16_t startvalb, int16_t rtol, int16_t gtol, int16_t btol,
    int16_t startvalhue, int16_t huetol, int16_t offx, int16_t offy, int32_t* result);
/* MagicWandSelectBrightnessLMask: As MagicWandSelectBrightness, limited by the mask bmpLmsk.
   Returns 1 or 2. */
KIVREL_C_API kivrel_status kivrel_MagicWandSelectBrightnessLMask(kivrel_bitmap* bmpDes,
    kivrel_bitmap* bmpSrc, kivrel_bitmap* bmpLmsk, int16_t x, int16_t y, int16_t startval,
    int16_t tol, int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol,
    int16_t gtol, int16_t btol, int16_t startvalhue, int16_t huetol, int16_t offx, int16_t offy,
    int32_t* result);
/* MagicWandSelectBrightnessLMaskWithANDOP: As MagicWandSelectBrightnessLMask, with brightness
   AND hue AND colour windows all required. Returns 1 or 2. */
KIVREL_C_API kivrel_status kivrel_MagicWandSelectBrightnessLMaskWithANDOP(kivrel_bitmap* bmpDes,
    kivrel_bitmap* bmpSrc, kivrel_bitmap* bmpLmsk, int16_t x, int16_t y, int16_t startval,
    int16_t tol, int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol,
    int16_t gtol, int16_t btol, int16_t startvalhue, int16_t huetol, int16_t offx, int16_t offy,
    int32_t* result);
/* MagicWandSelectBrightnessLMask_RelativeTol: Colour windows only, around a running reference:
   the colour of the pixel accepted last, back to (startvalr, startvalg, startvalb) after a
   pixel fails. startval, startvalhue and huetol are not read. Returns 1 or 2. */
KIVREL_C_API kivrel_status kivrel_MagicWandSelectBrightnessLMask_RelativeTol(kivrel_bitmap* bmpDes,
    kivrel_bitmap* bmpSrc, kivrel_bitmap* bmpLmsk, int16_t x, int16_t y, int16_t startval,
    int16_t tol, int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol,
    int16_t gtol, int16_t btol, int16_t startvalhue, int16_t huetol, int16_t offx, int16_t offy,
    int32_t* result);
/* MagicWandSelectBrightnessLMaskAll: Every pixel passing the test of
   MagicWandSelectBrightnessLMask, whatever its coverage byte; (x, y) only locates M0. Returns 1
   or 2. */
KIVREL_C_API kivrel_status kivrel_MagicWandSelectBrightnessLMaskAll(kivrel_bitmap* bmpDes,
    kivrel_bitmap* bmpSrc, kivrel_bitmap* bmpLmsk, int16_t x, int16_t y, int16_t startval,
    int16_t tol, int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t rtol,
    int16_t gtol, int16_t btol, int16_t startvalhue, int16_t huetol, int16_t offx, int16_t offy,
    int32_t* result);
/* MagicWandSelectBrightnessLMask_RelativeTol_RGB: Brightness, hue and saturation of the
   caller's colour plus channel windows around a running reference (after a failure: the pixel
   it was reached from), with tolerances adapted to the caller colour's saturation and
   brightness. Returns 1 or 2. */
KIVREL_C_API kivrel_status kivrel_MagicWandSelectBrightnessLMask_RelativeTol_RGB(kivrel_bitmap* bmpDes,
    kivrel_bitmap* bmpSrc, kivrel_bitmap* bmpLmsk, int16_t x, int16_t y, int16_t tol,
    int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t offx, int16_t offy,
    int32_t* result);
/* MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels: Brightness, H, S, L and channel
   windows, all with tol, around a running reference. Returns 1 or 2. */
KIVREL_C_API kivrel_status kivrel_MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(kivrel_bitmap* bmpDes,
    kivrel_bitmap* bmpSrc, kivrel_bitmap* bmpLmsk, int16_t x, int16_t y, int16_t tol,
    int16_t startvalr, int16_t startvalg, int16_t startvalb, int16_t offx, int16_t offy,
    int32_t* result);
/* MagicWandSelectBrightnessAll: Every pixel passing the test of MagicWandSelectBrightness,
   wherever it lies and whatever its coverage byte; x and y are not read. Returns 1. */
KIVREL_C_API kivrel_status kivrel_MagicWandSelectBrightnessAll(kivrel_bitmap* bmpDes,
    kivrel_bitmap* bmpSrc, int16_t x, int16_t y, int16_t startval, int16_t tol, int16_t startvalr,
    int16_t startvalg, int16_t startvalb, int16_t rtol, int16_t gtol, int16_t btol,
    int16_t startvalhue, int16_t huetol, int16_t offx, int16_t offy, int32_t* result);

/* ---- Masks ---- */

/* SelectionDetect: Draws the outline of the selection in bmpSrc into bmpDes as a dashed line of
   clr1/clr2 (blue, green, red written); the dash phase starts at clrcycledef and advances once
   per drawn pixel. rdir/ldir/udir/ddir = 1 also outline the selected pixels on the
   right/left/top/bottom image border. Both images are walked as 3-byte pixels; a display image
   smaller than bmpSrc is refused (nothing drawn). Returns 0. */
KIVREL_C_API kivrel_status kivrel_SelectionDetect(kivrel_bitmap* bmpSrc, kivrel_bitmap* bmpDes,
    uint32_t clr1, uint32_t clr2, int32_t clrcycledef, int32_t rdir, int32_t ldir, int32_t udir,
    int32_t ddir, int32_t* result);
/* SelectionRectBoundDetect: Bounding rectangle of the selected pixels (4-byte pixels for 32-bit
   ARGB). With nothing selected: X = W - 1, Y = H - 1, Width = 2 - W, Height = 2 - H. */
KIVREL_C_API kivrel_status kivrel_SelectionRectBoundDetect(kivrel_bitmap* bmp,
    kivrel_rectangle* result);
/* SelectionRectBoundDetect_OLD25072014: As SelectionRectBoundDetect, always stepping 3 bytes
   per pixel. */
KIVREL_C_API kivrel_status kivrel_SelectionRectBoundDetect_OLD25072014(kivrel_bitmap* bmpSrc,
    kivrel_rectangle* result);
/* IsAreaActive: 1 when a pixel with x1 <= x < x2, y1 <= y < y2 (corners clamped to the image)
   is selected, else 0. */
KIVREL_C_API kivrel_status kivrel_IsAreaActive(kivrel_bitmap* bmpSrc, int32_t x1, int32_t y1,
    int32_t x2, int32_t y2, int32_t* result);
/* MagicDetect: Moves the point (*x_1, *y_1) to the pixel of strongest 5x5 contrast within
   winsize of it, weighted down with distance, if that beats MinTH; a null address changes
   nothing. Returns 1. */
KIVREL_C_API kivrel_status kivrel_MagicDetect(kivrel_bitmap* bmpSrc, int32_t* x_1, int32_t* y_1,
    int32_t winsize, int32_t MinTH, int32_t* result);
/* MagicDetect_3x3: As MagicDetect with a 3x3 contrast measure and a gentler distance weight. */
KIVREL_C_API kivrel_status kivrel_MagicDetect_3x3(kivrel_bitmap* bmpSrc, int32_t* x_1,
    int32_t* y_1, int32_t winsize, int32_t MinTH, int32_t* result);
/* NegativeActiveMaskArea: Bytes above Treshold become 255 - byte. */
KIVREL_C_API kivrel_status kivrel_NegativeActiveMaskArea(kivrel_bitmap* bmp, int32_t RGBChannel,
    uint8_t Treshold, int32_t* result);
/* ApplayMaskChannelAutoTH: Bytes above 64 become 255, the rest 0. */
KIVREL_C_API kivrel_status kivrel_ApplayMaskChannelAutoTH(kivrel_bitmap* bmp, int32_t RGBChannel,
    int32_t* result);
/* ApplayMaskChannelCustomTH: Bytes above THValue become 255, the rest 0. */
KIVREL_C_API kivrel_status kivrel_ApplayMaskChannelCustomTH(kivrel_bitmap* bmp, int32_t RGBChannel,
    int32_t THValue, int32_t* result);
/* ApplayChannelCutDownTH: Bytes below Th become 0. */
KIVREL_C_API kivrel_status kivrel_ApplayChannelCutDownTH(kivrel_bitmap* bmp, int32_t RGBChannel,
    int32_t Th, int32_t* result);
/* ApplayChannelCutDownRange: Bytes outside LowTh..HighTh (inclusive) become 0. */
KIVREL_C_API kivrel_status kivrel_ApplayChannelCutDownRange(kivrel_bitmap* bmp, int32_t RGBChannel,
    int32_t LowTh, int32_t HighTh, int32_t* result);
/* ApllyAntialiasToBlueChannelAll: Softens the blue byte of every interior pixel with a 3x3
   weighting (centre column 4, side columns 1, sum / 12, limited to 255). 3-byte pixels. Returns
   1. */
KIVREL_C_API kivrel_status kivrel_ApllyAntialiasToBlueChannelAll(kivrel_bitmap* bmpSrc,
    int32_t* result);
/* ApplyBitmapEdgesStretch: Fills a band EdgesStretchVal pixels wide along each edge from the
   first column or row inside it (blue, green, red); a direction whose band would reach the
   middle of the image is left alone. */
KIVREL_C_API kivrel_status kivrel_ApplyBitmapEdgesStretch(kivrel_bitmap* bmp,
    int32_t EdgesStretchVal, int32_t* result);
/* ApplyTmpAnuRlOpacity: Coverage b becomes (b * op) / 255 (op 0 taken as 1), low 8 bits kept,
   and at least 1 where b was not 0. */
KIVREL_C_API kivrel_status kivrel_ApplyTmpAnuRlOpacity(kivrel_bitmap* bmp, uint32_t op,
    int32_t* result);
/* ApplyTmpAnuRlOpacityABS: Non-zero coverage b becomes b - op, limited to 0..255. */
KIVREL_C_API kivrel_status kivrel_ApplyTmpAnuRlOpacityABS(kivrel_bitmap* bmp, int32_t op,
    int32_t* result);
/* ApplyDynamicOpacity: Non-zero coverage scaled by (255 - |op|) / 255 for op < 0, by 1 + op /
   25 otherwise, limited to 0..255. */
KIVREL_C_API kivrel_status kivrel_ApplyDynamicOpacity(kivrel_bitmap* bmp, int32_t op,
    int32_t* result);
/* ApplyBrushDensity: Clears coverage at random: one draw of the library's generator per pixel
   in row order, cleared when the draw scaled to 0..255 is at most dis. */
KIVREL_C_API kivrel_status kivrel_ApplyBrushDensity(kivrel_bitmap* bmp, int32_t dis,
    int32_t* result);
/* ApplyEffectIntensity: Shifts blue, green and red down by Intensity / 2 and stretches them
   around 128 by 1 + Intensity / 50, limited to 0..255. Intensity 0 does nothing. */
KIVREL_C_API kivrel_status kivrel_ApplyEffectIntensity(kivrel_bitmap* bmp, int32_t Intensity,
    int32_t* result);
/* SetSrcBitmap_As_DesBitmap_AlphaChannel: Does nothing; returns 0. Both images are locked for
   the call, so one image in both roles throws LockError. */
KIVREL_C_API kivrel_status kivrel_SetSrcBitmap_As_DesBitmap_AlphaChannel(kivrel_bitmap* bmpDes,
    kivrel_bitmap* bmpSrc, int32_t x, int32_t y, int32_t wid, int32_t hgt, int32_t sx, int32_t sy,
    int32_t RGBChannel, int32_t* result);

/* ---- Filters ---- */

/* FastRegularBlurImage: Box blur of the rectangle xin, yin, wi x he in place (blue, green,
   red): row means rounded half to even, then the mean of those down each column. Writes the
   interior inset filter_size / 2 + 1 from the left and top and filter_size - (filter_size / 2 +
   1) from the right and bottom. Running sums. */
KIVREL_C_API kivrel_status kivrel_FastRegularBlurImage(kivrel_bitmap* bmp, int32_t xin,
    int32_t yin, int32_t wi, int32_t he, int32_t filter_size, int32_t* result);
/* FastRegularBlurImage:2: As FastRegularBlurImage(bmp, xin, yin, wi, he, filter_size) on the
   one byte at RGBChannel (clamped to the pixel). */
KIVREL_C_API kivrel_status kivrel_FastRegularBlurImage_2(kivrel_bitmap* bmp, int32_t xin,
    int32_t yin, int32_t wi, int32_t he, int32_t filter_size, int32_t RGBChannel, int32_t* result);
/* FastRegularBlurImage_02042015: The earlier one-channel form; gives the same pixels. */
KIVREL_C_API kivrel_status kivrel_FastRegularBlurImage_02042015(kivrel_bitmap* bmp, int32_t xin,
    int32_t yin, int32_t wi, int32_t he, int32_t filter_size, int32_t RGBChannel, int32_t* result);
/* BlurImage: The three-channel box blur summing every window afresh. */
KIVREL_C_API kivrel_status kivrel_BlurImage(kivrel_bitmap* bmp, int32_t xin, int32_t yin,
    int32_t wi, int32_t he, int32_t filter_size, int32_t* result);
/* FastEdgeDetectImage: Edge map in place: clamp(window sum - N^2 x centre) on blue, green and
   red, N = filter_size raised to 3. in_line_countor == 1 inverts the whole image first, so that
   bright details light up instead of dark ones. */
KIVREL_C_API kivrel_status kivrel_FastEdgeDetectImage(kivrel_bitmap* bmp, int32_t xin, int32_t yin,
    int32_t wi, int32_t he, int32_t filter_size, int32_t in_line_countor, int32_t* result);
/* FastEdgeDetectImage:2: As FastEdgeDetectImage(bmp, xin, yin, wi, he, filter_size,
   in_line_countor) on the byte at RGBChannel only, filter_size used unchanged. */
KIVREL_C_API kivrel_status kivrel_FastEdgeDetectImage_2(kivrel_bitmap* bmp, int32_t xin,
    int32_t yin, int32_t wi, int32_t he, int32_t filter_size, int32_t in_line_countor,
    int32_t RGBChannel, int32_t* result);
/* FastEdgeDetectImage_02042015: The earlier one-channel form; gives the same pixels. */
KIVREL_C_API kivrel_status kivrel_FastEdgeDetectImage_02042015(kivrel_bitmap* bmp, int32_t xin,
    int32_t yin, int32_t wi, int32_t he, int32_t filter_size, int32_t in_line_countor,
    int32_t RGBChannel, int32_t* result);
/* FastEdgeDetectImage_Horizontal: Pixel (u, t) becomes clamp(sum of the N-pixel run of row t +
   1 centred on u - N x its own value), over the interior moved one column left and one row up. */
KIVREL_C_API kivrel_status kivrel_FastEdgeDetectImage_Horizontal(kivrel_bitmap* bmp, int32_t xin,
    int32_t yin, int32_t wi, int32_t he, int32_t filter_size, int32_t in_line_countor,
    int32_t* result);
/* FastSharpImage: Inverts the image, then pushes every interior pixel away from its window
   mean: v = ((255 - Q) L - N^2 Q + S) / L (no division when L = 0), clamped. */
KIVREL_C_API kivrel_status kivrel_FastSharpImage(kivrel_bitmap* bmp, int32_t xin, int32_t yin,
    int32_t wi, int32_t he, int32_t filter_size, int32_t SharpLevel, int32_t* result);
/* AppalyFilter: Convolution of a 24-bit image with the fw x fh kernel pMatrix (row by row) into
   bmpDes, truncating after every term; then / k, + bias, clamp. Cells outside the image take
   the filtered pixel; the last column is not written. Returns 1.
   Elements needed (pos(x) = max(x, 0)): pMatrix_count >= pos(fw)*pos(fh) (or NULL). */
KIVREL_C_API kivrel_status kivrel_AppalyFilter(kivrel_bitmap* bmpSrc, kivrel_bitmap* bmpDes,
    int16_t fw, int16_t fh, const float* pMatrix, size_t pMatrix_count, float k, float bias,
    int32_t* result);
/* AppalyMedianFilter: Median-type rank filter over an fw x fh window of a 24-bit image into
   bmpDes: the value at index n / 2 + 1 of the ascending order, per channel. The last column is
   not written. Returns n = fw x fh. */
KIVREL_C_API kivrel_status kivrel_AppalyMedianFilter(kivrel_bitmap* bmpSrc, kivrel_bitmap* bmpDes,
    int16_t fw, int16_t fh, int32_t* result);
/* AppalyMedianFilterWithTH: As AppalyMedianFilter(bmpSrc, bmpDes, fw, fh), writing the ranked
   value m only where c - LowTH < m < c + HighTH (c the pixel's own value), c otherwise; the
   last row is not written either. */
KIVREL_C_API kivrel_status kivrel_AppalyMedianFilterWithTH(kivrel_bitmap* bmpSrc,
    kivrel_bitmap* bmpDes, int16_t fw, int16_t fh, int32_t LowTH, int32_t HighTH, int32_t* result);
/* AppalyMedianFilterWithWieght: Ranks the samples times the kernel weights, then divides the
   picked value by k and adds bias in 16-bit integers, clamped. Returns n.
   Elements needed (pos(x) = max(x, 0)): pMatrix_count >= pos(fw)*pos(fh) (or NULL). */
KIVREL_C_API kivrel_status kivrel_AppalyMedianFilterWithWieght(kivrel_bitmap* bmpSrc,
    kivrel_bitmap* bmpDes, int16_t fw, int16_t fh, const float* pMatrix, size_t pMatrix_count,
    float k, float bias, int32_t* result);
/* AppalyMinimunFilterSlow: Minimum (erosion) and maximum (dilation) over an fw x fh window of a
   24-bit image into bmpDes. The Slow forms leave the last column alone, the plain forms write
   it too. Each returns n = fw x fh. */
KIVREL_C_API kivrel_status kivrel_AppalyMinimunFilterSlow(kivrel_bitmap* bmpSrc,
    kivrel_bitmap* bmpDes, int16_t fw, int16_t fh, int32_t* result);
/* AppalyMaximunFilterSlow: Minimum (erosion) and maximum (dilation) over an fw x fh window of a
   24-bit image into bmpDes. The Slow forms leave the last column alone, the plain forms write
   it too. Each returns n = fw x fh. */
KIVREL_C_API kivrel_status kivrel_AppalyMaximunFilterSlow(kivrel_bitmap* bmpSrc,
    kivrel_bitmap* bmpDes, int16_t fw, int16_t fh, int32_t* result);
/* AppalyMinimunFilter: Minimum (erosion) and maximum (dilation) over an fw x fh window of a
   24-bit image into bmpDes. The Slow forms leave the last column alone, the plain forms write
   it too. Each returns n = fw x fh. */
KIVREL_C_API kivrel_status kivrel_AppalyMinimunFilter(kivrel_bitmap* bmpSrc, kivrel_bitmap* bmpDes,
    int16_t fw, int16_t fh, int32_t* result);
/* AppalyMaximunFilter: Minimum (erosion) and maximum (dilation) over an fw x fh window of a
   24-bit image into bmpDes. The Slow forms leave the last column alone, the plain forms write
   it too. Each returns n = fw x fh. */
KIVREL_C_API kivrel_status kivrel_AppalyMaximunFilter(kivrel_bitmap* bmpSrc, kivrel_bitmap* bmpDes,
    int16_t fw, int16_t fh, int32_t* result);

/* ---- Noise ---- */

/* GenerateBinaryNoise: As GenerateBinaryNoise(bmp, RGBChannel, level) for blue, green and red
   together. */
KIVREL_C_API kivrel_status kivrel_GenerateBinaryNoise(kivrel_bitmap* bmp, int32_t level,
    int32_t* result);
/* GenerateBinaryNoise:2: One draw per pixel; a draw below `level` (0..255 scale) sets the byte
   at RGBChannel (clamped to the pixel) to 0. */
KIVREL_C_API kivrel_status kivrel_GenerateBinaryNoise_2(kivrel_bitmap* bmp, int32_t RGBChannel,
    int32_t level, int32_t* result);
/* GenerateUniformNoise: As GenerateUniformNoise(bmp, RGBChannel, level) for blue, green and
   red, all scaled by the same factor. */
KIVREL_C_API kivrel_status kivrel_GenerateUniformNoise(kivrel_bitmap* bmp, int32_t level,
    int32_t* result);
/* GenerateUniformNoise:2: One draw t per pixel; below `level` the byte at RGBChannel is scaled
   by t / level (truncated). */
KIVREL_C_API kivrel_status kivrel_GenerateUniformNoise_2(kivrel_bitmap* bmp, int32_t RGBChannel,
    int32_t level, int32_t* result);
/* GenerateEffectsMaskNoise: As GenerateEffectsMaskNoise(bmp, RGBChannel, level), with three
   further draws on a hit: blue, green, red. */
KIVREL_C_API kivrel_status kivrel_GenerateEffectsMaskNoise(kivrel_bitmap* bmp, float level,
    int32_t* result);
/* GenerateEffectsMaskNoise:2: One draw per pixel; below level / 100 a second draw gives the new
   value of the byte at RGBChannel. */
KIVREL_C_API kivrel_status kivrel_GenerateEffectsMaskNoise_2(kivrel_bitmap* bmp,
    int32_t RGBChannel, float level, int32_t* result);
/* GenerateEffectsMaskNoise:3: Like the next form, but only pixels whose RefMsk byte at
   RGBChannel lies in LowRefMskTh..HighRefMskTh take part (others make no draw). A mask smaller
   than bmp or of another pixel size is refused: nothing changes and nothing is drawn. */
KIVREL_C_API kivrel_status kivrel_GenerateEffectsMaskNoise_3(kivrel_bitmap* bmp,
    int32_t RGBChannel, float level, kivrel_bitmap* RefMsk, int32_t LowRefMskTh,
    int32_t HighRefMskTh, int32_t* result);

/* ---- Warps ---- */

/* Matrix_FillDefualtTransform: Writes the identity map: element (x, y) becomes (x, y).
   Elements needed (pos(x) = max(x, 0)): matXX_count >= pos(MatW)*pos(MatH) (or NULL);
   matYY_count >= pos(MatW)*pos(MatH) (or NULL). */
KIVREL_C_API kivrel_status kivrel_Matrix_FillDefualtTransform(float* matXX, size_t matXX_count,
    float* matYY, size_t matYY_count, int32_t MatW, int32_t MatH, int32_t* result);
/* Matrix_RenderToOutputBMP: Renders bmpSrc (walked as 3-byte pixels) into bmpDes through the
   map, nearest pixel for HighQuality 0, bilinear otherwise; only bytes 0..2 of a destination
   pixel are written. Returns -1 when the map size differs from the destination's (or the map is
   null), -2 when the destination is not 24-bit RGB or the source rows cannot hold 3-byte
   pixels, else 0.
   Elements needed (pos(x) = max(x, 0)): matXX_count >= pos(MatW)*pos(MatH) (or NULL);
   matYY_count >= pos(MatW)*pos(MatH) (or NULL). */
KIVREL_C_API kivrel_status kivrel_Matrix_RenderToOutputBMP(kivrel_bitmap* bmpSrc,
    kivrel_bitmap* bmpDes, float* matXX, size_t matXX_count, float* matYY, size_t matYY_count,
    int32_t MatW, int32_t MatH, int32_t HighQuality, int32_t* result);
/* GetWaveValue: Value at CurXPoint of TotalWavesCycle waves over TotalWavesLen pixels: mode 1
   sine, 2 cosine, 1000 square, 2000 eight-step staircase, 3000 sawtooth, 4000 triangle,
   anything else 0. A period below one pixel (TotalWavesCycle <= 0 or above TotalWavesLen,
   TotalWavesLen <= 0) gives 0. */
KIVREL_C_API kivrel_status kivrel_GetWaveValue(int32_t WaveMode, int32_t CurXPoint,
    int32_t TotalWavesLen, float TotalWavesCycle, float WaveAmplitude, float* result);
/* findmax: The larger of two values. */
KIVREL_C_API kivrel_status kivrel_findmax(int32_t a, int32_t b, int32_t* result);
/* Matrix_AddSwirlTransform: Turns every point about the map centre by 5 x EffectAngle degrees
   per unit of normalised distance from the swirl centre (map centre plus OffX, OffY);
   ResizeFactor (1..100) divides the size; RotateMode steps the angle in tenths of a degree;
   HighQuality 0 uses tenth-degree tables.
   Elements needed (pos(x) = max(x, 0)): matXX_count >= pos(MatW)*pos(MatH) (or NULL);
   matYY_count >= pos(MatW)*pos(MatH) (or NULL). */
KIVREL_C_API kivrel_status kivrel_Matrix_AddSwirlTransform(float* matXX, size_t matXX_count,
    float* matYY, size_t matYY_count, int32_t MatW, int32_t MatH, int32_t SrcW, int32_t SrcH,
    float EffectAngle, float OffX, float OffY, float ResizeFactor, int32_t RotateMode,
    int32_t HighQuality, int32_t* result);
/* Matrix_AddSwirlWAVETransform: The swirl with a ripple of WaveFreq waves per unit distance and
   WaveAmplitude tenths of a degree added to the angle; TransformMode 0 adds it as is, 1 weights
   it outwards, 2 inwards, others add none.
   Elements needed (pos(x) = max(x, 0)): matXX_count >= pos(MatW)*pos(MatH) (or NULL);
   matYY_count >= pos(MatW)*pos(MatH) (or NULL). */
KIVREL_C_API kivrel_status kivrel_Matrix_AddSwirlWAVETransform(float* matXX, size_t matXX_count,
    float* matYY, size_t matYY_count, int32_t MatW, int32_t MatH, int32_t SrcW, int32_t SrcH,
    float EffectAngle, float OffX, float OffY, float ResizeFactor, int32_t RotateMode,
    int32_t TransformMode, float WaveFreq, float WaveAmplitude, int32_t HighQuality,
    int32_t* result);
/* Matrix_ShearXYTransform: Shears by ShearXLevel / ShearYLevel percent of the resized source
   and adds waves (GetWaveValue modes) down the rows and across the columns.
   Elements needed (pos(x) = max(x, 0)): matXX_count >= pos(MatW)*pos(MatH) (or NULL);
   matYY_count >= pos(MatW)*pos(MatH) (or NULL). */
KIVREL_C_API kivrel_status kivrel_Matrix_ShearXYTransform(float* matXX, size_t matXX_count,
    float* matYY, size_t matYY_count, int32_t MatW, int32_t MatH, int32_t SrcW, int32_t SrcH,
    float ResizeFactor, float ShearXLevel, float ShearYLevel, int32_t WaveModeX, float WavesFreqX,
    float WaveAmplitudeX, int32_t WaveModeY, float WavesFreqY, float WaveAmplitudeY,
    int32_t* result);
/* Matrix_WaveFlagTransform: The waves of the shear alone, centred on the resized source.
   Elements needed (pos(x) = max(x, 0)): matXX_count >= pos(MatW)*pos(MatH) (or NULL);
   matYY_count >= pos(MatW)*pos(MatH) (or NULL). */
KIVREL_C_API kivrel_status kivrel_Matrix_WaveFlagTransform(float* matXX, size_t matXX_count,
    float* matYY, size_t matYY_count, int32_t MatW, int32_t MatH, int32_t SrcW, int32_t SrcH,
    float ResizeFactor, int32_t WaveModeX, float WavesFreqX, float WaveAmplitudeX,
    int32_t WaveModeY, float WavesFreqY, float WaveAmplitudeY, int32_t* result);
/* Matrix_AddPerspectiveTransform: Perspective of XPrespective / YPrespective percent (-49..49):
   positive narrows the picture towards the bottom / right, negative towards the top / left.
   Elements needed (pos(x) = max(x, 0)): matXX_count >= pos(MatW)*pos(MatH) (or NULL);
   matYY_count >= pos(MatW)*pos(MatH) (or NULL). */
KIVREL_C_API kivrel_status kivrel_Matrix_AddPerspectiveTransform(float* matXX, size_t matXX_count,
    float* matYY, size_t matYY_count, int32_t MatW, int32_t MatH, int32_t SrcW, int32_t SrcH,
    float XPrespective, float YPrespective, int32_t* result);
/* Matrix_TransformLens: Lens of RadiusPre percent of half the smaller side around the map
   centre moved by OffX, OffY percent; Level in thousandths (positive magnifies). Points outside
   stay (BgMode 0) or become (-1, -1).
   Elements needed (pos(x) = max(x, 0)): matXX_count >= pos(MatW)*pos(MatH) (or NULL);
   matYY_count >= pos(MatW)*pos(MatH) (or NULL). */
KIVREL_C_API kivrel_status kivrel_Matrix_TransformLens(float* matXX, size_t matXX_count,
    float* matYY, size_t matYY_count, int32_t MatW, int32_t MatH, int32_t SrcW, int32_t SrcH,
    float Level, float OffX, float OffY, float RadiusPre, int32_t BgMode, int32_t* result);
/* Matrix_TransformPinch: A shrinking lens over the whole map; the sign of Level is ignored.
   Elements needed (pos(x) = max(x, 0)): matXX_count >= pos(MatW)*pos(MatH) (or NULL);
   matYY_count >= pos(MatW)*pos(MatH) (or NULL). */
KIVREL_C_API kivrel_status kivrel_Matrix_TransformPinch(float* matXX, size_t matXX_count,
    float* matYY, size_t matYY_count, int32_t MatW, int32_t MatH, int32_t SrcW, int32_t SrcH,
    float Level, float OffX, float OffY, float RadiusPre, int32_t* result);
/* Matrix_TransformCelenderX: The lens across a vertical axis moved left by OffX percent.
   Elements needed (pos(x) = max(x, 0)): matXX_count >= pos(MatW)*pos(MatH) (or NULL);
   matYY_count >= pos(MatW)*pos(MatH) (or NULL). */
KIVREL_C_API kivrel_status kivrel_Matrix_TransformCelenderX(float* matXX, size_t matXX_count,
    float* matYY, size_t matYY_count, int32_t MatW, int32_t MatH, int32_t SrcW, int32_t SrcH,
    float Level, float OffX, float RadiusPre, int32_t* result);
/* Matrix_TransformCelenderY: The lens across a horizontal axis moved up by OffY percent.
   Elements needed (pos(x) = max(x, 0)): matXX_count >= pos(MatW)*pos(MatH) (or NULL);
   matYY_count >= pos(MatW)*pos(MatH) (or NULL). */
KIVREL_C_API kivrel_status kivrel_Matrix_TransformCelenderY(float* matXX, size_t matXX_count,
    float* matYY, size_t matYY_count, int32_t MatW, int32_t MatH, int32_t SrcW, int32_t SrcH,
    float Level, float OffY, float RadiusPre, int32_t* result);
/* Matrix_TransformPolar: Polar unwrap about the map centre: angle across, distance up.
   Elements needed (pos(x) = max(x, 0)): matXX_count >= pos(MatW)*pos(MatH) (or NULL);
   matYY_count >= pos(MatW)*pos(MatH) (or NULL). */
KIVREL_C_API kivrel_status kivrel_Matrix_TransformPolar(float* matXX, size_t matXX_count,
    float* matYY, size_t matYY_count, int32_t MatW, int32_t MatH, int32_t SrcW, int32_t SrcH,
    int32_t* result);
/* Matrix_TransformRandom: Scatters every point by up to half of xLevel / yLevel pixels either
   way (two draws of the library's generator per element), then resizes.
   Elements needed (pos(x) = max(x, 0)): matXX_count >= pos(MatW)*pos(MatH) (or NULL);
   matYY_count >= pos(MatW)*pos(MatH) (or NULL). */
KIVREL_C_API kivrel_status kivrel_Matrix_TransformRandom(float* matXX, size_t matXX_count,
    float* matYY, size_t matYY_count, int32_t MatW, int32_t MatH, int32_t SrcW, int32_t SrcH,
    float xLevel, float yLevel, float ResizeFactor, int32_t* result);
/* Matrix_TransformOffset: Shifts cyclically by xOffPre / yOffPre percent of the map, then
   resizes.
   Elements needed (pos(x) = max(x, 0)): matXX_count >= pos(MatW)*pos(MatH) (or NULL);
   matYY_count >= pos(MatW)*pos(MatH) (or NULL). */
KIVREL_C_API kivrel_status kivrel_Matrix_TransformOffset(float* matXX, size_t matXX_count,
    float* matYY, size_t matYY_count, int32_t MatW, int32_t MatH, int32_t SrcW, int32_t SrcH,
    float xOffPre, float yOffPre, float ResizeFactor, int32_t* result);
/* Matrix_TransformPROTOTYPE: Divides every coordinate by ResizeFactor / 100 (clamped to
   1..100).
   Elements needed (pos(x) = max(x, 0)): matXX_count >= pos(MatW)*pos(MatH) (or NULL);
   matYY_count >= pos(MatW)*pos(MatH) (or NULL). */
KIVREL_C_API kivrel_status kivrel_Matrix_TransformPROTOTYPE(float* matXX, size_t matXX_count,
    float* matYY, size_t matYY_count, int32_t MatW, int32_t MatH, int32_t SrcW, int32_t SrcH,
    float ResizeFactor, int32_t* result);
/* END GENERATED */

#ifdef __cplusplus
}
#endif

#endif /* KIVREL_KIVREL_C_H */
