#!/usr/bin/env python3
"""Writes the generated parts of the Python package from the public headers.

    python/src/operations.inc   one binding line per plain operation
    python/kivrel/__init__.pyi  type stubs, one-line docstrings from the header comments
    tools/kivrel/src/op_docs.inc  the header comment of every operation, which
                                the kivrel tool shows as its help and gallery text

Operations whose parameters need more than a type conversion (tables,
kernels, out-parameters, shared images) are bound by hand in module.cpp;
they are still listed here so that the stubs cover them. Run it again
after changing a public header; `generate.py --check` fails when the
committed files are out of date.
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
HEADERS = ["whole_image.h", "compose.h", "blits.h", "color.h", "select.h", "masks.h",
           "filter.h", "noise.h", "warp.h"]
INC = ROOT / "python" / "src" / "operations.inc"
PYI = ROOT / "python" / "kivrel" / "__init__.pyi"
TOOL_DOCS = ROOT / "tools" / "kivrel" / "src" / "op_docs.inc"
# The tool's help covers these headers too (the free functions and the second class).
TOOL_HEADERS = HEADERS + ["bitmap_functions.h", "common.h"]

# Bound by hand in module.cpp (name -> return type in the stubs).
CUSTOM = {
    "WriteArrayToThumbnail": "int",
    "TestGDIPlus1": "int",
    "KivAlphaMaskBlt24": "int",
    "KivAlphaMaskBlt24_WithZoom": "int",
    "GetHSL": "HSL",
    "GetHSL255": "HSL",
    "GetRGBfromHSL": "RGB",
    "GetRGBfromHSL255": "RGB",
    "ApplayRgb3Lut": "int",
    "ApplayRgb3Lut_WithOldCallback": "int",
    "ApplayCurvesLut": "int",
    "MagicDetect": "DetectedPoint",
    "MagicDetect_3x3": "DetectedPoint",
    "AppalyFilter": "int",
    "AppalyMedianFilterWithWieght": "int",
    "Matrix_RenderToOutputBMP": "int",
}

# Docstrings for the declarations that share the comment of a neighbour, and
# for those whose Python form differs from the C++ one.
DOCS = {
    "GetHSL": "RGB (0..255 each) to hue in degrees, saturation and lightness in percent: HSL(status, H, S, L).",
    "GetHSL255": "RGB to H, S, L on the 0..255 scale (a grey has H = -1): HSL(status, H, S, L).",
    "GetRGBfromHSL": "Hue in degrees, saturation and lightness in percent to RGB 0..255: RGB(status, r1, g1, b1).",
    "GetRGBfromHSL255": "H, S, L on the 0..255 scale to RGB 0..255: RGB(status, r1, g1, b1).",
    "MagicDetect": "Moves (x_1, y_1) to the pixel of strongest 5x5 contrast within winsize of it, weighted down with distance, if that beats MinTH: DetectedPoint(status, x_1, y_1).",
    "ApplayRgb3Lut_WithOldCallback": "The same mapping over 3-byte pixels, reporting progress to LpProgress (None: no report).",
    "AppalyMinimunFilterSlow": "Minimum (erosion) over an fw x fh window into bmpDes; the last column is not written.",
    "AppalyMaximunFilterSlow": "Maximum (dilation) over an fw x fh window into bmpDes; the last column is not written.",
    "AppalyMinimunFilter": "Minimum (erosion) over an fw x fh window into bmpDes, the last column included.",
    "AppalyMaximunFilter": "Maximum (dilation) over an fw x fh window into bmpDes, the last column included.",
}

PY_TYPES = {
    "Bitmap&": "Image",
    "int16_t": "int", "int32_t": "int", "uint32_t": "int", "uint8_t": "int",
    "float": "float",
    "Color": "int",
    "const FuncProgress&": "Progress",
    "ProgressFunction&": "Progress",
    "const uint8_t*": "Optional[ArrayLike]",
    "const float*": "Optional[ArrayLike]",
    "float*": "Map",
    "int32_t*": "int",
}
RETURNS = {"int32_t": "int", "uint8_t": "int", "float": "float", "Rectangle": "Rect"}
OUT_PARAMS = {"float&", "int32_t&"}
MAP_HEAD = ["float* matXX", "float* matYY", "int32_t MatW", "int32_t MatH"]


class Op:
    def __init__(self, cls, ret, name, params, doc):
        self.cls, self.ret, self.name, self.params, self.doc = cls, ret, name, params, doc

    def split_params(self):
        out = []
        for p in self.params:
            m = re.match(r"(.*?)\s*\b(\w+)$", p)
            out.append((m.group(1).replace(" &", "&").replace(" *", "*"), m.group(2)))
        return out


def first_sentence(comment_lines):
    text = " ".join(l for l in comment_lines if not l.startswith("---"))
    text = re.sub(r"\s+", " ", text).strip()
    m = re.match(r"(.+?[.])(\s|$)", text)
    return m.group(1) if m else text


def parse(header):
    ops, cls, comment, decl = [], None, [], None
    for raw in (ROOT / "include" / "kivrel" / header).read_text().splitlines():
        line = raw.strip()
        m = re.match(r"class\s+(?:KIVREL_API\s+)?(\w+)[^;]*{$", line)
        if m:
            cls, comment = m.group(1), []
            continue
        if cls is None:
            continue
        if line.startswith("};"):
            cls = None
            continue
        if decl is not None:
            decl += " " + line
        elif line.startswith("//"):
            comment.append(line[2:].strip())
            continue
        elif not line or line.startswith("public:") or line.startswith("using "):
            comment = []
            continue
        else:
            decl = line
        if not decl.endswith(";"):
            continue
        m = re.match(r"(\w+)\s+(\w+)\((.*)\);$", decl)
        decl = None
        if not m:
            comment = []
            continue
        params = [p.strip() for p in m.group(3).split(",") if p.strip()]
        doc = DOCS.get(m.group(2)) or (first_sentence(comment) if comment else None)
        if doc is None and ops:
            doc = ops[-1].doc
        ops.append(Op(cls, m.group(1), m.group(2), params, doc))
        comment = []
    return ops


def c_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def binding(op):
    ptypes = [t for t, _ in op.split_params()]
    names = [n for _, n in op.split_params()]
    sig = f"{op.ret} (kivrel::{op.cls}::*)({', '.join(ptypes)})"
    func = f"static_cast<{sig}>(&kivrel::{op.cls}::{op.name})"
    if op.params[:4] == MAP_HEAD:
        kind = "DefMap"
    else:
        kind = "Def"
    args = ", ".join(f'py::arg("{n}")' for n in names)
    return f'{kind}(m, "{op.name}", {func},\n    {c_string(op.doc)}, {args});\n'


def stub(op, overloaded):
    params, outs = [], []
    for t, n in op.split_params():
        if t in OUT_PARAMS:
            outs.append(n)
            continue
        params.append(f"{n}: {PY_TYPES[t]}")
    ret = CUSTOM.get(op.name) or RETURNS[op.ret]
    head = "@overload\n" if overloaded else ""
    return f'{head}def {op.name}({", ".join(params)}) -> {ret}:\n    """{op.doc}"""\n'


PYI_HEAD = '''"""Kivrel image operations on numpy arrays.

Images are uint8 arrays of shape H x W x 3 (24-bit: blue, green, red) or
H x W x 4 (32-bit: blue, green, red, alpha), changed in place. Rows may be
padded or row-sliced views; the pixels of a row must be contiguous.
This file is generated by python/generate.py from the public headers.
"""
import os
from typing import Callable, List, NamedTuple, Optional, Tuple, Union, overload

import numpy as np
import numpy.typing as npt
from numpy.typing import ArrayLike

Image = npt.NDArray[np.uint8]
Map = npt.NDArray[np.float32]
Progress = Optional[Callable[[int], object]]
Source = Union[str, os.PathLike, bytes, bytearray, memoryview]

__version__: str
HSLMAX: float
RGBMAX: float
UNDEFINED: float

class LockError(RuntimeError):
    """An image (or map) is given in two roles of one call, or is in use by another call."""

class HSL(NamedTuple):
    status: int
    H: float
    S: float
    L: float

class RGB(NamedTuple):
    status: int
    r1: int
    g1: int
    b1: int

class DetectedPoint(NamedTuple):
    status: int
    x_1: int
    y_1: int

class Rect(NamedTuple):
    X: int
    Y: int
    Width: int
    Height: int

class ImageFileError(OSError):
    """A picture file could not be read or written; kind: read, not_an_image, damaged, unsupported, write."""
    kind: str

class ImageInfo:
    """What a picture file held besides its pixels, and how it was read."""
    format: str
    icc: bytes
    exif: bytes
    orientation: int
    rotated: bool
    grey: bool
    alpha: bool
    reduced: bool
    partial: bool
    notices: List[str]
    def __init__(self) -> None: ...

def load(source: Source, *, autorotate: bool = True, lenient: bool = False,
         channels: Optional[int] = None) -> Tuple[Image, ImageInfo]:
    """Reads PNG, JPEG, TIFF or WebP into (H x W x 3 BGR, H x W x 4 BGRA or H x W grey array, ImageInfo)."""
def save(path: Union[str, os.PathLike], array: Image, info: Optional[ImageInfo] = None, *,
         quality: int = 92, format: Optional[str] = None) -> List[str]:
    """Writes an array by the path's extension (or format), with the info's profile, EXIF and greyness; returns the notices."""
def encode(array: Image, format: str, info: Optional[ImageInfo] = None, *,
           quality: int = 92) -> bytes:
    """The bytes of the file save would write, in the named format."""
def from_rgb(a: ArrayLike) -> Image:
    """Copy of an RGB (H x W x 3) or RGBA (H x W x 4) array, e.g. from Pillow, in the library's BGR / BGRA order; a 2-D grey array becomes H x W x 3."""
def to_rgb(a: Image) -> Image:
    """Copy of a BGR / BGRA image in RGB / RGBA order, e.g. for Pillow; a 2-D grey array stays 2-D."""
def SeedRandom(seed: int) -> None:
    """Sets the calling thread's random generator state (each thread starts with state 1)."""
def seed_random(seed: int) -> None:
    """Same as SeedRandom."""
def findmax(a: int, b: int) -> int:
    """The larger of two values."""
def SetThreadCount(n: int) -> None:
    """Sets the number of threads every operation may use (n <= 0: all hardware threads; the same bytes at any count)."""
def set_thread_count(n: int) -> None:
    """Same as SetThreadCount."""
def GetThreadCount() -> int:
    """The number of threads operations may use (at least 1)."""
def get_thread_count() -> int:
    """Same as GetThreadCount."""
def SimdTarget() -> str:
    """The name of the vector target the kernels run on."""
def simd_target() -> str:
    """Same as SimdTarget."""
'''

def parse_comments(header):
    """Every function declaration of a header, in or outside a class, with
    its comment block: (class or None, name, parameter names, lines). A
    declaration without a comment directly below another one shares its
    comment (a comment may describe a group of declarations)."""
    decls, cls, comment, decl, group = [], None, [], None, []
    for raw in (ROOT / "include" / "kivrel" / header).read_text().splitlines():
        line = raw.strip()
        m = re.match(r"class\s+(?:KIVREL_API\s+)?(\w+)[^;]*{$", line)
        if m:
            cls, comment = m.group(1), []
            continue
        if line.startswith("};"):
            cls, comment = None, []
            continue
        if decl is not None:
            decl += " " + line
        elif line.startswith("//"):
            comment.append(line[2:].strip())
            continue
        elif not line or line.endswith(":") or line.startswith(("using ", "#", "namespace", "}")):
            comment, group = [], []
            continue
        else:
            decl = line
        if not decl.endswith(";"):
            continue
        m = re.match(r"(?:KIVREL_API\s+)?[\w:* ]+?\s\**(\w+)\((.*)\);$", decl)
        decl = None
        if m:
            names = [re.match(r".*?\b(\w+)$", p.strip()).group(1)
                     for p in m.group(2).split(",") if p.strip()]
            group = comment or group
            decls.append((cls, m.group(1), names, group))
        comment = []
    return decls


def tool_text(lines, previous):
    """One comment block as help text: a paragraph per blank line or bullet;
    "As above" names the declaration it refers to."""
    paragraphs = []
    for line in lines:
        if not line or line.startswith("- ") or not paragraphs:
            paragraphs.append(line)
        else:
            paragraphs[-1] += " " + line
    text = "\n".join(p for p in paragraphs if p)
    if text.startswith("As above") and previous:
        text = f"As {previous[1]}({', '.join(previous[2])})" + text[len("As above"):]
    return text


def tool_docs():
    """The text of tools/kivrel/src/op_docs.inc: for every documented
    declaration its tool name (Class.name for the second class), parameter
    names and comment."""
    rows = []
    for header in TOOL_HEADERS:
        previous = None
        for cls, name, params, lines in parse_comments(header):
            if lines:
                key = f"{cls}.{name}" if cls and cls.startswith("Class") else name
                rows.append(f"    {{{c_string(key)}, {c_string(','.join(params))},\n"
                             f"     {c_string(tool_text(lines, previous))}}},\n")
            previous = (cls, name, params)
    return ("// Generated by python/generate.py from include/kivrel/*.h: the comment of\n"
            "// every declared operation, keyed by its name and parameter names.\n"
            + "".join(rows))


def generate():
    ops = [op for h in HEADERS for op in parse(h)]
    missing = [op.name for op in ops if not op.doc]
    if missing:
        raise SystemExit("no docstring for: " + ", ".join(missing))
    counts = {}
    for op in ops:
        counts[op.name] = counts.get(op.name, 0) + 1
    inc = ["// Generated by python/generate.py from include/kivrel/*.h.\n\n"
           "// Docstrings of the operations bound by hand in module.cpp, one per overload.\n"]
    for name in dict.fromkeys(op.name for op in ops if op.name in CUSTOM):
        docs = "".join(f"    {c_string(op.doc)},\n" for op in ops if op.name == name)
        inc.append(f"const char* const kDoc_{name}[] = {{\n{docs}}};\n")
    inc.append("\n// One binding per operation whose arguments are images and plain values.\n"
               "void DefGenerated(py::module_& m) {\n")
    pyi = [PYI_HEAD]
    for op in ops:
        if op.name not in CUSTOM:
            inc.append(binding(op))
        pyi.append(stub(op, counts[op.name] > 1))
    inc.append("}\n")
    return "".join(inc), "".join(pyi)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="fail if the files are out of date")
    args = ap.parse_args()
    outputs = dict(zip((INC, PYI), generate()))
    outputs[TOOL_DOCS] = tool_docs()
    stale = [p for p, text in outputs.items() if not p.exists() or p.read_text() != text]
    if args.check:
        for p in stale:
            print(f"out of date: {p.relative_to(ROOT)}", file=sys.stderr)
        return 1 if stale else 0
    for p in stale:
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(outputs[p])
    return 0


if __name__ == "__main__":
    sys.exit(main())
