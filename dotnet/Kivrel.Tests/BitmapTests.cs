using System;
using System.Runtime.InteropServices;
using Xunit;

namespace Kivrel.Tests;

public class BitmapTests
{
    private readonly ClassBitmapFunctions1 _ops = new();

    [Theory]
    [InlineData(PixelFormat.Format24bppRgb, 5, 16)]
    [InlineData(PixelFormat.Format32bppArgb, 5, 20)]
    [InlineData(PixelFormat.Format32bppRgb, 3, 12)]
    public void NewBitmapIsZeroFilledWithRowsPaddedToFourBytes(PixelFormat format, int width, int stride)
    {
        using var bmp = new Bitmap(width, 3, format);
        Assert.Equal((width, 3, format, stride), (bmp.Width, bmp.Height, bmp.PixelFormat, bmp.Stride));
        Assert.Equal(width * PixelFormats.BitsPerPixel(format) / 8, bmp.GetRow(2).Length);
        Assert.All(Pictures.Bytes(bmp), b => Assert.Equal(0, b));
        BitmapData data = bmp.LockBits(new Rectangle(0, 0, width, 3), ImageLockMode.ReadWrite, format);
        Assert.Equal((stride, width, 3, format), (data.Stride, data.Width, data.Height, data.PixelFormat));
        Assert.NotEqual(IntPtr.Zero, data.Scan0);
        bmp.UnlockBits(data);
    }

    [Fact]
    public void LockBitsTakesTheWholeImageInItsOwnFormatOnce()
    {
        using var bmp = new Bitmap(4, 4, PixelFormat.Format24bppRgb);
        Assert.Throws<ArgumentException>(() => bmp.LockBits(new Rectangle(0, 0, 2, 2), ImageLockMode.ReadWrite, PixelFormat.Format24bppRgb));
        Assert.Throws<ArgumentException>(() => bmp.LockBits(new Rectangle(0, 0, 4, 4), ImageLockMode.ReadWrite, PixelFormat.Format32bppArgb));
        BitmapData data = bmp.LockBits(new Rectangle(0, 0, 4, 4), ImageLockMode.ReadWrite, PixelFormat.Format24bppRgb);
        Assert.Throws<InvalidOperationException>(() => bmp.LockBits(new Rectangle(0, 0, 4, 4), ImageLockMode.ReadWrite, PixelFormat.Format24bppRgb));
        bmp.UnlockBits(data);
        Assert.Throws<ArgumentException>(() => bmp.UnlockBits(data));
    }

    [Fact]
    public unsafe void WrapsCallerMemoryWithItsStrideWithoutCopying()
    {
        const int width = 5, height = 4, stride = 24;
        byte* memory = (byte*)NativeMemory.Alloc(stride * height);
        try
        {
            var all = new Span<byte>(memory, stride * height);
            all.Fill(100);
            using (var bmp = new Bitmap(width, height, stride, PixelFormat.Format24bppRgb, (IntPtr)memory))
            {
                Assert.Equal(stride, bmp.Stride);
                _ops.NegativeBitmap(bmp);
            }
            for (int y = 0; y < height; ++y)
            {
                Span<byte> row = all.Slice(y * stride, stride);
                Assert.All(row[..(width * 3)].ToArray(), b => Assert.Equal(155, b));
                Assert.All(row[(width * 3)..].ToArray(), b => Assert.Equal(100, b));  // padding untouched
            }
        }
        finally
        {
            NativeMemory.Free(memory);
        }
    }

    [Fact]
    public void WrapsManagedMemoryAndChecksItsLength()
    {
        var pixels = new byte[2 * 12 + 8 * 4];
        using (var bmp = new Bitmap(2, 3, 12, PixelFormat.Format32bppArgb, pixels.AsMemory()))
        {
            _ops.NegativeBitmap(bmp);
            Assert.Equal(255, bmp.GetRow(2)[0]);
        }
        Assert.Equal(new byte[] { 255, 255, 255, 0 }, pixels[24..28]);
        Assert.Equal(0, pixels[8]);  // padding of row 0
        var e = Assert.Throws<ArgumentException>(() => new Bitmap(2, 3, 12, PixelFormat.Format32bppArgb, new byte[31].AsMemory()));
        Assert.Equal("pixels", e.ParamName);
        Assert.Contains("32", e.Message);
        e = Assert.Throws<ArgumentException>(() => new Bitmap(4, 3, 12, PixelFormat.Format32bppArgb, new byte[64].AsMemory()));
        Assert.Equal("stride", e.ParamName);
    }

    [Fact]
    public void RowsAndPixels()
    {
        using var bmp = new Bitmap(3, 2, PixelFormat.Format32bppArgb);
        bmp.SetPixel(1, 1, Color.FromArgb(10, 20, 30, 40));
        Assert.Equal(new byte[] { 40, 30, 20, 10 }, bmp.GetRow(1).Slice(4, 4).ToArray());
        Assert.Equal(Color.FromArgb(10, 20, 30, 40), bmp.GetPixel(1, 1));
        Assert.Throws<ArgumentOutOfRangeException>(() => bmp.GetRow(2));
        Assert.Throws<ArgumentOutOfRangeException>(() => bmp.GetPixel(3, 0));
    }

    [Fact]
    public void ColorAndRectangle()
    {
        Color c = Color.FromArgb(0x7F102030);
        Assert.Equal((0x7F, 0x10, 0x20, 0x30), (c.A, c.R, c.G, c.B));
        Assert.Equal(0x7F102030, c.ToArgb());
        Assert.Equal(unchecked((int)0xFF010203), Color.FromArgb(1, 2, 3).ToArgb());
        Assert.Throws<ArgumentException>(() => Color.FromArgb(256, 0, 0));
        var r = new Rectangle(1, 2, 3, 4) { Width = 5 };
        Assert.Equal((1, 2, 5, 4, 6, 6), (r.X, r.Y, r.Width, r.Height, r.Right, r.Bottom));
        Assert.NotEqual(r, Rectangle.Empty);
    }
}
