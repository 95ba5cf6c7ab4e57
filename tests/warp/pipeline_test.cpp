/*
 * Runs one full-size warp on a 1000 x 800 picture. A swirl and then a lens are added to an
 * identity map, and the map renders the source twice, once by nearest pixel and once
 * interpolating. Both renders must return 0 and leave both bitmaps unlocked, and only the nearest
 * one is checked pixel by pixel.
 */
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
    // The byte i * 37 / 5 changes along each row, so a pixel fetched from the wrong place seldom
    // matches by chance.
    for (size_t i = 0; i < src.bytes.size(); ++i) src.bytes[i] = static_cast<uint8_t>(i * 37 / 5);
    Map map(W, H);
    EXPECT_EQ(ops.Matrix_AddSwirlTransform(map.X(), map.Y(), W, H, W, H, 40, 30, -20, 1.3f, 0, 0),
              0);
    EXPECT_EQ(ops.Matrix_TransformLens(map.X(), map.Y(), W, H, W, H, 300, 5, 5, 60, 0), 0);

    const uint8_t bg[3] = {0x5A, 0x5A, 0x5A};
    for (int32_t hq : {0, 1}) {
        TestImage des(W, H, k24, 2);
        des.Fill(0x5A);
        ASSERT_EQ(ops.Matrix_RenderToOutputBMP(src.bitmap, des.bitmap, map.X(), map.Y(), W, H, hq),
                  0);
        EXPECT_TRUE(test::IsUnlocked(src.bitmap));
        EXPECT_TRUE(test::IsUnlocked(des.bitmap));
        if (hq != 0) continue;
        // Nearest: every pixel is its source pixel or the old background.
        int64_t copied = 0, wrong = 0;
        const float* mx = map.X();
        const float* my = map.Y();
        for (int32_t y = 0; y < H; ++y) {
            const uint8_t* d = des.Px(0, y);
            for (int32_t x = 0; x < W; ++x, d += 3, ++mx, ++my) {
                const uint8_t* s = bg;
                // Truncation toward zero turns x in (-1, W) into a column 0..W-1 (-0.5 reads
                // column 0); a NaN fails every test and expects the background.
                if (*mx > -1.0f && *my > -1.0f && *mx < W && *my < H) {
                    s = src.Px(static_cast<int32_t>(*mx), static_cast<int32_t>(*my));
                    ++copied;
                }
                wrong += d[0] != s[0] || d[1] != s[1] || d[2] != s[2];
            }
        }
        EXPECT_EQ(wrong, 0);
        // More than 400 000 of the 800 000 elements must land inside the source.
        EXPECT_GT(copied, int64_t{W} * H / 2);
    }
}

}  // namespace
}  // namespace kivrel
