using System;
using System.Runtime.InteropServices;
using BenchmarkDotNet.Attributes;
using BenchmarkDotNet.Engines;
using Kivrel;
using Kivrel.SkiaSharp;
using SkiaSharp;

namespace Kivrel.Bench;

/// <summary>What the managed layer adds to one call: the same C function on a 1 x 1 picture
/// through ClassBitmapFunctions1 and through a bare function pointer (no checks, no
/// SafeHandle). c_call.c times the same call from C.</summary>
[SimpleJob(RunStrategy.Throughput, launchCount: 1, warmupCount: 3, iterationCount: 15)]
[MinColumn]
public unsafe class CallOverhead
{
    private readonly ClassBitmapFunctions1 _ops = new();
    private Bitmap _bmp = null!;
    private IntPtr _raw;
    private delegate* unmanaged<IntPtr, int*, int> _negative;
    private delegate* unmanaged<IntPtr, void> _destroy;
    private readonly FuncProgress _progress = _ => 0;

    [GlobalSetup]
    public void Setup()
    {
        _bmp = new Bitmap(1, 1, PixelFormat.Format24bppRgb);
        IntPtr lib = NativeLibrary.Load("libkivrel.so", typeof(Bitmap).Assembly, DllImportSearchPath.AssemblyDirectory);
        var create = (delegate* unmanaged<int, int, int, IntPtr>)NativeLibrary.GetExport(lib, "kivrel_bitmap_create");
        _destroy = (delegate* unmanaged<IntPtr, void>)NativeLibrary.GetExport(lib, "kivrel_bitmap_destroy");
        _negative = (delegate* unmanaged<IntPtr, int*, int>)NativeLibrary.GetExport(lib, "kivrel_NegativeBitmap");
        _raw = create(1, 1, (int)PixelFormat.Format24bppRgb);
    }

    [GlobalCleanup]
    public void Cleanup()
    {
        _destroy(_raw);
        _bmp.Dispose();
    }

    [Benchmark(Baseline = true, Description = "C function, bare pointer")]
    public int Bare()
    {
        int result;
        _negative(_raw, &result);
        return result;
    }

    [Benchmark(Description = "NegativeBitmap (C#)")]
    public int Managed() => _ops.NegativeBitmap(_bmp);

    [Benchmark(Description = "ApplayHSL with FuncProgress (C#)")]
    public int ManagedWithProgress() => _ops.ApplayHSL(_bmp, 0, 10, 0, _progress);
}

/// <summary>Whole 4000 x 3000 pictures (Bgra8888, the SKBitmap's own pixels): Kivrel at one
/// thread and at all cores.</summary>
[SimpleJob(RunStrategy.Throughput, launchCount: 1, warmupCount: 2, iterationCount: 8)]
[MinColumn]
public class KivrelWholePicture
{
    private readonly ClassBitmapFunctions1 _ops = new();
    private SKBitmap _sk = null!;
    private Bitmap _bmp = null!;

    [Params(1, 0)]
    public int Threads { get; set; }

    [GlobalSetup]
    public void Setup()
    {
        KivrelRuntime.SetThreadCount(Threads);
        _sk = Pictures.Photo(4000, 3000);
        _bmp = _sk.AsKivrelBitmap();
    }

    [GlobalCleanup]
    public void Cleanup()
    {
        _bmp.Dispose();
        _sk.Dispose();
        KivrelRuntime.SetThreadCount(1);
    }

    [Benchmark(Description = "box blur 9x9 (FastRegularBlurImage)")]
    public int BoxBlur() => _ops.FastRegularBlurImage(_bmp, 0, 0, _bmp.Width, _bmp.Height, 9);

    [Benchmark(Description = "ApplayHSL +25% saturation")]
    public int Hsl() => _ops.ApplayHSL(_bmp, 0, 25, 0);
}

/// <summary>The nearest SkiaSharp calls a C# user would pick for the same work: a blur image
/// filter (Gaussian, sigma of a 9-wide box) and a saturation colour matrix, each drawing the
/// picture into a second bitmap of the same size.</summary>
[SimpleJob(RunStrategy.Throughput, launchCount: 1, warmupCount: 2, iterationCount: 8)]
[MinColumn]
public class SkiaWholePicture
{
    private SKBitmap _source = null!;
    private SKImage _image = null!;
    private SKBitmap _target = null!;
    private SKCanvas _canvas = null!;
    private SKPaint _blur = null!;
    private SKPaint _saturate = null!;

    [GlobalSetup]
    public void Setup()
    {
        _source = Pictures.Photo(4000, 3000);
        _image = SKImage.FromBitmap(_source);  // immutable: drawn without a copy per call
        _target = new SKBitmap(_source.Info);
        _canvas = new SKCanvas(_target);
        float sigma = MathF.Sqrt((9 * 9 - 1) / 12f);
        _blur = new SKPaint { ImageFilter = SKImageFilter.CreateBlur(sigma, sigma, SKShaderTileMode.Clamp) };
        const float s = 1.25f, r = 0.2126f, g = 0.7152f, b = 0.0722f;
        _saturate = new SKPaint
        {
            ColorFilter = SKColorFilter.CreateColorMatrix(
            [
                r * (1 - s) + s, g * (1 - s), b * (1 - s), 0, 0,
                r * (1 - s), g * (1 - s) + s, b * (1 - s), 0, 0,
                r * (1 - s), g * (1 - s), b * (1 - s) + s, 0, 0,
                0, 0, 0, 1, 0,
            ]),
        };
    }

    [GlobalCleanup]
    public void Cleanup()
    {
        _blur.Dispose();
        _saturate.Dispose();
        _canvas.Dispose();
        _target.Dispose();
        _image.Dispose();
        _source.Dispose();
    }

    [Benchmark(Description = "SkiaSharp blur image filter")]
    public void Blur()
    {
        _canvas.DrawImage(_image, 0, 0, _blur);
        _canvas.Flush();
    }

    [Benchmark(Description = "SkiaSharp saturation colour matrix")]
    public void Saturate()
    {
        _canvas.DrawImage(_image, 0, 0, _saturate);
        _canvas.Flush();
    }
}

internal static class Pictures
{
    public static SKBitmap Photo(int w, int h)
    {
        var bitmap = new SKBitmap(new SKImageInfo(w, h, SKColorType.Bgra8888, SKAlphaType.Opaque));
        Span<byte> pixels = bitmap.GetPixelSpan();
        uint state = 12345;
        for (int i = 0; i < pixels.Length; ++i)
        {
            state = state * 1664525 + 1013904223;
            pixels[i] = (i & 3) == 3 ? (byte)255 : (byte)(state >> 24);
        }
        bitmap.NotifyPixelsChanged();
        return bitmap;
    }
}
