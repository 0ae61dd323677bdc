"""The library's routines as NumPy functions.

Every function broadcasts its numeric arguments against each other (mode
numbers and Bessel orders included) and returns an array of the broadcast
shape, or a NumPy scalar when every argument is a scalar.  The work is done by
the compiled kernels (velk._velk) in C++ with the GIL released, or without
the extension by the C exports themselves through ctypes (velk._ctypes_core),
one call per element; either way each element carries the bits of the
exported C routine named in the docstring.

Argument conversion:

* real arguments accept Python and NumPy integers and floats (not bool,
  complex, strings or objects: TypeError);
* mode numbers and Bessel orders accept integers, or floats holding whole
  numbers (anything else: TypeError); values beyond the 32-bit range are
  clamped to it, so a mode number outside its table still gives NaN;
* complex arguments accept any real or complex numbers (complex128).

Units are those of the library: radii and duct dimensions in mm, penetration,
accommodation and skin depths in m, pressure in kPa, everything else SI.
Relative results are fractions of the mode frequency (multiply by 1e6 for
ppm).  Nothing is validated beyond types and shapes: infinities and NaNs
propagate, and a mode number outside its table gives NaN.
"""

import collections
import functools
import inspect
import numbers
import re
import textwrap

import numpy as np

from . import _signatures
from ._backend import core as _velk

__all__ = [
    "equal_volume_radius", "ideal_frequency", "cpowi",
    "besselj", "normbesselj", "boundary_layer_function",
    "sort_frequencies", "te_family_factor", "tm_family_factor",
    "deformation_te1n", "deformation_tm1n",
    "second_order_te1n", "second_order_tm1n", "second_order_ac",
    "skin_depth", "skin_perturbation_te", "skin_perturbation_tm1n",
    "cube_shift_te", "cube_shift_tm1n",
    "viscous_penetration", "thermal_penetration", "accommodation_length",
    "thermal_halfwidth", "thermal_shift", "thermal_second_order",
    "accommodation_shift", "thermal_shift_hz", "thermal_halfwidth_hz",
    "bulk_halfwidth", "mic_shift", "copper_conductivity", "copper_heat_capacity",
    "shell_halfwidth", "shell_shift", "duct_perturbation",
    "Perturbation", "Deformation",
]

Perturbation = collections.namedtuple("Perturbation", ["df", "g"])
Perturbation.__doc__ = """Relative frequency shift df = Δf/f and relative half-width g/f."""
Deformation = collections.namedtuple("Deformation", ["eps1", "eps2"])
Deformation.__doc__ = """The two deformation parameters of a nearly spherical cavity."""

_INT32_MIN, _INT32_MAX = -(2**31), 2**31 - 1


# ---- argument conversion ------------------------------------------------------

def _real(name, x):
    if isinstance(x, numbers.Real) and not isinstance(x, (bool, np.bool_)):
        return np.asarray(float(x))
    a = np.asarray(x)
    if a.dtype.kind == "O":  # e.g. Python integers beyond 64 bits, Fractions
        return _elements(name, a, "real numbers", lambda v: isinstance(v, numbers.Real), float,
                         np.float64)
    if a.dtype.kind not in "iuf":
        raise TypeError(f"{name} must be real numbers, not {_what(x, a)}")
    return a.astype(np.float64, copy=False)


def _elements(name, a, what, accept, convert, dtype):
    out = np.empty(a.shape, dtype=dtype)
    for index, v in np.ndenumerate(a):
        if isinstance(v, (bool, np.bool_)) or not accept(v):
            raise TypeError(f"{name} must be {what}, not {type(v).__name__}")
        out[index] = convert(v)
    return out


def _clamp(v):
    if isinstance(v, numbers.Integral):
        v = int(v)
    elif isinstance(v, numbers.Real) and np.isfinite(v) and float(v).is_integer():
        v = int(v)
    else:
        raise TypeError("must be integers")
    return min(max(v, _INT32_MIN), _INT32_MAX)


def _complex(name, x):
    if isinstance(x, numbers.Complex) and not isinstance(x, (bool, np.bool_)):
        return np.asarray(complex(x))
    a = np.asarray(x)
    if a.dtype.kind not in "iufc":
        raise TypeError(f"{name} must be complex numbers, not {_what(x, a)}")
    return a.astype(np.complex128, copy=False)


def _integer(name, x):
    if isinstance(x, numbers.Integral) and not isinstance(x, (bool, np.bool_)):
        return np.asarray(_clamp(x), dtype=np.int32)
    a = np.asarray(x)
    if a.dtype.kind == "O":
        def whole(v):
            try:
                _clamp(v)
                return True
            except TypeError:
                return False
        return _elements(name, a, "integers", whole, _clamp, np.int32)
    if a.dtype.kind == "f":
        with np.errstate(invalid="ignore"):
            whole = np.all(np.isfinite(a) & (a == np.floor(a)))
        if not whole:
            raise TypeError(f"{name} must be integers; got values with a fraction, inf or nan")
    elif a.dtype.kind not in "iu":
        raise TypeError(f"{name} must be integers, not {_what(x, a)}")
    return np.clip(a, _INT32_MIN, _INT32_MAX).astype(np.int32)


def _what(x, a):
    return f"dtype {a.dtype}" if isinstance(x, np.ndarray) else type(x).__name__


_CONVERT = {"d": _real, "i": _integer, "z": _complex}


def _broadcast(names, arrays):
    try:
        return np.broadcast_arrays(*arrays)
    except ValueError:
        shapes = ", ".join(f"{n} {a.shape}" for n, a in zip(names, arrays))
        raise ValueError(f"arguments do not broadcast to one shape: {shapes}") from None


def _flat(a, dtype):
    return np.ascontiguousarray(a, dtype=dtype).reshape(-1)


def _shaped(out, shape):
    out = out.reshape(shape + out.shape[1:])
    return out[()] if out.ndim == 0 else out


# What each argument is, for the docstrings; the units come from the export
# table (velk/_signatures.py).  A function's own wording of an argument is
# given to _routine or _documented.
_MEANING = {
    "a": "Resonator radius", "c": "Speed of sound", "f": "Frequency",
    "n": "Mode number", "rho": "Density", "cp": "Specific heat capacity at constant pressure",
    "cv": "Specific heat capacity at constant volume", "gamma": "Ratio of the heat capacities",
    "kappa": "Thermal conductivity", "eta": "Shear viscosity", "t": "Temperature",
    "p": "Pressure", "mw": "Molar mass", "h": "Thermal accommodation coefficient",
    "dt": "Thermal penetration length", "dv": "Viscous penetration length",
    "lt": "Thermal accommodation length", "dcu": "Thermal penetration length of the copper wall",
    "kcu": "Thermal conductivity of the copper", "dsk": "Skin depth",
    "fa": "A frequency of the triplet, in any order", "fb": "A frequency of the triplet",
    "fc": "A frequency of the triplet", "eps1": "Deformation parameter (as deformation_tm1n "
    "returns it)", "eps2": "Deformation parameter (as deformation_tm1n returns it)",
}
_TYPES = {"d": "array_like", "i": "array_like of int", "z": "array_like of complex",
          "a": "sequence of float"}


def _unit(unit):
    """The table's unit as the docstrings write it (kg/m3: kg/m^3, W/(m.K): W/(m K))."""
    if unit in ("-", "1", "any"):
        return ""
    return re.sub(r"([a-z])([23])\b", r"\1^\2", unit).replace(".", " ")


def _parameters(sig, meaning):
    out = ["    Parameters", "    ----------"]
    for arg in sig.args:
        text = meaning.get(arg.name) or _MEANING[arg.name]
        if arg.table:
            text += f", 1..{arg.table}"
        unit = _unit(arg.unit)
        out.append(f"    {arg.name} : {_TYPES[arg.kind]}")
        out += textwrap.wrap(f"{text}{', ' + unit if unit else ''}.", 79,
                             initial_indent=" " * 8, subsequent_indent=" " * 8)
    return "\n".join(out) + "\n\n"


def _documented(f=None, **meaning):
    """Checks f's parameters against its signature in the export table and
    writes the Parameters section of its docstring (before Returns) from the
    table's units and _MEANING, or the wording given here, and a Notes
    section naming the export where the docstring has none."""
    def doc(f):
        sig = _signatures.SIGNATURES[f.__name__]
        names = list(inspect.signature(f).parameters)
        if names != [a.name for a in sig.args]:
            raise TypeError(f"{f.__name__}{tuple(names)} is not its export's signature "
                            f"{tuple(a.name for a in sig.args)}")
        doc = f.__doc__
        at = doc.index("    Returns\n")
        doc = doc[:at] + _parameters(sig, meaning) + doc[at:]
        if "    Notes\n" not in doc:
            notes = f"    Notes\n    -----\n    Export: ``{sig.export}``.\n"
            at = doc.find("    Examples\n")
            doc = doc.rstrip() + "\n\n" + notes + "    " if at < 0 else doc[:at] + notes + "\n" + doc[at:]
        f.__doc__ = doc
        return f
    return doc(f) if f is not None else doc


_PAIRS = {("df", "g"): Perturbation, ("eps1", "eps2"): Deformation}


def _routine(f=None, **meaning):
    """Wraps a function whose body is the kernel of the same name in _velk,
    its arguments' kinds and its result those of its signature in the export
    table (velk/_signatures.py); documented as _documented does."""
    dtypes = {"d": np.float64, "i": np.int32, "z": np.complex128}

    def wrap(f):
        f = _documented(f, **meaning)
        kernel = getattr(_velk, f.__name__)
        sig = inspect.signature(f)
        table = _signatures.SIGNATURES[f.__name__]
        names = list(sig.parameters)
        kinds = [a.kind for a in table.args]
        result = _PAIRS[table.outputs] if table.outputs else None

        @functools.wraps(f)
        def call(*args, **kwargs):
            bound = sig.bind(*args, **kwargs)
            conv = [_CONVERT[k](n, bound.arguments[n]) for k, n in zip(kinds, names)]
            arrays = _broadcast(names, conv)
            shape = arrays[0].shape
            out = kernel(*(_flat(a, dtypes[k]) for a, k in zip(arrays, kinds)))
            if result is None:
                return _shaped(out, shape)
            return result(*(_shaped(o, shape) for o in out))

        return call

    return wrap(f) if f is not None else wrap


# ---- Ideal resonator ---------------------------------------------------------------

@_routine(a1="First semi-axis of the ellipsoid, in any one length unit",
          a2="Second semi-axis, in the same unit", a3="Third semi-axis, in the same unit")
def equal_volume_radius(a1, a2, a3):
    """Radius of the sphere with the volume of an ellipsoid.

    Returns
    -------
    ndarray of float64
        (a1 a2 a3)^(1/3), in the unit of the semi-axes.

    Notes
    -----
    Export: ``Ell_Req``.  A negative product gives NaN.
    """


@_routine(n="Mode number (index into the table zac of eigenvalues)")
def ideal_frequency(n, c, a):
    """Ideal frequency of the radial acoustic mode (0, n).

    Returns
    -------
    ndarray of float64
        f = c zac(n) / (2 pi a), Hz, with a in metres and the stored
        pi = 3.1415927410125732.  Modes 1, 14, 15, 16 have eigenvalue 0.

    Examples
    --------
    >>> float(velk.ideal_frequency(2, 343.0, 50.0))
    4905.91757555612
    """


def cpowi(z, n):
    """Single-precision complex power z**n by repeated squaring.

    Parameters
    ----------
    z : array_like of complex
        Base, rounded to complex64.
    n : array_like of int
        Exponent; n = 0 gives 1 whatever z is, negative n raises 1/z to -n.

    Returns
    -------
    ndarray of complex64

    Notes
    -----
    Export: ``_velk_cpowi`` (the runtime's complex power routine, which takes
    the base as its real and imaginary parts by value).
    """
    zz, nn = _broadcast(["z", "n"], [_complex("z", z), _integer("n", n)])
    out = _velk.cpowi(_flat(zz, np.complex64), _flat(nn, np.int32))
    return _shaped(out, zz.shape)


# ---- Bessel functions ----------------------------------------------------------------

@_documented(n="Order (negative orders: J_{-n} = (-1)^n J_n)", z="Argument")
def besselj(n, z):
    """Bessel function of the first kind of integer order and complex argument.

    Returns
    -------
    ndarray of complex128
        J_n(z) by backward (Miller) recurrence
        w_{k-1} = (2k/z) w_k - w_{k+1} from a start index found by a trial
        forward recurrence, normalised by N = (w_0 + sum 2 (-i)^k w_k) e^{iz}
        (Im z > 0; mirrored for Im z < 0, w_0 + 2 sum w_{2k} for real z);
        quiet NaN where the evaluation is not defined (z = 0, |z| not finite).

    Notes
    -----
    Export: ``__velk_MOD_besselj``.  A scalar order over an array of
    arguments runs the library's batch routine.

    Examples
    --------
    >>> j = velk.besselj([0, 1], 1.5 + 0.5j)
    >>> j.dtype, j.shape
    (dtype('complex128'), (2,))
    """
    nn, zz = _integer("n", n), _complex("z", z)
    if nn.ndim == 0:
        out = _velk.besselj_one_order(int(nn), _flat(zz, np.complex128))
        return _shaped(out, zz.shape)
    nn, zz = _broadcast(["n", "z"], [nn, zz])
    return _shaped(_velk.besselj(_flat(nn, np.int32), _flat(zz, np.complex128)), zz.shape)


@_routine(n="Order wanted", z="Argument",
          nstart="Start index of the recurrence: w_nstart = 0, w_{nstart-1} = 1/seed",
          seed="Trial value at the start index")
def normbesselj(n, z, nstart, seed):
    """Normalised backward recurrence: w_n / N.

    Returns
    -------
    ndarray of complex128
        w_n / N, N the normalising sum of the sequence; besselj uses it.

    Notes
    -----
    Export: ``__velk_MOD_normbesselj`` (whose count argument is inert: it has
    no influence on the result).
    """


def boundary_layer_function(z):
    """The duct model's boundary-layer function 2 J_1(z) / (z J_0(z)).

    Parameters
    ----------
    z : array_like of complex
        Argument, (1 - i) r / delta for a tube of radius r and penetration
        length delta.

    Returns
    -------
    ndarray of complex128
        The bits that duct_perturbation uses inside (no export of its own).
    """
    zz = _complex("z", z)
    return _shaped(_velk.boundary_layer_function(_flat(zz, np.complex128)), zz.shape)


# ---- Microwave triplets and shape ----------------------------------------------------

SortedTriplet = collections.namedtuple("SortedTriplet", ["f", "count"])


@_documented(fa="Frequency, Hz; -1 marks a missing one", fb="Likewise", fc="Likewise")
def sort_frequencies(fa, fb, fc):
    """The frequencies of a triplet that are not -1, ascending.

    Returns
    -------
    f : ndarray of float64, shape (..., 3)
        The present frequencies in ascending order, first ``count`` of the
        last axis set (the rest 0).
    count : ndarray of int32
        How many are present.

    Notes
    -----
    Export: ``__velk_MOD_sortfreq`` (which writes through an array
    descriptor).  A NaN stays where the insertion puts it.
    """
    names = ["fa", "fb", "fc"]
    arrays = _broadcast(names, [_real(n, x) for n, x in zip(names, (fa, fb, fc))])
    f, count = _velk.sort_frequencies(*(_flat(a, np.float64) for a in arrays))
    shape = arrays[0].shape
    return SortedTriplet(f.reshape(shape + (3,)), _shaped(count, shape))


@_routine(z="Eigenvalue")
def te_family_factor(z):
    """Mode-family factor of TE modes, h = (4 + z^2) / (z^2 - 2).

    Returns
    -------
    ndarray of float64
    """


@_routine(z="Eigenvalue")
def tm_family_factor(z):
    """Mode-family factor of TM modes, h = (4 + 2 z^2) / (15 z^2 - 2).

    Returns
    -------
    ndarray of float64
    """


_DEFORMATION_DOC = """Deformation parameters from a microwave triplet of mode {mode}.

    Returns
    -------
    Deformation(eps1, eps2) of ndarrays of float64
        With the triplet sorted, f1 <= f2 <= f3, and its mean fm:
        eps1 = (f2^2 - f1^2) / d, eps2 = (f2^2 - f3^2) / d,
        d = 3 fm^2 h(z), h the {family} family factor at z = {table}(n).

    Notes
    -----
    Export: ``{export}``.  All three frequencies zero give NaN.
    """


def deformation_te1n(fa, fb, fc, n):
    pass


def deformation_tm1n(fa, fb, fc, n):
    pass


deformation_te1n.__doc__ = _DEFORMATION_DOC.format(
    mode="TE1n", family="TE", table="zte", export="Eps_TE1n")
deformation_tm1n.__doc__ = _DEFORMATION_DOC.format(
    mode="TM1n", family="TM", table="ztm", export="Eps_TM1n") + """
    Examples
    --------
    >>> e = velk.deformation_tm1n(10.0, 10.001, 10.002, 1)
    >>> float(e.eps1), float(e.eps2)
    (0.0003879902256445874, -0.00038802902272775107)
"""
deformation_te1n = _routine(deformation_te1n)
deformation_tm1n = _routine(deformation_tm1n)

_SECOND_ORDER_DOC = """Second-order shape correction of the eigenvalue of {mode} modes.

    Returns
    -------
    ndarray of float32
        single(t(z) q), with q = eps1^2 - eps1 eps2 + eps2^2 and the mode
        factor t at the eigenvalue z = {table}(n): {factor}.

    Notes
    -----
    Export: ``{export}``.
    """


def second_order_te1n(eps1, eps2, n):
    pass


def second_order_tm1n(eps1, eps2, n):
    pass


def second_order_ac(eps1, eps2, n):
    pass


second_order_te1n.__doc__ = _SECOND_ORDER_DOC.format(
    mode="TE1n", table="zte", export="dzm2_zTE1n",
    factor="t = 22 z^2 / 375 - 2/225")
second_order_tm1n.__doc__ = _SECOND_ORDER_DOC.format(
    mode="TM1n", table="ztm", export="dzm2_zTM1n",
    factor="t = 2 (33 z^8 - 245 z^6 + 714 z^4 - 1152 z^2 + 160)\n        / (1125 (z^2 - 2)^3)")
second_order_ac.__doc__ = _SECOND_ORDER_DOC.format(
    mode="radial acoustic (0,n)", table="zac",
    factor="t = 8 z^2 / 135 (mode 1 gives 0)",
    export="O2dZ2AC (which takes eps as one array of two)")
second_order_te1n = _routine(second_order_te1n)
second_order_tm1n = _routine(second_order_tm1n)
second_order_ac = _routine(second_order_ac)


# ---- Microwave corrections ---------------------------------------------------------

@_routine(x1="Usually the frequency (Hz)", x2="Usually the electrical conductivity (S/m)",
          x3="Usually the relative permeability; the three enter only as their product")
def skin_depth(x1, x2, x3):
    """Skin depth of a metal wall, delta = 1 / sqrt(pi mu0 f sigma mu_r).

    Returns
    -------
    ndarray of float64
        Skin depth, m (with those units); mu0 = 1.25663706212e-06 H/m and the
        stored pi.

    Examples
    --------
    >>> float(velk.skin_depth(1.0e9, 5.8e7, 1.0))
    2.089806755292987e-06
    """


@_routine(a="Cavity radius")
def skin_perturbation_te(dsk, a):
    """Skin-depth perturbation of TE modes.

    Returns
    -------
    Perturbation(df, g) of ndarrays of float64
        (df + i g) = (-1 + i) x / 2 with x = dsk / a (a in metres).
    """


@_routine(a="Cavity radius")
def skin_perturbation_tm1n(dsk, a, n):
    """Skin-depth perturbation of TM1n modes.

    Returns
    -------
    Perturbation(df, g) of ndarrays of float64
        The TE perturbation times t / (t - 2), t = ztm(n)^2; df = -g.
    """


@_routine(r="Small length (e.g. the radius of a hole)", a="Cavity radius")
def cube_shift_te(r, a):
    """Relative shift of TE modes proportional to (r/a)^3.

    Returns
    -------
    ndarray of float64
        -0.95 (r/a)^3 / (4 pi), with 0.95 held as 0.949999988079071.
    """


@_routine(r="Small length", a="Cavity radius")
def cube_shift_tm1n(r, a, n):
    """Relative shift of TM1n modes proportional to (r/a)^3.

    Returns
    -------
    ndarray of float64
        -(0.95 t - 1.152) / (t - 2) (r/a)^3 / (4 pi), t = ztm(n)^2.
    """


# ---- Boundary layers and thermal terms -----------------------------------------------

@_routine
def viscous_penetration(eta, rho, f):
    """Viscous penetration length, delta_v = sqrt(eta / (pi rho f)).

    Returns
    -------
    ndarray of float64
        delta_v, m.
    """


@_routine
def thermal_penetration(kappa, rho, cp, f):
    """Thermal penetration length, delta_t = sqrt(kappa / (pi rho cp f)).

    Returns
    -------
    ndarray of float64
        delta_t, m.
    """


@_routine
def accommodation_length(t, p, cv, kappa, mw, h):
    """Thermal accommodation length.

    Returns
    -------
    ndarray of float64
        l_t = ((2 - h)/h) (kappa/P) sqrt(pi mw t / (2R)) / (1/2 + mw cv / R),
        m, with P in Pa and R = 8.3144598 J/(mol K).
    """


def _thermal_doc(summary, formula, dtype):
    return f"{summary}\n\n    Returns\n    -------\n    ndarray of {dtype}\n        {formula}\n    "


def thermal_halfwidth(gamma, a, dt):
    pass


def thermal_shift(gamma, a, dt):
    pass


def thermal_second_order(gamma, a, dt):
    pass


def accommodation_shift(gamma, a, lt):
    pass


thermal_halfwidth.__doc__ = _thermal_doc(
    "Thermal boundary-layer half-width, relative.",
    "(gamma - 1) dt / (2a), a in metres.", "float64")
thermal_shift.__doc__ = _thermal_doc(
    "Thermal boundary-layer frequency shift, relative.",
    "-(gamma - 1) dt / (2a), the exact negation of thermal_halfwidth.", "float64")
thermal_second_order.__doc__ = _thermal_doc(
    "Second-order thermal boundary-layer term, relative.",
    "(2 gamma - 1) ((gamma - 1) / 2) (dt / a)^2.", "float64")
accommodation_shift.__doc__ = _thermal_doc(
    "Accommodation-length shift term, relative, single precision.",
    "-single((gamma - 1) lt / (2a)).", "float32")
thermal_halfwidth = _routine(thermal_halfwidth)
thermal_shift = _routine(thermal_shift)
thermal_second_order = _routine(thermal_second_order)
accommodation_shift = _routine(accommodation_shift)


@_routine(dt="Thermal penetration length of the gas", kappa="Thermal conductivity of the gas")
def thermal_shift_hz(gamma, dt, dcu, lt, kappa, kcu, a, f):
    """Combined thermal frequency shift in Hz, the copper shell included.

    Returns
    -------
    ndarray of float64
        f [(gamma - 1) lt / a - (gamma - 1) dt / (2a)
        + (gamma - 1) / (2a) dcu kappa / kcu], Hz.
    """


@_routine(dt="Thermal penetration length of the gas", kappa="Thermal conductivity of the gas",
          a="Resonator radius (held in single precision inside)")
def thermal_halfwidth_hz(gamma, dt, dcu, kappa, kcu, a, f):
    """Combined thermal half-width in Hz, the copper shell included.

    Returns
    -------
    ndarray of float64
        f [(gamma - 1) dt / (2a) + (gamma - 1) / (2a) dcu kappa / kcu
        - (2 gamma - 1) ((gamma - 1) / 2) (dt / a)^2], Hz.

    Notes
    -----
    Export: ``g_t`` (whose unused temperature and pressure arguments are
    left out here).
    """


# ---- Bulk, microphone, copper ----------------------------------------------------------

@_routine
def bulk_halfwidth(c, gamma, dv, dt, f):
    """Half-width from absorption in the bulk of the gas, Hz.

    Returns
    -------
    ndarray of float64
        (pi^2 / c^2) ((gamma - 1) dt^2 + (4/3) dv^2) f^3, Hz.

    Notes
    -----
    Export: ``g_b`` (whose unused temperature and pressure arguments are
    left out here).
    """


@_routine(rmic="Radius of the microphone's diaphragm", rho="Gas density")
def mic_shift(rmic, a, rho, c):
    """Relative frequency shift from the compliance of a wall microphone.

    Returns
    -------
    ndarray of float64
        -chi rmic^2 (rho c^2 / 2) / a^3, lengths in metres, with the
        diaphragm's compliance chi = 1e-10 m/Pa.
    """


@_routine(rrr="Residual resistance ratio")
def copper_conductivity(t, rrr):
    """Thermal conductivity of copper.

    Returns
    -------
    ndarray of float64
        k = 1 / (w0 + wi + wi0), W/(m K), from the residual, intrinsic and
        mixed thermal resistivities of a fit in t and rrr.
    """


@_routine
def copper_heat_capacity(t):
    """Specific heat capacity of copper.

    Returns
    -------
    ndarray of float64
        cp, J/(kg K), from log10 cp = 1.131 - 9.454 X + 12.99 X^2
        - 5.501 X^3 + 0.7637 X^4 with X = log10 t.
    """


_SHELL = {"gamma": "Ratio of the heat capacities of the gas",
          "kappa": "Thermal conductivity of the gas"}


@_routine(**_SHELL)
def shell_halfwidth(gamma, a, dcu, kappa, kcu):
    """Copper-shell term of the relative half-width.

    Returns
    -------
    ndarray of float64
        (gamma - 1) / (2a) dcu kappa / kcu, a in metres.
    """


@_routine(**_SHELL)
def shell_shift(gamma, a, dcu, kappa, kcu):
    """Copper-shell term of the relative frequency shift, single precision.

    Returns
    -------
    ndarray of float32
        -single((gamma - 1) / (2a) dcu kappa / kcu).
    """


# ---- Ducts --------------------------------------------------------------------------

@_documented(rduct="Radii of the duct's cylindrical sections (section 0 at the resonator, "
                   "the far end open): 1-D, as long as lduct",
             lduct="Lengths of the sections: 1-D, as long as rduct",
             rho="Gas density", n="Radial mode (0, n)")
def duct_perturbation(rduct, lduct, rho, cp, c, gamma, kappa, eta, a, f, n):
    """Perturbation of a radial mode by a duct into the resonator.

    Returns
    -------
    Perturbation(df, g) of ndarrays of float64
        Relative frequency shift and half-width,
        df + i g = (i rho c / Z_in) / (zac(n) 4 pi a^2), a in metres, with
        Z_in the input impedance of the chain folded from its open far end:
        each section a T-network of its propagation constant
        i k sqrt(A/B) and characteristic impedance (rho c / S) / sqrt(A B),
        A = 1 + (gamma - 1) F_t, B = 1 - F_v, and F the boundary-layer function
        2 J_1(z) / (z J_0(z)).  A duct without sections gives NaN.

    Notes
    -----
    Export: ``df_ducts``.  One gas over many frequencies, or over many
    modes, runs the library's batch routines.

    Examples
    --------
    >>> df, g = velk.duct_perturbation([0.5, 1.0], [20.0, 100.0], 1.78, 520.0,
    ...                                308.0, 5/3, 0.0164, 2.1e-5, 50.0,
    ...                                [4400.0, 7560.0], 2)
    >>> df.shape, g.dtype
    ((2,), dtype('float64'))
    """
    r = _real("rduct", rduct)
    l = _real("lduct", lduct)
    if r.ndim != 1 or l.ndim != 1 or r.shape != l.shape:
        raise ValueError(f"rduct and lduct must be 1-D of one length, not shapes {r.shape} "
                         f"and {l.shape}")
    r = np.ascontiguousarray(r)
    l = np.ascontiguousarray(l)
    names = ["rho", "cp", "c", "gamma", "kappa", "eta", "a", "f"]
    gas = [_real(nm, x) for nm, x in zip(names, (rho, cp, c, gamma, kappa, eta, a, f))]
    nn = _integer("n", n)
    scalars = [float(x) for x in gas[:7]] if all(x.ndim == 0 for x in gas[:7]) else None
    if scalars is not None and nn.ndim == 0:
        ff = gas[7]
        out = _velk.duct_perturbation_over_f(r, l, *scalars, _flat(ff, np.float64), int(nn))
        return Perturbation(*(_shaped(o, ff.shape) for o in out))
    if scalars is not None and gas[7].ndim == 0:
        out = _velk.duct_perturbation_over_n(r, l, *scalars, float(gas[7]), _flat(nn, np.int32))
        return Perturbation(*(_shaped(o, nn.shape) for o in out))
    arrays = _broadcast(names + ["n"], gas + [nn])
    out = _velk.duct_perturbation(
        r, l, *(_flat(x, np.float64) for x in arrays[:8]), _flat(arrays[8], np.int32))
    return Perturbation(*(_shaped(o, arrays[0].shape) for o in out))
