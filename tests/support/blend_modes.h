// Blend-mode values for tests, from the mode table (kivrel/blend_mode.h)
// rather than typed again: every listed mode, and values the table does not
// list (they draw nothing, which the tests check too).
#pragma once

#include <kivrel/blend_mode.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kivrel::test {

// Every mode of the table, in increasing value, except those in `skip`.
inline std::vector<int32_t> ListedBlendModes(std::initializer_list<BlendMode> skip = {}) {
    std::vector<int32_t> modes;
    for (const BlendModeInfo& m : kBlendModes) {
        bool skipped = false;
        for (BlendMode s : skip) skipped = skipped || s == m.mode;
        if (!skipped) modes.push_back(static_cast<int32_t>(m.mode));
    }
    return modes;
}

// Values between and beyond the listed ones, and the masked blit's 1001.
inline constexpr int32_t kUnlistedBlendModes[] = {11, 12, 18, 19, 33, 34, 35, 36,
                                                  37, 38, 39, 40, 1001};

// The listed modes followed by the unlisted values.
inline std::vector<int32_t> ListedAndUnlistedBlendModes(std::initializer_list<BlendMode> skip = {}) {
    std::vector<int32_t> modes = ListedBlendModes(skip);
    modes.insert(modes.end(), std::begin(kUnlistedBlendModes), std::end(kUnlistedBlendModes));
    return modes;
}

}  // namespace kivrel::test
