// Compositing: channel blend functions and the zoomed masked blit.
#include <string>

#include "registry.h"

namespace kivrel::tool {

namespace {

// The bmode help: every mode of the library's mode table, value and label.
std::string ModeList() {
    // The help text is built from the library's mode table, so it lists every mode present. Each
    // mode is cast to int32_t so that it prints as a number, and the text ends with the note that
    // any other value draws nothing.
    std::string text = "blend mode:";
    for (const BlendModeInfo& m : kBlendModes) {
        text.append(" ").append(std::to_string(static_cast<int32_t>(m.mode)));
        text.append(" ").append(m.label).append(",");
    }
    return text.append(" others draw nothing");
}

// The parameters the two forms of the zoomed blit share, named in order.
OpBuilder ZoomBlitParams(OpBuilder b) {
    // OpBuilder is taken and returned by value, so one chain names the 15 parameters both
    // overloads share. The 4 images and 8 int16_t values map to bmpDes through my, and the three
    // int32_t values to bmode, abszoom and viewmsk. Because hgt is the last row's index, the
    // default $H-1 covers the whole height: an image 100 rows high gets hgt 99, which is 100 rows.
    return b.P("bmpDes", "destination view, read as the blend background and written")
        .P("bmpSrc", "background in document coordinates (read and written by mode 200)",
           "same:bmpDes")
        .P("bmpSpr", "sprite in document coordinates", "@sprite")
        .P("bmpMsk", "mask: blue byte = coverage 0..255", "@mask")
        .P("x", "document column of the region's top-left pixel", "0")
        .P("y", "document row of the region's top-left pixel", "0")
        .P("wid", "region width in pixels", "$W")
        .P("hgt", "index of the region's last row (hgt + 1 rows)", "$H-1")
        .P("sx", "sprite column of the region's top-left pixel", "0")
        .P("sy", "sprite row of the region's top-left pixel", "0")
        .P("mx", "mask column of the region's top-left pixel", "0")
        .P("my", "mask row of the region's top-left pixel", "0")
        .P("bmode", ModeList(), "0")
        .P("abszoom", "view zoom: below -1 the view is zoomed out by -abszoom", "1")
        .P("viewmsk", "accepted, no effect", "0")
        .Fixed24();
}

// Every result of a blend function as a 256 x 256 grey picture: clr1 across,
// clr2 down.
Bitmap BlendPlot(uint8_t (CompositingOperations::*fn)(uint8_t, uint8_t)) {
    // Calling (ops.*fn) needs an object whose type is or derives from CompositingOperations, and
    // Ops provides it.
    Ops ops;
    Bitmap plot(256, 256, PixelFormat::Format24bppRgb);
    {
        // The inner braces end the lock before plot is returned.
        ScopedLock lock(plot);
        for (int32_t b = 0; b < 256; ++b) {
            // Row b holds the clr2 value b. Across the row, a steps through clr1, and p advances 3
            // bytes per 24-bit pixel. Writing the same byte to all three channels makes the
            // picture grey, so pixel (a, b) shows fn(a, b) as brightness.
            uint8_t* p = lock.Row(b);
            for (int32_t a = 0; a < 256; ++a, p += 3)
                p[0] = p[1] = p[2] = (ops.*fn)(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
        }
    }
    return plot;
}

}  // namespace

void RegisterCompose(Registry& r) {
    const std::string F = "Compositing";
    // Every blend function has the same uint8_t(uint8_t, uint8_t) member signature, which lets one
    // table and loop register all 13 with identical parameters.
    const struct {
        const char* name;
        uint8_t (CompositingOperations::*fn)(uint8_t, uint8_t);
    } kBlends[] = {
        {"SoftAdd", &Ops::SoftAdd},
        {"ChangeBlendMode", &Ops::ChangeBlendMode},
        {"NegativeBlendMode", &Ops::NegativeBlendMode},
        {"ExceptionalBlendMode", &Ops::ExceptionalBlendMode},
        {"Combo1BlendMode", &Ops::Combo1BlendMode},
        {"Combo2BlendMode", &Ops::Combo2BlendMode},
        {"DivideBlendMode", &Ops::DivideBlendMode},
        {"ScreenBlendMode", &Ops::ScreenBlendMode},
        {"OverlayBlendMode", &Ops::OverlayBlendMode},
        {"DodgeBlendMode", &Ops::DodgeBlendMode},
        {"BurnBlendMode", &Ops::BurnBlendMode},
        {"HardLightBlendMode", &Ops::HardLightBlendMode},
        {"SoftLightBlendMode", &Ops::SoftLightBlendMode},
    };
    for (const auto& b : kBlends) {
        // The pointer is copied into fn so the plot lambda captures it by value. A reference to b
        // or kBlends would point into storage local to RegisterCompose.
        auto fn = b.fn;
        r.Add(F, b.name, fn)
            .P("clr1", "a: the sprite's channel value 0..255", "200")
            .P("clr2", "b: the destination's channel value 0..255", "100")
            .Result("result")
            .Plot([fn] { return BlendPlot(fn); }, "result for clr1 0..255 across, clr2 down");
    }

    using Zoom17 = int32_t(Bitmap&, Bitmap&, Bitmap&, Bitmap&, int16_t, int16_t, int16_t,
                           int16_t, int16_t, int16_t, int16_t, int16_t, int32_t, int32_t,
                           int32_t, int32_t, int32_t);
    using Zoom15 = int32_t(Bitmap&, Bitmap&, Bitmap&, Bitmap&, int16_t, int16_t, int16_t,
                           int16_t, int16_t, int16_t, int16_t, int16_t, int32_t, int32_t,
                           int32_t);
    // This registers the 15-argument form, with no opacity or highlight. Its second card shows
    // mode 0 with abszoom -2, a view zoomed out by 2.
    ZoomBlitParams(r.Add(F, "KivAlphaMaskBlt24_WithZoom",
                         Overload<Zoom15>(&Ops::KivAlphaMaskBlt24_WithZoom)))
        .Gallery({{"bmode", "5"}})
        .Gallery({{"bmode", "0"}, {"abszoom", "-2"}});
    // The 17-argument form uses the same shared parameters and appends the two extra int32_t
    // values, opacity and highlight_mode, in signature order. The 702 card sets opacity to 128
    // because those modes read it as a threshold, and the last card turns on the blue tint over a
    // selection mask.
    ZoomBlitParams(r.Add(F, "KivAlphaMaskBlt24_WithZoom",
                         Overload<Zoom17>(&Ops::KivAlphaMaskBlt24_WithZoom)))
        .P("opacity", "overall opacity 0..255 (a threshold in modes 702-704)", "255")
        .P("highlight_mode", "1 tints the masked area blue after the blend", "0")
        .Gallery({{"bmode", "27"}, {"opacity", "200"}})
        .Gallery({{"bmode", "21"}})
        .Gallery({{"bmode", "28"}})
        .Gallery({{"bmode", "30"}, {"opacity", "180"}})
        .Gallery({{"bmode", "32"}})
        .Gallery({{"bmode", "1666"}})
        .Gallery({{"bmode", "702"}, {"opacity", "128"}})
        .Gallery({{"bmode", "11"}, {"bmpMsk", "@selection"}, {"highlight_mode", "1"}});
}

}  // namespace kivrel::tool
