"""Gas properties from reference equations of state and transport
correlations (the library's velk::gas, as ``velk gas`` shows them), over NumPy
arrays of temperature and pressure."""

import numpy as np

from ._backend import core as _velk

__all__ = ["gas", "gas_names", "GasProperties"]

# The properties, units and meanings: the library's one list of them.
_FIELDS_TABLE = tuple(tuple(f) for f in _velk.gas_fields())
_FIELDS = tuple(name for name, _, _ in _FIELDS_TABLE)


def _units_doc():
    rows = [("temperature", "K", "T, as given"), ("pressure", "kPa", "p, as given")]
    rows += list(_FIELDS_TABLE)
    rule = "    " + " ".join("=" * n for n in (20, 10, 46))
    lines = [rule, "    %-20s %-10s %s" % ("field", "unit", "meaning"), rule]
    lines += ["    %-20s %-10s %s" % row for row in rows]
    lines.append(rule)
    return ("""
    Fields (NumPy arrays of the broadcast shape of T and p; NaN where no
    source gives the property for the gas):

""" + "\n".join(lines) + """

    ``u_rel[field]``: the relative standard uncertainty (k = 1) its source
    states, an array like the field (NaN: not stated); ``units[field]`` and
    ``sources[field]``: the unit and the source's citation.
""")


_UNITS_DOC = _units_doc()


class GasProperties:
    __doc__ = "Every property of a gas at an array of states." + _UNITS_DOC

    def __init__(self, name, temperature, pressure, raw):
        self.name = name
        self.temperature = temperature
        self.pressure = pressure
        shape = temperature.shape
        self.u_rel, self.units, self.sources = {}, {"temperature": "K", "pressure": "kPa"}, {}
        for field in _FIELDS:
            value, u, unit, source = raw[field]
            setattr(self, field, value.reshape(shape))
            self.u_rel[field] = u.reshape(shape)
            self.units[field] = unit
            self.sources[field] = source

    def __repr__(self):
        return f"<velk.GasProperties of {self.name}, shape {self.temperature.shape}>"


def gas_names():
    """The names of the gases served, canonical, in a fixed order."""
    return list(_velk.gas_names())


def gas(name, T, p, dilute="equation"):
    T, p = np.broadcast_arrays(np.asarray(T, dtype=np.float64), np.asarray(p, dtype=np.float64))
    t_flat = np.ascontiguousarray(T, dtype=np.float64).ravel()
    p_flat = np.ascontiguousarray(p, dtype=np.float64).ravel()
    raw = _velk.gas(str(name), t_flat, p_flat, str(dilute))
    return GasProperties(raw["gas"], np.array(T, dtype=np.float64), np.array(p, dtype=np.float64), raw)


gas.__doc__ = """Every property of the gas ``name`` at temperature ``T`` (K) and pressure
    ``p`` (kPa), broadcast against each other as NumPy does.

    ``name``: one of gas_names() or an alias (case-insensitive: "Ar", "he",
    "helium-4", "N2", ...).  Returns a GasProperties whose fields are arrays
    of the broadcast shape (a 0-d array for scalar T and p).  A state outside
    the gas region served, in the liquid or two-phase region, or not positive
    and finite raises ValueError naming its index in the flattened arrays; an
    unknown gas raises ValueError.

    ``dilute``: where the dilute-gas virial coefficients ``second_virial``
    (B) and ``acoustic_virial`` (beta_a) come from.  "equation" (default):
    the zero-density limit of the gas's equation of state.  "ab_initio"
    (helium and argon only; another gas raises ValueError): B(T) and its
    temperature derivatives from the scattering phase shifts of an ab initio
    pair potential, beta_a from them; ``sources`` of the two fields then name
    the potential.  Every other property comes from the equation of state
    either way.  Another name raises ValueError naming ``dilute``.
""" + _UNITS_DOC + """
    >>> g = velk.gas("argon", 273.16, [100.0, 500.0])
    >>> g.speed_of_sound.shape
    (2,)
    >>> bool(g.speed_of_sound[0] > 300.0), g.units["speed_of_sound"]
    (True, 'm/s')
"""
