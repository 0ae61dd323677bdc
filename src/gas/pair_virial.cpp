// The second virial coefficient B(T) of helium-4 and argon from an ab initio
// pair potential, with T dB/dT and T^2 d2B/dT2, the dilute-gas route of
// velk::gas (Options::dilute = Dilute::ab_initio).
//
// Method (Beth and Uhlenbeck).  For identical spin-0 bosons of mass m the
// second virial coefficient is the exchange term of the ideal quantum gas
// plus the interaction term of the pair's relative motion (reduced mass
// mu = m/2), only even angular momenta l contributing, each twice:
//   B(T) = -N_A L^3 / 2^(5/2)
//          - N_A 2^(3/2) L^3 G(T),       L = h / (2 pi m k T)^(1/2),
//   G(T) = sum_b (2 l_b + 1) (exp(-E_b/T) - 1)
//          + (1/pi) int_0^inf S(E) exp(-E/T) dE/T,
//   S(E) = sum_{l even} (2 l + 1) delta_l(E),
// energies in kelvin (E/k).  G is the phase-shift integral
// (1/pi) int (d delta_l/dE) exp(-E/T) dE integrated by parts with
// delta_l(0) = n_l pi (Levinson's theorem, n_l the bound states of l), which
// gives the -1 of each bound state and needs no derivative of the data.
//
// The temperature derivatives follow term by term: with u = E/T,
//   f = exp(-u)/T:  T df/dT = (u - 1) f,   T^2 d2f/dT2 = (u^2 - 4 u + 2) f,
//   g = exp(-u_b):  T dg/dT = u_b g,       T^2 d2g/dT2 = (u_b^2 - 2 u_b) g,
// and L^3 ~ T^(-3/2) multiplies by -3/2 and 15/4:
//   T dB/dT     = -3/2 B_x + P (-3/2 G + G1),
//   T^2 d2B/dT2 = 15/4 B_x + P (15/4 G - 3 G1 + G2),
// B_x the exchange term, P = -N_A 2^(3/2) L^3, G1 = T dG/dT, G2 = T^2 d2G/dT2.
//
// Quadrature: the trapezoidal rule in ln E on the data's geometric grid,
// E_i = E_first exp(i h), h = ln(E_last/E_first)/(n - 1), of
// S(E_i) u_i exp(-u_i) (dE/T = u d ln E), plus S(E_first) E_first/T for
// [0, E_first] (S taken constant there; at most 1e-5 K wide).  Beyond
// E_last = 3.2e5 K the weight exp(-E/T) is below exp(-200) at 1500 K.
//
// Accuracy.  With the data of pair_virial_data.cpp this reproduces the values
// that Harvey and Garberoglio print for helium-4 (1 K to 1000 K) to their
// printed digits (tests/gas); the data set serves helium from 0.01 K and
// argon from 10 K to 1500 K within the potentials' published uncertainties.
// The route is served for helium from its lambda point and for argon from its
// triple point, to 1000 K.  The phase shifts carry no uncertainty, and the
// pair-potential papers' statements of u(B) were not at hand: the route's
// values carry none (NaN), as the equations' virial coefficients do.
#include "pair_virial.hpp"

#include <cmath>

namespace velk::gas {
namespace {

constexpr double h_planck = 6.62607015e-34;   // J s (exact)
constexpr double k_boltzmann = 1.380649e-23;  // J/K (exact)
constexpr double N_avogadro = 6.02214076e23;  // 1/mol (exact)
constexpr double atomic_mass_unit = 1.66053906892e-27;  // kg, CODATA 2022
constexpr double pi = 3.14159265358979323846;

void evaluate(const PairData &d, double T, PairVirial &out) {
    // G, G1 = T dG/dT, G2 = T^2 d2G/dT2.
    double G = 0.0, G1 = 0.0, G2 = 0.0;
    for (const BoundState &b : d.bound) {
        const double u = b.energy / T;
        const double g = b.weight * std::exp(-u);
        G += g - b.weight;
        G1 += u * g;
        G2 += (u * u - 2.0 * u) * g;
    }
    const std::size_t n = d.phase_sum.size();
    const double step = std::log(d.E_last / d.E_first) / static_cast<double>(n - 1);
    double I = 0.0, I1 = 0.0, I2 = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double u = d.E_first * std::exp(static_cast<double>(i) * step) / T;
        const double w = (i == 0 || i == n - 1) ? 0.5 * step : step;
        const double f = w * d.phase_sum[i] * u * std::exp(-u);
        I += f;
        I1 += (u - 1.0) * f;
        I2 += ((u - 4.0) * u + 2.0) * f;
    }
    const double head = d.phase_sum[0] * d.E_first / T;  // [0, E_first]
    I += head;
    I1 -= head;
    I2 += 2.0 * head;
    G += I / pi;
    G1 += I1 / pi;
    G2 += I2 / pi;

    const double m = 2.0 * d.reduced_mass_u * atomic_mass_unit;
    const double L = h_planck / std::sqrt(2.0 * pi * m * k_boltzmann * T);
    const double L3 = L * L * L;
    const double Bx = -N_avogadro * L3 / std::pow(2.0, 2.5);
    const double P = -N_avogadro * std::pow(2.0, 1.5) * L3;
    out.B = Bx + P * G;
    out.TdB = -1.5 * Bx + P * (-1.5 * G + G1);
    out.T2d2B = 3.75 * Bx + P * (3.75 * G - 3.0 * G1 + G2);
}

}  // namespace

bool pair_virial(std::string_view name, double T, PairVirial &out) {
    if (name == "helium") {
        out.source = "ab initio: pair potential of Czachorowski et al., Phys. Rev. A 102, 042810 "
                     "(2020), phase shifts of Harvey and Garberoglio, Metrologia 62 (2025)";
        evaluate(helium_pair, T, out);
        return true;
    }
    if (name == "argon") {
        out.source = "ab initio: pair potential of Lang, Przybytek and Lesiuk, Phys. Rev. A 109, "
                     "052803 (2024), phase shifts of Harvey and Garberoglio, Metrologia 62 (2025)";
        evaluate(argon_pair, T, out);
        return true;
    }
    return false;
}

}  // namespace velk::gas
