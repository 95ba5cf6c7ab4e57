// The read-only view of an image: the same rows as the image's view, handed
// out as const bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "frame/frame.h"

namespace kivrel::frame {
namespace {

static_assert(std::is_same_v<decltype(std::declval<const SourceView&>().Row(0)), const uint8_t*>,
              "a source view's rows cannot be written through");
static_assert(std::is_convertible_v<ImageView, SourceView>, "every view may be read");
static_assert(!std::is_convertible_v<SourceView, ImageView>, "a source never becomes writable");

TEST(SourceView, SameRowsAndSizesAsTheImageView) {
    std::vector<uint8_t> bytes(5 * 7);
    // Rows of 7 bytes, the last image row first in memory (negative stride).
    for (int32_t stride : {7, -7}) {
        ImageView v;
        v.scan0 = stride > 0 ? bytes.data() : bytes.data() + 4 * 7;
        v.stride = stride;
        v.width = 2;
        v.height = 5;
        v.format = PixelFormat::Format32bppArgb;
        const SourceView s = v;
        EXPECT_EQ(s.width, 2);
        EXPECT_EQ(s.height, 5);
        EXPECT_EQ(s.stride, stride);
        EXPECT_EQ(s.format, PixelFormat::Format32bppArgb);
        for (int32_t r = 0; r < 5; ++r) EXPECT_EQ(s.Row(r), v.Row(r)) << stride << " " << r;
        EXPECT_EQ(s.RowsHold(3), v.RowsHold(3));
        EXPECT_EQ(s.RowsHold(4), v.RowsHold(4));
        EXPECT_EQ(s.RowBytes(4), v.RowBytes(4));
    }
}

}  // namespace
}  // namespace kivrel::frame
