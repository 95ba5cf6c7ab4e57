// Written by dotnet/generate.py from the operation table: do not edit.
#nullable enable
using System;
using System.Collections.Generic;

namespace Kivrel.Tests;

internal static unsafe partial class SameBytesCases
{
    private static ulong Case_NegativeBitmap(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.NegativeBitmap(bmp);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_NegativeBitmap_2(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.NegativeBitmap(bmp, 2);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_NegativeBitmapSlow(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.NegativeBitmapSlow(bmp);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_NegativeBitmap_Area(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.NegativeBitmap_Area(bmp, 5, 4, 11, 8);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_NegativeBitmapSlow_Area(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.NegativeBitmapSlow_Area(bmp, 0, 0, 11, 17);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_GrayScale(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.GrayScale(bmp);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_GrayScaleInverted(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.GrayScaleInverted(bmp);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_RGBtoBGR(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.RGBtoBGR(bmp);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_GetRGBChannel(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.GetRGBChannel(bmp, 1);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ClearBitmap(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.ClearBitmap(bmp);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_CopyBlueCHtoGreenAndRedCH(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.CopyBlueCHtoGreenAndRedCH(bmp);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplyBrightness(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.ApplyBrightness(bmp, 40);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_WriteArrayToThumbnail(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        byte[] PrjThumbArr = Table(1173, 0);
        var result = Ops.WriteArrayToThumbnail(bmp, PrjThumbArr, 23, 17);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_TestGDIPlus1(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.TestGDIPlus1(bmp);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_sum(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.sum(2, 3);
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_ClassTarrowFunctions1_sum(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = new ClassTarrowFunctions1().sum(2, 3);
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_SoftAdd(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.SoftAdd((byte)(200), (byte)(100));
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_ChangeBlendMode(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.ChangeBlendMode((byte)(200), (byte)(100));
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_NegativeBlendMode(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.NegativeBlendMode((byte)(200), (byte)(100));
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_ExceptionalBlendMode(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.ExceptionalBlendMode((byte)(200), (byte)(100));
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_Combo1BlendMode(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.Combo1BlendMode((byte)(200), (byte)(100));
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_Combo2BlendMode(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.Combo2BlendMode((byte)(200), (byte)(100));
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_DivideBlendMode(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.DivideBlendMode((byte)(200), (byte)(100));
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_ScreenBlendMode(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.ScreenBlendMode((byte)(200), (byte)(100));
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_OverlayBlendMode(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.OverlayBlendMode((byte)(200), (byte)(100));
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_DodgeBlendMode(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.DodgeBlendMode((byte)(200), (byte)(100));
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_BurnBlendMode(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.BurnBlendMode((byte)(200), (byte)(100));
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_HardLightBlendMode(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.HardLightBlendMode((byte)(200), (byte)(100));
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_SoftLightBlendMode(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.SoftLightBlendMode((byte)(200), (byte)(100));
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_KivAlphaMaskBlt24_WithZoom(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        using Bitmap bmpSpr = Picture(2, format);
        using Bitmap bmpMsk = Picture(3, format);
        var result = Ops.KivAlphaMaskBlt24_WithZoom(bmpDes, bmpSrc, bmpSpr, bmpMsk, (short)(0), (short)(0), (short)(23), (short)(16), (short)(0), (short)(0), (short)(0), (short)(0), 0, 1, 0);
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        hash.Add(bmpSpr);
        hash.Add(bmpMsk);
        return hash.Value;
    }

    private static ulong Case_KivAlphaMaskBlt24_WithZoom_2(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        using Bitmap bmpSpr = Picture(2, format);
        using Bitmap bmpMsk = Picture(3, format);
        var result = Ops.KivAlphaMaskBlt24_WithZoom(bmpDes, bmpSrc, bmpSpr, bmpMsk, (short)(0), (short)(0), (short)(23), (short)(16), (short)(0), (short)(0), (short)(0), (short)(0), 0, 1, 0, 255, 0);
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        hash.Add(bmpSpr);
        hash.Add(bmpMsk);
        return hash.Value;
    }

    private static ulong Case_KivAlphaMaskBlt24(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        using Bitmap bmpSpr = Picture(2, format);
        using Bitmap bmpMsk = Picture(3, format);
        var result = Ops.KivAlphaMaskBlt24(bmpDes, bmpSrc, bmpSpr, bmpMsk, (short)(0), (short)(0), (short)(23), (short)(16), (short)(0), (short)(0), (short)(0), (short)(0), 0, 1, 0);
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        hash.Add(bmpSpr);
        hash.Add(bmpMsk);
        return hash.Value;
    }

    private static ulong Case_BitBltHighValueFast(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        var result = Ops.BitBltHighValueFast(bmpDes, bmpSrc);
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        return hash.Value;
    }

    private static ulong Case_BitBltLowValueFast(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        var result = Ops.BitBltLowValueFast(bmpDes, bmpSrc);
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        return hash.Value;
    }

    private static ulong Case_BitBltHighValue(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        var result = Ops.BitBltHighValue(bmpDes, bmpSrc, (short)(2), (short)(2), (short)(17), (short)(12), (short)(2), (short)(2));
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        return hash.Value;
    }

    private static ulong Case_BitBltLowValue(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        var result = Ops.BitBltLowValue(bmpDes, bmpSrc, (short)(2), (short)(2), (short)(17), (short)(12), (short)(2), (short)(2));
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        return hash.Value;
    }

    private static ulong Case_BitBltHighValueForChannel(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        var result = Ops.BitBltHighValueForChannel(bmpDes, bmpSrc, (short)(2), (short)(2), (short)(17), (short)(12), (short)(2), (short)(2), (short)(2));
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        return hash.Value;
    }

    private static ulong Case_BitBltLowValueForChannel(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        var result = Ops.BitBltLowValueForChannel(bmpDes, bmpSrc, (short)(2), (short)(2), (short)(17), (short)(12), (short)(2), (short)(2), (short)(2));
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        return hash.Value;
    }

    private static ulong Case_BitBltMultValueForChannel(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        var result = Ops.BitBltMultValueForChannel(bmpDes, bmpSrc, (short)(2), (short)(2), (short)(17), (short)(12), (short)(2), (short)(2), (short)(2));
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        return hash.Value;
    }

    private static ulong Case_BitBltBrushLockTarnausFlase(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        using Bitmap bmpDesPic = Picture(2, format);
        using Bitmap bmpBrsFil = Picture(3, format);
        var result = Ops.BitBltBrushLockTarnausFlase(bmpDes, bmpSrc, (short)(2), (short)(2), (short)(17), (short)(12), (short)(2), (short)(2), bmpDesPic, bmpBrsFil);
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        hash.Add(bmpDesPic);
        hash.Add(bmpBrsFil);
        return hash.Value;
    }

    private static ulong Case_AddBitmaps(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        using Bitmap bmp2 = Picture(1, format);
        var result = Ops.AddBitmaps(bmp, bmp2);
        hash.Add(result);
        hash.Add(bmp);
        hash.Add(bmp2);
        return hash.Value;
    }

    private static ulong Case_SubBitmaps(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        using Bitmap bmp2 = Picture(1, format);
        var result = Ops.SubBitmaps(bmp, bmp2);
        hash.Add(result);
        hash.Add(bmp);
        hash.Add(bmp2);
        return hash.Value;
    }

    private static ulong Case_SubBitmapsWithTH(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        using Bitmap bmp2 = Picture(1, format);
        var result = Ops.SubBitmapsWithTH(bmp, bmp2, 128);
        hash.Add(result);
        hash.Add(bmp);
        hash.Add(bmp2);
        return hash.Value;
    }

    private static ulong Case_SetTransparentAreasToBlack_ForTemplates(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        using Bitmap msk = Picture(1, format);
        var result = Ops.SetTransparentAreasToBlack_ForTemplates(bmp, msk);
        hash.Add(result);
        hash.Add(bmp);
        hash.Add(msk);
        return hash.Value;
    }

    private static ulong Case_GetHSL(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.GetHSL(200, 100, 50, out float H, out float S, out float L);
        hash.Add(result);
        hash.Add(H);
        hash.Add(S);
        hash.Add(L);
        return hash.Value;
    }

    private static ulong Case_GetHSL255(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.GetHSL255(200, 100, 50, out float H, out float S, out float L);
        hash.Add(result);
        hash.Add(H);
        hash.Add(S);
        hash.Add(L);
        return hash.Value;
    }

    private static ulong Case_GetRGBfromHSL(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.GetRGBfromHSL(20.0f, 60.0f, 49.0f, out int r1, out int g1, out int b1);
        hash.Add(result);
        hash.Add(r1);
        hash.Add(g1);
        hash.Add(b1);
        return hash.Value;
    }

    private static ulong Case_GetRGBfromHSL255(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.GetRGBfromHSL255(14.0f, 153.0f, 125.0f, out int r1, out int g1, out int b1);
        hash.Add(result);
        hash.Add(r1);
        hash.Add(g1);
        hash.Add(b1);
        return hash.Value;
    }

    private static ulong Case_HuetoRGB(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.HuetoRGB(50, 200, 40.0f);
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_GetHSLMap(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.GetHSLMap(bmp);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplayHSL(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        var FProg = new List<int>();
        var result = Ops.ApplayHSL(bmpSrc, 0, 50, 0, pre => { FProg.Add(pre); return 0; });
        hash.Add(result);
        hash.Add(bmpSrc);
        hash.Add(FProg);
        return hash.Value;
    }

    private static ulong Case_ApplayHSL_2(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.ApplayHSL(bmp, 0, -60, 0);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplayHSLabs(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        var FProg = new List<int>();
        var result = Ops.ApplayHSLabs(bmpSrc, 90, 0, 0, pre => { FProg.Add(pre); return 0; });
        hash.Add(result);
        hash.Add(bmpSrc);
        hash.Add(FProg);
        return hash.Value;
    }

    private static ulong Case_ApplayHSLabs_2(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.ApplayHSLabs(bmp, 0, 0, 40);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplayHSL_Prev(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        var result = Ops.ApplayHSL_Prev(bmpSrc, 0, 60, 0, -4);
        hash.Add(result);
        hash.Add(bmpSrc);
        return hash.Value;
    }

    private static ulong Case_PixelizeBitmapForPreview(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.PixelizeBitmapForPreview(bmp, 8);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplayRgb3Lut(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        byte[] pRlut = Table(256, 0);
        byte[] pGlut = Table(256, 1);
        byte[] pBlut = Table(256, 2);
        var FProg = new List<int>();
        var result = Ops.ApplayRgb3Lut(bmp, pRlut, pGlut, pBlut, pre => { FProg.Add(pre); return 0; });
        hash.Add(result);
        hash.Add(bmp);
        hash.Add(FProg);
        return hash.Value;
    }

    private static ulong Case_ApplayRgb3Lut_2(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        byte[] pRlut = Table(256, 0);
        byte[] pGlut = Table(256, 1);
        byte[] pBlut = Table(256, 2);
        var result = Ops.ApplayRgb3Lut(bmp, pRlut, pGlut, pBlut);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplayRgb3Lut_WithOldCallback(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        byte[] pRlut = Table(256, 0);
        byte[] pGlut = Table(256, 1);
        byte[] pBlut = Table(256, 2);
        OldProgress.Clear();
        delegate* unmanaged<int, int> LpProgress = &RecordOld;
        var result = Ops.ApplayRgb3Lut_WithOldCallback(bmp, pRlut, pGlut, pBlut, ref LpProgress);
        hash.Add(result);
        hash.Add(bmp);
        hash.Add(OldProgress);
        return hash.Value;
    }

    private static ulong Case_ApplayCurvesLut(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        using Bitmap msk = Picture(1, format);
        byte[] outLUT = Table(256, 0);
        var result = Ops.ApplayCurvesLut(bmp, msk, outLUT, 0, 0);
        hash.Add(result);
        hash.Add(bmp);
        hash.Add(msk);
        return hash.Value;
    }

    private static ulong Case_SpecificColorReplace(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.SpecificColorReplace(bmp, 235, 235, 235, 255, 40, 40);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ColorAnuReplace(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        var result = Ops.ColorAnuReplace(bmpSrc, 120, 0, 0, 20, 20, 50, 230, 180, 150, 1);
        hash.Add(result);
        hash.Add(bmpSrc);
        return hash.Value;
    }

    private static ulong Case_ApplayRedEyeFilter(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        var result = Ops.ApplayRedEyeFilter(bmpDes, 120, 150, 60);
        hash.Add(result);
        hash.Add(bmpDes);
        return hash.Value;
    }

    private static ulong Case_ApplayRedEyeFilterPPP2(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.ApplayRedEyeFilterPPP2(bmp, 10, 80, 40, 70.0f);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplayRedEyeFilterPPP2_Mak(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        using Bitmap outBmpMask = Picture(1, format);
        var result = Ops.ApplayRedEyeFilterPPP2_Mak(bmp, outBmpMask, 10, 80, 40, 99.0f);
        hash.Add(result);
        hash.Add(bmp);
        hash.Add(outBmpMask);
        return hash.Value;
    }

    private static ulong Case_GetAutoWhiteBalancePointRef(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.GetAutoWhiteBalancePointRef(bmp, Color.FromArgb(unchecked((int)0xFFFFFFFF)));
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_MagicWandSelectBrightness(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        var result = Ops.MagicWandSelectBrightness(bmpDes, bmpSrc, (short)(11), (short)(3), (short)(120), (short)(25), (short)(70), (short)(130), (short)(220), (short)(-1), (short)(-1), (short)(-1), (short)(153), (short)(-1), (short)(0), (short)(0));
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        return hash.Value;
    }

    private static ulong Case_MagicWandSelectBrightnessLMask(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        using Bitmap bmpLmsk = Picture(2, format);
        var result = Ops.MagicWandSelectBrightnessLMask(bmpDes, bmpSrc, bmpLmsk, (short)(11), (short)(3), (short)(120), (short)(25), (short)(70), (short)(130), (short)(220), (short)(-1), (short)(-1), (short)(-1), (short)(153), (short)(-1), (short)(0), (short)(0));
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        hash.Add(bmpLmsk);
        return hash.Value;
    }

    private static ulong Case_MagicWandSelectBrightnessLMaskWithANDOP(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        using Bitmap bmpLmsk = Picture(2, format);
        var result = Ops.MagicWandSelectBrightnessLMaskWithANDOP(bmpDes, bmpSrc, bmpLmsk, (short)(11), (short)(3), (short)(120), (short)(25), (short)(70), (short)(130), (short)(220), (short)(-1), (short)(-1), (short)(-1), (short)(153), (short)(-1), (short)(0), (short)(0));
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        hash.Add(bmpLmsk);
        return hash.Value;
    }

    private static ulong Case_MagicWandSelectBrightnessLMask_RelativeTol(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        using Bitmap bmpLmsk = Picture(2, format);
        var result = Ops.MagicWandSelectBrightnessLMask_RelativeTol(bmpDes, bmpSrc, bmpLmsk, (short)(11), (short)(3), (short)(120), (short)(25), (short)(70), (short)(130), (short)(220), (short)(-1), (short)(-1), (short)(-1), (short)(153), (short)(-1), (short)(0), (short)(0));
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        hash.Add(bmpLmsk);
        return hash.Value;
    }

    private static ulong Case_MagicWandSelectBrightnessLMaskAll(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        using Bitmap bmpLmsk = Picture(2, format);
        var result = Ops.MagicWandSelectBrightnessLMaskAll(bmpDes, bmpSrc, bmpLmsk, (short)(11), (short)(3), (short)(120), (short)(25), (short)(70), (short)(130), (short)(220), (short)(-1), (short)(-1), (short)(-1), (short)(153), (short)(-1), (short)(0), (short)(0));
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        hash.Add(bmpLmsk);
        return hash.Value;
    }

    private static ulong Case_MagicWandSelectBrightnessLMask_RelativeTol_RGB(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        using Bitmap bmpLmsk = Picture(2, format);
        var result = Ops.MagicWandSelectBrightnessLMask_RelativeTol_RGB(bmpDes, bmpSrc, bmpLmsk, (short)(11), (short)(3), (short)(30), (short)(70), (short)(130), (short)(220), (short)(0), (short)(0));
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        hash.Add(bmpLmsk);
        return hash.Value;
    }

    private static ulong Case_MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        using Bitmap bmpLmsk = Picture(2, format);
        var result = Ops.MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(bmpDes, bmpSrc, bmpLmsk, (short)(11), (short)(3), (short)(30), (short)(70), (short)(130), (short)(220), (short)(0), (short)(0));
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        hash.Add(bmpLmsk);
        return hash.Value;
    }

    private static ulong Case_MagicWandSelectBrightnessAll(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        var result = Ops.MagicWandSelectBrightnessAll(bmpDes, bmpSrc, (short)(11), (short)(3), (short)(120), (short)(25), (short)(70), (short)(130), (short)(220), (short)(-1), (short)(-1), (short)(-1), (short)(153), (short)(-1), (short)(0), (short)(0));
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        return hash.Value;
    }

    private static ulong Case_SelectionDetect(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        using Bitmap bmpDes = Picture(1, format);
        var result = Ops.SelectionDetect(bmpSrc, bmpDes, Color.FromArgb(unchecked((int)0xFF000000)), Color.FromArgb(unchecked((int)0xFFFFFFFF)), 0, 0, 0, 0, 0);
        hash.Add(result);
        hash.Add(bmpSrc);
        hash.Add(bmpDes);
        return hash.Value;
    }

    private static ulong Case_SelectionRectBoundDetect(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.SelectionRectBoundDetect(bmp);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_SelectionRectBoundDetect_OLD25072014(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        var result = Ops.SelectionRectBoundDetect_OLD25072014(bmpSrc);
        hash.Add(result);
        hash.Add(bmpSrc);
        return hash.Value;
    }

    private static ulong Case_IsAreaActive(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        var result = Ops.IsAreaActive(bmpSrc, 0, 0, 5, 4);
        hash.Add(result);
        hash.Add(bmpSrc);
        return hash.Value;
    }

    private static ulong Case_MagicDetect(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        int x_1 = 2;
        int y_1 = 3;
        var result = Ops.MagicDetect(bmpSrc, ref x_1, ref y_1, 12, 50);
        hash.Add(result);
        hash.Add(bmpSrc);
        hash.Add(x_1);
        hash.Add(y_1);
        return hash.Value;
    }

    private static ulong Case_MagicDetect_3x3(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        int x_1 = 2;
        int y_1 = 3;
        var result = Ops.MagicDetect_3x3(bmpSrc, ref x_1, ref y_1, 12, 50);
        hash.Add(result);
        hash.Add(bmpSrc);
        hash.Add(x_1);
        hash.Add(y_1);
        return hash.Value;
    }

    private static ulong Case_NegativeActiveMaskArea(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.NegativeActiveMaskArea(bmp, 0, (byte)(128));
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplayMaskChannelAutoTH(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.ApplayMaskChannelAutoTH(bmp, 0);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplayMaskChannelCustomTH(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.ApplayMaskChannelCustomTH(bmp, 0, 180);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplayChannelCutDownTH(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.ApplayChannelCutDownTH(bmp, 0, 128);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplayChannelCutDownRange(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.ApplayChannelCutDownRange(bmp, 0, 64, 192);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApllyAntialiasToBlueChannelAll(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        var result = Ops.ApllyAntialiasToBlueChannelAll(bmpSrc);
        hash.Add(result);
        hash.Add(bmpSrc);
        return hash.Value;
    }

    private static ulong Case_ApplyBitmapEdgesStretch(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.ApplyBitmapEdgesStretch(bmp, 24);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplyTmpAnuRlOpacity(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.ApplyTmpAnuRlOpacity(bmp, (uint)(100));
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplyTmpAnuRlOpacityABS(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.ApplyTmpAnuRlOpacityABS(bmp, 100);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplyDynamicOpacity(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.ApplyDynamicOpacity(bmp, 40);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplyBrushDensity(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.ApplyBrushDensity(bmp, 128);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_ApplyEffectIntensity(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.ApplyEffectIntensity(bmp, 30);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_SetSrcBitmap_As_DesBitmap_AlphaChannel(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpDes = Picture(0, format);
        using Bitmap bmpSrc = Picture(1, format);
        var result = Ops.SetSrcBitmap_As_DesBitmap_AlphaChannel(bmpDes, bmpSrc, 0, 0, 23, 17, 0, 0, 0);
        hash.Add(result);
        hash.Add(bmpDes);
        hash.Add(bmpSrc);
        return hash.Value;
    }

    private static ulong Case_FastRegularBlurImage(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.FastRegularBlurImage(bmp, 0, 0, 23, 17, 9);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_FastRegularBlurImage_2(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.FastRegularBlurImage(bmp, 0, 0, 23, 17, 9, 2);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_FastRegularBlurImage_02042015(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.FastRegularBlurImage_02042015(bmp, 0, 0, 23, 17, 9, 0);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_BlurImage(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.BlurImage(bmp, 0, 0, 23, 17, 5);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_FastEdgeDetectImage(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.FastEdgeDetectImage(bmp, 0, 0, 23, 17, 3, 0);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_FastEdgeDetectImage_2(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.FastEdgeDetectImage(bmp, 0, 0, 23, 17, 3, 0, 1);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_FastEdgeDetectImage_02042015(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.FastEdgeDetectImage_02042015(bmp, 0, 0, 23, 17, 3, 1, 1);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_FastEdgeDetectImage_Horizontal(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.FastEdgeDetectImage_Horizontal(bmp, 0, 0, 23, 17, 3, 0);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_FastSharpImage(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.FastSharpImage(bmp, 0, 0, 23, 17, 3, 9);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_AppalyFilter(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        using Bitmap bmpDes = Picture(1, format);
        float[] pMatrix = Floats(25, 0);
        var result = Ops.AppalyFilter(bmpSrc, bmpDes, (short)(5), (short)(5), pMatrix, 256.0f, 0.0f);
        hash.Add(result);
        hash.Add(bmpSrc);
        hash.Add(bmpDes);
        return hash.Value;
    }

    private static ulong Case_AppalyMedianFilter(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        using Bitmap bmpDes = Picture(1, format);
        var result = Ops.AppalyMedianFilter(bmpSrc, bmpDes, (short)(5), (short)(5));
        hash.Add(result);
        hash.Add(bmpSrc);
        hash.Add(bmpDes);
        return hash.Value;
    }

    private static ulong Case_AppalyMedianFilterWithTH(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        using Bitmap bmpDes = Picture(1, format);
        var result = Ops.AppalyMedianFilterWithTH(bmpSrc, bmpDes, (short)(5), (short)(5), 40, 40);
        hash.Add(result);
        hash.Add(bmpSrc);
        hash.Add(bmpDes);
        return hash.Value;
    }

    private static ulong Case_AppalyMedianFilterWithWieght(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        using Bitmap bmpDes = Picture(1, format);
        float[] pMatrix = Floats(25, 0);
        var result = Ops.AppalyMedianFilterWithWieght(bmpSrc, bmpDes, (short)(5), (short)(5), pMatrix, 1.0f, 0.0f);
        hash.Add(result);
        hash.Add(bmpSrc);
        hash.Add(bmpDes);
        return hash.Value;
    }

    private static ulong Case_AppalyMinimunFilterSlow(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        using Bitmap bmpDes = Picture(1, format);
        var result = Ops.AppalyMinimunFilterSlow(bmpSrc, bmpDes, (short)(5), (short)(5));
        hash.Add(result);
        hash.Add(bmpSrc);
        hash.Add(bmpDes);
        return hash.Value;
    }

    private static ulong Case_AppalyMaximunFilterSlow(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        using Bitmap bmpDes = Picture(1, format);
        var result = Ops.AppalyMaximunFilterSlow(bmpSrc, bmpDes, (short)(5), (short)(5));
        hash.Add(result);
        hash.Add(bmpSrc);
        hash.Add(bmpDes);
        return hash.Value;
    }

    private static ulong Case_AppalyMinimunFilter(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        using Bitmap bmpDes = Picture(1, format);
        var result = Ops.AppalyMinimunFilter(bmpSrc, bmpDes, (short)(5), (short)(5));
        hash.Add(result);
        hash.Add(bmpSrc);
        hash.Add(bmpDes);
        return hash.Value;
    }

    private static ulong Case_AppalyMaximunFilter(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        using Bitmap bmpDes = Picture(1, format);
        var result = Ops.AppalyMaximunFilter(bmpSrc, bmpDes, (short)(5), (short)(5));
        hash.Add(result);
        hash.Add(bmpSrc);
        hash.Add(bmpDes);
        return hash.Value;
    }

    private static ulong Case_GenerateBinaryNoise(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.GenerateBinaryNoise(bmp, 40);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_GenerateBinaryNoise_2(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.GenerateBinaryNoise(bmp, 1, 60);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_GenerateUniformNoise(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.GenerateUniformNoise(bmp, 120);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_GenerateUniformNoise_2(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.GenerateUniformNoise(bmp, 2, 160);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_GenerateEffectsMaskNoise(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.GenerateEffectsMaskNoise(bmp, 3000.0f);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_GenerateEffectsMaskNoise_2(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        var result = Ops.GenerateEffectsMaskNoise(bmp, 0, 5000.0f);
        hash.Add(result);
        hash.Add(bmp);
        return hash.Value;
    }

    private static ulong Case_GenerateEffectsMaskNoise_3(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmp = Picture(0, format);
        using Bitmap RefMsk = Picture(1, format);
        var result = Ops.GenerateEffectsMaskNoise(bmp, 1, 8000.0f, RefMsk, 128, 255);
        hash.Add(result);
        hash.Add(bmp);
        hash.Add(RefMsk);
        return hash.Value;
    }

    private static ulong Case_Matrix_FillDefualtTransform(PixelFormat format)
    {
        var hash = new CaseHash();
        float[] matXX = Floats(391, 0);
        float[] matYY = Floats(391, 1);
        var result = Ops.Matrix_FillDefualtTransform(matXX, matYY, 23, 17);
        hash.Add(result);
        hash.Add(matXX);
        hash.Add(matYY);
        return hash.Value;
    }

    private static ulong Case_Matrix_RenderToOutputBMP(PixelFormat format)
    {
        var hash = new CaseHash();
        using Bitmap bmpSrc = Picture(0, format);
        using Bitmap bmpDes = Picture(1, format);
        float[] matXX = Floats(391, 0);
        float[] matYY = Floats(391, 1);
        var result = Ops.Matrix_RenderToOutputBMP(bmpSrc, bmpDes, matXX, matYY, 23, 17, 1);
        hash.Add(result);
        hash.Add(bmpSrc);
        hash.Add(bmpDes);
        hash.Add(matXX);
        hash.Add(matYY);
        return hash.Value;
    }

    private static ulong Case_GetWaveValue(PixelFormat format)
    {
        var hash = new CaseHash();
        var result = Ops.GetWaveValue(1, 25, 100, 1.0f, 10.0f);
        hash.Add(result);
        return hash.Value;
    }

    private static ulong Case_Matrix_AddSwirlTransform(PixelFormat format)
    {
        var hash = new CaseHash();
        float[] matXX = Floats(391, 0);
        float[] matYY = Floats(391, 1);
        var result = Ops.Matrix_AddSwirlTransform(matXX, matYY, 23, 17, 23, 17, 90.0f, 0.0f, 0.0f, 1.4142135f, 0, 1);
        hash.Add(result);
        hash.Add(matXX);
        hash.Add(matYY);
        return hash.Value;
    }

    private static ulong Case_Matrix_AddSwirlWAVETransform(PixelFormat format)
    {
        var hash = new CaseHash();
        float[] matXX = Floats(391, 0);
        float[] matYY = Floats(391, 1);
        var result = Ops.Matrix_AddSwirlWAVETransform(matXX, matYY, 23, 17, 23, 17, 20.0f, 0.0f, 0.0f, 1.4142135f, 0, 0, 6.0f, 150.0f, 1);
        hash.Add(result);
        hash.Add(matXX);
        hash.Add(matYY);
        return hash.Value;
    }

    private static ulong Case_Matrix_ShearXYTransform(PixelFormat format)
    {
        var hash = new CaseHash();
        float[] matXX = Floats(391, 0);
        float[] matYY = Floats(391, 1);
        var result = Ops.Matrix_ShearXYTransform(matXX, matYY, 23, 17, 23, 17, 100.0f, 20.0f, 0.0f, 0, 2.0f, 3.0f, 0, 2.0f, 3.0f);
        hash.Add(result);
        hash.Add(matXX);
        hash.Add(matYY);
        return hash.Value;
    }

    private static ulong Case_Matrix_WaveFlagTransform(PixelFormat format)
    {
        var hash = new CaseHash();
        float[] matXX = Floats(391, 0);
        float[] matYY = Floats(391, 1);
        var result = Ops.Matrix_WaveFlagTransform(matXX, matYY, 23, 17, 23, 17, 100.0f, 1, 2.0f, 3.0f, 1, 3.0f, 3.0f);
        hash.Add(result);
        hash.Add(matXX);
        hash.Add(matYY);
        return hash.Value;
    }

    private static ulong Case_Matrix_AddPerspectiveTransform(PixelFormat format)
    {
        var hash = new CaseHash();
        float[] matXX = Floats(391, 0);
        float[] matYY = Floats(391, 1);
        var result = Ops.Matrix_AddPerspectiveTransform(matXX, matYY, 23, 17, 23, 17, 25.0f, 0.0f);
        hash.Add(result);
        hash.Add(matXX);
        hash.Add(matYY);
        return hash.Value;
    }

    private static ulong Case_Matrix_TransformLens(PixelFormat format)
    {
        var hash = new CaseHash();
        float[] matXX = Floats(391, 0);
        float[] matYY = Floats(391, 1);
        var result = Ops.Matrix_TransformLens(matXX, matYY, 23, 17, 23, 17, 500.0f, 0.0f, 0.0f, 80.0f, 0);
        hash.Add(result);
        hash.Add(matXX);
        hash.Add(matYY);
        return hash.Value;
    }

    private static ulong Case_Matrix_TransformPinch(PixelFormat format)
    {
        var hash = new CaseHash();
        float[] matXX = Floats(391, 0);
        float[] matYY = Floats(391, 1);
        var result = Ops.Matrix_TransformPinch(matXX, matYY, 23, 17, 23, 17, 600.0f, 0.0f, 0.0f, 90.0f);
        hash.Add(result);
        hash.Add(matXX);
        hash.Add(matYY);
        return hash.Value;
    }

    private static ulong Case_Matrix_TransformCelenderX(PixelFormat format)
    {
        var hash = new CaseHash();
        float[] matXX = Floats(391, 0);
        float[] matYY = Floats(391, 1);
        var result = Ops.Matrix_TransformCelenderX(matXX, matYY, 23, 17, 23, 17, 600.0f, 0.0f, 90.0f);
        hash.Add(result);
        hash.Add(matXX);
        hash.Add(matYY);
        return hash.Value;
    }

    private static ulong Case_Matrix_TransformCelenderY(PixelFormat format)
    {
        var hash = new CaseHash();
        float[] matXX = Floats(391, 0);
        float[] matYY = Floats(391, 1);
        var result = Ops.Matrix_TransformCelenderY(matXX, matYY, 23, 17, 23, 17, 600.0f, 0.0f, 90.0f);
        hash.Add(result);
        hash.Add(matXX);
        hash.Add(matYY);
        return hash.Value;
    }

    private static ulong Case_Matrix_TransformPolar(PixelFormat format)
    {
        var hash = new CaseHash();
        float[] matXX = Floats(391, 0);
        float[] matYY = Floats(391, 1);
        var result = Ops.Matrix_TransformPolar(matXX, matYY, 23, 17, 23, 17);
        hash.Add(result);
        hash.Add(matXX);
        hash.Add(matYY);
        return hash.Value;
    }

    private static ulong Case_Matrix_TransformRandom(PixelFormat format)
    {
        var hash = new CaseHash();
        float[] matXX = Floats(391, 0);
        float[] matYY = Floats(391, 1);
        var result = Ops.Matrix_TransformRandom(matXX, matYY, 23, 17, 23, 17, 8.0f, 8.0f, 100.0f);
        hash.Add(result);
        hash.Add(matXX);
        hash.Add(matYY);
        return hash.Value;
    }

    private static ulong Case_Matrix_TransformOffset(PixelFormat format)
    {
        var hash = new CaseHash();
        float[] matXX = Floats(391, 0);
        float[] matYY = Floats(391, 1);
        var result = Ops.Matrix_TransformOffset(matXX, matYY, 23, 17, 23, 17, 25.0f, 10.0f, 100.0f);
        hash.Add(result);
        hash.Add(matXX);
        hash.Add(matYY);
        return hash.Value;
    }

    private static ulong Case_Matrix_TransformPROTOTYPE(PixelFormat format)
    {
        var hash = new CaseHash();
        float[] matXX = Floats(391, 0);
        float[] matYY = Floats(391, 1);
        var result = Ops.Matrix_TransformPROTOTYPE(matXX, matYY, 23, 17, 23, 17, 50.0f);
        hash.Add(result);
        hash.Add(matXX);
        hash.Add(matYY);
        return hash.Value;
    }

    internal static readonly (string Id, Func<PixelFormat, ulong> Run)[] All =
    [
        ("NegativeBitmap", Case_NegativeBitmap),
        ("NegativeBitmap:2", Case_NegativeBitmap_2),
        ("NegativeBitmapSlow", Case_NegativeBitmapSlow),
        ("NegativeBitmap_Area", Case_NegativeBitmap_Area),
        ("NegativeBitmapSlow_Area", Case_NegativeBitmapSlow_Area),
        ("GrayScale", Case_GrayScale),
        ("GrayScaleInverted", Case_GrayScaleInverted),
        ("RGBtoBGR", Case_RGBtoBGR),
        ("GetRGBChannel", Case_GetRGBChannel),
        ("ClearBitmap", Case_ClearBitmap),
        ("CopyBlueCHtoGreenAndRedCH", Case_CopyBlueCHtoGreenAndRedCH),
        ("ApplyBrightness", Case_ApplyBrightness),
        ("WriteArrayToThumbnail", Case_WriteArrayToThumbnail),
        ("TestGDIPlus1", Case_TestGDIPlus1),
        ("sum", Case_sum),
        ("ClassTarrowFunctions1.sum", Case_ClassTarrowFunctions1_sum),
        ("SoftAdd", Case_SoftAdd),
        ("ChangeBlendMode", Case_ChangeBlendMode),
        ("NegativeBlendMode", Case_NegativeBlendMode),
        ("ExceptionalBlendMode", Case_ExceptionalBlendMode),
        ("Combo1BlendMode", Case_Combo1BlendMode),
        ("Combo2BlendMode", Case_Combo2BlendMode),
        ("DivideBlendMode", Case_DivideBlendMode),
        ("ScreenBlendMode", Case_ScreenBlendMode),
        ("OverlayBlendMode", Case_OverlayBlendMode),
        ("DodgeBlendMode", Case_DodgeBlendMode),
        ("BurnBlendMode", Case_BurnBlendMode),
        ("HardLightBlendMode", Case_HardLightBlendMode),
        ("SoftLightBlendMode", Case_SoftLightBlendMode),
        ("KivAlphaMaskBlt24_WithZoom", Case_KivAlphaMaskBlt24_WithZoom),
        ("KivAlphaMaskBlt24_WithZoom:2", Case_KivAlphaMaskBlt24_WithZoom_2),
        ("KivAlphaMaskBlt24", Case_KivAlphaMaskBlt24),
        ("BitBltHighValueFast", Case_BitBltHighValueFast),
        ("BitBltLowValueFast", Case_BitBltLowValueFast),
        ("BitBltHighValue", Case_BitBltHighValue),
        ("BitBltLowValue", Case_BitBltLowValue),
        ("BitBltHighValueForChannel", Case_BitBltHighValueForChannel),
        ("BitBltLowValueForChannel", Case_BitBltLowValueForChannel),
        ("BitBltMultValueForChannel", Case_BitBltMultValueForChannel),
        ("BitBltBrushLockTarnausFlase", Case_BitBltBrushLockTarnausFlase),
        ("AddBitmaps", Case_AddBitmaps),
        ("SubBitmaps", Case_SubBitmaps),
        ("SubBitmapsWithTH", Case_SubBitmapsWithTH),
        ("SetTransparentAreasToBlack_ForTemplates", Case_SetTransparentAreasToBlack_ForTemplates),
        ("GetHSL", Case_GetHSL),
        ("GetHSL255", Case_GetHSL255),
        ("GetRGBfromHSL", Case_GetRGBfromHSL),
        ("GetRGBfromHSL255", Case_GetRGBfromHSL255),
        ("HuetoRGB", Case_HuetoRGB),
        ("GetHSLMap", Case_GetHSLMap),
        ("ApplayHSL", Case_ApplayHSL),
        ("ApplayHSL:2", Case_ApplayHSL_2),
        ("ApplayHSLabs", Case_ApplayHSLabs),
        ("ApplayHSLabs:2", Case_ApplayHSLabs_2),
        ("ApplayHSL_Prev", Case_ApplayHSL_Prev),
        ("PixelizeBitmapForPreview", Case_PixelizeBitmapForPreview),
        ("ApplayRgb3Lut", Case_ApplayRgb3Lut),
        ("ApplayRgb3Lut:2", Case_ApplayRgb3Lut_2),
        ("ApplayRgb3Lut_WithOldCallback", Case_ApplayRgb3Lut_WithOldCallback),
        ("ApplayCurvesLut", Case_ApplayCurvesLut),
        ("SpecificColorReplace", Case_SpecificColorReplace),
        ("ColorAnuReplace", Case_ColorAnuReplace),
        ("ApplayRedEyeFilter", Case_ApplayRedEyeFilter),
        ("ApplayRedEyeFilterPPP2", Case_ApplayRedEyeFilterPPP2),
        ("ApplayRedEyeFilterPPP2_Mak", Case_ApplayRedEyeFilterPPP2_Mak),
        ("GetAutoWhiteBalancePointRef", Case_GetAutoWhiteBalancePointRef),
        ("MagicWandSelectBrightness", Case_MagicWandSelectBrightness),
        ("MagicWandSelectBrightnessLMask", Case_MagicWandSelectBrightnessLMask),
        ("MagicWandSelectBrightnessLMaskWithANDOP", Case_MagicWandSelectBrightnessLMaskWithANDOP),
        ("MagicWandSelectBrightnessLMask_RelativeTol", Case_MagicWandSelectBrightnessLMask_RelativeTol),
        ("MagicWandSelectBrightnessLMaskAll", Case_MagicWandSelectBrightnessLMaskAll),
        ("MagicWandSelectBrightnessLMask_RelativeTol_RGB", Case_MagicWandSelectBrightnessLMask_RelativeTol_RGB),
        ("MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels", Case_MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels),
        ("MagicWandSelectBrightnessAll", Case_MagicWandSelectBrightnessAll),
        ("SelectionDetect", Case_SelectionDetect),
        ("SelectionRectBoundDetect", Case_SelectionRectBoundDetect),
        ("SelectionRectBoundDetect_OLD25072014", Case_SelectionRectBoundDetect_OLD25072014),
        ("IsAreaActive", Case_IsAreaActive),
        ("MagicDetect", Case_MagicDetect),
        ("MagicDetect_3x3", Case_MagicDetect_3x3),
        ("NegativeActiveMaskArea", Case_NegativeActiveMaskArea),
        ("ApplayMaskChannelAutoTH", Case_ApplayMaskChannelAutoTH),
        ("ApplayMaskChannelCustomTH", Case_ApplayMaskChannelCustomTH),
        ("ApplayChannelCutDownTH", Case_ApplayChannelCutDownTH),
        ("ApplayChannelCutDownRange", Case_ApplayChannelCutDownRange),
        ("ApllyAntialiasToBlueChannelAll", Case_ApllyAntialiasToBlueChannelAll),
        ("ApplyBitmapEdgesStretch", Case_ApplyBitmapEdgesStretch),
        ("ApplyTmpAnuRlOpacity", Case_ApplyTmpAnuRlOpacity),
        ("ApplyTmpAnuRlOpacityABS", Case_ApplyTmpAnuRlOpacityABS),
        ("ApplyDynamicOpacity", Case_ApplyDynamicOpacity),
        ("ApplyBrushDensity", Case_ApplyBrushDensity),
        ("ApplyEffectIntensity", Case_ApplyEffectIntensity),
        ("SetSrcBitmap_As_DesBitmap_AlphaChannel", Case_SetSrcBitmap_As_DesBitmap_AlphaChannel),
        ("FastRegularBlurImage", Case_FastRegularBlurImage),
        ("FastRegularBlurImage:2", Case_FastRegularBlurImage_2),
        ("FastRegularBlurImage_02042015", Case_FastRegularBlurImage_02042015),
        ("BlurImage", Case_BlurImage),
        ("FastEdgeDetectImage", Case_FastEdgeDetectImage),
        ("FastEdgeDetectImage:2", Case_FastEdgeDetectImage_2),
        ("FastEdgeDetectImage_02042015", Case_FastEdgeDetectImage_02042015),
        ("FastEdgeDetectImage_Horizontal", Case_FastEdgeDetectImage_Horizontal),
        ("FastSharpImage", Case_FastSharpImage),
        ("AppalyFilter", Case_AppalyFilter),
        ("AppalyMedianFilter", Case_AppalyMedianFilter),
        ("AppalyMedianFilterWithTH", Case_AppalyMedianFilterWithTH),
        ("AppalyMedianFilterWithWieght", Case_AppalyMedianFilterWithWieght),
        ("AppalyMinimunFilterSlow", Case_AppalyMinimunFilterSlow),
        ("AppalyMaximunFilterSlow", Case_AppalyMaximunFilterSlow),
        ("AppalyMinimunFilter", Case_AppalyMinimunFilter),
        ("AppalyMaximunFilter", Case_AppalyMaximunFilter),
        ("GenerateBinaryNoise", Case_GenerateBinaryNoise),
        ("GenerateBinaryNoise:2", Case_GenerateBinaryNoise_2),
        ("GenerateUniformNoise", Case_GenerateUniformNoise),
        ("GenerateUniformNoise:2", Case_GenerateUniformNoise_2),
        ("GenerateEffectsMaskNoise", Case_GenerateEffectsMaskNoise),
        ("GenerateEffectsMaskNoise:2", Case_GenerateEffectsMaskNoise_2),
        ("GenerateEffectsMaskNoise:3", Case_GenerateEffectsMaskNoise_3),
        ("Matrix_FillDefualtTransform", Case_Matrix_FillDefualtTransform),
        ("Matrix_RenderToOutputBMP", Case_Matrix_RenderToOutputBMP),
        ("GetWaveValue", Case_GetWaveValue),
        ("Matrix_AddSwirlTransform", Case_Matrix_AddSwirlTransform),
        ("Matrix_AddSwirlWAVETransform", Case_Matrix_AddSwirlWAVETransform),
        ("Matrix_ShearXYTransform", Case_Matrix_ShearXYTransform),
        ("Matrix_WaveFlagTransform", Case_Matrix_WaveFlagTransform),
        ("Matrix_AddPerspectiveTransform", Case_Matrix_AddPerspectiveTransform),
        ("Matrix_TransformLens", Case_Matrix_TransformLens),
        ("Matrix_TransformPinch", Case_Matrix_TransformPinch),
        ("Matrix_TransformCelenderX", Case_Matrix_TransformCelenderX),
        ("Matrix_TransformCelenderY", Case_Matrix_TransformCelenderY),
        ("Matrix_TransformPolar", Case_Matrix_TransformPolar),
        ("Matrix_TransformRandom", Case_Matrix_TransformRandom),
        ("Matrix_TransformOffset", Case_Matrix_TransformOffset),
        ("Matrix_TransformPROTOTYPE", Case_Matrix_TransformPROTOTYPE),
    ];
}
