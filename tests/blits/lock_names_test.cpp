// A bitmap refused by a call names the parameters it was given as.
#include <gtest/gtest.h>
#include <kivrel/kivrel.h>

#include <functional>
#include <string>

namespace kivrel {
namespace {

std::string Refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const LockError& e) {
        return e.what();
    }
    return "";
}

TEST(LockNames, OneBitmapInTwoRolesNamesBoth) {
    ClassBitmapFunctions1 ops;
    Bitmap a(4, 3, PixelFormat::Format24bppRgb);
    const std::string twice = Refusal([&] { ops.AddBitmaps(a, a); });
    EXPECT_NE(twice.find("bmp and bmp2 are the same bitmap"), std::string::npos) << twice;
    const std::string mask = Refusal([&] { ops.SetTransparentAreasToBlack_ForTemplates(a, a); });
    EXPECT_NE(mask.find("bmp and msk"), std::string::npos) << mask;
    // Held by a caller's LockBits: the parameter is named, and nothing stays locked.
    Bitmap b(4, 3, PixelFormat::Format24bppRgb);
    const BitmapData held = b.LockBits({0, 0, 4, 3}, ImageLockMode::ReadWrite, b.GetPixelFormat());
    const std::string busy = Refusal([&] { ops.AddBitmaps(a, b); });
    EXPECT_EQ(busy.rfind("bmp2: ", 0), 0u) << busy;
    b.UnlockBits(held);
    EXPECT_EQ(ops.AddBitmaps(a, b), 0);
}

}  // namespace
}  // namespace kivrel
