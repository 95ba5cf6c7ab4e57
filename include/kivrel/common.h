// Types shared by every family of operations.
#pragma once

#include <kivrel/export.h>

#include <cstdint>
#include <functional>

namespace kivrel {

// Progress callback: called once per finished row with a percentage below
// 100; its result is ignored. An empty FuncProgress means "no reports".
using FuncProgress = std::function<int32_t(int32_t)>;

// The older progress form: a plain function pointer, held in a caller
// variable that the operation reads at every report.
using ProgressFunction = int32_t (*)(int32_t);

// Sets the calling thread's random generator state. Noise, brush density and
// random warps draw from it; the library never seeds it on its own. Each
// thread starts with state 1.
KIVREL_API void SeedRandom(uint32_t seed);

}  // namespace kivrel
