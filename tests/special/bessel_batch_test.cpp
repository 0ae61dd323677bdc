// The Bessel functions over arrays against the single evaluation: the same
// bits for every argument (a NaN result NaN in both), on every instruction
// set of the lanes that this processor runs, over the benchmark grid on the
// duct ray and a large random set.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "special/bessel_batch.hpp"
#include "special/bessel_fast.hpp"
#include "special/bessel_lanes.hpp"
#include "support/bits.hpp"
#include "velk/velk.hpp"

namespace {

namespace sp = velk::special;

using velk::test::same_bits_or_nan;
bool same(velk::complex a, velk::complex b) {
    return same_bits_or_nan(a.real(), b.real()) && same_bits_or_nan(a.imag(), b.imag());
}

std::string show(velk::complex z) {
    return velk::test::describe(z.real()) + " " + velk::test::describe(z.imag());
}

// count arguments on the ray arg z = -pi/4 with |z| spread over lo to hi, as
// the duct model forms them (x(1 - i)); the benchmark grid is 10^4 of them
// over 1 to 700.
std::vector<velk::complex> ray_grid(int count = 10000, double lo = 1.0, double hi = 700.0) {
    std::vector<velk::complex> z;
    for (int k = 0; k < count; ++k) {
        const double x = (lo + (hi - lo) * k / (count - 1)) / std::sqrt(2.0);
        z.push_back({x, -x});
    }
    return z;
}

// Random arguments of every kind: any angle, |z| log-uniform over 1e-3 to
// 3000, real and imaginary ones, both signs of each part, the exact ray, and
// zero, infinite and NaN parts.
std::vector<velk::complex> random_set(std::size_t count) {
    std::mt19937_64 gen(20261210);
    std::uniform_real_distribution<double> angle(-3.14159265358979, 3.14159265358979);
    std::uniform_real_distribution<double> lg(-3.0, std::log10(3000.0));
    std::uniform_int_distribution<int> kind(0, 9);
    std::vector<velk::complex> z;
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    for (velk::complex s : {velk::complex{0, 0}, {inf, 1}, {1, nan}, {nan, nan}, {-0.0, 30},
                            {30, -0.0}, {1e300, 1e300}})
        z.push_back(s);
    while (z.size() < count) {
        const double r = std::pow(10.0, lg(gen)), a = angle(gen);
        switch (kind(gen)) {
            case 0: z.push_back({r, 0.0}); break;
            case 1: z.push_back({0.0, -r}); break;
            case 2: z.push_back({r / std::sqrt(2.0), -r / std::sqrt(2.0)}); break;  // ray
            case 3: z.push_back({-r / std::sqrt(2.0), r / std::sqrt(2.0)}); break;
            case 4: z.push_back({r, r}); break;
            default: z.push_back({r * std::cos(a), r * std::sin(a)}); break;
        }
    }
    return z;
}

std::string route(const sp::lanes::Kernels &k) { return sp::lanes::quotient_name(k.quotient); }

// Every kernel set the processor runs, each instruction set with both
// routes of the ray's quotients where it has the fused one.
std::vector<const sp::lanes::Kernels *> instruction_sets() {
    const sp::lanes::Kernels *sets[16];
    const std::size_t n = sp::lanes::available(sets, 16);
    return {sets, sets + n};
}

// The lanes of the routines over arrays: the best set, or the one that
// VELK_LANES names where the processor runs it (a ctest entry runs this
// suite with VELK_LANES=AVX2), with the route of the ray's quotients that
// VELK_QUOTIENT names, else the processor's, where the set has it.  Every
// set is listed with the division, the sets with a one-rounding
// multiply-add (AVX2, AVX-512) with the fused route as well.
TEST(BesselBatch, EveryInstructionSetIsListed) {
    namespace lanes = sp::lanes;
    const auto sets = instruction_sets();
    ASSERT_FALSE(sets.empty());
    for (const auto *k : sets) {
        std::printf("  lanes: %s, %zu per group, quotients: %s\n", k->target, k->width,
                    lanes::quotient_name(k->quotient));
        EXPECT_EQ(lanes::named(k->target, k->quotient), k);
        EXPECT_NE(lanes::named(k->target, lanes::Quotient::divide), nullptr) << k->target;
        const std::string name = k->target;
        const bool fma = name == "AVX2" || name == "AVX3";
        EXPECT_EQ(lanes::named(k->target, lanes::Quotient::fused) != nullptr, fma) << name;
    }
    EXPECT_EQ(lanes::named("no such target", lanes::Quotient::divide), nullptr);
    const char *forced = std::getenv("VELK_LANES");
    const char *target = lanes::named(forced, lanes::Quotient::divide) != nullptr
                             ? forced
                             : sets.front()->target;
    const lanes::Kernels *want = lanes::named(target, lanes::quotient_route(target));
    if (want == nullptr) want = lanes::named(target, lanes::Quotient::divide);
    ASSERT_NE(want, nullptr);
    EXPECT_STREQ(lanes::best().target, want->target);
    EXPECT_EQ(lanes::best().quotient, want->quotient);
    EXPECT_EQ(lanes::best().width, want->width);
}

// Besides the grid and the random set, ray arguments whose searches all test
// (|z| below 14.7): no group of the array makes its successor's table from a
// search that ran out.
TEST(BesselBatch, PairsBitForBitOnEveryInstructionSet) {
    for (const std::vector<velk::complex> &z :
         {ray_grid(), random_set(20000), ray_grid(3000, 1.0, 14.6)}) {
        std::vector<velk::BesselPair> want(z.size());
        for (std::size_t k = 0; k < z.size(); ++k)
            want[k] = {velk::besselj(1, z[k]), velk::besselj(0, z[k])};
        for (const auto *kernels : instruction_sets()) {
            std::vector<velk::BesselPair> got(z.size());
            sp::besselj10_batch(z, got, *kernels);
            int reported = 0;
            for (std::size_t k = 0; k < z.size(); ++k) {
                if (same(got[k].j1, want[k].j1) && same(got[k].j0, want[k].j0)) continue;
                ADD_FAILURE() << kernels->target << " " << route(*kernels) << " z = " << show(z[k]) << ": J1 "
                              << show(got[k].j1) << " want " << show(want[k].j1) << ", J0 "
                              << show(got[k].j0) << " want " << show(want[k].j0);
                if (++reported == 5) break;
            }
        }
    }
}

TEST(BesselBatch, OrdersBitForBitOnEveryInstructionSet) {
    const std::vector<velk::complex> z = random_set(3000);
    for (std::int32_t n : {0, 1, 2, 7, 40, -1, -2, -7, std::numeric_limits<std::int32_t>::min()}) {
        std::vector<velk::complex> want(z.size());
        for (std::size_t k = 0; k < z.size(); ++k) want[k] = velk::besselj(n, z[k]);
        for (const auto *kernels : instruction_sets()) {
            std::vector<velk::complex> got(z.size());
            sp::besselj_batch(n, z, got, *kernels);
            int reported = 0;
            for (std::size_t k = 0; k < z.size(); ++k) {
                if (same(got[k], want[k])) continue;
                ADD_FAILURE() << kernels->target << " " << route(*kernels) << " n = " << n << " z = " << show(z[k])
                              << ": " << show(got[k]) << " want " << show(want[k]);
                if (++reported == 5) break;
            }
        }
    }
}

// A ray group of one kernel set's width at |z| = modulus + 0.01 lane
// (z = x(1 - i)), as the batch sets one up: trial coefficients, seeds,
// w_{nstart-1} = 1/seed, the whole quotient table, and work rows for every
// row up to kmax.
struct RayGroup {
    const sp::lanes::Kernels &kernels;
    std::size_t width;
    std::vector<double> cre, cim, zre, zim, r, t, wide, nst, last_re, last_im, one, zero, bound,
        quot, w_re, w_im;
    sp::lanes::Group g{};

    RayGroup(const sp::lanes::Kernels &k, double modulus)
        : kernels(k), width(k.width), cre(width), cim(width), zre(width), zim(width),
          r(width, -1.0), t(width), wide(width, 0.0), nst(width), last_re(width),
          last_im(width), one(width, 1.0), zero(width, 0.0), bound(width) {
        g.kmax = 0;
        g.kmin = std::numeric_limits<std::int32_t>::max();
        for (std::size_t l = 0; l < width; ++l) {
            const double x = (modulus + 0.01 * static_cast<double>(l)) / std::sqrt(2.0);
            std::int32_t m0 = 0;
            EXPECT_TRUE(sp::search_runs_out(0, {x, -x}, m0)) << modulus;
            zre[l] = x;
            zim[l] = -x;
            t[l] = x + -x * -1.0;  // the divisor's scale, narrow with r = -1
            cre[l] = 2.0 * static_cast<double>(m0 + 1);
            nst[l] = static_cast<double>(m0 + 201);
            g.kmax = std::max(g.kmax, m0 + 201);
            g.kmin = std::min(g.kmin, m0 + 201);
        }
        const std::size_t rows = static_cast<std::size_t>(g.kmax) + 1;
        quot.resize(rows * width);
        w_re.resize(rows * width);
        w_im.resize(rows * width);
        g.cre = cre.data();
        g.cim = cim.data();
        g.r = r.data();
        g.t = t.data();
        g.wide = wide.data();
        g.nstart = nst.data();
        g.last_re = last_re.data();
        g.last_im = last_im.data();
        g.ray = true;
        g.quot = quot.data();
        g.bound = bound.data();
        g.q1 = 1;
        g.cut = g.kmax + 1;
        k.divide(cre.data(), zero.data(), zre.data(), zim.data(), cre.data(), cim.data());
        k.trial(g, last_re.data(), last_im.data());
        k.divide(one.data(), zero.data(), last_re.data(), last_im.data(), last_re.data(),
                 last_im.data());
        g.table_ready = sp::lanes::table_entries(g.kmax);
    }
    // The recurrence with rows from `cut` on bounded, not kept.
    void recurrence(std::int32_t cut) {
        g.cut = cut;
        kernels.recurrence(g, w_re.data(), w_im.data());
    }
};

// The recurrence's bound of the rows it does not keep, on every instruction
// set: never below a part of those members (w_cut .. w_{nstart-1}, read from
// the same group run with every row kept) and not finite once one of them is
// not.  The batch leaves a lane to the scalar evaluation on it; no output can
// show a bound too low, since the rows above the cut change no sum on the
// benchmark grid.  Ray groups at |z| near 99 (finite members) and 2050
// (members that overflow), with the cut far below the start.
TEST(BesselBatch, RecurrenceBoundsTheRowsItDoesNotKeep) {
    for (const auto *kernels : instruction_sets()) {
        const std::size_t width = kernels->width;
        for (const double modulus : {99.0, 2050.0}) {
            RayGroup all(*kernels, modulus), cut(*kernels, modulus);
            all.recurrence(all.g.kmax + 1);
            cut.recurrence(300);
            int not_finite = 0;
            for (std::size_t l = 0; l < width; ++l) {
                const std::size_t top = static_cast<std::size_t>(all.nst[l]) - 1;
                double largest = std::max(std::fabs(all.last_re[l]), std::fabs(all.last_im[l]));
                bool finite = std::isfinite(all.last_re[l]) && std::isfinite(all.last_im[l]);
                for (std::size_t k = static_cast<std::size_t>(cut.g.cut); k < top; ++k) {
                    const double re = all.w_re[k * width + l], im = all.w_im[k * width + l];
                    finite = finite && std::isfinite(re) && std::isfinite(im);
                    largest = std::max({largest, std::fabs(re), std::fabs(im)});
                }
                if (finite)
                    EXPECT_GE(cut.bound[l], largest)
                        << kernels->target << " |z| " << modulus << " lane " << l;
                else
                    EXPECT_FALSE(std::isfinite(cut.bound[l]))
                        << kernels->target << " |z| " << modulus << " lane " << l;
                not_finite += finite ? 0 : 1;
            }
            EXPECT_EQ(not_finite, modulus > 2000.0 ? static_cast<int>(width) : 0)
                << kernels->target << " |z| " << modulus;
        }
    }
}

// The a-priori bound of the members on the ray (the condition of the
// rotated sum's multiply-adds): never below ln |w_k| of any member w_1 ..
// w_{nstart-1} of any lane, below the limit over the whole benchmark range
// (|z| up to 700), and not below it where the members overflow (|z| of
// 2050) or where a lane's w_{nstart-1} is NaN or its divisor zero; off the
// ray there is none.
// (Between, at |z| of 1000 and 1500, it holds and may be above the limit.)
TEST(BesselBatch, MemberBoundHoldsOnTheRay) {
    namespace lanes = sp::lanes;
    for (const auto *kernels : instruction_sets()) {
        const std::size_t width = kernels->width;
        for (const double modulus : {15.0, 99.0, 350.0, 700.0, 1000.0, 1500.0, 2050.0}) {
            RayGroup run(*kernels, modulus);
            const double bound = lanes::member_log_bound(run.g, width);
            run.recurrence(run.g.kmax + 1);
            double largest = 0.0;  // the largest |re| + |im| of a member
            for (std::size_t l = 0; l < width; ++l) {
                const auto top = static_cast<std::size_t>(run.nst[l]) - 1;
                largest = std::max(largest, std::fabs(run.last_re[l]) + std::fabs(run.last_im[l]));
                for (std::size_t k = 1; k < top; ++k)
                    largest = std::max(largest, std::fabs(run.w_re[k * width + l]) +
                                                    std::fabs(run.w_im[k * width + l]));
            }
            const std::string at = std::string(kernels->target) + " |z| " + std::to_string(modulus);
            if (std::isfinite(largest)) {
                EXPECT_LE(std::log(largest), bound) << at;  // |re| + |im| <= sqrt(2) |w|
            }
            if (modulus <= 700.0) {
                EXPECT_TRUE(lanes::members_below_half_range(run.g, width)) << at;
            }
            if (modulus == 2050.0) {
                EXPECT_FALSE(std::isfinite(largest)) << at;
                EXPECT_FALSE(lanes::members_below_half_range(run.g, width)) << at;
            }
            if (kernels == instruction_sets().front())
                std::printf("  %s: member bound %.1f, largest %.1f (ln)\n", at.c_str(), bound,
                            std::log(largest));
        }
        RayGroup run(*kernels, 99.0);
        for (const std::size_t l : {std::size_t{0}, width - 1}) {
            const double kept = run.last_im[l];
            run.last_im[l] = std::numeric_limits<double>::quiet_NaN();
            EXPECT_FALSE(lanes::members_below_half_range(run.g, width)) << kernels->target;
            run.last_im[l] = kept;
            const double scale = run.t[l];
            run.t[l] = 0.0;
            EXPECT_FALSE(lanes::members_below_half_range(run.g, width)) << kernels->target;
            run.t[l] = scale;
        }
        EXPECT_TRUE(lanes::members_below_half_range(run.g, width)) << kernels->target;
        run.g.ray = false;
        EXPECT_FALSE(lanes::members_below_half_range(run.g, width)) << kernels->target;
    }
}

// The rotated sum by multiply-adds (where a kernel set has them and the
// group allows them) against products and sums: the same bits, alone and
// beside a group's trial steps, for rows of every magnitude below 2^1023
// (subnormal, zeros of either sign, near 2^1023), cancelling terms, lanes
// that stop before the group's last row, and infinite and NaN parts.
TEST(BesselBatch, FusedRotatedSumGivesTheSameBits) {
    namespace lanes = sp::lanes;
    std::mt19937_64 gen(20261213);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-1074, 1022), kind(0, 15);
    bool huge = false;  // members near 2^1023 too (their sums overflow)
    auto value = [&] {
        const double sign = (gen() & 1u) != 0u ? -1.0 : 1.0;
        switch (kind(gen)) {
            case 0: return sign * 0.0;
            case 1: return sign * std::ldexp(mantissa(gen), -1074 + static_cast<int>(gen() % 52));
            case 2:
                if (huge) return sign * std::nextafter(0x1p1023, 0.0);
                [[fallthrough]];
            case 3:
                if (huge)
                    return sign * std::ldexp(mantissa(gen), 1000 + static_cast<int>(gen() % 22));
                [[fallthrough]];
            default: return sign * std::ldexp(mantissa(gen), exponent(gen) / 8);
        }
    };
    for (const auto *kernels : instruction_sets()) {
        const std::size_t width = kernels->width;
        for (int trial = 0; trial < 40; ++trial) {
            RayGroup run(*kernels, 99.0);
            lanes::Group &g = run.g;
            const bool special = trial % 4 == 3;  // infinite and NaN parts in some lanes
            huge = trial % 5 == 4;
            for (std::size_t k = 0; k <= static_cast<std::size_t>(g.kmax); ++k)
                for (std::size_t l = 0; l < width; ++l) {
                    run.w_re[k * width + l] = value();
                    run.w_im[k * width + l] = value();
                }
            if (special) {
                run.w_re[5 * width] = std::numeric_limits<double>::infinity();
                run.w_im[7 * width + 1] = -std::numeric_limits<double>::infinity();
                run.w_re[9 * width + 2] = std::numeric_limits<double>::quiet_NaN();
            }
            g.q1 = trial % 2 == 0 ? 1u : 3u;
            g.kmin = g.kmax - 9;  // lanes stop up to nine rows before the last
            for (std::size_t l = 0; l < width; ++l)
                run.nst[l] = static_cast<double>(g.kmax - static_cast<std::int32_t>(l % 10));
            g.cut = trial % 3 == 0 ? 250 : g.kmax + 1;  // rows from the cut on are not added
            std::vector<double> sums[4][2];
            for (auto &s : sums)
                for (auto &v : s) v.assign(width, 0.0);
            std::vector<double> seed_re(width), seed_im(width);
            RayGroup next(*kernels, 99.0);
            for (int fused = 0; fused < 2; ++fused) {
                g.sum_fused = fused != 0;
                kernels->rotated_sum(g, run.w_re.data(), run.w_im.data(), sums[fused][0].data(),
                                     sums[fused][1].data());
                kernels->trial_sum(next.g, g, run.w_re.data(), run.w_im.data(), seed_re.data(),
                                   seed_im.data(), sums[2 + fused][0].data(),
                                   sums[2 + fused][1].data());
            }
            for (std::size_t l = 0; l < width; ++l)
                for (int part = 0; part < 2; ++part)
                    for (int beside = 0; beside < 2; ++beside)
                        EXPECT_TRUE(same_bits_or_nan(sums[2 * beside][part][l],
                                                     sums[2 * beside + 1][part][l]))
                            << kernels->target << " trial " << trial << " lane " << l
                            << " part " << part << (beside != 0 ? " beside trial steps" : "");
        }
    }
}

// The C++ interface over arrays: the same values as one call per argument,
// the boundary-layer function included, and lengths that do not match.
TEST(BesselBatch, CppInterfaceOverArrays) {
    const std::vector<velk::complex> z = random_set(500);
    std::vector<velk::complex> j0(z.size()), j1(z.size()), jn(z.size()), f(z.size());
    velk::besselj10(z, j1, j0);
    velk::besselj(-3, z, jn);
    velk::boundary_layer_function(z, f);
    for (std::size_t k = 0; k < z.size(); ++k) {
        EXPECT_TRUE(same(j1[k], velk::besselj(1, z[k])) && same(j0[k], velk::besselj(0, z[k])))
            << z[k];
        EXPECT_TRUE(same(jn[k], velk::besselj(-3, z[k]))) << z[k];
        EXPECT_TRUE(same(f[k], velk::boundary_layer_function(z[k]))) << z[k];
    }
    std::vector<velk::complex> short_out(z.size() - 1);
    EXPECT_THROW(velk::besselj(0, z, short_out), std::invalid_argument);
    EXPECT_THROW(velk::besselj10(z, j1, short_out), std::invalid_argument);
    EXPECT_THROW(velk::boundary_layer_function(z, short_out), std::invalid_argument);
    velk::besselj(0, {}, {});  // empty arrays: nothing to do
}

}  // namespace
