// Written by dotnet/generate.py from the operation table: do not edit.
#nullable enable
namespace Kivrel;

/// <summary>The blend modes of <see cref="ClassBitmapFunctions1.KivAlphaMaskBlt24_WithZoom(Bitmap, Bitmap, Bitmap, Bitmap, short, short, short, short, short, short, short, short, int, int, int, int, int)"/>:
/// named values of its <c>bmode</c> parameter (pass them as <c>(int)BlendMode.Overlay</c>). Any value not
/// listed draws nothing.</summary>
public enum BlendMode
{
    /// <summary>copy: the sprite</summary>
    Copy = 0,
    /// <summary>darken: per channel, the sprite where it is darker than the destination</summary>
    Darken = 1,
    /// <summary>lighten: per channel, the sprite where it is lighter than the destination</summary>
    Lighten = 2,
    /// <summary>copy: the sprite, as mode 0</summary>
    Copy3 = 3,
    /// <summary>copy: the sprite, as mode 0</summary>
    Copy4 = 4,
    /// <summary>multiply: destination times sprite / 255</summary>
    Multiply = 5,
    /// <summary>add: destination plus sprite, saturating at 255</summary>
    Add = 6,
    /// <summary>subtract: sprite minus destination, floored at 0</summary>
    Subtract = 7,
    /// <summary>light-pixel copy: the sprite's pixels of brightness 128 and above</summary>
    LightPixelCopy = 8,
    /// <summary>dark-pixel copy: the sprite's pixels of brightness 127 and below</summary>
    DarkPixelCopy = 9,
    /// <summary>mid-tone copy: the sprite's pixels of brightness 65 to 191</summary>
    MidToneCopy = 10,
    /// <summary>AND: destination AND sprite, bitwise</summary>
    And = 13,
    /// <summary>OR: destination OR sprite, bitwise</summary>
    Or = 14,
    /// <summary>XOR: destination XOR sprite, bitwise</summary>
    Xor = 15,
    /// <summary>fill below complement: per channel, the sprite where the destination is below 255 - sprite</summary>
    FillBelowComplement = 16,
    /// <summary>fill above complement: per channel, the sprite where the destination is above 255 - sprite</summary>
    FillAboveComplement = 17,
    /// <summary>soft add: SoftAdd(sprite, destination)</summary>
    SoftAdd = 20,
    /// <summary>difference: ChangeBlendMode(sprite, destination)</summary>
    Difference = 21,
    /// <summary>negation: NegativeBlendMode(sprite, destination)</summary>
    Negation = 22,
    /// <summary>exclusion: ExceptionalBlendMode(sprite, destination)</summary>
    Exclusion = 23,
    /// <summary>combination split on sprite: Combo1BlendMode(sprite, destination)</summary>
    ComboOnSprite = 24,
    /// <summary>combination split on destination: Combo2BlendMode(sprite, destination)</summary>
    ComboOnDestination = 25,
    /// <summary>divide: DivideBlendMode(sprite, destination)</summary>
    Divide = 26,
    /// <summary>screen: ScreenBlendMode(sprite, destination)</summary>
    Screen = 27,
    /// <summary>overlay: OverlayBlendMode(sprite, destination)</summary>
    Overlay = 28,
    /// <summary>dodge: DodgeBlendMode(sprite, destination)</summary>
    Dodge = 29,
    /// <summary>burn: BurnBlendMode(sprite, destination)</summary>
    Burn = 30,
    /// <summary>hard light: HardLightBlendMode(sprite, destination)</summary>
    HardLight = 31,
    /// <summary>soft light: SoftLightBlendMode(sprite, destination)</summary>
    SoftLight = 32,
    /// <summary>stroke record: the sprite over pixels the stroke has not yet painted (recorded in the background's blue byte), blended by coverage out of 256 over the others; ignores opacity</summary>
    StrokeRecord = 200,
    /// <summary>darker-brightness paint: the sprite where it is darker than the destination; destinations darker than 255 - opacity are not painted</summary>
    DarkerBrightnessPaint = 702,
    /// <summary>lighter-brightness paint: the sprite where it is lighter than the destination; destinations lighter than opacity are not painted</summary>
    LighterBrightnessPaint = 703,
    /// <summary>green key: the sprite without its green-screen pixels (hue tolerance 258 - opacity), green spill reduced</summary>
    GreenKey = 704,
    /// <summary>saturation transfer: the destination's hue and lightness with a fifth of the sprite's saturation added, averaged with the sprite</summary>
    SaturationTransfer = 1666,
}
