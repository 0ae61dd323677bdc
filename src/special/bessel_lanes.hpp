// The vector kernels of the Bessel batch (bessel_lanes.cpp): J_n of many
// arguments side by side, one argument per lane (which arguments, and how
// their start is found: bessel_batch.cpp).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace velk::special::lanes {

// A group of `width` lanes (width() of the kernel set), parameters by lane.
struct Group {
    const double *cre, *cim;  // trial coefficient 2(m0 + 1)/z
    const double *r, *t;      // the divisor's ratio and scale (see Recurrence)
    const double *wide;       // 1 where |Im z| > |Re z|, else 0
    const double *nstart;     // start index, as a double
    const double *last_re, *last_im;  // w_{nstart-1} = 1/seed
    std::int32_t kmax;        // largest start index of the group
    std::int32_t kmin;        // smallest start index of the group
    bool ray;                 // every lane narrow with r = -1 (z = x(1 - i))
    double *quot;             // the ray's table: kmax / 2 * width doubles
    // Rows from cut on are not stored; recurrence bounds them instead, in
    // bound (by lane: never below |Re w_k| or |Im w_k| of those members and
    // w_{nstart-1}, not finite once one is not; the largest of them, or their
    // sum on targets without AVX-512), and rotated_sum stops before them.
    // cut = kmax + 1 stores every row; else cut < kmin - 1.
    std::int32_t cut;
    double *bound;
    // The rotated sum may add its terms by multiply-add where the kernels
    // have that route (every member the lanes add lies below 2^1023 in both
    // parts: members_below_half_range, set once the lanes' w_{nstart-1} are
    // known).  False: products and sums.  The same bits either way.
    bool sum_fused;
    // The ray's table may be made ahead, by the previous group's recurrence:
    // entries below table_ready are in quot already, trial makes the rest.
    // When next_quot is set (this group and the next on the ray), this
    // group's recurrence makes the next group's whole table (next_entries
    // entries, divisors next_t) into next_quot, a buffer other than quot.
    std::int32_t table_ready;
    const double *next_t;
    double *next_quot;
    std::int32_t next_entries;
    unsigned q1;              // 1 for Im z < 0 (powers of i), 3 for Im z > 0 (of -i)
};

// The most lanes of a kernel set (width): AVX-512, three vectors of eight
// doubles.  bessel_lanes.cpp checks every instruction set against it, so
// that arrays by lane may be sized by it.
inline constexpr std::size_t kMaxWidth = 24;

// Entries of the ray's table of a group whose largest start index is kmax:
// the odd m below kmax.
inline std::int32_t table_entries(std::int32_t kmax) { return kmax / 2; }

// The first row on the ray that need not be kept for a group whose largest
// start index is kmax, 12 sqrt(kmax - 200) + 8 (kmax - 200 lies above every
// lane's |z|; bessel_batch.cpp's cut_row says why), before the orders asked
// for and the lanes' own start indices are taken into account.
inline std::int32_t ray_cut(std::int32_t kmax) {
    const double top_modulus = static_cast<double>(kmax - 200);
    return static_cast<std::int32_t>(std::ceil(12.0 * std::sqrt(top_modulus))) + 8;
}

// How the ray's quotient table is formed: each entry by a division, or by
// the fused construction of bessel_lanes.cpp (instruction sets with a
// multiply-add of one rounding: AVX2, AVX-512).  The same bits either way.
enum class Quotient { divide, fused };

struct Kernels {
    const char *target;  // instruction set, for reports
    Quotient quotient;   // the route of the ray's quotient table
    std::size_t width;   // lanes per group
    // 200 steps of the trial recurrence (coefficients cre, cim); seeds by
    // lane.  On the ray it also fills the quotient table of the recurrence.
    void (*trial)(const Group &g, double *seed_re, double *seed_im);
    // Rows 0 .. kmax - 2 of the work sequences (row k holds member k of every
    // lane, at k * width + lane); rows from a lane's own nstart - 1 on are
    // not its members and are set by the caller.  On the ray it needs the
    // table that trial has made.
    void (*recurrence)(const Group &g, double *w_re, double *w_im);
    // The rotated sums sum_{k=1}^{nstart} 2 (sign i)^k w_k by lane, up to
    // row cut - 1.
    void (*rotated_sum)(const Group &g, const double *w_re, const double *w_im, double *sr,
                        double *si);
    // trial of one group and rotated_sum of another at once (the sum's rows
    // are not the trial group's to change): the same values as the two
    // calls.
    void (*trial_sum)(const Group &trial, const Group &sum, const double *w_re,
                      const double *w_im, double *seed_re, double *seed_im, double *sr,
                      double *si);
    // (qr + i qi) = (xr + i xi)/(yr + i yi) by lane, width lanes, each the
    // library's complex division (velk::cdiv) with its branch; q may be x or y.
    void (*divide)(const double *xr, const double *xi, const double *yr, const double *yi,
                   double *qr, double *qi);
    // Entries j = 0 .. entries - 1 of the ray's quotient table of divisors t
    // (width lanes) by this set's route: 2(2j + 1)/t[lane] at quot[j * width
    // + lane].  Any t: the fused route divides where its guard says so.
    void (*quotients)(const double *t, double *quot, std::int32_t entries);
    // runs_out_code (bessel_common.hpp) of count arguments z (real and
    // imaginary parts interleaved, as std::complex<double> arrays hold them)
    // into code.
    void (*runs_out_codes)(const double *z, std::size_t count, double *code);
};

// An upper bound of ln max |w_k| over the members w_1 .. w_{nstart-1} of
// every lane of a ray group (by an a-priori bound of the recurrence's growth,
// bessel_lanes.cpp), from the lanes' w_{nstart-1} (last_re, last_im), the
// divisors t and kmax: +inf off the ray, NaN where a lane's w_{nstart-1} or
// t is.  members_below_half_range: that bound below 700 (every part of
// every member below 2^1023), the condition of Group::sum_fused.
double member_log_bound(const Group &g, std::size_t width);
bool members_below_half_range(const Group &g, std::size_t width);

// Kernel sets of one build at most: two routes of six instruction sets.
inline constexpr std::size_t kMaxSets = 12;

// The kernels of the best instruction set this processor runs, with this
// processor's route, chosen once, at the first call.  The environment
// variable VELK_LANES may name another instruction set (a target as
// Kernels::target spells it, any case: AVX3, AVX2, SSE4, SSSE3, EMU128), to
// measure it: it is taken where this build has it and the processor runs
// it, else the choice stays the best.  VELK_QUOTIENT=divide or fused forces
// the route where the set has it.  Every set and route gives the same bits;
// only the speed differs.
const Kernels &best();
// Every kernel set this build has that the processor runs, best instruction
// set first, each with the division and then (where it has one) the fused
// route.
std::size_t available(const Kernels **out, std::size_t capacity);
// The one of them whose target is `target` (any case) with that route;
// nullptr if none is or target is null.
const Kernels *named(const char *target, Quotient quotient);
// The route this processor prefers with the instruction set `target` (the
// fused route for Intel's processors with AVX-512, else the division; see
// bessel_lanes.cpp), and the one that best() takes where its set has it:
// VELK_QUOTIENT's, else the preferred.
Quotient preferred_quotient(const char *target);
Quotient quotient_route(const char *target);
const char *quotient_name(Quotient q);  // "divide" or "fused"

}  // namespace velk::special::lanes
