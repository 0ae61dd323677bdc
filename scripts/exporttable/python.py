"""The Python door: the package's signatures (python/velk/_signatures.py),
the extension's bindings of the routines over arrays
(python/src/routine_bindings.inc) and the table of the exports that the
package's tests call through ctypes (python/tests/export_rows.py)."""
from .templates import lines

# Arguments the package's functions and the C++ interface do not take: never
# read, without influence, written, or the element count of the arrays.
DROPPED_TYPES = ("x", "od", "oz", "oC", "desc")
KIND = {"d": "d", "i": "i", "z": "z", "dN": "a", "vf": "f", "vi": "i"}


def python_routines(rows):
    """The routines that the package gives a function: all but those of the
    Constants record, which the model replaces there."""
    return [r for r in rows if r.routine and not any(p.type in ("C", "oC") for p in r.params)]


def python_args(r):
    """[(name, kind, unit, table)] as the package's function takes them."""
    args = []
    for p in r.params:
        if p.type in DROPPED_TYPES or p.inert or p.count:
            continue
        if p.type == "d2":
            args += [(p.name + "1", "d", p.unit, 0), (p.name + "2", "d", p.unit, 0)]
        else:
            args.append((p.name, KIND[p.type], p.unit, p.table))
    return args


def outputs(r):
    return tuple(p.name for p in r.params if p.type == "od")


def call_params(r):
    """The export's parameters in order as the ctypes backend passes them:
    the table's type:name tokens, with :inert or :count after those so
    marked."""
    return " ".join(f"{p.type}:{p.name}" + (":inert" if p.inert else "") + (":count" if p.count else "")
                    for p in r.params)


def _py_tuple(items):
    return "(" + ", ".join(items) + ("," if len(items) == 1 else "") + ")"


def gen_signatures(rows):
    out = lines("signatures.py.head") + ["SIGNATURES = {"]
    for r in python_routines(rows):
        args = [f'Arg("{n}", "{k}", "{u}", {t})' for n, k, u, t in python_args(r)]
        outs = [f'"{o}"' for o in outputs(r)]
        out.append(f'    "{r.readable}": Signature(')
        out.append(f'        "{r.name}",')
        for k, a in enumerate(args):
            lead = "        (" if k == 0 else "         "
            tail = ")," if k == len(args) - 1 else ","
            if len(args) == 1:
                tail = ",),"
            out.append(lead + a + tail)
        out.append(f'        "{r.result}", {_py_tuple(outs)},')
        out.append(f'        "{call_params(r)}"),')
    out.append("}")
    return "\n".join(out) + "\n"


C_ARG = {"d": ("D", "double"), "i": ("I", "std::int32_t"), "z": ("Z", "std::complex<double>")}
C_MAP = {"double": "map<double>", "single": "map<float>", "complex": "map<std::complex<double>>"}


def bound(r):
    """Whether the routine's binding is generated: scalar arguments, and a
    value or two out arguments as its result."""
    args = python_args(r)
    if not args or any(k not in C_ARG for _, k, _, _ in args):
        return False
    return r.result in C_MAP or (r.result == "none" and len(outputs(r)) == 2)


def gen_bindings(rows):
    out = lines("bindings.inc.head")
    for r in python_routines(rows):
        if not bound(r):
            continue
        args = python_args(r)
        arrays = ", ".join(f"const {C_ARG[k][0]} &{n}" for n, k, _, _ in args)
        scalars = ", ".join(f"{C_ARG[k][1]} {n}" for n, k, _, _ in args)
        names = ", ".join(n for n, _, _, _ in args)
        call = f"velk::{r.readable}({names})"
        if r.result == "none":
            kernel, body = "map2", f"return pair({call});"
        else:
            kernel, body = C_MAP[r.result], f"return {call};"
        out.append(f'm.def("{r.readable}", []({arrays}) {{')
        out.append(f"    return {kernel}([]({scalars}) {{ {body} }},")
        out.append(f"        {names});")
        out.append("});")
    return "\n".join(out) + "\n"


def gen_export_rows(rows):
    out = lines("export_rows.py.head") + ["EXPORTS = ["]
    for r in rows:
        args = [f'Arg("{p.type}", "{p.name}", "{p.unit}", {p.table}, {p.inert})' for p in r.params]
        out.append(f'    Export("{r.readable}", "{r.name}", "{r.kind}", "{r.result}", '
                   f"{_py_tuple(args)}),")
    out.append("]")
    return "\n".join(out) + "\n"
