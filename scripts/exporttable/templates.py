"""The prose of the generated files: templates/NAME, with $head for the
generator's header line and $-fields for what an emitter fills in."""
import os
import string

HEAD = "Generated from src/frame/export_table.inc by scripts/exportgen.py; do not edit."
_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "templates")


def lines(name, **fields):
    """The template's lines, its fields filled (the header line as $head)."""
    with open(os.path.join(_DIR, name), encoding="utf-8") as f:
        text = f.read()
    return string.Template(text).substitute(head=HEAD, **fields).rstrip("\n").split("\n")
