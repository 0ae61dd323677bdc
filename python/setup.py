"""Builds the Python package velk: CMake compiles the library, the analysis
layer and the pybind11 extension (target velk_python, with the library's
floating-point flags), and this script copies the extension into the package.

A wheel without the extension that carries the release's libraries instead
(the ctypes backend; scripts/python-wheel-windows makes the Windows ones):
with VELK_WHEEL_LIBRARIES, the paths of the libraries separated by
os.pathsep, and VELK_WHEEL_PLATFORM, the wheel's platform tag (win_amd64,
win32), no extension is built, the libraries go into the package directory
and the wheel is tagged py3-none-PLATFORM.

Offline, with Debian's setuptools, numpy and pybind11 (no build isolation):
    scripts/python-install          (a wheel in dist/ and a virtual environment)
or by hand:
    python3 -m pip wheel --no-build-isolation --no-index --no-deps -w dist ./python
"""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Distribution, Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.build_py import build_py

try:
    from wheel.bdist_wheel import bdist_wheel
except ImportError:  # only the libraries' wheel needs it
    bdist_wheel = None

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent


def version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(velk VERSION ([0-9.]+)", text).group(1)


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        target = Path(self.get_ext_fullpath(ext.name)).resolve()
        given = os.environ.get("VELK_PYTHON_BUILD_DIR")
        build = Path(given or HERE / "build" / "cmake").resolve()
        options = ["-DVELK_PYTHON=ON", f"-DPython3_EXECUTABLE={sys.executable}"]
        if not (given and (build / "CMakeCache.txt").exists()):
            # A build of its own; a given build that is configured already
            # (scripts/python-install passes build/linux64) keeps its options
            # and only gains the extension, reusing what it has compiled.
            options = ["-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release", "-DVELK_TESTS=OFF", "-DVELK_TOOLS=OFF"] + options
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build)] + options, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "velk_python"], check=True)
        built = sorted((build / "python" / "velk").glob("_velk*"))
        if len(built) != 1:
            raise RuntimeError(f"expected one extension in {build / 'python' / 'velk'}, found {built}")
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(built[0], target)


LIBRARIES = [Path(p) for p in os.environ.get("VELK_WHEEL_LIBRARIES", "").split(os.pathsep) if p]
PLATFORM = os.environ.get("VELK_WHEEL_PLATFORM", "")


class BuildWithLibraries(build_py):
    """The package's modules and the libraries of VELK_WHEEL_LIBRARIES."""

    def run(self):
        super().run()
        for lib in LIBRARIES:
            if not lib.is_file():
                raise RuntimeError(f"VELK_WHEEL_LIBRARIES names {lib}, which does not exist")
            self.copy_file(str(lib), os.path.join(self.build_lib, "velk", lib.name))


if LIBRARIES:
    if not PLATFORM or bdist_wheel is None:
        raise RuntimeError("VELK_WHEEL_LIBRARIES needs VELK_WHEEL_PLATFORM and the package wheel")

    class LibraryWheel(bdist_wheel):
        """Pure Python over platform libraries: py3-none-PLATFORM."""

        def finalize_options(self):
            self.plat_name = PLATFORM
            super().finalize_options()

        def get_tag(self):
            return "py3", "none", PLATFORM

    class LibraryDistribution(Distribution):
        """Platform files, installed where extensions go (Root-Is-Purelib: false)."""

        def has_ext_modules(self):
            return True

    commands = {"build_py": BuildWithLibraries, "bdist_wheel": LibraryWheel}
    extensions = []
    distribution = LibraryDistribution
else:
    commands = {"build_ext": CMakeBuild}
    extensions = [CMakeExtension("velk._velk")]
    distribution = Distribution

setup(
    name="velk",
    version=version(),
    description="Acoustic gas thermometry: the velk library's routines as NumPy functions, "
                "budgets, reductions and plots",
    packages=["velk"],
    ext_modules=extensions,
    cmdclass=commands,
    distclass=distribution,
    python_requires=">=3.9",
    install_requires=["numpy"],
    extras_require={"plot": ["matplotlib"], "pandas": ["pandas"]},
    zip_safe=False,
)
