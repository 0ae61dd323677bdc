// The Helmholtz-energy engine: derivatives of the reduced Helmholtz energy
// alpha(delta, tau) = alpha0 + alphar of a fluid given as a table of term
// families, the properties that follow from them, and the gas-branch density
// from temperature and pressure.
//
// Method
//   Isotherm.  tau = T_c/T.  Every residual term is a tau factor times a
//   delta factor; the tau factors (n tau^t; for a Gaussian term
//   n tau^t exp(-beta (tau - gam)^2) and its derivative factors
//   g = t - 2 beta tau (tau - gam), g^2 - t - 2 beta tau^2) and the ideal
//   part's tau^2 alpha0_tautau are formed once per temperature.
//   Derivatives at delta, summed in table order (power terms, then Gaussian
//   terms), with D = d - l delta^l for a power term and
//   F = d - 2 eta delta (delta - eps) for a Gaussian term, e the term's value:
//     power     delta a_d = e D,  delta^2 a_dd = e (D (D - 1) - l^2 delta^l),
//               tau^2 a_tt = e t (t - 1),  delta tau a_dt = e t D
//     Gaussian  delta a_d = e F,  delta^2 a_dd = e (F^2 - d - 2 eta delta^2),
//               tau^2 a_tt = e (g^2 - t - 2 beta tau^2),  delta tau a_dt = e F g
//   Integer powers of delta by repeated multiplication, exp(-delta^l) once
//   per l.  The ideal part:
//     tau^2 alpha0_tt = -c + sum n t (t - 1) tau^t
//                       - sum v (u tau)^2 e^(-u tau) / (1 - e^(-u tau))^2.
//   Properties, with r_d = delta alphar_d, r_dd = delta^2 alphar_dd,
//   r_dt = delta tau alphar_dt, A = 1 + r_d - r_dt, K = 1 + 2 r_d + r_dd:
//     p = rho R T (1 + r_d),  Z = 1 + r_d,  (dp/drho)_T = R T K,
//     cv = -R (tau^2 alpha0_tt + tau^2 alphar_tt),  cp = cv + R A^2 / K,
//     w^2 M = R T (K + R A^2 / cv),  cv0 = -R tau^2 alpha0_tt,  cp0 = cv0 + R.
//   Second virial coefficient: only terms with d = 1 survive delta -> 0, with
//   b(tau) their tau factor (times exp(-eta eps^2) for a Gaussian term):
//     B = sum b / rho_c,  T dB/dT = -sum tau b' / rho_c,
//     T^2 d2B/dT2 = sum (tau^2 b'' + 2 tau b') / rho_c.
//   Gas density from T and p.  Below T_c a pressure at or above the
//   vapour-pressure equation's p_s(T) is refused.  From the ideal-gas density
//   p/(R T) the density is raised by factors of 1.25 until p(rho) reaches p;
//   a trial density off the gas branch ((dp/drho)_T <= 0 or, below T_c,
//   rho > rho_c) halves the step instead, and a step that shrinks below
//   1e-12 rho means that p lies beyond the branch: refused.  Between the
//   last two densities Newton's method on p(rho) - p keeps the bracket and
//   bisects when a step would leave it; it stops when the step is below
//   1e-15 rho (at most 100 steps).
//
// Special cases
//   T, p are checked by the caller (velk::gas::properties); here T > 0 and
//   p > 0 finite are assumed.  A table with more than Isotherm::max_terms
//   terms of a family is a programming error (static checks in fluids.cpp).
//
// Accuracy
//   The derivatives are the analytic ones; the density is solved to the last
//   few units in the last place of p.  The tests compare with the tables of
//   the equations' papers and check consistency against numerical
//   derivatives of p(rho, T).
#include "helmholtz.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "velk/gas.hpp"

namespace velk::gas {
namespace {

constexpr int max_power = 16;   // largest delta exponent d or l in a table
constexpr int max_l = 8;        // largest exponent l of exp(-delta^l) in a table

// delta^0 .. delta^max_power by repeated multiplication.
void delta_powers(double delta, double (&dp)[max_power + 1]) {
    dp[0] = 1.0;
    for (int k = 1; k <= max_power; ++k) dp[k] = dp[k - 1] * delta;
}

std::string kpa(double pa) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g kPa", pa / 1000.0);
    return buf;
}

std::string kelvin(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g K", t);
    return buf;
}

}  // namespace

Isotherm::Isotherm(const Fluid &fluid, double T) : fluid_(&fluid), T_(T), tau_(fluid.Tc / T) {
    const double tau = tau_;
    max_l_ = 0;
    for (std::size_t k = 0; k < fluid.power.size(); ++k) {
        const PowerTerm &term = fluid.power[k];
        pw_[k] = term.n * std::pow(tau, term.t);
        if (term.l > max_l_) max_l_ = term.l;
    }
    for (std::size_t k = 0; k < fluid.gauss.size(); ++k) {
        const GaussTerm &term = fluid.gauss[k];
        const double dt = tau - term.gam;
        gs_[k] = term.n * std::pow(tau, term.t) * std::exp(-term.beta * dt * dt);
        const double g = term.t - 2.0 * term.beta * tau * dt;
        gs_g_[k] = g;
        gs_gg_[k] = g * g - term.t - 2.0 * term.beta * tau * tau;
    }
    double itt = -fluid.ideal.c;
    for (const IdealPower &term : fluid.ideal.power)
        itt += term.n * term.t * (term.t - 1.0) * std::pow(tau, term.t);
    for (const PlanckEinstein &term : fluid.ideal.planck) {
        const double x = term.u * tau;
        const double e = std::exp(-x);
        const double q = 1.0 - e;
        itt -= term.v * x * x * e / (q * q);
    }
    i_tt_ = itt;
}

void Isotherm::density_derivatives(double delta, double &r_d, double &r_dd) const {
    const Derivatives all = derivatives(delta);
    r_d = all.r_d;
    r_dd = all.r_dd;
}

Derivatives Isotherm::derivatives(double delta) const {
    const Fluid &f = *fluid_;
    double dp[max_power + 1];
    delta_powers(delta, dp);
    double ex[max_l + 1];
    for (int l = 1; l <= max_l_; ++l) ex[l] = std::exp(-dp[l]);

    double r_d = 0.0, r_dd = 0.0, r_tt = 0.0, r_dt = 0.0;
    for (std::size_t k = 0; k < f.power.size(); ++k) {
        const PowerTerm &term = f.power[k];
        const double d = term.d;
        if (term.l == 0) {
            const double e = pw_[k] * dp[term.d];
            r_d += e * d;
            r_dd += e * (d * (d - 1.0));
            r_tt += e * (term.t * (term.t - 1.0));
            r_dt += e * (term.t * d);
        } else {
            const double dl = dp[term.l];
            const double l = term.l;
            const double e = pw_[k] * dp[term.d] * ex[term.l];
            const double D = d - l * dl;
            r_d += e * D;
            r_dd += e * (D * (D - 1.0) - l * l * dl);
            r_tt += e * (term.t * (term.t - 1.0));
            r_dt += e * (term.t * D);
        }
    }
    for (std::size_t k = 0; k < f.gauss.size(); ++k) {
        const GaussTerm &term = f.gauss[k];
        const double d = term.d;
        const double de = delta - term.eps;
        const double e = gs_[k] * dp[term.d] * std::exp(-term.eta * de * de);
        const double F = d - 2.0 * term.eta * delta * de;
        r_d += e * F;
        r_dd += e * (F * F - d - 2.0 * term.eta * delta * delta);
        r_tt += e * gs_gg_[k];
        r_dt += e * (F * gs_g_[k]);
    }
    return {r_d, r_dd, r_tt, r_dt, i_tt_};
}

void Isotherm::virial(double &B, double &TdB, double &T2d2B) const {
    const Fluid &f = *fluid_;
    double b = 0.0, b1 = 0.0, b2 = 0.0;  // sums of b, tau b', tau^2 b''
    for (std::size_t k = 0; k < f.power.size(); ++k) {
        const PowerTerm &term = f.power[k];
        if (term.d != 1) continue;
        b += pw_[k];
        b1 += pw_[k] * term.t;
        b2 += pw_[k] * (term.t * (term.t - 1.0));
    }
    for (std::size_t k = 0; k < f.gauss.size(); ++k) {
        const GaussTerm &term = f.gauss[k];
        if (term.d != 1) continue;
        const double e = gs_[k] * std::exp(-term.eta * term.eps * term.eps);
        b += e;
        b1 += e * gs_g_[k];
        b2 += e * gs_gg_[k];
    }
    B = b / f.rhoc;
    TdB = -b1 / f.rhoc;
    T2d2B = (b2 + 2.0 * b1) / f.rhoc;
}

State state_at(const Isotherm &iso, double rho) {
    const Fluid &f = iso.fluid();
    const double T = iso.T(), R = f.R;
    const Derivatives a = iso.derivatives(rho / f.rhoc);
    const double A = 1.0 + a.r_d - a.r_dt;
    const double K = 1.0 + 2.0 * a.r_d + a.r_dd;
    State s;
    s.T = T;
    s.rho = rho;
    s.Z = 1.0 + a.r_d;
    s.p = rho * R * T * s.Z;
    s.cv = -R * (a.i_tt + a.r_tt);
    s.cp = s.cv + R * A * A / K;
    s.cv0 = -R * a.i_tt;
    s.cp0 = s.cv0 + R;
    s.w2M = R * T * (K + R * A * A / s.cv);
    s.dpdrho_T = R * T * K;
    return s;
}

double vapour_pressure(const Fluid &fluid, double T) {
    const VapourPressure &v = fluid.vapour;
    const double theta = 1.0 - T / v.Tc;
    double sum = 0.0;
    for (std::size_t k = 0; k < v.n.size(); ++k) sum += v.n[k] * std::pow(theta, v.t[k]);
    return v.pc * std::exp(v.Tc / T * sum);
}

double gas_density(const Isotherm &iso, double p) {
    const Fluid &f = iso.fluid();
    const double T = iso.T(), RT = f.R * T;
    const bool subcritical = T < f.Tc;
    if (subcritical) {
        const double ps = vapour_pressure(f, T);
        if (!(p < ps))
            throw Error("pressure_kPa: " + kpa(p) + " is at or above the saturation pressure " +
                        kpa(ps) + " of " + std::string(f.name) + " at " + kelvin(T) +
                        " (liquid or two-phase state; only the gas is served)");
    }
    // p(rho) and (dp/drho)_T.
    auto pressure = [&](double rho, double &dpdrho) {
        double r_d, r_dd;
        iso.density_derivatives(rho / f.rhoc, r_d, r_dd);
        dpdrho = RT * (1.0 + 2.0 * r_d + r_dd);
        return rho * RT * (1.0 + r_d);
    };
    auto beyond = [&]() {
        return Error("pressure_kPa: " + kpa(p) + " lies beyond the gas branch of " +
                     std::string(f.name) + " at " + kelvin(T) +
                     " (liquid or two-phase state; only the gas is served)");
    };

    // Bracket on the gas branch: lo with p(lo) < p, hi with p(hi) >= p, both
    // with (dp/drho)_T > 0 and, below T_c, at most rho_c.  A trial density
    // off the branch halves the step from lo; a step that shrinks to nothing
    // means that p is beyond the branch's largest pressure.
    auto on_branch = [&](double rho, double dpdrho) {
        return dpdrho > 0.0 && (!subcritical || rho <= f.rhoc);
    };
    double lo = 0.0, hi = p / RT, dpdrho;
    double phi = pressure(hi, dpdrho);
    for (int k = 0;; ++k) {
        if (k == 400) throw beyond();
        if (on_branch(hi, dpdrho)) {
            if (phi >= p) break;
            lo = hi;
            hi = 1.25 * hi;
        } else {
            hi = lo + 0.5 * (hi - lo);
            if (hi - lo <= 1e-12 * hi) throw beyond();
        }
        phi = pressure(hi, dpdrho);
    }
    // Safeguarded Newton from the top of the bracket.
    double rho = hi, prho = phi;
    for (int k = 0; k < 100; ++k) {
        const double fval = prho - p;
        if (fval < 0.0) lo = rho; else hi = rho;
        double next = rho - fval / dpdrho;
        if (!(dpdrho > 0.0) || !(next > lo && next < hi)) next = 0.5 * (lo + hi);
        const double step = next - rho;
        rho = next;
        if (std::fabs(step) <= 1e-15 * rho) break;
        prho = pressure(rho, dpdrho);
        if (prho == p) break;
    }
    if (subcritical) {
        double d;
        pressure(rho, d);
        if (!(d > 0.0) || rho > f.rhoc) throw beyond();
    }
    return rho;
}

}  // namespace velk::gas
