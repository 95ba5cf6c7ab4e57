// The lens, the pinch and the polar transform over runs of map elements in
// vector lanes (compiled once per target, chosen at run time). Each element
// gives the bits of the element-by-element walk in radial.cpp: the same
// double operations in the same order, each narrowing to float where that
// walk narrows, and the library's own elementary functions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kivrel::warp {

// What a radial transform settles before the walk (see radial.cpp).
struct RadialFrame {
    double cx, cy;    // the centre
    // The offsets of the centre. (Floats: GCC 12's -O3 pairing of stores
    // drops the narrowing of two adjacent double members written as
    // double(float(...)).)
    float offX, offY;
    float lv;           // strength
    double radius, k;
    int32_t matW, matH;
    int32_t bgMode;     // lens: mark the elements outside the radius
};

void LensRun(const RadialFrame& f, float* xs, float* ys, std::size_t n);
void PinchRun(const RadialFrame& f, float* xs, float* ys, std::size_t n);
// The polar transform (the centre and the map sides of f only).
void PolarRun(const RadialFrame& f, float* xs, float* ys, std::size_t n);
// The cylinders: coordinates within the radius of an axis move along x
// (alongY false) or y; xs and ys are distinct arrays.
void CylinderRun(const RadialFrame& f, double axis, bool alongY, float* xs, float* ys,
                 std::size_t n);

// The element-by-element forms (radial.cpp): the reference the vector forms
// match, and the walk for arrays that overlap.
namespace reference {
void LensRun(const RadialFrame& f, float* xs, float* ys, std::size_t n);
void PinchRun(const RadialFrame& f, float* xs, float* ys, std::size_t n);
void PolarRun(const RadialFrame& f, float* xs, float* ys, std::size_t n);
void CylinderRun(const RadialFrame& f, double axis, bool alongY, float* xs, float* ys,
                 std::size_t n);
}  // namespace reference

}  // namespace kivrel::warp
