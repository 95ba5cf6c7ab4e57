// Written by dotnet/generate.py from the operation table: do not edit.
// The calls of SameBytesCases.g.cs through the C++ library; prints one line per
// operation and pixel format: the id, the format and the hash of everything it wrote.
#include "reference_support.h"

namespace {

uint64_t Case_NegativeBitmap(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().NegativeBitmap(bmp);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_NegativeBitmap_2(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().NegativeBitmap(bmp, 2);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_NegativeBitmapSlow(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().NegativeBitmapSlow(bmp);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_NegativeBitmap_Area(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().NegativeBitmap_Area(bmp, 5, 4, 11, 8);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_NegativeBitmapSlow_Area(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().NegativeBitmapSlow_Area(bmp, 0, 0, 11, 17);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_GrayScale(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().GrayScale(bmp);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_GrayScaleInverted(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().GrayScaleInverted(bmp);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_RGBtoBGR(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().RGBtoBGR(bmp);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_GetRGBChannel(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().GetRGBChannel(bmp, 1);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ClearBitmap(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().ClearBitmap(bmp);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_CopyBlueCHtoGreenAndRedCH(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().CopyBlueCHtoGreenAndRedCH(bmp);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplyBrightness(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().ApplyBrightness(bmp, 40);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_WriteArrayToThumbnail(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    std::vector<uint8_t> PrjThumbArr = Table(1173, 0);
    auto result = Ops().WriteArrayToThumbnail(bmp, PrjThumbArr.data(), 23, 17);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_TestGDIPlus1(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().TestGDIPlus1(bmp);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_sum(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().sum(2, 3);
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_ClassTarrowFunctions1_sum(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = kivrel::ClassTarrowFunctions1().sum(2, 3);
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_SoftAdd(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().SoftAdd(uint8_t(200), uint8_t(100));
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_ChangeBlendMode(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().ChangeBlendMode(uint8_t(200), uint8_t(100));
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_NegativeBlendMode(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().NegativeBlendMode(uint8_t(200), uint8_t(100));
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_ExceptionalBlendMode(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().ExceptionalBlendMode(uint8_t(200), uint8_t(100));
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_Combo1BlendMode(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().Combo1BlendMode(uint8_t(200), uint8_t(100));
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_Combo2BlendMode(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().Combo2BlendMode(uint8_t(200), uint8_t(100));
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_DivideBlendMode(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().DivideBlendMode(uint8_t(200), uint8_t(100));
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_ScreenBlendMode(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().ScreenBlendMode(uint8_t(200), uint8_t(100));
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_OverlayBlendMode(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().OverlayBlendMode(uint8_t(200), uint8_t(100));
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_DodgeBlendMode(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().DodgeBlendMode(uint8_t(200), uint8_t(100));
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_BurnBlendMode(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().BurnBlendMode(uint8_t(200), uint8_t(100));
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_HardLightBlendMode(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().HardLightBlendMode(uint8_t(200), uint8_t(100));
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_SoftLightBlendMode(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().SoftLightBlendMode(uint8_t(200), uint8_t(100));
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_KivAlphaMaskBlt24_WithZoom(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    kivrel::Bitmap bmpSpr = Picture(2, format);
    kivrel::Bitmap bmpMsk = Picture(3, format);
    auto result = Ops().KivAlphaMaskBlt24_WithZoom(bmpDes, bmpSrc, bmpSpr, bmpMsk, int16_t(0), int16_t(0), int16_t(23), int16_t(16), int16_t(0), int16_t(0), int16_t(0), int16_t(0), 0, 1, 0);
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    hash.Add(bmpSpr);
    hash.Add(bmpMsk);
    return hash.Value();
}

uint64_t Case_KivAlphaMaskBlt24_WithZoom_2(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    kivrel::Bitmap bmpSpr = Picture(2, format);
    kivrel::Bitmap bmpMsk = Picture(3, format);
    auto result = Ops().KivAlphaMaskBlt24_WithZoom(bmpDes, bmpSrc, bmpSpr, bmpMsk, int16_t(0), int16_t(0), int16_t(23), int16_t(16), int16_t(0), int16_t(0), int16_t(0), int16_t(0), 0, 1, 0, 255, 0);
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    hash.Add(bmpSpr);
    hash.Add(bmpMsk);
    return hash.Value();
}

uint64_t Case_KivAlphaMaskBlt24(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    kivrel::Bitmap bmpSpr = Picture(2, format);
    kivrel::Bitmap bmpMsk = Picture(3, format);
    auto result = Ops().KivAlphaMaskBlt24(bmpDes, bmpSrc, bmpSpr, bmpMsk, int16_t(0), int16_t(0), int16_t(23), int16_t(16), int16_t(0), int16_t(0), int16_t(0), int16_t(0), 0, 1, 0);
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    hash.Add(bmpSpr);
    hash.Add(bmpMsk);
    return hash.Value();
}

uint64_t Case_BitBltHighValueFast(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    auto result = Ops().BitBltHighValueFast(bmpDes, bmpSrc);
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    return hash.Value();
}

uint64_t Case_BitBltLowValueFast(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    auto result = Ops().BitBltLowValueFast(bmpDes, bmpSrc);
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    return hash.Value();
}

uint64_t Case_BitBltHighValue(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    auto result = Ops().BitBltHighValue(bmpDes, bmpSrc, int16_t(2), int16_t(2), int16_t(17), int16_t(12), int16_t(2), int16_t(2));
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    return hash.Value();
}

uint64_t Case_BitBltLowValue(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    auto result = Ops().BitBltLowValue(bmpDes, bmpSrc, int16_t(2), int16_t(2), int16_t(17), int16_t(12), int16_t(2), int16_t(2));
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    return hash.Value();
}

uint64_t Case_BitBltHighValueForChannel(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    auto result = Ops().BitBltHighValueForChannel(bmpDes, bmpSrc, int16_t(2), int16_t(2), int16_t(17), int16_t(12), int16_t(2), int16_t(2), int16_t(2));
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    return hash.Value();
}

uint64_t Case_BitBltLowValueForChannel(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    auto result = Ops().BitBltLowValueForChannel(bmpDes, bmpSrc, int16_t(2), int16_t(2), int16_t(17), int16_t(12), int16_t(2), int16_t(2), int16_t(2));
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    return hash.Value();
}

uint64_t Case_BitBltMultValueForChannel(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    auto result = Ops().BitBltMultValueForChannel(bmpDes, bmpSrc, int16_t(2), int16_t(2), int16_t(17), int16_t(12), int16_t(2), int16_t(2), int16_t(2));
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    return hash.Value();
}

uint64_t Case_BitBltBrushLockTarnausFlase(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    kivrel::Bitmap bmpDesPic = Picture(2, format);
    kivrel::Bitmap bmpBrsFil = Picture(3, format);
    auto result = Ops().BitBltBrushLockTarnausFlase(bmpDes, bmpSrc, int16_t(2), int16_t(2), int16_t(17), int16_t(12), int16_t(2), int16_t(2), bmpDesPic, bmpBrsFil);
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    hash.Add(bmpDesPic);
    hash.Add(bmpBrsFil);
    return hash.Value();
}

uint64_t Case_AddBitmaps(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    kivrel::Bitmap bmp2 = Picture(1, format);
    auto result = Ops().AddBitmaps(bmp, bmp2);
    hash.Add(result);
    hash.Add(bmp);
    hash.Add(bmp2);
    return hash.Value();
}

uint64_t Case_SubBitmaps(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    kivrel::Bitmap bmp2 = Picture(1, format);
    auto result = Ops().SubBitmaps(bmp, bmp2);
    hash.Add(result);
    hash.Add(bmp);
    hash.Add(bmp2);
    return hash.Value();
}

uint64_t Case_SubBitmapsWithTH(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    kivrel::Bitmap bmp2 = Picture(1, format);
    auto result = Ops().SubBitmapsWithTH(bmp, bmp2, 128);
    hash.Add(result);
    hash.Add(bmp);
    hash.Add(bmp2);
    return hash.Value();
}

uint64_t Case_SetTransparentAreasToBlack_ForTemplates(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    kivrel::Bitmap msk = Picture(1, format);
    auto result = Ops().SetTransparentAreasToBlack_ForTemplates(bmp, msk);
    hash.Add(result);
    hash.Add(bmp);
    hash.Add(msk);
    return hash.Value();
}

uint64_t Case_GetHSL(kivrel::PixelFormat format) {
    CaseHash hash;
    float H = 0;
    float S = 0;
    float L = 0;
    auto result = Ops().GetHSL(200, 100, 50, H, S, L);
    hash.Add(result);
    hash.Add(H);
    hash.Add(S);
    hash.Add(L);
    return hash.Value();
}

uint64_t Case_GetHSL255(kivrel::PixelFormat format) {
    CaseHash hash;
    float H = 0;
    float S = 0;
    float L = 0;
    auto result = Ops().GetHSL255(200, 100, 50, H, S, L);
    hash.Add(result);
    hash.Add(H);
    hash.Add(S);
    hash.Add(L);
    return hash.Value();
}

uint64_t Case_GetRGBfromHSL(kivrel::PixelFormat format) {
    CaseHash hash;
    int32_t r1 = 0;
    int32_t g1 = 0;
    int32_t b1 = 0;
    auto result = Ops().GetRGBfromHSL(20.0f, 60.0f, 49.0f, r1, g1, b1);
    hash.Add(result);
    hash.Add(r1);
    hash.Add(g1);
    hash.Add(b1);
    return hash.Value();
}

uint64_t Case_GetRGBfromHSL255(kivrel::PixelFormat format) {
    CaseHash hash;
    int32_t r1 = 0;
    int32_t g1 = 0;
    int32_t b1 = 0;
    auto result = Ops().GetRGBfromHSL255(14.0f, 153.0f, 125.0f, r1, g1, b1);
    hash.Add(result);
    hash.Add(r1);
    hash.Add(g1);
    hash.Add(b1);
    return hash.Value();
}

uint64_t Case_HuetoRGB(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().HuetoRGB(50, 200, 40.0f);
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_GetHSLMap(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().GetHSLMap(bmp);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplayHSL(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    std::vector<int32_t> FProg_values;
    kivrel::FuncProgress FProg = [&](int32_t pre) { FProg_values.push_back(pre); return 0; };
    auto result = Ops().ApplayHSL(bmpSrc, 0, 50, 0, FProg);
    hash.Add(result);
    hash.Add(bmpSrc);
    hash.Add(FProg_values);
    return hash.Value();
}

uint64_t Case_ApplayHSL_2(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().ApplayHSL(bmp, 0, -60, 0);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplayHSLabs(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    std::vector<int32_t> FProg_values;
    kivrel::FuncProgress FProg = [&](int32_t pre) { FProg_values.push_back(pre); return 0; };
    auto result = Ops().ApplayHSLabs(bmpSrc, 90, 0, 0, FProg);
    hash.Add(result);
    hash.Add(bmpSrc);
    hash.Add(FProg_values);
    return hash.Value();
}

uint64_t Case_ApplayHSLabs_2(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().ApplayHSLabs(bmp, 0, 0, 40);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplayHSL_Prev(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    auto result = Ops().ApplayHSL_Prev(bmpSrc, 0, 60, 0, -4);
    hash.Add(result);
    hash.Add(bmpSrc);
    return hash.Value();
}

uint64_t Case_PixelizeBitmapForPreview(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().PixelizeBitmapForPreview(bmp, 8);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplayRgb3Lut(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    std::vector<uint8_t> pRlut = Table(256, 0);
    std::vector<uint8_t> pGlut = Table(256, 1);
    std::vector<uint8_t> pBlut = Table(256, 2);
    std::vector<int32_t> FProg_values;
    kivrel::FuncProgress FProg = [&](int32_t pre) { FProg_values.push_back(pre); return 0; };
    auto result = Ops().ApplayRgb3Lut(bmp, pRlut.data(), pGlut.data(), pBlut.data(), FProg);
    hash.Add(result);
    hash.Add(bmp);
    hash.Add(FProg_values);
    return hash.Value();
}

uint64_t Case_ApplayRgb3Lut_2(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    std::vector<uint8_t> pRlut = Table(256, 0);
    std::vector<uint8_t> pGlut = Table(256, 1);
    std::vector<uint8_t> pBlut = Table(256, 2);
    auto result = Ops().ApplayRgb3Lut(bmp, pRlut.data(), pGlut.data(), pBlut.data());
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplayRgb3Lut_WithOldCallback(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    std::vector<uint8_t> pRlut = Table(256, 0);
    std::vector<uint8_t> pGlut = Table(256, 1);
    std::vector<uint8_t> pBlut = Table(256, 2);
    OldProgress().clear();
    kivrel::ProgressFunction LpProgress = &RecordOld;
    auto result = Ops().ApplayRgb3Lut_WithOldCallback(bmp, pRlut.data(), pGlut.data(), pBlut.data(), LpProgress);
    hash.Add(result);
    hash.Add(bmp);
    hash.Add(OldProgress());
    return hash.Value();
}

uint64_t Case_ApplayCurvesLut(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    kivrel::Bitmap msk = Picture(1, format);
    std::vector<uint8_t> outLUT = Table(256, 0);
    auto result = Ops().ApplayCurvesLut(bmp, msk, outLUT.data(), 0, 0);
    hash.Add(result);
    hash.Add(bmp);
    hash.Add(msk);
    return hash.Value();
}

uint64_t Case_SpecificColorReplace(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().SpecificColorReplace(bmp, 235, 235, 235, 255, 40, 40);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ColorAnuReplace(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    auto result = Ops().ColorAnuReplace(bmpSrc, 120, 0, 0, 20, 20, 50, 230, 180, 150, 1);
    hash.Add(result);
    hash.Add(bmpSrc);
    return hash.Value();
}

uint64_t Case_ApplayRedEyeFilter(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    auto result = Ops().ApplayRedEyeFilter(bmpDes, 120, 150, 60);
    hash.Add(result);
    hash.Add(bmpDes);
    return hash.Value();
}

uint64_t Case_ApplayRedEyeFilterPPP2(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().ApplayRedEyeFilterPPP2(bmp, 10, 80, 40, 70.0f);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplayRedEyeFilterPPP2_Mak(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    kivrel::Bitmap outBmpMask = Picture(1, format);
    auto result = Ops().ApplayRedEyeFilterPPP2_Mak(bmp, outBmpMask, 10, 80, 40, 99.0f);
    hash.Add(result);
    hash.Add(bmp);
    hash.Add(outBmpMask);
    return hash.Value();
}

uint64_t Case_GetAutoWhiteBalancePointRef(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().GetAutoWhiteBalancePointRef(bmp, kivrel::Color::FromArgb(static_cast<int32_t>(0xFFFFFFFFu)));
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_MagicWandSelectBrightness(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    auto result = Ops().MagicWandSelectBrightness(bmpDes, bmpSrc, int16_t(11), int16_t(3), int16_t(120), int16_t(25), int16_t(70), int16_t(130), int16_t(220), int16_t(-1), int16_t(-1), int16_t(-1), int16_t(153), int16_t(-1), int16_t(0), int16_t(0));
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    return hash.Value();
}

uint64_t Case_MagicWandSelectBrightnessLMask(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    kivrel::Bitmap bmpLmsk = Picture(2, format);
    auto result = Ops().MagicWandSelectBrightnessLMask(bmpDes, bmpSrc, bmpLmsk, int16_t(11), int16_t(3), int16_t(120), int16_t(25), int16_t(70), int16_t(130), int16_t(220), int16_t(-1), int16_t(-1), int16_t(-1), int16_t(153), int16_t(-1), int16_t(0), int16_t(0));
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    hash.Add(bmpLmsk);
    return hash.Value();
}

uint64_t Case_MagicWandSelectBrightnessLMaskWithANDOP(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    kivrel::Bitmap bmpLmsk = Picture(2, format);
    auto result = Ops().MagicWandSelectBrightnessLMaskWithANDOP(bmpDes, bmpSrc, bmpLmsk, int16_t(11), int16_t(3), int16_t(120), int16_t(25), int16_t(70), int16_t(130), int16_t(220), int16_t(-1), int16_t(-1), int16_t(-1), int16_t(153), int16_t(-1), int16_t(0), int16_t(0));
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    hash.Add(bmpLmsk);
    return hash.Value();
}

uint64_t Case_MagicWandSelectBrightnessLMask_RelativeTol(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    kivrel::Bitmap bmpLmsk = Picture(2, format);
    auto result = Ops().MagicWandSelectBrightnessLMask_RelativeTol(bmpDes, bmpSrc, bmpLmsk, int16_t(11), int16_t(3), int16_t(120), int16_t(25), int16_t(70), int16_t(130), int16_t(220), int16_t(-1), int16_t(-1), int16_t(-1), int16_t(153), int16_t(-1), int16_t(0), int16_t(0));
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    hash.Add(bmpLmsk);
    return hash.Value();
}

uint64_t Case_MagicWandSelectBrightnessLMaskAll(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    kivrel::Bitmap bmpLmsk = Picture(2, format);
    auto result = Ops().MagicWandSelectBrightnessLMaskAll(bmpDes, bmpSrc, bmpLmsk, int16_t(11), int16_t(3), int16_t(120), int16_t(25), int16_t(70), int16_t(130), int16_t(220), int16_t(-1), int16_t(-1), int16_t(-1), int16_t(153), int16_t(-1), int16_t(0), int16_t(0));
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    hash.Add(bmpLmsk);
    return hash.Value();
}

uint64_t Case_MagicWandSelectBrightnessLMask_RelativeTol_RGB(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    kivrel::Bitmap bmpLmsk = Picture(2, format);
    auto result = Ops().MagicWandSelectBrightnessLMask_RelativeTol_RGB(bmpDes, bmpSrc, bmpLmsk, int16_t(11), int16_t(3), int16_t(30), int16_t(70), int16_t(130), int16_t(220), int16_t(0), int16_t(0));
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    hash.Add(bmpLmsk);
    return hash.Value();
}

uint64_t Case_MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    kivrel::Bitmap bmpLmsk = Picture(2, format);
    auto result = Ops().MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(bmpDes, bmpSrc, bmpLmsk, int16_t(11), int16_t(3), int16_t(30), int16_t(70), int16_t(130), int16_t(220), int16_t(0), int16_t(0));
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    hash.Add(bmpLmsk);
    return hash.Value();
}

uint64_t Case_MagicWandSelectBrightnessAll(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    auto result = Ops().MagicWandSelectBrightnessAll(bmpDes, bmpSrc, int16_t(11), int16_t(3), int16_t(120), int16_t(25), int16_t(70), int16_t(130), int16_t(220), int16_t(-1), int16_t(-1), int16_t(-1), int16_t(153), int16_t(-1), int16_t(0), int16_t(0));
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    return hash.Value();
}

uint64_t Case_SelectionDetect(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    kivrel::Bitmap bmpDes = Picture(1, format);
    auto result = Ops().SelectionDetect(bmpSrc, bmpDes, kivrel::Color::FromArgb(static_cast<int32_t>(0xFF000000u)), kivrel::Color::FromArgb(static_cast<int32_t>(0xFFFFFFFFu)), 0, 0, 0, 0, 0);
    hash.Add(result);
    hash.Add(bmpSrc);
    hash.Add(bmpDes);
    return hash.Value();
}

uint64_t Case_SelectionRectBoundDetect(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().SelectionRectBoundDetect(bmp);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_SelectionRectBoundDetect_OLD25072014(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    auto result = Ops().SelectionRectBoundDetect_OLD25072014(bmpSrc);
    hash.Add(result);
    hash.Add(bmpSrc);
    return hash.Value();
}

uint64_t Case_IsAreaActive(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    auto result = Ops().IsAreaActive(bmpSrc, 0, 0, 5, 4);
    hash.Add(result);
    hash.Add(bmpSrc);
    return hash.Value();
}

uint64_t Case_MagicDetect(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    int32_t x_1 = 2;
    int32_t y_1 = 3;
    auto result = Ops().MagicDetect(bmpSrc, &x_1, &y_1, 12, 50);
    hash.Add(result);
    hash.Add(bmpSrc);
    hash.Add(x_1);
    hash.Add(y_1);
    return hash.Value();
}

uint64_t Case_MagicDetect_3x3(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    int32_t x_1 = 2;
    int32_t y_1 = 3;
    auto result = Ops().MagicDetect_3x3(bmpSrc, &x_1, &y_1, 12, 50);
    hash.Add(result);
    hash.Add(bmpSrc);
    hash.Add(x_1);
    hash.Add(y_1);
    return hash.Value();
}

uint64_t Case_NegativeActiveMaskArea(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().NegativeActiveMaskArea(bmp, 0, uint8_t(128));
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplayMaskChannelAutoTH(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().ApplayMaskChannelAutoTH(bmp, 0);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplayMaskChannelCustomTH(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().ApplayMaskChannelCustomTH(bmp, 0, 180);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplayChannelCutDownTH(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().ApplayChannelCutDownTH(bmp, 0, 128);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplayChannelCutDownRange(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().ApplayChannelCutDownRange(bmp, 0, 64, 192);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApllyAntialiasToBlueChannelAll(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    auto result = Ops().ApllyAntialiasToBlueChannelAll(bmpSrc);
    hash.Add(result);
    hash.Add(bmpSrc);
    return hash.Value();
}

uint64_t Case_ApplyBitmapEdgesStretch(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().ApplyBitmapEdgesStretch(bmp, 24);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplyTmpAnuRlOpacity(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().ApplyTmpAnuRlOpacity(bmp, uint32_t(100));
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplyTmpAnuRlOpacityABS(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().ApplyTmpAnuRlOpacityABS(bmp, 100);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplyDynamicOpacity(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().ApplyDynamicOpacity(bmp, 40);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplyBrushDensity(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().ApplyBrushDensity(bmp, 128);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_ApplyEffectIntensity(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().ApplyEffectIntensity(bmp, 30);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_SetSrcBitmap_As_DesBitmap_AlphaChannel(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpDes = Picture(0, format);
    kivrel::Bitmap bmpSrc = Picture(1, format);
    auto result = Ops().SetSrcBitmap_As_DesBitmap_AlphaChannel(bmpDes, bmpSrc, 0, 0, 23, 17, 0, 0, 0);
    hash.Add(result);
    hash.Add(bmpDes);
    hash.Add(bmpSrc);
    return hash.Value();
}

uint64_t Case_FastRegularBlurImage(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().FastRegularBlurImage(bmp, 0, 0, 23, 17, 9);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_FastRegularBlurImage_2(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().FastRegularBlurImage(bmp, 0, 0, 23, 17, 9, 2);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_FastRegularBlurImage_02042015(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().FastRegularBlurImage_02042015(bmp, 0, 0, 23, 17, 9, 0);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_BlurImage(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().BlurImage(bmp, 0, 0, 23, 17, 5);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_FastEdgeDetectImage(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().FastEdgeDetectImage(bmp, 0, 0, 23, 17, 3, 0);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_FastEdgeDetectImage_2(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().FastEdgeDetectImage(bmp, 0, 0, 23, 17, 3, 0, 1);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_FastEdgeDetectImage_02042015(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().FastEdgeDetectImage_02042015(bmp, 0, 0, 23, 17, 3, 1, 1);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_FastEdgeDetectImage_Horizontal(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().FastEdgeDetectImage_Horizontal(bmp, 0, 0, 23, 17, 3, 0);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_FastSharpImage(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().FastSharpImage(bmp, 0, 0, 23, 17, 3, 9);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_AppalyFilter(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    kivrel::Bitmap bmpDes = Picture(1, format);
    std::vector<float> pMatrix = Floats(25, 0);
    auto result = Ops().AppalyFilter(bmpSrc, bmpDes, int16_t(5), int16_t(5), pMatrix.data(), 256.0f, 0.0f);
    hash.Add(result);
    hash.Add(bmpSrc);
    hash.Add(bmpDes);
    return hash.Value();
}

uint64_t Case_AppalyMedianFilter(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    kivrel::Bitmap bmpDes = Picture(1, format);
    auto result = Ops().AppalyMedianFilter(bmpSrc, bmpDes, int16_t(5), int16_t(5));
    hash.Add(result);
    hash.Add(bmpSrc);
    hash.Add(bmpDes);
    return hash.Value();
}

uint64_t Case_AppalyMedianFilterWithTH(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    kivrel::Bitmap bmpDes = Picture(1, format);
    auto result = Ops().AppalyMedianFilterWithTH(bmpSrc, bmpDes, int16_t(5), int16_t(5), 40, 40);
    hash.Add(result);
    hash.Add(bmpSrc);
    hash.Add(bmpDes);
    return hash.Value();
}

uint64_t Case_AppalyMedianFilterWithWieght(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    kivrel::Bitmap bmpDes = Picture(1, format);
    std::vector<float> pMatrix = Floats(25, 0);
    auto result = Ops().AppalyMedianFilterWithWieght(bmpSrc, bmpDes, int16_t(5), int16_t(5), pMatrix.data(), 1.0f, 0.0f);
    hash.Add(result);
    hash.Add(bmpSrc);
    hash.Add(bmpDes);
    return hash.Value();
}

uint64_t Case_AppalyMinimunFilterSlow(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    kivrel::Bitmap bmpDes = Picture(1, format);
    auto result = Ops().AppalyMinimunFilterSlow(bmpSrc, bmpDes, int16_t(5), int16_t(5));
    hash.Add(result);
    hash.Add(bmpSrc);
    hash.Add(bmpDes);
    return hash.Value();
}

uint64_t Case_AppalyMaximunFilterSlow(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    kivrel::Bitmap bmpDes = Picture(1, format);
    auto result = Ops().AppalyMaximunFilterSlow(bmpSrc, bmpDes, int16_t(5), int16_t(5));
    hash.Add(result);
    hash.Add(bmpSrc);
    hash.Add(bmpDes);
    return hash.Value();
}

uint64_t Case_AppalyMinimunFilter(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    kivrel::Bitmap bmpDes = Picture(1, format);
    auto result = Ops().AppalyMinimunFilter(bmpSrc, bmpDes, int16_t(5), int16_t(5));
    hash.Add(result);
    hash.Add(bmpSrc);
    hash.Add(bmpDes);
    return hash.Value();
}

uint64_t Case_AppalyMaximunFilter(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    kivrel::Bitmap bmpDes = Picture(1, format);
    auto result = Ops().AppalyMaximunFilter(bmpSrc, bmpDes, int16_t(5), int16_t(5));
    hash.Add(result);
    hash.Add(bmpSrc);
    hash.Add(bmpDes);
    return hash.Value();
}

uint64_t Case_GenerateBinaryNoise(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().GenerateBinaryNoise(bmp, 40);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_GenerateBinaryNoise_2(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().GenerateBinaryNoise(bmp, 1, 60);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_GenerateUniformNoise(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().GenerateUniformNoise(bmp, 120);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_GenerateUniformNoise_2(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().GenerateUniformNoise(bmp, 2, 160);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_GenerateEffectsMaskNoise(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().GenerateEffectsMaskNoise(bmp, 3000.0f);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_GenerateEffectsMaskNoise_2(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    auto result = Ops().GenerateEffectsMaskNoise(bmp, 0, 5000.0f);
    hash.Add(result);
    hash.Add(bmp);
    return hash.Value();
}

uint64_t Case_GenerateEffectsMaskNoise_3(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmp = Picture(0, format);
    kivrel::Bitmap RefMsk = Picture(1, format);
    auto result = Ops().GenerateEffectsMaskNoise(bmp, 1, 8000.0f, RefMsk, 128, 255);
    hash.Add(result);
    hash.Add(bmp);
    hash.Add(RefMsk);
    return hash.Value();
}

uint64_t Case_Matrix_FillDefualtTransform(kivrel::PixelFormat format) {
    CaseHash hash;
    std::vector<float> matXX = Floats(391, 0);
    std::vector<float> matYY = Floats(391, 1);
    auto result = Ops().Matrix_FillDefualtTransform(matXX.data(), matYY.data(), 23, 17);
    hash.Add(result);
    hash.Add(matXX);
    hash.Add(matYY);
    return hash.Value();
}

uint64_t Case_Matrix_RenderToOutputBMP(kivrel::PixelFormat format) {
    CaseHash hash;
    kivrel::Bitmap bmpSrc = Picture(0, format);
    kivrel::Bitmap bmpDes = Picture(1, format);
    std::vector<float> matXX = Floats(391, 0);
    std::vector<float> matYY = Floats(391, 1);
    auto result = Ops().Matrix_RenderToOutputBMP(bmpSrc, bmpDes, matXX.data(), matYY.data(), 23, 17, 1);
    hash.Add(result);
    hash.Add(bmpSrc);
    hash.Add(bmpDes);
    hash.Add(matXX);
    hash.Add(matYY);
    return hash.Value();
}

uint64_t Case_GetWaveValue(kivrel::PixelFormat format) {
    CaseHash hash;
    auto result = Ops().GetWaveValue(1, 25, 100, 1.0f, 10.0f);
    hash.Add(result);
    return hash.Value();
}

uint64_t Case_Matrix_AddSwirlTransform(kivrel::PixelFormat format) {
    CaseHash hash;
    std::vector<float> matXX = Floats(391, 0);
    std::vector<float> matYY = Floats(391, 1);
    auto result = Ops().Matrix_AddSwirlTransform(matXX.data(), matYY.data(), 23, 17, 23, 17, 90.0f, 0.0f, 0.0f, 1.4142135f, 0, 1);
    hash.Add(result);
    hash.Add(matXX);
    hash.Add(matYY);
    return hash.Value();
}

uint64_t Case_Matrix_AddSwirlWAVETransform(kivrel::PixelFormat format) {
    CaseHash hash;
    std::vector<float> matXX = Floats(391, 0);
    std::vector<float> matYY = Floats(391, 1);
    auto result = Ops().Matrix_AddSwirlWAVETransform(matXX.data(), matYY.data(), 23, 17, 23, 17, 20.0f, 0.0f, 0.0f, 1.4142135f, 0, 0, 6.0f, 150.0f, 1);
    hash.Add(result);
    hash.Add(matXX);
    hash.Add(matYY);
    return hash.Value();
}

uint64_t Case_Matrix_ShearXYTransform(kivrel::PixelFormat format) {
    CaseHash hash;
    std::vector<float> matXX = Floats(391, 0);
    std::vector<float> matYY = Floats(391, 1);
    auto result = Ops().Matrix_ShearXYTransform(matXX.data(), matYY.data(), 23, 17, 23, 17, 100.0f, 20.0f, 0.0f, 0, 2.0f, 3.0f, 0, 2.0f, 3.0f);
    hash.Add(result);
    hash.Add(matXX);
    hash.Add(matYY);
    return hash.Value();
}

uint64_t Case_Matrix_WaveFlagTransform(kivrel::PixelFormat format) {
    CaseHash hash;
    std::vector<float> matXX = Floats(391, 0);
    std::vector<float> matYY = Floats(391, 1);
    auto result = Ops().Matrix_WaveFlagTransform(matXX.data(), matYY.data(), 23, 17, 23, 17, 100.0f, 1, 2.0f, 3.0f, 1, 3.0f, 3.0f);
    hash.Add(result);
    hash.Add(matXX);
    hash.Add(matYY);
    return hash.Value();
}

uint64_t Case_Matrix_AddPerspectiveTransform(kivrel::PixelFormat format) {
    CaseHash hash;
    std::vector<float> matXX = Floats(391, 0);
    std::vector<float> matYY = Floats(391, 1);
    auto result = Ops().Matrix_AddPerspectiveTransform(matXX.data(), matYY.data(), 23, 17, 23, 17, 25.0f, 0.0f);
    hash.Add(result);
    hash.Add(matXX);
    hash.Add(matYY);
    return hash.Value();
}

uint64_t Case_Matrix_TransformLens(kivrel::PixelFormat format) {
    CaseHash hash;
    std::vector<float> matXX = Floats(391, 0);
    std::vector<float> matYY = Floats(391, 1);
    auto result = Ops().Matrix_TransformLens(matXX.data(), matYY.data(), 23, 17, 23, 17, 500.0f, 0.0f, 0.0f, 80.0f, 0);
    hash.Add(result);
    hash.Add(matXX);
    hash.Add(matYY);
    return hash.Value();
}

uint64_t Case_Matrix_TransformPinch(kivrel::PixelFormat format) {
    CaseHash hash;
    std::vector<float> matXX = Floats(391, 0);
    std::vector<float> matYY = Floats(391, 1);
    auto result = Ops().Matrix_TransformPinch(matXX.data(), matYY.data(), 23, 17, 23, 17, 600.0f, 0.0f, 0.0f, 90.0f);
    hash.Add(result);
    hash.Add(matXX);
    hash.Add(matYY);
    return hash.Value();
}

uint64_t Case_Matrix_TransformCelenderX(kivrel::PixelFormat format) {
    CaseHash hash;
    std::vector<float> matXX = Floats(391, 0);
    std::vector<float> matYY = Floats(391, 1);
    auto result = Ops().Matrix_TransformCelenderX(matXX.data(), matYY.data(), 23, 17, 23, 17, 600.0f, 0.0f, 90.0f);
    hash.Add(result);
    hash.Add(matXX);
    hash.Add(matYY);
    return hash.Value();
}

uint64_t Case_Matrix_TransformCelenderY(kivrel::PixelFormat format) {
    CaseHash hash;
    std::vector<float> matXX = Floats(391, 0);
    std::vector<float> matYY = Floats(391, 1);
    auto result = Ops().Matrix_TransformCelenderY(matXX.data(), matYY.data(), 23, 17, 23, 17, 600.0f, 0.0f, 90.0f);
    hash.Add(result);
    hash.Add(matXX);
    hash.Add(matYY);
    return hash.Value();
}

uint64_t Case_Matrix_TransformPolar(kivrel::PixelFormat format) {
    CaseHash hash;
    std::vector<float> matXX = Floats(391, 0);
    std::vector<float> matYY = Floats(391, 1);
    auto result = Ops().Matrix_TransformPolar(matXX.data(), matYY.data(), 23, 17, 23, 17);
    hash.Add(result);
    hash.Add(matXX);
    hash.Add(matYY);
    return hash.Value();
}

uint64_t Case_Matrix_TransformRandom(kivrel::PixelFormat format) {
    CaseHash hash;
    std::vector<float> matXX = Floats(391, 0);
    std::vector<float> matYY = Floats(391, 1);
    auto result = Ops().Matrix_TransformRandom(matXX.data(), matYY.data(), 23, 17, 23, 17, 8.0f, 8.0f, 100.0f);
    hash.Add(result);
    hash.Add(matXX);
    hash.Add(matYY);
    return hash.Value();
}

uint64_t Case_Matrix_TransformOffset(kivrel::PixelFormat format) {
    CaseHash hash;
    std::vector<float> matXX = Floats(391, 0);
    std::vector<float> matYY = Floats(391, 1);
    auto result = Ops().Matrix_TransformOffset(matXX.data(), matYY.data(), 23, 17, 23, 17, 25.0f, 10.0f, 100.0f);
    hash.Add(result);
    hash.Add(matXX);
    hash.Add(matYY);
    return hash.Value();
}

uint64_t Case_Matrix_TransformPROTOTYPE(kivrel::PixelFormat format) {
    CaseHash hash;
    std::vector<float> matXX = Floats(391, 0);
    std::vector<float> matYY = Floats(391, 1);
    auto result = Ops().Matrix_TransformPROTOTYPE(matXX.data(), matYY.data(), 23, 17, 23, 17, 50.0f);
    hash.Add(result);
    hash.Add(matXX);
    hash.Add(matYY);
    return hash.Value();
}

}  // namespace

int main() {
    struct Case { const char* id; uint64_t (*run)(kivrel::PixelFormat); };
    static const Case cases[] = {
        {"NegativeBitmap", Case_NegativeBitmap},
        {"NegativeBitmap:2", Case_NegativeBitmap_2},
        {"NegativeBitmapSlow", Case_NegativeBitmapSlow},
        {"NegativeBitmap_Area", Case_NegativeBitmap_Area},
        {"NegativeBitmapSlow_Area", Case_NegativeBitmapSlow_Area},
        {"GrayScale", Case_GrayScale},
        {"GrayScaleInverted", Case_GrayScaleInverted},
        {"RGBtoBGR", Case_RGBtoBGR},
        {"GetRGBChannel", Case_GetRGBChannel},
        {"ClearBitmap", Case_ClearBitmap},
        {"CopyBlueCHtoGreenAndRedCH", Case_CopyBlueCHtoGreenAndRedCH},
        {"ApplyBrightness", Case_ApplyBrightness},
        {"WriteArrayToThumbnail", Case_WriteArrayToThumbnail},
        {"TestGDIPlus1", Case_TestGDIPlus1},
        {"sum", Case_sum},
        {"ClassTarrowFunctions1.sum", Case_ClassTarrowFunctions1_sum},
        {"SoftAdd", Case_SoftAdd},
        {"ChangeBlendMode", Case_ChangeBlendMode},
        {"NegativeBlendMode", Case_NegativeBlendMode},
        {"ExceptionalBlendMode", Case_ExceptionalBlendMode},
        {"Combo1BlendMode", Case_Combo1BlendMode},
        {"Combo2BlendMode", Case_Combo2BlendMode},
        {"DivideBlendMode", Case_DivideBlendMode},
        {"ScreenBlendMode", Case_ScreenBlendMode},
        {"OverlayBlendMode", Case_OverlayBlendMode},
        {"DodgeBlendMode", Case_DodgeBlendMode},
        {"BurnBlendMode", Case_BurnBlendMode},
        {"HardLightBlendMode", Case_HardLightBlendMode},
        {"SoftLightBlendMode", Case_SoftLightBlendMode},
        {"KivAlphaMaskBlt24_WithZoom", Case_KivAlphaMaskBlt24_WithZoom},
        {"KivAlphaMaskBlt24_WithZoom:2", Case_KivAlphaMaskBlt24_WithZoom_2},
        {"KivAlphaMaskBlt24", Case_KivAlphaMaskBlt24},
        {"BitBltHighValueFast", Case_BitBltHighValueFast},
        {"BitBltLowValueFast", Case_BitBltLowValueFast},
        {"BitBltHighValue", Case_BitBltHighValue},
        {"BitBltLowValue", Case_BitBltLowValue},
        {"BitBltHighValueForChannel", Case_BitBltHighValueForChannel},
        {"BitBltLowValueForChannel", Case_BitBltLowValueForChannel},
        {"BitBltMultValueForChannel", Case_BitBltMultValueForChannel},
        {"BitBltBrushLockTarnausFlase", Case_BitBltBrushLockTarnausFlase},
        {"AddBitmaps", Case_AddBitmaps},
        {"SubBitmaps", Case_SubBitmaps},
        {"SubBitmapsWithTH", Case_SubBitmapsWithTH},
        {"SetTransparentAreasToBlack_ForTemplates", Case_SetTransparentAreasToBlack_ForTemplates},
        {"GetHSL", Case_GetHSL},
        {"GetHSL255", Case_GetHSL255},
        {"GetRGBfromHSL", Case_GetRGBfromHSL},
        {"GetRGBfromHSL255", Case_GetRGBfromHSL255},
        {"HuetoRGB", Case_HuetoRGB},
        {"GetHSLMap", Case_GetHSLMap},
        {"ApplayHSL", Case_ApplayHSL},
        {"ApplayHSL:2", Case_ApplayHSL_2},
        {"ApplayHSLabs", Case_ApplayHSLabs},
        {"ApplayHSLabs:2", Case_ApplayHSLabs_2},
        {"ApplayHSL_Prev", Case_ApplayHSL_Prev},
        {"PixelizeBitmapForPreview", Case_PixelizeBitmapForPreview},
        {"ApplayRgb3Lut", Case_ApplayRgb3Lut},
        {"ApplayRgb3Lut:2", Case_ApplayRgb3Lut_2},
        {"ApplayRgb3Lut_WithOldCallback", Case_ApplayRgb3Lut_WithOldCallback},
        {"ApplayCurvesLut", Case_ApplayCurvesLut},
        {"SpecificColorReplace", Case_SpecificColorReplace},
        {"ColorAnuReplace", Case_ColorAnuReplace},
        {"ApplayRedEyeFilter", Case_ApplayRedEyeFilter},
        {"ApplayRedEyeFilterPPP2", Case_ApplayRedEyeFilterPPP2},
        {"ApplayRedEyeFilterPPP2_Mak", Case_ApplayRedEyeFilterPPP2_Mak},
        {"GetAutoWhiteBalancePointRef", Case_GetAutoWhiteBalancePointRef},
        {"MagicWandSelectBrightness", Case_MagicWandSelectBrightness},
        {"MagicWandSelectBrightnessLMask", Case_MagicWandSelectBrightnessLMask},
        {"MagicWandSelectBrightnessLMaskWithANDOP", Case_MagicWandSelectBrightnessLMaskWithANDOP},
        {"MagicWandSelectBrightnessLMask_RelativeTol", Case_MagicWandSelectBrightnessLMask_RelativeTol},
        {"MagicWandSelectBrightnessLMaskAll", Case_MagicWandSelectBrightnessLMaskAll},
        {"MagicWandSelectBrightnessLMask_RelativeTol_RGB", Case_MagicWandSelectBrightnessLMask_RelativeTol_RGB},
        {"MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels", Case_MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels},
        {"MagicWandSelectBrightnessAll", Case_MagicWandSelectBrightnessAll},
        {"SelectionDetect", Case_SelectionDetect},
        {"SelectionRectBoundDetect", Case_SelectionRectBoundDetect},
        {"SelectionRectBoundDetect_OLD25072014", Case_SelectionRectBoundDetect_OLD25072014},
        {"IsAreaActive", Case_IsAreaActive},
        {"MagicDetect", Case_MagicDetect},
        {"MagicDetect_3x3", Case_MagicDetect_3x3},
        {"NegativeActiveMaskArea", Case_NegativeActiveMaskArea},
        {"ApplayMaskChannelAutoTH", Case_ApplayMaskChannelAutoTH},
        {"ApplayMaskChannelCustomTH", Case_ApplayMaskChannelCustomTH},
        {"ApplayChannelCutDownTH", Case_ApplayChannelCutDownTH},
        {"ApplayChannelCutDownRange", Case_ApplayChannelCutDownRange},
        {"ApllyAntialiasToBlueChannelAll", Case_ApllyAntialiasToBlueChannelAll},
        {"ApplyBitmapEdgesStretch", Case_ApplyBitmapEdgesStretch},
        {"ApplyTmpAnuRlOpacity", Case_ApplyTmpAnuRlOpacity},
        {"ApplyTmpAnuRlOpacityABS", Case_ApplyTmpAnuRlOpacityABS},
        {"ApplyDynamicOpacity", Case_ApplyDynamicOpacity},
        {"ApplyBrushDensity", Case_ApplyBrushDensity},
        {"ApplyEffectIntensity", Case_ApplyEffectIntensity},
        {"SetSrcBitmap_As_DesBitmap_AlphaChannel", Case_SetSrcBitmap_As_DesBitmap_AlphaChannel},
        {"FastRegularBlurImage", Case_FastRegularBlurImage},
        {"FastRegularBlurImage:2", Case_FastRegularBlurImage_2},
        {"FastRegularBlurImage_02042015", Case_FastRegularBlurImage_02042015},
        {"BlurImage", Case_BlurImage},
        {"FastEdgeDetectImage", Case_FastEdgeDetectImage},
        {"FastEdgeDetectImage:2", Case_FastEdgeDetectImage_2},
        {"FastEdgeDetectImage_02042015", Case_FastEdgeDetectImage_02042015},
        {"FastEdgeDetectImage_Horizontal", Case_FastEdgeDetectImage_Horizontal},
        {"FastSharpImage", Case_FastSharpImage},
        {"AppalyFilter", Case_AppalyFilter},
        {"AppalyMedianFilter", Case_AppalyMedianFilter},
        {"AppalyMedianFilterWithTH", Case_AppalyMedianFilterWithTH},
        {"AppalyMedianFilterWithWieght", Case_AppalyMedianFilterWithWieght},
        {"AppalyMinimunFilterSlow", Case_AppalyMinimunFilterSlow},
        {"AppalyMaximunFilterSlow", Case_AppalyMaximunFilterSlow},
        {"AppalyMinimunFilter", Case_AppalyMinimunFilter},
        {"AppalyMaximunFilter", Case_AppalyMaximunFilter},
        {"GenerateBinaryNoise", Case_GenerateBinaryNoise},
        {"GenerateBinaryNoise:2", Case_GenerateBinaryNoise_2},
        {"GenerateUniformNoise", Case_GenerateUniformNoise},
        {"GenerateUniformNoise:2", Case_GenerateUniformNoise_2},
        {"GenerateEffectsMaskNoise", Case_GenerateEffectsMaskNoise},
        {"GenerateEffectsMaskNoise:2", Case_GenerateEffectsMaskNoise_2},
        {"GenerateEffectsMaskNoise:3", Case_GenerateEffectsMaskNoise_3},
        {"Matrix_FillDefualtTransform", Case_Matrix_FillDefualtTransform},
        {"Matrix_RenderToOutputBMP", Case_Matrix_RenderToOutputBMP},
        {"GetWaveValue", Case_GetWaveValue},
        {"Matrix_AddSwirlTransform", Case_Matrix_AddSwirlTransform},
        {"Matrix_AddSwirlWAVETransform", Case_Matrix_AddSwirlWAVETransform},
        {"Matrix_ShearXYTransform", Case_Matrix_ShearXYTransform},
        {"Matrix_WaveFlagTransform", Case_Matrix_WaveFlagTransform},
        {"Matrix_AddPerspectiveTransform", Case_Matrix_AddPerspectiveTransform},
        {"Matrix_TransformLens", Case_Matrix_TransformLens},
        {"Matrix_TransformPinch", Case_Matrix_TransformPinch},
        {"Matrix_TransformCelenderX", Case_Matrix_TransformCelenderX},
        {"Matrix_TransformCelenderY", Case_Matrix_TransformCelenderY},
        {"Matrix_TransformPolar", Case_Matrix_TransformPolar},
        {"Matrix_TransformRandom", Case_Matrix_TransformRandom},
        {"Matrix_TransformOffset", Case_Matrix_TransformOffset},
        {"Matrix_TransformPROTOTYPE", Case_Matrix_TransformPROTOTYPE},
    };
    return RunAll(cases);
}
