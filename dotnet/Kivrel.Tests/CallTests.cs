using System;
using System.Linq;
using System.Runtime.InteropServices;
using System.Threading;
using Xunit;

namespace Kivrel.Tests;

public class CallTests
{
    private readonly ClassBitmapFunctions1 _ops = new();

    [Fact]
    public void OutParametersAreWritten()
    {
        Assert.Equal(1, _ops.GetHSL(128, 128, 128, out float h, out float s, out float l));
        Assert.Equal(-1.4117647f, h);
        Assert.Equal(0f, s);
        Assert.True(l > 49 && l < 51, $"lightness {l}");
        Assert.Equal(1, _ops.GetRGBfromHSL(0, 100, 50, out int r, out int g, out int b));
        Assert.Equal((255, 0, 0), (r, g, b));
    }

    [Fact]
    public void RefParametersAreReadAndWrittenBack()
    {
        // One strong point on a flat picture: the search moves to it from nearby starts
        // and leaves a start too far away as it was.
        using var bmp = new Bitmap(60, 60, PixelFormat.Format24bppRgb);
        for (int y = 28; y < 31; ++y)
        {
            bmp.GetRow(y).Slice(33 * 3, 9).Fill(255);
        }
        int x = 30, y0 = 25;
        Assert.Equal(1, _ops.MagicDetect(bmp, ref x, ref y0, 12, 50));
        Assert.InRange(x, 31, 36);
        Assert.InRange(y0, 26, 31);
        int fx = 3, fy = 3;
        _ops.MagicDetect(bmp, ref fx, ref fy, 4, 50);
        Assert.Equal((3, 3), (fx, fy));
    }

    [Fact]
    public void ValueResultsAndTheSecondClass()
    {
        Assert.Equal(int.MinValue, new ClassTarrowFunctions1().sum(int.MaxValue, 1));
        Assert.Equal(5, _ops.sum(2, 3));
        Assert.Equal(7, KivrelFunctions.findmax(3, 7));
        using var sel = new Bitmap(10, 8, PixelFormat.Format24bppRgb);
        sel.SetPixel(2, 3, Color.White);
        sel.SetPixel(6, 5, Color.White);
        Assert.Equal(new Rectangle(2, 3, 5, 3), _ops.SelectionRectBoundDetect(sel));
    }

    [Fact]
    public void TwoThreadsOnDifferentBitmapsAtOnce()
    {
        static byte[] Work(ClassBitmapFunctions1 ops, Bitmap bmp)
        {
            for (int i = 0; i < 25; ++i)
            {
                ops.ApplayHSL(bmp, 15, -10, 5, _ => 0);
                ops.FastRegularBlurImage(bmp, 0, 0, bmp.Width, bmp.Height, 3);
                ops.NegativeBitmap(bmp);
            }
            return Pictures.Bytes(bmp);
        }

        using Bitmap a0 = Pictures.Make(61, 43, PixelFormat.Format24bppRgb, 1);
        using Bitmap b0 = Pictures.Make(61, 43, PixelFormat.Format32bppArgb, 2);
        byte[] expectA = Work(_ops, Pictures.Copy(a0));
        byte[] expectB = Work(_ops, Pictures.Copy(b0));
        using var start = new Barrier(2);
        byte[]? gotA = null, gotB = null;
        var ta = new Thread(() => { start.SignalAndWait(); gotA = Work(new ClassBitmapFunctions1(), a0); });
        var tb = new Thread(() => { start.SignalAndWait(); gotB = Work(new ClassBitmapFunctions1(), b0); });
        ta.Start();
        tb.Start();
        ta.Join();
        tb.Join();
        Assert.Equal(expectA, gotA);
        Assert.Equal(expectB, gotB);
    }

    [Fact]
    public void ThreadCountDoesNotChangeTheBytes()
    {
        int saved = KivrelRuntime.GetThreadCount();
        try
        {
            using Bitmap one = Pictures.Make(97, 81, PixelFormat.Format24bppRgb);
            using Bitmap four = Pictures.Copy(one);
            KivrelRuntime.SetThreadCount(1);
            _ops.FastRegularBlurImage(one, 0, 0, 97, 81, 7);
            KivrelRuntime.SetThreadCount(4);
            _ops.FastRegularBlurImage(four, 0, 0, 97, 81, 7);
            Assert.Equal(Pictures.Bytes(one), Pictures.Bytes(four));
            Assert.False(string.IsNullOrEmpty(KivrelRuntime.SimdTarget()));
        }
        finally
        {
            KivrelRuntime.SetThreadCount(saved);
        }
    }
}
