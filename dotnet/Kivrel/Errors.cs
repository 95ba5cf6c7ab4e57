using System;

namespace Kivrel;

/// <summary>A bitmap could not be locked for a call: one bitmap was given in two roles
/// that may not share it, it is in use by another thread's call, or the caller holds
/// it locked with <see cref="Bitmap.LockBits"/>. Nothing was changed.</summary>
public class BitmapLockedException : InvalidOperationException
{
    /// <summary>A lock error with its message.</summary>
    public BitmapLockedException(string message) : base(message)
    {
    }

    /// <summary>A lock error with its message and cause.</summary>
    public BitmapLockedException(string message, Exception innerException) : base(message, innerException)
    {
    }
}

/// <summary>The native library failed in a way the call's arguments do not explain.</summary>
public class KivrelException : Exception
{
    /// <summary>An error with its message.</summary>
    public KivrelException(string message) : base(message)
    {
    }

    /// <summary>An error with its message and cause.</summary>
    public KivrelException(string message, Exception innerException) : base(message, innerException)
    {
    }
}
