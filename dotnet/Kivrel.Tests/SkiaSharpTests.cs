using System;
using Kivrel.SkiaSharp;
using SkiaSharp;
using Xunit;

namespace Kivrel.Tests;

public class SkiaSharpTests
{
    private readonly ClassBitmapFunctions1 _ops = new();

    private static SKBitmap Photo(int width, int height)
    {
        var sk = new SKBitmap(new SKImageInfo(width, height, SKColorType.Bgra8888, SKAlphaType.Opaque));
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                sk.SetPixel(x, y, new SKColor((byte)(x * 9), (byte)(y * 13), (byte)(x * y), 255));
            }
        }
        return sk;
    }

    [Fact]
    public void Bgra8888IsUsedInPlaceAsA32BitBitmap()
    {
        using SKBitmap sk = Photo(13, 7);
        using Bitmap expected = sk.ToKivrelBitmap24();
        _ops.ApplayHSL(expected, 20, -30, 10);
        using (Bitmap k = sk.AsKivrelBitmap())
        {
            Assert.Equal((13, 7, PixelFormat.Format32bppArgb, sk.RowBytes), (k.Width, k.Height, k.PixelFormat, k.Stride));
            Assert.Equal(sk.GetPixels(), k.LockAndRelease());
            _ops.ApplayHSL(k, 20, -30, 10);
        }
        // The SKBitmap's own pixels changed, colour for colour as on a 24-bit copy, alpha kept.
        for (int y = 0; y < 7; ++y)
        {
            for (int x = 0; x < 13; ++x)
            {
                SKColor c = sk.GetPixel(x, y);
                Color e = expected.GetPixel(x, y);
                Assert.Equal((e.R, e.G, e.B, (byte)255), (c.Red, c.Green, c.Blue, c.Alpha));
            }
        }
    }

    [Fact]
    public void ConversionsTo24BitAndBack()
    {
        using SKBitmap sk = Photo(9, 5);
        using Bitmap k24 = sk.ToKivrelBitmap24();
        Assert.Equal(PixelFormat.Format24bppRgb, k24.PixelFormat);
        using SKBitmap back = k24.ToSKBitmap();
        Assert.Equal(SKColorType.Bgra8888, back.ColorType);
        for (int y = 0; y < 5; ++y)
        {
            for (int x = 0; x < 9; ++x)
            {
                Assert.Equal(sk.GetPixel(x, y), back.GetPixel(x, y));
            }
        }
        using var rgba = new SKBitmap(new SKImageInfo(3, 2, SKColorType.Rgba8888, SKAlphaType.Opaque));
        rgba.SetPixel(2, 1, new SKColor(10, 20, 30));
        using Bitmap fromRgba = rgba.ToKivrelBitmap24();
        Assert.Equal(Color.FromArgb(10, 20, 30), fromRgba.GetPixel(2, 1));
        Assert.Throws<ArgumentException>(() => rgba.AsKivrelBitmap());
    }

    [Fact]
    public void DisposedSkBitmapIsRefused()
    {
        SKBitmap sk = Photo(4, 4);
        using Bitmap k = sk.AsKivrelBitmap();
        sk.Dispose();
        Assert.Throws<ObjectDisposedException>(() => _ops.NegativeBitmap(k));
    }
}

internal static class BitmapProbe
{
    public static IntPtr LockAndRelease(this Bitmap bmp)
    {
        BitmapData d = bmp.LockBits(new Rectangle(0, 0, bmp.Width, bmp.Height), ImageLockMode.ReadWrite, bmp.PixelFormat);
        bmp.UnlockBits(d);
        return d.Scan0;
    }
}
