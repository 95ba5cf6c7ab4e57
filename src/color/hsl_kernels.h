// The HSL adjustment and map of whole rows in vector lanes, compiled for
// every vector target and chosen at run time, and the plain last step of the
// conversion back for the pixels the lanes leave (and targets without them).
#pragma once

#include <cstdint>

namespace kivrel::color {

// For i in 0..n-1: red[i], green[i], blue[i] = HueToRgb(mag1[i], mag2[i],
// hue) for the hues RedHue(h[i]), h[i] and BlueHue(h[i]).
void HueValues(const float* h, const int32_t* mag1, const int32_t* mag2, int32_t n, int32_t* red,
               int32_t* green, int32_t* blue);

// Adjusts pixels of a row from the two per-call tables of the adjustment:
// hue[HueSlot] (the adjusted hue on the 0..255 scale) and range[RangeSlot]
// (magnitude 1 in the low 16 bits, magnitude 2 in the high 16 bits, both
// signed; magnitude 1 = -32768 marks a grey whose level is magnitude 2).
// Returns how many pixels from the start it did (the vector lanes only: the
// caller finishes the row).
int32_t AdjustRowLanes(uint8_t* row, int32_t pixels, int32_t pixelSize, const float* hue,
                       const int32_t* range);

// Writes the low bytes of the truncated hue, saturation and lightness (the
// 0..255 scale) over blue, green and red, from the byte forms of the shared
// conversion tables (hue by HueSlot; saturation in the low and lightness in
// the high byte by RangeSlot; both padded past their last slot). Returns how
// many pixels from the start it did, as AdjustRowLanes.
int32_t HslMapRowLanes(uint8_t* row, int32_t pixels, int32_t pixelSize, const uint8_t* hue,
                       const uint16_t* range);

}  // namespace kivrel::color
