// The blend-mode table: every mode it lists draws what its golden row says,
// the public constants and the table of labels agree with the blit, and a
// value the table does not list draws nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::TestImage;

// Eight pixels of destination, sprite and coverage (blue, green, red), chosen
// to reach full and partial strength, zero coverage, the brightness bounds of
// the brightness modes, a pure green and a pure red sprite and greys.
constexpr uint8_t kDes[8][3] = {{100, 150, 200}, {0, 0, 0},     {255, 255, 255}, {200, 100, 0},
                                {50, 50, 50},    {128, 128, 128}, {10, 240, 30},  {77, 33, 190}};
constexpr uint8_t kSpr[8][3] = {{200, 100, 50}, {0, 255, 0}, {0, 0, 255}, {100, 100, 100},
                                {200, 200, 200}, {255, 128, 0}, {0, 80, 0}, {30, 20, 10}};
// Coverage 0 at pixel 2: every golden row keeps that pixel's hex digits equal to the white
// destination's ffffff, so no listed mode draws where coverage is 0.
constexpr uint8_t kCoverage[8] = {255, 128, 0, 255, 200, 254, 255, 90};

// The destination after one call over the eight pixels, as hex; the
// destination is its own background (the record of the stroke mode).
std::string Draw(int32_t mode, int32_t opacity) {
    // Three 8 x 1 24-bit images of 24 bytes each, so the returned hex has 48 digits.
    TestImage des(8, 1, k24), spr(8, 1, k24), msk(8, 1, k24);
    for (int32_t i = 0; i < 8; ++i)
        for (int32_t k = 0; k < 3; ++k) {
            des.Px(i, 0)[k] = kDes[i][k];
            spr.Px(i, 0)[k] = kSpr[i][k];
            // The mask carries the coverage in all three channels.
            msk.Px(i, 0)[k] = kCoverage[i];
        }
    // A plain CompositingOperations, not the shared ClassBitmapFunctions1 of the other test files.
    CompositingOperations ops;
    // des is passed as both destination and background; every call must return 0, including for
    // values the table does not list.
    EXPECT_EQ(ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, 0, 0,
                                             8, 0, 0, 0, 0, 0, mode, 0, 0, opacity, 0),
              0);
    std::string hex;
    // Two hex digits plus the terminating null.
    char buf[3];
    for (uint8_t b : des.bytes) {
        std::snprintf(buf, sizeof buf, "%02x", b);
        hex += buf;
    }
    return hex;
}

struct Golden {
    std::string full;     // at opacity 255
    std::string partial;  // at opacity 140
};

// One row per mode of the table: the bytes it draws today. A new mode needs
// its row here; a changed rule shows as a changed row.
const std::map<BlendMode, Golden>& Goldens() {
    // Built once on first use. Copy, Copy3 and Copy4 hold the same two strings, and StrokeRecord
    // and LighterBrightnessPaint draw the same bytes at opacity 140 as at 255.
    static const std::map<BlendMode, Golden> rows = {
        {BlendMode::Copy,
         {"c86432008000ffffff646464a7a7a7fe80000050003c1c7e",
          "9a7a75004600ffffff916436727272c5803a04980d431e9b"}},
        {BlendMode::Darken,
         {"646432000000ffffff6464003232328080000050003c1c7e",
          "647a75000000ffffff91640032323280803a04980d431e9b"}},
        {BlendMode::Lighten,
         {"c896c8008000ffffffc86464a7a7a7fe80800af01e4d21be",
          "9a96c8004600ffffffc86436727272c580800af01e4d21be"}},
        {BlendMode::Copy3,
         {"c86432008000ffffff646464a7a7a7fe80000050003c1c7e",
          "9a7a75004600ffffff916436727272c5803a04980d431e9b"}},
        {BlendMode::Copy4,
         {"c86432008000ffffff646464a7a7a7fe80000050003c1c7e",
          "9a7a75004600ffffff916436727272c5803a04980d431e9b"}},
        {BlendMode::Multiply,
         {"4e3a27000000ffffff4e2700292929804000004b0035167d",
          "57636f000000ffffff8542002d2d2d805d3a04950d3f1b9a"}},
        {BlendMode::Add,
         {"fffafa008000ffffffffc864cececeffff800aff1e5728c1",
          "d1cce3004600fffffffe9a36878787ffc5800aff1e5224bf"}},
        {BlendMode::Subtract,
         {"640000008000ffffff0000648080807f000000000021103b",
          "642807004600ffffff232d365c5c5c7f3a00001400351876"}},
        {BlendMode::LightPixelCopy,
         {"6496c8008000ffffffc86400a7a7a78080800af01e4d21be",
          "6496c8004600ffffffc864007272728080800af01e4d21be"}},
        {BlendMode::DarkPixelCopy,
         {"c86432000000ffffff646464323232fe80000050003c1c7e",
          "9a7a75000000ffffff916436323232c5803a04980d431e9b"}},
        {BlendMode::MidToneCopy,
         {"c86432000000ffffff646464323232fe80000050004d21be",
          "9a7a75000000ffffff916436323232c5803a04980d4d21be"}},
        {BlendMode::And,
         {"400400000000ffffff4064000a0a0a80800000500036157e",
          "50455a000000ffffff7d64001c1c1c80803a04980d401a9b"}},
        {BlendMode::Or,
         {"ecf6fa008000ffffffec6464cececefe80800af01e5328be",
          "aecae3004600ffffffdb6436878787c580800af01e5024be"}},
        {BlendMode::Xor,
         {"acf2fa008000ffffffac0064cecece7f00800aa01e4f28ba",
          "8bc8e3004600ffffffb82d368787877f3a800ac41e4e24bc"}},
        {BlendMode::FillBelowComplement,
         {"646432000000ffffffc86464a7a7a780800000f0003c1c7e",
          "647a75000000ffffffc8643672727280803a04f00d431e9b"}},
        {BlendMode::FillAboveComplement,
         {"c896c8000000ffffff646400323232fe80800a501e4d21be",
          "9a96c8000000ffffff916400323232c580800a981e4d21be"}},
        {BlendMode::SoftAdd,
         {"dec0d3008000ffffffdea265b0b0b0febf800bf51f5427bf",
          "a6adce004600ffffffd48637767676c5a2800af21e5124be"}},
        {BlendMode::Difference,
         {"643296008000ffffff6400648080807f00800aa01e4219ba",
          "645fac004600ffffff912d365c5c5c7f3a800ac41e471dbc"}},
        {BlendMode::Negation,
         {"9bcd69800080ffffff9bff9b5d5d5d80fe7ff55fe17b6a95",
          "82b493460046ffffffafb95549494980c57f8ba0896649a7"}},
        {BlendMode::Exclusion,
         {"9085ac008000ffffff907a649191918080800aaa1e5126bc",
          "7c8cb8004600ffffffa970366666668080800ac91e4f23bd"}},
        {BlendMode::ComboOnSprite,
         {"bd754e008000ffffff9c4e008d8d8dfe800000960038177f",
          "948385004600ffffffaf5700646464c5803a04be0d411b9c"}},
        {BlendMode::ComboOnDestination,
         {"9c80a7000000ffffffbd4e00474747fe800200eb003817a9",
          "8289b5000000ffffffc157003d3d3dc5803b04ed0d411bb2"}},
        {BlendMode::Divide,
         {"ffa93f008000ffffff7ffdffd2d2d2fefd00005400544a7f",
          "b9a07c004600ffffff9fb88c898989c5c43a049a0d51379b"}},
        {BlendMode::Screen,
         {"ddbfd2008000ffffffdda064afafaffebe800af41e5427be",
          "a6accd004600ffffffd38436767676c5a2800af21e5024be"}},
        {BlendMode::Overlay,
         {"8688ad000000ffffffbe5600434343be804000ea033e18ae",
          "768eb9000000ffffffc25c003b3b3ba2805d04ec0f441cb5"}},
        {BlendMode::Dodge,
         {"fff6f8000000ffffffffa400bdbdbdfefe800aff1e5021c0",
          "b9cae2000000ffffffe687007e7e7ec5c5800af81e4e21bf"}},
        {BlendMode::Burn,
         {"390000000000ffffff7300000a0a0a80020000cf0031157a",
          "4c435a000000ffffff992d001c1c1c803b3a04dd0d3e1a99"}},
        {BlendMode::HardLight,
         {"ff754e008000ffffff9c4e00d2d2d2fe800000960038177f",
          "b98385004600ffffffaf5700898989c5803a04be0d411b9c"}},
        {BlendMode::SoftLight,
         {"ffffff000000ffffffffff00d2d2d2fefe4000ff038b6fd4",
          "b9cfe6000000ffffffe6b900898989c5c55d04f80f6f4bca"}},
        {BlendMode::StrokeRecord,
         {"c8643280ff00ffffff646464a7a7a7fe8001ff50003c1c7e",
          "c8643280ff00ffffff646464a7a7a7fe8001ff50003c1c7e"}},
        {BlendMode::DarkerBrightnessPaint,
         {"c86432000000ffffffc86400323232fe80000050003c1c7e",
          "c86432000000ffffffc86400323232fe80000050004d21be"}},
        {BlendMode::LighterBrightnessPaint,
         {"6496c8008000ffffff646464a7a7a78080800af01e4d21be",
          "6496c8008000ffffff646464a7a7a78080800af01e4d21be"}},
        {BlendMode::GreenKey,
         {"c86432000000ffffff646464a7a7a7fe80000382093c1c7e",
          "6496c8000000ffffff646464a7a7a78080800382093c1c7e"}},
        {BlendMode::SaturationTransfer,
         {"907d83003f00ffffff9664326c6c6cb3744c00a704431ca0",
          "7c88a2002200ffffffac641b5252529c796304c70f481ead"}},
    };
    return rows;
}

TEST(BlendModeTable, EveryModeDrawsItsGoldenRow) {
    // Mode 11 is not in the table (the last test asserts this), so its output is the destination
    // as set.
    const std::string untouched = Draw(11, 255);
    std::set<BlendMode> seen;
    for (const BlendModeInfo& m : kBlendModes) {
        const int32_t value = static_cast<int32_t>(m.mode);
        const auto it = Goldens().find(m.mode);
        // A listed mode with no row stops the test here, naming its value and label.
        ASSERT_NE(it, Goldens().end()) << "no golden row for mode " << value << " (" << m.label
                                       << ")";
        EXPECT_EQ(Draw(value, 255), it->second.full) << "mode " << value << " " << m.label;
        EXPECT_EQ(Draw(value, 140), it->second.partial) << "mode " << value << " " << m.label;
        // Every listed mode draws something on these pixels.
        EXPECT_NE(it->second.full, untouched) << "mode " << value;
        // The table's values strictly increase (checked below), so seen grows by one per listed
        // mode; equal sizes then mean no row is left for a mode the table no longer lists.
        seen.insert(m.mode);
    }
    // No golden row for a mode the table no longer lists.
    EXPECT_EQ(seen.size(), Goldens().size());
}

TEST(BlendModeTable, ListsEveryModeOnceInIncreasingValueWithItsWords) {
    int32_t last = -1;
    for (const BlendModeInfo& m : kBlendModes) {
        const int32_t value = static_cast<int32_t>(m.mode);
        // Strictly increasing values mean no mode is listed twice and the list runs in value
        // order.
        EXPECT_GT(value, last);
        last = value;
        EXPECT_FALSE(std::string(m.label).empty()) << value;
        EXPECT_FALSE(std::string(m.description).empty()) << value;
    }
    // Pins four public numbers, from Copy at 0 to SaturationTransfer at 1666.
    EXPECT_EQ(static_cast<int32_t>(BlendMode::Copy), 0);
    EXPECT_EQ(static_cast<int32_t>(BlendMode::Multiply), 5);
    EXPECT_EQ(static_cast<int32_t>(BlendMode::SoftLight), 32);
    EXPECT_EQ(static_cast<int32_t>(BlendMode::SaturationTransfer), 1666);
}

TEST(BlendModeTable, ValuesTheTableDoesNotListDrawNothing) {
    std::set<int32_t> listed;
    for (const BlendModeInfo& m : kBlendModes) listed.insert(static_cast<int32_t>(m.mode));
    const std::string untouched = Draw(11, 255);
    // Both int bounds, -1, and values beside listed ones, such as 33 just above SoftLight's 32,
    // and 1665 and 1667 around SaturationTransfer's 1666.
    const int32_t probes[] = {INT32_MIN, -1, 11, 12, 18, 19, 33, 199, 201, 701, 705,
                              1001,      1665, 1667, INT32_MAX};
    for (int32_t value : probes) {
        // Each probe is first confirmed absent from the table, so a newly listed value fails here
        // rather than as a drawing mismatch.
        ASSERT_EQ(listed.count(value), 0u) << value;
        // An unlisted value must leave the destination as mode 11 does, at both opacities.
        EXPECT_EQ(Draw(value, 255), untouched) << value;
        EXPECT_EQ(Draw(value, 140), untouched) << value;
    }
    // Mode 11 draws nothing: the untouched bytes are the destination as set.
    EXPECT_EQ(untouched.substr(0, 6), "6496c8");
}

}  // namespace
}  // namespace kivrel
