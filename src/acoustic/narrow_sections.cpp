// Boundary-layer function of narrow duct sections.
//
// F(z) = 2 J_1(z) / (z J_0(z)) at z = r (1 - i)/delta.  Where |z| is small
// the quotient of the Bessel values is not accurate: besselj starts its
// backward recurrence at a small index there, and the values it gives are
// off by up to a few parts in 10^6 below |z| = 0.1.  The duct model then
// uses 1 - F, about -z^2/8, which multiplies that error by 8/|z|^2.  This
// file computes 1 - F and F from their power series instead.
//
// Measured against 50-digit values (mpmath) on the ray arg z = -pi/4 (x =
// r/delta; 1500 points from x = 0.59 to 690 on a log scale, 450 from 0.575 to
// 0.62, and a coarse sweep from 1e-3), the quotient formed from besselj is
//   x from 0.5842 to 690:  F within 7e-16 relative (rounding);
//   x from 0.575 to 0.584: F off by 1e-15 to 2.2e-15;
//   below:                 off by more, in steps where the start index of
//                          the recurrence changes: 1e-14 at x = 0.50 (1 - F
//                          1.5e-13), 3e-8 at 0.10, 5e-7 at 0.07, 6e-6 at
//                          0.0035.
// The series route is taken for |z|^2 < 0.6875 (x < 0.58630), which takes in
// every x where the quotient's error is above 1e-15; from there on the
// quotient and its bits are kept.
//
// Method
//   With w = z^2/4, formed as (z z) 0.25,
//     2 J_1(z)/z           = P(w) = sum_{k>=0} (-w)^k / (k! (k+1)!),
//     J_0(z)               = Q(w) = sum_{k>=0} (-w)^k / (k!)^2,
//     J_0(z) - 2 J_1(z)/z  = Q - P = w D(w),
//     D(w) = sum_{k>=1} (-1)^k w^(k-1) / ((k+1)! (k-1)!),
//   so that
//     1 - F = (w D(w)) / Q(w),      F = 1 - (1 - F),
//   with no cancellation between the two series: D starts at -1/2, Q at 1.
//   Q runs to k = 9 and D to k = 9, each in Horner form, the coefficients
//   the nearest doubles of the rationals above.  With |w| < 0.172 the first
//   omitted terms are below 2e-20 of the sums.  The quotient is velk::cdiv.
//
// Accuracy
//   1 - F and F within 1e-15 relative of 50-digit values for x from 1e-3 to
//   the switch on the ray, and at arguments off the ray within the same
//   disc (tests/acoustic/narrow_sections_test.cpp); across the switch the
//   series and the quotient agree to 1e-15 in F.
//
// Special cases
//   z = 0 gives 1 - F = 0 and F = 1, the limits (the quotient of the Bessel
//   values is 0/0 there).  Where z z underflows (|z| below about 1e-154)
//   1 - F is zero instead of about -z^2/8, and F is 1 to rounding.
#include "narrow_sections.hpp"

namespace velk::acoustic {
namespace {

// (-1)^k / (k!)^2, k = 0..9.
constexpr double kQ[10] = {
    1.0,
    -1.0,
    0.25,
    -0.027777777777777776,
    0.001736111111111111,
    -6.944444444444444e-05,
    1.9290123456790124e-06,
    -3.936759889140842e-08,
    6.151187326782565e-10,
    -7.594058428126624e-12,
};
// (-1)^k / ((k+1)! (k-1)!), k = 1..9.
constexpr double kD[9] = {
    -0.5,
    0.16666666666666666,
    -0.020833333333333332,
    0.001388888888888889,
    -5.787037037037037e-05,
    1.6534391534391535e-06,
    -3.444664902998236e-08,
    5.467722068251169e-10,
    -6.834652585313961e-12,
};

// sum_k c[k] w^k in Horner form.
template <int N>
cplx horner(const double (&c)[N], cplx w) {
    cplx s{c[N - 1], 0.0};
    for (int k = N - 2; k >= 0; --k) s = s * w + cplx{c[k], 0.0};
    return s;
}

}  // namespace

cplx boundary_complement_narrow(cplx z) {
    const cplx zz = z * z;
    const cplx w{zz.re * 0.25, zz.im * 0.25};
    return cdiv(w * horner(kD, w), horner(kQ, w));
}

cplx boundary_function_narrow(cplx z) {
    return cplx{1.0, 0.0} - boundary_complement_narrow(z);
}

}  // namespace velk::acoustic
