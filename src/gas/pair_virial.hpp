// The pair route of velk::gas: the second virial coefficient of helium-4 and
// argon from the scattering phase shifts and bound states of an ab initio
// pair potential (pair_virial.cpp, data in pair_virial_data.cpp).  Internal
// to the library; the public switch is velk::gas::Options::dilute.
#pragma once

#include <span>
#include <string_view>

namespace velk::gas {

struct BoundState {
    int weight;     // 2 l + 1
    double energy;  // E_b / k, K (negative)
};

// A pair's data: the reduced mass, the geometric energy grid (its first and
// last energies; the points are those of pair_virial_data.cpp), the
// weighted phase-shift sums S(E) on it and the bound states.
struct PairData {
    double reduced_mass_u;  // unified atomic mass units
    double E_first, E_last; // K
    std::span<const double> phase_sum;  // radian
    std::span<const BoundState> bound;
};

extern const PairData helium_pair, argon_pair;

struct PairVirial {
    double B, TdB, T2d2B;  // m3/mol: B, T dB/dT, T^2 d2B/dT2
    std::string_view source;
};

// The pair route for the gas NAME (canonical: "helium" or "argon") at T (K),
// T in the gas region served (helium's lambda point or argon's triple point
// to 1000 K); false when the gas has none.
bool pair_virial(std::string_view name, double T, PairVirial &out);

}  // namespace velk::gas
