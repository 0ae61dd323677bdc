// Transport properties of velk::gas (internal): viscosity and thermal
// conductivity at a state of the equation of state.
#pragma once

#include "helmholtz.hpp"
#include "velk/gas.hpp"

namespace velk::gas {

struct Transport {
    Quantity viscosity;             // Pa s
    Quantity thermal_conductivity;  // W/(m K)
};

// At the state S of fluid F; "not available" (NaN) for a gas without a
// correlation here.
Transport transport(const Fluid &f, const State &s);

// The parts of a Lemmon-Jacobsen correlation at T (K) and molar density rho
// (mol/m3), for the tests: dilute-gas viscosity and its residual (Pa s), the
// dilute, residual and critical-enhancement thermal conductivity (W/(m K)).
struct TransportParts {
    double eta0, eta_r, lambda0, lambda_r, lambda_c;
};
bool lemmon_jacobsen_parts(const Fluid &f, double T, double rho, TransportParts &parts);

// Helium-4 (helium_transport.cpp): the zero-density viscosity (Pa s) at T
// (K), the viscosity (Pa s) and thermal conductivity (W/(m K)) at T and the
// mass density rho_kg (kg/m3).
double helium_dilute_viscosity(double T);
double helium_viscosity(double T, double rho_kg);
double helium_conductivity(double T, double rho_kg);
inline constexpr std::string_view helium_viscosity_source =
    "McCarty, NBS Technical Note 631 (1972)";
inline constexpr std::string_view helium_conductivity_source =
    "Hands and Arp, Cryogenics 21, 697 (1981)";

// The ratio of the zero-density viscosities of argon and helium-4 of May,
// Moldover, Berg and Hurly, Metrologia 43, 247 (2006), 200 K to 400 K:
// eta_Ar/eta_He = 1.21167 - 0.82034 exp(-T/123.78 K), relative standard
// uncertainty 0.024 %.
double argon_helium_viscosity_ratio(double T);
inline constexpr double argon_helium_ratio_u = 0.00024;
inline constexpr double argon_helium_ratio_T_min = 200.0, argon_helium_ratio_T_max = 400.0;

}  // namespace velk::gas
