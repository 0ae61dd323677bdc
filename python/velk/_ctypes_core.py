"""The package's core over the release's libraries through ctypes, for
Pythons without the compiled extension (the Windows wheel).

It offers what the package calls of velk._velk, with the same arguments,
results and errors:

* the routines: kernels over flat 1-D arrays of one length and the exact
  dtypes of the extension (float64, int32, complex128, complex64), each
  element one call of the C export named in velk/_signatures.py, so that it
  has the export's bits.  The kernels are made from that table: the
  export's own parameter list (Signature.call) says what each argument is
  and how it is passed (the address of an element, of a constant for
  arguments never read or without influence, of the out areas);
* budget, reduce, example, gas, gas_names and version through the analysis
  library's C interface (velk_analysis.h): the input document's JSON text
  in, the result document's JSON text out, read with json.loads (a number
  that is not finite is null there, None here, as the extension gives it);
* the resonance fit only in the extension: its functions raise
  NotImplementedError naming this backend.

Libraries: libvelk.so and libvelk_analysis.so; on Windows velk_64bit.dll and
velk_analysis_64bit.dll (velk_32bit.dll, velk_analysis_32bit.dll in a 32-bit
Python), each looked for in the directories of VELK_LIBRARY_DIR when it is
set, then in the package's directory.
"""

import ctypes
import json
import math
import numbers
import os
import struct
import sys
from ctypes import c_char_p, c_double, c_float, c_int32, c_uint64, c_void_p

import numpy as np

from . import _signatures

OK, FAILED, INPUT_ERROR, BUFFER_TOO_SMALL = 0, 1, 2, 3
MAX_TRIALS = 10000000  # as velk_analysis_reduce takes them
BACKEND = "the ctypes backend"


class LibraryNotFound(Exception):
    pass


def library_names(platform=None, bits=None):
    """The file names of the routines' and the analysis library for an OS
    (sys.platform) and a Python of so many bits."""
    platform = sys.platform if platform is None else platform
    bits = struct.calcsize("P") * 8 if bits is None else bits
    if platform.startswith("win") or platform == "cygwin":
        return f"velk_{bits}bit.dll", f"velk_analysis_{bits}bit.dll"
    if platform == "darwin":
        return "libvelk.dylib", "libvelk_analysis.dylib"
    return "libvelk.so", "libvelk_analysis.so"


def search_path():
    """The directories searched, in order: those of VELK_LIBRARY_DIR (several
    separated by os.pathsep), then the package's."""
    dirs = [os.path.abspath(d) for d in os.environ.get("VELK_LIBRARY_DIR", "").split(os.pathsep) if d]
    return dirs + [os.path.dirname(os.path.abspath(__file__))]


def find_libraries(dirs=None, names=None):
    """The path of each library, from the first directory that holds it;
    LibraryNotFound says what was looked for where, and how to get it."""
    dirs = search_path() if dirs is None else dirs
    names = library_names() if names is None else names
    found = {n: next((os.path.join(d, n) for d in dirs if os.path.isfile(os.path.join(d, n))), None)
             for n in names}
    missing = [n for n, path in found.items() if path is None]
    if missing:
        raise LibraryNotFound(
            f"{' and '.join(missing)} {'is' if len(missing) == 1 else 'are'} in none of: "
            f"{'; '.join(dirs)}.  Install the wheel for this platform (it carries the "
            f"libraries), or set VELK_LIBRARY_DIR to the directory that holds {' and '.join(names)} "
            f"(the bin folder of the release archive, or a build's directories separated by "
            f"{os.pathsep!r})")
    return [found[n] for n in names]


def load(dirs=None):
    routines, analysis = find_libraries(dirs)
    try:
        return Core(ctypes.CDLL(routines), ctypes.CDLL(analysis), (routines, analysis))
    except OSError as e:
        raise LibraryNotFound(f"{routines} or {analysis} does not load: {e}") from None


# ---- routines ----------------------------------------------------------------

_DTYPES = {"d": np.float64, "i": np.int32, "z": np.complex128, "a": np.float64}
_RESULTS = {"double": (c_double, np.float64), "single": (c_float, np.float32),
            "complex": (c_void_p, np.complex128), "none": (None, None)}


def _common_length(arrays, dtypes, fixed=()):
    """The length of the arrays, which must be C-contiguous, 1-D, of the
    dtypes given and (but for those whose index is in fixed) of one length,
    as the extension's kernels check them."""
    for a, dt in zip(arrays, dtypes):
        if not isinstance(a, np.ndarray) or a.dtype != dt or not a.flags.c_contiguous:
            raise TypeError(f"kernel arguments must be C-contiguous arrays of {np.dtype(dt)}")
        if a.ndim != 1:
            raise ValueError("kernel arguments must be 1-D")
    sizes = {a.size for k, a in enumerate(arrays) if k not in fixed}
    if len(sizes) > 1:
        raise ValueError("kernel arguments differ in length")
    return sizes.pop() if sizes else 0


def _address(a):
    return a.ctypes.data


class _Kernel:
    """One routine of scalar arguments (and the duct's fixed arrays) over flat
    arrays: out[k] = export(the k-th elements), from its row in the
    signature table."""

    def __init__(self, lib, sig):
        self.sig = sig
        self.fn = getattr(lib, sig.export)
        restype, self.dtype = _RESULTS[sig.result]
        self.fn.restype = restype
        self.params = [tuple(tok.split(":")) for tok in sig.call.split()]
        self.fn.argtypes = [c_void_p] * len(self.params)
        self.kinds = [a.kind for a in sig.args]
        self.names = [a.name for a in sig.args]

    def __call__(self, *arrays):
        if len(arrays) != len(self.names):
            raise TypeError(f"{self.sig.export} takes {len(self.names)} arrays")
        given = dict(zip(self.names, arrays))
        chain = [a for a, k in zip(arrays, self.kinds) if k == "a"]
        if len({a.size for a in chain}) > 1:
            raise ValueError("rduct and lduct must be 1-D arrays of one length")
        n = _common_length(arrays, [_DTYPES[k] for k in self.kinds],
                           fixed={i for i, k in enumerate(self.kinds) if k == "a"})
        keep = []     # buffers that must live through the calls
        outs = []     # the out arrays, in order
        refs = []     # (base address, step) of every parameter
        for p in self.params:
            kind, name, flags = p[0], p[1], p[2:]
            if kind in ("x", "d", "i", "z") and ("inert" in flags or kind == "x"):
                zero = np.zeros(1, {"x": np.float64, "d": np.float64, "i": np.int32,
                                    "z": np.complex128}[kind])
                keep.append(zero)
                refs.append((_address(zero), 0))
            elif "count" in flags:
                count = np.array([chain[0].size], dtype=np.int32)
                keep.append(count)
                refs.append((_address(count), 0))
            elif kind in ("d", "i", "z"):
                a = given[name]
                refs.append((_address(a), a.itemsize))
            elif kind == "dN":
                a = given[name]
                if a.size == 0:  # an empty chain: the export's NaN, and a valid address
                    a = np.zeros(1)
                    keep.append(a)
                refs.append((_address(a), 0))
            elif kind == "d2":
                pair = np.ascontiguousarray(np.stack([given[name + "1"], given[name + "2"]], axis=1))
                keep.append(pair)
                refs.append((_address(pair), 16))
            elif kind in ("od", "oz"):
                out = np.empty(n, np.float64 if kind == "od" else np.complex128)
                outs.append(out)
                refs.append((_address(out), out.itemsize))
            else:
                raise TypeError(f"{self.sig.export}: no kernel for a parameter of type {kind}")
        fn = self.fn
        if self.dtype is None or self.sig.result == "complex":
            for k in range(n):
                fn(*[b + s * k for b, s in refs])
            return outs[0] if len(outs) == 1 else tuple(outs)
        out = np.empty(n, self.dtype)
        for k in range(n):
            out[k] = fn(*[b + s * k for b, s in refs])
        return out


class _Descriptor(ctypes.Structure):
    # velk_descriptor of velk.h: a pointer-sized base, then int32/int8/int16 fields.
    _fields_ = [("base", c_void_p), ("offset", c_int32), ("elem_len", ctypes.c_uint32),
                ("version", c_int32), ("rank", ctypes.c_int8), ("type", ctypes.c_int8),
                ("attribute", ctypes.c_int16), ("span", c_int32), ("stride", c_int32),
                ("lbound", c_int32), ("ubound", c_int32)]


def _unavailable(what):
    def call(*args, **kwargs):
        raise NotImplementedError(
            f"{what} needs the compiled extension velk._velk; {BACKEND} (the release's libraries) "
            f"does not offer it.  Use the tool (velk fit) or a Python with the extension")
    return call


class Core:
    """What the package calls of velk._velk, over the two libraries."""

    backend = "ctypes"

    def __init__(self, lib, analysis, paths):
        self.paths = paths
        self._lib, self._analysis = lib, analysis
        for name, sig in _signatures.SIGNATURES.items():
            if all(p.split(":")[0] in ("d", "i", "z", "x", "od", "oz", "d2", "dN") for p in sig.call.split()):
                setattr(self, name, _Kernel(lib, sig))
        self._cpowi = lib._velk_cpowi
        self._cpowi.restype, self._cpowi.argtypes = c_uint64, [c_float, c_float, c_int32]
        self._sortfreq = getattr(lib, _signatures.SIGNATURES["sort_frequencies"].export)
        self._sortfreq.restype = None
        self._sortfreq.argtypes = [ctypes.POINTER(_Descriptor), c_void_p, c_void_p, c_void_p]
        for fn, args in ((analysis.velk_analysis_budget, [c_char_p]),
                         (analysis.velk_analysis_reduce, [c_char_p, c_int32, c_double]),
                         (getattr(analysis, "velk_analysis_gas", None), [c_char_p]),
                         (getattr(analysis, "velk_analysis_example", None), [c_char_p])):
            if fn is not None:
                fn.restype = c_int32
                fn.argtypes = args + [c_char_p, c_int32, ctypes.POINTER(c_int32), c_char_p, c_int32]
        analysis.velk_analysis_version.restype = c_int32
        analysis.velk_analysis_version.argtypes = [c_char_p, c_int32, ctypes.POINTER(c_int32)]
        out, needed = ctypes.create_string_buffer(64), c_int32()
        if analysis.velk_analysis_version(out, len(out), ctypes.byref(needed)) != OK:
            raise LibraryNotFound(f"{paths[1]} gives no version")
        self.version = out.value.decode("ascii")
        self.read_sweep_file = self.read_sweep = self.fit = _unavailable("The resonance fit")

    def __repr__(self):
        return f"<velk core over ctypes: {', '.join(self.paths)}>"

    # -- routines the table's kernels do not cover --------------------------------

    def cpowi(self, z, n):
        count = _common_length([z, n], [np.complex64, np.int32])
        out = np.empty(count, np.complex64)
        raw = out.view(np.uint64)  # real part in the low four bytes, as the export returns it
        for k in range(count):
            raw[k] = self._cpowi(float(z[k].real), float(z[k].imag), int(n[k]))
        return out

    def besselj_one_order(self, n, z):
        _common_length([z], [np.complex128])
        return self.besselj(np.full(z.size, n, dtype=np.int32), z)

    def boundary_layer_function(self, z):
        raise NotImplementedError(f"boundary_layer_function has no export: {BACKEND} cannot "
                                  f"evaluate it; it needs the compiled extension velk._velk")

    def sort_frequencies(self, fa, fb, fc):
        n = _common_length([fa, fb, fc], [np.float64] * 3)
        f = np.zeros((n, 3))
        desc = _Descriptor(None, -1, 8, 0, 1, 3, 0, 8, 1, 1, 3)
        row = _address(f)
        for k in range(n):
            desc.base = row + 24 * k
            self._sortfreq(ctypes.byref(desc), _address(fa) + 8 * k, _address(fb) + 8 * k,
                           _address(fc) + 8 * k)
        count = ((fa != -1.0).astype(np.int32) + (fb != -1.0) + (fc != -1.0)).astype(np.int32)
        return f, count

    def duct_perturbation_over_f(self, rduct, lduct, rho, cp, c, gamma, kappa, eta, a, f, n):
        gas = [np.full(f.size, x, dtype=np.float64) for x in (rho, cp, c, gamma, kappa, eta, a)]
        return self.duct_perturbation(rduct, lduct, *gas, f, np.full(f.size, n, dtype=np.int32))

    def duct_perturbation_over_n(self, rduct, lduct, rho, cp, c, gamma, kappa, eta, a, f, n):
        gas = [np.full(n.size, x, dtype=np.float64) for x in (rho, cp, c, gamma, kappa, eta, a, f)]
        return self.duct_perturbation(rduct, lduct, *gas, n)

    # -- the analysis library -------------------------------------------------------

    def _document(self, fn, *lead):
        """The text of the document a call of the C interface writes; its
        input errors as ValueError with the tool's message."""
        if fn is None:
            raise NotImplementedError(f"{self.paths[1]} is older than this package: it lacks a "
                                      f"call that {BACKEND} needs; use the libraries of its release")
        size = 1 << 16
        message = ctypes.create_string_buffer(2048)
        while True:
            out, needed = ctypes.create_string_buffer(size), c_int32()
            status = fn(*lead, out, size, ctypes.byref(needed), message, len(message))
            if status == BUFFER_TOO_SMALL and needed.value > size:
                size = needed.value
                continue
            text = message.value.decode("utf-8", "replace")
            if status == OK:
                return out.value.decode("utf-8")
            if status == INPUT_ERROR:
                raise ValueError(text)
            raise RuntimeError(f"velk analysis library: {text}")

    @staticmethod
    def _text(text):
        if "\0" in text:
            raise ValueError("the input document holds a NUL character")
        return text.encode("utf-8")

    def budget(self, text):
        if not text.strip():
            raise ValueError("the input document is empty")
        return json.loads(self._document(self._analysis.velk_analysis_budget, self._text(text)))

    def reduce(self, text, trials=0, seed=1):
        if not text.strip():
            raise ValueError("the input document is empty")
        if not 0 <= trials <= MAX_TRIALS:
            raise ValueError(f"trials {trials} is not in 0 to {MAX_TRIALS}")
        if not (isinstance(seed, numbers.Integral) and 0 <= seed <= 2**53):
            raise ValueError("seed must be an integer from 0 to 2^53")
        return json.loads(self._document(self._analysis.velk_analysis_reduce, self._text(text),
                                         int(trials), float(int(seed))))

    def example(self, which):
        return self._document(getattr(self._analysis, "velk_analysis_example", None),
                              self._text(str(which)))

    def gas(self, name, t, p, dilute="equation"):
        n = _common_length([t, p], [np.float64, np.float64])

        def values(a):  # null for what JSON cannot hold: the library names the state
            return [float(x) if math.isfinite(x) else None for x in a.tolist()]

        text = json.dumps({"gas": name, "temperature_K": values(t), "pressure_kPa": values(p),
                           "dilute": dilute})
        doc = json.loads(self._document(getattr(self._analysis, "velk_analysis_gas", None),
                                        self._text(text)))
        out = {"gas": doc["gas"]}
        for field, q in doc["properties"].items():
            arrays = [np.array([np.nan if x is None else x for x in q[k]], dtype=np.float64).reshape(n)
                      for k in ("values", "u_rel")]
            out[field] = (arrays[0], arrays[1], q["unit"], q["source"])
        return out

    def _gas_lists(self):
        return json.loads(self._document(getattr(self._analysis, "velk_analysis_gas", None), b""))

    def gas_names(self):
        return self._gas_lists()["gases"]

    def gas_fields(self):
        return [tuple(row) for row in self._gas_lists()["properties"]]
