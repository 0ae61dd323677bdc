# Generated from src/frame/export_table.inc by scripts/exportgen.py; do not edit.
"""The signatures of the package's routines, from the export table.

For every routine of the library that the package gives a function (all but
the copy of the Constants record): its export, its arguments as the function
takes them, in order (the export's arguments less those it never reads or
that do not change its results, the out arguments and the element count of
the arrays; a pair d2 as two), its result and the names of its results when
it gives two through out arguments.

  Arg.kind:   d real, i integer (int32), z complex, a 1-D array of reals,
              f single-precision real (the parts of cpowi's complex base)
  Arg.unit:   the table's unit ("-" a pure number or an index, "1"
              dimensionless, "any" any unit, the same for every argument)
  Arg.table:  a mode number's table size (1..table), else 0
  Signature.result:  double, single, complex, none, csingle
  Signature.call:    the export's own parameters in order, as the ctypes
              backend passes them: the table's type:name tokens (d ref double,
              i ref int32, z ref complex, d2 ref double[2], dN ref double[N],
              x ref double never read, od out double, oz the complex result
              area, desc an array descriptor, vf/vi float/int32 by value),
              :inert or :count after an argument so marked
"""

import collections

Arg = collections.namedtuple("Arg", ["name", "kind", "unit", "table"])
Signature = collections.namedtuple("Signature", ["export", "args", "result", "outputs", "call"])
SIGNATURES = {
    "equal_volume_radius": Signature(
        "Ell_Req",
        (Arg("a1", "d", "any", 0),
         Arg("a2", "d", "any", 0),
         Arg("a3", "d", "any", 0)),
        "double", (),
        "d:a1 d:a2 d:a3"),
    "deformation_te1n": Signature(
        "Eps_TE1n",
        (Arg("fa", "d", "Hz", 0),
         Arg("fb", "d", "Hz", 0),
         Arg("fc", "d", "Hz", 0),
         Arg("n", "i", "-", 12)),
        "none", ("eps1", "eps2"),
        "d:fa d:fb d:fc i:n od:eps1 od:eps2"),
    "deformation_tm1n": Signature(
        "Eps_TM1n",
        (Arg("fa", "d", "Hz", 0),
         Arg("fb", "d", "Hz", 0),
         Arg("fc", "d", "Hz", 0),
         Arg("n", "i", "-", 13)),
        "none", ("eps1", "eps2"),
        "d:fa d:fb d:fc i:n od:eps1 od:eps2"),
    "accommodation_length": Signature(
        "I_t",
        (Arg("t", "d", "K", 0),
         Arg("p", "d", "kPa", 0),
         Arg("cv", "d", "J/(kg.K)", 0),
         Arg("kappa", "d", "W/(m.K)", 0),
         Arg("mw", "d", "kg/mol", 0),
         Arg("h", "d", "1", 0)),
        "double", (),
        "d:t d:p d:cv d:kappa d:mw d:h"),
    "second_order_ac": Signature(
        "O2dZ2AC",
        (Arg("eps1", "d", "1", 0),
         Arg("eps2", "d", "1", 0),
         Arg("n", "i", "-", 16)),
        "single", (),
        "d2:eps i:n"),
    "besselj": Signature(
        "__velk_MOD_besselj",
        (Arg("n", "i", "-", 0),
         Arg("z", "z", "-", 0)),
        "complex", (),
        "oz:result i:n z:z"),
    "te_family_factor": Signature(
        "__velk_MOD_hte",
        (Arg("z", "d", "1", 0),),
        "double", (),
        "d:z"),
    "tm_family_factor": Signature(
        "__velk_MOD_htm",
        (Arg("z", "d", "1", 0),),
        "double", (),
        "d:z"),
    "normbesselj": Signature(
        "__velk_MOD_normbesselj",
        (Arg("n", "i", "-", 0),
         Arg("z", "z", "-", 0),
         Arg("nstart", "i", "-", 0),
         Arg("seed", "z", "-", 0)),
        "complex", (),
        "oz:result i:n z:z i:nstart i:count:inert z:seed"),
    "sort_frequencies": Signature(
        "__velk_MOD_sortfreq",
        (Arg("fa", "d", "-", 0),
         Arg("fb", "d", "-", 0),
         Arg("fc", "d", "-", 0)),
        "none", (),
        "desc:fsort d:fa d:fb d:fc"),
    "cpowi": Signature(
        "_velk_cpowi",
        (Arg("re", "f", "-", 0),
         Arg("im", "f", "-", 0),
         Arg("n", "i", "-", 0)),
        "csingle", (),
        "vf:re vf:im vi:n"),
    "copper_heat_capacity": Signature(
        "cp_cu",
        (Arg("t", "d", "K", 0),),
        "double", (),
        "d:t"),
    "skin_depth": Signature(
        "d_sk",
        (Arg("x1", "d", "-", 0),
         Arg("x2", "d", "-", 0),
         Arg("x3", "d", "-", 0)),
        "double", (),
        "d:x1 d:x2 d:x3"),
    "thermal_penetration": Signature(
        "d_t",
        (Arg("kappa", "d", "W/(m.K)", 0),
         Arg("rho", "d", "kg/m3", 0),
         Arg("cp", "d", "J/(kg.K)", 0),
         Arg("f", "d", "Hz", 0)),
        "double", (),
        "d:kappa d:rho d:cp d:f"),
    "viscous_penetration": Signature(
        "d_v",
        (Arg("eta", "d", "Pa.s", 0),
         Arg("rho", "d", "kg/m3", 0),
         Arg("f", "d", "Hz", 0)),
        "double", (),
        "d:eta d:rho d:f"),
    "shell_shift": Signature(
        "df_CuTh",
        (Arg("gamma", "d", "1", 0),
         Arg("a", "d", "mm", 0),
         Arg("dcu", "d", "m", 0),
         Arg("kappa", "d", "W/(m.K)", 0),
         Arg("kcu", "d", "W/(m.K)", 0)),
        "single", (),
        "d:gamma d:a d:dcu d:kappa d:kcu"),
    "accommodation_shift": Signature(
        "df_Ith",
        (Arg("gamma", "d", "1", 0),
         Arg("a", "d", "mm", 0),
         Arg("lt", "d", "m", 0)),
        "single", (),
        "d:gamma d:a d:lt"),
    "cube_shift_te": Signature(
        "df_dcTE",
        (Arg("r", "d", "mm", 0),
         Arg("a", "d", "mm", 0)),
        "double", (),
        "d:r d:a"),
    "cube_shift_tm1n": Signature(
        "df_dcTM1n",
        (Arg("r", "d", "mm", 0),
         Arg("a", "d", "mm", 0),
         Arg("n", "i", "-", 13)),
        "double", (),
        "d:r d:a i:n"),
    "thermal_shift": Signature(
        "df_dth",
        (Arg("gamma", "d", "1", 0),
         Arg("a", "d", "mm", 0),
         Arg("dt", "d", "m", 0)),
        "double", (),
        "d:gamma d:a d:dt"),
    "duct_perturbation": Signature(
        "df_ducts",
        (Arg("rduct", "a", "mm", 0),
         Arg("lduct", "a", "mm", 0),
         Arg("rho", "d", "kg/m3", 0),
         Arg("cp", "d", "J/(kg.K)", 0),
         Arg("c", "d", "m/s", 0),
         Arg("gamma", "d", "1", 0),
         Arg("kappa", "d", "W/(m.K)", 0),
         Arg("eta", "d", "Pa.s", 0),
         Arg("a", "d", "mm", 0),
         Arg("f", "d", "Hz", 0),
         Arg("n", "i", "-", 16)),
        "none", ("df", "g"),
        "dN:rduct dN:lduct i:nduct:count d:rho d:cp d:c d:gamma d:kappa d:eta d:a d:f i:n od:df od:g"),
    "mic_shift": Signature(
        "df_mic",
        (Arg("rmic", "d", "mm", 0),
         Arg("a", "d", "mm", 0),
         Arg("rho", "d", "kg/m3", 0),
         Arg("c", "d", "m/s", 0)),
        "double", (),
        "d:rmic d:a d:rho d:c"),
    "skin_perturbation_te": Signature(
        "df_skTE",
        (Arg("dsk", "d", "m", 0),
         Arg("a", "d", "mm", 0)),
        "none", ("df", "g"),
        "d:dsk d:a od:df od:g"),
    "skin_perturbation_tm1n": Signature(
        "df_skTM1n",
        (Arg("dsk", "d", "m", 0),
         Arg("a", "d", "mm", 0),
         Arg("n", "i", "-", 13)),
        "none", ("df", "g"),
        "d:dsk d:a i:n od:df od:g"),
    "thermal_shift_hz": Signature(
        "df_th",
        (Arg("gamma", "d", "1", 0),
         Arg("dt", "d", "m", 0),
         Arg("dcu", "d", "m", 0),
         Arg("lt", "d", "m", 0),
         Arg("kappa", "d", "W/(m.K)", 0),
         Arg("kcu", "d", "W/(m.K)", 0),
         Arg("a", "d", "mm", 0),
         Arg("f", "d", "Hz", 0)),
        "double", (),
        "d:gamma d:dt d:dcu d:lt d:kappa d:kcu d:a d:f"),
    "second_order_te1n": Signature(
        "dzm2_zTE1n",
        (Arg("eps1", "d", "1", 0),
         Arg("eps2", "d", "1", 0),
         Arg("n", "i", "-", 12)),
        "single", (),
        "d:eps1 d:eps2 i:n"),
    "second_order_tm1n": Signature(
        "dzm2_zTM1n",
        (Arg("eps1", "d", "1", 0),
         Arg("eps2", "d", "1", 0),
         Arg("n", "i", "-", 13)),
        "single", (),
        "d:eps1 d:eps2 i:n"),
    "ideal_frequency": Signature(
        "f_id",
        (Arg("n", "i", "-", 16),
         Arg("c", "d", "m/s", 0),
         Arg("a", "d", "mm", 0)),
        "double", (),
        "i:n d:c d:a"),
    "shell_halfwidth": Signature(
        "g_Cu",
        (Arg("gamma", "d", "1", 0),
         Arg("a", "d", "mm", 0),
         Arg("dcu", "d", "m", 0),
         Arg("kappa", "d", "W/(m.K)", 0),
         Arg("kcu", "d", "W/(m.K)", 0)),
        "double", (),
        "d:gamma d:a d:dcu d:kappa d:kcu"),
    "bulk_halfwidth": Signature(
        "g_b",
        (Arg("c", "d", "m/s", 0),
         Arg("gamma", "d", "1", 0),
         Arg("dv", "d", "m", 0),
         Arg("dt", "d", "m", 0),
         Arg("f", "d", "Hz", 0)),
        "double", (),
        "x:t d:p:inert d:c d:gamma d:dv d:dt d:f"),
    "thermal_halfwidth_hz": Signature(
        "g_t",
        (Arg("gamma", "d", "1", 0),
         Arg("dt", "d", "m", 0),
         Arg("dcu", "d", "m", 0),
         Arg("kappa", "d", "W/(m.K)", 0),
         Arg("kcu", "d", "W/(m.K)", 0),
         Arg("a", "d", "mm", 0),
         Arg("f", "d", "Hz", 0)),
        "double", (),
        "x:t d:p:inert d:gamma d:dt d:dcu d:kappa d:kcu d:a d:f"),
    "thermal_halfwidth": Signature(
        "g_th",
        (Arg("gamma", "d", "1", 0),
         Arg("a", "d", "mm", 0),
         Arg("dt", "d", "m", 0)),
        "double", (),
        "d:gamma d:a d:dt"),
    "thermal_second_order": Signature(
        "g_thO2",
        (Arg("gamma", "d", "1", 0),
         Arg("a", "d", "mm", 0),
         Arg("dt", "d", "m", 0)),
        "double", (),
        "d:gamma d:a d:dt"),
    "copper_conductivity": Signature(
        "k_cu",
        (Arg("t", "d", "K", 0),
         Arg("rrr", "d", "1", 0)),
        "double", (),
        "d:t d:rrr"),
}
