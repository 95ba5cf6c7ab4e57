// The scanline fill of the connected wand forms against the depth-first
// stack search it replaces, on random pictures whose accepted pixels form
// many components with holes, with random windows and seeds; and the
// global wand forms under every execution.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "frame/frame.h"
#include "select/wand_search.h"
#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::Blocks;
using test::k24;
using test::k32;
using test::TestImage;

ClassBitmapFunctions1 ops;

// A selection image: mostly clear, some pixels selected already (they stop
// the flood), random bytes elsewhere in each pixel and in the padding.
void Selection(TestImage& des, std::mt19937& gen) {
    des.FillRandom(gen());
    const uint32_t selected = gen() % 8;
    for (int32_t y = 0; y < des.height; ++y)
        for (int32_t x = 0; x < des.width; ++x)
            des.Px(x, y, 3)[0] = gen() % 16 < selected ? static_cast<uint8_t>(1 + gen() % 255) : 0;
}

struct Form {
    std::string name;
    // Calls the form; the images and the arguments are the case's.
    int32_t (*call)(TestImage& des, TestImage& src, TestImage& msk, int16_t x, int16_t y,
                    const std::vector<int16_t>& a);
};

int32_t Brightness(TestImage& des, TestImage& src, TestImage&, int16_t x, int16_t y,
                   const std::vector<int16_t>& a) {
    return ops.MagicWandSelectBrightness(des.bitmap, src.bitmap, x, y, a[0], a[1], a[2], a[3],
                                         a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
}
int32_t LMask(TestImage& des, TestImage& src, TestImage& msk, int16_t x, int16_t y,
              const std::vector<int16_t>& a) {
    return ops.MagicWandSelectBrightnessLMask(des.bitmap, src.bitmap, msk.bitmap, x, y, a[0],
                                              a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8],
                                              a[9], a[10], a[11]);
}
int32_t LMaskAnd(TestImage& des, TestImage& src, TestImage& msk, int16_t x, int16_t y,
                 const std::vector<int16_t>& a) {
    return ops.MagicWandSelectBrightnessLMaskWithANDOP(des.bitmap, src.bitmap, msk.bitmap, x, y,
                                                       a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                                                       a[7], a[8], a[9], a[10], a[11]);
}
// Mask-value mode of a relative form (seeded on a low mask value).
int32_t Relative(TestImage& des, TestImage& src, TestImage& msk, int16_t x, int16_t y,
                 const std::vector<int16_t>& a) {
    return ops.MagicWandSelectBrightnessLMask_RelativeTol(des.bitmap, src.bitmap, msk.bitmap, x,
                                                          y, a[0], a[1], a[2], a[3], a[4], a[5],
                                                          a[6], a[7], a[8], a[9], a[10], a[11]);
}

TEST(WandSearch, SpanFillSelectsWhatTheStackSearchSelects) {
    const std::vector<Form> forms{{"brightness", Brightness},
                                  {"lmask", LMask},
                                  {"lmask and", LMaskAnd},
                                  {"relative", Relative}};
    std::mt19937 gen(2024);
    int32_t selectedSomewhere = 0;
    for (int round = 0; round < 72; ++round) {
        // Widths across the 64-pixel words, thin pictures included; the last
        // rounds are wide and low, across the pieces of 512 pixels whose
        // windows are worked out together.
        const bool wide = round >= 60;
        const int32_t w = wide ? 500 + static_cast<int32_t>(gen() % 700)
                          : round % 10 == 0 ? 1
                                            : 1 + static_cast<int32_t>(gen() % 140);
        const int32_t h = wide ? 1 + static_cast<int32_t>(gen() % 6)
                          : round % 10 == 5 ? 1
                                            : 1 + static_cast<int32_t>(gen() % 50);
        TestImage src(w, h, k24, static_cast<int32_t>(gen() % 4));
        TestImage msk(w, h, k24, static_cast<int32_t>(gen() % 3));
        Blocks(src, gen);
        Blocks(msk, gen);
        TestImage start(w, h, k24, 2);
        Selection(start, gen);
        auto r = [&](int32_t lo, int32_t hi) {
            return static_cast<int16_t>(lo + static_cast<int32_t>(gen() % static_cast<uint32_t>(hi - lo + 1)));
        };
        // Windows from shut (-1) to wide; seeds inside, on the edge and outside.
        const std::vector<int16_t> a{r(0, 255), r(-1, 120), r(0, 255), r(0, 255), r(0, 255),
                                     r(-1, 120), r(-1, 120), r(-1, 120), r(0, 255), r(-1, 60),
                                     static_cast<int16_t>(round % 7 == 0 ? r(0, 3) : 0),
                                     static_cast<int16_t>(round % 5 == 0 ? r(0, 3) : 0)};
        const int16_t x = round % 9 == 0 ? r(-2, 0) : r(0, static_cast<int16_t>(w - 1));
        const int16_t y = round % 11 == 0 ? static_cast<int16_t>(h) : r(0, static_cast<int16_t>(h - 1));
        for (const Form& form : forms) {
            TestImage stackDes(w, h, k24, 2);
            stackDes.bytes = start.bytes;
            select::SetWandSearch(select::WandSearch::Stack);
            const int32_t stackReturn = form.call(stackDes, src, msk, x, y, a);
            if (stackDes.bytes != start.bytes) ++selectedSomewhere;
            select::SetWandSearch(select::WandSearch::Span);
            // The span fill works out its windows in vectors: every target.
            test::ForEachSimdTarget([&](const std::string& target) {
                TestImage spanDes(w, h, k24, 2);
                spanDes.bytes = start.bytes;
                const int32_t spanReturn = form.call(spanDes, src, msk, x, y, a);
                EXPECT_EQ(spanReturn, stackReturn) << form.name << " round " << round;
                ASSERT_EQ(spanDes.bytes, stackDes.bytes)
                    << form.name << " " << target << " round " << round << " " << w << "x" << h
                    << " seed " << x << "," << y;
            });
        }
    }
    EXPECT_GT(selectedSomewhere, 40);  // the cases do select pixels
}

TEST(WandSearch, ALargeRegionWithHolesAndFingers) {
    // A comb: fingers one pixel apart reached only through the spine, holes
    // in the teeth, across several 64-pixel words.
    const int32_t w = 200, h = 40;
    TestImage src(w, h, k24, 1), msk(w, h, k24);
    msk.Fill(0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const bool open = y == h - 1 || (x % 2 == 0 && (x * 7 + y * 3) % 23 != 0);
            uint8_t* p = src.Px(x, y, 3);
            p[0] = p[1] = p[2] = open ? 200 : 10;
        }
    TestImage stackDes(w, h, k24, 1), spanDes(w, h, k24, 1);
    stackDes.Fill(0);
    spanDes.Fill(0);
    const std::vector<int16_t> a{200, 5, 0, 0, 0, -1, -1, -1, 0, -1, 0, 0};
    select::SetWandSearch(select::WandSearch::Stack);
    Brightness(stackDes, src, msk, 0, h - 1, a);
    select::SetWandSearch(select::WandSearch::Span);
    Brightness(spanDes, src, msk, 0, h - 1, a);
    EXPECT_EQ(spanDes.bytes, stackDes.bytes);
    int32_t selected = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) selected += spanDes.Px(x, y, 3)[0] == 255;
    EXPECT_GT(selected, 2 * w);  // the spine and the fingers' roots at least
}

TEST(WandSearch, RunsThatReachPiecesOfARowNotYetLookedAt) {
    // Open runs per row of a wide, low picture: the fill meets each row
    // first through a short stretch, then a run carries it right (row 1) or
    // left (row 3) past the 512-pixel pieces it has looked at.
    const int32_t w = 1200, h = 4;
    const std::vector<std::vector<std::pair<int32_t, int32_t>>> runs{
        {{0, 505}, {700, 1100}}, {{500, 1100}}, {{900, 1100}}, {{300, 1000}}};
    TestImage src(w, h, k24, 3), msk(w, h, k24);
    msk.Fill(0);
    int32_t open = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            bool inRun = false;
            for (const auto& run : runs[static_cast<size_t>(y)])
                inRun = inRun || (x >= run.first && x <= run.second);
            open += inRun;
            uint8_t* p = src.Px(x, y, 3);
            p[0] = p[1] = p[2] = inRun ? 200 : 10;
        }
    const std::vector<int16_t> a{200, 5, 0, 0, 0, -1, -1, -1, 0, -1, 0, 0};
    TestImage stackDes(w, h, k24, 1);
    stackDes.Fill(0);
    select::SetWandSearch(select::WandSearch::Stack);
    Brightness(stackDes, src, msk, 0, 0, a);
    select::SetWandSearch(select::WandSearch::Span);
    test::ForEachSimdTarget([&](const std::string& target) {
        TestImage spanDes(w, h, k24, 1);
        spanDes.Fill(0);
        Brightness(spanDes, src, msk, 0, 0, a);
        ASSERT_EQ(spanDes.bytes, stackDes.bytes) << target;
        int32_t selected = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) selected += spanDes.Px(x, y, 3)[0] == 255;
        EXPECT_EQ(selected, open) << target;  // the runs are all connected
    });
}

TEST(SelectThreads, GlobalWandFormsGiveTheSameBytesAtEveryThreadCount) {
    std::mt19937 gen(78);
    for (int round = 0; round < 6; ++round) {
        const int32_t w = 1 + static_cast<int32_t>(gen() % 90), h = 1 + static_cast<int32_t>(gen() % 40);
        TestImage src(w, h, k24, 1), msk(w, h, k24, 2), des(w, h, k24, 3);
        Blocks(src, gen);
        Blocks(msk, gen);
        Selection(des, gen);
        const int16_t x = static_cast<int16_t>(gen() % static_cast<uint32_t>(w)), y = static_cast<int16_t>(gen() % static_cast<uint32_t>(h));
        std::vector<TestImage*> imgs{&des, &src, &msk};
        test::ExpectSameInEveryExecution(imgs, [&] {
            return ops.MagicWandSelectBrightnessAll(des.bitmap, src.bitmap, x, y, 120, 40, 100, 100,
                                                    100, 50, 50, 50, 30, 20, 0, 0);
        }, "all");
        test::ExpectSameInEveryExecution(imgs, [&] {
            return ops.MagicWandSelectBrightnessLMaskAll(des.bitmap, src.bitmap, msk.bitmap, x, y,
                                                         120, 40, 100, 100, 100, 50, 50, 50, 30,
                                                         20, 1, 2);
        }, "lmask all");
    }
}

}  // namespace
}  // namespace kivrel
