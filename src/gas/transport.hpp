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

// Helium-4 at zero density from the values of NIST SRD 134 (helium_transport.cpp),
// 100 K to 1000 K: viscosity (Pa s), thermal conductivity (W/(m K)) and their
// relative standard uncertainties; false outside the table.
struct HeliumDilute {
    double eta0, lambda0;      // Pa s, W/(m K)
    double u_eta0, u_lambda0;  // relative
};
bool helium_tabulated_dilute(double T, HeliumDilute &out);
inline constexpr double helium_table_T_min = 100.0, helium_table_T_max = 1000.0;  // K
inline constexpr std::string_view helium_tabulated_viscosity_source =
    "NIST SRD 134 (helium-4) at zero density; density term McCarty (1972)";
inline constexpr std::string_view helium_tabulated_conductivity_source =
    "NIST SRD 134 (helium-4) at zero density; density term Hands and Arp (1981)";

// Helium-4's viscosity and thermal conductivity at T (K) and mass density
// rho_kg (kg/m3): the tabulated zero-density values plus the density terms of
// the correlations where the table reaches, the correlations elsewhere.
Transport helium_transport(double T, double rho_kg);

// The ratio of the zero-density viscosities of argon and helium-4 of May,
// Moldover, Berg and Hurly, Metrologia 43, 247 (2006), 200 K to 400 K:
// eta_Ar/eta_He = 1.21167 - 0.82034 exp(-T/123.78 K), relative standard
// uncertainty 0.024 %: the figure of the paper as published (its abstract in
// Metrologia; there also eta_Ar/eta_He = 1.13800 +/- 0.00013 at 298.15 K), and
// of May, Berg and Moldover, Int. J. Thermophys. 28 (2007),
// doi:10.1007/s10765-007-0198-7 (the argon/helium ratio from 200 K to 400 K
// to 0.024 %).  NIST's publication page for the 2006 paper carries another
// abstract with 0.025 % and +/- 0.00018; the published figure is used.
double argon_helium_viscosity_ratio(double T);
inline constexpr double argon_helium_ratio_u = 0.00024;
inline constexpr double argon_helium_ratio_T_min = 200.0, argon_helium_ratio_T_max = 400.0;

}  // namespace velk::gas
