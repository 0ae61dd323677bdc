"""The package's core, chosen at import: the compiled extension velk._velk,
or the release's libraries through ctypes (velk._ctypes_core) where the
extension is absent, as on Windows.

Environment:

  VELK_BACKEND      "extension", "ctypes" or "auto" (the default): auto
                    takes the extension when it imports, else the libraries.
  VELK_LIBRARY_DIR  a directory holding the libraries (libvelk.so and
                    libvelk_analysis.so; on Windows velk_64bit.dll and
                    velk_analysis_64bit.dll, or the 32bit ones in a 32-bit
                    Python), or several separated by os.pathsep.  Searched
                    before the package's own directory, so that it can point
                    at other builds than the ones a wheel carries.

``name`` is the backend taken ("extension" or "ctypes"), ``core`` the
module-like object the rest of the package calls (the extension's functions,
or their ctypes equivalents).
"""

import os

_CHOICES = ("auto", "extension", "ctypes")


def _choose():
    wanted = os.environ.get("VELK_BACKEND", "auto").strip().lower() or "auto"
    if wanted not in _CHOICES:
        raise ImportError(f"VELK_BACKEND is {wanted!r}; it must be one of {', '.join(_CHOICES)}")
    failure = None
    if wanted in ("auto", "extension"):
        try:
            from . import _velk
            return "extension", _velk
        except ImportError as e:
            if wanted == "extension":
                raise ImportError(f"VELK_BACKEND=extension, but the compiled extension velk._velk "
                                  f"does not import: {e}") from e
            failure = e
    from . import _ctypes_core
    try:
        return "ctypes", _ctypes_core.load()
    except _ctypes_core.LibraryNotFound as e:
        before = ("" if failure is None else
                  f"the compiled extension velk._velk is not there ({failure}), and ")
        raise ImportError(f"velk cannot load its core: {before}{e}") from None


name, core = _choose()
