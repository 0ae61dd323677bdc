#!/usr/bin/env python3
"""The command line of the export table's generator.

src/frame/export_table.inc lists every export of the library (see the head
of that file).  scripts/exporttable/reader.py parses and checks it; one
emitter per door (scripts/exporttable/*.py, the prose in templates/) writes
what the build, the tests and the host programs need:

  def                 the .def file of a DLL (names, ordinals, DATA)
  map                 the version script of the shared object
  stdcall-def         the .def file of the stdcall DLL (undecorated names)
  stdcall-c           the C source of its stdcall entries
  stdcall-implib-def  the .def file its callers link with (decorated f_id@12)
  host                the C table of the host programs and tests
                      (tests/callers/callpack.h)
  dispatch            the rows of the C++ table of the tests and tools
                      (src/frame/dispatch.hpp)
and the checked-in files (see checked_in below): hosts/excel/velk.bas (the
VBA module, with hosts/excel/worksheet.bas.in, whose worksheet functions must
be named VELK_ and a readable name in capitals), hosts/labview/README.md (the
Call Library Function Node table), hosts/matlab/names.h and params.h (the
MEX gateway's names and parameters), python/velk/_signatures.py (the
package's signatures and units), python/src/routine_bindings.inc (the
extension's bindings of the routines) and python/tests/export_rows.py (the
exports as the package's tests call them).

The analysis library's table src/analysis/c_exports.txt (with the prototypes
of include/velk/velk_analysis.h, scripts/exporttable/analysis.py) adds its
Declare statements to velk.bas and its functions to the LabVIEW table, and
gives, as TABLE with these kinds:
  analysis-def                 the .def file of its DLLs (names, ordinals)
  analysis-map                 the version script of its shared object
  analysis-stdcall-def         the .def file of its 32-bit stdcall DLL
  analysis-stdcall-implib-def  the .def file that that DLL's callers link with

usage: exportgen.py TABLE KIND OUTPUT [DLL-NAME]
       exportgen.py TABLE --check-hosts SOURCE-DIR   (the checked-in files are current)
       exportgen.py TABLE --write-hosts SOURCE-DIR   (rewrite them)
       exportgen.py TABLE --check-definitions SOURCE-DIR
                   (each row's file defines its readable name, whether or not
                   exporttable/reader.py's CHECK_DEFINITIONS has it checked
                   on every reading)

Python callers import it: exportgen.load(path) gives the rows.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from exporttable.build import (gen_def, gen_dispatch, gen_host, gen_map,  # noqa: E402,F401
                               gen_stdcall_c, gen_stdcall_def, gen_stdcall_implib_def)
from exporttable import analysis  # noqa: E402
from exporttable.excel import check_worksheet, gen_vba  # noqa: E402,F401
from exporttable.labview import gen_labview  # noqa: E402,F401
from exporttable.matlab import gen_names_h, gen_params_h  # noqa: E402,F401
from exporttable.python import gen_bindings, gen_export_rows, gen_signatures  # noqa: E402,F401
from exporttable.reader import Param, Row, load  # noqa: E402,F401
from exporttable.templates import HEAD  # noqa: E402,F401


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8", newline="") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def checked_in(rows, source_dir):
    """{path: text} of the generated files that are checked in."""
    def at(*parts):
        return os.path.join(source_dir, *parts)
    with open(at("hosts", "excel", "worksheet.bas.in"), encoding="utf-8") as f:
        worksheet = f.read().replace("\r\n", "\n").replace("\n", "\r\n")
    analysis_rows = analysis.load(source_dir)
    return {at("hosts", "excel", "velk.bas"): gen_vba(rows, worksheet, analysis_rows),
            at("hosts", "labview", "README.md"): gen_labview(rows, analysis_rows),
            at("hosts", "matlab", "names.h"): gen_names_h(rows),
            at("hosts", "matlab", "params.h"): gen_params_h(rows),
            at("python", "velk", "_signatures.py"): gen_signatures(rows),
            at("python", "src", "routine_bindings.inc"): gen_bindings(rows),
            at("python", "tests", "export_rows.py"): gen_export_rows(rows)}


BUILD_FILES = {"def": lambda rows, dll: gen_def(rows, dll),
               "stdcall-def": lambda rows, dll: gen_stdcall_def(rows, dll),
               "stdcall-c": lambda rows, dll: gen_stdcall_c(rows),
               "stdcall-implib-def": lambda rows, dll: gen_stdcall_implib_def(rows, dll),
               "map": lambda rows, dll: gen_map(rows),
               "host": lambda rows, dll: gen_host(rows),
               "dispatch": lambda rows, dll: gen_dispatch(rows)}

# The analysis library's .def file and version script are the 42 exports'
# kinds, under the analysis table's head line.
ANALYSIS_FILES = {"analysis-def": lambda rows, dll: gen_def(rows, dll, analysis.HEAD),
                  "analysis-map": lambda rows, dll: gen_map(rows, analysis.HEAD),
                  "analysis-stdcall-def": analysis.gen_stdcall_def,
                  "analysis-stdcall-implib-def": analysis.gen_stdcall_implib_def}


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    kind, target = argv[2], argv[3]
    if kind in ANALYSIS_FILES:
        try:
            rows = analysis.load(table=argv[1])
        except ValueError as e:
            sys.exit(f"analysis export table: {e}")
        write_if_changed(target, ANALYSIS_FILES[kind](rows, argv[4] if len(argv) > 4 else None))
        return 0
    try:
        if kind == "--check-definitions":
            load(argv[1], target, definitions=True)
            return 0
        rows = load(argv[1])
    except ValueError as e:
        sys.exit(f"export table: {e}")
    if kind in ("--check-hosts", "--write-hosts"):
        stale = []
        try:
            files = checked_in(rows, target)
        except ValueError as e:
            sys.exit(f"host stubs: {e}")
        for path, text in files.items():
            if kind == "--write-hosts":
                write_if_changed(path, text)
                continue
            try:
                with open(path, encoding="utf-8", newline="") as f:
                    current = f.read()
            except FileNotFoundError:
                current = None
            if current != text:
                stale.append(path)
        for path in stale:
            print(f"{path} differs from a fresh generation "
                  f"(run scripts/exportgen.py {argv[1]} --write-hosts {target})")
        return 1 if stale else 0
    dll = argv[4] if len(argv) > 4 else "velk"
    emit = BUILD_FILES.get(kind)
    if emit is None:
        sys.exit(f"unknown output kind {kind}\n{__doc__}")
    write_if_changed(target, emit(rows, dll))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
