#!/usr/bin/env python3
"""The export table's reader (scripts/exporttable/reader.py): the real table
parses with its attributes, and each kind of malformed table is refused with
the line at fault rather than turned into wrong .def files or declarations;
the definition check finds each readable name defined in its row's file; the
emitters of the MEX gateway and the Python package read the attributes
(count, inert) as the gateway and the package need them.  The analysis
library's table (scripts/exporttable/analysis.py) likewise: its rows take
their prototypes from the header, the stdcall .def files count the stack
bytes of each, and a row without a prototype or with a type the hosts cannot
pass is refused."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import exportgen  # noqa: E402
from exporttable import analysis  # noqa: E402

GOOD = [
    'VELK_EXPORT(1, a_fn, routine, double, "i:n:-:table=16 d:p:kPa:inert", a_fn, "src/a/a.cpp")',
    'VELK_EXPORT(2, b_data, data, data, "double[3]", b_data, "src/a/data.cpp")',
    'VELK_EXPORT(3, c_arr, routine, none, "dN:r:mm i:nduct:-:count od:df:1", c_arr, "src/c/c.cpp")',
]
# The files of the synthetic tree: a function over two lines, a datum, a
# function of a namespace with a declaration (and a call) before it.
SOURCES = {
    "src/a/a.cpp": "// a_fn(x) is not this comment\ndouble a_fn(std::int32_t n,\n"
                   "            double p) {\n    return p;\n}\n",
    "src/a/data.cpp": "const double b_data[3] = {1, 2, 3};\n",
    "src/c/c.cpp": "namespace velk {\nvoid c_arr(int n);\nstatic void user() { c_arr(1); }\n"
                   "void velk::c_arr(int n) noexcept {\n}\n}\n",
}
# Files in which the definition check must not find the name: a
# declaration, a call, a comment, a longer name, a member access.
UNDEFINED = {
    "a declaration": "double a_fn(std::int32_t n, double p);\n",
    "a call": "static double g() {\n    return a_fn(1, 2.0);\n}\n",
    "a comment": "/* double a_fn(int n) { } */\n// double a_fn(int n) {\n",
    "a longer name": "double a_fn2(int n) {\n}\nint b_a_fn = 0;\n",
}
BAD = {  # replacement rows -> what the message names
    "ordinal gap": (1, 'VELK_EXPORT(4, b_data, data, data, "double[3]", b_data, "src/a/data.cpp")',
                    "ordinals"),
    "name order": (1, 'VELK_EXPORT(2, Z_data, data, data, "double[3]", z_data, "src/a/data.cpp")',
                   "byte order"),
    "unknown type": (0, 'VELK_EXPORT(1, a_fn, routine, double, "q:n:-", a_fn, "src/a/a.cpp")',
                     "unreadable argument"),
    "unknown attribute": (0, 'VELK_EXPORT(1, a_fn, routine, double, "i:n:-:tabel=16", a_fn, '
                             '"src/a/a.cpp")', "unknown attribute"),
    "table on a double": (0, 'VELK_EXPORT(1, a_fn, routine, double, "d:n:-:table=16", a_fn, '
                             '"src/a/a.cpp")', "only an int32"),
    "array without count": (2, 'VELK_EXPORT(3, c_arr, routine, none, "dN:r:mm i:nduct:-", c_arr, '
                               '"src/c/c.cpp")', "count"),
    "row split": (0, 'VELK_EXPORT(1, a_fn, routine, double,', "one line"),
    "bad kind": (0, 'VELK_EXPORT(1, a_fn, function, double, "d:x:-", a_fn, "src/a/a.cpp")', "kind"),
    "no readable name": (0, 'VELK_EXPORT(1, a_fn, routine, double, "d:x:-", "src/a/a.cpp")',
                         "unreadable row"),
    "readable not snake case": (0, 'VELK_EXPORT(1, a_fn, routine, double, "d:x:-", A_Fn, '
                                   '"src/a/a.cpp")', "snake case"),
    "readable used twice": (1, 'VELK_EXPORT(2, b_data, data, data, "double[3]", a_fn, '
                               '"src/a/data.cpp")', "twice"),
    "no file": (0, 'VELK_EXPORT(1, a_fn, routine, double, "d:x:-", a_fn)', "unreadable row"),
    "file missing": (0, 'VELK_EXPORT(1, a_fn, routine, double, "d:x:-", a_fn, "src/a/b.cpp")',
                     "no file src/a/b.cpp"),
    "file outside the tree": (0, 'VELK_EXPORT(1, a_fn, routine, double, "d:x:-", a_fn, '
                                 '"src/../../a.cpp")', "not a path from the top"),
}


def load(rows, sources=SOURCES, definitions=False):
    """The rows of a table in a tree of its own: src/frame/export_table.inc and
    the given source files."""
    with tempfile.TemporaryDirectory() as tree:
        for path, text in dict(sources, **{"src/frame/export_table.inc":
                                           "/* test table */\n" + "\n".join(rows) + "\n"}).items():
            os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
            with open(os.path.join(tree, path), "w", encoding="utf-8") as f:
                f.write(text)
        return exportgen.load(os.path.join(tree, "src", "frame", "export_table.inc"),
                              definitions=definitions)


def refused(what, reading, message):
    """[] when reading() raises a ValueError that says message, else the failure."""
    try:
        reading()
        return [f"{what}: accepted"]
    except ValueError as e:
        return [] if message in str(e) else [f"{what}: message '{e}' does not say '{message}'"]


def worksheet_failures(rows, cases, analysis_rows=()):
    """Each (worksheet function, accepted?) as check_worksheet judges it."""
    failures = []
    for fn, ok in cases:
        try:
            exportgen.check_worksheet(rows, f"Public Function {fn}(ByVal x As Double) As Variant\n",
                                      analysis_rows)
            if not ok:
                failures.append(f"worksheet function {fn} accepted")
        except ValueError:
            if ok:
                failures.append(f"worksheet function {fn} refused")
    return failures


ANALYSIS_HEADER = """/* comment: VELK_ANALYSIS_API int32_t VELK_ANALYSIS_CALL gone(int32_t x); */
VELK_ANALYSIS_API int32_t VELK_ANALYSIS_CALL a_job(const char *input, int32_t trials, double seed,
                                                   char *output, int32_t output_size, int32_t *needed);
VELK_ANALYSIS_API int32_t VELK_ANALYSIS_CALL b_pick(const char*doc, double *x);
VELK_ANALYSIS_API int32_t VELK_ANALYSIS_CALL c_bad(float f);
"""
ANALYSIS_BAD = {  # table -> what the message names
    "1 a_job\n2 gone\n": "gone has no VELK_ANALYSIS_API prototype",
    "1 a_job\n1 b_pick\n": "ordinal 1 given twice",
    "1 a_job\n2 c_bad\n": "parameter f has type 'float'",
    "1 a_job b_pick\n": "not 'ORDINAL NAME'",
}


def check_analysis():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        header, table = os.path.join(tmp, "h.h"), os.path.join(tmp, "t.txt")
        with open(header, "w") as f:
            f.write(ANALYSIS_HEADER)

        def load_table(text):
            with open(table, "w") as f:
                f.write("# comment\n" + text)
            return analysis.load(table=table, header=header)
        rows = load_table("1 a_job\n2 b_pick\n")
        if [p.ctype for p in rows[1].params] != ["const char *", "double *"]:
            failures.append(f"analysis: b_pick read as {rows[1].params}")
        # On the 32-bit stack a double takes 8 bytes, everything else 4.
        for gen, line in ((analysis.gen_stdcall_def, "  a_job = a_job@28 @1"),
                          (analysis.gen_stdcall_implib_def, "  b_pick@8 @2")):
            if line not in gen(rows, "x").splitlines():
                failures.append(f"analysis .def lacks {line}")
        # Worksheet functions of an analysis export: VELK_A_JOB and VELK_A_JOB_VALUE.
        failures += worksheet_failures([], (("VELK_A_JOB", True), ("VELK_A_JOB_VALUE", True),
                                            ("VELK_A_JOBS", False)), rows)
        for text, message in ANALYSIS_BAD.items():
            failures += refused(f"analysis table {text!r}", lambda: load_table(text), message)
    return failures


def main():
    failures = []
    rows = load(GOOD)
    p = rows[0].params
    if (p[0].table, p[0].inert, p[1].inert, rows[2].params[1].count) != (16, False, True, True):
        failures.append("attributes not read")
    for what, (at, row, message) in BAD.items():
        table = list(GOOD)
        table[at] = row
        failures += refused(what, lambda: load(table), message)
    # The definition check: on, the synthetic tree passes; each file that does
    # not define a_fn fails, naming the row, the file and the name.
    try:
        load(GOOD, definitions=True)
    except ValueError as e:
        failures.append(f"definition check refuses the good tree: {e}")
    for what, text in UNDEFINED.items():
        try:
            load(GOOD, dict(SOURCES, **{"src/a/a.cpp": text}), definitions=True)
            failures.append(f"definition check: {what} taken for a definition")
        except ValueError as e:
            if "a_fn: src/a/a.cpp defines no a_fn" not in str(e):
                failures.append(f"definition check, {what}: message '{e}'")
    names_h = exportgen.gen_names_h(rows)
    for line in ("VELK_NAME_ROUTINE(a_fn, a_fn, double, 2)", "VELK_NAME_DATA(b_data, b_data, 3)",
                 "VELK_NAME_ROUTINE(c_arr, c_arr, none, 3)"):
        if line not in names_h.splitlines():
            failures.append(f"names.h lacks {line}")
    # The MEX gateway's parameters: the count found by its attribute (it may
    # be left out), the inputs, optional arguments and outputs counted.
    params_h = exportgen.gen_params_h(rows).splitlines()
    for line in ('    {P_I, "n", "-", MEX_INPUT | MEX_UNITLESS},',
                 '    {P_D, "p", "kPa", MEX_INPUT},',
                 '    {P_DN, "r", "mm", MEX_INPUT},',
                 '    {P_I, "nduct", "-", MEX_INPUT | MEX_OPTIONAL | MEX_COUNT | MEX_UNITLESS},',
                 '    {P_OD, "df", "1", MEX_UNITLESS},',
                 '    {"a_fn", "i:n:-:table=16 d:p:kPa:inert", 2, 2, 0, 1, 0, params_a_fn},',
                 '    {"c_arr", "dN:r:mm i:nduct:-:count od:df:1", 3, 2, 1, 1, 0, params_c_arr},'):
        if line not in params_h:
            failures.append(f"params.h lacks {line.strip()}")
    # The Python package: the inert argument and the count are not the
    # function's; an array argument is bound by hand, scalar ones generated.
    sigs = exportgen.gen_signatures(rows)
    for routine, args in (("a_fn", '(Arg("n", "i", "-", 16),)'), ("c_arr", '(Arg("r", "a", "mm", 0),)')):
        if f'"{routine}": Signature(\n        "{routine}",\n        {args}' not in sigs:
            failures.append(f"_signatures.py: {routine} does not take {args}")
    bindings = exportgen.gen_bindings(rows)
    if 'm.def("a_fn", [](const I &n)' not in bindings or '"c_arr"' in bindings:
        failures.append("routine_bindings.inc: a_fn generated and c_arr left to the hand")
    failures += worksheet_failures(rows, (("VELK_A_FN", True), ("VELK_C_ARR", True), ("VELK_B_DATA", False),
                                          ("VELK_AFN", False)))
    failures += check_analysis()
    real = exportgen.load(sys.argv[1])
    if len(real) != 42 or sum(r.routine for r in real) != 35:
        failures.append(f"the real table: {len(real)} rows")
    for f in failures:
        print("FAIL:", f)
    print(f"exportgen: {len(BAD)} malformed tables, {len(UNDEFINED)} files without a definition, "
          f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
