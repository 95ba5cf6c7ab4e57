// Helpers shared by the displacement-map transforms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/parallel.h"

namespace kivrel::warp {

// Degrees to radians with pi taken as 3.14 (a single-precision factor).
constexpr float kDegToRad = 0.017444445f;

// Number of map elements, or 0 when there is no map to work on.
inline std::size_t MapElements(const float* matXX, const float* matYY, int32_t MatW, int32_t MatH) {
    if (matXX == nullptr || matYY == nullptr || MatW <= 0 || MatH <= 0) return 0;
    return static_cast<std::size_t>(MatW) * static_cast<std::size_t>(MatH);
}

// Resize factor limited to 1..100; NaN passes unchanged.
inline float ClampResize(float f) {
    if (f < 1.0f) return 1.0f;
    if (f > 100.0f) return 100.0f;
    return f;
}

// The resize factor as a scale: clamp(f) / 100, narrowed.
inline float ResizeScale(float f) {
    return static_cast<float>(static_cast<double>(ClampResize(f)) / 100.0);
}

// Arrays that overlap without being the same array make an element's result
// depend on elements written before it.
inline bool Tangled(const float* matXX, const float* matYY, std::size_t n) {
    const std::less<const float*> before;
    return matXX != matYY && before(matXX, matYY + n) && before(matYY, matXX + n);
}

// Calls body(y0, y1) over bands of map rows [0, MatH), in parallel where
// threads allow; every element of the map is rewritten from itself alone.
// Tangled arrays are walked in order on the calling thread.
template <class Body>
void ForRowBands(const float* matXX, const float* matYY, int32_t MatW, int32_t MatH, Body&& body) {
    const std::size_t n = static_cast<std::size_t>(MatW) * static_cast<std::size_t>(MatH);
    if (Tangled(matXX, matYY, n)) {
        body(0, MatH);
        return;
    }
    core::ParallelFor(MatH, core::Grain(MatW), body);
}

// body(i0, i1) over the elements of bands of whole rows, in storage order.
template <class Body>
void ForElementBands(const float* matXX, const float* matYY, int32_t MatW, int32_t MatH,
                     Body&& body) {
    ForRowBands(matXX, matYY, MatW, MatH, [&](int32_t y0, int32_t y1) {
        body(static_cast<std::size_t>(y0) * static_cast<std::size_t>(MatW),
             static_cast<std::size_t>(y1) * static_cast<std::size_t>(MatW));
    });
}

// The wave generator behind GetWaveValue.
float WaveValue(int32_t mode, int32_t pos, int32_t len, float cycles, float amplitude);

}  // namespace kivrel::warp
