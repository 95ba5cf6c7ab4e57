// Noise generators. They draw from the random generator, whose state the
// tool sets with --seed (the gallery starts every card from state 1).
#include "registry.h"

namespace kivrel::tool {

void RegisterNoise(Registry& r) {
    const std::string F = "Noise";
    // These help strings are shared by the noise generator registrations below.
    const char* kImg = "image changed in place";
    const char* kChannel = "channel 0..3: 0 blue, 1 green, 2 red, 3 alpha (clamped to the pixel)";
    // A draw of 0..255 takes 256 values, so a level of 40 hits 40/256 ≈ 16% of pixels. Level 0
    // never hits, and 256 always does.
    const char* kLevel = "0..256: hit when a draw of 0 to 255 is below level (0 hits nothing, 256 all)";
    // The level is divided by 100 before the comparison, so 3000 acts like 30, hitting about
    // 30/256 ≈ 12%, and 25600 acts like 256, hitting every pixel.
    const char* kEffLevel = "0..25600: hit when a draw of 0 to 255 is below level/100 (25600 hits all)";

    // Each generator has several overloads, so each registration spells out the function type in
    // Overload to choose one.
    r.Add(F, "GenerateBinaryNoise", Overload<int32_t(Bitmap&, int32_t)>(&Ops::GenerateBinaryNoise))
        .P("bmp", kImg)
        .P("level", kLevel, "40");
    r.Add(F, "GenerateBinaryNoise",
          Overload<int32_t(Bitmap&, int32_t, int32_t)>(&Ops::GenerateBinaryNoise))
        .P("bmp", kImg)
        .P("RGBChannel", kChannel, "1")
        .P("level", kLevel, "60");
    r.Add(F, "GenerateUniformNoise",
          Overload<int32_t(Bitmap&, int32_t)>(&Ops::GenerateUniformNoise))
        .P("bmp", kImg)
        .P("level", kLevel, "120");
    r.Add(F, "GenerateUniformNoise",
          Overload<int32_t(Bitmap&, int32_t, int32_t)>(&Ops::GenerateUniformNoise))
        .P("bmp", kImg)
        .P("RGBChannel", kChannel, "2")
        .P("level", kLevel, "160");
    // In the effects-mask forms the level is a float, which allows steps finer than whole units of
    // the 0..255 draw.
    r.Add(F, "GenerateEffectsMaskNoise",
          Overload<int32_t(Bitmap&, float)>(&Ops::GenerateEffectsMaskNoise))
        .P("bmp", kImg)
        .P("level", kEffLevel, "3000");
    r.Add(F, "GenerateEffectsMaskNoise",
          Overload<int32_t(Bitmap&, int32_t, float)>(&Ops::GenerateEffectsMaskNoise))
        .P("bmp", kImg)
        .P("RGBChannel", kChannel, "0")
        .P("level", kEffLevel, "5000");
    // Only pixels whose reference mask value lies between 128 and 255 take part. RefMsk must be at
    // least as large as bmp and in the same format.
    r.Add(F, "GenerateEffectsMaskNoise",
          Overload<int32_t(Bitmap&, int32_t, float, Bitmap&, int32_t, int32_t)>(
              &Ops::GenerateEffectsMaskNoise))
        .P("bmp", kImg)
        .P("RGBChannel", kChannel, "1")
        .P("level", kEffLevel, "8000")
        .P("RefMsk", "reference mask, at least as large as bmp, same format", "@mask")
        .P("LowRefMskTh", "lowest mask value that takes part", "128")
        .P("HighRefMskTh", "highest mask value that takes part", "255");
}

}  // namespace kivrel::tool
