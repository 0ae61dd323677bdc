// J_n(z) by the same backward recurrence as besselj_plain (bessel.hpp), with
// the same bits, doing only the work that can change a bit of the result.
// bessel_fast.cpp defines besselj, normbesselj and besselj10 of one argument
// (declared in velk.hpp: each the bits of the plain evaluation, a NaN result
// NaN in both); this header declares what the library adds to them.
#pragma once

#include "special/bessel_common.hpp"
#include "velk/velk.hpp"

namespace velk {

// besselj10 at two arguments: out[k] = besselj10(z[k]).  Where both searches
// run out (|z|^2 > floor|z| + 201) the two evaluations advance side by side;
// where one tests, the searches run one after the other and the two
// recurrences side by side.
void besselj10(const complex (&z)[2], BesselPair (&out)[2]);

}  // namespace velk
