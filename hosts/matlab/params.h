/* Generated from src/frame/export_table.inc by scripts/exportgen.py; do not edit.
 *
 * The parameters of every export for the MATLAB/Octave gateway (velk_mex.c),
 * read from the export table here so that the gateway parses no argument
 * strings: per routine its parameters in order, each with its type, name,
 * unit and flags (MEX_INPUT: given by the caller; MEX_OPTIONAL: may be left
 * out, the never-read argument and the element count of the arrays;
 * MEX_COUNT: that count; MEX_UNITLESS: unit "-", "1" or "any"), and one row
 * per export, in the order of the export table:
 *
 *   {export, "arguments", parameters, inputs (all given), optional, outputs
 *    (the function value, then the out arguments), complex result, params}
 *
 * The gateway checks the export and the argument string of each row against
 * the export table. */
static const mex_param params_Ell_Req[] = {
    {P_D, "a1", "any", MEX_INPUT | MEX_UNITLESS},
    {P_D, "a2", "any", MEX_INPUT | MEX_UNITLESS},
    {P_D, "a3", "any", MEX_INPUT | MEX_UNITLESS},
};
static const mex_param params_Eps_TE1n[] = {
    {P_D, "fa", "Hz", MEX_INPUT},
    {P_D, "fb", "Hz", MEX_INPUT},
    {P_D, "fc", "Hz", MEX_INPUT},
    {P_I, "n", "-", MEX_INPUT | MEX_UNITLESS},
    {P_OD, "eps1", "1", MEX_UNITLESS},
    {P_OD, "eps2", "1", MEX_UNITLESS},
};
static const mex_param params_Eps_TM1n[] = {
    {P_D, "fa", "Hz", MEX_INPUT},
    {P_D, "fb", "Hz", MEX_INPUT},
    {P_D, "fc", "Hz", MEX_INPUT},
    {P_I, "n", "-", MEX_INPUT | MEX_UNITLESS},
    {P_OD, "eps1", "1", MEX_UNITLESS},
    {P_OD, "eps2", "1", MEX_UNITLESS},
};
static const mex_param params_I_t[] = {
    {P_D, "t", "K", MEX_INPUT},
    {P_D, "p", "kPa", MEX_INPUT},
    {P_D, "cv", "J/(kg.K)", MEX_INPUT},
    {P_D, "kappa", "W/(m.K)", MEX_INPUT},
    {P_D, "mw", "kg/mol", MEX_INPUT},
    {P_D, "h", "1", MEX_INPUT | MEX_UNITLESS},
};
static const mex_param params_O2dZ2AC[] = {
    {P_D2, "eps", "1", MEX_INPUT | MEX_UNITLESS},
    {P_I, "n", "-", MEX_INPUT | MEX_UNITLESS},
};
static const mex_param params___velk_MOD___copy_velk_Constants[] = {
    {P_C, "src", "-", MEX_INPUT | MEX_UNITLESS},
    {P_OC, "dst", "-", MEX_UNITLESS},
};
static const mex_param params___velk_MOD_besselj[] = {
    {P_OZ, "result", "-", MEX_UNITLESS},
    {P_I, "n", "-", MEX_INPUT | MEX_UNITLESS},
    {P_Z, "z", "-", MEX_INPUT | MEX_UNITLESS},
};
static const mex_param params___velk_MOD_hte[] = {
    {P_D, "z", "1", MEX_INPUT | MEX_UNITLESS},
};
static const mex_param params___velk_MOD_htm[] = {
    {P_D, "z", "1", MEX_INPUT | MEX_UNITLESS},
};
static const mex_param params___velk_MOD_normbesselj[] = {
    {P_OZ, "result", "-", MEX_UNITLESS},
    {P_I, "n", "-", MEX_INPUT | MEX_UNITLESS},
    {P_Z, "z", "-", MEX_INPUT | MEX_UNITLESS},
    {P_I, "nstart", "-", MEX_INPUT | MEX_UNITLESS},
    {P_I, "count", "-", MEX_INPUT | MEX_UNITLESS},
    {P_Z, "seed", "-", MEX_INPUT | MEX_UNITLESS},
};
static const mex_param params___velk_MOD_sortfreq[] = {
    {P_DESC, "fsort", "-", MEX_UNITLESS},
    {P_D, "fa", "-", MEX_INPUT | MEX_UNITLESS},
    {P_D, "fb", "-", MEX_INPUT | MEX_UNITLESS},
    {P_D, "fc", "-", MEX_INPUT | MEX_UNITLESS},
};
static const mex_param params__velk_cpowi[] = {
    {P_VF, "re", "-", MEX_INPUT | MEX_UNITLESS},
    {P_VF, "im", "-", MEX_INPUT | MEX_UNITLESS},
    {P_VI, "n", "-", MEX_INPUT | MEX_UNITLESS},
};
static const mex_param params_cp_cu[] = {
    {P_D, "t", "K", MEX_INPUT},
};
static const mex_param params_d_sk[] = {
    {P_D, "x1", "-", MEX_INPUT | MEX_UNITLESS},
    {P_D, "x2", "-", MEX_INPUT | MEX_UNITLESS},
    {P_D, "x3", "-", MEX_INPUT | MEX_UNITLESS},
};
static const mex_param params_d_t[] = {
    {P_D, "kappa", "W/(m.K)", MEX_INPUT},
    {P_D, "rho", "kg/m3", MEX_INPUT},
    {P_D, "cp", "J/(kg.K)", MEX_INPUT},
    {P_D, "f", "Hz", MEX_INPUT},
};
static const mex_param params_d_v[] = {
    {P_D, "eta", "Pa.s", MEX_INPUT},
    {P_D, "rho", "kg/m3", MEX_INPUT},
    {P_D, "f", "Hz", MEX_INPUT},
};
static const mex_param params_df_CuTh[] = {
    {P_D, "gamma", "1", MEX_INPUT | MEX_UNITLESS},
    {P_D, "a", "mm", MEX_INPUT},
    {P_D, "dcu", "m", MEX_INPUT},
    {P_D, "kappa", "W/(m.K)", MEX_INPUT},
    {P_D, "kcu", "W/(m.K)", MEX_INPUT},
};
static const mex_param params_df_Ith[] = {
    {P_D, "gamma", "1", MEX_INPUT | MEX_UNITLESS},
    {P_D, "a", "mm", MEX_INPUT},
    {P_D, "lt", "m", MEX_INPUT},
};
static const mex_param params_df_dcTE[] = {
    {P_D, "r", "mm", MEX_INPUT},
    {P_D, "a", "mm", MEX_INPUT},
};
static const mex_param params_df_dcTM1n[] = {
    {P_D, "r", "mm", MEX_INPUT},
    {P_D, "a", "mm", MEX_INPUT},
    {P_I, "n", "-", MEX_INPUT | MEX_UNITLESS},
};
static const mex_param params_df_dth[] = {
    {P_D, "gamma", "1", MEX_INPUT | MEX_UNITLESS},
    {P_D, "a", "mm", MEX_INPUT},
    {P_D, "dt", "m", MEX_INPUT},
};
static const mex_param params_df_ducts[] = {
    {P_DN, "rduct", "mm", MEX_INPUT},
    {P_DN, "lduct", "mm", MEX_INPUT},
    {P_I, "nduct", "-", MEX_INPUT | MEX_OPTIONAL | MEX_COUNT | MEX_UNITLESS},
    {P_D, "rho", "kg/m3", MEX_INPUT},
    {P_D, "cp", "J/(kg.K)", MEX_INPUT},
    {P_D, "c", "m/s", MEX_INPUT},
    {P_D, "gamma", "1", MEX_INPUT | MEX_UNITLESS},
    {P_D, "kappa", "W/(m.K)", MEX_INPUT},
    {P_D, "eta", "Pa.s", MEX_INPUT},
    {P_D, "a", "mm", MEX_INPUT},
    {P_D, "f", "Hz", MEX_INPUT},
    {P_I, "n", "-", MEX_INPUT | MEX_UNITLESS},
    {P_OD, "df", "1", MEX_UNITLESS},
    {P_OD, "g", "1", MEX_UNITLESS},
};
static const mex_param params_df_mic[] = {
    {P_D, "rmic", "mm", MEX_INPUT},
    {P_D, "a", "mm", MEX_INPUT},
    {P_D, "rho", "kg/m3", MEX_INPUT},
    {P_D, "c", "m/s", MEX_INPUT},
};
static const mex_param params_df_skTE[] = {
    {P_D, "dsk", "m", MEX_INPUT},
    {P_D, "a", "mm", MEX_INPUT},
    {P_OD, "df", "1", MEX_UNITLESS},
    {P_OD, "g", "1", MEX_UNITLESS},
};
static const mex_param params_df_skTM1n[] = {
    {P_D, "dsk", "m", MEX_INPUT},
    {P_D, "a", "mm", MEX_INPUT},
    {P_I, "n", "-", MEX_INPUT | MEX_UNITLESS},
    {P_OD, "df", "1", MEX_UNITLESS},
    {P_OD, "g", "1", MEX_UNITLESS},
};
static const mex_param params_df_th[] = {
    {P_D, "gamma", "1", MEX_INPUT | MEX_UNITLESS},
    {P_D, "dt", "m", MEX_INPUT},
    {P_D, "dcu", "m", MEX_INPUT},
    {P_D, "lt", "m", MEX_INPUT},
    {P_D, "kappa", "W/(m.K)", MEX_INPUT},
    {P_D, "kcu", "W/(m.K)", MEX_INPUT},
    {P_D, "a", "mm", MEX_INPUT},
    {P_D, "f", "Hz", MEX_INPUT},
};
static const mex_param params_dzm2_zTE1n[] = {
    {P_D, "eps1", "1", MEX_INPUT | MEX_UNITLESS},
    {P_D, "eps2", "1", MEX_INPUT | MEX_UNITLESS},
    {P_I, "n", "-", MEX_INPUT | MEX_UNITLESS},
};
static const mex_param params_dzm2_zTM1n[] = {
    {P_D, "eps1", "1", MEX_INPUT | MEX_UNITLESS},
    {P_D, "eps2", "1", MEX_INPUT | MEX_UNITLESS},
    {P_I, "n", "-", MEX_INPUT | MEX_UNITLESS},
};
static const mex_param params_f_id[] = {
    {P_I, "n", "-", MEX_INPUT | MEX_UNITLESS},
    {P_D, "c", "m/s", MEX_INPUT},
    {P_D, "a", "mm", MEX_INPUT},
};
static const mex_param params_g_Cu[] = {
    {P_D, "gamma", "1", MEX_INPUT | MEX_UNITLESS},
    {P_D, "a", "mm", MEX_INPUT},
    {P_D, "dcu", "m", MEX_INPUT},
    {P_D, "kappa", "W/(m.K)", MEX_INPUT},
    {P_D, "kcu", "W/(m.K)", MEX_INPUT},
};
static const mex_param params_g_b[] = {
    {P_X, "t", "K", MEX_INPUT | MEX_OPTIONAL},
    {P_D, "p", "kPa", MEX_INPUT},
    {P_D, "c", "m/s", MEX_INPUT},
    {P_D, "gamma", "1", MEX_INPUT | MEX_UNITLESS},
    {P_D, "dv", "m", MEX_INPUT},
    {P_D, "dt", "m", MEX_INPUT},
    {P_D, "f", "Hz", MEX_INPUT},
};
static const mex_param params_g_t[] = {
    {P_X, "t", "K", MEX_INPUT | MEX_OPTIONAL},
    {P_D, "p", "kPa", MEX_INPUT},
    {P_D, "gamma", "1", MEX_INPUT | MEX_UNITLESS},
    {P_D, "dt", "m", MEX_INPUT},
    {P_D, "dcu", "m", MEX_INPUT},
    {P_D, "kappa", "W/(m.K)", MEX_INPUT},
    {P_D, "kcu", "W/(m.K)", MEX_INPUT},
    {P_D, "a", "mm", MEX_INPUT},
    {P_D, "f", "Hz", MEX_INPUT},
};
static const mex_param params_g_th[] = {
    {P_D, "gamma", "1", MEX_INPUT | MEX_UNITLESS},
    {P_D, "a", "mm", MEX_INPUT},
    {P_D, "dt", "m", MEX_INPUT},
};
static const mex_param params_g_thO2[] = {
    {P_D, "gamma", "1", MEX_INPUT | MEX_UNITLESS},
    {P_D, "a", "mm", MEX_INPUT},
    {P_D, "dt", "m", MEX_INPUT},
};
static const mex_param params_k_cu[] = {
    {P_D, "t", "K", MEX_INPUT},
    {P_D, "rrr", "1", MEX_INPUT | MEX_UNITLESS},
};
static const mex_routine mex_rows[] = {
    {"Ell_Req", "d:a1:any d:a2:any d:a3:any", 3, 3, 0, 1, 0, params_Ell_Req},
    {"Eps_TE1n", "d:fa:Hz d:fb:Hz d:fc:Hz i:n:-:table=12 od:eps1:1 od:eps2:1", 6, 4, 0, 2, 0, params_Eps_TE1n},
    {"Eps_TM1n", "d:fa:Hz d:fb:Hz d:fc:Hz i:n:-:table=13 od:eps1:1 od:eps2:1", 6, 4, 0, 2, 0, params_Eps_TM1n},
    {"I_t", "d:t:K d:p:kPa d:cv:J/(kg.K) d:kappa:W/(m.K) d:mw:kg/mol d:h:1", 6, 6, 0, 1, 0, params_I_t},
    {"O2dZ2AC", "d2:eps:1 i:n:-:table=16", 2, 3, 0, 1, 0, params_O2dZ2AC},
    {"__velk_MOD___copy_velk_Constants", "C:src:- oC:dst:-", 2, 1, 0, 1, 0, params___velk_MOD___copy_velk_Constants},
    {"__velk_MOD___def_init_velk_Constants", "Constants", 0, 0, 0, 1, 0, NULL},
    {"__velk_MOD___vtab_velk_Constants", "velk_vtab", 0, 0, 0, 1, 0, NULL},
    {"__velk_MOD_besselj", "oz:result:- i:n:- z:z:-", 3, 2, 0, 1, 1, params___velk_MOD_besselj},
    {"__velk_MOD_cnst", "Constants", 0, 0, 0, 1, 0, NULL},
    {"__velk_MOD_hte", "d:z:1", 1, 1, 0, 1, 0, params___velk_MOD_hte},
    {"__velk_MOD_htm", "d:z:1", 1, 1, 0, 1, 0, params___velk_MOD_htm},
    {"__velk_MOD_normbesselj", "oz:result:- i:n:- z:z:- i:nstart:- i:count:-:inert z:seed:-", 6, 5, 0, 1, 1, params___velk_MOD_normbesselj},
    {"__velk_MOD_pi", "double", 0, 0, 0, 1, 0, NULL},
    {"__velk_MOD_sortfreq", "desc:fsort:- d:fa:- d:fb:- d:fc:-", 4, 3, 0, 3, 0, params___velk_MOD_sortfreq},
    {"__velk_MOD_zac", "double[16]", 0, 0, 0, 1, 0, NULL},
    {"__velk_MOD_zte", "double[12]", 0, 0, 0, 1, 0, NULL},
    {"__velk_MOD_ztm", "double[13]", 0, 0, 0, 1, 0, NULL},
    {"_velk_cpowi", "vf:re:- vf:im:- vi:n:-", 3, 3, 0, 1, 1, params__velk_cpowi},
    {"cp_cu", "d:t:K", 1, 1, 0, 1, 0, params_cp_cu},
    {"d_sk", "d:x1:- d:x2:- d:x3:-", 3, 3, 0, 1, 0, params_d_sk},
    {"d_t", "d:kappa:W/(m.K) d:rho:kg/m3 d:cp:J/(kg.K) d:f:Hz", 4, 4, 0, 1, 0, params_d_t},
    {"d_v", "d:eta:Pa.s d:rho:kg/m3 d:f:Hz", 3, 3, 0, 1, 0, params_d_v},
    {"df_CuTh", "d:gamma:1 d:a:mm d:dcu:m d:kappa:W/(m.K) d:kcu:W/(m.K)", 5, 5, 0, 1, 0, params_df_CuTh},
    {"df_Ith", "d:gamma:1 d:a:mm d:lt:m", 3, 3, 0, 1, 0, params_df_Ith},
    {"df_dcTE", "d:r:mm d:a:mm", 2, 2, 0, 1, 0, params_df_dcTE},
    {"df_dcTM1n", "d:r:mm d:a:mm i:n:-:table=13", 3, 3, 0, 1, 0, params_df_dcTM1n},
    {"df_dth", "d:gamma:1 d:a:mm d:dt:m", 3, 3, 0, 1, 0, params_df_dth},
    {"df_ducts", "dN:rduct:mm dN:lduct:mm i:nduct:-:count d:rho:kg/m3 d:cp:J/(kg.K) d:c:m/s d:gamma:1 d:kappa:W/(m.K) d:eta:Pa.s d:a:mm d:f:Hz i:n:-:table=16 od:df:1 od:g:1", 14, 12, 1, 2, 0, params_df_ducts},
    {"df_mic", "d:rmic:mm d:a:mm d:rho:kg/m3 d:c:m/s", 4, 4, 0, 1, 0, params_df_mic},
    {"df_skTE", "d:dsk:m d:a:mm od:df:1 od:g:1", 4, 2, 0, 2, 0, params_df_skTE},
    {"df_skTM1n", "d:dsk:m d:a:mm i:n:-:table=13 od:df:1 od:g:1", 5, 3, 0, 2, 0, params_df_skTM1n},
    {"df_th", "d:gamma:1 d:dt:m d:dcu:m d:lt:m d:kappa:W/(m.K) d:kcu:W/(m.K) d:a:mm d:f:Hz", 8, 8, 0, 1, 0, params_df_th},
    {"dzm2_zTE1n", "d:eps1:1 d:eps2:1 i:n:-:table=12", 3, 3, 0, 1, 0, params_dzm2_zTE1n},
    {"dzm2_zTM1n", "d:eps1:1 d:eps2:1 i:n:-:table=13", 3, 3, 0, 1, 0, params_dzm2_zTM1n},
    {"f_id", "i:n:-:table=16 d:c:m/s d:a:mm", 3, 3, 0, 1, 0, params_f_id},
    {"g_Cu", "d:gamma:1 d:a:mm d:dcu:m d:kappa:W/(m.K) d:kcu:W/(m.K)", 5, 5, 0, 1, 0, params_g_Cu},
    {"g_b", "x:t:K d:p:kPa:inert d:c:m/s d:gamma:1 d:dv:m d:dt:m d:f:Hz", 7, 7, 1, 1, 0, params_g_b},
    {"g_t", "x:t:K d:p:kPa:inert d:gamma:1 d:dt:m d:dcu:m d:kappa:W/(m.K) d:kcu:W/(m.K) d:a:mm d:f:Hz", 9, 9, 1, 1, 0, params_g_t},
    {"g_th", "d:gamma:1 d:a:mm d:dt:m", 3, 3, 0, 1, 0, params_g_th},
    {"g_thO2", "d:gamma:1 d:a:mm d:dt:m", 3, 3, 0, 1, 0, params_g_thO2},
    {"k_cu", "d:t:K d:rrr:1", 2, 2, 0, 1, 0, params_k_cu},
};
