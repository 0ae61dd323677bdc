// velk::gas: thermophysical properties of the gases of acoustic gas
// thermometry from their reference equations of state and transport
// correlations, each value with its unit, its source and the relative
// standard uncertainty that source states.  Static library velk::gas (CMake
// target velk_gas).
//
//   const velk::gas::Properties p = velk::gas::properties("argon", 273.16, 500.0);
//   p.speed_of_sound.value;  // m/s
//   p.speed_of_sound.u_rel;  // relative standard uncertainty (k = 1)
//   p.speed_of_sound.source; // "Tegeler, Span and Wagner, J. Phys. Chem. Ref. Data 28, 779 (1999)"
//
// Gases (names as accepted, case-insensitive): helium (helium-4, he),
// neon (ne), argon (ar), krypton (kr), xenon (xe), nitrogen (n2).
//
// Units, as in the budget and reduction inputs: temperature K, pressure kPa,
// density kg/m3, molar density mol/m3, heat capacities J/(kg K), speed of
// sound m/s, viscosity Pa s, thermal conductivity W/(m K), molar mass kg/mol,
// virial coefficients m3/mol.
//
// The thermodynamic properties come from the fluid's Helmholtz-energy
// equation of state, alpha(delta, tau) = alpha0 + alphar with delta = rho/rho_c
// and tau = T_c/T; the density is solved from T and p on the gas branch.  The
// gas region served is the triple point (helium: the lambda point, 2.1768 K)
// to 1000 K and 1 kPa to 20 MPa.  Below the critical temperature a pressure at
// or above the saturation pressure of the fluid's vapour-pressure equation is
// refused (liquid or two-phase); above it the single, gas-like root is taken.
//
// Acoustic virial coefficient.  The speed of sound of a dilute gas is
//   w^2 = (gamma0 R T / M) (1 + beta_a p / (R T) + ...),
// and in the zero-density limit of the equation of state
//   beta_a = 2 B + 2 (gamma0 - 1) T dB/dT + ((gamma0 - 1)^2 / gamma0) T^2 d2B/dT2,
// with B(T) the second density virial coefficient (of the equation of state,
// or of an ab initio pair potential: Options::dilute) and gamma0 = cp0/cv0 of
// the ideal gas (5/3 for the monatomic gases).
//
// Errors: every routine throws velk::gas::Error (an std::invalid_argument)
// with a message that names the offending field: a temperature or pressure
// that is not positive and finite or lies outside the gas region, a state in
// the liquid or two-phase region, an unknown gas, a bad isotopic composition.
#pragma once

#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velk::gas {

struct Error : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// A property value with its unit, its source (a short citation) and the
// relative standard uncertainty (k = 1) that the source states at this state.
// A property that no source here provides for the gas has value NaN, u_rel
// NaN and source "not available"; a value whose source states no
// uncertainty (the virial coefficients of the equations of state) has u_rel
// NaN.
struct Quantity {
    double value;
    std::string_view unit;
    std::string_view source;
    double u_rel;
};

// Amount fractions of the isotopes of the gas's element, by mass number
// (for nitrogen: of the atoms), with their standard uncertainties.  The
// fractions must add up to 1 within 1e-6.
struct Isotope {
    int mass_number;
    double fraction;
    double u_fraction;
};

// Where the dilute-gas virial coefficients B and beta_a come from.
//   equation   the zero-density limit of the gas's equation of state
//   ab_initio  helium-4 and argon only: B(T) and its temperature derivatives
//              from the scattering phase shifts of an ab initio pair
//              potential (Beth-Uhlenbeck), beta_a from them by the formula
//              above; the property's source names the potential
enum class Dilute { equation, ab_initio };

// The routes by name, in the order of Dilute: the one list that velk gas
// (--dilute), the documents' "dilute" member and Python (dilute=) take.
inline constexpr std::string_view dilute_names[] = {"equation", "ab_initio"};
constexpr std::string_view dilute_name(Dilute route) { return dilute_names[static_cast<int>(route)]; }

// The route named NAME; throws Error, naming the field "dilute", for any
// other name.
Dilute dilute_route(std::string_view name);

struct Options {
    // Empty: the standard atomic weight (IUPAC); else the molar mass from
    // these isotope fractions and the atomic masses of AME2020.
    std::vector<Isotope> isotopes;
    // Argon only, 200 K to 400 K: the viscosity by the ratio route of May,
    // Moldover, Berg and Hurly, Metrologia 43, 247 (2006),
    //   eta = (eta_Ar/eta_He)(T) eta_He,0(T) + residual (Lemmon and Jacobsen),
    // with eta_Ar/eta_He = 1.21167 - 0.82034 exp(-T/123.78 K) (0.024 %) and
    // eta_He,0 = helium_eta0 (Pa s, e.g. an ab initio value, relative
    // standard uncertainty helium_eta0_u_rel) or, when helium_eta0 is NaN,
    // helium's tabulated value (NIST SRD 134, 0.1 % and its rounding).
    bool viscosity_ratio = false;
    // The route of second_virial and acoustic_virial; the other properties
    // come from the equation of state either way.
    Dilute dilute = Dilute::equation;
    double helium_eta0 = std::numeric_limits<double>::quiet_NaN();
    double helium_eta0_u_rel = 0.0;
};

struct Properties {
    std::string_view gas;       // canonical name, e.g. "argon"
    double temperature;         // K
    double pressure;            // kPa
    Quantity molar_mass;        // kg/mol
    Quantity density;           // kg/m3
    Quantity molar_density;     // mol/m3
    Quantity compressibility;   // Z = p/(rho R T), 1
    Quantity cp;                // J/(kg K)
    Quantity cv;                // J/(kg K)
    Quantity gamma;             // cp/cv, 1
    Quantity speed_of_sound;    // m/s
    Quantity gamma0;            // cp0/cv0 of the ideal gas, 1
    Quantity second_virial;     // B, m3/mol
    Quantity acoustic_virial;   // beta_a, m3/mol
    Quantity viscosity;         // Pa s
    Quantity thermal_conductivity;  // W/(m K)
};

// The properties of Properties by name, with their units and meaning, in the
// order the reports list them: the one list that velk gas, the budget and
// reduction inputs and Python take them from.
struct PropertyField {
    std::string_view name;     // e.g. "speed_of_sound"
    std::string_view unit;     // as in Quantity::unit, e.g. "m/s"
    std::string_view meaning;  // a few words, e.g. "w"
    Quantity Properties::*member;
};
inline constexpr PropertyField property_fields[] = {
    {"density", "kg/m3", "rho", &Properties::density},
    {"molar_density", "mol/m3", "rho / M", &Properties::molar_density},
    {"compressibility", "1", "Z = p / (rho R T)", &Properties::compressibility},
    {"cp", "J/(kg K)", "isobaric specific heat capacity", &Properties::cp},
    {"cv", "J/(kg K)", "isochoric specific heat capacity", &Properties::cv},
    {"gamma", "1", "cp / cv", &Properties::gamma},
    {"speed_of_sound", "m/s", "w", &Properties::speed_of_sound},
    {"gamma0", "1", "cp0 / cv0 of the ideal gas", &Properties::gamma0},
    {"second_virial", "m3/mol", "second virial coefficient B(T), by the dilute route", &Properties::second_virial},
    {"acoustic_virial", "m3/mol", "acoustic virial coefficient beta_a(T), by the dilute route", &Properties::acoustic_virial},
    {"viscosity", "Pa s", "eta", &Properties::viscosity},
    {"thermal_conductivity", "W/(m K)", "kappa", &Properties::thermal_conductivity},
    {"molar_mass", "kg/mol", "M (standard atomic weight or isotopes)", &Properties::molar_mass},
};

// The entry of property_fields for MEMBER.
constexpr const PropertyField &property_field(Quantity Properties::*member) {
    for (const PropertyField &f : property_fields)
        if (f.member == member) return f;
    throw Error("gas: no such property");
}

// Every property of the gas NAME at temperature T_K (K) and pressure p_kPa
// (kPa).  Thread-safe; no allocation beyond the options' own.
Properties properties(std::string_view name, double T_K, double p_kPa,
                      const Options &options = {});

// The canonical names of the gases served, in a fixed order.
std::vector<std::string_view> gas_names();

// The canonical name of NAME (case-insensitive, aliases accepted); throws
// Error for an unknown gas.
std::string_view canonical_name(std::string_view name);

// Molar mass (kg/mol) and its standard uncertainty from isotope fractions;
// the standard atomic weight of the element (times the atoms of the
// molecule) and its uncertainty when ISOTOPES is empty.
struct MolarMass {
    double value;  // kg/mol
    double u;      // kg/mol, standard uncertainty
    std::string_view source;
};
MolarMass molar_mass(std::string_view name, const std::vector<Isotope> &isotopes = {});

}  // namespace velk::gas
