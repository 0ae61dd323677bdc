// Viscosity and thermal conductivity of helium-4.
//
// From 100 K to 1000 K the zero-density values are those of NIST's "Database
// of the Thermophysical Properties of Gases Used in the Semiconductor
// Industry" (SRD 134), helium-4, whose stated uncertainty is 0.1 % for both,
// printed to 0.1 muPa s and 0.1 mW/(m K); the density terms are those of the
// engineering correlations below.  Elsewhere the correlations alone: the
// viscosity of R. D. McCarty, Thermophysical Properties of Helium-4 from 2 to
// 1500 K with Pressures to 1000 MPa, NBS Technical Note 631 (1972), the
// thermal conductivity of B. A. Hands and V. D. Arp, Cryogenics 21, 697
// (1981).  A caller with an ab initio zero-density viscosity passes it
// through velk::gas::Options (the viscosity-ratio route of argon uses it).
//
// Method
//   Tabulated: ln eta0 and ln lambda0 linear in ln T between the table's
//     rows (they are nearly straight lines: the interpolation error is below
//     1e-4 relative even over the 100 K steps above 500 K).
//   Viscosity, muP, x = ln T, rho in g/cm3:
//     ln eta_a(T, rho) = -0.135311743/x + 1.00347841 + 1.20654649 x
//                        - 0.149564551 x^2 + 0.0125208416 x^3
//                        + rho B + rho^2 C + rho^3 D,
//     B, C, D cubic in x plus a 1/x term (below), evaluated at min(T, 300 K);
//     below 100 K eta = eta_a; from 100 K on the dilute part is
//     eta0 = 196 T^0.71938 exp(12.451/T - 295.67/T^2 - 4.1249) and
//     eta = eta0 + eta_a(T, rho) - eta_a(T, 0).
//   Thermal conductivity, W/(m K), rho in kg/m3:
//     lambda0 = 2.7870034e-3 T^0.7034007057 exp(sum_{i=1}^{4} C_i / T^i),
//     lambda_e = sum n_i tau^t_i rho^d_i [ln(rho/68) where marked], tau = T^(1/3);
//     the critical enhancement (3.5 K to 12 K near the critical density) is
//     left out.
//   With the table: eta = eta0(table) + eta(T, rho) - eta(T, 0), and likewise
//     lambda = lambda0(table) + lambda_e.
//
// Accuracy
//   Tabulated zero-density values: u^2 = 0.001^2 + (rounding)^2 + 1e-4^2,
//   the rounding a uniform half unit of the printed digit (0.05/sqrt(3) of the
//   printed unit): 0.12 % to 0.32 % for the viscosity, 0.10 % to 0.11 % for
//   the conductivity.  The density terms carry 2 % of themselves.
//   Correlations alone: placeholder, not the sources' statements (not found
//   in the public sources at hand): 2 % for both, 10 % for the conductivity
//   below 12 K where the enhancement is missing.  Observed (tests): the dilute
//   viscosity within 0.1 % of the ab initio value at 298.15 K; both within
//   0.6 % of the table from 200 K to 1000 K, the conductivity 1.6 % low at
//   100 K.
#include <cmath>
#include <cstddef>
#include <iterator>

#include "transport.hpp"

namespace velk::gas {
namespace {

// ln of McCarty's viscosity (muP) at T and rho (g/cm3), without the dilute
// branch.
double ln_eta_a(double T, double rho) {
    const double x = std::log(T);
    const double ln0 = -0.135311743 / x + 1.00347841 + 1.20654649 * x - 0.149564551 * x * x +
                       0.0125208416 * x * x * x;
    if (rho == 0.0) return ln0;
    const double y = std::log(T < 300.0 ? T : 300.0);
    const double B = -47.5295259 / y + 87.6799309 - 42.0741589 * y + 8.33128289 * y * y -
                     0.589252385 * y * y * y;
    const double C = 547.309267 / y - 904.870586 + 431.404928 * y - 81.4504854 * y * y +
                     5.37005733 * y * y * y;
    const double D = -1684.39324 / y + 3331.08630 - 1632.19172 * y + 308.804413 * y * y -
                     20.2936367 * y * y * y;
    return ln0 + rho * (B + rho * (C + rho * D));
}

constexpr double hands_C[] = {3.739232544, -26.20316969, 59.82252246, -49.26397634};
struct Excess {
    double n;
    int t, d;
    bool log;
};
constexpr Excess hands_excess[] = {
    {1.86297053e-4, 0, 1, false},   {-7.275964435e-7, 3, 1, false}, {-1.427549651e-4, 1, 1, false},
    {3.290833592e-5, 2, 1, false},  {-5.213335363e-8, 0, 3, false}, {4.492659933e-8, 1, 3, false},
    {-5.924416513e-9, 2, 3, false}, {7.087321137e-6, 0, 2, true},   {-6.013335678e-6, 1, 2, true},
    {8.067145814e-7, 2, 2, true},   {3.995125013e-7, -3, 2, true},
};

}  // namespace

double helium_dilute_viscosity(double T) {
    if (T < 100.0) return std::exp(ln_eta_a(T, 0.0)) * 1e-7;
    return 196.0 * std::pow(T, 0.71938) * std::exp(12.451 / T - 295.67 / (T * T) - 4.1249) * 1e-7;
}

double helium_viscosity(double T, double rho_kg) {
    const double rho = rho_kg * 1e-3;  // g/cm3
    if (T < 100.0) return std::exp(ln_eta_a(T, rho)) * 1e-7;
    return helium_dilute_viscosity(T) + (std::exp(ln_eta_a(T, rho)) - std::exp(ln_eta_a(T, 0.0))) * 1e-7;
}

double helium_conductivity(double T, double rho_kg) {
    double s = 0.0, Ti = 1.0;
    for (double c : hands_C) {
        Ti *= T;
        s += c / Ti;
    }
    double lambda = 2.7870034e-3 * std::pow(T, 0.7034007057) * std::exp(s);
    if (rho_kg > 0.0) {
        const double tau = std::cbrt(T), lr = std::log(rho_kg / 68.0);
        for (const Excess &e : hands_excess) {
            double term = e.n * std::pow(tau, e.t) * std::pow(rho_kg, e.d);
            if (e.log) term *= lr;
            lambda += term;
        }
    }
    return lambda;
}

namespace {

// NIST SRD 134, helium-4: T (K), thermal conductivity (mW/(m K)) and
// viscosity (muPa s) of the dilute gas, as printed.
struct TableRow {
    double T, lambda, eta;
};
constexpr TableRow srd134[] = {
    {100.0, 74.8, 9.6},    {120.0, 84.4, 10.8},   {140.0, 93.4, 11.9},   {160.0, 102.1, 13.0},
    {180.0, 110.4, 14.1},  {200.0, 118.5, 15.1},  {225.0, 128.2, 16.4},  {250.0, 137.7, 17.6},
    {273.15, 146.2, 18.7}, {275.0, 146.9, 18.8},  {300.0, 155.9, 19.9},  {325.0, 164.6, 21.0},
    {350.0, 173.2, 22.1},  {375.0, 181.6, 23.2},  {400.0, 189.9, 24.3},  {450.0, 206.0, 26.3},
    {500.0, 221.7, 28.3},  {600.0, 251.9, 32.2},  {700.0, 280.9, 35.9},  {800.0, 308.9, 39.5},
    {900.0, 336.1, 43.0},  {1000.0, 362.6, 46.4},
};
constexpr double table_u = 0.001, interpolation_u = 1e-4;
constexpr double rounding_u = 0.05 / 1.7320508075688772;  // half a printed unit, uniform

// y(T) linear in ln T between ln y(a) and ln y(b).
double log_log(double T, double Ta, double ya, double Tb, double yb) {
    const double f = std::log(T / Ta) / std::log(Tb / Ta);
    return std::exp(std::log(ya) + f * std::log(yb / ya));
}

}  // namespace

bool helium_tabulated_dilute(double T, HeliumDilute &out) {
    if (!(T >= helium_table_T_min && T <= helium_table_T_max)) return false;
    std::size_t i = 0;
    while (i + 2 < std::size(srd134) && srd134[i + 1].T < T) ++i;
    const TableRow &a = srd134[i], &b = srd134[i + 1];
    const double eta = log_log(T, a.T, a.eta, b.T, b.eta);
    const double lambda = log_log(T, a.T, a.lambda, b.T, b.lambda);
    const auto u = [](double value) {
        const double r = rounding_u / value;
        return std::sqrt(table_u * table_u + r * r + interpolation_u * interpolation_u);
    };
    out = {eta * 1e-6, lambda * 1e-3, u(eta), u(lambda)};
    return true;
}

Transport helium_transport(double T, double rho_kg) {
    const double eta = helium_viscosity(T, rho_kg), lambda = helium_conductivity(T, rho_kg);
    HeliumDilute d;
    if (!helium_tabulated_dilute(T, d))
        return {{eta, "Pa s", helium_viscosity_source, 0.02},
                {lambda, "W/(m K)", helium_conductivity_source, T < 12.0 ? 0.1 : 0.02}};
    const double eta_r = eta - helium_viscosity(T, 0.0);
    const double lambda_e = lambda - helium_conductivity(T, 0.0);
    const double eta_t = d.eta0 + eta_r, lambda_t = d.lambda0 + lambda_e;
    return {{eta_t, "Pa s", helium_tabulated_viscosity_source,
             std::hypot(d.u_eta0 * d.eta0, 0.02 * eta_r) / eta_t},
            {lambda_t, "W/(m K)", helium_tabulated_conductivity_source,
             std::hypot(d.u_lambda0 * d.lambda0, 0.02 * lambda_e) / lambda_t}};
}

}  // namespace velk::gas
