// The scanline fill of the connected wand forms against the depth-first
// stack search it replaces, on random pictures whose accepted pixels form
// many components with holes, with random windows and seeds; and the
// global wand forms under every execution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
    select::SetWandSearch(select::WandSearch::Auto);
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
    select::SetWandSearch(select::WandSearch::Auto);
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
    select::SetWandSearch(select::WandSearch::Auto);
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

// --- The banded search against the stack search ---

// Pictures whose open pixels (value 1) form many components crossing band
// edges: noise near the density where components grow large, a maze of
// corridors, rings joined into one winding path, columns joined at
// alternating ends (one path crossing every band edge many times), and
// diagonal contacts only (4-connected: each pixel apart).
using Pattern = std::vector<uint8_t>;
Pattern MakePattern(int32_t kind, int32_t w, int32_t h, std::mt19937& gen) {
    Pattern p(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            bool open = false;
            const int32_t ring = std::min({x, y, w - 1 - x, h - 1 - y});
            switch (kind) {
                case 0:  // noise
                    open = gen() % 100 < 58;
                    break;
                case 1:  // maze: cells on even positions, walls between them at random
                    open = (x % 2 == 0 && y % 2 == 0) ||
                           ((x % 2) != (y % 2) && gen() % 5 < 3);
                    break;
                case 2:  // rings, each joined to the next on alternating sides, some cut
                    open = (ring % 2 == 0 && gen() % 40 != 0) ||
                           (ring % 4 == 1 && y == ring && x == w / 2) ||
                           (ring % 4 == 3 && y == h - 1 - ring && x == w / 3);
                    break;
                case 3:  // columns joined at the top and bottom in turn
                    open = x % 2 == 0 || (x % 4 == 1 && y == 0) || (x % 4 == 3 && y == h - 1);
                    break;
                default:  // diagonal contacts and staircases
                    open = (x + y) % 2 == 0 || (x / 2 + y) % 7 == 0;
                    break;
            }
            p[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = open;
        }
    return p;
}

// Forms whose test is fixed, each with a picture and a mask built from two
// patterns so that a pixel passes where both are open; arguments as Form.
struct FixedCase {
    const char* name;
    decltype(Form::call) call;
    std::vector<int16_t> args;
    uint8_t maskOpen, maskShut;  // byte 0 of the mask
};
const std::vector<FixedCase>& FixedCases() {
    // Brightness window 195..205, picture pixels 200 (open) or 10.
    static const std::vector<FixedCase> cases{
        {"brightness", Brightness, {200, 5, 0, 0, 0, -1, -1, -1, 0, -1, 0, 0}, 0, 0},
        // Colour mode (the seed's mask value above 40): mask window, then OR.
        {"lmask colour", LMask, {200, 5, 0, 0, 0, -1, -1, -1, 0, -1, 0, 0}, 200, 0},
        // The AND form with colour and hue windows that take every pixel.
        {"lmask and", LMaskAnd, {200, 5, 128, 128, 128, 200, 200, 200, 0, 300, 0, 0}, 200, 0},
        // Mask-value mode: the seed's mask value 20, window 30.
        {"lmask mask value", LMask, {200, 30, 0, 0, 0, -1, -1, -1, 0, -1, 0, 0}, 20, 150},
        {"relative mask value", Relative, {0, 30, 0, 0, 0, 5, 5, 5, 0, 0, 0, 0}, 20, 150},
        // With a shift afterwards.
        {"brightness shifted", Brightness, {200, 5, 0, 0, 0, -1, -1, -1, 0, -1, 2, 1}, 0, 0},
    };
    return cases;
}

void Paint(TestImage& src, TestImage& msk, const Pattern& a, const Pattern& m, const FixedCase& c,
           std::mt19937& gen) {
    src.FillRandom(gen());
    msk.FillRandom(gen());
    for (int32_t y = 0; y < src.height; ++y)
        for (int32_t x = 0; x < src.width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(src.width) + static_cast<size_t>(x);
            uint8_t* p = src.Px(x, y, 3);
            p[0] = p[1] = p[2] = a[i] ? 200 : 10;
            msk.Px(x, y, 3)[0] = m[i] ? c.maskOpen : c.maskShut;
        }
}

// Runs the case on a copy of `start` with the given search.
std::pair<int32_t, std::vector<uint8_t>> RunSearch(const FixedCase& c, select::WandSearch search,
                                                   const TestImage& start, TestImage& src,
                                                   TestImage& msk, int16_t x, int16_t y) {
    TestImage des(start.width, start.height, k24, 2);
    des.bytes = start.bytes;
    select::SetWandSearch(search);
    const int32_t ret = c.call(des, src, msk, x, y, c.args);
    select::SetWandSearch(select::WandSearch::Auto);
    return {ret, des.bytes};
}

TEST(WandBands, SelectWhatTheStackSearchSelectsAtEveryThreadCountBandSizeAndTarget) {
    std::mt19937 gen(4242);
    const int32_t saved = GetThreadCount();
    int32_t selectedSomewhere = 0, cases = 0;
    for (int32_t round = 0; round < 30; ++round) {
        const int32_t kind = round % 5;
        // Odd widths across the 64-pixel words and the 512-pixel pieces,
        // one row and one column included.
        const int32_t w = round == 7 ? 1 : round % 6 == 5 ? 520 + static_cast<int32_t>(gen() % 90)
                                                           : 2 + static_cast<int32_t>(gen() % 150);
        const int32_t h = round == 8 ? 1 : round % 6 == 5 ? 2 + static_cast<int32_t>(gen() % 12)
                                                           : 1 + static_cast<int32_t>(gen() % 70);
        const Pattern a = MakePattern(kind, w, h, gen);
        // The mask mostly open, so that the picture's pattern shows.
        Pattern m(a.size());
        for (auto& v : m) v = gen() % 10 != 0;
        const FixedCase& c = FixedCases()[static_cast<size_t>(round) % FixedCases().size()];
        TestImage src(w, h, k24, static_cast<int32_t>(gen() % 4));
        TestImage msk(w, h, k24, static_cast<int32_t>(gen() % 3));
        Paint(src, msk, a, m, c, gen);
        TestImage start(w, h, k24, 2);
        if (round % 3 == 0)
            Selection(start, gen);  // earlier selections are walls
        else {
            start.FillRandom(gen());
            for (int32_t yy = 0; yy < h; ++yy)
                for (int32_t xx = 0; xx < w; ++xx) start.Px(xx, yy, 3)[0] = 0;
        }
        // Seeds on open pixels, on shut ones, on the edges and outside.
        std::vector<std::pair<int16_t, int16_t>> seeds;
        for (int32_t k = 0; k < 3; ++k)
            seeds.emplace_back(static_cast<int16_t>(gen() % static_cast<uint32_t>(w)),
                               static_cast<int16_t>(gen() % static_cast<uint32_t>(h)));
        seeds.emplace_back(static_cast<int16_t>(-1), static_cast<int16_t>(gen() % static_cast<uint32_t>(h)));
        seeds.emplace_back(static_cast<int16_t>(gen() % static_cast<uint32_t>(w)), static_cast<int16_t>(h));
        seeds.emplace_back(static_cast<int16_t>(w + 1), static_cast<int16_t>(0));
        for (const auto& [x, y] : seeds) {
            SetThreadCount(1);
            const auto want = RunSearch(c, select::WandSearch::Stack, start, src, msk, x, y);
            ++cases;
            if (want.second != start.bytes) ++selectedSomewhere;
            test::ForEachSimdTarget([&](const std::string& target) {
                for (int32_t threads : {1, 2, 3, 8, 16}) {
                    SetThreadCount(threads);
                    for (int32_t rows : {1, 2, 3, 7, 0}) {
                        select::SetWandBandRowsForTests(rows);
                        const auto got = RunSearch(c, select::WandSearch::Bands, start, src, msk, x, y);
                        select::SetWandBandRowsForTests(0);
                        EXPECT_EQ(got.first, want.first) << c.name;
                        ASSERT_EQ(got.second, want.second)
                            << c.name << " pattern " << kind << " " << w << "x" << h << " seed " << x
                            << "," << y << " " << target << " x" << threads << " rows " << rows;
                    }
                }
            });
        }
    }
    SetThreadCount(saved);
    EXPECT_GT(selectedSomewhere, cases / 3);  // the cases do select pixels
}

TEST(WandBands, RandomWindowsOnBlockPicturesAsTheStackSearch) {
    // The random block pictures and windows of the span fill's test (hue,
    // colour and brightness windows, OR and AND), in bands of 1 to 4 rows.
    const std::vector<Form> forms{{"brightness", Brightness},
                                  {"lmask", LMask},
                                  {"lmask and", LMaskAnd},
                                  {"relative", Relative}};
    std::mt19937 gen(2025);
    const int32_t saved = GetThreadCount();
    for (int round = 0; round < 40; ++round) {
        const int32_t w = 1 + static_cast<int32_t>(gen() % 200), h = 1 + static_cast<int32_t>(gen() % 40);
        TestImage src(w, h, k24, static_cast<int32_t>(gen() % 4));
        TestImage msk(w, h, k24, static_cast<int32_t>(gen() % 3));
        Blocks(src, gen);
        Blocks(msk, gen);
        TestImage start(w, h, k24, 2);
        Selection(start, gen);
        auto r = [&](int32_t lo, int32_t hi) {
            return static_cast<int16_t>(lo + static_cast<int32_t>(gen() % static_cast<uint32_t>(hi - lo + 1)));
        };
        const std::vector<int16_t> a{r(0, 255), r(-1, 120), r(0, 255), r(0, 255), r(0, 255),
                                     r(-1, 120), r(-1, 120), r(-1, 120), r(0, 255), r(-1, 60), 0, 0};
        const int16_t x = r(-1, static_cast<int16_t>(w)), y = r(-1, static_cast<int16_t>(h));
        for (const Form& form : forms) {
            const FixedCase c{form.name.c_str(), form.call, a, 0, 0};
            SetThreadCount(1);
            const auto want = RunSearch(c, select::WandSearch::Stack, start, src, msk, x, y);
            for (int32_t threads : {2, 8}) {
                SetThreadCount(threads);
                select::SetWandBandRowsForTests(1 + round % 4);
                const auto got = RunSearch(c, select::WandSearch::Bands, start, src, msk, x, y);
                select::SetWandBandRowsForTests(0);
                EXPECT_EQ(got.first, want.first) << form.name << " round " << round;
                ASSERT_EQ(got.second, want.second) << form.name << " round " << round << " x" << threads;
            }
        }
    }
    SetThreadCount(saved);
}

TEST(WandBands, LargePicturesTakeTheBandsByThemselves) {
    // Large enough for the default choice to split it: a maze with random
    // cuts, the seed in it, against the stack search, at several thread
    // counts.
    const int32_t w = 701, h = 420;
    std::mt19937 gen(7);
    const Pattern a = MakePattern(1, w, h, gen);
    const Pattern m(a.size(), 1);
    const FixedCase& c = FixedCases()[0];
    TestImage src(w, h, k24, 1), msk(w, h, k24, 0);
    Paint(src, msk, a, m, c, gen);
    TestImage start(w, h, k24, 2);
    start.Fill(0);
    const int32_t saved = GetThreadCount();
    SetThreadCount(1);
    const auto want = RunSearch(c, select::WandSearch::Stack, start, src, msk, 100, 100);
    int32_t selected = 0;
    for (int32_t yy = 0; yy < h; ++yy)
        for (int32_t xx = 0; xx < w; ++xx)
            selected += want.second[static_cast<size_t>(start.Px(xx, yy, 3) - start.bytes.data())] == 255;
    EXPECT_GT(selected, 1000);  // the maze's largest component
    for (int32_t threads : {1, 3, 8}) {
        SetThreadCount(threads);
        const auto got = RunSearch(c, select::WandSearch::Auto, start, src, msk, 100, 100);
        EXPECT_EQ(got.first, want.first);
        ASSERT_EQ(got.second, want.second) << "x" << threads;
    }
    SetThreadCount(saved);
}

TEST(WandBands, DiagonalNeighboursAreNotJoined) {
    // A checkerboard: each open pixel touches others only at its corners.
    // From a shut seed, each open neighbour is selected alone; an open seed
    // has no open neighbour and stays as it was.
    const int32_t w = 9, h = 7;
    TestImage src(w, h, k24, 1), msk(w, h, k24, 0);
    std::mt19937 gen(3);
    const Pattern a = MakePattern(4, w, h, gen);
    Pattern board(a.size());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) board[static_cast<size_t>(y * w + x)] = (x + y) % 2 == 0;
    const Pattern m(a.size(), 1);
    const FixedCase& c = FixedCases()[0];
    Paint(src, msk, board, m, c, gen);
    TestImage start(w, h, k24, 2);
    start.Fill(0);
    for (int32_t rows : {1, 2}) {
        select::SetWandBandRowsForTests(rows);
        const auto shutSeed = RunSearch(c, select::WandSearch::Bands, start, src, msk, 4, 3);
        const auto openSeed = RunSearch(c, select::WandSearch::Bands, start, src, msk, 4, 4);
        select::SetWandBandRowsForTests(0);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(start.Px(x, y, 3) - start.bytes.data());
                const bool neighbour = std::abs(x - 4) + std::abs(y - 3) == 1;
                EXPECT_EQ(shutSeed.second[i], neighbour ? 255 : 0) << x << "," << y << " rows " << rows;
                EXPECT_EQ(openSeed.second[i], 0) << x << "," << y << " rows " << rows;
            }
    }
}

}  // namespace
}  // namespace kivrel
