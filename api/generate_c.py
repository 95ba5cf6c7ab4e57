#!/usr/bin/env python3
"""Writes the generated parts of the C interface from the operation table.

    include/kivrel/kivrel_c.h   the declarations between BEGIN/END GENERATED,
                                and the version macros (from CMakeLists.txt)
    src/capi/operations.cpp     one C function per operation: checks the
                                images and buffer lengths, claims the images,
                                calls the C++ operation, stores the result
    tests/c/table_functions.inc the C names of the table, for the C test
    fuzz/capi_calls.inc         one fuzzing call per operation
    fuzz/dict/capi.dict, fuzz/corpus/capi/   its operation ids and seed inputs

`generate_c.py --check` fails when a committed file is out of date (run by
the tests).
"""
import argparse
import pathlib
import re
import struct
import sys
import textwrap

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import optable  # noqa: E402

ROOT = optable.ROOT
HEADER = ROOT / "include" / "kivrel" / "kivrel_c.h"
SOURCE = ROOT / "src" / "capi" / "operations.cpp"
TEST_LIST = ROOT / "tests" / "c" / "table_functions.inc"
FUZZ_CALLS = ROOT / "fuzz" / "capi_calls.inc"
FUZZ_DICT = ROOT / "fuzz" / "dict" / "capi.dict"
FUZZ_CORPUS = ROOT / "fuzz" / "corpus" / "capi"
BEGIN, END = "/* BEGIN GENERATED */\n", "/* END GENERATED */\n"

# The functions of the C interface that are not operations of the table.
FIXED_FUNCTIONS = [
    "kivrel_bitmap_create", "kivrel_bitmap_wrap", "kivrel_bitmap_destroy",
    "kivrel_bitmap_width", "kivrel_bitmap_height", "kivrel_bitmap_stride",
    "kivrel_bitmap_format", "kivrel_bitmap_pixels", "kivrel_version", "kivrel_last_error",
]


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    m = re.search(r"project\(kivrel VERSION (\d+)\.(\d+)\.(\d+)", text)
    return m.groups()


def c_decl(op, indent="KIVREL_C_API kivrel_status "):
    params = [f"{t} {n}" if not t.endswith("*") else f"{t} {n}" for t, n in op.c_params()]
    head = f"{indent}{op.c_name}("
    lines, line = [], head
    for i, p in enumerate(params):
        piece = p + (", " if i + 1 < len(params) else ")")
        if len(line) + len(piece.rstrip()) > 99 and line != head:
            lines.append(line.rstrip())
            line = " " * 4 + piece
        else:
            line += piece
    lines.append(line)
    return "\n".join(lines)


def comment(text, width=96):
    out = []
    for para in text.split("\n"):
        out += textwrap.wrap(para, width - 3) or [""]
    out = [l.replace("*/", "* /") for l in out]
    return "/* " + "\n   ".join(out) + " */\n"


def header_block(table):
    parts = []
    family = None
    for op in table.operations:
        if op.family != family:
            family = op.family
            parts.append(f"\n/* ---- {family} ---- */\n\n")
        text = f"{op.id}: {op.summary}"
        if op.buffers():
            text += "\nElements needed (pos(x) = max(x, 0)): " + "; ".join(
                f"{p.name}_count >= {p.count}" + (" (or NULL)" if p.nullable else "")
                for p in op.buffers()) + "."
        parts.append(comment(text))
        parts.append(c_decl(op) + ";\n")
    return "".join(parts)


def render_header(table):
    text = HEADER.read_text()
    a, b = text.index(BEGIN) + len(BEGIN), text.index(END)
    text = text[:a] + header_block(table).lstrip("\n") + text[b:]
    major, minor, patch = project_version()
    text = re.sub(r"#define KIVREL_VERSION_MAJOR \d+", f"#define KIVREL_VERSION_MAJOR {major}", text)
    text = re.sub(r"#define KIVREL_VERSION_MINOR \d+", f"#define KIVREL_VERSION_MINOR {minor}", text)
    text = re.sub(r"#define KIVREL_VERSION_PATCH \d+", f"#define KIVREL_VERSION_PATCH {patch}", text)
    return text


def cpp_argument(p):
    if p.role == "image":
        return f"{p.name}->bitmap"
    if p.role == "value":
        if p.type == "Color":
            return f"kivrel::Color::FromArgb(static_cast<int32_t>({p.name}))"
        return p.name
    if p.role == "out":
        return f"{p.name}_value"
    if p.role in ("in-out", "buffer"):
        return p.name
    if p.role == "progress":
        return f"{p.name}_adapter.Function()"
    return f"{p.name}_adapter.Variable()"


def function_body(op):
    q = f"\"{op.c_name}\""
    lines = [f"KIVREL_C_API kivrel_status {c_decl(op, '')[0:]} {{",
             f"    static const char kOp[] = {q};",
             "    return Run(kOp, [&]() -> kivrel_status {"]
    body = []
    for p in op.images():
        body.append(f"if (!Present(kOp, \"{p.name}\", {p.name})) return KIVREL_ERROR_ARGUMENT;")
    for p in op.buffers():
        expr = optable.count_to_c(p.count, lambda n: f"static_cast<int64_t>({n})")
        body.append(f"if (!Enough(kOp, \"{p.name}\", {p.name}, {p.name}_count,")
        body.append(f"            {expr}))")
        body.append("    return KIVREL_ERROR_ARGUMENT;")
    if op.images():
        names = ", ".join(p.name for p in op.images())
        body.append("Claim claim;")
        body.append(f"if (!claim.Take(kOp, {{{names}}})) return KIVREL_ERROR_LOCKED;")
    for p in op.params:
        if p.role == "out":
            body.append(f"{p.type[:-1]} {p.name}_value{{}};")
        elif p.role == "progress":
            body.append(f"const Progress {p.name}_adapter({p.name}, {p.name}_user);")
        elif p.role == "old-callback":
            body.append(f"OldCallback {p.name}_adapter({p.name}, {p.name}_user);")
    args = ", ".join(cpp_argument(p) for p in op.params)
    if op.owner == "free":
        call = f"kivrel::{op.name}({args})"
    else:
        body.append(f"kivrel::{op.owner} object;")
        call = f"object.{op.name}({args})"
    body.append(f"const auto r = {call};")
    for p in op.params:
        if p.role == "out":
            body.append(f"if ({p.name} != nullptr) *{p.name} = {p.name}_value;")
    if op.returns["type"] == "Rectangle":
        body.append("if (result != nullptr) *result = kivrel_rectangle{r.X, r.Y, r.Width, r.Height};")
    else:
        body.append("if (result != nullptr) *result = r;")
    body.append("return KIVREL_OK;")
    lines += ["        " + l for l in body]
    lines += ["    });", "}", ""]
    return "\n".join(lines)


def render_source(table):
    out = ["// Generated by api/generate_c.py from api/operations.json: do not edit.\n"
           "// One function of the C interface per operation (include/kivrel/kivrel_c.h).\n"
           "#include \"capi/capi.h\"\n\n"
           "using namespace kivrel::capi;\n\n"
           "extern \"C\" {\n\n"]
    for op in table.operations:
        out.append(function_body(op) + "\n")
    out.append("}  // extern \"C\"\n")
    return "".join(out)


def render_test_list(table):
    rows = [f"KIVREL_TABLE_FUNCTION({op.c_name}, \"{op.family}\")\n" for op in table.operations]
    return ("/* Generated by api/generate_c.py from api/operations.json: every operation of\n"
            "   the table as KIVREL_TABLE_FUNCTION(C name, family). */\n" + "".join(rows))


def render_fuzz(table):
    """One case per operation: arguments drawn from the input, every buffer
    allocated with a drawn element count (often short), and the check that a
    short buffer is refused with nothing changed."""
    out = ["// Generated by api/generate_c.py from api/operations.json: do not edit.\n"
           "// One case per operation of the C interface, for fuzz/fuzz_capi.cpp.\n"]
    cases = []
    for i, op in enumerate(table.operations):
        lines = [f"case {i}: {{  // {op.id}"]
        args = []
        for p in op.params:
            if p.role == "image":
                lines.append(f"    kivrel_bitmap* {p.name} = f.Image();")
                args.append(p.name)
            elif p.role == "value":
                draw = {"int16_t": "f.in.I16()", "int32_t": "f.in.I32()", "uint32_t": "f.in.U32()",
                        "uint8_t": "f.in.U8()", "float": "f.in.F32()", "Color": "f.in.U32()"}[p.type]
                lines.append(f"    const {optable.C_VALUE_TYPES[p.type]} {p.name} = "
                             f"static_cast<{optable.C_VALUE_TYPES[p.type]}>({draw});")
                args.append(p.name)
            elif p.role == "out":
                lines.append(f"    {p.type[:-1]} {p.name}{{}};")
                args.append(f"f.in.Bool() ? &{p.name} : nullptr")
            elif p.role == "in-out":
                lines.append(f"    int32_t {p.name}_v = f.in.I32();")
                args.append(f"f.in.Bool() ? &{p.name}_v : nullptr")
            elif p.role in ("progress", "old-callback"):
                lines.append(f"    kivrel_progress {p.name} = f.Callback();")
                args += [p.name, "&f"]
        # Buffers after the values their counts read.
        pre = []
        for p in op.buffers():
            expr = optable.count_to_c(p.count, lambda n: f"static_cast<int64_t>({n})")
            elem = "uint8_t" if p.element == "uint8" else "float"
            pre.append(f"    const int64_t {p.name}_need = {expr}.v;")
            pre.append(f"    Buffer<{elem}> {p.name}_buf = f.MakeBuffer<{elem}>({p.name}_need, "
                       f"{'true' if p.nullable else 'false'});")
        call_args = []
        ai = iter(args)
        for p in op.params:
            if p.role == "buffer":
                call_args += [f"{p.name}_buf.data", f"{p.name}_buf.count"]
            elif p.role in ("progress", "old-callback"):
                call_args += [next(ai), next(ai)]
            else:
                call_args.append(next(ai))
        shortness = " || ".join(f"{p.name}_buf.Short({p.name}_need)" for p in op.buffers()) or "false"
        images = ", ".join(p.name for p in op.images())
        lines += pre
        lines.append(f"    {op.c_result_type} result{{}};")
        lines.append(f"    f.Before({{{images}}});")
        lines.append(f"    const kivrel_status s = {op.c_name}({', '.join(call_args + ['&result'])});")
        lines.append(f"    f.After(\"{op.id}\", s, {shortness}, {{{images}}});")
        lines.append("    break;")
        lines.append("}")
        cases.append("\n".join(lines))
    out.append("\n// Calls operation `pick` (modulo their number) with arguments drawn by f.\n")
    out.append("void CallOperation(Fuzz& f, size_t pick) {\n")
    out.append(f"    switch (pick % {len(table.operations)}) {{\n")
    out.append("\n".join(textwrap.indent(c, "        ") for c in cases) + "\n")
    out.append("        default:\n            break;\n    }\n}\n")
    return "".join(out)


def render_fuzz_seeds(table):
    """The operation-id dictionary and one seed input per operation: its id,
    a generator seed, four 24-bit images of 6 x 5 pixels, then small values."""
    files = {}
    rows = ["# Operation ids of the C interface fuzz target (first two input bytes).\n"]
    for i, op in enumerate(table.operations):
        ident = "".join(f"\\x{b:02x}" for b in struct.pack("<H", i))
        rows.append(f'op_{op.c_name[len("kivrel_"):]}="{ident}"\n')
        image = bytes([0, 16 + 6, 16 + 5, 0, 0x42])
        seed = (struct.pack("<H", i) + bytes([1, 0, 0, 0, 3]) + image * 4
                + bytes([8 + 1, 8 + 2, 8 + 5, 8 + 4, 8 + 3, 0, 0, 8, 9, 10, 11, 12] * 6))
        files[FUZZ_CORPUS / f"{i:03d}"] = seed
    files[FUZZ_DICT] = "".join(rows)
    return files


def outputs():
    table = optable.load()
    out = {
        HEADER: render_header(table),
        SOURCE: render_source(table),
        TEST_LIST: render_test_list(table),
        FUZZ_CALLS: render_fuzz(table),
    }
    out.update(render_fuzz_seeds(table))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="fail if a file is out of date")
    args = ap.parse_args()
    def current(p, t):
        return p.exists() and (p.read_bytes() if isinstance(t, bytes) else p.read_text()) == t
    stale = [(p, t) for p, t in outputs().items() if not current(p, t)]
    if args.check:
        for p, _ in stale:
            print(f"out of date: {p.relative_to(ROOT)} (run api/generate_c.py)", file=sys.stderr)
        return 1 if stale else 0
    for p, t in stale:
        p.parent.mkdir(parents=True, exist_ok=True)
        if isinstance(t, bytes):
            p.write_bytes(t)
        else:
            p.write_text(t)
        print(f"wrote {p.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
