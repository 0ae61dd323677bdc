// Vector kernels of the Bessel batch: the trial recurrence, the backward
// recurrence, the normaliser's rotated sum (alone, or with another group's
// trial steps) and the complex division of many arguments side by side, one
// argument per lane.
//
// Every lane performs exactly the operations of the scalar evaluation
// (bessel_fast.cpp) in the same order: plain products, sums and quotients of
// doubles, no product by a reciprocal for a quotient, and no fused
// multiply-add (the build forbids contraction) except in the two
// constructions below, whose results are the division's and the sum's to
// the bit.  Lanes differ only in their data; the one thing that differs in
// their control is the start index, and lanes whose recurrence has not
// started yet keep their state (masking).
//
// With Google Highway the kernels are compiled for every x86 instruction set
// it can target (SSSE3, SSE4, AVX2, AVX-512, and a portable baseline) and the
// best one that the processor runs is chosen once; without it, a portable
// version of four lanes in plain C++ stands in.
//
// The ray's quotients by fused multiply-add
// ----------------------------------------
// Every entry of the ray's quotient table (below) is a correctly rounded
// quotient a/t, a = 2m with m odd, t = sqrt(2)|z| > 0.  For a processor
// whose divider is the slower unit for these kernels, an entry may be formed
// instead by operations that multiply and add with a single rounding, on the
// instruction sets that have them (AVX2 and AVX-512; Highway's MulAdd on
// SSE4 and below is a product and a sum, two roundings, and is not used).
// Intel's processors take that route with AVX-512 (see preferred_quotient);
// VELK_QUOTIENT=fused or divide forces a route.  RN is rounding to the nearest
// double (ties to even, the only mode the library runs in), u = 2^-53,
// ulp(x) the spacing of doubles in the binade of x, "fused" one rounding of
// the exact a b + c:
//
//   once per lane:   y  = RN(1/t)                 a division
//                    e  = RN(1 - t y)             fused; exact (step 2)
//                    l  = RN(e y)
//   per entry:       p  = RN(a l)
//                    q0 = RN(a y + p)             fused; faithful (step 3)
//                    r  = RN(a - q0 t)            fused; exact (step 4)
//                    q  = RN(q0 + r y)            fused; = RN(a/t) (step 4)
//
// Guard: a vector of lanes takes this route only where every lane has
// 2^-400 <= |t| <= 2^400; a vector with another lane (zero, subnormal, huge,
// infinite or NaN) divides.  On the ray t lies between 1.4 and 3000 and a
// below 2^13 (start indices below 2304), so the guard never divides there;
// the proof needs only the guard and 2 <= a < 2^32, and then 1/t, y, a/t
// (between 2^-399 and 2^432) and every intermediate that is not zero are
// normal doubles, far from overflow.
//
// 1. y = RN(1/t) lies within half an ulp of 1/t, so |t y - 1| <= u.  This
//    holds for every t, also where 1/t lies just below a power of two and y
//    rounds up to it (the ulp is that of 1/t's binade), and for t a power of
//    two, where y = 1/t, e = l = p = r = 0 and q = q0 = a/t exactly.
// 2. Exact residual (S. Boldo and M. Daumas, 2003; J.-M. Muller et al.,
//    Handbook of Floating-Point Arithmetic, 2nd ed., Birkhaeuser 2018, the
//    section on the computation of residuals of division with an FMA): if q
//    is x/b rounded to nearest or in a directed mode (any faithful rounding
//    of x/b: one of the two doubles around it) and the exponents satisfy
//    e_b + e_q >= e_min + p - 1 = -1022 + 52, then x - b q is a double.
//    With x = 1, b = t, q = y: e_t + e_y >= -400 - 401, so e = 1 - t y
//    exactly, and |e| <= u by step 1.
// 3. q0 is a faithful rounding of x = a/t.  From step 2, 1/t = y + e/t, so
//    x = a y + a e/t.  With l = e y (1 + d1) and p = a l (1 + d2), |d1|,
//    |d2| <= u, the fused sum rounds s = a y + p once, and
//        s - x = a e y (d1 + d2 + d1 d2) - a e^2 / t,
//    |s - x| <= x u (1 + u)(2u + u^2) + x u^2 < 4 u^2 x.  The doubles next
//    to x are at least u x apart (u 2^k below a power of two 2^k).  If no
//    double lies strictly between x and s, RN(s) is one of the two doubles
//    around x (x itself where x is one: |s - x| is below half their
//    spacing).  If a double g lies strictly between them, |s - g| <
//    4 u^2 x is below half the spacing at g, so RN(s) = g, and g, nearer x
//    than that spacing, is one of the two doubles around x.
// 4. Markstein's theorem (P. Markstein, IBM J. Res. Develop. 34 (1990)
//    111-119; in the Handbook, the section on Newton-Raphson-based division
//    with an FMA): in binary arithmetic rounding to nearest, without
//    underflow or overflow, if y is within half an ulp of 1/b and q within
//    one ulp of a/b, then r = a - b q is exact, computed by one fused
//    operation, and RN(q + r y) = RN(a/b).  Hypotheses here: y by step 1;
//    q0 by step 3 (a faithful rounding is within an ulp); r exact also by
//    step 2 (x = a, q = q0, e_t + e_q0 >= -400 - 399); no underflow or
//    overflow by the guard: r is a multiple of the unit in the last place
//    of q0 times that of t, whose exponents sum to at least that of a less
//    one, so r is zero or at least 2^-104 in magnitude, and r y and q0 + r y
//    are normal.  So q = RN(a/t), the division's bits.
//
// tests/special/bessel_quotient_test.cpp compares the route with the
// division on every instruction set that has it: every odd m below 2304
// against divisors over the ray's range, next to integers and powers of
// two, quotients constructed next to the midpoint between two doubles, and
// the divisors the guard sends to the division.
//
// The normaliser's terms by fused multiply-add
// --------------------------------------------
// The rotated sum adds 2 i^Q w_k to a running sum s part by part: s + 2x or
// s - 2x, x a part of w_k, the doubling a product.  With AVX-512 those sums
// are what the trial steps beside them wait for (docs/performance.md), and
// the product and the sum can be one multiply-add: fma(2, x, s) = RN(2x +
// s), fnmadd(2, x, s) = RN(s - 2x), the product exact inside the operation.
// These are RN(s + RN(2x)) and RN(s - RN(2x)), the bits of the two
// operations, whenever RN(2x) = 2x: for every x with |x| < 2^1023 (doubling
// a normal or subnormal double only raises its exponent; zeros: the exact
// product keeps the sign that the rounded one has, and its sum with s
// follows the rules of a sum), and for infinite and NaN x.  A finite x of
// 2^1023 or more would differ (RN(2x) is infinite, 2x + s may be finite).
// So a ray group's sum takes this route only where member_log_bound (below)
// shows, before the recurrence, that every member its lanes add lies below
// 2^1023 in both parts (Group::sum_fused):
//
// 1. On the ray both parts of 2k/z are q_k = RN(2k/t) (the table's entry
//    times 2^e, exact), |q_k| <= (2k/|t|)(1 + u), and the step is
//    w_{k-1} = q_k (1 + i) w_k - w_{k+1}: nr = RN(RN(RN(q ar) - RN(q ai)) -
//    br), ni likewise.  Each part's error is at most 3.01 u (|q|(|ar| +
//    |ai|) + |br|) where no result is subnormal, so the computed member
//    has |w_{k-1}| <= (1 + 5u)(sqrt(2) |q_k| |w_k| + |w_{k+1}|) (|ar| + |ai|
//    <= sqrt(2) |w_k|, and the error's modulus is at most sqrt(2) times its
//    larger part).  A subnormal result adds at most 2^-1074 a rounding.
// 2. With B = max(|w_{nstart-1}|, 2^-900) and B_{k-1} = B_k (1 + a k)(1 +
//    6u), a = 2 sqrt(2)(1 + u)/|t|, every member from w_{k-1} up has modulus
//    at most B_{k-1} (induction from w_nstart = 0, k = nstart - 1 down; the
//    absolute errors of subnormal results are far below u B_k >= 2^-953).
//    A lane that starts lower has fewer factors, each at least 1, so the
//    group's largest start index kmax, smallest |t| and largest |w_{nstart-1}|
//    (bounded by |re| + |im|) bound every lane.
// 3. ln B_1 <= ln B + sum_{k=1}^{K} ln(1 + a k) + 6uK, K = kmax - 1, and as
//    ln(1 + a s) increases with s, the sum is at most the integral from 1
//    to K + 1: (G(1 + a (K + 1)) - G(1 + a))/a, G(y) = y ln y - y.
//    member_log_bound returns that, plus 10^-12 K for 6uK and the rounding
//    of its own evaluation (some 10^-13 in all), and the sum takes the
//    fused route where it is below 700 < ln 2^1023 = 709.09: then every part
//    of every member is below 2^1023.
//
// The bound is below the limit for ray groups up to |z| of about 950 (the
// members themselves reach 2^1023 only from about 2000 on); groups above
// it, and off the ray, multiply and add.  tests/special/bessel_batch_test.cpp
// checks the bound against the members and the fused sum against the
// products and sums.
#include <bit>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(VELK_HAVE_HWY) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>
#endif

#if defined(VELK_HAVE_HWY)
#define HWY_COMPILE_ALL_ATTAINABLE
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "special/bessel_lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>
#else
#include "special/lanes_portable.hpp"
#endif

#include "special/bessel_common.hpp"
#include "special/bessel_lanes.hpp"

HWY_BEFORE_NAMESPACE();
namespace velk::special::lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
// Vectors per group: independent chains in flight.  A step of the
// recurrences is a chain of a product and two sums.  With 512-bit vectors
// three keep the adder busy while each chain waits for its last step (two
// leave it idle, four gain nothing).  With AVX2 the adder takes two 256-bit
// sums a cycle and three chains leave it half idle: four vectors, with
// w_{k+1} read back from memory (kBackFromMemory), since the 16 registers of
// AVX2 do not hold both members of four vectors.  Elsewhere three.
#if defined(VELK_HAVE_HWY) && HWY_TARGET == HWY_AVX2
constexpr std::size_t kUnroll = 4;
constexpr bool kBackFromMemory = true;
#else
constexpr std::size_t kUnroll = 3;
constexpr bool kBackFromMemory = false;
#endif

static_assert(hn::MaxLanes(D()) * kUnroll <= kMaxWidth,
              "a group of this instruction set is wider than kMaxWidth (bessel_lanes.hpp)");

std::size_t Width() { return hn::Lanes(D()) * kUnroll; }

// The loops over the vectors of a group are unrolled, so that every vector
// of the state stays in a register.
#define VELK_EACH_VECTOR _Pragma("GCC unroll 8")

// 2 and 1, not known to the compiler: a doubling stays a product (for the
// multiplier, idle in these loops) and is not turned into a sum (for the
// adder, which bounds them); a product by one is exact either way.
double Opaque(double x) {
    volatile double v = x;
    return v;
}

// The ray's quotient table: for odd m < kmax, 2m/t at quot[(m - 1)/2 * width
// + lane].  The recurrence takes each 2k/t as 2^e times the entry of the odd
// part m = k / 2^e: doubling is exact and commutes with the rounding of the
// quotient as long as neither overflows nor is subnormal; on the ray t = 2x =
// sqrt(2) |z| lies between 1.4 and 3000 (lanes take 1 <= |z| < 2103, k <
// 2304, and k < 216 where |z| is below 14.7), so 2k/t lies between 6e-4 and
// 310.  Half the divisions, the same bits.  The divider is idle in the
// recurrences, which keep the adder busy: a group's recurrence makes the
// next group's table, an entry at each even step and the few left after its
// last, and the trial steps make what is missing (the whole table for the
// first group of a run; a group whose searches tested, which takes no trial
// steps, makes it beforehand).

// Whether this instruction set has a multiply-add with one rounding (x86
// with AVX2 or AVX-512), for the fused route of the header.
#undef VELK_LANES_FMA
#if defined(VELK_HAVE_HWY) && HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2
#define VELK_LANES_FMA 1
#else
#define VELK_LANES_FMA 0
#endif

// Whether the rotated sum adds its terms by multiply-add (see the header):
// AVX-512, where its sums share the adder with the trial steps'.
#if VELK_LANES_FMA && HWY_TARGET <= HWY_AVX3
constexpr bool kFusedSum = true;
#else
constexpr bool kFusedSum = false;
#endif

// The divisors t of a table by lane, and for the fused route y = RN(1/t),
// l = RN(RN(1 - t y) y) and whether every lane of vector u is inside the
// guard (see the header).
template <bool Fused>
struct Divisors {
    const double *t;
    double y[kMaxWidth], l[kMaxWidth];
    bool inside[kUnroll] = {};
    HWY_INLINE explicit Divisors(const double *divisors);  // null: no table to make
};

#if VELK_LANES_FMA
template <bool Fused>
HWY_INLINE Divisors<Fused>::Divisors(const double *divisors) : t(divisors) {
    if constexpr (Fused) {
        if (t == nullptr) return;
        const D d;
        const std::size_t n = hn::Lanes(d);
        const V one = hn::Set(d, 1.0), lo = hn::Set(d, 0x1p-400), hi = hn::Set(d, 0x1p400);
        VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u) {
            const V tu = hn::LoadU(d, t + u * n), mag = hn::Abs(tu);
            const V yu = one / tu;
            const V e = hn::NegMulAdd(tu, yu, one);  // 1 - t y, exact
            hn::StoreU(yu, d, y + u * n);
            hn::StoreU(e * yu, d, l + u * n);
            // NaN fails both comparisons.
            inside[u] = hn::AllTrue(d, hn::And(hn::Ge(mag, lo), hn::Le(mag, hi)));
        }
    }
}

// q = RN(a/t) from y and l (the steps of the header), no division.
HWY_INLINE V FusedQuotient(V a, V t, V y, V l) {
    const V q0 = hn::MulAdd(a, y, a * l);   // faithful
    const V r = hn::NegMulAdd(q0, t, a);    // a - q0 t, exact
    return hn::MulAdd(r, y, q0);            // RN(a/t)
}
#else
template <bool Fused>
HWY_INLINE Divisors<Fused>::Divisors(const double *divisors) : t(divisors) {
    static_assert(!Fused, "the fused route needs a multiply-add with one rounding");
}
V FusedQuotient(V a, V t, V y, V l);  // never called: no fused kernels here
#endif

// Entry j (m = 2j + 1) of a table: 2m/t by lane.
template <bool Fused>
HWY_INLINE void TableEntry(const Divisors<Fused> &dv, double *quot, std::int32_t j) {
    const D d;
    const std::size_t n = hn::Lanes(d), width = n * kUnroll;
    const V twom = hn::Set(d, 2.0 * static_cast<double>(2 * j + 1));
    VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u) {
        const V t = hn::LoadU(d, dv.t + u * n);
        V q;
        if constexpr (Fused)
            q = dv.inside[u] ? FusedQuotient(twom, t, hn::LoadU(d, dv.y + u * n),
                                             hn::LoadU(d, dv.l + u * n))
                             : twom / t;
        else
            q = twom / t;
        hn::StoreU(q, d, quot + static_cast<std::size_t>(j) * width + u * n);
    }
}

// Entries 0 .. entries - 1 of the table of divisors t, alone (for the tests).
template <bool Fused>
void Quotients(const double *t, double *quot, std::int32_t entries) {
    const Divisors<Fused> dv(t);
    for (std::int32_t j = 0; j < entries; ++j) TableEntry(dv, quot, j);
}

// q_{j+1} = c q_j - q_{j-1}, 200 steps, by lane.  On the ray c has equal
// parts (2(m0 + 1) over x(1 - i) is (a + 0 r)/t and (0 - a r)/t with r = -1,
// both a/t), so c q = (c qr - c qi, c qi + c qr) with two products.
// each(i) runs after step i: other work for the units the steps leave idle.
template <bool Ray, bool Fused, class Each>
HWY_INLINE void TrialOf(const Group &g, double *seed_re, double *seed_im, Each &&each) {
    const D d;
    const std::size_t n = hn::Lanes(d);
    V c_re[kUnroll], c_im[kUnroll], pr[kUnroll], pi[kUnroll], qr[kUnroll], qi[kUnroll];
    VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u) {
        c_re[u] = hn::LoadU(d, g.cre + u * n);
        c_im[u] = hn::LoadU(d, g.cim + u * n);
        pr[u] = hn::Set(d, 1.0);
        pi[u] = hn::Zero(d);
        qr[u] = c_re[u];
        qi[u] = c_im[u];
    }
    const std::int32_t entries = Ray ? table_entries(g.kmax) : 0;
    const std::int32_t ready = Ray ? g.table_ready : 0;
    std::int32_t j = ready;
    const Divisors<Fused> dv(Ray && j < entries ? g.t : nullptr);
    // With kBackFromMemory q_{i-1} is read back from slot i mod 2 of a ring
    // of two rows (see Back) instead of being held in registers.
    const std::size_t width = n * kUnroll;
    alignas(64) double ring_re[2 * kMaxWidth], ring_im[2 * kMaxWidth];
    if constexpr (kBackFromMemory) {
        VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u) {
            hn::StoreU(pr[u], d, ring_re + u * n);
            hn::StoreU(pi[u], d, ring_im + u * n);
        }
    }
    for (std::int32_t i = 0; i < 200; ++i) {
        const std::size_t slot = static_cast<std::size_t>(i & 1) * width;
        const std::size_t other = static_cast<std::size_t>((i + 1) & 1) * width;
        VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u) {
            V p_re, p_im;
            if constexpr (kBackFromMemory) {
                p_re = hn::LoadU(d, ring_re + slot + u * n);
                p_im = hn::LoadU(d, ring_im + slot + u * n);
                hn::StoreU(qr[u], d, ring_re + other + u * n);
                hn::StoreU(qi[u], d, ring_im + other + u * n);
            } else {
                p_re = pr[u];
                p_im = pi[u];
            }
            V nr, ni;
            if constexpr (Ray) {
                const V a = c_re[u] * qr[u], b = c_re[u] * qi[u];
                nr = (a - b) - p_re;
                ni = (b + a) - p_im;
            } else {
                nr = (c_re[u] * qr[u] - c_im[u] * qi[u]) - p_re;
                ni = (c_re[u] * qi[u] + c_im[u] * qr[u]) - p_im;
            }
            if constexpr (!kBackFromMemory) {
                pr[u] = qr[u];
                pi[u] = qi[u];
            }
            qr[u] = nr;
            qi[u] = ni;
        }
        if constexpr (Ray) {
            // The table's missing entries, spread evenly over the 200 steps
            // (the quotient's integer division, slow enough to hold the steps
            // back, only while some are missing).
            if (j < entries) {
                const std::int32_t until = ready + static_cast<std::int32_t>(
                    static_cast<std::int64_t>(entries - ready) * (i + 1) / 200);
                for (; j < until; ++j) TableEntry(dv, g.quot, j);
            }
        }
        each(i);
    }
    VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u) {
        hn::StoreU(qr[u], d, seed_re + u * n);
        hn::StoreU(qi[u], d, seed_im + u * n);
    }
}

template <bool Fused>
void Trial(const Group &g, double *seed_re, double *seed_im) {
    auto none = [](std::int32_t) {};
    if (g.ray)
        TrialOf<true, Fused>(g, seed_re, seed_im, none);
    else
        TrialOf<false, Fused>(g, seed_re, seed_im, none);
}

// The state of the backward recurrences: a holds w_k, b holds w_{k+1}.
struct State {
    V ar[kUnroll], ai[kUnroll], br[kUnroll], bi[kUnroll];
    V bound[kUnroll];  // of the members not stored
};

// The bound of the members not stored (see Group::bound) with the new member
// (nr, ni).  With AVX-512: the largest part, |nr| or |ni| in one
// instruction (vrangepd, largest magnitude, sign cleared), and the largest
// so far by the bit patterns, which order non-negative doubles as their
// values and put NaN above infinity: two operations (one on the adder's
// port, one on the multiplier's) where the sum takes four (two of them on
// the adder's).  The bound stays finite until a member is not; the
// first member that is not has an infinite part (a NaN part arises only as
// infinity minus infinity, beside a sum of the same two infinities), and
// vrangepd returns infinity for it whatever it does with the NaN.
HWY_INLINE V Bounded(V bound, V nr, V ni) {
#if defined(VELK_HAVE_HWY) && HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
    const D d;
    const hn::RebindToUnsigned<D> du;
    const V m{_mm512_range_pd(nr.raw, ni.raw, 0x0B)};
    return hn::BitCast(d, hn::Max(hn::BitCast(du, bound), hn::BitCast(du, m)));
#else
    return bound + (hn::Abs(nr) + hn::Abs(ni));
#endif
}

// The new member w_{k-1} = (nr, ni) of vector u, stored at row k - 1 or
// added to the bound, and the state moved on.  Masked: a lane starts at k =
// nstart - 1 and keeps its state before.
template <bool Masked, bool Store, bool FromMemory = false>
HWY_INLINE void Advance(const Group &g, std::int32_t k, std::size_t u, V nr, V ni, State &s,
                        double *w_re, double *w_im) {
    const D d;
    const std::size_t n = hn::Lanes(d), width = n * kUnroll;
    if constexpr (Store) {
        const std::size_t at = static_cast<std::size_t>(k - 1) * width + u * n;
        hn::StoreU(nr, d, w_re + at);
        hn::StoreU(ni, d, w_im + at);
    }
    if constexpr (Masked) {
        const auto active =
            hn::Lt(hn::Set(d, static_cast<double>(k)), hn::LoadU(d, g.nstart + u * n));
        if constexpr (!Store)
            s.bound[u] = hn::IfThenElse(active, Bounded(s.bound[u], nr, ni), s.bound[u]);
        s.br[u] = hn::IfThenElse(active, s.ar[u], s.br[u]);
        s.bi[u] = hn::IfThenElse(active, s.ai[u], s.bi[u]);
        s.ar[u] = hn::IfThenElse(active, nr, s.ar[u]);
        s.ai[u] = hn::IfThenElse(active, ni, s.ai[u]);
    } else {
        if constexpr (!Store) s.bound[u] = Bounded(s.bound[u], nr, ni);
        if constexpr (!FromMemory) {
            s.br[u] = s.ar[u];
            s.bi[u] = s.ai[u];
        }
        s.ar[u] = nr;
        s.ai[u] = ni;
    }
}

// With kBackFromMemory an unmasked step on the ray reads w_{k+1} back from
// memory instead of holding it in registers (AVX2: the 16 registers hold w_k
// of four vectors, not w_{k+1} as well): member j lives at its row where the
// group keeps it (j below the cut), else in slot j mod 2 of a ring of two
// rows, which stays in the first-level cache.  Recurrence writes the state
// there once the masked steps are done.
struct Back {
    double *w_re, *w_im;        // the rows
    double *ring_re, *ring_im;  // two rows each
    std::int32_t cut;
    std::size_t width;
    HWY_INLINE std::size_t at(std::int32_t j) const {
        return static_cast<std::size_t>(j < cut ? j : (j & 1)) * width;
    }
    HWY_INLINE double *re(std::int32_t j) const { return (j < cut ? w_re : ring_re) + at(j); }
    HWY_INLINE double *im(std::int32_t j) const { return (j < cut ? w_im : ring_im) + at(j); }
};

// On the ray: both parts of 2k/z are q_k (see the table above), and the step is
// ((q ar - q ai) - br, (q ai + q ar) - bi) with two products.
//
// The new member of a vector on the ray from the quotient q, w_k = (ar, ai)
// and w_{k+1} = (br, bi).
HWY_INLINE void RayMember(V q, V ar, V ai, V br, V bi, V &nr, V &ni) {
    const V a = q * ar, b = q * ai;
    nr = (a - b) - br;
    ni = (b + a) - bi;
}

// RayStepOver is the step that writes w_{k-1} over w_{k+1}: a holds w_k, b
// holds w_{k+1} and then w_{k-1}.  Two of them with a and b exchanged make a
// turn of the loop in which no member moves between registers (one step at a
// time, the compiler moves every member of the state once a step: twelve of
// some sixty instructions, where a core that runs few instructions a cycle
// waits for its instructions rather than for the chain).
// Of the turn's two k one is odd, its own odd part (e = 0): its quotient is
// the table's entry, which the product by 2^0 = 1 returns unchanged.
template <bool Store, bool OddK>
HWY_INLINE void RayStepOver(const Group &g, std::int32_t k, const double (&pow2)[12],
                            const V (&ar)[kUnroll], const V (&ai)[kUnroll], V (&br)[kUnroll],
                            V (&bi)[kUnroll], V (&bound)[kUnroll], double *w_re, double *w_im) {
    const D d;
    const std::size_t n = hn::Lanes(d), width = n * kUnroll;
    std::int32_t m = k;
    V vs;
    if constexpr (!OddK) {
        const int e = std::countr_zero(static_cast<std::uint32_t>(k));
        m = k >> e;
        vs = hn::Set(d, pow2[e]);
    }
    const double *row = g.quot + static_cast<std::size_t>((m - 1) / 2) * width;
    VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u) {
        V q = hn::LoadU(d, row + u * n);
        if constexpr (!OddK) q = vs * q;
        V nr, ni;
        RayMember(q, ar[u], ai[u], br[u], bi[u], nr, ni);
        if constexpr (Store) {
            const std::size_t at = static_cast<std::size_t>(k - 1) * width + u * n;
            hn::StoreU(nr, d, w_re + at);
            hn::StoreU(ni, d, w_im + at);
        } else {
            bound[u] = Bounded(bound[u], nr, ni);
        }
        br[u] = nr;
        bi[u] = ni;
    }
}

template <bool Masked, bool Store, bool Fused, bool FromMemory = false>
HWY_INLINE void RaySteps(const Group &g, std::int32_t from, std::int32_t to, State &s,
                         double *w_re, double *w_im, const Divisors<Fused> &next,
                         std::int32_t &side, const Back &back) {
    static_assert(!(Masked && FromMemory), "masked steps keep their state in registers");
    const D d;
    const std::size_t n = hn::Lanes(d), width = n * kUnroll;
    // 2^e for e = 0 .. 11 (k < 2304); 2^0 hidden (see Opaque).
    const double pow2[12] = {Opaque(1.0), 2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 128.0, 256.0, 512.0, 1024.0, 2048.0};
    // The steps divide for nothing of their own: an entry of the next
    // group's table at every even k, a pace the branch predictor foresees and
    // Zen 4's divider keeps up with (the Xeon's sets the pace of the AVX-512
    // steps: see preferred_quotient).  Recurrence makes what is left.
    auto entry = [&] {
        if (g.next_quot != nullptr && side < g.next_entries) TableEntry(next, g.next_quot, side++);
    };
    std::int32_t k = from;
    if constexpr (!Masked && !FromMemory) {
        // Two steps a turn (see RayStepOver); a last single step below.
        auto turns = [&]<bool FirstOdd>() {
            for (; k - 1 >= to; k -= 2) {
                RayStepOver<Store, FirstOdd>(g, k, pow2, s.ar, s.ai, s.br, s.bi, s.bound, w_re,
                                             w_im);
                if constexpr (!FirstOdd) entry();
                RayStepOver<Store, !FirstOdd>(g, k - 1, pow2, s.br, s.bi, s.ar, s.ai, s.bound, w_re,
                                              w_im);
                if constexpr (FirstOdd) entry();
            }
        };
        if (k & 1)
            turns.template operator()<true>();
        else
            turns.template operator()<false>();
    }
    for (; k >= to; --k) {
        const int e = std::countr_zero(static_cast<std::uint32_t>(k));  // k = m 2^e, m odd
        const std::int32_t m = k >> e;
        const V vs = hn::Set(d, pow2[e]);
        const double *row = g.quot + static_cast<std::size_t>((m - 1) / 2) * width;
        const double *bre = back.re(k + 1), *bim = back.im(k + 1);
        double *nre = back.re(k - 1), *nim = back.im(k - 1);
        VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u) {
            const V q = vs * hn::LoadU(d, row + u * n);
            V nr, ni;
            if constexpr (FromMemory) {
                RayMember(q, s.ar[u], s.ai[u], hn::LoadU(d, bre + u * n),
                          hn::LoadU(d, bim + u * n), nr, ni);
                if constexpr (!Store) {  // a kept row is stored by Advance
                    hn::StoreU(nr, d, nre + u * n);
                    hn::StoreU(ni, d, nim + u * n);
                }
                Advance<false, Store, true>(g, k, u, nr, ni, s, w_re, w_im);
            } else {
                RayMember(q, s.ar[u], s.ai[u], s.br[u], s.bi[u], nr, ni);
                Advance<Masked, Store>(g, k, u, nr, ni, s, w_re, w_im);
            }
        }
        if ((k & 1) == 0) entry();
    }
}

// Off the ray: (2k, 0)/z by the library's division with the divisor's
// branch, r and t of each lane: narrow ((2k + 0 r)/t, (0 - 2k r)/t), wide
// ((2k r + 0)/t, (0 r - 2k)/t).
template <bool Masked, bool Store>
HWY_INLINE void GeneralSteps(const Group &g, std::int32_t from, std::int32_t to, State &s,
                             double *w_re, double *w_im) {
    const D d;
    const std::size_t n = hn::Lanes(d);
    V r[kUnroll], t[kUnroll];
    hn::Mask<D> wide[kUnroll];
    VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u) {
        r[u] = hn::LoadU(d, g.r + u * n);
        t[u] = hn::LoadU(d, g.t + u * n);
        wide[u] = hn::Ne(hn::LoadU(d, g.wide + u * n), hn::Zero(d));
    }
    const V zero = hn::Zero(d);
    for (std::int32_t k = from; k >= to; --k) {
        const V twok = hn::Set(d, 2.0 * static_cast<double>(k));
        VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u) {
            const V num_r = hn::IfThenElse(wide[u], twok * r[u] + zero, twok + zero * r[u]);
            const V num_i = hn::IfThenElse(wide[u], zero * r[u] - twok, zero - twok * r[u]);
            const V dr = num_r / t[u], di = num_i / t[u];
            Advance<Masked, Store>(g, k, u, (dr * s.ar[u] - di * s.ai[u]) - s.br[u],
                            (dr * s.ai[u] + di * s.ar[u]) - s.bi[u], s, w_re, w_im);
        }
    }
}

template <bool Masked, bool Store, bool Fused>
HWY_INLINE void Run(const Group &g, std::int32_t from, std::int32_t to, State &s, double *w_re,
                    double *w_im, const Divisors<Fused> &next, std::int32_t &side,
                    const Back &back) {
    if (g.ray)
        RaySteps<Masked, Store, Fused, !Masked && kBackFromMemory>(g, from, to, s, w_re, w_im,
                                                                   next, side, back);
    else
        GeneralSteps<Masked, Store>(g, from, to, s, w_re, w_im);
}

// w_{k-1} = (2k/z) w_k - w_{k+1}, k = kmax - 1 .. 1: until every lane has
// started masked, then all together.
template <bool Fused>
void Recurrence(const Group &g, double *w_re, double *w_im) {
    const D d;
    const std::size_t n = hn::Lanes(d), width = n * kUnroll;
    State s;
    VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u) {
        s.ar[u] = hn::LoadU(d, g.last_re + u * n);
        s.ai[u] = hn::LoadU(d, g.last_im + u * n);
        s.br[u] = hn::Zero(d);
        s.bi[u] = hn::Zero(d);
        s.bound[u] = Bounded(hn::Zero(d), s.ar[u], s.ai[u]);  // w_{nstart-1}; w_nstart = 0
    }
    std::int32_t side = 0;  // entries of the next group's table made
    const Divisors<Fused> next(g.ray && g.next_quot != nullptr ? g.next_t : nullptr);
    alignas(64) double ring_re[2 * kMaxWidth], ring_im[2 * kMaxWidth];
    const Back back{w_re, w_im, ring_re, ring_im, g.cut, width};
    // Once every lane has started: w_kmin and w_{kmin-1} where the unmasked
    // steps read them back (see Back).
    auto spill = [&] {
        if (!(kBackFromMemory && g.ray)) return;
        VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u) {
            hn::StoreU(s.br[u], d, back.re(g.kmin) + u * n);
            hn::StoreU(s.bi[u], d, back.im(g.kmin) + u * n);
            hn::StoreU(s.ar[u], d, back.re(g.kmin - 1) + u * n);
            hn::StoreU(s.ai[u], d, back.im(g.kmin - 1) + u * n);
        }
    };
    if (g.cut > g.kmax) {
        Run<true, true>(g, g.kmax - 1, g.kmin, s, w_re, w_im, next, side, back);
        spill();
        Run<false, true>(g, g.kmin - 1, 1, s, w_re, w_im, next, side, back);
    } else {
        // Row k - 1 of step k is stored from k = cut on.
        Run<true, false>(g, g.kmax - 1, g.kmin, s, w_re, w_im, next, side, back);
        spill();
        Run<false, false>(g, g.kmin - 1, g.cut + 1, s, w_re, w_im, next, side, back);
        Run<false, true>(g, g.cut, 1, s, w_re, w_im, next, side, back);
        VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u)
            hn::StoreU(s.bound[u], d, g.bound + u * n);
    }
    // The next table's entries that the even steps left: one or two, more
    // where the next group starts higher.
    if (g.ray && g.next_quot != nullptr)
        for (; side < g.next_entries; ++side) TableEntry(next, g.next_quot, side);
}

// 2 i^Q w added to (sr, si): the rotation exchanges parts and changes signs
// (x + (-y) is x - y, bit for bit), the doubling is an exact product; with
// FusedSum, s + 2x and s - 2x each as one multiply-add (the header says when
// that gives the same bits).
template <unsigned Q, bool Masked, bool FusedSum>
HWY_INLINE void AddRotated(std::int32_t k, const double *w_re, const double *w_im, V two,
                           const V (&nst)[kUnroll], V (&sr)[kUnroll], V (&si)[kUnroll]) {
    const D d;
    const std::size_t n = hn::Lanes(d), width = n * kUnroll;
    // s + 2x and s - 2x.
    auto plus = [two](V s, V x) -> V {
#if VELK_LANES_FMA
        if constexpr (FusedSum && kFusedSum) return hn::MulAdd(two, x, s);
#endif
        return s + two * x;
    };
    auto minus = [two](V s, V x) -> V {
#if VELK_LANES_FMA
        if constexpr (FusedSum && kFusedSum) return hn::NegMulAdd(two, x, s);
#endif
        return s - two * x;
    };
    VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u) {
        const std::size_t at = static_cast<std::size_t>(k) * width + u * n;
        const V xr = hn::LoadU(d, w_re + at);
        const V xi = hn::LoadU(d, w_im + at);
        V nr, ni;
        if constexpr (Q == 0) {
            nr = plus(sr[u], xr);
            ni = plus(si[u], xi);
        } else if constexpr (Q == 1) {
            nr = minus(sr[u], xi);
            ni = plus(si[u], xr);
        } else if constexpr (Q == 2) {
            nr = minus(sr[u], xr);
            ni = minus(si[u], xi);
        } else {
            nr = plus(sr[u], xi);
            ni = minus(si[u], xr);
        }
        if constexpr (Masked) {
            // A lane adds nothing beyond its own nstart.
            const auto active = hn::Le(hn::Set(d, static_cast<double>(k)), nst[u]);
            sr[u] = hn::IfThenElse(active, nr, sr[u]);
            si[u] = hn::IfThenElse(active, ni, si[u]);
        } else {
            sr[u] = nr;
            si[u] = ni;
        }
    }
}

// sum_{k=1}^{nstart} 2 i^(Q1 k) w_k from zero in increasing k, by lane; Q1
// = 1 for +i, 3 for -i.  Rows 1 .. open, which every lane adds, go in blocks
// of four; Finish adds the rest, each lane up to its own nstart, and stores
// the sums.
template <unsigned Q1, bool FusedSum>
struct RotatedSumOf {
    static constexpr unsigned Q2 = (2 * Q1) & 3u, Q3 = (3 * Q1) & 3u;
    const double *w_re, *w_im;
    V two, sr[kUnroll], si[kUnroll], nst[kUnroll];
    std::int32_t k = 1;     // the next row
    std::int32_t last;      // the last row added
    std::int32_t blocks;    // blocks of four rows that every lane adds

    // Inline throughout, so that the sums stay in registers.
    HWY_INLINE RotatedSumOf(const Group &g, const double *re, const double *im)
        : w_re(re), w_im(im) {
        const D d;
        const std::size_t n = hn::Lanes(d);
        two = hn::Set(d, Opaque(2.0));
        VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u) {
            sr[u] = hn::Zero(d);
            si[u] = hn::Zero(d);
            nst[u] = hn::LoadU(d, g.nstart + u * n);
        }
        last = g.cut <= g.kmax ? g.cut - 1 : g.kmax;
        const std::int32_t open = g.kmin < last ? g.kmin : last;
        blocks = open / 4;
    }

    HWY_INLINE void Block() {
        AddRotated<Q1, false, FusedSum>(k, w_re, w_im, two, nst, sr, si);
        AddRotated<Q2, false, FusedSum>(k + 1, w_re, w_im, two, nst, sr, si);
        AddRotated<Q3, false, FusedSum>(k + 2, w_re, w_im, two, nst, sr, si);
        AddRotated<0, false, FusedSum>(k + 3, w_re, w_im, two, nst, sr, si);
        k += 4;
    }

    HWY_INLINE void Finish(double *sr_out, double *si_out) {
        while (k < 1 + 4 * blocks) Block();
        for (; k <= last; ++k) {
            switch ((static_cast<unsigned>(k) * Q1) & 3u) {
                case 0: AddRotated<0, true, FusedSum>(k, w_re, w_im, two, nst, sr, si); break;
                case 1: AddRotated<1, true, FusedSum>(k, w_re, w_im, two, nst, sr, si); break;
                case 2: AddRotated<2, true, FusedSum>(k, w_re, w_im, two, nst, sr, si); break;
                default: AddRotated<3, true, FusedSum>(k, w_re, w_im, two, nst, sr, si); break;
            }
        }
        const D d;
        const std::size_t n = hn::Lanes(d);
        VELK_EACH_VECTOR for (std::size_t u = 0; u < kUnroll; ++u) {
            hn::StoreU(sr[u], d, sr_out + u * n);
            hn::StoreU(si[u], d, si_out + u * n);
        }
    }
};

// By multiply-adds where this instruction set has them and the group allows
// them (Group::sum_fused), else by products and sums.
template <unsigned Q1>
void RotatedSumOfQ(const Group &g, const double *w_re, const double *w_im, double *sr,
                   double *si) {
    if constexpr (kFusedSum) {
        if (g.sum_fused) return RotatedSumOf<Q1, true>(g, w_re, w_im).Finish(sr, si);
    }
    RotatedSumOf<Q1, false>(g, w_re, w_im).Finish(sr, si);
}

void RotatedSum(const Group &g, const double *w_re, const double *w_im, double *sr,
                double *si) {
    if (g.q1 == 1)
        RotatedSumOfQ<1>(g, w_re, w_im, sr, si);
    else
        RotatedSumOfQ<3>(g, w_re, w_im, sr, si);
}

// Whether a group's trial steps run with the previous group's rotated sum
// beside them (below).  With AVX2 the two together need more registers than
// there are, and run slower than one after the other.
#if defined(VELK_HAVE_HWY) && HWY_TARGET == HWY_AVX2
constexpr bool kSumBesideTrial = false;
#else
constexpr bool kSumBesideTrial = true;
#endif

// The trial steps of one group with the rotated sum of another: the sum
// reads its rows from the cache slower than the adder adds them, the trial
// steps keep the adder busy and read nothing.  The sum's blocks are spread
// evenly over the 200 steps (a running count, no division); each lane's sum
// is the same chain of additions in the same order as alone.
template <bool Ray, bool Fused, unsigned Q1, bool FusedSum>
void TrialSumOf(const Group &trial, const Group &sum, const double *w_re, const double *w_im,
                double *seed_re, double *seed_im, double *sr, double *si) {
    RotatedSumOf<Q1, FusedSum> s(sum, w_re, w_im);
    std::int32_t due = 0;  // 200 times the blocks due, less 200 times those added
    TrialOf<Ray, Fused>(trial, seed_re, seed_im, [&](std::int32_t) {
        for (due += s.blocks; due >= 200; due -= 200) s.Block();
    });
    s.Finish(sr, si);
}

template <bool Fused, bool FusedSum>
void TrialSumRoute(const Group &trial, const Group &sum, const double *w_re, const double *w_im,
                   double *seed_re, double *seed_im, double *sr, double *si) {
    if (trial.ray) {
        if (sum.q1 == 1)
            TrialSumOf<true, Fused, 1, FusedSum>(trial, sum, w_re, w_im, seed_re, seed_im, sr,
                                                 si);
        else
            TrialSumOf<true, Fused, 3, FusedSum>(trial, sum, w_re, w_im, seed_re, seed_im, sr,
                                                 si);
    } else {
        if (sum.q1 == 1)
            TrialSumOf<false, Fused, 1, FusedSum>(trial, sum, w_re, w_im, seed_re, seed_im, sr,
                                                  si);
        else
            TrialSumOf<false, Fused, 3, FusedSum>(trial, sum, w_re, w_im, seed_re, seed_im, sr,
                                                  si);
    }
}

template <bool Fused>
void TrialSum(const Group &trial, const Group &sum, const double *w_re, const double *w_im,
              double *seed_re, double *seed_im, double *sr, double *si) {
    if constexpr (!kSumBesideTrial) {
        Trial<Fused>(trial, seed_re, seed_im);
        RotatedSum(sum, w_re, w_im, sr, si);
        return;
    }
    if constexpr (kFusedSum) {
        if (sum.sum_fused)
            return TrialSumRoute<Fused, true>(trial, sum, w_re, w_im, seed_re, seed_im, sr, si);
    }
    TrialSumRoute<Fused, false>(trial, sum, w_re, w_im, seed_re, seed_im, sr, si);
}

// velk::cdiv by lane: with r and t from the divisor's branch (wide: |yi| >
// |yr|), wide ((xr r + xi)/t, (xi r - xr)/t), narrow ((xr + xi r)/t, (xi -
// xr r)/t), where r = yr/yi, t = yi + yr r (wide) or r = yi/yr, t = yr + yi r.
// The real numerator is one sum of a product and a part (the order of a
// sum's operands does not change its bits); the imaginary ones differ in
// which part is multiplied, and both are formed.
void Divide(const double *xr, const double *xi, const double *yr, const double *yi, double *qr,
            double *qi) {
    const D d;
    const std::size_t n = hn::Lanes(d);
    for (std::size_t at = 0; at < Width(); at += n) {
        const V a = hn::LoadU(d, xr + at), b = hn::LoadU(d, xi + at);
        const V c = hn::LoadU(d, yr + at), e = hn::LoadU(d, yi + at);
        const auto wide = hn::Lt(hn::Abs(c), hn::Abs(e));
        const V num = hn::IfThenElse(wide, c, e), den = hn::IfThenElse(wide, e, c);
        const V r = num / den;
        const V t = den + num * r;
        const V re = hn::IfThenElse(wide, a * r + b, b * r + a) / t;
        const V im = hn::IfThenElse(wide, b * r - a, b - a * r) / t;
        hn::StoreU(re, d, qr + at);
        hn::StoreU(im, d, qi + at);
    }
}

// runs_out_code for this instruction set, and its operations on vectors.
#include "special/runs_out_code-inl.h"
struct VectorOps {
    D d;
    V set(double x) const { return hn::Set(d, x); }
    V sqrt(V x) const { return hn::Sqrt(x); }
    V floor(V x) const { return hn::Floor(x); }
    auto le(V a, V b) const { return hn::Le(a, b); }
    auto eq(V a, V b) const { return hn::Eq(a, b); }
    template <class M>
    M both(M a, M b) const {
        return hn::And(a, b);
    }
    template <class M>
    V select(M m, V yes, V no) const {
        return hn::IfThenElse(m, yes, no);
    }
};

void RunsOutCodes(const double *z, std::size_t count, double *code) {
    const D d;
    const std::size_t n = hn::Lanes(d);
    std::size_t k = 0;
    for (; k + n <= count; k += n) {
        V re, im;
        hn::LoadInterleaved2(d, z + 2 * k, re, im);
        hn::StoreU(runs_out_code(re, im, VectorOps{d}), d, code + k);
    }
    for (; k < count; ++k) code[k] = special::runs_out_code(z[2 * k], z[2 * k + 1], ScalarOps{});
}

template <bool Fused>
Kernels KernelsOf() {
    return Kernels{hwy::TargetName(HWY_TARGET),
                   Fused ? Quotient::fused : Quotient::divide,
                   Width(),
                   &Trial<Fused>,
                   &Recurrence<Fused>,
                   &RotatedSum,
                   &TrialSum<Fused>,
                   &Divide,
                   &Quotients<Fused>,
                   &RunsOutCodes};
}

// The kernels with the table divided, and with it formed by the fused route
// where this instruction set has one (else divided as well).
Kernels GetKernels() { return KernelsOf<false>(); }
Kernels GetFusedKernels() { return KernelsOf<VELK_LANES_FMA != 0>(); }

}  // namespace HWY_NAMESPACE
}  // namespace velk::special::lanes
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace velk::special::lanes {

namespace {

bool same_name(const char *a, const char *b) {
    for (; *a != '\0' && std::tolower(static_cast<unsigned char>(*a)) ==
                             std::tolower(static_cast<unsigned char>(*b));
         ++a, ++b) {
    }
    return *a == '\0' && *b == '\0';
}

}  // namespace

const char *quotient_name(Quotient q) { return q == Quotient::fused ? "fused" : "divide"; }

// Steps 2 and 3 of the header's bound of the members.
double member_log_bound(const Group &g, std::size_t width) {
    if (!g.ray || width == 0) return std::numeric_limits<double>::infinity();
    double top = 0x1p-900;                               // B
    double t = std::numeric_limits<double>::infinity();  // smallest |t|
    // The largest and the smallest, NaN once one is.
    for (std::size_t l = 0; l < width; ++l) {
        const double w = std::fabs(g.last_re[l]) + std::fabs(g.last_im[l]);
        if (w > top || std::isnan(w)) top = w;
        const double a = std::fabs(g.t[l]);
        if (a < t || std::isnan(a)) t = a;
    }
    const double a = 2.0 * std::sqrt(2.0) * (1.0 + 0x1p-50) / t;
    const double k = static_cast<double>(g.kmax - 1);
    auto G = [](double y) { return y * std::log(y) - y; };
    const double sum = (G(1.0 + a * (k + 1.0)) - G(1.0 + a)) / a;
    return std::log(top) + sum + 1e-12 * k;
}

bool members_below_half_range(const Group &g, std::size_t width) {
    return member_log_bound(g, width) < 700.0;  // NaN is not
}

namespace {

// Whether the processor's vendor string is Intel's, "GenuineIntel" (in ebx,
// edx, ecx of leaf 0).
bool intel_processor() {
#if defined(VELK_HAVE_HWY) && (defined(__x86_64__) || defined(__i386__))
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(0, &eax, &ebx, &ecx, &edx) != 0 && ebx == 0x756e6547u &&
           edx == 0x49656e69u && ecx == 0x6c65746eu;
#else
    return false;
#endif
}

}  // namespace

// Measured with both routes over the arrays (docs/performance.md):
// - Intel's Xeon of family 6, model 207 (Raptor Cove cores), AVX-512: the
//   fused route is 2 to 7 % faster.  A step of the ray's recurrence takes
//   about 23 cycles there, and the next group's table asks the divider for
//   three 512-bit divisions every two steps, 16 cycles each: the divider
//   sets the pace, and the route that leaves it idle wins;
// - the same Xeon with AVX2: the division is faster (four 256-bit vectors
//   a group, whose steps wait for the ports that the route's operations
//   take);
// - AMD's Zen 4: the division, 2 to 5 % faster (measured before the
//   recurrence's steps lost their moves; its divider gives 0.8 quotients a
//   cycle to the Xeon's 0.5).
// Either route gives the same bits.
Quotient preferred_quotient(const char *target) {
    static const bool intel = intel_processor();
    const bool avx512 = target != nullptr && std::strncmp(target, "AVX3", 4) == 0;
    return intel && avx512 ? Quotient::fused : Quotient::divide;
}

Quotient quotient_route(const char *target) {
    const char *forced = std::getenv("VELK_QUOTIENT");
    if (forced != nullptr && same_name("fused", forced)) return Quotient::fused;
    if (forced != nullptr && same_name("divide", forced)) return Quotient::divide;
    return preferred_quotient(target);
}

#if defined(VELK_HAVE_HWY)
HWY_EXPORT(GetKernels);

const Kernels &best() {
    static const Kernels chosen = [] {
        const char *forced = std::getenv("VELK_LANES");
        const Kernels dispatched = HWY_DYNAMIC_DISPATCH(GetKernels)();
        const char *target =
            named(forced, Quotient::divide) != nullptr ? forced : dispatched.target;
        const Kernels *k = named(target, quotient_route(target));
        if (k == nullptr) k = named(target, Quotient::divide);
        return k != nullptr ? *k : dispatched;
    }();
    return chosen;
}

std::size_t available(const Kernels **out, std::size_t capacity) {
    static const struct All {
        Kernels sets[kMaxSets];
        std::size_t count = 0;
        All() {
            const std::int64_t supported = hwy::SupportedTargets();
            auto add = [&](std::int64_t target, Kernels (*get)(), Kernels (*get_fused)()) {
                if ((supported & target) == 0 || count + 2 > kMaxSets) return;
                sets[count++] = get();
                const Kernels fused = get_fused();
                if (fused.quotient == Quotient::fused) sets[count++] = fused;
            };
            (void)add;
#if HWY_TARGETS & HWY_AVX3
            add(HWY_AVX3, &N_AVX3::GetKernels, &N_AVX3::GetFusedKernels);
#endif
#if HWY_TARGETS & HWY_AVX2
            add(HWY_AVX2, &N_AVX2::GetKernels, &N_AVX2::GetFusedKernels);
#endif
#if HWY_TARGETS & HWY_SSE4
            add(HWY_SSE4, &N_SSE4::GetKernels, &N_SSE4::GetFusedKernels);
#endif
#if HWY_TARGETS & HWY_SSSE3
            add(HWY_SSSE3, &N_SSSE3::GetKernels, &N_SSSE3::GetFusedKernels);
#endif
#if HWY_TARGETS & HWY_EMU128
            add(HWY_EMU128, &N_EMU128::GetKernels, &N_EMU128::GetFusedKernels);
#endif
#if HWY_TARGETS & HWY_SCALAR
            add(HWY_SCALAR, &N_SCALAR::GetKernels, &N_SCALAR::GetFusedKernels);
#endif
        }
    } all;
    std::size_t k = 0;
    for (; k < all.count && k < capacity; ++k) out[k] = &all.sets[k];
    return k;
}
#else
const Kernels &best() {
    static const Kernels chosen = portable::GetKernels();
    return chosen;
}

std::size_t available(const Kernels **out, std::size_t capacity) {
    if (capacity == 0) return 0;
    out[0] = &best();
    return 1;
}
#endif

const Kernels *named(const char *target, Quotient quotient) {
    if (target == nullptr) return nullptr;
    const Kernels *sets[kMaxSets];
    const std::size_t count = available(sets, kMaxSets);
    for (std::size_t k = 0; k < count; ++k)
        if (sets[k]->quotient == quotient && same_name(sets[k]->target, target)) return sets[k];
    return nullptr;
}

}  // namespace velk::special::lanes
#endif  // HWY_ONCE
