// The constants of the microwave mode corrections (corrections.cpp), whose
// routines are declared in velk.hpp.
#pragma once

namespace velk::microwave {

// Vacuum permeability in H/m, used by the skin depth only.
inline constexpr double mu0 = 1.25663706212e-06;
// Coefficients of the (r/a)^3 shifts: single-precision constants, as fitted.
inline constexpr double dc_te = static_cast<double>(0.95f);    // 0.949999988079071
inline constexpr double dc_tm = static_cast<double>(1.152f);   // 1.1519999504089355

}  // namespace velk::microwave
