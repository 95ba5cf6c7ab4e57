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
        // The generator is created inside the callback, so every target sees the same 200 rounds
        // of input and a failure can be replayed.
        std::mt19937 gen(5);
        for (int round = 0; round < 200; ++round) {
            // Every third round uses a full 64-pixel word; the rest use 0 to 64 pixels, so empty
            // and partial words are covered too.
            const int32_t n = round % 3 == 0 ? 64 : static_cast<int32_t>(gen() % 65);
            std::vector<uint8_t> src(64 * 3), des(64 * 3);
            for (size_t i = 0; i < src.size(); i += 3) {
                // Grey pixels put the sum on multiples of 1000, the window's ends.
                const uint8_t v = static_cast<uint8_t>(gen());
                const bool grey = gen() % 2 == 0;
                src[i] = grey ? v : static_cast<uint8_t>(gen());
                src[i + 1] = grey ? v : static_cast<uint8_t>(gen());
                src[i + 2] = grey ? v : static_cast<uint8_t>(gen());
                // The first destination byte is zero about two times in three, so both zero and
                // nonzero first bytes reach the kernel.
                des[i] = gen() % 3 == 0 ? static_cast<uint8_t>(gen()) : 0;
                des[i + 1] = static_cast<uint8_t>(gen());
                des[i + 2] = static_cast<uint8_t>(gen());
            }
            const int32_t first = static_cast<int32_t>(gen() % 256) * 1000;
            // Every fifth round has a span of zero, a window of a single value.
            const int32_t span = round % 5 == 0 ? 0 : static_cast<int32_t>(gen() % 200) * 1000;
            const select::WindowBits fast =
                select::BrightnessBits(src.data(), des.data(), n, first, span);
            const select::WindowBits plain =
                select::BrightnessBitsReference(src.data(), des.data(), n, first, span);
            // Each of the three bit masks is checked separately, so a failure shows which one
            // differs.
            ASSERT_EQ(fast.open, plain.open) << target << " round " << round;
            ASSERT_EQ(fast.inside, plain.inside) << target << " round " << round;
            ASSERT_EQ(fast.edge, plain.edge) << target << " round " << round;
        }
    });
}

// Row pieces of every length up to several words, reading only the pixels
// allowed (the buffers end there, so a sanitizer sees any read past them),
// and runs marked in place.
TEST(WandKernels, RowBitsAndMarkingMatchThePlainLoopsOnEveryTarget) {
    // As in the test above, the seed is reset for each target so all targets get identical cases.
    test::ForEachSimdTarget([](const std::string& target) {
        std::mt19937 gen(11);
        for (int round = 0; round < 120; ++round) {
            const auto n = static_cast<int32_t>(gen() % 300);
            // Even rounds make the buffers end exactly at pixel n; odd rounds leave up to 39 more
            // pixels readable, which the kernel may read but must not change.
            const auto readable = n + static_cast<int32_t>(round % 2 == 0 ? 0 : gen() % 40);
            std::vector<uint8_t> src(static_cast<size_t>(readable) * 3),
                des(static_cast<size_t>(readable) * 3);
            for (size_t i = 0; i < src.size(); i += 3) {
                const uint8_t v = static_cast<uint8_t>(gen());
                const bool grey = gen() % 2 == 0;
                for (size_t c = 0; c < 3; ++c) {
                    src[i + c] = grey ? v : static_cast<uint8_t>(gen());
                    des[i + c] = c > 0 || gen() % 3 == 0 ? static_cast<uint8_t>(gen()) : 0;
                }
            }
            const int32_t first = static_cast<int32_t>(gen() % 256) * 1000;
            const int32_t span = round % 5 == 0 ? 0 : static_cast<int32_t>(gen() % 200) * 1000;
            // The pixel count is rounded up to whole 64-bit words: n = 65 gives 2 words, n = 0
            // gives none.
            const size_t words = (static_cast<size_t>(n) + 63) / 64;
            // The three outputs sit back to back with one spare word after them, all set to 7.
            // Comparing the whole vectors also checks unwritten bits and any write past the last
            // word.
            std::vector<uint64_t> fast(3 * words + 1, 7), plain(3 * words + 1, 7);
            select::BrightnessRowBits(src.data(), des.data(), n, readable, first, span,
                                      fast.data(), fast.data() + words, fast.data() + 2 * words);
            select::BrightnessRowBitsReference(src.data(), des.data(), n, readable, first, span,
                                               plain.data(), plain.data() + words,
                                               plain.data() + 2 * words);
            ASSERT_EQ(fast, plain) << target << " round " << round << " n " << n;

            std::vector<uint8_t> marked = des, expected = des;
            // Marking starts at a random pixel inside the row (at 0 when the row is empty),
            // covering unaligned starts and every remaining length.
            const auto from = n == 0 ? 0 : static_cast<int32_t>(gen() % static_cast<uint32_t>(n));
            // Each pixel is three bytes, so pixel 5 starts at byte 15.
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(from) * 3;
            select::MarkFirstBytes(marked.data() + at, n - from);
            select::MarkFirstBytesReference(expected.data() + at, n - from);
            ASSERT_EQ(marked, expected) << target << " round " << round << " n " << n;
        }
    });
}

}  // namespace
}  // namespace kivrel
