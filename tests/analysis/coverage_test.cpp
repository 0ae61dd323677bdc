// The reduction's stated uncertainty of T covers the truth at the stated
// rate.  Synthetic measurements from the model that the reduction inverts,
// with known truth and seeded errors, are reduced as a laboratory would; over
// many datasets per scenario:
//  - the fraction of |T - T_true| <= u(T) lies in the binomial window around
//    68.27 %, and the fraction within U = k u in the window around 95 %
//    (three standard deviations of the binomial count wide);
//  - the standard deviation of (T - T_true)/u(T) lies between 0.85 and 1.15.
// Scenarios: (a) acoustic scatter only; (b) per-point pressure errors only;
// (c) a thermal conductivity with one common relative error (shared);
// (d) all of them; (e) three points for two isotherm terms, and for three;
// (f) the ducts as built (unflanged ends, steps, entrances), whose true terms
// differ from the formulas by one relative error per formula, drawn with the
// formula's stated uncertainty for each dataset and common to both ducts,
// every point and mode, with a small acoustic scatter; (g) each mode's
// frequency noise stated as its uncertainty, as a sweep fit states it;
// (h) that, and an unstated error of each mode five times larger.
//
// The truth: argon at 273.16 K (M = 39.948 g/mol, gamma0 = 5/3, exact SI R),
// c^2 = A0 (1 + beta_a n + gamma_a n^2) with n = p/(R T), beta_a = 5 cm3/mol,
// gamma_a = 2000 cm6/mol2 (0 where the isotherm has two terms); the
// resonator, ducts and microphone of the built-in reduction example with its
// radius given, radial modes (0,2) to (0,8).  Every mode's frequency is the
// budget's prediction at the true state.  With the statistical part
// estimated from nu degrees of freedom, (T - T_true)/u follows Student's t,
// whose standard deviation sqrt(nu/(nu - 2)) is 1.06 for the 18 of three
// points.
//
// VELK_COVERAGE_DATASETS sets the datasets per scenario (scripts/coverage
// runs the full count); the suite runs fewer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "constants.hpp"
#include "document.hpp"
#include "reduce.hpp"

namespace {

using namespace velk::analysis;

constexpr double t_true = 273.16, molar_mass = 0.039948, gamma0 = 5.0 / 3.0;
constexpr double kappa_true = 0.01641, eta_true = 2.097e-5;

struct Scenario {
    const char *name;
    std::vector<double> pressures_kPa;
    std::vector<int> terms;
    double acoustic_ppm;   // standard deviation of each mode's frequency
    double pressure_rel;   // of each point's pressure, independent
    double kappa_rel;      // of the thermal conductivity, common to all points
    bool duct_formulas = false;  // the ducts as built, their true terms off the formulas
    double stated_ppm = 0;       // each mode's frequency noise, stated as its uncertainty
    double unmodelled_ppm = 0;   // each mode's error at each point that nothing states
};

class Generator {
public:
    explicit Generator(std::uint64_t seed) : engine_(seed) {}

    double normal() {
        std::normal_distribution<double> d;  // the draws need not repeat across platforms
        return d(engine_);
    }

    // One dataset of the scenario, as the reduction's input.
    ReduceInput dataset(const Scenario &s, const ReduceInput &base) {
        ReduceInput in;
        in.gas_name = "argon";
        in.molar_mass = molar_mass;
        in.h = 0.9;
        in.gamma0 = gamma0;
        in.res = base.res;
        in.res.a = 50.0012;
        in.ducts = base.ducts;
        in.mics = base.mics;
        std::vector<Duct> truth = in.ducts;
        if (s.duct_formulas) {
            for (Duct &d : in.ducts) {
                d.end = DuctEnd::unflanged;
                d.steps = d.entrance = true;
            }
            truth = in.ducts;
            // One error per formula, the same in every duct that uses it.
            for (const DuctFormula &f : duct_formulas(in.ducts.front())) {
                const double e = f.u * normal();
                for (Duct &d : truth) d.*f.error = e;
            }
        }
        in.terms = s.terms;
        const double r = exact_gas_constant;
        const double a0 = gamma0 * r * t_true / molar_mass;
        const double beta_a = 5.0e-6, gamma_a = s.terms.size() > 2 ? 2.0e-9 : 0.0;
        const double kappa_error = s.kappa_rel * normal();
        for (std::size_t k = 0; k < s.pressures_kPa.size(); ++k) {
            const double p = s.pressures_kPa[k];
            const double nd = 1000.0 * p / (r * t_true);
            const double c = std::sqrt(a0 * (1.0 + beta_a * nd + gamma_a * nd * nd));
            const double rho = molar_mass * nd / (1.0 - 21.5e-6 * nd);
            const double cp = 2.5 * r / molar_mass + 1.35 * (p / 100.0);
            const double cv = 1.5 * r / molar_mass + 0.19 * (p / 100.0);
            const Gas g{"argon", t_true, p,          rho,     c, cp / cv,
                        eta_true, kappa_true, cp, cv, molar_mass, in.h};
            const Wall w = wall_properties(g, in.res);
            StatePoint sp{t_true, p, rho, cp / cv, eta_true, kappa_true, cp, cv, {}};
            const std::string path = at("state_points", k);
            for (std::int32_t n = 2; n <= 8; ++n) {
                const ModeBudget b = mode_budget(g, in.res, truth, in.mics, w, {}, n);
                double f = b.f_pred * (1.0 + 1e-6 * s.acoustic_ppm * normal());
                if (s.unmodelled_ppm > 0) f *= 1.0 + 1e-6 * s.unmodelled_ppm * normal();
                if (s.stated_ppm > 0) {
                    f *= 1.0 + 1e-6 * s.stated_ppm * normal();
                    in.u[at(path + ".modes", sp.modes.size()) + ".frequency_Hz"] = 1e-6 * s.stated_ppm * f;
                }
                sp.modes.push_back({n, f, b.g_pred});
            }
            if (s.pressure_rel > 0) {
                sp.p = p * (1.0 + s.pressure_rel * normal());
                in.u[path + ".pressure_kPa"] = s.pressure_rel * sp.p;
            }
            if (s.kappa_rel > 0) {
                sp.kappa = kappa_true * (1.0 + kappa_error);
                in.u[path + ".thermal_conductivity_W_m_K"] = s.kappa_rel * sp.kappa;
                in.u.shared[path + ".thermal_conductivity_W_m_K"] =
                    "state_points[*].thermal_conductivity_W_m_K";
            }
            in.points.push_back(sp);
        }
        return in;
    }

private:
    std::mt19937_64 engine_;
};

struct Coverage {
    int datasets = 0, within_u = 0, within_expanded = 0;
    int failed_tests = 0;  // the modes' scatter against their stated uncertainties
    double sum_z2 = 0;
    std::vector<std::string> fallbacks;
};

Coverage run(const Scenario &s, int datasets, std::uint64_t seed) {
    std::ifstream f(VELK_REDUCE_EXAMPLE);
    const ReduceInput base = read_reduce_input(nlohmann::json::parse(f));
    Generator gen(seed);
    Coverage c;
    for (int d = 0; d < datasets; ++d) {
        const ReduceInput in = gen.dataset(s, base);
        const Reduction r = reduce(in);
        const Uncertain t = propagate(in, r).back();
        const double z = (r.t - t_true) / t.u();
        ++c.datasets;
        c.within_u += std::fabs(z) <= 1.0;
        c.within_expanded += std::fabs(r.t - t_true) <= t.expanded();
        c.sum_z2 += z * z;
        c.failed_tests += r.modes_test.failed();
        if (!r.warnings.empty()) c.fallbacks = r.warnings;
    }
    return c;
}

int datasets_per_scenario() {
    const char *v = std::getenv("VELK_COVERAGE_DATASETS");
    return v ? std::max(20, std::atoi(v)) : 200;
}

// |fraction - p| within three standard deviations of the binomial count.
void expect_rate(int hits, int n, double p, const char *what, const char *scenario) {
    const double window = 3.0 * std::sqrt(p * (1.0 - p) / n);
    const double fraction = static_cast<double>(hits) / n;
    EXPECT_NEAR(fraction, p, window) << scenario << ": " << what << " " << hits << " of " << n;
}

Coverage check(const Scenario &s, std::uint64_t seed) {
    const Coverage c = run(s, datasets_per_scenario(), seed);
    const double scatter = std::sqrt(c.sum_z2 / c.datasets);
    std::printf("coverage %-34s %4d datasets: within u %5.1f %%, within U %5.1f %%, "
                "scatter of T over u %.3f",
                s.name, c.datasets, 100.0 * c.within_u / c.datasets,
                100.0 * c.within_expanded / c.datasets, scatter);
    if (s.stated_ppm > 0)
        std::printf("; the modes' chi-square test failed in %5.1f %%", 100.0 * c.failed_tests / c.datasets);
    std::printf("\n");
    expect_rate(c.within_u, c.datasets, 0.6827, "within u", s.name);
    expect_rate(c.within_expanded, c.datasets, 0.95, "within U", s.name);
    EXPECT_GT(scatter, 0.85) << s.name;
    EXPECT_LT(scatter, 1.15) << s.name;
    return c;
}

const std::vector<double> six = {50, 100, 200, 300, 400, 500};

TEST(Coverage, AcousticScatterOnly) {
    check({"(a) acoustic scatter", six, {0, 1, 2}, 0.5, 0, 0}, 1);
}

TEST(Coverage, PerPointPressuresOnly) {
    check({"(b) per-point pressures", six, {0, 1, 2}, 0, 1e-4, 0}, 2);
}

TEST(Coverage, SharedThermalConductivityOnly) {
    check({"(c) shared thermal conductivity", six, {0, 1, 2}, 0, 0, 3e-3}, 3);
}

TEST(Coverage, EveryInput) {
    check({"(d) every input", six, {0, 1, 2}, 0.5, 1e-4, 3e-3}, 4);
}

TEST(Coverage, FewPoints) {
    check({"(e) 3 points, 2 terms", {100, 300, 500}, {0, 1}, 0.5, 0, 0}, 5);
    check({"(e) 3 points, 3 terms", {100, 300, 500}, {0, 1, 2}, 0.5, 0, 0}, 6);
}

// (g) Each mode's frequency carries its true noise as its stated
// uncertainty (a sweep fit's): the chi-square test of the modes' scatter
// fails at its 5 % rate, and the stated uncertainties stand otherwise.
TEST(Coverage, StatedFrequencyNoiseOnly) {
    Scenario s{"(g) stated frequency noise", six, {0, 1, 2}, 0, 0, 0};
    s.stated_ppm = 0.5;
    const Coverage c = check(s, 9);
    expect_rate(c.failed_tests, c.datasets, 0.05, "chi-square tests failed", s.name);
}

// (h) The stated noise and an error of every mode at every point five times
// larger that nothing states (independent between modes and points): the
// test fails, and the modes' pooled scatter carries the statistical part.
TEST(Coverage, StatedNoiseAndUnmodelledErrors) {
    Scenario s{"(h) stated noise, unmodelled error", six, {0, 1, 2}, 0, 0, 0};
    s.stated_ppm = 0.2;
    s.unmodelled_ppm = 1.0;
    const Coverage c = check(s, 10);
    EXPECT_GE(c.failed_tests, c.datasets * 9 / 10);
}

// (f) without acoustic scatter: T's error is then the formulas' alone, and
// the inputs' part of u(T), which holds the formulas' sources only, covers it
// at the stated rate.  The pooled scatter of the modes also sees the errors,
// as far as they differ from mode to mode, so that the combined u (inputs and
// statistical part) covers more than it states: a conservative double count
// of that part of a model error, printed, and checked not to fall short.
TEST(Coverage, DuctFormulas) {
    Scenario s{"(f) duct formulas", six, {0, 1, 2}, 0.0, 0, 0};
    s.duct_formulas = true;
    std::ifstream f(VELK_REDUCE_EXAMPLE);
    const ReduceInput base = read_reduce_input(nlohmann::json::parse(f));
    Generator gen(8);
    const int n = datasets_per_scenario();
    int within_u = 0, within_expanded = 0, within_combined = 0;
    double sum_z2 = 0;
    for (int d = 0; d < n; ++d) {
        const ReduceInput in = gen.dataset(s, base);
        const Reduction r = reduce(in);
        const Uncertain t = propagate(in, r).back();
        ASSERT_EQ(t.budget.size(), 3u);  // the three formulas, each once for both ducts
        const double z = (r.t - t_true) / t.u_inputs;
        within_u += std::fabs(z) <= 1.0;
        within_expanded += std::fabs(z) <= 1.96;  // infinite degrees of freedom
        within_combined += std::fabs(r.t - t_true) <= t.expanded();
        sum_z2 += z * z;
    }
    const double scatter = std::sqrt(sum_z2 / n);
    std::printf("coverage %-34s %4d datasets: within u_inputs %5.1f %%, within 1.96 u_inputs %5.1f %%, "
                "scatter of T over u_inputs %.3f; within U %5.1f %%\n",
                s.name, n, 100.0 * within_u / n, 100.0 * within_expanded / n, scatter,
                100.0 * within_combined / n);
    expect_rate(within_u, n, 0.6827, "within u_inputs", s.name);
    expect_rate(within_expanded, n, 0.95, "within 1.96 u_inputs", s.name);
    EXPECT_GT(scatter, 0.85);
    EXPECT_LT(scatter, 1.15);
    EXPECT_GE(within_combined, within_expanded);
}

// Three points for three terms and one mode each: nothing estimates the
// statistical part, and the reduction says so rather than stating zero.
TEST(Coverage, NoDegreesOfFreedomGiveAStatedFallback) {
    std::ifstream f(VELK_REDUCE_EXAMPLE);
    const ReduceInput base = read_reduce_input(nlohmann::json::parse(f));
    Generator gen(7);
    ReduceInput in = gen.dataset({"", {100, 300, 500}, {0, 1, 2}, 0.5, 0, 0}, base);
    for (StatePoint &p : in.points) p.modes.resize(1);
    const Reduction r = reduce(in);
    const Uncertain t = propagate(in, r).back();
    EXPECT_TRUE(std::isnan(t.u_stat));
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("cannot be estimated"), std::string::npos);
    // With several modes per point the same three points have a statistical
    // part from the modes' scatter, with its degrees of freedom.
    const Reduction full = reduce(gen.dataset({"", {100, 300, 500}, {0, 1, 2}, 0.5, 0, 0}, base));
    EXPECT_EQ(full.scatter_dof, 18);
    EXPECT_GT(full.u_a0_stat, 0);
    EXPECT_TRUE(full.warnings.empty());
}

}  // namespace
