// Helpers shared by the displacement-map transforms.
#pragma once

#include <cstddef>
#include <cstdint>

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

// The wave generator behind GetWaveValue.
float WaveValue(int32_t mode, int32_t pos, int32_t len, float cycles, float amplitude);

}  // namespace kivrel::warp
