// The ray's quotient table formed by the fused route (bessel_lanes.cpp)
// against the division, bit for bit, on every instruction set of this
// processor that has the route: every odd m below the largest start index
// of the lanes, divisors over the ray's range and next to integers and
// powers of two, quotients constructed next to a rounding boundary, and the
// divisors that the route's guard sends to the division.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "special/bessel_common.hpp"
#include "special/bessel_lanes.hpp"
#include "support/bits.hpp"

namespace {

namespace lanes = velk::special::lanes;
using velk::test::describe;
using velk::test::same_bits_or_nan;

// Every odd m below the lanes' largest start index.
const std::int32_t kEntries = lanes::table_entries(velk::special::kBesselStackMembers);

std::vector<const lanes::Kernels *> sets_with(lanes::Quotient route) {
    const lanes::Kernels *sets[lanes::kMaxSets];
    const std::size_t n = lanes::available(sets, lanes::kMaxSets);
    std::vector<const lanes::Kernels *> out;
    for (std::size_t k = 0; k < n; ++k)
        if (sets[k]->quotient == route) out.push_back(sets[k]);
    return out;
}

// The table of every divisor (a group of lanes at a time, the last padded)
// by the set's route against 2m/t divided here; the first few differences
// reported.
void expect_division(const lanes::Kernels &k, const std::vector<double> &divisors,
                     std::int32_t entries = kEntries) {
    const std::size_t width = k.width;
    std::vector<double> t(width), quot(static_cast<std::size_t>(entries) * width);
    int reported = 0;
    for (std::size_t from = 0; from < divisors.size(); from += width) {
        for (std::size_t l = 0; l < width; ++l)
            t[l] = from + l < divisors.size() ? divisors[from + l] : 100.0;
        k.quotients(t.data(), quot.data(), entries);
        for (std::int32_t j = 0; j < entries; ++j) {
            const double a = 2.0 * static_cast<double>(2 * j + 1);
            for (std::size_t l = 0; l < width; ++l) {
                const double got = quot[static_cast<std::size_t>(j) * width + l], want = a / t[l];
                if (same_bits_or_nan(got, want)) continue;
                ADD_FAILURE() << k.target << " " << lanes::quotient_name(k.quotient) << ": 2m/t, m = "
                              << 2 * j + 1 << ", t = " << describe(t[l]) << ": " << describe(got)
                              << " want " << describe(want);
                if (++reported == 5) return;
            }
        }
    }
}

// Divisors over the ray's range (t = sqrt(2)|z|, |z| from 1 to 2103):
// log-uniform, just below and above integers, powers of two and their
// neighbours, and t formed as the batch forms it from z = x(1 - i).
std::vector<double> ray_divisors() {
    std::vector<double> t;
    std::mt19937_64 gen(20261213);
    std::uniform_real_distribution<double> lg(std::log(1.4), std::log(3000.0));
    for (int k = 0; k < 1500; ++k) t.push_back(std::exp(lg(gen)));
    for (double n = 2.0; n <= 3000.0; n += 7.0)
        for (double s : {-1.0, 1.0}) t.push_back(std::nextafter(n, n + s));
    for (double p = 1.0; p <= 4096.0; p *= 2.0) {
        double below = p, above = p;
        t.push_back(p);
        for (int step = 0; step < 3; ++step) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 1e300);
            t.push_back(below);
            t.push_back(above);
        }
    }
    for (double modulus = 1.0; modulus < 2103.0; modulus *= 1.013) {
        const double x = modulus / std::sqrt(2.0);
        t.push_back(x + -x * -1.0);  // narrow divisor's scale, r = -1
    }
    return t;
}

// Divisors t for which one quotient 2m/t lies within 1/64 of an ulp of the
// midpoint between two doubles (where a rounding that is off decides
// wrongly), m odd below the largest start index, q over the ray's range:
// among the divisors next to 2m/(q + ulp(q)/2), the one whose quotient is
// nearest the midpoint, measured in long double (64 bits of significand).
std::vector<double> midpoint_divisors(int count) {
    std::mt19937_64 gen(5210);
    std::uniform_int_distribution<std::int32_t> odd(0, kEntries - 1);
    std::uniform_real_distribution<double> lg(std::log(6e-4), std::log(310.0));
    std::vector<double> t;
    while (static_cast<int>(t.size()) < count) {
        const double a = 2.0 * static_cast<double>(2 * odd(gen) + 1);
        const double q = std::exp(lg(gen));
        const long double ulp = static_cast<long double>(std::nextafter(q, 1e300)) - q;
        const long double mid = static_cast<long double>(q) + ulp / 2;
        double best = static_cast<double>(a / mid), cand = best;
        long double off = std::fabs(a / static_cast<long double>(best) - mid);
        for (int step = 0; step < 512; ++step) {
            cand = std::nextafter(cand, step < 256 ? 1e300 : 0.0);
            if (step == 256) cand = static_cast<double>(a / mid);
            const long double o = std::fabs(a / static_cast<long double>(cand) - mid);
            if (o < off) off = o, best = cand;
        }
        if (off >= ulp / 64 || best < 1.4 || best > 3000.0) continue;
        t.push_back(best);
    }
    return t;
}

TEST(RayQuotients, FusedRouteIsListedWhereTheProcessorHasIt) {
    // Exactly the AVX2 and AVX-512 sets (those with a one-rounding
    // multiply-add) come with the fused route as well as the division;
    // builds without them (the portable lanes, a processor without AVX2)
    // list none.
    const std::vector<const lanes::Kernels *> divide = sets_with(lanes::Quotient::divide),
                                              fused = sets_with(lanes::Quotient::fused);
    ASSERT_FALSE(divide.empty());
    for (const auto *k : fused) {
        const std::string name = k->target;
        EXPECT_TRUE(name == "AVX3" || name == "AVX2") << name << " has no one-rounding multiply-add";
    }
    for (const auto *k : divide) {
        const std::string name = k->target;
        const bool has_fma = name == "AVX3" || name == "AVX2";
        EXPECT_EQ(lanes::named(k->target, lanes::Quotient::fused) != nullptr, has_fma) << name;
    }
}

// Both routes on every set (the division is the reference itself on the
// divide sets: this checks the table's layout and the test's reference).
TEST(RayQuotients, EveryRouteGivesTheDivisionsBits) {
    const std::vector<double> ray = ray_divisors(), mid = midpoint_divisors(400);
    for (lanes::Quotient route : {lanes::Quotient::fused, lanes::Quotient::divide})
        for (const auto *k : sets_with(route)) {
            expect_division(*k, ray);
            expect_division(*k, mid);
        }
}

// The construction done by hand, without the guard: y = RN(1/t), e = RN(1 -
// t y), l = RN(e y), q0 = RN(a y + RN(a l)), r = RN(a - q0 t), q = RN(q0 +
// r y).  Here only to show that it fails outside the guard.
double unguarded(double a, double t) {
    const double y = 1.0 / t;
    const double l = std::fma(-t, y, 1.0) * y;
    const double q0 = std::fma(a, y, a * l);
    return std::fma(std::fma(-q0, t, a), y, q0);
}

// Divisors outside 2^-400 <= |t| <= 2^400 (zero, subnormal, tiny, huge,
// infinite, NaN), and its edges, each in a lane of a group of ordinary
// ones: the guard sends the lane's vector to the division, every lane keeps
// the division's bits.  Without the guard the construction gives NaN for
// some of them (zero, subnormal and the least normal divisors, where 1/t or
// the quotient overflows, and infinite ones) where the division gives an
// infinity or zero.
TEST(RayQuotients, GuardDividesOutsideItsRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> edge = {0.0, -0.0, std::numeric_limits<double>::denorm_min(),
                                      1e-310, DBL_MIN, 0x1p-401, 0x1p-400, 0x1.0000000000001p-400,
                                      0x1.fffffffffffffp399, 0x1p400, 0x1p401, 1e300, 0x1.8p1020,
                                      DBL_MAX, inf, -inf, std::nan(""), -25.5, -0x1p500};
    int broken = 0;
    for (double t : edge)
        for (std::int32_t j : {0, 1, kEntries - 1}) {
            const double a = 2.0 * static_cast<double>(2 * j + 1);
            broken += same_bits_or_nan(unguarded(a, t), a / t) ? 0 : 1;
        }
    EXPECT_GT(broken, 0) << "every divisor outside the guard would pass unguarded";
    for (const auto *k : sets_with(lanes::Quotient::fused)) {
        for (double t : edge) {
            std::vector<double> group(k->width);
            for (std::size_t l = 0; l < k->width; ++l) group[l] = 40.0 + 7.25 * static_cast<double>(l);
            for (std::size_t lane : {std::size_t{0}, k->width - 1}) {
                std::vector<double> d = group;
                d[lane] = t;
                expect_division(*k, d);
            }
        }
    }
}

}  // namespace
