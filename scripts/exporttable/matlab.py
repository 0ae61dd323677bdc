"""The MATLAB/Octave door: hosts/matlab/names.h, the readable names of the
exports with what the gateway (velk_mex.c) needs to call each routine or read
each datum, and hosts/matlab/params.h, every routine's parameters parsed."""
import re

from .templates import lines


def data_count(r):
    """The number of doubles a datum holds: double, double[N], the one-field
    Constants record; 0 for what is not numbers (the type-bound table)."""
    m = re.match(r"^double(?:\[([1-9][0-9]*)\])?$", r.spec)
    if m:
        return int(m.group(1) or 1)
    return 1 if r.spec == "Constants" else 0


def gen_names_h(rows):
    out = lines("names.h.head")
    for r in rows:
        if r.routine:
            arity = "BYVAL" if r.result == "csingle" else str(len(r.params))
            out.append(f"VELK_NAME_ROUTINE({r.readable}, {r.name}, {r.result}, {arity})")
        else:
            out.append(f"VELK_NAME_DATA({r.readable}, {r.name}, {data_count(r)})")
    return "\n".join(out) + "\n"


MEX_TYPE = {"d": "P_D", "i": "P_I", "z": "P_Z", "d2": "P_D2", "dN": "P_DN", "x": "P_X",
            "od": "P_OD", "oz": "P_OZ", "C": "P_C", "oC": "P_OC", "desc": "P_DESC",
            "vf": "P_VF", "vi": "P_VI"}
OUT_TYPES = ("od", "oz", "oC", "desc")


def _flags(p):
    flags = []
    if p.type not in OUT_TYPES:
        flags.append("MEX_INPUT")
    if p.type == "x" or p.count:
        flags.append("MEX_OPTIONAL")
    if p.count:
        flags.append("MEX_COUNT")
    if p.unit in ("-", "1", "any"):
        flags.append("MEX_UNITLESS")
    return " | ".join(flags) or "0"


def _counts(r):
    """(inputs, optional, outputs) of a routine as the gateway calls it: d2
    takes two inputs; a descriptor gives three outputs."""
    inputs = sum(2 if p.type == "d2" else 1 for p in r.params if p.type not in OUT_TYPES)
    optional = sum(1 for p in r.params if p.type == "x" or p.count)
    outputs = (r.result != "none") + sum(
        3 if p.type == "desc" else 1 for p in r.params if p.type in ("od", "oC", "desc"))
    return inputs, optional, outputs


def gen_params_h(rows):
    out = lines("params.h.head")
    for r in rows:
        if not r.routine:
            continue
        out.append(f"static const mex_param params_{r.name}[] = {{")
        for p in r.params:
            out.append(f'    {{{MEX_TYPE[p.type]}, "{p.name}", "{p.unit}", {_flags(p)}}},')
        out.append("};")
    out.append("static const mex_routine mex_rows[] = {")
    for r in rows:
        if r.routine:
            inputs, optional, outputs = _counts(r)
            cplx = int(r.result in ("complex", "csingle"))
            out.append(f'    {{"{r.name}", "{r.spec}", {len(r.params)}, {inputs}, {optional}, '
                       f"{outputs}, {cplx}, params_{r.name}}},")
        else:
            out.append(f'    {{"{r.name}", "{r.spec}", 0, 0, 0, 1, 0, NULL}},')
    out.append("};")
    return "\n".join(out) + "\n"
