// written by wasm/generate.py from api/operations.json: do not edit.
// The Kivrel image library compiled to WebAssembly: kivrel.js's default export.

export interface Rectangle { X: number; Y: number; Width: number; Height: number; }
/** Called with the percent done (0..99); a negative return cancels the call. */
export type ProgressCallback = (percent: number) => number | void;

export interface ImageDataLike { readonly width: number; readonly height: number;
  readonly data: Uint8ClampedArray | Uint8Array; }

/** An image in the module's memory; free it with delete(). */
export declare class Bitmap {
  constructor(width: number, height: number, format?: number);
  /** A 32-bit ARGB bitmap from canvas pixels (RGBA order), one copy. */
  static fromImageData(image: ImageDataLike): Bitmap;
  /** Canvas pixels (RGBA) of a 32-bit bitmap. */
  toImageData(): ImageData;
  /** The pixel rows over the module's memory (blue, green, red, alpha);
   *  take it again after any call: memory growth replaces the view. */
  readonly pixels: Uint8Array;
  readonly width: number;
  readonly height: number;
  readonly stride: number;
  readonly format: number;
  /** Frees the pixels; the bitmap cannot be used afterwards. */
  delete(): void;
}

export declare class KivrelError extends Error { readonly status: number; readonly operation: string; readonly parameter?: string; }
/** A buffer or image refused: the message names the parameter. */
export declare class KivrelArgumentError extends KivrelError {}
/** One image in two roles that may not share it. */
export declare class KivrelLockError extends KivrelError {}
export declare class KivrelMemoryError extends KivrelError {}
/** The progress callback returned a negative value. */
export declare class KivrelCancelledError extends KivrelError {}

export interface Kivrel {
  Bitmap: typeof Bitmap;
  KivrelError: typeof KivrelError;
  KivrelArgumentError: typeof KivrelArgumentError;
  KivrelLockError: typeof KivrelLockError;
  KivrelMemoryError: typeof KivrelMemoryError;
  KivrelCancelledError: typeof KivrelCancelledError;
  PixelFormat: { Format24bppRgb: number; Format32bppRgb: number; Format32bppArgb: number; Format8bppIndexed: number; };
  BlendMode: {
    /** copy: the sprite */ Copy: 0;
    /** darken: per channel, the sprite where it is darker than the destination */ Darken: 1;
    /** lighten: per channel, the sprite where it is lighter than the destination */ Lighten: 2;
    /** copy: the sprite, as mode 0 */ Copy3: 3;
    /** copy: the sprite, as mode 0 */ Copy4: 4;
    /** multiply: destination times sprite / 255 */ Multiply: 5;
    /** add: destination plus sprite, saturating at 255 */ Add: 6;
    /** subtract: sprite minus destination, floored at 0 */ Subtract: 7;
    /** light-pixel copy: the sprite's pixels of brightness 128 and above */ LightPixelCopy: 8;
    /** dark-pixel copy: the sprite's pixels of brightness 127 and below */ DarkPixelCopy: 9;
    /** mid-tone copy: the sprite's pixels of brightness 65 to 191 */ MidToneCopy: 10;
    /** AND: destination AND sprite, bitwise */ And: 13;
    /** OR: destination OR sprite, bitwise */ Or: 14;
    /** XOR: destination XOR sprite, bitwise */ Xor: 15;
    /** fill below complement: per channel, the sprite where the destination is below 255 - sprite */ FillBelowComplement: 16;
    /** fill above complement: per channel, the sprite where the destination is above 255 - sprite */ FillAboveComplement: 17;
    /** soft add: SoftAdd(sprite, destination) */ SoftAdd: 20;
    /** difference: ChangeBlendMode(sprite, destination) */ Difference: 21;
    /** negation: NegativeBlendMode(sprite, destination) */ Negation: 22;
    /** exclusion: ExceptionalBlendMode(sprite, destination) */ Exclusion: 23;
    /** combination split on sprite: Combo1BlendMode(sprite, destination) */ ComboOnSprite: 24;
    /** combination split on destination: Combo2BlendMode(sprite, destination) */ ComboOnDestination: 25;
    /** divide: DivideBlendMode(sprite, destination) */ Divide: 26;
    /** screen: ScreenBlendMode(sprite, destination) */ Screen: 27;
    /** overlay: OverlayBlendMode(sprite, destination) */ Overlay: 28;
    /** dodge: DodgeBlendMode(sprite, destination) */ Dodge: 29;
    /** burn: BurnBlendMode(sprite, destination) */ Burn: 30;
    /** hard light: HardLightBlendMode(sprite, destination) */ HardLight: 31;
    /** soft light: SoftLightBlendMode(sprite, destination) */ SoftLight: 32;
    /** stroke record: the sprite over pixels the stroke has not yet painted (recorded in the background's blue byte), blended by coverage out of 256 over the others; ignores opacity */ StrokeRecord: 200;
    /** darker-brightness paint: the sprite where it is darker than the destination; destinations darker than 255 - opacity are not painted */ DarkerBrightnessPaint: 702;
    /** lighter-brightness paint: the sprite where it is lighter than the destination; destinations lighter than opacity are not painted */ LighterBrightnessPaint: 703;
    /** green key: the sprite without its green-screen pixels (hue tolerance 258 - opacity), green spill reduced */ GreenKey: 704;
    /** saturation transfer: the destination's hue and lightness with a fifth of the sprite's saturation added, averaged with the sprite */ SaturationTransfer: 1666;
  };
  /** Label and description of every blend mode, in the table's order. */
  blendModes: { name: string; value: number; label: string; description: string; }[];
  /** "MAJOR.MINOR.PATCH" of the library. */
  version: string;
  /** Sets the calling thread's random generator state. Noise, brush density and random warps draw from it; the library never seeds it on its own. Each thread starts with state 1. */
  SeedRandom(seed: number): void;
  /** Sets the number of threads every operation may use, process-wide. n <= 0 means all hardware threads; 1 (the default) runs everything on the calling thread. The starting value comes from the environment variable KIVREL_THREADS when it is set. The result of an operation does not depend on this setting: the same bytes, return values and generator state at any count. Without oneTBB in the build the number is recorded and ignored. */
  SetThreadCount(n: number): void;
  /** The number of threads operations may use (at least 1). */
  GetThreadCount(): number;
  /** The name of the vector target the kernels run on: "avx3_dl" (AVX-512 with VBMI), "avx512", "avx2", "sse4", "ssse3", "sve2", "sve", "neon" or "scalar". The environment variable KIVREL_SIMD, set to one of these names, caps the target when it is set at the first call of the library. */
  SimdTarget(): string;
  /** NegativeBitmap: Negates blue, green and red (4-byte pixels for both 32-bit formats). */
  NegativeBitmap(bmp: Bitmap): number;
  /** NegativeBitmap:2: Negates the one byte at RGBChannel (clamped to the pixel) of every pixel. */
  NegativeBitmap(bmp: Bitmap, RGBChannel: number): number;
  /** NegativeBitmapSlow: As NegativeBitmap(bmp), addressing each pixel from row and column; 32-bit RGB images are walked as 3-byte pixels here. */
  NegativeBitmapSlow(bmp: Bitmap): number;
  /** NegativeBitmap_Area: Negates columns x..x+wi-1 of rows y..y+he-1; the area is clipped to the image. */
  NegativeBitmap_Area(bmp: Bitmap, x: number, y: number, wi: number, he: number): number;
  /** NegativeBitmapSlow_Area: As NegativeBitmap_Area, addressing each pixel from row and column. */
  NegativeBitmapSlow_Area(bmp: Bitmap, x: number, y: number, wi: number, he: number): number;
  /** GrayScale: Grey g = truncate(G*0.813 + B*0.176 + R*0.011) into all three channels. */
  GrayScale(bmp: Bitmap): number;
  /** GrayScaleInverted: Inverted grey truncate(255 - (G*0.813 + B*0.176 + R*0.011)) into all three channels. */
  GrayScaleInverted(bmp: Bitmap): number;
  /** RGBtoBGR: Copies red into blue (not an exchange). */
  RGBtoBGR(bmp: Bitmap): number;
  /** GetRGBChannel: Keeps one of blue, green, red and zeroes the other two. */
  GetRGBChannel(bmp: Bitmap, RGBChannel: number): number;
  /** ClearBitmap: Sets blue, green and red of every pixel to 0 (a fourth byte stays). */
  ClearBitmap(bmp: Bitmap): number;
  /** CopyBlueCHtoGreenAndRedCH: Copies blue into green and red: shows a mask's coverage byte as grey. */
  CopyBlueCHtoGreenAndRedCH(bmp: Bitmap): number;
  /** ApplyBrightness: Adds Level to every colour byte, clamped to 0..255. */
  ApplyBrightness(bmp: Bitmap, Level: number): number;
  /** WriteArrayToThumbnail: Fills the image from three planes (blue, green, red) of wi x he bytes, bottom row first. Reads at most 3 x wi x he bytes; a null buffer changes nothing. */
  WriteArrayToThumbnail(bmp: Bitmap, PrjThumbArr: Uint8Array | null, wi: number, he: number): number;
  /** TestGDIPlus1: Sets every third byte of the locked block, from byte 2 on, to 255. */
  TestGDIPlus1(bmp: Bitmap): number;
  /** sum: a + b with 32-bit wrap-around. */
  sum(a: number, b: number): number;
  /** ClassTarrowFunctions1.sum: a + b with 32-bit wrap-around. */
  ClassTarrowFunctions1: { sum(a: number, b: number): number; };
  /** SoftAdd: 255 - ((255 - clr1) * (255 - clr2) >> 8). */
  SoftAdd(clr1: number, clr2: number): number;
  /** ChangeBlendMode: |clr1 - clr2|. */
  ChangeBlendMode(clr1: number, clr2: number): number;
  /** NegativeBlendMode: 255 - |clr1 - clr2|. */
  NegativeBlendMode(clr1: number, clr2: number): number;
  /** ExceptionalBlendMode: clr1 - (clr1 * clr2 >> 7) + clr2, low 8 bits. */
  ExceptionalBlendMode(clr1: number, clr2: number): number;
  /** Combo1BlendMode: Multiply below 128, screen from 128 on, split on clr1 (shifts by 7). */
  Combo1BlendMode(clr1: number, clr2: number): number;
  /** Combo2BlendMode: As Combo1BlendMode, split on clr2. */
  Combo2BlendMode(clr1: number, clr2: number): number;
  /** DivideBlendMode: clr1 * 256 / (clr2 + 1), clamped to 0..255. */
  DivideBlendMode(clr1: number, clr2: number): number;
  /** ScreenBlendMode: 255 - (255 - clr1) * (255 - clr2) / 255. */
  ScreenBlendMode(clr1: number, clr2: number): number;
  /** OverlayBlendMode: ((255 - clr2) * (clr1 * 2 / 255) + clr2) * (clr2 / 255), clamped. */
  OverlayBlendMode(clr1: number, clr2: number): number;
  /** DodgeBlendMode: clr2 * 256 / (256 - clr1), clamped. */
  DodgeBlendMode(clr1: number, clr2: number): number;
  /** BurnBlendMode: 255 - (255 - clr2) * 256 / (clr1 + 1), clamped. */
  BurnBlendMode(clr1: number, clr2: number): number;
  /** HardLightBlendMode: Hard light scaled by 1/256; 254 or 255 for every clr1 above 128. */
  HardLightBlendMode(clr1: number, clr2: number): number;
  /** SoftLightBlendMode: Soft light; reaches 255 for most pairs. */
  SoftLightBlendMode(clr1: number, clr2: number): number;
  /** KivAlphaMaskBlt24_WithZoom: As KivAlphaMaskBlt24_WithZoom(bmpDes, bmpSrc, bmpSpr, bmpMsk, x, y, wid, hgt, sx, sy, mx, my, bmode, abszoom, viewmsk, opacity, highlight_mode) with opacity 255 and no highlight. */
  KivAlphaMaskBlt24_WithZoom(bmpDes: Bitmap, bmpSrc: Bitmap, bmpSpr: Bitmap, bmpMsk: Bitmap, x: number, y: number, wid: number, hgt: number, sx: number, sy: number, mx: number, my: number, bmode: number, abszoom: number, viewmsk: number): number;
  /** KivAlphaMaskBlt24_WithZoom:2: Paints rows 0..hgt and columns 0..wid-1 of a region of the sprite bmpSpr (from sx, sy) through the coverage byte of bmpMsk (from mx, my) into bmpDes, which shows the document at x, y reduced by -abszoom when abszoom < -1 (one sample per block). bmode selects the blend mode, one of the BlendMode values (kivrel/blend_mode.h lists them with what each paints; any other value draws nothing); opacity (clamped to 0..255) scales the coverage; highlight_mode 1 tints the covered area afterwards. bmpSrc is the background record of mode 200 and may be bmpDes; bmpSpr may be bmpSrc. The region is clipped to every image it reads or writes; viewmsk has no effect. Every image is walked as 3-byte pixels; an image whose rows are shorter than its width in 3-byte pixels draws nothing. Returns 0. */
  KivAlphaMaskBlt24_WithZoom(bmpDes: Bitmap, bmpSrc: Bitmap, bmpSpr: Bitmap, bmpMsk: Bitmap, x: number, y: number, wid: number, hgt: number, sx: number, sy: number, mx: number, my: number, bmode: number, abszoom: number, viewmsk: number, opacity: number, highlight_mode: number): number;
  /** KivAlphaMaskBlt24: Paints sprite pixels (sx + c, sy + r) through mask pixels (mx + c, my + r) over background pixels (x + c, y + r) into destination pixels (x + c, y + r), for columns c < wid and rows r <= hgt. Modes 0, 3, 4 mix by the coverage byte (out of 256); mode 1001 copies fully covered pixels only; other modes draw nothing. abszoom < -1 visits every (-abszoom)-th row and column. bmpSrc may be the same object as bmpDes. All images as 3-byte pixels. Returns 0. */
  KivAlphaMaskBlt24(bmpDes: Bitmap, bmpSrc: Bitmap, bmpSpr: Bitmap, bmpMsk: Bitmap, x: number, y: number, wid: number, hgt: number, sx: number, sy: number, mx: number, my: number, bmode: number, abszoom: number, viewmsk: number): number;
  /** BitBltHighValueFast: Byte 0 of every destination pixel becomes the larger of it and the source's byte 0 at the same place. Returns 1. */
  BitBltHighValueFast(bmpDes: Bitmap, bmpSrc: Bitmap): number;
  /** BitBltLowValueFast: As BitBltHighValueFast with the smaller of the two. Returns 1. */
  BitBltLowValueFast(bmpDes: Bitmap, bmpSrc: Bitmap): number;
  /** BitBltHighValue: Byte 0 of destination pixel (x + i, y + j) becomes the larger of it and byte 0 of source pixel (sx + i, sy + j), over the clipped wid x hgt rectangle. Returns the clipped width. */
  BitBltHighValue(bmpDes: Bitmap, bmpSrc: Bitmap, x: number, y: number, wid: number, hgt: number, sx: number, sy: number): number;
  /** BitBltLowValue: As BitBltHighValue with the smaller of the two bytes. */
  BitBltLowValue(bmpDes: Bitmap, bmpSrc: Bitmap, x: number, y: number, wid: number, hgt: number, sx: number, sy: number): number;
  /** BitBltHighValueForChannel: As BitBltHighValue on byte Channel (0..2) of each pixel; any other Channel draws nothing (the clipped width is still returned). */
  BitBltHighValueForChannel(bmpDes: Bitmap, bmpSrc: Bitmap, x: number, y: number, wid: number, hgt: number, sx: number, sy: number, Channel: number): number;
  /** BitBltLowValueForChannel: As BitBltLowValue on byte Channel (0..2) of each pixel; any other Channel draws nothing. */
  BitBltLowValueForChannel(bmpDes: Bitmap, bmpSrc: Bitmap, x: number, y: number, wid: number, hgt: number, sx: number, sy: number, Channel: number): number;
  /** BitBltMultValueForChannel: Byte Channel (0..2) of each destination pixel becomes s * d / 255; any other Channel draws nothing. */
  BitBltMultValueForChannel(bmpDes: Bitmap, bmpSrc: Bitmap, x: number, y: number, wid: number, hgt: number, sx: number, sy: number, Channel: number): number;
  /** BitBltBrushLockTarnausFlase: Lays one brush dab: where the dab coverage s (byte 0 of bmpSrc) is set and the stroke coverage d (byte 0 of bmpDes) is below 255, paints the fill colour of bmpBrsFil into bmpDesPic by s (out of 256); then d becomes min(255, d + s). The rightmost column of the clipped rectangle is left. Returns 0. */
  BitBltBrushLockTarnausFlase(bmpDes: Bitmap, bmpSrc: Bitmap, x: number, y: number, wid: number, hgt: number, sx: number, sy: number, bmpDesPic: Bitmap, bmpBrsFil: Bitmap): number;
  /** AddBitmaps: Blue, green and red of bmp become min(255, a + b) with b from bmp2. Returns -1 (nothing changed) when the sizes or formats differ, else 0. */
  AddBitmaps(bmp: Bitmap, bmp2: Bitmap): number;
  /** SubBitmaps: Blue, green and red of bmp become max(0, a - b); -1 as AddBitmaps. */
  SubBitmaps(bmp: Bitmap, bmp2: Bitmap): number;
  /** SubBitmapsWithTH: As SubBitmaps, only for pixels of bmp whose brightness B*0.176 + G*0.813 + R*0.011 (truncated) exceeds TH. */
  SubBitmapsWithTH(bmp: Bitmap, bmp2: Bitmap, TH: number): number;
  /** SetTransparentAreasToBlack_ForTemplates: Blackens blue, green and red of bmp wherever the mask's byte 0 is below 64; -1 as AddBitmaps. */
  SetTransparentAreasToBlack_ForTemplates(bmp: Bitmap, msk: Bitmap): number;
  /** GetHSL: RGB (0..255 each) to hue in degrees, saturation and lightness in percent. A grey gets S = 0 and H = -1.4117647. Returns 1. */
  GetHSL(R: number, G: number, B: number): { result: number; H: number; S: number; L: number };
  /** GetHSL255: RGB to H, S, L on the 0..255 scale (a grey has H = -1). Returns 1. */
  GetHSL255(R: number, G: number, B: number): { result: number; H: number; S: number; L: number };
  /** GetRGBfromHSL: Hue in degrees, saturation and lightness in percent to RGB 0..255. Returns 1. */
  GetRGBfromHSL(H: number, S: number, L: number): { result: number; r1: number; g1: number; b1: number };
  /** GetRGBfromHSL255: H, S, L on the 0..255 scale to RGB 0..255. Returns 1. */
  GetRGBfromHSL255(H: number, S: number, L: number): { result: number; r1: number; g1: number; b1: number };
  /** HuetoRGB: One channel on the internal scale from the two magnitudes and a hue. */
  HuetoRGB(mag1: number, mag2: number, Hue: number): number;
  /** GetHSLMap: Replaces every pixel by its H, S, L (0..255 scale) in bytes 0, 1, 2. Returns 0. */
  GetHSLMap(bmp: Bitmap): number;
  /** ApplayHSL: As ApplayHSL(bmp, phue, psat, plum), reporting progress to FProg once per finished row (empty: no reports). */
  ApplayHSL(bmpSrc: Bitmap, phue: number, psat: number, plum: number, FProg: ProgressCallback | null): number;
  /** ApplayHSL:2: Relative HSL adjustment: hue x (1 + phue/360), saturation x (1 + psat/100), lightness x (1 + plum/100), every pixel through the HSL conversions. Returns 1. */
  ApplayHSL(bmp: Bitmap, phue: number, psat: number, plum: number): number;
  /** ApplayHSLabs: As ApplayHSLabs(bmp, phue, psat, plum), reporting progress to FProg once per finished row (empty: no reports). */
  ApplayHSLabs(bmpSrc: Bitmap, phue: number, psat: number, plum: number, FProg: ProgressCallback | null): number;
  /** ApplayHSLabs:2: Absolute HSL adjustment: phue degrees added to the hue, psat and plum (-255..255 for -100..100 percent) added to saturation and lightness. Returns 1. */
  ApplayHSLabs(bmp: Bitmap, phue: number, psat: number, plum: number): number;
  /** ApplayHSL_Prev: Preview of ApplayHSL for a view zoomed by abs_zoom (-n: reduced n times): adjusts one sample per n x n block of a 24-bit image and spreads it over the block. A step of 0 or less counts as 1. Returns 1. */
  ApplayHSL_Prev(bmpSrc: Bitmap, phue: number, psat: number, plum: number, abs_zoom: number): number;
  /** PixelizeBitmapForPreview: Copies the colour of each block origin (multiples of win_size, strictly below width - win_size and height - win_size) over its win_size x win_size block. A size of 0 or less counts as 1. Returns 0. */
  PixelizeBitmapForPreview(bmp: Bitmap, win_size: number): number;
  /** ApplayRgb3Lut: As ApplayRgb3Lut(bmp, pRlut, pGlut, pBlut), reporting progress to FProg once per finished row (empty: no reports). */
  ApplayRgb3Lut(bmp: Bitmap, pRlut: Uint8Array | null, pGlut: Uint8Array | null, pBlut: Uint8Array | null, FProg: ProgressCallback | null): number;
  /** ApplayRgb3Lut:2: Maps blue, green and red through three 256-entry tables. A null table changes nothing. Returns 0. */
  ApplayRgb3Lut(bmp: Bitmap, pRlut: Uint8Array | null, pGlut: Uint8Array | null, pBlut: Uint8Array | null): number;
  /** ApplayRgb3Lut_WithOldCallback: The same mapping over 3-byte pixels, reporting progress to the function held in LpProgress, read again at every report (null: no report). Returns 0. */
  ApplayRgb3Lut_WithOldCallback(bmp: Bitmap, pRlut: Uint8Array | null, pGlut: Uint8Array | null, pBlut: Uint8Array | null, LpProgress: ProgressCallback | null): number;
  /** ApplayCurvesLut: Applies one 256-entry curve from InputChannel to OutputChannel (0 composite, 10/11/12 red/green/blue, 20 the mask's byte 0, 30/31/32 hue, saturation, lightness on the 0..255 scale) over 3-byte pixels. An unknown input feeds 0 to the table; an unknown output writes nothing. A null table, or a mask smaller than bmp, changes nothing. Returns 0. */
  ApplayCurvesLut(bmp: Bitmap, msk: Bitmap, outLUT: Uint8Array | null, InputChannel: number, OutputChannel: number): number;
  /** SpecificColorReplace: Replaces the exact colour (srcR, srcG, srcB) by (desR, desG, desB). Returns 0. */
  SpecificColorReplace(bmp: Bitmap, srcR: number, srcG: number, srcB: number, desR: number, desG: number, desB: number): number;
  /** ColorAnuReplace: Shifts hue, saturation and value (hsltype 0 relative, 1 absolute) of the pixels whose hue lies in pstarthueval +- ptol or whose channels lie within ptol of (pr, pg, pb), softened over the band's outer pedge percent. Greys are chosen only by the colour test, with hue 0; another hsltype changes nothing. Returns 1. */
  ColorAnuReplace(bmpSrc: Bitmap, phue: number, psat: number, plum: number, pstarthueval: number, ptol: number, pedge: number, pr: number, pg: number, pb: number, hsltype: number): number;
  /** ApplayRedEyeFilter: Lowers strong reds (red > rth, red - green > gth, red - blue > gth) by rrdc (a negative rrdc counts as 0) and gives the pixel's eight neighbours the same red. Returns 1. */
  ApplayRedEyeFilter(bmpDes: Bitmap, rrdc: number, rth: number, gth: number): number;
  /** ApplayRedEyeFilterPPP2: Darkens the pixels whose hue, saturation and lightness fall in the red-eye band to (99 - Reduction) percent. Returns 0. */
  ApplayRedEyeFilterPPP2(bmp: Bitmap, RedHueTH: number, SatTH: number, LumTH: number, Reduction: number): number;
  /** ApplayRedEyeFilterPPP2_Mak: Marks the same pixels in outBmpMask with Reduction x 255 / 100, leaving bmp as it is. A mask whose size or format differs changes nothing. Returns 0. */
  ApplayRedEyeFilterPPP2_Mak(bmp: Bitmap, outBmpMask: Bitmap, RedHueTH: number, SatTH: number, LumTH: number, Reduction: number): number;
  /** GetAutoWhiteBalancePointRef: The ARGB value of the lightest pixel with saturation below 10 percent (the first of equals), opaque; opaque (225, 225, 225) if there is none. Clr is accepted and not used. */
  GetAutoWhiteBalancePointRef(bmp: Bitmap, Clr: number): number;
  /** MagicWandSelectBrightness: Connected flood from (x, y) over pixels that pass the brightness window (startval, tol) OR the hue window (startvalhue, huetol) OR all three channel windows. Returns 1. */
  MagicWandSelectBrightness(bmpDes: Bitmap, bmpSrc: Bitmap, x: number, y: number, startval: number, tol: number, startvalr: number, startvalg: number, startvalb: number, rtol: number, gtol: number, btol: number, startvalhue: number, huetol: number, offx: number, offy: number): number;
  /** MagicWandSelectBrightnessLMask: As MagicWandSelectBrightness, limited by the mask bmpLmsk. Returns 1 or 2. */
  MagicWandSelectBrightnessLMask(bmpDes: Bitmap, bmpSrc: Bitmap, bmpLmsk: Bitmap, x: number, y: number, startval: number, tol: number, startvalr: number, startvalg: number, startvalb: number, rtol: number, gtol: number, btol: number, startvalhue: number, huetol: number, offx: number, offy: number): number;
  /** MagicWandSelectBrightnessLMaskWithANDOP: As MagicWandSelectBrightnessLMask, with brightness AND hue AND colour windows all required. Returns 1 or 2. */
  MagicWandSelectBrightnessLMaskWithANDOP(bmpDes: Bitmap, bmpSrc: Bitmap, bmpLmsk: Bitmap, x: number, y: number, startval: number, tol: number, startvalr: number, startvalg: number, startvalb: number, rtol: number, gtol: number, btol: number, startvalhue: number, huetol: number, offx: number, offy: number): number;
  /** MagicWandSelectBrightnessLMask_RelativeTol: Colour windows only, around a running reference: the colour of the pixel accepted last, back to (startvalr, startvalg, startvalb) after a pixel fails. startval, startvalhue and huetol are not read. Returns 1 or 2. */
  MagicWandSelectBrightnessLMask_RelativeTol(bmpDes: Bitmap, bmpSrc: Bitmap, bmpLmsk: Bitmap, x: number, y: number, startval: number, tol: number, startvalr: number, startvalg: number, startvalb: number, rtol: number, gtol: number, btol: number, startvalhue: number, huetol: number, offx: number, offy: number): number;
  /** MagicWandSelectBrightnessLMaskAll: Every pixel passing the test of MagicWandSelectBrightnessLMask, whatever its coverage byte; (x, y) only locates M0. Returns 1 or 2. */
  MagicWandSelectBrightnessLMaskAll(bmpDes: Bitmap, bmpSrc: Bitmap, bmpLmsk: Bitmap, x: number, y: number, startval: number, tol: number, startvalr: number, startvalg: number, startvalb: number, rtol: number, gtol: number, btol: number, startvalhue: number, huetol: number, offx: number, offy: number): number;
  /** MagicWandSelectBrightnessLMask_RelativeTol_RGB: Brightness, hue and saturation of the caller's colour plus channel windows around a running reference (after a failure: the pixel it was reached from), with tolerances adapted to the caller colour's saturation and brightness. Returns 1 or 2. */
  MagicWandSelectBrightnessLMask_RelativeTol_RGB(bmpDes: Bitmap, bmpSrc: Bitmap, bmpLmsk: Bitmap, x: number, y: number, tol: number, startvalr: number, startvalg: number, startvalb: number, offx: number, offy: number): number;
  /** MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels: Brightness, H, S, L and channel windows, all with tol, around a running reference. Returns 1 or 2. */
  MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(bmpDes: Bitmap, bmpSrc: Bitmap, bmpLmsk: Bitmap, x: number, y: number, tol: number, startvalr: number, startvalg: number, startvalb: number, offx: number, offy: number): number;
  /** MagicWandSelectBrightnessAll: Every pixel passing the test of MagicWandSelectBrightness, wherever it lies and whatever its coverage byte; x and y are not read. Returns 1. */
  MagicWandSelectBrightnessAll(bmpDes: Bitmap, bmpSrc: Bitmap, x: number, y: number, startval: number, tol: number, startvalr: number, startvalg: number, startvalb: number, rtol: number, gtol: number, btol: number, startvalhue: number, huetol: number, offx: number, offy: number): number;
  /** SelectionDetect: Draws the outline of the selection in bmpSrc into bmpDes as a dashed line of clr1/clr2 (blue, green, red written); the dash phase starts at clrcycledef and advances once per drawn pixel. rdir/ldir/udir/ddir = 1 also outline the selected pixels on the right/left/top/bottom image border. Both images are walked as 3-byte pixels; a display image smaller than bmpSrc is refused (nothing drawn). Returns 0. */
  SelectionDetect(bmpSrc: Bitmap, bmpDes: Bitmap, clr1: number, clr2: number, clrcycledef: number, rdir: number, ldir: number, udir: number, ddir: number): number;
  /** SelectionRectBoundDetect: Bounding rectangle of the selected pixels (4-byte pixels for 32-bit ARGB). With nothing selected: X = W - 1, Y = H - 1, Width = 2 - W, Height = 2 - H. */
  SelectionRectBoundDetect(bmp: Bitmap): Rectangle;
  /** SelectionRectBoundDetect_OLD25072014: As SelectionRectBoundDetect, always stepping 3 bytes per pixel. */
  SelectionRectBoundDetect_OLD25072014(bmpSrc: Bitmap): Rectangle;
  /** IsAreaActive: 1 when a pixel with x1 <= x < x2, y1 <= y < y2 (corners clamped to the image) is selected, else 0. */
  IsAreaActive(bmpSrc: Bitmap, x1: number, y1: number, x2: number, y2: number): number;
  /** MagicDetect: Moves the point (*x_1, *y_1) to the pixel of strongest 5x5 contrast within winsize of it, weighted down with distance, if that beats MinTH; a null address changes nothing. Returns 1. */
  MagicDetect(bmpSrc: Bitmap, x_1: number | null, y_1: number | null, winsize: number, MinTH: number): { result: number; x_1: number | null; y_1: number | null };
  /** MagicDetect_3x3: As MagicDetect with a 3x3 contrast measure and a gentler distance weight. */
  MagicDetect_3x3(bmpSrc: Bitmap, x_1: number | null, y_1: number | null, winsize: number, MinTH: number): { result: number; x_1: number | null; y_1: number | null };
  /** NegativeActiveMaskArea: Bytes above Treshold become 255 - byte. */
  NegativeActiveMaskArea(bmp: Bitmap, RGBChannel: number, Treshold: number): number;
  /** ApplayMaskChannelAutoTH: Bytes above 64 become 255, the rest 0. */
  ApplayMaskChannelAutoTH(bmp: Bitmap, RGBChannel: number): number;
  /** ApplayMaskChannelCustomTH: Bytes above THValue become 255, the rest 0. */
  ApplayMaskChannelCustomTH(bmp: Bitmap, RGBChannel: number, THValue: number): number;
  /** ApplayChannelCutDownTH: Bytes below Th become 0. */
  ApplayChannelCutDownTH(bmp: Bitmap, RGBChannel: number, Th: number): number;
  /** ApplayChannelCutDownRange: Bytes outside LowTh..HighTh (inclusive) become 0. */
  ApplayChannelCutDownRange(bmp: Bitmap, RGBChannel: number, LowTh: number, HighTh: number): number;
  /** ApllyAntialiasToBlueChannelAll: Softens the blue byte of every interior pixel with a 3x3 weighting (centre column 4, side columns 1, sum / 12, limited to 255). 3-byte pixels. Returns 1. */
  ApllyAntialiasToBlueChannelAll(bmpSrc: Bitmap): number;
  /** ApplyBitmapEdgesStretch: Fills a band EdgesStretchVal pixels wide along each edge from the first column or row inside it (blue, green, red); a direction whose band would reach the middle of the image is left alone. */
  ApplyBitmapEdgesStretch(bmp: Bitmap, EdgesStretchVal: number): number;
  /** ApplyTmpAnuRlOpacity: Coverage b becomes (b * op) / 255 (op 0 taken as 1), low 8 bits kept, and at least 1 where b was not 0. */
  ApplyTmpAnuRlOpacity(bmp: Bitmap, op: number): number;
  /** ApplyTmpAnuRlOpacityABS: Non-zero coverage b becomes b - op, limited to 0..255. */
  ApplyTmpAnuRlOpacityABS(bmp: Bitmap, op: number): number;
  /** ApplyDynamicOpacity: Non-zero coverage scaled by (255 - |op|) / 255 for op < 0, by 1 + op / 25 otherwise, limited to 0..255. */
  ApplyDynamicOpacity(bmp: Bitmap, op: number): number;
  /** ApplyBrushDensity: Clears coverage at random: one draw of the library's generator per pixel in row order, cleared when the draw scaled to 0..255 is at most dis. */
  ApplyBrushDensity(bmp: Bitmap, dis: number): number;
  /** ApplyEffectIntensity: Shifts blue, green and red down by Intensity / 2 and stretches them around 128 by 1 + Intensity / 50, limited to 0..255. Intensity 0 does nothing. */
  ApplyEffectIntensity(bmp: Bitmap, Intensity: number): number;
  /** SetSrcBitmap_As_DesBitmap_AlphaChannel: Does nothing; returns 0. Both images are locked for the call, so one image in both roles throws LockError. */
  SetSrcBitmap_As_DesBitmap_AlphaChannel(bmpDes: Bitmap, bmpSrc: Bitmap, x: number, y: number, wid: number, hgt: number, sx: number, sy: number, RGBChannel: number): number;
  /** FastRegularBlurImage: Box blur of the rectangle xin, yin, wi x he in place (blue, green, red): row means rounded half to even, then the mean of those down each column. Writes the interior inset filter_size / 2 + 1 from the left and top and filter_size - (filter_size / 2 + 1) from the right and bottom. Running sums. */
  FastRegularBlurImage(bmp: Bitmap, xin: number, yin: number, wi: number, he: number, filter_size: number): number;
  /** FastRegularBlurImage:2: As FastRegularBlurImage(bmp, xin, yin, wi, he, filter_size) on the one byte at RGBChannel (clamped to the pixel). */
  FastRegularBlurImage(bmp: Bitmap, xin: number, yin: number, wi: number, he: number, filter_size: number, RGBChannel: number): number;
  /** FastRegularBlurImage_02042015: The earlier one-channel form; gives the same pixels. */
  FastRegularBlurImage_02042015(bmp: Bitmap, xin: number, yin: number, wi: number, he: number, filter_size: number, RGBChannel: number): number;
  /** BlurImage: The three-channel box blur summing every window afresh. */
  BlurImage(bmp: Bitmap, xin: number, yin: number, wi: number, he: number, filter_size: number): number;
  /** FastEdgeDetectImage: Edge map in place: clamp(window sum - N^2 x centre) on blue, green and red, N = filter_size raised to 3. in_line_countor == 1 inverts the whole image first, so that bright details light up instead of dark ones. */
  FastEdgeDetectImage(bmp: Bitmap, xin: number, yin: number, wi: number, he: number, filter_size: number, in_line_countor: number): number;
  /** FastEdgeDetectImage:2: As FastEdgeDetectImage(bmp, xin, yin, wi, he, filter_size, in_line_countor) on the byte at RGBChannel only, filter_size used unchanged. */
  FastEdgeDetectImage(bmp: Bitmap, xin: number, yin: number, wi: number, he: number, filter_size: number, in_line_countor: number, RGBChannel: number): number;
  /** FastEdgeDetectImage_02042015: The earlier one-channel form; gives the same pixels. */
  FastEdgeDetectImage_02042015(bmp: Bitmap, xin: number, yin: number, wi: number, he: number, filter_size: number, in_line_countor: number, RGBChannel: number): number;
  /** FastEdgeDetectImage_Horizontal: Pixel (u, t) becomes clamp(sum of the N-pixel run of row t + 1 centred on u - N x its own value), over the interior moved one column left and one row up. */
  FastEdgeDetectImage_Horizontal(bmp: Bitmap, xin: number, yin: number, wi: number, he: number, filter_size: number, in_line_countor: number): number;
  /** FastSharpImage: Inverts the image, then pushes every interior pixel away from its window mean: v = ((255 - Q) L - N^2 Q + S) / L (no division when L = 0), clamped. */
  FastSharpImage(bmp: Bitmap, xin: number, yin: number, wi: number, he: number, filter_size: number, SharpLevel: number): number;
  /** AppalyFilter: Convolution of a 24-bit image with the fw x fh kernel pMatrix (row by row) into bmpDes, truncating after every term; then / k, + bias, clamp. Cells outside the image take the filtered pixel; the last column is not written. Returns 1. */
  AppalyFilter(bmpSrc: Bitmap, bmpDes: Bitmap, fw: number, fh: number, pMatrix: Float32Array | null, k: number, bias: number): number;
  /** AppalyMedianFilter: Median-type rank filter over an fw x fh window of a 24-bit image into bmpDes: the value at index n / 2 + 1 of the ascending order, per channel. The last column is not written. Returns n = fw x fh. */
  AppalyMedianFilter(bmpSrc: Bitmap, bmpDes: Bitmap, fw: number, fh: number): number;
  /** AppalyMedianFilterWithTH: As AppalyMedianFilter(bmpSrc, bmpDes, fw, fh), writing the ranked value m only where c - LowTH < m < c + HighTH (c the pixel's own value), c otherwise; the last row is not written either. */
  AppalyMedianFilterWithTH(bmpSrc: Bitmap, bmpDes: Bitmap, fw: number, fh: number, LowTH: number, HighTH: number): number;
  /** AppalyMedianFilterWithWieght: Ranks the samples times the kernel weights, then divides the picked value by k and adds bias in 16-bit integers, clamped. Returns n. */
  AppalyMedianFilterWithWieght(bmpSrc: Bitmap, bmpDes: Bitmap, fw: number, fh: number, pMatrix: Float32Array | null, k: number, bias: number): number;
  /** AppalyMinimunFilterSlow: Minimum (erosion) and maximum (dilation) over an fw x fh window of a 24-bit image into bmpDes. The Slow forms leave the last column alone, the plain forms write it too. Each returns n = fw x fh. */
  AppalyMinimunFilterSlow(bmpSrc: Bitmap, bmpDes: Bitmap, fw: number, fh: number): number;
  /** AppalyMaximunFilterSlow: Minimum (erosion) and maximum (dilation) over an fw x fh window of a 24-bit image into bmpDes. The Slow forms leave the last column alone, the plain forms write it too. Each returns n = fw x fh. */
  AppalyMaximunFilterSlow(bmpSrc: Bitmap, bmpDes: Bitmap, fw: number, fh: number): number;
  /** AppalyMinimunFilter: Minimum (erosion) and maximum (dilation) over an fw x fh window of a 24-bit image into bmpDes. The Slow forms leave the last column alone, the plain forms write it too. Each returns n = fw x fh. */
  AppalyMinimunFilter(bmpSrc: Bitmap, bmpDes: Bitmap, fw: number, fh: number): number;
  /** AppalyMaximunFilter: Minimum (erosion) and maximum (dilation) over an fw x fh window of a 24-bit image into bmpDes. The Slow forms leave the last column alone, the plain forms write it too. Each returns n = fw x fh. */
  AppalyMaximunFilter(bmpSrc: Bitmap, bmpDes: Bitmap, fw: number, fh: number): number;
  /** GenerateBinaryNoise: As GenerateBinaryNoise(bmp, RGBChannel, level) for blue, green and red together. */
  GenerateBinaryNoise(bmp: Bitmap, level: number): number;
  /** GenerateBinaryNoise:2: One draw per pixel; a draw below `level` (0..255 scale) sets the byte at RGBChannel (clamped to the pixel) to 0. */
  GenerateBinaryNoise(bmp: Bitmap, RGBChannel: number, level: number): number;
  /** GenerateUniformNoise: As GenerateUniformNoise(bmp, RGBChannel, level) for blue, green and red, all scaled by the same factor. */
  GenerateUniformNoise(bmp: Bitmap, level: number): number;
  /** GenerateUniformNoise:2: One draw t per pixel; below `level` the byte at RGBChannel is scaled by t / level (truncated). */
  GenerateUniformNoise(bmp: Bitmap, RGBChannel: number, level: number): number;
  /** GenerateEffectsMaskNoise: As GenerateEffectsMaskNoise(bmp, RGBChannel, level), with three further draws on a hit: blue, green, red. */
  GenerateEffectsMaskNoise(bmp: Bitmap, level: number): number;
  /** GenerateEffectsMaskNoise:2: One draw per pixel; below level / 100 a second draw gives the new value of the byte at RGBChannel. */
  GenerateEffectsMaskNoise(bmp: Bitmap, RGBChannel: number, level: number): number;
  /** GenerateEffectsMaskNoise:3: Like the next form, but only pixels whose RefMsk byte at RGBChannel lies in LowRefMskTh..HighRefMskTh take part (others make no draw). A mask smaller than bmp or of another pixel size is refused: nothing changes and nothing is drawn. */
  GenerateEffectsMaskNoise(bmp: Bitmap, RGBChannel: number, level: number, RefMsk: Bitmap, LowRefMskTh: number, HighRefMskTh: number): number;
  /** Matrix_FillDefualtTransform: Writes the identity map: element (x, y) becomes (x, y). */
  Matrix_FillDefualtTransform(matXX: Float32Array | null, matYY: Float32Array | null, MatW: number, MatH: number): number;
  /** Matrix_RenderToOutputBMP: Renders bmpSrc (walked as 3-byte pixels) into bmpDes through the map, nearest pixel for HighQuality 0, bilinear otherwise; only bytes 0..2 of a destination pixel are written. Returns -1 when the map size differs from the destination's (or the map is null), -2 when the destination is not 24-bit RGB or the source rows cannot hold 3-byte pixels, else 0. */
  Matrix_RenderToOutputBMP(bmpSrc: Bitmap, bmpDes: Bitmap, matXX: Float32Array | null, matYY: Float32Array | null, MatW: number, MatH: number, HighQuality: number): number;
  /** GetWaveValue: Value at CurXPoint of TotalWavesCycle waves over TotalWavesLen pixels: mode 1 sine, 2 cosine, 1000 square, 2000 eight-step staircase, 3000 sawtooth, 4000 triangle, anything else 0. A period below one pixel (TotalWavesCycle <= 0 or above TotalWavesLen, TotalWavesLen <= 0) gives 0. */
  GetWaveValue(WaveMode: number, CurXPoint: number, TotalWavesLen: number, TotalWavesCycle: number, WaveAmplitude: number): number;
  /** findmax: The larger of two values. */
  findmax(a: number, b: number): number;
  /** Matrix_AddSwirlTransform: Turns every point about the map centre by 5 x EffectAngle degrees per unit of normalised distance from the swirl centre (map centre plus OffX, OffY); ResizeFactor (1..100) divides the size; RotateMode steps the angle in tenths of a degree; HighQuality 0 uses tenth-degree tables. */
  Matrix_AddSwirlTransform(matXX: Float32Array | null, matYY: Float32Array | null, MatW: number, MatH: number, SrcW: number, SrcH: number, EffectAngle: number, OffX: number, OffY: number, ResizeFactor: number, RotateMode: number, HighQuality: number): number;
  /** Matrix_AddSwirlWAVETransform: The swirl with a ripple of WaveFreq waves per unit distance and WaveAmplitude tenths of a degree added to the angle; TransformMode 0 adds it as is, 1 weights it outwards, 2 inwards, others add none. */
  Matrix_AddSwirlWAVETransform(matXX: Float32Array | null, matYY: Float32Array | null, MatW: number, MatH: number, SrcW: number, SrcH: number, EffectAngle: number, OffX: number, OffY: number, ResizeFactor: number, RotateMode: number, TransformMode: number, WaveFreq: number, WaveAmplitude: number, HighQuality: number): number;
  /** Matrix_ShearXYTransform: Shears by ShearXLevel / ShearYLevel percent of the resized source and adds waves (GetWaveValue modes) down the rows and across the columns. */
  Matrix_ShearXYTransform(matXX: Float32Array | null, matYY: Float32Array | null, MatW: number, MatH: number, SrcW: number, SrcH: number, ResizeFactor: number, ShearXLevel: number, ShearYLevel: number, WaveModeX: number, WavesFreqX: number, WaveAmplitudeX: number, WaveModeY: number, WavesFreqY: number, WaveAmplitudeY: number): number;
  /** Matrix_WaveFlagTransform: The waves of the shear alone, centred on the resized source. */
  Matrix_WaveFlagTransform(matXX: Float32Array | null, matYY: Float32Array | null, MatW: number, MatH: number, SrcW: number, SrcH: number, ResizeFactor: number, WaveModeX: number, WavesFreqX: number, WaveAmplitudeX: number, WaveModeY: number, WavesFreqY: number, WaveAmplitudeY: number): number;
  /** Matrix_AddPerspectiveTransform: Perspective of XPrespective / YPrespective percent (-49..49): positive narrows the picture towards the bottom / right, negative towards the top / left. */
  Matrix_AddPerspectiveTransform(matXX: Float32Array | null, matYY: Float32Array | null, MatW: number, MatH: number, SrcW: number, SrcH: number, XPrespective: number, YPrespective: number): number;
  /** Matrix_TransformLens: Lens of RadiusPre percent of half the smaller side around the map centre moved by OffX, OffY percent; Level in thousandths (positive magnifies). Points outside stay (BgMode 0) or become (-1, -1). */
  Matrix_TransformLens(matXX: Float32Array | null, matYY: Float32Array | null, MatW: number, MatH: number, SrcW: number, SrcH: number, Level: number, OffX: number, OffY: number, RadiusPre: number, BgMode: number): number;
  /** Matrix_TransformPinch: A shrinking lens over the whole map; the sign of Level is ignored. */
  Matrix_TransformPinch(matXX: Float32Array | null, matYY: Float32Array | null, MatW: number, MatH: number, SrcW: number, SrcH: number, Level: number, OffX: number, OffY: number, RadiusPre: number): number;
  /** Matrix_TransformCelenderX: The lens across a vertical axis moved left by OffX percent. */
  Matrix_TransformCelenderX(matXX: Float32Array | null, matYY: Float32Array | null, MatW: number, MatH: number, SrcW: number, SrcH: number, Level: number, OffX: number, RadiusPre: number): number;
  /** Matrix_TransformCelenderY: The lens across a horizontal axis moved up by OffY percent. */
  Matrix_TransformCelenderY(matXX: Float32Array | null, matYY: Float32Array | null, MatW: number, MatH: number, SrcW: number, SrcH: number, Level: number, OffY: number, RadiusPre: number): number;
  /** Matrix_TransformPolar: Polar unwrap about the map centre: angle across, distance up. */
  Matrix_TransformPolar(matXX: Float32Array | null, matYY: Float32Array | null, MatW: number, MatH: number, SrcW: number, SrcH: number): number;
  /** Matrix_TransformRandom: Scatters every point by up to half of xLevel / yLevel pixels either way (two draws of the library's generator per element), then resizes. */
  Matrix_TransformRandom(matXX: Float32Array | null, matYY: Float32Array | null, MatW: number, MatH: number, SrcW: number, SrcH: number, xLevel: number, yLevel: number, ResizeFactor: number): number;
  /** Matrix_TransformOffset: Shifts cyclically by xOffPre / yOffPre percent of the map, then resizes. */
  Matrix_TransformOffset(matXX: Float32Array | null, matYY: Float32Array | null, MatW: number, MatH: number, SrcW: number, SrcH: number, xOffPre: number, yOffPre: number, ResizeFactor: number): number;
  /** Matrix_TransformPROTOTYPE: Divides every coordinate by ResizeFactor / 100 (clamped to 1..100). */
  Matrix_TransformPROTOTYPE(matXX: Float32Array | null, matYY: Float32Array | null, MatW: number, MatH: number, SrcW: number, SrcH: number, ResizeFactor: number): number;
}

/** Loads the module; options are emscripten's (wasmBinary, locateFile, ...). */
export default function createKivrel(options?: {
  wasmBinary?: ArrayBuffer | Uint8Array; locateFile?: (path: string, prefix: string) => string;
  [key: string]: unknown; }): Promise<Kivrel>;
