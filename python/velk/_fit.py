"""Resonance fits of measured sweeps as Python objects.

fit() fits one sweep given as NumPy arrays (complex data, or real magnitudes
for magnitude-only data), several sweeps of the same resonances jointly, or
sweep files; fit_files() fits files one by one as ``velk fit`` does.  Both run
the library's fit (the same code as the tool) and return FitResult objects
whose to_dict()/to_json() are the document of ``velk fit --format json``.
Files are read by the tool's readers (CSV or whitespace tables, Touchstone
.s2p); a file or array that cannot be read or fitted raises ValueError with
their message.
"""

import copy
import json
import os

import numpy as np

from ._backend import core as _velk

__all__ = ["fit", "fit_files", "FitResult"]

_MODE_KEYS = ("f_Hz", "u_f_Hz", "g_Hz", "u_g_Hz", "r_fg", "Q", "u_Q")


class FitResult:
    """One fit of one or more sweeps (``velk fit``, or ``velk fit --joint``).

    Arrays over the resonances, in ascending frequency: f_Hz, g_Hz (resonance
    frequency and half-width), u_f_Hz, u_g_Hz (their standard uncertainties),
    r_fg (their correlation), Q and u_Q (the quality factor f/(2g)).
    Scalars: rms (of the residuals, in the data's units; of sigma when
    weighted), points, residuals, parameters, iterations, converged,
    convention ("positive", "negative" or "magnitude"), poor_fit; lists:
    files, warnings, failed_checks (the checks of the fit that it fails,
    each with its numbers: not raised, as velk fit without --accept-poor
    does, but flagged by poor_fit).  model(f, sweep=0) evaluates the fitted model at frequencies f
    (Hz), data(sweep=0) gives the fitted data as (f, w), plot_document() what
    velk.plot.fit draws (as ``velk fit --plot`` writes it).
    """

    def __init__(self, core):
        self._core = core
        self._entry = core.document()
        e = self._entry
        modes = e["modes"]
        for key in _MODE_KEYS:
            setattr(self, key, np.array([np.nan if m[key] is None else m[key] for m in modes],
                                        dtype=np.float64))
        self.files = list(e["files"])
        self.warnings = list(e["warnings"])
        self.failed_checks = list(e["failed_checks"])
        self.poor_fit = e["poor_fit"]
        for key in ("rms", "points", "residuals", "parameters", "iterations", "converged", "convention"):
            setattr(self, key, e[key])

    def to_dict(self):
        """The document of ``velk fit --format json`` for this fit: {"fits": [{...}]}."""
        return {"fits": [copy.deepcopy(self._entry)]}

    def to_json(self, indent=2):
        """The document of ``velk fit --format json`` as text."""
        return json.dumps(self.to_dict(), indent=indent)

    def model(self, f, sweep=0):
        """The fitted model (complex, in the data's convention) at the frequencies f (Hz).

        For magnitude-only data its magnitude is what was fitted."""
        f = np.asarray(f, dtype=np.float64)
        return self._core.model(sweep, np.ascontiguousarray(f.ravel())).reshape(f.shape)

    def data(self, sweep=0):
        """The fitted sweep as (f, w): frequencies (Hz) and data (magnitudes as real w)."""
        f, w, _, _ = self._core.sweep(sweep)
        return f, w

    def plot_document(self):
        """The fit with its sweeps, the model at the data and a fitted curve (a dict)."""
        return self._core.plot_document()

    def __repr__(self):
        parts = ", ".join(f"f = {f:.9g} Hz, g = {g:.6g} Hz" for f, g in zip(self.f_Hz, self.g_Hz))
        return f"<velk.FitResult: {parts}; {self.points} points, {self.iterations} iterations>"


def _sweep(f, w, sigma, magnitude):
    w_in = np.asarray(w)
    if magnitude is None:
        magnitude = not np.iscomplexobj(w_in)
    elif magnitude and np.iscomplexobj(w_in):
        raise ValueError("magnitude-only data must be real (|w|), not complex")
    f = np.ascontiguousarray(f, dtype=np.float64)
    w = np.ascontiguousarray(w_in, dtype=np.complex128)
    if f.ndim != 1 or w.shape != f.shape:
        raise ValueError(f"f and w must be 1-D arrays of one length, not of shapes {f.shape} and {w.shape}")
    if magnitude and (w.real < 0).any():
        raise ValueError(f"point {int(np.argmax(w.real < 0)) + 1}: a magnitude is negative")
    if sigma is None:
        sigma = np.empty(0)
    else:
        sigma = np.ascontiguousarray(np.broadcast_to(np.asarray(sigma, dtype=np.float64), f.shape))
    return (f, w, sigma, bool(magnitude))


def _is_path(x):
    return isinstance(x, (str, os.PathLike))


def _run(sweeps, files, modes, triplet, quadratic, convention):
    if triplet and modes != 1:
        raise ValueError("give modes or triplet, not both")
    resonances = 3 if triplet else modes
    if not isinstance(resonances, (int, np.integer)) or isinstance(resonances, bool):
        raise TypeError(f"modes must be an integer, not {type(resonances).__name__}")
    return FitResult(_velk.fit(sweeps, [str(x) for x in files], int(resonances), bool(quadratic), convention))


def fit(f, w=None, *, sigma=None, magnitude=None, modes=1, triplet=False, quadratic=False,
        convention="detect"):
    """Resonance frequencies and half-widths from measured sweeps, as ``velk fit``.

    Parameters
    ----------
    f : array_like, or a path or list of paths
        Frequencies (Hz, strictly ascending) of one sweep; a list of such
        arrays for several sweeps of the same resonances, fitted jointly; or
        sweep files (CSV/text tables or Touchstone .s2p), fitted jointly.
    w : array_like, or a list of them
        The data at f: complex (u + i v, or S21) or, for magnitude-only data,
        real magnitudes |w|.  None for files.
    sigma : array_like, optional
        The standard deviation of each point (relative weights).
    magnitude : bool, optional
        Magnitude-only data; by default a real w is magnitudes, a complex w
        complex data.
    modes : int
        Number of resonances in the sweep (1 to 16).
    triplet : bool
        A microwave triplet: three resonances fitted together.
    quadratic : bool
        Add the D (f - f_ref)^2 term to the background.
    convention : str
        Time convention of the data: "detect", "positive" (exp(+i 2 pi f t))
        or "negative" (exp(-i 2 pi f t)).

    Returns
    -------
    FitResult

    Examples
    --------
    >>> f = np.linspace(990.0, 1010.0, 201)
    >>> r = velk.fit(f, 1j * f * 2.0 / (f * f - (1000 + 1j) ** 2))
    >>> round(float(r.f_Hz[0]), 6), round(float(r.g_Hz[0]), 6), r.converged
    (1000.0, 1.0, True)
    """
    if _is_path(f) or (isinstance(f, (list, tuple)) and f and all(_is_path(x) for x in f)):
        if w is not None or sigma is not None or magnitude is not None:
            raise ValueError("sweep files carry their own data: give no w, sigma or magnitude")
        files = [f] if _is_path(f) else list(f)
        sweeps = [_velk.read_sweep_file(os.fspath(p)) for p in files]
        return _run(sweeps, [os.fspath(p) for p in files], modes, triplet, quadratic, convention)
    if w is None:
        raise ValueError("give the data w with the frequencies f")
    if isinstance(f, (list, tuple)) and f and np.ndim(f[0]) == 1:
        if not isinstance(w, (list, tuple)) or len(w) != len(f):
            raise ValueError("several sweeps need as many data arrays w as frequency arrays f")
        sigmas = sigma if isinstance(sigma, (list, tuple)) else [sigma] * len(f)
        sweeps = [_sweep(fk, wk, sk, magnitude) for fk, wk, sk in zip(f, w, sigmas)]
    else:
        sweeps = [_sweep(f, w, sigma, magnitude)]
    return _run(sweeps, [], modes, triplet, quadratic, convention)


def fit_files(paths, *, joint=False, modes=1, triplet=False, quadratic=False, convention="detect"):
    """Fits each sweep file on its own (or all together with joint=True), as ``velk fit``.

    Returns a list of FitResult, one per file (one in all when joint); the
    options are those of fit().  Every file is read before the first fit.
    """
    paths = [paths] if _is_path(paths) else list(paths)
    if not paths:
        raise ValueError("no sweep file to fit")
    sweeps = [_velk.read_sweep_file(os.fspath(p)) for p in paths]
    names = [os.fspath(p) for p in paths]
    if joint:
        return [_run(sweeps, names, modes, triplet, quadratic, convention)]
    return [_run([s], [n], modes, triplet, quadratic, convention) for s, n in zip(sweeps, names)]
