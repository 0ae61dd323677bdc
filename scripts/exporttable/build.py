"""The link's door: the .def file of a DLL, the Linux version script, the
stdcall DLL's entries and .def files (32-bit Windows), and the tables that C
and C++ code read: the host programs' table (tests/callers/callpack.h) and the
rows of the dispatch table (src/frame/dispatch.hpp)."""
from .reader import TYPES
from .templates import HEAD, lines


def def_file(rows, dll, routine_entry, head=HEAD):
    """A module-definition file: routine_entry(r) names each routine's export;
    data rows are exported by name."""
    out = [f"; {head}", f"LIBRARY {dll}.dll", "EXPORTS"]
    for r in rows:
        out.append(f"  {routine_entry(r)} @{r.ordinal}" if r.routine
                   else f"  {r.name} @{r.ordinal} DATA")
    return "\n".join(out) + "\n"


def gen_def(rows, dll, head=HEAD):
    """The .def file of a C-convention DLL: names and ordinals."""
    return def_file(rows, dll, lambda r: r.name, head)


def gen_map(rows, head=HEAD):
    """A version script that exports the rows' names and nothing else."""
    out = [f"/* {head} */", "{", "  global:"]
    out += [f"    {r.name};" for r in rows]
    out += ["  local:", "    *;", "};"]
    return "\n".join(out) + "\n"


C_PARAM = {"d": "const double *", "x": "const double *", "d2": "const double *",
           "dN": "const double *", "i": "const int32_t *", "z": "const velk_complex *",
           "od": "double *", "oz": "velk_complex *", "C": "const Constants *",
           "oC": "Constants *", "desc": "const velk_descriptor *", "vf": "float ", "vi": "int32_t "}
C_RESULT = {"double": "double", "single": "float", "complex": "velk_complex *", "none": "void",
            "csingle": "uint64_t"}


def c_params(r):
    return ", ".join(f"{C_PARAM[p.type]}{p.name}" for p in r.params)


def stdcall_symbol(r):
    return f"velk_stdcall_{r.name}"


def stack_bytes(r):
    # Every argument is an address or a 4-byte value on 32-bit x86.
    return 4 * len(r.params)


def gen_stdcall_def(rows, dll):
    return def_file(rows, dll, lambda r: f"{r.name} = {stdcall_symbol(r)}@{stack_bytes(r)}")


def gen_stdcall_implib_def(rows, dll):
    # What callers link against: the decorated stdcall names, which dlltool
    # --kill-at imports under the undecorated names that the DLL exports.
    return def_file(rows, dll, lambda r: f"{r.name}@{stack_bytes(r)}")


def gen_stdcall_c(rows):
    out = lines("stdcall.c.head") + [""]
    for r in rows:
        if not r.routine:
            continue
        res, params = C_RESULT[r.result], c_params(r)
        args = ", ".join(p.name for p in r.params)
        out.append(f"_Static_assert(__builtin_types_compatible_p(__typeof__(&{r.name}), "
                   f"{res} (*)({params})), \"{r.name}: table and header disagree\");")
        out.append(f"{res} __attribute__((stdcall)) {stdcall_symbol(r)}({params});")
        ret = "" if res == "void" else "return "
        out.append(f"{res} __attribute__((stdcall)) {stdcall_symbol(r)}({params}) {{")
        out.append(f"    {ret}{r.name}({args});")
        out.append("}")
        out.append("")
    return "\n".join(out)


HOST_TYPES = {t: "VELK_T_" + t.upper() for t in TYPES}
HOST_STORE = {"double": "out->d = ", "single": "out->f = ", "complex": "out->p = ", "none": ""}


def gen_host(rows):
    out = lines("host_table.c.head") + [""]
    for conv, attr, guard in (("", "", None),
                              ("_stdcall", " __attribute__((stdcall))", "VELK_HAVE_STDCALL")):
        if guard:
            out.append(f"#if {guard}")
        for r in rows:
            if not r.routine:
                continue
            if guard:
                fn = f"(({C_RESULT[r.result]}{attr} (*)({c_params(r)}))fn)"
            else:
                fn = f"((__typeof__(&{r.name}))fn)"
            out.append(f"static void call{conv}_{r.name}(void *fn, void *const *a, "
                       "const velk_byval *v, velk_value *out) {")
            if r.result == "csingle":
                out.append(f"    (void)a;\n    out->u = {fn}(v->f[0], v->f[1], v->i);")
            else:
                args = ", ".join(f"a[{k}]" for k in range(len(r.params)))
                unused = "(void)v;" if r.result != "none" else "(void)v;\n    (void)out;"
                out.append(f"    {unused}\n    {HOST_STORE[r.result]}{fn}({args});")
            out.append("}")
        if guard:
            out.append("#endif")
        out.append("")
    out.append("const velk_row velk_rows[VELK_NROWS] = {")
    for r in rows:
        types = ", ".join(HOST_TYPES[p.type] for p in r.params) or "0"
        tables = ", ".join(str(p.table) for p in r.params) or "0"
        if r.routine:
            callers = (f"call_{r.name},\n#if VELK_HAVE_STDCALL\n     call_stdcall_{r.name},\n"
                       "#else\n     0,\n#endif\n    ")
        else:
            callers = "0, 0,"
        out.append(f'    {{{r.ordinal}, "{r.name}", VELK_KIND_{r.kind.upper()}, '
                   f'VELK_RES_{r.result.upper()}, "{r.spec}", {len(r.params)}, {{{types}}}, '
                   f"{{{tables}}}, {callers}}},")
    out.append("};")
    out.append(f"_Static_assert(sizeof velk_rows / sizeof velk_rows[0] == {len(rows)}, "
               '"export table size");')
    return "\n".join(out) + "\n"


DISPATCH_RESULT = {"double": "real", "single": "single", "complex": "complex", "none": "none",
                   "csingle": "csingle", "data": "data"}


def gen_dispatch(rows):
    # The rows of velk::dispatch::table() (src/frame/dispatch.hpp), parsed.
    out = [f"// {HEAD}"]
    for r in rows:
        params = ", ".join(
            f'{{Arg::{p.type}, "{p.name}", "{p.unit}", {p.table}, {str(p.inert).lower()}, '
            f"{str(p.count).lower()}}}" for p in r.params)
        out.append(f'{{{r.ordinal}, "{r.name}", Kind::{r.kind}, Result::{DISPATCH_RESULT[r.result]}, '
                   f'"{r.spec}", {{{params}}}, (void *)&{r.name}}},')
    return "\n".join(out) + "\n"
