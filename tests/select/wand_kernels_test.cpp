// The wand's vector brightness window against its plain loop on every
// vector target this machine supports.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "select/wand_kernels.h"
#include "support/execution.h"

namespace kivrel {
namespace {

TEST(WandKernels, BrightnessBitsMatchThePlainLoopOnEveryTarget) {
    test::ForEachSimdTarget([](const std::string& target) {
        std::mt19937 gen(5);
        for (int round = 0; round < 200; ++round) {
            const int32_t n = round % 3 == 0 ? 64 : static_cast<int32_t>(gen() % 65);
            std::vector<uint8_t> src(64 * 3), des(64 * 3);
            for (size_t i = 0; i < src.size(); i += 3) {
                // Grey pixels put the sum on multiples of 1000, the window's ends.
                const uint8_t v = static_cast<uint8_t>(gen());
                const bool grey = gen() % 2 == 0;
                src[i] = grey ? v : static_cast<uint8_t>(gen());
                src[i + 1] = grey ? v : static_cast<uint8_t>(gen());
                src[i + 2] = grey ? v : static_cast<uint8_t>(gen());
                des[i] = gen() % 3 == 0 ? static_cast<uint8_t>(gen()) : 0;
                des[i + 1] = static_cast<uint8_t>(gen());
                des[i + 2] = static_cast<uint8_t>(gen());
            }
            const int32_t first = static_cast<int32_t>(gen() % 256) * 1000;
            const int32_t span = round % 5 == 0 ? 0 : static_cast<int32_t>(gen() % 200) * 1000;
            const select::WindowBits fast =
                select::BrightnessBits(src.data(), des.data(), n, first, span);
            const select::WindowBits plain =
                select::BrightnessBitsReference(src.data(), des.data(), n, first, span);
            ASSERT_EQ(fast.open, plain.open) << target << " round " << round;
            ASSERT_EQ(fast.inside, plain.inside) << target << " round " << round;
            ASSERT_EQ(fast.edge, plain.edge) << target << " round " << round;
        }
    });
}

}  // namespace
}  // namespace kivrel
