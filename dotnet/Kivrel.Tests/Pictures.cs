using System;

namespace Kivrel.Tests;

internal static class Pictures
{
    /// <summary>A picture with every byte different from its neighbours.</summary>
    public static Bitmap Make(int width, int height, PixelFormat format, int seed = 0)
    {
        var bmp = new Bitmap(width, height, format);
        for (int y = 0; y < height; ++y)
        {
            Span<byte> row = bmp.GetRow(y);
            for (int i = 0; i < row.Length; ++i)
            {
                row[i] = (byte)(i * 29 + y * 71 + seed * 13 + (i * y >> 2));
            }
        }
        return bmp;
    }

    /// <summary>Every byte of the image, padding included.</summary>
    public static unsafe byte[] Bytes(Bitmap bmp)
    {
        BitmapData data = bmp.LockBits(new Rectangle(0, 0, bmp.Width, bmp.Height), ImageLockMode.ReadOnly, bmp.PixelFormat);
        try
        {
            return new ReadOnlySpan<byte>((void*)data.Scan0, data.Stride * data.Height).ToArray();
        }
        finally
        {
            bmp.UnlockBits(data);
        }
    }

    public static Bitmap Copy(Bitmap bmp)
    {
        var copy = new Bitmap(bmp.Width, bmp.Height, bmp.PixelFormat);
        for (int y = 0; y < bmp.Height; ++y)
        {
            bmp.GetRow(y).CopyTo(copy.GetRow(y));
        }
        return copy;
    }

    public static byte[] Identity()
    {
        var t = new byte[256];
        for (int i = 0; i < 256; ++i)
        {
            t[i] = (byte)i;
        }
        return t;
    }

    public static byte[] Invert()
    {
        var t = new byte[256];
        for (int i = 0; i < 256; ++i)
        {
            t[i] = (byte)(255 - i);
        }
        return t;
    }
}
