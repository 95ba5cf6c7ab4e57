// The three-table row kernel against its plain loop on every vector target
// (the VBMI byte-permute target included), and the table operations built on
// it against a straightforward per-pixel walk at every thread count.

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "color/lut_kernels.h"
#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using color::ChannelTables;
using test::TestImage;

ClassBitmapFunctions1 ops;

std::vector<uint8_t> RandomTable(std::mt19937& gen) {
    std::vector<uint8_t> t(256);
    for (auto& v : t) v = static_cast<uint8_t>(gen());
    return t;
}

// Rows of every length up to past three 64-byte blocks of both pixel sizes,
// between guard bytes that must stay as they are.
TEST(LutKernel, RowsMatchThePlainLoopOnEveryTarget) {
    std::mt19937 gen(11);
    const std::vector<uint8_t> b = RandomTable(gen), g = RandomTable(gen), r = RandomTable(gen);
    const ChannelTables t{b.data(), g.data(), r.data()};
    constexpr int32_t kGuard = 70;
    test::ForEachSimdTarget([&](const std::string& target) {
        for (int32_t p : {3, 4})
            for (int32_t pixels = 0; pixels <= 200; pixels += pixels < 70 ? 1 : 13) {
                std::vector<uint8_t> row(static_cast<size_t>(pixels * p + 2 * kGuard));
                for (auto& v : row) v = static_cast<uint8_t>(gen());
                std::vector<uint8_t> want = row;
                color::LutRowPlain(want.data() + kGuard, pixels, p, t);
                color::LutRow(row.data() + kGuard, pixels, p, t);
                ASSERT_EQ(row, want) << target << " pixel size " << p << ", " << pixels << " pixels";
            }
    });
}

// The plain loop itself, against the rule: bytes 0, 1, 2 through the blue,
// green and red tables, a fourth byte kept.
TEST(LutKernel, PlainLoopMapsEachChannelThroughItsTable) {
    std::mt19937 gen(12);
    const std::vector<uint8_t> b = RandomTable(gen), g = RandomTable(gen), r = RandomTable(gen);
    for (int32_t p : {3, 4}) {
        std::vector<uint8_t> row(static_cast<size_t>(5 * p));
        for (auto& v : row) v = static_cast<uint8_t>(gen());
        const std::vector<uint8_t> before = row;
        color::LutRowPlain(row.data(), 5, p, ChannelTables{b.data(), g.data(), r.data()});
        for (size_t i = 0; i < row.size(); ++i) {
            const size_t c = i % static_cast<size_t>(p);
            const uint8_t want = c == 0 ? b[before[i]] : c == 1 ? g[before[i]] : c == 2 ? r[before[i]] : before[i];
            ASSERT_EQ(row[i], want) << "pixel size " << p << ", byte " << i;
        }
    }
}

using Table = std::vector<uint8_t>;

// The straightforward walk: every pixel of `p` bytes through the tables.
void Walk(TestImage& img, int32_t p, const Table& bt, const Table& gt, const Table& rt) {
    for (int32_t y = 0; y < img.height; ++y)
        for (int32_t x = 0; x < img.width; ++x) {
            uint8_t* px = img.Px(x, y, p);
            px[0] = bt[px[0]];
            px[1] = gt[px[1]];
            px[2] = rt[px[2]];
        }
}

Table Identity() {
    Table t(256);
    for (size_t i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i);
    return t;
}

// Whole images: the table operations give what the walk gives, on odd
// widths, padded rows and both pixel sizes, at every thread count and target.
TEST(LutKernel, TableOperationsMatchAPerPixelWalk) {
    struct Size {
        int32_t w, h, padding;
    };
    const Size sizes[] = {{1, 3, 0}, {29, 7, 3}, {67, 40, 5}, {100, 33, 0}};
    std::mt19937 gen(13);
    const Table b = RandomTable(gen), g = RandomTable(gen), r = RandomTable(gen);
    struct Op {
        const char* name;
        void (*run)(TestImage& img, const Table& b, const Table& g, const Table& r);
        void (*expect)(TestImage& want, const Table& b, const Table& g, const Table& r);
    };
    const Op ops3[] = {
        {"rgb lut",
         [](TestImage& img, const Table& bt, const Table& gt, const Table& rt) {
             ops.ApplayRgb3Lut(img.bitmap, rt.data(), gt.data(), bt.data());
         },
         [](TestImage& want, const Table& bt, const Table& gt, const Table& rt) {
             Walk(want, want.PixelBytes(), bt, gt, rt);
         }},
        {"rgb lut, old callback (3-byte pixels)",
         [](TestImage& img, const Table& bt, const Table& gt, const Table& rt) {
             ProgressFunction none = nullptr;
             ops.ApplayRgb3Lut_WithOldCallback(img.bitmap, rt.data(), gt.data(), bt.data(), none);
         },
         [](TestImage& want, const Table& bt, const Table& gt, const Table& rt) {
             Walk(want, 3, bt, gt, rt);
         }},
        {"composite curve",
         [](TestImage& img, const Table&, const Table& gt, const Table&) {
             TestImage mask(img.width, img.height, test::k24);
             ops.ApplayCurvesLut(img.bitmap, mask.bitmap, gt.data(), 0, 0);
         },
         [](TestImage& want, const Table&, const Table& gt, const Table&) {
             Walk(want, 3, gt, gt, gt);
         }},
        {"green curve",
         [](TestImage& img, const Table&, const Table& gt, const Table&) {
             TestImage mask(img.width, img.height, test::k24);
             ops.ApplayCurvesLut(img.bitmap, mask.bitmap, gt.data(), 11, 11);
         },
         [](TestImage& want, const Table&, const Table& gt, const Table&) {
             Walk(want, 3, Identity(), gt, Identity());
         }},
    };
    for (const Size& size : sizes)
        for (PixelFormat f : {test::k24, test::k32}) {
            TestImage src(size.w, size.h, f, size.padding);
            src.FillRandom(static_cast<uint32_t>(size.w * 7 + size.h));
            for (const Op& op : ops3) {
                TestImage want(size.w, size.h, f, size.padding);
                want.bytes = src.bytes;
                op.expect(want, b, g, r);
                test::ForEachExecution([&](const std::string& target, int32_t threads) {
                    TestImage img(size.w, size.h, f, size.padding);
                    img.bytes = src.bytes;
                    op.run(img, b, g, r);
                    ASSERT_EQ(img.bytes, want.bytes)
                        << op.name << ", " << size.w << "x" << size.h << " format " << static_cast<int>(f)
                        << ", " << target << ", " << threads << " threads";
                });
            }
        }
}

}  // namespace
}  // namespace kivrel
