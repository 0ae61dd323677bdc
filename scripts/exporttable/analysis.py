"""The analysis library's door: src/analysis/c_exports.txt (ordinal and name
of each export) read with the prototypes that include/velk/velk_analysis.h
declares for those names, and what is written from them: the .def file of
its DLLs and the version script of its shared object, the .def files of the
32-bit stdcall DLL (the link's and its callers'), the VBA Declare statements
and the LabVIEW table of the analysis functions.

A row of the table without a prototype in the header, or a parameter type
that the hosts cannot pass, stops the generation with the name at fault."""
import os
import re
from dataclasses import dataclass

from .build import def_file
from .templates import lines

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TABLE = os.path.join("src", "analysis", "c_exports.txt")
HEADER = os.path.join("include", "velk", "velk_analysis.h")
HEAD = ("Generated from src/analysis/c_exports.txt and include/velk/velk_analysis.h "
        "by scripts/exportgen.py; do not edit.")

PROTOTYPE = re.compile(r"VELK_ANALYSIS_API\s+([A-Za-z0-9_ ]+?)\s+VELK_ANALYSIS_CALL\s+"
                       r"([A-Za-z0-9_]+)\s*\(([^)]*)\)\s*;")
ROW = re.compile(r"^([0-9]+) ([A-Za-z_][A-Za-z0-9_]*)\s*$")

# The C types the interface uses, and their size on the 32-bit stack.
STACK_BYTES = {"const char *": 4, "char *": 4, "int32_t": 4, "int32_t *": 4, "double": 8,
               "double *": 4}
RESULTS = ("int32_t",)


@dataclass
class CParam:
    ctype: str
    name: str


@dataclass
class AnalysisRow:
    ordinal: int
    name: str
    result: str
    params: list
    routine: bool = True  # for build.def_file

    def stack_bytes(self):
        return sum(STACK_BYTES[p.ctype] for p in self.params)


def _param(text, where):
    m = re.match(r"^(.*?)\s*([A-Za-z_][A-Za-z0-9_]*)$", text.strip())
    if m is None:
        raise ValueError(f"{where}: cannot read the parameter '{text.strip()}'")
    ctype = re.sub(r"\s*\*", " *", m.group(1).strip())
    if ctype not in STACK_BYTES:
        raise ValueError(f"{where}: parameter {m.group(2)} has type '{ctype}', which the hosts' "
                         "declarations do not know (scripts/exporttable/analysis.py)")
    return CParam(ctype, m.group(2))


def load(source_dir=SOURCE_DIR, table=None, header=None):
    """The rows of the table, in its order, with their prototypes."""
    table = table or os.path.join(source_dir, TABLE)
    header = header or os.path.join(source_dir, HEADER)
    with open(header, encoding="utf-8") as f:
        text = re.sub(r"/\*.*?\*/", " ", f.read(), flags=re.S)
    prototypes = {m.group(2): m for m in PROTOTYPE.finditer(text)}
    rows, seen = [], set()
    with open(table, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            m = ROW.match(line)
            if m is None:
                raise ValueError(f"{table}:{number}: not 'ORDINAL NAME': {line.rstrip()}")
            ordinal, name = int(m.group(1)), m.group(2)
            if ordinal in seen:
                raise ValueError(f"{table}:{number}: ordinal {ordinal} given twice")
            seen.add(ordinal)
            p = prototypes.get(name)
            if p is None:
                raise ValueError(f"{table}:{number}: {name} has no VELK_ANALYSIS_API prototype in {header}")
            result = p.group(1).strip()
            if result not in RESULTS:
                raise ValueError(f"{name}: result type '{result}' (the hosts take int32_t)")
            params = [_param(t, name) for t in p.group(3).split(",") if t.strip() not in ("", "void")]
            rows.append(AnalysisRow(ordinal, name, result, params))
    return rows


def gen_stdcall_def(rows, dll):
    """The link's .def file: each undecorated name exported from the stdcall
    symbol (name@bytes) that the compiler gives the function."""
    return def_file(rows, dll, lambda r: f"{r.name} = {r.name}@{r.stack_bytes()}", HEAD)


def gen_stdcall_implib_def(rows, dll):
    """The .def file the callers link with: decorated names, imported with
    dlltool --kill-at under the undecorated names the DLL exports."""
    return def_file(rows, dll, lambda r: f"{r.name}@{r.stack_bytes()}", HEAD)


# ---- Excel: the Declare statements (hosts/excel/velk.bas) ----------------
VBA_DLL64, VBA_DLL32 = "velk_analysis_64bit.dll", "velk_analysis_32bit_stdcall.dll"
# Strings travel as NUL-terminated UTF-8 in Byte arrays (pass the first
# element), so that no text goes through the ANSI code page.
VBA_PARAM = {"const char *": ("ByRef", "Byte"), "char *": ("ByRef", "Byte"),
             "int32_t": ("ByVal", "Long"), "int32_t *": ("ByRef", "Long"),
             "double": ("ByVal", "Double"), "double *": ("ByRef", "Double")}
VBA_RESULT = {"int32_t": "Long"}
# Parameter names that are VBA keywords.
VBA_KEYWORDS = {"input": "inputText", "output": "outputText"}


def vba_declares(rows, ptrsafe):
    dll = VBA_DLL64 if ptrsafe else VBA_DLL32
    safe = "PtrSafe " if ptrsafe else ""
    out = ["    ' The analysis library (velk_analysis.h): text arguments are Byte arrays of",
           "    ' NUL-terminated UTF-8, passed by their first element."]
    for r in rows:
        out.append("    ' " + r.name + "(" + ", ".join(p.name for p in r.params) + ")")
        params = ", ".join(f"{VBA_PARAM[p.ctype][0]} {VBA_KEYWORDS.get(p.name, p.name)} As "
                           f"{VBA_PARAM[p.ctype][1]}" for p in r.params)
        out.append(f'    Public Declare {safe}Function {r.name} Lib "{dll}" ({params}) '
                   f"As {VBA_RESULT[r.result]}")
    return out


def worksheet_names(rows):
    """The worksheet functions an analysis export may have: VELK_ and its name
    after velk_analysis_ in capitals, and that with _VALUE (one value of the
    report by its path)."""
    names = set()
    for r in rows:
        base = "VELK_" + r.name.removeprefix("velk_analysis_").upper()
        names |= {base, base + "_VALUE"}
    return names


# ---- LabVIEW: the Call Library Function Node (hosts/labview/README.md) ----
LV_PARAM = {"const char *": ("String", "C String Pointer", "input"),
            "char *": ("String", "C String Pointer", "output; Minimum size: {size}"),
            "int32_t": ("Numeric", "Signed 32-bit Integer", "Value"),
            "int32_t *": ("Numeric", "Signed 32-bit Integer", "Pointer to Value (written)"),
            "double": ("Numeric", "8-byte Double", "Value"),
            "double *": ("Numeric", "8-byte Double", "Pointer to Value (written)")}
LV_RESULT = {"int32_t": "Numeric, Signed 32-bit Integer (the status)"}


def labview_section(rows):
    out = lines("labview_analysis.md") + [""]
    for r in rows:
        out += [f"## {r.name} (ordinal {r.ordinal})", "",
                "| Parameter | Type | Data type / format | Pass |", "|---|---|---|---|",
                f"| return type | {LV_RESULT[r.result]} | | |"]
        for k, p in enumerate(r.params):
            kind, fmt, how = LV_PARAM[p.ctype]
            if p.ctype == "char *":
                after = r.params[k + 1] if k + 1 < len(r.params) else None
                if after is None or after.ctype != "int32_t":
                    raise ValueError(f"{r.name}: output string {p.name} is not followed by its size")
                how = how.format(size=after.name)
            out.append(f"| {p.name} | {kind} | {fmt} | {how} |")
        out.append("")
    return out
