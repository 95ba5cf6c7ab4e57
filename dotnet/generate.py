#!/usr/bin/env python3
"""Writes the .NET binding's generated files from the operation table.

  Kivrel/Generated/Native.Operations.g.cs       LibraryImport declarations of the C interface
  Kivrel/Generated/ClassBitmapFunctions1.g.cs   the operations as instance methods (and
                                                ClassTarrowFunctions1, findmax, KivrelRuntime)
  Kivrel.Tests/Generated/SameBytesCases.g.cs    every operation called from C# on fixed inputs
  reference/reference.g.cpp                     the same calls through the C++ library

The two case files use the same argument values and the same picture, table and map
contents, so the hashes they print must agree.

  python3 dotnet/generate.py           write the files
  python3 dotnet/generate.py --check   exit 1 if a file differs from what the table gives
"""
import argparse
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
sys.path.insert(0, str(ROOT / "api"))
import optable  # noqa: E402

HEADER = "// Written by dotnet/generate.py from the operation table: do not edit.\n#nullable enable\n"

CS_VALUE = {"int16_t": "short", "int32_t": "int", "uint32_t": "uint", "uint8_t": "byte",
            "float": "float", "Color": "Color"}
CS_RETURN = {"int32_t": "int", "uint8_t": "byte", "float": "float", "Rectangle": "Rectangle"}
CS_NATIVE = {"kivrel_bitmap*": "BitmapHandle", "int16_t": "short", "int32_t": "int",
             "uint32_t": "uint", "uint8_t": "byte", "float": "float", "size_t": "nuint",
             "float*": "float*", "int32_t*": "int*", "const uint8_t*": "byte*",
             "const float*": "float*", "uint8_t*": "byte*",
             "kivrel_progress": "delegate* unmanaged<void*, int, int>", "void*": "void*",
             "kivrel_rectangle*": "NativeRectangle*"}
ELEMENT = {"uint8": "byte", "float": "float"}

# The picture every case works on: odd sizes, so rows and windows do not divide evenly.
W, H = 23, 17
FORMATS = {"24": ("PixelFormat.Format24bppRgb", "kivrel::PixelFormat::Format24bppRgb"),
           "32": ("PixelFormat.Format32bppArgb", "kivrel::PixelFormat::Format32bppArgb")}
COLOURS = {"white": 0xFFFFFFFF, "black": 0xFF000000}


def xml(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def method_name(op):
    return op.c_name[len("kivrel_"):]


def cs_param(p):
    if p.role == "image":
        return f"Bitmap {p.name}"
    if p.role == "value":
        return f"{CS_VALUE[p.type]} {p.name}"
    if p.role == "out":
        return f"out {CS_VALUE[p.type[:-1]]} {p.name}"
    if p.role == "in-out":
        return f"ref {CS_VALUE[p.type[:-1]]} {p.name}"
    if p.role == "buffer":
        element = ELEMENT[p.element]
        span = "ReadOnlySpan" if p.access == "read" else "Span"
        return f"{span}<{element}> {p.name}"
    if p.role == "progress":
        return f"FuncProgress? {p.name}"
    if p.role == "old-callback":
        return f"ref delegate* unmanaged<int, int> {p.name}"
    raise ValueError(f"unknown role {p.role}")


def native_file(table):
    out = [HEADER, "using System.Runtime.InteropServices;\n\nnamespace Kivrel;\n\n",
           "internal static unsafe partial class Native\n{\n"]
    for r in table.runtime:
        ret = {"void": "void", "int32_t": "int", "uint32_t": "uint", "const char*": "byte*"}[r.returns]
        args = ", ".join(f"{CS_NATIVE[t]} {n}" for t, n in r.params)
        out.append(f"    [LibraryImport(Library)]\n    internal static partial {ret} {r.c_name}({args});\n\n")
    for op in table.operations:
        args = ", ".join(f"{CS_NATIVE[t]} {n}" for t, n in op.c_params())
        out.append(f"    [LibraryImport(Library)]\n    internal static partial int {op.c_name}({args});\n\n")
    out[-1] = out[-1].rstrip("\n") + "\n"
    out.append("}\n")
    return "".join(out)


def doc(op, indent="    "):
    lines = [f"{indent}/// <summary>{xml(op.summary)}</summary>"]
    for p in op.params:
        lines.append(f"{indent}/// <param name=\"{p.name}\">{xml(p.meaning)}</param>")
    lines.append(f"{indent}/// <returns>{xml(op.returns['name'])} ({op.returns['kind']})</returns>")
    return "\n".join(lines) + "\n"


def method(op, static=False):
    """One public method: checks the bitmaps, pins the buffers and out values, calls the
    C function, turns a refusal into an exception and returns the operation's result."""
    ret = CS_RETURN[op.returns["type"]]
    params = ", ".join(cs_param(p) for p in op.params)
    body = []
    ind = "        "
    calls = []
    fixed = []
    progress = None
    for p in op.params:
        n = p.name
        if p.role == "image":
            body.append(f"{ind}BitmapHandle {n}__ = Bitmap.Use({n}, nameof({n}));")
            calls.append(f"{n}__")
        elif p.role == "value":
            calls.append(f"(uint){n}.ToArgb()" if p.type == "Color" else n)
        elif p.role == "out":
            body.append(f"{ind}{n} = default;")
            fixed.append(f"{CS_VALUE[p.type[:-1]]}* {n}__ = &{n}")
            calls.append(f"{n}__")
        elif p.role == "in-out":
            fixed.append(f"{CS_VALUE[p.type[:-1]]}* {n}__ = &{n}")
            calls.append(f"{n}__")
        elif p.role == "buffer":
            element = ELEMENT[p.element]
            fixed.append(f"{element}* {n}__ = &MemoryMarshal.GetReference({n})")
            calls.append(f"{n}__")
            calls.append(f"(nuint){n}.Length")
        elif p.role == "progress":
            progress = n
            body.append(f"{ind}using ProgressRelay {n}__ = ProgressRelay.Start({n});")
            calls.append(f"{n}__.Function")
            calls.append(f"{n}__.User")
        elif p.role == "old-callback":
            fixed.append(f"delegate* unmanaged<int, int>* {n}__ = &{n}")
            calls.append(f"{n} == null ? null : &ProgressRelay.ReportOld")
            calls.append(f"{n}__")
    native_ret = "NativeRectangle" if ret == "Rectangle" else ret
    images = [p.name for p in op.params if p.role == "image"]
    body.append(f"{ind}{native_ret} result__;")
    body.append(f"{ind}int status__;")
    # Which call holds each bitmap, so that a refusal can name the other call.
    for n in images:
        body.append(f"{ind}bool {n}_held__ = {n}.Hold(\"{op.name} ({n})\");")
    inner = ind
    if images:
        body.append(f"{ind}try")
        body.append(f"{ind}{{")
        inner = ind + "    "
    for f in fixed:
        body.append(f"{inner}fixed ({f})")
    call = f"Native.{op.c_name}({', '.join(calls + ['&result__'])})"
    if fixed:
        body.append(f"{inner}{{")
        body.append(f"{inner}    status__ = {call};")
        body.append(f"{inner}}}")
    else:
        body.append(f"{inner}status__ = {call};")
    if images:
        body.append(f"{ind}}}")
        body.append(f"{ind}finally")
        body.append(f"{ind}{{")
        for n in images:
            body.append(f"{ind}    if ({n}_held__) {n}.Unhold();")
        body.append(f"{ind}}}")
    if progress:
        body.append(f"{ind}{progress}__.ThrowIfFailed();")
    buffers = ",".join(p.name for p in op.params if p.role == "buffer")
    image_list = f"[{', '.join(images)}]" if images else "[]"
    body.append(f"{ind}if (status__ != Native.Ok)")
    body.append(f"{ind}{{")
    body.append(f"{ind}    Call.Fail(status__, \"{op.name}\", \"{buffers}\", \"{','.join(images)}\", {image_list});")
    body.append(f"{ind}}}")
    body.append(f"{ind}return {'result__.ToRectangle()' if ret == 'Rectangle' else 'result__'};")
    mods = "public static" if static else "public"
    return (doc(op) + f"    {mods} {ret} {op.name}({params})\n    {{\n" + "\n".join(body) + "\n    }\n")


def classes_file(table):
    out = [HEADER, "using System;\nusing System.Runtime.InteropServices;\n\nnamespace Kivrel;\n\n"]
    owners = [("ClassBitmapFunctions1",
               "The operations of the library: every method works on the bitmaps and buffers it is "
               "given and returns the operation's own result. The class holds no state; any instance serves."),
              ("ClassTarrowFunctions1", "A second stateless class offering only the integer sum.")]
    for owner, summary in owners:
        out.append(f"/// <summary>{xml(summary)}</summary>\npublic sealed unsafe partial class {owner}\n{{\n")
        ops = [op for op in table.operations if op.owner == owner]
        out.append("\n".join(method(op) for op in ops))
        out.append("}\n\n")
    out.append("/// <summary>The library's functions outside the operations classes.</summary>\n"
               "public static unsafe partial class KivrelFunctions\n{\n")
    out.append("\n".join(method(op, static=True) for op in table.operations if op.owner == "free"))
    out.append("}\n\n")
    out.append("/// <summary>How operations execute: threads, vector target, random generator.</summary>\n"
               "public static unsafe partial class KivrelRuntime\n{\n")
    items = []
    for r in table.runtime:
        cs_params = ", ".join(f"{CS_NATIVE[t]} {n}" for t, n in r.params)
        args = ", ".join(n for _, n in r.params)
        summary = f"    /// <summary>{xml(r.summary)}</summary>\n"
        if r.returns == "const char*":
            items.append(summary + f"    public static string {r.name}({cs_params}) =>\n"
                         f"        Marshal.PtrToStringUTF8((IntPtr)Native.{r.c_name}({args})) ?? string.Empty;\n")
        else:
            ret = {"void": "void", "int32_t": "int", "uint32_t": "uint"}[r.returns]
            items.append(summary + f"    public static {ret} {r.name}({cs_params}) => Native.{r.c_name}({args});\n")
    out.append("\n".join(items))
    out.append("}\n")
    return "".join(out)


# ---- the same calls from C# and from C++ ----

def value_of(op, p):
    """The argument a case passes for a value or in-out parameter: the table's default,
    with the picture size put in."""
    text = p.default
    if p.type == "Color":
        if text in COLOURS:
            return COLOURS[text]
        if text and re.fullmatch(r"#[0-9a-fA-F]{6}", text):
            return 0xFF000000 | int(text[1:], 16)
        return 0xFF336699
    expr = text.replace("$W", str(W)).replace("$H", str(H))
    if not re.fullmatch(r"[0-9.+\-*/() ]+", expr):
        raise ValueError(f"{op.id}: default {text!r} of {p.name} is not a number")
    if p.type == "float":
        return float(eval(expr))  # noqa: S307 - digits and operators only (checked above)
    # Integer arithmetic truncating toward zero, as the tool reads these defaults.
    value = eval(re.sub(r"(?<=[0-9)])\s*/\s*", "//", expr))  # noqa: S307
    return int(value)


def case_values(op):
    values = {}
    for p in op.params:
        if p.role in ("value", "in-out"):
            values[p.name] = value_of(op, p)
    return values


def literal_cs(p, v):
    if p.type == "Color":
        return f"Color.FromArgb(unchecked((int)0x{v:08X}))"
    if p.type == "float":
        return f"{v!r}f"
    cast = {"int16_t": "(short)", "uint8_t": "(byte)", "uint32_t": "(uint)"}.get(p.type, "")
    return f"{cast}{v}" if cast == "" else f"{cast}({v})"


def literal_cpp(p, v):
    if p.type == "Color":
        return f"kivrel::Color::FromArgb(static_cast<int32_t>(0x{v:08X}u))"
    if p.type == "float":
        return f"{v!r}f"
    cast = {"int16_t": "int16_t", "uint8_t": "uint8_t", "uint32_t": "uint32_t"}.get(p.type)
    return f"{cast}({v})" if cast else f"{v}"


def cases(table):
    for op in table.operations:
        if op.owner == "free":
            continue
        values = case_values(op)
        counts = {b.name: optable.evaluate(b.count, {k: v for k, v in values.items()
                                                     if isinstance(v, int)})
                  for b in op.buffers()}
        yield op, values, counts


# How each language writes a case: what it declares for a parameter, passes for it and hashes
# after the call ({n} name, {v} value, {i} image or buffer index, {count}, {t} C++ type).
CASE_LANGUAGES = {
    "cs": {
        "indent": "        ",
        "image": (["using Bitmap {n} = Picture({i}, format);"], "{n}", "{n}"),
        "value": ([], "{literal}", None),
        "out": ([], "out {cs} {n}", "{n}"),
        "in-out": (["int {n} = {v};"], "ref {n}", "{n}"),
        "uint8": (["byte[] {n} = Table({count}, {i});"], "{n}", "{n}"),
        "float": (["float[] {n} = Floats({count}, {i});"], "{n}", "{n}"),
        "progress": (["var {n} = new List<int>();"], "pre => {{ {n}.Add(pre); return 0; }}", "{n}"),
        "old-callback": (["OldProgress.Clear();", "delegate* unmanaged<int, int> {n} = &RecordOld;"],
                         "ref {n}", "OldProgress"),
    },
    "cpp": {
        "indent": "    ",
        "image": (["kivrel::Bitmap {n} = Picture({i}, format);"], "{n}", "{n}"),
        "value": ([], "{literal}", None),
        "out": (["{t} {n} = 0;"], "{n}", "{n}"),
        "in-out": (["int32_t {n} = {v};"], "&{n}", "{n}"),
        "uint8": (["std::vector<uint8_t> {n} = Table({count}, {i});"], "{n}.data()", "{n}"),
        "float": (["std::vector<float> {n} = Floats({count}, {i});"], "{n}.data()", "{n}"),
        "progress": (["std::vector<int32_t> {n}_values;",
                      "kivrel::FuncProgress {n} = [&](int32_t pre) {{ {n}_values.push_back(pre); return 0; }};"],
                     "{n}", "{n}_values"),
        "old-callback": (["OldProgress().clear();", "kivrel::ProgressFunction {n} = &RecordOld;"],
                         "{n}", "OldProgress()"),
    },
}


def case_body(op, values, counts, language):
    """The statements of one case: inputs, the call, and the hash of everything it wrote."""
    lang = CASE_LANGUAGES[language]
    ind = lang["indent"]
    lines, args, hashed = [], [], []
    images = buffers = 0
    for p in op.params:
        kind = p.element if p.role == "buffer" else p.role
        decls, arg, hash_ = lang[kind]
        index = images if p.role == "image" else buffers
        images += p.role == "image"
        buffers += p.role == "buffer"
        fields = {"n": p.name, "i": index, "count": counts.get(p.name), "v": values.get(p.name),
                  "t": p.type.rstrip("&*"), "cs": CS_VALUE.get(p.type.rstrip("&*"))}
        if p.role == "value":
            fields["literal"] = (literal_cs if language == "cs" else literal_cpp)(p, values[p.name])
        lines += [ind + d.format(**fields) for d in decls]
        args.append(arg.format(**fields))
        if hash_ and not (p.role == "buffer" and p.access == "read"):
            hashed.append(hash_.format(**fields))
    if language == "cs":
        target = "new ClassTarrowFunctions1()" if op.owner == "ClassTarrowFunctions1" else "Ops"
    else:
        target = "kivrel::ClassTarrowFunctions1()" if op.owner == "ClassTarrowFunctions1" else "Ops()"
    lines.append(f"{ind}var result = {target}.{op.name}({', '.join(args)});" if language == "cs"
                 else f"{ind}auto result = {target}.{op.name}({', '.join(args)});")
    lines += [f"{ind}hash.Add({h});" for h in ["result"] + hashed]
    return lines


def tests_file(table):
    out = [HEADER, "using System;\nusing System.Collections.Generic;\n\nnamespace Kivrel.Tests;\n\n",
           "internal static unsafe partial class SameBytesCases\n{\n"]
    names = []
    for op, values, counts in cases(table):
        case = f"Case_{method_name(op)}"
        names.append((op.id, case))
        lines = [f"    private static ulong {case}(PixelFormat format)", "    {", "        var hash = new CaseHash();"]
        lines += case_body(op, values, counts, "cs")
        lines += ["        return hash.Value;", "    }"]
        out.append("\n".join(lines) + "\n\n")
    out.append("    internal static readonly (string Id, Func<PixelFormat, ulong> Run)[] All =\n    [\n")
    for op_id, case in names:
        out.append(f"        (\"{op_id}\", {case}),\n")
    out.append("    ];\n}\n")
    return "".join(out)


def reference_file(table):
    out = ["// Written by dotnet/generate.py from the operation table: do not edit.\n",
           "// The calls of SameBytesCases.g.cs through the C++ library; prints one line per\n"
           "// operation and pixel format: the id, the format and the hash of everything it wrote.\n",
           "#include \"reference_support.h\"\n\nnamespace {\n\n"]
    names = []
    for op, values, counts in cases(table):
        case = f"Case_{method_name(op)}"
        names.append((op.id, case))
        lines = [f"uint64_t {case}(kivrel::PixelFormat format) {{", "    CaseHash hash;"]
        lines += case_body(op, values, counts, "cpp")
        lines += ["    return hash.Value();", "}"]
        out.append("\n".join(lines) + "\n\n")
    out.append("}  // namespace\n\nint main() {\n    struct Case { const char* id; uint64_t (*run)(kivrel::PixelFormat); };\n"
               "    static const Case cases[] = {\n")
    for op_id, case in names:
        out.append(f"        {{\"{op_id}\", {case}}},\n")
    out.append("    };\n    return RunAll(cases);\n}\n")
    return "".join(out)


def blend_modes_file():
    """BlendMode from the compositor's mode table, read as cmake/BlendModeHeader.cmake reads it."""
    text = (ROOT / "src/compose/blend_modes.h").read_text()
    text = text[text.index("#define KIVREL_BLEND_MODE_TABLE(X)"):]
    text = text[:text.index("// clang-format on")]
    rows = re.findall(r'X\(([A-Za-z0-9_]+),[ \t\r\n\\]*([0-9]+),[ \t\r\n\\]*"([^"]*)",[ \t\r\n\\]*"([^"]*)"', text)
    if not rows:
        raise ValueError("src/compose/blend_modes.h: no rows in KIVREL_BLEND_MODE_TABLE")
    out = [HEADER, "namespace Kivrel;\n\n",
           "/// <summary>The blend modes of <see cref=\"ClassBitmapFunctions1.KivAlphaMaskBlt24_WithZoom(Bitmap, Bitmap, Bitmap, Bitmap, short, short, short, short, short, short, short, short, int, int, int, int, int)\"/>:\n"
           "/// named values of its <c>bmode</c> parameter (pass them as <c>(int)BlendMode.Overlay</c>). Any value not\n"
           "/// listed draws nothing.</summary>\npublic enum BlendMode\n{\n"]
    for name, value, label, description in rows:
        out.append(f"    /// <summary>{xml(label)}: {xml(description)}</summary>\n    {name} = {value},\n")
    out.append("}\n")
    return "".join(out)


def outputs():
    table = optable.load()
    return {
        HERE / "Kivrel/Generated/BlendMode.g.cs": blend_modes_file(),
        HERE / "Kivrel/Generated/Native.Operations.g.cs": native_file(table),
        HERE / "Kivrel/Generated/ClassBitmapFunctions1.g.cs": classes_file(table),
        HERE / "Kivrel.Tests/Generated/SameBytesCases.g.cs": tests_file(table),
        HERE / "reference/reference.g.cpp": reference_file(table),
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="fail if a generated file is out of date")
    args = ap.parse_args()
    stale = []
    for path, text in outputs().items():
        old = path.read_text() if path.exists() else None
        if old == text:
            continue
        if args.check:
            stale.append(str(path.relative_to(ROOT)))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
            print(f"wrote {path.relative_to(ROOT)}")
    if stale:
        print("out of date (run python3 dotnet/generate.py): " + ", ".join(stale), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
