"""Shared fixtures: the C library and the tool of a CMake build, for comparing
the package with them.  VELK_BUILD names the build directory (default
build/linux64 of the repository).  Without them those tests are skipped, and
with VELK_REQUIRE_ALL=1 (scripts/test) a missing build fails instead.

The suite runs through whichever backend `import velk` takes (VELK_BACKEND;
scripts/python-test runs it through both).  Tests marked ``extension`` need
the compiled extension and are skipped through the ctypes backend, those
marked ``ctypes`` the other way round."""

import ctypes
import os
from pathlib import Path

import pytest

import velk

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("VELK_BUILD", ROOT / "build" / "linux64"))


def _need(path, what):
    if not path.exists():
        message = f"{what} not found: {path} (build the linux64 preset or set VELK_BUILD)"
        if os.environ.get("VELK_REQUIRE_ALL") == "1":
            pytest.fail(message)
        pytest.skip(message)
    return path


@pytest.fixture(scope="session")
def clib():
    """The shared library, loaded with ctypes."""
    return ctypes.CDLL(str(_need(BUILD / "libvelk.so", "libvelk.so")))


@pytest.fixture(scope="session")
def tool():
    """The command-line tool."""
    return _need(BUILD / "tools" / "velk", "the tool velk")


def pytest_configure(config):
    for backend in ("extension", "ctypes"):
        config.addinivalue_line("markers", f"{backend}: runs only through the {backend} backend")


def pytest_runtest_setup(item):
    for backend in ("extension", "ctypes"):
        if item.get_closest_marker(backend) and velk.backend != backend:
            pytest.skip(f"for the {backend} backend; this run is through the {velk.backend} backend")


@pytest.fixture(scope="session")
def extension_core():
    """The compiled extension velk._velk, whichever backend velk took."""
    try:
        from velk import _velk
    except ImportError as e:
        if os.environ.get("VELK_REQUIRE_ALL") == "1":
            pytest.fail(f"the compiled extension does not import: {e}")
        pytest.skip(f"the compiled extension does not import: {e}")
    return _velk


@pytest.fixture(scope="session")
def ctypes_core():
    """The ctypes backend over libvelk.so and libvelk_analysis.so of the build."""
    from velk import _ctypes_core
    _need(BUILD / "libvelk.so", "libvelk.so")
    _need(BUILD / "libvelk_analysis.so", "libvelk_analysis.so")
    return _ctypes_core.load([str(BUILD)])
