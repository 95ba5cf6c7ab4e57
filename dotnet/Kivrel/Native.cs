using System;
using System.Runtime.InteropServices;

namespace Kivrel;

/// <summary>The C interface's bitmap and runtime functions; the operations are in
/// Native.Operations.g.cs, written from the operation table.</summary>
internal static unsafe partial class Native
{
    internal const string Library = "kivrel";

    internal const int Ok = 0;
    internal const int ErrorArgument = -1;
    internal const int ErrorLocked = -2;
    internal const int ErrorNoMemory = -3;
    internal const int ErrorCancelled = -4;
    internal const int ErrorInternal = -5;

    [LibraryImport(Library, EntryPoint = "kivrel_bitmap_create")]
    internal static partial IntPtr BitmapCreate(int width, int height, int format);

    [LibraryImport(Library, EntryPoint = "kivrel_bitmap_wrap")]
    internal static partial IntPtr BitmapWrap(int width, int height, int stride, int format, void* pixels);

    [LibraryImport(Library, EntryPoint = "kivrel_bitmap_destroy")]
    internal static partial void BitmapDestroy(IntPtr bitmap);

    [LibraryImport(Library, EntryPoint = "kivrel_bitmap_stride")]
    internal static partial int BitmapStride(IntPtr bitmap);

    [LibraryImport(Library, EntryPoint = "kivrel_bitmap_pixels")]
    internal static partial IntPtr BitmapPixels(IntPtr bitmap);

    [LibraryImport(Library, EntryPoint = "kivrel_version")]
    internal static partial byte* Version();

    [LibraryImport(Library, EntryPoint = "kivrel_last_error")]
    internal static partial byte* LastError();

    internal static string LastErrorMessage()
    {
        string? text = Marshal.PtrToStringUTF8((IntPtr)LastError());
        return string.IsNullOrEmpty(text) ? "the Kivrel library refused the call" : text;
    }
}
