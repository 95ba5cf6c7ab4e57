using System;

namespace Kivrel;

/// <summary>A rectangle of whole pixels: left column, top row, width and height.</summary>
public struct Rectangle : IEquatable<Rectangle>
{
    /// <summary>A rectangle whose four values are 0.</summary>
    public static readonly Rectangle Empty;

    /// <summary>The rectangle with the given left column, top row, width and height.</summary>
    public Rectangle(int x, int y, int width, int height)
    {
        X = x;
        Y = y;
        Width = width;
        Height = height;
    }

    /// <summary>Left column.</summary>
    public int X { get; set; }
    /// <summary>Top row.</summary>
    public int Y { get; set; }
    /// <summary>Width in pixels.</summary>
    public int Width { get; set; }
    /// <summary>Height in pixels.</summary>
    public int Height { get; set; }
    /// <summary>Same as <see cref="X"/>.</summary>
    public readonly int Left => X;
    /// <summary>Same as <see cref="Y"/>.</summary>
    public readonly int Top => Y;
    /// <summary>X + Width: the first column to the right of the rectangle.</summary>
    public readonly int Right => unchecked(X + Width);
    /// <summary>Y + Height: the first row below the rectangle.</summary>
    public readonly int Bottom => unchecked(Y + Height);
    /// <summary>Whether all four values are 0.</summary>
    public readonly bool IsEmpty => X == 0 && Y == 0 && Width == 0 && Height == 0;

    /// <inheritdoc/>
    public readonly bool Equals(Rectangle other) =>
        X == other.X && Y == other.Y && Width == other.Width && Height == other.Height;
    /// <inheritdoc/>
    public override readonly bool Equals(object? obj) => obj is Rectangle r && Equals(r);
    /// <inheritdoc/>
    public override readonly int GetHashCode() => HashCode.Combine(X, Y, Width, Height);
    /// <summary>Whether two rectangles have the same four values.</summary>
    public static bool operator ==(Rectangle a, Rectangle b) => a.Equals(b);
    /// <summary>Whether two rectangles differ in any of their four values.</summary>
    public static bool operator !=(Rectangle a, Rectangle b) => !a.Equals(b);
    /// <inheritdoc/>
    public override readonly string ToString() => $"{{X={X},Y={Y},Width={Width},Height={Height}}}";
}
