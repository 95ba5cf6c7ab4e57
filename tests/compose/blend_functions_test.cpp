/*
 * Checks the per-channel blend functions of CompositingOperations against expected bytes for eight
 * fixed (clr1, clr2) pairs, reaching each through a member-function pointer applied to a
 * ClassBitmapFunctions1, which the language requires to be a CompositingOperations or derived from
 * one. Two further tests pin the inputs where Combo1, Combo2 and hard light change branch, and the
 * least value hard light's upper branch can return.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "support/images.h"

namespace kivrel {
namespace {

ClassBitmapFunctions1 ops;

using Fn = uint8_t (CompositingOperations::*)(uint8_t, uint8_t);

// Each function over the same eight (clr1, clr2) pairs.
constexpr std::array<std::array<uint8_t, 2>, 8> kPairs = {
    {{0, 0}, {255, 255}, {0, 255}, {255, 0}, {128, 128}, {200, 100}, {100, 200}, {10, 20}}};

struct Row {
    const char* name;
    Fn fn;
    // results[i] is the expected output for kPairs[i].
    std::array<uint8_t, 8> results;
};

TEST(BlendFunctions, SampleTable) {
    using C = CompositingOperations;
    const Row rows[] = {
        {"SoftAdd", &C::SoftAdd, {1, 255, 255, 255, 192, 222, 222, 31}},
        {"ChangeBlendMode", &C::ChangeBlendMode, {0, 0, 255, 255, 0, 100, 100, 10}},
        {"NegativeBlendMode", &C::NegativeBlendMode, {255, 255, 0, 0, 255, 155, 155, 245}},
        {"ExceptionalBlendMode", &C::ExceptionalBlendMode, {0, 2, 255, 255, 128, 144, 144, 29}},
        {"Combo1BlendMode", &C::Combo1BlendMode, {0, 255, 0, 255, 129, 189, 156, 1}},
        {"Combo2BlendMode", &C::Combo2BlendMode, {0, 255, 255, 0, 129, 156, 189, 1}},
        {"DivideBlendMode", &C::DivideBlendMode, {0, 255, 0, 255, 254, 255, 127, 121}},
        {"ScreenBlendMode", &C::ScreenBlendMode, {0, 255, 255, 255, 191, 221, 221, 29}},
        {"OverlayBlendMode", &C::OverlayBlendMode, {0, 255, 255, 0, 128, 134, 190, 3}},
        {"DodgeBlendMode", &C::DodgeBlendMode, {0, 255, 255, 0, 255, 255, 255, 20}},
        {"BurnBlendMode", &C::BurnBlendMode, {0, 255, 255, 0, 2, 57, 115, 0}},
        {"HardLightBlendMode", &C::HardLightBlendMode, {0, 254, 0, 255, 128, 255, 156, 1}},
        {"SoftLightBlendMode", &C::SoftLightBlendMode, {0, 255, 255, 0, 255, 255, 255, 186}},
    };
    for (const Row& r : rows) {
        for (size_t i = 0; i < kPairs.size(); ++i) {
            const auto [a, b] = kPairs[i];
            // int{} makes gtest print numbers rather than characters on failure.
            EXPECT_EQ(int{(ops.*r.fn)(a, b)}, int{r.results[i]})
                << r.name << "(" << int{a} << ", " << int{b} << ")";
        }
    }
}

// The split points: 128 takes the upper branch of the combinations (whose
// shift by 7 of 127 x 255 gives 253) and the lower branch of hard light.
TEST(BlendFunctions, SplitPoints) {
    EXPECT_EQ(ops.Combo1BlendMode(128, 0), 2);
    // One step below the split takes the lower branch and gives 0 against 0.
    EXPECT_EQ(ops.Combo1BlendMode(127, 0), 0);
    EXPECT_EQ(ops.Combo2BlendMode(0, 128), 2);
    EXPECT_EQ(ops.Combo2BlendMode(0, 127), 0);
    EXPECT_EQ(ops.HardLightBlendMode(128, 255), 255);  // (256 x 255) / 256
    // At 129 hard light takes the upper branch: 254 with 255 and 255 with 0.
    EXPECT_EQ(ops.HardLightBlendMode(129, 255), 254);
    EXPECT_EQ(ops.HardLightBlendMode(129, 0), 255);
}

// Hard light's upper branch subtracts the whole product before scaling.
TEST(BlendFunctions, HardLightUpperBranch) {
    // For every b, each a from 129 up must give at least 254.
    for (int b = 0; b < 256; ++b)
        for (int a = 129; a < 256; ++a)
            ASSERT_GE(ops.HardLightBlendMode(static_cast<uint8_t>(a), static_cast<uint8_t>(b)),
                      254);
}

}  // namespace
}  // namespace kivrel
