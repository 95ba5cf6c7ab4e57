using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using Xunit;

namespace Kivrel.Tests;

public class ProgressTests
{
    private readonly ClassBitmapFunctions1 _ops = new();

    [Theory]
    [InlineData(3, new[] { 0, 25, 50 })]
    [InlineData(1, new[] { 0 })]
    [InlineData(4, new[] { 0, 20, 40, 60 })]
    public void ReportsOncePerRowInOrder(int height, int[] expected)
    {
        using Bitmap bmp = Pictures.Make(5, height, PixelFormat.Format24bppRgb);
        var seen = new List<int>();
        Assert.Equal(1, _ops.ApplayHSL(bmp, 10, -20, 5, pre => { seen.Add(pre); return 0; }));
        Assert.Equal(expected, seen);

        seen.Clear();
        Assert.Equal(0, _ops.ApplayRgb3Lut(bmp, Pictures.Invert(), Pictures.Identity(), Pictures.Invert(), pre => { seen.Add(pre); return 0; }));
        Assert.Equal(expected, seen);
    }

    [Fact]
    public void ProgressDoesNotChangeTheResult()
    {
        using Bitmap a = Pictures.Make(31, 9, PixelFormat.Format32bppArgb);
        using Bitmap b = Pictures.Copy(a);
        _ops.ApplayHSLabs(a, 40, 30, -20);
        _ops.ApplayHSLabs(b, 40, 30, -20, _ => 7);
        Assert.Equal(Pictures.Bytes(a), Pictures.Bytes(b));
    }

    [Fact]
    public void ExceptionFromTheDelegateIsRethrownAfterTheCallStops()
    {
        using Bitmap bmp = Pictures.Make(8, 10, PixelFormat.Format24bppRgb);
        var thrown = new InvalidTimeZoneException("stop here");
        var seen = new List<int>();
        var caught = Assert.Throws<InvalidTimeZoneException>(() => _ops.ApplayHSL(bmp, 0, -100, 0, pre =>
        {
            seen.Add(pre);
            if (seen.Count == 3)
            {
                throw thrown;
            }
            return 0;
        }));
        Assert.Same(thrown, caught);
        Assert.Equal(3, seen.Count);  // no report after the throwing one
        Assert.Contains(nameof(ExceptionFromTheDelegateIsRethrownAfterTheCallStops), caught.StackTrace);

        // Rows after the stop are untouched (the call stopped), and the bitmap is free again.
        using Bitmap fresh = Pictures.Make(8, 10, PixelFormat.Format24bppRgb);
        Assert.Equal(fresh.GetRow(9).ToArray(), bmp.GetRow(9).ToArray());
        Assert.Equal(1, _ops.ApplayHSL(bmp, 0, -100, 0, null));
        Assert.Equal(0, _ops.NegativeBitmap(bmp));
    }

    [Fact]
    public void OperationCanceledFromTheDelegateCancels()
    {
        using Bitmap bmp = Pictures.Make(4, 4, PixelFormat.Format24bppRgb);
        Assert.Throws<OperationCanceledException>(() =>
            _ops.ApplayRgb3Lut(bmp, Pictures.Invert(), Pictures.Invert(), Pictures.Invert(), _ => throw new OperationCanceledException()));
    }

    [ThreadStatic] private static List<int>? s_old;

    [UnmanagedCallersOnly]
    private static int RecordOld(int pre)
    {
        (s_old ??= new List<int>()).Add(pre);
        return 0;
    }

    [Fact]
    public unsafe void OldCallbackIsCalledThroughTheCallersVariable()
    {
        using Bitmap bmp = Pictures.Make(6, 3, PixelFormat.Format24bppRgb);
        s_old = new List<int>();
        delegate* unmanaged<int, int> progress = &RecordOld;
        Assert.Equal(0, _ops.ApplayRgb3Lut_WithOldCallback(bmp, Pictures.Identity(), Pictures.Identity(), Pictures.Invert(), ref progress));
        Assert.Equal(new[] { 0, 25, 50 }, s_old);

        s_old.Clear();
        progress = null;  // no reports
        _ops.ApplayRgb3Lut_WithOldCallback(bmp, Pictures.Identity(), Pictures.Identity(), Pictures.Invert(), ref progress);
        Assert.Empty(s_old);
    }
}
