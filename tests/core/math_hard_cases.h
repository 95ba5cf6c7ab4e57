// Inputs for which the quick evaluation of the elementary functions cannot
// settle the rounding, so the accurate path decides; collected by the
// exhaustive check (scripts/check-math.sh), at most 400 per function.
#pragma once

#include <cstdint>

namespace kivrel::test {

struct HardCase {
    const char* function;
    uint32_t bits, bits2;
};

inline constexpr HardCase kHardCases[] = {
};

struct HardDouble {
    const char* function;
    uint64_t bits;
};

inline constexpr HardDouble kHardDoubles[] = {
};

}  // namespace kivrel::test
