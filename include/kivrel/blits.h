// Masked sprite blit, threshold and channel blits, the brush dab and bitmap
// arithmetic. The blits walk every image as 3-byte pixels; an image whose rows
// are shorter than its width in 3-byte pixels (an 8- or 16-bit image without
// padding) is refused: nothing is drawn, and the clipped forms return 0.
#pragma once

#include <kivrel/export.h>

#include <kivrel/bitmap.h>
#include <kivrel/common.h>

#include <cstdint>

namespace kivrel {

class KIVREL_API BlitOperations {
public:
    // Paints sprite pixels (sx + c, sy + r) through mask pixels (mx + c, my + r)
    // over background pixels (x + c, y + r) into destination pixels (x + c, y + r),
    // for columns c < wid and rows r <= hgt. Modes 0, 3, 4 mix by the coverage
    // byte (out of 256); mode 1001 copies fully covered pixels only; other modes
    // draw nothing. abszoom < -1 visits every (-abszoom)-th row and column.
    // bmpSrc may be the same object as bmpDes. All images as 3-byte pixels.
    // Returns 0.
    int32_t KivAlphaMaskBlt24(Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpSpr, Bitmap& bmpMsk,
                              int16_t x, int16_t y, int16_t wid, int16_t hgt, int16_t sx,
                              int16_t sy, int16_t mx, int16_t my, int32_t bmode,
                              int32_t abszoom, int32_t viewmsk);

    // Byte 0 of every destination pixel becomes the larger of it and the
    // source's byte 0 at the same place. Returns 1.
    int32_t BitBltHighValueFast(Bitmap& bmpDes, Bitmap& bmpSrc);
    // As BitBltHighValueFast with the smaller of the two. Returns 1.
    int32_t BitBltLowValueFast(Bitmap& bmpDes, Bitmap& bmpSrc);

    // Byte 0 of destination pixel (x + i, y + j) becomes the larger of it and
    // byte 0 of source pixel (sx + i, sy + j), over the clipped wid x hgt
    // rectangle. Returns the clipped width.
    int32_t BitBltHighValue(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y, int16_t wid,
                            int16_t hgt, int16_t sx, int16_t sy);
    // As BitBltHighValue with the smaller of the two bytes.
    int32_t BitBltLowValue(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y, int16_t wid,
                           int16_t hgt, int16_t sx, int16_t sy);
    // As BitBltHighValue on byte Channel (0..2) of each pixel; any other
    // Channel draws nothing (the clipped width is still returned).
    int32_t BitBltHighValueForChannel(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y,
                                      int16_t wid, int16_t hgt, int16_t sx, int16_t sy,
                                      int16_t Channel);
    // As BitBltLowValue on byte Channel (0..2) of each pixel; any other
    // Channel draws nothing.
    int32_t BitBltLowValueForChannel(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y,
                                     int16_t wid, int16_t hgt, int16_t sx, int16_t sy,
                                     int16_t Channel);
    // Byte Channel (0..2) of each destination pixel becomes s * d / 255; any
    // other Channel draws nothing.
    int32_t BitBltMultValueForChannel(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y,
                                      int16_t wid, int16_t hgt, int16_t sx, int16_t sy,
                                      int16_t Channel);

    // Lays one brush dab: where the dab coverage s (byte 0 of bmpSrc) is set and
    // the stroke coverage d (byte 0 of bmpDes) is below 255, paints the fill
    // colour of bmpBrsFil into bmpDesPic by s (out of 256); then d becomes
    // min(255, d + s). The rightmost column of the clipped rectangle is left.
    // Returns 0.
    int32_t BitBltBrushLockTarnausFlase(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y,
                                        int16_t wid, int16_t hgt, int16_t sx, int16_t sy,
                                        Bitmap& bmpDesPic, Bitmap& bmpBrsFil);

    // Blue, green and red of bmp become min(255, a + b) with b from bmp2.
    // Returns -1 (nothing changed) when the sizes or formats differ, else 0.
    int32_t AddBitmaps(Bitmap& bmp, Bitmap& bmp2);
    // Blue, green and red of bmp become max(0, a - b); -1 as AddBitmaps.
    int32_t SubBitmaps(Bitmap& bmp, Bitmap& bmp2);
    // As SubBitmaps, only for pixels of bmp whose brightness
    // B*0.176 + G*0.813 + R*0.011 (truncated) exceeds TH.
    int32_t SubBitmapsWithTH(Bitmap& bmp, Bitmap& bmp2, int32_t TH);
    // Blackens blue, green and red of bmp wherever the mask's byte 0 is below
    // 64; -1 as AddBitmaps.
    int32_t SetTransparentAreasToBlack_ForTemplates(Bitmap& bmp, Bitmap& msk);
};

}  // namespace kivrel
