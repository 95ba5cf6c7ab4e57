"""Reader of the operation table (api/operations.json).

Every generator and check of the project that needs the list of operations
imports this module instead of parsing the headers or typing the list again:

    import optable
    table = optable.load()                  # validated
    for op in table.operations:
        op.id, op.c_name, op.family, op.summary
        for p in op.params: p.name, p.type, p.role, p.range, p.default
        optable.evaluate(p.count, {"fw": 3, "fh": 5})   # buffer entries read

The table states each fact once; the prose of an operation is the comment
above its declaration in include/kivrel/*.h, read from there (`summary`).
api/README.md describes the format.
"""
from __future__ import annotations

import ast
import json
import pathlib
import re
from dataclasses import dataclass, field
from typing import Any, Dict, List, Optional, Tuple

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "api" / "operations.json"
INCLUDE = ROOT / "include" / "kivrel"

# Parameter roles and the C++ types each admits.
ROLE_TYPES = {
    "image": {"Bitmap&"},
    "value": {"int16_t", "int32_t", "uint32_t", "uint8_t", "float", "Color"},
    "out": {"float&", "int32_t&"},
    "in-out": {"int32_t*"},
    "buffer": {"const uint8_t*", "const float*", "float*"},
    "progress": {"const FuncProgress&"},
    "old-callback": {"ProgressFunction&"},
}
RETURN_TYPES = {"int32_t", "uint8_t", "float", "Rectangle"}
RETURN_KINDS = {"status", "count", "byte", "value", "rectangle", "colour"}
OWNERS = {"ClassBitmapFunctions1", "ClassTarrowFunctions1", "free"}
BUFFER_ELEMENTS = {"const uint8_t*": "uint8", "const float*": "float", "float*": "float"}
RANGE_KEYS = {"min", "max", "odd", "nonzero"}
# What a value given as "auto" is measured from the seed pixel (x, y) of the
# input image: the wand brightness, a channel byte, the hue byte.
AUTO_MEASURES = {"brightness", "red", "green", "blue", "hue"}

# C types of the C interface (include/kivrel/kivrel_c.h).
C_VALUE_TYPES = {"int16_t": "int16_t", "int32_t": "int32_t", "uint32_t": "uint32_t",
                 "uint8_t": "uint8_t", "float": "float", "Color": "uint32_t"}
C_RETURN_TYPES = {"int32_t": "int32_t", "uint8_t": "uint8_t", "float": "float",
                  "Rectangle": "kivrel_rectangle"}


class TableError(ValueError):
    """The table is malformed or disagrees with itself."""


@dataclass
class Param:
    name: str
    type: str
    role: str
    meaning: str = ""
    default: Optional[str] = None
    range: Dict[str, Any] = field(default_factory=dict)
    element: Optional[str] = None    # buffers: "uint8" or "float"
    count: Optional[str] = None      # buffers: entries read, an expression of other parameters
    access: Optional[str] = None     # buffers: "read" or "read-write"
    nullable: bool = False           # a null pointer has a meaning of its own
    tool: Dict[str, Any] = field(default_factory=dict)
    auto: Optional[str] = None       # values: what of the seed pixel "auto" takes (AUTO_MEASURES)

    def c_params(self) -> List[Tuple[str, str]]:
        """(C type, C name) of the parameter in the C interface."""
        if self.role == "image":
            return [("kivrel_bitmap*", self.name)]
        if self.role == "value":
            return [(C_VALUE_TYPES[self.type], self.name)]
        if self.role == "out":
            return [(self.type[:-1] + "*", self.name)]
        if self.role == "in-out":
            return [(self.type, self.name)]
        if self.role == "buffer":
            return [(self.type, self.name), ("size_t", self.name + "_count")]
        # Both callback forms take the same C callback and its user pointer.
        return [("kivrel_progress", self.name), ("void*", self.name + "_user")]

    def in_range(self, value: float) -> bool:
        """Whether a value lies in the documented range (no range: any value)."""
        r = self.range
        if "min" in r and value < r["min"]:
            return False
        if "max" in r and value > r["max"]:
            return False
        if r.get("odd") and value % 2 == 0:
            return False
        if r.get("nonzero") and value == 0:
            return False
        return True

    def range_text(self) -> str:
        """"odd, 1..255", "not 0", ... ; empty without a range."""
        parts = []
        r = self.range
        if r.get("odd"):
            parts.append("odd")
        if "min" in r or "max" in r:
            parts.append(f"{_num(r.get('min', '-inf'))}..{_num(r.get('max', 'inf'))}")
        if r.get("nonzero"):
            parts.append("not 0")
        return ", ".join(parts)


def _num(v: Any) -> str:
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return str(v)


@dataclass
class Operation:
    name: str
    overload: int
    family: str
    owner: str
    declared_in: str     # the class (or "kivrel" namespace) of the declaration
    header: str          # include/kivrel/<header>
    returns: Dict[str, str]
    params: List[Param]
    writes: Optional[str] = None   # the image parameter the operation writes (None: none)
    input: Optional[str] = None    # the image parameter that takes the main picture
    gallery: List[Dict[str, str]] = field(default_factory=list)
    tool: Dict[str, Any] = field(default_factory=dict)
    # Neighbourhood filters: {"window": [parameters giving the window size],
    # "area": [left, top, width, height parameters] (in place) or absent}; the
    # bindings' whole-picture mode pads by the window and crops.
    edges: Dict[str, Any] = field(default_factory=dict)
    summary: str = ""             # the header comment (filled by load())

    @property
    def id(self) -> str:
        """The tool's name: NAME, NAME:2 for a later overload; Class.NAME for ClassTarrowFunctions1."""
        base = self.tool_name
        return base if self.overload == 1 else f"{base}:{self.overload}"

    @property
    def tool_name(self) -> str:
        return f"{self.owner}.{self.name}" if self.owner == "ClassTarrowFunctions1" else self.name

    @property
    def c_name(self) -> str:
        base = (f"kivrel_{self.owner}_{self.name}" if self.owner == "ClassTarrowFunctions1"
                else f"kivrel_{self.name}")
        return base if self.overload == 1 else f"{base}_{self.overload}"

    @property
    def c_result_type(self) -> str:
        return C_RETURN_TYPES[self.returns["type"]]

    def c_params(self) -> List[Tuple[str, str]]:
        """(C type, name) of every parameter of the C function, `result` last."""
        out = [cp for p in self.params for cp in p.c_params()]
        out.append((self.c_result_type + "*", "result"))
        return out

    def cpp_signature(self) -> str:
        return f"{self.returns['type']} {self.name}({', '.join(p.type + ' ' + p.name for p in self.params)})"

    def param(self, name: str) -> Param:
        for p in self.params:
            if p.name == name:
                return p
        raise KeyError(f"{self.id} has no parameter {name}")

    def images(self) -> List[Param]:
        return [p for p in self.params if p.role == "image"]

    def buffers(self) -> List[Param]:
        return [p for p in self.params if p.role == "buffer"]


@dataclass
class Runtime:
    name: str
    c_name: str
    header: str
    returns: str
    params: List[Tuple[str, str]]   # (C++ type, name)
    summary: str = ""


@dataclass
class Table:
    families: List[Dict[str, str]]
    operations: List[Operation]
    runtime: List[Runtime]

    def find(self, ident: str) -> Operation:
        """By the tool's id (NAME, NAME:2)."""
        for op in self.operations:
            if op.id == ident:
                return op
        raise KeyError(ident)

    def by_c_name(self) -> Dict[str, Operation]:
        return {op.c_name: op for op in self.operations}


# ---- buffer-count expressions ---------------------------------------------------------------

# The expression language of `count`: integers, parameter names, + - * and
# parentheses, pos(x) = max(x, 0), min(a, b), max(a, b).
_FUNCS = {"pos": 1, "min": 2, "max": 2}


def _check_expr(node: ast.AST, names: set) -> None:
    if isinstance(node, ast.Expression):
        _check_expr(node.body, names)
    elif isinstance(node, ast.BinOp) and isinstance(node.op, (ast.Add, ast.Sub, ast.Mult)):
        _check_expr(node.left, names)
        _check_expr(node.right, names)
    elif isinstance(node, ast.Constant) and isinstance(node.value, int) and not isinstance(node.value, bool):
        pass
    elif isinstance(node, ast.Name):
        if node.id not in names:
            raise TableError(f"count refers to no parameter {node.id}")
    elif isinstance(node, ast.Call) and isinstance(node.func, ast.Name) and node.func.id in _FUNCS:
        if len(node.args) != _FUNCS[node.func.id] or node.keywords:
            raise TableError(f"{node.func.id} takes {_FUNCS[node.func.id]} argument(s)")
        for a in node.args:
            _check_expr(a, names)
    else:
        raise TableError(f"count: unsupported element {ast.dump(node)}")


def parse_count(expr: str, names) -> ast.Expression:
    """Parses and checks a count expression against the parameter names."""
    try:
        tree = ast.parse(expr, mode="eval")
    except SyntaxError as e:
        raise TableError(f"count '{expr}': {e}") from None
    _check_expr(tree, set(names))
    return tree


def evaluate(expr: str, values: Dict[str, int]) -> int:
    """The number of entries a buffer must hold, for the given argument values
    (exact integers, no overflow)."""
    tree = parse_count(expr, values.keys())

    def ev(n: ast.AST) -> int:
        if isinstance(n, ast.Expression):
            return ev(n.body)
        if isinstance(n, ast.BinOp):
            a, b = ev(n.left), ev(n.right)
            return a + b if isinstance(n.op, ast.Add) else a - b if isinstance(n.op, ast.Sub) else a * b
        if isinstance(n, ast.Constant):
            return n.value
        if isinstance(n, ast.Name):
            return int(values[n.id])
        args = [ev(a) for a in n.args]
        return max(args[0], 0) if n.func.id == "pos" else min(args) if n.func.id == "min" else max(args)

    return ev(tree)


def count_to_c(expr: str, convert) -> str:
    """A count expression in C++ with the helpers of src/capi (saturating
    64-bit arithmetic): convert(name) gives the C++ text of a parameter."""
    tree = parse_count(expr, _names_in(expr))

    def emit(n: ast.AST) -> str:
        if isinstance(n, ast.Expression):
            return emit(n.body)
        if isinstance(n, ast.BinOp):
            fn = {ast.Add: "Add", ast.Sub: "Sub", ast.Mult: "Mul"}[type(n.op)]
            return f"{fn}({emit(n.left)}, {emit(n.right)})"
        if isinstance(n, ast.Constant):
            return f"Count{{{n.value}}}"
        if isinstance(n, ast.Name):
            return f"Count{{{convert(n.id)}}}"
        fn = {"pos": "Pos", "min": "Min", "max": "Max"}[n.func.id]
        return f"{fn}({', '.join(emit(a) for a in n.args)})"

    return emit(tree)


def _names_in(expr: str) -> set:
    return {n.id for n in ast.walk(ast.parse(expr, mode="eval")) if isinstance(n, ast.Name)} - set(_FUNCS)


# ---- the headers ----------------------------------------------------------------------------

@dataclass
class Declaration:
    header: str
    cls: Optional[str]      # None: a namespace-level function
    ret: str
    name: str
    params: List[Tuple[str, str]]   # (type, name)
    comment: List[str]              # the comment block above (shared by a group)
    exported: bool                  # a KIVREL_API free function


def _split_param(text: str) -> Tuple[str, str]:
    m = re.match(r"(.*?)\s*\b(\w+)$", text.strip())
    if not m:
        raise TableError(f"cannot read parameter '{text}'")
    t = re.sub(r"\s+", " ", m.group(1)).replace(" &", "&").replace(" *", "*")
    return t, m.group(2)


def parse_header(header: str) -> List[Declaration]:
    """Every function declared in include/kivrel/<header>, in a class or at
    namespace level, with the comment block above it. A declaration directly
    below another one without a comment of its own shares that comment."""
    decls: List[Declaration] = []
    cls, comment, decl, group = None, [], None, []
    depth_class = False
    for raw in (INCLUDE / header).read_text().splitlines():
        line = raw.strip()
        m = re.match(r"class\s+(?:KIVREL_API\s+)?(\w+)[^;]*{$", line)
        if m or re.match(r"class\s+(?:KIVREL_API\s+)?(\w+)\s*:", line) and not line.endswith(";"):
            cls = (m or re.match(r"class\s+(?:KIVREL_API\s+)?(\w+)", line)).group(1)
            depth_class = True
            comment, group = [], []
            continue
        if line.startswith("};"):
            cls, comment, group, depth_class = None, [], [], False
            continue
        if decl is not None:
            decl += " " + line
        elif line.startswith("//"):
            comment.append(line[2:].strip())
            continue
        elif re.match(r"(KIVREL_API\s+)?(const\s+)?[\w:]+\**\s+\w+\(", line):
            decl = line
        else:
            comment, group = [], []
            continue
        if not decl.endswith(";"):
            continue
        text, decl = decl, None
        m = re.match(r"(KIVREL_API\s+)?((?:const\s+)?[\w:]+\**)\s+(\w+)\((.*)\)\s*;$", text)
        if not m or (cls is not None and not depth_class):
            comment = []
            continue
        params = [_split_param(p) for p in m.group(4).split(",") if p.strip()]
        group = comment or group
        decls.append(Declaration(header, cls, m.group(2), m.group(3), params, list(group),
                                 bool(m.group(1))))
        comment = []
    return decls


def core_headers() -> List[str]:
    """The headers of the core library: kivrel.h and every header it includes,
    directly or through another (not the C interface, not kivrel::io)."""
    seen: List[str] = []
    todo = ["kivrel.h"]
    while todo:
        h = todo.pop()
        if h in seen or not (INCLUDE / h).exists():
            continue
        seen.append(h)
        todo += re.findall(r"#include\s+<kivrel/(\w+\.h)>", (INCLUDE / h).read_text())
    return sorted(seen)


def header_operations(headers: Optional[List[str]] = None) -> List[Declaration]:
    """The public calls of the headers: every member function of the
    operation classes and of ClassTarrowFunctions1, and every exported free
    function (not the Bitmap and Color classes)."""
    if headers is None:
        headers = core_headers()
    out = []
    for h in headers:
        for d in parse_header(h):
            if d.cls is None and d.exported:
                out.append(d)
            elif d.cls is not None and (d.cls.endswith("Operations") or d.cls == "ClassTarrowFunctions1"):
                out.append(d)
    return out


def comment_text(lines: List[str]) -> str:
    """A comment block as prose: one paragraph per blank line or bullet."""
    paragraphs: List[str] = []
    for line in lines:
        if line.startswith("---"):
            continue
        if not line or line.startswith("- ") or not paragraphs:
            paragraphs.append(line)
        else:
            paragraphs[-1] += " " + line
    return "\n".join(p for p in paragraphs if p)


# ---- loading and validation -----------------------------------------------------------------

def _param(d: Dict[str, Any]) -> Param:
    known = {"name", "type", "role", "meaning", "default", "range", "element", "count", "access",
             "nullable", "tool", "auto"}
    extra = set(d) - known
    if extra:
        raise TableError(f"parameter {d.get('name')}: unknown keys {sorted(extra)}")
    return Param(name=d["name"], type=d["type"], role=d["role"], meaning=d.get("meaning", ""),
                 default=d.get("default"), range=dict(d.get("range", {})),
                 element=d.get("element"), count=d.get("count"), access=d.get("access"),
                 nullable=bool(d.get("nullable", False)), tool=dict(d.get("tool", {})),
                 auto=d.get("auto"))


def _operation(d: Dict[str, Any]) -> Operation:
    known = {"name", "overload", "family", "owner", "declared_in", "header", "returns", "params",
             "writes", "input", "gallery", "tool", "edges"}
    extra = set(d) - known
    if extra:
        raise TableError(f"operation {d.get('name')}: unknown keys {sorted(extra)}")
    return Operation(name=d["name"], overload=int(d["overload"]), family=d["family"],
                     owner=d["owner"], declared_in=d["declared_in"], header=d["header"],
                     returns=dict(d["returns"]), params=[_param(p) for p in d["params"]],
                     writes=d.get("writes"), input=d.get("input"),
                     gallery=[dict(g) for g in d.get("gallery", [])], tool=dict(d.get("tool", {})),
                     edges=dict(d.get("edges", {})))


def load(path: pathlib.Path = TABLE, with_summaries: bool = True) -> Table:
    """Reads and validates the table; summaries come from the header comments."""
    data = json.loads(pathlib.Path(path).read_text())
    if data.get("format") != 1:
        raise TableError("unknown table format")
    table = Table(families=data["families"],
                  operations=[_operation(o) for o in data["operations"]],
                  runtime=[Runtime(r["name"], r["c_name"], r["header"], r["returns"],
                                   [tuple(p) for p in r["params"]]) for r in data["runtime"]])
    validate(table)
    if with_summaries:
        attach_summaries(table)
    return table


def validate(table: Table) -> None:
    """Checks the table against itself (not against the headers: see check_headers)."""
    families = {f["name"] for f in table.families}
    seen = set()
    counts: Dict[str, int] = {}
    for op in table.operations:
        where = f"operation {op.id}"
        if op.id in seen:
            raise TableError(f"{where}: listed twice")
        seen.add(op.id)
        counts[op.tool_name] = counts.get(op.tool_name, 0) + 1
        if op.overload != counts[op.tool_name]:
            raise TableError(f"{where}: overloads must be numbered 1, 2, ... in table order")
        if op.family not in families:
            raise TableError(f"{where}: unknown family {op.family}")
        if op.owner not in OWNERS:
            raise TableError(f"{where}: unknown owner {op.owner}")
        if op.returns.get("type") not in RETURN_TYPES or op.returns.get("kind") not in RETURN_KINDS:
            raise TableError(f"{where}: bad return {op.returns}")
        names = [p.name for p in op.params]
        if len(set(names)) != len(names) or "result" in names:
            raise TableError(f"{where}: parameter names must be distinct (and not 'result')")
        for p in op.params:
            pw = f"{where}, parameter {p.name}"
            if p.role not in ROLE_TYPES or p.type not in ROLE_TYPES[p.role]:
                raise TableError(f"{pw}: role {p.role} does not fit type {p.type}")
            if set(p.range) - RANGE_KEYS:
                raise TableError(f"{pw}: unknown range keys {sorted(set(p.range) - RANGE_KEYS)}")
            if p.range and p.role != "value":
                raise TableError(f"{pw}: only values have a range")
            if p.role == "buffer":
                if p.element != BUFFER_ELEMENTS[p.type] or not p.count:
                    raise TableError(f"{pw}: a buffer needs its element type and count")
                if p.access not in ("read", "read-write"):
                    raise TableError(f"{pw}: access must be read or read-write")
                if (p.access == "read") != p.type.startswith("const "):
                    raise TableError(f"{pw}: access {p.access} does not fit {p.type}")
                scalars = [q.name for q in op.params if q.role == "value" and q.type != "float"
                           and q.type != "Color"]
                parse_count(p.count, scalars)
            elif p.element or p.count or p.access:
                raise TableError(f"{pw}: element, count and access are for buffers")
            if p.default is not None and p.role == "value" and p.range:
                try:
                    v = float(p.default)
                except ValueError:
                    v = None
                if v is not None and not p.in_range(v):
                    raise TableError(f"{pw}: default {p.default} outside {p.range_text()}")
            if p.auto is not None and (p.auto not in AUTO_MEASURES or p.role != "value"
                                       or not {"x", "y"} <= set(names) or op.input is None):
                raise TableError(f"{pw}: auto {p.auto} needs a value, x, y and an input image")
        if op.edges:
            values = {p.name for p in op.params if p.role == "value"}
            window, area = op.edges.get("window", []), op.edges.get("area", [])
            if not window or not set(window) <= values or (area and (len(area) != 4 or
                                                               not set(area) <= values)):
                raise TableError(f"{where}: edges needs window (and area) value parameters")
            if op.writes is None or op.input is None:
                raise TableError(f"{where}: edges needs the image written and the input")
        images = {p.name for p in op.images()}
        for key in ("writes", "input"):
            v = getattr(op, key)
            if v is not None and v not in images:
                raise TableError(f"{where}: {key} {v} is no image parameter")
        for call in op.gallery:
            for k in call:
                if k not in names or op.param(k).role in ("out", "progress", "old-callback"):
                    raise TableError(f"{where}: gallery argument {k} is no input parameter")
    c_names = [op.c_name for op in table.operations] + [r.c_name for r in table.runtime]
    if len(set(c_names)) != len(c_names):
        raise TableError("two operations share a C name")


def attach_summaries(table: Table) -> None:
    """Gives every operation and runtime call its header comment; "As above"
    names the declaration it refers to."""
    decls: Dict[Tuple[Optional[str], str, Tuple[str, ...]], str] = {}
    for h in sorted({op.header for op in table.operations} | {r.header for r in table.runtime}):
        previous = None
        for d in parse_header(h):
            text = comment_text(d.comment)
            if text.startswith("As above") and previous is not None:
                text = f"As {previous.name}({', '.join(n for _, n in previous.params)})" + text[len("As above"):]
            decls[(d.cls, d.name, tuple(t for t, _ in d.params))] = text
            previous = d
    for op in table.operations:
        cls = None if op.owner == "free" else op.declared_in
        op.summary = decls.get((cls, op.name, tuple(p.type for p in op.params)), "")
    for r in table.runtime:
        r.summary = decls.get((None, r.name, tuple(t for t, _ in r.params)), "")


def check_headers(table: Table) -> List[str]:
    """Differences between the table and the public headers: every declared
    call must be in the table with the same parameter names and types and
    return type, and the table must list nothing else. Empty when they agree."""
    problems = []
    declared = header_operations()
    listed: Dict[Tuple[Optional[str], str, Tuple[str, ...]], Any] = {}
    for op in table.operations:
        cls = None if op.owner == "free" else op.declared_in
        key = (cls, op.name, tuple(p.type for p in op.params))
        listed[key] = op
    for r in table.runtime:
        listed[(None, r.name, tuple(t for t, _ in r.params))] = r
    found = set()
    for d in declared:
        key = (d.cls, d.name, tuple(t for t, _ in d.params))
        where = f"{d.header}: {d.cls + '::' if d.cls else ''}{d.name}({', '.join(t for t, _ in d.params)})"
        item = listed.get(key)
        if item is None:
            problems.append(f"{where} is not in the table")
            continue
        found.add(key)
        if isinstance(item, Operation):
            names = [p.name for p in item.params]
            if names != [n for _, n in d.params]:
                problems.append(f"{where}: parameter names {names} in the table")
            if item.returns["type"] != d.ret:
                problems.append(f"{where}: returns {d.ret}, the table says {item.returns['type']}")
            if item.header != d.header:
                problems.append(f"{where}: the table says header {item.header}")
        else:
            if [n for _, n in d.params] != [n for _, n in item.params] or item.returns != d.ret:
                problems.append(f"{where}: runtime entry differs")
    for key, item in listed.items():
        if key not in found:
            ident = item.id if isinstance(item, Operation) else item.name
            problems.append(f"{ident} is in the table but declared in no public header")
    # The class an operation of ClassBitmapFunctions1 is declared in must be one of its bases.
    bases = _bases("bitmap_functions.h", "ClassBitmapFunctions1")
    for op in table.operations:
        if op.owner == "ClassBitmapFunctions1" and op.declared_in not in bases:
            problems.append(f"{op.id}: {op.declared_in} is not a base of ClassBitmapFunctions1")
    return problems


def _bases(header: str, cls: str) -> set:
    text = (INCLUDE / header).read_text()
    m = re.search(r"class\s+KIVREL_API\s+" + cls + r"\s*:(.*?){", text, re.S)
    return set(re.findall(r"public\s+(\w+)", m.group(1))) if m else set()


# ---- writing ---------------------------------------------------------------------------------

def _one(v: Any) -> str:
    return json.dumps(v, ensure_ascii=False)


def format_json(data: Dict[str, Any]) -> str:
    """The table's canonical text: one line per family, runtime call and
    parameter, the head of each operation on one line. Tools that rewrite the
    table write it in this form, so that diffs stay small."""
    lines = ["{", f' "format": {_one(data["format"])},', ' "families": [']
    lines += [f"  {_one(f)}," for f in data["families"]]
    lines[-1] = lines[-1].rstrip(",")
    lines += [" ],", ' "runtime": [']
    lines += [f"  {_one(r)}," for r in data["runtime"]]
    lines[-1] = lines[-1].rstrip(",")
    lines += [" ],", ' "operations": [']
    for i, op in enumerate(data["operations"]):
        head = {k: v for k, v in op.items() if k not in ("params", "gallery", "tool")}
        lines.append("  {" + _one(head)[1:-1] + ",")
        lines.append('   "params": [')
        lines += [f"    {_one(p)}," for p in op["params"]]
        if op["params"]:
            lines[-1] = lines[-1].rstrip(",")
        tail = [k for k in ("gallery", "tool") if k in op]
        lines.append("   ]" + ("," if tail else ""))
        for j, k in enumerate(tail):
            lines.append(f'   "{k}": {_one(op[k])}' + ("," if j + 1 < len(tail) else ""))
        lines.append("  }" + ("," if i + 1 < len(data["operations"]) else ""))
    lines += [" ]", "}"]
    return "\n".join(lines) + "\n"
