// How operations execute: the number of threads they may use and the vector
// target their kernels run on.
#pragma once

#include <kivrel/export.h>

#include <cstdint>

namespace kivrel {

// Sets the number of threads every operation may use, process-wide.
// n <= 0 means all hardware threads; 1 (the default) runs everything on the
// calling thread. The starting value comes from the environment variable
// KIVREL_THREADS when it is set. The result of an operation does not depend
// on this setting: the same bytes, return values and generator state at any
// count. Without oneTBB in the build the number is recorded and ignored.
KIVREL_API void SetThreadCount(int32_t n);

// The number of threads operations may use (at least 1).
KIVREL_API int32_t GetThreadCount();

// The name of the vector target the kernels run on: "avx3_dl" (AVX-512 with
// VBMI), "avx512", "avx2", "sse4", "ssse3", "sve2", "sve", "neon" or
// "scalar". The environment variable KIVREL_SIMD, set to one of these names,
// caps the target when it is set at the first call of the library.
KIVREL_API const char* SimdTarget();

}  // namespace kivrel
