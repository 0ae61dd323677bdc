"""The MATLAB/Octave door: hosts/matlab/names.h, the readable names of the
exports with what the gateway (velk_mex.c) needs to call each routine or read
each datum."""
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

