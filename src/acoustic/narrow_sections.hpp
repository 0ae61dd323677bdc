// Duct sections narrow against their boundary layers: the boundary-layer
// function F(z) = 2 J_1(z) / (z J_0(z)) and its distance from one, 1 - F(z),
// from their power series where the quotient of the Bessel values is not
// accurate (see narrow_sections.cpp).
#pragma once

#include <cmath>

#include "frame/numeric.hpp"

namespace velk::acoustic {

// |z|^2 below which the series route is taken (r/delta below 0.58630 on the
// ray arg z = -pi/4 of the duct model).
inline constexpr double kNarrowBelow = 0.6875;

// Whether |z|^2 = Re z Re z + Im z Im z, so formed, is below kNarrowBelow
// (false for NaN).
inline bool narrow_argument(cplx z) { return z.re * z.re + z.im * z.im < kNarrowBelow; }

// 1 - F(z) from the series; for narrow_argument(z).
cplx boundary_complement_narrow(cplx z);

// F(z) = 1 - (1 - F(z)); for narrow_argument(z).
cplx boundary_function_narrow(cplx z);

}  // namespace velk::acoustic
