using System;
using System.Runtime.InteropServices;

namespace Kivrel;

public static unsafe partial class KivrelRuntime
{
    /// <summary>"MAJOR.MINOR.PATCH" of the native library.</summary>
    public static string Version => Marshal.PtrToStringUTF8((IntPtr)Native.Version()) ?? string.Empty;
}
