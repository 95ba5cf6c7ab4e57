// Colour model and colour adjustments.
#include "registry.h"

namespace kivrel::tool {

void RegisterColor(Registry& r) {
    // F is the group name that every registration below files its operation under, and kImg is the
    // help text shared by each image that an operation edits in place.
    const std::string F = "Colour";
    const char* kImg = "image changed in place";

    // The default colour 200,100,50 has standard HSL 20°, 60%, 49%: max 200 and min 50 give L =
    // 250/2/255 ≈ 49% and S = 150/250 = 60%, and with red as the max H = 60·(100−50)/150 = 20°. H,
    // S and L get no default because they are the outputs.
    r.Add(F, "GetHSL", &Ops::GetHSL)
        .P("R", "red 0..255", "200")
        .P("G", "green 0..255", "100")
        .P("B", "blue 0..255", "50")
        .P("H", "hue in degrees")
        .P("S", "saturation in percent")
        .P("L", "lightness in percent");
    // These are the same defaults as GetHSL. On the 0..255 scale the expected answer is H ≈
    // 20·255/360 ≈ 14, S = 60% of 255 = 153 and L = 250/2 = 125.
    r.Add(F, "GetHSL255", &Ops::GetHSL255)
        .P("R", "red 0..255", "200")
        .P("G", "green 0..255", "100")
        .P("B", "blue 0..255", "50")
        .P("H", "hue 0..255")
        .P("S", "saturation 0..255")
        .P("L", "lightness 0..255");
    // The defaults 20, 60 and 49 are the HSL of GetHSL's default colour, so this card runs the
    // reverse direction and should come back near 200,100,50.
    r.Add(F, "GetRGBfromHSL", &Ops::GetRGBfromHSL)
        .P("H", "hue in degrees", "20")
        .P("S", "saturation in percent", "60")
        .P("L", "lightness in percent", "49")
        .P("r1", "red 0..255")
        .P("g1", "green 0..255")
        .P("b1", "blue 0..255");
    // The defaults 14, 153 and 125 are GetHSL255's expected answer for 200,100,50, which makes
    // this the 0..255 round trip. Rounding the hue down to 14 means the result may differ from
    // 200,100,50 by a unit or so.
    r.Add(F, "GetRGBfromHSL255", &Ops::GetRGBfromHSL255)
        .P("H", "hue 0..255", "14")
        .P("S", "saturation 0..255", "153")
        .P("L", "lightness 0..255", "125")
        .P("r1", "red 0..255")
        .P("g1", "green 0..255")
        .P("b1", "blue 0..255");
    // Result names the function's return value "value", since this form writes no image.
    r.Add(F, "HuetoRGB", &Ops::HuetoRGB)
        .P("mag1", "lower magnitude", "50")
        .P("mag2", "upper magnitude", "200")
        .P("Hue", "hue on the internal scale", "40")
        .Result("value");
    r.Add(F, "GetHSLMap", &Ops::GetHSLMap)
        .P("bmp", kImg);

    using Hsl5 = int32_t(Bitmap&, int32_t, int32_t, int32_t, const FuncProgress&);
    using Hsl4 = int32_t(Bitmap&, int32_t, int32_t, int32_t);
    // ApplayHSL has two overloads, and taking the address of an overloaded member needs a target
    // type. The Hsl5 and Hsl4 aliases supply that type, so each registration binds one overload
    // under the same name. The 5-argument form adds the progress callback, and its two Gallery
    // calls each give one set of default overrides.
    r.Add(F, "ApplayHSL", Overload<Hsl5>(&Ops::ApplayHSL))
        .P("bmpSrc", kImg)
        .P("phue", "hue control: 360 doubles the hue", "0")
        .P("psat", "saturation control in percent: -100 removes all colour", "50")
        .P("plum", "lightness control in percent", "0")
        .P("FProg", "progress callback (the tool's progress bar)")
        .Gallery({{"psat", "60"}})
        .Gallery({{"phue", "120"}, {"plum", "-10"}});
    // This is the overload without a callback. Its image parameter is called bmp rather than
    // bmpSrc, and its default psat of -60 differs from the other form's 50, so the two cards show
    // a desaturation as well as a saturation boost.
    r.Add(F, "ApplayHSL", Overload<Hsl4>(&Ops::ApplayHSL))
        .P("bmp", kImg)
        .P("phue", "hue control: 360 doubles the hue", "0")
        .P("psat", "saturation control in percent: -100 removes all colour", "-60")
        .P("plum", "lightness control in percent", "0");
    // Here the offsets are absolute rather than relative. A psat or plum of ±255 stands for ±100
    // percent, so 40 on the 4-argument form below is about 16 percent.
    r.Add(F, "ApplayHSLabs", Overload<Hsl5>(&Ops::ApplayHSLabs))
        .P("bmpSrc", kImg)
        .P("phue", "hue offset in degrees", "90")
        .P("psat", "saturation offset, -255..255 for -100..100 percent", "0")
        .P("plum", "lightness offset, -255..255 for -100..100 percent", "0")
        .P("FProg", "progress callback (the tool's progress bar)");
    r.Add(F, "ApplayHSLabs", Overload<Hsl4>(&Ops::ApplayHSLabs))
        .P("bmp", kImg)
        .P("phue", "hue offset in degrees", "0")
        .P("psat", "saturation offset, -255..255 for -100..100 percent", "0")
        .P("plum", "lightness offset, -255..255 for -100..100 percent", "40");
    // With the default abs_zoom of -4, the help says the adjustment works in 4 x 4 blocks instead
    // of on every pixel.
    r.Add(F, "ApplayHSL_Prev", &Ops::ApplayHSL_Prev)
        .P("bmpSrc", kImg)
        .P("phue", "hue control: 360 doubles the hue", "0")
        .P("psat", "saturation control in percent", "60")
        .P("plum", "lightness control in percent", "0")
        .P("abs_zoom", "view zoom: 1 or more adjusts every pixel, -n works in n x n blocks", "-4")
        .Fixed24();
    // win_size must be at least 1; at the default of 8, each block covers 64 pixels.
    r.Add(F, "PixelizeBitmapForPreview", &Ops::PixelizeBitmapForPreview)
        .P("bmp", kImg)
        .P("win_size", "block size in pixels, at least 1", "8");

    using Lut4 = int32_t(Bitmap&, const uint8_t*, const uint8_t*, const uint8_t*);
    using Lut5 = int32_t(Bitmap&, const uint8_t*, const uint8_t*, const uint8_t*,
                         const FuncProgress&);
    // The Lut4 and Lut5 aliases pick between the ApplayRgb3Lut overloads, in the same way as Hsl4
    // and Hsl5. The gallery tables are written as input:output points, for example red 128 mapped
    // to 170, or as a named table such as posterize:4 given to all three channels.
    r.Add(F, "ApplayRgb3Lut", Overload<Lut5>(&Ops::ApplayRgb3Lut))
        .P("bmp", kImg)
        .P("pRlut", "table for red", "identity")
        .P("pGlut", "table for green", "identity")
        .P("pBlut", "table for blue", "identity")
        .P("FProg", "progress callback (the tool's progress bar)")
        .Gallery({{"pRlut", "0:0,128:170,255:255"}, {"pBlut", "0:30,255:200"}})
        .Gallery({{"pRlut", "posterize:4"}, {"pGlut", "posterize:4"}, {"pBlut", "posterize:4"}});
    // The callback-free overload defaults to inverting all three channels, so its one card differs
    // visibly from the identity default above.
    r.Add(F, "ApplayRgb3Lut", Overload<Lut4>(&Ops::ApplayRgb3Lut))
        .P("bmp", kImg)
        .P("pRlut", "table for red", "invert")
        .P("pGlut", "table for green", "invert")
        .P("pBlut", "table for blue", "invert");
    // This form takes its progress function as LpProgress instead of FProg, and all three tables
    // default to a gamma of 1.8.
    r.Add(F, "ApplayRgb3Lut_WithOldCallback", &Ops::ApplayRgb3Lut_WithOldCallback)
        .P("bmp", kImg)
        .P("pRlut", "table for red", "gamma:1.8")
        .P("pGlut", "table for green", "gamma:1.8")
        .P("pBlut", "table for blue", "gamma:1.8")
        .P("LpProgress", "progress function (the tool's progress bar)")
        .Fixed24();
    // The curve 0:0,64:40,192:220,255:255 darkens the shadows and brightens the highlights, giving
    // an S-shaped contrast boost. The second card reads channel 32, writes channel 31 and inverts
    // the value on the way. The mask is only involved when either channel is 20.
    r.Add(F, "ApplayCurvesLut", &Ops::ApplayCurvesLut)
        .P("bmp", kImg)
        .P("msk", "mask read or written by channel 20", "@mask")
        .P("outLUT", "the curve: output value for each input value", "0:0,64:40,192:220,255:255")
        .P("InputChannel", "channel the curve reads (0, 10-12, 20, 30-32)", "0")
        .P("OutputChannel", "channel the curve writes (0, 10-12, 20, 30-32)", "0")
        .Fixed24()
        .Gallery({})
        .Gallery({{"InputChannel", "32"}, {"OutputChannel", "31"}, {"outLUT", "invert"}});

    // The defaults look for the light grey 235,235,235 and put a strong red 255,40,40 in its
    // place.
    r.Add(F, "SpecificColorReplace", &Ops::SpecificColorReplace)
        .P("bmp", kImg)
        .P("srcR", "red of the colour to find", "235")
        .P("srcG", "green of the colour to find", "235")
        .P("srcB", "blue of the colour to find", "235")
        .P("desR", "red put in its place", "255")
        .P("desG", "green put in its place", "40")
        .P("desB", "blue put in its place", "40");
    // With centre 20 and half-width 20, the hue band runs from 0 to 40 degrees. A pedge of 50
    // makes the soft edge 50% of 20, which is 10 degrees. The reference colour 230,180,150 falls
    // inside that band.
    r.Add(F, "ColorAnuReplace", &Ops::ColorAnuReplace)
        .P("bmpSrc", kImg)
        .P("phue", "hue shift (degrees, or relative with hsltype 0)", "120")
        .P("psat", "saturation shift in percent", "0")
        .P("plum", "value shift in percent", "0")
        .P("pstarthueval", "centre of the hue band in degrees", "20")
        .P("ptol", "half-width of the band in degrees; tolerance of the colour test", "20")
        .P("pedge", "soft edge in percent of ptol (0 or less: hard edge)", "50")
        .P("pr", "reference red", "230")
        .P("pg", "reference green", "180")
        .P("pb", "reference blue", "150")
        .P("hsltype", "0 relative shift, 1 absolute shift", "1");
    // The defaults treat a pixel with red above 150 and red ahead of green and blue by 60 as
    // red-eye, and subtract 120 from its red.
    r.Add(F, "ApplayRedEyeFilter", &Ops::ApplayRedEyeFilter)
        .P("bmpDes", kImg)
        .P("rrdc", "amount subtracted from red, 0..255", "120")
        .P("rth", "red threshold", "150")
        .P("gth", "threshold of red over green and over blue", "60");
    // Each threshold's allowed range is written into its help text, for example a hue of 0..50 and
    // a reduction of 0..99.
    r.Add(F, "ApplayRedEyeFilterPPP2", &Ops::ApplayRedEyeFilterPPP2)
        .P("bmp", kImg)
        .P("RedHueTH", "hue half-width in degrees (0..50)", "10")
        .P("SatTH", "saturation width in percent (0..80)", "80")
        .P("LumTH", "lightness width in percent (0..80)", "40")
        .P("Reduction", "darkening in percent (0..99)", "70");
    // Here bmp is only read, and the marks go to outBmpMask, which starts as a blank image of
    // bmp's size. A Reduction of 99 gives marks of about 99% of 255, roughly 252.
    r.Add(F, "ApplayRedEyeFilterPPP2_Mak", &Ops::ApplayRedEyeFilterPPP2_Mak)
        .P("bmp", "image, only read")
        .P("outBmpMask", "mask receiving the marks, same size and format", "blank:bmp")
        .P("RedHueTH", "hue half-width in degrees (0..50)", "10")
        .P("SatTH", "saturation width in percent (0..80)", "80")
        .P("LumTH", "lightness width in percent (0..80)", "40")
        .P("Reduction", "mark value in percent of 255", "99")
        .Out("outBmpMask")
        .In("bmp");
    // Out("") marks that no image is written, and the reference comes back as the call's result.
    r.Add(F, "GetAutoWhiteBalancePointRef", &Ops::GetAutoWhiteBalancePointRef)
        .P("bmp", "image, only read")
        .P("Clr", "accepted, not used", "white")
        .Out("")
        .Result("reference", true);
}

}  // namespace kivrel::tool
