// The fluids of velk::gas as data: the coefficients of each reference
// equation of state, its vapour-pressure equation and the uncertainties its
// paper states for the gas region.
//
// Where the numbers come from.  The coefficients are those printed in the
// papers cited beside each table, as distributed (to the printed or more
// digits) in the fluid data files of the open CoolProp project
// (dev/fluids/*.json); the tests check each equation against the tables of
// its paper.  The vapour-pressure equation of argon is the paper's own; for
// the other gases it is the fit to the equation's saturation curve that the
// same data files carry (its only use here is to refuse liquid and two-phase
// states, so its 0.01 % to 0.04 % deviations do not matter).  The constants
// of the ideal part that only fix the zero of energy and entropy are left as
// the papers give them; no property computed here depends on them.
#include <string_view>
#include <cctype>
#include "helmholtz.hpp"

namespace velk::gas {
namespace {

// ---------------------------------------------------------------------------
// Argon: Ch. Tegeler, R. Span and W. Wagner, J. Phys. Chem. Ref. Data 28, 779
// (1999): residual and ideal parts and the vapour-pressure equation.
constexpr PowerTerm argon_power[] = {
    {0.088722304990011, 0, 1, 0},     {0.70514805167298, 0.25, 1, 0},
    {-1.682011565409, 1, 1, 0},       {-0.14909014431486, 2.75, 1, 0},
    {-0.1202480460094, 4, 1, 0},      {-0.12164978798599, 0, 2, 0},
    {0.40035933626752, 0.25, 2, 0},   {-0.27136062699129, 0.75, 2, 0},
    {0.24211924579645, 2.75, 2, 0},   {0.005788958318557, 0, 3, 0},
    {-0.041097335615341, 2, 3, 0},    {0.024710761541614, 0.75, 4, 0},
    {-0.32181391750702, 3, 1, 1},     {0.33230017695794, 3.5, 1, 1},
    {0.031019986287345, 1, 3, 1},     {-0.030777086002437, 2, 4, 1},
    {0.093891137419581, 4, 4, 1},     {-0.090643210682031, 3, 5, 1},
    {-0.00045778349276654, 0, 7, 1},  {-8.2659729025197e-05, 0.5, 10, 1},
    {0.00013013415603147, 1, 10, 1},  {-0.011397840001996, 1, 2, 2},
    {-0.024455169960535, 7, 2, 2},    {-0.064324067175955, 5, 4, 2},
    {0.058889471093674, 6, 4, 2},     {-0.00064933552112965, 6, 8, 2},
    {-0.013889862158435, 10, 3, 3},   {0.4048983929691, 13, 5, 3},
    {-0.38612519594749, 14, 5, 3},    {-0.18817142332233, 11, 6, 3},
    {0.15977647596482, 14, 6, 3},     {0.053985518513856, 8, 7, 3},
    {-0.028953417958014, 14, 7, 3},   {-0.013025413381384, 6, 8, 3},
    {0.0028948696775778, 7, 9, 3},    {-0.0022647134304796, 24, 5, 4},
    {0.0017616456196368, 22, 6, 4},
};
constexpr GaussTerm argon_gauss[] = {
    {0.0058552454482774, 3, 2, 20, 1, 250, 1.11},
    {-0.69251908270028, 1, 1, 20, 1, 375, 1.14},
    {1.5315490030516, 0, 2, 20, 1, 300, 1.17},
    {-0.0027380447449783, 0, 3, 20, 1, 225, 1.11},
};
constexpr double argon_ps_n[] = {-5.9409785, 1.3553888, -0.4649761, -1.5399043};
constexpr double argon_ps_t[] = {1.0, 1.5, 2.0, 4.5};

// Density: 0.02 % for p <= 12 MPa and T <= 340 K (outside the critical
// region), 0.03 % to 30 MPa from 235 K to 520 K, 0.2 % elsewhere; speed of
// sound 0.02 % for densities up to half the critical density from 90 K to
// 450 K, 1 % elsewhere; heat capacities 0.3 % in the vapour (abstract and
// section 6 of the paper).
Stated argon_uncertainty(double T, double p, double rho) {
    const double rhoc = 13407.43;
    double u_rho = 0.002;
    if (p <= 12e6 && T <= 340.0 && !(T > 140.0 && T < 165.0 && p > 3e6)) u_rho = 0.0002;
    else if (p <= 30e6 && T >= 235.0 && T <= 520.0) u_rho = 0.0003;
    const double u_w = (rho <= 0.5 * rhoc && T >= 90.0 && T <= 450.0) ? 0.0002 : 0.01;
    return {u_rho, u_w, 0.003};
}

// ---------------------------------------------------------------------------
// Nitrogen: R. Span, E. W. Lemmon, R. T Jacobsen, W. Wagner and A. Yokozeki,
// J. Phys. Chem. Ref. Data 29, 1361 (2000): residual and ideal parts.
constexpr PowerTerm nitrogen_power[] = {
    {0.924803575275, 0.25, 1, 0},     {-0.492448489428, 0.875, 1, 0},
    {0.661883336938, 0.5, 2, 0},      {-1.92902649201, 0.875, 2, 0},
    {-0.0622469309629, 0.375, 3, 0},  {0.349943957581, 0.75, 3, 0},
    {0.564857472498, 0.5, 1, 1},      {-1.61720005987, 0.75, 1, 1},
    {-0.481395031883, 2, 1, 1},       {0.421150636384, 1.25, 3, 1},
    {-0.0161962230825, 3.5, 3, 1},    {0.172100994165, 1, 4, 1},
    {0.00735448924933, 0.5, 6, 1},    {0.0168077305479, 3, 6, 1},
    {-0.00107626664179, 0, 7, 1},     {-0.0137318088513, 2.75, 7, 1},
    {0.000635466899859, 0.75, 8, 1},  {0.00304432279419, 2.5, 8, 1},
    {-0.0435762336045, 4, 1, 2},      {-0.0723174889316, 6, 2, 2},
    {0.0389644315272, 6, 3, 2},       {-0.021220136391, 3, 4, 2},
    {0.00408822981509, 3, 5, 2},      {-5.51990017984e-05, 6, 8, 2},
    {-0.0462016716479, 16, 4, 3},     {-0.00300311716011, 11, 5, 3},
    {0.0368825891208, 15, 5, 3},      {-0.0025585684622, 12, 8, 3},
    {0.00896915264558, 12, 3, 4},     {-0.0044151337035, 7, 5, 4},
    {0.00133722924858, 4, 6, 4},      {0.000264832491957, 16, 9, 4},
};
constexpr GaussTerm nitrogen_gauss[] = {
    {19.6688194015, 0, 1, 20, 1, 325, 1.16},
    {-20.911560073, 1, 1, 20, 1, 325, 1.16},
    {0.0167788306989, 2, 3, 15, 1, 300, 1.13},
    {2627.67566274, 3, 2, 25, 1, 275, 1.25},
};
constexpr IdealPower nitrogen_ideal_power[] = {
    {-1.934819e-4, -1}, {-1.247742e-5, -2}, {6.678326e-8, -3}};
constexpr PlanckEinstein nitrogen_planck[] = {{1.012941, 26.65788}};
constexpr double nitrogen_ps_n[] = {7.557523110967278, -15.31423072093374, 2.530452363947435,
                                    -3.5464937257192077, 2.4443140451500853, -1.089727092432518};
constexpr double nitrogen_ps_t[] = {0.945, 0.976, 1.134, 4.43, 4.942, 6.222};

// Density 0.01 % from 270 K to 350 K below 12 MPa, 0.02 % up to 523 K below
// 12 MPa and from 240 K to 523 K below 30 MPa; speed of sound in the gas
// 0.005 % to 0.1 % (the upper bound is taken); heat capacities 0.3 % in the
// gas (the paper's summary of uncertainties).
Stated nitrogen_uncertainty(double T, double p, double) {
    double u_rho = 0.001;
    if (p <= 12e6 && T >= 270.0 && T <= 350.0) u_rho = 0.0001;
    else if ((p <= 12e6 && T <= 523.0) || (p <= 30e6 && T >= 240.0 && T <= 523.0)) u_rho = 0.0002;
    return {u_rho, 0.001, 0.003};
}

// ---------------------------------------------------------------------------
// Xenon and krypton: E. W. Lemmon and R. Span, J. Chem. Eng. Data 51, 785
// (2006): their short form for nonpolar fluids with the coefficients of each
// gas.
constexpr PowerTerm xenon_power[] = {
    {0.83115, 0.25, 1, 0},    {-2.3553, 1.125, 1, 0},   {0.53904, 1.5, 1, 0},
    {0.014382, 1.375, 2, 0},  {0.066309, 0.25, 3, 0},   {0.00019649, 0.875, 7, 0},
    {0.14996, 0.625, 2, 1},   {-0.035319, 1.75, 5, 1},  {-0.15929, 3.625, 1, 2},
    {-0.027521, 3.625, 4, 2}, {-0.023305, 14.5, 3, 3},  {0.0086941, 12, 4, 3},
};
constexpr double xenon_ps_n[] = {-16.19625075039699, 11.57828555218498, -0.8039722338089157,
                                 -0.44871260923308376, -3.2943901833234577,
                                 -0.38871476100259306};
constexpr double xenon_ps_t[] = {1.057, 1.12, 3.837, 4.253, 9.273, 1.349};

constexpr PowerTerm krypton_power[] = {
    {0.83561, 0.25, 1, 0},    {-2.3725, 1.125, 1, 0},   {0.54567, 1.5, 1, 0},
    {0.014361, 1.375, 2, 0},  {0.066502, 0.25, 3, 0},   {0.0001931, 0.875, 7, 0},
    {0.16818, 0.625, 2, 1},   {-0.033133, 1.75, 5, 1},  {-0.15008, 3.625, 1, 2},
    {-0.022897, 3.625, 4, 2}, {-0.021454, 14.5, 3, 3},  {0.0069397, 12, 4, 3},
};
constexpr double krypton_ps_n[] = {0.6286380394785566, -6.084114621397644, 0.9243637669284523,
                                   -1.2177291623316775, -484.84085075238977, 2458.926650746003};
constexpr double krypton_ps_t[] = {0.822, 0.961, 1.811, 2.937, 13.131, 15.629};

// Placeholder, not the paper's statement: Lemmon and Span's uncertainties for
// krypton and xenon were not found in the public sources at hand (the abstract
// states none).  Conservative values for a short equation: density 0.2 %,
// speed of sound and heat capacities 1 %.
Stated short_form_uncertainty(double, double, double) { return {0.002, 0.01, 0.01}; }

// ---------------------------------------------------------------------------
// Neon: S. Katti, R. T Jacobsen, R. B. Stewart and M. Jahangiri, Adv. Cryo.
// Eng. 31, 1189 (1986).
constexpr PowerTerm neon_power[] = {
    {3.532653449, 0.5, 1, 0},        {-4.513954384, 0.75, 1, 0},
    {-0.1524027959, 3.5, 1, 0},      {2.188568609, 0.5, 2, 0},
    {-7.44299997, 0.75, 2, 0},       {7.755627402, 1, 2, 0},
    {-3.122553128, 1.5, 2, 0},       {1.014206899, 2.5, 2, 0},
    {-0.05289214086, 0.25, 3, 0},    {0.1566849239, 0.5, 3, 0},
    {-0.222852705, 2.5, 3, 0},       {-0.01410150942, 1, 4, 0},
    {0.07036229719, 3, 4, 0},        {-0.05882048367, 4, 4, 0},
    {0.01571172741, 5, 4, 0},        {0.001292202769, 1, 6, 0},
    {0.0007902035603, 5, 6, 0},      {-0.0003794403616, 6, 6, 0},
    {0.04652799333, 4, 1, 3},        {0.04524001818, 1, 2, 2},
    {-0.2383421991, 5, 2, 2},        {0.00629359013, 8, 2, 4},
    {-0.001272313644, 12, 2, 6},     {-1.75235256e-07, 32, 2, 6},
    {0.007188419232, 10, 4, 2},      {-0.05403006914, 6, 8, 2},
    {0.07578222187, 7, 8, 2},        {-0.03808588254, 8, 8, 2},
    {0.006034022431, 9, 8, 2},
};
constexpr double neon_ps_n[] = {-0.00074500795037099, -3.682372301668146, -9.78153179091002,
                                4.096945170441814, -2.9886393690120436, 7.178339654951069};
constexpr double neon_ps_t[] = {0.019, 0.9, 1.026, 1.808, 2.247, 0.954};

// Placeholder, not the paper's statement: Katti et al.'s uncertainties were
// not found in the public sources at hand.  Conservative values: density
// 0.2 %, speed of sound 1 %, heat capacities 2 %.
Stated neon_uncertainty(double, double, double) { return {0.002, 0.01, 0.02}; }

// ---------------------------------------------------------------------------
// Helium-4: D. O. Ortiz Vega, K. R. Hall, J. C. Holste, A. H. Harvey and
// E. W. Lemmon, An Equation of State for the Thermodynamic Properties of
// Helium, NIST IR 8474 (2023).
constexpr PowerTerm helium_power[] = {
    {0.015559018, 1.0, 4, 0},   {3.0638932, 0.425, 1, 0},   {-4.2420844, 0.63, 1, 0},
    {0.054418088, 0.69, 2, 0},  {-0.18971904, 1.83, 2, 0},  {0.087856262, 0.575, 3, 0},
    {2.2833566, 0.925, 1, 1},   {-0.53331595, 1.585, 1, 2}, {-0.53296502, 1.69, 3, 2},
    {0.99444915, 1.51, 2, 1},   {-0.30078896, 2.9, 2, 2},   {-1.6432563, 0.8, 1, 1},
};
constexpr GaussTerm helium_gauss[] = {
    {0.8029102, 1.26, 2, 1.5497, 0.596, 0.2471, 3.15},
    {0.026838669, 3.51, 1, 9.245, 0.3423, 0.0983, 2.54505},
    {0.04687678, 2.785, 2, 4.76323, 0.761, 0.1556, 1.2513},
    {-0.14832766, 1.0, 1, 6.3826, 0.9747, 2.6782, 1.9416},
    {0.03016211, 4.22, 1, 8.7023, 0.5868, 2.7077, 0.5984},
    {-0.019986041, 0.83, 3, 0.255, 0.5627, 0.6621, 2.2282},
    {0.14283514, 1.575, 2, 0.3523, 2.5346, 0.1775, 1.606},
    {0.007418269, 3.447, 2, 0.1492, 3.6763, 0.4821, 3.815},
    {-0.22989793, 0.73, 3, 0.05, 4.5245, 0.3069, 1.61958},
    {0.79224829, 1.634, 2, 0.1668, 5.039, 0.1758, 0.6407},
    {-0.049386338, 6.13, 2, 42.2358, 0.959, 1357.6577, 1.076},
};
constexpr double helium_ps_n[] = {-2.5589967099484343, -2.1208869241528903, 2.0304814035943877,
                                  0.9702906562630098, -0.006217789170073319, -4.338734244510393};
constexpr double helium_ps_t[] = {0.981, 1.13, 1.536, 3.109, 0.338, 14.431};

// Not the report's statement: NIST IR 8474 gives, by its abstract, "limited
// comparisons with experimental data and with virial coefficients
// calculated by ab initio methods" and no uncertainty figures that could be
// found; its body was not at hand.  Stated here: density and speed of sound
// 0.05 % above 20 K, 0.5 % below; heat capacities 1 %.  In the gas of
// acoustic thermometry this is checked, with a wide margin, against
// independent values: the tests find B within 0.4 % of NIST SRD 134's
// helium-4 values, and the density and speed of sound at 273.16 K and
// 302.9146 K to 1 MPa within 2e-5 of the virial expansion with them (whose
// own uncertainty there, from SRD 134's 1 % of B, is about 5e-5 in density).
// Below 20 K it is a conservative guess.
Stated helium_uncertainty(double T, double, double) {
    return T >= 20.0 ? Stated{0.0005, 0.0005, 0.01} : Stated{0.005, 0.005, 0.01};
}

// ---------------------------------------------------------------------------
constexpr Fluid argon{
    "argon", "Tegeler, Span and Wagner, J. Phys. Chem. Ref. Data 28, 779 (1999)",
    150.687, 13407.43, 8.31451, 0.039948, 83.8058,
    argon_power, argon_gauss,
    {8.31666243, -4.94651164, 1.5, {}, {}},
    {150.687, 4.863e6, argon_ps_n, argon_ps_t},
    argon_uncertainty};

constexpr Fluid nitrogen{
    "nitrogen", "Span et al., J. Phys. Chem. Ref. Data 29, 1361 (2000)",
    126.192, 11183.9, 8.31451, 0.02801348, 63.151,
    nitrogen_power, nitrogen_gauss,
    {-12.76952708, -0.00784163, 2.5, nitrogen_ideal_power, nitrogen_planck},
    {126.192, 3395800.0, nitrogen_ps_n, nitrogen_ps_t},
    nitrogen_uncertainty};

constexpr Fluid xenon{
    "xenon", "Lemmon and Span, J. Chem. Eng. Data 51, 785 (2006)",
    289.733, 8400.0, 8.314472, 0.131293, 161.405,
    xenon_power, {},
    {-3.8227178129, 3.8416395351, 1.5, {}, {}},
    {289.733, 5842000.0, xenon_ps_n, xenon_ps_t},
    short_form_uncertainty};

constexpr Fluid krypton{
    "krypton", "Lemmon and Span, J. Chem. Eng. Data 51, 785 (2006)",
    209.48, 10850.0, 8.314472, 0.083798, 115.775,
    krypton_power, {},
    {-3.7506412806, 3.7798018435, 1.5, {}, {}},
    {209.48, 5525000.0, krypton_ps_n, krypton_ps_t},
    short_form_uncertainty};

constexpr Fluid neon{
    "neon", "Katti, Jacobsen, Stewart and Jahangiri, Adv. Cryo. Eng. 31, 1189 (1986)",
    44.4918, 23882.0, 8.31434, 0.020179, 24.56,
    neon_power, {},
    {0.0, 0.0, 1.5, {}, {}},
    {44.4918, 2680000.0, neon_ps_n, neon_ps_t},
    neon_uncertainty};

constexpr Fluid helium{
    "helium", "Ortiz Vega, Hall, Holste, Harvey and Lemmon, NIST IR 8474 (2023)",
    5.1953, 17383.7, 8.3144598, 0.004002602, 2.1768,
    helium_power, helium_gauss,
    {0.1871304489697973, 0.4848903984696551, 1.5, {}, {}},
    {5.1953, 227600.0, helium_ps_n, helium_ps_t},
    helium_uncertainty};

constexpr const Fluid *all_fluids[] = {&helium, &neon, &argon, &krypton, &xenon, &nitrogen};

struct Alias {
    std::string_view alias;
    const Fluid *fluid;
};
constexpr Alias aliases[] = {
    {"helium", &helium}, {"helium-4", &helium}, {"helium4", &helium}, {"he", &helium},
    {"he-4", &helium},   {"4he", &helium},      {"neon", &neon},      {"ne", &neon},
    {"argon", &argon},   {"ar", &argon},        {"krypton", &krypton}, {"kr", &krypton},
    {"xenon", &xenon},   {"xe", &xenon},        {"nitrogen", &nitrogen}, {"n2", &nitrogen},
};

template <class Term, std::size_t N>
constexpr bool fits(const Term (&)[N]) { return N <= Isotherm::max_terms; }
static_assert(fits(argon_power) && fits(nitrogen_power) && fits(neon_power) &&
              fits(helium_power) && fits(xenon_power) && fits(krypton_power) &&
              fits(argon_gauss) && fits(nitrogen_gauss) && fits(helium_gauss));

}  // namespace

std::span<const Fluid *const> fluids() { return all_fluids; }

const Fluid *find_fluid(std::string_view name) {
    auto same = [](std::string_view alias, std::string_view s) {  // ASCII, case-insensitive
        if (alias.size() != s.size()) return false;
        for (std::size_t i = 0; i < s.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(s[i])) != alias[i]) return false;
        return true;
    };
    for (const Alias &a : aliases)
        if (same(a.alias, name)) return a.fluid;
    return nullptr;
}

}  // namespace velk::gas
