// Whole-image pixel operations: negation, grey conversion, channel copies,
// clearing, brightness and the thumbnail import.
#pragma once

#include <kivrel/export.h>

#include <kivrel/bitmap.h>
#include <kivrel/common.h>

#include <cstdint>

namespace kivrel {

class KIVREL_API WholeImageOperations {
public:
    // Negates blue, green and red (4-byte pixels for both 32-bit formats).
    int32_t NegativeBitmap(Bitmap& bmp);
    // Negates the one byte at RGBChannel (clamped to the pixel) of every pixel.
    int32_t NegativeBitmap(Bitmap& bmp, int32_t RGBChannel);
    // As NegativeBitmap(bmp), addressing each pixel from row and column;
    // 32-bit RGB images are walked as 3-byte pixels here.
    int32_t NegativeBitmapSlow(Bitmap& bmp);
    // Negates columns x..x+wi-1 of rows y..y+he-1; the area is clipped to the image.
    int32_t NegativeBitmap_Area(Bitmap& bmp, int32_t x, int32_t y, int32_t wi, int32_t he);
    // As NegativeBitmap_Area, addressing each pixel from row and column.
    int32_t NegativeBitmapSlow_Area(Bitmap& bmp, int32_t x, int32_t y, int32_t wi, int32_t he);
    // Grey g = truncate(G*0.813 + B*0.176 + R*0.011) into all three channels.
    int32_t GrayScale(Bitmap& bmp);
    // Inverted grey truncate(255 - (G*0.813 + B*0.176 + R*0.011)) into all three channels.
    int32_t GrayScaleInverted(Bitmap& bmp);
    // Copies red into blue (not an exchange).
    int32_t RGBtoBGR(Bitmap& bmp);
    // Keeps one of blue, green, red and zeroes the other two.
    int32_t GetRGBChannel(Bitmap& bmp, int32_t RGBChannel);
    // Sets blue, green and red of every pixel to 0 (a fourth byte stays).
    int32_t ClearBitmap(Bitmap& bmp);
    // Copies blue into green and red: shows a mask's coverage byte as grey.
    int32_t CopyBlueCHtoGreenAndRedCH(Bitmap& bmp);
    // Adds Level to every colour byte, clamped to 0..255.
    int32_t ApplyBrightness(Bitmap& bmp, int32_t Level);
    // Fills the image from three planes (blue, green, red) of wi x he bytes,
    // bottom row first. Reads at most 3 x wi x he bytes; a null buffer changes nothing.
    int32_t WriteArrayToThumbnail(Bitmap& bmp, const uint8_t* PrjThumbArr, int32_t wi, int32_t he);
    // Sets every third byte of the locked block, from byte 2 on, to 255.
    int32_t TestGDIPlus1(Bitmap& bmp);
    // a + b with 32-bit wrap-around.
    int32_t sum(int32_t a, int32_t b);
};

}  // namespace kivrel
