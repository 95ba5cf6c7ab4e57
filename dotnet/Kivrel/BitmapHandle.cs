using System;
using System.Buffers;
using System.Runtime.InteropServices;

namespace Kivrel;

/// <summary>Owns one native kivrel_bitmap. The native bitmap (and the pin on wrapped
/// managed memory) is released when the last call using it has returned, so disposing
/// a bitmap while another thread's operation runs on it is safe.</summary>
internal sealed class BitmapHandle : SafeHandle
{
    private MemoryHandle _pin;

    public BitmapHandle() : base(IntPtr.Zero, ownsHandle: true)
    {
    }

    internal BitmapHandle(IntPtr native, MemoryHandle pin) : base(IntPtr.Zero, ownsHandle: true)
    {
        SetHandle(native);
        _pin = pin;
    }

    public override bool IsInvalid => handle == IntPtr.Zero;

    protected override bool ReleaseHandle()
    {
        Native.BitmapDestroy(handle);
        _pin.Dispose();
        return true;
    }
}
