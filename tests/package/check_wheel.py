#!/usr/bin/env python3
"""Checks a wheel of the package velk that carries the release's libraries
instead of the compiled extension (scripts/python-wheel-windows):

  check_wheel.py WHEEL [--objdump OBJDUMP]

- its name and its WHEEL file carry the tags py3-none-PLATFORM, and it is
  not pure Python (the libraries are platform files);
- it holds the package's modules, the two libraries of its platform in the
  package directory (velk_64bit.dll and velk_analysis_64bit.dll for
  win_amd64, the 32bit ones for win32, libvelk.so and libvelk_analysis.so
  for linux_x86_64) and no compiled extension;
- RECORD lists every file of the zip;
- every DLL imports only system DLLs (the check of tests/frame/check_exports.py).
"""
import argparse
import os
import re
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "frame"))
import check_exports  # noqa: E402

LIBRARIES = {"win_amd64": ("velk_64bit.dll", "velk_analysis_64bit.dll"),
             "win32": ("velk_32bit.dll", "velk_analysis_32bit.dll"),
             "linux_x86_64": ("libvelk.so", "libvelk_analysis.so")}
MODULES = ("__init__.py", "_backend.py", "_ctypes_core.py", "_signatures.py", "_routines.py",
           "_analysis.py", "_gas.py", "_fit.py", "plot.py")
NAME = re.compile(r"^velk-(?P<version>[0-9.]+)-(?P<py>[^-]+)-(?P<abi>[^-]+)-(?P<plat>[^-]+)\.whl$")


def check(path, objdump):
    errors = []
    m = NAME.match(os.path.basename(path))
    if not m:
        return [f"{path}: not a wheel name velk-VERSION-py3-none-PLATFORM.whl"]
    plat, version = m["plat"], m["version"]
    if (m["py"], m["abi"]) != ("py3", "none") or plat not in LIBRARIES:
        errors.append(f"tags {m['py']}-{m['abi']}-{plat}, not py3-none-{'|'.join(LIBRARIES)}")
        return errors
    with zipfile.ZipFile(path) as z:
        names = set(z.namelist())
        info = f"velk-{version}.dist-info/"
        wheel = z.read(info + "WHEEL").decode() if info + "WHEEL" in names else ""
        if f"Tag: py3-none-{plat}" not in wheel.splitlines():
            errors.append(f"WHEEL does not say Tag: py3-none-{plat}")
        if "Root-Is-Purelib: false" not in wheel.splitlines():
            errors.append("WHEEL does not say Root-Is-Purelib: false")
        wanted = [f"velk/{f}" for f in MODULES + LIBRARIES[plat]]
        for f in wanted:
            if f not in names:
                errors.append(f"the wheel lacks {f}")
        extensions = [n for n in names if re.match(r"velk/_velk.*\.(so|pyd)$", n)]
        if extensions:
            errors.append(f"the wheel holds a compiled extension: {extensions}")
        record = z.read(info + "RECORD").decode() if info + "RECORD" in names else ""
        listed = {line.split(",")[0] for line in record.splitlines() if line}
        for n in sorted(names - listed):
            errors.append(f"RECORD does not list {n}")
        if plat.startswith("win"):
            with tempfile.TemporaryDirectory() as tmp:
                for lib in LIBRARIES[plat]:
                    dll = z.extract(f"velk/{lib}", tmp)
                    for imported in check_exports.pe_tables(dll, objdump)[1]:
                        if not check_exports.SYSTEM_DLLS.match(imported):
                            errors.append(f"{lib} imports from {imported}, not a system DLL")
    return errors


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("wheel", nargs="+")
    ap.add_argument("--objdump", default="x86_64-w64-mingw32-objdump")
    args = ap.parse_args()
    failed = False
    for path in args.wheel:
        errors = check(path, args.objdump)
        for e in errors:
            print(f"error: {os.path.basename(path)}: {e}")
        print(f"{os.path.basename(path)}: {'FAILED' if errors else 'ok'}")
        failed |= bool(errors)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
