// Displacement-map warps. A map is two caller-owned arrays of MatW x MatH
// floats holding, for every destination pixel (x, y) at index y * MatW + x,
// the source column and row it is taken from; a negative coordinate leaves
// that destination pixel unchanged. Fill the map with the identity, apply
// any number of transforms (each reads the current pair of every element and
// overwrites it, so they compose), then render a source through it.
// Every transform returns 0 and does nothing for a null map or a size of 0
// or less; SrcW and SrcH give the size of the source that will be rendered.
#pragma once

#include <kivrel/export.h>

#include <kivrel/bitmap.h>
#include <kivrel/common.h>

#include <cstdint>

namespace kivrel {

// The larger of two values.
KIVREL_API int32_t findmax(int32_t a, int32_t b);

class KIVREL_API WarpOperations {
public:
    // Writes the identity map: element (x, y) becomes (x, y).
    int32_t Matrix_FillDefualtTransform(float* matXX, float* matYY, int32_t MatW, int32_t MatH);
    // Renders bmpSrc (walked as 3-byte pixels) into bmpDes through the map,
    // nearest pixel for HighQuality 0, bilinear otherwise; only bytes 0..2 of
    // a destination pixel are written. Returns -1 when the map size differs
    // from the destination's (or the map is null), -2 when the destination is
    // not 24-bit RGB or the source rows cannot hold 3-byte pixels, else 0.
    int32_t Matrix_RenderToOutputBMP(Bitmap& bmpSrc, Bitmap& bmpDes, float* matXX, float* matYY,
                                     int32_t MatW, int32_t MatH, int32_t HighQuality);

    // Turns every point about the map centre by 5 x EffectAngle degrees per
    // unit of normalised distance from the swirl centre (map centre plus
    // OffX, OffY); ResizeFactor (1..100) divides the size; RotateMode steps
    // the angle in tenths of a degree; HighQuality 0 uses tenth-degree tables.
    int32_t Matrix_AddSwirlTransform(float* matXX, float* matYY, int32_t MatW, int32_t MatH,
                                     int32_t SrcW, int32_t SrcH, float EffectAngle, float OffX,
                                     float OffY, float ResizeFactor, int32_t RotateMode,
                                     int32_t HighQuality);
    // The swirl with a ripple of WaveFreq waves per unit distance and
    // WaveAmplitude tenths of a degree added to the angle; TransformMode 0
    // adds it as is, 1 weights it outwards, 2 inwards, others add none.
    int32_t Matrix_AddSwirlWAVETransform(float* matXX, float* matYY, int32_t MatW, int32_t MatH,
                                         int32_t SrcW, int32_t SrcH, float EffectAngle, float OffX,
                                         float OffY, float ResizeFactor, int32_t RotateMode,
                                         int32_t TransformMode, float WaveFreq, float WaveAmplitude,
                                         int32_t HighQuality);
    // Shears by ShearXLevel / ShearYLevel percent of the resized source and
    // adds waves (GetWaveValue modes) down the rows and across the columns.
    int32_t Matrix_ShearXYTransform(float* matXX, float* matYY, int32_t MatW, int32_t MatH,
                                    int32_t SrcW, int32_t SrcH, float ResizeFactor,
                                    float ShearXLevel, float ShearYLevel, int32_t WaveModeX,
                                    float WavesFreqX, float WaveAmplitudeX, int32_t WaveModeY,
                                    float WavesFreqY, float WaveAmplitudeY);
    // The waves of the shear alone, centred on the resized source.
    int32_t Matrix_WaveFlagTransform(float* matXX, float* matYY, int32_t MatW, int32_t MatH,
                                     int32_t SrcW, int32_t SrcH, float ResizeFactor,
                                     int32_t WaveModeX, float WavesFreqX, float WaveAmplitudeX,
                                     int32_t WaveModeY, float WavesFreqY, float WaveAmplitudeY);
    // Value at CurXPoint of TotalWavesCycle waves over TotalWavesLen pixels:
    // mode 1 sine, 2 cosine, 1000 square, 2000 eight-step staircase, 3000
    // sawtooth, 4000 triangle, anything else 0. A period below one pixel
    // (TotalWavesCycle <= 0 or above TotalWavesLen, TotalWavesLen <= 0) gives 0.
    float GetWaveValue(int32_t WaveMode, int32_t CurXPoint, int32_t TotalWavesLen,
                       float TotalWavesCycle, float WaveAmplitude);

    // Perspective of XPrespective / YPrespective percent (-49..49): positive
    // narrows the picture towards the bottom / right, negative towards the
    // top / left.
    int32_t Matrix_AddPerspectiveTransform(float* matXX, float* matYY, int32_t MatW, int32_t MatH,
                                           int32_t SrcW, int32_t SrcH, float XPrespective,
                                           float YPrespective);

    // Lens of RadiusPre percent of half the smaller side around the map
    // centre moved by OffX, OffY percent; Level in thousandths (positive
    // magnifies). Points outside stay (BgMode 0) or become (-1, -1).
    int32_t Matrix_TransformLens(float* matXX, float* matYY, int32_t MatW, int32_t MatH,
                                 int32_t SrcW, int32_t SrcH, float Level, float OffX, float OffY,
                                 float RadiusPre, int32_t BgMode);
    // A shrinking lens over the whole map; the sign of Level is ignored.
    int32_t Matrix_TransformPinch(float* matXX, float* matYY, int32_t MatW, int32_t MatH,
                                  int32_t SrcW, int32_t SrcH, float Level, float OffX, float OffY,
                                  float RadiusPre);
    // The lens across a vertical axis moved left by OffX percent.
    int32_t Matrix_TransformCelenderX(float* matXX, float* matYY, int32_t MatW, int32_t MatH,
                                      int32_t SrcW, int32_t SrcH, float Level, float OffX,
                                      float RadiusPre);
    // The lens across a horizontal axis moved up by OffY percent.
    int32_t Matrix_TransformCelenderY(float* matXX, float* matYY, int32_t MatW, int32_t MatH,
                                      int32_t SrcW, int32_t SrcH, float Level, float OffY,
                                      float RadiusPre);
    // Polar unwrap about the map centre: angle across, distance up.
    int32_t Matrix_TransformPolar(float* matXX, float* matYY, int32_t MatW, int32_t MatH,
                                  int32_t SrcW, int32_t SrcH);

    // Scatters every point by up to half of xLevel / yLevel pixels either way
    // (two draws of the library's generator per element), then resizes.
    int32_t Matrix_TransformRandom(float* matXX, float* matYY, int32_t MatW, int32_t MatH,
                                   int32_t SrcW, int32_t SrcH, float xLevel, float yLevel,
                                   float ResizeFactor);
    // Shifts cyclically by xOffPre / yOffPre percent of the map, then resizes.
    int32_t Matrix_TransformOffset(float* matXX, float* matYY, int32_t MatW, int32_t MatH,
                                   int32_t SrcW, int32_t SrcH, float xOffPre, float yOffPre,
                                   float ResizeFactor);
    // Divides every coordinate by ResizeFactor / 100 (clamped to 1..100).
    int32_t Matrix_TransformPROTOTYPE(float* matXX, float* matYY, int32_t MatW, int32_t MatH,
                                      int32_t SrcW, int32_t SrcH, float ResizeFactor);
};

}  // namespace kivrel
