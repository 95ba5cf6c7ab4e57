using System;
using System.Threading;
using Xunit;

namespace Kivrel.Tests;

/// <summary>Refusals: each throws the exception .NET callers expect and changes nothing.</summary>
public class ErrorTests
{
    private readonly ClassBitmapFunctions1 _ops = new();

    [Fact]
    public void OneBitmapInTwoRolesNamesBothParameters()
    {
        using Bitmap bmp = Pictures.Make(9, 7, PixelFormat.Format24bppRgb);
        byte[] before = Pictures.Bytes(bmp);
        float[] kernel = [0, -1, 0, -1, 5, -1, 0, -1, 0];
        var e = Assert.Throws<BitmapLockedException>(() => _ops.AppalyFilter(bmp, bmp, 3, 3, kernel, 1, 0));
        Assert.IsAssignableFrom<InvalidOperationException>(e);
        Assert.Contains("bmpSrc", e.Message);
        Assert.Contains("bmpDes", e.Message);
        Assert.Equal(before, Pictures.Bytes(bmp));
        // The bitmap is free afterwards.
        Assert.Equal(0, _ops.NegativeBitmap(bmp));
    }

    [Fact]
    public void SharingAllowedByTheOperationIsNotRefused()
    {
        using Bitmap pic = Pictures.Make(16, 12, PixelFormat.Format24bppRgb);
        using Bitmap spr = Pictures.Make(16, 12, PixelFormat.Format24bppRgb, seed: 3);
        using Bitmap msk = Pictures.Make(16, 12, PixelFormat.Format24bppRgb, seed: 5);
        byte[] before = Pictures.Bytes(pic);
        Assert.Equal(0, _ops.KivAlphaMaskBlt24(pic, pic, spr, msk, 0, 0, 16, 12, 0, 0, 0, 0, 0, 1, 0));
        Assert.NotEqual(before, Pictures.Bytes(pic));
    }

    [Fact]
    public void BitmapInUseByAnotherThreadsCallNamesTheParameterAndThatCall()
    {
        using Bitmap bmp = Pictures.Make(10, 6, PixelFormat.Format24bppRgb);
        using Bitmap expected = Pictures.Copy(bmp);
        _ops.ApplayHSL(expected, 0, -60, 0);
        using var reported = new ManualResetEventSlim();
        using var release = new ManualResetEventSlim();
        var other = new Thread(() => _ops.ApplayHSL(bmp, 0, -60, 0, pre =>
        {
            if (pre == 0)
            {
                reported.Set();
                release.Wait();
            }
            return 0;
        }));
        other.Start();
        Assert.True(reported.Wait(TimeSpan.FromSeconds(30)));
        try
        {
            var e = Assert.Throws<BitmapLockedException>(() => _ops.NegativeBitmap(bmp));
            Assert.Contains("bmp ", e.Message);
            Assert.Contains("ApplayHSL (bmpSrc)", e.Message);
            using Bitmap other2 = Pictures.Make(10, 6, PixelFormat.Format24bppRgb);
            Assert.Throws<BitmapLockedException>(() => _ops.AddBitmaps(other2, bmp));
        }
        finally
        {
            release.Set();
            other.Join();
        }
        // Only the other thread's call changed the picture.
        Assert.Equal(Pictures.Bytes(expected), Pictures.Bytes(bmp));
    }

    [Fact]
    public void DisposingABitmapWhileAnotherThreadsCallUsesItFreesItAfterThatCall()
    {
        var bmp = Pictures.Make(64, 8, PixelFormat.Format24bppRgb);
        using var reported = new ManualResetEventSlim();
        using var release = new ManualResetEventSlim();
        int rows = 0;
        var other = new Thread(() => _ops.ApplayHSL(bmp, 0, -60, 0, pre =>
        {
            if (rows++ == 0)
            {
                reported.Set();
                release.Wait();
            }
            return 0;
        }));
        other.Start();
        Assert.True(reported.Wait(TimeSpan.FromSeconds(30)));
        bmp.Dispose();                     // the call on the other thread still writes its rows
        Assert.Throws<ObjectDisposedException>(() => _ops.NegativeBitmap(bmp));
        release.Set();
        other.Join();
        Assert.Equal(8, rows);             // it finished every row of the memory it was given
    }

    [Fact]
    public void BitmapHeldWithLockBitsIsRefused()
    {
        using Bitmap bmp = Pictures.Make(4, 4, PixelFormat.Format32bppArgb);
        BitmapData data = bmp.LockBits(new Rectangle(0, 0, 4, 4), ImageLockMode.ReadWrite, PixelFormat.Format32bppArgb);
        var e = Assert.Throws<BitmapLockedException>(() => _ops.GrayScale(bmp));
        Assert.Contains("bmp", e.Message);
        bmp.UnlockBits(data);
        byte[] before = Pictures.Bytes(bmp);
        _ops.GrayScale(bmp);
        Assert.NotEqual(before, Pictures.Bytes(bmp));
    }

    [Fact]
    public void ShortTableNamesTheParameterAndTheSize()
    {
        using Bitmap bmp = Pictures.Make(5, 5, PixelFormat.Format24bppRgb);
        byte[] before = Pictures.Bytes(bmp);
        var e = Assert.Throws<ArgumentException>(() => _ops.ApplayRgb3Lut(bmp, Pictures.Invert(), new byte[255], Pictures.Invert()));
        Assert.Equal("pGlut", e.ParamName);
        Assert.Contains("255", e.Message);
        Assert.Contains("256", e.Message);
        // An empty table is short too; a null one (also `[]` or `default`, which carry no
        // address) keeps its meaning: a null table changes nothing.
        e = Assert.Throws<ArgumentException>(() => _ops.ApplayRgb3Lut(bmp, Array.Empty<byte>(), null, null));
        Assert.Equal("pRlut", e.ParamName);
        Assert.Equal(before, Pictures.Bytes(bmp));
        Assert.Equal(0, _ops.ApplayRgb3Lut(bmp, null, null, null));
        Assert.Equal(before, Pictures.Bytes(bmp));
    }

    [Theory]
    [InlineData(3, 3, 8)]
    [InlineData(5, 1, 4)]
    [InlineData(1, 7, 0)]
    public void ShortKernelNamesTheParameterAndTheSize(short fw, short fh, int length)
    {
        using Bitmap src = Pictures.Make(8, 8, PixelFormat.Format24bppRgb);
        using Bitmap des = new(8, 8, PixelFormat.Format24bppRgb);
        var e = Assert.Throws<ArgumentException>(() => _ops.AppalyFilter(src, des, fw, fh, new float[length], 1, 0));
        Assert.Equal("pMatrix", e.ParamName);
        Assert.Contains($"{fw * fh}", e.Message);
        Assert.All(Pictures.Bytes(des), b => Assert.Equal(0, b));
    }

    [Fact]
    public void ShortMapIsRefused()
    {
        float[] xs = new float[20 * 10 - 1];
        float[] ys = new float[20 * 10];
        var e = Assert.Throws<ArgumentException>(() => _ops.Matrix_FillDefualtTransform(xs, ys, 20, 10));
        Assert.Equal("matXX", e.ParamName);
        Assert.All(ys, v => Assert.Equal(0f, v));
    }

    [Fact]
    public void DisposedBitmapIsRefused()
    {
        using Bitmap live = Pictures.Make(6, 6, PixelFormat.Format24bppRgb);
        Bitmap gone = Pictures.Make(6, 6, PixelFormat.Format24bppRgb);
        gone.Dispose();
        byte[] before = Pictures.Bytes(live);
        var e = Assert.Throws<ObjectDisposedException>(() => _ops.AddBitmaps(live, gone));
        Assert.Contains("bmp2", e.ObjectName);
        Assert.Equal(before, Pictures.Bytes(live));
        Assert.Throws<ObjectDisposedException>(() => gone.GetRow(0));
        Assert.Throws<ObjectDisposedException>(() => gone.LockBits(new Rectangle(0, 0, 6, 6), ImageLockMode.ReadWrite, PixelFormat.Format24bppRgb));
        Assert.Throws<ArgumentNullException>(() => _ops.GrayScale(null!));
    }
}
