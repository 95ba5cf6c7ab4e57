/* The same operations through the C++ interface, for the C test to compare
   bytes with (reference.cpp). Every image is caller memory: pixels, width,
   height, stride and format, wrapped without copying. */
#ifndef KIVREL_TESTS_C_REFERENCE_H
#define KIVREL_TESTS_C_REFERENCE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ref_image {
    uint8_t* pixels;
    int32_t width, height, stride, format;
} ref_image;

/* Each returns the C++ operation's return value; out values through pointers. */
int32_t ref_NegativeBitmap_2(ref_image bmp, int32_t channel);
int32_t ref_WriteArrayToThumbnail(ref_image bmp, const uint8_t* planes, int32_t wi, int32_t he);
uint8_t ref_SoftAdd(uint8_t a, uint8_t b);
int32_t ref_KivAlphaMaskBlt24_WithZoom_2(ref_image des, ref_image spr, ref_image msk,
                                          int32_t bmode, int32_t abszoom, int32_t opacity);
int32_t ref_BitBltHighValueForChannel(ref_image des, ref_image src, int16_t channel);
int32_t ref_AddBitmaps(ref_image a, ref_image b);
int32_t ref_GetHSL(int32_t r, int32_t g, int32_t b, float* h, float* s, float* l);
int32_t ref_ApplayRgb3Lut(ref_image bmp, const uint8_t* r, const uint8_t* g, const uint8_t* b);
int32_t ref_ApplayHSLabs_2(ref_image bmp, int32_t hue, int32_t sat, int32_t lum);
int32_t ref_GetAutoWhiteBalancePointRef(ref_image bmp, uint32_t argb);
int32_t ref_MagicWandSelectBrightness(ref_image des, ref_image src, int16_t x, int16_t y);
int32_t ref_SelectionDetect(ref_image sel, ref_image des, uint32_t c1, uint32_t c2);
void ref_SelectionRectBoundDetect(ref_image bmp, int32_t out[4]);
int32_t ref_MagicDetect(ref_image bmp, int32_t* x, int32_t* y);
int32_t ref_AppalyFilter(ref_image src, ref_image des, int16_t fw, int16_t fh, const float* kernel,
                         float k, float bias);
int32_t ref_FastRegularBlurImage(ref_image bmp, int32_t size);
int32_t ref_GenerateUniformNoise_2(ref_image bmp, uint32_t seed, int32_t channel, int32_t level);
int32_t ref_Warp(ref_image src, ref_image des, float* mx, float* my, float angle);
int32_t ref_findmax(int32_t a, int32_t b);
int32_t ref_TarrowSum(int32_t a, int32_t b);

#ifdef __cplusplus
}
#endif

#endif
