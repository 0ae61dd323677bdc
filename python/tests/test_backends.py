"""The two backends against each other: the compiled extension and the ctypes
backend over the build's libvelk.so and libvelk_analysis.so give the same
bits for every routine and the same documents for the budget, the
reduction, the gas properties and the examples, and the same errors; and the
loader: where it looks, what it says when it finds nothing."""

import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

import velk
from velk import _ctypes_core
from velk._signatures import SIGNATURES

RNG = np.random.default_rng(20261213)
N = 48


def bits(a):
    a = np.asarray(a)
    return a.view({2: np.uint16, 4: np.uint32, 8: np.uint64, 16: np.uint64}[a.dtype.itemsize])


def same_bits(x, y):
    if isinstance(x, tuple):
        assert isinstance(y, tuple) and len(x) == len(y)
        for a, b in zip(x, y):
            same_bits(a, b)
        return
    assert x.dtype == y.dtype and x.shape == y.shape
    np.testing.assert_array_equal(bits(x), bits(y))


def same_document(x, y):
    return json.dumps(x) == json.dumps(y)


def flat(kind, n=N):
    """Kernel arguments of a kind: reals over many decades of both signs with
    zeros, infinities and NaN; mode numbers inside and outside the tables;
    complex numbers; a duct's chain."""
    if kind == "d":
        x = 10.0 ** RNG.uniform(-6, 4, n) * RNG.choice([1.0, 1.0, -1.0], n)
        x[RNG.integers(0, n, 4)] = [0.0, -0.0, np.inf, np.nan]
        return x
    if kind == "i":
        return RNG.integers(-2, 19, n).astype(np.int32)
    if kind == "z":
        return RNG.uniform(-30, 30, n) + 1j * RNG.uniform(-30, 30, n)
    if kind == "a":
        return RNG.uniform(0.2, 2.0, 3)
    raise AssertionError(kind)


def kernel_arguments(name):
    if name == "cpowi":
        return (flat("z").astype(np.complex64) / 10, RNG.integers(-6, 7, N).astype(np.int32))
    if name == "normbesselj":
        n, z, nstart, seed = (flat(a.kind) for a in SIGNATURES[name].args)
        return (np.abs(n), z, RNG.integers(30, 80, N).astype(np.int32), seed * 1e-10)
    return tuple(flat(a.kind) for a in SIGNATURES[name].args)


@pytest.mark.parametrize("name", sorted(SIGNATURES))
def test_every_routine_has_the_extensions_bits(extension_core, ctypes_core, name):
    args = kernel_arguments(name)
    same_bits(getattr(ctypes_core, name)(*args), getattr(extension_core, name)(*args))


def test_the_batch_kernels_have_the_extensions_bits(extension_core, ctypes_core):
    z = flat("z")
    same_bits(ctypes_core.besselj_one_order(5, z), extension_core.besselj_one_order(5, z))
    chain = (flat("a"), RNG.uniform(1.0, 200.0, 3))
    gas = (1.78, 520.3, 307.8, 5 / 3, 0.0164, 2.1e-5, 50.0)
    f = RNG.uniform(1000.0, 20000.0, N)
    same_bits(ctypes_core.duct_perturbation_over_f(*chain, *gas, f, 3),
              extension_core.duct_perturbation_over_f(*chain, *gas, f, 3))
    n = np.arange(-1, 19, dtype=np.int32)
    same_bits(ctypes_core.duct_perturbation_over_n(*chain, *gas, 4400.0, n),
              extension_core.duct_perturbation_over_n(*chain, *gas, 4400.0, n))
    # A duct without sections: the export's NaN.
    empty = (np.zeros(0), np.zeros(0))
    same_bits(ctypes_core.duct_perturbation_over_f(*empty, *gas, f, 3),
              extension_core.duct_perturbation_over_f(*empty, *gas, f, 3))


def test_the_documents_are_the_extensions(extension_core, ctypes_core):
    for which in ("budget", "budget-reference", "budget-ducts", "reduce", "reduce-ducts", "fit"):
        assert ctypes_core.example(which) == extension_core.example(which), which
    # The same document: keys in the same order, integers as integers, every
    # number the same double (its shortest text), a non-finite one None.
    for which in ("budget", "budget-reference"):
        text = extension_core.example(which)
        assert same_document(ctypes_core.budget(text), extension_core.budget(text)), which
    text = extension_core.example("reduce")
    for trials, seed in ((0, 1), (20, 7)):
        assert same_document(ctypes_core.reduce(text, trials, seed),
                             extension_core.reduce(text, trials, seed))
    assert ctypes_core.gas_names() == extension_core.gas_names()
    for name, t, p in (("Ar", [273.16, 302.9146, 1000.0], [100.0, 2000.0, 20000.0]),
                       ("helium", [2.5, 273.16, 1000.0], [1.0, 100.0, 20000.0]),
                       ("nitrogen", [77.5, 300.0], [50.0, 100.0]),
                       ("Xe", [300.0, 500.0], [100.0, 5000.0])):
        t, p = np.array(t), np.array(p)
        mine, theirs = ctypes_core.gas(name, t, p), extension_core.gas(name, t, p)
        assert list(mine) == list(theirs) and mine["gas"] == theirs["gas"]
        for field in list(theirs)[1:]:
            same_bits(mine[field][:2], theirs[field][:2])  # values, u_rel
            assert mine[field][2:] == theirs[field][2:], (name, field)  # unit, source
    # No states: no values, as the extension gives them.
    none = ctypes_core.gas("argon", np.zeros(0), np.zeros(0))
    assert none["density"][0].shape == (0,)


def test_the_dilute_routes_are_the_extensions(extension_core, ctypes_core):
    # Both routes through both backends: the same bits, the same sources.
    t, p = np.array([90.0, 273.16, 302.9146, 1000.0]), np.array([1.0, 100.0, 500.0, 20000.0])
    for name in ("helium", "argon"):
        for route in ("equation", "ab_initio"):
            mine, theirs = ctypes_core.gas(name, t, p, route), extension_core.gas(name, t, p, route)
            assert list(mine) == list(theirs)
            for field in list(theirs)[1:]:
                same_bits(mine[field][:2], theirs[field][:2])
                assert mine[field][2:] == theirs[field][2:], (name, route, field)


def _broken_budget(text):
    return text.replace('"gas"', '"gaz"', 1)


@pytest.mark.parametrize("call", [
    lambda c: c.budget(_broken_budget(c.example("budget"))),
    lambda c: c.budget("{ not json"),
    lambda c: c.reduce(c.example("budget"), 0, 1),
    lambda c: c.gas("unobtainium", np.ones(1), np.ones(1)),
    lambda c: c.gas("argon", np.array([300.0, -1.0]), np.array([100.0, 100.0])),
    lambda c: c.gas("argon", np.array([300.0]), np.array([np.nan])),
    lambda c: c.gas("argon", np.array([100.0, 100.0]), np.array([10.0, 1000.0])),
    lambda c: c.example("nothing"),
    lambda c: c.gas("argon", np.ones(1) * 300.0, np.ones(1), "pair"),
    lambda c: c.gas("neon", np.array([300.0]), np.array([100.0]), "ab_initio"),
    lambda c: c.gas("unobtainium", np.ones(1), np.ones(1), "pair"),
], ids=["budget field", "not JSON", "budget to reduce", "unknown gas", "negative T",
        "NaN pressure", "liquid argon", "no such example", "unknown route", "no ab initio route",
        "unknown gas before route"])
def test_the_errors_are_the_extensions(extension_core, ctypes_core, call):
    with pytest.raises(ValueError) as theirs:
        call(extension_core)
    with pytest.raises(ValueError) as mine:
        call(ctypes_core)
    assert str(mine.value) == str(theirs.value)


def test_arguments_the_c_interface_cannot_take(ctypes_core):
    text = ctypes_core.example("reduce")
    for trials, seed, message in ((-1, 1, "trials -1"), (10000001, 1, "trials 10000001"),
                                  (0, 2**53 + 1, "seed"), (0, -1, "seed")):
        with pytest.raises(ValueError, match=message):
            ctypes_core.reduce(text, trials, seed)
    with pytest.raises(ValueError, match="NUL"):
        ctypes_core.budget('{"gas": "\0"}')
    with pytest.raises(ValueError, match="empty"):
        ctypes_core.budget("  ")


def test_the_run_is_through_the_backend_asked():
    # scripts/python-test runs the suite once per backend: each run must be
    # through the one it asks for, not the extension twice.
    asked = os.environ.get("VELK_BACKEND", "auto")
    if asked in ("extension", "ctypes"):
        assert velk.backend == asked
    assert velk.backend in ("extension", "ctypes")
    assert velk.__version__ == velk._core.version


@pytest.mark.ctypes
def test_what_only_the_extension_has_says_so():
    for call in (lambda: velk.fit(np.linspace(1.0, 2.0, 10), np.ones(10, complex)),
                 lambda: velk.fit_files(["sweep.csv"]),
                 lambda: velk.boundary_layer_function(1 + 1j)):
        with pytest.raises(NotImplementedError, match="ctypes backend") as e:
            call()
        assert "extension" in str(e.value)


# ---- the loader --------------------------------------------------------------------

@pytest.mark.parametrize("platform,bits,names", [
    ("win32", 64, ("velk_64bit.dll", "velk_analysis_64bit.dll")),
    ("win32", 32, ("velk_32bit.dll", "velk_analysis_32bit.dll")),
    ("linux", 64, ("libvelk.so", "libvelk_analysis.so")),
])
def test_library_names(platform, bits, names):
    assert _ctypes_core.library_names(platform, bits) == names


def test_the_search_order_and_its_message(tmp_path, monkeypatch):
    first, second = tmp_path / "first", tmp_path / "second"
    for d in (first, second):
        d.mkdir()
    names = ("a.dll", "b.dll")
    (second / "a.dll").write_bytes(b"")
    (second / "b.dll").write_bytes(b"")
    (first / "b.dll").write_bytes(b"")
    # Each library from the first directory that holds it.
    assert _ctypes_core.find_libraries([str(first), str(second)], names) == [
        str(second / "a.dll"), str(first / "b.dll")]
    with pytest.raises(_ctypes_core.LibraryNotFound) as e:
        _ctypes_core.find_libraries([str(first)], names)
    message = str(e.value)
    assert "a.dll is in none of" in message and str(first) in message
    assert "VELK_LIBRARY_DIR" in message and "wheel" in message
    # VELK_LIBRARY_DIR (several directories) before the package's own.
    monkeypatch.setenv("VELK_LIBRARY_DIR", os.pathsep.join([str(first), str(second)]))
    dirs = _ctypes_core.search_path()
    assert dirs[:2] == [str(first), str(second)]
    assert dirs[2] == os.path.dirname(_ctypes_core.__file__)


@pytest.fixture
def bare_package(tmp_path):
    """A copy of the installed package's modules without the extension."""
    source = Path(velk.__file__).parent
    target = tmp_path / "velk"
    target.mkdir()
    for f in source.glob("*.py"):
        shutil.copy(f, target)
    return target


def run_python(path, code, **env):
    environ = {k: v for k, v in os.environ.items() if k not in ("VELK_BACKEND", "VELK_LIBRARY_DIR")}
    environ.update(PYTHONPATH=str(path), **env)
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=environ,
                          cwd=path)


def test_a_package_with_the_libraries_inside_loads_them(bare_package):
    # As the Windows wheel is laid out: the libraries in the package directory.
    for lib in _ctypes_core.library_names():
        build = Path(os.environ.get("VELK_BUILD", Path(__file__).resolve().parents[2] / "build" / "linux64"))
        if not (build / lib).exists():
            pytest.skip(f"{lib} not built in {build}")
        shutil.copy(build / lib, bare_package)
    done = run_python(bare_package.parent, "import velk; print(velk.backend); print(velk._core.paths[0]);"
                      "print(float(velk.ideal_frequency(2, 343.0, 50.0)));"
                      "print(velk.budget(velk.example('budget')).n)")
    assert done.returncode == 0, done.stderr
    backend, path, f, modes = done.stdout.splitlines()
    assert backend == "ctypes" and Path(path).parent == bare_package
    assert float(f) == 4905.91757555612  # the docstring's value of f_id
    assert modes.startswith("[")


@pytest.mark.parametrize("env,message", [
    ({}, "libvelk"),
    ({"VELK_BACKEND": "extension"}, "VELK_BACKEND=extension"),
    ({"VELK_BACKEND": "fortran"}, "one of auto, extension, ctypes"),
])
def test_without_libraries_import_says_what_is_missing(bare_package, env, message):
    if sys.platform.startswith("win"):
        pytest.skip("the names checked are Linux's")
    done = run_python(bare_package.parent, "import velk", **env)
    assert done.returncode != 0
    assert "ImportError" in done.stderr and message in done.stderr
    if not env:
        assert "velk._velk" in done.stderr and "VELK_LIBRARY_DIR" in done.stderr
