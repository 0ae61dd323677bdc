// J_n(z), Bessel function of the first kind of integer order n and complex
// argument z, by backward (Miller) recurrence.
//
// Method
//   Start index.  a = |z|, m0 = floor(a), nmax = max(n, m0).  A trial
//   forward recurrence q_{j+1} = c q_j - q_{j-1}, q_0 = 0, q_1 = 1, with the
//   fixed coefficient c = 2(m0 + 1)/z, runs for at most 200 steps; step i
//   makes q_{i+2}.  In step i_S = nmax - m0 + 1 the scale
//   S = sqrt(2e10 |q_{i+1} q_i|) is formed once; from then on the search
//   stops as soon as |q_{i+1}| >= S sqrt(rho/(rho^2 - 1)), where rho is
//   rho1 = |q_{i+2}/q_{i+1}| if rho1 < rho2, else
//   rho2 = sqrt((m0 + i + 1)/a^2 - 1) + (m0 + i)/a.  A NaN bound never stops
//   the search.  count = the stopping step (201 if none), nstart = m0 + count,
//   seed = the last trial value made.
//   Recurrence.  w_nstart = 0, w_{nstart-1} = 1/seed,
//   w_{k-1} = (2k/z) w_k - w_{k+1} for k = nstart - 1 .. 1, on a work
//   sequence obtained afresh for every call and released before returning.
//   Normaliser, from the expansions of e^{-iz}, 1 and e^{iz} in J_k:
//     Im z > 0:  N = (w_0 + sum_{k=1}^{nstart} 2 (-i)^k w_k) e^{iz}
//     Im z = 0:  N =  w_0 + sum_{k=1}^{nstart/2} 2 w_2k
//     Im z < 0:  N = (w_0 + sum_{k=1}^{nstart} 2 i^k w_k) e^{-iz}
//     Im z NaN:  N = 0
//   Each sum runs from zero in increasing k and w_0 comes last; the powers
//   of +-i are exact rotations (parts exchanged, signs changed), the doubling
//   is exact.  J_n = w_n / N.
//   Quotients are velk::cdiv, also by a real divisor (2k/z is (2k, 0)/z);
//   products are the plain formula.
//
// Special cases
//   z = 0: the search runs out (nstart = 201) and both parts are NaN.
//   |z| so small that the trial sequence or S overflows (order 0 below about
//   1e-154, order 1 below 1e-100, order 2 below 1e-55): NaN.
//   Real z gives a zero imaginary part; J_n(conj z) = conj J_n(z) bit for
//   bit where the complex exponential is symmetric.
//   Negative order: J_n = (-1)^n J_{-n}.
//   Quiet NaN in both parts, touching no memory but the own work sequence:
//   non-finite |z|; m0 + 202 beyond int32; n >= nstart (possible only for
//   n >= m0 + 201, where S is never formed); a work sequence that cannot be
//   obtained or would exceed kBesselMaxMembers (2^26); direct
//   normbesselj_plain calls with nstart < 1 or n outside 0..nstart.
//
// Accuracy
//   Small |z| is served modestly: J_0(0.1) = 0.997502081599 against the true
//   0.997501562066 (the search stops in step 4).  On the ray arg z = -pi/4
//   that the duct model uses, against 50-digit values: J_0 and J_1 within a
//   relative 5.1e-10 for 1 <= |z| < 5 (worst near |z| = 1.07, where the
//   search stops after 9 steps; the error lies in the normaliser common to
//   both orders), within 3e-15 for 5 <= |z| <= 700; the quotient
//   2 J_1/(z J_0) within 1e-15 throughout.
#include "bessel.hpp"

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>

namespace velk::special {
namespace {

}  // namespace

std::optional<BesselStart> bessel_start(std::int32_t n, cplx z) {
    const double a = cabs(z);
    if (!(a < kModulusLimit)) return std::nullopt;  // also NaN and infinity
    const std::int32_t m0 = static_cast<std::int32_t>(std::floor(a));
    const std::int32_t nmax = n > m0 ? n : m0;
    const cplx c = cdiv({2.0 * static_cast<double>(m0 + 1), 0.0}, z);

    cplx q0{1.0, 0.0};  // q_i
    cplx q1 = c;        // q_{i+1}
    bool scaled = false;
    double s = 0.0;
    for (std::int32_t i = 1; i <= 200; ++i) {
        const cplx q2 = c * q1 - q0;  // q_{i+2}
        if (m0 + i - 1 == nmax) {
            s = std::sqrt(2e10 * cabs(q1 * q0));
            scaled = true;
        }
        const double rho1 = cabs(cdiv(q2, q1));
        const double rho2 = std::sqrt(static_cast<double>(m0 + i + 1) / (a * a) - 1.0) +
                            static_cast<double>(m0 + i) / a;
        const double rho = rho1 < rho2 ? rho1 : rho2;
        if (scaled && cabs(q1) >= s * std::sqrt(rho / (rho * rho - 1.0)))
            return BesselStart{i, m0 + i, q2};
        q0 = q1;
        q1 = q2;
    }
    return BesselStart{201, m0 + 201, q1};  // q1 is q_202
}

void bessel_recurrence(std::span<cplx> w, cplx z, cplx seed) {
    const std::size_t nstart = w.size() - 1;
    w[nstart] = {0.0, 0.0};
    w[nstart - 1] = cdiv({1.0, 0.0}, seed);
    for (std::size_t k = nstart - 1; k >= 1; --k)
        w[k - 1] = cdiv({2.0 * static_cast<double>(k), 0.0}, z) * w[k] - w[k + 1];
}

cplx bessel_normaliser(std::span<const cplx> w, cplx z) {
    const std::size_t nstart = w.size() - 1;
    cplx sum{0.0, 0.0};
    if (z.im > 0.0) {
        // 2 (-i)^k w_k = 2 i^(4 - k mod 4) w_k
        for (std::size_t k = 1; k <= nstart; ++k)
            sum = sum + twice_rotated(w[k], 4u - static_cast<unsigned>(k & 3u));
        sum = sum + w[0];
        return sum * cexp({-z.im, z.re});  // e^{iz}
    }
    if (z.im < 0.0) {
        for (std::size_t k = 1; k <= nstart; ++k)
            sum = sum + twice_rotated(w[k], static_cast<unsigned>(k & 3u));
        sum = sum + w[0];
        return sum * cexp({z.im, -z.re});  // e^{-iz}
    }
    if (z.im == 0.0) {
        for (std::size_t k = 1; k <= nstart / 2; ++k) sum = sum + twice_rotated(w[2 * k], 0u);
        return sum + w[0];
    }
    return {0.0, 0.0};
}

cplx normbesselj_plain(std::int32_t n, cplx z, std::int32_t nstart, cplx seed) {
    if (nstart < 1 || n < 0 || n > nstart) return kNaN;
    const std::size_t len = static_cast<std::size_t>(nstart) + 1;
    if (len > kBesselMaxMembers) return kNaN;
    const std::unique_ptr<cplx[]> store(new (std::nothrow) cplx[len]);
    if (!store) return kNaN;
    const std::span<cplx> w(store.get(), len);
    bessel_recurrence(w, z, seed);
    const cplx norm = bessel_normaliser(w, z);
    return cdiv(w[static_cast<std::size_t>(n)], norm);
}

cplx besselj_plain(std::int32_t n, cplx z) {
    if (n < 0) {
        // |INT32_MIN| exceeds every start index (at most 2^31 - 2).
        if (n == std::numeric_limits<std::int32_t>::min()) return kNaN;
        const cplx j = besselj_plain(-n, z);
        return (n & 1) != 0 ? cplx{-j.re, -j.im} : j;
    }
    const std::optional<BesselStart> start = bessel_start(n, z);
    if (!start || n >= start->nstart) return kNaN;
    return normbesselj_plain(n, z, start->nstart, start->seed);
}

}  // namespace velk::special
