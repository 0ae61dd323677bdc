"""The export table's reader and its emitters, one module per door.

reader     parses and checks src/frame/export_table.inc (the rows, Param, Row)
build      the link's files: .def, version script, stdcall entries and .def
           files, the host programs' C table, the dispatch rows
excel      the VBA module hosts/excel/velk.bas
labview    the Call Library Function Node table hosts/labview/README.md
matlab     the MEX gateway's tables hosts/matlab/names.h and params.h
python     the package's signatures, the extension's bindings and the test
           table of the exports

Each emitter takes the rows and gives the text of its file; the prose of the
files is in templates/.  scripts/exportgen.py is the command line.
"""
