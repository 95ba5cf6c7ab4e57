// Whole-image pixel operations.
#include "registry.h"

namespace kivrel::tool {

void RegisterWholeImage(Registry& r) {
    const std::string F = "Whole image";
    const char* kImg = "image changed in place";
    const char* kChannel = "channel 0..3: 0 blue, 1 green, 2 red, 3 alpha (clamped to the pixel)";

    r.Add(F, "NegativeBitmap", Overload<int32_t(Bitmap&)>(&Ops::NegativeBitmap),
          "Negates blue, green and red (255 - value); 32-bit pixels keep their fourth byte.")
        .P("bmp", kImg);
    r.Add(F, "NegativeBitmap", Overload<int32_t(Bitmap&, int32_t)>(&Ops::NegativeBitmap),
          "Negates one channel of every pixel.")
        .P("bmp", kImg)
        .P("RGBChannel", kChannel, "2")
        .Gallery({{"RGBChannel", "2"}});
    r.Add(F, "NegativeBitmapSlow", &Ops::NegativeBitmapSlow,
          "Negates blue, green and red, addressing every pixel from its row and column.")
        .P("bmp", kImg);
    r.Add(F, "NegativeBitmap_Area", &Ops::NegativeBitmap_Area,
          "Negates blue, green and red inside a rectangle (clipped to the image).")
        .P("bmp", kImg)
        .P("x", "left column of the area", "$W/4")
        .P("y", "top row of the area", "$H/4")
        .P("wi", "width of the area in pixels", "$W/2")
        .P("he", "height of the area in pixels", "$H/2");
    r.Add(F, "NegativeBitmapSlow_Area", &Ops::NegativeBitmapSlow_Area,
          "As NegativeBitmap_Area, addressing every pixel from its row and column.")
        .P("bmp", kImg)
        .P("x", "left column of the area", "0")
        .P("y", "top row of the area", "0")
        .P("wi", "width of the area in pixels", "$W/2")
        .P("he", "height of the area in pixels", "$H");
    r.Add(F, "GrayScale", &Ops::GrayScale,
          "Grey g = truncate(G*0.813 + B*0.176 + R*0.011) into blue, green and red.")
        .P("bmp", kImg);
    r.Add(F, "GrayScaleInverted", &Ops::GrayScaleInverted,
          "Inverted grey: truncate(255 - (G*0.813 + B*0.176 + R*0.011)) into all three.")
        .P("bmp", kImg);
    r.Add(F, "RGBtoBGR", &Ops::RGBtoBGR,
          "Copies red into blue (a copy, not an exchange); green and red stay.")
        .P("bmp", kImg);
    r.Add(F, "GetRGBChannel", &Ops::GetRGBChannel,
          "Keeps one of blue, green and red and sets the other two to 0.")
        .P("bmp", kImg)
        .P("RGBChannel", kChannel, "1");
    r.Add(F, "ClearBitmap", &Ops::ClearBitmap, "Sets blue, green and red to 0 (alpha stays).")
        .P("bmp", kImg);
    r.Add(F, "CopyBlueCHtoGreenAndRedCH", &Ops::CopyBlueCHtoGreenAndRedCH,
          "Copies blue into green and red: shows a mask's coverage byte as grey.")
        .P("bmp", kImg);
    r.Add(F, "ApplyBrightness", &Ops::ApplyBrightness,
          "Adds Level to every colour byte, clamped to 0..255.")
        .P("bmp", kImg)
        .P("Level", "amount added to blue, green and red (negative darkens)", "40")
        .Gallery({{"Level", "60"}});
    r.Add(F, "WriteArrayToThumbnail", &Ops::WriteArrayToThumbnail,
          "Fills the image from three planes (blue, green, red) of wi x he bytes, bottom row "
          "first; here the planes are taken from a picture.")
        .P("bmp", kImg)
        .P("PrjThumbArr", "picture whose pixels make the three planes", "@sprite")
        .P("wi", "plane width", "$W")
        .P("he", "plane height", "$H")
        .Planes("PrjThumbArr");
    r.Add(F, "TestGDIPlus1", &Ops::TestGDIPlus1,
          "Sets every third byte of the locked memory, from byte 2 on, to 255 (a red tint on "
          "24-bit images whose row length is a multiple of 3).")
        .P("bmp", kImg);
    r.Add(F, "sum", &Ops::sum, "Returns a + b with 32-bit wrap-around; touches no image.")
        .P("a", "first term", "2")
        .P("b", "second term", "3")
        .Result("sum");
    r.Add(F, "ClassTarrowFunctions1.sum", &ClassTarrowFunctions1::sum,
          "The second class's only method: a + b with 32-bit wrap-around.")
        .P("a", "first term", "2")
        .P("b", "second term", "3")
        .Result("sum");
}

}  // namespace kivrel::tool
