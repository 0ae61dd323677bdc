// Viscosity and thermal conductivity of helium-4 from the engineering
// correlations: viscosity of R. D. McCarty, Thermophysical Properties of
// Helium-4 from 2 to 1500 K with Pressures to 1000 MPa, NBS Technical Note 631
// (1972), thermal conductivity of B. A. Hands and V. D. Arp, Cryogenics 21,
// 697 (1981).  For the zero-density viscosity, ab initio values are more
// accurate by orders of magnitude; a caller that has one passes it through
// velk::gas::Options (the viscosity-ratio route of argon uses it).
//
// Method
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
//
// Accuracy
//   Placeholder, not the sources' statements (not found in the public
//   sources at hand): 2 % is given for both, 10 % for the conductivity below
//   12 K where the enhancement is missing.  Observed (tests): the dilute
//   viscosity within 0.1 % of the ab initio value at 298.15 K; both within
//   0.6 % of NIST SRD 134's helium-4 values (0.1 %) from 200 K to 1000 K,
//   the conductivity 1.6 % low at 100 K.
#include <cmath>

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

}  // namespace velk::gas
