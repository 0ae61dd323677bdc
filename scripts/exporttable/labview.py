"""The LabVIEW door: hosts/labview/README.md, the table of every routine's
parameters as the Call Library Function Node takes them, and of every export
of the analysis library (analysis.labview_section)."""
from . import analysis
from .templates import lines

LV_PARAM = {
    "d": ("Numeric", "8-byte Double", "Pointer to Value"),
    "x": ("Numeric", "8-byte Double", "Pointer to Value (never read)"),
    "od": ("Numeric", "8-byte Double", "Pointer to Value (written)"),
    "i": ("Numeric", "Signed 32-bit Integer", "Pointer to Value"),
    "d2": ("Array", "8-byte Double, 1 dimension, 2 elements", "Array Data Pointer"),
    "dN": ("Array", "8-byte Double, 1 dimension, nduct elements", "Array Data Pointer"),
    "z": ("Numeric", "Complex 8-byte Double", "Pointer to Value"),
    "oz": ("Numeric", "Complex 8-byte Double", "Pointer to Value (written; the result)"),
    "C": ("Numeric", "8-byte Double (the record's one field rgas)", "Pointer to Value"),
    "oC": ("Numeric", "8-byte Double (the record's one field rgas)",
           "Pointer to Value (written)"),
    "desc": ("Adapt to Type", "cluster of: address (unsigned pointer-sized integer), I32 "
             "offset, U32 elem_len, I32 version, I8 rank, I8 type, I16 attribute, I32 span, "
             "I32 stride, I32 lbound, I32 ubound", "Handles by Value (a pointer to the cluster)"),
    "vf": ("Numeric", "4-byte Single", "Value"),
    "vi": ("Numeric", "Signed 32-bit Integer", "Value"),
}
LV_RESULT = {"double": "Numeric, 8-byte Double", "single": "Numeric, 4-byte Single",
             "complex": "Numeric, Unsigned Pointer-sized Integer (the address of the first "
                        "argument, which holds the result)",
             "none": "Void",
             "csingle": "Numeric, Unsigned 64-bit Integer (low 4 bytes the real part, high 4 "
                        "bytes the imaginary part, as single-precision bit patterns)"}


def gen_labview(rows, analysis_rows):
    out = lines("labview.md.head") + [""]
    for r in rows:
        if not r.routine:
            continue
        out.append(f"## {r.name} (ordinal {r.ordinal}): {r.readable}")
        out.append("")
        out.append("| Parameter | Type | Data type / format | Pass |")
        out.append("|---|---|---|---|")
        out.append(f"| return type | {LV_RESULT[r.result]} | | |")
        for p in r.params:
            kind, fmt, how = LV_PARAM[p.type]
            unit = f" [{p.unit}]" if p.unit not in ("-", "any") else ""
            note = ""
            if p.table:
                note = f"; mode number 1..{p.table} (NaN results outside)"
            if p.count:
                note = "; number of elements of the arrays"
            out.append(f"| {p.name}{unit} | {kind} | {fmt} | {how}{note} |")
        out.append("")
        if any(p.type == "desc" for p in r.params):
            out += lines("labview_desc.md") + [""]
    names = ", ".join(f"`{r.name}`" for r in rows if not r.routine)
    out += lines("labview_data.md", names=names) + [""]
    out += analysis.labview_section(analysis_rows)
    return "\n".join(out)
