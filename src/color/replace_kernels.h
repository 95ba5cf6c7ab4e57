// Row kernels of colour replacement, the red-eye band and the white-balance
// reference, in vector lanes compiled for every vector target and chosen at
// run time, with their plain versions (the references the tests compare
// the lanes with).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kivrel::color {

// ---- White-balance reference ----
//
// A pixel is a candidate when its saturation (percent) is below 10; the
// reference is the first candidate of highest lightness. Saturation and
// lightness depend on max and min alone: with d = max - min and
// sum = max + min, lightness is (sum + 1) / 2 on the 0..255 scale (rising
// with sum) and saturation is (255 d + 0.5) / den with den = sum up to a
// lightness of half and 510 - sum above it. Saturation 10 percent is then
// 510 d + 1 = 51 den, which no integers meet, and the margin is far wider
// than the float roundings: saturation is below 10 exactly when 10 d < den
// (and for greys, which have saturation 0).

// The rank of a pixel's lightness if it is a candidate (sum + 1, higher is
// lighter), else 0.
inline int32_t WhiteBalanceKey(int32_t r, int32_t g, int32_t b) {
    const int32_t mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const int32_t mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const int32_t d = mx - mn, sum = mx + mn;
    const int32_t den = sum <= 254 ? sum : 510 - sum;
    return d == 0 || 10 * d < den ? sum + 1 : 0;
}

// The highest WhiteBalanceKey of a row's pixels (0 when none is a candidate).
int32_t WhiteBalanceRowKey(const uint8_t* row, int32_t pixels, int32_t pixelSize);
int32_t WhiteBalanceRowKeyPlain(const uint8_t* row, int32_t pixels, int32_t pixelSize);

// The reference the straightforward way: every pixel converted to HSL, rows
// from the top, a later pixel winning only with a higher lightness. Returns
// the ARGB value (opaque (225, 225, 225) when no pixel qualifies).
uint32_t WhiteBalancePlain(const uint8_t* data, int32_t width, int32_t height,
                           std::ptrdiff_t stride, int32_t pixelSize);

// ---- Red-eye band ----

// Bounds every colour of the band keeps (from the band's tables): a fast
// test that passes every colour of the band and few others.
struct RedEyeScreen {
    int32_t mxLo, mxHi, mnLo, mnHi;  // max and min of the channels
    int32_t dLo;                     // least max - min
    int32_t avgLo, avgHi;            // (max + min + 1) / 2
    bool redMax;                     // red above green and above blue
};

inline bool Screened(int32_t r, int32_t g, int32_t b, const RedEyeScreen& s) {
    const int32_t mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const int32_t mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const int32_t avg = (mx + mn + 1) >> 1;
    return (!s.redMax || (r > g && r > b)) && s.mxLo <= mx && mx <= s.mxHi && s.mnLo <= mn &&
           mn <= s.mnHi && mx - mn >= s.dLo && s.avgLo <= avg && avg <= s.avgHi;
}

// Whether bit `slot` of a bit table is set.
inline bool SlotBit(const uint32_t* bits, uint32_t slot) {
    return (bits[slot >> 5] >> (slot & 31u) & 1u) != 0;
}

// Writes the indices of the row's pixels in the band, in order, to `found`
// (room for `pixels`) and returns how many: pixels that pass the screen and
// whose HueSlot and RangeSlot bits are set in the band's bit tables.
int32_t RedEyeBandRow(const uint8_t* row, int32_t pixels, int32_t pixelSize, const RedEyeScreen& s,
                      const uint32_t* hueBits, const uint32_t* rangeBits, int32_t* found);
int32_t RedEyeBandRowPlain(const uint8_t* row, int32_t pixels, int32_t pixelSize,
                           const RedEyeScreen& s, const uint32_t* hueBits,
                           const uint32_t* rangeBits, int32_t* found);

// ---- Hue-band recolouring in the hue, saturation and value model ----

struct AnuSetup {
    bool absolute;  // absolute shifts, else relative ones
    int32_t phue;
    double hueFactor;  // relative: phue / 360
    double satShift;   // relative: psat / 100, absolute: psat
    double valShift;   // relative: plum / 100, absolute: plum
    float bandLo, bandHi;
    int32_t centre;
    int32_t rLo, rHi, gLo, gHi, bLo, bHi;
    bool soft;
    float edgeW, inner;
};

// The new colour of a pixel as blue | green << 8 | red << 16 (its own
// colour when it is not chosen).
uint32_t AnuColor(const uint8_t* px, const AnuSetup& k);

// The hue in degrees of every colour (the same for any colour with the
// same slot), built once per process: slot channel << 16 | a << 8 | b with
// channel the first of red 0, green 1, blue 2 equal to the maximum and a, b
// the differences from the maximum of the channel after it and the one
// before it (red: green, blue; green: blue, red; blue: red, green).
const float* AnuHueTable();

// The hexagon levels of a call, which depend on a colour's max and min
// alone, with the ramp step of their span, in one entry per (max, min):
// levels[max << 8 | min] = top | bottom << 8 | (bits of the float step of
// top - bottom) << 32.
struct AnuTables {
    std::vector<uint64_t> levels;
    explicit AnuTables(const AnuSetup& k);
};

// Recolours pixels from the start of a row in vector lanes and returns how
// many it did; the caller finishes the row with AnuColour.
int32_t AnuRowLanes(uint8_t* row, int32_t pixels, int32_t pixelSize, const AnuSetup& k,
                    const uint64_t* levels);

// ---- For tests ----

// Images from this many pixels on use tables made for the call (the
// colour replacement and the red-eye band); tests lower it to reach those
// paths with small images. Pass a negative value to restore the default.
void SetTablePixelsForTests(int64_t pixels);
int64_t TablePixels();

}  // namespace kivrel::color
