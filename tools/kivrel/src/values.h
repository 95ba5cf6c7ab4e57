// Parameter values from text: integers and floats (also in terms of the image
// size, "$W/2"), colours, 256-entry look-up tables and curves, and kernels.
#pragma once

#include <kivrel/bitmap.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kivrel::tool {

// The size "$W" and "$H" stand for in a value.
struct ImageSize {
    int32_t width = 0;
    int32_t height = 0;
};

// An integer in min..max: decimal, or $W / $H followed by +, -, *, / and
// integers, evaluated left to right ("$W/2", "$H-10"). `what` names the
// parameter in error messages.
// `valid` describes the documented range for messages ("odd, 1..255"); when
// given it replaces the type's limits in them.
int64_t ParseInteger(const std::string& text, const std::string& what, int64_t min, int64_t max,
                     const ImageSize& size, const std::string& valid = "");
// A finite float; "$W" and "$H" are accepted as for integers.
float ParseFloat(const std::string& text, const std::string& what, const ImageSize& size,
                 const std::string& valid = "");
// "#RRGGBB", "#AARRGGBB", "R,G,B", "A,R,G,B" or a name (red, green, blue, white, black,
// grey, yellow, cyan, magenta).
Color ParseColor(const std::string& text, const std::string& what);

using Lut = std::array<uint8_t, 256>;
// A table of 256 bytes: 256 comma-separated values, a curve through points
// "x:y,x:y,..." (linear between them, flat outside), or a preset:
// identity, invert, zero, full, gamma:G, threshold:T, posterize:N, brighten:N,
// contrast:N (percent), solarize.
Lut ParseLut(const std::string& text, const std::string& what);
// Names and one-line descriptions of the table presets, for help texts.
std::string LutSyntaxHelp();

// A kernel of fw x fh floats, row by row: fw*fh comma-separated values or a
// preset sized to the window: box, identity, gauss, sharpen, edge, emboss.
std::vector<float> ParseKernel(const std::string& text, const std::string& what, int32_t fw,
                               int32_t fh);
std::string KernelSyntaxHelp();

// Text helpers.
std::vector<std::string> Split(const std::string& text, char sep);
std::string Trim(const std::string& text);
std::string FormatFloat(double v);
// Milliseconds for people: "0.46 ms", "12.3 ms", "1534 ms".
std::string FormatMilliseconds(double ms);

}  // namespace kivrel::tool
