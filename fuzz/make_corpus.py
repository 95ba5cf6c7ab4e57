#!/usr/bin/env python3
"""Writes the seed corpus (fuzz/corpus/FAMILY/) and the operation-id
dictionaries (fuzz/dict/FAMILY.dict) from the operation tables of the fuzz
targets. Run it again after adding an operation to a table."""
import pathlib
import re

here = pathlib.Path(__file__).resolve().parent
entry = re.compile(r'^\s*(?:\{"([A-Za-z0-9_:]+)",|(?:BLEND|WAND2|WAND3|WAND3SHORT|WINDOW)\((\w+)\),)', re.M)


def op_names(source):
    text = source.read_text()
    table = text[text.index("const Op kOps[] = {"):]
    return [a or b for a, b in entry.findall(table)]


def image(fmt, w, h, stride_mode, fill):
    # format selector, width, height (small sizes: value % 12), stride mode, fill
    return bytes([fmt, 16 + w, 16 + h, stride_mode, fill])


def seeds(op):
    # op id, generator seed, pool of images, roles (distinct), then arguments
    # from the small-value range of the decoders.
    args = bytes([8 + 1, 8 + 2, 8 + 5, 8 + 4, 8 + 3, 0, 0, 8, 9, 10, 11, 12] * 4)
    yield bytes([op, 1, 0, 0, 0, 3]) + image(0, 6, 5, 0, 1) + image(0, 6, 5, 1 | 8, 0x42) + \
        image(2, 6, 5, 0, 3) + image(2, 5, 4, 2, 0x81) + bytes([0, 0, 0, 0]) + args
    yield bytes([op, 7, 0, 0, 0, 1]) + image(0, 1, 1, 0, 0x10) + image(4, 3, 2, 1, 0x20) + \
        bytes([0, 0, 0, 0]) + bytes([100, 101, 102, 103, 0, 0] * 4)
    yield bytes([op, 9, 0, 0, 0, 2]) + image(5, 9, 3, 0, 5) + image(6, 4, 4, 1, 0x33) + \
        bytes([0, 210, 0, 0]) + args


for source in sorted(here.glob("fuzz_*.cpp")):
    family = source.stem[len("fuzz_"):]
    names = op_names(source)
    corpus = here / "corpus" / family
    corpus.mkdir(parents=True, exist_ok=True)
    for old in corpus.iterdir():
        old.unlink()
    for i, name in enumerate(names):
        for k, seed in enumerate(seeds(i)):
            (corpus / f"{i:02d}-{k}").write_bytes(seed)
    lines = [f'# Operation ids of the {family} fuzz target (first input byte).']
    lines += [f'op_{name.replace(":", "_")}="\\x{i:02x}"' for i, name in enumerate(names)]
    (here / "dict").mkdir(exist_ok=True)
    (here / "dict" / f"{family}.dict").write_text("\n".join(lines) + "\n")
    print(f"{family}: {len(names)} operations")
