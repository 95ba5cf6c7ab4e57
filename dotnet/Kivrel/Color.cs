using System;

namespace Kivrel;

/// <summary>A 32-bit ARGB colour: alpha, red, green and blue bytes.</summary>
public readonly struct Color : IEquatable<Color>
{
    private readonly uint _argb;

    private Color(uint argb) => _argb = argb;

    /// <summary>Opaque black.</summary>
    public static Color Black => new(0xFF000000);
    /// <summary>Opaque white.</summary>
    public static Color White => new(0xFFFFFFFF);
    /// <summary>A colour whose four bytes are 0.</summary>
    public static Color Empty => default;

    /// <summary>The colour of a 32-bit ARGB value (0xAARRGGBB).</summary>
    public static Color FromArgb(int argb) => new(unchecked((uint)argb));

    /// <summary>The colour of four components, each 0..255.</summary>
    /// <exception cref="ArgumentException">A component lies outside 0..255.</exception>
    public static Color FromArgb(int alpha, int red, int green, int blue)
    {
        Check(alpha, nameof(alpha));
        Check(red, nameof(red));
        Check(green, nameof(green));
        Check(blue, nameof(blue));
        return new((uint)alpha << 24 | (uint)red << 16 | (uint)green << 8 | (uint)blue);
    }

    /// <summary>The opaque colour of three components, each 0..255.</summary>
    /// <exception cref="ArgumentException">A component lies outside 0..255.</exception>
    public static Color FromArgb(int red, int green, int blue) => FromArgb(255, red, green, blue);

    /// <summary>The colour <paramref name="baseColor"/> with another alpha (0..255).</summary>
    /// <exception cref="ArgumentException"><paramref name="alpha"/> lies outside 0..255.</exception>
    public static Color FromArgb(int alpha, Color baseColor) =>
        FromArgb(alpha, baseColor.R, baseColor.G, baseColor.B);

    private static void Check(int value, string name)
    {
        if ((uint)value > 255)
        {
            throw new ArgumentException($"Value of '{value}' is not valid for '{name}': it must lie in 0..255.", name);
        }
    }

    /// <summary>The 32-bit ARGB value (0xAARRGGBB).</summary>
    public int ToArgb() => unchecked((int)_argb);
    /// <summary>Alpha, 0 transparent .. 255 opaque.</summary>
    public byte A => (byte)(_argb >> 24);
    /// <summary>Red.</summary>
    public byte R => (byte)(_argb >> 16);
    /// <summary>Green.</summary>
    public byte G => (byte)(_argb >> 8);
    /// <summary>Blue.</summary>
    public byte B => (byte)_argb;

    /// <inheritdoc/>
    public bool Equals(Color other) => _argb == other._argb;
    /// <inheritdoc/>
    public override bool Equals(object? obj) => obj is Color c && Equals(c);
    /// <inheritdoc/>
    public override int GetHashCode() => _argb.GetHashCode();
    /// <summary>Whether two colours have the same four bytes.</summary>
    public static bool operator ==(Color a, Color b) => a.Equals(b);
    /// <summary>Whether two colours differ in any byte.</summary>
    public static bool operator !=(Color a, Color b) => !a.Equals(b);
    /// <inheritdoc/>
    public override string ToString() => $"Color [A={A}, R={R}, G={G}, B={B}]";
}
