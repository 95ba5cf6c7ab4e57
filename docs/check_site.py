#!/usr/bin/env python3
"""Checks a site written by docs/generate.py: every operation of the table has
its page, every internal link and picture of every page resolves, and every
operation the gallery draws shows its picture.

    check_site.py build/docs
"""
import html.parser
import pathlib
import sys
import urllib.parse

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "api"))
sys.path.insert(0, str(ROOT / "docs"))
import optable  # noqa: E402


class Refs(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.refs = []

    def handle_starttag(self, tag, attrs):
        for k, v in attrs:
            if k in ("href", "src") and v:
                self.refs.append((tag, v))


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "docs")
    from generate import file_safe, gallery_cards  # the generator's own naming
    table = optable.load()
    problems = []
    for op in table.operations:
        page = out / "ops" / f"{file_safe(op.id)}.html"
        if not page.is_file():
            problems.append(f"{op.id}: no page {page.relative_to(out)}")
            continue
        text = page.read_text()
        for p in op.params:
            if f"<code>{p.name}</code>" not in text:
                problems.append(f"{op.id}: parameter {p.name} missing from its page")
        cards = gallery_cards(op, out)
        if cards and cards[0]["expects_output"] and not cards[0]["output"]:
            problems.append(f"{op.id}: the gallery drew no picture of its first call")
    pages = [p for p in out.rglob("*.html") if "gallery" not in p.parts and "editor" not in p.parts]
    for page in pages:
        parser = Refs()
        parser.feed(page.read_text())
        for tag, ref in parser.refs:
            url = urllib.parse.urlparse(ref)
            if url.scheme or ref.startswith("#") or ref.startswith("//"):
                continue
            target = (page.parent / urllib.parse.unquote(url.path)).resolve()
            if not target.exists():
                problems.append(f"{page.relative_to(out)}: <{tag}> {ref} does not resolve")
    for p in problems:
        print("docs:", p, file=sys.stderr)
    if problems:
        sys.exit(f"docs: {len(problems)} problems")
    print(f"docs: {len(table.operations)} operation pages and {len(pages)} pages checked")


if __name__ == "__main__":
    main()
