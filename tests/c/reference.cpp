// The C++ side of the C test: the same calls through the C++ interface.
#include "reference.h"

#include <kivrel/kivrel.h>

using kivrel::Bitmap;
using kivrel::PixelFormat;

namespace {

// Runs each operation of the C test through the C++ interface so its result and bytes can be
// compared with the C call. Every wrapper turns its ref_image arguments into kivrel::Bitmap values
// with Wrap. Wrap casts the format integer straight to PixelFormat, so it relies on the two
// numberings agreeing. The wrapper then forwards to the one shared ClassBitmapFunctions1 object or
// a free function and returns that result. Many wrappers fix the remaining arguments in code while
// test_capi.c passes the same values literally, so a change on one side needs the same change on
// the other.
Bitmap Wrap(const ref_image& i) {
    return Bitmap(i.width, i.height, i.stride, static_cast<PixelFormat>(i.format), i.pixels);
}

// One object at namespace scope serves every wrapper below, so all calls go through the same
// instance in the order the test makes them.
kivrel::ClassBitmapFunctions1 ops;

}  // namespace

extern "C" {

int32_t ref_NegativeBitmap_2(ref_image bmp, int32_t channel) {
    Bitmap b = Wrap(bmp);
    return ops.NegativeBitmap(b, channel);
}

int32_t ref_WriteArrayToThumbnail(ref_image bmp, const uint8_t* planes, int32_t wi, int32_t he) {
    Bitmap b = Wrap(bmp);
    return ops.WriteArrayToThumbnail(b, planes, wi, he);
}

uint8_t ref_SoftAdd(uint8_t a, uint8_t b) { return ops.SoftAdd(a, b); }

int32_t ref_KivAlphaMaskBlt24_WithZoom_2(ref_image des, ref_image spr, ref_image msk,
                                          int32_t bmode, int32_t abszoom, int32_t opacity) {
    Bitmap d = Wrap(des), s = Wrap(spr), m = Wrap(msk);
    // des fills both of the first two roles, because the C call passes one image twice; width and
    // height - 1 give 17 and 10 for the 17x11 images of test_compositing, matching its literal
    // arguments.
    return ops.KivAlphaMaskBlt24_WithZoom(d, d, s, m, 1, 2, static_cast<int16_t>(des.width),
                                          static_cast<int16_t>(des.height - 1), 0, 0, 0, 0, bmode,
                                          abszoom, 0, opacity, 0);
}

int32_t ref_BitBltHighValueForChannel(ref_image des, ref_image src, int16_t channel) {
    Bitmap d = Wrap(des), s = Wrap(src);
    return ops.BitBltHighValueForChannel(d, s, 1, 1, 9, 5, 2, 0, channel);
}

int32_t ref_AddBitmaps(ref_image a, ref_image b) {
    Bitmap x = Wrap(a), y = Wrap(b);
    return ops.AddBitmaps(x, y);
}

int32_t ref_GetHSL(int32_t r, int32_t g, int32_t b, float* h, float* s, float* l) {
    // The out pointers are dereferenced, so unlike on the C side they must not be NULL.
    return ops.GetHSL(r, g, b, *h, *s, *l);
}

int32_t ref_ApplayRgb3Lut(ref_image bmp, const uint8_t* r, const uint8_t* g, const uint8_t* b) {
    Bitmap x = Wrap(bmp);
    return ops.ApplayRgb3Lut(x, r, g, b);
}

int32_t ref_ApplayHSLabs_2(ref_image bmp, int32_t hue, int32_t sat, int32_t lum) {
    Bitmap x = Wrap(bmp);
    return ops.ApplayHSLabs(x, hue, sat, lum);
}

int32_t ref_GetAutoWhiteBalancePointRef(ref_image bmp, uint32_t argb) {
    Bitmap x = Wrap(bmp);
    // The cast keeps the same 32 bits, so 0xFF102030 reaches FromArgb as a negative int32_t.
    return ops.GetAutoWhiteBalancePointRef(x, kivrel::Color::FromArgb(static_cast<int32_t>(argb)));
}

int32_t ref_MagicWandSelectBrightness(ref_image des, ref_image src, int16_t x, int16_t y) {
    Bitmap d = Wrap(des), s = Wrap(src);
    return ops.MagicWandSelectBrightness(d, s, x, y, 120, 60, 70, 130, 220, -1, -1, -1, 153, 20,
                                         0, 0);
}

int32_t ref_SelectionDetect(ref_image sel, ref_image des, uint32_t c1, uint32_t c2) {
    Bitmap s = Wrap(sel), d = Wrap(des);
    return ops.SelectionDetect(s, d, kivrel::Color::FromArgb(static_cast<int32_t>(c1)),
                               kivrel::Color::FromArgb(static_cast<int32_t>(c2)), 2, 1, 1, 1, 1);
}

void ref_SelectionRectBoundDetect(ref_image bmp, int32_t out[4]) {
    Bitmap x = Wrap(bmp);
    const kivrel::Rectangle r = ops.SelectionRectBoundDetect(x);
    out[0] = r.X;
    out[1] = r.Y;
    out[2] = r.Width;
    out[3] = r.Height;
}

int32_t ref_MagicDetect(ref_image bmp, int32_t* x, int32_t* y) {
    Bitmap b = Wrap(bmp);
    return ops.MagicDetect(b, x, y, 6, 10);
}

int32_t ref_AppalyFilter(ref_image src, ref_image des, int16_t fw, int16_t fh, const float* kernel,
                         float k, float bias) {
    Bitmap s = Wrap(src), d = Wrap(des);
    return ops.AppalyFilter(s, d, fw, fh, kernel, k, bias);
}

int32_t ref_FastRegularBlurImage(ref_image bmp, int32_t size) {
    Bitmap b = Wrap(bmp);
    // The region is always the whole image from the origin, as test_filters passes 0, 0, 23, 14.
    return ops.FastRegularBlurImage(b, 0, 0, bmp.width, bmp.height, size);
}

int32_t ref_GenerateUniformNoise_2(ref_image bmp, uint32_t seed, int32_t channel, int32_t level) {
    Bitmap b = Wrap(bmp);
    // Seeding just before the call makes the noise repeat the C side, which calls
    // kivrel_seed_random with the same value right before its own call.
    kivrel::SeedRandom(seed);
    return ops.GenerateUniformNoise(b, channel, level);
}

int32_t ref_Warp(ref_image src, ref_image des, float* mx, float* my, float angle) {
    Bitmap s = Wrap(src), d = Wrap(des);
    // Fill, swirl and render must run in this order on the same maps, each holding des.width *
    // des.height floats: 300 for the 20x15 image of test_warps.
    ops.Matrix_FillDefualtTransform(mx, my, des.width, des.height);
    ops.Matrix_AddSwirlTransform(mx, my, des.width, des.height, src.width, src.height, angle, 0, 0,
                                 1.4142135f, 0, 1);
    return ops.Matrix_RenderToOutputBMP(s, d, mx, my, des.width, des.height, 1);
}

int32_t ref_findmax(int32_t a, int32_t b) { return kivrel::findmax(a, b); }

int32_t ref_TarrowSum(int32_t a, int32_t b) {
    kivrel::ClassTarrowFunctions1 t;
    return t.sum(a, b);
}

}  // extern "C"
