#!/usr/bin/env python3
"""Writes the generated parts of the Python package from the operation table
(api/operations.json, read through api/optable.py):

    python/src/operations.inc   every operation: its parameters (kind, C++ type
                                limits, default, documented range), its
                                docstring and the call of its C++ function
    python/kivrel/__init__.pyi  type stubs with the same defaults and docstrings

A docstring is the operation's header comment, every sentence of it, followed
by one line per parameter (meaning, default, documented range). Defaults are
the ones `kivrel help` shows: numbers, sizes in terms of the image ($W/2),
colours, and an image that may be the same array as another (same:P). Images
the caller must pass (the result lands in them), tables and kernels have no
default in Python. Run it again after changing the table or a header comment;
`generate.py --check` fails when the committed files are out of date.
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "api"))
import optable  # noqa: E402

INC = ROOT / "python" / "src" / "operations.inc"
PYI = ROOT / "python" / "kivrel" / "__init__.pyi"

# Images the library lets one call take twice beyond what a same:P default
# says: the zoomed blit's sprite may be its background.
SHARES = {("KivAlphaMaskBlt24_WithZoom", "bmpSpr"): "bmpSrc"}

# Operations that write the bytes between rows too: the image must have none.
UNPADDED = {"TestGDIPlus1": "bmp"}

# Results with out-parameters come back as these named tuples, by field names.
RESULT_TUPLES = {
    ("status", "H", "S", "L"): "HSL",
    ("status", "r1", "g1", "b1"): "RGB",
    ("status", "x_1", "y_1"): "DetectedPoint",
}

# Colour names of the table's defaults (the tool's names), as ARGB values.
COLOURS = {"white": 0xFFFFFFFF, "black": 0xFF000000}

INT_TYPES = {"int16_t": ("int16", -32768, 32767), "int32_t": ("int32", -2**31, 2**31 - 1),
             "uint32_t": ("uint32", 0, 2**32 - 1), "uint8_t": ("uint8", 0, 255)}

KINDS = {
    "Bitmap&": "kImage", "float": "kFloat", "Color": "kColor",
    "int32_t*": "kInOut", "float&": "kOut", "int32_t&": "kOut",
    "const uint8_t*": "kBytes", "const float*": "kFloats", "float*": "kMap",
    "const FuncProgress&": "kProgress", "ProgressFunction&": "kOldCallback",
}

PY_TYPES = {
    "Bitmap&": "Image", "float": "float", "Color": "int", "int32_t*": "int",
    "const uint8_t*": "Optional[Table]", "const float*": "Optional[Kernel]", "float*": "Map",
    "const FuncProgress&": "Progress", "ProgressFunction&": "Progress",
}
RETURNS = {"int32_t": "int", "uint8_t": "int", "float": "float", "Rectangle": "Rect"}
KIND_WORDS = {"status": "the operation's status", "count": "a count",
              "byte": "a byte 0..255", "value": "the computed value",
              "rectangle": "a Rect", "colour": "an ARGB colour"}


def c_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def c_number(v):
    return repr(float(v))


def python_default(op, p):
    """The default as Python sees it: (text for the C++ spec, text for people)
    or None when the caller must pass the argument."""
    d = p.default
    if p.role in ("progress", "old-callback"):
        return "None", "None"
    if d is None or p.role in ("buffer", "out"):
        return None
    if p.role == "image":
        return (d, d) if d.startswith("same:") else None
    if p.type == "Color":
        if d in COLOURS:
            return str(COLOURS[d]), f"0x{COLOURS[d]:08X} ({d})"
        m = re.fullmatch(r"#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})", d)
        if not m:
            raise SystemExit(f"{op.id}.{p.name}: colour default {d} has no Python form")
        v = int(m.group(1), 16) | (0xFF000000 if len(m.group(1)) == 6 else 0)
        return str(v), f"0x{v:08X}"
    if d.startswith("$"):
        return d, d
    float(d)  # a number
    return d, d


def share_with(op, p):
    if p.role != "image":
        return None
    if p.default and p.default.startswith("same:"):
        return p.default[5:]
    return SHARES.get((op.name, p.name))


def result_tuple(op):
    outs = [p.name for p in op.params if p.role in ("out", "in-out")]
    if not outs:
        return None
    fields = (op.returns["name"], *outs)
    if fields not in RESULT_TUPLES:
        raise SystemExit(f"{op.id}: no named tuple for the results {fields}")
    return RESULT_TUPLES[fields]


def signature(op):
    parts = []
    for p in op.params:
        if p.role == "out":
            continue
        d = python_default(op, p)
        parts.append(p.name if d is None else f"{p.name}={d[1].split(' ')[0]}")
    if op.edges:
        parts.append('edges="exact"')
    tup = result_tuple(op)
    if tup:
        ret = f"{tup}({', '.join([op.returns['name']] + [p.name for p in op.params if p.role in ('out', 'in-out')])})"
    else:
        ret = RETURNS[op.returns["type"]]
    return f"{op.name}({', '.join(parts)}) -> {ret}"


def docstring(op):
    lines = [signature(op), "", op.summary.replace("\n", "\n\n"), ""]
    for p in op.params:
        if p.role == "out":
            lines.append(f"{p.name} (result): {p.meaning}")
            continue
        notes = []
        d = python_default(op, p)
        if p.role == "image":
            notes.append("uint8 array H x W x 3 or H x W x 4")
        elif p.role == "buffer":
            notes.append(f"{'float32' if p.element == 'float' else 'uint8'} array of at least "
                         f"{p.count.replace('pos(', '(')} elements")
            if p.nullable:
                notes.append("None: a null pointer")
        elif p.role in ("progress", "old-callback"):
            notes.append("callable taking the percentage, or None")
        if d is not None:
            notes.append(f"default {d[1]}")
        if p.auto:
            notes.append(f"None: the {p.auto} of the pixel at x, y")
        if p.range:
            notes.append(f"valid: {p.range_text()}")
        lines.append(f"{p.name}: {p.meaning}" + (f" ({'; '.join(notes)})" if notes else ""))
    if op.edges:
        lines.append('edges: "exact" (default) leaves the filter\'s band at the edge of its area as '
                     'it is; "extend" pads the picture by the window with copies of its edge '
                     'pixels, filters the padded copy over the area grown by the pad and copies '
                     'the area back, so that every pixel of it is filtered')
    tup = result_tuple(op)
    kind = KIND_WORDS[op.returns["kind"]]
    lines.append(f"Returns {op.returns['name']}, {kind}" +
                 (f", in a {tup} with the results" if tup else "") + ".")
    return "\n".join(lines)


def count_expr(p, index):
    return optable.count_to_c(p.count, lambda n: f"self.Int({index[n]})")


def spec(op, i):
    index = {p.name: k for k, p in enumerate(op.params)}
    rows = []
    for p in op.params:
        if p.type in INT_TYPES:
            kind, (tname, lo, hi) = "kInt", INT_TYPES[p.type]
        elif p.type == "int32_t*":
            kind, (tname, lo, hi) = "kInOut", INT_TYPES["int32_t"]
        else:
            kind, tname, lo, hi = KINDS[p.type], "", 0, 0
        d = python_default(op, p)
        r = p.range
        share = share_with(op, p)
        rows.append(
            f"    {{{c_string(p.name)}, Kind::{kind}, {c_string(tname)}, {lo}LL, {hi}LL, "
            f"{c_string(d[0]) if d else 'nullptr'}, "
            f"{'true' if 'min' in r else 'false'}, {c_number(r.get('min', 0))}, "
            f"{'true' if 'max' in r else 'false'}, {c_number(r.get('max', 0))}, "
            f"{'true' if r.get('odd') else 'false'}, {'true' if r.get('nonzero') else 'false'}, "
            f"{'true' if p.nullable else 'false'}, "
            f"{index[share] if share else -1}, "
            f"{c_string(p.count) if p.count else 'nullptr'}, "
            f"{c_string(p.auto) if p.auto else 'nullptr'}}},\n")
    ref = op.input or next((p.name for p in op.params if p.role == "image"), None)
    if ref is None:
        ref = next((p.name for p in op.params if p.type == "float*"), None)
    window = [index[n] for n in op.edges.get("window", [])] + [-1, -1]
    area = [index[n] for n in op.edges.get("area", [])] or [-1] * 4
    edges = (f"{{{window[0]}, {window[1]}}}, {{{', '.join(map(str, area))}}}, "
             f"{index[op.input] if op.input else -1}, {index[op.writes] if op.writes else -1}")
    return (f"const ParamSpec kParams{i}[] = {{\n{''.join(rows)}}};\n"
            f"const OpSpec kOp{i} = {{{c_string(op.name)}, kParams{i}, {len(op.params)}, "
            f"{index[ref] if ref else -1},\n    {c_string(docstring(op))},\n    {edges}}};\n")


def call(op, i):
    """The lambda that converts the arguments and calls the C++ function."""
    index = {p.name: k for k, p in enumerate(op.params)}
    body, args = [], []
    for k, p in enumerate(op.params):
        n = p.name
        if p.role == "image":
            body.append(f"Bitmap& {n} = self.Image({k});")
            if UNPADDED.get(op.name) == n:
                body.append(f"self.RequireUnpadded({k}, \"{op.name} writes the bytes between rows "
                            f"too: {n} must have unpadded rows\");")
        elif p.type in INT_TYPES:
            body.append(f"const {p.type} {n} = static_cast<{p.type}>(self.Int({k}));")
        elif p.type == "float":
            body.append(f"const float {n} = self.Float({k});")
        elif p.type == "Color":
            body.append(f"const Color {n} = self.Colour({k});")
        elif p.type == "int32_t*":
            body.append(f"int32_t {n} = static_cast<int32_t>(self.Int({k}));")
            args.append(f"&{n}")
            continue
        elif p.role == "out":
            body.append(f"{p.type[:-1]} {n} = 0;")
        elif p.type == "const uint8_t*":
            body.append(f"const uint8_t* {n} = self.Bytes({k}, {count_expr(p, index)});")
        elif p.type == "const float*":
            body.append(f"const float* {n} = self.Floats({k}, {count_expr(p, index)});")
        elif p.type == "float*":
            body.append(f"float* {n} = self.Map({k}, {count_expr(p, index)});")
        elif p.role == "progress":
            body.append(f"const FuncProgress {n} = self.Progress({k});")
        elif p.role == "old-callback":
            body.append(f"ProgressFunction {n} = self.OldCallback({k});")
        args.append(n)
    if op.owner == "free":
        fn = f"kivrel::{op.name}"
    elif op.owner == "ClassTarrowFunctions1":
        fn = f"kivrel::ClassTarrowFunctions1().{op.name}"
    else:
        fn = f"Ops().{op.name}"
    body.append(f"const auto r = self.Run([&] {{ return {fn}({', '.join(args)}); }});")
    tup = result_tuple(op)
    if tup:
        outs = ", ".join(f"ToPython({p.name})" for p in op.params if p.role in ("out", "in-out"))
        body.append(f"return Results().{tup}(ToPython(r), {outs});")
    else:
        body.append("return ToPython(r);")
    text = "\n        ".join(body)
    return f"    {{&kOp{i}, [](Args& self) -> py::object {{\n        {text}\n    }}}},\n"


def python_name(op):
    return op.name if op.owner != "ClassTarrowFunctions1" else None


def stub(op, overloaded):
    params = []
    shown = [p for p in op.params if p.role != "out"]
    # A stub cannot give a default before a parameter without one: such a
    # default is usable by keyword only, and the stub leaves it out.
    last_required = max([i for i, p in enumerate(shown) if python_default(op, p) is None],
                        default=-1)
    for i, p in enumerate(shown):
        t = PY_TYPES.get(p.type, "int")
        if p.auto:
            t = f"Optional[{t}]"
        d = python_default(op, p) if i > last_required else None
        params.append(f"{p.name}: {t}" + (" = ..." if d is not None else ""))
    if op.edges:
        params.append('edges: str = "exact"')
    tup = result_tuple(op)
    ret = tup or RETURNS[op.returns["type"]]
    head = "@overload\n" if overloaded else ""
    doc = docstring(op).replace("\\", "\\\\").replace('"""', '\\"\\"\\"')
    body = "\n".join(("    " + l) if l else "" for l in doc.split("\n"))
    return f'{head}def {op.name}({", ".join(params)}) -> {ret}:\n    """\n{body}\n    """\n'


PYI_HEAD = '''"""Kivrel image operations on numpy arrays.

Images are uint8 arrays of shape H x W x 3 (24-bit: blue, green, red) or
H x W x 4 (32-bit: blue, green, red, alpha), changed in place. Rows may be
padded or row-sliced views; the pixels of a row must be contiguous.
This file is generated by python/generate.py from the operation table.
"""
import enum
import os
from typing import Callable, ContextManager, List, NamedTuple, Optional, Sequence, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

Image = npt.NDArray[np.uint8]
Map = npt.NDArray[np.float32]
Table = Union[npt.NDArray[np.uint8], Sequence[int]]
Kernel = Union[npt.NDArray[np.float32], Sequence[float]]
Progress = Optional[Callable[[int], object]]
Source = Union[str, os.PathLike, bytes, bytearray, memoryview]

__version__: str
HSLMAX: float
RGBMAX: float
UNDEFINED: float

class LockError(RuntimeError):
    """An image (or map) is given in two roles of one call, or is in use by another call."""

class BlendMode(enum.IntEnum):
    """The blend modes of the blits' bmode parameter (the library's BlendMode)."""
{modes}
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
def raw_values() -> ContextManager[None]:
    """Within the block (on this thread), values outside a parameter's documented range go to the library as they are."""
def from_rgb(a: npt.ArrayLike) -> Image:
    """Copy of an RGB (H x W x 3) or RGBA (H x W x 4) array, e.g. from Pillow, in the library's BGR / BGRA order; a 2-D grey array becomes H x W x 3."""
def to_rgb(a: Image) -> Image:
    """Copy of a BGR / BGRA image in RGB / RGBA order, e.g. for Pillow; a 2-D grey array stays 2-D."""
def SeedRandom(seed: int) -> None:
    """Sets the calling thread's random generator state (each thread starts with state 1)."""
def seed_random(seed: int) -> None:
    """Same as SeedRandom."""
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


def blend_modes():
    """The names and values of kivrel::BlendMode: the rows of the compositor's
    mode table, from which the build writes the C++ enumeration too."""
    text = (ROOT / "src" / "compose" / "blend_modes.h").read_text()
    rows = re.findall(r"X\((\w+),\s*(\d+),\s*\"", text[text.index("#define KIVREL_BLEND_MODE_TABLE"):])
    if not rows:
        raise SystemExit("no rows in KIVREL_BLEND_MODE_TABLE")
    return [(n, int(v)) for n, v in rows]


def generate():
    table = optable.load()
    ops = [op for op in table.operations if python_name(op)]
    inc = ["// Generated by python/generate.py from api/operations.json and the header\n"
           "// comments. Do not edit; change the table and run the generator.\n\n"]
    for i, op in enumerate(ops):
        inc.append(spec(op, i))
    inc.append("\n// Every operation with the call of its C++ function, overloads in table order.\n"
               "const OpBinding kBindings[] = {\n")
    for i, op in enumerate(ops):
        inc.append(call(op, i))
    inc.append("};\n\n// The library's blend modes.\nconst std::pair<const char*, int32_t> "
               "kBlendModeValues[] = {\n")
    modes = blend_modes()
    inc += [f"    {{{c_string(n)}, {v}}},\n" for n, v in modes]
    inc.append("};\n")
    counts = {}
    for op in ops:
        counts[op.name] = counts.get(op.name, 0) + 1
    pyi = [PYI_HEAD.replace("{modes}", "".join(f"    {n}: int\n" for n, _ in modes))]
    for op in ops:
        pyi.append(stub(op, counts[op.name] > 1))
    return "".join(inc), "".join(pyi)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="fail if the files are out of date")
    args = ap.parse_args()
    outputs = dict(zip((INC, PYI), generate()))
    stale = [p for p, text in outputs.items() if not p.exists() or p.read_text() != text]
    if args.check:
        for p in stale:
            print(f"out of date: {p.relative_to(ROOT)} (run python/generate.py)", file=sys.stderr)
        return 1 if stale else 0
    for p in stale:
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(outputs[p])
    return 0


if __name__ == "__main__":
    sys.exit(main())
