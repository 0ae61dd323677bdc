"""The Excel door: hosts/excel/velk.bas, the VBA module with a Declare
statement of every routine for 64-bit Office (velk_64bit.dll, PtrSafe) and
32-bit Office (velk_32bit_stdcall.dll) and of every export of the analysis
library (velk_analysis_64bit.dll, velk_analysis_32bit_stdcall.dll),
followed by the worksheet functions of hosts/excel/worksheet.bas.in, each
named VELK_ and a readable name in capitals, or after an analysis export."""
import re

from . import analysis
from .templates import lines

VBA_DLL64, VBA_DLL32 = "velk_64bit.dll", "velk_32bit_stdcall.dll"
VBA_PARAM = {"d": "Double", "x": "Double", "d2": "Double", "dN": "Double", "od": "Double",
             "i": "Long", "z": "VelkComplex", "oz": "VelkComplex", "C": "VelkConstants",
             "oC": "VelkConstants", "desc": "VelkDescriptor", "vf": "Single", "vi": "Long"}
VBA_RESULT64 = {"double": "Double", "single": "Single", "complex": "LongPtr", "csingle": "LongLong"}
VBA_RESULT32 = {"double": "Double", "single": "Single", "complex": "Long", "csingle": "Currency"}


def vba_name(r):
    """VBA names cannot begin with an underscore: module procedures lose their
    prefix and take velk_, and are declared with an Alias."""
    name = r.name
    if name.startswith("__velk_MOD___"):
        name = "velk_" + name[len("__velk_MOD___"):]
    elif name.startswith("__velk_MOD_"):
        name = "velk_" + name[len("__velk_MOD_"):]
    elif name.startswith("_"):
        name = name.lstrip("_")
    return name


def vba_declare(r, dll, results, ptrsafe):
    params = ", ".join(("ByVal " if p.type in ("vf", "vi") else "ByRef ")
                       + f"{p.name} As {VBA_PARAM[p.type]}" for p in r.params)
    name = vba_name(r)
    alias = f' Alias "{r.name}"' if name != r.name else ""
    safe = "PtrSafe " if ptrsafe else ""
    if r.result == "none":
        return f'    Public Declare {safe}Sub {name} Lib "{dll}"{alias} ({params})'
    return (f'    Public Declare {safe}Function {name} Lib "{dll}"{alias} ({params}) '
            f"As {results[r.result]}")


def vba_comment(r):
    def show(p):
        s = f"{p.name} [{p.unit}]" if p.unit not in ("-", "any") else p.name
        if p.type in ("od", "oz", "oC"):
            s += " (out)"
        if p.type == "x":
            s += " (never read)"
        if p.type == "dN":
            s += " (array: pass its first element)"
        if p.type == "d2":
            s += " (two elements: pass the first)"
        return s
    return "    ' " + r.name + "(" + ", ".join(show(p) for p in r.params) + ")"


# The UTF-8 conversions of the worksheet functions' text (kernel32).
VBA_SYSTEM64 = [
    "    ' Text to and from UTF-8 (kernel32)",
    '    Private Declare PtrSafe Function MultiByteToWideChar Lib "kernel32" (ByVal codePage As Long, '
    "ByVal flags As Long, ByVal source As LongPtr, ByVal sourceBytes As Long, ByVal target As LongPtr, "
    "ByVal targetChars As Long) As Long",
    '    Private Declare PtrSafe Function WideCharToMultiByte Lib "kernel32" (ByVal codePage As Long, '
    "ByVal flags As Long, ByVal source As LongPtr, ByVal sourceChars As Long, ByVal target As LongPtr, "
    "ByVal targetBytes As Long, ByVal defaultChar As LongPtr, ByVal usedDefault As LongPtr) As Long"]
VBA_SYSTEM32 = [line.replace("PtrSafe ", "").replace("LongPtr", "Long") for line in VBA_SYSTEM64]

WORKSHEET_FN = re.compile(r"^Public Function (VELK_[A-Z0-9_]+)\(", re.M)


def check_worksheet(rows, worksheet, analysis_rows=()):
    """Every worksheet function is VELK_ and the readable name of a routine in
    capitals, so that a cell and every other host use one name, or one of an
    analysis export's (analysis.worksheet_names)."""
    known = {"VELK_" + r.readable.upper() for r in rows if r.routine}
    known |= analysis.worksheet_names(analysis_rows)
    wrong = [f for f in WORKSHEET_FN.findall(worksheet) if f not in known]
    if wrong:
        raise ValueError("worksheet functions without a readable name in the export table: "
                         + ", ".join(wrong))


def gen_vba(rows, worksheet, analysis_rows):
    check_worksheet(rows, worksheet, analysis_rows)
    out = lines("velk.bas.head") + ["", "#If VBA7 And Win64 Then"]
    routines = [r for r in rows if r.routine]
    for r in routines:
        out.append(vba_comment(r))
        out.append(vba_declare(r, VBA_DLL64, VBA_RESULT64, True))
    out += analysis.vba_declares(analysis_rows, True) + VBA_SYSTEM64
    out.append("#Else")
    for r in routines:
        out.append(vba_comment(r))
        out.append(vba_declare(r, VBA_DLL32, VBA_RESULT32, False))
    out += analysis.vba_declares(analysis_rows, False) + VBA_SYSTEM32
    out.append("#End If")
    out.append("")
    out.append(worksheet.rstrip("\n"))
    return "\r\n".join(out) + "\r\n"
