"""Plots of budgets, reductions and resonance fits (needs matplotlib).

Every function takes a result object (velk.budget, velk.reduce), the tool's
JSON output as a dict, or the path of such a file, and draws on a new
matplotlib Figure (or on the axes given).  No pyplot state is used, so the
functions work in scripts, notebooks and servers alike:

>>> fig = velk.plot.budget(velk.budget(velk.example("budget")))
>>> fig.savefig(str(tmp / "budget.png"))

KINDS names what save() and ``python3 -m velk plot KIND`` draw: budget (the
corrections of each radial mode, stacked bars of shift and half-width in
ppm), reduce (the four panels below on one page), speed (each mode's speed of
sound against frequency as its deviation from the mean, ppm, with
uncertainty bars), halfwidth (the excess half-widths against frequency, ppm),
radius (the microwave radius of each mode, ppm from the mean), isotherm (c^2 against p
with the fit and its residuals) and fit (a resonance fit: data and fitted model in
the complex plane and against frequency, and the residuals; from velk.fit or
the file of ``velk fit --plot``).
"""

import json
import os

import numpy as np
from matplotlib.figure import Figure

from ._analysis import BudgetResult, ReduceResult, _input_text, load_result
from ._fit import FitResult

__all__ = ["KINDS", "budget", "reduce", "speed", "halfwidth", "radius", "isotherm", "fit", "save"]

KINDS = ("budget", "reduce", "speed", "halfwidth", "radius", "isotherm", "fit")
SIZES = {"budget": (10.0, 5.0), "reduce": (12.0, 8.0), "fit": (11.0, 5.0)}  # inches; the rest 6 x 4.5
DEFAULT_SIZE = (6.0, 4.5)


def _result(source, cls):
    r = source if isinstance(source, (BudgetResult, ReduceResult)) else load_result(source)
    if not isinstance(r, cls):
        raise ValueError(f"this plot needs a {'budget' if cls is BudgetResult else 'reduction'} "
                         f"result, not a {type(r).__name__}")
    return r


def _axes(ax, size=DEFAULT_SIZE):
    if ax is not None:
        return ax.figure, ax
    fig = Figure(figsize=size, layout="constrained")
    return fig, fig.add_subplot()


def _stacked(ax, x, parts, labels, colours, width=0.8):
    """Bars of signed parts stacked away from zero, positive up, negative down."""
    up = np.zeros(len(x))
    down = np.zeros(len(x))
    for values, label, colour in zip(parts, labels, colours):
        v = np.nan_to_num(values)
        bottom = np.where(v >= 0, up, down)
        ax.bar(x, v, width, bottom=bottom, label=label, color=colour)
        up += np.where(v >= 0, v, 0)
        down += np.where(v < 0, v, 0)
    ax.axhline(0, color="black", linewidth=0.6)


def budget(result, fig=None):
    """The corrections of each radial mode: stacked bars of shift and half-width, ppm."""
    b = _result(result, BudgetResult)
    fig = fig or Figure(figsize=SIZES["budget"], layout="constrained")
    ax_f, ax_g = fig.subplots(1, 2, sharex=True)
    x = np.arange(len(b.n))
    keys = list(b.terms)
    cmap = _colours(len(keys))
    labels = [b.labels[k] for k in keys]
    _stacked(ax_f, x, [b.terms[k]["shift_ppm"] for k in keys], labels, cmap)
    _stacked(ax_g, x, [b.terms[k]["half_width_ppm"] for k in keys], labels, cmap)
    ax_f.plot(x, b.shift_ppm, "kD", markersize=4, label="sum")
    ax_g.plot(x, b.half_width_ppm, "kD", markersize=4, label="sum")
    for ax, what in ((ax_f, "Relative frequency shift Δf/f (ppm)"),
                     (ax_g, "Relative half-width g/f (ppm)")):
        ax.set_xticks(x, [f"(0,{n})\n{f / 1000:.2f} kHz" for n, f in zip(b.n, b.f_id_Hz)])
        ax.set_xlabel("Radial mode, ideal frequency")
        ax.set_ylabel(what)
        ax.grid(axis="y", alpha=0.3)
    ax_g.legend(fontsize="small", loc="upper left", bbox_to_anchor=(1.0, 1.0))
    fig.suptitle("Correction budget of the radial modes")
    return fig


def _colours(n):
    from matplotlib import colormaps
    cmap = colormaps["tab20"]
    return [cmap(i % 20) for i in range(n)]


def _by_point(r):
    m = r.modes
    for k in range(len(r.c_m_s)):
        sel = m["point"] == k
        yield k, sel, f"{r.pressure_kPa[k]:g} kPa"


def _per_point_axes(ax, ylabel, title):
    """A zero line, labels and a legend of pressures for a plot against frequency."""
    ax.axhline(0, color="black", linewidth=0.6)
    ax.set_xlabel("Frequency f (kHz)")
    ax.set_ylabel(ylabel)
    ax.set_title(title)
    ax.legend(fontsize="small", title="pressure")


def speed(result, ax=None):
    """Speed of sound of each mode against frequency: deviation from the point's mean, ppm."""
    r = _result(result, ReduceResult)
    fig, ax = _axes(ax)
    m = r.modes
    for k, sel, label in _by_point(r):
        mean = r.c_m_s[k]
        dev = (m["c_m_s"][sel] - mean) / mean * 1e6
        err = m["u_c_m_s"][sel] / mean * 1e6
        ax.errorbar(m["frequency_Hz"][sel] / 1000, dev, yerr=np.nan_to_num(err), fmt="o-",
                    markersize=4, capsize=3, label=label)
    _per_point_axes(ax, "(c − mean c) / mean c (ppm)", "Speed of sound of each mode")
    return fig


def halfwidth(result, ax=None):
    """Excess half-width of each mode against frequency, (g_meas − g_pred)/f in ppm."""
    r = _result(result, ReduceResult)
    fig, ax = _axes(ax)
    m = r.modes
    for k, sel, label in _by_point(r):
        ax.plot(m["frequency_Hz"][sel] / 1000, m["excess_half_width_ppm"][sel], "s-",
                markersize=4, label=label)
    _per_point_axes(ax, "(g_meas − g_pred) / f (ppm)", "Excess half-widths")
    return fig


def radius(result, ax=None):
    """Microwave radius of each TE1n or TM1n mode as its deviation from the mean, ppm."""
    r = _result(result, ReduceResult)
    fig, ax = _axes(ax)
    mw = r.microwave
    x = np.arange(len(mw["n"]))
    if len(x):
        ax.plot(x, mw["deviation_ppm"], "o", markersize=6)
        ax.set_xticks(x, [f"{fam}1{n}" for fam, n in zip(mw["family"], mw["n"])])
    ax.axhline(0, color="black", linewidth=0.6)
    ax.set_xlabel("Microwave mode")
    ax.set_ylabel("(a_n − mean a) / mean a (ppm)")
    title = "Microwave radius of each mode"
    if r.radius_mm is not None:
        title += f"\n(radius used {r.radius_mm:.6f} mm)"
    ax.set_title(title)
    return fig


def _fit_curve(r, p_pa):
    c2 = np.zeros_like(p_pa)
    for t in r.isotherm.get("terms", []):
        k = int(t["term"][1:])
        c2 = c2 + t["value"] * p_pa ** k
    return c2


def isotherm(result, axes=None):
    """c^2 against p with the fitted isotherm, and the residuals in ppm below."""
    r = _result(result, ReduceResult)
    if axes is None:
        fig = Figure(figsize=DEFAULT_SIZE, layout="constrained")
        ax, ax_res = fig.subplots(2, 1, sharex=True, height_ratios=[2, 1])
    else:
        ax, ax_res = axes
        fig = ax.figure
    p = r.pressure_kPa
    ax.plot(p, r.c_m_s ** 2, "o", label="state points")
    if len(p):
        grid = np.linspace(0.0, float(np.nanmax(p)) * 1.05, 200)
        ax.plot(grid, _fit_curve(r, grid * 1000), "-", label="fit")
    ax.set_ylabel("c² (m²/s²)")
    ax.set_title("Isotherm")
    ax.legend(fontsize="small")
    ax_res.plot(p, r.residual_ppm, "o")
    ax_res.axhline(0, color="black", linewidth=0.6)
    ax_res.set_xlabel("Pressure p (kPa)")
    ax_res.set_ylabel("Residual of c² (ppm)")
    return fig


def reduce(result, fig=None):
    """The reduction on one page: speed, half-widths, radii, isotherm with residuals."""
    r = _result(result, ReduceResult)
    fig = fig or Figure(figsize=SIZES["reduce"], layout="constrained")
    grid = fig.add_gridspec(3, 2, height_ratios=[3, 2, 1])
    speed(r, fig.add_subplot(grid[0, 0]))
    halfwidth(r, fig.add_subplot(grid[0, 1]))
    radius(r, fig.add_subplot(grid[1:, 0]))
    top = fig.add_subplot(grid[1, 1])
    isotherm(r, (top, fig.add_subplot(grid[2, 1], sharex=top)))
    fig.suptitle(f"Reduction: radius {r.radius_mm:.6f} mm; {_result_text(r.result)}")
    return fig


_RESULT_NAMES = {"temperature_K": ("T", "K"), "gas_constant_J_mol_K": ("R", "J/(mol K)"),
                 "boltzmann_constant_J_K": ("k_B", "J/K")}


def _result_text(result):
    parts = []
    for key, value in result.items():
        symbol, unit = _RESULT_NAMES.get(key, (key, ""))
        parts.append(f"{symbol} = {value:.9g} {unit}".rstrip())
    return ", ".join(parts)


def _fit_entry(source, f, w, sweep):
    """The plot document's entry of one fit (its sweeps: data, model at the data, curve)."""
    if isinstance(source, FitResult):
        entry = source.plot_document()
        if f is None and w is None:
            return entry
        if f is None or w is None:
            raise ValueError("give both the frequencies f and the data w, or neither")
        f = np.asarray(f, dtype=np.float64)
        w = np.asarray(w)
        if f.ndim != 1 or w.shape != f.shape:
            raise ValueError(f"f and w must be 1-D arrays of one length, not of shapes {f.shape} and {w.shape}")
        lo, hi = float(np.min(f)), float(np.max(f))
        grid = np.linspace(lo, hi, 1001)
        model, curve = source.model(f, sweep), source.model(grid, sweep)
        entry["sweeps"] = [{"file": "", "magnitude_only": not np.iscomplexobj(w), "f_Hz": f,
                            "re": np.real(w), "im": np.imag(w), "model_re": model.real,
                            "model_im": model.imag, "curve_f_Hz": grid, "curve_re": curve.real,
                            "curve_im": curve.imag}]
        return entry
    doc = source if isinstance(source, dict) else json.loads(_input_text(source))
    fits = doc.get("fits")
    if not fits or "sweeps" not in fits[0]:
        raise ValueError("this plot needs a fit result, or the file of velk fit --plot")
    return fits[0]


def fit(result, f=None, w=None, fig=None, sweep=0):
    """A resonance fit: data and model in the complex plane and against frequency, residuals.

    result is a FitResult (velk.fit), drawn with the sweeps it fitted or, when
    given, the data w at the frequencies f (Hz) against its model of sweep
    ``sweep``; or the document of ``velk fit --plot`` (a dict or a path; its
    first fit is drawn).  Frequencies are shown from the first resonance f_1;
    magnitude-only data are drawn as magnitudes, with the fitted model's
    complex curve for reference.

    >>> f = np.linspace(990.0, 1010.0, 201)
    >>> fig = velk.plot.fit(velk.fit(f, 1j * f * 2.0 / (f * f - (1000 + 1j) ** 2)))
    >>> fig.savefig(str(tmp / "fit.png"))
    """
    entry = _fit_entry(result, f, w, sweep)
    fig = fig or Figure(figsize=SIZES["fit"], layout="constrained")
    grid = fig.add_gridspec(2, 2, width_ratios=[1, 1.4], height_ratios=[2, 1])
    ax_c = fig.add_subplot(grid[:, 0])
    ax_f = fig.add_subplot(grid[0, 1])
    ax_r = fig.add_subplot(grid[1, 1], sharex=ax_f)
    modes = entry.get("modes", [])
    f1 = modes[0]["f_Hz"] if modes else 0.0
    for k, s in enumerate(entry["sweeps"]):
        x = np.asarray(s["f_Hz"], dtype=np.float64) - f1
        cx = np.asarray(s["curve_f_Hz"], dtype=np.float64) - f1
        re, im = np.asarray(s["re"], dtype=np.float64), np.asarray(s["im"], dtype=np.float64)
        mre, mim = np.asarray(s["model_re"], dtype=np.float64), np.asarray(s["model_im"], dtype=np.float64)
        cre, cim = np.asarray(s["curve_re"], dtype=np.float64), np.asarray(s["curve_im"], dtype=np.float64)
        name = os.path.basename(s["file"]) if s.get("file") else f"sweep {k + 1}"
        ax_c.plot(cre, cim, "-", color="C1", linewidth=1, label="fit" if k == 0 else None)
        if s["magnitude_only"]:
            ax_f.plot(x, re, ".", markersize=3, label=f"|w| {name}")
            ax_f.plot(cx, np.hypot(cre, cim), "-", color="C1", linewidth=1)
            ax_r.plot(x, re - np.hypot(mre, mim), ".", markersize=3, label="|w|")
        else:
            ax_c.plot(re, im, ".", markersize=3, color="C0", label=name)
            ax_f.plot(x, re, ".", markersize=3, color="C0", label=f"Re w {name}")
            ax_f.plot(x, im, ".", markersize=3, color="C2", label=f"Im w {name}")
            ax_f.plot(cx, cre, "-", color="C1", linewidth=1)
            ax_f.plot(cx, cim, "-", color="C1", linewidth=1, label="fit" if k == 0 else None)
            ax_r.plot(x, re - mre, ".", markersize=3, color="C0", label="Re")
            ax_r.plot(x, im - mim, ".", markersize=3, color="C2", label="Im")
    for m in modes:
        for ax in (ax_f, ax_r):
            ax.axvline(m["f_Hz"] - f1, color="grey", linewidth=0.6, linestyle=":")
    ax_c.set_aspect("equal", adjustable="datalim")
    ax_c.set_xlabel("Re w (data units)")
    ax_c.set_ylabel("Im w (data units)")
    ax_c.set_title("Complex plane" + (" (fitted model only: magnitude data)"
                                      if all(s["magnitude_only"] for s in entry["sweeps"]) else ""))
    ax_c.legend(fontsize="small")
    ax_f.set_ylabel("w (data units)")
    ax_f.legend(fontsize="small")
    ax_r.axhline(0, color="black", linewidth=0.6)
    ax_r.set_xlabel(f"Frequency f − f₁ (Hz), f₁ = {f1:.9g} Hz")
    ax_r.set_ylabel("Data − fit (data units)")
    text = "; ".join(f"f = {m['f_Hz']:.9g} Hz ± {m['u_f_Hz']:.2g} Hz, g = {m['g_Hz']:.6g} Hz ± {m['u_g_Hz']:.2g} Hz"
                     for m in modes if m["u_f_Hz"] is not None and m["u_g_Hz"] is not None)
    fig.suptitle("Resonance fit" + (f": {text}" if text else ""), fontsize="medium")
    return fig


_DRAW = {"budget": budget, "reduce": reduce, "speed": speed, "halfwidth": halfwidth,
         "radius": radius, "isotherm": isotherm, "fit": fit}


def save(kind, result, path, dpi=100):
    """Draws one of KINDS and writes it to path (.png, .svg or .pdf by its suffix).

    The figure is SIZES[kind] (else DEFAULT_SIZE) inches; a PNG has that size
    times dpi in pixels.  Returns the Figure.
    """
    if kind not in _DRAW:
        raise ValueError(f"kind must be one of {', '.join(KINDS)}, not {kind!r}")
    suffix = str(path).rsplit(".", 1)[-1].lower()
    if suffix not in ("png", "svg", "pdf"):
        raise ValueError(f"the file must end in .png, .svg or .pdf: {path}")
    fig = _DRAW[kind](result)
    fig.savefig(path, dpi=dpi, format=suffix)
    return fig
