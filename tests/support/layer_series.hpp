// The boundary-layer function F(z) = 2 J_1(z)/(z J_0(z)) in the duct tests:
// the long-double power series of their independent line formulas, the
// quotient as the duct routine forms it from the Bessel values, and the
// relative distance from a reference value.
#pragma once

#include <cmath>
#include <complex>

#include "frame/numeric.hpp"
#include "velk/velk.hpp"

namespace velk::test {

// By the power series of J_1 and J_0 each in long double: no Bessel
// recurrence and no 1 - F form, so independent of every route of the
// library.  For |z| up to about 3 (60 terms).
inline std::complex<long double> layer_series(std::complex<long double> z) {
    const std::complex<long double> w = z * z / 4.0L;
    std::complex<long double> p = 0, q = 0, tp = 1, tq = 1;
    for (int k = 0; k < 60; ++k) {
        p += tp;
        q += tq;
        tq *= -w / (long double)((k + 1) * (k + 1));
        tp *= -w / (long double)((k + 1) * (k + 2));
    }
    return p / q;
}

// 2 J_1(z)/(z J_0(z)) from the library's besselj, formed as the duct routine
// forms it.
inline cplx layer_quotient(cplx z) {
    const cplx j1 = from_std(besselj(1, to_std(z)));
    const cplx j0 = from_std(besselj(0, to_std(z)));
    return cdiv(cplx{2.0, 0.0} * j1, z * j0);
}

// |got - (re, im)| / |(re, im)|.
inline double rel(cplx got, double re, double im) {
    return std::hypot(got.re - re, got.im - im) / std::hypot(re, im);
}

}  // namespace velk::test
