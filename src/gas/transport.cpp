// Viscosity and thermal conductivity of argon and nitrogen from
// E. W. Lemmon and R. T Jacobsen, Int. J. Thermophys. 25, 21 (2004).
//
// Method (the paper's eqs. 2 to 10; T in K, rho in mol/dm3 inside)
//   Dilute-gas viscosity, muPa s, with T* = T/(epsilon/k), M in g/mol, sigma
//   in nm:
//     eta0 = 0.0266958 sqrt(M T) / (sigma^2 Omega(T*)),
//     Omega = exp(sum_{i=0}^{4} b_i (ln T*)^i).
//   Residual viscosity, muPa s, tau = T_c/T, delta = rho/rho_c:
//     eta_r = sum N_i tau^t_i delta^d_i exp(-gamma_i delta^l_i), gamma_i = 0 or 1.
//   Thermal conductivity, mW/(m K):
//     lambda0 = N_1 eta0/(muPa s) + N_2 tau^t_2 + N_3 tau^t_3,
//     lambda_r = the same series as eta_r with its own coefficients,
//     lambda_c = rho cp R0 k T / (6 pi xi eta) (Omega_t - Omega_0), with
//       Omega_t = (2/pi) [((cp - cv)/cp) atan(xi qD) + (cv/cp) xi qD],
//       Omega_0 = (2/pi) [1 - exp(-1 / (1/(xi qD) + (xi qD)^2 (rho_c/rho)^2 / 3))],
//       xi = xi0 (chi/Gamma)^(nu/gamma),
//       chi = (p_c rho / rho_c^2) [(drho/dp)_T(T) - (T_ref/T) (drho/dp)_T(T_ref)],
//       lambda_c = 0 where chi <= 0; eta the total viscosity, cp and cv from
//       the equation of state at (T, rho), k the Boltzmann constant of the
//       paper (1.380658e-23 J/K), R0 = 1.01, nu = 0.63, gamma = 1.2415.
//   eta = eta0 + eta_r, lambda = lambda0 + lambda_r + lambda_c.
//
// Accuracy
//   The tests reproduce the paper's Table V to its printed digits.  The
//   paper states the uncertainties as generally within 2 % for nitrogen and
//   argon outside the critical region; that is the relative uncertainty given.
#include "transport.hpp"

#include <cmath>
#include <limits>

namespace velk::gas {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double pi = 3.14159265358979323846;
constexpr std::string_view lj_source = "Lemmon and Jacobsen, Int. J. Thermophys. 25, 21 (2004)";

struct SeriesTerm {
    double N, t;
    int d, l;  // l = 0: no exponential
};

struct LemmonJacobsen {
    std::string_view fluid;
    double M;               // g/mol
    double eps_k, sigma;    // K, nm
    double Tc, rhoc, pc;    // K, mol/dm3, MPa
    const SeriesTerm *eta_r;
    int n_eta;
    double N1, N2, t2, N3, t3;
    const SeriesTerm *lambda_r;
    int n_lambda;
    double xi0, Gamma, qD_inv, T_ref;  // nm, 1, nm, K
};

constexpr double collision_b[] = {0.431, -0.4623, 0.08406, 0.005341, -0.00331};

// Argon (the paper's Tables I to IV).
constexpr SeriesTerm argon_eta_r[] = {
    {12.19, 0.42, 1, 0}, {13.99, 0.0, 2, 0}, {0.005027, 0.95, 10, 0},
    {-18.93, 0.5, 5, 2}, {-6.698, 0.9, 1, 4}, {-3.827, 0.8, 2, 4},
};
constexpr SeriesTerm argon_lambda_r[] = {
    {13.73, 0.0, 1, 0},  {10.07, 0.0, 2, 0}, {0.7375, 0.0, 4, 0}, {-33.96, 0.8, 5, 2},
    {20.47, 1.2, 6, 2},  {-2.274, 0.8, 9, 2}, {-3.973, 0.5, 1, 4},
};
// Nitrogen.
constexpr SeriesTerm nitrogen_eta_r[] = {
    {10.72, 0.1, 2, 0}, {0.03989, 0.25, 10, 1}, {0.001208, 3.2, 12, 1},
    {-7.402, 0.9, 2, 2}, {4.620, 0.3, 1, 3},
};
constexpr SeriesTerm nitrogen_lambda_r[] = {
    {8.862, 0.0, 1, 0},  {31.11, 0.03, 2, 0}, {-73.13, 0.2, 3, 1},
    {20.03, 0.8, 4, 2},  {-0.7096, 0.6, 8, 2}, {0.2672, 1.9, 10, 2},
};

constexpr LemmonJacobsen correlations[] = {
    {"argon", 39.948, 143.2, 0.335, 150.687, 13.40743, 4.863, argon_eta_r, 6,
     0.8158, -0.432, -0.77, 0.0, 0.0, argon_lambda_r, 7, 0.13, 0.055, 0.32, 301.374},
    {"nitrogen", 28.01348, 98.94, 0.3656, 126.192, 11.1839, 3.3958, nitrogen_eta_r, 5,
     1.511, 2.117, -1.0, -3.332, -0.7, nitrogen_lambda_r, 6, 0.17, 0.055, 0.40, 252.384},
};

const LemmonJacobsen *find(const Fluid &f) {
    for (const LemmonJacobsen &c : correlations)
        if (c.fluid == f.name) return &c;
    return nullptr;
}

double series(const SeriesTerm *terms, int n, double tau, double delta) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const SeriesTerm &s = terms[i];
        double term = s.N * std::pow(tau, s.t) * std::pow(delta, s.d);
        if (s.l != 0) term *= std::exp(-std::pow(delta, s.l));
        sum += term;
    }
    return sum;
}

// eta0 in muPa s.
double dilute_viscosity(const LemmonJacobsen &c, double T) {
    const double lnT = std::log(T / c.eps_k);
    double s = 0.0, x = 1.0;
    for (double b : collision_b) {
        s += b * x;
        x *= lnT;
    }
    return 0.0266958 * std::sqrt(c.M * T) / (c.sigma * c.sigma * std::exp(s));
}

// (drho/dp)_T in mol/m3 per Pa on the isotherm ISO at rho (mol/m3).
double drho_dp(const Isotherm &iso, double rho) {
    const Fluid &f = iso.fluid();
    const double T = iso.T();
    double r_d, r_dd;
    iso.density_derivatives(rho / f.rhoc, r_d, r_dd);
    return 1.0 / (f.R * T * (1.0 + 2.0 * r_d + r_dd));
}

// The isotherm at the reference temperature of the enhancement, formed once
// per correlation (its tau factors depend on nothing else).
const Isotherm &reference_isotherm(const LemmonJacobsen &c) {
    static const Isotherm iso[] = {
        Isotherm(*find_fluid(correlations[0].fluid), correlations[0].T_ref),
        Isotherm(*find_fluid(correlations[1].fluid), correlations[1].T_ref),
    };
    return iso[&c - correlations];
}

// All parts at (T, rho mol/m3), with the state's cp, cv (J/(mol K)) and
// (drho/dp)_T for the enhancement.
TransportParts parts_at(const LemmonJacobsen &c, double T, double rho,
                        double cp, double cv, double drdp) {
    TransportParts r;
    const double tau = c.Tc / T, delta = rho / 1000.0 / c.rhoc;
    const double eta0 = dilute_viscosity(c, T);
    const double eta_r = series(c.eta_r, c.n_eta, tau, delta);
    double lambda0 = c.N1 * eta0 + c.N2 * std::pow(tau, c.t2);
    if (c.N3 != 0.0) lambda0 += c.N3 * std::pow(tau, c.t3);
    const double lambda_r = series(c.lambda_r, c.n_lambda, tau, delta);
    const double eta = (eta0 + eta_r) * 1e-6;  // Pa s

    double lambda_c = 0.0;
    if (rho > 0.0) {
        const double rhoc = c.rhoc * 1000.0, pc = c.pc * 1e6;  // mol/m3, Pa
        const double chi = pc * rho / (rhoc * rhoc) *
                           (drdp - c.T_ref / T * drho_dp(reference_isotherm(c), rho));
        if (chi > 0.0) {
            const double xi = c.xi0 * 1e-9 * std::pow(chi / c.Gamma, 0.63 / 1.2415);
            const double y = xi / (c.qD_inv * 1e-9);
            const double omega = 2.0 / pi * ((cp - cv) / cp * std::atan(y) + cv / cp * y);
            const double q = rhoc / rho;
            const double omega0 = 2.0 / pi * (1.0 - std::exp(-1.0 / (1.0 / y + y * y * q * q / 3.0)));
            lambda_c = rho * cp * 1.01 * 1.380658e-23 * T / (6.0 * pi * xi * eta) * (omega - omega0);
        }
    }
    r.eta0 = eta0 * 1e-6;
    r.eta_r = eta_r * 1e-6;
    r.lambda0 = lambda0 * 1e-3;
    r.lambda_r = lambda_r * 1e-3;
    r.lambda_c = lambda_c;
    return r;
}

}  // namespace

bool lemmon_jacobsen_parts(const Fluid &f, double T, double rho, TransportParts &parts) {
    const LemmonJacobsen *c = find(f);
    if (c == nullptr) return false;
    const Isotherm iso(f, T);
    const State s = state_at(iso, rho);
    parts = parts_at(*c, T, rho, s.cp, s.cv, rho > 0.0 ? 1.0 / s.dpdrho_T : 0.0);
    return true;
}

double argon_helium_viscosity_ratio(double T) { return 1.21167 - 0.82034 * std::exp(-T / 123.78); }

Transport transport(const Fluid &f, const State &s) {
    if (f.name == "helium") return helium_transport(s.T, s.rho * f.M);
    const LemmonJacobsen *c = find(f);
    if (c == nullptr)
        return {{nan, "Pa s", "not available", nan}, {nan, "W/(m K)", "not available", nan}};
    const TransportParts p = parts_at(*c, s.T, s.rho, s.cp, s.cv, 1.0 / s.dpdrho_T);
    return {{p.eta0 + p.eta_r, "Pa s", lj_source, 0.02},
            {p.lambda0 + p.lambda_r + p.lambda_c, "W/(m K)", lj_source, 0.02}};
}

}  // namespace velk::gas
