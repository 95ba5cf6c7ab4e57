// Magic-wand region selection.
#include "registry.h"

namespace kivrel::tool {

namespace {

// These help strings are shared by every magic-wand form.
const char* kDes = "selection image: 255 written into the blue byte of selected pixels";
const char* kSrc = "picture, only read";
// The limiting mask works in one of two modes, chosen by the seed pixel's mask value. A seed of
// 200 selects colour mode, which accepts masks from 100 to 300, in practice 100..255. A seed of 30
// with tol 25 selects mask-value mode, which accepts masks from 5 to 55.
const char* kLmsk = "limiting mask: blue byte m; seed value above 40 gives colour mode "
                    "(m within seed +-100 and the colour test), 40 or less mask-value mode "
                    "(m within seed +-tol)";

OpBuilder Seed(OpBuilder b) {
    // The seed defaults to the middle column and row 3.
    return b.P("x", "seed column", "$W/2").P("y", "seed row", "3");
}

// The fourteen numbers of the brightness/hue/colour forms after the seed.
OpBuilder Windows(OpBuilder b) {
    // The brightness weights add up to 1.000, so a grey pixel at 120 has wand brightness 120, the
    // same as the default startval.
    return b.P("startval", "reference wand brightness (G*0.813 + R*0.176 + B*0.011)", "120")
        .P("tol", "brightness tolerance (negative: never passes)", "25")
        .P("startvalr", "reference red", "70")
        .P("startvalg", "reference green", "130")
        .P("startvalb", "reference blue", "220")
        .P("rtol", "red tolerance", "-1")
        .P("gtol", "green tolerance", "-1")
        .P("btol", "blue tolerance", "-1")
        .P("startvalhue", "reference hue byte 0..254", "153")
        .P("huetol", "hue tolerance", "-1")
        .P("offx", "selection shift to the right in pixels", "0")
        .P("offy", "selection shift down in pixels", "0");
}

OpBuilder Relative(OpBuilder b) {
    // This covers the six numbers of the two RGB and all-channel forms: one base tolerance, the
    // reference colour and the shift.
    return b.P("tol", "tolerance (base of the adaptive tolerances)", "30")
        .P("startvalr", "reference red", "70")
        .P("startvalg", "reference green", "130")
        .P("startvalb", "reference blue", "220")
        .P("offx", "selection shift to the right in pixels", "0")
        .P("offy", "selection shift down in pixels", "0");
}

// The wand writes bmpDes and only reads bmpSrc.
OpBuilder Roles(OpBuilder b) { return b.Out("bmpDes").In("bmpSrc").Fixed24(); }

}  // namespace

void RegisterSelect(Registry& r) {
    const std::string F = "Selection";

    // The wrappers run from the inside out: first bmpDes and bmpSrc, then Seed, then Windows, then
    // Roles. This names the parameters in the function's argument order. The second card sets tol
    // to -1, which the help says never passes, and leans on a hue test of 170 ± 8.
    Roles(Windows(Seed(r.Add(F, "MagicWandSelectBrightness", &Ops::MagicWandSelectBrightness)
                           .P("bmpDes", kDes, "blank:bmpSrc")
                           .P("bmpSrc", kSrc))))
        .Gallery({})
        .Gallery({{"x", "$W*3/10"}, {"y", "$H*3/5"}, {"tol", "-1"}, {"huetol", "8"},
                  {"startvalhue", "170"}});
    // All four limited forms take 3 images and 14 int16_t values: Seed's 2 plus Windows' 12. So
    // one table and loop register them with the same parameters.
    const struct {
        const char* name;
        int32_t (SelectionOperations::*fn)(Bitmap&, Bitmap&, Bitmap&, int16_t, int16_t, int16_t,
                                           int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                                           int16_t, int16_t, int16_t, int16_t, int16_t);
    } kMasked[] = {
        {"MagicWandSelectBrightnessLMask", &Ops::MagicWandSelectBrightnessLMask},
        {"MagicWandSelectBrightnessLMaskWithANDOP", &Ops::MagicWandSelectBrightnessLMaskWithANDOP},
        {"MagicWandSelectBrightnessLMask_RelativeTol",
         &Ops::MagicWandSelectBrightnessLMask_RelativeTol},
        {"MagicWandSelectBrightnessLMaskAll", &Ops::MagicWandSelectBrightnessLMaskAll},
    };
    for (const auto& m : kMasked) {
        // The builder is kept in b so that each name can be given its own cards afterwards.
        OpBuilder b = Roles(Windows(Seed(r.Add(F, m.name, m.fn)
                                             .P("bmpDes", kDes, "blank:bmpSrc")
                                             .P("bmpSrc", kSrc)
                                             .P("bmpLmsk", kLmsk, "@white"))));
        // Wrapping m.name in std::string makes == compare the text. Comparing two const char*
        // values with == would compare their addresses.
        if (std::string(m.name) == "MagicWandSelectBrightnessLMask_RelativeTol")
            b.Gallery({{"rtol", "8"}, {"gtol", "8"}, {"btol", "8"}});
        else if (std::string(m.name) == "MagicWandSelectBrightnessLMaskWithANDOP")
            b.Gallery({{"tol", "40"}, {"rtol", "60"}, {"gtol", "60"}, {"btol", "60"},
                       {"huetol", "20"}});
        else
            b.Gallery({}).Gallery({{"bmpLmsk", "@mask"}, {"x", "$W/2"}, {"y", "$H/2"},
                                   {"tol", "200"}, {"startval", "128"}});
    }
    // The two relative-tolerance forms use Relative in place of Windows, and each gets a single
    // card: tol 100 here, and tol 12 on the all-channels form below.
    Roles(Relative(Seed(r.Add(F, "MagicWandSelectBrightnessLMask_RelativeTol_RGB",
                              &Ops::MagicWandSelectBrightnessLMask_RelativeTol_RGB)
                            .P("bmpDes", kDes, "blank:bmpSrc")
                            .P("bmpSrc", kSrc)
                            .P("bmpLmsk", kLmsk, "@white"))))
        .Gallery({{"tol", "100"}});
    Roles(Relative(Seed(r.Add(F, "MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels",
                              &Ops::MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels)
                            .P("bmpDes", kDes, "blank:bmpSrc")
                            .P("bmpSrc", kSrc)
                            .P("bmpLmsk", kLmsk, "@white"))))
        .Gallery({{"tol", "12"}});
    // This form has no limiting mask. Its card moves the reference brightness to 200 with a
    // tolerance of 30, accepting brightness from about 170 to 230.
    Roles(Windows(Seed(r.Add(F, "MagicWandSelectBrightnessAll", &Ops::MagicWandSelectBrightnessAll)
                           .P("bmpDes", kDes, "blank:bmpSrc")
                           .P("bmpSrc", kSrc))))
        .Gallery({{"startval", "200"}, {"tol", "30"}});
}

}  // namespace kivrel::tool
