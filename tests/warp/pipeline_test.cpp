#include <gtest/gtest.h>

#include <vector>

#include "support/images.h"
#include "warp/support.h"

namespace kivrel {
namespace {

using test::k24;
using test::Map;
using test::TestImage;

ClassBitmapFunctions1 ops;

// A real-sized warp: identity, two transforms, then both renderers.
TEST(WarpPipeline, SwirlAndLensOnALargeImage) {
    constexpr int32_t W = 1000, H = 800;
    TestImage src(W, H, k24, 1);
    src.FillRandom(11);
    Map map(W, H);
    EXPECT_EQ(ops.Matrix_AddSwirlTransform(map.X(), map.Y(), W, H, W, H, 40, 30, -20, 1.3f, 0, 0),
              0);
    EXPECT_EQ(ops.Matrix_TransformLens(map.X(), map.Y(), W, H, W, H, 300, 5, 5, 60, 0), 0);

    for (int32_t hq : {0, 1}) {
        TestImage des(W, H, k24, 2);
        des.Fill(0x5A);
        ASSERT_EQ(ops.Matrix_RenderToOutputBMP(src.bitmap, des.bitmap, map.X(), map.Y(), W, H, hq),
                  0);
        EXPECT_TRUE(test::IsUnlocked(src.bitmap));
        EXPECT_TRUE(test::IsUnlocked(des.bitmap));
        if (hq != 0) continue;
        // Nearest: every pixel is its source pixel or the old background.
        int64_t copied = 0;
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                const float fx = map.XAt(x, y), fy = map.YAt(x, y);
                const uint8_t* d = des.Px(x, y);
                if (fx > -1.0f && fy > -1.0f && fx < W && fy < H) {
                    const uint8_t* s = src.Px(static_cast<int32_t>(fx), static_cast<int32_t>(fy));
                    ASSERT_TRUE(d[0] == s[0] && d[1] == s[1] && d[2] == s[2]) << x << "," << y;
                    ++copied;
                } else {
                    ASSERT_TRUE(d[0] == 0x5A && d[1] == 0x5A && d[2] == 0x5A) << x << "," << y;
                }
            }
        EXPECT_GT(copied, int64_t{W} * H / 2);
    }
}

}  // namespace
}  // namespace kivrel
