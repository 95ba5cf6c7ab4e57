using System;
using System.Buffers;
using System.Runtime.InteropServices;
using System.Threading;

namespace Kivrel;

/// <summary>What <see cref="Bitmap.LockBits"/> hands out: the address of row 0 and the
/// distance in bytes from one row to the next.</summary>
public sealed class BitmapData
{
    internal Bitmap? Owner;

    /// <summary>Address of row 0; row y starts at Scan0 + y × Stride.</summary>
    public IntPtr Scan0 { get; set; }
    /// <summary>Bytes from the start of one row to the start of the next.</summary>
    public int Stride { get; set; }
    /// <summary>Width of the locked area in pixels (the whole image).</summary>
    public int Width { get; set; }
    /// <summary>Height of the locked area in pixels (the whole image).</summary>
    public int Height { get; set; }
    /// <summary>Pixel format of the locked memory (the image's own).</summary>
    public PixelFormat PixelFormat { get; set; }
}

/// <summary>An image: rows of pixels with a stride and a pixel format, held by the native
/// library. It owns zero-filled memory (<see cref="Bitmap(int, int, PixelFormat)"/>) or
/// wraps memory the caller owns (a pointer with a stride, or a pinned
/// <see cref="Memory{T}"/>), without copying.</summary>
/// <remarks>One bitmap may be used by one call at a time: an operation given a bitmap that
/// another thread's call is using, or that the caller holds with <see cref="LockBits"/>,
/// throws <see cref="BitmapLockedException"/> and changes nothing. Different bitmaps may be
/// processed by calls on different threads at once.</remarks>
public sealed unsafe class Bitmap : IDisposable
{
    private readonly BitmapHandle _handle;
    private readonly byte* _scan0;
    private readonly long _pressure;
    private readonly Func<bool>? _alive;
    private int _lockedByCaller;
    private string? _holder;
    private volatile bool _disposed;

    /// <summary>A new image of <paramref name="width"/> × <paramref name="height"/> zero-filled
    /// pixels; rows are padded to a multiple of 4 bytes.</summary>
    /// <exception cref="ArgumentException">A size is negative, or the format is not one of
    /// <see cref="PixelFormat"/>'s.</exception>
    public Bitmap(int width, int height, PixelFormat format)
    {
        CheckSize(width, height, format);
        IntPtr native = Native.BitmapCreate(width, height, (int)format);
        if (native == IntPtr.Zero)
        {
            throw new OutOfMemoryException($"No memory for a {width} x {height} bitmap of format {format}.");
        }
        _handle = new BitmapHandle(native, default);
        (Width, Height, PixelFormat) = (width, height, format);
        Stride = Native.BitmapStride(native);
        _scan0 = (byte*)Native.BitmapPixels(native);
        _pressure = (long)Stride * height;
        if (_pressure > 0)
        {
            GC.AddMemoryPressure(_pressure);
        }
    }

    /// <summary>A new 32-bit ARGB image of zero-filled pixels.</summary>
    public Bitmap(int width, int height) : this(width, height, PixelFormat.Format32bppArgb)
    {
    }

    /// <summary>Wraps pixel memory the caller owns, without copying: row y starts at
    /// <paramref name="scan0"/> + y × <paramref name="stride"/>. The memory must hold
    /// <paramref name="stride"/> × <paramref name="height"/> bytes and outlive the bitmap.</summary>
    /// <exception cref="ArgumentException">A size is negative, <paramref name="scan0"/> is zero,
    /// or <paramref name="stride"/> is shorter than a row.</exception>
    public Bitmap(int width, int height, int stride, PixelFormat format, IntPtr scan0)
        : this(width, height, stride, format, (byte*)scan0, default, null)
    {
    }

    /// <summary>Wraps managed memory without copying; it stays pinned until the bitmap is
    /// disposed and the last call using it has returned. Row y starts at byte
    /// y × <paramref name="stride"/> of <paramref name="pixels"/>.</summary>
    /// <exception cref="ArgumentException"><paramref name="pixels"/> is shorter than the rows
    /// need, or <paramref name="stride"/> is shorter than a row.</exception>
    public Bitmap(int width, int height, int stride, PixelFormat format, Memory<byte> pixels)
        : this(width, height, stride, format, pixels, Pin(width, height, stride, format, pixels))
    {
    }

    private Bitmap(int width, int height, int stride, PixelFormat format, Memory<byte> pixels, MemoryHandle pin)
        : this(width, height, stride, format, (byte*)pin.Pointer, pin, null)
    {
    }

    /// <summary>Wraps memory that belongs to another object; <paramref name="alive"/> tells
    /// before every call whether that memory is still there.</summary>
    internal Bitmap(int width, int height, int stride, PixelFormat format, IntPtr scan0, Func<bool> alive)
        : this(width, height, stride, format, (byte*)scan0, default, alive)
    {
    }

    private Bitmap(int width, int height, int stride, PixelFormat format, byte* scan0, MemoryHandle pin, Func<bool>? alive)
    {
        try
        {
            CheckSize(width, height, format);
            if (scan0 == null)
            {
                throw new ArgumentException("The pixel address is null.", nameof(scan0));
            }
            if (stride < PixelFormats.RowBytes(format, width))
            {
                throw new ArgumentException(
                    $"The stride {stride} is shorter than a row of {width} pixels of {format} ({PixelFormats.RowBytes(format, width)} bytes).",
                    nameof(stride));
            }
            IntPtr native = Native.BitmapWrap(width, height, stride, (int)format, scan0);
            if (native == IntPtr.Zero)
            {
                throw new ArgumentException($"The library cannot wrap this memory: {Native.LastErrorMessage()}", nameof(scan0));
            }
            _handle = new BitmapHandle(native, pin);
        }
        catch
        {
            pin.Dispose();
            throw;
        }
        (Width, Height, Stride, PixelFormat) = (width, height, stride, format);
        _scan0 = scan0;
        _alive = alive;
    }

    private static void CheckSize(int width, int height, PixelFormat format)
    {
        if (width < 0)
        {
            throw new ArgumentException($"The width {width} is negative.", nameof(width));
        }
        if (height < 0)
        {
            throw new ArgumentException($"The height {height} is negative.", nameof(height));
        }
        if (!Enum.IsDefined(format) || format == PixelFormat.Undefined)
        {
            throw new ArgumentException($"{format} is not a pixel format of Kivrel.", nameof(format));
        }
    }

    private static MemoryHandle Pin(int width, int height, int stride, PixelFormat format, Memory<byte> pixels)
    {
        long rowBytes = PixelFormats.RowBytes(format, width);
        long needed = height <= 0 ? 0 : (long)stride * (height - 1) + rowBytes;
        if (stride >= rowBytes && pixels.Length < needed)
        {
            throw new ArgumentException(
                $"The pixel memory holds {pixels.Length} bytes; {height} rows of stride {stride} need {needed}.",
                nameof(pixels));
        }
        return pixels.Pin();
    }

    /// <summary>Width in pixels.</summary>
    public int Width { get; }
    /// <summary>Height in pixels.</summary>
    public int Height { get; }
    /// <summary>Bytes from the start of one row to the start of the next.</summary>
    public int Stride { get; }
    /// <summary>The pixel format.</summary>
    public PixelFormat PixelFormat { get; }

    /// <summary>Locks the whole image for direct access to its pixels; no conversion is made.
    /// Release it with <see cref="UnlockBits"/> before passing the bitmap to an operation.</summary>
    /// <exception cref="ArgumentException"><paramref name="rect"/> is not the whole image or
    /// <paramref name="format"/> is not the image's own.</exception>
    /// <exception cref="InvalidOperationException">The bitmap is already locked.</exception>
    /// <exception cref="ObjectDisposedException">The bitmap has been disposed.</exception>
    public BitmapData LockBits(Rectangle rect, ImageLockMode flags, PixelFormat format)
    {
        ThrowIfDisposed("this");
        if (rect != new Rectangle(0, 0, Width, Height))
        {
            throw new ArgumentException($"Only the whole image {new Rectangle(0, 0, Width, Height)} can be locked, not {rect}.", nameof(rect));
        }
        if (format != PixelFormat)
        {
            throw new ArgumentException($"The bitmap is {PixelFormat}; it is locked in its own format only, not {format}.", nameof(format));
        }
        if (flags is < ImageLockMode.ReadOnly or > ImageLockMode.ReadWrite)
        {
            throw new ArgumentException($"{flags} is not a lock mode.", nameof(flags));
        }
        if (Interlocked.CompareExchange(ref _lockedByCaller, 1, 0) != 0)
        {
            throw new InvalidOperationException("The bitmap is already locked.");
        }
        bool added = false;
        try
        {
            // Keeps the memory alive until UnlockBits, even across Dispose.
            _handle.DangerousAddRef(ref added);
        }
        finally
        {
            if (!added)
            {
                Volatile.Write(ref _lockedByCaller, 0);
            }
        }
        return new BitmapData
        {
            Owner = this,
            Scan0 = (IntPtr)_scan0,
            Stride = Stride,
            Width = Width,
            Height = Height,
            PixelFormat = PixelFormat,
        };
    }

    /// <summary>Releases a lock taken by <see cref="LockBits"/>.</summary>
    /// <exception cref="ArgumentException"><paramref name="bitmapdata"/> is not a lock of this bitmap.</exception>
    public void UnlockBits(BitmapData bitmapdata)
    {
        ArgumentNullException.ThrowIfNull(bitmapdata);
        if (!ReferenceEquals(bitmapdata.Owner, this))
        {
            throw new ArgumentException("This lock record does not belong to this bitmap, or it was already released.", nameof(bitmapdata));
        }
        bitmapdata.Owner = null;
        Volatile.Write(ref _lockedByCaller, 0);
        _handle.DangerousRelease();
    }

    /// <summary>The pixels of row <paramref name="y"/>: Width × bytes-per-pixel bytes (the row's
    /// padding excluded). The span is valid while the bitmap is not disposed.</summary>
    /// <exception cref="ArgumentOutOfRangeException"><paramref name="y"/> is not a row of the image.</exception>
    public Span<byte> GetRow(int y)
    {
        ThrowIfDisposed("this");
        if ((uint)y >= (uint)Height)
        {
            throw new ArgumentOutOfRangeException(nameof(y), y, $"The image has rows 0..{Height - 1}.");
        }
        return new Span<byte>(_scan0 + (long)y * Stride, checked((int)PixelFormats.RowBytes(PixelFormat, Width)));
    }

    /// <summary>The colour of one pixel (alpha 255 for formats without alpha).</summary>
    public Color GetPixel(int x, int y)
    {
        int size = PixelSize(x);
        Span<byte> p = GetRow(y).Slice(x * size, size);
        return size switch
        {
            1 => Color.FromArgb(255, p[0], p[0], p[0]),
            _ => Color.FromArgb(PixelFormat == PixelFormat.Format32bppArgb ? p[3] : 255, p[2], p[1], p[0]),
        };
    }

    /// <summary>Sets one pixel (its alpha too, for 32-bit ARGB).</summary>
    public void SetPixel(int x, int y, Color color)
    {
        int size = PixelSize(x);
        Span<byte> p = GetRow(y).Slice(x * size, size);
        if (size == 1)
        {
            p[0] = color.B;
            return;
        }
        (p[0], p[1], p[2]) = (color.B, color.G, color.R);
        if (size == 4)
        {
            p[3] = PixelFormat == PixelFormat.Format32bppArgb ? color.A : (byte)255;
        }
    }

    private int PixelSize(int x)
    {
        if ((uint)x >= (uint)Width)
        {
            throw new ArgumentOutOfRangeException(nameof(x), x, $"The image has columns 0..{Width - 1}.");
        }
        return PixelFormats.BitsPerPixel(PixelFormat) / 8;
    }

    /// <summary>Releases the pixels (after the last call using them has returned).</summary>
    public void Dispose()
    {
        if (_disposed)
        {
            return;
        }
        _disposed = true;
        _handle.Dispose();
        if (_pressure > 0)
        {
            GC.RemoveMemoryPressure(_pressure);
        }
    }

    private void ThrowIfDisposed(string name)
    {
        if (_disposed)
        {
            throw new ObjectDisposedException(name == "this" ? nameof(Bitmap) : name, "The bitmap has been disposed.");
        }
        if (_alive is not null && !_alive())
        {
            throw new ObjectDisposedException(name == "this" ? nameof(Bitmap) : name, "The memory this bitmap wraps has been released.");
        }
    }

    /// <summary>Records that the call described by <paramref name="tag"/> uses this bitmap;
    /// false when another call holds it (the native library decides whether the call runs).</summary>
    internal bool Hold(string tag) => Interlocked.CompareExchange(ref _holder, tag, null) is null;

    internal void Unhold() => Volatile.Write(ref _holder, null);

    /// <summary>The call using this bitmap now, if any.</summary>
    internal string? Holder => Volatile.Read(ref _holder);

    /// <summary>The native bitmap for parameter <paramref name="name"/> of an operation.</summary>
    internal static BitmapHandle Use(Bitmap? bitmap, string name)
    {
        if (bitmap is null)
        {
            throw new ArgumentNullException(name);
        }
        bitmap.ThrowIfDisposed(name);
        if (Volatile.Read(ref bitmap._lockedByCaller) != 0)
        {
            throw new BitmapLockedException($"{name} is locked by LockBits: release it with UnlockBits before passing it to an operation.");
        }
        return bitmap._handle;
    }
}
