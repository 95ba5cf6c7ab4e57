// The vector forms of the convolution's weighted sums against their plain
// loops, on every vector target the machine has: random bytes and weights at
// the edges of the exact ranges, lengths that are no multiple of any lane
// count.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "filter/weighted_sums.h"
#include "support/execution.h"

namespace kivrel {
namespace {

using filter::WeightedCell;

// One test input: a line of bytes, the cells applied to it, and the group sizes used by the 32-bit
// sum. The group sizes always add up to the number of cells, because each cell either starts a
// group of one or adds one to the last group.
struct Inputs {
    std::vector<uint8_t> bytes;
    std::vector<WeightedCell> cells;
    std::vector<uint32_t> groups;
};

// `count` cells over a line of bytes; with `wide`, groups of sixteen-bit
// cells alternate with single heavy cells.
Inputs MakeInputs(std::mt19937& gen, std::size_t len, std::size_t count, bool wide) {
    Inputs in;
    // The 64 spare bytes past `len` cover cell offsets of 0 to 63 from any of the `len` positions.
    in.bytes.resize(len + 64);
    // A quarter of the bytes are 255, the largest byte, so the sums often reach the bound that the
    // weight limit below is built on.
    for (auto& b : in.bytes) b = static_cast<uint8_t>(gen() % 4 == 0 ? 255 : gen());
    // Small weights: 255 x the sum of |weights| of a group below 2^15.
    const int32_t limit = static_cast<int32_t>(32767 / 255 / (count > 0 ? count : 1));
    // Worked limit: with 9 cells, 32767 / 255 / 9 = 14, and 255 x 9 x 14 = 32130 still fits. With
    // 1 cell the limit is 128, giving 32640. A count of 0 is divided by 1 instead of 0.
    for (std::size_t c = 0; c < count; ++c) {
        const auto offset = static_cast<std::ptrdiff_t>(gen() % 64);
        // The weight is uniform over -limit..limit, which is 2 x limit + 1 values.
        int32_t w = static_cast<int32_t>(gen() % static_cast<uint32_t>(2 * limit + 1)) - limit;
        // In the wide form every third cell is heavy: its size is 20000..32766 with a random sign,
        // and it always starts a group of its own.
        if (wide && c % 3 == 2) {
            w = (gen() % 2 == 0 ? 1 : -1) * (20000 + static_cast<int32_t>(gen() % 12767));
            in.groups.push_back(1);
        } else if (wide && !in.groups.empty() && in.cells.back().weight > -200 &&
                   in.cells.back().weight < 200) {
            ++in.groups.back();
        } else {
            in.groups.push_back(1);
        }
        in.cells.push_back({offset, w});
    }
    return in;
}

// Each length is paired with each cell count. The single generator is shared across the targets,
// so every target is checked on fresh random inputs.
TEST(WeightedSums, VectorFormsGiveThePlainSumsOnEveryTarget) {
    std::mt19937 gen(3);
    const std::size_t lengths[] = {0, 1, 7, 31, 33, 64, 95, 130, 257};
    // The lambda runs once per vector target, and `target` names the target in every failure
    // message.
    test::ForEachSimdTarget([&](const std::string& target) {
        for (std::size_t len : lengths)
            for (std::size_t count : {0u, 1u, 2u, 5u, 9u}) {
                const Inputs in = MakeInputs(gen, len, count, false);
                // Both outputs have one extra element pre-filled with 7. A write past `len` that
                // differs between the two forms therefore fails the comparison.
                std::vector<int16_t> got16(len + 1, 7), want16(len + 1, 7);
                filter::SumCells16(got16.data(), in.bytes.data(), in.cells.data(), count, len);
                filter::plain::SumCells16(want16.data(), in.bytes.data(), in.cells.data(), count,
                                          len);
                EXPECT_EQ(got16, want16) << target << " len " << len << " cells " << count;

                // Fresh wide inputs, with heavy single cells between groups of light ones. The
                // number of groups is passed rather than the number of cells.
                const Inputs wide = MakeInputs(gen, len, count, true);
                std::vector<int32_t> got(len + 1, 7), want(len + 1, 7);
                filter::SumCells32(got.data(), wide.bytes.data(), wide.cells.data(),
                                   wide.groups.data(), wide.groups.size(), len);
                filter::plain::SumCells32(want.data(), wide.bytes.data(), wide.cells.data(),
                                          wide.groups.data(), wide.groups.size(), len);
                EXPECT_EQ(got, want) << target << " len " << len << " cells " << count;
            }
        for (std::size_t len : lengths)
            for (std::size_t count : {1u, 4u, 9u}) {
                // Fixed-point cells of either sign, every shift.
                std::vector<uint8_t> bytes(len + 64);
                for (auto& b : bytes) b = static_cast<uint8_t>(gen());
                std::vector<filter::FixedCell> cells;
                // Each fixed cell has an offset of 0..63, a weight of -32767..32767 (gen() % 65535
                // gives 0..65534) and a shift of 0..7.
                for (std::size_t c = 0; c < count; ++c)
                    cells.push_back({static_cast<std::ptrdiff_t>(gen() % 64),
                                     static_cast<int16_t>(static_cast<int32_t>(gen() % 65535) - 32767),
                                     static_cast<int16_t>(gen() % 8)});
                // The same cells are run with both settings of the `positive` flag.
                for (bool positive : {true, false}) {
                    std::vector<int16_t> got(len + 1, 3), want(len + 1, 3);
                    filter::SumFixedCells(got.data(), bytes.data(), cells.data(), count, len,
                                          positive);
                    filter::plain::SumFixedCells(want.data(), bytes.data(), cells.data(), count,
                                                 len, positive);
                    EXPECT_EQ(got, want) << target << " fixed len " << len << " cells " << count;
                }
            }
        for (std::size_t len : lengths)
            for (int32_t w : {1, -1, 3, -32767, 8191}) {
                std::vector<int32_t> base(len), sums(len);
                std::vector<uint32_t> hi(len), lo(len);
                std::vector<uint8_t> bytes(len);
                for (std::size_t e = 0; e < len; ++e) {
                    // Starting sums of ±1000000, small signed sums of -255..255, and random bytes.
                    base[e] = static_cast<int32_t>(gen() % 2000001) - 1000000;
                    sums[e] = static_cast<int32_t>(gen() % 511) - 255;
                    lo[e] = static_cast<uint32_t>(gen());
                    // Because hi = lo + 0..255, hi - lo taken modulo 2^32 is 0..255 even when hi
                    // wraps below lo.
                    hi[e] = lo[e] + static_cast<uint32_t>(gen() % 256);  // wraps at times
                    bytes[e] = static_cast<uint8_t>(gen());
                }
                // `got` and `want` start equal and pass through the bytes step, the sums step and,
                // at the end, the differences step. Each check compares the values carried over
                // from the steps before it.
                std::vector<int32_t> got = base, want = base;
                filter::AddWeightedBytes(got.data(), bytes.data(), w, len);
                filter::plain::AddWeightedBytes(want.data(), bytes.data(), w, len);
                EXPECT_EQ(got, want) << target << " bytes len " << len << " w " << w;
                filter::AddWeightedSums(got.data(), sums.data(), w, len);
                filter::plain::AddWeightedSums(want.data(), sums.data(), w, len);
                EXPECT_EQ(got, want) << target << " sums len " << len << " w " << w;
                // Bytes, and values at the edges of every narrowing.
                const int32_t edges[] = {-1, 0, 255, 256, 32767, 32768, 32800, 33023, 65535,
                                         65546, INT32_MIN, INT32_MAX, -32769};
                std::vector<int32_t> wide(len);
                for (std::size_t e = 0; e < len; ++e)
                    wide[e] = e % 2 == 0 ? bytes[e] : edges[gen() % 13];
                std::vector<uint8_t> clamped(len), clampedWant(len);
                filter::ClampToBytes(clamped.data(), wide.data(), len);
                filter::plain::ClampToBytes(clampedWant.data(), wide.data(), len);
                EXPECT_EQ(clamped, clampedWant) << target << " clamp len " << len;
                std::vector<int16_t> narrow(len);
                for (std::size_t e = 0; e < len; ++e)
                    narrow[e] = static_cast<int16_t>(e % 3 == 0 ? bytes[e] : base[e] % 33000);
                // The byte buffers from the 32-bit clamp are reused, and both are overwritten by
                // both forms.
                filter::ClampToBytes(clamped.data(), narrow.data(), len);
                filter::plain::ClampToBytes(clampedWant.data(), narrow.data(), len);
                EXPECT_EQ(clamped, clampedWant) << target << " 16-bit clamp len " << len;
                // Power-of-two divisors and whole biases on sums up to 2^24.
                const filter::Finisher finishers[] = {{true, 0.25f, false, 0},
                                                      {true, 1.0f / 256.0f, true, 128},
                                                      {true, -0.5f, true, 255},
                                                      {false, 1.0f, true, -1000000000}};
                for (const filter::Finisher& f : finishers) {
                    std::vector<int32_t> big(len);
                    for (std::size_t e = 0; e < len; ++e)
                        big[e] = static_cast<int32_t>(gen() % 33554433u) - 16777216;
                    filter::FinishToBytes(clamped.data(), big.data(), len, f);
                    filter::plain::FinishToBytes(clampedWant.data(), big.data(), len, f);
                    EXPECT_EQ(clamped, clampedWant) << target << " finish len " << len;
                    // Each finisher is also applied to the 16-bit values built above.
                    filter::FinishToBytes(clamped.data(), narrow.data(), len, f);
                    filter::plain::FinishToBytes(clampedWant.data(), narrow.data(), len, f);
                    EXPECT_EQ(clamped, clampedWant) << target << " 16-bit finish len " << len;
                }
                // This step starts from the results the two forms reached after the bytes and sums
                // steps.
                filter::AddWeightedDifferences(got.data(), hi.data(), lo.data(), w, len);
                filter::plain::AddWeightedDifferences(want.data(), hi.data(), lo.data(), w, len);
                EXPECT_EQ(got, want) << target << " differences len " << len << " w " << w;
            }
    });
}

}  // namespace
}  // namespace kivrel
