// The vector forms of the sliding-window engine's row kernels and of the
// edge and sharpening values against their plain loops, on every vector
// target the machine has, with lengths that are no multiple of any lane
// count and values at the edges of their ranges.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "filter/window_values.h"
#include "support/execution.h"

namespace kivrel {
namespace {

template <class T>
std::vector<T> Random(std::mt19937& gen, std::size_t len, uint32_t mask) {
    std::vector<T> v(len);
    for (auto& x : v) x = static_cast<T>(gen() % 4 == 0 ? mask : gen() & mask);
    return v;
}

template <class Sum, class Add>
void CheckUpdate(std::mt19937& gen, std::size_t len, uint32_t addMask, const std::string& target) {
    const auto add = Random<Add>(gen, len, addMask), drop = Random<Add>(gen, len, addMask);
    const auto sums = Random<Sum>(gen, len, 0xFFFFFFFFu);
    for (bool first : {true, false}) {
        auto got = sums, want = sums;
        filter::UpdateColumnSums(got.data(), add.data(), first ? nullptr : drop.data(), len);
        filter::plain::UpdateColumnSums(want.data(), add.data(), first ? nullptr : drop.data(),
                                        len);
        EXPECT_EQ(got, want) << target << " len " << len << " sum bytes " << sizeof(Sum);
    }
}

TEST(WindowValues, VectorFormsGiveThePlainValuesOnEveryTarget) {
    std::mt19937 gen(8);
    test::ForEachSimdTarget([&](const std::string& target) {
        for (std::size_t len : {0u, 1u, 5u, 16u, 31u, 63u, 64u, 65u, 130u, 333u}) {
            CheckUpdate<uint16_t, uint16_t>(gen, len, 0xFFFF, target);
            CheckUpdate<uint32_t, uint16_t>(gen, len, 0xFFFF, target);
            CheckUpdate<uint32_t, uint32_t>(gen, len, 0xFFFFFFFFu, target);

            const auto out = Random<uint8_t>(gen, len, 0xFF);
            const auto dst = Random<uint8_t>(gen, len, 0xFF);
            std::vector<uint8_t> keep(len);
            for (std::size_t e = 3; e < len; e += 4) keep[e] = 0xFF;
            auto got = dst, want = dst;
            filter::MergeKept(got.data(), out.data(), keep.data(), len);
            filter::plain::MergeKept(want.data(), out.data(), keep.data(), len);
            EXPECT_EQ(got, want) << target << " merge len " << len;

            const auto bytes = Random<uint8_t>(gen, len, 0xFF);
            for (uint32_t n2 : {1u, 9u, 225u, 289u, 66049u}) {
                // Sums near N^2 P, where the value lies inside 0..255, and
                // a few anywhere.
                // Differences S - N^2 P at the edges of every width a lane
                // narrowing passes through, too.
                const uint32_t edges[] = {0u,      1u,      255u,    256u,        32767u,
                                          32768u,  32769u,  33023u,  33024u,      65535u,
                                          65536u,  65791u,  0u - 1u, 0x7FFFFFFFu, 0x80000000u};
                std::vector<uint32_t> sums(len);
                for (std::size_t e = 0; e < len; ++e)
                    sums[e] = static_cast<uint32_t>(
                        e % 7 == 0   ? static_cast<uint32_t>(gen())
                        : e % 7 == 1 ? n2 * bytes[e] + edges[gen() % 15]
                        : e % 7 < 4  ? static_cast<uint32_t>(gen() % (n2 * 255 + 1))
                                     : n2 * bytes[e] + gen() % 600 - 300);
                got = want = bytes;
                filter::EdgeBytes(got.data(), sums.data(), n2, len);
                filter::plain::EdgeBytes(want.data(), sums.data(), n2, len);
                EXPECT_EQ(got, want) << target << " edge len " << len << " n2 " << n2;
                if (n2 * 255 < 65536) {
                    std::vector<uint16_t> narrow(len);
                    for (std::size_t e = 0; e < len; ++e)
                        narrow[e] = static_cast<uint16_t>(
                            e % 7 == 0   ? gen()
                            : e % 7 < 3 ? gen() % (n2 * 255 + 1)
                                         : n2 * bytes[e] + gen() % 600 - 300);
                    got = want = bytes;
                    filter::EdgeBytes(got.data(), narrow.data(), n2, len);
                    filter::plain::EdgeBytes(want.data(), narrow.data(), n2, len);
                    EXPECT_EQ(got, want) << target << " narrow edge len " << len << " n2 " << n2;
                }
            }
            // Levels 7 and -3 with N = 5: 255 L, L + N^2 and the exact
            // multiply-shift of 256 |L| - 1 for |L| (m, k as the search finds).
            const filter::SharpDivision forms[] = {{255u * 7u, 7u + 25u, 1791u, 613566757u, 32u - 0u, true},
                                                   {0u - 255u * 3u, 0u - 3u + 25u, 767u, 1431655766u, 32u, false}};
            for (filter::SharpDivision f : forms) {
                f.k = 31;  // keep the products below 2^32: m = ceil(2^31 / d)
                f.m = static_cast<uint32_t>(((uint64_t{1} << 31) + (f.positive ? 7 : 3) - 1) /
                                            (f.positive ? 7 : 3));
                f.cap = f.positive ? 1791u : 767u;
                // c m < 2^32 for c <= cap needs a smaller shift: find it.
                while (static_cast<uint64_t>(f.cap) * f.m >= (uint64_t{1} << 32)) {
                    --f.k;
                    f.m = static_cast<uint32_t>(((uint64_t{1} << f.k) + (f.positive ? 7 : 3) - 1) /
                                                (f.positive ? 7 : 3));
                }
                const auto sums = Random<uint32_t>(gen, len, 0xFFFFFFFFu);
                got = want = bytes;
                filter::SharpBytes(got.data(), sums.data(), f, len);
                filter::plain::SharpBytes(want.data(), sums.data(), f, len);
                EXPECT_EQ(got, want) << target << " sharp len " << len;
            }
        }
    });
}

}  // namespace
}  // namespace kivrel
