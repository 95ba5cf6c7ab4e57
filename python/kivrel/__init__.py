"""Kivrel image operations on numpy arrays.

Every operation of the library is a function of this module under its own
name, with the library's parameter names and the defaults `kivrel help`
shows (sizes default to the image's: x=$W/2 is half its width). A value
outside a parameter's documented range raises ValueError naming the range
(kivrel.raw_values() passes it on), a wrong type raises a one-line TypeError,
and a table or kernel of the wrong dtype raises TypeError. Images are uint8 numpy arrays of
shape H x W x 3 (24-bit: blue, green, red) or H x W x 4 (32-bit: blue,
green, red, alpha); they are wrapped without copying and changed in place.
Rows may be padded or row-sliced views; the pixels of a row must be
contiguous. Tables, kernels and maps are numpy arrays checked against the
number of elements the operation reads. The GIL is released during every
call; an array used in two roles of one call, or by two calls at once,
raises LockError.

Files are read and written with load and save (PNG, JPEG, TIFF, WebP), which
keep the ICC profile and EXIF block:

    import kivrel
    a, info = kivrel.load("in.jpg", channels=3)
    kivrel.FastRegularBlurImage(a, filter_size=5)
    kivrel.save("out.jpg", a, info)
"""
import contextlib as _contextlib
import sys as _sys

import numpy as _np

from ._version import __version__, built_for as _built_for  # noqa: F401

try:
    from ._kivrel import *  # noqa: F401,F403
    from ._kivrel import BlendMode, LockError  # noqa: F401
    from ._kivrel import _set_raw_values
except ImportError as _e:
    raise ImportError(
        f"the kivrel extension module was built for {_built_for} and cannot be loaded by "
        f"{_sys.executable} (Python {_sys.version_info[0]}.{_sys.version_info[1]}): run it with "
        f"that interpreter, or install kivrel for this one with "
        f"`{_sys.executable} -m pip install --no-build-isolation .` ({_e})") from _e


@_contextlib.contextmanager
def raw_values():
    """Within the block (on this thread), values outside a parameter's documented
    range go to the library as it takes them instead of raising ValueError, as
    `kivrel run --raw` does. Values that do not fit the C++ type still raise
    TypeError."""
    old = _set_raw_values(True)
    try:
        yield
    finally:
        _set_raw_values(old)


def _swap_red_blue(a, name):
    a = _np.asarray(a)
    if a.dtype != _np.uint8 or not (a.ndim == 2 or (a.ndim == 3 and a.shape[2] in (3, 4))):
        raise ValueError(f"{name} takes a uint8 array of H x W (grey), H x W x 3 or "
                         f"H x W x 4, got {a.dtype} {a.shape}")
    if a.ndim == 2:
        return None
    order = [2, 1, 0] if a.shape[2] == 3 else [2, 1, 0, 3]
    return _np.ascontiguousarray(a[:, :, order])  # one copy


def from_rgb(a):
    """Returns a copy of an RGB (H x W x 3) or RGBA (H x W x 4) array, or anything
    numpy.asarray turns into one (a Pillow image of mode RGB or RGBA), in the
    library's blue-green-red(-alpha) order: one copy, contiguous rows. A 2-D
    array is a grey picture: it becomes H x W x 3 with blue = green = red."""
    out = _swap_red_blue(a, "from_rgb")
    if out is None:
        a = _np.asarray(a)
        out = _np.repeat(a[:, :, None], 3, axis=2)
    return out


def to_rgb(a):
    """Returns a copy of a blue-green-red(-alpha) image in RGB(A) order, for Pillow
    (PIL.Image.fromarray) or imageio: one copy, contiguous rows. A 2-D (grey)
    array is copied as it is."""
    out = _swap_red_blue(a, "to_rgb")
    return _np.array(a, copy=True, order="C") if out is None else out
