// The duct model beyond the C++ interface (velk.hpp declares
// duct_perturbation and boundary_layer_function; see ducts.cpp).
#pragma once

#include <cstdint>
#include <span>

#include "velk/velk.hpp"

namespace velk::acoustic {

// duct_perturbation with each Bessel function evaluated on its own by the
// plain evaluation: the reference that duct_perturbation matches bit for bit.
Perturbation duct_perturbation_plain(std::span<const double> rduct, std::span<const double> lduct,
                                     const DuctGas &gas, double a, double f, std::int32_t n,
                                     const Model &model);

}  // namespace velk::acoustic
