#!/usr/bin/env python3
"""Writes Kivrel's reference site: a page per operation, family pages, the
blend modes, guides and an offline search, from the operation table
(api/operations.json), the header comments (through api/optable.py), the
README's sections and the gallery's pictures.

    generate.py --out build/docs --tool build/tools/kivrel/kivrel

The gallery (`kivrel gallery -o OUT/gallery`) must have been written first;
scripts/docs.sh does both. Nothing here states a fact about an operation:
names, parameters, ranges, defaults, buffer sizes and prose all come from the
table and the headers, and the pictures from the gallery.
"""
import argparse
import html
import json
import pathlib
import re
import subprocess
import sys

import markdown

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "api"))
import optable  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent


def esc(s) -> str:
    return html.escape(str(s), quote=True)


def file_safe(s: str) -> str:
    """The gallery's file-name form of an operation id (kivrel gallery)."""
    return "".join(c if c.isalnum() or c in "_-" else "-" for c in s)


def slug(s: str) -> str:
    return re.sub(r"[^a-z0-9]+", "-", s.lower()).strip("-")


# ---- the languages -------------------------------------------------------------------------

def bindings_present():
    """The languages whose bindings exist in this tree, in the order pages show them."""
    langs = [("cpp", "C++"), ("c", "C")]
    if (ROOT / "python" / "src").is_dir():
        langs.append(("python", "Python"))
    if (ROOT / "dotnet").is_dir():
        langs.append(("csharp", "C#"))
    if (ROOT / "wasm").is_dir():
        langs.append(("js", "JavaScript"))
    return langs


def example_args(op):
    """The argument texts of the page's example: the first gallery call on top of the defaults."""
    args = {p.name: p.default for p in op.params if p.default is not None}
    if op.gallery:
        args.update(op.gallery[0])
    return args


def value_expr(text, lang, image="bmp"):
    """A value argument's text (a number, or the tool's $W/$H arithmetic on the size of
    `image`) as code."""
    if text is None:
        return "0"
    t = text.strip()
    b = image
    width, height = {"cpp": (f"{b}.Width()", f"{b}.Height()"),
                     "c": (f"kivrel_bitmap_width({b})", f"kivrel_bitmap_height({b})"),
                     "python": (f"{b}.shape[1]", f"{b}.shape[0]"),
                     "csharp": (f"{b}.Width", f"{b}.Height"),
                     "js": (f"{b}.width", f"{b}.height")}[lang]
    if "$" in t:
        t = t.replace("$W", width).replace("$H", height)
        t = re.sub(r"\s*([-+*/])\s*", r" \1 ", t)
        return t.replace(" / ", " // ") if lang == "python" else t
    if re.fullmatch(r"[-+]?\d+(\.\d+)?([eE][-+]?\d+)?", t):
        return t
    if t.startswith("#") and len(t) == 7 and lang != "python":
        return "0xFF" + t[1:].upper()
    return None   # a tool form (colour name...) with no literal equivalent


def is_float(p):
    return p.type == "float"


def literal(p, text, lang, image="bmp"):
    v = value_expr(text, lang, image)
    if v is None:
        v = "0"
    if is_float(p) and re.fullmatch(r"[-+]?\d+", v):
        v = v + (".0f" if lang in ("cpp", "c", "csharp") else ".0" if lang == "python" else "")
    elif is_float(p) and lang in ("cpp", "c", "csharp") and re.fullmatch(r"[-+]?\d+\.\d+", v):
        v = v + "f"
    if lang == "csharp" and p.type == "int16_t" and not re.fullmatch(r"[-+]?\d+", v):
        v = f"(short)({v})"
    return v


def call_snippet(op, lang):
    """A call of the operation in one language, with the example's arguments."""
    args = example_args(op)
    image = op.input or (op.images()[0].name if op.images() else "bmp")
    pre, parts = [], []
    outs = [p for p in op.params if p.role == "out"]
    for p in op.params:
        if p.role == "image":
            parts.append(p.name)
        elif p.role == "value":
            parts.append((p.name, literal(p, args.get(p.name), lang, image)))
        elif p.role == "buffer":
            parts.append(("buffer", p))
        elif p.role == "out":
            parts.append(("out", p))
        elif p.role == "in-out":
            parts.append(("inout", p))
        else:
            parts.append(("progress", p))

    def buf_len(p):
        return p.count.replace("pos(", "(")

    if lang == "cpp":
        code = []
        for p in op.buffers():
            el = "uint8_t" if p.element == "uint8" else "float"
            code.append(f"std::vector<{el}> {p.name}(/* {buf_len(p)} entries */);")
        for p in outs:
            code.append(f"{p.type[:-1]} {p.name} = 0;")
        for p in op.params:
            if p.role == "in-out":
                code.append(f"int32_t {p.name} = 0;")
        items = []
        for x in parts:
            if isinstance(x, str):
                items.append(x)
            elif x[0] == "buffer":
                items.append(f"{x[1].name}.data()")
            elif x[0] in ("out",):
                items.append(x[1].name)
            elif x[0] == "inout":
                items.append(f"&{x[1].name}")
            elif x[0] == "progress":
                items.append("{}" if x[1].role == "progress" else "progress")
            else:
                items.append(x[1])
        if op.owner == "free":
            target = f"kivrel::{op.name}"
        elif op.owner == "ClassTarrowFunctions1":
            target = f"kivrel::ClassTarrowFunctions1().{op.name}"
        else:
            target = f"ops.{op.name}"
        head = "kivrel::ClassBitmapFunctions1 ops;\n" if op.owner == "ClassBitmapFunctions1" else ""
        ret = op.returns["type"]
        code.append(f"{ret} {op.returns.get('name', 'result')} = {target}({', '.join(items)});")
        return head + "\n".join(code)
    if lang == "c":
        code = []
        for p in op.buffers():
            el = "uint8_t" if p.element == "uint8" else "float"
            code.append(f"{el} {p.name}[/* {buf_len(p)} */];")
        for p in outs:
            code.append(f"{p.type[:-1]} {p.name};")
        for p in op.params:
            if p.role == "in-out":
                code.append(f"int32_t {p.name} = 0;")
        code.append(f"{op.c_result_type} result;")
        items = []
        for x in parts:
            if isinstance(x, str):
                items.append(x)
            elif x[0] == "buffer":
                items += [x[1].name, f"sizeof {x[1].name} / sizeof {x[1].name}[0]"]
            elif x[0] == "out":
                items.append(f"&{x[1].name}")
            elif x[0] == "inout":
                items.append(f"&{x[1].name}")
            elif x[0] == "progress":
                items += ["NULL", "NULL"]
            else:
                items.append(x[1])
        items.append("&result")
        code.append(f"kivrel_status s = {op.c_name}({', '.join(items)});")
        code.append("if (s != KIVREL_OK) fprintf(stderr, \"%s\\n\", kivrel_last_error());")
        return "\n".join(code)
    if lang == "python":
        items = []
        for x in parts:
            if isinstance(x, str):
                items.append(x)
            elif x[0] == "buffer":
                items.append(x[1].name)
            elif x[0] == "inout":
                items.append(f"{x[1].name}={literal(x[1], args.get(x[1].name), lang, image)}")
            elif x[0] in ("out", "progress"):
                continue
            else:
                p = op.param(x[0])
                if p.default is None or not op.images() or op.gallery and p.name in op.gallery[0]:
                    items.append(f"{x[0]}={x[1]}")
        pre = []
        for p in op.buffers():
            dt = "np.uint8" if p.element == "uint8" else "np.float32"
            pre.append(f"{p.name} = np.zeros({buf_len(p)}, dtype={dt})")
        lhs = "r = " if outs else "result = "
        return "\n".join(pre + [f"{lhs}kivrel.{op.name}({', '.join(items)})"])
    if lang == "csharp":
        code = [f"int {p.name} = 0;" for p in op.params if p.role == "in-out"]
        for p in op.buffers():
            el = "byte" if p.element == "uint8" else "float"
            code.append(f"var {p.name} = new {el}[/* {buf_len(p)} */];")
        items = []
        for x in parts:
            if isinstance(x, str):
                items.append(x)
            elif x[0] == "buffer":
                items.append(x[1].name)
            elif x[0] == "out":
                t = {"float&": "float", "int32_t&": "int"}.get(x[1].type, "int")
                items.append(f"out {t} {x[1].name}")
            elif x[0] == "inout":
                items.append(f"ref {x[1].name}")
            elif x[0] == "progress":
                items.append("null")
            else:
                items.append(x[1])
        target = {"ClassTarrowFunctions1": f"new ClassTarrowFunctions1().{op.name}",
                  "free": f"KivrelFunctions.{op.name}"}.get(op.owner, f"ops.{op.name}")
        head = "var ops = new ClassBitmapFunctions1();\n" if op.owner == "ClassBitmapFunctions1" else ""
        code.append(f"var {op.returns.get('name', 'result')} = {target}({', '.join(items)});")
        return head + "\n".join(code)
    # JavaScript
    code = []
    for p in op.buffers():
        ta = "Uint8Array" if p.element == "uint8" else "Float32Array"
        code.append(f"const {p.name} = new {ta}(/* {buf_len(p)} */);")
    items = []
    for x in parts:
        if isinstance(x, str):
            items.append(x)
        elif x[0] == "buffer":
            items.append(x[1].name)
        elif x[0] in ("out",):
            continue
        elif x[0] == "inout":
            items.append(x[1].name)
        elif x[0] == "progress":
            items.append("null")
        else:
            items.append(x[1])
    target = f"k.ClassTarrowFunctions1.{op.name}" if op.owner == "ClassTarrowFunctions1" else f"k.{op.name}"
    back = outs + [p for p in op.params if p.role == "in-out"]
    if any(p.role == "in-out" for p in op.params):
        code[:0] = [f"let {p.name} = 0;" for p in op.params if p.role == "in-out"]
        names = ", ".join(["result"] + [p.name for p in back])
        code.append(f"const r = {target}({', '.join(items)});  // r.{', r.'.join(names.split(', '))}")
    elif back:
        names = ", ".join(["result"] + [p.name for p in back])
        code.append(f"const {{ {names} }} = {target}({', '.join(items)});")
    else:
        code.append(f"const result = {target}({', '.join(items)});")
    return "\n".join(code)


# ---- pictures from the gallery --------------------------------------------------------------

def gallery_cards(op, out: pathlib.Path):
    """The gallery's pictures of the operation: one entry per gallery call, with the
    pictures it read and wrote and the arguments it set."""
    if op.tool.get("in_gallery") is False:
        return []
    calls = op.gallery or [{}]
    cards = []
    base = file_safe(op.id)
    for n, call in enumerate(calls, start=1):
        args = {p.name: p.default for p in op.params if p.default is not None}
        args.update(call)
        if op.input and op.input not in call:
            args[op.input] = "@picture"
        inputs = []
        if op.tool.get("map_transform"):
            inputs.append(("gallery/img/input.png", "picture"))
        else:
            for p in op.params:
                text = args.get(p.name)
                if p.role not in ("image", "buffer") or not text or not str(text).startswith("@"):
                    continue
                f = ("gallery/img/input.png" if text == "@picture"
                     else f"gallery/img/builtin-{file_safe(text[1:])}.png")
                inputs.append((f, p.name))
        output = f"gallery/img/{base}{'' if n == 1 else f'.v{n}'}.png"
        has_output = (out / output).is_file()
        cards.append({"inputs": [i for i in inputs if (out / i[0]).is_file()],
                      "output": output if has_output else None,
                      "expects_output": bool(op.writes or op.tool.get("map_transform")),
                      "set": call})
    return cards


# ---- page frame ------------------------------------------------------------------------------

def page(title, body, depth, nav_families):
    up = "../" * depth
    fam_links = "".join(f'<a href="{up}family/{slug(f)}.html">{esc(f)}</a>' for f in nav_families)
    return f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{esc(title)} - Kivrel reference</title>
<link rel="stylesheet" href="{up}assets/style.css">
<script src="{up}assets/search-index.js" defer></script>
<script src="{up}assets/search.js" defer></script>
</head><body data-root="{up}">
<header><a class="home" href="{up}index.html">Kivrel reference</a>
<input id="search" type="search" placeholder="Search operations (blur, median, hue, select...)" autocomplete="off">
<div id="results" hidden></div></header>
<nav>{fam_links}<a href="{up}blend-modes.html">Blend modes</a><a href="{up}guides/index.html">Guides</a></nav>
<main>
{body}
</main></body></html>
"""


def para(text):
    return "".join(f"<p>{esc(s)}</p>" for s in text.split("\n\n") if s.strip())


def op_page(op, table, langs, out, families):
    p_rows = []
    for p in op.params:
        extra = []
        if p.role == "buffer":
            extra.append(f"{p.element} buffer of <code>{esc(p.count)}</code> entries"
                         f"{' (read and written)' if p.access == 'read-write' else ''}"
                         f"{'; null allowed' if p.nullable else ''}")
        p_rows.append(
            f"<tr><td><code>{esc(p.name)}</code></td><td><code>{esc(p.type)}</code></td>"
            f"<td>{esc(p.role)}</td><td>{esc(p.range_text())}</td>"
            f"<td>{esc(p.default) if p.default is not None else ''}</td>"
            f"<td>{esc(p.meaning)}{'<br>' + '; '.join(extra) if extra else ''}</td></tr>")
    ret = op.returns
    writes = (f"<p>Writes <code>{esc(op.writes)}</code>.</p>" if op.writes
              else "<p>Writes no image.</p>")
    pics = []
    for i, card in enumerate(gallery_cards(op, out)):
        figs = "".join(f'<figure><img src="../{esc(f)}" alt="{esc(label)}"><figcaption>'
                       f'{esc(label)}</figcaption></figure>' for f, label in card["inputs"])
        if card["output"]:
            figs += (('<span class="arrow">&rarr;</span>' if card["inputs"] else "")
                     + f'<figure><img src="../{esc(card["output"])}" alt="result">'
                       f'<figcaption>result</figcaption></figure>')
        if not figs:
            continue
        setting = ", ".join(f"{k}={v}" for k, v in card["set"].items()) or "the defaults"
        pics.append(f'<div class="pics">{figs}</div><p class="caption">Call {i + 1}: {esc(setting)}</p>')
    # The Python module has no second class: its sum is the operations class's.
    shown = [(k, l) for k, l in langs if not (k == "python" and op.owner == "ClassTarrowFunctions1")]
    calls = "".join(
        f'<h3>{esc(label)}</h3><pre><code class="lang-{key}">{esc(call_snippet(op, key))}</code></pre>'
        for key, label in shown)
    summary = para(op.summary) if op.summary else ""
    others = [o for o in table.operations if o.tool_name == op.tool_name and o is not op]
    over = ("<p>Other forms: " + ", ".join(
        f'<a href="{file_safe(o.id)}.html">{esc(o.id)}</a>' for o in others) + "</p>") if others else ""
    body = f"""<h1><code>{esc(op.id)}</code></h1>
<p class="family"><a href="../family/{slug(op.family)}.html">{esc(op.family)}</a> &middot;
declared in <code>include/kivrel/{esc(op.header)}</code> &middot; C: <code>{esc(op.c_name)}</code></p>
<pre class="sig"><code>{esc(op.cpp_signature())}</code></pre>
<section class="summary">{summary}</section>
{over}
<h2>Parameters</h2>
<table class="params"><tr><th>name</th><th>type</th><th>role</th><th>range</th><th>default</th><th>meaning</th></tr>
{''.join(p_rows)}</table>
<h2>Result</h2>
<p>Returns <code>{esc(ret['type'])}</code>: {esc(ret['kind'])} (<code>{esc(ret.get('name', ''))}</code>).</p>
{writes}
{'<h2>Pictures</h2>' + ''.join(pics) if pics else ''}
<h2>Calling it</h2>
{calls}
"""
    return page(op.id, body, 1, families)


# ---- guides from the README ----------------------------------------------------------------

GUIDES = [
    # (file, title, README headings it is made of, in order)
    ("getting-started", "Getting started", [
        "Calling the library", "Calling Kivrel from C and other languages", "Python",
        "Kivrel from C#", "Kivrel in the browser"]),
    ("exactness", "The exactness promise", None),
    ("threads", "Threads and vector units", ["Threads and vector units"]),
    ("files", "Reading and writing files", ["Reading and writing files", "Files"]),
    ("building", "Building and installing", ["Building"]),
    ("tool", "The command-line tool", ["Command-line tool"]),
]


def readme_sections():
    text = (ROOT / "README.md").read_text()
    sections, current, lines = {}, None, []
    for line in text.splitlines():
        m = re.match(r"^## (.+)$", line)
        if m:
            if current:
                sections[current] = "\n".join(lines)
            current, lines = m.group(1).strip(), []
        elif current:
            lines.append(line)
    if current:
        sections[current] = "\n".join(lines)
    return sections


def md(text):
    return markdown.markdown(text, extensions=["fenced_code", "tables"])


def write_guides(out, families):
    sections = readme_sections()
    made = []
    (out / "guides").mkdir(parents=True, exist_ok=True)
    for name, title, headings in GUIDES:
        if headings is None:
            body = md((HERE / "guides" / f"{name}.md").read_text())
        else:
            parts = []
            for h in headings:
                for key, text in sections.items():
                    if key == h or key.startswith(h):
                        parts.append(f"## {key}\n{text}" if len(headings) > 1 else text)
                        break
            if not parts:
                continue
            body = md("\n\n".join(parts))
            # Pictures the README shows by their path in the tree come along.
            for src in re.findall(r'<img[^>]*src="([^":]+)"', body):
                f = ROOT / src
                if f.is_file():
                    (out / "guides" / src).parent.mkdir(parents=True, exist_ok=True)
                    (out / "guides" / src).write_bytes(f.read_bytes())
        (out / "guides" / f"{name}.html").write_text(page(title, f"<h1>{esc(title)}</h1>\n{body}", 1, families))
        made.append((name, title))
    items = "".join(f'<li><a href="{n}.html">{esc(t)}</a></li>' for n, t in made)
    (out / "guides" / "index.html").write_text(page("Guides", f"<h1>Guides</h1><ul>{items}</ul>", 1, families))
    return made


# ---- blend modes ----------------------------------------------------------------------------

def blend_modes():
    """(name, value, label, description) of every mode, from the compositor's mode table."""
    text = (ROOT / "src" / "compose" / "blend_modes.h").read_text()
    rows = re.findall(r'X\((\w+),\s*(\d+),\s*"([^"]*)",\s*"([^"]*)"', text)
    if not rows:
        raise SystemExit("docs: no blend-mode table found in src/compose/blend_modes.h")
    return [(n, int(v), label, d) for n, v, label, d in rows]


def write_blend_modes(out, tool, table, families):
    (out / "blend").mkdir(parents=True, exist_ok=True)
    cells = []
    for name, value, label, desc in blend_modes():
        f = f"blend/mode-{value}.png"
        if tool:
            subprocess.run([tool, "run", "KivAlphaMaskBlt24_WithZoom", "@picture", "--bmode",
                            str(value), "-o", str(out / f)], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        img = f'<img src="{f}" alt="mode {value}">' if (out / f).is_file() else ""
        cells.append(f'<figure class="mode">{img}<figcaption><b>{value}</b> <code>BlendMode::{esc(name)}</code>'
                     f'<br>{esc(label)}: {esc(desc)}</figcaption></figure>')
    # The blit whose bmode takes these values, in its fullest form.
    blit = [o for o in table.operations if any(p.name == "bmode" for p in o.params)][-1]
    op = f'<a href="ops/{file_safe(blit.id)}.html"><code>{esc(blit.name)}</code></a>'
    body = (f"<h1>Blend modes</h1><p>The values of the <code>bmode</code> parameter of {op}, each "
            "painting the built-in sprite through the built-in mask onto the test picture. "
            "Any other value draws nothing.</p>"
            f'<div class="modes">{"".join(cells)}</div>')
    (out / "blend-modes.html").write_text(page("Blend modes", body, 0, families))


# ---- search index ----------------------------------------------------------------------------

def write_search_index(table, out):
    entries = []
    for op in table.operations:
        text = " ".join([op.summary] + [p.meaning for p in op.params])
        entries.append({"id": op.id, "url": f"ops/{file_safe(op.id)}.html", "family": op.family,
                        "summary": op.summary.split(". ")[0][:160], "text": text})
    (out / "assets" / "search-index.js").write_text(
        "window.KIVREL_SEARCH = " + json.dumps(entries, separators=(",", ":")) + ";\n")


# ---- the site --------------------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=str(ROOT / "build" / "docs"))
    ap.add_argument("--tool", help="the kivrel tool, for the blend-mode pictures")
    a = ap.parse_args()
    out = pathlib.Path(a.out)
    table = optable.load()
    families = [f["name"] for f in table.families]
    langs = bindings_present()
    (out / "assets").mkdir(parents=True, exist_ok=True)
    (out / "ops").mkdir(exist_ok=True)
    (out / "family").mkdir(exist_ok=True)
    for asset in ("style.css", "search.js"):
        (out / "assets" / asset).write_text((HERE / "assets" / asset).read_text())
    write_search_index(table, out)
    for op in table.operations:
        (out / "ops" / f"{file_safe(op.id)}.html").write_text(op_page(op, table, langs, out, families))
    for fam in table.families:
        ops = [o for o in table.operations if o.family == fam["name"]]
        rows = "".join(
            f'<tr><td><a href="../ops/{file_safe(o.id)}.html"><code>{esc(o.id)}</code></a></td>'
            f'<td>{esc(o.summary.split(". ")[0])}</td></tr>' for o in ops)
        body = (f"<h1>{esc(fam['name'])}</h1><p>Declared in <code>include/kivrel/{esc(fam['header'])}</code>; "
                f"{len(ops)} operation calls.</p><table class=\"ops\">{rows}</table>")
        (out / "family" / f"{slug(fam['name'])}.html").write_text(page(fam["name"], body, 1, families))
    write_blend_modes(out, a.tool, table, families)
    guides = write_guides(out, families)
    fam_list = "".join(
        f'<li><a href="family/{slug(f["name"])}.html">{esc(f["name"])}</a> '
        f'({sum(1 for o in table.operations if o.family == f["name"])})</li>' for f in table.families)
    guide_list = "".join(f'<li><a href="guides/{n}.html">{esc(t)}</a></li>' for n, t in guides)
    extra = ""
    if (out / "editor" / "index.html").is_file():
        extra = ('<p><a href="editor/index.html">The web editor</a>: the WebAssembly module in a '
                 'small editor page (serve this folder over HTTP to use it).</p>')
    body = f"""<h1>Kivrel reference</h1>
<p>Kivrel is an in-process raster image-processing library for image editors. Every operation
gives the same bytes on every machine, thread count and vector unit. This site has a page per
operation call ({len(table.operations)} of them) with its parameters, what it returns, the
pictures of the gallery and the call in {', '.join(l for _, l in langs)}.</p>
<p>Type words of what you want into the search box above (<em>blur</em>, <em>median</em>,
<em>hue</em>, <em>select</em>).</p>
<div class="cols"><div><h2>Families</h2><ul>{fam_list}</ul>
<p><a href="blend-modes.html">The blend modes</a>, one picture per mode.</p></div>
<div><h2>Guides</h2><ul>{guide_list}</ul>
<p><a href="gallery/index.html">The gallery</a>: every call on one picture.</p>{extra}</div></div>
"""
    (out / "index.html").write_text(page("Kivrel reference", body, 0, families))
    print(f"docs: {len(table.operations)} operation pages, {len(guides)} guides in {out}")


if __name__ == "__main__":
    main()
