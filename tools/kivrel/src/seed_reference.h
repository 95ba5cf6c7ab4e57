// The reference a wand operation's value takes when it is given as "auto":
// measured from the seed pixel by the wand's own rules (its header comment):
// brightness Y = trunc(B*0.011 + G*0.813 + R*0.176) summed in that order, a
// channel byte, or the hue byte (hue on a 0..254 scale, 0 for a grey, in the
// single-precision steps the wand takes). Header-only: the tool and the Python
// module both include it; tests check it against the wand itself.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

namespace kivrel::seed {

// The measure named by the operation table ("brightness", "red", "green",
// "blue", "hue") of the pixel (b, g, r); -1 for an unknown measure.
inline int32_t Reference(std::string_view measure, uint8_t b, uint8_t g, uint8_t r) {
    if (measure == "red") return r;
    if (measure == "green") return g;
    if (measure == "blue") return b;
    if (measure == "brightness") {
        const double y = (b * 0.011 + g * 0.813) + r * 0.176;
        return static_cast<int32_t>(std::trunc(y));
    }
    if (measure != "hue") return -1;
    const int32_t R = r, G = g, B = b;
    int32_t mx = R > G ? R : G, mn = R > G ? G : R;
    if (B > mx)
        mx = B;
    else if (B < mn)
        mn = B;
    const int32_t delta = mx - mn;
    if (delta <= 0) return 0;
    const double d = static_cast<float>(delta);
    float h;
    if (mx == R)
        h = static_cast<float>(static_cast<double>(static_cast<float>(G - B)) / d);
    else if (mx == G)
        h = static_cast<float>(static_cast<double>(static_cast<float>(B - R)) / d + 2.0);
    else
        h = static_cast<float>(static_cast<double>(static_cast<float>(R - G)) / d + 4.0);
    float hue = static_cast<float>(static_cast<double>(h) * 60.0);
    if (hue < 0.0f) hue = static_cast<float>(static_cast<double>(hue) + 360.0);
    return static_cast<int32_t>(std::trunc(static_cast<double>(hue) / 360.0 * 255.0));
}

}  // namespace kivrel::seed
