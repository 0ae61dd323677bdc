// velk::gas::properties: every property of a gas at (T, p) with its unit,
// source and stated relative uncertainty; the gas names; the molar mass.
//
// Method
//   1. The name is looked up (case-insensitive, aliases); T and p are checked
//      against the gas region served (the fluid's triple point, helium's
//      lambda point, to 1000 K; 1 kPa to 20 MPa).
//   2. The molar mass: the standard atomic weight, or the isotope fractions
//      (molar_mass.cpp).
//   3. The density on the gas branch (helmholtz.cpp), the state there, the
//      zero-density virial coefficients (of the equation, or with
//      Dilute::ab_initio of the pair potential, pair_virial.cpp), the
//      transport properties (transport.cpp).
//   4. Molar quantities become specific ones with the molar mass of step 2:
//      rho = rho_n M, cp = Cp/M, cv = Cv/M, w^2 = (w^2 M)/M.  The equation of
//      state itself keeps the molar mass and gas constant it was fitted with
//      (its tables are reproduced with them); an isotopic composition changes
//      only the conversion to mass units.
//   5. Uncertainties: those the equation's paper states at the state
//      (fluids.cpp) for the density, the speed of sound and the heat
//      capacities; Z and the molar density carry the density's; gamma the heat
//      capacities' (cp and cv errors are largely common; the value is not
//      reduced for that); gamma0 of the ideal part is taken as exact (it is
//      for the monatomic gases); the papers state no uncertainty of the
//      virial coefficients of their equations, so theirs is NaN (not stated);
//      nor do the pair route's sources at hand (pair_virial.cpp).
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>

#include "helmholtz.hpp"
#include "pair_virial.hpp"
#include "transport.hpp"
#include "velk/gas.hpp"
#include "text.hpp"

namespace velk::gas {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double T_max = 1000.0;     // K
constexpr double p_min = 1.0;        // kPa
constexpr double p_max = 20000.0;    // kPa

const Fluid &lookup(std::string_view name) {
    const Fluid *f = find_fluid(name);
    if (f == nullptr) {
        std::string known;
        for (const Fluid *g : fluids()) known += (known.empty() ? "" : ", ") + std::string(g->name);
        throw Error("gas: unknown gas \"" + std::string(name) + "\" (known: " + known + ")");
    }
    return *f;
}

void check_state(const Fluid &f, double T, double p_kPa) {
    if (!(T > 0.0) || !std::isfinite(T))
        throw Error("temperature_K must be positive and finite, not " + number(T));
    if (!(p_kPa > 0.0) || !std::isfinite(p_kPa))
        throw Error("pressure_kPa must be positive and finite, not " + number(p_kPa));
    if (T < f.T_min || T > T_max)
        throw Error("temperature_K " + number(T) + " lies outside the gas region served for " +
                    std::string(f.name) + ": " + number(f.T_min) + " K to " + number(T_max) + " K");
    if (p_kPa < p_min || p_kPa > p_max)
        throw Error("pressure_kPa " + number(p_kPa) + " lies outside the gas region served: " +
                    number(p_min) + " kPa to " + number(p_max) + " kPa");
}

// Argon's viscosity by the ratio route (velk::gas::Options): the ratio times
// helium's zero-density viscosity plus the residual of Lemmon and Jacobsen;
// u^2 = (eta0 (u_ratio^2 + u_He^2)^(1/2))^2 + (0.02 eta_r)^2, relative to eta.
static_assert(argon_helium_ratio_T_min >= helium_table_T_min &&
              argon_helium_ratio_T_max <= helium_table_T_max);
Quantity ratio_viscosity(const Fluid &f, const State &s, const Options &o) {
    if (f.name != "argon")
        throw Error("viscosity_ratio: the viscosity-ratio route serves argon only, not " +
                    std::string(f.name));
    if (s.T < argon_helium_ratio_T_min || s.T > argon_helium_ratio_T_max)
        throw Error("temperature_K " + number(s.T) +
                    " lies outside the range of the viscosity ratio, 200 K to 400 K");
    const bool given = !std::isnan(o.helium_eta0);
    if (given && (!(o.helium_eta0 > 0.0) || !std::isfinite(o.helium_eta0)))
        throw Error("helium_eta0 must be positive and finite, not " + number(o.helium_eta0));
    if (given && (!(o.helium_eta0_u_rel >= 0.0) || !std::isfinite(o.helium_eta0_u_rel)))
        throw Error("helium_eta0_u_rel must be non-negative and finite, not " +
                    number(o.helium_eta0_u_rel));
    HeliumDilute table;  // 200 K to 400 K lie inside it
    helium_tabulated_dilute(s.T, table);
    const double he = given ? o.helium_eta0 : table.eta0;
    const double u_he = given ? o.helium_eta0_u_rel : table.u_eta0;
    TransportParts parts;
    lemmon_jacobsen_parts(f, s.T, s.rho, parts);
    const double eta0 = argon_helium_viscosity_ratio(s.T) * he;
    const double eta = eta0 + parts.eta_r;
    const double u0 = eta0 * std::sqrt(argon_helium_ratio_u * argon_helium_ratio_u + u_he * u_he);
    const double ur = 0.02 * parts.eta_r;
    return {eta, "Pa s",
            given ? "May, Moldover, Berg and Hurly, Metrologia 43, 247 (2006), with the given helium viscosity"
                  : "May, Moldover, Berg and Hurly, Metrologia 43, 247 (2006), with helium from NIST SRD 134",
            std::sqrt(u0 * u0 + ur * ur) / eta};
}

// The acoustic virial coefficient from B and its derivatives (velk/gas.hpp).
double acoustic_virial(double g0, double B, double TdB, double T2d2B) {
    return 2.0 * B + 2.0 * (g0 - 1.0) * TdB + (g0 - 1.0) * (g0 - 1.0) / g0 * T2d2B;
}

}  // namespace

std::vector<std::string_view> gas_names() {
    std::vector<std::string_view> names;
    for (const Fluid *f : fluids()) names.push_back(f->name);
    return names;
}

std::string_view canonical_name(std::string_view name) { return lookup(name).name; }

Dilute dilute_route(std::string_view name) {
    std::string known;
    for (std::size_t k = 0; k < std::size(dilute_names); ++k) {
        if (name == dilute_names[k]) return static_cast<Dilute>(k);
        known += (k == 0 ? "\"" : k + 1 < std::size(dilute_names) ? ", \"" : " or \"") +
                 std::string(dilute_names[k]) + "\"";
    }
    throw Error("dilute must be " + known + ", not \"" + std::string(name) + "\"");
}

Properties properties(std::string_view name, double T_K, double p_kPa, const Options &options) {
    const Fluid &f = lookup(name);
    check_state(f, T_K, p_kPa);
    const MolarMass mm = molar_mass(f.name, options.isotopes);
    const double M = mm.value;

    const Isotherm iso(f, T_K);
    const double p = p_kPa * 1000.0;
    const double rho = gas_density(iso, p);
    const State s = state_at(iso, rho);
    double B, TdB, T2d2B;
    iso.virial(B, TdB, T2d2B);
    const double g0 = s.cp0 / s.cv0;
    const Stated u = f.uncertainty(T_K, p, rho);
    const std::string_view src = f.eos_source;

    Properties r;
    r.gas = f.name;
    r.temperature = T_K;
    r.pressure = p_kPa;
    r.molar_mass = {M, "kg/mol", mm.source, mm.u / M};
    r.density = {rho * M, "kg/m3", src, u.rho};
    r.molar_density = {rho, "mol/m3", src, u.rho};
    r.compressibility = {s.Z, "1", src, u.rho};
    r.cp = {s.cp / M, "J/(kg K)", src, u.cp};
    r.cv = {s.cv / M, "J/(kg K)", src, u.cp};
    r.gamma = {s.cp / s.cv, "1", src, u.cp};
    r.speed_of_sound = {std::sqrt(s.w2M / M), "m/s", src, u.w};
    r.gamma0 = {g0, "1", src, 0.0};
    r.second_virial = {B, "m3/mol", src, nan};
    r.acoustic_virial = {acoustic_virial(g0, B, TdB, T2d2B), "m3/mol", src, nan};
    if (options.dilute == Dilute::ab_initio) {
        PairVirial pv;
        if (!pair_virial(f.name, T_K, pv))
            throw Error("dilute: the ab initio route serves helium and argon only, not " +
                        std::string(f.name));
        r.second_virial = {pv.B, "m3/mol", pv.source, nan};
        r.acoustic_virial = {acoustic_virial(g0, pv.B, pv.TdB, pv.T2d2B), "m3/mol", pv.source, nan};
    }
    const Transport t = transport(f, s);
    r.viscosity = options.viscosity_ratio ? ratio_viscosity(f, s, options) : t.viscosity;
    r.thermal_conductivity = t.thermal_conductivity;
    return r;
}

}  // namespace velk::gas
