using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace Kivrel.Tests;

/// <summary>FNV-1a over the bytes of each value, little-endian: the same hash as
/// reference/reference_support.h.</summary>
internal sealed class CaseHash
{
    public ulong Value { get; private set; } = 14695981039346656037ul;

    private void Byte(byte b)
    {
        Value ^= b;
        Value *= 1099511628211ul;
    }

    public void Add(uint v)
    {
        for (int k = 0; k < 4; ++k)
        {
            Byte((byte)(v >> (8 * k)));
        }
    }

    public void Add(int v) => Add(unchecked((uint)v));
    public void Add(byte v) => Add((uint)v);
    public void Add(float v) => Add(BitConverter.SingleToUInt32Bits(v));
    public void Add(Rectangle r)
    {
        Add(r.X);
        Add(r.Y);
        Add(r.Width);
        Add(r.Height);
    }

    public unsafe void Add(Bitmap bmp)
    {
        BitmapData data = bmp.LockBits(new Rectangle(0, 0, bmp.Width, bmp.Height), ImageLockMode.ReadWrite, bmp.PixelFormat);
        try
        {
            var bytes = new ReadOnlySpan<byte>((void*)data.Scan0, data.Stride * data.Height);
            foreach (byte b in bytes)
            {
                Byte(b);
            }
        }
        finally
        {
            bmp.UnlockBits(data);
        }
    }

    public void Add(float[] values)
    {
        Add((uint)values.Length);
        foreach (float v in values)
        {
            Add(v);
        }
    }

    public void Add(List<int> values)
    {
        Add((uint)values.Count);
        foreach (int v in values)
        {
            Add(v);
        }
    }
}

/// <summary>The inputs every generated case starts from (as reference_support.h makes them).</summary>
internal static unsafe partial class SameBytesCases
{
    internal const int Width = 23;
    internal const int Height = 17;
    internal static readonly ClassBitmapFunctions1 Ops = new();
    [ThreadStatic] private static List<int>? s_oldProgress;

    internal static List<int> OldProgress => s_oldProgress ??= new List<int>();

    [UnmanagedCallersOnly]
    private static int RecordOld(int pre)
    {
        OldProgress.Add(pre);
        return 0;
    }

    internal static Bitmap Picture(int index, PixelFormat format)
    {
        var bmp = new Bitmap(Width, Height, format);
        int rowBytes = Width * (PixelFormats.BitsPerPixel(format) / 8);
        for (int y = 0; y < Height; ++y)
        {
            Span<byte> row = bmp.GetRow(y);
            for (int i = 0; i < rowBytes; ++i)
            {
                row[i] = (byte)(((i * 31 + y * 17 + index * 101 + 7) ^ ((i * y) >> 3)) & 0xFF);
            }
        }
        return bmp;
    }

    internal static byte[] Table(long count, int index)
    {
        var table = new byte[count];
        for (long j = 0; j < count; ++j)
        {
            table[j] = (byte)((j * 37 + 11 + index * 53) & 0xFF);
        }
        return table;
    }

    internal static float[] Floats(long count, int index)
    {
        var values = new float[count];
        for (long j = 0; j < count; ++j)
        {
            values[j] = (float)((j * 13 + index * 5) % 29) - 3.0f;
        }
        return values;
    }
}

internal static class Paths
{
    /// <summary>The dotnet/ folder of the source tree.</summary>
    public static string DotnetDir([CallerFilePath] string here = "") =>
        Path.GetFullPath(Path.Combine(Path.GetDirectoryName(here)!, ".."));
}
