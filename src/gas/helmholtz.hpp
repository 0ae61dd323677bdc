// The Helmholtz-energy engine of velk::gas: a fluid as a data table of
// term families, the reduced Helmholtz energy's derivatives, the properties
// that follow from them, and the density from temperature and pressure.
// Internal to the library (src/gas); the public interface is velk/gas.hpp.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace velk::gas {

// Residual term families, reduced density delta, inverse reduced
// temperature tau:
//   power/exponential  n tau^t delta^d            (l = 0)
//                      n tau^t delta^d exp(-delta^l)  (l >= 1)
//   Gaussian           n tau^t delta^d exp(-eta (delta - eps)^2 - beta (tau - gam)^2)
struct PowerTerm {
    double n, t;
    int d, l;
};
struct GaussTerm {
    double n, t;
    int d;
    double eta, eps, beta, gam;
};

// Ideal part:
//   alpha0 = ln delta + a1 + a2 tau + c ln tau + sum n_k tau^t_k
//            + sum v_k ln(1 - exp(-u_k tau)).
struct IdealPower {
    double n, t;
};
struct PlanckEinstein {
    double v, u;
};
struct IdealPart {
    double a1, a2, c;
    std::span<const IdealPower> power;
    std::span<const PlanckEinstein> planck;
};

// Vapour-pressure equation: ln(p_s/p_c) = (T_c/T) sum n_k theta^t_k,
// theta = 1 - T/T_c.
struct VapourPressure {
    double Tc, pc;  // K, Pa
    std::span<const double> n, t;
};

// The relative uncertainties that an equation's paper states at a state, of
// the density, the speed of sound and the heat capacities.
struct Stated {
    double rho, w, cp;
};

struct Fluid {
    std::string_view name;
    std::string_view eos_source;
    double Tc, rhoc;          // reducing temperature K, reducing density mol/m3
    double R;                 // J/(mol K), as the equation was fitted
    double M;                 // kg/mol, as the equation was fitted
    double T_min;             // triple (helium: lambda) point, K
    std::span<const PowerTerm> power;
    std::span<const GaussTerm> gauss;
    IdealPart ideal;
    VapourPressure vapour;
    Stated (*uncertainty)(double T, double p, double rho);  // K, Pa, mol/m3
};

// The derivatives of the reduced Helmholtz energy at one (delta, tau),
// multiplied by the powers of delta and tau that make them dimensionless:
//   r_d   = delta alphar_delta
//   r_dd  = delta^2 alphar_delta_delta
//   r_tt  = tau^2 alphar_tau_tau
//   r_dt  = delta tau alphar_delta_tau
//   i_tt  = tau^2 alpha0_tau_tau
struct Derivatives {
    double r_d, r_dd, r_tt, r_dt, i_tt;
};

// The tau-dependent factors of every term at one temperature, computed once
// and reused for every density at that temperature (the density solver).
class Isotherm {
public:
    Isotherm(const Fluid &fluid, double T);

    const Fluid &fluid() const { return *fluid_; }
    double T() const { return T_; }
    double tau() const { return tau_; }

    // delta alphar_delta and delta^2 alphar_delta_delta at delta: what the
    // pressure and its density derivative need.
    void density_derivatives(double delta, double &r_d, double &r_dd) const;
    // Every derivative at delta.
    Derivatives derivatives(double delta) const;

    // The second virial coefficient B (m3/mol) and T dB/dT, T^2 d2B/dT2
    // from the terms linear in delta (d = 1) at delta -> 0.
    void virial(double &B, double &TdB, double &T2d2B) const;

    static constexpr std::size_t max_terms = 64;

private:
    const Fluid *fluid_;
    double T_, tau_;
    // Power terms: n tau^t; its tau derivative factors are t and t (t - 1).
    double pw_[max_terms];
    // Gaussian terms: n tau^t exp(-beta (tau - gam)^2), the factor
    // g = t - 2 beta tau (tau - gam) and tau^2 derivative factor g^2 - t - 2 beta tau^2.
    double gs_[max_terms], gs_g_[max_terms], gs_gg_[max_terms];
    double i_tt_;
    int max_l_;  // largest exponent l of the power terms
};

// A state on the equation of state.
struct State {
    double T, rho;            // K, mol/m3
    double p;                 // Pa
    double Z;                 // 1
    double cv, cp, cv0, cp0;  // J/(mol K)
    double w2M;               // w^2 M, J/mol (divide by the molar mass for w^2)
    double dpdrho_T;          // (dp/drho)_T, J/mol
};

// The state at temperature T (K) and molar density rho (mol/m3).
State state_at(const Isotherm &iso, double rho);

// The saturation pressure (Pa) of the vapour-pressure equation, T < T_c.
double vapour_pressure(const Fluid &fluid, double T);

// The molar density (mol/m3) on the gas branch at T (K) and p (Pa); throws
// Error with a message naming the field for a state outside the gas region.
double gas_density(const Isotherm &iso, double p);

// The fluids, and one by canonical name or alias (nullptr if unknown).
std::span<const Fluid *const> fluids();
const Fluid *find_fluid(std::string_view name);

}  // namespace velk::gas
