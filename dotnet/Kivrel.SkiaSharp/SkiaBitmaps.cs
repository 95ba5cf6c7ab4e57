using System;
using SkiaSharp;

namespace Kivrel.SkiaSharp;

/// <summary>SkiaSharp bitmaps as Kivrel bitmaps.</summary>
public static class SkiaBitmaps
{
    /// <summary>Uses the pixels of a <see cref="SKColorType.Bgra8888"/> bitmap as a 32-bit ARGB
    /// Kivrel bitmap, without copying: operations change the SKBitmap's pixels. Dispose the
    /// Kivrel bitmap before the SKBitmap; once the SKBitmap is disposed or given other pixels,
    /// operations refuse the Kivrel bitmap (<see cref="ObjectDisposedException"/>).</summary>
    /// <remarks>Kivrel reads the bytes as they are stored: premultiplied pixels stay
    /// premultiplied (the same for opaque pictures).</remarks>
    /// <exception cref="ArgumentException">The bitmap is not Bgra8888 or has no pixels.</exception>
    public static Bitmap AsKivrelBitmap(this SKBitmap bitmap)
    {
        ArgumentNullException.ThrowIfNull(bitmap);
        if (bitmap.ColorType != SKColorType.Bgra8888)
        {
            throw new ArgumentException(
                $"The bitmap is {bitmap.ColorType}; only Bgra8888 is laid out as a Kivrel bitmap. Use ToKivrelBitmap24 or SKBitmap.Copy(SKColorType.Bgra8888).",
                nameof(bitmap));
        }
        IntPtr pixels = bitmap.GetPixels();
        if (pixels == IntPtr.Zero)
        {
            throw new ArgumentException("The bitmap has no pixels.", nameof(bitmap));
        }
        return new Bitmap(bitmap.Width, bitmap.Height, bitmap.RowBytes, PixelFormat.Format32bppArgb, pixels,
            () => bitmap.Handle != IntPtr.Zero && bitmap.GetPixels() == pixels);
    }

    /// <summary>A new 24-bit Kivrel bitmap with the colours of <paramref name="bitmap"/> (any colour
    /// type SkiaSharp converts to Bgra8888; alpha is dropped).</summary>
    public static Bitmap ToKivrelBitmap24(this SKBitmap bitmap)
    {
        ArgumentNullException.ThrowIfNull(bitmap);
        SKBitmap bgra = bitmap.ColorType == SKColorType.Bgra8888 ? bitmap
            : bitmap.Copy(SKColorType.Bgra8888) ?? throw new ArgumentException($"SkiaSharp cannot convert {bitmap.ColorType} to Bgra8888.", nameof(bitmap));
        try
        {
            var result = new Bitmap(bgra.Width, bgra.Height, PixelFormat.Format24bppRgb);
            ReadOnlySpan<byte> source = bgra.GetPixelSpan();
            for (int y = 0; y < bgra.Height; ++y)
            {
                ReadOnlySpan<byte> from = source.Slice(y * bgra.RowBytes, bgra.Width * 4);
                Span<byte> to = result.GetRow(y);
                for (int x = 0; x < bgra.Width; ++x)
                {
                    to[3 * x] = from[4 * x];
                    to[3 * x + 1] = from[4 * x + 1];
                    to[3 * x + 2] = from[4 * x + 2];
                }
            }
            return result;
        }
        finally
        {
            if (!ReferenceEquals(bgra, bitmap))
            {
                bgra.Dispose();
            }
        }
    }

    /// <summary>A new Bgra8888 SKBitmap with the pixels of a Kivrel bitmap: 24-bit and 32-bit RGB
    /// pictures become opaque, 32-bit ARGB keeps its alpha (unpremultiplied).</summary>
    /// <exception cref="ArgumentException">The bitmap is 8-bit indexed.</exception>
    public static SKBitmap ToSKBitmap(this Bitmap bitmap)
    {
        ArgumentNullException.ThrowIfNull(bitmap);
        if (bitmap.PixelFormat == PixelFormat.Format8bppIndexed)
        {
            throw new ArgumentException("An 8-bit indexed bitmap has no colours to copy.", nameof(bitmap));
        }
        var info = new SKImageInfo(bitmap.Width, bitmap.Height, SKColorType.Bgra8888,
            bitmap.PixelFormat == PixelFormat.Format32bppArgb ? SKAlphaType.Unpremul : SKAlphaType.Opaque);
        var result = new SKBitmap(info);
        CopyTo(bitmap, result);
        return result;
    }

    /// <summary>Copies the pixels of a Kivrel bitmap into a Bgra8888 SKBitmap of the same size
    /// (alpha 255 from formats without alpha).</summary>
    public static void CopyTo(this Bitmap bitmap, SKBitmap destination)
    {
        ArgumentNullException.ThrowIfNull(bitmap);
        ArgumentNullException.ThrowIfNull(destination);
        if (destination.ColorType != SKColorType.Bgra8888 || destination.Width != bitmap.Width || destination.Height != bitmap.Height)
        {
            throw new ArgumentException(
                $"The destination must be a {bitmap.Width} x {bitmap.Height} Bgra8888 bitmap, not {destination.Width} x {destination.Height} {destination.ColorType}.",
                nameof(destination));
        }
        int size = PixelFormats.BitsPerPixel(bitmap.PixelFormat) / 8;
        bool alpha = bitmap.PixelFormat == PixelFormat.Format32bppArgb;
        Span<byte> target = destination.GetPixelSpan();
        for (int y = 0; y < bitmap.Height; ++y)
        {
            ReadOnlySpan<byte> from = bitmap.GetRow(y);
            Span<byte> to = target.Slice(y * destination.RowBytes, bitmap.Width * 4);
            for (int x = 0; x < bitmap.Width; ++x)
            {
                to[4 * x] = from[size * x];
                to[4 * x + 1] = from[size * x + 1];
                to[4 * x + 2] = from[size * x + 2];
                to[4 * x + 3] = alpha ? from[4 * x + 3] : (byte)255;
            }
        }
        destination.NotifyPixelsChanged();
    }
}
