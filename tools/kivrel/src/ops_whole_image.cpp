// Whole-image pixel operations.
#include "registry.h"

namespace kivrel::tool {

// Each r.Add call creates one entry in family F, and each .P names that entry's next parameter in
// declaration order. The arguments to .P are the name, the meaning and the default text.
// OpBuilder::P throws logic_error if more names are given than the function has parameters.
void RegisterWholeImage(Registry& r) {
    const std::string F = "Whole image";
    const char* kImg = "image changed in place";
    const char* kChannel = "channel 0..3: 0 blue, 1 green, 2 red, 3 alpha (clamped to the pixel)";

    // Overload<> picks one of the two NegativeBitmap signatures. Registry::Append counts earlier
    // entries with the same name, so this entry is overload 1 and the next one is overload 2,
    // addressed as "NegativeBitmap:2".
    r.Add(F, "NegativeBitmap", Overload<int32_t(Bitmap&)>(&Ops::NegativeBitmap))
        .P("bmp", kImg);
    r.Add(F, "NegativeBitmap", Overload<int32_t(Bitmap&, int32_t)>(&Ops::NegativeBitmap))
        .P("bmp", kImg)
        .P("RGBChannel", kChannel, "2")
        .Gallery({{"RGBChannel", "2"}});
    r.Add(F, "NegativeBitmapSlow", &Ops::NegativeBitmapSlow)
        .P("bmp", kImg);
    // Defaults such as "$W/4" are not plain numbers, so std::stod does not consume the whole text
    // in Validate and they are not range-checked at registration. They are parsed later with the
    // picture size passed to ParseInteger.
    r.Add(F, "NegativeBitmap_Area", &Ops::NegativeBitmap_Area)
        .P("bmp", kImg)
        .P("x", "left column of the area", "$W/4")
        .P("y", "top row of the area", "$H/4")
        .P("wi", "width of the area in pixels", "$W/2")
        .P("he", "height of the area in pixels", "$H/2");
    r.Add(F, "NegativeBitmapSlow_Area", &Ops::NegativeBitmapSlow_Area)
        .P("bmp", kImg)
        .P("x", "left column of the area", "0")
        .P("y", "top row of the area", "0")
        .P("wi", "width of the area in pixels", "$W/2")
        .P("he", "height of the area in pixels", "$H");
    r.Add(F, "GrayScale", &Ops::GrayScale)
        .P("bmp", kImg);
    r.Add(F, "GrayScaleInverted", &Ops::GrayScaleInverted)
        .P("bmp", kImg);
    r.Add(F, "RGBtoBGR", &Ops::RGBtoBGR)
        .P("bmp", kImg);
    r.Add(F, "GetRGBChannel", &Ops::GetRGBChannel)
        .P("bmp", kImg)
        .P("RGBChannel", kChannel, "1");
    r.Add(F, "ClearBitmap", &Ops::ClearBitmap)
        .P("bmp", kImg);
    r.Add(F, "CopyBlueCHtoGreenAndRedCH", &Ops::CopyBlueCHtoGreenAndRedCH)
        .P("bmp", kImg);
    r.Add(F, "ApplyBrightness", &Ops::ApplyBrightness)
        .P("bmp", kImg)
        .P("Level", "amount added to blue, green and red (negative darkens)", "40")
        .Gallery({{"Level", "60"}});
    // When a buffer parameter is taken as planes, Arg<const uint8_t*>::Prepare looks up the
    // parameters named exactly "wi" and "he". Renaming these two would break that look-up.
    r.Add(F, "WriteArrayToThumbnail", &Ops::WriteArrayToThumbnail)
        .P("bmp", kImg)
        .P("PrjThumbArr", "picture whose pixels make the three planes", "@sprite")
        .P("wi", "plane width", "$W")
        .P("he", "plane height", "$H")
        .Planes("PrjThumbArr");
    r.Add(F, "TestGDIPlus1", &Ops::TestGDIPlus1)
        .P("bmp", kImg);
    // The defaults "2" and "3" are numeric, so Validate would check them against a Range, but none
    // is set here.
    r.Add(F, "sum", &Ops::sum)
        .P("a", "first term", "2")
        .P("b", "second term", "3")
        .Result("sum");
    // Registry::Find splits names only at ':', so the dot and the class name are part of this
    // entry's plain name.
    r.Add(F, "ClassTarrowFunctions1.sum", &ClassTarrowFunctions1::sum)
        .P("a", "first term", "2")
        .P("b", "second term", "3")
        .Result("sum");
}

}  // namespace kivrel::tool
