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

}  // namespace velk::gas
