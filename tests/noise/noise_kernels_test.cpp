// The noise row kernel on every vector target against its plain version
// (same bytes, same generator state after the row), and the integer form of
// a hit's factor against the double product it stands for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "noise/noise_kernels.h"
#include "support/execution.h"

namespace kivrel {
namespace {

TEST(NoiseKernels, HitEntryScalesEveryByteAsTheDoubleProduct) {
    std::mt19937 gen(3);
    // The fixed factors add the ends and near-boundary cases: zero, one, the float just below one,
    // tiny values, and 1/256 together with a value just under it.
    std::vector<float> factors = {0.0f, 1.0f, 0.5f, 0.999999940f, 1e-9f, 1e-7f, 0.00390625f,
                                  0.0039062498f, 0.25f};
    for (int i = 0; i < 2000; ++i) {
        // Non-negative floats order like their bit patterns, so patterns 0 through 0x3F800000 end
        // exactly at 1.0f.
        const auto bits = static_cast<uint32_t>(gen() % 0x3F800001u);  // every float in [0, 1]
        float f;
        std::memcpy(&f, &bits, sizeof f);
        factors.push_back(f);
    }
    for (float k : factors) {
        const uint32_t e = noise::HitEntry(k);
        for (uint32_t b = 0; b < 256; ++b) {
            const auto want = static_cast<uint32_t>(std::trunc(static_cast<double>(b) * static_cast<double>(k)));
            // The top byte of the entry is a shift and the low 24 bits a multiplier. A byte below
            // 256 and a multiplier below 2^24 keep the product under 2^32, so the 32-bit
            // arithmetic cannot overflow.
            const uint32_t got = (b * (e & 0xFFFFFFu)) >> (e >> 24);
            ASSERT_EQ(got, want) << "k " << k << " b " << b;
        }
    }
}

TEST(NoiseKernels, RowsMatchThePlainVersion) {
    std::mt19937 gen(11);
    // Entries: misses, zeroing hits and scaling hits.
    std::vector<uint32_t> entries(32768);
    for (auto& e : entries) {
        const auto kind = static_cast<uint32_t>(gen() % 3);
        // Entry 0 has multiplier and shift 0, so by the formula in the test above it sends any
        // byte to 0; scaling factors run from 0 to 1 in steps of 1/999.
        e = kind == 0 ? noise::kMiss
                      : (kind == 1 ? 0u : noise::HitEntry(static_cast<float>(gen() % 1000) / 999.0f));
    }
    test::ForEachSimdTarget([&](const std::string& target) {
        for (int32_t p : {3, 4})
            for (int32_t channel = -1; channel < p; ++channel)
                for (int32_t pixels : {0, 1, 5, 15, 16, 17, 63, 64, 65, 200}) {
                    // Five spare bytes, with the row starting at offset 1, leave one byte before
                    // it and four after it, so comparing the whole vector catches stray writes.
                    std::vector<uint8_t> row(static_cast<size_t>(pixels * p) + 5);
                    for (auto& b : row) b = static_cast<uint8_t>(gen());
                    std::vector<uint8_t> want = row;
                    const uint32_t seed = static_cast<uint32_t>(gen());
                    uint32_t wantState = seed, gotState = seed;
                    noise::reference::NoiseRow(want.data() + 1, pixels, p, channel, entries.data(),
                                             &wantState);
                    noise::NoiseRow(row.data() + 1, pixels, p, channel, entries.data(), &gotState);
                    EXPECT_EQ(row, want) << target << " p " << p << " channel " << channel
                                         << " pixels " << pixels;
                    EXPECT_EQ(gotState, wantState) << target << " pixels " << pixels;
                }
    });
}

}  // namespace
}  // namespace kivrel
