// Masked sprite blit, threshold and channel blits, brush dab and bitmap arithmetic.
#include "registry.h"

namespace kivrel::tool {

namespace {

// This adds the six rectangle parameters in a fixed order. The defaults depend on $W and $H; with
// 400 and 200 they come to x 50, y 25, wid 300, hgt 150, sx 50 and sy 25.
OpBuilder& Rect(OpBuilder& b) {
    return b.P("x", "destination column of the top-left pixel", "$W/8")
        .P("y", "destination row of the top-left pixel", "$H/8")
        .P("wid", "width in pixels", "$W*3/4")
        .P("hgt", "height in pixels", "$H*3/4")
        .P("sx", "source column of the top-left pixel", "$W/8")
        .P("sy", "source row of the top-left pixel", "$H/8");
}

}  // namespace

// Each Add returns a builder whose P calls append a parameter with its description and an optional
// default string.
void RegisterBlits(Registry& r) {
    const std::string F = "Blits and arithmetic";
    const char* kDes = "destination, written";
    const char* kChannel = "byte within the pixel 0..3: 0 blue, 1 green, 2 red, 3 alpha (not clamped)";

    // The hgt parameter is the last row's index rather than a count, so its default is $H-1. The
    // second gallery entry shows copy mode 1001 with a selection mask in place of the default
    // mask.
    r.Add(F, "KivAlphaMaskBlt24", &Ops::KivAlphaMaskBlt24)
        .P("bmpDes", kDes)
        .P("bmpSrc", "background, read; may be the destination itself", "same:bmpDes")
        .P("bmpSpr", "sprite", "@sprite")
        .P("bmpMsk", "mask: blue byte = coverage", "@mask")
        .P("x", "destination column of the region's top-left pixel", "0")
        .P("y", "destination row of the region's top-left pixel", "0")
        .P("wid", "region width in pixels", "$W")
        .P("hgt", "index of the region's last row (hgt + 1 rows)", "$H-1")
        .P("sx", "sprite column", "0")
        .P("sy", "sprite row", "0")
        .P("mx", "mask column", "0")
        .P("my", "mask row", "0")
        .P("bmode", "0, 3, 4 weighted copy; 1001 copy where coverage is 255; others nothing",
           "0")
        .P("abszoom", "below -1: work on every (-abszoom)-th row and column only", "1")
        .P("viewmsk", "accepted, no effect", "0")
        .Fixed24()
        .Gallery({})
        .Gallery({{"bmode", "1001"}, {"bmpMsk", "@selection"}});

    // The fast variants take only the two bitmaps, with no rectangle and no result.
    r.Add(F, "BitBltHighValueFast", &Ops::BitBltHighValueFast)
        .P("bmpDes", kDes)
        .P("bmpSrc", "source, at least as large as the destination", "@mask")
        .Fixed24();
    r.Add(F, "BitBltLowValueFast", &Ops::BitBltLowValueFast)
        .P("bmpDes", kDes)
        .P("bmpSrc", "source, at least as large as the destination", "@mask")
        .Fixed24();
    {
        // The builder is kept in a named variable because Rect takes it by non-const reference.
        OpBuilder b = r.Add(F, "BitBltHighValue", &Ops::BitBltHighValue);
        Rect(b.P("bmpDes", kDes).P("bmpSrc", "source", "@mask")).Fixed24().Result("width");
    }
    {
        OpBuilder b = r.Add(F, "BitBltLowValue", &Ops::BitBltLowValue);
        Rect(b.P("bmpDes", kDes).P("bmpSrc", "source", "@mask")).Fixed24().Result("width");
    }
    // The three channel blits share one signature, two bitmaps and seven 16-bit values, which the
    // loop below fills with the six rectangle parameters followed by Channel.
    const struct {
        const char* name;
        int32_t (BlitOperations::*fn)(Bitmap&, Bitmap&, int16_t, int16_t, int16_t, int16_t,
                                      int16_t, int16_t, int16_t);
        const char* rule;
    } kChannelBlits[] = {
        {"BitBltHighValueForChannel", &Ops::BitBltHighValueForChannel, "max(destination, source)"},
        {"BitBltLowValueForChannel", &Ops::BitBltLowValueForChannel, "min(destination, source)"},
        {"BitBltMultValueForChannel", &Ops::BitBltMultValueForChannel,
         "source * destination / 255"},
    };
    for (const auto& c : kChannelBlits) {
        OpBuilder b = r.Add(F, c.name, c.fn);
        // Every channel blit defaults to channel 2 (red) and reports its result as "width".
        Rect(b.P("bmpDes", kDes).P("bmpSrc", "source", "@sprite"))
            .P("Channel", kChannel, "2")
            .Fixed24()
            .Result("width");
    }
    {
        OpBuilder b = r.Add(F, "BitBltBrushLockTarnausFlase", &Ops::BitBltBrushLockTarnausFlase);
        // Here the picture being painted, not the coverage destination, is marked as both the
        // output and the input.
        Rect(b.P("bmpDes", "the stroke's accumulated coverage (blue byte), updated", "@black")
                 .P("bmpSrc", "the dab's coverage (blue byte)", "@mask"))
            .P("bmpDesPic", "the picture being painted", "@picture")
            .P("bmpBrsFil", "the fill colour, laid out like the dab", "@sprite")
            .Fixed24()
            .Out("bmpDesPic")
            .In("bmpDesPic");
    }

    // The arithmetic operations change their first bitmap in place and, unlike the blits above,
    // are not marked Fixed24.
    r.Add(F, "AddBitmaps", &Ops::AddBitmaps)
        .P("bmp", "first image, changed in place")
        .P("bmp2", "second image, same size and format", "@sprite");
    r.Add(F, "SubBitmaps", &Ops::SubBitmaps)
        .P("bmp", "first image, changed in place")
        .P("bmp2", "second image, same size and format", "@sprite");
    r.Add(F, "SubBitmapsWithTH", &Ops::SubBitmapsWithTH)
        .P("bmp", "first image, changed in place")
        .P("bmp2", "second image, same size and format", "@sprite")
        .P("TH", "brightness threshold 0..255", "128");
    r.Add(F, "SetTransparentAreasToBlack_ForTemplates",
          &Ops::SetTransparentAreasToBlack_ForTemplates)
        .P("bmp", "image, changed in place")
        .P("msk", "mask, same size and format", "@mask");
}

}  // namespace kivrel::tool
