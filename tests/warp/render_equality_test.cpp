// Rendering through random maps against a literal per-element model of the
// nearest and bilinear rules, on several image shapes and padded strides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/execution.h"
#include "warp/render_kernels.h"
#include "support/images.h"
#include "warp/support.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::Map;
using test::TestImage;

// Source byte k of pixel (c, r), the source walked as 3-byte pixels.
uint8_t SrcByte(const TestImage& s, int32_t c, int32_t r, int k) {
    return s.bytes[static_cast<size_t>(r) * static_cast<size_t>(s.stride) + static_cast<size_t>(c) * 3 + static_cast<size_t>(k)];
}

int32_t Trunc(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The expected destination bytes, element by element, in the plainest form.
std::vector<uint8_t> Model(const TestImage& src, const TestImage& des, const Map& map, bool hq) {
    std::vector<uint8_t> out = des.bytes;
    for (int32_t y = 0; y < des.height; ++y) {
        for (int32_t x = 0; x < des.width; ++x) {
            const float fx = map.xs[map.Index(x, y)];
            const float fy = map.ys[map.Index(x, y)];
            uint8_t* d = out.data() + static_cast<size_t>(y) * static_cast<size_t>(des.stride) + static_cast<size_t>(x) * 3;
            if (!hq) {
                const int32_t sx = Trunc(fx), sy = Trunc(fy);
                if (sx < 0 || sx >= src.width || sy < 0 || sy >= src.height) continue;
                for (int k = 0; k < 3; ++k) d[k] = SrcByte(src, sx, sy, k);
                continue;
            }
            if (!(0 <= fx && 0 <= fy && fx < static_cast<float>(src.width - 1) &&
                  fy < static_cast<float>(src.height - 1)))
                continue;
            const int32_t ix = Trunc(fx), iy = Trunc(fy);
            const float dx = static_cast<float>(static_cast<double>(fx) - ix);
            const float dy = static_cast<float>(static_cast<double>(fy) - iy);
            const float w11 = static_cast<float>(static_cast<double>(dy) * dx);
            const float w00 = static_cast<float>((1.0 - dy - dx) + w11);
            const float w10 = static_cast<float>(static_cast<double>(dx) - w11);
            const float w01 = static_cast<float>(static_cast<double>(dy) - w11);
            for (int k = 0; k < 3; ++k) {
                double v = SrcByte(src, ix, iy, k) * static_cast<double>(w00);
                v += SrcByte(src, ix + 1, iy, k) * static_cast<double>(w10);
                v += SrcByte(src, ix, iy + 1, k) * static_cast<double>(w01);
                v += SrcByte(src, ix + 1, iy + 1, k) * static_cast<double>(w11);
                d[k] = static_cast<uint8_t>(Trunc(v));
            }
        }
    }
    return out;
}

// A coordinate for a source side of n pixels: mostly inside with random
// fractions, some on the edges, just outside, denormal, huge or NaN.
float RandomCoordinate(std::mt19937& gen, int32_t n) {
    std::uniform_real_distribution<float> inside(-1.5f, static_cast<float>(n) + 0.5f);
    switch (gen() % 16) {
        case 0: return static_cast<float>(n - 1);
        case 1: return std::nextafter(static_cast<float>(n - 1), 0.0f);
        case 2: return -0.25f;
        case 3: return -1.0f;
        case 4: return std::numeric_limits<float>::denorm_min() * static_cast<float>(gen() % 9);
        case 9: return (gen() & 1) ? -0.0f : -std::numeric_limits<float>::denorm_min();
        case 5: return std::numeric_limits<float>::quiet_NaN();
        case 6: return (gen() & 1) ? 3e9f : -std::numeric_limits<float>::infinity();
        case 7: return static_cast<float>(gen() % static_cast<uint32_t>(n + 1));  // whole numbers
        case 8: return static_cast<float>(gen() % static_cast<uint32_t>(n + 1)) - 1e-7f * static_cast<float>(n);
        default: return inside(gen);
    }
}

TEST(MapRenderEquality, RandomMapsMatchTheElementRules) {
    struct Shape {
        int32_t srcW, srcH, srcPad;
        PixelFormat srcFormat;
        int32_t desW, desH, desPad;
    } shapes[] = {
        {7, 5, 0, k24, 7, 5, 0},  {13, 11, 3, k24, 9, 17, 1}, {1, 9, 2, k24, 9, 1, 0},
        {9, 1, 0, k24, 1, 9, 2},  {2, 2, 1, k24, 33, 3, 5},   {1, 1, 0, k24, 4, 4, 0},
        {16, 8, 0, k32, 15, 6, 3}, {40, 30, 1, k24, 67, 5, 2}, {300, 2, 0, k24, 130, 3, 1},
    };
    std::mt19937 gen(77);
    for (const Shape& s : shapes) {
        for (int32_t hq : {0, 1, 5}) {
            TestImage src(s.srcW, s.srcH, s.srcFormat, s.srcPad);
            TestImage des(s.desW, s.desH, k24, s.desPad);
            src.FillRandom(gen());
            des.FillRandom(gen());
            Map map(s.desW, s.desH);
            for (size_t i = 0; i < map.xs.size(); ++i) {
                map.xs[i] = RandomCoordinate(gen, s.srcW);
                map.ys[i] = RandomCoordinate(gen, s.srcH);
            }
            const std::vector<uint8_t> expected = Model(src, des, map, hq != 0);
            ClassBitmapFunctions1 ops;
            ASSERT_EQ(ops.Matrix_RenderToOutputBMP(src.bitmap, des.bitmap, map.X(), map.Y(),
                                                   map.w, map.h, hq),
                      0);
            EXPECT_EQ(des.bytes, expected) << s.srcW << "x" << s.srcH << " -> " << s.desW << "x"
                                           << s.desH << " hq " << hq;
        }
    }
}

// Fractions near 0 and 1 on a larger picture: weights that round in the
// last place of a float, and sums that come out just below a whole number.
TEST(MapRenderEquality, FractionsAtTheRoundingEdges) {
    TestImage src(64, 48, k24, 1);
    TestImage des(64, 48, k24, 2);
    std::mt19937 gen(5);
    src.FillRandom(1);
    des.FillRandom(2);
    Map map(64, 48);
    const float fractions[] = {0.0f, 1e-7f, 0.5f, 0.999999f, 0.99999994f, 1.0f / 3, 0.1f, 0.7f};
    for (size_t i = 0; i < map.xs.size(); ++i) {
        map.xs[i] = static_cast<float>(gen() % 63) + fractions[gen() % 8];
        map.ys[i] = static_cast<float>(gen() % 47) + fractions[gen() % 8];
    }
    // Uniform source areas make the four weights sum to the byte itself.
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 64; ++x) std::memset(src.Px(x, y), 200 + x % 50, 3);
    const std::vector<uint8_t> expected = Model(src, des, map, true);
    ClassBitmapFunctions1 ops;
    ASSERT_EQ(
        ops.Matrix_RenderToOutputBMP(src.bitmap, des.bitmap, map.X(), map.Y(), 64, 48, 1), 0);
    EXPECT_EQ(des.bytes, expected);
}

// Two bitmaps over one buffer, the destination a row and a pixel further
// on: every element reads the source as the writes before it left it.
TEST(MapRenderEquality, SourceAndDestinationSharingMemory) {
    constexpr int32_t w = 12, h = 9, stride = w * 3 + 2;
    std::mt19937 gen(11);
    for (int32_t hq : {0, 1}) {
        std::vector<uint8_t> bytes(static_cast<size_t>(stride) * (h + 2));
        for (auto& b : bytes) b = static_cast<uint8_t>(gen());
        std::vector<uint8_t> expected = bytes;
        const size_t shift = static_cast<size_t>(stride) + 3;
        Bitmap src(w, h, stride, k24, bytes.data());
        Bitmap des(w, h, stride, k24, bytes.data() + shift);
        Map map(w, h);
        std::uniform_real_distribution<float> coord(-0.5f, static_cast<float>(w));
        for (size_t i = 0; i < map.xs.size(); ++i) {
            map.xs[i] = coord(gen);
            map.ys[i] = coord(gen) * static_cast<float>(h) / static_cast<float>(w);
        }
        // The element rules, applied in storage order on the one buffer.
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const float fx = map.xs[map.Index(x, y)], fy = map.ys[map.Index(x, y)];
                uint8_t* d = expected.data() + shift + static_cast<size_t>(y) * stride + x * 3;
                auto at = [&](int32_t c, int32_t r, int k) {
                    return expected[static_cast<size_t>(r) * static_cast<size_t>(stride) + static_cast<size_t>(c * 3 + k)];
                };
                if (hq == 0) {
                    const int32_t sx = Trunc(fx), sy = Trunc(fy);
                    if (sx < 0 || sx >= w || sy < 0 || sy >= h) continue;
                    for (int k = 0; k < 3; ++k) d[k] = at(sx, sy, k);
                    continue;
                }
                if (!(0 <= fx && 0 <= fy && fx < w - 1.0f && fy < h - 1.0f)) continue;
                const int32_t ix = Trunc(fx), iy = Trunc(fy);
                const float dx = static_cast<float>(static_cast<double>(fx) - ix);
                const float dy = static_cast<float>(static_cast<double>(fy) - iy);
                const float w11 = static_cast<float>(static_cast<double>(dy) * dx);
                const float w00 = static_cast<float>((1.0 - dy - dx) + w11);
                const float w10 = static_cast<float>(static_cast<double>(dx) - w11);
                const float w01 = static_cast<float>(static_cast<double>(dy) - w11);
                for (int k = 0; k < 3; ++k) {
                    const double v = at(ix, iy, k) * static_cast<double>(w00) +
                                     at(ix + 1, iy, k) * static_cast<double>(w10) +
                                     at(ix, iy + 1, k) * static_cast<double>(w01) +
                                     at(ix + 1, iy + 1, k) * static_cast<double>(w11);
                    d[k] = static_cast<uint8_t>(Trunc(v));
                }
            }
        }
        ClassBitmapFunctions1 ops;
        ASSERT_EQ(ops.Matrix_RenderToOutputBMP(src, des, map.X(), map.Y(), w, h, hq), 0);
        EXPECT_EQ(bytes, expected) << "hq " << hq;
    }
}

// The same element rules at every thread count and vector target, on maps
// with out-of-range and NaN coordinates, odd widths and padded rows.
TEST(MapRenderEquality, EveryExecutionGivesTheSameBytes) {
    struct Shape {
        int32_t srcW, srcH, srcPad;
        PixelFormat srcFormat;
        int32_t desW, desH, desPad;
    } shapes[] = {
        {13, 11, 3, k24, 37, 23, 1}, {16, 8, 0, k32, 61, 19, 3}, {40, 30, 1, k24, 67, 45, 2},
        {3, 2, 0, k24, 9, 40, 0},    {40, 30, 1, k24, 1100, 3, 2},  // rows of several runs
    };
    std::mt19937 gen(78);
    for (const Shape& s : shapes) {
        TestImage src(s.srcW, s.srcH, s.srcFormat, s.srcPad);
        TestImage before(s.desW, s.desH, k24, s.desPad);
        src.FillRandom(gen());
        before.FillRandom(gen());
        Map map(s.desW, s.desH);
        for (size_t i = 0; i < map.xs.size(); ++i) {
            map.xs[i] = RandomCoordinate(gen, s.srcW);
            map.ys[i] = RandomCoordinate(gen, s.srcH);
        }
        for (int32_t hq : {0, 1}) {
            const std::vector<uint8_t> expected = Model(src, before, map, hq != 0);
            test::ForEachExecution([&](const std::string& target, int32_t threads) {
                TestImage des(s.desW, s.desH, k24, s.desPad);
                des.bytes = before.bytes;
                ClassBitmapFunctions1 ops;
                ASSERT_EQ(ops.Matrix_RenderToOutputBMP(src.bitmap, des.bitmap, map.X(), map.Y(),
                                                       map.w, map.h, hq),
                          0);
                ASSERT_EQ(des.bytes, expected) << s.desW << "x" << s.desH << " hq " << hq << " "
                                               << target << " " << threads;
            });
        }
    }
}

// The identity-map, position and weight kernels of every vector target
// against their plain forms, lane for lane, on rows that are not a multiple of any lane
// count.
TEST(MapRenderEquality, RowKernelsMatchTheirPlainForms) {
    std::mt19937 gen(79);
    for (const int32_t n : {1, 7, 33, 250}) {
        std::vector<float> mx(static_cast<size_t>(n)), my(mx.size());
        for (int32_t x = 0; x < n; ++x) {
            mx[static_cast<size_t>(x)] = RandomCoordinate(gen, 40);
            my[static_cast<size_t>(x)] = RandomCoordinate(gen, 9);
        }
        auto make = [&](std::vector<int32_t>& p, std::vector<float>& w) {
            p.assign(2 * static_cast<size_t>(n), 7);
            w.assign(4 * static_cast<size_t>(n), 7.0f);
            const size_t m = static_cast<size_t>(n);
            return warp::BilinearRow{p.data(), p.data() + m, w.data(), w.data() + m,
                                     w.data() + 2 * m, w.data() + 3 * m};
        };
        std::vector<int32_t> wantNear(2 * static_cast<size_t>(n)), wantPos;
        std::vector<float> wantWeights;
        warp::reference::NearestPositions(mx.data(), my.data(), n, 40, 9, wantNear.data(),
                                          wantNear.data() + n);
        warp::reference::BilinearWeights(mx.data(), my.data(), n, 39.0f, 8.0f,
                                         make(wantPos, wantWeights));
        test::ForEachSimdTarget([&](const std::string& target) {
            std::vector<int32_t> nearPos(2 * static_cast<size_t>(n)), pos;
            std::vector<float> weights;
            warp::NearestPositions(mx.data(), my.data(), n, 40, 9, nearPos.data(),
                                   nearPos.data() + n);
            warp::BilinearWeights(mx.data(), my.data(), n, 39.0f, 8.0f, make(pos, weights));
            std::vector<float> ids(2 * static_cast<size_t>(n) + 1, -1.0f), wantIds(ids);
            warp::reference::IdentityRow(wantIds.data(), wantIds.data() + n, n, 3.5f);
            warp::IdentityRow(ids.data(), ids.data() + n, n, 3.5f);
            EXPECT_EQ(ids, wantIds) << target << " " << n;  // the guard element untouched too
            EXPECT_EQ(nearPos, wantNear) << target << " " << n;
            EXPECT_EQ(pos, wantPos) << target << " " << n;
            ASSERT_EQ(std::memcmp(weights.data(), wantWeights.data(), weights.size() * sizeof(float)), 0)
                << target << " " << n;
        });
    }
}

// The interpolating row kernel of every vector target against its plain
// form: weights from random coordinates (elements outside, at the corner
// pixel, on the last column and row) and free weights whose sums come out
// negative, on sources of two rows up, rows with and without padding, and
// destination rows of odd lengths. A flat source makes every sum the byte
// times the four weights' sum: just below or above a whole number, where
// the order of the additions shows.
TEST(MapRenderEquality, InterpolatingRowKernelMatchesItsPlainForm) {
    struct Shape {
        int32_t w, h, pad;
    } shapes[] = {{2, 2, 0}, {2, 3, 0}, {3, 3, 1}, {9, 4, 0}, {31, 7, 2}, {64, 5, 0}};
    std::mt19937 gen(80);
    for (const Shape& s : shapes) for (const bool flat : {false, true}) {
        const int32_t stride = s.w * 3 + s.pad;
        // Exactly as many bytes as the last row needs.
        std::vector<uint8_t> bytes(static_cast<size_t>(s.h - 1) * static_cast<size_t>(stride) + static_cast<size_t>(s.w) * 3);
        const uint8_t level = static_cast<uint8_t>(gen());
        for (auto& b : bytes) b = flat ? level : static_cast<uint8_t>(gen());
        const warp::SourceRows src{bytes.data(), stride, s.w, s.h};
        for (const int32_t n : {1, 7, 16, 45, 130}) {
            for (const bool free : {false, true}) {
                if (flat && free) continue;
                const bool edge = flat && !free && (n % 2 == 1);
                const size_t m = static_cast<size_t>(n);
                std::vector<int32_t> pos(2 * m);
                std::vector<float> w(4 * m);
                const warp::BilinearRow row{pos.data(), pos.data() + m, w.data(),
                                            w.data() + m, w.data() + 2 * m, w.data() + 3 * m};
                std::vector<float> mx(m), my(m);
                for (size_t i = 0; i < m; ++i) {
                    switch (gen() % 8) {
                        case 0: mx[i] = 0.0f; my[i] = 0.0f; break;  // the corner pixel
                        case 1:
                            mx[i] = std::nextafter(static_cast<float>(s.w - 1), 0.0f);
                            my[i] = std::nextafter(static_cast<float>(s.h - 1), 0.0f);
                            break;
                        default:
                            mx[i] = RandomCoordinate(gen, s.w);
                            my[i] = RandomCoordinate(gen, s.h);
                    }
                }
                warp::reference::BilinearWeights(mx.data(), my.data(), n,
                                                 static_cast<float>(s.w - 1),
                                                 static_cast<float>(s.h - 1), row);
                if (edge) {
                    // Two weights summing to exactly 1 and two tiny ones of
                    // either sign, in random places: the sum lies within a
                    // few units in the last place of the byte, on either side.
                    for (size_t i = 0; i < m; ++i) {
                        const float big = std::ldexp(1.0f, -static_cast<int>(1 + gen() % 24));
                        const auto tiny = [&] {
                            const float v = std::ldexp(1.0f + 0.25f * static_cast<float>(gen() % 4),
                                                       -static_cast<int>(51 + gen() % 6));
                            return (gen() & 1) ? v : -v;
                        };
                        float roles[4] = {1.0f - big, big, tiny(), tiny()};
                        std::shuffle(roles, roles + 4, gen);
                        for (size_t k = 0; k < 4; ++k) w[k * m + i] = roles[k];
                    }
                }
                if (free) {
                    std::uniform_real_distribution<float> weight(-0.9f, 1.9f);
                    for (float& v : w) v = (gen() % 4 == 0) ? 0.25f * static_cast<float>(gen() % 5) : weight(gen);
                }
                std::vector<uint8_t> before(m * 3 + 1);
                for (auto& b : before) b = static_cast<uint8_t>(gen());
                std::vector<uint8_t> want = before;
                warp::reference::BilinearPixels(src, row, n, want.data());
                test::ForEachSimdTarget([&](const std::string& target) {
                    std::vector<uint8_t> got = before;
                    warp::BilinearPixels(src, row, n, got.data());
                    ASSERT_EQ(got, want) << target << " " << s.w << "x" << s.h << " n " << n
                                         << (free ? " free weights" : "") << (flat ? " flat" : "");
                });
            }
        }
    }
}

}  // namespace
}  // namespace kivrel
