// Selection outline and bounds, local contrast detection, mask channel
// operations, opacity, density and intensity.
#include "registry.h"

namespace kivrel::tool {

void RegisterMasks(Registry& r) {
    const std::string F = "Masks";
    // These help strings are shared by the selection, channel and mask operations below.
    const char* kSel = "selection image: a pixel is selected when its blue byte is non-zero";
    const char* kChannel = "channel 0..3: 0 blue, 1 green, 2 red, 3 alpha (clamped to the pixel)";
    const char* kMask = "mask or image changed in place";

    // bmpDes is both read and written because the outline is drawn over the display image. The
    // four direction flags each add one image border to the outline.
    r.Add(F, "SelectionDetect", &Ops::SelectionDetect)
        .P("bmpSrc", kSel, "@selection")
        .P("bmpDes", "display image the outline is drawn into (same size)")
        .P("clr1", "first dash colour", "black")
        .P("clr2", "second dash colour", "white")
        .P("clrcycledef", "dash phase 0..6", "0")
        .P("rdir", "1 outlines the right image border", "0")
        .P("ldir", "1 outlines the left image border", "0")
        .P("udir", "1 outlines the top image border", "0")
        .P("ddir", "1 outlines the bottom image border", "0")
        .Out("bmpDes")
        .In("bmpDes")
        .Fixed24()
        .Gallery({{"clr1", "yellow"}, {"clr2", "blue"}});
    // Out("") means no image is written; the bounds come back as the result, and the card uses the
    // selection as its input.
    r.Add(F, "SelectionRectBoundDetect", &Ops::SelectionRectBoundDetect)
        .P("bmp", kSel)
        .Out("")
        .Result("bounds")
        .Gallery({{"bmp", "@selection"}});
    // This form takes bmpSrc rather than bmp.
    r.Add(F, "SelectionRectBoundDetect_OLD25072014", &Ops::SelectionRectBoundDetect_OLD25072014)
        .P("bmpSrc", kSel)
        .Out("")
        .Fixed24()
        .Result("bounds")
        .Gallery({{"bmpSrc", "@selection"}});
    // The default rectangle spans from 0,0 to $W/4,$H/4. The card instead tests a small square
    // starting at the centre and reaching 5 pixels past it in each direction.
    r.Add(F, "IsAreaActive", &Ops::IsAreaActive)
        .P("bmpSrc", kSel)
        .P("x1", "left column", "0")
        .P("y1", "top row", "0")
        .P("x2", "right column", "$W/4")
        .P("y2", "bottom row", "$H/4")
        .Out("")
        .Fixed24()
        .Result("active")
        .Gallery({{"bmpSrc", "@selection"}, {"x1", "$W/2"}, {"y1", "$H/2"}, {"x2", "$W/2+5"},
                  {"y2", "$H/2+5"}});
    // x_1 and y_1 are read and also written back, so the point may move. winsize is a half side,
    // so the default of 12 searches a window about 25 pixels across. MagicDetect_3x3 below takes
    // the same parameters.
    r.Add(F, "MagicDetect", &Ops::MagicDetect)
        .P("bmpSrc", "picture, only read")
        .P("x_1", "column of the point (read, and written back)", "$W/10")
        .P("y_1", "row of the point (read, and written back)", "$H/5")
        .P("winsize", "half the side of the search window", "12")
        .P("MinTH", "contrast threshold", "50")
        .Out("")
        .Fixed24();
    r.Add(F, "MagicDetect_3x3", &Ops::MagicDetect_3x3)
        .P("bmpSrc", "picture, only read")
        .P("x_1", "column of the point (read, and written back)", "$W/10")
        .P("y_1", "row of the point (read, and written back)", "$H/5")
        .P("winsize", "half the side of the search window", "12")
        .P("MinTH", "contrast threshold", "50")
        .Out("")
        .Fixed24();

    // The channel index is clamped to the pixel, so on a pixel narrower than four bytes channel 3
    // falls back to the last byte there is.
    r.Add(F, "NegativeActiveMaskArea", &Ops::NegativeActiveMaskArea)
        .P("bmp", kMask)
        .P("RGBChannel", kChannel, "0")
        .P("Treshold", "threshold 0..255", "128")
        .Gallery({{"bmp", "@mask"}});
    // This form takes no threshold, unlike ApplayMaskChannelCustomTH below, which takes one as
    // THValue.
    r.Add(F, "ApplayMaskChannelAutoTH", &Ops::ApplayMaskChannelAutoTH)
        .P("bmp", kMask)
        .P("RGBChannel", kChannel, "0")
        .Gallery({{"bmp", "@mask"}});
    // The second card applies the same threshold of 180 to green instead of blue.
    r.Add(F, "ApplayMaskChannelCustomTH", &Ops::ApplayMaskChannelCustomTH)
        .P("bmp", kMask)
        .P("RGBChannel", kChannel, "0")
        .P("THValue", "threshold", "180")
        .Gallery({{"bmp", "@mask"}})
        .Gallery({{"RGBChannel", "1"}});
    r.Add(F, "ApplayChannelCutDownTH", &Ops::ApplayChannelCutDownTH)
        .P("bmp", kMask)
        .P("RGBChannel", kChannel, "0")
        .P("Th", "threshold", "128")
        .Gallery({{"bmp", "@mask"}});
    // The defaults keep the band from 64 to 192, which is the middle half of 0..255.
    r.Add(F, "ApplayChannelCutDownRange", &Ops::ApplayChannelCutDownRange)
        .P("bmp", kMask)
        .P("RGBChannel", kChannel, "0")
        .P("LowTh", "lower threshold", "64")
        .P("HighTh", "upper threshold", "192")
        .Gallery({{"bmp", "@mask"}});
    r.Add(F, "ApllyAntialiasToBlueChannelAll", &Ops::ApllyAntialiasToBlueChannelAll)
        .P("bmpSrc", kMask)
        .Fixed24()
        .Gallery({{"bmpSrc", "@selection"}});
    // EdgesStretchVal is a band width in pixels, defaulting to 24.
    r.Add(F, "ApplyBitmapEdgesStretch", &Ops::ApplyBitmapEdgesStretch)
        .P("bmp", kMask)
        .P("EdgesStretchVal", "band width in pixels", "24");

    // op runs from 1 to 255. ApplyTmpAnuRlOpacityABS below takes an amount to subtract instead.
    r.Add(F, "ApplyTmpAnuRlOpacity", &Ops::ApplyTmpAnuRlOpacity)
        .P("bmp", kMask)
        .P("op", "opacity 1..255", "100")
        .Gallery({{"bmp", "@mask"}});
    r.Add(F, "ApplyTmpAnuRlOpacityABS", &Ops::ApplyTmpAnuRlOpacityABS)
        .P("bmp", kMask)
        .P("op", "amount subtracted", "100")
        .Gallery({{"bmp", "@mask"}});
    // The sign of op chooses the direction: the default 40 strengthens, while −255 is the
    // strongest fade.
    r.Add(F, "ApplyDynamicOpacity", &Ops::ApplyDynamicOpacity)
        .P("bmp", kMask)
        .P("op", "-255..: negative fades, positive strengthens", "40")
        .Gallery({{"bmp", "@mask"}});
    // The help puts the two ends at 0, which clears almost nothing, and 255, which clears
    // everything, so the default 128 sits midway.
    r.Add(F, "ApplyBrushDensity", &Ops::ApplyBrushDensity)
        .P("bmp", kMask)
        .P("dis", "density threshold: 0 clears almost nothing, 255 everything", "128")
        .Gallery({{"bmp", "@mask"}});
    // An Intensity of 0 leaves the image as it was.
    r.Add(F, "ApplyEffectIntensity", &Ops::ApplyEffectIntensity)
        .P("bmp", kMask)
        .P("Intensity", "intensity; 0 leaves the image alone", "30");
    r.Add(F, "SetSrcBitmap_As_DesBitmap_AlphaChannel", &Ops::SetSrcBitmap_As_DesBitmap_AlphaChannel)
        .P("bmpDes", "destination (left unchanged)")
        .P("bmpSrc", "source (not read)", "@mask")
        .P("x", "not used", "0")
        .P("y", "not used", "0")
        .P("wid", "not used", "$W")
        .P("hgt", "not used", "$H")
        .P("sx", "not used", "0")
        .P("sy", "not used", "0")
        .P("RGBChannel", "not used", "0");
}

}  // namespace kivrel::tool
