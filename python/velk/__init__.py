"""velk: the model of a gas-filled, nearly spherical copper resonator for
acoustic gas thermometry, as NumPy functions.

Every routine of the library is here under a readable name (its docstring
names the C export), broadcasting over all numeric arguments, with the bits of
the C exports; budget() and reduce() run the tool's budget and data reduction
and return result objects; fit() and fit_files() fit resonances to measured
sweeps as ``velk fit``; velk.gas() gives a gas's properties from reference
equations; velk.plot draws them (needs matplotlib).

The work is done by the compiled extension velk._velk where it is installed,
or else by the release's libraries through ctypes (libvelk.so and
libvelk_analysis.so; velk_64bit.dll and velk_analysis_64bit.dll on Windows,
which the Windows wheel carries): velk.backend says which ("extension" or
"ctypes").  Both give the same bits and documents; the resonance fit needs
the extension.  VELK_BACKEND=extension|ctypes forces one, VELK_LIBRARY_DIR
names a directory of libraries searched before the package's own
(docs/python.md).
"""

from ._analysis import BudgetResult, ReduceResult, budget, example, load_result, reduce
from ._fit import FitResult, fit, fit_files
from ._gas import GasProperties, gas, gas_names
from ._routines import *  # noqa: F401,F403
from ._routines import __all__ as _routine_names

from ._backend import core as _core
from ._backend import name as backend

__version__ = _core.version  # the library's, VELK_VERSION_STRING

__all__ = list(_routine_names) + [
    "budget", "reduce", "example", "load_result", "BudgetResult", "ReduceResult",
    "fit", "fit_files", "FitResult", "gas", "gas_names", "GasProperties", "backend"]


def __getattr__(name):
    # velk.plot imports matplotlib only when it is used.
    if name == "plot":
        import importlib
        return importlib.import_module(".plot", __name__)
    raise AttributeError(f"module 'velk' has no attribute {name!r}")
