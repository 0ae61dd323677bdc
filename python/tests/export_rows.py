# Generated from src/frame/export_table.inc by scripts/exportgen.py; do not edit.
"""The exports as the tests call them through ctypes, from the export
table: every row with its readable name, export name, kind, result and
arguments (type, name, unit, table size of a mode number, inert: read but
without influence on the results).  Argument types as the table's: d ref
double, i ref int32, x ref double never read, od out double, and so on."""

import collections

Arg = collections.namedtuple("Arg", ["type", "name", "unit", "table", "inert"])
Export = collections.namedtuple("Export", ["readable", "name", "kind", "result", "args"])
EXPORTS = [
    Export("equal_volume_radius", "Ell_Req", "routine", "double", (Arg("d", "a1", "any", 0, False), Arg("d", "a2", "any", 0, False), Arg("d", "a3", "any", 0, False))),
    Export("deformation_te1n", "Eps_TE1n", "routine", "none", (Arg("d", "fa", "Hz", 0, False), Arg("d", "fb", "Hz", 0, False), Arg("d", "fc", "Hz", 0, False), Arg("i", "n", "-", 12, False), Arg("od", "eps1", "1", 0, False), Arg("od", "eps2", "1", 0, False))),
    Export("deformation_tm1n", "Eps_TM1n", "routine", "none", (Arg("d", "fa", "Hz", 0, False), Arg("d", "fb", "Hz", 0, False), Arg("d", "fc", "Hz", 0, False), Arg("i", "n", "-", 13, False), Arg("od", "eps1", "1", 0, False), Arg("od", "eps2", "1", 0, False))),
    Export("accommodation_length", "I_t", "routine", "double", (Arg("d", "t", "K", 0, False), Arg("d", "p", "kPa", 0, False), Arg("d", "cv", "J/(kg.K)", 0, False), Arg("d", "kappa", "W/(m.K)", 0, False), Arg("d", "mw", "kg/mol", 0, False), Arg("d", "h", "1", 0, False))),
    Export("second_order_ac", "O2dZ2AC", "routine", "single", (Arg("d2", "eps", "1", 0, False), Arg("i", "n", "-", 16, False))),
    Export("copy_constants", "__velk_MOD___copy_velk_Constants", "routine", "none", (Arg("C", "src", "-", 0, False), Arg("oC", "dst", "-", 0, False))),
    Export("default_constants", "__velk_MOD___def_init_velk_Constants", "rodata", "data", ()),
    Export("constants_type", "__velk_MOD___vtab_velk_Constants", "data", "data", ()),
    Export("besselj", "__velk_MOD_besselj", "routine", "complex", (Arg("oz", "result", "-", 0, False), Arg("i", "n", "-", 0, False), Arg("z", "z", "-", 0, False))),
    Export("gas_constant", "__velk_MOD_cnst", "data", "data", ()),
    Export("te_family_factor", "__velk_MOD_hte", "routine", "double", (Arg("d", "z", "1", 0, False),)),
    Export("tm_family_factor", "__velk_MOD_htm", "routine", "double", (Arg("d", "z", "1", 0, False),)),
    Export("normbesselj", "__velk_MOD_normbesselj", "routine", "complex", (Arg("oz", "result", "-", 0, False), Arg("i", "n", "-", 0, False), Arg("z", "z", "-", 0, False), Arg("i", "nstart", "-", 0, False), Arg("i", "count", "-", 0, True), Arg("z", "seed", "-", 0, False))),
    Export("pi_single", "__velk_MOD_pi", "data", "data", ()),
    Export("sort_frequencies", "__velk_MOD_sortfreq", "routine", "none", (Arg("desc", "fsort", "-", 0, False), Arg("d", "fa", "-", 0, False), Arg("d", "fb", "-", 0, False), Arg("d", "fc", "-", 0, False))),
    Export("acoustic_eigenvalues", "__velk_MOD_zac", "data", "data", ()),
    Export("te_eigenvalues", "__velk_MOD_zte", "data", "data", ()),
    Export("tm_eigenvalues", "__velk_MOD_ztm", "data", "data", ()),
    Export("cpowi", "_velk_cpowi", "routine", "csingle", (Arg("vf", "re", "-", 0, False), Arg("vf", "im", "-", 0, False), Arg("vi", "n", "-", 0, False))),
    Export("copper_heat_capacity", "cp_cu", "routine", "double", (Arg("d", "t", "K", 0, False),)),
    Export("skin_depth", "d_sk", "routine", "double", (Arg("d", "x1", "-", 0, False), Arg("d", "x2", "-", 0, False), Arg("d", "x3", "-", 0, False))),
    Export("thermal_penetration", "d_t", "routine", "double", (Arg("d", "kappa", "W/(m.K)", 0, False), Arg("d", "rho", "kg/m3", 0, False), Arg("d", "cp", "J/(kg.K)", 0, False), Arg("d", "f", "Hz", 0, False))),
    Export("viscous_penetration", "d_v", "routine", "double", (Arg("d", "eta", "Pa.s", 0, False), Arg("d", "rho", "kg/m3", 0, False), Arg("d", "f", "Hz", 0, False))),
    Export("shell_shift", "df_CuTh", "routine", "single", (Arg("d", "gamma", "1", 0, False), Arg("d", "a", "mm", 0, False), Arg("d", "dcu", "m", 0, False), Arg("d", "kappa", "W/(m.K)", 0, False), Arg("d", "kcu", "W/(m.K)", 0, False))),
    Export("accommodation_shift", "df_Ith", "routine", "single", (Arg("d", "gamma", "1", 0, False), Arg("d", "a", "mm", 0, False), Arg("d", "lt", "m", 0, False))),
    Export("cube_shift_te", "df_dcTE", "routine", "double", (Arg("d", "r", "mm", 0, False), Arg("d", "a", "mm", 0, False))),
    Export("cube_shift_tm1n", "df_dcTM1n", "routine", "double", (Arg("d", "r", "mm", 0, False), Arg("d", "a", "mm", 0, False), Arg("i", "n", "-", 13, False))),
    Export("thermal_shift", "df_dth", "routine", "double", (Arg("d", "gamma", "1", 0, False), Arg("d", "a", "mm", 0, False), Arg("d", "dt", "m", 0, False))),
    Export("duct_perturbation", "df_ducts", "routine", "none", (Arg("dN", "rduct", "mm", 0, False), Arg("dN", "lduct", "mm", 0, False), Arg("i", "nduct", "-", 0, False), Arg("d", "rho", "kg/m3", 0, False), Arg("d", "cp", "J/(kg.K)", 0, False), Arg("d", "c", "m/s", 0, False), Arg("d", "gamma", "1", 0, False), Arg("d", "kappa", "W/(m.K)", 0, False), Arg("d", "eta", "Pa.s", 0, False), Arg("d", "a", "mm", 0, False), Arg("d", "f", "Hz", 0, False), Arg("i", "n", "-", 16, False), Arg("od", "df", "1", 0, False), Arg("od", "g", "1", 0, False))),
    Export("mic_shift", "df_mic", "routine", "double", (Arg("d", "rmic", "mm", 0, False), Arg("d", "a", "mm", 0, False), Arg("d", "rho", "kg/m3", 0, False), Arg("d", "c", "m/s", 0, False))),
    Export("skin_perturbation_te", "df_skTE", "routine", "none", (Arg("d", "dsk", "m", 0, False), Arg("d", "a", "mm", 0, False), Arg("od", "df", "1", 0, False), Arg("od", "g", "1", 0, False))),
    Export("skin_perturbation_tm1n", "df_skTM1n", "routine", "none", (Arg("d", "dsk", "m", 0, False), Arg("d", "a", "mm", 0, False), Arg("i", "n", "-", 13, False), Arg("od", "df", "1", 0, False), Arg("od", "g", "1", 0, False))),
    Export("thermal_shift_hz", "df_th", "routine", "double", (Arg("d", "gamma", "1", 0, False), Arg("d", "dt", "m", 0, False), Arg("d", "dcu", "m", 0, False), Arg("d", "lt", "m", 0, False), Arg("d", "kappa", "W/(m.K)", 0, False), Arg("d", "kcu", "W/(m.K)", 0, False), Arg("d", "a", "mm", 0, False), Arg("d", "f", "Hz", 0, False))),
    Export("second_order_te1n", "dzm2_zTE1n", "routine", "single", (Arg("d", "eps1", "1", 0, False), Arg("d", "eps2", "1", 0, False), Arg("i", "n", "-", 12, False))),
    Export("second_order_tm1n", "dzm2_zTM1n", "routine", "single", (Arg("d", "eps1", "1", 0, False), Arg("d", "eps2", "1", 0, False), Arg("i", "n", "-", 13, False))),
    Export("ideal_frequency", "f_id", "routine", "double", (Arg("i", "n", "-", 16, False), Arg("d", "c", "m/s", 0, False), Arg("d", "a", "mm", 0, False))),
    Export("shell_halfwidth", "g_Cu", "routine", "double", (Arg("d", "gamma", "1", 0, False), Arg("d", "a", "mm", 0, False), Arg("d", "dcu", "m", 0, False), Arg("d", "kappa", "W/(m.K)", 0, False), Arg("d", "kcu", "W/(m.K)", 0, False))),
    Export("bulk_halfwidth", "g_b", "routine", "double", (Arg("x", "t", "K", 0, False), Arg("d", "p", "kPa", 0, True), Arg("d", "c", "m/s", 0, False), Arg("d", "gamma", "1", 0, False), Arg("d", "dv", "m", 0, False), Arg("d", "dt", "m", 0, False), Arg("d", "f", "Hz", 0, False))),
    Export("thermal_halfwidth_hz", "g_t", "routine", "double", (Arg("x", "t", "K", 0, False), Arg("d", "p", "kPa", 0, True), Arg("d", "gamma", "1", 0, False), Arg("d", "dt", "m", 0, False), Arg("d", "dcu", "m", 0, False), Arg("d", "kappa", "W/(m.K)", 0, False), Arg("d", "kcu", "W/(m.K)", 0, False), Arg("d", "a", "mm", 0, False), Arg("d", "f", "Hz", 0, False))),
    Export("thermal_halfwidth", "g_th", "routine", "double", (Arg("d", "gamma", "1", 0, False), Arg("d", "a", "mm", 0, False), Arg("d", "dt", "m", 0, False))),
    Export("thermal_second_order", "g_thO2", "routine", "double", (Arg("d", "gamma", "1", 0, False), Arg("d", "a", "mm", 0, False), Arg("d", "dt", "m", 0, False))),
    Export("copper_conductivity", "k_cu", "routine", "double", (Arg("d", "t", "K", 0, False), Arg("d", "rrr", "1", 0, False))),
]
