// The last step of the conversion from HSL to RGB over many pixels at once:
// the value of each channel's hue between the two magnitudes. Compiled for
// every vector target and chosen at run time; the plain version beside it is
// the reference the tests compare every target with.
#pragma once

#include <cstdint>

namespace kivrel::color {

// For i in 0..n-1: red[i], green[i], blue[i] = HueToRgb(mag1[i], mag2[i],
// hue) for the hues RedHue(h[i]), h[i] and BlueHue(h[i]).
void HueValues(const float* h, const int32_t* mag1, const int32_t* mag2, int32_t n, int32_t* red,
               int32_t* green, int32_t* blue);
void HueValuesReference(const float* h, const int32_t* mag1, const int32_t* mag2, int32_t n,
                        int32_t* red, int32_t* green, int32_t* blue);

}  // namespace kivrel::color
