// Fixed hashes of whole transform maps and renders. They hold on every CPU
// and C library: the transforms use only the library's own elementary
// functions and IEEE basic operations (the suite also runs with the C
// library's other code path and on a 64-bit ARM build).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "support/images.h"
#include "warp/support.h"

namespace kivrel {
namespace {

using test::Map;
using test::TestImage;

uint64_t Fnv1a(const void* data, size_t n, uint64_t h = 0xcbf29ce484222325ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

uint64_t MapHash(const Map& m) {
    const uint64_t h = Fnv1a(m.xs.data(), m.xs.size() * sizeof(float));
    return Fnv1a(m.ys.data(), m.ys.size() * sizeof(float), h);
}

constexpr int32_t kW = 257, kH = 131;  // odd sides: centres off the pixel grid

struct GoldenCase {
    const char* name;
    std::function<void(WarpOperations&, Map&)> transform;
    uint64_t mapHash;     // the map after the transform
    uint64_t renderHash;  // a bilinear render of a random picture through it
};

const GoldenCase kCases[] = {
    {"swirl tables",
     [](WarpOperations& o, Map& m) {
         o.Matrix_AddSwirlTransform(m.X(), m.Y(), kW, kH, kW, kH, 80, 5, -3, 1.1f, 0, 0);
     },
     0x8c6028b3a7e30cc8ull, 0xcbd0433fda41ec89ull},
    {"swirl exact",
     [](WarpOperations& o, Map& m) {
         o.Matrix_AddSwirlTransform(m.X(), m.Y(), kW, kH, kW, kH, -137.5f, 5, -3, 1.1f, 0, 1);
     },
     0xd861f4bd4b1c030ull, 0xbeb4040ee6692415ull},
    {"swirl wave",
     [](WarpOperations& o, Map& m) {
         o.Matrix_AddSwirlWAVETransform(m.X(), m.Y(), kW, kH, kW, kH, 60, -4, 2, 1.0f, 0, 1, 3.5f,
                                        40, 1);
     },
     0xe5acc64cb8123efeull, 0xcdc79f438e062869ull},
    {"lens magnify",
     [](WarpOperations& o, Map& m) {
         o.Matrix_TransformLens(m.X(), m.Y(), kW, kH, kW, kH, 35, 4, -6, 90, 0);
     },
     0xa12e1ffaea5d8bfeull, 0xd5e0ced91097fb4eull},
    {"lens shrink",
     [](WarpOperations& o, Map& m) {
         o.Matrix_TransformLens(m.X(), m.Y(), kW, kH, kW, kH, -25, 0, 0, 100, 1);
     },
     0x32d29c751b951248ull, 0xe4ffdbe9dccaf57cull},
    {"pinch",
     [](WarpOperations& o, Map& m) {
         o.Matrix_TransformPinch(m.X(), m.Y(), kW, kH, kW, kH, 40, 3, 3, 100);
     },
     0x3f6da65b6758c8aull, 0x2f15528bd4c1c55eull},
    {"cylinder",
     [](WarpOperations& o, Map& m) {
         o.Matrix_TransformCelenderX(m.X(), m.Y(), kW, kH, kW, kH, 30, 5, 80);
         o.Matrix_TransformCelenderY(m.X(), m.Y(), kW, kH, kW, kH, -30, -5, 80);
     },
     0x4588620995ed31baull, 0xdfcf2b088a719c7aull},
    {"polar",
     [](WarpOperations& o, Map& m) { o.Matrix_TransformPolar(m.X(), m.Y(), kW, kH, kW, kH); },
     0x60b75e5ef2b92fcbull, 0x22cdc3eb6abaa853ull},
    {"shear with waves",
     [](WarpOperations& o, Map& m) {
         o.Matrix_ShearXYTransform(m.X(), m.Y(), kW, kH, kW, kH, 90, 10, -15, 1, 3, 4, 2, 2, 6);
     },
     0x94cd4f5c23761499ull, 0xf07f1199b874426dull},
};

TEST(GoldenHashes, TransformsAndRenders) {
    WarpOperations ops;
    TestImage src(kW, kH, test::k24, 3);
    src.FillRandom(2024);
    for (const GoldenCase& c : kCases) {
        Map m(kW, kH);
        c.transform(ops, m);
        TestImage des(kW, kH, test::k24, 1);
        des.Fill(7);
        ASSERT_EQ(ops.Matrix_RenderToOutputBMP(src.bitmap, des.bitmap, m.X(), m.Y(), kW, kH, 1), 0);
        const uint64_t mh = MapHash(m);
        const uint64_t rh = Fnv1a(des.bytes.data(), des.bytes.size());
        EXPECT_EQ(mh, c.mapHash) << c.name << std::hex << ": map 0x" << mh;
        EXPECT_EQ(rh, c.renderHash) << c.name << std::hex << ": render 0x" << rh;
    }
}

}  // namespace
}  // namespace kivrel
