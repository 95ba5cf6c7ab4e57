// Displacement-map warps: the identity fill, the renderer and the map
// transforms. Transforms run in chains through `kivrel warp`; their map
// arguments and sizes are supplied by the tool.
#include "registry.h"

namespace kivrel::tool {

namespace {

// The library's free helper, bound like a member so the registry can call it.
struct FreeFunctions {
    int32_t findmax(int32_t a, int32_t b) { return kivrel::findmax(a, b); }
};

}  // namespace

void RegisterWarp(Registry& r) {
    const std::string F = "Warps";
    const char* kResize = "percent scale of the source, 1..100 (50 shows it at half size)";
    const char* kSwirlResize =
        "divisor of the fitting scale, 1..100: 1 shows the whole turned picture reduced, "
        "1.4142135 keeps its size";

    r.fillIdentity = [](WarpMap& map) {
        Ops ops;
        ops.Matrix_FillDefualtTransform(map.x.data(), map.y.data(), map.width, map.height);
    };
    r.renderMap = [](Bitmap& src, Bitmap& dst, WarpMap& map, bool bilinear) {
        Ops ops;
        CallResult result;
        const auto start = std::chrono::steady_clock::now();
        result.status = std::to_string(ops.Matrix_RenderToOutputBMP(
            src, dst, map.x.data(), map.y.data(), map.width, map.height, bilinear ? 1 : 0));
        result.milliseconds = std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - start)
                                  .count();
        return result;
    };

    r.Add(F, "Matrix_FillDefualtTransform", &Ops::Matrix_FillDefualtTransform)
        .P("matXX", "map of source columns")
        .P("matYY", "map of source rows")
        .P("MatW", "map width")
        .P("MatH", "map height")
        .MapTransform("identity");
    r.Add(F, "Matrix_RenderToOutputBMP", &Ops::Matrix_RenderToOutputBMP)
        .P("bmpSrc", "source picture, read")
        .P("bmpDes", "destination, 24-bit, same size as the map", "blank:bmpSrc")
        .P("matXX", "map of source columns")
        .P("matYY", "map of source rows")
        .P("MatW", "map width")
        .P("MatH", "map height")
        .P("HighQuality", "0 nearest pixel, otherwise bilinear", "1")
        .MapSize()
        .Out("bmpDes")
        .In("bmpSrc")
        .Fixed24();
    r.Add(F, "GetWaveValue", &Ops::GetWaveValue)
        .P("WaveMode", "wave form", "1")
        .P("CurXPoint", "position along the wave", "25")
        .P("TotalWavesLen", "length over which the waves run", "100")
        .P("TotalWavesCycle", "number of waves over that length", "1")
        .P("WaveAmplitude", "amplitude", "10")
        .Result("value");

    r.Add(F, "findmax", &FreeFunctions::findmax)
        .P("a", "first value", "3")
        .P("b", "second value", "7")
        .Result("max");

    const char* kMapX = "map of source columns";
    const char* kMapY = "map of source rows";
    auto transform = [&](auto fn, const char* name) {
        return r.Add(F, name, fn)
            .P("matXX", kMapX)
            .P("matYY", kMapY)
            .P("MatW", "map width")
            .P("MatH", "map height")
            .P("SrcW", "source width")
            .P("SrcH", "source height");
    };
    transform(&Ops::Matrix_AddSwirlTransform, "Matrix_AddSwirlTransform")
        .P("EffectAngle", "strength: 5 x EffectAngle degrees of turn per unit of distance", "90")
        .P("OffX", "swirl centre offset from the map centre, in pixels", "0")
        .P("OffY", "swirl centre offset from the map centre, in pixels", "0")
        .P("ResizeFactor", kSwirlResize, "1.4142135")
        .P("RotateMode", "angle step in tenths of a degree (0 or 1: smooth)", "0")
        .P("HighQuality", "0 table angles, otherwise exact angles", "1")
        .MapTransform("swirl");
    transform(&Ops::Matrix_AddSwirlWAVETransform, "Matrix_AddSwirlWAVETransform")
        .P("EffectAngle", "swirl strength", "20")
        .P("OffX", "centre offset in pixels", "0")
        .P("OffY", "centre offset in pixels", "0")
        .P("ResizeFactor", kSwirlResize, "1.4142135")
        .P("RotateMode", "angle step in tenths of a degree (0 or 1: smooth)", "0")
        .P("TransformMode", "ripple weighting: 0 none, 1 stronger outwards, 2 inwards", "0")
        .P("WaveFreq", "ripples per unit of normalised distance", "6")
        .P("WaveAmplitude", "ripple height in tenths of a degree", "150")
        .P("HighQuality", "0 table angles, otherwise exact angles", "1")
        .MapTransform("swirl-wave");
    const char* kWaveMode = "wave: 0 none, 1 sine, 2 cosine, 1000 square, 2000 staircase, "
                            "3000 sawtooth, 4000 triangle";
    transform(&Ops::Matrix_ShearXYTransform, "Matrix_ShearXYTransform")
        .P("ResizeFactor", kResize, "100")
        .P("ShearXLevel", "horizontal shear in percent of the width", "20")
        .P("ShearYLevel", "vertical shear in percent of the height", "0")
        .P("WaveModeX", kWaveMode, "0")
        .P("WavesFreqX", "waves down the map height", "2")
        .P("WaveAmplitudeX", "horizontal wave amplitude in percent of the width", "3")
        .P("WaveModeY", kWaveMode, "0")
        .P("WavesFreqY", "waves across the map width", "2")
        .P("WaveAmplitudeY", "vertical wave amplitude in percent of the height", "3")
        .MapTransform("shear");
    transform(&Ops::Matrix_WaveFlagTransform, "Matrix_WaveFlagTransform")
        .P("ResizeFactor", kResize, "100")
        .P("WaveModeX", kWaveMode, "1")
        .P("WavesFreqX", "waves down the map height", "2")
        .P("WaveAmplitudeX", "horizontal amplitude in percent of the width", "3")
        .P("WaveModeY", kWaveMode, "1")
        .P("WavesFreqY", "waves across the map width", "3")
        .P("WaveAmplitudeY", "vertical amplitude in percent of the height", "3")
        .MapTransform("wave")
        .Gallery({})
        .Gallery({{"WaveModeX", "4000"}, {"WaveModeY", "0"}, {"WaveAmplitudeX", "6"}});
    transform(&Ops::Matrix_AddPerspectiveTransform, "Matrix_AddPerspectiveTransform")
        .P("XPrespective", "horizontal perspective in percent, -49..49", "25")
        .P("YPrespective", "vertical perspective in percent, -49..49", "0")
        .MapTransform("perspective");
    transform(&Ops::Matrix_TransformLens, "Matrix_TransformLens")
        .P("Level", "strength in thousandths: positive magnifies, negative shrinks", "500")
        .P("OffX", "centre offset in percent of the width", "0")
        .P("OffY", "centre offset in percent of the height", "0")
        .P("RadiusPre", "radius in percent of half the smaller side", "80")
        .P("BgMode", "0 keeps points outside the circle, otherwise marks them outside", "0")
        .MapTransform("lens")
        .Gallery({})
        .Gallery({{"Level", "-600"}, {"BgMode", "1"}});
    transform(&Ops::Matrix_TransformPinch, "Matrix_TransformPinch")
        .P("Level", "strength in thousandths (sign ignored)", "600")
        .P("OffX", "centre offset in percent of the width", "0")
        .P("OffY", "centre offset in percent of the height", "0")
        .P("RadiusPre", "radius in percent of half the smaller side", "90")
        .MapTransform("pinch");
    transform(&Ops::Matrix_TransformCelenderX, "Matrix_TransformCelenderX")
        .P("Level", "strength in thousandths", "600")
        .P("OffX", "axis offset in percent of the width", "0")
        .P("RadiusPre", "radius in percent", "90")
        .MapTransform("cylinder-x");
    transform(&Ops::Matrix_TransformCelenderY, "Matrix_TransformCelenderY")
        .P("Level", "strength in thousandths", "600")
        .P("OffY", "axis offset in percent of the height", "0")
        .P("RadiusPre", "radius in percent", "90")
        .MapTransform("cylinder-y");
    transform(&Ops::Matrix_TransformPolar, "Matrix_TransformPolar")
        .MapTransform("polar");
    transform(&Ops::Matrix_TransformRandom, "Matrix_TransformRandom")
        .P("xLevel", "full width of the horizontal scatter in pixels", "8")
        .P("yLevel", "full width of the vertical scatter in pixels", "8")
        .P("ResizeFactor", "percent scale, 1..100 (divides the coordinates)", "100")
        .MapTransform("random");
    transform(&Ops::Matrix_TransformOffset, "Matrix_TransformOffset")
        .P("xOffPre", "shift in percent of the width", "25")
        .P("yOffPre", "shift in percent of the height", "10")
        .P("ResizeFactor", "percent scale, 1..100 (divides the coordinates)", "100")
        .MapTransform("offset");
    transform(&Ops::Matrix_TransformPROTOTYPE, "Matrix_TransformPROTOTYPE")
        .P("ResizeFactor", "percent scale, 1..100 (divides the coordinates)", "50")
        .MapTransform("prototype");
}

}  // namespace kivrel::tool
