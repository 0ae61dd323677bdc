"""The Python examples of the README, of docs/python.md and of the docstrings,
run as doctests."""

import doctest
import re
from pathlib import Path

import numpy as np
import pytest

import velk

ROOT = Path(__file__).resolve().parents[2]


@pytest.mark.parametrize("page", ["README.md", "docs/python.md"])
def test_page_python_examples(page, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)  # examples that write files write them here
    path = ROOT / page
    text = path.read_text(encoding="utf-8")
    blocks = re.findall(r"```pycon\n(.*?)```", text, flags=re.S)
    assert blocks, f"{page} has no Python examples (```pycon blocks)"
    if velk.backend != "extension":  # the fit's examples need the extension
        blocks = [b for b in blocks if "velk.fit(" not in b]
    # The blocks of a page are one session: later ones use what earlier ones defined.
    test = doctest.DocTestParser().get_doctest("\n".join(blocks), {}, page, str(path), 0)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE)
    runner.run(test)
    assert runner.failures == 0 and runner.tries > 0


@pytest.mark.parametrize("module", ["velk._routines", "velk._analysis", "velk._fit", "velk._gas", "velk.plot"])
def test_docstring_examples(module, tmp_path):
    if module == "velk.plot":
        pytest.importorskip("matplotlib")
    mod = __import__(module, fromlist=["_"])
    finder = doctest.DocTestFinder()
    runner = doctest.DocTestRunner()
    for test in finder.find(mod, globs={"velk": velk, "np": np, "tmp": tmp_path}):
        if velk.backend != "extension" and any("velk.fit(" in e.source for e in test.examples):
            continue  # the fit's examples need the extension
        runner.run(test)
    assert runner.failures == 0
