// The fast evaluation against the plain one: the same bits for every result
// over the benchmark grid and random arguments (a NaN result must be NaN in
// both; which NaN the hardware propagates is not part of the result).
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "special/bessel.hpp"
#include "special/bessel_fast.hpp"
#include "special/bessel_lanes.hpp"
#include "support/bits.hpp"

namespace {

using velk::cplx;
namespace sp = velk::special;

::testing::AssertionResult same_result(cplx fast, cplx plain) {
    using velk::test::same_bits_or_nan;
    if (same_bits_or_nan(fast.re, plain.re) && same_bits_or_nan(fast.im, plain.im))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "fast " << velk::test::describe(fast.re) << ", " << velk::test::describe(fast.im)
           << "\n plain " << velk::test::describe(plain.re) << ", "
           << velk::test::describe(plain.im);
}

cplx on_ray(double r) { return {r / std::sqrt(2.0), -r / std::sqrt(2.0)}; }

// The library's routines (the fast evaluation) over the internal complex type.
cplx fast(std::int32_t n, cplx z) { return velk::from_std(velk::besselj(n, velk::to_std(z))); }
struct Pair {
    cplx j1, j0;
};
Pair fast_pair(cplx z) {
    const velk::BesselPair p = velk::besselj10(velk::to_std(z));
    return {velk::from_std(p.j1), velk::from_std(p.j0)};
}

void expect_same(std::int32_t n, cplx z) {
    EXPECT_TRUE(same_result(fast(n, z), sp::besselj_plain(n, z)))
        << "n = " << n << ", z = " << z.re << " + " << z.im << "i";
}

TEST(BesselFast, BenchmarkGrid) {
    for (double r : {0.5, 1.0, 5.0, 14.5, 35.0, 100.0, 700.0}) {
        for (std::int32_t n : {0, 1}) expect_same(n, on_ray(r));
        const Pair p = fast_pair(on_ray(r));
        EXPECT_TRUE(same_result(p.j1, sp::besselj_plain(1, on_ray(r)))) << "r = " << r;
        EXPECT_TRUE(same_result(p.j0, sp::besselj_plain(0, on_ray(r)))) << "r = " << r;
    }
}

TEST(BesselFast, RandomArguments) {
    std::mt19937_64 rng(20261209);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double pi = 3.141592653589793;
    for (int t = 0; t < 30000; ++t) {
        // Moduli spread over 1e-3 .. 300 on a log scale, a few up to 2500.
        const double r = t % 50 == 0 ? 300.0 + 2200.0 * unit(rng)
                                     : std::exp(std::log(1e-3) + unit(rng) * std::log(3e5));
        double angle = -pi + 2.0 * pi * unit(rng);
        switch (t % 6) {
            case 0: angle = -pi / 4; break;   // the duct ray
            case 1: angle = 0.0; break;       // real
            case 2: angle = pi / 2; break;    // imaginary
            default: break;
        }
        const cplx z{r * std::cos(angle), r * std::sin(angle)};
        for (std::int32_t n : {0, 1, 2, 3, 7, -1, -4}) expect_same(n, z);
        const std::int32_t m0 = static_cast<std::int32_t>(std::floor(velk::cabs(z)));
        if (t % 10 == 0)
            for (std::int32_t n : {m0 + 5, m0 + 199, m0 + 200, m0 + 201}) expect_same(n, z);
        const Pair p = fast_pair(z);
        EXPECT_TRUE(same_result(p.j1, sp::besselj_plain(1, z)));
        EXPECT_TRUE(same_result(p.j0, sp::besselj_plain(0, z)));
    }
}

TEST(BesselFast, SpecialArguments) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const double tiny = std::numeric_limits<double>::denorm_min();
    for (cplx z : {cplx{0, 0}, cplx{-0.0, 0}, cplx{1e-160, 0}, cplx{1e-120, -1e-120},
                   cplx{tiny, 0}, cplx{nan, 1}, cplx{1, nan}, cplx{inf, 0}, cplx{0, -inf},
                   cplx{2147483000.0, 0}, cplx{-3, 2}, cplx{14.5, 0}, cplx{14.7, 0}}) {
        for (std::int32_t n : {0, 1, 2, 5, -3, std::numeric_limits<std::int32_t>::max(),
                               std::numeric_limits<std::int32_t>::min()})
            expect_same(n, z);
    }
}

TEST(BesselFast, DirectNormaliserCalls) {
    const cplx z{3.0, 2.0}, seed{0.25, -1.5};
    for (std::int32_t nstart : {-1, 0, 1, 2, 19, 60, 3000})
        for (std::int32_t n : {-1, 0, 1, 5, 19, 61})
            EXPECT_TRUE(same_result(
                velk::from_std(velk::normbesselj(n, velk::to_std(z), nstart, velk::to_std(seed))),
                sp::normbesselj_plain(n, z, nstart, seed)))
                << "n = " << n << ", nstart = " << nstart;
}

}  // namespace

namespace {

// Whether the search runs out, decided mostly without cabs, against the
// decision from cabs: the same answer and floor|z| at moduli within a few ulp
// of every integer up to 2200 and of the boundary |z|^2 = floor|z| + 201, at
// several angles (Pythagorean ones give integer moduli), and at random.  The
// lanes' codes of the bracket (every instruction set, over all these
// arguments and the ends of its range) are the scalar codes, bit for bit.
TEST(BesselFast, RunOutDecisionWithoutTheModulus) {
    std::vector<double> parts;  // re, im, re, im, ...
    auto check = [&parts](cplx z) -> bool {
        parts.push_back(z.re);
        parts.push_back(z.im);
        std::int32_t m0 = -1;
        const bool plain = sp::search_runs_out_plain(0, z, m0);
        for (std::int32_t n : {0, 1, m0, m0 + 1, -1}) {
            std::int32_t fast_m0 = -2, plain_m0 = -2;
            const bool fast = sp::search_runs_out(n, z, fast_m0);
            EXPECT_EQ(fast, sp::search_runs_out_plain(n, z, plain_m0))
                << "n = " << n << ", z = " << velk::test::describe(z.re) << " "
                << velk::test::describe(z.im);
            if (fast) {
                EXPECT_EQ(fast_m0, plain_m0) << z.re << " " << z.im;
            }
        }
        return plain;
    };
    const double turns[][2] = {{0.6, 0.8}, {0.8, -0.6}, {-5.0 / 13.0, 12.0 / 13.0},
                               {1 / std::sqrt(2.0), -1 / std::sqrt(2.0)}, {1.0, 0.0},
                               {std::cos(1.0), std::sin(1.0)}, {1.0, 1e-200}};
    std::vector<double> moduli;
    for (int k = 1; k <= 2200; ++k) moduli.push_back(k);
    for (int m0 = 12; m0 <= 16; ++m0) moduli.push_back(std::sqrt(m0 + 201.0));
    int runs_out = 0;
    for (double r : moduli)
        for (const auto &t : turns)
            for (int j = -6; j <= 6; ++j) {
                const double s = r * (1.0 + j * 0x1p-52);
                runs_out += check({s * t[0], s * t[1]}) ? 1 : 0;
            }
    EXPECT_GT(runs_out, 0);
    std::mt19937_64 gen(17);
    std::uniform_real_distribution<double> lg(-1.0, 10.0), angle(-3.2, 3.2);
    for (int k = 0; k < 100000; ++k) {
        const double r = std::pow(10.0, lg(gen)), a = angle(gen);
        check({r * std::cos(a), r * std::sin(a)});
    }
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    for (double r : {1.0, 1e9, 0.0, 1e-320, 1e200, inf, nan})
        for (double v : {std::nextafter(r, 0.0), r, std::nextafter(r, inf)}) {
            parts.push_back(v);
            parts.push_back(0.0);
            parts.push_back(-v);
            parts.push_back(v);
        }
    parts.push_back(3.0);  // an odd count: the kernel's tail
    parts.push_back(-4.0);
    const std::size_t count = parts.size() / 2;
    std::vector<double> want(count);
    for (std::size_t k = 0; k < count; ++k)
        want[k] = sp::runs_out_code(parts[2 * k], parts[2 * k + 1], sp::ScalarOps{});
    const sp::lanes::Kernels *sets[16];
    const std::size_t n = sp::lanes::available(sets, 16);
    for (std::size_t s = 0; s < n; ++s) {
        std::vector<double> got(count);
        sets[s]->runs_out_codes(parts.data(), count, got.data());
        int reported = 0;
        for (std::size_t k = 0; k < count && reported < 5; ++k) {
            if (std::bit_cast<std::uint64_t>(got[k]) == std::bit_cast<std::uint64_t>(want[k]))
                continue;
            ++reported;
            ADD_FAILURE() << sets[s]->target << ": z = " << velk::test::describe(parts[2 * k])
                          << " " << velk::test::describe(parts[2 * k + 1]) << ": code "
                          << velk::test::describe(got[k]) << " want "
                          << velk::test::describe(want[k]);
        }
    }
}

// J1 and J0 at two arguments side by side, against the plain evaluation.
void expect_side_by_side(const cplx (&z)[2]) {
    const velk::complex zs[2] = {velk::to_std(z[0]), velk::to_std(z[1])};
    velk::BesselPair out[2];
    velk::besselj10(zs, out);
    for (int s = 0; s < 2; ++s) {
        EXPECT_TRUE(same_result(velk::from_std(out[s].j1), sp::besselj_plain(1, z[s])));
        EXPECT_TRUE(same_result(velk::from_std(out[s].j0), sp::besselj_plain(0, z[s])));
    }
}

TEST(BesselFast, SideBySidePairs) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int t = 0; t < 3000; ++t) {
        cplx z[2];
        for (cplx &x : z) {
            const double r = t % 3 == 0 ? 1.0 + 30.0 * unit(rng) : 10.0 + 1500.0 * unit(rng);
            const double angle = t % 2 == 0 ? -3.141592653589793 / 4 : -3.2 + 6.4 * unit(rng);
            x = {r * std::cos(angle), r * std::sin(angle)};
        }
        expect_side_by_side(z);
    }
}

// Pairs in which a search tests (|z| below about 14.7): the searches one
// after the other, the recurrences side by side where both fit half the
// stack storage and share the divisor's branch, else each on its own.
TEST(BesselFast, SideBySideWhereASearchTests) {
    const double pi = 3.141592653589793;
    auto at = [](double r, double angle) { return cplx{r * std::cos(angle), r * std::sin(angle)}; };
    const struct {
        double r0, a0, r1, a1;
        const char *what;
    } cases[] = {
        {16.23, -pi / 4, 13.24, -pi / 4, "runs out, tests (a section of the duct benchmark)"},
        {13.24, -pi / 4, 16.23, -pi / 4, "tests, runs out"},
        {3.0, -pi / 4, 7.5, -pi / 4, "both test"},
        {5.0, -pi / 4, 900.0, -pi / 4, "tests, runs out with its table (nstart 1101)"},
        {5.0, -pi / 4, 1000.0, -pi / 4, "nstart 1201, past half the stack storage: alone"},
        {0.5, -pi / 4, 20.0, -pi / 4, "floor|z| = 0: each order on its own"},
        {9.0, 0.3, 11.0, 1.2, "narrow and wide divisors: alone"},
        {9.0, 1.2, 11.0, 2.0, "both wide"},
        {12.0, -2.9, 30.0, 0.1, "both narrow, off the ray"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        expect_side_by_side({at(c.r0, c.a0), at(c.r1, c.a1)});
    }
}

}  // namespace

// The exact duct ray, Im z = -Re z, where the recurrence takes its quotients
// from the table that the search makes: both directions (x(1 - i) and
// -x(1 - i)), |z| from where the search runs out (about 15) to the end of the
// stack storage (nstart 2304, |z| near 2103) and beyond it (no table), one
// order at a time, J1 with J0, and two arguments side by side.
TEST(BesselFast, TheExactRay) {
    std::mt19937_64 rng(2026);
    std::uniform_real_distribution<double> lg(std::log(14.0), std::log(2400.0));
    for (int t = 0; t < 300; ++t) {
        cplx z[2];
        for (int s = 0; s < 2; ++s) {
            const double x = std::exp(lg(rng)) / std::sqrt(2.0);
            z[s] = (t + s) % 2 == 0 ? cplx{x, -x} : cplx{-x, x};
        }
        for (std::int32_t n : {0, 1, 3}) expect_same(n, z[0]);
        const Pair p = fast_pair(z[0]);
        EXPECT_TRUE(same_result(p.j1, sp::besselj_plain(1, z[0]))) << z[0].re;
        EXPECT_TRUE(same_result(p.j0, sp::besselj_plain(0, z[0]))) << z[0].re;
        expect_side_by_side(z);
    }
}
