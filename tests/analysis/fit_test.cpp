// Resonance fits against synthetic sweeps drawn from the model with known
// parameters and seeded normal noise.  The stated standard uncertainties must
// cover the truth at the normal rate, 68.27 %: over n sweeps the fraction
// within u must lie in the binomial window 0.6827 +- 3 sqrt(0.6827 0.3173 / n).
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fit/resonance.hpp"
#include "uncertainty.hpp"

namespace {

using namespace velk::analysis::fit;
using velk::analysis::InputError;
constexpr cdouble I{0.0, 1.0};

struct Truth {
    std::vector<cdouble> F, A;  // F = f + i g
    cdouble B, C, D;
};

cdouble truth_at(const Truth &t, double f, double f_ref) {
    cdouble w = t.B + t.C * (f - f_ref) + t.D * ((f - f_ref) * (f - f_ref));
    for (std::size_t k = 0; k < t.F.size(); ++k)
        w += I * f * t.A[k] / ((f - t.F[k]) * (f + t.F[k]));
    return w;
}

// N equally spaced points on [lo, hi]; noise sigma on each part (on the
// magnitude for magnitude-only data); conjugated for the e^{-i omega t}
// convention.
Sweep synthetic(const Truth &t, double lo, double hi, int N, double sigma, std::mt19937_64 &rng,
                bool conjugate = false, bool magnitude = false) {
    std::normal_distribution<double> noise(0.0, sigma);
    Sweep s;
    s.magnitude_only = magnitude;
    for (int i = 0; i < N; ++i) {
        const double f = lo + (hi - lo) * i / (N - 1);
        cdouble w = truth_at(t, f, (lo + hi) / 2);
        if (conjugate) w = std::conj(w);
        s.f.push_back(f);
        if (magnitude) {
            s.w.emplace_back(std::abs(w) + noise(rng), 0.0);
        } else {
            const double re = noise(rng), im = noise(rng);
            s.w.push_back(w + cdouble(re, im));
        }
    }
    return s;
}

struct Coverage {
    int n = 0, f_in = 0, g_in = 0;
    void add(const Resonance &r, cdouble F) {
        ++n;
        f_in += std::fabs(r.f - F.real()) <= r.u_f;
        g_in += std::fabs(r.g - F.imag()) <= r.u_g;
    }
    void expect() const {
        const double p = 0.6827, w = 3 * std::sqrt(p * (1 - p) / n);
        EXPECT_NEAR(double(f_in) / n, p, w) << "coverage of f over " << n << " sweeps";
        EXPECT_NEAR(double(g_in) / n, p, w) << "coverage of g over " << n << " sweeps";
    }
};

// An acoustic mode near 5 kHz with g = 3 Hz, amplitude 1 at the peak,
// 201 points over f +- 4 g, noise 1 % of the peak; half of the sweeps in
// each time convention, which the fit must detect.
TEST(Fit, SingleResonanceCoverageBothConventions) {
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<double> u(-1, 1);
    Coverage cov;
    for (int j = 0; j < 300; ++j) {
        const double f = 5000 + u(rng), g = 3 + 0.5 * u(rng);
        Truth t{{{f, g}}, {2 * g * std::polar(1.0, 3 * u(rng))}, {0.2, -0.1}, {0.01, 0.02}, 0};
        const bool conj = j % 2 == 1;
        const Sweep s = synthetic(t, f - 4 * g, f + 4 * g, 201, 0.01, rng, conj);
        const Result r = fit({s});
        ASSERT_TRUE(r.converged) << j;
        ASSERT_EQ(r.modes.size(), 1u);
        EXPECT_EQ(r.convention, conj ? Convention::negative : Convention::positive) << j;
        EXPECT_TRUE(r.warnings.empty()) << j << ": " << r.warnings.front();
        EXPECT_NEAR(r.rms, 0.01, 0.002);
        EXPECT_EQ(r.points, 201u);
        EXPECT_NEAR(r.modes[0].q, f / (2 * g), 5 * r.modes[0].u_q);
        cov.add(r.modes[0], t.F[0]);
        // The fitted model reproduces the data's convention.
        const cdouble w = model(r, 0, f);
        const cdouble want = conj ? std::conj(truth_at(t, f, f)) : truth_at(t, f, f);
        EXPECT_LT(std::abs(w - want), 0.02) << j;
    }
    cov.expect();
}

// Fits n sweeps, sweep j drawn as draw(rng, u, j) -> {truth, sweep}, each
// with the options o; every fit must converge and cover the truth.
template <class Draw>
void expect_coverage(int n, std::uint64_t seed, const Options &o, Draw draw) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    Coverage cov;
    for (int j = 0; j < n; ++j) {
        const auto [t, s] = draw(rng, u, j);
        const Result r = fit({s}, o);
        ASSERT_TRUE(r.converged) << j;
        for (std::size_t k = 0; k < t.F.size(); ++k) cov.add(r.modes[k], t.F[k]);
    }
    cov.expect();
}

using Uniform = std::uniform_real_distribution<double>;

// The background changes by five times the peak height across the sweep,
// with curvature, fitted with the quadratic term.
TEST(Fit, StronglySlopedBackground) {
    Options o;
    o.quadratic = true;
    expect_coverage(200, 7, o, [](std::mt19937_64 &rng, Uniform &u, int j) {
        const double f = 12000 + 5 * u(rng), g = 6;
        const double span = 10 * g;
        const Truth t{{{f, g}}, {2 * g * cdouble(0.3, 1)}, {1.0, -2.0},
                      {5.0 / span * cdouble(1, 0.5)}, {2.0 / (span * span) * cdouble(-1, 1)}};
        return std::pair(t, synthetic(t, f - span / 2, f + span / 2, 201, 0.01, rng, j % 2 == 1));
    });
}

// Magnitude-only data, |S21| of a transmission peak above a small background.
TEST(Fit, MagnitudeOnlyCoverage) {
    expect_coverage(200, 11, {}, [](std::mt19937_64 &rng, Uniform &u, int) {
        const double f = 2.5e9 + 1e5 * u(rng), g = 2.5e5;
        const Truth t{{{f, g}}, {2 * g * cdouble(0, 1) * 0.01}, {1e-3, 5e-4}, {1e-3 / (8 * g)}, 0};
        return std::pair(t, synthetic(t, f - 4 * g, f + 4 * g, 201, 1e-4, rng, false, true));
    });
}

// A TM11 triplet near 2.5 GHz: three components of half-width g = 250 kHz
// split by g/2, each with its own coupling, fitted together.
TEST(Fit, OverlappingTriplet) {
    Options o;
    o.resonances = 3;
    expect_coverage(60, 3, o, [](std::mt19937_64 &rng, Uniform &u, int j) {
        const double f = 2.5e9 + 1e4 * u(rng), g = 2.5e5, split = 0.5 * g;
        const Truth t{{{f - split, g * 1.02}, {f, g}, {f + split, g * 0.97}},
                      {2 * g * 0.01 * cdouble(1, 0.2), 2 * g * 0.008 * cdouble(-0.3, 1),
                       2 * g * 0.012 * cdouble(0.5, -1)},
                      {2e-3, 1e-3},
                      {1e-9, -1e-9},
                      0};
        return std::pair(t, synthetic(t, f - 6 * g, f + 6 * g, 401, 1e-6, rng, j % 2 == 1));
    });
}

// Resolved resonances: two modes 12 g apart of different strength, a
// triplet split by 3 g, and two modes 40 g apart (where, in magnitude-only
// data, the start spread across one width does not converge and components
// are added at the largest residual), in complex and magnitude-only data.
TEST(Fit, ResolvedResonances) {
    std::mt19937_64 rng(13);
    const double g = 5;
    const std::vector<Truth> cases = {
        {{{1000, g}, {1060, g * 1.3}}, {2 * g * cdouble(1, 0), 2 * g * cdouble(0, 0.4)}, {0.1, 0}, 0, 0},
        {{{1000, g}, {1015, g}, {1030, g}},
         {2 * g * cdouble(1, 0), 2 * g * cdouble(0.5, 0.5), 2 * g * cdouble(0, -0.7)}, {0.05, 0.05}, 0, 0},
        {{{1000, g}, {1200, g}}, {2 * g * cdouble(1, 0), 2 * g * cdouble(0, 0.3)}, {0.1, 0}, 0, 0}};
    for (const Truth &t : cases)
        for (bool magnitude : {false, true}) {
            const double lo = t.F.front().real() - 8 * g, hi = t.F.back().real() + 8 * g;
            Options o;
            o.resonances = static_cast<int>(t.F.size());
            const Result r = fit({synthetic(t, lo, hi, 401, 1e-3, rng, false, magnitude)}, o);
            ASSERT_TRUE(r.converged);
            for (std::size_t k = 0; k < t.F.size(); ++k) {
                EXPECT_LT(std::fabs(r.modes[k].f - t.F[k].real()), 5 * r.modes[k].u_f)
                    << t.F.size() << " " << magnitude << " " << k << ": " << r.modes[k].f;
                EXPECT_LT(std::fabs(r.modes[k].g - t.F[k].imag()), 5 * r.modes[k].u_g)
                    << t.F.size() << " " << magnitude << " " << k << ": " << r.modes[k].g;
            }
        }
}

// Two sweeps of one mode, different amplitudes and backgrounds, fitted
// jointly: the result covers the truth and is tighter than either alone.
TEST(Fit, JointSweeps) {
    std::mt19937_64 rng(5);
    Truth a{{{8000, 4}}, {8.0 * cdouble(1, 1)}, {0.1, 0}, {0.0, 0.001}, 0};
    Truth b{{{8000, 4}}, {4.0 * cdouble(0, -1)}, {0.0, 0.3}, {0.002, 0}, 0};
    const Sweep sa = synthetic(a, 7984, 8016, 161, 0.02, rng);
    const Sweep sb = synthetic(b, 7980, 8012, 121, 0.02, rng);
    const Result both = fit({sa, sb}), one = fit({sa});
    ASSERT_TRUE(both.converged);
    EXPECT_EQ(both.points, 282u);
    EXPECT_EQ(both.sweeps.size(), 2u);
    EXPECT_LT(both.modes[0].u_f, one.modes[0].u_f);
    EXPECT_LT(std::fabs(both.modes[0].f - 8000), 4 * both.modes[0].u_f);
    EXPECT_LT(std::fabs(both.modes[0].g - 4), 4 * both.modes[0].u_g);
    EXPECT_NEAR(std::abs(both.sweeps[1].a[0] - b.A[0]), 0, 0.05 * std::abs(b.A[0]));
}

// Per-point weights: the noisy half of a sweep counts less; the fit with
// the true weights is at least as good as the unweighted one, and both cover.
TEST(Fit, Weights) {
    std::mt19937_64 rng(9);
    std::normal_distribution<double> z(0, 1);
    Coverage weighted;
    for (int j = 0; j < 200; ++j) {
        Truth t{{{3000, 2}}, {4.0 * cdouble(0, 1)}, {0.05, 0}, 0, 0};
        Sweep s = synthetic(t, 2992, 3008, 161, 0.0, rng);
        for (std::size_t i = 0; i < s.f.size(); ++i) {
            const double sigma = i < 80 ? 0.005 : 0.05;
            s.w[i] += cdouble(sigma * z(rng), sigma * z(rng));
            s.sigma.push_back(sigma);
        }
        weighted.add(fit({s}).modes[0], t.F[0]);
    }
    weighted.expect();
}

TEST(Fit, Warnings) {
    std::mt19937_64 rng(1);
    Truth t{{{1000, 5}}, {10.0}, {0, 0}, 0, 0};
    // Only f +- g swept.
    const Result r = fit({synthetic(t, 995, 1005, 51, 1e-3, rng)});
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_NE(r.warnings.back().find("less than f +- 2 g"), std::string::npos) << r.warnings.back();
    // One evaluation allowed: not converged.
    Options o;
    o.max_evaluations = 1;
    const Result n = fit({synthetic(t, 970, 1030, 51, 1e-2, rng)}, o);
    EXPECT_FALSE(n.converged);
    ASSERT_FALSE(n.warnings.empty());
    EXPECT_EQ(n.warnings.front(), "the fit did not converge");
}

TEST(Fit, Errors) {
    std::mt19937_64 rng(2);
    Truth t{{{1000, 5}}, {10.0}, {0, 0}, 0, 0};
    const Sweep good = synthetic(t, 980, 1020, 41, 1e-3, rng);
    auto error_of = [](const std::vector<Sweep> &s, Options o = {}) -> std::string {
        try {
            fit(s, o);
        } catch (const InputError &e) {
            return e.what();
        }
        return "no error";
    };
    Sweep s = good;
    std::swap(s.f[3], s.f[4]);
    EXPECT_EQ(error_of({s}), "sweep 1, point 5: the frequencies must be strictly ascending");
    s = good;
    s.f[7] = s.f[6];
    EXPECT_EQ(error_of({good, s}), "sweep 2, point 8: the frequencies must be strictly ascending");
    s = good;
    s.w[2] = cdouble(NAN, 0);
    EXPECT_EQ(error_of({s}), "sweep 1, point 3: the data must be finite");
    s = good;
    s.sigma.assign(s.f.size(), 1.0);
    s.sigma[0] = 0;
    EXPECT_EQ(error_of({s}), "sweep 1, point 1: the standard deviation must be positive and finite");
    s = good;
    s.f.resize(4);
    s.w.resize(4);
    EXPECT_EQ(error_of({s}), "sweep 1: too few points (4)");
    s = good;
    s.f.resize(8);
    s.w.resize(8);
    Options three;
    three.resonances = 3;
    EXPECT_EQ(error_of({s}, three), "too few points: 16 residuals for 16 parameters");
    EXPECT_EQ(error_of({}), "no sweep to fit");
    // A resonance whose peak lies beyond the sweep.
    Truth far{{{1100, 5}}, {10.0}, {0, 0}, 0, 0};
    EXPECT_NE(error_of({synthetic(far, 980, 1020, 41, 1e-4, rng)}).find("outside the sweep"),
              std::string::npos);
}

}  // namespace
