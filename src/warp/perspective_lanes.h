// The perspective transform over runs of map elements in vector lanes
// (compiled once per target, chosen at run time), giving the bits of the
// element walk in perspective.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kivrel::warp {

// What the perspective transform settles before the walk: the source sides,
// the strengths and their doubles, and which pass runs in which direction
// (sign of the setting; 0: no pass).
struct Perspective {
    double W, H, px, py, px2, py2;
    int32_t xSign, ySign;
};

void PerspectiveRun(const Perspective& p, float* xs, float* ys, std::size_t n);

namespace reference {
void PerspectiveRun(const Perspective& p, float* xs, float* ys, std::size_t n);
}  // namespace reference

}  // namespace kivrel::warp
