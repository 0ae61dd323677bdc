// The properties of velk::gas::Properties by the names the documents and the
// Python package give them, in the order they list them: one table for the
// analysis C interface's gas document and the Python extension.
#pragma once

#include <utility>

#include "velk/gas.hpp"

namespace velk::analysis {

inline constexpr std::pair<const char *, gas::Quantity gas::Properties::*> gas_fields[] = {
    {"molar_mass", &gas::Properties::molar_mass},
    {"density", &gas::Properties::density},
    {"molar_density", &gas::Properties::molar_density},
    {"compressibility", &gas::Properties::compressibility},
    {"cp", &gas::Properties::cp},
    {"cv", &gas::Properties::cv},
    {"gamma", &gas::Properties::gamma},
    {"speed_of_sound", &gas::Properties::speed_of_sound},
    {"gamma0", &gas::Properties::gamma0},
    {"second_virial", &gas::Properties::second_virial},
    {"acoustic_virial", &gas::Properties::acoustic_virial},
    {"viscosity", &gas::Properties::viscosity},
    {"thermal_conductivity", &gas::Properties::thermal_conductivity},
};

}  // namespace velk::analysis
