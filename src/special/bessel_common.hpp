// What the three evaluations of J_n share: the plain one (bessel.cpp), the
// fast one (bessel_fast.cpp) and the one over arrays (bessel_batch.cpp).
// Each is defined here or, for the search decision, once in bessel_fast.cpp.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/numeric.hpp"

namespace velk::special {

// The result where the evaluation is not defined: quiet NaN in both parts.
inline constexpr cplx kNaN{qnan, qnan};

// floor|z| + 202 must fit a signed 32-bit integer: |z| below this, else
// the result is kNaN.
inline constexpr double kModulusLimit = 2147483446.0;

// Work sequences longer than this many members (1 GiB) are not obtained:
// the evaluation gives quiet NaN instead of exhausting the memory.
inline constexpr std::size_t kBesselMaxMembers = std::size_t{1} << 26;

// Longest work sequence (nstart + 1 members) of the fast evaluation served
// from the stack, which covers every |z| below 2000; longer ones come from
// the heap.  The lanes take start indices below it.
inline constexpr std::int32_t kBesselStackMembers = 2304;

// The normaliser's exponential, the runtime's: e^{iz} where Im z > 0, e^{-iz}
// where Im z < 0, 1 otherwise (where the normaliser does not take it).
inline cplx normaliser_exp(cplx z) {
    if (z.im > 0.0) return cexp({-z.im, z.re});
    if (z.im < 0.0) return cexp({z.im, -z.re});
    return {1.0, 0.0};
}

// The normaliser's term 2 i^Q (re + i im), Q in 0..3: an exact rotation
// (parts exchanged, signs changed) and doubling.  Added to a sum s, it is
// s + term part by part (x + (-y) is x - y, bit for bit).
template <unsigned Q>
constexpr cplx twice_rotated(double re, double im) {
    static_assert(Q < 4);
    if constexpr (Q == 0) return {2.0 * re, 2.0 * im};
    if constexpr (Q == 1) return {-(2.0 * im), 2.0 * re};
    if constexpr (Q == 2) return {-(2.0 * re), -(2.0 * im)};
    if constexpr (Q == 3) return {2.0 * im, -(2.0 * re)};
}
// The same for q known only at run time (taken mod 4).
inline cplx twice_rotated(cplx w, unsigned q) {
    switch (q & 3u) {
        case 0: return twice_rotated<0>(w.re, w.im);
        case 1: return twice_rotated<1>(w.re, w.im);
        case 2: return twice_rotated<2>(w.re, w.im);
        default: return twice_rotated<3>(w.re, w.im);
    }
}

// A quarter of the spacing of doubles at |s| for normal s; 0 for zero and
// subnormal s; +inf for infinite or NaN s.  A term below it (in magnitude)
// added to s returns s unchanged: the sums of the normaliser stop there.
inline double quarter_spacing(double s) {
    const std::uint64_t e = std::bit_cast<std::uint64_t>(s) & 0x7ff0000000000000ull;
    return std::bit_cast<double>(e) * 0x1p-54;
}

// Where the start-index search for order n at z makes no stop test (it runs
// out: |z|^2 > floor|z| + 201 and n <= floor|z|), it is 200 steps of the trial
// recurrence with coefficient c = 2(m0 + 1)/z, nstart = m0 + 201 and the seed
// the last trial value: what the batch evaluation does in lanes.  True, with
// m0 = floor|z|, when it runs out.
bool search_runs_out(std::int32_t n, const cplx &z, std::int32_t &m0);

// The same from |z| = cabs(z) in every case: the reference of the one above,
// which decides most arguments without it.
bool search_runs_out_plain(std::int32_t n, cplx z, std::int32_t &m0);

// The bracket of |z| from which search_runs_out decides (runs_out_code,
// defined in runs_out_code-inl.h for this and the lanes' kernel), and its
// operations on single doubles.
#include "special/runs_out_code-inl.h"
struct ScalarOps {
    double set(double x) const { return x; }
    double sqrt(double x) const { return std::sqrt(x); }
    double floor(double x) const { return std::floor(x); }
    bool le(double a, double b) const { return a <= b; }
    bool eq(double a, double b) const { return a == b; }
    bool both(bool a, bool b) const { return a && b; }
    double select(bool m, double yes, double no) const { return m ? yes : no; }
};

// search_runs_out with runs_out_code(z) made beforehand (over an array, in
// lanes).
inline bool search_runs_out(std::int32_t n, const cplx &z, double code, std::int32_t &m0) {
    if (n < 0) return false;
    if (std::isnan(code)) return search_runs_out_plain(n, z, m0);  // no ordered test of a NaN
    if (code >= 0.0) {
        m0 = static_cast<std::int32_t>(code);
        return n <= m0;
    }
    m0 = static_cast<std::int32_t>(-1.0 - code);
    return false;
}

// The searches for order n at up to kSearchesSideBySide arguments z where
// search_runs_out has said that they do not run out: the scalar
// evaluation's own, from |z|, their stop tests and all, their plain steps
// side by side.  Each gives the start index and the seed (the trial value
// at the step that stopped it), or found false where the evaluation is not
// defined (|z| not below kModulusLimit).  The batch
// evaluation takes them for the lanes' arguments whose search tests.
inline constexpr std::size_t kSearchesSideBySide = 4;
struct SearchedStart {
    bool found;
    std::int32_t nstart;
    cplx seed;
};
void searched_starts(std::int32_t n, const cplx *z, std::size_t count, SearchedStart *out);

}  // namespace velk::special
