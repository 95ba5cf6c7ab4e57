using System;
using System.Runtime.CompilerServices;
using System.Runtime.ExceptionServices;
using System.Runtime.InteropServices;

namespace Kivrel;

/// <summary>Progress callback: called once per finished row with a percentage below 100;
/// its result is ignored. An exception it throws stops the operation at that report (every
/// bitmap released) and is rethrown to the caller of the operation.</summary>
public delegate int FuncProgress(int Pre);

/// <summary>A rectangle as the C interface returns it.</summary>
[StructLayout(LayoutKind.Sequential)]
internal struct NativeRectangle
{
    public int X, Y, Width, Height;

    public readonly Rectangle ToRectangle() => new(X, Y, Width, Height);
}

/// <summary>Carries a <see cref="FuncProgress"/> across the C interface: the native side gets
/// a plain function and a handle to this object, and an exception the delegate throws is kept
/// here (it never crosses native frames) until the call has returned.</summary>
internal sealed unsafe class ProgressRelay : IDisposable
{
    private static readonly ProgressRelay None = new(null);
    private readonly FuncProgress? _callback;
    private GCHandle _self;
    private ExceptionDispatchInfo? _error;

    private ProgressRelay(FuncProgress? callback) => _callback = callback;

    internal delegate* unmanaged<void*, int, int> Function =>
        _callback is null ? null : &Report;

    internal void* User => (void*)GCHandle.ToIntPtr(_self);

    internal static ProgressRelay Start(FuncProgress? callback)
    {
        if (callback is null)
        {
            return None;
        }
        var relay = new ProgressRelay(callback);
        relay._self = GCHandle.Alloc(relay);
        return relay;
    }

    /// <summary>Rethrows what the delegate threw, with its own stack trace.</summary>
    internal void ThrowIfFailed() => _error?.Throw();

    public void Dispose()
    {
        if (_self.IsAllocated)
        {
            _self.Free();
        }
    }

    [UnmanagedCallersOnly]
    private static int Report(void* user, int percent)
    {
        var relay = (ProgressRelay)GCHandle.FromIntPtr((IntPtr)user).Target!;
        try
        {
            relay._callback!(percent);
            return 0;
        }
        catch (Exception e)
        {
            relay._error = ExceptionDispatchInfo.Capture(e);
            return -1;  // cancels the operation at this report
        }
    }

    /// <summary>The older callback form: <paramref name="user"/> is the address of the caller's
    /// variable holding a plain function, read again at every report (null: no report).</summary>
    [UnmanagedCallersOnly]
    internal static int ReportOld(void* user, int percent)
    {
        var function = *(delegate* unmanaged<int, int>*)user;
        if (function != null)
        {
            function(percent);
        }
        return 0;
    }
}

/// <summary>Turns a refusal of the C interface into the exception .NET callers expect.</summary>
internal static class Call
{
    [MethodImpl(MethodImplOptions.NoInlining)]
    internal static void Fail(int status, string operation, string buffers, string imageNames, Bitmap[] images)
    {
        string message = Native.LastErrorMessage();
        switch (status)
        {
            case Native.ErrorArgument:
                throw new ArgumentException(message, ParameterIn(message, imageNames + "," + buffers));
            case Native.ErrorLocked:
                throw new BitmapLockedException(LockMessage(operation, imageNames.Split(','), images, message));
            case Native.ErrorNoMemory:
                throw new OutOfMemoryException(message);
            case Native.ErrorCancelled:
                throw new OperationCanceledException(message);
            default:
                throw new KivrelException($"{message} (status {status})");
        }
    }

    /// <summary>Names what kept a bitmap from being locked: the two parameters given the same
    /// bitmap, or the parameter whose bitmap another call holds and that call.</summary>
    private static string LockMessage(string operation, string[] names, Bitmap[] images, string native)
    {
        for (int i = 0; i < images.Length; ++i)
        {
            for (int j = i + 1; j < images.Length; ++j)
            {
                if (ReferenceEquals(images[i], images[j]))
                {
                    return $"{operation}: {names[i]} and {names[j]} are the same bitmap, which this operation " +
                           "cannot use in two roles; nothing was changed.";
                }
            }
        }
        for (int i = 0; i < images.Length; ++i)
        {
            string? holder = images[i].Holder;
            if (holder is not null)
            {
                return $"{operation}: {names[i]} is in use by {holder} on another thread; nothing was changed.";
            }
        }
        return $"{native} (one of {string.Join(", ", names)}); nothing was changed.";
    }

    /// <summary>The first of the call's image and buffer parameters the message names.</summary>
    private static string? ParameterIn(string message, string parameters)
    {
        foreach (string name in parameters.Split(',', StringSplitOptions.RemoveEmptyEntries))
        {
            int at = 0;
            while ((at = message.IndexOf(name, at, StringComparison.Ordinal)) >= 0)
            {
                bool startsWord = at == 0 || !char.IsLetterOrDigit(message[at - 1]) && message[at - 1] != '_';
                int end = at + name.Length;
                bool endsWord = end == message.Length || !char.IsLetterOrDigit(message[end]) && message[end] != '_';
                if (startsWord && endsWord)
                {
                    return name;
                }
                at = end;
            }
        }
        return null;
    }
}
