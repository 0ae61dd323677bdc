// J_n(z) by backward recurrence, the fast evaluation of besselj_plain: the
// library's besselj, normbesselj and besselj10.
//
// Method
//   The same search, recurrence and normaliser as besselj_plain, operation
//   for operation on every value that reaches the result; what is left out
//   cannot change a bit of it:
//   - Search steps in which the stop test cannot fire make only the trial
//     value: steps before i_S, and steps whose bound rho2 is not a number
//     (then rho = rho2 and the bound is NaN).  rho2 is a number from the
//     first step with (m0 + i + 1)/a^2 - 1 >= 0 on, which is found directly
//     (the expression grows with i); once |z|^2 > m0 + 201 no step can stop
//     the search and it is a plain recurrence of 200 steps.
//   - The quotients 2k/z of the recurrence share the divisor's branch and
//     its r and t; only the two final divisions depend on k, and they do not
//     depend on the sequence, so they run ahead of it.
//   - On the duct ray (Im z = -Re z: narrow, r = -1 exactly, t = 2 Re z) both
//     divisions are 2k/t ((2k + 0 r)/t and (0 - 2k r)/t: 2k + -0 and 0 - -2k
//     are 2k), and for k = m 2^e, m odd, 2k/t is 2^e times 2m/t: scaling by
//     a power of two is exact and commutes with the rounding while both
//     quotients are normal, which 2^-500 <= |t| <= 2^500 and k < 2^26 make
//     sure of.  Where the search runs out, its 200 trial steps (a chain of
//     sums that leaves the divider idle) make the table of 2m/t for the odd
//     m below nstart, and the recurrence divides no more: one division for
//     every two steps, made ahead, instead of two in every step.  In blocks
//     of eight steps from a multiple of eight, e and m of seven of the steps
//     are known ahead, and their entries are read at fixed places: fewer
//     instructions a step, for a core that runs few of them a cycle (its
//     steps wait for their instructions rather than for their chains).
//   - The powers of +-i in the normaliser are exact rotations (swap and sign).
//   - The normaliser's sum stops adding once every remaining term is below a
//     quarter of the spacing of doubles at both running parts: each such
//     addition returns the running sum unchanged.  The bound (+inf or NaN
//     once a remaining member is not finite) is kept while the recurrence
//     makes the members: for one sequence the largest magnitude of a part,
//     in integer operations on the bit patterns, so that the recurrence's
//     chain of sums keeps the adders to itself; for two side by side the
//     sum of the parts' magnitudes.
//   - J_1 and J_0 of one argument with floor|z| >= 1 come from one search,
//     one sequence and one normaliser (the search does not depend on n <= m0).
//   - The work sequence lives on the stack up to kBesselStackMembers members,
//     on the heap beyond.
//
// Special cases and accuracy: those of besselj_plain.
#include "bessel_fast.hpp"

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace velk::special {
namespace {

struct Search {
    std::int32_t m0;
    std::int32_t nstart;
    cplx seed;
};

// The ray's quotient table (see the header): 2m/t at (m - 1)/2 for the odd m
// below nstart, where the search that ran out made it.
struct RayTable {
    double quot[kBesselStackMembers / 2];
    std::int32_t entries = 0;  // made; 0: the recurrence divides
};

// On the duct ray with a scale t that keeps every 2k/t normal: t = Re z +
// Im z r with r = Im z / Re z = -1, as the recurrence forms them.
bool ray_scale(cplx z, double &t) {
    if (!(z.im == -z.re) || z.re == 0.0) return false;
    const double r = z.im / z.re;
    t = z.re + z.im * r;
    const double mag = std::fabs(t);
    return mag >= 0x1p-500 && mag <= 0x1p500;
}

// Makes the ray's table for a sequence from nstart, where z lies on the ray,
// an entry at a time beside the trial steps: tick() at each of `of` points,
// finish() after the last.
struct TableMaker {
    RayTable *table;
    double t = 0.0;
    std::int32_t entries, made = 0, due = 0;
    bool make;
    TableMaker(RayTable *table_, cplx z, std::int32_t nstart)
        : table(table_), entries(nstart / 2),
          make(table_ != nullptr && nstart < kBesselStackMembers && ray_scale(z, t)) {}
    void entry() {
        table->quot[made] = 2.0 * static_cast<double>(2 * made + 1) / t;
        ++made;
    }
    void tick(std::int32_t of) {
        if (make)
            for (due += entries; due >= of; due -= of) entry();
    }
    void finish() {
        if (!make) return;
        while (made < entries) entry();
        table->entries = entries;
    }
};

// The trial recurrence q_{j+1} = c q_j - q_{j-1}: p holds q_j, q holds q_{j+1}.
// Where c.re == c.im (the duct ray) the four products are two, each made
// once: the same values, and a step that does not wait for a multiplier.
struct Trial {
    double pr, pi, qr, qi;
    void step(cplx c) {
        double nr, ni;
        if (c.re == c.im) {
            const double a = c.re * qr, b = c.re * qi;
            nr = (a - b) - pr;
            ni = (b + a) - pi;
        } else {
            nr = (c.re * qr - c.im * qi) - pr;
            ni = (c.re * qi + c.im * qr) - pi;
        }
        pr = qr;
        pi = qi;
        qr = nr;
        qi = ni;
    }
};

// First step i in 1..200 whose bound rho2 is a number, 201 if none.
std::int32_t first_bounded_step(std::int32_t m0, double a2) {
    auto bounded = [&](std::int32_t i) {
        return static_cast<double>(m0 + i + 1) / a2 - 1.0 >= 0.0;
    };
    // The expression grows with i: none is a number when the last is not.
    if (!bounded(200)) return 201;
    double guess = std::ceil(a2) - static_cast<double>(m0) - 1.0;
    if (!(guess < 200.0)) guess = 200.0;
    if (guess < 1.0) guess = 1.0;
    std::int32_t i = static_cast<std::int32_t>(guess);
    while (i > 1 && bounded(i - 1)) --i;
    while (i <= 200 && !bounded(i)) ++i;
    return i;
}

// What the search needs before its first step.
struct Plan {
    double a;                 // |z|
    std::int32_t m0;          // floor(a)
    cplx c;                   // 2(m0 + 1)/z
    std::int64_t scale_step;  // i_S, 64-bit: n may be near the top of the int32 range
    std::int64_t testing;     // first step in which the stop test can fire
    // No step can stop the search: it is 200 steps of the trial recurrence.
    bool runs_out() const { return testing > 200; }
};

bool plan(std::int32_t n, cplx z, Plan &p) {
    p.a = cabs(z);
    if (!(p.a < kModulusLimit)) return false;
    p.m0 = static_cast<std::int32_t>(std::floor(p.a));
    const std::int32_t nmax = n > p.m0 ? n : p.m0;
    p.c = cdiv({2.0 * static_cast<double>(p.m0 + 1), 0.0}, z);
    p.scale_step = static_cast<std::int64_t>(nmax) - p.m0 + 1;
    const std::int64_t bounded = first_bounded_step(p.m0, p.a * p.a);
    p.testing = p.scale_step > bounded ? p.scale_step : bounded;
    return true;
}

// The 200 steps of a search that runs out (m0 = floor|z|), the last trial
// value the seed; the ray's table on the side.
void run_out(std::int32_t m0, cplx z, Search &out, RayTable *table) {
    const cplx c = cdiv({2.0 * static_cast<double>(m0 + 1), 0.0}, z);
    out.m0 = m0;
    Trial q{1.0, 0.0, c.re, c.im};
    TableMaker maker(table, z, m0 + 201);
    for (std::int32_t i = 1; i + 1 <= 200; i += 2) {
        q.step(c);
        q.step(c);
        maker.tick(100);
    }
    maker.finish();
    out.nstart = m0 + 201;
    out.seed = {q.qr, q.qi};
}

// A search that tests, in three parts: begin (the trial value's start, the
// steps up to i_S and the scale s there), the plain steps up to the first
// one that can test (advance, one at a time: several searches may advance
// side by side, their chains independent), and end (the rest of the plain
// steps, then the tested ones).  p is set (plan) and does not run out.
struct TestedSearch {
    Plan p;
    Trial q;
    std::int32_t i;
    double s;

    void begin() {
        q = Trial{1.0, 0.0, p.c.re, p.c.im};
        for (i = 1; i < p.scale_step; ++i) q.step(p.c);
        s = std::sqrt(2e10 * cabs(cplx{q.qr, q.qi} * cplx{q.pr, q.pi}));
    }
    bool plain() const { return i < p.testing; }
    void advance() {
        q.step(p.c);
        ++i;
    }
    void end(Search &out) {
        while (plain()) advance();
        const double a = p.a, a2 = p.a * p.a;
        const std::int32_t m0 = p.m0;
        out.m0 = m0;
        for (; i <= 200; ++i) {
            const cplx q1{q.qr, q.qi};
            q.step(p.c);
            const cplx q2{q.qr, q.qi};
            const double rho1 = cabs(cdiv(q2, q1));
            const double rho2 = std::sqrt(static_cast<double>(m0 + i + 1) / a2 - 1.0) +
                                static_cast<double>(m0 + i) / a;
            const double rho = rho1 < rho2 ? rho1 : rho2;
            if (cabs(q1) >= s * std::sqrt(rho / (rho * rho - 1.0))) {
                out.nstart = m0 + i;
                out.seed = q2;
                return;
            }
        }
        out.nstart = m0 + 201;
        out.seed = {q.qr, q.qi};
    }
};

// The search from |z| itself (plan), where search_runs_out has not found it
// to run out; table as for search.
bool search_from_modulus(std::int32_t n, cplx z, Search &out, RayTable *table) {
    TestedSearch t;
    if (!plan(n, z, t.p)) return false;
    if (t.p.runs_out()) {
        run_out(t.p.m0, z, out, table);
        return true;
    }
    t.begin();
    t.end(out);
    return true;
}

// table, if not null, receives the ray's quotients where the search runs out
// on the ray with nstart inside it.
bool search(std::int32_t n, cplx z, Search &out, RayTable *table = nullptr) {
    // Most searches run out, which search_runs_out decides without |z|.
    std::int32_t runs_out_m0;
    if (search_runs_out(n, z, runs_out_m0)) {
        run_out(runs_out_m0, z, out, table);
        return true;
    }
    return search_from_modulus(n, z, out, table);
}

struct Member {
    double re, im;  // no initialiser: the work storage is filled before use
};

// |re| + |im|: never below either part; +inf or NaN for a member that is not
// finite.
double bound_of(double re, double im) { return std::fabs(re) + std::fabs(im); }

// |x| as a bit pattern.  The patterns of non-negative doubles order as their
// values do, with +inf above every number and a NaN above +inf: a running
// maximum of these bounds every part it has passed, and reads as +inf or NaN
// once one is not finite.
std::uint64_t magnitude_bits(double x) {
    return std::bit_cast<std::uint64_t>(x) & 0x7fff'ffff'ffff'ffffull;
}

// 2 i^Q w added to (sr, si).
template <unsigned Q>
void add_rotated(double &sr, double &si, Member w) {
    const cplx term = twice_rotated<Q>(w.re, w.im);
    sr = sr + term.re;
    si = si + term.im;
}

// sum_{k=1}^{nstart} 2 (sign i)^k w_k from zero in increasing k; Q1 = 1 for
// +i (Im z < 0), 3 for -i (Im z > 0).  tail[b] bounds every member from 8b on.
template <unsigned Q1>
cplx rotated_sum(const Member *w, const double *tail, std::int32_t nstart) {
    constexpr unsigned Q2 = (2 * Q1) & 3u, Q3 = (3 * Q1) & 3u;
    double sr = 0.0, si = 0.0;
    std::int32_t k = 1;
    for (; k + 3 <= nstart; k += 4) {
        if ((k & 7) == 1 && k > 1) {
            const double lr = quarter_spacing(sr), li = quarter_spacing(si);
            if (2.0 * tail[k >> 3] < (lr < li ? lr : li)) return {sr, si};
        }
        add_rotated<Q1>(sr, si, w[k]);
        add_rotated<Q2>(sr, si, w[k + 1]);
        add_rotated<Q3>(sr, si, w[k + 2]);
        add_rotated<0>(sr, si, w[k + 3]);
    }
    for (; k <= nstart; ++k) {
        switch ((static_cast<unsigned>(k) * Q1) & 3u) {
            case 0: add_rotated<0>(sr, si, w[k]); break;
            case 1: add_rotated<1>(sr, si, w[k]); break;
            case 2: add_rotated<2>(sr, si, w[k]); break;
            default: add_rotated<3>(sr, si, w[k]); break;
        }
    }
    return {sr, si};
}

// Two ways to keep a bound of the members made so far: each bounds every
// part, and each reads +inf or NaN once a member is not finite.
//   LargestPart: the largest magnitude, an integer maximum of the bit
//     patterns; no sums: for one chain, whose steps wait for the adders.
//   SumOfParts: the running sum of |re| + |im|; two sums a step but fewer
//     operations in all: for two chains side by side, which leave the adders
//     time and keep the rest of the core busy instead (2 to 4 % faster
//     there).
struct LargestPart {
    std::uint64_t bits;
    explicit LargestPart(double start) : bits(magnitude_bits(start)) {}
    void add(double re, double im) {
        const std::uint64_t mr = magnitude_bits(re), mi = magnitude_bits(im);
        const std::uint64_t m = mr > mi ? mr : mi;
        bits = bits > m ? bits : m;
    }
    double value() const { return std::bit_cast<double>(bits); }
};
struct SumOfParts {
    double sum;
    explicit SumOfParts(double start) : sum(start) {}
    void add(double re, double im) { sum = sum + bound_of(re, im); }
    double value() const { return sum; }
};

// The backward recurrence w_{k-1} = (2k/z) w_k - w_{k+1}, one step at a
// time from k = nstart - 1 down to 1, over a sequence whose w[nstart] and
// w[nstart - 1] are set; tail[b] becomes a bound of every part of the members
// from 8b on (kept as Bound keeps it).  The quotient 2k/z = (2k, 0)/z shares
// the divisor's branch (Wide: |Im z| > |Re z|), r and t for all k; its two
// divisions do not depend on the sequence and run ahead of it.
template <bool Wide, class Bound = LargestPart>
struct Recurrence {
    Member *w;
    double *tail;
    double r, t;
    const double *quot;  // the ray's table, or null
    double ar, ai, br = 0.0, bi = 0.0;  // w_k, w_{k+1}
    Bound bound;

    Recurrence(Member *w_, double *tail_, std::int32_t nstart, cplx z, const double *quot_)
        : w(w_), tail(tail_), r(Wide ? z.re / z.im : z.im / z.re),
          t(Wide ? z.im + z.re * r : z.re + z.im * r), quot(quot_), ar(w_[nstart - 1].re),
          ai(w_[nstart - 1].im), bound(tail_[(nstart - 1) >> 3]) {}

    template <bool Record = true>
    void step(std::int32_t k) {
        double dr, di;
        if (!Wide && quot != nullptr) {
            // 2^0 .. 2^11 (k < kBesselStackMembers)
            static constexpr double pow2[12] = {1.0,   2.0,   4.0,   8.0,   16.0,   32.0,
                                                64.0,  128.0, 256.0, 512.0, 1024.0, 2048.0};
            const int e = std::countr_zero(static_cast<std::uint32_t>(k));  // k = m 2^e
            dr = di = pow2[e] * quot[(k >> e) >> 1];  // m = k >> e at (m - 1)/2
        } else {
            const double twok = 2.0 * static_cast<double>(k);
            // (2k, 0)/z: wide ((2k r + 0)/t, (0 r - 2k)/t), else ((2k + 0 r)/t, (0 - 2k r)/t)
            dr = Wide ? (twok * r + 0.0) / t : (twok + 0.0 * r) / t;
            di = Wide ? (0.0 * r - twok) / t : (0.0 - twok * r) / t;
        }
        advance<Record>(k, dr, di);
    }

    // Whether the quotients come from the ray's table.
    bool from_table() const { return !Wide && quot != nullptr; }

    // Step k - J of a block of eight from k = 8b, the bound not recorded.
    // With the ray's table the odd part of k - J and its power of two are
    // known for J > 0: k - 1, k - 3, k - 5, k - 7 are odd, k - 2 and k - 6
    // twice an odd m, k - 4 four times one, so their entries lie at fixed
    // places below k/2, k/4 and k/8; only k itself looks for its power of two.
    template <int J, bool Table>
    void block_step(std::int32_t k) {
        if constexpr (J == 0 || Wide || !Table) {
            step<false>(k - J);
        } else {
            // k - J = 2^e m, m odd, at entry (m - 1)/2 = k/2^(e+1) - below:
            // e = 0 for odd J, 1 for J = 2 and 6, 2 for J = 4.
            constexpr int shift = J % 2 == 1 ? 1 : J % 4 == 2 ? 2 : 3;
            constexpr int below = J % 2 == 1 ? (J + 1) / 2 : J % 4 == 2 ? (J + 2) / 4 : 1;
            double q = quot[(k >> shift) - below];
            if constexpr (shift == 2) q = 2.0 * q;
            if constexpr (shift == 3) q = 4.0 * q;
            advance<false>(k - J, q, q);
        }
    }

    // The step from k with the quotient 2k/z = (dr, di).
    template <bool Record = true>
    void advance(std::int32_t k, double dr, double di) {
        const double nr = (dr * ar - di * ai) - br;
        const double ni = (dr * ai + di * ar) - bi;
        w[k - 1] = {nr, ni};
        br = ar;
        bi = ai;
        ar = nr;
        ai = ni;
        bound.add(nr, ni);
        if constexpr (Record) tail[(k - 1) >> 3] = bound.value();
    }
};

bool is_wide(cplx z) { return std::fabs(z.im) > std::fabs(z.re); }

// w[nstart] = 0, w[nstart - 1] = 1/seed, and their bounds.
void start_sequence(Member *w, double *tail, std::int32_t nstart, cplx seed) {
    const cplx last = cdiv({1.0, 0.0}, seed);
    w[nstart] = {0.0, 0.0};
    w[nstart - 1] = {last.re, last.im};
    tail[nstart >> 3] = 0.0;
    tail[(nstart - 1) >> 3] = bound_of(last.re, last.im);
}

// Blocks of eight members, 8b + 7 down to 8b, from k = 8b while k >= 8: of
// one recurrence, or of several side by side step by step; the bound of
// slot b once a block.  Table: each takes its quotients from the ray's table.
template <int J, bool Table, class... R>
void block_steps(std::int32_t k, R &...rec) {
    (rec.template block_step<J, Table>(k), ...);
}
template <bool Table, class... R>
void blocks_of(std::int32_t &k, R &...rec) {
    for (; k >= 8; k -= 8) {
        [&]<int... J>(std::integer_sequence<int, J...>) {
            (block_steps<J, Table>(k, rec...), ...);
        }(std::make_integer_sequence<int, 8>{});
        ((rec.tail[(k - 8) >> 3] = rec.bound.value()), ...);
    }
}
template <class... R>
void blocks(std::int32_t &k, R &...rec) {
    if ((rec.from_table() && ...))
        blocks_of<true>(k, rec...);
    else
        blocks_of<false>(k, rec...);
}

template <bool Wide>
void recurrence(Member *w, double *tail, std::int32_t nstart, cplx z, const double *quot) {
    Recurrence<Wide> rec(w, tail, nstart, z, quot);
    std::int32_t k = nstart - 1;
    for (; k >= 1 && (k & 7) != 0; --k) rec.step(k);
    blocks(k, rec);
}

// N by the sign of Im z, and w_n / N for each order; e = normaliser_exp(z),
// made before the search: it depends on z alone, and the runtime's call then
// runs beside the chains of the search and the recurrence instead of after
// them.
void normalise(const Member *w, const double *tail, std::int32_t nstart, cplx z, cplx e,
               const std::int32_t *orders, int count, cplx *out) {
    cplx norm{0.0, 0.0};
    const cplx w0{w[0].re, w[0].im};
    if (z.im > 0.0) {
        norm = (rotated_sum<3>(w, tail, nstart) + w0) * e;
    } else if (z.im < 0.0) {
        norm = (rotated_sum<1>(w, tail, nstart) + w0) * e;
    } else if (z.im == 0.0) {
        cplx sum{0.0, 0.0};
        for (std::int32_t k = 1; k <= nstart / 2; ++k)
            sum = sum + cplx{2.0 * w[2 * k].re, 2.0 * w[2 * k].im};
        norm = sum + w0;
    }
    for (int j = 0; j < count; ++j) out[j] = cdiv({w[orders[j]].re, w[orders[j]].im}, norm);
}

// The ray's table for a sequence from nstart, if table has made it.
const double *ray_quotients(const RayTable *table, std::int32_t nstart) {
    return table != nullptr && table->entries == nstart / 2 && nstart < kBesselStackMembers
               ? table->quot
               : nullptr;
}

// The recurrence from nstart, the normaliser, and w_n / N for each order;
// false when the work storage cannot be obtained.
bool kernel(cplx z, cplx e, std::int32_t nstart, cplx seed, const std::int32_t *orders,
            int count, cplx *out, const RayTable *table = nullptr) {
    Member stack_w[kBesselStackMembers];
    double stack_tail[kBesselStackMembers / 8 + 1];
    Member *w = stack_w;
    double *tail = stack_tail;
    // Longer sequences: one heap block holding the members and their bounds.
    struct Release {
        void *block = nullptr;
        ~Release() { ::operator delete(block); }
    } heap;
    if (nstart >= kBesselStackMembers) {
        const std::size_t len = static_cast<std::size_t>(nstart) + 1;
        if (len > kBesselMaxMembers) return false;
        heap.block = ::operator new(len * sizeof(Member) + (len / 8 + 1) * sizeof(double),
                                    std::nothrow);
        if (!heap.block) return false;
        w = static_cast<Member *>(heap.block);
        tail = reinterpret_cast<double *>(w + len);
    }

    start_sequence(w, tail, nstart, seed);
    if (is_wide(z))
        recurrence<true>(w, tail, nstart, z, nullptr);
    else
        recurrence<false>(w, tail, nstart, z, ray_quotients(table, nstart));
    normalise(w, tail, nstart, z, e, orders, count, out);
    return true;
}

// J_1 and J_0 at two arguments, from their searches' start indices and
// seeds, whose divisors share their branch: the two backward recurrences
// advance side by side, each step of one independent of the other's.
// Sequences of up to half the stack buffer each.
template <bool Wide>
void paired_kernel(const cplx (&z)[2], const cplx (&e)[2], const std::int32_t (&nstart)[2],
                   const cplx (&seed)[2], const RayTable (&table)[2], BesselPair (&out)[2]) {
    constexpr std::int32_t half = kBesselStackMembers / 2;
    Member stack_w[kBesselStackMembers];
    double stack_tail[kBesselStackMembers / 8 + 2];
    Member *w[2] = {stack_w, stack_w + half};
    double *tail[2] = {stack_tail, stack_tail + half / 8 + 1};
    for (int s = 0; s < 2; ++s) start_sequence(w[s], tail[s], nstart[s], seed[s]);
    Recurrence<Wide, SumOfParts> a(w[0], tail[0], nstart[0], z[0],
                                   Wide ? nullptr : ray_quotients(&table[0], nstart[0])),
        b(w[1], tail[1], nstart[1], z[1], Wide ? nullptr : ray_quotients(&table[1], nstart[1]));
    // The longer sequence runs alone until the shorter one starts.
    std::int32_t k = nstart[0] - 1;
    for (; k >= nstart[1]; --k) a.step(k);
    for (k = nstart[1] - 1; k >= nstart[0]; --k) b.step(k);
    for (k = (nstart[0] < nstart[1] ? nstart[0] : nstart[1]) - 1; k >= 1 && (k & 7) != 0; --k) {
        a.step(k);
        b.step(k);
    }
    blocks(k, a, b);
    const std::int32_t orders[2] = {1, 0};
    for (int s = 0; s < 2; ++s) {
        cplx j[2];
        normalise(w[s], tail[s], nstart[s], z[s], e[s], orders, 2, j);
        out[s] = {to_std(j[0]), to_std(j[1])};
    }
}

cplx evaluate(std::int32_t n, cplx z) {
    const cplx e = normaliser_exp(z);
    Search s;
    RayTable table;
    if (!search(n, z, s, &table) || n >= s.nstart) return kNaN;
    cplx out;
    return kernel(z, e, s.nstart, s.seed, &n, 1, &out, &table) ? out : kNaN;
}

}  // namespace
}  // namespace velk::special

namespace velk {

using special::kNaN;

complex besselj(std::int32_t n, complex z) {
    if (n >= 0) return to_std(special::evaluate(n, from_std(z)));
    if (n == std::numeric_limits<std::int32_t>::min()) return to_std(kNaN);
    const cplx j = special::evaluate(-n, from_std(z));
    return (n & 1) != 0 ? complex{-j.re, -j.im} : to_std(j);
}

namespace {

// J_1 and J_0 at z from its search s (found: false where it failed) and the
// table it made, with e = normaliser_exp(z).
BesselPair pair_after_search(complex z, cplx e, bool found, const special::Search &s,
                             const special::RayTable &table) {
    if (!found) return {to_std(kNaN), to_std(kNaN)};
    if (s.m0 < 1) return {besselj(1, z), besselj(0, z)};
    // nstart >= m0 + 1 >= 2: both orders lie inside the sequence.
    const std::int32_t orders[2] = {1, 0};
    cplx out[2];
    if (!special::kernel(from_std(z), e, s.nstart, s.seed, orders, 2, out, &table))
        return {to_std(kNaN), to_std(kNaN)};
    return {to_std(out[0]), to_std(out[1])};
}

}  // namespace

BesselPair besselj10(complex z) {
    const cplx e = special::normaliser_exp(from_std(z));
    special::Search s;
    special::RayTable table;
    const bool found = special::search(0, from_std(z), s, &table);
    return pair_after_search(z, e, found, s, table);
}

void besselj10(const complex (&zs)[2], BesselPair (&out)[2]) {
    using special::search_runs_out, special::is_wide, special::kBesselStackMembers;
    const cplx z[2] = {from_std(zs[0]), from_std(zs[1])};
    // Two sequences side by side: each with both orders inside (floor|z| >=
    // 1) and within half the stack storage, their divisors of one branch.
    auto fits = [](std::int32_t m0, std::int32_t nstart) {
        return m0 >= 1 && nstart < kBesselStackMembers / 2;
    };
    const bool same_branch = is_wide(z[0]) == is_wide(z[1]);
    std::int32_t m0[2];
    const bool paired = search_runs_out(0, z[0], m0[0]) && search_runs_out(0, z[1], m0[1]) &&
                        fits(m0[0], m0[0] + 201) && fits(m0[1], m0[1] + 201) && same_branch;
    const cplx e[2] = {special::normaliser_exp(z[0]), special::normaliser_exp(z[1])};
    special::RayTable table[2];
    auto recurrences = [&](const std::int32_t (&nstart)[2], const cplx (&seed)[2]) {
        if (is_wide(z[0]))
            special::paired_kernel<true>(z, e, nstart, seed, table, out);
        else
            special::paired_kernel<false>(z, e, nstart, seed, table, out);
    };
    if (!paired) {
        // A search that tests (or sequences that do not fit): each search on
        // its own, then the two recurrences side by side where they fit.
        special::Search s[2];
        const bool found[2] = {special::search(0, z[0], s[0], &table[0]),
                               special::search(0, z[1], s[1], &table[1])};
        if (found[0] && found[1] && fits(s[0].m0, s[0].nstart) && fits(s[1].m0, s[1].nstart) &&
            same_branch) {
            recurrences({s[0].nstart, s[1].nstart}, {s[0].seed, s[1].seed});
            return;
        }
        for (int k = 0; k < 2; ++k)
            out[k] = pair_after_search(zs[k], e[k], found[k], s[k], table[k]);
        return;
    }
    // Both searches run out: their 200 trial steps side by side as well.
    const std::int32_t nstart[2] = {m0[0] + 201, m0[1] + 201};
    // The trial coefficients 2(m0 + 1)/z, as the search forms them.
    const cplx c[2] = {cdiv({2.0 * static_cast<double>(m0[0] + 1), 0.0}, z[0]),
                       cdiv({2.0 * static_cast<double>(m0[1] + 1), 0.0}, z[1])};
    special::TableMaker maker0(&table[0], z[0], nstart[0]), maker1(&table[1], z[1], nstart[1]);
    special::Trial q0{1.0, 0.0, c[0].re, c[0].im}, q1{1.0, 0.0, c[1].re, c[1].im};
    for (std::int32_t i = 1; i <= 200; ++i) {
        q0.step(c[0]);
        q1.step(c[1]);
        maker0.tick(200);
        maker1.tick(200);
    }
    maker0.finish();
    maker1.finish();
    recurrences(nstart, {{q0.qr, q0.qi}, {q1.qr, q1.qi}});
}

complex normbesselj(std::int32_t n, complex z, std::int32_t nstart, complex seed) {
    if (nstart < 1 || n < 0 || n > nstart) return to_std(kNaN);
    cplx out;
    return special::kernel(from_std(z), special::normaliser_exp(from_std(z)), nstart,
                           from_std(seed), &n, 1, &out)
               ? to_std(out)
               : to_std(kNaN);
}

}  // namespace velk

namespace velk::special {

bool search_runs_out_plain(std::int32_t n, cplx z, std::int32_t &m0) {
    if (n < 0) return false;
    const double a = cabs(z);
    if (!(a < kModulusLimit)) return false;
    m0 = static_cast<std::int32_t>(std::floor(a));
    // n <= m0 makes i_S = 1 (plan): the first step that can test is the
    // first whose bound is a number.
    return n <= m0 && first_bounded_step(m0, a * a) > 200;
}

// The same answer, mostly without |z| itself (a call of the runtime's cabs):
// for 1 <= e^2 <= 1e18, e = sqrt(Re^2 + Im^2) lies within 2^-52 e of the
// true modulus (two squares, a sum and a root, each rounded), and so does
// any cabs within a few ulp of it: both lie well inside [lo, hi] = e (1 -+
// 2^-46).  Where both ends have the same floor, that is m0.  The search runs
// out when the quotient (m0 + 201)/a2, a2 = fl(|z|^2), rounds below 1: so it
// does when lo^2 >= m0 + 201 (then a2 exceeds m0 + 201 by some 2^-48 of it),
// and it does not when hi^2 <= m0 + 201 (runs_out_code-inl.h).  Anything
// nearer takes the plain decision.  z by reference: a copy passed in
// registers would be stored in halves and read back whole, a stall of some
// 5 ns per call.
bool search_runs_out(std::int32_t n, const cplx &z, std::int32_t &m0) {
    return search_runs_out(n, z, runs_out_code(z.re, z.im, ScalarOps{}), m0);
}

void searched_starts(std::int32_t n, const cplx *z, std::size_t count, SearchedStart *out) {
    TestedSearch t[kSearchesSideBySide];
    Search found[kSearchesSideBySide];
    bool tests[kSearchesSideBySide];
    count = count < kSearchesSideBySide ? count : kSearchesSideBySide;
    for (std::size_t k = 0; k < count; ++k) {
        out[k].found = plan(n, z[k], t[k].p);
        tests[k] = out[k].found && !t[k].p.runs_out();
        if (tests[k])
            t[k].begin();
        else if (out[k].found)
            run_out(t[k].p.m0, z[k], found[k], nullptr);
    }
    // Side by side while every search that tests has plain steps left.
    auto all_plain = [&] {
        bool any = false;
        for (std::size_t k = 0; k < count; ++k) {
            if (!tests[k]) continue;
            if (!t[k].plain()) return false;
            any = true;
        }
        return any;
    };
    while (all_plain())
        for (std::size_t k = 0; k < count; ++k)
            if (tests[k]) t[k].advance();
    for (std::size_t k = 0; k < count; ++k) {
        if (tests[k]) t[k].end(found[k]);
        if (out[k].found) out[k] = {true, found[k].nstart, found[k].seed};
    }
}

}  // namespace velk::special
