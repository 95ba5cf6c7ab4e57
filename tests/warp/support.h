// A displacement map owned by a test, with element access by position.
#pragma once

#include <kivrel/kivrel.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kivrel::test {

struct Map {
    int32_t w, h;
    std::vector<float> xs, ys;

    Map(int32_t width, int32_t height)
        : w(width),
          h(height),
          xs(static_cast<size_t>(width) * static_cast<size_t>(height)),
          ys(xs.size()) {
        ClassBitmapFunctions1().Matrix_FillDefualtTransform(X(), Y(), w, h);
    }
    float* X() { return xs.data(); }
    float* Y() { return ys.data(); }
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    }
    float& XAt(int32_t x, int32_t y) { return xs[Index(x, y)]; }
    float& YAt(int32_t x, int32_t y) { return ys[Index(x, y)]; }
};

// Distance between two floats in units in the last place (0 for equal
// values, also +0 and -0; large for NaN against a number).
inline int64_t UlpDistance(float a, float b) {
    if (a == b) return 0;
    if (std::isnan(a) || std::isnan(b)) return INT64_MAX;
    auto key = [](float f) {
        int32_t i;
        std::memcpy(&i, &f, sizeof i);
        return i < 0 ? -static_cast<int64_t>(i & 0x7FFFFFFF) : static_cast<int64_t>(i);
    };
    const int64_t d = key(a) - key(b);
    return d < 0 ? -d : d;
}

}  // namespace kivrel::test
