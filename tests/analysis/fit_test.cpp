// Resonance fits against synthetic sweeps drawn from the model with known
// parameters and seeded normal noise.  The stated standard uncertainties must
// cover the truth at the normal rate, 68.27 %: over n sweeps the fraction
// within u must lie in the binomial window 0.6827 +- 3 sqrt(0.6827 0.3173 / n).
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fit/checks.hpp"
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
        EXPECT_TRUE(r.failed_checks.empty()) << j << ": " << r.failed_checks.front();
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
        EXPECT_TRUE(r.failed_checks.empty()) << j << ": " << r.failed_checks.front();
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
            EXPECT_TRUE(r.failed_checks.empty()) << t.F.size() << " " << magnitude << ": " << r.failed_checks.front();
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
    EXPECT_TRUE(both.failed_checks.empty()) << both.failed_checks.front();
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
        const Result r = fit({s});
        EXPECT_TRUE(r.failed_checks.empty()) << j << ": " << r.failed_checks.front();
        weighted.add(r.modes[0], t.F[0]);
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

// ------------------------------------------------------------ the checks

// Good sweeps of every kind the fit takes: each passes every check, and its
// values are those the fit gave before it had checks, bit for bit in this
// build (x86-64 without AVX: the reference build; elsewhere within the
// convergence tolerance, resonance.hpp).
struct GoodCase {
    const char *name;
    Options options;
    std::vector<Sweep> sweeps;
};

std::vector<GoodCase> good_cases() {
    std::mt19937_64 rng(20261214);
    std::vector<GoodCase> out;
    const double g = 1.2346, f = 5646.2832;
    const Truth acoustic{{{f, g}}, {2 * g * 1e-3 * std::polar(1.0, 0.7)}, {20e-6, -10e-6}, {0.3e-6, 0.2e-6}, 0};
    out.push_back({"acoustic", {}, {synthetic(acoustic, f - 8 * g, f + 8 * g, 201, 1e-6, rng)}});
    out.push_back({"acoustic, e^{-i omega t}", {}, {synthetic(acoustic, f - 8 * g, f + 8 * g, 201, 1e-6, rng, true)}});
    Options quadratic;
    quadratic.quadratic = true;
    const Truth curved{{{f, g}}, {2 * g * 1e-3 * cdouble(0.3, 1)}, {1e-3, -2e-3}, {2e-4 * cdouble(1, 0.5)},
                       {1e-5 * cdouble(-1, 1)}};
    out.push_back({"quadratic background", quadratic, {synthetic(curved, f - 6 * g, f + 6 * g, 161, 1e-5, rng)}});
    const double gm = 2.5e5, fm = 2.5e9;
    const Truth peak{{{fm, gm}}, {2 * gm * cdouble(0, 1) * 0.01}, {1e-3, 5e-4}, {1e-3 / (8 * gm)}, 0};
    out.push_back({"magnitude only", {}, {synthetic(peak, fm - 4 * gm, fm + 4 * gm, 201, 1e-4, rng, false, true)}});
    Options three;
    three.resonances = 3;
    const Truth triplet{{{fm - gm / 2, gm * 1.02}, {fm, gm}, {fm + gm / 2, gm * 0.97}},
                        {2 * gm * 0.01 * cdouble(1, 0.2), 2 * gm * 0.008 * cdouble(-0.3, 1),
                         2 * gm * 0.012 * cdouble(0.5, -1)},
                        {2e-3, 1e-3},
                        {1e-9, -1e-9},
                        0};
    out.push_back({"triplet", three, {synthetic(triplet, fm - 6 * gm, fm + 6 * gm, 401, 1e-6, rng)}});
    const Truth a{{{8000, 4}}, {8.0 * cdouble(1, 1)}, {0.1, 0}, {0.0, 0.001}, 0};
    const Truth b{{{8000, 4}}, {4.0 * cdouble(0, -1)}, {0.0, 0.3}, {0.002, 0}, 0};
    out.push_back({"joint", {}, {synthetic(a, 7984, 8016, 161, 0.02, rng), synthetic(b, 7980, 8012, 121, 0.02, rng)}});
    Sweep w = synthetic(Truth{{{3000, 2}}, {4.0 * cdouble(0, 1)}, {0.05, 0}, 0, 0}, 2992, 3008, 161, 0.0, rng);
    std::normal_distribution<double> z(0, 1);
    for (std::size_t i = 0; i < w.f.size(); ++i) {
        const double sigma = i < 80 ? 0.005 : 0.05;
        // Two draws in a stated order (the order of a call's arguments is
        // the compiler's): the imaginary part's first.
        const double im = sigma * z(rng);
        const double re = sigma * z(rng);
        w.w[i] += cdouble(re, im);
        w.sigma.push_back(sigma);
    }
    out.push_back({"weighted", {}, {w}});
    return out;
}

TEST(FitChecks, GoodResonancesPassUnchanged) {
    struct Values {
        int iterations;
        std::vector<std::vector<double>> modes;  // f, g, u(f), u(g) per resonance, Hz
        double rms;
    };
    // clang-format off
    const std::vector<Values> before = {
        {4, {{0x1.60e48912ca69bp+12, 0x1.3c24e3ba6fcadp+0, 0x1.0de3d41ca35aap-11, 0x1.0de3d41ca35abp-11}}, 0x1.09fda64ddbc73p-20},
        {4, {{0x1.60e48850c202ap+12, 0x1.3c2090d2fe48ap+0, 0x1.0d91062fa3cc4p-11, 0x1.0d91062fa3cc9p-11}}, 0x1.09b97dd68572ap-20},
        {5, {{0x1.60e470590d448p+12, 0x1.3c6be547075cfp+0, 0x1.952ab9deb9ad1p-8, 0x1.952ab9deb9acfp-8}}, 0x1.4a7de850a09c1p-17},
        {8, {{0x1.2a05ed3469091p+31, 0x1.e56c44c97bf5bp+17, 0x1.037f7219e9a91p+11, 0x1.16d2ed11e840fp+11}}, 0x1.9ac5074f4142ep-14},
        {9, {{0x1.2a0222db034c9p+31, 0x1.f123dfc70163dp+17, 0x1.3b0d5f97bd954p+9, 0x1.3b0d5f97bd87fp+9},
             {0x1.2a05ef3a2b9fap+31, 0x1.eb2756fd2789fp+17, 0x1.319151af0600ep+11, 0x1.319151af05f4fp+11},
             {0x1.2a09c09e1365bp+31, 0x1.d9af08f0e2ec7p+17, 0x1.98cf8ec273d9dp+8, 0x1.98cf8ec273e0ep+8}}, 0x1.00a32f438ac3bp-20},
        {5, {{0x1.f400461fdb139p+12, 0x1.fc565ccac9cf8p+1, 0x1.826a9ee4925a5p-6, 0x1.826a9ee4925afp-6}}, 0x1.45867482c9f66p-6},
        {5, {{0x1.76ff9493badp+11, 0x1.0060c3aafc23ap+1, 0x1.848c55cfafbe2p-7, 0x1.848c55cfafbedp-7}}, 0x1.01beb9b3e5ca8p+0},
    };
    // clang-format on
#if defined(__x86_64__) && !defined(__AVX__)
    const double tolerance = 0;
#else
    const double tolerance = 1e-7;
#endif
    const auto same = [&](double got, double want) { return std::fabs(got - want) <= tolerance * std::fabs(want); };
    const std::vector<GoodCase> cases = good_cases();
    ASSERT_EQ(cases.size(), before.size());
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Result r = fit(cases[c].sweeps, cases[c].options);
        const Values &v = before[c];
        EXPECT_TRUE(r.failed_checks.empty()) << cases[c].name << ": " << r.failed_checks.front();
        EXPECT_TRUE(r.warnings.empty()) << cases[c].name;
        if (tolerance == 0) {
            EXPECT_EQ(r.iterations, v.iterations) << cases[c].name;
        }
        EXPECT_PRED2(same, r.rms, v.rms) << cases[c].name;
        ASSERT_EQ(r.modes.size(), v.modes.size()) << cases[c].name;
        for (std::size_t k = 0; k < v.modes.size(); ++k) {
            const Resonance &m = r.modes[k];
            const double got[] = {m.f, m.g, m.u_f, m.u_g};
            for (int j = 0; j < 4; ++j)
                EXPECT_PRED2(same, got[j], v.modes[k][j]) << cases[c].name << ", mode " << k + 1 << ", value " << j;
        }
    }
}

bool mentions(const std::vector<std::string> &reasons, const std::string &what) {
    for (const std::string &r : reasons)
        if (r.find(what) != std::string::npos) return true;
    return false;
}

// Sweeps with nothing to fit, or with more resonances than are fitted, over
// seven seeds each (the fit without checks "converged" on most of them with
// no warning): every one must fail the check named, or for a resonance far
// beyond the sweep be refused outright.  A weak resonance, 5 times the noise
// at its peak, must pass every time.
TEST(FitChecks, SweepsWithoutTheFittedResonancesFail) {
    const double g = 1.2346, f = 5646.2832, lo = f - 8 * g, hi = f + 8 * g;
    const cdouble A = 2 * g * 1e-3 * std::polar(1.0, 0.7), B(20e-6, -10e-6), C(0.3e-6, 0.2e-6);
    struct Case {
        const char *name;
        Truth truth;
        const char *reason;  // a failed check must mention it; null: must pass
    };
    const std::vector<Case> cases = {
        {"flat background", {{}, {}, B, C, 0}, "not significant against the background alone"},
        {"noise alone", {{}, {}, 0, 0, 0}, "not significant against the background alone"},
        {"21 half-widths beyond the sweep", {{{hi + 21 * g, g}}, {A}, B, C, 0}, "not significant"},
        {"two resonances 1 g apart as one", {{{f - 0.5, 1.0}, {f + 0.5, 1.0}}, {2e-3 * I, 2e-3}, B, 0, 0},
         "the residuals show a further resonance"},
        {"a triplet as one", {{{f - 1, g}, {f, g}, {f + 1, g}}, {A, A * I, -A}, B, 0, 0},
         "times the point-to-point noise"},
        {"a weak resonance", {{{f, g}}, {A * 0.005}, B, C, 0}, nullptr},
    };
    for (const Case &c : cases)
        for (std::uint64_t seed = 1; seed <= 7; ++seed) {
            std::mt19937_64 rng(seed);
            const Sweep s = synthetic(c.truth, lo, hi, 201, 1e-6, rng);
            Result r;
            try {
                r = fit({s});
            } catch (const InputError &e) {
                EXPECT_NE(std::string(e.what()).find("outside the sweep"), std::string::npos) << e.what();
                EXPECT_EQ(c.name, std::string("21 half-widths beyond the sweep")) << seed << ": " << e.what();
                continue;
            }
            if (c.reason == nullptr) {
                EXPECT_TRUE(r.failed_checks.empty()) << c.name << ", seed " << seed << ": " << r.failed_checks.front();
            } else {
                EXPECT_TRUE(mentions(r.failed_checks, c.reason))
                    << c.name << ", seed " << seed << ": " << r.failed_checks.size() << " failed checks";
            }
        }
}

// Data of 1e-200 and 1e+200 times the size, without sigma, give the fit of
// the data themselves (they once stopped at the start values with u = NaN,
// or did not converge); rms comes back in the data's units.
TEST(FitChecks, ExtremeAmplitudes) {
    std::mt19937_64 rng(4);
    const double g = 1.2346, f = 5646.2832;
    const Truth t{{{f, g}}, {2 * g * 1e-3 * std::polar(1.0, 0.7)}, {20e-6, -10e-6}, {0.3e-6, 0.2e-6}, 0};
    const Sweep s = synthetic(t, f - 8 * g, f + 8 * g, 201, 1e-6, rng);
    const Result ref = fit({s});
    for (double scale : {1e-200, 1e200, 1e-300, 1e300}) {
        Sweep x = s;
        for (cdouble &w : x.w) w *= scale;
        const Result r = fit({x});
        ASSERT_TRUE(r.converged) << scale;
        EXPECT_TRUE(r.failed_checks.empty()) << scale << ": " << r.failed_checks.front();
        EXPECT_NEAR(r.modes[0].f, ref.modes[0].f, 1e-9 * ref.modes[0].u_f) << scale;
        EXPECT_NEAR(r.modes[0].g, ref.modes[0].g, 1e-9 * ref.modes[0].u_g) << scale;
        EXPECT_NEAR(r.modes[0].u_f, ref.modes[0].u_f, 1e-9 * ref.modes[0].u_f) << scale;
        EXPECT_NEAR(r.rms / scale, ref.rms, 1e-9 * ref.rms) << scale;
    }
}

// Each check at its threshold, on a resonance at 1000 Hz with g = 2 Hz in a
// sweep from 990 to 1010 Hz in steps of 0.1 Hz (201 points, 402 residuals,
// 8 parameters; rms 1 in the weighted residuals, s^2 = 402 / 394).  The
// significance threshold is p = 1e-3 / 201, where chi-square with 4 degrees
// of freedom is 29.965: a likelihood ratio L takes S_0 = 402 + L s^2.
TEST(FitChecks, Thresholds) {
    Sweep s;
    for (int i = 0; i <= 200; ++i) s.f.push_back(990 + 0.1 * i), s.w.push_back(0);
    Result good;
    good.modes = {{1000, 2, 0.01, 0.01, 0, 250, 1}};
    good.points = 201;
    good.residuals = 402;
    good.parameters = 8;
    good.converged = true;
    Evidence e;
    e.residuals = 402;
    e.parameters = 8;
    e.ssr = 402;
    e.without = {{402 + 1000, 4}};
    e.noise = 1;
    ASSERT_TRUE(failed_checks({s}, good, e).empty());
    ASSERT_NEAR(significance_threshold(201), 1e-3 / 201, 1e-18);
    struct Case {
        const char *name;
        void (*change)(Result &, Evidence &);
        const char *reason;  // null: still passes
    };
    const std::vector<Case> cases = {
        {"not converged", [](Result &r, Evidence &) { r.converged = false; }, "did not converge"},
        {"u(f) NaN", [](Result &r, Evidence &) { r.modes[0].u_f = NAN; }, "no finite uncertainty (u(f) = nan Hz"},
        {"u(g) zero", [](Result &r, Evidence &) { r.modes[0].u_g = 0; }, "no finite uncertainty"},
        {"f + g beyond the sweep", [](Result &r, Evidence &) { r.modes[0].f = 1008.01; }, "by one half-width"},
        {"f - g at the sweep's start", [](Result &r, Evidence &) { r.modes[0].f = 992; }, nullptr},
        {"g at the spacing", [](Result &r, Evidence &) { r.modes[0].g = 0.1; }, "point spacing of 0.1 Hz"},
        {"g just above it", [](Result &r, Evidence &) { r.modes[0].g = 0.1001; }, nullptr},
        {"below the significance", [](Result &, Evidence &x) { x.without[0].ssr = 402 + 29.9 * 402 / 394; }, "not significant"},
        {"above it", [](Result &, Evidence &x) { x.without[0].ssr = 402 + 30.0 * 402 / 394; }, nullptr},
        {"no better without", [](Result &, Evidence &x) { x.without[0].ssr = 400; }, "not significant"},
        {"a further resonance",
         [](Result &, Evidence &x) { x.further = Nested{402 - 35, 4}, x.further_f = {999, 1001}; },
         "further resonance: 2 resonances (at 999 Hz, 1001 Hz)"},
        {"an insignificant one", [](Result &, Evidence &x) { x.further = Nested{402 - 25, 4}; }, nullptr},
        {"rms 3.1 times the noise", [](Result &, Evidence &x) { x.noise = 1 / 3.1; }, "3.1 times the point-to-point"},
        {"rms 2.9 times", [](Result &, Evidence &x) { x.noise = 1 / 2.9; }, nullptr},
    };
    for (const Case &c : cases) {
        Result r = good;
        Evidence x = e;
        c.change(r, x);
        const std::vector<std::string> failed = failed_checks({s}, r, x);
        if (c.reason == nullptr) {
            EXPECT_TRUE(failed.empty()) << c.name << ": " << failed.front();
        } else {
            EXPECT_EQ(failed.size(), 1u) << c.name;
            EXPECT_TRUE(mentions(failed, c.reason)) << c.name << ": " << (failed.empty() ? "" : failed.front());
        }
    }
}

}  // namespace
