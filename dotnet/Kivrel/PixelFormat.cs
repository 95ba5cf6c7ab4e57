namespace Kivrel;

/// <summary>Pixel formats. Bits 8..15 of a value hold the bits per pixel; pixels are
/// stored blue, green, red (and alpha) from the lowest address.</summary>
public enum PixelFormat
{
    /// <summary>No format (the value of an uninitialised field).</summary>
    Undefined = 0,
    /// <summary>3 bytes per pixel: blue, green, red.</summary>
    Format24bppRgb = 0x21808,
    /// <summary>4 bytes per pixel: blue, green, red and an unused byte.</summary>
    Format32bppRgb = 0x22009,
    /// <summary>4 bytes per pixel: blue, green, red, alpha.</summary>
    Format32bppArgb = 0x26200A,
    /// <summary>1 byte per pixel (a palette index); operations walk it as 3-byte pixels.</summary>
    Format8bppIndexed = 0x30803,
}

/// <summary>How a lock is taken. Every lock is of the whole image in its own format,
/// so the mode does not change what the caller can do with the pixels.</summary>
public enum ImageLockMode
{
    /// <summary>The pixels are only read.</summary>
    ReadOnly = 1,
    /// <summary>The pixels are only written.</summary>
    WriteOnly = 2,
    /// <summary>The pixels are read and written.</summary>
    ReadWrite = 3,
}

/// <summary>Facts about pixel formats.</summary>
public static class PixelFormats
{
    /// <summary>Bits per pixel carried in a format value (bits 8..15).</summary>
    public static int BitsPerPixel(PixelFormat format) => ((int)format >> 8) & 0xFF;

    /// <summary>Bytes one row of <paramref name="width"/> pixels occupies (no padding).</summary>
    public static long RowBytes(PixelFormat format, int width) => ((long)width * BitsPerPixel(format) + 7) / 8;
}
