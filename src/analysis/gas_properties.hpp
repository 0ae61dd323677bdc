// Where the gas properties of an input came from: with
// "gas": {"name": "argon", "properties": "reference"} every property the
// document leaves out is taken from the reference models of velk::gas
// (gas_model.hpp); the reports list each one with its value, unit, source and
// relative standard uncertainty, and whether the model or the input gave it.
#pragma once

#include <string>
#include <vector>

namespace velk::analysis {

struct GasProperty {
    std::string key;     // the input field, e.g. "thermal_conductivity_W_m_K"
    std::string unit;    // e.g. "W/(m K)"
    std::string source;  // the model's citation, or "input"
    double value;
    double u_rel;        // relative standard uncertainty; NaN: none stated
    bool from_model;
};

struct GasProperties {
    std::string model;  // "reference"; empty: every property from the input
    std::string gas;    // the model's name of the gas, e.g. "argon"
    // The budget: the gas's state; the reduction: the gas block (molar mass,
    // gamma0).
    std::vector<GasProperty> gas_block;
    std::vector<std::vector<GasProperty>> points;  // the reduction's state points
    // The dilute-gas route the document names (gas.dilute, one of
    // velk::gas::dilute_names; empty: none named) and what that route gives,
    // B and beta_a, at the budget's state or the reduction's first state
    // point: reported, not taken as inputs.
    std::string dilute;
    std::vector<GasProperty> virials;
    bool used() const { return !model.empty(); }
};

}  // namespace velk::analysis
