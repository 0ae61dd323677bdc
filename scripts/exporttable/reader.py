"""The reader of the export table: src/frame/export_table.inc parsed into
rows and checked (see the head of that file for its columns), so that every
emitter works from one checked list and a malformed table stops the build
with the line at fault."""
import os
import re
from dataclasses import dataclass, field

# The definition check (check_definitions): each row's file defines a
# function or datum under the row's readable name.  On for the build and
# every other reader of the table; load(definitions=False) skips it.
CHECK_DEFINITIONS = True

ROW = re.compile(r'^VELK_EXPORT\((\d+), ([A-Za-z0-9_]+), ([a-z]+), ([a-z]+), "([^"]*)", '
                 r'([A-Za-z0-9_]+), "([^"]+)"\)\s*$')
FILE = re.compile(r"^[A-Za-z0-9_]+(/[A-Za-z0-9_][A-Za-z0-9_.-]*)+$")
READABLE = re.compile(r"^[a-z][a-z0-9]*(_[a-z0-9]+)*$")
KINDS = ("routine", "data", "rodata")
RESULTS = ("double", "single", "complex", "none", "csingle", "data")
TYPES = ("d", "i", "z", "d2", "dN", "x", "od", "oz", "C", "oC", "desc", "vf", "vi")
ATTRS = re.compile(r"^(table=[1-9][0-9]*|inert|count)$")


@dataclass
class Param:
    type: str
    name: str
    unit: str
    table: int = 0       # a mode number: the size of the table it indexes
    inert: bool = False  # read, but without influence on the results
    count: bool = False  # the element count of the dN arrays


@dataclass
class Row:
    ordinal: int
    name: str
    kind: str
    result: str
    spec: str
    readable: str
    file: str            # the file that holds the arithmetic, from the top of the tree
    params: list = field(default_factory=list)

    @property
    def routine(self):
        return self.kind == "routine"


def parse_param(tok, where):
    parts = tok.split(":")
    if len(parts) < 3 or parts[0] not in TYPES or not re.match(r"^[a-z][a-z0-9]*$", parts[1]):
        raise ValueError(f"{where}: unreadable argument {tok!r}")
    p = Param(parts[0], parts[1], parts[2])
    for attr in parts[3:]:
        if not ATTRS.match(attr):
            raise ValueError(f"{where}: unknown attribute {attr!r} of {tok!r}")
        if attr.startswith("table="):
            p.table = int(attr[6:])
        elif attr == "inert":
            p.inert = True
        else:
            p.count = True
    if (p.table or p.count) and p.type != "i":
        raise ValueError(f"{where}: {tok!r}: only an int32 indexes a table or counts")
    return p


def source_dir_of(path):
    """The top of the tree that holds the table (it lives in src/frame)."""
    return os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(path))))


def load(path, source_dir=None, definitions=None):
    """The rows of the export table, checked.  The files of the rows are
    looked up under source_dir (by default the tree that holds the table);
    definitions (by default CHECK_DEFINITIONS) adds the definition check."""
    source_dir = source_dir_of(path) if source_dir is None else source_dir
    rows = []
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            if not line.startswith("VELK_EXPORT("):
                continue
            m = ROW.match(line)
            where = f"{path}:{lineno}"
            if not m:
                raise ValueError(f"{where}: unreadable row (each row on one line)")
            row = Row(int(m.group(1)), m.group(2), m.group(3), m.group(4), m.group(5), m.group(6),
                      m.group(7))
            if not FILE.match(row.file) or ".." in row.file.split("/"):
                raise ValueError(f"{where}: {row.file!r} is not a path from the top of the tree")
            if not os.path.isfile(os.path.join(source_dir, row.file)):
                raise ValueError(f"{where}: {row.name}: no file {row.file}")
            if not READABLE.match(row.readable):
                raise ValueError(f"{where}: readable name {row.readable!r} is not snake case")
            if row.kind not in KINDS or row.result not in RESULTS:
                raise ValueError(f"{where}: bad kind or result")
            if row.routine:
                row.params = [parse_param(t, where) for t in row.spec.split()]
                if (row.result == "data") or (row.result == "csingle") != all(
                        p.type in ("vf", "vi") for p in row.params):
                    raise ValueError(f"{where}: result and by-value arguments disagree")
                if any(p.type == "dN" for p in row.params) != any(p.count for p in row.params):
                    raise ValueError(f"{where}: a dN array needs one count argument")
            elif row.result != "data":
                raise ValueError(f"{where}: a data row has result 'data'")
            rows.append(row)
    if [r.ordinal for r in rows] != list(range(1, len(rows) + 1)):
        raise ValueError(f"{path}: ordinals are not 1..N in order")
    readable = [r.readable for r in rows]
    twice = sorted({n for n in readable if readable.count(n) > 1})
    if twice:
        raise ValueError(f"{path}: readable names used twice: {', '.join(twice)}")
    names = [r.name for r in rows]
    if names != sorted(names, key=lambda s: s.encode()):
        raise ValueError(f"{path}: names are not in ascending byte order")
    if CHECK_DEFINITIONS if definitions is None else definitions:
        check_definitions(rows, source_dir, path)
    return rows


def _without_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


# A type (or storage class, qualifiers, a namespace qualification) then the
# name: a function with its body, or a datum with its initialiser.
_TYPE = r"^[ \t]*(?:[A-Za-z_][\w:<>,]*[ \t*&]+)+(?:[A-Za-z_]\w*::)*"


def defines(text, name):
    """Whether the C or C++ source text defines a function or a datum name."""
    code = _without_comments(text)
    function = re.compile(_TYPE + re.escape(name) + r"\s*\([^;{}]*\)[^;{}()]*\{", re.M)
    datum = re.compile(_TYPE + re.escape(name) + r"\s*(?:\[[^\]]*\]\s*)?(?:=|\{)", re.M)
    return bool(function.search(code) or datum.search(code))


def defined_name(r):
    """The name under which the row's file defines it: the readable name of a
    routine of the C++ interface; the export name of the exported data and of
    the Constants record's routine, which exist in C alone (the hosts know
    them by their readable names)."""
    if not r.routine or any(p.type in ("C", "oC") for p in r.params):
        return r.name
    return r.readable


def check_definitions(rows, source_dir, path="export table"):
    """Each row's file defines it under the name of defined_name, so that the
    table is one hop from the arithmetic."""
    missing = []
    texts = {}
    for r in rows:
        if r.file not in texts:
            with open(os.path.join(source_dir, r.file), encoding="utf-8") as f:
                texts[r.file] = f.read()
        if not defines(texts[r.file], defined_name(r)):
            missing.append(f"{r.name}: {r.file} defines no {defined_name(r)}")
    if missing:
        raise ValueError(f"{path}: a readable name not defined in its file:\n  " + "\n  ".join(missing))
