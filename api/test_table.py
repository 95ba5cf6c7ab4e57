#!/usr/bin/env python3
"""Checks the operation table: it is well formed, every call declared in
include/kivrel/*.h is in it with the same parameter names and types (and
nothing else is), every operation has a header comment, and the buffer
counts evaluate as documented. Exit status 1 on any difference."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import optable  # noqa: E402


def main() -> int:
    try:
        table = optable.load()
    except (optable.TableError, KeyError, ValueError) as e:
        print(f"operations.json: {e}", file=sys.stderr)
        return 1
    problems = optable.check_headers(table)
    problems += [f"{op.id}: no header comment describes it" for op in table.operations
                 if not op.summary]
    problems += [f"{r.name}: no header comment describes it" for r in table.runtime
                 if not r.summary]
    # The canonical form: the file is what format_json writes.
    import json
    text = optable.TABLE.read_text()
    if optable.format_json(json.loads(text)) != text:
        problems.append("operations.json is not in the form optable.format_json writes")
    # A table read by evaluate: a few fixed cases of the expression language.
    cases = [("256", {}, 256), ("pos(fw)*pos(fh)", {"fw": 3, "fh": 5}, 15),
             ("pos(fw)*pos(fh)", {"fw": -3, "fh": -5}, 0),
             ("3*pos(wi)*pos(he)", {"wi": 2**31 - 1, "he": 2**31 - 1}, 3 * (2**31 - 1) ** 2),
             ("min(a, b) + max(a, b) - 1", {"a": 4, "b": 9}, 12)]
    for expr, values, want in cases:
        got = optable.evaluate(expr, values)
        if got != want:
            problems.append(f"evaluate({expr}, {values}) = {got}, not {want}")
    for bad in ("fw/2", "fw**2", "open('x')", "unknown*2"):
        try:
            optable.evaluate(bad, {"fw": 1})
            problems.append(f"evaluate accepted {bad}")
        except optable.TableError:
            pass
    # The C header declares the table's operations, the runtime calls and the
    # bitmap and version functions, and nothing else.
    import re
    import generate_c
    declared = re.findall(r"KIVREL_C_API\s+[\w ]+?\**\s*\b(kivrel_\w+)\(",
                          generate_c.HEADER.read_text())
    expected = ([op.c_name for op in table.operations] + [r.c_name for r in table.runtime]
                + generate_c.FIXED_FUNCTIONS)
    if len(declared) != len(set(declared)) or sorted(declared) != sorted(expected):
        problems.append("kivrel_c.h declares " + ", ".join(sorted(set(declared) - set(expected)))
                        + " beyond the table; lacks " + ", ".join(sorted(set(expected) - set(declared))))
    for p in problems:
        print(p, file=sys.stderr)
    if not problems:
        print(f"{len(table.operations)} operations and {len(table.runtime)} runtime calls "
              "agree with the headers")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
