// The swirl transforms over runs of map elements in vector lanes (compiled
// once per target, chosen at run time). Each element gives the bits the
// element-by-element walk of swirl_wave.cpp gives: the same double
// operations in the same order, each narrowing to float where that walk
// narrows, and the library's own sine and cosine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kivrel::warp {

// What a swirl settles before the walk (see swirl_wave.cpp).
struct SwirlFrame {
    double kx, ky;
    double halfW, halfH, srcHalfW, srcHalfH;
    double centreX, centreY;
    double matW, matH;
    double effectAngle;
    const float* table;  // sines at tenths of a degree 0..3600, cosines after them
};

// The table swirl of elements [0, n) of xs and ys, in place.
void SwirlTableRun(const SwirlFrame& f, int32_t rotateMode, float* xs, float* ys, std::size_t n);

// The high-quality swirl (without stepping, rotate mode <= 1), in place.
void SwirlHighRun(const SwirlFrame& f, float* xs, float* ys, std::size_t n);

// The ripple of the swirl-wave transform.
struct SwirlWave {
    double rmax;  // the normalised distance of the farthest corner
    double waveFreq, waveAmplitude;
    int32_t transformMode, rotateMode, highQuality;
};

// The swirl-wave transform of elements [0, n) of xs and ys, in place.
void SwirlWaveRun(const SwirlFrame& f, const SwirlWave& wave, float* xs, float* ys, std::size_t n);

// The element-by-element forms (swirl_wave.cpp): the reference the vector
// forms match, and the walk for arrays that overlap.
namespace reference {
void SwirlTableRun(const SwirlFrame& f, int32_t rotateMode, float* xs, float* ys, std::size_t n);
void SwirlHighRun(const SwirlFrame& f, float* xs, float* ys, std::size_t n);
void SwirlWaveRun(const SwirlFrame& f, const SwirlWave& wave, float* xs, float* ys, std::size_t n);
}  // namespace reference

}  // namespace kivrel::warp
