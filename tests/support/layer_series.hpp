// The boundary-layer function F(z) = 2 J_1(z)/(z J_0(z)) of the duct tests'
// independent line formulas, by the power series of J_1 and J_0 each in long
// double: no Bessel recurrence and no 1 - F form, so independent of both
// routes of the library.  For |z| up to about 3 (60 terms).
#pragma once

#include <complex>

namespace velk::test {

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

}  // namespace velk::test
