/*
 * Checks the Bitmap and Color types: zeroed owned pixels with rows padded to four bytes, rejection
 * of bad sizes and strides, the lock rules (one lock at a time, whole image only, the image's own
 * format), pixels kept across a move, and ARGB component packing.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;

TEST(Bitmap, OwnedPixelsAreZeroAndRowsPaddedToFourBytes) {
    // Expected strides: width 5 at 3 bytes is 15, padded to 16. Width 1 at 3 bytes is padded to 4.
    struct Case {
        int32_t width;
        PixelFormat format;
        int32_t stride;
    } cases[] = {{1, k24, 4}, {5, k24, 16}, {4, k24, 12}, {3, k32, 12},
                 {3, PixelFormat::Format8bppIndexed, 4}};
    for (const auto& c : cases) {
        Bitmap bmp(c.width, 2, c.format);
        BitmapData d = bmp.LockBits({0, 0, c.width, 2}, ImageLockMode::ReadWrite, c.format);
        EXPECT_EQ(d.Stride, c.stride) << c.width;
        for (int32_t i = 0; i < d.Stride * 2; ++i) EXPECT_EQ(d.Scan0[i], 0);
        bmp.UnlockBits(d);
    }
}

TEST(Bitmap, InvalidConstructionThrows) {
    uint8_t buf[16] = {};
    EXPECT_THROW(Bitmap(-1, 1, k24), std::invalid_argument);
    EXPECT_THROW(Bitmap(1, -1, k24), std::invalid_argument);
    EXPECT_THROW(Bitmap(2, 1, 5, k24, buf), std::invalid_argument);   // stride < 6
    EXPECT_THROW(Bitmap(2, 1, -8, k24, buf), std::invalid_argument);  // negative stride
    // The maximum int32 width at four bytes a pixel cannot be held as an int32 stride, so
    // construction throws.
    EXPECT_THROW(Bitmap(std::numeric_limits<int32_t>::max(), 1, k32), std::invalid_argument);
    // Each component must fit in a byte, so 256 is refused.
    EXPECT_THROW(Color::FromArgb(256, 0, 0), std::invalid_argument);
}

// A lock must cover the whole image, in the image's own format. A second lock while one is held
// throws, with "locked" in its message.
TEST(Bitmap, LockRefusesSecondLockPartialRectangleAndOtherFormat) {
    Bitmap bmp(3, 2, k24);
    EXPECT_THROW(bmp.LockBits({0, 0, 2, 2}, ImageLockMode::ReadWrite, k24), LockError);
    EXPECT_THROW(bmp.LockBits({0, 0, 3, 2}, ImageLockMode::ReadWrite, k32), LockError);
    BitmapData d = bmp.LockBits({0, 0, 3, 2}, ImageLockMode::ReadWrite, k24);
    try {
        bmp.LockBits({0, 0, 3, 2}, ImageLockMode::ReadWrite, k24);
        FAIL() << "second lock succeeded";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos);
    }
    bmp.UnlockBits(d);
    // Unlocking an already unlocked bitmap throws, and the bitmap stays unlocked.
    EXPECT_THROW(bmp.UnlockBits(d), LockError);
    EXPECT_TRUE(test::IsUnlocked(bmp));
}

// A byte written through a lock on `a` must be read back through `b` after `b` is move-constructed
// from `a`.
TEST(Bitmap, MoveKeepsPixels) {
    Bitmap a(2, 2, k24);
    BitmapData d = a.LockBits({0, 0, 2, 2}, ImageLockMode::ReadWrite, k24);
    d.Scan0[0] = 42;
    a.UnlockBits(d);
    Bitmap b(std::move(a));
    d = b.LockBits({0, 0, 2, 2}, ImageLockMode::ReadWrite, k24);
    EXPECT_EQ(d.Scan0[0], 42);
    b.UnlockBits(d);
}

TEST(Color, ComponentsRoundTrip) {
    Color c = Color::FromArgb(1, 2, 3, 4);
    // Alpha sits in the top byte and blue in the lowest.
    EXPECT_EQ(c.ToArgb(), 0x01020304);
    EXPECT_EQ(c.A(), 1);
    EXPECT_EQ(c.R(), 2);
    EXPECT_EQ(c.G(), 3);
    EXPECT_EQ(c.B(), 4);
    // The three-argument form sets alpha to 255.
    EXPECT_EQ(Color::FromArgb(10, 20, 30).A(), 255);
    EXPECT_EQ(Color::FromArgb(static_cast<int32_t>(0xFF102030u)).R(), 0x10);
}

}  // namespace
}  // namespace kivrel
