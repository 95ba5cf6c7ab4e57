// Opens a photo with SkiaSharp, livens its colours with ApplayHSL (in place, on the
// SKBitmap's own pixels), sharpens it with a 3 x 3 kernel, lays a warm glow over it in
// overlay mode through a soft round mask, and saves the result.
//
//   dotnet run --project examples/dotnet -- photo.jpg out.png
//   dotnet run --project examples/dotnet -- out.png        (draws a test photo first)
using System;
using System.IO;
using Kivrel;
using Kivrel.SkiaSharp;
using SkiaSharp;

string? input = args.Length >= 2 ? args[0] : null;
string output = args.Length >= 1 ? args[^1] : "kivrel-photo.png";

using SKBitmap photo = input is null ? TestPhoto(640, 427) : Open(input);
var ops = new ClassBitmapFunctions1();

// 1. Colour: +25 % saturation, +5 % lightness, on the SKBitmap's pixels without a copy.
using (Bitmap pixels = photo.AsKivrelBitmap())
{
    int shown = -1;
    ops.ApplayHSL(pixels, 0, 25, 5, pre =>
    {
        if (pre / 25 != shown)
        {
            shown = pre / 25;
            Console.WriteLine($"colour {pre} %");
        }
        return 0;
    });
}

// 2. Sharpening: a 3 x 3 kernel over the 24-bit picture.
using Bitmap picture = photo.ToKivrelBitmap24();
using var sharp = new Bitmap(picture.Width, picture.Height, PixelFormat.Format24bppRgb);
float[] kernel = [0, -1, 0, -1, 5, -1, 0, -1, 0];
ops.AppalyFilter(picture, sharp, 3, 3, kernel, 1, 0);

// 3. Blend: a warm gradient in overlay mode, through a round mask that fades to the edges.
int w = sharp.Width, h = sharp.Height;
using Bitmap glow = Gradient(w, h);
using Bitmap mask = RoundMask(w, h);
ops.KivAlphaMaskBlt24_WithZoom(sharp, sharp, glow, mask, 0, 0, (short)w, (short)(h - 1), 0, 0, 0, 0,
                               (int)BlendMode.Overlay, 1, 0, 200, 0);

using SKBitmap result = sharp.ToSKBitmap();
Save(result, output);
Console.WriteLine($"wrote {output} ({w} x {h}, Kivrel {KivrelRuntime.Version}, {KivrelRuntime.SimdTarget()})");

static SKBitmap Open(string path)
{
    using SKBitmap decoded = SKBitmap.Decode(path) ?? throw new InvalidDataException($"{path}: not a picture SkiaSharp can read");
    return decoded.Copy(SKColorType.Bgra8888);
}

static void Save(SKBitmap bitmap, string path)
{
    var format = Path.GetExtension(path).ToLowerInvariant() switch
    {
        ".jpg" or ".jpeg" => SKEncodedImageFormat.Jpeg,
        ".webp" => SKEncodedImageFormat.Webp,
        _ => SKEncodedImageFormat.Png,
    };
    using SKData data = bitmap.Encode(format, 92);
    using FileStream file = File.Create(path);
    data.SaveTo(file);
}

static SKBitmap TestPhoto(int w, int h)
{
    var bitmap = new SKBitmap(new SKImageInfo(w, h, SKColorType.Bgra8888, SKAlphaType.Opaque));
    using var canvas = new SKCanvas(bitmap);
    using var sky = new SKPaint
    {
        Shader = SKShader.CreateLinearGradient(new SKPoint(0, 0), new SKPoint(0, h),
            [new SKColor(90, 140, 200), new SKColor(230, 200, 160)], SKShaderTileMode.Clamp),
    };
    canvas.DrawRect(0, 0, w, h, sky);
    using var hill = new SKPaint { Color = new SKColor(70, 110, 60), IsAntialias = true };
    canvas.DrawOval(w * 0.3f, h * 1.05f, w * 0.6f, h * 0.45f, hill);
    using var sun = new SKPaint { Color = new SKColor(250, 220, 120), IsAntialias = true };
    canvas.DrawCircle(w * 0.75f, h * 0.3f, h * 0.12f, sun);
    return bitmap;
}

static Bitmap Gradient(int w, int h)
{
    var bmp = new Bitmap(w, h, PixelFormat.Format24bppRgb);
    for (int y = 0; y < h; ++y)
    {
        Span<byte> row = bmp.GetRow(y);
        for (int x = 0; x < w; ++x)
        {
            row[3 * x] = (byte)(60 + 60 * y / h);        // blue
            row[3 * x + 1] = (byte)(120 + 60 * x / w);   // green
            row[3 * x + 2] = 230;                        // red
        }
    }
    return bmp;
}

static Bitmap RoundMask(int w, int h)
{
    var bmp = new Bitmap(w, h, PixelFormat.Format24bppRgb);
    double cx = w / 2.0, cy = h / 2.0, r = Math.Min(w, h) * 0.6;
    for (int y = 0; y < h; ++y)
    {
        Span<byte> row = bmp.GetRow(y);
        for (int x = 0; x < w; ++x)
        {
            double d = Math.Sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
            row[3 * x] = (byte)(255 * Math.Clamp(1 - d, 0, 1));  // coverage in the blue byte
        }
    }
    return bmp;
}
