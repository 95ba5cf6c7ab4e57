// The library's two weighted sums of blue, green and red: the grey weighting
// (green 0.813, blue 0.176, red 0.011) of the grey conversion, the
// composite curve, the brightness test of the subtraction and the contrast
// search; and the brightness weighting (green 0.813, red 0.176, blue 0.011)
// of the blend modes and the magic wand. Each is summed in double in one
// grouping: blue and green first, red added last. The order of the first
// two terms does not matter (floating-point addition is commutative, so
// g + b and b + g are the same bits), the grouping does: adding red to blue
// first gives other results near whole numbers (grey of (1, 1, 1) is just
// below 1 in this grouping, exactly 1 in the other).
#pragma once

#include <cstdint>

namespace kivrel::core {

// Weights of one sum in thousandths, for exact integer forms of the sums:
// the double weights below are these divided by 1000 (the nearest doubles).
struct PerMille {
    int32_t b, g, r;
};
inline constexpr PerMille kGreyPerMille{176, 813, 11};
inline constexpr PerMille kBrightnessPerMille{11, 813, 176};

// Grey weighting: (G * 0.813 + B * 0.176) + R * 0.011.
inline double GreyWeightedSum(double b, double g, double r) {
    return (g * 0.813 + b * 0.176) + r * 0.011;
}

// Brightness weighting: (B * 0.011 + G * 0.813) + R * 0.176.
inline double BrightnessWeightedSum(double b, double g, double r) {
    return (b * 0.011 + g * 0.813) + r * 0.176;
}

// The sums of one pixel's bytes 0, 1, 2 (blue, green, red).
inline double GreyWeightedSum(const uint8_t* px) { return GreyWeightedSum(px[0], px[1], px[2]); }
inline double BrightnessWeightedSum(const uint8_t* px) {
    return BrightnessWeightedSum(px[0], px[1], px[2]);
}

}  // namespace kivrel::core
