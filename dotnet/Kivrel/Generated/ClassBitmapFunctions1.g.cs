// Written by dotnet/generate.py from the operation table: do not edit.
#nullable enable
using System;
using System.Runtime.InteropServices;

namespace Kivrel;

/// <summary>The operations of the library: every method works on the bitmaps and buffers it is given and returns the operation's own result. The class holds no state; any instance serves.</summary>
public sealed unsafe partial class ClassBitmapFunctions1
{
    /// <summary>Negates blue, green and red (4-byte pixels for both 32-bit formats).</summary>
    /// <param name="bmp">image changed in place</param>
    /// <returns>status (status)</returns>
    public int NegativeBitmap(Bitmap bmp)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("NegativeBitmap (bmp)");
        try
        {
            status__ = Native.kivrel_NegativeBitmap(bmp__, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "NegativeBitmap", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Negates the one byte at RGBChannel (clamped to the pixel) of every pixel.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="RGBChannel">channel: 0 blue, 1 green, 2 red, 3 alpha (clamped to the pixel)</param>
    /// <returns>status (status)</returns>
    public int NegativeBitmap(Bitmap bmp, int RGBChannel)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("NegativeBitmap (bmp)");
        try
        {
            status__ = Native.kivrel_NegativeBitmap_2(bmp__, RGBChannel, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "NegativeBitmap", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>As NegativeBitmap(bmp), addressing each pixel from row and column; 32-bit RGB images are walked as 3-byte pixels here.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <returns>status (status)</returns>
    public int NegativeBitmapSlow(Bitmap bmp)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("NegativeBitmapSlow (bmp)");
        try
        {
            status__ = Native.kivrel_NegativeBitmapSlow(bmp__, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "NegativeBitmapSlow", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Negates columns x..x+wi-1 of rows y..y+he-1; the area is clipped to the image.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="x">left column of the area</param>
    /// <param name="y">top row of the area</param>
    /// <param name="wi">width of the area in pixels</param>
    /// <param name="he">height of the area in pixels</param>
    /// <returns>status (status)</returns>
    public int NegativeBitmap_Area(Bitmap bmp, int x, int y, int wi, int he)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("NegativeBitmap_Area (bmp)");
        try
        {
            status__ = Native.kivrel_NegativeBitmap_Area(bmp__, x, y, wi, he, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "NegativeBitmap_Area", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>As NegativeBitmap_Area, addressing each pixel from row and column.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="x">left column of the area</param>
    /// <param name="y">top row of the area</param>
    /// <param name="wi">width of the area in pixels</param>
    /// <param name="he">height of the area in pixels</param>
    /// <returns>status (status)</returns>
    public int NegativeBitmapSlow_Area(Bitmap bmp, int x, int y, int wi, int he)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("NegativeBitmapSlow_Area (bmp)");
        try
        {
            status__ = Native.kivrel_NegativeBitmapSlow_Area(bmp__, x, y, wi, he, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "NegativeBitmapSlow_Area", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Grey g = truncate(G*0.813 + B*0.176 + R*0.011) into all three channels.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <returns>status (status)</returns>
    public int GrayScale(Bitmap bmp)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("GrayScale (bmp)");
        try
        {
            status__ = Native.kivrel_GrayScale(bmp__, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GrayScale", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Inverted grey truncate(255 - (G*0.813 + B*0.176 + R*0.011)) into all three channels.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <returns>status (status)</returns>
    public int GrayScaleInverted(Bitmap bmp)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("GrayScaleInverted (bmp)");
        try
        {
            status__ = Native.kivrel_GrayScaleInverted(bmp__, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GrayScaleInverted", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Copies red into blue (not an exchange).</summary>
    /// <param name="bmp">image changed in place</param>
    /// <returns>status (status)</returns>
    public int RGBtoBGR(Bitmap bmp)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("RGBtoBGR (bmp)");
        try
        {
            status__ = Native.kivrel_RGBtoBGR(bmp__, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "RGBtoBGR", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Keeps one of blue, green, red and zeroes the other two.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="RGBChannel">channel: 0 blue, 1 green, 2 red, 3 alpha (clamped to the pixel)</param>
    /// <returns>status (status)</returns>
    public int GetRGBChannel(Bitmap bmp, int RGBChannel)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("GetRGBChannel (bmp)");
        try
        {
            status__ = Native.kivrel_GetRGBChannel(bmp__, RGBChannel, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GetRGBChannel", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Sets blue, green and red of every pixel to 0 (a fourth byte stays).</summary>
    /// <param name="bmp">image changed in place</param>
    /// <returns>status (status)</returns>
    public int ClearBitmap(Bitmap bmp)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ClearBitmap (bmp)");
        try
        {
            status__ = Native.kivrel_ClearBitmap(bmp__, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ClearBitmap", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Copies blue into green and red: shows a mask's coverage byte as grey.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <returns>status (status)</returns>
    public int CopyBlueCHtoGreenAndRedCH(Bitmap bmp)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("CopyBlueCHtoGreenAndRedCH (bmp)");
        try
        {
            status__ = Native.kivrel_CopyBlueCHtoGreenAndRedCH(bmp__, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "CopyBlueCHtoGreenAndRedCH", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Adds Level to every colour byte, clamped to 0..255.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="Level">amount added to blue, green and red (negative darkens)</param>
    /// <returns>status (status)</returns>
    public int ApplyBrightness(Bitmap bmp, int Level)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplyBrightness (bmp)");
        try
        {
            status__ = Native.kivrel_ApplyBrightness(bmp__, Level, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplyBrightness", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Fills the image from three planes (blue, green, red) of wi x he bytes, bottom row first. Reads at most 3 x wi x he bytes; a null buffer changes nothing.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="PrjThumbArr">picture whose pixels make the three planes</param>
    /// <param name="wi">plane width</param>
    /// <param name="he">plane height</param>
    /// <returns>status (status)</returns>
    public int WriteArrayToThumbnail(Bitmap bmp, ReadOnlySpan<byte> PrjThumbArr, int wi, int he)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("WriteArrayToThumbnail (bmp)");
        try
        {
            fixed (byte* PrjThumbArr__ = &MemoryMarshal.GetReference(PrjThumbArr))
            {
                status__ = Native.kivrel_WriteArrayToThumbnail(bmp__, PrjThumbArr__, (nuint)PrjThumbArr.Length, wi, he, &result__);
            }
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "WriteArrayToThumbnail", "PrjThumbArr", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Sets every third byte of the locked block, from byte 2 on, to 255.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <returns>status (status)</returns>
    public int TestGDIPlus1(Bitmap bmp)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("TestGDIPlus1 (bmp)");
        try
        {
            status__ = Native.kivrel_TestGDIPlus1(bmp__, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "TestGDIPlus1", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>a + b with 32-bit wrap-around.</summary>
    /// <param name="a">first term</param>
    /// <param name="b">second term</param>
    /// <returns>sum (value)</returns>
    public int sum(int a, int b)
    {
        int result__;
        int status__;
        status__ = Native.kivrel_sum(a, b, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "sum", "", "", []);
        }
        return result__;
    }

    /// <summary>255 - ((255 - clr1) * (255 - clr2) &gt;&gt; 8).</summary>
    /// <param name="clr1">a: the sprite's channel value</param>
    /// <param name="clr2">b: the destination's channel value</param>
    /// <returns>result (byte)</returns>
    public byte SoftAdd(byte clr1, byte clr2)
    {
        byte result__;
        int status__;
        status__ = Native.kivrel_SoftAdd(clr1, clr2, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "SoftAdd", "", "", []);
        }
        return result__;
    }

    /// <summary>|clr1 - clr2|.</summary>
    /// <param name="clr1">a: the sprite's channel value</param>
    /// <param name="clr2">b: the destination's channel value</param>
    /// <returns>result (byte)</returns>
    public byte ChangeBlendMode(byte clr1, byte clr2)
    {
        byte result__;
        int status__;
        status__ = Native.kivrel_ChangeBlendMode(clr1, clr2, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ChangeBlendMode", "", "", []);
        }
        return result__;
    }

    /// <summary>255 - |clr1 - clr2|.</summary>
    /// <param name="clr1">a: the sprite's channel value</param>
    /// <param name="clr2">b: the destination's channel value</param>
    /// <returns>result (byte)</returns>
    public byte NegativeBlendMode(byte clr1, byte clr2)
    {
        byte result__;
        int status__;
        status__ = Native.kivrel_NegativeBlendMode(clr1, clr2, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "NegativeBlendMode", "", "", []);
        }
        return result__;
    }

    /// <summary>clr1 - (clr1 * clr2 &gt;&gt; 7) + clr2, low 8 bits.</summary>
    /// <param name="clr1">a: the sprite's channel value</param>
    /// <param name="clr2">b: the destination's channel value</param>
    /// <returns>result (byte)</returns>
    public byte ExceptionalBlendMode(byte clr1, byte clr2)
    {
        byte result__;
        int status__;
        status__ = Native.kivrel_ExceptionalBlendMode(clr1, clr2, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ExceptionalBlendMode", "", "", []);
        }
        return result__;
    }

    /// <summary>Multiply below 128, screen from 128 on, split on clr1 (shifts by 7).</summary>
    /// <param name="clr1">a: the sprite's channel value</param>
    /// <param name="clr2">b: the destination's channel value</param>
    /// <returns>result (byte)</returns>
    public byte Combo1BlendMode(byte clr1, byte clr2)
    {
        byte result__;
        int status__;
        status__ = Native.kivrel_Combo1BlendMode(clr1, clr2, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Combo1BlendMode", "", "", []);
        }
        return result__;
    }

    /// <summary>As Combo1BlendMode, split on clr2.</summary>
    /// <param name="clr1">a: the sprite's channel value</param>
    /// <param name="clr2">b: the destination's channel value</param>
    /// <returns>result (byte)</returns>
    public byte Combo2BlendMode(byte clr1, byte clr2)
    {
        byte result__;
        int status__;
        status__ = Native.kivrel_Combo2BlendMode(clr1, clr2, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Combo2BlendMode", "", "", []);
        }
        return result__;
    }

    /// <summary>clr1 * 256 / (clr2 + 1), clamped to 0..255.</summary>
    /// <param name="clr1">a: the sprite's channel value</param>
    /// <param name="clr2">b: the destination's channel value</param>
    /// <returns>result (byte)</returns>
    public byte DivideBlendMode(byte clr1, byte clr2)
    {
        byte result__;
        int status__;
        status__ = Native.kivrel_DivideBlendMode(clr1, clr2, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "DivideBlendMode", "", "", []);
        }
        return result__;
    }

    /// <summary>255 - (255 - clr1) * (255 - clr2) / 255.</summary>
    /// <param name="clr1">a: the sprite's channel value</param>
    /// <param name="clr2">b: the destination's channel value</param>
    /// <returns>result (byte)</returns>
    public byte ScreenBlendMode(byte clr1, byte clr2)
    {
        byte result__;
        int status__;
        status__ = Native.kivrel_ScreenBlendMode(clr1, clr2, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ScreenBlendMode", "", "", []);
        }
        return result__;
    }

    /// <summary>((255 - clr2) * (clr1 * 2 / 255) + clr2) * (clr2 / 255), clamped.</summary>
    /// <param name="clr1">a: the sprite's channel value</param>
    /// <param name="clr2">b: the destination's channel value</param>
    /// <returns>result (byte)</returns>
    public byte OverlayBlendMode(byte clr1, byte clr2)
    {
        byte result__;
        int status__;
        status__ = Native.kivrel_OverlayBlendMode(clr1, clr2, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "OverlayBlendMode", "", "", []);
        }
        return result__;
    }

    /// <summary>clr2 * 256 / (256 - clr1), clamped.</summary>
    /// <param name="clr1">a: the sprite's channel value</param>
    /// <param name="clr2">b: the destination's channel value</param>
    /// <returns>result (byte)</returns>
    public byte DodgeBlendMode(byte clr1, byte clr2)
    {
        byte result__;
        int status__;
        status__ = Native.kivrel_DodgeBlendMode(clr1, clr2, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "DodgeBlendMode", "", "", []);
        }
        return result__;
    }

    /// <summary>255 - (255 - clr2) * 256 / (clr1 + 1), clamped.</summary>
    /// <param name="clr1">a: the sprite's channel value</param>
    /// <param name="clr2">b: the destination's channel value</param>
    /// <returns>result (byte)</returns>
    public byte BurnBlendMode(byte clr1, byte clr2)
    {
        byte result__;
        int status__;
        status__ = Native.kivrel_BurnBlendMode(clr1, clr2, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "BurnBlendMode", "", "", []);
        }
        return result__;
    }

    /// <summary>Hard light scaled by 1/256; 254 or 255 for every clr1 above 128.</summary>
    /// <param name="clr1">a: the sprite's channel value</param>
    /// <param name="clr2">b: the destination's channel value</param>
    /// <returns>result (byte)</returns>
    public byte HardLightBlendMode(byte clr1, byte clr2)
    {
        byte result__;
        int status__;
        status__ = Native.kivrel_HardLightBlendMode(clr1, clr2, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "HardLightBlendMode", "", "", []);
        }
        return result__;
    }

    /// <summary>Soft light; reaches 255 for most pairs.</summary>
    /// <param name="clr1">a: the sprite's channel value</param>
    /// <param name="clr2">b: the destination's channel value</param>
    /// <returns>result (byte)</returns>
    public byte SoftLightBlendMode(byte clr1, byte clr2)
    {
        byte result__;
        int status__;
        status__ = Native.kivrel_SoftLightBlendMode(clr1, clr2, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "SoftLightBlendMode", "", "", []);
        }
        return result__;
    }

    /// <summary>As KivAlphaMaskBlt24_WithZoom(bmpDes, bmpSrc, bmpSpr, bmpMsk, x, y, wid, hgt, sx, sy, mx, my, bmode, abszoom, viewmsk, opacity, highlight_mode) with opacity 255 and no highlight.</summary>
    /// <param name="bmpDes">destination view, read as the blend background and written</param>
    /// <param name="bmpSrc">background in document coordinates (read and written by mode 200)</param>
    /// <param name="bmpSpr">sprite in document coordinates</param>
    /// <param name="bmpMsk">mask: blue byte = coverage 0..255</param>
    /// <param name="x">document column of the region's top-left pixel</param>
    /// <param name="y">document row of the region's top-left pixel</param>
    /// <param name="wid">region width in pixels</param>
    /// <param name="hgt">index of the region's last row (hgt + 1 rows)</param>
    /// <param name="sx">sprite column of the region's top-left pixel</param>
    /// <param name="sy">sprite row of the region's top-left pixel</param>
    /// <param name="mx">mask column of the region's top-left pixel</param>
    /// <param name="my">mask row of the region's top-left pixel</param>
    /// <param name="bmode">blend mode: 0 copy, 1 darken, 2 lighten, 3 copy, 4 copy, 5 multiply, 6 add, 7 subtract, 8 light-pixel copy, 9 dark-pixel copy, 10 mid-tone copy, 13 AND, 14 OR, 15 XOR, 16 fill below complement, 17 fill above complement, 20 soft add, 21 difference, 22 negation, 23 exclusion, 24 combination split on sprite, 25 combination split on destination, 26 divide, 27 screen, 28 overlay, 29 dodge, 30 burn, 31 hard light, 32 soft light, 200 stroke record, 702 darker-brightness paint, 703 lighter-brightness paint, 704 green key, 1666 saturation transfer, others draw nothing</param>
    /// <param name="abszoom">view zoom: below -1 the view is zoomed out by -abszoom</param>
    /// <param name="viewmsk">accepted, no effect</param>
    /// <returns>status (status)</returns>
    public int KivAlphaMaskBlt24_WithZoom(Bitmap bmpDes, Bitmap bmpSrc, Bitmap bmpSpr, Bitmap bmpMsk, short x, short y, short wid, short hgt, short sx, short sy, short mx, short my, int bmode, int abszoom, int viewmsk)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpSpr__ = Bitmap.Use(bmpSpr, nameof(bmpSpr));
        BitmapHandle bmpMsk__ = Bitmap.Use(bmpMsk, nameof(bmpMsk));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("KivAlphaMaskBlt24_WithZoom (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("KivAlphaMaskBlt24_WithZoom (bmpSrc)");
        bool bmpSpr_held__ = bmpSpr.Hold("KivAlphaMaskBlt24_WithZoom (bmpSpr)");
        bool bmpMsk_held__ = bmpMsk.Hold("KivAlphaMaskBlt24_WithZoom (bmpMsk)");
        try
        {
            status__ = Native.kivrel_KivAlphaMaskBlt24_WithZoom(bmpDes__, bmpSrc__, bmpSpr__, bmpMsk__, x, y, wid, hgt, sx, sy, mx, my, bmode, abszoom, viewmsk, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpSpr_held__) bmpSpr.Unhold();
            if (bmpMsk_held__) bmpMsk.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "KivAlphaMaskBlt24_WithZoom", "", "bmpDes,bmpSrc,bmpSpr,bmpMsk", [bmpDes, bmpSrc, bmpSpr, bmpMsk]);
        }
        return result__;
    }

    /// <summary>Paints rows 0..hgt and columns 0..wid-1 of a region of the sprite bmpSpr (from sx, sy) through the coverage byte of bmpMsk (from mx, my) into bmpDes, which shows the document at x, y reduced by -abszoom when abszoom &lt; -1 (one sample per block). bmode selects the blend mode, one of the BlendMode values (kivrel/blend_mode.h lists them with what each paints; any other value draws nothing); opacity (clamped to 0..255) scales the coverage; highlight_mode 1 tints the covered area afterwards. bmpSrc is the background record of mode 200 and may be bmpDes; bmpSpr may be bmpSrc. The region is clipped to every image it reads or writes; viewmsk has no effect. Every image is walked as 3-byte pixels; an image whose rows are shorter than its width in 3-byte pixels draws nothing. Returns 0.</summary>
    /// <param name="bmpDes">destination view, read as the blend background and written</param>
    /// <param name="bmpSrc">background in document coordinates (read and written by mode 200)</param>
    /// <param name="bmpSpr">sprite in document coordinates</param>
    /// <param name="bmpMsk">mask: blue byte = coverage 0..255</param>
    /// <param name="x">document column of the region's top-left pixel</param>
    /// <param name="y">document row of the region's top-left pixel</param>
    /// <param name="wid">region width in pixels</param>
    /// <param name="hgt">index of the region's last row (hgt + 1 rows)</param>
    /// <param name="sx">sprite column of the region's top-left pixel</param>
    /// <param name="sy">sprite row of the region's top-left pixel</param>
    /// <param name="mx">mask column of the region's top-left pixel</param>
    /// <param name="my">mask row of the region's top-left pixel</param>
    /// <param name="bmode">blend mode: 0 copy, 1 darken, 2 lighten, 3 copy, 4 copy, 5 multiply, 6 add, 7 subtract, 8 light-pixel copy, 9 dark-pixel copy, 10 mid-tone copy, 13 AND, 14 OR, 15 XOR, 16 fill below complement, 17 fill above complement, 20 soft add, 21 difference, 22 negation, 23 exclusion, 24 combination split on sprite, 25 combination split on destination, 26 divide, 27 screen, 28 overlay, 29 dodge, 30 burn, 31 hard light, 32 soft light, 200 stroke record, 702 darker-brightness paint, 703 lighter-brightness paint, 704 green key, 1666 saturation transfer, others draw nothing</param>
    /// <param name="abszoom">view zoom: below -1 the view is zoomed out by -abszoom</param>
    /// <param name="viewmsk">accepted, no effect</param>
    /// <param name="opacity">overall opacity (a threshold in modes 702-704)</param>
    /// <param name="highlight_mode">1 tints the masked area blue after the blend</param>
    /// <returns>status (status)</returns>
    public int KivAlphaMaskBlt24_WithZoom(Bitmap bmpDes, Bitmap bmpSrc, Bitmap bmpSpr, Bitmap bmpMsk, short x, short y, short wid, short hgt, short sx, short sy, short mx, short my, int bmode, int abszoom, int viewmsk, int opacity, int highlight_mode)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpSpr__ = Bitmap.Use(bmpSpr, nameof(bmpSpr));
        BitmapHandle bmpMsk__ = Bitmap.Use(bmpMsk, nameof(bmpMsk));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("KivAlphaMaskBlt24_WithZoom (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("KivAlphaMaskBlt24_WithZoom (bmpSrc)");
        bool bmpSpr_held__ = bmpSpr.Hold("KivAlphaMaskBlt24_WithZoom (bmpSpr)");
        bool bmpMsk_held__ = bmpMsk.Hold("KivAlphaMaskBlt24_WithZoom (bmpMsk)");
        try
        {
            status__ = Native.kivrel_KivAlphaMaskBlt24_WithZoom_2(bmpDes__, bmpSrc__, bmpSpr__, bmpMsk__, x, y, wid, hgt, sx, sy, mx, my, bmode, abszoom, viewmsk, opacity, highlight_mode, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpSpr_held__) bmpSpr.Unhold();
            if (bmpMsk_held__) bmpMsk.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "KivAlphaMaskBlt24_WithZoom", "", "bmpDes,bmpSrc,bmpSpr,bmpMsk", [bmpDes, bmpSrc, bmpSpr, bmpMsk]);
        }
        return result__;
    }

    /// <summary>Paints sprite pixels (sx + c, sy + r) through mask pixels (mx + c, my + r) over background pixels (x + c, y + r) into destination pixels (x + c, y + r), for columns c &lt; wid and rows r &lt;= hgt. Modes 0, 3, 4 mix by the coverage byte (out of 256); mode 1001 copies fully covered pixels only; other modes draw nothing. abszoom &lt; -1 visits every (-abszoom)-th row and column. bmpSrc may be the same object as bmpDes. All images as 3-byte pixels. Returns 0.</summary>
    /// <param name="bmpDes">destination, written</param>
    /// <param name="bmpSrc">background, read; may be the destination itself</param>
    /// <param name="bmpSpr">sprite</param>
    /// <param name="bmpMsk">mask: blue byte = coverage</param>
    /// <param name="x">destination column of the region's top-left pixel</param>
    /// <param name="y">destination row of the region's top-left pixel</param>
    /// <param name="wid">region width in pixels</param>
    /// <param name="hgt">index of the region's last row (hgt + 1 rows)</param>
    /// <param name="sx">sprite column</param>
    /// <param name="sy">sprite row</param>
    /// <param name="mx">mask column</param>
    /// <param name="my">mask row</param>
    /// <param name="bmode">0, 3, 4 weighted copy; 1001 copy where coverage is 255; others nothing</param>
    /// <param name="abszoom">below -1: work on every (-abszoom)-th row and column only</param>
    /// <param name="viewmsk">accepted, no effect</param>
    /// <returns>status (status)</returns>
    public int KivAlphaMaskBlt24(Bitmap bmpDes, Bitmap bmpSrc, Bitmap bmpSpr, Bitmap bmpMsk, short x, short y, short wid, short hgt, short sx, short sy, short mx, short my, int bmode, int abszoom, int viewmsk)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpSpr__ = Bitmap.Use(bmpSpr, nameof(bmpSpr));
        BitmapHandle bmpMsk__ = Bitmap.Use(bmpMsk, nameof(bmpMsk));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("KivAlphaMaskBlt24 (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("KivAlphaMaskBlt24 (bmpSrc)");
        bool bmpSpr_held__ = bmpSpr.Hold("KivAlphaMaskBlt24 (bmpSpr)");
        bool bmpMsk_held__ = bmpMsk.Hold("KivAlphaMaskBlt24 (bmpMsk)");
        try
        {
            status__ = Native.kivrel_KivAlphaMaskBlt24(bmpDes__, bmpSrc__, bmpSpr__, bmpMsk__, x, y, wid, hgt, sx, sy, mx, my, bmode, abszoom, viewmsk, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpSpr_held__) bmpSpr.Unhold();
            if (bmpMsk_held__) bmpMsk.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "KivAlphaMaskBlt24", "", "bmpDes,bmpSrc,bmpSpr,bmpMsk", [bmpDes, bmpSrc, bmpSpr, bmpMsk]);
        }
        return result__;
    }

    /// <summary>Byte 0 of every destination pixel becomes the larger of it and the source's byte 0 at the same place. Returns 1.</summary>
    /// <param name="bmpDes">destination, written</param>
    /// <param name="bmpSrc">source, at least as large as the destination</param>
    /// <returns>status (status)</returns>
    public int BitBltHighValueFast(Bitmap bmpDes, Bitmap bmpSrc)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("BitBltHighValueFast (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("BitBltHighValueFast (bmpSrc)");
        try
        {
            status__ = Native.kivrel_BitBltHighValueFast(bmpDes__, bmpSrc__, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "BitBltHighValueFast", "", "bmpDes,bmpSrc", [bmpDes, bmpSrc]);
        }
        return result__;
    }

    /// <summary>As BitBltHighValueFast with the smaller of the two. Returns 1.</summary>
    /// <param name="bmpDes">destination, written</param>
    /// <param name="bmpSrc">source, at least as large as the destination</param>
    /// <returns>status (status)</returns>
    public int BitBltLowValueFast(Bitmap bmpDes, Bitmap bmpSrc)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("BitBltLowValueFast (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("BitBltLowValueFast (bmpSrc)");
        try
        {
            status__ = Native.kivrel_BitBltLowValueFast(bmpDes__, bmpSrc__, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "BitBltLowValueFast", "", "bmpDes,bmpSrc", [bmpDes, bmpSrc]);
        }
        return result__;
    }

    /// <summary>Byte 0 of destination pixel (x + i, y + j) becomes the larger of it and byte 0 of source pixel (sx + i, sy + j), over the clipped wid x hgt rectangle. Returns the clipped width.</summary>
    /// <param name="bmpDes">destination, written</param>
    /// <param name="bmpSrc">source</param>
    /// <param name="x">destination column of the top-left pixel</param>
    /// <param name="y">destination row of the top-left pixel</param>
    /// <param name="wid">width in pixels</param>
    /// <param name="hgt">height in pixels</param>
    /// <param name="sx">source column of the top-left pixel</param>
    /// <param name="sy">source row of the top-left pixel</param>
    /// <returns>width (count)</returns>
    public int BitBltHighValue(Bitmap bmpDes, Bitmap bmpSrc, short x, short y, short wid, short hgt, short sx, short sy)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("BitBltHighValue (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("BitBltHighValue (bmpSrc)");
        try
        {
            status__ = Native.kivrel_BitBltHighValue(bmpDes__, bmpSrc__, x, y, wid, hgt, sx, sy, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "BitBltHighValue", "", "bmpDes,bmpSrc", [bmpDes, bmpSrc]);
        }
        return result__;
    }

    /// <summary>As BitBltHighValue with the smaller of the two bytes.</summary>
    /// <param name="bmpDes">destination, written</param>
    /// <param name="bmpSrc">source</param>
    /// <param name="x">destination column of the top-left pixel</param>
    /// <param name="y">destination row of the top-left pixel</param>
    /// <param name="wid">width in pixels</param>
    /// <param name="hgt">height in pixels</param>
    /// <param name="sx">source column of the top-left pixel</param>
    /// <param name="sy">source row of the top-left pixel</param>
    /// <returns>width (count)</returns>
    public int BitBltLowValue(Bitmap bmpDes, Bitmap bmpSrc, short x, short y, short wid, short hgt, short sx, short sy)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("BitBltLowValue (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("BitBltLowValue (bmpSrc)");
        try
        {
            status__ = Native.kivrel_BitBltLowValue(bmpDes__, bmpSrc__, x, y, wid, hgt, sx, sy, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "BitBltLowValue", "", "bmpDes,bmpSrc", [bmpDes, bmpSrc]);
        }
        return result__;
    }

    /// <summary>As BitBltHighValue on byte Channel (0..2) of each pixel; any other Channel draws nothing (the clipped width is still returned).</summary>
    /// <param name="bmpDes">destination, written</param>
    /// <param name="bmpSrc">source</param>
    /// <param name="x">destination column of the top-left pixel</param>
    /// <param name="y">destination row of the top-left pixel</param>
    /// <param name="wid">width in pixels</param>
    /// <param name="hgt">height in pixels</param>
    /// <param name="sx">source column of the top-left pixel</param>
    /// <param name="sy">source row of the top-left pixel</param>
    /// <param name="Channel">byte within the pixel: 0 blue, 1 green, 2 red, 3 alpha (not clamped)</param>
    /// <returns>width (count)</returns>
    public int BitBltHighValueForChannel(Bitmap bmpDes, Bitmap bmpSrc, short x, short y, short wid, short hgt, short sx, short sy, short Channel)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("BitBltHighValueForChannel (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("BitBltHighValueForChannel (bmpSrc)");
        try
        {
            status__ = Native.kivrel_BitBltHighValueForChannel(bmpDes__, bmpSrc__, x, y, wid, hgt, sx, sy, Channel, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "BitBltHighValueForChannel", "", "bmpDes,bmpSrc", [bmpDes, bmpSrc]);
        }
        return result__;
    }

    /// <summary>As BitBltLowValue on byte Channel (0..2) of each pixel; any other Channel draws nothing.</summary>
    /// <param name="bmpDes">destination, written</param>
    /// <param name="bmpSrc">source</param>
    /// <param name="x">destination column of the top-left pixel</param>
    /// <param name="y">destination row of the top-left pixel</param>
    /// <param name="wid">width in pixels</param>
    /// <param name="hgt">height in pixels</param>
    /// <param name="sx">source column of the top-left pixel</param>
    /// <param name="sy">source row of the top-left pixel</param>
    /// <param name="Channel">byte within the pixel: 0 blue, 1 green, 2 red, 3 alpha (not clamped)</param>
    /// <returns>width (count)</returns>
    public int BitBltLowValueForChannel(Bitmap bmpDes, Bitmap bmpSrc, short x, short y, short wid, short hgt, short sx, short sy, short Channel)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("BitBltLowValueForChannel (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("BitBltLowValueForChannel (bmpSrc)");
        try
        {
            status__ = Native.kivrel_BitBltLowValueForChannel(bmpDes__, bmpSrc__, x, y, wid, hgt, sx, sy, Channel, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "BitBltLowValueForChannel", "", "bmpDes,bmpSrc", [bmpDes, bmpSrc]);
        }
        return result__;
    }

    /// <summary>Byte Channel (0..2) of each destination pixel becomes s * d / 255; any other Channel draws nothing.</summary>
    /// <param name="bmpDes">destination, written</param>
    /// <param name="bmpSrc">source</param>
    /// <param name="x">destination column of the top-left pixel</param>
    /// <param name="y">destination row of the top-left pixel</param>
    /// <param name="wid">width in pixels</param>
    /// <param name="hgt">height in pixels</param>
    /// <param name="sx">source column of the top-left pixel</param>
    /// <param name="sy">source row of the top-left pixel</param>
    /// <param name="Channel">byte within the pixel: 0 blue, 1 green, 2 red, 3 alpha (not clamped)</param>
    /// <returns>width (count)</returns>
    public int BitBltMultValueForChannel(Bitmap bmpDes, Bitmap bmpSrc, short x, short y, short wid, short hgt, short sx, short sy, short Channel)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("BitBltMultValueForChannel (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("BitBltMultValueForChannel (bmpSrc)");
        try
        {
            status__ = Native.kivrel_BitBltMultValueForChannel(bmpDes__, bmpSrc__, x, y, wid, hgt, sx, sy, Channel, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "BitBltMultValueForChannel", "", "bmpDes,bmpSrc", [bmpDes, bmpSrc]);
        }
        return result__;
    }

    /// <summary>Lays one brush dab: where the dab coverage s (byte 0 of bmpSrc) is set and the stroke coverage d (byte 0 of bmpDes) is below 255, paints the fill colour of bmpBrsFil into bmpDesPic by s (out of 256); then d becomes min(255, d + s). The rightmost column of the clipped rectangle is left. Returns 0.</summary>
    /// <param name="bmpDes">the stroke's accumulated coverage (blue byte), updated</param>
    /// <param name="bmpSrc">the dab's coverage (blue byte)</param>
    /// <param name="x">destination column of the top-left pixel</param>
    /// <param name="y">destination row of the top-left pixel</param>
    /// <param name="wid">width in pixels</param>
    /// <param name="hgt">height in pixels</param>
    /// <param name="sx">source column of the top-left pixel</param>
    /// <param name="sy">source row of the top-left pixel</param>
    /// <param name="bmpDesPic">the picture being painted</param>
    /// <param name="bmpBrsFil">the fill colour, laid out like the dab</param>
    /// <returns>status (status)</returns>
    public int BitBltBrushLockTarnausFlase(Bitmap bmpDes, Bitmap bmpSrc, short x, short y, short wid, short hgt, short sx, short sy, Bitmap bmpDesPic, Bitmap bmpBrsFil)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpDesPic__ = Bitmap.Use(bmpDesPic, nameof(bmpDesPic));
        BitmapHandle bmpBrsFil__ = Bitmap.Use(bmpBrsFil, nameof(bmpBrsFil));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("BitBltBrushLockTarnausFlase (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("BitBltBrushLockTarnausFlase (bmpSrc)");
        bool bmpDesPic_held__ = bmpDesPic.Hold("BitBltBrushLockTarnausFlase (bmpDesPic)");
        bool bmpBrsFil_held__ = bmpBrsFil.Hold("BitBltBrushLockTarnausFlase (bmpBrsFil)");
        try
        {
            status__ = Native.kivrel_BitBltBrushLockTarnausFlase(bmpDes__, bmpSrc__, x, y, wid, hgt, sx, sy, bmpDesPic__, bmpBrsFil__, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpDesPic_held__) bmpDesPic.Unhold();
            if (bmpBrsFil_held__) bmpBrsFil.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "BitBltBrushLockTarnausFlase", "", "bmpDes,bmpSrc,bmpDesPic,bmpBrsFil", [bmpDes, bmpSrc, bmpDesPic, bmpBrsFil]);
        }
        return result__;
    }

    /// <summary>Blue, green and red of bmp become min(255, a + b) with b from bmp2. Returns -1 (nothing changed) when the sizes or formats differ, else 0.</summary>
    /// <param name="bmp">first image, changed in place</param>
    /// <param name="bmp2">second image, same size and format</param>
    /// <returns>status (status)</returns>
    public int AddBitmaps(Bitmap bmp, Bitmap bmp2)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        BitmapHandle bmp2__ = Bitmap.Use(bmp2, nameof(bmp2));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("AddBitmaps (bmp)");
        bool bmp2_held__ = bmp2.Hold("AddBitmaps (bmp2)");
        try
        {
            status__ = Native.kivrel_AddBitmaps(bmp__, bmp2__, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
            if (bmp2_held__) bmp2.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "AddBitmaps", "", "bmp,bmp2", [bmp, bmp2]);
        }
        return result__;
    }

    /// <summary>Blue, green and red of bmp become max(0, a - b); -1 as AddBitmaps.</summary>
    /// <param name="bmp">first image, changed in place</param>
    /// <param name="bmp2">second image, same size and format</param>
    /// <returns>status (status)</returns>
    public int SubBitmaps(Bitmap bmp, Bitmap bmp2)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        BitmapHandle bmp2__ = Bitmap.Use(bmp2, nameof(bmp2));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("SubBitmaps (bmp)");
        bool bmp2_held__ = bmp2.Hold("SubBitmaps (bmp2)");
        try
        {
            status__ = Native.kivrel_SubBitmaps(bmp__, bmp2__, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
            if (bmp2_held__) bmp2.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "SubBitmaps", "", "bmp,bmp2", [bmp, bmp2]);
        }
        return result__;
    }

    /// <summary>As SubBitmaps, only for pixels of bmp whose brightness B*0.176 + G*0.813 + R*0.011 (truncated) exceeds TH.</summary>
    /// <param name="bmp">first image, changed in place</param>
    /// <param name="bmp2">second image, same size and format</param>
    /// <param name="TH">brightness threshold</param>
    /// <returns>status (status)</returns>
    public int SubBitmapsWithTH(Bitmap bmp, Bitmap bmp2, int TH)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        BitmapHandle bmp2__ = Bitmap.Use(bmp2, nameof(bmp2));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("SubBitmapsWithTH (bmp)");
        bool bmp2_held__ = bmp2.Hold("SubBitmapsWithTH (bmp2)");
        try
        {
            status__ = Native.kivrel_SubBitmapsWithTH(bmp__, bmp2__, TH, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
            if (bmp2_held__) bmp2.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "SubBitmapsWithTH", "", "bmp,bmp2", [bmp, bmp2]);
        }
        return result__;
    }

    /// <summary>Blackens blue, green and red of bmp wherever the mask's byte 0 is below 64; -1 as AddBitmaps.</summary>
    /// <param name="bmp">image, changed in place</param>
    /// <param name="msk">mask, same size and format</param>
    /// <returns>status (status)</returns>
    public int SetTransparentAreasToBlack_ForTemplates(Bitmap bmp, Bitmap msk)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        BitmapHandle msk__ = Bitmap.Use(msk, nameof(msk));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("SetTransparentAreasToBlack_ForTemplates (bmp)");
        bool msk_held__ = msk.Hold("SetTransparentAreasToBlack_ForTemplates (msk)");
        try
        {
            status__ = Native.kivrel_SetTransparentAreasToBlack_ForTemplates(bmp__, msk__, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
            if (msk_held__) msk.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "SetTransparentAreasToBlack_ForTemplates", "", "bmp,msk", [bmp, msk]);
        }
        return result__;
    }

    /// <summary>RGB (0..255 each) to hue in degrees, saturation and lightness in percent. A grey gets S = 0 and H = -1.4117647. Returns 1.</summary>
    /// <param name="R">red</param>
    /// <param name="G">green</param>
    /// <param name="B">blue</param>
    /// <param name="H">hue in degrees</param>
    /// <param name="S">saturation in percent</param>
    /// <param name="L">lightness in percent</param>
    /// <returns>status (status)</returns>
    public int GetHSL(int R, int G, int B, out float H, out float S, out float L)
    {
        H = default;
        S = default;
        L = default;
        int result__;
        int status__;
        fixed (float* H__ = &H)
        fixed (float* S__ = &S)
        fixed (float* L__ = &L)
        {
            status__ = Native.kivrel_GetHSL(R, G, B, H__, S__, L__, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GetHSL", "", "", []);
        }
        return result__;
    }

    /// <summary>RGB to H, S, L on the 0..255 scale (a grey has H = -1). Returns 1.</summary>
    /// <param name="R">red</param>
    /// <param name="G">green</param>
    /// <param name="B">blue</param>
    /// <param name="H">hue 0..255</param>
    /// <param name="S">saturation 0..255</param>
    /// <param name="L">lightness 0..255</param>
    /// <returns>status (status)</returns>
    public int GetHSL255(int R, int G, int B, out float H, out float S, out float L)
    {
        H = default;
        S = default;
        L = default;
        int result__;
        int status__;
        fixed (float* H__ = &H)
        fixed (float* S__ = &S)
        fixed (float* L__ = &L)
        {
            status__ = Native.kivrel_GetHSL255(R, G, B, H__, S__, L__, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GetHSL255", "", "", []);
        }
        return result__;
    }

    /// <summary>Hue in degrees, saturation and lightness in percent to RGB 0..255. Returns 1.</summary>
    /// <param name="H">hue in degrees</param>
    /// <param name="S">saturation in percent</param>
    /// <param name="L">lightness in percent</param>
    /// <param name="r1">red 0..255</param>
    /// <param name="g1">green 0..255</param>
    /// <param name="b1">blue 0..255</param>
    /// <returns>status (status)</returns>
    public int GetRGBfromHSL(float H, float S, float L, out int r1, out int g1, out int b1)
    {
        r1 = default;
        g1 = default;
        b1 = default;
        int result__;
        int status__;
        fixed (int* r1__ = &r1)
        fixed (int* g1__ = &g1)
        fixed (int* b1__ = &b1)
        {
            status__ = Native.kivrel_GetRGBfromHSL(H, S, L, r1__, g1__, b1__, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GetRGBfromHSL", "", "", []);
        }
        return result__;
    }

    /// <summary>H, S, L on the 0..255 scale to RGB 0..255. Returns 1.</summary>
    /// <param name="H">hue</param>
    /// <param name="S">saturation</param>
    /// <param name="L">lightness</param>
    /// <param name="r1">red 0..255</param>
    /// <param name="g1">green 0..255</param>
    /// <param name="b1">blue 0..255</param>
    /// <returns>status (status)</returns>
    public int GetRGBfromHSL255(float H, float S, float L, out int r1, out int g1, out int b1)
    {
        r1 = default;
        g1 = default;
        b1 = default;
        int result__;
        int status__;
        fixed (int* r1__ = &r1)
        fixed (int* g1__ = &g1)
        fixed (int* b1__ = &b1)
        {
            status__ = Native.kivrel_GetRGBfromHSL255(H, S, L, r1__, g1__, b1__, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GetRGBfromHSL255", "", "", []);
        }
        return result__;
    }

    /// <summary>One channel on the internal scale from the two magnitudes and a hue.</summary>
    /// <param name="mag1">lower magnitude</param>
    /// <param name="mag2">upper magnitude</param>
    /// <param name="Hue">hue on the internal scale</param>
    /// <returns>value (value)</returns>
    public int HuetoRGB(int mag1, int mag2, float Hue)
    {
        int result__;
        int status__;
        status__ = Native.kivrel_HuetoRGB(mag1, mag2, Hue, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "HuetoRGB", "", "", []);
        }
        return result__;
    }

    /// <summary>Replaces every pixel by its H, S, L (0..255 scale) in bytes 0, 1, 2. Returns 0.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <returns>status (status)</returns>
    public int GetHSLMap(Bitmap bmp)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("GetHSLMap (bmp)");
        try
        {
            status__ = Native.kivrel_GetHSLMap(bmp__, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GetHSLMap", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>As ApplayHSL(bmp, phue, psat, plum), reporting progress to FProg once per finished row (empty: no reports).</summary>
    /// <param name="bmpSrc">image changed in place</param>
    /// <param name="phue">hue control: 360 doubles the hue</param>
    /// <param name="psat">saturation control in percent: -100 removes all colour</param>
    /// <param name="plum">lightness control in percent</param>
    /// <param name="FProg">progress callback (the tool's progress bar)</param>
    /// <returns>status (status)</returns>
    public int ApplayHSL(Bitmap bmpSrc, int phue, int psat, int plum, FuncProgress? FProg)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        using ProgressRelay FProg__ = ProgressRelay.Start(FProg);
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("ApplayHSL (bmpSrc)");
        try
        {
            status__ = Native.kivrel_ApplayHSL(bmpSrc__, phue, psat, plum, FProg__.Function, FProg__.User, &result__);
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        FProg__.ThrowIfFailed();
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayHSL", "", "bmpSrc", [bmpSrc]);
        }
        return result__;
    }

    /// <summary>Relative HSL adjustment: hue x (1 + phue/360), saturation x (1 + psat/100), lightness x (1 + plum/100), every pixel through the HSL conversions. Returns 1.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="phue">hue control: 360 doubles the hue</param>
    /// <param name="psat">saturation control in percent: -100 removes all colour</param>
    /// <param name="plum">lightness control in percent</param>
    /// <returns>status (status)</returns>
    public int ApplayHSL(Bitmap bmp, int phue, int psat, int plum)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplayHSL (bmp)");
        try
        {
            status__ = Native.kivrel_ApplayHSL_2(bmp__, phue, psat, plum, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayHSL", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>As ApplayHSLabs(bmp, phue, psat, plum), reporting progress to FProg once per finished row (empty: no reports).</summary>
    /// <param name="bmpSrc">image changed in place</param>
    /// <param name="phue">hue offset in degrees</param>
    /// <param name="psat">saturation offset: 255 for 100 percent</param>
    /// <param name="plum">lightness offset: 255 for 100 percent</param>
    /// <param name="FProg">progress callback (the tool's progress bar)</param>
    /// <returns>status (status)</returns>
    public int ApplayHSLabs(Bitmap bmpSrc, int phue, int psat, int plum, FuncProgress? FProg)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        using ProgressRelay FProg__ = ProgressRelay.Start(FProg);
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("ApplayHSLabs (bmpSrc)");
        try
        {
            status__ = Native.kivrel_ApplayHSLabs(bmpSrc__, phue, psat, plum, FProg__.Function, FProg__.User, &result__);
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        FProg__.ThrowIfFailed();
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayHSLabs", "", "bmpSrc", [bmpSrc]);
        }
        return result__;
    }

    /// <summary>Absolute HSL adjustment: phue degrees added to the hue, psat and plum (-255..255 for -100..100 percent) added to saturation and lightness. Returns 1.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="phue">hue offset in degrees</param>
    /// <param name="psat">saturation offset: 255 for 100 percent</param>
    /// <param name="plum">lightness offset: 255 for 100 percent</param>
    /// <returns>status (status)</returns>
    public int ApplayHSLabs(Bitmap bmp, int phue, int psat, int plum)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplayHSLabs (bmp)");
        try
        {
            status__ = Native.kivrel_ApplayHSLabs_2(bmp__, phue, psat, plum, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayHSLabs", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Preview of ApplayHSL for a view zoomed by abs_zoom (-n: reduced n times): adjusts one sample per n x n block of a 24-bit image and spreads it over the block. A step of 0 or less counts as 1. Returns 1.</summary>
    /// <param name="bmpSrc">image changed in place</param>
    /// <param name="phue">hue control: 360 doubles the hue</param>
    /// <param name="psat">saturation control in percent</param>
    /// <param name="plum">lightness control in percent</param>
    /// <param name="abs_zoom">view zoom: 1 or more adjusts every pixel, -n works in n x n blocks</param>
    /// <returns>status (status)</returns>
    public int ApplayHSL_Prev(Bitmap bmpSrc, int phue, int psat, int plum, int abs_zoom)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("ApplayHSL_Prev (bmpSrc)");
        try
        {
            status__ = Native.kivrel_ApplayHSL_Prev(bmpSrc__, phue, psat, plum, abs_zoom, &result__);
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayHSL_Prev", "", "bmpSrc", [bmpSrc]);
        }
        return result__;
    }

    /// <summary>Copies the colour of each block origin (multiples of win_size, strictly below width - win_size and height - win_size) over its win_size x win_size block. A size of 0 or less counts as 1. Returns 0.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="win_size">block size in pixels, at least 1</param>
    /// <returns>status (status)</returns>
    public int PixelizeBitmapForPreview(Bitmap bmp, int win_size)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("PixelizeBitmapForPreview (bmp)");
        try
        {
            status__ = Native.kivrel_PixelizeBitmapForPreview(bmp__, win_size, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "PixelizeBitmapForPreview", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>As ApplayRgb3Lut(bmp, pRlut, pGlut, pBlut), reporting progress to FProg once per finished row (empty: no reports).</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="pRlut">table for red</param>
    /// <param name="pGlut">table for green</param>
    /// <param name="pBlut">table for blue</param>
    /// <param name="FProg">progress callback (the tool's progress bar)</param>
    /// <returns>status (status)</returns>
    public int ApplayRgb3Lut(Bitmap bmp, ReadOnlySpan<byte> pRlut, ReadOnlySpan<byte> pGlut, ReadOnlySpan<byte> pBlut, FuncProgress? FProg)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        using ProgressRelay FProg__ = ProgressRelay.Start(FProg);
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplayRgb3Lut (bmp)");
        try
        {
            fixed (byte* pRlut__ = &MemoryMarshal.GetReference(pRlut))
            fixed (byte* pGlut__ = &MemoryMarshal.GetReference(pGlut))
            fixed (byte* pBlut__ = &MemoryMarshal.GetReference(pBlut))
            {
                status__ = Native.kivrel_ApplayRgb3Lut(bmp__, pRlut__, (nuint)pRlut.Length, pGlut__, (nuint)pGlut.Length, pBlut__, (nuint)pBlut.Length, FProg__.Function, FProg__.User, &result__);
            }
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        FProg__.ThrowIfFailed();
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayRgb3Lut", "pRlut,pGlut,pBlut", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Maps blue, green and red through three 256-entry tables. A null table changes nothing. Returns 0.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="pRlut">table for red</param>
    /// <param name="pGlut">table for green</param>
    /// <param name="pBlut">table for blue</param>
    /// <returns>status (status)</returns>
    public int ApplayRgb3Lut(Bitmap bmp, ReadOnlySpan<byte> pRlut, ReadOnlySpan<byte> pGlut, ReadOnlySpan<byte> pBlut)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplayRgb3Lut (bmp)");
        try
        {
            fixed (byte* pRlut__ = &MemoryMarshal.GetReference(pRlut))
            fixed (byte* pGlut__ = &MemoryMarshal.GetReference(pGlut))
            fixed (byte* pBlut__ = &MemoryMarshal.GetReference(pBlut))
            {
                status__ = Native.kivrel_ApplayRgb3Lut_2(bmp__, pRlut__, (nuint)pRlut.Length, pGlut__, (nuint)pGlut.Length, pBlut__, (nuint)pBlut.Length, &result__);
            }
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayRgb3Lut", "pRlut,pGlut,pBlut", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>The same mapping over 3-byte pixels, reporting progress to the function held in LpProgress, read again at every report (null: no report). Returns 0.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="pRlut">table for red</param>
    /// <param name="pGlut">table for green</param>
    /// <param name="pBlut">table for blue</param>
    /// <param name="LpProgress">progress function (the tool's progress bar)</param>
    /// <returns>status (status)</returns>
    public int ApplayRgb3Lut_WithOldCallback(Bitmap bmp, ReadOnlySpan<byte> pRlut, ReadOnlySpan<byte> pGlut, ReadOnlySpan<byte> pBlut, ref delegate* unmanaged<int, int> LpProgress)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplayRgb3Lut_WithOldCallback (bmp)");
        try
        {
            fixed (byte* pRlut__ = &MemoryMarshal.GetReference(pRlut))
            fixed (byte* pGlut__ = &MemoryMarshal.GetReference(pGlut))
            fixed (byte* pBlut__ = &MemoryMarshal.GetReference(pBlut))
            fixed (delegate* unmanaged<int, int>* LpProgress__ = &LpProgress)
            {
                status__ = Native.kivrel_ApplayRgb3Lut_WithOldCallback(bmp__, pRlut__, (nuint)pRlut.Length, pGlut__, (nuint)pGlut.Length, pBlut__, (nuint)pBlut.Length, LpProgress == null ? null : &ProgressRelay.ReportOld, LpProgress__, &result__);
            }
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayRgb3Lut_WithOldCallback", "pRlut,pGlut,pBlut", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Applies one 256-entry curve from InputChannel to OutputChannel (0 composite, 10/11/12 red/green/blue, 20 the mask's byte 0, 30/31/32 hue, saturation, lightness on the 0..255 scale) over 3-byte pixels. An unknown input feeds 0 to the table; an unknown output writes nothing. A null table, or a mask smaller than bmp, changes nothing. Returns 0.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="msk">mask read or written by channel 20</param>
    /// <param name="outLUT">the curve: output value for each input value</param>
    /// <param name="InputChannel">channel the curve reads (0, 10-12, 20, 30-32)</param>
    /// <param name="OutputChannel">channel the curve writes (0, 10-12, 20, 30-32)</param>
    /// <returns>status (status)</returns>
    public int ApplayCurvesLut(Bitmap bmp, Bitmap msk, ReadOnlySpan<byte> outLUT, int InputChannel, int OutputChannel)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        BitmapHandle msk__ = Bitmap.Use(msk, nameof(msk));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplayCurvesLut (bmp)");
        bool msk_held__ = msk.Hold("ApplayCurvesLut (msk)");
        try
        {
            fixed (byte* outLUT__ = &MemoryMarshal.GetReference(outLUT))
            {
                status__ = Native.kivrel_ApplayCurvesLut(bmp__, msk__, outLUT__, (nuint)outLUT.Length, InputChannel, OutputChannel, &result__);
            }
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
            if (msk_held__) msk.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayCurvesLut", "outLUT", "bmp,msk", [bmp, msk]);
        }
        return result__;
    }

    /// <summary>Replaces the exact colour (srcR, srcG, srcB) by (desR, desG, desB). Returns 0.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="srcR">red of the colour to find</param>
    /// <param name="srcG">green of the colour to find</param>
    /// <param name="srcB">blue of the colour to find</param>
    /// <param name="desR">red put in its place</param>
    /// <param name="desG">green put in its place</param>
    /// <param name="desB">blue put in its place</param>
    /// <returns>status (status)</returns>
    public int SpecificColorReplace(Bitmap bmp, int srcR, int srcG, int srcB, int desR, int desG, int desB)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("SpecificColorReplace (bmp)");
        try
        {
            status__ = Native.kivrel_SpecificColorReplace(bmp__, srcR, srcG, srcB, desR, desG, desB, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "SpecificColorReplace", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Shifts hue, saturation and value (hsltype 0 relative, 1 absolute) of the pixels whose hue lies in pstarthueval +- ptol or whose channels lie within ptol of (pr, pg, pb), softened over the band's outer pedge percent. Greys are chosen only by the colour test, with hue 0; another hsltype changes nothing. Returns 1.</summary>
    /// <param name="bmpSrc">image changed in place</param>
    /// <param name="phue">hue shift (degrees, or relative with hsltype 0)</param>
    /// <param name="psat">saturation shift in percent</param>
    /// <param name="plum">value shift in percent</param>
    /// <param name="pstarthueval">centre of the hue band in degrees</param>
    /// <param name="ptol">half-width of the band in degrees; tolerance of the colour test</param>
    /// <param name="pedge">soft edge in percent of ptol (0 or less: hard edge)</param>
    /// <param name="pr">reference red</param>
    /// <param name="pg">reference green</param>
    /// <param name="pb">reference blue</param>
    /// <param name="hsltype">0 relative shift, 1 absolute shift</param>
    /// <returns>status (status)</returns>
    public int ColorAnuReplace(Bitmap bmpSrc, int phue, int psat, int plum, int pstarthueval, int ptol, int pedge, int pr, int pg, int pb, int hsltype)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("ColorAnuReplace (bmpSrc)");
        try
        {
            status__ = Native.kivrel_ColorAnuReplace(bmpSrc__, phue, psat, plum, pstarthueval, ptol, pedge, pr, pg, pb, hsltype, &result__);
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ColorAnuReplace", "", "bmpSrc", [bmpSrc]);
        }
        return result__;
    }

    /// <summary>Lowers strong reds (red &gt; rth, red - green &gt; gth, red - blue &gt; gth) by rrdc (a negative rrdc counts as 0) and gives the pixel's eight neighbours the same red. Returns 1.</summary>
    /// <param name="bmpDes">image changed in place</param>
    /// <param name="rrdc">amount subtracted from red</param>
    /// <param name="rth">red threshold</param>
    /// <param name="gth">threshold of red over green and over blue</param>
    /// <returns>status (status)</returns>
    public int ApplayRedEyeFilter(Bitmap bmpDes, int rrdc, int rth, int gth)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("ApplayRedEyeFilter (bmpDes)");
        try
        {
            status__ = Native.kivrel_ApplayRedEyeFilter(bmpDes__, rrdc, rth, gth, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayRedEyeFilter", "", "bmpDes", [bmpDes]);
        }
        return result__;
    }

    /// <summary>Darkens the pixels whose hue, saturation and lightness fall in the red-eye band to (99 - Reduction) percent. Returns 0.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="RedHueTH">hue half-width in degrees</param>
    /// <param name="SatTH">saturation width in percent</param>
    /// <param name="LumTH">lightness width in percent</param>
    /// <param name="Reduction">darkening in percent</param>
    /// <returns>status (status)</returns>
    public int ApplayRedEyeFilterPPP2(Bitmap bmp, int RedHueTH, int SatTH, int LumTH, float Reduction)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplayRedEyeFilterPPP2 (bmp)");
        try
        {
            status__ = Native.kivrel_ApplayRedEyeFilterPPP2(bmp__, RedHueTH, SatTH, LumTH, Reduction, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayRedEyeFilterPPP2", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Marks the same pixels in outBmpMask with Reduction x 255 / 100, leaving bmp as it is. A mask whose size or format differs changes nothing. Returns 0.</summary>
    /// <param name="bmp">image, only read</param>
    /// <param name="outBmpMask">mask receiving the marks, same size and format</param>
    /// <param name="RedHueTH">hue half-width in degrees</param>
    /// <param name="SatTH">saturation width in percent</param>
    /// <param name="LumTH">lightness width in percent</param>
    /// <param name="Reduction">mark value in percent of 255</param>
    /// <returns>status (status)</returns>
    public int ApplayRedEyeFilterPPP2_Mak(Bitmap bmp, Bitmap outBmpMask, int RedHueTH, int SatTH, int LumTH, float Reduction)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        BitmapHandle outBmpMask__ = Bitmap.Use(outBmpMask, nameof(outBmpMask));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplayRedEyeFilterPPP2_Mak (bmp)");
        bool outBmpMask_held__ = outBmpMask.Hold("ApplayRedEyeFilterPPP2_Mak (outBmpMask)");
        try
        {
            status__ = Native.kivrel_ApplayRedEyeFilterPPP2_Mak(bmp__, outBmpMask__, RedHueTH, SatTH, LumTH, Reduction, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
            if (outBmpMask_held__) outBmpMask.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayRedEyeFilterPPP2_Mak", "", "bmp,outBmpMask", [bmp, outBmpMask]);
        }
        return result__;
    }

    /// <summary>The ARGB value of the lightest pixel with saturation below 10 percent (the first of equals), opaque; opaque (225, 225, 225) if there is none. Clr is accepted and not used.</summary>
    /// <param name="bmp">image, only read</param>
    /// <param name="Clr">accepted, not used</param>
    /// <returns>reference (colour)</returns>
    public int GetAutoWhiteBalancePointRef(Bitmap bmp, Color Clr)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("GetAutoWhiteBalancePointRef (bmp)");
        try
        {
            status__ = Native.kivrel_GetAutoWhiteBalancePointRef(bmp__, (uint)Clr.ToArgb(), &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GetAutoWhiteBalancePointRef", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Connected flood from (x, y) over pixels that pass the brightness window (startval, tol) OR the hue window (startvalhue, huetol) OR all three channel windows. Returns 1.</summary>
    /// <param name="bmpDes">selection image: 255 written into the blue byte of selected pixels</param>
    /// <param name="bmpSrc">picture, only read</param>
    /// <param name="x">seed column</param>
    /// <param name="y">seed row</param>
    /// <param name="startval">reference wand brightness (G*0.813 + R*0.176 + B*0.011)</param>
    /// <param name="tol">brightness tolerance (negative: never passes)</param>
    /// <param name="startvalr">reference red</param>
    /// <param name="startvalg">reference green</param>
    /// <param name="startvalb">reference blue</param>
    /// <param name="rtol">red tolerance</param>
    /// <param name="gtol">green tolerance</param>
    /// <param name="btol">blue tolerance</param>
    /// <param name="startvalhue">reference hue byte</param>
    /// <param name="huetol">hue tolerance</param>
    /// <param name="offx">selection shift to the right in pixels</param>
    /// <param name="offy">selection shift down in pixels</param>
    /// <returns>status (status)</returns>
    public int MagicWandSelectBrightness(Bitmap bmpDes, Bitmap bmpSrc, short x, short y, short startval, short tol, short startvalr, short startvalg, short startvalb, short rtol, short gtol, short btol, short startvalhue, short huetol, short offx, short offy)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("MagicWandSelectBrightness (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("MagicWandSelectBrightness (bmpSrc)");
        try
        {
            status__ = Native.kivrel_MagicWandSelectBrightness(bmpDes__, bmpSrc__, x, y, startval, tol, startvalr, startvalg, startvalb, rtol, gtol, btol, startvalhue, huetol, offx, offy, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "MagicWandSelectBrightness", "", "bmpDes,bmpSrc", [bmpDes, bmpSrc]);
        }
        return result__;
    }

    /// <summary>As MagicWandSelectBrightness, limited by the mask bmpLmsk. Returns 1 or 2.</summary>
    /// <param name="bmpDes">selection image: 255 written into the blue byte of selected pixels</param>
    /// <param name="bmpSrc">picture, only read</param>
    /// <param name="bmpLmsk">limiting mask: blue byte m; seed value above 40 gives colour mode (m within seed +-100 and the colour test), 40 or less mask-value mode (m within seed +-tol)</param>
    /// <param name="x">seed column</param>
    /// <param name="y">seed row</param>
    /// <param name="startval">reference wand brightness (G*0.813 + R*0.176 + B*0.011)</param>
    /// <param name="tol">brightness tolerance (negative: never passes)</param>
    /// <param name="startvalr">reference red</param>
    /// <param name="startvalg">reference green</param>
    /// <param name="startvalb">reference blue</param>
    /// <param name="rtol">red tolerance</param>
    /// <param name="gtol">green tolerance</param>
    /// <param name="btol">blue tolerance</param>
    /// <param name="startvalhue">reference hue byte</param>
    /// <param name="huetol">hue tolerance</param>
    /// <param name="offx">selection shift to the right in pixels</param>
    /// <param name="offy">selection shift down in pixels</param>
    /// <returns>status (status)</returns>
    public int MagicWandSelectBrightnessLMask(Bitmap bmpDes, Bitmap bmpSrc, Bitmap bmpLmsk, short x, short y, short startval, short tol, short startvalr, short startvalg, short startvalb, short rtol, short gtol, short btol, short startvalhue, short huetol, short offx, short offy)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpLmsk__ = Bitmap.Use(bmpLmsk, nameof(bmpLmsk));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("MagicWandSelectBrightnessLMask (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("MagicWandSelectBrightnessLMask (bmpSrc)");
        bool bmpLmsk_held__ = bmpLmsk.Hold("MagicWandSelectBrightnessLMask (bmpLmsk)");
        try
        {
            status__ = Native.kivrel_MagicWandSelectBrightnessLMask(bmpDes__, bmpSrc__, bmpLmsk__, x, y, startval, tol, startvalr, startvalg, startvalb, rtol, gtol, btol, startvalhue, huetol, offx, offy, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpLmsk_held__) bmpLmsk.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "MagicWandSelectBrightnessLMask", "", "bmpDes,bmpSrc,bmpLmsk", [bmpDes, bmpSrc, bmpLmsk]);
        }
        return result__;
    }

    /// <summary>As MagicWandSelectBrightnessLMask, with brightness AND hue AND colour windows all required. Returns 1 or 2.</summary>
    /// <param name="bmpDes">selection image: 255 written into the blue byte of selected pixels</param>
    /// <param name="bmpSrc">picture, only read</param>
    /// <param name="bmpLmsk">limiting mask: blue byte m; seed value above 40 gives colour mode (m within seed +-100 and the colour test), 40 or less mask-value mode (m within seed +-tol)</param>
    /// <param name="x">seed column</param>
    /// <param name="y">seed row</param>
    /// <param name="startval">reference wand brightness (G*0.813 + R*0.176 + B*0.011)</param>
    /// <param name="tol">brightness tolerance (negative: never passes)</param>
    /// <param name="startvalr">reference red</param>
    /// <param name="startvalg">reference green</param>
    /// <param name="startvalb">reference blue</param>
    /// <param name="rtol">red tolerance</param>
    /// <param name="gtol">green tolerance</param>
    /// <param name="btol">blue tolerance</param>
    /// <param name="startvalhue">reference hue byte</param>
    /// <param name="huetol">hue tolerance</param>
    /// <param name="offx">selection shift to the right in pixels</param>
    /// <param name="offy">selection shift down in pixels</param>
    /// <returns>status (status)</returns>
    public int MagicWandSelectBrightnessLMaskWithANDOP(Bitmap bmpDes, Bitmap bmpSrc, Bitmap bmpLmsk, short x, short y, short startval, short tol, short startvalr, short startvalg, short startvalb, short rtol, short gtol, short btol, short startvalhue, short huetol, short offx, short offy)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpLmsk__ = Bitmap.Use(bmpLmsk, nameof(bmpLmsk));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("MagicWandSelectBrightnessLMaskWithANDOP (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("MagicWandSelectBrightnessLMaskWithANDOP (bmpSrc)");
        bool bmpLmsk_held__ = bmpLmsk.Hold("MagicWandSelectBrightnessLMaskWithANDOP (bmpLmsk)");
        try
        {
            status__ = Native.kivrel_MagicWandSelectBrightnessLMaskWithANDOP(bmpDes__, bmpSrc__, bmpLmsk__, x, y, startval, tol, startvalr, startvalg, startvalb, rtol, gtol, btol, startvalhue, huetol, offx, offy, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpLmsk_held__) bmpLmsk.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "MagicWandSelectBrightnessLMaskWithANDOP", "", "bmpDes,bmpSrc,bmpLmsk", [bmpDes, bmpSrc, bmpLmsk]);
        }
        return result__;
    }

    /// <summary>Colour windows only, around a running reference: the colour of the pixel accepted last, back to (startvalr, startvalg, startvalb) after a pixel fails. startval, startvalhue and huetol are not read. Returns 1 or 2.</summary>
    /// <param name="bmpDes">selection image: 255 written into the blue byte of selected pixels</param>
    /// <param name="bmpSrc">picture, only read</param>
    /// <param name="bmpLmsk">limiting mask: blue byte m; seed value above 40 gives colour mode (m within seed +-100 and the colour test), 40 or less mask-value mode (m within seed +-tol)</param>
    /// <param name="x">seed column</param>
    /// <param name="y">seed row</param>
    /// <param name="startval">reference wand brightness (G*0.813 + R*0.176 + B*0.011)</param>
    /// <param name="tol">brightness tolerance (negative: never passes)</param>
    /// <param name="startvalr">reference red</param>
    /// <param name="startvalg">reference green</param>
    /// <param name="startvalb">reference blue</param>
    /// <param name="rtol">red tolerance</param>
    /// <param name="gtol">green tolerance</param>
    /// <param name="btol">blue tolerance</param>
    /// <param name="startvalhue">reference hue byte</param>
    /// <param name="huetol">hue tolerance</param>
    /// <param name="offx">selection shift to the right in pixels</param>
    /// <param name="offy">selection shift down in pixels</param>
    /// <returns>status (status)</returns>
    public int MagicWandSelectBrightnessLMask_RelativeTol(Bitmap bmpDes, Bitmap bmpSrc, Bitmap bmpLmsk, short x, short y, short startval, short tol, short startvalr, short startvalg, short startvalb, short rtol, short gtol, short btol, short startvalhue, short huetol, short offx, short offy)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpLmsk__ = Bitmap.Use(bmpLmsk, nameof(bmpLmsk));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("MagicWandSelectBrightnessLMask_RelativeTol (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("MagicWandSelectBrightnessLMask_RelativeTol (bmpSrc)");
        bool bmpLmsk_held__ = bmpLmsk.Hold("MagicWandSelectBrightnessLMask_RelativeTol (bmpLmsk)");
        try
        {
            status__ = Native.kivrel_MagicWandSelectBrightnessLMask_RelativeTol(bmpDes__, bmpSrc__, bmpLmsk__, x, y, startval, tol, startvalr, startvalg, startvalb, rtol, gtol, btol, startvalhue, huetol, offx, offy, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpLmsk_held__) bmpLmsk.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "MagicWandSelectBrightnessLMask_RelativeTol", "", "bmpDes,bmpSrc,bmpLmsk", [bmpDes, bmpSrc, bmpLmsk]);
        }
        return result__;
    }

    /// <summary>Every pixel passing the test of MagicWandSelectBrightnessLMask, whatever its coverage byte; (x, y) only locates M0. Returns 1 or 2.</summary>
    /// <param name="bmpDes">selection image: 255 written into the blue byte of selected pixels</param>
    /// <param name="bmpSrc">picture, only read</param>
    /// <param name="bmpLmsk">limiting mask: blue byte m; seed value above 40 gives colour mode (m within seed +-100 and the colour test), 40 or less mask-value mode (m within seed +-tol)</param>
    /// <param name="x">seed column</param>
    /// <param name="y">seed row</param>
    /// <param name="startval">reference wand brightness (G*0.813 + R*0.176 + B*0.011)</param>
    /// <param name="tol">brightness tolerance (negative: never passes)</param>
    /// <param name="startvalr">reference red</param>
    /// <param name="startvalg">reference green</param>
    /// <param name="startvalb">reference blue</param>
    /// <param name="rtol">red tolerance</param>
    /// <param name="gtol">green tolerance</param>
    /// <param name="btol">blue tolerance</param>
    /// <param name="startvalhue">reference hue byte</param>
    /// <param name="huetol">hue tolerance</param>
    /// <param name="offx">selection shift to the right in pixels</param>
    /// <param name="offy">selection shift down in pixels</param>
    /// <returns>status (status)</returns>
    public int MagicWandSelectBrightnessLMaskAll(Bitmap bmpDes, Bitmap bmpSrc, Bitmap bmpLmsk, short x, short y, short startval, short tol, short startvalr, short startvalg, short startvalb, short rtol, short gtol, short btol, short startvalhue, short huetol, short offx, short offy)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpLmsk__ = Bitmap.Use(bmpLmsk, nameof(bmpLmsk));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("MagicWandSelectBrightnessLMaskAll (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("MagicWandSelectBrightnessLMaskAll (bmpSrc)");
        bool bmpLmsk_held__ = bmpLmsk.Hold("MagicWandSelectBrightnessLMaskAll (bmpLmsk)");
        try
        {
            status__ = Native.kivrel_MagicWandSelectBrightnessLMaskAll(bmpDes__, bmpSrc__, bmpLmsk__, x, y, startval, tol, startvalr, startvalg, startvalb, rtol, gtol, btol, startvalhue, huetol, offx, offy, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpLmsk_held__) bmpLmsk.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "MagicWandSelectBrightnessLMaskAll", "", "bmpDes,bmpSrc,bmpLmsk", [bmpDes, bmpSrc, bmpLmsk]);
        }
        return result__;
    }

    /// <summary>Brightness, hue and saturation of the caller's colour plus channel windows around a running reference (after a failure: the pixel it was reached from), with tolerances adapted to the caller colour's saturation and brightness. Returns 1 or 2.</summary>
    /// <param name="bmpDes">selection image: 255 written into the blue byte of selected pixels</param>
    /// <param name="bmpSrc">picture, only read</param>
    /// <param name="bmpLmsk">limiting mask: blue byte m; seed value above 40 gives colour mode (m within seed +-100 and the colour test), 40 or less mask-value mode (m within seed +-tol)</param>
    /// <param name="x">seed column</param>
    /// <param name="y">seed row</param>
    /// <param name="tol">tolerance (base of the adaptive tolerances)</param>
    /// <param name="startvalr">reference red</param>
    /// <param name="startvalg">reference green</param>
    /// <param name="startvalb">reference blue</param>
    /// <param name="offx">selection shift to the right in pixels</param>
    /// <param name="offy">selection shift down in pixels</param>
    /// <returns>status (status)</returns>
    public int MagicWandSelectBrightnessLMask_RelativeTol_RGB(Bitmap bmpDes, Bitmap bmpSrc, Bitmap bmpLmsk, short x, short y, short tol, short startvalr, short startvalg, short startvalb, short offx, short offy)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpLmsk__ = Bitmap.Use(bmpLmsk, nameof(bmpLmsk));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("MagicWandSelectBrightnessLMask_RelativeTol_RGB (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("MagicWandSelectBrightnessLMask_RelativeTol_RGB (bmpSrc)");
        bool bmpLmsk_held__ = bmpLmsk.Hold("MagicWandSelectBrightnessLMask_RelativeTol_RGB (bmpLmsk)");
        try
        {
            status__ = Native.kivrel_MagicWandSelectBrightnessLMask_RelativeTol_RGB(bmpDes__, bmpSrc__, bmpLmsk__, x, y, tol, startvalr, startvalg, startvalb, offx, offy, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpLmsk_held__) bmpLmsk.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "MagicWandSelectBrightnessLMask_RelativeTol_RGB", "", "bmpDes,bmpSrc,bmpLmsk", [bmpDes, bmpSrc, bmpLmsk]);
        }
        return result__;
    }

    /// <summary>Brightness, H, S, L and channel windows, all with tol, around a running reference. Returns 1 or 2.</summary>
    /// <param name="bmpDes">selection image: 255 written into the blue byte of selected pixels</param>
    /// <param name="bmpSrc">picture, only read</param>
    /// <param name="bmpLmsk">limiting mask: blue byte m; seed value above 40 gives colour mode (m within seed +-100 and the colour test), 40 or less mask-value mode (m within seed +-tol)</param>
    /// <param name="x">seed column</param>
    /// <param name="y">seed row</param>
    /// <param name="tol">tolerance (base of the adaptive tolerances)</param>
    /// <param name="startvalr">reference red</param>
    /// <param name="startvalg">reference green</param>
    /// <param name="startvalb">reference blue</param>
    /// <param name="offx">selection shift to the right in pixels</param>
    /// <param name="offy">selection shift down in pixels</param>
    /// <returns>status (status)</returns>
    public int MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(Bitmap bmpDes, Bitmap bmpSrc, Bitmap bmpLmsk, short x, short y, short tol, short startvalr, short startvalg, short startvalb, short offx, short offy)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpLmsk__ = Bitmap.Use(bmpLmsk, nameof(bmpLmsk));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels (bmpSrc)");
        bool bmpLmsk_held__ = bmpLmsk.Hold("MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels (bmpLmsk)");
        try
        {
            status__ = Native.kivrel_MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(bmpDes__, bmpSrc__, bmpLmsk__, x, y, tol, startvalr, startvalg, startvalb, offx, offy, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpLmsk_held__) bmpLmsk.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels", "", "bmpDes,bmpSrc,bmpLmsk", [bmpDes, bmpSrc, bmpLmsk]);
        }
        return result__;
    }

    /// <summary>Every pixel passing the test of MagicWandSelectBrightness, wherever it lies and whatever its coverage byte; x and y are not read. Returns 1.</summary>
    /// <param name="bmpDes">selection image: 255 written into the blue byte of selected pixels</param>
    /// <param name="bmpSrc">picture, only read</param>
    /// <param name="x">seed column</param>
    /// <param name="y">seed row</param>
    /// <param name="startval">reference wand brightness (G*0.813 + R*0.176 + B*0.011)</param>
    /// <param name="tol">brightness tolerance (negative: never passes)</param>
    /// <param name="startvalr">reference red</param>
    /// <param name="startvalg">reference green</param>
    /// <param name="startvalb">reference blue</param>
    /// <param name="rtol">red tolerance</param>
    /// <param name="gtol">green tolerance</param>
    /// <param name="btol">blue tolerance</param>
    /// <param name="startvalhue">reference hue byte</param>
    /// <param name="huetol">hue tolerance</param>
    /// <param name="offx">selection shift to the right in pixels</param>
    /// <param name="offy">selection shift down in pixels</param>
    /// <returns>status (status)</returns>
    public int MagicWandSelectBrightnessAll(Bitmap bmpDes, Bitmap bmpSrc, short x, short y, short startval, short tol, short startvalr, short startvalg, short startvalb, short rtol, short gtol, short btol, short startvalhue, short huetol, short offx, short offy)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("MagicWandSelectBrightnessAll (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("MagicWandSelectBrightnessAll (bmpSrc)");
        try
        {
            status__ = Native.kivrel_MagicWandSelectBrightnessAll(bmpDes__, bmpSrc__, x, y, startval, tol, startvalr, startvalg, startvalb, rtol, gtol, btol, startvalhue, huetol, offx, offy, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "MagicWandSelectBrightnessAll", "", "bmpDes,bmpSrc", [bmpDes, bmpSrc]);
        }
        return result__;
    }

    /// <summary>Draws the outline of the selection in bmpSrc into bmpDes as a dashed line of clr1/clr2 (blue, green, red written); the dash phase starts at clrcycledef and advances once per drawn pixel. rdir/ldir/udir/ddir = 1 also outline the selected pixels on the right/left/top/bottom image border. Both images are walked as 3-byte pixels; a display image smaller than bmpSrc is refused (nothing drawn). Returns 0.</summary>
    /// <param name="bmpSrc">selection image: a pixel is selected when its blue byte is non-zero</param>
    /// <param name="bmpDes">display image the outline is drawn into (same size)</param>
    /// <param name="clr1">first dash colour</param>
    /// <param name="clr2">second dash colour</param>
    /// <param name="clrcycledef">dash phase</param>
    /// <param name="rdir">1 outlines the right image border</param>
    /// <param name="ldir">1 outlines the left image border</param>
    /// <param name="udir">1 outlines the top image border</param>
    /// <param name="ddir">1 outlines the bottom image border</param>
    /// <returns>status (status)</returns>
    public int SelectionDetect(Bitmap bmpSrc, Bitmap bmpDes, Color clr1, Color clr2, int clrcycledef, int rdir, int ldir, int udir, int ddir)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("SelectionDetect (bmpSrc)");
        bool bmpDes_held__ = bmpDes.Hold("SelectionDetect (bmpDes)");
        try
        {
            status__ = Native.kivrel_SelectionDetect(bmpSrc__, bmpDes__, (uint)clr1.ToArgb(), (uint)clr2.ToArgb(), clrcycledef, rdir, ldir, udir, ddir, &result__);
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpDes_held__) bmpDes.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "SelectionDetect", "", "bmpSrc,bmpDes", [bmpSrc, bmpDes]);
        }
        return result__;
    }

    /// <summary>Bounding rectangle of the selected pixels (4-byte pixels for 32-bit ARGB). With nothing selected: X = W - 1, Y = H - 1, Width = 2 - W, Height = 2 - H.</summary>
    /// <param name="bmp">selection image: a pixel is selected when its blue byte is non-zero</param>
    /// <returns>bounds (rectangle)</returns>
    public Rectangle SelectionRectBoundDetect(Bitmap bmp)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        NativeRectangle result__;
        int status__;
        bool bmp_held__ = bmp.Hold("SelectionRectBoundDetect (bmp)");
        try
        {
            status__ = Native.kivrel_SelectionRectBoundDetect(bmp__, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "SelectionRectBoundDetect", "", "bmp", [bmp]);
        }
        return result__.ToRectangle();
    }

    /// <summary>As SelectionRectBoundDetect, always stepping 3 bytes per pixel.</summary>
    /// <param name="bmpSrc">selection image: a pixel is selected when its blue byte is non-zero</param>
    /// <returns>bounds (rectangle)</returns>
    public Rectangle SelectionRectBoundDetect_OLD25072014(Bitmap bmpSrc)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        NativeRectangle result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("SelectionRectBoundDetect_OLD25072014 (bmpSrc)");
        try
        {
            status__ = Native.kivrel_SelectionRectBoundDetect_OLD25072014(bmpSrc__, &result__);
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "SelectionRectBoundDetect_OLD25072014", "", "bmpSrc", [bmpSrc]);
        }
        return result__.ToRectangle();
    }

    /// <summary>1 when a pixel with x1 &lt;= x &lt; x2, y1 &lt;= y &lt; y2 (corners clamped to the image) is selected, else 0.</summary>
    /// <param name="bmpSrc">selection image: a pixel is selected when its blue byte is non-zero</param>
    /// <param name="x1">left column</param>
    /// <param name="y1">top row</param>
    /// <param name="x2">right column</param>
    /// <param name="y2">bottom row</param>
    /// <returns>active (value)</returns>
    public int IsAreaActive(Bitmap bmpSrc, int x1, int y1, int x2, int y2)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("IsAreaActive (bmpSrc)");
        try
        {
            status__ = Native.kivrel_IsAreaActive(bmpSrc__, x1, y1, x2, y2, &result__);
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "IsAreaActive", "", "bmpSrc", [bmpSrc]);
        }
        return result__;
    }

    /// <summary>Moves the point (*x_1, *y_1) to the pixel of strongest 5x5 contrast within winsize of it, weighted down with distance, if that beats MinTH; a null address changes nothing. Returns 1.</summary>
    /// <param name="bmpSrc">picture, only read</param>
    /// <param name="x_1">column of the point (read, and written back)</param>
    /// <param name="y_1">row of the point (read, and written back)</param>
    /// <param name="winsize">half the side of the search window</param>
    /// <param name="MinTH">contrast threshold</param>
    /// <returns>status (status)</returns>
    public int MagicDetect(Bitmap bmpSrc, ref int x_1, ref int y_1, int winsize, int MinTH)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("MagicDetect (bmpSrc)");
        try
        {
            fixed (int* x_1__ = &x_1)
            fixed (int* y_1__ = &y_1)
            {
                status__ = Native.kivrel_MagicDetect(bmpSrc__, x_1__, y_1__, winsize, MinTH, &result__);
            }
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "MagicDetect", "", "bmpSrc", [bmpSrc]);
        }
        return result__;
    }

    /// <summary>As MagicDetect with a 3x3 contrast measure and a gentler distance weight.</summary>
    /// <param name="bmpSrc">picture, only read</param>
    /// <param name="x_1">column of the point (read, and written back)</param>
    /// <param name="y_1">row of the point (read, and written back)</param>
    /// <param name="winsize">half the side of the search window</param>
    /// <param name="MinTH">contrast threshold</param>
    /// <returns>status (status)</returns>
    public int MagicDetect_3x3(Bitmap bmpSrc, ref int x_1, ref int y_1, int winsize, int MinTH)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("MagicDetect_3x3 (bmpSrc)");
        try
        {
            fixed (int* x_1__ = &x_1)
            fixed (int* y_1__ = &y_1)
            {
                status__ = Native.kivrel_MagicDetect_3x3(bmpSrc__, x_1__, y_1__, winsize, MinTH, &result__);
            }
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "MagicDetect_3x3", "", "bmpSrc", [bmpSrc]);
        }
        return result__;
    }

    /// <summary>Bytes above Treshold become 255 - byte.</summary>
    /// <param name="bmp">mask or image changed in place</param>
    /// <param name="RGBChannel">channel: 0 blue, 1 green, 2 red, 3 alpha (clamped to the pixel)</param>
    /// <param name="Treshold">threshold</param>
    /// <returns>status (status)</returns>
    public int NegativeActiveMaskArea(Bitmap bmp, int RGBChannel, byte Treshold)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("NegativeActiveMaskArea (bmp)");
        try
        {
            status__ = Native.kivrel_NegativeActiveMaskArea(bmp__, RGBChannel, Treshold, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "NegativeActiveMaskArea", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Bytes above 64 become 255, the rest 0.</summary>
    /// <param name="bmp">mask or image changed in place</param>
    /// <param name="RGBChannel">channel: 0 blue, 1 green, 2 red, 3 alpha (clamped to the pixel)</param>
    /// <returns>status (status)</returns>
    public int ApplayMaskChannelAutoTH(Bitmap bmp, int RGBChannel)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplayMaskChannelAutoTH (bmp)");
        try
        {
            status__ = Native.kivrel_ApplayMaskChannelAutoTH(bmp__, RGBChannel, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayMaskChannelAutoTH", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Bytes above THValue become 255, the rest 0.</summary>
    /// <param name="bmp">mask or image changed in place</param>
    /// <param name="RGBChannel">channel: 0 blue, 1 green, 2 red, 3 alpha (clamped to the pixel)</param>
    /// <param name="THValue">threshold</param>
    /// <returns>status (status)</returns>
    public int ApplayMaskChannelCustomTH(Bitmap bmp, int RGBChannel, int THValue)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplayMaskChannelCustomTH (bmp)");
        try
        {
            status__ = Native.kivrel_ApplayMaskChannelCustomTH(bmp__, RGBChannel, THValue, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayMaskChannelCustomTH", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Bytes below Th become 0.</summary>
    /// <param name="bmp">mask or image changed in place</param>
    /// <param name="RGBChannel">channel: 0 blue, 1 green, 2 red, 3 alpha (clamped to the pixel)</param>
    /// <param name="Th">threshold</param>
    /// <returns>status (status)</returns>
    public int ApplayChannelCutDownTH(Bitmap bmp, int RGBChannel, int Th)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplayChannelCutDownTH (bmp)");
        try
        {
            status__ = Native.kivrel_ApplayChannelCutDownTH(bmp__, RGBChannel, Th, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayChannelCutDownTH", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Bytes outside LowTh..HighTh (inclusive) become 0.</summary>
    /// <param name="bmp">mask or image changed in place</param>
    /// <param name="RGBChannel">channel: 0 blue, 1 green, 2 red, 3 alpha (clamped to the pixel)</param>
    /// <param name="LowTh">lower threshold</param>
    /// <param name="HighTh">upper threshold</param>
    /// <returns>status (status)</returns>
    public int ApplayChannelCutDownRange(Bitmap bmp, int RGBChannel, int LowTh, int HighTh)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplayChannelCutDownRange (bmp)");
        try
        {
            status__ = Native.kivrel_ApplayChannelCutDownRange(bmp__, RGBChannel, LowTh, HighTh, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplayChannelCutDownRange", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Softens the blue byte of every interior pixel with a 3x3 weighting (centre column 4, side columns 1, sum / 12, limited to 255). 3-byte pixels. Returns 1.</summary>
    /// <param name="bmpSrc">mask or image changed in place</param>
    /// <returns>status (status)</returns>
    public int ApllyAntialiasToBlueChannelAll(Bitmap bmpSrc)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("ApllyAntialiasToBlueChannelAll (bmpSrc)");
        try
        {
            status__ = Native.kivrel_ApllyAntialiasToBlueChannelAll(bmpSrc__, &result__);
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApllyAntialiasToBlueChannelAll", "", "bmpSrc", [bmpSrc]);
        }
        return result__;
    }

    /// <summary>Fills a band EdgesStretchVal pixels wide along each edge from the first column or row inside it (blue, green, red); a direction whose band would reach the middle of the image is left alone.</summary>
    /// <param name="bmp">mask or image changed in place</param>
    /// <param name="EdgesStretchVal">band width in pixels</param>
    /// <returns>status (status)</returns>
    public int ApplyBitmapEdgesStretch(Bitmap bmp, int EdgesStretchVal)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplyBitmapEdgesStretch (bmp)");
        try
        {
            status__ = Native.kivrel_ApplyBitmapEdgesStretch(bmp__, EdgesStretchVal, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplyBitmapEdgesStretch", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Coverage b becomes (b * op) / 255 (op 0 taken as 1), low 8 bits kept, and at least 1 where b was not 0.</summary>
    /// <param name="bmp">mask or image changed in place</param>
    /// <param name="op">opacity</param>
    /// <returns>status (status)</returns>
    public int ApplyTmpAnuRlOpacity(Bitmap bmp, uint op)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplyTmpAnuRlOpacity (bmp)");
        try
        {
            status__ = Native.kivrel_ApplyTmpAnuRlOpacity(bmp__, op, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplyTmpAnuRlOpacity", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Non-zero coverage b becomes b - op, limited to 0..255.</summary>
    /// <param name="bmp">mask or image changed in place</param>
    /// <param name="op">amount subtracted</param>
    /// <returns>status (status)</returns>
    public int ApplyTmpAnuRlOpacityABS(Bitmap bmp, int op)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplyTmpAnuRlOpacityABS (bmp)");
        try
        {
            status__ = Native.kivrel_ApplyTmpAnuRlOpacityABS(bmp__, op, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplyTmpAnuRlOpacityABS", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Non-zero coverage scaled by (255 - |op|) / 255 for op &lt; 0, by 1 + op / 25 otherwise, limited to 0..255.</summary>
    /// <param name="bmp">mask or image changed in place</param>
    /// <param name="op">-255..: negative fades, positive strengthens</param>
    /// <returns>status (status)</returns>
    public int ApplyDynamicOpacity(Bitmap bmp, int op)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplyDynamicOpacity (bmp)");
        try
        {
            status__ = Native.kivrel_ApplyDynamicOpacity(bmp__, op, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplyDynamicOpacity", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Clears coverage at random: one draw of the library's generator per pixel in row order, cleared when the draw scaled to 0..255 is at most dis.</summary>
    /// <param name="bmp">mask or image changed in place</param>
    /// <param name="dis">density threshold: 0 clears almost nothing, 255 everything</param>
    /// <returns>status (status)</returns>
    public int ApplyBrushDensity(Bitmap bmp, int dis)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplyBrushDensity (bmp)");
        try
        {
            status__ = Native.kivrel_ApplyBrushDensity(bmp__, dis, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplyBrushDensity", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Shifts blue, green and red down by Intensity / 2 and stretches them around 128 by 1 + Intensity / 50, limited to 0..255. Intensity 0 does nothing.</summary>
    /// <param name="bmp">mask or image changed in place</param>
    /// <param name="Intensity">intensity; 0 leaves the image alone</param>
    /// <returns>status (status)</returns>
    public int ApplyEffectIntensity(Bitmap bmp, int Intensity)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("ApplyEffectIntensity (bmp)");
        try
        {
            status__ = Native.kivrel_ApplyEffectIntensity(bmp__, Intensity, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "ApplyEffectIntensity", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Does nothing; returns 0. Both images are locked for the call, so one image in both roles throws LockError.</summary>
    /// <param name="bmpDes">destination (left unchanged)</param>
    /// <param name="bmpSrc">source (not read)</param>
    /// <param name="x">not used</param>
    /// <param name="y">not used</param>
    /// <param name="wid">not used</param>
    /// <param name="hgt">not used</param>
    /// <param name="sx">not used</param>
    /// <param name="sy">not used</param>
    /// <param name="RGBChannel">not used</param>
    /// <returns>status (status)</returns>
    public int SetSrcBitmap_As_DesBitmap_AlphaChannel(Bitmap bmpDes, Bitmap bmpSrc, int x, int y, int wid, int hgt, int sx, int sy, int RGBChannel)
    {
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        int result__;
        int status__;
        bool bmpDes_held__ = bmpDes.Hold("SetSrcBitmap_As_DesBitmap_AlphaChannel (bmpDes)");
        bool bmpSrc_held__ = bmpSrc.Hold("SetSrcBitmap_As_DesBitmap_AlphaChannel (bmpSrc)");
        try
        {
            status__ = Native.kivrel_SetSrcBitmap_As_DesBitmap_AlphaChannel(bmpDes__, bmpSrc__, x, y, wid, hgt, sx, sy, RGBChannel, &result__);
        }
        finally
        {
            if (bmpDes_held__) bmpDes.Unhold();
            if (bmpSrc_held__) bmpSrc.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "SetSrcBitmap_As_DesBitmap_AlphaChannel", "", "bmpDes,bmpSrc", [bmpDes, bmpSrc]);
        }
        return result__;
    }

    /// <summary>Box blur of the rectangle xin, yin, wi x he in place (blue, green, red): row means rounded half to even, then the mean of those down each column. Writes the interior inset filter_size / 2 + 1 from the left and top and filter_size - (filter_size / 2 + 1) from the right and bottom. Running sums.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="xin">left column of the rectangle</param>
    /// <param name="yin">top row of the rectangle</param>
    /// <param name="wi">rectangle width in pixels</param>
    /// <param name="he">rectangle height in pixels</param>
    /// <param name="filter_size">window size N, odd (3, 5, 7, ...)</param>
    /// <returns>status (status)</returns>
    public int FastRegularBlurImage(Bitmap bmp, int xin, int yin, int wi, int he, int filter_size)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("FastRegularBlurImage (bmp)");
        try
        {
            status__ = Native.kivrel_FastRegularBlurImage(bmp__, xin, yin, wi, he, filter_size, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "FastRegularBlurImage", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>As FastRegularBlurImage(bmp, xin, yin, wi, he, filter_size) on the one byte at RGBChannel (clamped to the pixel).</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="xin">left column of the rectangle</param>
    /// <param name="yin">top row of the rectangle</param>
    /// <param name="wi">rectangle width in pixels</param>
    /// <param name="he">rectangle height in pixels</param>
    /// <param name="filter_size">window size N, odd (3, 5, 7, ...)</param>
    /// <param name="RGBChannel">channel: 0 blue, 1 green, 2 red, 3 alpha</param>
    /// <returns>status (status)</returns>
    public int FastRegularBlurImage(Bitmap bmp, int xin, int yin, int wi, int he, int filter_size, int RGBChannel)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("FastRegularBlurImage (bmp)");
        try
        {
            status__ = Native.kivrel_FastRegularBlurImage_2(bmp__, xin, yin, wi, he, filter_size, RGBChannel, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "FastRegularBlurImage", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>The earlier one-channel form; gives the same pixels.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="xin">left column of the rectangle</param>
    /// <param name="yin">top row of the rectangle</param>
    /// <param name="wi">rectangle width in pixels</param>
    /// <param name="he">rectangle height in pixels</param>
    /// <param name="filter_size">window size N, odd (3, 5, 7, ...)</param>
    /// <param name="RGBChannel">channel: 0 blue, 1 green, 2 red, 3 alpha</param>
    /// <returns>status (status)</returns>
    public int FastRegularBlurImage_02042015(Bitmap bmp, int xin, int yin, int wi, int he, int filter_size, int RGBChannel)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("FastRegularBlurImage_02042015 (bmp)");
        try
        {
            status__ = Native.kivrel_FastRegularBlurImage_02042015(bmp__, xin, yin, wi, he, filter_size, RGBChannel, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "FastRegularBlurImage_02042015", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>The three-channel box blur summing every window afresh.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="xin">left column of the rectangle</param>
    /// <param name="yin">top row of the rectangle</param>
    /// <param name="wi">rectangle width in pixels</param>
    /// <param name="he">rectangle height in pixels</param>
    /// <param name="filter_size">window size N, odd (3, 5, 7, ...)</param>
    /// <returns>status (status)</returns>
    public int BlurImage(Bitmap bmp, int xin, int yin, int wi, int he, int filter_size)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("BlurImage (bmp)");
        try
        {
            status__ = Native.kivrel_BlurImage(bmp__, xin, yin, wi, he, filter_size, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "BlurImage", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Edge map in place: clamp(window sum - N^2 x centre) on blue, green and red, N = filter_size raised to 3. in_line_countor == 1 inverts the whole image first, so that bright details light up instead of dark ones.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="xin">left column of the rectangle</param>
    /// <param name="yin">top row of the rectangle</param>
    /// <param name="wi">rectangle width in pixels</param>
    /// <param name="he">rectangle height in pixels</param>
    /// <param name="filter_size">window size N, odd (3, 5, 7, ...)</param>
    /// <param name="in_line_countor">1 inverts the whole image first (detects the opposite polarity)</param>
    /// <returns>status (status)</returns>
    public int FastEdgeDetectImage(Bitmap bmp, int xin, int yin, int wi, int he, int filter_size, int in_line_countor)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("FastEdgeDetectImage (bmp)");
        try
        {
            status__ = Native.kivrel_FastEdgeDetectImage(bmp__, xin, yin, wi, he, filter_size, in_line_countor, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "FastEdgeDetectImage", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>As FastEdgeDetectImage(bmp, xin, yin, wi, he, filter_size, in_line_countor) on the byte at RGBChannel only, filter_size used unchanged.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="xin">left column of the rectangle</param>
    /// <param name="yin">top row of the rectangle</param>
    /// <param name="wi">rectangle width in pixels</param>
    /// <param name="he">rectangle height in pixels</param>
    /// <param name="filter_size">window size N, odd (3, 5, 7, ...)</param>
    /// <param name="in_line_countor">1 inverts the whole image first (detects the opposite polarity)</param>
    /// <param name="RGBChannel">channel: 0 blue, 1 green, 2 red, 3 alpha</param>
    /// <returns>status (status)</returns>
    public int FastEdgeDetectImage(Bitmap bmp, int xin, int yin, int wi, int he, int filter_size, int in_line_countor, int RGBChannel)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("FastEdgeDetectImage (bmp)");
        try
        {
            status__ = Native.kivrel_FastEdgeDetectImage_2(bmp__, xin, yin, wi, he, filter_size, in_line_countor, RGBChannel, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "FastEdgeDetectImage", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>The earlier one-channel form; gives the same pixels.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="xin">left column of the rectangle</param>
    /// <param name="yin">top row of the rectangle</param>
    /// <param name="wi">rectangle width in pixels</param>
    /// <param name="he">rectangle height in pixels</param>
    /// <param name="filter_size">window size N, odd (3, 5, 7, ...)</param>
    /// <param name="in_line_countor">1 inverts the whole image first (detects the opposite polarity)</param>
    /// <param name="RGBChannel">channel: 0 blue, 1 green, 2 red, 3 alpha</param>
    /// <returns>status (status)</returns>
    public int FastEdgeDetectImage_02042015(Bitmap bmp, int xin, int yin, int wi, int he, int filter_size, int in_line_countor, int RGBChannel)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("FastEdgeDetectImage_02042015 (bmp)");
        try
        {
            status__ = Native.kivrel_FastEdgeDetectImage_02042015(bmp__, xin, yin, wi, he, filter_size, in_line_countor, RGBChannel, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "FastEdgeDetectImage_02042015", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Pixel (u, t) becomes clamp(sum of the N-pixel run of row t + 1 centred on u - N x its own value), over the interior moved one column left and one row up.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="xin">left column of the rectangle</param>
    /// <param name="yin">top row of the rectangle</param>
    /// <param name="wi">rectangle width in pixels</param>
    /// <param name="he">rectangle height in pixels</param>
    /// <param name="filter_size">window size N, odd (3, 5, 7, ...)</param>
    /// <param name="in_line_countor">1 inverts the whole image first (detects the opposite polarity)</param>
    /// <returns>status (status)</returns>
    public int FastEdgeDetectImage_Horizontal(Bitmap bmp, int xin, int yin, int wi, int he, int filter_size, int in_line_countor)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("FastEdgeDetectImage_Horizontal (bmp)");
        try
        {
            status__ = Native.kivrel_FastEdgeDetectImage_Horizontal(bmp__, xin, yin, wi, he, filter_size, in_line_countor, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "FastEdgeDetectImage_Horizontal", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Inverts the image, then pushes every interior pixel away from its window mean: v = ((255 - Q) L - N^2 Q + S) / L (no division when L = 0), clamped.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="xin">left column of the rectangle</param>
    /// <param name="yin">top row of the rectangle</param>
    /// <param name="wi">rectangle width in pixels</param>
    /// <param name="he">rectangle height in pixels</param>
    /// <param name="filter_size">window size N, odd (3, 5, 7, ...)</param>
    /// <param name="SharpLevel">L: smaller is stronger; 0 gives the bright-detail map</param>
    /// <returns>status (status)</returns>
    public int FastSharpImage(Bitmap bmp, int xin, int yin, int wi, int he, int filter_size, int SharpLevel)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("FastSharpImage (bmp)");
        try
        {
            status__ = Native.kivrel_FastSharpImage(bmp__, xin, yin, wi, he, filter_size, SharpLevel, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "FastSharpImage", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Convolution of a 24-bit image with the fw x fh kernel pMatrix (row by row) into bmpDes, truncating after every term; then / k, + bias, clamp. Cells outside the image take the filtered pixel; the last column is not written. Returns 1.</summary>
    /// <param name="bmpSrc">source picture, only read</param>
    /// <param name="bmpDes">destination, same size (its last column keeps what it held)</param>
    /// <param name="fw">window width</param>
    /// <param name="fh">window height</param>
    /// <param name="pMatrix">kernel of fw x fh weights, row by row</param>
    /// <param name="k">divisor</param>
    /// <param name="bias">offset added after the division</param>
    /// <returns>status (status)</returns>
    public int AppalyFilter(Bitmap bmpSrc, Bitmap bmpDes, short fw, short fh, ReadOnlySpan<float> pMatrix, float k, float bias)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("AppalyFilter (bmpSrc)");
        bool bmpDes_held__ = bmpDes.Hold("AppalyFilter (bmpDes)");
        try
        {
            fixed (float* pMatrix__ = &MemoryMarshal.GetReference(pMatrix))
            {
                status__ = Native.kivrel_AppalyFilter(bmpSrc__, bmpDes__, fw, fh, pMatrix__, (nuint)pMatrix.Length, k, bias, &result__);
            }
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpDes_held__) bmpDes.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "AppalyFilter", "pMatrix", "bmpSrc,bmpDes", [bmpSrc, bmpDes]);
        }
        return result__;
    }

    /// <summary>Median-type rank filter over an fw x fh window of a 24-bit image into bmpDes: the value at index n / 2 + 1 of the ascending order, per channel. The last column is not written. Returns n = fw x fh.</summary>
    /// <param name="bmpSrc">source picture, only read</param>
    /// <param name="bmpDes">destination, same size (its last column keeps what it held)</param>
    /// <param name="fw">window width</param>
    /// <param name="fh">window height</param>
    /// <returns>cells (count)</returns>
    public int AppalyMedianFilter(Bitmap bmpSrc, Bitmap bmpDes, short fw, short fh)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("AppalyMedianFilter (bmpSrc)");
        bool bmpDes_held__ = bmpDes.Hold("AppalyMedianFilter (bmpDes)");
        try
        {
            status__ = Native.kivrel_AppalyMedianFilter(bmpSrc__, bmpDes__, fw, fh, &result__);
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpDes_held__) bmpDes.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "AppalyMedianFilter", "", "bmpSrc,bmpDes", [bmpSrc, bmpDes]);
        }
        return result__;
    }

    /// <summary>As AppalyMedianFilter(bmpSrc, bmpDes, fw, fh), writing the ranked value m only where c - LowTH &lt; m &lt; c + HighTH (c the pixel's own value), c otherwise; the last row is not written either.</summary>
    /// <param name="bmpSrc">source picture, only read</param>
    /// <param name="bmpDes">destination, same size (its last column keeps what it held)</param>
    /// <param name="fw">window width</param>
    /// <param name="fh">window height</param>
    /// <param name="LowTH">how far below the pixel the median may lie</param>
    /// <param name="HighTH">how far above the pixel the median may lie</param>
    /// <returns>cells (count)</returns>
    public int AppalyMedianFilterWithTH(Bitmap bmpSrc, Bitmap bmpDes, short fw, short fh, int LowTH, int HighTH)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("AppalyMedianFilterWithTH (bmpSrc)");
        bool bmpDes_held__ = bmpDes.Hold("AppalyMedianFilterWithTH (bmpDes)");
        try
        {
            status__ = Native.kivrel_AppalyMedianFilterWithTH(bmpSrc__, bmpDes__, fw, fh, LowTH, HighTH, &result__);
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpDes_held__) bmpDes.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "AppalyMedianFilterWithTH", "", "bmpSrc,bmpDes", [bmpSrc, bmpDes]);
        }
        return result__;
    }

    /// <summary>Ranks the samples times the kernel weights, then divides the picked value by k and adds bias in 16-bit integers, clamped. Returns n.</summary>
    /// <param name="bmpSrc">source picture, only read</param>
    /// <param name="bmpDes">destination, same size (its last column keeps what it held)</param>
    /// <param name="fw">window width</param>
    /// <param name="fh">window height</param>
    /// <param name="pMatrix">kernel of fw x fh weights, row by row</param>
    /// <param name="k">divisor</param>
    /// <param name="bias">offset added after the division</param>
    /// <returns>cells (count)</returns>
    public int AppalyMedianFilterWithWieght(Bitmap bmpSrc, Bitmap bmpDes, short fw, short fh, ReadOnlySpan<float> pMatrix, float k, float bias)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("AppalyMedianFilterWithWieght (bmpSrc)");
        bool bmpDes_held__ = bmpDes.Hold("AppalyMedianFilterWithWieght (bmpDes)");
        try
        {
            fixed (float* pMatrix__ = &MemoryMarshal.GetReference(pMatrix))
            {
                status__ = Native.kivrel_AppalyMedianFilterWithWieght(bmpSrc__, bmpDes__, fw, fh, pMatrix__, (nuint)pMatrix.Length, k, bias, &result__);
            }
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpDes_held__) bmpDes.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "AppalyMedianFilterWithWieght", "pMatrix", "bmpSrc,bmpDes", [bmpSrc, bmpDes]);
        }
        return result__;
    }

    /// <summary>Minimum (erosion) and maximum (dilation) over an fw x fh window of a 24-bit image into bmpDes. The Slow forms leave the last column alone, the plain forms write it too. Each returns n = fw x fh.</summary>
    /// <param name="bmpSrc">source picture, only read</param>
    /// <param name="bmpDes">destination, same size (its last column keeps what it held)</param>
    /// <param name="fw">window width</param>
    /// <param name="fh">window height</param>
    /// <returns>cells (count)</returns>
    public int AppalyMinimunFilterSlow(Bitmap bmpSrc, Bitmap bmpDes, short fw, short fh)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("AppalyMinimunFilterSlow (bmpSrc)");
        bool bmpDes_held__ = bmpDes.Hold("AppalyMinimunFilterSlow (bmpDes)");
        try
        {
            status__ = Native.kivrel_AppalyMinimunFilterSlow(bmpSrc__, bmpDes__, fw, fh, &result__);
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpDes_held__) bmpDes.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "AppalyMinimunFilterSlow", "", "bmpSrc,bmpDes", [bmpSrc, bmpDes]);
        }
        return result__;
    }

    /// <summary>Minimum (erosion) and maximum (dilation) over an fw x fh window of a 24-bit image into bmpDes. The Slow forms leave the last column alone, the plain forms write it too. Each returns n = fw x fh.</summary>
    /// <param name="bmpSrc">source picture, only read</param>
    /// <param name="bmpDes">destination, same size (its last column keeps what it held)</param>
    /// <param name="fw">window width</param>
    /// <param name="fh">window height</param>
    /// <returns>cells (count)</returns>
    public int AppalyMaximunFilterSlow(Bitmap bmpSrc, Bitmap bmpDes, short fw, short fh)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("AppalyMaximunFilterSlow (bmpSrc)");
        bool bmpDes_held__ = bmpDes.Hold("AppalyMaximunFilterSlow (bmpDes)");
        try
        {
            status__ = Native.kivrel_AppalyMaximunFilterSlow(bmpSrc__, bmpDes__, fw, fh, &result__);
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpDes_held__) bmpDes.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "AppalyMaximunFilterSlow", "", "bmpSrc,bmpDes", [bmpSrc, bmpDes]);
        }
        return result__;
    }

    /// <summary>Minimum (erosion) and maximum (dilation) over an fw x fh window of a 24-bit image into bmpDes. The Slow forms leave the last column alone, the plain forms write it too. Each returns n = fw x fh.</summary>
    /// <param name="bmpSrc">source picture, only read</param>
    /// <param name="bmpDes">destination, same size (its last column keeps what it held)</param>
    /// <param name="fw">window width</param>
    /// <param name="fh">window height</param>
    /// <returns>cells (count)</returns>
    public int AppalyMinimunFilter(Bitmap bmpSrc, Bitmap bmpDes, short fw, short fh)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("AppalyMinimunFilter (bmpSrc)");
        bool bmpDes_held__ = bmpDes.Hold("AppalyMinimunFilter (bmpDes)");
        try
        {
            status__ = Native.kivrel_AppalyMinimunFilter(bmpSrc__, bmpDes__, fw, fh, &result__);
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpDes_held__) bmpDes.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "AppalyMinimunFilter", "", "bmpSrc,bmpDes", [bmpSrc, bmpDes]);
        }
        return result__;
    }

    /// <summary>Minimum (erosion) and maximum (dilation) over an fw x fh window of a 24-bit image into bmpDes. The Slow forms leave the last column alone, the plain forms write it too. Each returns n = fw x fh.</summary>
    /// <param name="bmpSrc">source picture, only read</param>
    /// <param name="bmpDes">destination, same size (its last column keeps what it held)</param>
    /// <param name="fw">window width</param>
    /// <param name="fh">window height</param>
    /// <returns>cells (count)</returns>
    public int AppalyMaximunFilter(Bitmap bmpSrc, Bitmap bmpDes, short fw, short fh)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("AppalyMaximunFilter (bmpSrc)");
        bool bmpDes_held__ = bmpDes.Hold("AppalyMaximunFilter (bmpDes)");
        try
        {
            status__ = Native.kivrel_AppalyMaximunFilter(bmpSrc__, bmpDes__, fw, fh, &result__);
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpDes_held__) bmpDes.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "AppalyMaximunFilter", "", "bmpSrc,bmpDes", [bmpSrc, bmpDes]);
        }
        return result__;
    }

    /// <summary>As GenerateBinaryNoise(bmp, RGBChannel, level) for blue, green and red together.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="level">hit when a draw of 0 to 255 is below level (0 hits nothing, 256 all)</param>
    /// <returns>status (status)</returns>
    public int GenerateBinaryNoise(Bitmap bmp, int level)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("GenerateBinaryNoise (bmp)");
        try
        {
            status__ = Native.kivrel_GenerateBinaryNoise(bmp__, level, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GenerateBinaryNoise", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>One draw per pixel; a draw below `level` (0..255 scale) sets the byte at RGBChannel (clamped to the pixel) to 0.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="RGBChannel">channel: 0 blue, 1 green, 2 red, 3 alpha (clamped to the pixel)</param>
    /// <param name="level">hit when a draw of 0 to 255 is below level (0 hits nothing, 256 all)</param>
    /// <returns>status (status)</returns>
    public int GenerateBinaryNoise(Bitmap bmp, int RGBChannel, int level)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("GenerateBinaryNoise (bmp)");
        try
        {
            status__ = Native.kivrel_GenerateBinaryNoise_2(bmp__, RGBChannel, level, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GenerateBinaryNoise", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>As GenerateUniformNoise(bmp, RGBChannel, level) for blue, green and red, all scaled by the same factor.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="level">hit when a draw of 0 to 255 is below level (0 hits nothing, 256 all)</param>
    /// <returns>status (status)</returns>
    public int GenerateUniformNoise(Bitmap bmp, int level)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("GenerateUniformNoise (bmp)");
        try
        {
            status__ = Native.kivrel_GenerateUniformNoise(bmp__, level, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GenerateUniformNoise", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>One draw t per pixel; below `level` the byte at RGBChannel is scaled by t / level (truncated).</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="RGBChannel">channel: 0 blue, 1 green, 2 red, 3 alpha (clamped to the pixel)</param>
    /// <param name="level">hit when a draw of 0 to 255 is below level (0 hits nothing, 256 all)</param>
    /// <returns>status (status)</returns>
    public int GenerateUniformNoise(Bitmap bmp, int RGBChannel, int level)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("GenerateUniformNoise (bmp)");
        try
        {
            status__ = Native.kivrel_GenerateUniformNoise_2(bmp__, RGBChannel, level, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GenerateUniformNoise", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>As GenerateEffectsMaskNoise(bmp, RGBChannel, level), with three further draws on a hit: blue, green, red.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="level">hit when a draw of 0 to 255 is below level/100 (25600 hits all)</param>
    /// <returns>status (status)</returns>
    public int GenerateEffectsMaskNoise(Bitmap bmp, float level)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("GenerateEffectsMaskNoise (bmp)");
        try
        {
            status__ = Native.kivrel_GenerateEffectsMaskNoise(bmp__, level, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GenerateEffectsMaskNoise", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>One draw per pixel; below level / 100 a second draw gives the new value of the byte at RGBChannel.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="RGBChannel">channel: 0 blue, 1 green, 2 red, 3 alpha (clamped to the pixel)</param>
    /// <param name="level">hit when a draw of 0 to 255 is below level/100 (25600 hits all)</param>
    /// <returns>status (status)</returns>
    public int GenerateEffectsMaskNoise(Bitmap bmp, int RGBChannel, float level)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("GenerateEffectsMaskNoise (bmp)");
        try
        {
            status__ = Native.kivrel_GenerateEffectsMaskNoise_2(bmp__, RGBChannel, level, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GenerateEffectsMaskNoise", "", "bmp", [bmp]);
        }
        return result__;
    }

    /// <summary>Like the next form, but only pixels whose RefMsk byte at RGBChannel lies in LowRefMskTh..HighRefMskTh take part (others make no draw). A mask smaller than bmp or of another pixel size is refused: nothing changes and nothing is drawn.</summary>
    /// <param name="bmp">image changed in place</param>
    /// <param name="RGBChannel">channel: 0 blue, 1 green, 2 red, 3 alpha (clamped to the pixel)</param>
    /// <param name="level">hit when a draw of 0 to 255 is below level/100 (25600 hits all)</param>
    /// <param name="RefMsk">reference mask, at least as large as bmp, same format</param>
    /// <param name="LowRefMskTh">lowest mask value that takes part</param>
    /// <param name="HighRefMskTh">highest mask value that takes part</param>
    /// <returns>status (status)</returns>
    public int GenerateEffectsMaskNoise(Bitmap bmp, int RGBChannel, float level, Bitmap RefMsk, int LowRefMskTh, int HighRefMskTh)
    {
        BitmapHandle bmp__ = Bitmap.Use(bmp, nameof(bmp));
        BitmapHandle RefMsk__ = Bitmap.Use(RefMsk, nameof(RefMsk));
        int result__;
        int status__;
        bool bmp_held__ = bmp.Hold("GenerateEffectsMaskNoise (bmp)");
        bool RefMsk_held__ = RefMsk.Hold("GenerateEffectsMaskNoise (RefMsk)");
        try
        {
            status__ = Native.kivrel_GenerateEffectsMaskNoise_3(bmp__, RGBChannel, level, RefMsk__, LowRefMskTh, HighRefMskTh, &result__);
        }
        finally
        {
            if (bmp_held__) bmp.Unhold();
            if (RefMsk_held__) RefMsk.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GenerateEffectsMaskNoise", "", "bmp,RefMsk", [bmp, RefMsk]);
        }
        return result__;
    }

    /// <summary>Writes the identity map: element (x, y) becomes (x, y).</summary>
    /// <param name="matXX">map of source columns</param>
    /// <param name="matYY">map of source rows</param>
    /// <param name="MatW">map width</param>
    /// <param name="MatH">map height</param>
    /// <returns>status (status)</returns>
    public int Matrix_FillDefualtTransform(Span<float> matXX, Span<float> matYY, int MatW, int MatH)
    {
        int result__;
        int status__;
        fixed (float* matXX__ = &MemoryMarshal.GetReference(matXX))
        fixed (float* matYY__ = &MemoryMarshal.GetReference(matYY))
        {
            status__ = Native.kivrel_Matrix_FillDefualtTransform(matXX__, (nuint)matXX.Length, matYY__, (nuint)matYY.Length, MatW, MatH, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Matrix_FillDefualtTransform", "matXX,matYY", "", []);
        }
        return result__;
    }

    /// <summary>Renders bmpSrc (walked as 3-byte pixels) into bmpDes through the map, nearest pixel for HighQuality 0, bilinear otherwise; only bytes 0..2 of a destination pixel are written. Returns -1 when the map size differs from the destination's (or the map is null), -2 when the destination is not 24-bit RGB or the source rows cannot hold 3-byte pixels, else 0.</summary>
    /// <param name="bmpSrc">source picture, read</param>
    /// <param name="bmpDes">destination, 24-bit, same size as the map</param>
    /// <param name="matXX">map of source columns</param>
    /// <param name="matYY">map of source rows</param>
    /// <param name="MatW">map width</param>
    /// <param name="MatH">map height</param>
    /// <param name="HighQuality">0 nearest pixel, otherwise bilinear</param>
    /// <returns>status (status)</returns>
    public int Matrix_RenderToOutputBMP(Bitmap bmpSrc, Bitmap bmpDes, Span<float> matXX, Span<float> matYY, int MatW, int MatH, int HighQuality)
    {
        BitmapHandle bmpSrc__ = Bitmap.Use(bmpSrc, nameof(bmpSrc));
        BitmapHandle bmpDes__ = Bitmap.Use(bmpDes, nameof(bmpDes));
        int result__;
        int status__;
        bool bmpSrc_held__ = bmpSrc.Hold("Matrix_RenderToOutputBMP (bmpSrc)");
        bool bmpDes_held__ = bmpDes.Hold("Matrix_RenderToOutputBMP (bmpDes)");
        try
        {
            fixed (float* matXX__ = &MemoryMarshal.GetReference(matXX))
            fixed (float* matYY__ = &MemoryMarshal.GetReference(matYY))
            {
                status__ = Native.kivrel_Matrix_RenderToOutputBMP(bmpSrc__, bmpDes__, matXX__, (nuint)matXX.Length, matYY__, (nuint)matYY.Length, MatW, MatH, HighQuality, &result__);
            }
        }
        finally
        {
            if (bmpSrc_held__) bmpSrc.Unhold();
            if (bmpDes_held__) bmpDes.Unhold();
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Matrix_RenderToOutputBMP", "matXX,matYY", "bmpSrc,bmpDes", [bmpSrc, bmpDes]);
        }
        return result__;
    }

    /// <summary>Value at CurXPoint of TotalWavesCycle waves over TotalWavesLen pixels: mode 1 sine, 2 cosine, 1000 square, 2000 eight-step staircase, 3000 sawtooth, 4000 triangle, anything else 0. A period below one pixel (TotalWavesCycle &lt;= 0 or above TotalWavesLen, TotalWavesLen &lt;= 0) gives 0.</summary>
    /// <param name="WaveMode">wave form</param>
    /// <param name="CurXPoint">position along the wave</param>
    /// <param name="TotalWavesLen">length over which the waves run</param>
    /// <param name="TotalWavesCycle">number of waves over that length</param>
    /// <param name="WaveAmplitude">amplitude</param>
    /// <returns>value (value)</returns>
    public float GetWaveValue(int WaveMode, int CurXPoint, int TotalWavesLen, float TotalWavesCycle, float WaveAmplitude)
    {
        float result__;
        int status__;
        status__ = Native.kivrel_GetWaveValue(WaveMode, CurXPoint, TotalWavesLen, TotalWavesCycle, WaveAmplitude, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "GetWaveValue", "", "", []);
        }
        return result__;
    }

    /// <summary>Turns every point about the map centre by 5 x EffectAngle degrees per unit of normalised distance from the swirl centre (map centre plus OffX, OffY); ResizeFactor (1..100) divides the size; RotateMode steps the angle in tenths of a degree; HighQuality 0 uses tenth-degree tables.</summary>
    /// <param name="matXX">map of source columns</param>
    /// <param name="matYY">map of source rows</param>
    /// <param name="MatW">map width</param>
    /// <param name="MatH">map height</param>
    /// <param name="SrcW">source width</param>
    /// <param name="SrcH">source height</param>
    /// <param name="EffectAngle">strength: 5 x EffectAngle degrees of turn per unit of distance</param>
    /// <param name="OffX">swirl centre offset from the map centre, in pixels</param>
    /// <param name="OffY">swirl centre offset from the map centre, in pixels</param>
    /// <param name="ResizeFactor">divisor of the fitting scale: 1 shows the whole turned picture reduced, 1.4142135 keeps its size</param>
    /// <param name="RotateMode">angle step in tenths of a degree (0 or 1: smooth)</param>
    /// <param name="HighQuality">0 table angles, otherwise exact angles</param>
    /// <returns>status (status)</returns>
    public int Matrix_AddSwirlTransform(Span<float> matXX, Span<float> matYY, int MatW, int MatH, int SrcW, int SrcH, float EffectAngle, float OffX, float OffY, float ResizeFactor, int RotateMode, int HighQuality)
    {
        int result__;
        int status__;
        fixed (float* matXX__ = &MemoryMarshal.GetReference(matXX))
        fixed (float* matYY__ = &MemoryMarshal.GetReference(matYY))
        {
            status__ = Native.kivrel_Matrix_AddSwirlTransform(matXX__, (nuint)matXX.Length, matYY__, (nuint)matYY.Length, MatW, MatH, SrcW, SrcH, EffectAngle, OffX, OffY, ResizeFactor, RotateMode, HighQuality, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Matrix_AddSwirlTransform", "matXX,matYY", "", []);
        }
        return result__;
    }

    /// <summary>The swirl with a ripple of WaveFreq waves per unit distance and WaveAmplitude tenths of a degree added to the angle; TransformMode 0 adds it as is, 1 weights it outwards, 2 inwards, others add none.</summary>
    /// <param name="matXX">map of source columns</param>
    /// <param name="matYY">map of source rows</param>
    /// <param name="MatW">map width</param>
    /// <param name="MatH">map height</param>
    /// <param name="SrcW">source width</param>
    /// <param name="SrcH">source height</param>
    /// <param name="EffectAngle">swirl strength</param>
    /// <param name="OffX">centre offset in pixels</param>
    /// <param name="OffY">centre offset in pixels</param>
    /// <param name="ResizeFactor">divisor of the fitting scale: 1 shows the whole turned picture reduced, 1.4142135 keeps its size</param>
    /// <param name="RotateMode">angle step in tenths of a degree (0 or 1: smooth)</param>
    /// <param name="TransformMode">ripple weighting: 0 none, 1 stronger outwards, 2 inwards</param>
    /// <param name="WaveFreq">ripples per unit of normalised distance</param>
    /// <param name="WaveAmplitude">ripple height in tenths of a degree</param>
    /// <param name="HighQuality">0 table angles, otherwise exact angles</param>
    /// <returns>status (status)</returns>
    public int Matrix_AddSwirlWAVETransform(Span<float> matXX, Span<float> matYY, int MatW, int MatH, int SrcW, int SrcH, float EffectAngle, float OffX, float OffY, float ResizeFactor, int RotateMode, int TransformMode, float WaveFreq, float WaveAmplitude, int HighQuality)
    {
        int result__;
        int status__;
        fixed (float* matXX__ = &MemoryMarshal.GetReference(matXX))
        fixed (float* matYY__ = &MemoryMarshal.GetReference(matYY))
        {
            status__ = Native.kivrel_Matrix_AddSwirlWAVETransform(matXX__, (nuint)matXX.Length, matYY__, (nuint)matYY.Length, MatW, MatH, SrcW, SrcH, EffectAngle, OffX, OffY, ResizeFactor, RotateMode, TransformMode, WaveFreq, WaveAmplitude, HighQuality, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Matrix_AddSwirlWAVETransform", "matXX,matYY", "", []);
        }
        return result__;
    }

    /// <summary>Shears by ShearXLevel / ShearYLevel percent of the resized source and adds waves (GetWaveValue modes) down the rows and across the columns.</summary>
    /// <param name="matXX">map of source columns</param>
    /// <param name="matYY">map of source rows</param>
    /// <param name="MatW">map width</param>
    /// <param name="MatH">map height</param>
    /// <param name="SrcW">source width</param>
    /// <param name="SrcH">source height</param>
    /// <param name="ResizeFactor">percent scale of the source (50 shows it at half size)</param>
    /// <param name="ShearXLevel">horizontal shear in percent of the width</param>
    /// <param name="ShearYLevel">vertical shear in percent of the height</param>
    /// <param name="WaveModeX">wave: 0 none, 1 sine, 2 cosine, 1000 square, 2000 staircase, 3000 sawtooth, 4000 triangle</param>
    /// <param name="WavesFreqX">waves down the map height</param>
    /// <param name="WaveAmplitudeX">horizontal wave amplitude in percent of the width</param>
    /// <param name="WaveModeY">wave: 0 none, 1 sine, 2 cosine, 1000 square, 2000 staircase, 3000 sawtooth, 4000 triangle</param>
    /// <param name="WavesFreqY">waves across the map width</param>
    /// <param name="WaveAmplitudeY">vertical wave amplitude in percent of the height</param>
    /// <returns>status (status)</returns>
    public int Matrix_ShearXYTransform(Span<float> matXX, Span<float> matYY, int MatW, int MatH, int SrcW, int SrcH, float ResizeFactor, float ShearXLevel, float ShearYLevel, int WaveModeX, float WavesFreqX, float WaveAmplitudeX, int WaveModeY, float WavesFreqY, float WaveAmplitudeY)
    {
        int result__;
        int status__;
        fixed (float* matXX__ = &MemoryMarshal.GetReference(matXX))
        fixed (float* matYY__ = &MemoryMarshal.GetReference(matYY))
        {
            status__ = Native.kivrel_Matrix_ShearXYTransform(matXX__, (nuint)matXX.Length, matYY__, (nuint)matYY.Length, MatW, MatH, SrcW, SrcH, ResizeFactor, ShearXLevel, ShearYLevel, WaveModeX, WavesFreqX, WaveAmplitudeX, WaveModeY, WavesFreqY, WaveAmplitudeY, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Matrix_ShearXYTransform", "matXX,matYY", "", []);
        }
        return result__;
    }

    /// <summary>The waves of the shear alone, centred on the resized source.</summary>
    /// <param name="matXX">map of source columns</param>
    /// <param name="matYY">map of source rows</param>
    /// <param name="MatW">map width</param>
    /// <param name="MatH">map height</param>
    /// <param name="SrcW">source width</param>
    /// <param name="SrcH">source height</param>
    /// <param name="ResizeFactor">percent scale of the source (50 shows it at half size)</param>
    /// <param name="WaveModeX">wave: 0 none, 1 sine, 2 cosine, 1000 square, 2000 staircase, 3000 sawtooth, 4000 triangle</param>
    /// <param name="WavesFreqX">waves down the map height</param>
    /// <param name="WaveAmplitudeX">horizontal amplitude in percent of the width</param>
    /// <param name="WaveModeY">wave: 0 none, 1 sine, 2 cosine, 1000 square, 2000 staircase, 3000 sawtooth, 4000 triangle</param>
    /// <param name="WavesFreqY">waves across the map width</param>
    /// <param name="WaveAmplitudeY">vertical amplitude in percent of the height</param>
    /// <returns>status (status)</returns>
    public int Matrix_WaveFlagTransform(Span<float> matXX, Span<float> matYY, int MatW, int MatH, int SrcW, int SrcH, float ResizeFactor, int WaveModeX, float WavesFreqX, float WaveAmplitudeX, int WaveModeY, float WavesFreqY, float WaveAmplitudeY)
    {
        int result__;
        int status__;
        fixed (float* matXX__ = &MemoryMarshal.GetReference(matXX))
        fixed (float* matYY__ = &MemoryMarshal.GetReference(matYY))
        {
            status__ = Native.kivrel_Matrix_WaveFlagTransform(matXX__, (nuint)matXX.Length, matYY__, (nuint)matYY.Length, MatW, MatH, SrcW, SrcH, ResizeFactor, WaveModeX, WavesFreqX, WaveAmplitudeX, WaveModeY, WavesFreqY, WaveAmplitudeY, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Matrix_WaveFlagTransform", "matXX,matYY", "", []);
        }
        return result__;
    }

    /// <summary>Perspective of XPrespective / YPrespective percent (-49..49): positive narrows the picture towards the bottom / right, negative towards the top / left.</summary>
    /// <param name="matXX">map of source columns</param>
    /// <param name="matYY">map of source rows</param>
    /// <param name="MatW">map width</param>
    /// <param name="MatH">map height</param>
    /// <param name="SrcW">source width</param>
    /// <param name="SrcH">source height</param>
    /// <param name="XPrespective">horizontal perspective in percent</param>
    /// <param name="YPrespective">vertical perspective in percent</param>
    /// <returns>status (status)</returns>
    public int Matrix_AddPerspectiveTransform(Span<float> matXX, Span<float> matYY, int MatW, int MatH, int SrcW, int SrcH, float XPrespective, float YPrespective)
    {
        int result__;
        int status__;
        fixed (float* matXX__ = &MemoryMarshal.GetReference(matXX))
        fixed (float* matYY__ = &MemoryMarshal.GetReference(matYY))
        {
            status__ = Native.kivrel_Matrix_AddPerspectiveTransform(matXX__, (nuint)matXX.Length, matYY__, (nuint)matYY.Length, MatW, MatH, SrcW, SrcH, XPrespective, YPrespective, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Matrix_AddPerspectiveTransform", "matXX,matYY", "", []);
        }
        return result__;
    }

    /// <summary>Lens of RadiusPre percent of half the smaller side around the map centre moved by OffX, OffY percent; Level in thousandths (positive magnifies). Points outside stay (BgMode 0) or become (-1, -1).</summary>
    /// <param name="matXX">map of source columns</param>
    /// <param name="matYY">map of source rows</param>
    /// <param name="MatW">map width</param>
    /// <param name="MatH">map height</param>
    /// <param name="SrcW">source width</param>
    /// <param name="SrcH">source height</param>
    /// <param name="Level">strength in thousandths: positive magnifies, negative shrinks</param>
    /// <param name="OffX">centre offset in percent of the width</param>
    /// <param name="OffY">centre offset in percent of the height</param>
    /// <param name="RadiusPre">radius in percent of half the smaller side</param>
    /// <param name="BgMode">0 keeps points outside the circle, otherwise marks them outside</param>
    /// <returns>status (status)</returns>
    public int Matrix_TransformLens(Span<float> matXX, Span<float> matYY, int MatW, int MatH, int SrcW, int SrcH, float Level, float OffX, float OffY, float RadiusPre, int BgMode)
    {
        int result__;
        int status__;
        fixed (float* matXX__ = &MemoryMarshal.GetReference(matXX))
        fixed (float* matYY__ = &MemoryMarshal.GetReference(matYY))
        {
            status__ = Native.kivrel_Matrix_TransformLens(matXX__, (nuint)matXX.Length, matYY__, (nuint)matYY.Length, MatW, MatH, SrcW, SrcH, Level, OffX, OffY, RadiusPre, BgMode, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Matrix_TransformLens", "matXX,matYY", "", []);
        }
        return result__;
    }

    /// <summary>A shrinking lens over the whole map; the sign of Level is ignored.</summary>
    /// <param name="matXX">map of source columns</param>
    /// <param name="matYY">map of source rows</param>
    /// <param name="MatW">map width</param>
    /// <param name="MatH">map height</param>
    /// <param name="SrcW">source width</param>
    /// <param name="SrcH">source height</param>
    /// <param name="Level">strength in thousandths (sign ignored)</param>
    /// <param name="OffX">centre offset in percent of the width</param>
    /// <param name="OffY">centre offset in percent of the height</param>
    /// <param name="RadiusPre">radius in percent of half the smaller side</param>
    /// <returns>status (status)</returns>
    public int Matrix_TransformPinch(Span<float> matXX, Span<float> matYY, int MatW, int MatH, int SrcW, int SrcH, float Level, float OffX, float OffY, float RadiusPre)
    {
        int result__;
        int status__;
        fixed (float* matXX__ = &MemoryMarshal.GetReference(matXX))
        fixed (float* matYY__ = &MemoryMarshal.GetReference(matYY))
        {
            status__ = Native.kivrel_Matrix_TransformPinch(matXX__, (nuint)matXX.Length, matYY__, (nuint)matYY.Length, MatW, MatH, SrcW, SrcH, Level, OffX, OffY, RadiusPre, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Matrix_TransformPinch", "matXX,matYY", "", []);
        }
        return result__;
    }

    /// <summary>The lens across a vertical axis moved left by OffX percent.</summary>
    /// <param name="matXX">map of source columns</param>
    /// <param name="matYY">map of source rows</param>
    /// <param name="MatW">map width</param>
    /// <param name="MatH">map height</param>
    /// <param name="SrcW">source width</param>
    /// <param name="SrcH">source height</param>
    /// <param name="Level">strength in thousandths</param>
    /// <param name="OffX">axis offset in percent of the width</param>
    /// <param name="RadiusPre">radius in percent</param>
    /// <returns>status (status)</returns>
    public int Matrix_TransformCelenderX(Span<float> matXX, Span<float> matYY, int MatW, int MatH, int SrcW, int SrcH, float Level, float OffX, float RadiusPre)
    {
        int result__;
        int status__;
        fixed (float* matXX__ = &MemoryMarshal.GetReference(matXX))
        fixed (float* matYY__ = &MemoryMarshal.GetReference(matYY))
        {
            status__ = Native.kivrel_Matrix_TransformCelenderX(matXX__, (nuint)matXX.Length, matYY__, (nuint)matYY.Length, MatW, MatH, SrcW, SrcH, Level, OffX, RadiusPre, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Matrix_TransformCelenderX", "matXX,matYY", "", []);
        }
        return result__;
    }

    /// <summary>The lens across a horizontal axis moved up by OffY percent.</summary>
    /// <param name="matXX">map of source columns</param>
    /// <param name="matYY">map of source rows</param>
    /// <param name="MatW">map width</param>
    /// <param name="MatH">map height</param>
    /// <param name="SrcW">source width</param>
    /// <param name="SrcH">source height</param>
    /// <param name="Level">strength in thousandths</param>
    /// <param name="OffY">axis offset in percent of the height</param>
    /// <param name="RadiusPre">radius in percent</param>
    /// <returns>status (status)</returns>
    public int Matrix_TransformCelenderY(Span<float> matXX, Span<float> matYY, int MatW, int MatH, int SrcW, int SrcH, float Level, float OffY, float RadiusPre)
    {
        int result__;
        int status__;
        fixed (float* matXX__ = &MemoryMarshal.GetReference(matXX))
        fixed (float* matYY__ = &MemoryMarshal.GetReference(matYY))
        {
            status__ = Native.kivrel_Matrix_TransformCelenderY(matXX__, (nuint)matXX.Length, matYY__, (nuint)matYY.Length, MatW, MatH, SrcW, SrcH, Level, OffY, RadiusPre, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Matrix_TransformCelenderY", "matXX,matYY", "", []);
        }
        return result__;
    }

    /// <summary>Polar unwrap about the map centre: angle across, distance up.</summary>
    /// <param name="matXX">map of source columns</param>
    /// <param name="matYY">map of source rows</param>
    /// <param name="MatW">map width</param>
    /// <param name="MatH">map height</param>
    /// <param name="SrcW">source width</param>
    /// <param name="SrcH">source height</param>
    /// <returns>status (status)</returns>
    public int Matrix_TransformPolar(Span<float> matXX, Span<float> matYY, int MatW, int MatH, int SrcW, int SrcH)
    {
        int result__;
        int status__;
        fixed (float* matXX__ = &MemoryMarshal.GetReference(matXX))
        fixed (float* matYY__ = &MemoryMarshal.GetReference(matYY))
        {
            status__ = Native.kivrel_Matrix_TransformPolar(matXX__, (nuint)matXX.Length, matYY__, (nuint)matYY.Length, MatW, MatH, SrcW, SrcH, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Matrix_TransformPolar", "matXX,matYY", "", []);
        }
        return result__;
    }

    /// <summary>Scatters every point by up to half of xLevel / yLevel pixels either way (two draws of the library's generator per element), then resizes.</summary>
    /// <param name="matXX">map of source columns</param>
    /// <param name="matYY">map of source rows</param>
    /// <param name="MatW">map width</param>
    /// <param name="MatH">map height</param>
    /// <param name="SrcW">source width</param>
    /// <param name="SrcH">source height</param>
    /// <param name="xLevel">full width of the horizontal scatter in pixels</param>
    /// <param name="yLevel">full width of the vertical scatter in pixels</param>
    /// <param name="ResizeFactor">percent scale (divides the coordinates)</param>
    /// <returns>status (status)</returns>
    public int Matrix_TransformRandom(Span<float> matXX, Span<float> matYY, int MatW, int MatH, int SrcW, int SrcH, float xLevel, float yLevel, float ResizeFactor)
    {
        int result__;
        int status__;
        fixed (float* matXX__ = &MemoryMarshal.GetReference(matXX))
        fixed (float* matYY__ = &MemoryMarshal.GetReference(matYY))
        {
            status__ = Native.kivrel_Matrix_TransformRandom(matXX__, (nuint)matXX.Length, matYY__, (nuint)matYY.Length, MatW, MatH, SrcW, SrcH, xLevel, yLevel, ResizeFactor, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Matrix_TransformRandom", "matXX,matYY", "", []);
        }
        return result__;
    }

    /// <summary>Shifts cyclically by xOffPre / yOffPre percent of the map, then resizes.</summary>
    /// <param name="matXX">map of source columns</param>
    /// <param name="matYY">map of source rows</param>
    /// <param name="MatW">map width</param>
    /// <param name="MatH">map height</param>
    /// <param name="SrcW">source width</param>
    /// <param name="SrcH">source height</param>
    /// <param name="xOffPre">shift in percent of the width</param>
    /// <param name="yOffPre">shift in percent of the height</param>
    /// <param name="ResizeFactor">percent scale (divides the coordinates)</param>
    /// <returns>status (status)</returns>
    public int Matrix_TransformOffset(Span<float> matXX, Span<float> matYY, int MatW, int MatH, int SrcW, int SrcH, float xOffPre, float yOffPre, float ResizeFactor)
    {
        int result__;
        int status__;
        fixed (float* matXX__ = &MemoryMarshal.GetReference(matXX))
        fixed (float* matYY__ = &MemoryMarshal.GetReference(matYY))
        {
            status__ = Native.kivrel_Matrix_TransformOffset(matXX__, (nuint)matXX.Length, matYY__, (nuint)matYY.Length, MatW, MatH, SrcW, SrcH, xOffPre, yOffPre, ResizeFactor, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Matrix_TransformOffset", "matXX,matYY", "", []);
        }
        return result__;
    }

    /// <summary>Divides every coordinate by ResizeFactor / 100 (clamped to 1..100).</summary>
    /// <param name="matXX">map of source columns</param>
    /// <param name="matYY">map of source rows</param>
    /// <param name="MatW">map width</param>
    /// <param name="MatH">map height</param>
    /// <param name="SrcW">source width</param>
    /// <param name="SrcH">source height</param>
    /// <param name="ResizeFactor">percent scale (divides the coordinates)</param>
    /// <returns>status (status)</returns>
    public int Matrix_TransformPROTOTYPE(Span<float> matXX, Span<float> matYY, int MatW, int MatH, int SrcW, int SrcH, float ResizeFactor)
    {
        int result__;
        int status__;
        fixed (float* matXX__ = &MemoryMarshal.GetReference(matXX))
        fixed (float* matYY__ = &MemoryMarshal.GetReference(matYY))
        {
            status__ = Native.kivrel_Matrix_TransformPROTOTYPE(matXX__, (nuint)matXX.Length, matYY__, (nuint)matYY.Length, MatW, MatH, SrcW, SrcH, ResizeFactor, &result__);
        }
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "Matrix_TransformPROTOTYPE", "matXX,matYY", "", []);
        }
        return result__;
    }
}

/// <summary>A second stateless class offering only the integer sum.</summary>
public sealed unsafe partial class ClassTarrowFunctions1
{
    /// <summary>a + b with 32-bit wrap-around.</summary>
    /// <param name="a">first term</param>
    /// <param name="b">second term</param>
    /// <returns>sum (value)</returns>
    public int sum(int a, int b)
    {
        int result__;
        int status__;
        status__ = Native.kivrel_ClassTarrowFunctions1_sum(a, b, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "sum", "", "", []);
        }
        return result__;
    }
}

/// <summary>The library's functions outside the operations classes.</summary>
public static unsafe partial class KivrelFunctions
{
    /// <summary>The larger of two values.</summary>
    /// <param name="a">first value</param>
    /// <param name="b">second value</param>
    /// <returns>max (value)</returns>
    public static int findmax(int a, int b)
    {
        int result__;
        int status__;
        status__ = Native.kivrel_findmax(a, b, &result__);
        if (status__ != Native.Ok)
        {
            Call.Fail(status__, "findmax", "", "", []);
        }
        return result__;
    }
}

/// <summary>How operations execute: threads, vector target, random generator.</summary>
public static unsafe partial class KivrelRuntime
{
    /// <summary>Sets the calling thread's random generator state. Noise, brush density and random warps draw from it; the library never seeds it on its own. Each thread starts with state 1.</summary>
    public static void SeedRandom(uint seed) => Native.kivrel_seed_random(seed);

    /// <summary>Sets the number of threads every operation may use, process-wide. n &lt;= 0 means all hardware threads; 1 (the default) runs everything on the calling thread. The starting value comes from the environment variable KIVREL_THREADS when it is set. The result of an operation does not depend on this setting: the same bytes, return values and generator state at any count. Without oneTBB in the build the number is recorded and ignored.</summary>
    public static void SetThreadCount(int n) => Native.kivrel_set_thread_count(n);

    /// <summary>The number of threads operations may use (at least 1).</summary>
    public static int GetThreadCount() => Native.kivrel_get_thread_count();

    /// <summary>The name of the vector target the kernels run on: "avx3_dl" (AVX-512 with VBMI), "avx512", "avx2", "sse4", "ssse3", "sve2", "sve", "neon" or "scalar". The environment variable KIVREL_SIMD, set to one of these names, caps the target when it is set at the first call of the library.</summary>
    public static string SimdTarget() =>
        Marshal.PtrToStringUTF8((IntPtr)Native.kivrel_simd_target()) ?? string.Empty;
}
