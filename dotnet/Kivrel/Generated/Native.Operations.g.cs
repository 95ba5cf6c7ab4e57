// Written by dotnet/generate.py from the operation table: do not edit.
#nullable enable
using System.Runtime.InteropServices;

namespace Kivrel;

internal static unsafe partial class Native
{
    [LibraryImport(Library)]
    internal static partial void kivrel_seed_random(uint seed);

    [LibraryImport(Library)]
    internal static partial void kivrel_set_thread_count(int n);

    [LibraryImport(Library)]
    internal static partial int kivrel_get_thread_count();

    [LibraryImport(Library)]
    internal static partial byte* kivrel_simd_target();

    [LibraryImport(Library)]
    internal static partial int kivrel_NegativeBitmap(BitmapHandle bmp, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_NegativeBitmap_2(BitmapHandle bmp, int RGBChannel, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_NegativeBitmapSlow(BitmapHandle bmp, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_NegativeBitmap_Area(BitmapHandle bmp, int x, int y, int wi, int he, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_NegativeBitmapSlow_Area(BitmapHandle bmp, int x, int y, int wi, int he, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GrayScale(BitmapHandle bmp, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GrayScaleInverted(BitmapHandle bmp, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_RGBtoBGR(BitmapHandle bmp, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GetRGBChannel(BitmapHandle bmp, int RGBChannel, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ClearBitmap(BitmapHandle bmp, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_CopyBlueCHtoGreenAndRedCH(BitmapHandle bmp, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplyBrightness(BitmapHandle bmp, int Level, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_WriteArrayToThumbnail(BitmapHandle bmp, byte* PrjThumbArr, nuint PrjThumbArr_count, int wi, int he, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_TestGDIPlus1(BitmapHandle bmp, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_sum(int a, int b, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ClassTarrowFunctions1_sum(int a, int b, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_SoftAdd(byte clr1, byte clr2, byte* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ChangeBlendMode(byte clr1, byte clr2, byte* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_NegativeBlendMode(byte clr1, byte clr2, byte* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ExceptionalBlendMode(byte clr1, byte clr2, byte* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Combo1BlendMode(byte clr1, byte clr2, byte* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Combo2BlendMode(byte clr1, byte clr2, byte* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_DivideBlendMode(byte clr1, byte clr2, byte* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ScreenBlendMode(byte clr1, byte clr2, byte* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_OverlayBlendMode(byte clr1, byte clr2, byte* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_DodgeBlendMode(byte clr1, byte clr2, byte* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_BurnBlendMode(byte clr1, byte clr2, byte* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_HardLightBlendMode(byte clr1, byte clr2, byte* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_SoftLightBlendMode(byte clr1, byte clr2, byte* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_KivAlphaMaskBlt24_WithZoom(BitmapHandle bmpDes, BitmapHandle bmpSrc, BitmapHandle bmpSpr, BitmapHandle bmpMsk, short x, short y, short wid, short hgt, short sx, short sy, short mx, short my, int bmode, int abszoom, int viewmsk, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_KivAlphaMaskBlt24_WithZoom_2(BitmapHandle bmpDes, BitmapHandle bmpSrc, BitmapHandle bmpSpr, BitmapHandle bmpMsk, short x, short y, short wid, short hgt, short sx, short sy, short mx, short my, int bmode, int abszoom, int viewmsk, int opacity, int highlight_mode, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_KivAlphaMaskBlt24(BitmapHandle bmpDes, BitmapHandle bmpSrc, BitmapHandle bmpSpr, BitmapHandle bmpMsk, short x, short y, short wid, short hgt, short sx, short sy, short mx, short my, int bmode, int abszoom, int viewmsk, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_BitBltHighValueFast(BitmapHandle bmpDes, BitmapHandle bmpSrc, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_BitBltLowValueFast(BitmapHandle bmpDes, BitmapHandle bmpSrc, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_BitBltHighValue(BitmapHandle bmpDes, BitmapHandle bmpSrc, short x, short y, short wid, short hgt, short sx, short sy, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_BitBltLowValue(BitmapHandle bmpDes, BitmapHandle bmpSrc, short x, short y, short wid, short hgt, short sx, short sy, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_BitBltHighValueForChannel(BitmapHandle bmpDes, BitmapHandle bmpSrc, short x, short y, short wid, short hgt, short sx, short sy, short Channel, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_BitBltLowValueForChannel(BitmapHandle bmpDes, BitmapHandle bmpSrc, short x, short y, short wid, short hgt, short sx, short sy, short Channel, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_BitBltMultValueForChannel(BitmapHandle bmpDes, BitmapHandle bmpSrc, short x, short y, short wid, short hgt, short sx, short sy, short Channel, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_BitBltBrushLockTarnausFlase(BitmapHandle bmpDes, BitmapHandle bmpSrc, short x, short y, short wid, short hgt, short sx, short sy, BitmapHandle bmpDesPic, BitmapHandle bmpBrsFil, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_AddBitmaps(BitmapHandle bmp, BitmapHandle bmp2, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_SubBitmaps(BitmapHandle bmp, BitmapHandle bmp2, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_SubBitmapsWithTH(BitmapHandle bmp, BitmapHandle bmp2, int TH, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_SetTransparentAreasToBlack_ForTemplates(BitmapHandle bmp, BitmapHandle msk, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GetHSL(int R, int G, int B, float* H, float* S, float* L, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GetHSL255(int R, int G, int B, float* H, float* S, float* L, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GetRGBfromHSL(float H, float S, float L, int* r1, int* g1, int* b1, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GetRGBfromHSL255(float H, float S, float L, int* r1, int* g1, int* b1, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_HuetoRGB(int mag1, int mag2, float Hue, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GetHSLMap(BitmapHandle bmp, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayHSL(BitmapHandle bmpSrc, int phue, int psat, int plum, delegate* unmanaged<void*, int, int> FProg, void* FProg_user, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayHSL_2(BitmapHandle bmp, int phue, int psat, int plum, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayHSLabs(BitmapHandle bmpSrc, int phue, int psat, int plum, delegate* unmanaged<void*, int, int> FProg, void* FProg_user, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayHSLabs_2(BitmapHandle bmp, int phue, int psat, int plum, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayHSL_Prev(BitmapHandle bmpSrc, int phue, int psat, int plum, int abs_zoom, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_PixelizeBitmapForPreview(BitmapHandle bmp, int win_size, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayRgb3Lut(BitmapHandle bmp, byte* pRlut, nuint pRlut_count, byte* pGlut, nuint pGlut_count, byte* pBlut, nuint pBlut_count, delegate* unmanaged<void*, int, int> FProg, void* FProg_user, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayRgb3Lut_2(BitmapHandle bmp, byte* pRlut, nuint pRlut_count, byte* pGlut, nuint pGlut_count, byte* pBlut, nuint pBlut_count, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayRgb3Lut_WithOldCallback(BitmapHandle bmp, byte* pRlut, nuint pRlut_count, byte* pGlut, nuint pGlut_count, byte* pBlut, nuint pBlut_count, delegate* unmanaged<void*, int, int> LpProgress, void* LpProgress_user, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayCurvesLut(BitmapHandle bmp, BitmapHandle msk, byte* outLUT, nuint outLUT_count, int InputChannel, int OutputChannel, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_SpecificColorReplace(BitmapHandle bmp, int srcR, int srcG, int srcB, int desR, int desG, int desB, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ColorAnuReplace(BitmapHandle bmpSrc, int phue, int psat, int plum, int pstarthueval, int ptol, int pedge, int pr, int pg, int pb, int hsltype, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayRedEyeFilter(BitmapHandle bmpDes, int rrdc, int rth, int gth, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayRedEyeFilterPPP2(BitmapHandle bmp, int RedHueTH, int SatTH, int LumTH, float Reduction, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayRedEyeFilterPPP2_Mak(BitmapHandle bmp, BitmapHandle outBmpMask, int RedHueTH, int SatTH, int LumTH, float Reduction, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GetAutoWhiteBalancePointRef(BitmapHandle bmp, uint Clr, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_MagicWandSelectBrightness(BitmapHandle bmpDes, BitmapHandle bmpSrc, short x, short y, short startval, short tol, short startvalr, short startvalg, short startvalb, short rtol, short gtol, short btol, short startvalhue, short huetol, short offx, short offy, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_MagicWandSelectBrightnessLMask(BitmapHandle bmpDes, BitmapHandle bmpSrc, BitmapHandle bmpLmsk, short x, short y, short startval, short tol, short startvalr, short startvalg, short startvalb, short rtol, short gtol, short btol, short startvalhue, short huetol, short offx, short offy, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_MagicWandSelectBrightnessLMaskWithANDOP(BitmapHandle bmpDes, BitmapHandle bmpSrc, BitmapHandle bmpLmsk, short x, short y, short startval, short tol, short startvalr, short startvalg, short startvalb, short rtol, short gtol, short btol, short startvalhue, short huetol, short offx, short offy, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_MagicWandSelectBrightnessLMask_RelativeTol(BitmapHandle bmpDes, BitmapHandle bmpSrc, BitmapHandle bmpLmsk, short x, short y, short startval, short tol, short startvalr, short startvalg, short startvalb, short rtol, short gtol, short btol, short startvalhue, short huetol, short offx, short offy, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_MagicWandSelectBrightnessLMaskAll(BitmapHandle bmpDes, BitmapHandle bmpSrc, BitmapHandle bmpLmsk, short x, short y, short startval, short tol, short startvalr, short startvalg, short startvalb, short rtol, short gtol, short btol, short startvalhue, short huetol, short offx, short offy, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_MagicWandSelectBrightnessLMask_RelativeTol_RGB(BitmapHandle bmpDes, BitmapHandle bmpSrc, BitmapHandle bmpLmsk, short x, short y, short tol, short startvalr, short startvalg, short startvalb, short offx, short offy, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(BitmapHandle bmpDes, BitmapHandle bmpSrc, BitmapHandle bmpLmsk, short x, short y, short tol, short startvalr, short startvalg, short startvalb, short offx, short offy, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_MagicWandSelectBrightnessAll(BitmapHandle bmpDes, BitmapHandle bmpSrc, short x, short y, short startval, short tol, short startvalr, short startvalg, short startvalb, short rtol, short gtol, short btol, short startvalhue, short huetol, short offx, short offy, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_SelectionDetect(BitmapHandle bmpSrc, BitmapHandle bmpDes, uint clr1, uint clr2, int clrcycledef, int rdir, int ldir, int udir, int ddir, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_SelectionRectBoundDetect(BitmapHandle bmp, NativeRectangle* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_SelectionRectBoundDetect_OLD25072014(BitmapHandle bmpSrc, NativeRectangle* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_IsAreaActive(BitmapHandle bmpSrc, int x1, int y1, int x2, int y2, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_MagicDetect(BitmapHandle bmpSrc, int* x_1, int* y_1, int winsize, int MinTH, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_MagicDetect_3x3(BitmapHandle bmpSrc, int* x_1, int* y_1, int winsize, int MinTH, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_NegativeActiveMaskArea(BitmapHandle bmp, int RGBChannel, byte Treshold, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayMaskChannelAutoTH(BitmapHandle bmp, int RGBChannel, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayMaskChannelCustomTH(BitmapHandle bmp, int RGBChannel, int THValue, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayChannelCutDownTH(BitmapHandle bmp, int RGBChannel, int Th, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplayChannelCutDownRange(BitmapHandle bmp, int RGBChannel, int LowTh, int HighTh, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApllyAntialiasToBlueChannelAll(BitmapHandle bmpSrc, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplyBitmapEdgesStretch(BitmapHandle bmp, int EdgesStretchVal, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplyTmpAnuRlOpacity(BitmapHandle bmp, uint op, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplyTmpAnuRlOpacityABS(BitmapHandle bmp, int op, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplyDynamicOpacity(BitmapHandle bmp, int op, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplyBrushDensity(BitmapHandle bmp, int dis, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_ApplyEffectIntensity(BitmapHandle bmp, int Intensity, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_SetSrcBitmap_As_DesBitmap_AlphaChannel(BitmapHandle bmpDes, BitmapHandle bmpSrc, int x, int y, int wid, int hgt, int sx, int sy, int RGBChannel, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_FastRegularBlurImage(BitmapHandle bmp, int xin, int yin, int wi, int he, int filter_size, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_FastRegularBlurImage_2(BitmapHandle bmp, int xin, int yin, int wi, int he, int filter_size, int RGBChannel, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_FastRegularBlurImage_02042015(BitmapHandle bmp, int xin, int yin, int wi, int he, int filter_size, int RGBChannel, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_BlurImage(BitmapHandle bmp, int xin, int yin, int wi, int he, int filter_size, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_FastEdgeDetectImage(BitmapHandle bmp, int xin, int yin, int wi, int he, int filter_size, int in_line_countor, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_FastEdgeDetectImage_2(BitmapHandle bmp, int xin, int yin, int wi, int he, int filter_size, int in_line_countor, int RGBChannel, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_FastEdgeDetectImage_02042015(BitmapHandle bmp, int xin, int yin, int wi, int he, int filter_size, int in_line_countor, int RGBChannel, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_FastEdgeDetectImage_Horizontal(BitmapHandle bmp, int xin, int yin, int wi, int he, int filter_size, int in_line_countor, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_FastSharpImage(BitmapHandle bmp, int xin, int yin, int wi, int he, int filter_size, int SharpLevel, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_AppalyFilter(BitmapHandle bmpSrc, BitmapHandle bmpDes, short fw, short fh, float* pMatrix, nuint pMatrix_count, float k, float bias, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_AppalyMedianFilter(BitmapHandle bmpSrc, BitmapHandle bmpDes, short fw, short fh, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_AppalyMedianFilterWithTH(BitmapHandle bmpSrc, BitmapHandle bmpDes, short fw, short fh, int LowTH, int HighTH, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_AppalyMedianFilterWithWieght(BitmapHandle bmpSrc, BitmapHandle bmpDes, short fw, short fh, float* pMatrix, nuint pMatrix_count, float k, float bias, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_AppalyMinimunFilterSlow(BitmapHandle bmpSrc, BitmapHandle bmpDes, short fw, short fh, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_AppalyMaximunFilterSlow(BitmapHandle bmpSrc, BitmapHandle bmpDes, short fw, short fh, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_AppalyMinimunFilter(BitmapHandle bmpSrc, BitmapHandle bmpDes, short fw, short fh, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_AppalyMaximunFilter(BitmapHandle bmpSrc, BitmapHandle bmpDes, short fw, short fh, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GenerateBinaryNoise(BitmapHandle bmp, int level, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GenerateBinaryNoise_2(BitmapHandle bmp, int RGBChannel, int level, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GenerateUniformNoise(BitmapHandle bmp, int level, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GenerateUniformNoise_2(BitmapHandle bmp, int RGBChannel, int level, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GenerateEffectsMaskNoise(BitmapHandle bmp, float level, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GenerateEffectsMaskNoise_2(BitmapHandle bmp, int RGBChannel, float level, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GenerateEffectsMaskNoise_3(BitmapHandle bmp, int RGBChannel, float level, BitmapHandle RefMsk, int LowRefMskTh, int HighRefMskTh, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Matrix_FillDefualtTransform(float* matXX, nuint matXX_count, float* matYY, nuint matYY_count, int MatW, int MatH, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Matrix_RenderToOutputBMP(BitmapHandle bmpSrc, BitmapHandle bmpDes, float* matXX, nuint matXX_count, float* matYY, nuint matYY_count, int MatW, int MatH, int HighQuality, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_GetWaveValue(int WaveMode, int CurXPoint, int TotalWavesLen, float TotalWavesCycle, float WaveAmplitude, float* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_findmax(int a, int b, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Matrix_AddSwirlTransform(float* matXX, nuint matXX_count, float* matYY, nuint matYY_count, int MatW, int MatH, int SrcW, int SrcH, float EffectAngle, float OffX, float OffY, float ResizeFactor, int RotateMode, int HighQuality, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Matrix_AddSwirlWAVETransform(float* matXX, nuint matXX_count, float* matYY, nuint matYY_count, int MatW, int MatH, int SrcW, int SrcH, float EffectAngle, float OffX, float OffY, float ResizeFactor, int RotateMode, int TransformMode, float WaveFreq, float WaveAmplitude, int HighQuality, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Matrix_ShearXYTransform(float* matXX, nuint matXX_count, float* matYY, nuint matYY_count, int MatW, int MatH, int SrcW, int SrcH, float ResizeFactor, float ShearXLevel, float ShearYLevel, int WaveModeX, float WavesFreqX, float WaveAmplitudeX, int WaveModeY, float WavesFreqY, float WaveAmplitudeY, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Matrix_WaveFlagTransform(float* matXX, nuint matXX_count, float* matYY, nuint matYY_count, int MatW, int MatH, int SrcW, int SrcH, float ResizeFactor, int WaveModeX, float WavesFreqX, float WaveAmplitudeX, int WaveModeY, float WavesFreqY, float WaveAmplitudeY, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Matrix_AddPerspectiveTransform(float* matXX, nuint matXX_count, float* matYY, nuint matYY_count, int MatW, int MatH, int SrcW, int SrcH, float XPrespective, float YPrespective, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Matrix_TransformLens(float* matXX, nuint matXX_count, float* matYY, nuint matYY_count, int MatW, int MatH, int SrcW, int SrcH, float Level, float OffX, float OffY, float RadiusPre, int BgMode, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Matrix_TransformPinch(float* matXX, nuint matXX_count, float* matYY, nuint matYY_count, int MatW, int MatH, int SrcW, int SrcH, float Level, float OffX, float OffY, float RadiusPre, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Matrix_TransformCelenderX(float* matXX, nuint matXX_count, float* matYY, nuint matYY_count, int MatW, int MatH, int SrcW, int SrcH, float Level, float OffX, float RadiusPre, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Matrix_TransformCelenderY(float* matXX, nuint matXX_count, float* matYY, nuint matYY_count, int MatW, int MatH, int SrcW, int SrcH, float Level, float OffY, float RadiusPre, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Matrix_TransformPolar(float* matXX, nuint matXX_count, float* matYY, nuint matYY_count, int MatW, int MatH, int SrcW, int SrcH, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Matrix_TransformRandom(float* matXX, nuint matXX_count, float* matYY, nuint matYY_count, int MatW, int MatH, int SrcW, int SrcH, float xLevel, float yLevel, float ResizeFactor, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Matrix_TransformOffset(float* matXX, nuint matXX_count, float* matYY, nuint matYY_count, int MatW, int MatH, int SrcW, int SrcH, float xOffPre, float yOffPre, float ResizeFactor, int* result);

    [LibraryImport(Library)]
    internal static partial int kivrel_Matrix_TransformPROTOTYPE(float* matXX, nuint matXX_count, float* matYY, nuint matYY_count, int MatW, int MatH, int SrcW, int SrcH, float ResizeFactor, int* result);
}
