#!/usr/bin/env python3
"""Writes the JavaScript side of the WebAssembly build from the operation table.

    python3 wasm/generate.py           # (re)writes wasm/generated/*
    python3 wasm/generate.py --check   # fails when a generated file is stale

wasm/generated/ gets:
  operations.js    the description of every operation the runtime
                   (wasm/runtime.js) turns into API functions: C name, C++
                   parameters in order with their roles, buffer counts as
                   JavaScript, the result type; and the blend-mode constants.
  kivrel.d.ts      TypeScript types of the whole API.
  exports.txt      the C functions the module exports (emscripten's
                   EXPORTED_FUNCTIONS).
  native_runner.c  a C99 program that runs a list of calls through the
                   native library's C interface and prints what the same
                   calls give through the JavaScript API, for the node test.
"""
from __future__ import annotations

import argparse
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "api"))
import optable  # noqa: E402

OUT = ROOT / "wasm" / "generated"
HEADER = "written by wasm/generate.py from api/operations.json: do not edit"

# C++ value types: the integer range the C interface takes, or float.
INT_RANGES = {"int16_t": (-32768, 32767), "int32_t": (-2147483648, 2147483647),
              "uint32_t": (0, 4294967295), "uint8_t": (0, 255), "Color": (0, 4294967295)}
# Result types: how the runtime reads *result.
RESULT_KINDS = {"int32_t": "i32", "uint8_t": "u8", "float": "f32", "Rectangle": "rect"}


def count_js(expr: str) -> str:
    """A buffer count as a JavaScript expression of the argument object `a`
    (doubles: exact up to 2^53, far past any array length)."""
    import ast
    tree = optable.parse_count(expr, optable._names_in(expr))

    def emit(n: ast.AST) -> str:
        if isinstance(n, ast.Expression):
            return emit(n.body)
        if isinstance(n, ast.BinOp):
            op = {ast.Add: "+", ast.Sub: "-", ast.Mult: "*"}[type(n.op)]
            return f"({emit(n.left)}{op}{emit(n.right)})"
        if isinstance(n, ast.Constant):
            return str(n.value)
        if isinstance(n, ast.Name):
            return f"a.{n.id}"
        args = [emit(x) for x in n.args]
        if n.func.id == "pos":
            return f"Math.max({args[0]},0)"
        return f"Math.{n.func.id}({', '.join(args)})"

    return emit(tree)


def param_spec(p: optable.Param) -> list:
    if p.role == "image":
        return [p.name, "image"]
    if p.role == "value":
        if p.type == "float":
            return [p.name, "float"]
        lo, hi = INT_RANGES[p.type]
        return [p.name, "colour" if p.type == "Color" else "int", p.type, lo, hi]
    if p.role == "out":
        return [p.name, "out", "f32" if p.type.startswith("float") else "i32"]
    if p.role == "in-out":
        return [p.name, "inout", "i32"]
    if p.role == "buffer":
        return [p.name, "buffer", p.element, p.access, p.nullable, p.count]
    return [p.name, "progress"]


def blend_modes() -> list:
    text = (ROOT / "src" / "compose" / "blend_modes.h").read_text()
    rows = re.findall(r'X\(([A-Za-z0-9_]+),\s*\\?\s*([0-9]+),\s*\\?\s*"([^"]*)",\s*\\?\s*"([^"]*)"', text)
    return [{"name": n, "value": int(v), "label": l, "description": d} for n, v, l, d in rows]


def operations_js(table: optable.Table) -> str:
    lines = [f"// {HEADER}.", "// The runtime (wasm/runtime.js) makes an API function of every entry.",
             "var KIVREL_OPERATIONS = ["]
    for op in table.operations:
        spec = {"name": op.tool_name if op.owner != "ClassTarrowFunctions1" else op.name,
                "overload": op.overload, "c": "_" + op.c_name,
                "result": RESULT_KINDS[op.returns["type"]],
                "params": [param_spec(p) for p in op.params]}
        if op.owner == "ClassTarrowFunctions1":
            spec["owner"] = op.owner
        counts = {p.name: count_js(p.count) for p in op.buffers()}
        body = json.dumps(spec, separators=(",", ":"))
        if counts:
            fns = ",".join(f'"{n}":function(a){{return {c};}}' for n, c in counts.items())
            body = body[:-1] + ',"counts":{' + fns + "}}"
        lines.append(f"  {body},")
    lines.append("];")
    lines.append("var KIVREL_BLEND_MODES = " + json.dumps(blend_modes(), indent=None) + ";")
    lines.append("var KIVREL_RUNTIME = " + json.dumps(
        [{"name": r.name, "c": "_" + r.c_name, "returns": r.returns,
          "params": [n for _, n in r.params]} for r in table.runtime]) + ";")
    return "\n".join(lines) + "\n"


def exports(table: optable.Table) -> str:
    names = ["_malloc", "_free", "_kivrel_bitmap_create", "_kivrel_bitmap_destroy",
             "_kivrel_bitmap_width", "_kivrel_bitmap_height", "_kivrel_bitmap_stride",
             "_kivrel_bitmap_format", "_kivrel_bitmap_pixels", "_kivrel_version",
             "_kivrel_last_error"]
    names += ["_" + r.c_name for r in table.runtime]
    names += ["_" + op.c_name for op in table.operations]
    return "\n".join(names) + "\n"


# ---- TypeScript ------------------------------------------------------------------------------

def ts_param(p: optable.Param) -> str:
    if p.role == "image":
        t = "Bitmap"
    elif p.role == "value":
        t = "number"
    elif p.role == "in-out":
        t = "number | null"
    elif p.role == "buffer":
        t = ("Uint8Array" if p.element == "uint8" else "Float32Array") + (" | null" if p.nullable else "")
    elif p.role == "progress" or p.role == "old-callback":
        t = "ProgressCallback | null"
    else:
        raise ValueError(p.role)
    return f"{p.name}: {t}"


def ts_result(op: optable.Operation) -> str:
    base = "Rectangle" if op.returns["type"] == "Rectangle" else "number"
    outs = [p for p in op.params if p.role in ("out", "in-out")]
    if not outs:
        return base
    fields = [f"result: {base}"] + [f"{p.name}: number" + (" | null" if p.role == "in-out" else "")
                                    for p in outs]
    return "{ " + "; ".join(fields) + " }"


def doc(text: str, indent: str = "  ") -> list:
    text = text.replace("*/", "* /").strip()
    return [f"{indent}/** {text} */"] if text else []


def kivrel_d_ts(table: optable.Table) -> str:
    out = [f"// {HEADER}.",
           "// The Kivrel image library compiled to WebAssembly: kivrel.js's default export.",
           "",
           "export interface Rectangle { X: number; Y: number; Width: number; Height: number; }",
           "/** Called with the percent done (0..99); a negative return cancels the call. */",
           "export type ProgressCallback = (percent: number) => number | void;",
           "",
           "export interface ImageDataLike { readonly width: number; readonly height: number;",
           "  readonly data: Uint8ClampedArray | Uint8Array; }",
           "",
           "/** An image in the module's memory; free it with delete(). */",
           "export declare class Bitmap {",
           "  constructor(width: number, height: number, format?: number);",
           "  /** A 32-bit ARGB bitmap from canvas pixels (RGBA order), one copy. */",
           "  static fromImageData(image: ImageDataLike): Bitmap;",
           "  /** Canvas pixels (RGBA) of a 32-bit bitmap. */",
           "  toImageData(): ImageData;",
           "  /** The pixel rows over the module's memory (blue, green, red, alpha);",
           "   *  take it again after any call: memory growth replaces the view. */",
           "  readonly pixels: Uint8Array;",
           "  readonly width: number;",
           "  readonly height: number;",
           "  readonly stride: number;",
           "  readonly format: number;",
           "  /** Frees the pixels; the bitmap cannot be used afterwards. */",
           "  delete(): void;",
           "}",
           "",
           "export declare class KivrelError extends Error { readonly status: number;"
           " readonly operation: string; readonly parameter?: string; }",
           "/** A buffer or image refused: the message names the parameter. */",
           "export declare class KivrelArgumentError extends KivrelError {}",
           "/** One image in two roles that may not share it. */",
           "export declare class KivrelLockError extends KivrelError {}",
           "export declare class KivrelMemoryError extends KivrelError {}",
           "/** The progress callback returned a negative value. */",
           "export declare class KivrelCancelledError extends KivrelError {}",
           "",
           "export interface Kivrel {",
           "  Bitmap: typeof Bitmap;",
           "  KivrelError: typeof KivrelError;",
           "  KivrelArgumentError: typeof KivrelArgumentError;",
           "  KivrelLockError: typeof KivrelLockError;",
           "  KivrelMemoryError: typeof KivrelMemoryError;",
           "  KivrelCancelledError: typeof KivrelCancelledError;",
           "  PixelFormat: { Format24bppRgb: number; Format32bppRgb: number; "
           "Format32bppArgb: number; Format8bppIndexed: number; };",
           "  BlendMode: {"]
    for m in blend_modes():
        out.append(f"    /** {m['label']}: {m['description']} */ {m['name']}: {m['value']};")
    out += ["  };",
            "  /** Label and description of every blend mode, in the table's order. */",
            "  blendModes: { name: string; value: number; label: string; description: string; }[];",
            "  /** \"MAJOR.MINOR.PATCH\" of the library. */",
            "  version: string;"]
    for r in table.runtime:
        ret = {"void": "void", "int32_t": "number", "const char*": "string"}[r.returns]
        out += doc(r.summary)
        out.append(f"  {r.name}({', '.join(n + ': number' for _, n in r.params)}): {ret};")
    for op in table.operations:
        out += doc(f"{op.id}: {op.summary}")
        name = op.name
        if op.owner == "ClassTarrowFunctions1":
            out.append(f"  {op.owner}: {{ {name}({', '.join(ts_param(p) for p in op.params if p.role != 'out')}): "
                       f"{ts_result(op)}; }};")
            continue
        out.append(f"  {name}({', '.join(ts_param(p) for p in op.params if p.role != 'out')}): {ts_result(op)};")
    out += ["}",
            "",
            "/** Loads the module; options are emscripten's (wasmBinary, locateFile, ...). */",
            "export default function createKivrel(options?: {",
            "  wasmBinary?: ArrayBuffer | Uint8Array; locateFile?: (path: string, prefix: string) => string;",
            "  [key: string]: unknown; }): Promise<Kivrel>;", ""]
    return "\n".join(out)


# ---- the native runner -----------------------------------------------------------------------

C_TYPES = {"int16_t": "int16_t", "int32_t": "int32_t", "uint32_t": "uint32_t", "uint8_t": "uint8_t",
           "float": "float", "Color": "uint32_t"}


def runner_case(op: optable.Operation) -> str:
    lines = [f'    if (strcmp(name, "{op.c_name}") == 0) {{']
    args = []
    decls = []
    prints = []
    images = []
    for p in op.params:
        if p.role == "image":
            decls.append(f"kivrel_bitmap* {p.name} = Image(Next());")
            args.append(p.name)
            images.append(p.name)
        elif p.role == "value":
            if p.type == "float":
                decls.append(f"const float {p.name} = (float)atof(Next());")
            else:
                decls.append(f"const {C_TYPES[p.type]} {p.name} = ({C_TYPES[p.type]})strtoll(Next(), NULL, 0);")
            args.append(p.name)
        elif p.role == "out":
            t = "float" if p.type.startswith("float") else "int32_t"
            decls.append(f"{t} {p.name} = 0;")
            args.append("&" + p.name)
            prints.append(f'Print{"F" if t == "float" else "I"}("{p.name}", {p.name});')
        elif p.role == "in-out":
            decls.append(f"const char* {p.name}_text = Next(); int32_t {p.name} = (int32_t)strtoll({p.name}_text, NULL, 0);")
            args.append(f'(strcmp({p.name}_text, "null") == 0 ? NULL : &{p.name})')
            prints.append(f'if (strcmp({p.name}_text, "null") != 0) PrintI("{p.name}", {p.name});')
        elif p.role == "buffer":
            ctype = "uint8_t" if p.element == "uint8" else "float"
            decls.append(f"size_t {p.name}_count = 0; {ctype}* {p.name} = ({ctype}*)Buffer(Next(), &{p.name}_count);")
            args += [p.name, f"{p.name}_count"]
            if p.access == "read-write":
                prints.append(f"PrintBuffer(\"{p.name}\", {p.name}, {p.name}_count * sizeof({ctype}));")
        else:
            decls.append("(void)Next();")
            args += ["NULL", "NULL"]
    rt = op.c_result_type
    decls.append(f"{rt} result;")
    decls.append("memset(&result, 0, sizeof result);")
    args.append("&result")
    lines += ["        " + d for d in decls]
    lines.append(f"        const kivrel_status status = {op.c_name}({', '.join(args)});")
    lines.append('        printf("status %d", (int)status);')
    if rt == "kivrel_rectangle":
        lines.append('        printf(" result %d,%d,%d,%d", (int)result.X, (int)result.Y, (int)result.Width, (int)result.Height);')
    elif rt == "float":
        lines.append('        PrintF("result", result);')
    else:
        lines.append('        printf(" result %d", (int)result);')
    lines += ["        " + p for p in prints]
    for im in images:
        lines.append(f'        PrintImage("{im}", {im});')
    lines.append('        printf("\\n");')
    lines.append("        return 1;")
    lines.append("    }")
    return "\n".join(lines)


RUNNER_HEAD = r'''/* %s.
 *
 * Runs calls through the native library's C interface and prints, per call,
 * its status, result, out values and the hash of every image and map it was
 * given, in the form the node test (wasm/tests/same_bytes.test.mjs) prints
 * for the same calls through the JavaScript API. One command per line on
 * standard input:
 *   image ID WIDTH HEIGHT FORMAT SEED    an image: SEED > 0 noise from a
 *                                        xorshift generator, 0 the test
 *                                        picture, -1 - V every byte V
 *   buffer ID u8|f32 COUNT VALUE...      a buffer of the values given
 *   copy ID FROM                         image ID a copy of image FROM
 *   hash ID                              prints the hash of image ID
 *   seed N                               kivrel_seed_random(N)
 *   call kivrel_NAME ARG...              images and buffers by ID, "null"
 */
#include <kivrel/kivrel_c.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_ITEMS 64
static kivrel_bitmap* images[MAX_ITEMS];
static void* buffers[MAX_ITEMS];
static size_t buffer_counts[MAX_ITEMS];
static char* cursor;

static const char* Next(void) {
    while (*cursor == ' ') ++cursor;
    const char* start = cursor;
    while (*cursor && *cursor != ' ' && *cursor != '\n') ++cursor;
    if (*cursor) *cursor++ = '\0';
    return start;
}

/* The test pattern: a 32-bit xorshift per byte, the same in wasm/tests. */
static uint32_t Step(uint32_t* s) {
    *s ^= *s << 13;
    *s ^= *s >> 17;
    *s ^= *s << 5;
    return *s;
}

/* The test picture: a green gradient across, a blue one down, a red disc
 * on a red ripple, alpha 255 (the same in wasm/tests/cases.mjs). */
static uint8_t Picture(int32_t w, int32_t h, int32_t x, int32_t y, int32_t channel) {
    const int32_t dx = 2 * x - w, dy = 2 * y - h, r = (w < h ? w : h) * 2 / 3;
    if (x >= w) return 0; /* row padding */
    switch (channel) {
    case 0: return (uint8_t)(y * 255 / (h > 1 ? h - 1 : 1));
    case 1: return (uint8_t)(x * 255 / (w > 1 ? w - 1 : 1));
    case 2: return (uint8_t)(dx * dx + dy * dy < r * r ? 220 : (x * 7 + y * 3) & 63);
    default: return 255;
    }
}

static kivrel_bitmap* Image(const char* id) {
    return strcmp(id, "null") == 0 ? NULL : images[atoi(id)];
}

static void* Buffer(const char* id, size_t* count) {
    if (strcmp(id, "null") == 0) return NULL;
    *count = buffer_counts[atoi(id)];
    return buffers[atoi(id)];
}

static uint32_t Fnv(uint32_t h, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

static void PrintI(const char* name, int32_t v) { printf(" %%s %%d", name, (int)v); }
static void PrintF(const char* name, float v) {
    uint32_t bits;
    memcpy(&bits, &v, 4);
    printf(" %%s f%%08x", name, (unsigned)bits);
}
static void PrintBuffer(const char* name, const void* p, size_t n) {
    printf(" %%s %%08x", name, (unsigned)(p ? Fnv(2166136261u, (const uint8_t*)p, n) : 0));
}
static void PrintImage(const char* name, kivrel_bitmap* b) {
    const int32_t w = kivrel_bitmap_width(b), h = kivrel_bitmap_height(b);
    const int32_t bytes = w * (kivrel_bitmap_format(b) >> 8 & 0xFF) / 8;
    const uint8_t* p = (const uint8_t*)kivrel_bitmap_pixels(b);
    uint32_t hash = 2166136261u;
    for (int32_t y = 0; y < h; ++y) hash = Fnv(hash, p + (size_t)y * kivrel_bitmap_stride(b), (size_t)bytes);
    printf(" %%s %%08x", name, (unsigned)hash);
}

static int Call(const char* name);

int main(void) {
    static char line[1 << 22];
    while (fgets(line, sizeof line, stdin)) {
        cursor = line;
        const char* what = Next();
        if (strcmp(what, "image") == 0) {
            const int id = atoi(Next());
            const int32_t w = atoi(Next()), h = atoi(Next());
            const kivrel_format f = (kivrel_format)strtol(Next(), NULL, 0);
            const long seed = strtol(Next(), NULL, 0);
            kivrel_bitmap_destroy(images[id]);
            images[id] = kivrel_bitmap_create(w, h, f);
            uint8_t* p = (uint8_t*)kivrel_bitmap_pixels(images[id]);
            const int32_t stride = kivrel_bitmap_stride(images[id]);
            const int32_t bytes = (f >> 8 & 0xFF) / 8;
            uint32_t s = (uint32_t)seed;
            for (int32_t y = 0; y < h; ++y)
                for (int32_t i = 0; i < stride; ++i) {
                    uint8_t* q = p + (size_t)y * (size_t)stride + (size_t)i;
                    if (seed > 0) {
                        *q = (uint8_t)(Step(&s) >> 24);
                    } else if (seed < 0) {
                        *q = (uint8_t)(-1 - seed);
                    } else {
                        *q = Picture(w, h, i / bytes, y, i %% bytes);
                    }
                }
        } else if (strcmp(what, "buffer") == 0) {
            const int id = atoi(Next());
            const int is_float = strcmp(Next(), "f32") == 0;
            const size_t n = (size_t)atol(Next());
            free(buffers[id]);
            buffers[id] = malloc(n * 4 + 1);
            buffer_counts[id] = n;
            for (size_t i = 0; i < n; ++i) {
                if (is_float)
                    ((float*)buffers[id])[i] = strtof(Next(), NULL);
                else
                    ((uint8_t*)buffers[id])[i] = (uint8_t)atoi(Next());
            }
        } else if (strcmp(what, "copy") == 0) {
            const int id = atoi(Next());
            kivrel_bitmap* from = images[atoi(Next())];
            const int32_t h = kivrel_bitmap_height(from);
            kivrel_bitmap_destroy(images[id]);
            images[id] = kivrel_bitmap_create(kivrel_bitmap_width(from), h, kivrel_bitmap_format(from));
            memcpy(kivrel_bitmap_pixels(images[id]), kivrel_bitmap_pixels(from),
                   (size_t)kivrel_bitmap_stride(from) * (size_t)h);
        } else if (strcmp(what, "hash") == 0) {
            const char* id = Next();
            PrintImage(id, images[atoi(id)]);
            printf("\n");
        } else if (strcmp(what, "seed") == 0) {
            kivrel_seed_random((uint32_t)strtoul(Next(), NULL, 0));
        } else if (strcmp(what, "call") == 0) {
            const char* name = Next();
            if (!Call(name)) {
                fprintf(stderr, "unknown operation %%s\n", name);
                return 2;
            }
        }
        fflush(stdout);
    }
    return 0;
}

static int Call(const char* name) {
''' % HEADER


def native_runner(table: optable.Table) -> str:
    return RUNNER_HEAD + "\n".join(runner_case(op) for op in table.operations) + "\n    return 0;\n}\n"


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="fail when a generated file is stale")
    args = ap.parse_args()
    table = optable.load()
    files = {"operations.js": operations_js(table), "kivrel.d.ts": kivrel_d_ts(table),
             "exports.txt": exports(table), "native_runner.c": native_runner(table)}
    stale = []
    for name, text in files.items():
        path = OUT / name
        if args.check:
            if not path.exists() or path.read_text() != text:
                stale.append(str(path.relative_to(ROOT)))
        elif not path.exists() or path.read_text() != text:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
    if stale:
        print("stale: " + ", ".join(stale) + " (run python3 wasm/generate.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
