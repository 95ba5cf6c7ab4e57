/*
 * Checks the map transforms of ClassBitmapFunctions1 one at a time by applying each to identity
 * maps and comparing the results with worked single-precision values, identities, clamp bounds and
 * wave samples taken from GetWaveValue. Later tests send null maps, empty and 1 x 1 sizes and
 * extreme settings through every transform. They also check that every thread count, every vector
 * target and maps whose two arrays are one buffer all give the same bits. Plain element-by-element
 * models of the lens, pinch and polar transforms, and the reference lane walks of warp, supply the
 * expected bits. The random-scatter tests reseed with SeedRandom and read frame::RandomDraw, so
 * they depend on both sharing one generator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/math.h"
#include "frame/frame.h"
#include "support/execution.h"
#include "warp/support.h"
#include "warp/perspective_lanes.h"
#include "warp/radial_lanes.h"
#include "warp/swirl_lanes.h"

namespace kivrel {
namespace {

using test::Map;
using test::UlpDistance;

// One instance at namespace scope, so the capture-less lambdas of AllTransforms and the swirl,
// perspective and lens builders can reach it without capturing anything.
ClassBitmapFunctions1 ops;
// Used both as a setting and as a map element; since every comparison with NaN is false, results
// are checked with std::isnan or by comparing bits.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One element of a 100 x 100 identity map and where a transform sends it.
struct Point {
    // Position of the element in the map, column then row.
    int32_t x, y;
    // Expected coordinates after the transform, compared within the allowed units in the last
    // place.
    float nx, ny;
};

// Applies `transform` to a fresh 100 x 100 identity map and compares the
// listed elements with their expected single-precision values, allowing
// `ulps` units in the last place.
void ExpectPoints(const char* name, const std::function<void(Map&)>& transform,
                  std::initializer_list<Point> points, int64_t ulps = 0) {
    // A fresh map for each call, so one point list never sees what another transform left behind.
    Map m(100, 100);
    transform(m);
    for (const Point& p : points) {
        // UlpDistance returns INT64_MAX whenever either side is NaN, even NaN against NaN, so an
        // expected NaN can never pass here and is checked with std::isnan elsewhere.
        EXPECT_LE(UlpDistance(m.XAt(p.x, p.y), p.nx), ulps)
            << name << " (" << p.x << "," << p.y << ") x " << m.XAt(p.x, p.y) << " vs " << p.nx;
        EXPECT_LE(UlpDistance(m.YAt(p.x, p.y), p.ny), ulps)
            << name << " (" << p.x << "," << p.y << ") y " << m.YAt(p.x, p.y) << " vs " << p.ny;
    }
}

// Samples each mode over one cycle of 100 pixels with amplitude 8. Per the table, mode 1000 gives
// +8 before position 50 and -8 from it, modes 3000 and 4000 pass 0.16 at 49 and 0 at 50, and the
// unknown modes 0, 5 and -3 give 0 everywhere.
TEST(WaveValue, ModesOverOnePeriod) {
    // Positions on both sides of the half period (49 and 50) and the last pixel, 99.
    const int32_t pos[] = {0, 25, 49, 50, 75, 90, 99};
    struct Row {
        int32_t mode;
        float v[7];
    } rows[] = {
        {1, {0, 7.9999976f, 0.5147858f, 0.012740384f, -7.999977f, -4.720817f, -0.52750105f}},
        {2, {8, 0.0063701943f, -7.98342f, -7.99999f, -0.01911152f, 6.4586287f, 7.98259f}},
        {1000, {8, 8, 8, -8, -8, -8, -8}},
        {2000, {8, 0, -4, -8, 0, 4, 4}},
        {3000, {8, 4, 0.16f, 0, -4, -6.4f, -7.84f}},
        {4000, {8, 4, 0.16f, 0, 4, 6.4f, 7.84f}},
        {0, {0, 0, 0, 0, 0, 0, 0}},
        {5, {0, 0, 0, 0, 0, 0, 0}},
        {-3, {0, 0, 0, 0, 0, 0, 0}},
    };
    // The tolerance is 1 for the two trigonometric modes and 0 for all others, so the step and
    // linear modes must match exactly.
    for (const Row& r : rows)
        for (int i = 0; i < 7; ++i)
            // Modes 1 and 2 go through sinf / cosf: one unit in the last place allowed.
            EXPECT_LE(UlpDistance(ops.GetWaveValue(r.mode, pos[i], 100, 1.0f, 8.0f), r.v[i]),
                      r.mode == 1 || r.mode == 2 ? 1 : 0)
                << "mode " << r.mode << " at " << pos[i];
}

TEST(WaveValue, PositionsBeyondTheLengthAndPeriodRepeat) {
    // Two waves over 100: the period is 50, so 60, 160 and 10 agree.
    EXPECT_EQ(ops.GetWaveValue(3000, 60, 100, 2.0f, 8.0f),
              ops.GetWaveValue(3000, 10, 100, 2.0f, 8.0f));
    // Both 160 and 60 must give the same value as 10: 60 is one period of 50 past it and 160 is
    // three periods past it.
    EXPECT_EQ(ops.GetWaveValue(3000, 160, 100, 2.0f, 8.0f),
              ops.GetWaveValue(3000, 10, 100, 2.0f, 8.0f));
    // A negative position keeps its sign through both remainders.
    EXPECT_EQ(ops.GetWaveValue(3000, -25, 100, 1.0f, 8.0f), 12.0f);
}

// Zero, negative and huge cycle counts and zero or negative lengths; every listed mode must then
// return exactly 0.
TEST(WaveValue, PeriodsBelowOnePixelGiveZero) {
    struct Case {
        int32_t len;
        float cycles;
    } cases[] = {{100, 0.0f}, {100, -1.0f}, {100, 100.5f}, {100, 1e30f}, {0, 1.0f}, {-5, 1.0f}};
    // 100.5 cycles over 100 pixels gives a period of about 0.995, just under one pixel; the last
    // check shows that 100 cycles, a period of exactly 1, still counts.
    for (const auto& c : cases)
        for (int32_t mode : {1, 2, 1000, 2000, 3000, 4000})
            EXPECT_EQ(ops.GetWaveValue(mode, 7, c.len, c.cycles, 8.0f), 0.0f)
                << c.len << " " << c.cycles << " mode " << mode;
    // One wave per pixel is the shortest period: every position is phase 0.
    EXPECT_EQ(ops.GetWaveValue(2, 7, 100, 100.0f, 8.0f), 8.0f);
}

// A NaN cycle count fails every comparison. Per these expectations, mode 1000 gives -8 and mode
// 2000 gives 4, while mode 1 passes the NaN on.
TEST(WaveValue, NaNCycleFallsThroughTheLadders) {
    EXPECT_EQ(ops.GetWaveValue(1000, 7, 100, kNaN, 8.0f), -8.0f);
    EXPECT_EQ(ops.GetWaveValue(2000, 7, 100, kNaN, 8.0f), 4.0f);
    EXPECT_TRUE(std::isnan(ops.GetWaveValue(1, 7, 100, kNaN, 8.0f)));
}

// Builds a transform on a 100 x 100 map over a 100 x 100 source, with the two settings after the
// angle fixed at 0. Angle, resize, the rotate value and the quality flag vary.
TEST(Swirl, WorkedValues) {
    auto swirl = [](float angle, float resize, int32_t rotate, int32_t hq) {
        return [=](Map& m) {
            ops.Matrix_AddSwirlTransform(m.X(), m.Y(), 100, 100, 100, 100, angle, 0, 0, resize,
                                         rotate, hq);
        };
    };
    for (int32_t hq : {0, 1}) {
        // With no turn and resize 1, each offset from the centre (50, 50) is stretched by the
        // square root of two: (0 - 50) * 1.41421 + 50 = -20.71 and (99 - 50) * 1.41421 + 50 =
        // 119.296.
        ExpectPoints(
            "no turn, reduced", swirl(0, 1, 0, hq),
            {{50, 50, 50, 50}, {0, 0, -20.710682f, -20.710682f}, {99, 0, 119.29647f, -20.710682f}});
        // With a zero angle, a rotate value of 900 leaves the corner where rotate 0 puts it.
        ExpectPoints("no turn, stepped", swirl(0, 1, 900, hq), {{0, 0, -20.710682f, -20.710682f}});
        // The sinf / cosf table entries: one unit in the last place allowed.
        ExpectPoints("turned 270 degrees", swirl(90, 1.4142135f, 900, hq),
                     {{0, 0, 100.11931f, 0.11958708f}, {50, 50, 50, 50}}, 1);
    }
    // The table cuts the turn to tenths of a degree, the exact mode does not
    // (sinf / cosf involved: one unit in the last place allowed).
    ExpectPoints("table angles", swirl(90, 1.4142135f, 0, 0), {{0, 0, 46.37478f, -20.617691f}}, 1);
    // The table and exact results differ in the fourth significant digit (46.37478 against
    // 46.254). The only setting that differs between the two calls is the quality flag.
    ExpectPoints("exact angles", swirl(90, 1.4142135f, 0, 1), {{0, 0, 46.254f, -20.61139f}}, 1);
}

// Resize 1.4142135 cancels the root-two stretch up to float rounding. A grid of every seventh row
// and third column must stay within 3e-6 of the identity.
TEST(Swirl, NoTurnAtTheRootTwoResizeIsAlmostTheIdentity) {
    Map m(100, 100);
    ops.Matrix_AddSwirlTransform(m.X(), m.Y(), 100, 100, 100, 100, 0, 0, 0, 1.4142135f, 0, 0);
    for (int32_t y = 0; y < 100; y += 7)
        for (int32_t x = 0; x < 100; x += 3) {
            EXPECT_NEAR(m.XAt(x, y), x, 3e-6);
            EXPECT_NEAR(m.YAt(x, y), y, 3e-6);
        }
}

// Resize 0.25 must act as 1 and 500 as 100. The second pair runs on maps already equal from the
// first pair, so matching results show the upper clamp as well, here in high quality.
TEST(Swirl, ResizeIsClamped) {
    Map a(20, 20), b(20, 20);
    ops.Matrix_AddSwirlTransform(a.X(), a.Y(), 20, 20, 20, 20, 30, 2, -3, 0.25f, 0, 0);
    ops.Matrix_AddSwirlTransform(b.X(), b.Y(), 20, 20, 20, 20, 30, 2, -3, 1.0f, 0, 0);
    EXPECT_EQ(a.xs, b.xs);
    EXPECT_EQ(a.ys, b.ys);
    ops.Matrix_AddSwirlTransform(a.X(), a.Y(), 20, 20, 20, 20, 30, 2, -3, 500.0f, 0, 1);
    ops.Matrix_AddSwirlTransform(b.X(), b.Y(), 20, 20, 20, 20, 30, 2, -3, 100.0f, 0, 1);
    EXPECT_EQ(a.xs, b.xs);
    EXPECT_EQ(a.ys, b.ys);
}

// A ripple mode outside the ones listed below, or a zero amplitude, must reproduce the plain swirl
// bit for bit at both qualities.
TEST(SwirlWave, WithoutRippleItIsThePlainSwirl) {
    for (int32_t hq : {0, 1}) {
        // Modes 7 and -1 must ignore the amplitude of 300 altogether.
        for (int32_t mode : {7, -1}) {
            Map a(30, 20), b(30, 20);
            ops.Matrix_AddSwirlTransform(a.X(), a.Y(), 30, 20, 40, 25, 45, 3, -2, 1.2f, 0, hq);
            ops.Matrix_AddSwirlWAVETransform(b.X(), b.Y(), 30, 20, 40, 25, 45, 3, -2, 1.2f, 0, mode,
                                             2.5f, 300, hq);
            EXPECT_EQ(a.xs, b.xs) << hq << " " << mode;
            EXPECT_EQ(a.ys, b.ys) << hq << " " << mode;
        }
        // A zero amplitude adds nothing in any weighting.
        for (int32_t mode : {0, 1, 2}) {
            Map a(30, 20), b(30, 20);
            ops.Matrix_AddSwirlTransform(a.X(), a.Y(), 30, 20, 40, 25, 45, 3, -2, 1.2f, 0, hq);
            ops.Matrix_AddSwirlWAVETransform(b.X(), b.Y(), 30, 20, 40, 25, 45, 3, -2, 1.2f, 0, mode,
                                             2.5f, 0, hq);
            EXPECT_EQ(a.xs, b.xs) << hq << " " << mode;
            EXPECT_EQ(a.ys, b.ys) << hq << " " << mode;
        }
    }
}

TEST(SwirlWave, RippleTurnsLikeTheSameSwirlAngle) {
    // At the corner (0, 0) of a 100 x 100 map r = 0.70710677, which is also
    // the distance to the centre, so the radius weight there is 1. A ripple
    // of 90 degrees (index 900 of the tables) must turn the corner exactly
    // as a swirl of 90 degrees does.
    const float r = std::sqrt(0.5f);
    // Gives freq * r * 3600 = 900.5, halfway inside index 900, so float rounding on either side
    // still lands on 900.
    const float freq = static_cast<float>(900.5 / (3600.0 * r));  // ripple index 900
    // The table's sine at index 900, computed with the same per-index step as the table built for
    // Swirl.LaneWalksAsElementByElement.
    const float sin90 = std::sin(static_cast<float>(900) * 0.017444445f / 10.0f);
    // Makes amplitude * sin90 = 900.5, again half an index above 900.
    const float amplitude = static_cast<float>(900.5 / sin90);  // ripple ~900.5 tenths
    // Makes angle * 5 * r = 90.05, half a tenth above 90 degrees, so the plain swirl reaches the
    // same table entry at the corner.
    const float angle = static_cast<float>(90.05 / (5.0 * r));  // swirl turn 900 tenths
    Map turned(100, 100);
    // The reference is a plain swirl with this angle, resize 1, no rotate value and table quality.
    ops.Matrix_AddSwirlTransform(turned.X(), turned.Y(), 100, 100, 100, 100, angle, 0, 0, 1, 0, 0);
    // Modes 0 and 1 give the corner a radius weight of 1, so their ripple must equal the swirl's
    // turn exactly.
    for (int32_t mode : {0, 1}) {
        Map m(100, 100);
        ops.Matrix_AddSwirlWAVETransform(m.X(), m.Y(), 100, 100, 100, 100, 0, 0, 0, 1, 0, mode,
                                         freq, amplitude, 0);
        EXPECT_EQ(m.XAt(0, 0), turned.XAt(0, 0)) << mode;
        EXPECT_EQ(m.YAt(0, 0), turned.YAt(0, 0)) << mode;
    }
    // Weighted inwards the ripple vanishes at the corner.
    Map still(100, 100), m(100, 100);
    ops.Matrix_AddSwirlTransform(still.X(), still.Y(), 100, 100, 100, 100, 0, 0, 0, 1, 0, 0);
    ops.Matrix_AddSwirlWAVETransform(m.X(), m.Y(), 100, 100, 100, 100, 0, 0, 0, 1, 0, 2, freq,
                                     amplitude, 0);
    // The corner must keep the position of a swirl with no turn, which is not the identity because
    // resize 1 stretches it.
    EXPECT_EQ(m.XAt(0, 0), still.XAt(0, 0));
    EXPECT_EQ(m.YAt(0, 0), still.YAt(0, 0));
}

// Size 100 %, zero shear and wave mode 0 on both axes, which GetWaveValue maps to 0 whatever the
// amplitude of 10 %, must give back the identity bit for bit.
TEST(Shear, NoShearNoWavesFullSizeIsTheIdentity) {
    Map m(30, 20);
    const Map identity(30, 20);
    ops.Matrix_ShearXYTransform(m.X(), m.Y(), 30, 20, 30, 20, 100, 0, 0, 0, 1, 10, 0, 1, 10);
    EXPECT_EQ(m.xs, identity.xs);
    EXPECT_EQ(m.ys, identity.ys);
}

TEST(Shear, ShearsRowsAndColumnsAroundTheMiddle) {
    Map m(100, 100);
    // 10 % across: 10 pixels over the height, starting 5 to the right.
    ops.Matrix_ShearXYTransform(m.X(), m.Y(), 100, 100, 100, 100, 100, 10, 20, 0, 1, 0, 0, 1, 0);
    EXPECT_EQ(m.XAt(0, 0), 5.0f);
    // The whole top row shifts by the same 5, so column 37 reads 42.
    EXPECT_EQ(m.XAt(37, 0), 42.0f);
    // 20 % down: 0.2 per column, counted from the first column on, 10 up.
    EXPECT_EQ(m.YAt(0, 0), static_cast<float>(0.0 - 0.2f + 10.0));
    // Row 50 is the middle, where the horizontal shift is about 0.
    EXPECT_NEAR(m.XAt(0, 50), 0.0f, 1e-5);
    // Column 0 already sits 0.2 down, so column 99 sits 20 down: 50 - 20 + 10 = 40.
    EXPECT_NEAR(m.YAt(99, 50), 50 - 20 + 10, 1e-4);
    // Half size: the resized source is centred.
    Map h(100, 100);
    // At 50 % every offset from the centre doubles: (25 - 50) / 0.5 + 50 = 0 and (75 - 50) / 0.5 +
    // 50 = 100, while 50 stays.
    ops.Matrix_ShearXYTransform(h.X(), h.Y(), 100, 100, 100, 100, 50, 0, 0, 0, 1, 0, 0, 1, 0);
    EXPECT_EQ(h.XAt(50, 50), 50.0f);
    EXPECT_EQ(h.XAt(25, 0), 0.0f);
    EXPECT_EQ(h.YAt(0, 75), 100.0f);
}

TEST(Shear, WavesRunDownTheRowsAndAcrossTheColumns) {
    Map m(40, 30);
    const Map identity(40, 30);
    // Waves only, with no shear: mode 1 with 2 cycles at 10 % across x, and mode 3000 with 1 cycle
    // at 20 % down y.
    ops.Matrix_ShearXYTransform(m.X(), m.Y(), 40, 30, 40, 30, 100, 0, 0, 1, 2, 10, 3000, 1, 20);
    for (int32_t y = 0; y < 30; y += 4)
        for (int32_t x = 0; x < 40; x += 3) {
            const float wx = ops.GetWaveValue(1, y, 30, 2, 4.0f);     // 10 % of 40
            const float wy = ops.GetWaveValue(3000, x, 40, 1, 6.0f);  // 20 % of 30
            // The expected value adds the wave to the position in double and rounds once to float,
            // so the transform must round the same way to match bit for bit.
            EXPECT_EQ(m.XAt(x, y), static_cast<float>(static_cast<double>(wx) + x))
                << x << "," << y;
            EXPECT_EQ(m.YAt(x, y), static_cast<float>(static_cast<double>(wy) + y))
                << x << "," << y;
        }
}

TEST(WaveFlag, WavesAndCentring) {
    Map m(40, 30);
    // The wave flag takes only size, then mode, cycles and percent for each axis: mode 2 with 3
    // cycles at 5 % along x and mode 4000 with 2 cycles at 10 % along y.
    ops.Matrix_WaveFlagTransform(m.X(), m.Y(), 40, 30, 40, 30, 100, 2, 3, 5, 4000, 2, 10);
    for (int32_t y = 0; y < 30; y += 4)
        for (int32_t x = 0; x < 40; x += 3) {
            const float wx = ops.GetWaveValue(2, y, 30, 3, 2.0f);     // 5 % of 40
            const float wy = ops.GetWaveValue(4000, x, 40, 2, 3.0f);  // 10 % of 30
            EXPECT_EQ(m.XAt(x, y), static_cast<float>(static_cast<double>(wx) + x))
                << x << "," << y;
            EXPECT_EQ(m.YAt(x, y), static_cast<float>(static_cast<double>(wy) + y))
                << x << "," << y;
        }
    Map h(100, 100);
    // Half size with mode 0 waves must centre exactly as the shear does at 50 %.
    ops.Matrix_WaveFlagTransform(h.X(), h.Y(), 100, 100, 100, 100, 50, 0, 1, 5, 0, 1, 5);
    EXPECT_EQ(h.XAt(50, 50), 50.0f);
    EXPECT_EQ(h.XAt(25, 0), 0.0f);
    EXPECT_EQ(h.YAt(0, 75), 100.0f);
}

TEST(Perspective, WorkedValues) {
    auto persp = [](float px, float py) {
        return [=](Map& m) {
            ops.Matrix_AddPerspectiveTransform(m.X(), m.Y(), 100, 100, 100, 100, px, py);
        };
    };
    // A horizontal setting of 25 keeps the top row and widens the bottom row from 0..99 to about
    // -49..147, and the centre rises to y 37.5. The setting -25 mirrors this, widening the top row
    // to -50..148 instead.
    ExpectPoints("25, 0", persp(25, 0),
                 {{0, 0, 0, 0},
                  {99, 0, 99, 0},
                  {0, 99, -49.0099f, 98.505f},
                  {99, 99, 147.02971f, 98.505f},
                  {50, 50, 50, 37.5f}});
    ExpectPoints("-25, 0", persp(-25, 0),
                 {{0, 0, -50, 0},
                  {99, 0, 148, 0},
                  {0, 99, -0.2512563f, 99.49749f},
                  {99, 99, 99.24623f, 99.49749f},
                  {50, 50, 50, 66.66667f}});
    // Vertical settings do the same along columns, with x and y exchanged.
    ExpectPoints("0, 25", persp(0, 25),
                 {{0, 0, 0, 0},
                  {99, 0, 98.505f, -49.0099f},
                  {0, 99, 0, 99},
                  {99, 99, 98.505f, 147.02971f},
                  {50, 50, 37.5f, 50}});
    ExpectPoints("0, -25", persp(0, -25),
                 {{0, 0, 0, -50},
                  {99, 0, 99.49749f, -0.2512563f},
                  {0, 99, 0, 148},
                  {99, 99, 99.49749f, 99.24623f},
                  {50, 50, 66.666664f, 50}});
    // Settings past 49 act as 49, so this point is what 49 produces.
    ExpectPoints("60 is 49", persp(60, 0), {{0, 99, -1627.8534f, 98.0298f}});
}

TEST(Perspective, BothPassesAndClamps) {
    // Both passes: the vertical pass sees what the horizontal one left.
    Map a(50, 40), b(50, 40);
    // One call with both settings must equal a horizontal-only call followed by a vertical-only
    // call on its output.
    ops.Matrix_AddPerspectiveTransform(a.X(), a.Y(), 50, 40, 60, 45, 20, -30);
    ops.Matrix_AddPerspectiveTransform(b.X(), b.Y(), 50, 40, 60, 45, 20, 0);
    ops.Matrix_AddPerspectiveTransform(b.X(), b.Y(), 50, 40, 60, 45, 0, -30);
    EXPECT_EQ(a.xs, b.xs);
    EXPECT_EQ(a.ys, b.ys);
    Map c(50, 40), d(50, 40);
    // -70 and 100 clamp to -49 and 49.
    ops.Matrix_AddPerspectiveTransform(c.X(), c.Y(), 50, 40, 60, 45, -70, 100);
    ops.Matrix_AddPerspectiveTransform(d.X(), d.Y(), 50, 40, 60, 45, -49, 49);
    EXPECT_EQ(c.xs, d.xs);
    EXPECT_EQ(c.ys, d.ys);
    // Nothing to do for 0 and NaN settings.
    const Map identity(50, 40);
    Map e(50, 40);
    // A NaN setting does not spread into the map: with the other setting at 0, the identity comes
    // back unchanged.
    ops.Matrix_AddPerspectiveTransform(e.X(), e.Y(), 50, 40, 60, 45, 0, kNaN);
    EXPECT_EQ(e.xs, identity.xs);
    EXPECT_EQ(e.ys, identity.ys);
}

TEST(Radial, WorkedValues) {
    auto lens = [](float level, float offX, int32_t bg) {
        return [=](Map& m) {
            ops.Matrix_TransformLens(m.X(), m.Y(), 100, 100, 100, 100, level, offX, 0, 100, bg);
        };
    };
    // Lens, pinch and cylinders go through sinf / cosf / expf / logf / atan2f /
    // sqrtf: one unit in the last place allowed.
    ExpectPoints("lens 500", lens(500, 0, 0),
                 {{75, 50, 58.19804f, 50},
                  {10, 50, 24.897541f, 49.999996f},
                  {50, 50, 50, 50},
                  {50, 0, 49.999996f, 3.8146973e-06f},
                  {99, 99, 99, 99},
                  {0, 0, 0, 0}},
                 1);
    // The radius here is half the side, 50. Corners lie about 70 from the centre, so with bg 1
    // they become (-1, -1) instead of keeping their places.
    ExpectPoints("lens 500, marking outside", lens(500, 0, 1),
                 {{75, 50, 58.19804f, 50}, {99, 99, -1, -1}, {0, 0, -1, -1}}, 1);
    // A negative level moves (75, 50) out to 89.94 where 500 pulled it in to 58.20.
    ExpectPoints("lens -500", lens(-500, 0, 0),
                 {{75, 50, 89.94188f, 50}, {10, 50, 3.277588f, 49.999996f}}, 1);
    // An offset of 10 % moves the centre to x 60. The point (85, 50) lies 25 from it, as (75, 50)
    // did before, and lands 10 beyond 58.19804.
    ExpectPoints("lens 500 moved right", lens(500, 10, 0),
                 {{60, 50, 60, 50}, {85, 50, 68.198044f, 50}}, 1);
    // The pinch model negates a positive level, so +500 and -500 both act as -500. Its (75, 50)
    // matches the lens at -500.
    for (float level : {500.0f, -500.0f})
        ExpectPoints(
            "pinch",
            [=](Map& m) {
                ops.Matrix_TransformPinch(m.X(), m.Y(), 100, 100, 100, 100, level, 0, 0, 100);
            },
            {{75, 50, 89.94188f, 50},
             {0, 0, 11.006743f, 11.006743f},
             {99, 99, 88.78011f, 88.78011f}},
            1);
    // The horizontal cylinder bends x by distance along x only: (75, 10) gets the lens value
    // 58.19804 though it lies off the centre row, and y stays.
    auto cylX = [](float offX) {
        return [=](Map& m) {
            ops.Matrix_TransformCelenderX(m.X(), m.Y(), 100, 100, 100, 100, 500, offX, 100);
        };
    };
    // (99, 99) comes back with y 98, as the clamp in LensByElements maps anything at or past W - 1
    // to W - 2.
    ExpectPoints("horizontal cylinder", cylX(0),
                 {{75, 10, 58.19804f, 10},
                  {25, 10, 41.80196f, 10},
                  {99, 99, 96.71961f, 98},
                  {0, 0, 3.8146973e-06f, 0}},
                 1);
    // An offset of 10 moves the cylinder's axis to column 40, which stays, and (75, 10) now lies
    // 35 from it.
    ExpectPoints("horizontal cylinder moved left", cylX(10),
                 {{40, 10, 40, 10}, {75, 10, 57.566418f, 10}}, 1);
    ExpectPoints(
        "vertical cylinder",
        [](Map& m) {
            ops.Matrix_TransformCelenderY(m.X(), m.Y(), 100, 100, 100, 100, 500, 0, 100);
        },
        {{10, 75, 10, 58.19804f},
         {10, 25, 10, 41.80196f},
         {99, 99, 98, 96.71961f},
         {0, 0, 0, 3.8146973e-06f}},
        1);
}

TEST(Radial, PolarWorkedValues) {
    Map m(100, 100);
    // (100, 50) is not an element of the identity: place it by hand.
    m.XAt(1, 1) = 100;
    m.YAt(1, 1) = 50;
    ops.Matrix_TransformPolar(m.X(), m.Y(), 100, 100, 100, 100);
    // Traced through PolarByElements: the centre has angle and distance 0, which gives (50, 100);
    // (0, 50) has angle 0 and distance 50, which gives (50, 0); (0, 0) lies 70.7 away, so y = 100
    // - 141.4 is negative and both coordinates become -1.
    const Point points[] = {{50, 50, 50, 100},    {0, 50, 50, 0},         {50, 0, 25.456306f, 0},
                            {1, 1, 99.08739f, 0}, {99, 50, 99.08739f, 2}, {0, 0, -1, -1}};
    // atan2f and sqrtf involved: one unit in the last place allowed.
    for (const Point& p : points) {
        EXPECT_LE(UlpDistance(m.XAt(p.x, p.y), p.nx), 1) << p.x << "," << p.y;
        EXPECT_LE(UlpDistance(m.YAt(p.x, p.y), p.ny), 1) << p.x << "," << p.y;
    }
}

TEST(Radial, ZeroLevelGivesNaNInsideAndOutsideStaysOrIsMarked) {
    Map lens(100, 100), cyl(100, 100), pinch(100, 100);
    // With level 0, k = radius / log(1) is infinite, so every inside element gets log(1 - d * 0) *
    // k = 0 * infinity, which is NaN. The radius is 50 % of 50, that is 25, and (0, 0) lies
    // outside it and is marked -1 by bg 1.
    ops.Matrix_TransformLens(lens.X(), lens.Y(), 100, 100, 100, 100, 0, 0, 0, 50, 1);
    ops.Matrix_TransformCelenderY(cyl.X(), cyl.Y(), 100, 100, 100, 100, 0, 0, 50);
    // The pinch model has no radius test, so even (0, 0), 70.7 from the centre, becomes NaN.
    ops.Matrix_TransformPinch(pinch.X(), pinch.Y(), 100, 100, 100, 100, 0, 0, 0, 50);
    EXPECT_TRUE(std::isnan(lens.XAt(60, 50)) && std::isnan(lens.YAt(60, 50)));
    EXPECT_EQ(lens.XAt(0, 0), -1.0f);
    EXPECT_TRUE(std::isnan(cyl.YAt(3, 60)));
    EXPECT_EQ(cyl.YAt(3, 99), 99.0f);  // beyond the radius of 25: unchanged
    EXPECT_TRUE(std::isnan(pinch.XAt(0, 0)));
}

TEST(Radial, ClampKeepsPointsInsideTheMap) {
    // A strong shrink pushes points near the rim past the map edge.
    Map m(100, 60);
    // Radius 100 % of 30 is 30. Elements outside it keep their identity places, and those inside
    // are clamped into 0..98 and 0..58 before the zero offset.
    ops.Matrix_TransformLens(m.X(), m.Y(), 100, 60, 0, 0, -3000, 0, 0, 100, 0);
    for (size_t i = 0; i < m.xs.size(); ++i) {
        EXPECT_GE(m.xs[i], 0.0f);
        EXPECT_LE(m.xs[i], 99.0f);
        EXPECT_GE(m.ys[i], 0.0f);
        EXPECT_LE(m.ys[i], 59.0f);
    }
}

TEST(RandomScatter, DrawsTwicePerElementAndStaysWithinTheLevel) {
    SeedRandom(77);
    Map m(20, 10);
    const Map identity(20, 10);
    // Zero spreads at full size give back the identity, yet the generator must still advance two
    // draws for each of the 200 elements.
    ops.Matrix_TransformRandom(m.X(), m.Y(), 20, 10, 0, 0, 0, 0, 100);
    EXPECT_EQ(m.xs, identity.xs);
    EXPECT_EQ(m.ys, identity.ys);
    // next is the first draw after the transform; reseeding and skipping 400 draws must reach it
    // too.
    const int32_t next = frame::RandomDraw();
    SeedRandom(77);
    for (int i = 0; i < 2 * 200; ++i) frame::RandomDraw();
    EXPECT_EQ(frame::RandomDraw(), next);

    // x from the first draw of each pair, y from the second.
    SeedRandom(5);
    Map s(20, 10);
    ops.Matrix_TransformRandom(s.X(), s.Y(), 20, 10, 0, 0, 6, 4, 50);
    SeedRandom(5);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            // The draw is scaled to 0..6 in float, so draw 32767 gives 6; subtracting half the
            // spread, 3, centres the jitter on the element.
            const double rx = static_cast<float>(
                static_cast<double>(static_cast<float>(frame::RandomDraw())) / 32767.0 * 6.0);
            const double ry = static_cast<float>(
                static_cast<double>(static_cast<float>(frame::RandomDraw())) / 32767.0 * 4.0);
            // At 50 % the sum is divided by 0.5: x = 4 with rx = 1.5 gives (1.5 + 4 - 3) / 0.5 =
            // 5.
            EXPECT_EQ(s.XAt(x, y), static_cast<float>(((rx + x) - 3.0) / 0.5f));
            EXPECT_EQ(s.YAt(x, y), static_cast<float>(((ry + y) - 2.0) / 0.5f));
            // Halving undoes the size and leaves rx - 3, which lies within plus or minus 3.
            EXPECT_LE(std::fabs(s.XAt(x, y) / 2 - static_cast<float>(x)), 3.0f);
        }
}

TEST(Offset, WorkedValues) {
    struct Case {
        float off;
        std::vector<std::pair<int32_t, float>> moves;  // x -> new x
    } cases[] = {
        {10, {{0, 10}, {88, 98}, {89, 0}, {90, 1}, {99, 10}}},
        {-10, {{0, 89}, {9, 98}, {10, 0}, {99, 89}}},
        {250, {{49, 0}, {50, 1}}},
    };
    for (const auto& c : cases) {
        Map m(100, 100);
        // By the listed moves, an offset of 10 wraps with a period of 99: 89 + 10 = 99 gives 0 and
        // 99 + 10 = 109 gives 10. 250 moves like 50, and -10 moves 0 to 89.
        ops.Matrix_TransformOffset(m.X(), m.Y(), 100, 100, 100, 100, c.off, 0, 100);
        for (const auto& [x, nx] : c.moves) {
            EXPECT_EQ(m.XAt(x, 3), nx) << c.off << " at " << x;
            EXPECT_EQ(m.YAt(x, 3), 3.0f);
        }
    }
    Map m(100, 100);
    // At 50 % the shifted x is doubled as well: (0 + 10) / 0.5 = 20 and 7 / 0.5 = 14.
    ops.Matrix_TransformOffset(m.X(), m.Y(), 100, 100, 100, 100, 10, 0, 50);
    EXPECT_EQ(m.XAt(0, 7), 20.0f);
    EXPECT_EQ(m.YAt(0, 7), 14.0f);
    // Down works like across.
    Map v(10, 100);
    // Vertical -10 on a map 100 high wraps row 0 to 89, like the horizontal -10 case, and x stays.
    ops.Matrix_TransformOffset(v.X(), v.Y(), 10, 100, 10, 100, 0, -10, 100);
    EXPECT_EQ(v.YAt(4, 0), 89.0f);
    EXPECT_EQ(v.XAt(4, 0), 4.0f);
}

TEST(Prototype, ResizeOnly) {
    struct Case {
        float resize, scale;  // the scale after the clamp
    } cases[] = {{100, 1}, {50, 0.5f}, {150, 1}, {0.5f, 0.01f}};
    for (const auto& c : cases) {
        Map m(10, 10);
        // Per these cases, the resize percent is clamped into 1..100 and each coordinate is
        // divided by it. At 50 %, (7, 3) reads (14, 6), and 0.5 clamps to 1 %, so it reads (700,
        // 300).
        ops.Matrix_TransformPROTOTYPE(m.X(), m.Y(), 10, 10, 10, 10, c.resize);
        EXPECT_EQ(m.XAt(7, 3), static_cast<float>(7.0 / c.scale)) << c.resize;
        EXPECT_EQ(m.YAt(7, 3), static_cast<float>(3.0 / c.scale)) << c.resize;
    }
}

// Every transform, with sentinel maps, for the "nothing to do" checks.
std::vector<std::function<void(float*, float*, int32_t, int32_t)>> AllTransforms() {
    // Thirteen transforms on a w x h map over a 10 x 10 source, each with fixed settings. The
    // position in this list is the index that the tests print.
    return {
        [](float* x, float* y, int32_t w, int32_t h) {
            ops.Matrix_AddSwirlTransform(x, y, w, h, 10, 10, 30, 0, 0, 1, 0, 0);
        },
        [](float* x, float* y, int32_t w, int32_t h) {
            ops.Matrix_AddSwirlWAVETransform(x, y, w, h, 10, 10, 30, 0, 0, 1, 0, 0, 1, 10, 1);
        },
        [](float* x, float* y, int32_t w, int32_t h) {
            ops.Matrix_ShearXYTransform(x, y, w, h, 10, 10, 100, 5, 5, 1, 1, 5, 1, 1, 5);
        },
        [](float* x, float* y, int32_t w, int32_t h) {
            ops.Matrix_WaveFlagTransform(x, y, w, h, 10, 10, 100, 1, 1, 5, 1, 1, 5);
        },
        [](float* x, float* y, int32_t w, int32_t h) {
            ops.Matrix_AddPerspectiveTransform(x, y, w, h, 10, 10, 20, 20);
        },
        [](float* x, float* y, int32_t w, int32_t h) {
            ops.Matrix_TransformLens(x, y, w, h, 10, 10, 500, 0, 0, 100, 1);
        },
        [](float* x, float* y, int32_t w, int32_t h) {
            ops.Matrix_TransformPinch(x, y, w, h, 10, 10, 500, 0, 0, 100);
        },
        [](float* x, float* y, int32_t w, int32_t h) {
            ops.Matrix_TransformCelenderX(x, y, w, h, 10, 10, 500, 0, 100);
        },
        [](float* x, float* y, int32_t w, int32_t h) {
            ops.Matrix_TransformCelenderY(x, y, w, h, 10, 10, 500, 0, 100);
        },
        [](float* x, float* y, int32_t w, int32_t h) {
            ops.Matrix_TransformPolar(x, y, w, h, 10, 10);
        },
        [](float* x, float* y, int32_t w, int32_t h) {
            ops.Matrix_TransformRandom(x, y, w, h, 10, 10, 4, 4, 50);
        },
        [](float* x, float* y, int32_t w, int32_t h) {
            ops.Matrix_TransformOffset(x, y, w, h, 10, 10, 10, 10, 100);
        },
        [](float* x, float* y, int32_t w, int32_t h) {
            ops.Matrix_TransformPROTOTYPE(x, y, w, h, 10, 10, 50);
        },
    };
}

TEST(Transforms, NullMapsAndEmptySizesDoNothing) {
    int index = 0;
    for (const auto& t : AllTransforms()) {
        std::vector<float> xs(4, 2.5f), ys(4, 2.5f);
        SeedRandom(3);
        t(nullptr, ys.data(), 2, 2);
        t(xs.data(), nullptr, 2, 2);
        t(xs.data(), ys.data(), 0, 2);
        t(xs.data(), ys.data(), 2, 0);
        t(xs.data(), ys.data(), -2, -2);
        EXPECT_EQ(xs, std::vector<float>(4, 2.5f)) << index;
        EXPECT_EQ(ys, std::vector<float>(4, 2.5f)) << index;
        // Reseeding with 3 and drawing again must give the value drawn just before, which holds
        // only if no transform advanced the generator.
        const int32_t next = frame::RandomDraw();
        SeedRandom(3);
        EXPECT_EQ(frame::RandomDraw(), next) << index << ": no draw";
        ++index;
    }
}

// An identity map of w x h elements inside planes with a sentinel border, to
// see that a transform writes its own elements and nothing beside them.
struct GuardedMap {
    // Sixteen sentinel elements before and after the w x h elements in each plane.
    static constexpr size_t kBorder = 16;
    // Not an identity coordinate, so a write beside the map changes it.
    static constexpr float kSentinel = -12345.5f;
    int32_t w, h;
    std::vector<float> xs, ys;
    GuardedMap(int32_t width, int32_t height)
        : w(width),
          h(height),
          xs(static_cast<size_t>(width) * static_cast<size_t>(height) + 2 * kBorder, kSentinel),
          ys(xs.size(), kSentinel) {
        // Only the middle w x h elements get the identity; the borders keep the sentinel.
        ops.Matrix_FillDefualtTransform(X(), Y(), w, h);
    }
    // Skips the leading border, so a transform sees a map of exactly w x h elements.
    float* X() { return xs.data() + kBorder; }
    float* Y() { return ys.data() + kBorder; }
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    }
    float& XAt(int32_t x, int32_t y) { return X()[Index(x, y)]; }
    float& YAt(int32_t x, int32_t y) { return Y()[Index(x, y)]; }
    // Checks the first and last kBorder elements of both planes; one changed value fails the
    // check.
    bool BordersIntact() const {
        const size_t end = xs.size() - kBorder;
        for (size_t i = 0; i < xs.size(); ++i)
            if ((i < kBorder || i >= end) && (xs[i] != kSentinel || ys[i] != kSentinel))
                return false;
        return true;
    }
};

TEST(Transforms, OneByOneMapsAreComplete) {
    // Sizes of 1 halve to 0 and wrap with a period of 0: no transform writes
    // beside the one element, which gets the same bits on every run.
    int index = 0;
    for (const auto& t : AllTransforms()) {
        // Both maps run under the same seed, so the random scatter draws the same numbers. memcmp
        // compares bits and so also matches NaN results.
        GuardedMap a(1, 1), b(1, 1);
        SeedRandom(5);
        t(a.X(), a.Y(), 1, 1);
        SeedRandom(5);
        t(b.X(), b.Y(), 1, 1);
        EXPECT_TRUE(a.BordersIntact()) << index;
        EXPECT_EQ(std::memcmp(a.xs.data(), b.xs.data(), a.xs.size() * sizeof(float)), 0) << index;
        EXPECT_EQ(std::memcmp(a.ys.data(), b.ys.data(), a.ys.size() * sizeof(float)), 0) << index;
        ++index;
    }
}

TEST(Transforms, ExtremeArgumentsStayDefined) {
    // Under the sanitizers: huge, infinite and NaN settings, extreme integer
    // modes and source sizes give some float in every element, nothing else.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float values[] = {0, -0.0f, 1e30f, -1e30f, kInf, -kInf, kNaN, 3e9f, 1e-30f};
    const int32_t ints[] = {0, 1, -1, INT32_MAX, INT32_MIN};
    for (float v : values)
        for (int32_t k : ints) {
            GuardedMap m(5, 4);
            // Planting v and -v in two elements makes each transform read NaN, infinite and huge
            // coordinates, not just take them as settings.
            m.XAt(1, 1) = v;
            m.YAt(2, 3) = -v;
            ops.Matrix_AddSwirlTransform(m.X(), m.Y(), 5, 4, k, k, v, v, v, v, k, k);
            // k % 3 gives the mode -2, -1, 0 or 1 for the listed k: INT32_MIN % 3 is -2 and
            // INT32_MAX % 3 is 1.
            ops.Matrix_AddSwirlWAVETransform(m.X(), m.Y(), 5, 4, k, 3, v, 0, 0, 2, k, k % 3, v, v,
                                             k);
            ops.Matrix_AddSwirlWAVETransform(m.X(), m.Y(), 5, 4, 3, k, 10, 1, 1, 1, k, 1, 1e9f, v, 0);
            ops.Matrix_ShearXYTransform(m.X(), m.Y(), 5, 4, k, k, v, v, v, k, v, v, 1, v, v);
            ops.Matrix_WaveFlagTransform(m.X(), m.Y(), 5, 4, k, k, v, 2, v, v, k, v, v);
            ops.Matrix_AddPerspectiveTransform(m.X(), m.Y(), 5, 4, k, k, v, -v);
            ops.Matrix_TransformLens(m.X(), m.Y(), 5, 4, k, k, v, v, v, v, k);
            ops.Matrix_TransformPinch(m.X(), m.Y(), 5, 4, k, k, v, v, v, v);
            ops.Matrix_TransformCelenderX(m.X(), m.Y(), 5, 4, k, k, v, v, v);
            ops.Matrix_TransformCelenderY(m.X(), m.Y(), 5, 4, k, k, v, v, v);
            ops.Matrix_TransformPolar(m.X(), m.Y(), 5, 4, k, k);
            ops.Matrix_TransformRandom(m.X(), m.Y(), 5, 4, k, k, v, v, v);
            ops.Matrix_TransformOffset(m.X(), m.Y(), 5, 4, k, k, v, -v, v);
            ops.Matrix_TransformPROTOTYPE(m.X(), m.Y(), 5, 4, k, k, v);
            for (int32_t mode : {1, 2, 1000, 2000, 3000, 4000})
                ops.GetWaveValue(mode, k, k, v, v);
            // One cycle in 1e-30 over a length of 7 makes a period of about 7e30, beyond any int32
            // position.
            ops.GetWaveValue(3000, k, 7, 1e-30f, 1);
            // Only the borders are checked; the values inside the map may be any float.
            EXPECT_TRUE(m.BordersIntact()) << v << " " << k;
        }
}

// Every transform gives the same map bits and leaves the generator in the
// same state at every thread count, also on maps whose two arrays are one.
TEST(Transforms, EveryThreadCountGivesTheSameMap) {
    std::mt19937 gen(31);
    const int32_t w = 37, h = 23;
    Map start(w, h);
    for (size_t i = 0; i < start.xs.size(); ++i) {
        const uint32_t r = static_cast<uint32_t>(gen() % 12);
        // About one element in twelve gets a NaN x and another a y of -1e9. The rest move by
        // -26.7..39.7 in x and -11.4..17 in y, from (gen() % 200 - 80) divided by 3 or 7.
        start.xs[i] += r == 0 ? kNaN : static_cast<float>(static_cast<int32_t>(gen() % 200) - 80) / 3.0f;
        start.ys[i] += r == 1 ? -1e9f : static_cast<float>(static_cast<int32_t>(gen() % 200) - 80) / 7.0f;
    }
    // A comparison of bytes, so equal NaNs match and +0 differs from -0.
    auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
    };
    int index = 0;
    for (const auto& t : AllTransforms()) {
        for (const bool shared : {false, true}) {
            // Reseeds with 9 and returns the next draw, so a thread count that draws a different
            // number of values changes the return.
            auto run = [&](Map& m) {
                SeedRandom(9);
                // Passing X as both arrays means the transform's reads of y see its own writes to
                // x.
                if (shared)
                    t(m.X(), m.X(), w, h);
                else
                    t(m.X(), m.Y(), w, h);
                return frame::RandomDraw();
            };
            // The expected map comes from one thread, and the saved count is restored before
            // ForEachThreadCount runs.
            const int32_t saved = GetThreadCount();
            SetThreadCount(1);
            Map want = start;
            const int32_t wantNext = run(want);
            SetThreadCount(saved);
            test::ForEachThreadCount([&](int32_t threads) {
                Map m = start;
                EXPECT_EQ(run(m), wantNext) << index << " at " << threads;
                EXPECT_TRUE(same(m.xs, want.xs)) << index << " at " << threads;
                EXPECT_TRUE(same(m.ys, want.ys)) << index << " at " << threads;
            });
        }
        ++index;
    }
}

}  // namespace
namespace {

// The lens and polar transforms element by element, as plainly as they can
// be written: the transforms run their elementary functions over chunks of
// elements with vector forms, and must give these bits.
void LensByElements(float* X, float* Y, int32_t W, int32_t H, float level, float offXp,
                    float offYp, float radiusPre, int32_t bg) {
    // Integer halves of the size, rounded to float and held in double: W = 37 gives 18.
    const double cx = static_cast<float>(W / 2), cy = static_cast<float>(H / 2);
    // Offsets are percentages of the size, rounded to float: 7 % of 64 is 4.48.
    const double offX = static_cast<float>(static_cast<double>(offXp) / 100.0 * static_cast<float>(W));
    const double offY = static_cast<float>(static_cast<double>(offYp) / 100.0 * static_cast<float>(H));
    // The level in thousandths: 500 gives 0.5 and -350 gives -0.35.
    const float lv = static_cast<float>(static_cast<double>(level) / 1000.0);
    const double halfSide = static_cast<float>(std::min(W, H) / 2);
    // Half the shorter side, itself halved as an integer, times the radius percent: 64 x 31 at 90
    // % gives 15 * 0.9 = 13.5.
    const double radius = static_cast<float>(halfSide * (static_cast<double>(radiusPre) / 100.0));
    const float arg = static_cast<float>(static_cast<double>(std::fabs(lv)) * radius + 1.0);
    // This k sends the rim to itself in both branches. For lv > 0, (exp(radius / k) - 1) / lv =
    // (|lv| radius + 1 - 1) / lv = radius, and for lv < 0, log(1 + |lv| radius) * k = radius.
    const double k = static_cast<float>(radius / static_cast<double>(core::LogF(arg)));
    // Below 0 gives 0, and at or past M - 1 gives M - 2 (99.5 on M = 100 gives 98). NaN fails both
    // tests and passes through.
    auto clampTo = [](double v, int32_t M) {
        if (v < 0.0) return 0.0;
        if (v >= static_cast<double>(static_cast<float>(M - 1))) return static_cast<double>(static_cast<float>(M - 2));
        return v;
    };
    // Storage order, reading X[i] and Y[i] before writing either, which also serves when both
    // point to one array.
    for (size_t i = 0; i < static_cast<size_t>(W) * static_cast<size_t>(H); ++i) {
        const double dx = (X[i] - cx) - offX;
        const double dy = (Y[i] - cy) - offY;
        const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        // The negated test also sends a NaN distance down the outside path, so a NaN element stays
        // or becomes -1.
        if (!(d <= radius)) {
            if (bg != 0) X[i] = Y[i] = -1.0f;
            continue;
        }
        const float angle = core::Atan2F(static_cast<float>(dy), static_cast<float>(dx));
        double dn;
        // Exponential for a positive level and logarithm otherwise; at level 0 both k and the
        // result become NaN, as described above.
        if (lv > 0.0f)
            dn = static_cast<float>((static_cast<double>(core::ExpF(static_cast<float>(d / k))) - 1.0) / lv);
        else
            dn = static_cast<float>(static_cast<double>(core::LogF(static_cast<float>(1.0 - static_cast<double>(d) * lv))) * k);
        float s, c;
        core::SinCosF(angle, &s, &c);
        // The offset comes off before the clamp and goes back on after it, so the bounds apply
        // around the unshifted centre.
        const double nx = clampTo(static_cast<float>(c * dn + cx), W);
        const double ny = clampTo(static_cast<float>(s * dn + cy), H);
        X[i] = static_cast<float>(nx + offX);
        Y[i] = static_cast<float>(ny + offY);
    }
}

void PolarByElements(float* X, float* Y, int32_t W, int32_t H) {
    const double cx = static_cast<float>(W / 2), cy = static_cast<float>(H / 2);
    const double w = static_cast<float>(W), h = static_cast<float>(H);
    // Half the shorter side without integer halving: 5 x 3 gives 1.5.
    const double reach = static_cast<float>(static_cast<double>(std::min(W, H)) * 0.5);
    for (size_t i = 0; i < static_cast<size_t>(W) * static_cast<size_t>(H); ++i) {
        // Measured from the element to the centre, opposite to dy, so a point left of the centre
        // has a positive dx.
        const float dx = static_cast<float>(cx - X[i]);
        const float dy = static_cast<float>(Y[i] - cy);
        const double angle = core::Atan2F(dy, dx);
        const double dist = std::sqrt(
            static_cast<float>(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
        // The angle, in (-pi, pi], is spread over the width around the centre column.
        const float nx = static_cast<float>(static_cast<float>(angle * w / 6.4) + cx);
        // Distance 0 lands on row h and distance reach on row 0.
        const float ny = static_cast<float>(h - static_cast<float>(dist * h / reach));
        // The bounds include w and h; a NaN fails all four tests and gives -1.
        const bool in = nx >= 0.0f && nx <= w && ny >= 0.0f && ny <= h;
        X[i] = in ? nx : -1.0f;
        Y[i] = in ? ny : -1.0f;
    }
}

// The pinch: always shrinking, with the double logarithm, sine and cosine.
void PinchByElements(float* X, float* Y, int32_t W, int32_t H, float level, float offXp,
                     float offYp, float radiusPre) {
    const double cx = static_cast<float>(W / 2), cy = static_cast<float>(H / 2);
    const double offX = static_cast<float>(static_cast<double>(offXp) / 100.0 * static_cast<float>(W));
    const double offY = static_cast<float>(static_cast<double>(offYp) / 100.0 * static_cast<float>(H));
    // Positive levels are negated, so the pinch always uses the logarithm: 500 gives -0.5.
    const float lvf = static_cast<float>(static_cast<double>(level > 0.0f ? -level : level) / 1000.0);
    const double lv = lvf;
    const double halfSide = static_cast<float>(std::min(W, H) / 2);
    const double radius = static_cast<float>(halfSide * (static_cast<double>(radiusPre) / 100.0));
    const float arg = static_cast<float>(static_cast<double>(std::fabs(lvf)) * radius + 1.0);
    const double k = static_cast<float>(radius / static_cast<double>(core::LogF(arg)));
    auto clampTo = [](double v, int32_t M) {
        if (v < 0.0) return 0.0;
        if (v >= static_cast<double>(static_cast<float>(M - 1))) return static_cast<double>(static_cast<float>(M - 2));
        return v;
    };
    for (size_t i = 0; i < static_cast<size_t>(W) * static_cast<size_t>(H); ++i) {
        const double dx = (X[i] - cx) - offX;
        const double dy = (Y[i] - cy) - offY;
        const double angle = core::Atan2F(static_cast<float>(dy), static_cast<float>(dx));
        // Unlike the lens there is no radius test, so every element moves however far it lies from
        // the centre.
        const double d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        // The logarithm, sine and cosine are taken in double here, where the lens model uses the
        // float forms.
        const double dn = core::Log(1.0 - lv * d) * k;
        double s, c;
        core::SinCos(angle, &s, &c);
        X[i] = static_cast<float>(clampTo(static_cast<float>(c * dn + cx), W) + offX);
        Y[i] = static_cast<float>(clampTo(static_cast<float>(s * dn + cy), H) + offY);
    }
}

// Byte comparison: NaNs with equal bits match and +0 differs from -0.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

// Random maps (a few exact zeros, NaN, infinities and far points among the
// elements; odd widths), every target and thread count, and one array in
// both roles.
TEST(Radial, LensPinchAndPolarAsElementByElement) {
    std::mt19937 rng(2024);
    struct Case {
        int32_t w, h;
        float level, offX, offY, radius;
        int32_t bg;
    };
    // The 1 x 1 case has centre (0, 0) and a radius of 0, so k is 0 / log(1).
    const Case cases[] = {{37, 23, 500, 0, 0, 100, 0},   {64, 31, -350, 7, -4, 90, 1},
                          {97, 61, 40, 0, 0, 100, 1},    {5, 3, -25, 0, 0, 100, 0},
                          {33, 40, 1000, -12, 9, 60, 0}, {1, 1, 500, 0, 0, 100, 0}};
    for (const Case& c : cases) {
        Map in(c.w, c.h);
        std::uniform_real_distribution<float> jitter(-3.0f, 3.0f);
        for (size_t i = 0; i < in.xs.size(); ++i) {
            // One element in 64 each gets a NaN x, an infinite y, the exact centre (zero distance)
            // or an x of 1e30; the rest move by up to 3.
            const uint32_t pick = rng() % 64;
            if (pick == 0) in.xs[i] = kNaN;
            else if (pick == 1) in.ys[i] = std::numeric_limits<float>::infinity();
            else if (pick == 2) in.xs[i] = static_cast<float>(c.w / 2), in.ys[i] = static_cast<float>(c.h / 2);
            else if (pick == 3) in.xs[i] = 1e30f;
            else in.xs[i] += jitter(rng), in.ys[i] += jitter(rng);
        }
        Map lensWant = in, polarWant = in, pinchWant = in;
        LensByElements(lensWant.X(), lensWant.Y(), c.w, c.h, c.level, c.offX, c.offY, c.radius, c.bg);
        PinchByElements(pinchWant.X(), pinchWant.Y(), c.w, c.h, c.level, c.offX, c.offY, c.radius);
        PolarByElements(polarWant.X(), polarWant.Y(), c.w, c.h);
        // The expected results for one shared array: the models run with the x plane as both X and
        // Y.
        std::vector<float> sharedLens = in.xs, sharedPolar = in.xs, sharedLensY = in.xs,
                           sharedPolarY = in.xs;
        LensByElements(sharedLens.data(), sharedLens.data(), c.w, c.h, c.level, c.offX, c.offY,
                       c.radius, c.bg);
        PolarByElements(sharedPolar.data(), sharedPolar.data(), c.w, c.h);
        // Every target and thread count must match the models bit for bit, NaN results included.
        test::ForEachExecution([&](const std::string& target, int32_t threads) {
            SCOPED_TRACE(target + " " + std::to_string(threads) + " threads, " +
                         std::to_string(c.w) + "x" + std::to_string(c.h));
            Map lens = in, polar = in, pinch = in;
            ops.Matrix_TransformLens(lens.X(), lens.Y(), c.w, c.h, c.w, c.h, c.level, c.offX,
                                     c.offY, c.radius, c.bg);
            ops.Matrix_TransformPinch(pinch.X(), pinch.Y(), c.w, c.h, c.w, c.h, c.level, c.offX,
                                      c.offY, c.radius);
            EXPECT_TRUE(SameBits(pinch.xs, pinchWant.xs) && SameBits(pinch.ys, pinchWant.ys));
            ops.Matrix_TransformPolar(polar.X(), polar.Y(), c.w, c.h, c.w, c.h);
            EXPECT_TRUE(SameBits(lens.xs, lensWant.xs) && SameBits(lens.ys, lensWant.ys));
            EXPECT_TRUE(SameBits(polar.xs, polarWant.xs) && SameBits(polar.ys, polarWant.ys));
            // one and two each pass a single array as both X and Y.
            std::vector<float> one = in.xs, two = in.xs;
            ops.Matrix_TransformLens(one.data(), one.data(), c.w, c.h, c.w, c.h, c.level, c.offX,
                                     c.offY, c.radius, c.bg);
            ops.Matrix_TransformPolar(two.data(), two.data(), c.w, c.h, c.w, c.h);
            EXPECT_TRUE(SameBits(one, sharedLens));
            EXPECT_TRUE(SameBits(two, sharedPolar));
        });
    }
}

// The high-quality swirl takes its sines and cosines over chunks of elements
// with vector forms: every target (the plain scalar one, which calls the
// scalar functions, among them) and thread count gives the same bytes, for
// random maps with odd widths and one array in both roles.
TEST(Swirl, HighQualityIsTheSameUnderEveryExecution) {
    std::mt19937 rng(77);
    struct Case {
        int32_t w, h;
        float angle;
        int32_t rotate;
    };
    // The large negative angle and 4e6 push the turn far past one revolution, and the 1 x 1 case
    // is a map of one element.
    const Case cases[] = {{37, 23, 90, 1}, {64, 31, -1375, 3}, {97, 61, 4e6f, 0}, {1, 1, 30, 0}};
    for (const Case& c : cases) {
        Map in(c.w, c.h);
        std::uniform_real_distribution<float> jitter(-2.0f, 2.0f);
        for (size_t i = 0; i < in.xs.size(); ++i) {
            const uint32_t pick = static_cast<uint32_t>(rng() % 50);
            if (pick == 0) in.xs[i] = kNaN;
            else if (pick == 1) in.ys[i] = 1e30f;
            else in.xs[i] += jitter(rng), in.ys[i] += jitter(rng);
        }
        // The first execution sets the expected bits and every later one must match them, so the
        // swirl needs no model here.
        std::vector<float> wantX, wantY, wantShared;
        test::ForEachExecution([&](const std::string& target, int32_t threads) {
            SCOPED_TRACE(target + " " + std::to_string(threads) + " threads, " +
                         std::to_string(c.w) + "x" + std::to_string(c.h));
            Map m = in;
            // The source size differs from the map (w + 3 by h - 1), with settings 2 and -1 after
            // the angle, resize 1.3, the case's rotate value and high quality.
            ops.Matrix_AddSwirlTransform(m.X(), m.Y(), c.w, c.h, c.w + 3, c.h - 1, c.angle, 2, -1,
                                         1.3f, c.rotate, 1);
            std::vector<float> one = in.xs;
            ops.Matrix_AddSwirlTransform(one.data(), one.data(), c.w, c.h, c.w + 3, c.h - 1,
                                         c.angle, 2, -1, 1.3f, c.rotate, 1);
            if (wantX.empty()) {
                wantX = m.xs, wantY = m.ys, wantShared = one;
                return;
            }
            EXPECT_TRUE(SameBits(m.xs, wantX) && SameBits(m.ys, wantY));
            EXPECT_TRUE(SameBits(one, wantShared));
        });
    }
}

}  // namespace kivrel

namespace kivrel {
namespace {

// The swirl walks in lanes against their element-by-element forms on every
// target: random places with NaN, infinities, huge values, the centre itself
// (zero radius), and turns past the int32 range, odd lengths and starts.
TEST(Swirl, LaneWalksAsElementByElement) {
    // 3601 sines followed by 3601 cosines, entry i computed at i times 0.0017444445.
    std::vector<float> table(2 * 3601);
    for (int32_t i = 0; i < 3601; ++i)
        core::SinCosF(static_cast<float>(i) * 0.0017444445f, &table[static_cast<size_t>(i)],
                      &table[static_cast<size_t>(3601 + i)]);
    // The frame stays fixed except effectAngle, set before each run; 52.5 and 31 are the centre
    // planted at every 97th element.
    warp::SwirlFrame f{0.7, 0.55, 50, 33, 51, 32, 52.5, 31, 101, 67, 90, table.data()};
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> place(-150.0f, 250.0f);
    const float edges[] = {kNaN, -kNaN, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           1e30f, -1e30f, 3e38f, 52.5f, 31.0f, 0.0f, -0.0f};
    // Runs over elements 1..n-2 give an odd start and an odd length, 4097. The untouched element
    // at each end is checked too, since SameBits compares whole vectors.
    const size_t n = 4099;
    std::vector<float> xs(n), ys(n);
    for (size_t i = 0; i < n; ++i) {
        xs[i] = rng() % 9 == 0 ? edges[rng() % std::size(edges)] : place(rng);
        ys[i] = rng() % 9 == 0 ? edges[rng() % std::size(edges)] : place(rng);
        if (i % 97 == 0) xs[i] = 52.5f, ys[i] = 31.0f;  // the centre
    }
    // 3e9 lies beyond the int32 range.
    for (const double angle : {90.0, -1375.0, 4e6, 0.0, 3e9}) {
        f.effectAngle = angle;
        for (const int32_t rotate : {0, 1, 7, 3600}) {
            std::vector<float> wantX = xs, wantY = ys, highX = xs, highY = ys;
            warp::reference::SwirlTableRun(f, rotate, wantX.data() + 1, wantY.data() + 1, n - 2);
            warp::reference::SwirlHighRun(f, highX.data() + 1, highY.data() + 1, n - 2);
            test::ForEachSimdTarget([&](const std::string& target) {
                SCOPED_TRACE(target + " angle " + std::to_string(angle) + " rotate " + std::to_string(rotate));
                std::vector<float> x = xs, y = ys;
                warp::SwirlTableRun(f, rotate, x.data() + 1, y.data() + 1, n - 2);
                EXPECT_TRUE(SameBits(x, wantX) && SameBits(y, wantY));
                // The high-quality walk is compared only for rotate values 0 and 1.
                if (rotate <= 1) {
                    x = xs, y = ys;
                    warp::SwirlHighRun(f, x.data() + 1, y.data() + 1, n - 2);
                    EXPECT_TRUE(SameBits(x, highX) && SameBits(y, highY));
                }
            });
            // The swirl-wave: each ripple mode, table and high quality.
            for (const int32_t mode : {0, 1, 2, 3})
                for (const int32_t high : {0, 1}) {
                    // Frequency 1e9 for the angles above 1e5 (4e6 and 3e9) and 40 for the rest.
                    const warp::SwirlWave wave{0.74, 3.5, angle > 1e5 ? 1e9 : 40.0, mode, rotate, high};
                    std::vector<float> waveX = xs, waveY = ys;
                    warp::reference::SwirlWaveRun(f, wave, waveX.data() + 1, waveY.data() + 1, n - 2);
                    test::ForEachSimdTarget([&](const std::string& target) {
                        SCOPED_TRACE(target + " wave mode " + std::to_string(mode) + " high " +
                                     std::to_string(high) + " angle " + std::to_string(angle) +
                                     " rotate " + std::to_string(rotate));
                        std::vector<float> x = xs, y = ys;
                        warp::SwirlWaveRun(f, wave, x.data() + 1, y.data() + 1, n - 2);
                        EXPECT_TRUE(SameBits(x, waveX) && SameBits(y, waveY));
                    });
                }
        }
    }
}

}  // namespace
}  // namespace kivrel

namespace kivrel {
namespace {

// The radial walks in lanes against their element-by-element forms on every
// target: random places around and far from the centre, NaN, infinities,
// huge values, the centre itself and points on its axes (zero angles and
// radii), magnifying and shrinking strengths, odd lengths and starts.
TEST(Radial, LaneWalksAsElementByElement) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> place(-60.0f, 160.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const float edges[] = {kNaN, -kNaN, inf, -inf, 1e30f, -1e30f, 3e38f, 50.0f, 33.0f, 0.0f, -0.0f,
                           49.999996f, 1e-40f};
    const size_t n = 3001;
    std::vector<float> xs(n), ys(n);
    for (size_t i = 0; i < n; ++i) {
        // Edges rare enough that most vectors run in lanes throughout.
        xs[i] = rng() % 60 == 0 ? edges[rng() % std::size(edges)] : place(rng);
        ys[i] = rng() % 60 == 0 ? edges[rng() % std::size(edges)] : place(rng);
        if (i % 53 == 0) ys[i] = 33.0f;  // on the horizontal axis through the centre
        if (i % 59 == 0) xs[i] = 50.0f;  // on the vertical one
    }
    struct Strength {
        float lv;
        double radius, k;
    };
    // Radius and k are given as they stand rather than derived from the level; the last entry has
    // level 0 and k 0.
    const Strength strengths[] = {{0.5f, 30.0, 9.5}, {-0.35f, 45.0, 16.25}, {-1.0f, 33.0, 9.25},
                                  {0.0f, 30.0, 0.0}};
    for (const Strength& st : strengths) {
        for (const int32_t bg : {0, 1}) {
            // The centre is (50, 33), matching the axis points planted above.
            warp::RadialFrame f{50.0, 33.0, 2.5f, -1.75f, st.lv, st.radius, st.k, 101, 67, bg};
            using Walk = void (*)(const warp::RadialFrame&, float*, float*, std::size_t);
            const struct {
                const char* name;
                Walk run, reference;
            } walks[] = {{"lens", warp::LensRun, warp::reference::LensRun},
                         {"pinch", warp::PinchRun, warp::reference::PinchRun},
                         {"polar", warp::PolarRun, warp::reference::PolarRun}};
            for (const auto& walk : walks) {
                std::vector<float> wantX = xs, wantY = ys;
                // The reference walks elements 1..n-2, like the lane walk, so both ends stay as
                // they were.
                walk.reference(f, wantX.data() + 1, wantY.data() + 1, n - 2);
                test::ForEachSimdTarget([&](const std::string& target) {
                    SCOPED_TRACE(target + " " + walk.name + " lv " + std::to_string(st.lv));
                    std::vector<float> x = xs, y = ys;
                    walk.run(f, x.data() + 1, y.data() + 1, n - 2);
                    EXPECT_TRUE(SameBits(x, wantX) && SameBits(y, wantY));
                });
            }
            for (const bool alongY : {false, true}) {
                std::vector<float> wantX = xs, wantY = ys;
                // The cylinder walk takes 49.5 and a flag that picks the y direction.
                warp::reference::CylinderRun(f, 49.5, alongY, wantX.data() + 1, wantY.data() + 1, n - 2);
                test::ForEachSimdTarget([&](const std::string& target) {
                    SCOPED_TRACE(target + " cylinder lv " + std::to_string(st.lv));
                    std::vector<float> x = xs, y = ys;
                    warp::CylinderRun(f, 49.5, alongY, x.data() + 1, y.data() + 1, n - 2);
                    EXPECT_TRUE(SameBits(x, wantX) && SameBits(y, wantY));
                });
            }
        }
    }
}

}  // namespace
}  // namespace kivrel

namespace kivrel {
namespace {

// The perspective walk in lanes against its element-by-element form on every
// target, both passes in both directions, places where a denominator
// vanishes, NaN, infinities and huge values among them.
TEST(Perspective, LaneWalkAsElementByElement) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> place(-50.0f, 250.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const double W = 200, H = 120, px = 0.25, py = -0.125;
    // W / (2 px) = 200 / 0.5 = 400 and H - 400 = -280 are planted among the edges.
    const float edges[] = {kNaN, inf, -inf, 1e30f, -3e38f, static_cast<float>(W / (2 * px)),
                           static_cast<float>(H - W / (2 * px)), 0.0f, -0.0f};
    const size_t n = 2051;
    std::vector<float> xs(n), ys(n);
    for (size_t i = 0; i < n; ++i) {
        xs[i] = rng() % 40 == 0 ? edges[rng() % std::size(edges)] : place(rng);
        ys[i] = rng() % 40 == 0 ? edges[rng() % std::size(edges)] : place(rng);
    }
    // All nine sign combinations, 0 included.
    for (const int32_t xSign : {-1, 0, 1})
        for (const int32_t ySign : {-1, 0, 1}) {
            // The frame gets px, -py and their doubles: 0.25, 0.125, 0.5 and 0.25.
            const warp::Perspective p{W, H, px, -py, 2 * px, -2 * py, xSign, ySign};
            std::vector<float> wantX = xs, wantY = ys;
            warp::reference::PerspectiveRun(p, wantX.data() + 1, wantY.data() + 1, n - 2);
            test::ForEachSimdTarget([&](const std::string& target) {
                SCOPED_TRACE(target + " signs " + std::to_string(xSign) + " " + std::to_string(ySign));
                std::vector<float> x = xs, y = ys;
                warp::PerspectiveRun(p, x.data() + 1, y.data() + 1, n - 2);
                EXPECT_TRUE(SameBits(x, wantX) && SameBits(y, wantY));
            });
        }
}

}  // namespace
}  // namespace kivrel
