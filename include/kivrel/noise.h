// Noise generators: binary, uniform and mask-limited noise drawn from the
// library's random generator (see SeedRandom). The draws are made pixel by
// pixel, rows top to bottom, in a fixed order, so the same generator state
// always gives the same image.
#pragma once

#include <kivrel/export.h>

#include <kivrel/bitmap.h>
#include <kivrel/common.h>

#include <cstdint>

namespace kivrel {

class KIVREL_API NoiseOperations {
public:
    // One draw per pixel; a draw below `level` (0..255 scale) sets the byte at
    // RGBChannel (clamped to the pixel) to 0.
    int32_t GenerateBinaryNoise(Bitmap& bmp, int32_t RGBChannel, int32_t level);
    // As above for blue, green and red together.
    int32_t GenerateBinaryNoise(Bitmap& bmp, int32_t level);
    // One draw t per pixel; below `level` the byte at RGBChannel is scaled by
    // t / level (truncated).
    int32_t GenerateUniformNoise(Bitmap& bmp, int32_t RGBChannel, int32_t level);
    // As above for blue, green and red, all scaled by the same factor.
    int32_t GenerateUniformNoise(Bitmap& bmp, int32_t level);
    // Like the next form, but only pixels whose RefMsk byte at RGBChannel lies
    // in LowRefMskTh..HighRefMskTh take part (others make no draw). A mask
    // smaller than bmp or of another pixel size is refused: nothing changes
    // and nothing is drawn.
    int32_t GenerateEffectsMaskNoise(Bitmap& bmp, int32_t RGBChannel, float level, Bitmap& RefMsk,
                                     int32_t LowRefMskTh, int32_t HighRefMskTh);
    // One draw per pixel; below level / 100 a second draw gives the new value
    // of the byte at RGBChannel.
    int32_t GenerateEffectsMaskNoise(Bitmap& bmp, int32_t RGBChannel, float level);
    // As above, with three further draws on a hit: blue, green, red.
    int32_t GenerateEffectsMaskNoise(Bitmap& bmp, float level);
};

}  // namespace kivrel
