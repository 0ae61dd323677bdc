// The reduction inverts the budget; the uncertainties follow the inputs'.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document.hpp"
#include "reduce.hpp"
#include "statistics.hpp"
#include "constants.hpp"
#include "velk/velk.hpp"

namespace {

using namespace velk::analysis;

nlohmann::json load(const char *path) {
    std::ifstream f(path);
    return nlohmann::json::parse(f);
}

// The budget's example as a reduction input: one state point whose measured
// frequencies and half-widths are the budget's predictions; the radius given
// and the budget's triplet for the shape.
ReduceInput from_budget(const Budget &b) {
    const Input &in = b.in;
    ReduceInput r;
    r.molar_mass = in.gas.molar_mass;
    r.h = in.gas.h;
    r.res = in.res;
    r.ducts = in.ducts;
    r.mics = in.mics;
    r.microwave = MicrowaveInput{1.0, in.microwave.n, {{in.microwave.n, in.microwave.f, std::nullopt}}, {}};
    StatePoint p{in.gas.t, in.gas.p, in.gas.rho, in.gas.gamma, in.gas.eta, in.gas.kappa,
                 in.gas.cp, in.gas.cv, {}};
    for (const ModeBudget &m : b.modes) p.modes.push_back({m.n, m.f_pred, m.g_pred});
    r.points = {p};
    r.terms = {0};
    return r;
}

TEST(Reduce, RoundTripThroughTheBudgetForEveryRadialMode) {
    Input in = read_input(load(VELK_BUDGET_EXAMPLE));
    in.u.clear();
    in.modes.clear();
    for (std::int32_t n = 2; n <= 13; ++n) in.modes.push_back(n);
    for (const double c : {307.85, 250.0, 400.0}) {  // also away from the example's gas
        in.gas.c = c;
        const Budget b = compute(in);
        const Reduction r = reduce(from_budget(b));
        ASSERT_EQ(r.points.size(), 1u);
        for (const ModeResult &m : r.points[0].modes) {
            EXPECT_NEAR(m.c / c - 1.0, 0.0, 1e-12) << "mode (0," << m.n << ") at c = " << c;
            EXPECT_LT(std::fabs(m.excess_half_width_ppm), 1e-6) << "mode (0," << m.n << ")";
            EXPECT_GE(m.iterations, 2);
            EXPECT_LE(m.iterations, 6);
        }
    }
}

// A duct as built, in the reduction: data made with the open inlet of the
// example (0.5 mm x 30 mm then 1.5 mm x 500 mm) at 500 kPa, reduced with its
// far end unflanged, its step and its entrance: the speed of sound of mode
// (0,2) moves by minus the three terms' shift, T by twice that.
TEST(Reduce, DuctAsBuiltMovesTheSpeedOfSoundByItsShift) {
    Input in = read_input(load(VELK_BUDGET_EXAMPLE));
    in.u.clear();
    in.modes = {2};
    in.gas.rho *= 5.0;
    in.gas.p *= 5.0;
    in.ducts.resize(1);
    const Budget b = compute(in);
    ReduceInput open = from_budget(b), built = open;
    built.ducts[0].end = DuctEnd::unflanged;
    built.ducts[0].steps = built.ducts[0].entrance = true;
    const double c0 = reduce(open).points[0].modes[0].c;
    const double c1 = reduce(built).points[0].modes[0].c;
    in.ducts = built.ducts;
    const Budget as_built = compute(in);
    double added = 0;  // the three terms' shift
    for (const Term &t : as_built.modes[0].terms)
        if (t.key.starts_with("duct_inlet_")) added += t.shift;
    EXPECT_GT(added, 1e-6);
    EXPECT_NEAR((c1 / c0 - 1.0) / -added, 1.0, 1e-3);
    std::printf("mode (0,2), 500 kPa: the inlet as built shifts f by %+.3f ppm, T by %+.3f ppm\n",
                added * 1e6, ((c1 / c0) * (c1 / c0) - 1.0) * 1e6);
}

TEST(Reduce, RecoversTheTemperatureOfTheSyntheticExample) {
    const ReduceInput in = read_reduce_input(load(VELK_REDUCE_EXAMPLE));
    const Reduction r = reduce(in);
    const std::vector<Uncertain> u = propagate(in, r);
    ASSERT_EQ(u.back().name, "T");
    const double ut = u.back().u();
    EXPECT_GT(ut, 0.0);
    EXPECT_LT(std::fabs(r.t - 273.16), ut);  // the temperature the data were made with
    EXPECT_LT(std::fabs(r.a - 50.0012), u.front().u());  // and the radius
    // The budget of T lists its inputs, largest first.
    const auto &budget = u.back().budget;
    ASSERT_FALSE(budget.empty());
    for (std::size_t k = 1; k < budget.size(); ++k)
        EXPECT_GE(std::fabs(budget[k - 1].value), std::fabs(budget[k].value));
}

TEST(Reduce, TeTripletOfTheSameCavityGivesTheSameRadius) {
    // A TE11 triplet made with the TE corrections (skin depth, shape, ports)
    // for the radius that the TM triplets give.
    ReduceInput in = read_reduce_input(load(VELK_REDUCE_EXAMPLE));
    in.u.clear();
    const Reduction tm = reduce(in);
    const double a = tm.a;
    const double fid = speed_of_light * zte(1) / ((pi() + pi()) * (0.001 * a));
    const double skin =
        velk::skin_perturbation_te(velk::skin_depth(fid, in.res.sigma, in.res.mu_r), a).df;
    double ports = 0;
    for (const double r : in.microwave->ports) ports += velk::cube_shift_te(r, a);
    const double shape = static_cast<double>(velk::second_order_te1n(tm.eps.eps1, tm.eps.eps2, 1));
    const double fm = fid * (1.0 + ((skin + shape) + ports));
    in.microwave->triplets.push_back({1, {fm, fm, fm}, std::nullopt, true});
    const Reduction both = reduce(in);
    ASSERT_EQ(both.tm.size(), 4u);
    EXPECT_TRUE(both.tm.back().te);
    EXPECT_NEAR(both.tm.back().a / a - 1.0, 0.0, 1e-12);
    EXPECT_LT(std::fabs(skin), std::fabs(tm.tm[0].skin_shift));  // TE and TM differ
}

TEST(Reduce, FitsAnExactIsothermAndGivesRWhenTIsGiven) {
    // c^2 = A0 + A1 p exactly: the fit returns A0, and R follows from it.
    Input in = read_input(load(VELK_BUDGET_EXAMPLE));
    in.u.clear();
    const double a0 = 94755.0, a1 = 2.1e-4;  // m2/s2, m2/(s2 Pa)
    ReduceInput r;
    for (const double p : {100.0, 250.0, 400.0}) {
        in.gas.p = p;
        in.gas.c = std::sqrt(a0 + a1 * 1000.0 * p);
        const ReduceInput one = from_budget(compute(in));
        if (r.points.empty()) r = one;
        else r.points.push_back(one.points[0]);
    }
    r.terms = {0, 1};
    r.t_known = 273.16;
    const Reduction x = reduce(r);
    EXPECT_NEAR(x.a0 / a0 - 1.0, 0.0, 1e-11);
    EXPECT_NEAR(x.fit.coef[1] / a1 - 1.0, 0.0, 1e-6);
    EXPECT_EQ(x.fit.dof, 1);
    EXPECT_EQ(x.r_gas, x.a0 * r.molar_mass / (r.gamma0 * 273.16));
    EXPECT_EQ(x.k_b, x.r_gas / avogadro);
}

// Weighted least squares written out: the normal equations
// sum_i w_i x_ik x_il b_l = sum_i w_i x_ik y_i with y = c^2, x_ik = p_i^t_k
// (p in units of the largest pressure) and w_i = 1/u(c_i^2)^2,
// u(c^2) = 2 c u_c, solved by Gauss-Jordan elimination in long double; the
// coefficients' standard uncertainties from the inverse normal matrix
// scaled by chi^2/(n - terms) (the Birge ratio squared).
struct WeightedFit {
    std::vector<double> coef, u;
    double chi2_reduced;
};
WeightedFit weighted_fit(const std::vector<double> &p_kpa, const std::vector<double> &c,
                         const std::vector<double> &u_c, const std::vector<int> &terms) {
    const std::size_t n = p_kpa.size(), m = terms.size();
    double pmax = 0;
    for (const double p : p_kpa) pmax = std::max(pmax, 1000.0 * p);
    std::vector<std::vector<long double>> a(m, std::vector<long double>(2 * m + 1, 0.0L));
    auto x = [&](std::size_t i, std::size_t k) {
        return std::pow(static_cast<long double>(1000.0 * p_kpa[i] / pmax), terms[k]);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const long double sigma = 2.0L * c[i] * u_c[i], w = 1.0L / (sigma * sigma);
        const long double y = static_cast<long double>(c[i]) * c[i];
        for (std::size_t k = 0; k < m; ++k) {
            for (std::size_t l = 0; l < m; ++l) a[k][l] += w * x(i, k) * x(i, l);
            a[k][2 * m] += w * x(i, k) * y;
        }
    }
    for (std::size_t k = 0; k < m; ++k) a[k][m + k] = 1.0L;  // [N | I | X^T W y]
    for (std::size_t k = 0; k < m; ++k) {
        std::size_t piv = k;
        for (std::size_t r = k + 1; r < m; ++r)
            if (std::fabs(a[r][k]) > std::fabs(a[piv][k])) piv = r;
        std::swap(a[k], a[piv]);
        for (std::size_t r = 0; r < m; ++r) {
            if (r == k) continue;
            const long double q = a[r][k] / a[k][k];
            for (std::size_t col = k; col <= 2 * m; ++col) a[r][col] -= q * a[k][col];
        }
    }
    std::vector<long double> b(m);
    for (std::size_t k = 0; k < m; ++k) b[k] = a[k][2 * m] / a[k][k];
    long double chi2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        long double fit = 0;
        for (std::size_t k = 0; k < m; ++k) fit += b[k] * x(i, k);
        const long double sigma = 2.0L * c[i] * u_c[i];
        const long double d = (static_cast<long double>(c[i]) * c[i] - fit) / sigma;
        chi2 += d * d;
    }
    WeightedFit out;
    out.chi2_reduced = static_cast<double>(chi2 / static_cast<long double>(n - m));
    for (std::size_t k = 0; k < m; ++k) {
        const long double unit = std::pow(static_cast<long double>(pmax), terms[k]);
        const long double var = a[k][m + k] / a[k][k] * chi2 / static_cast<long double>(n - m);
        out.coef.push_back(static_cast<double>(b[k] / unit));
        out.u.push_back(static_cast<double>(std::sqrt(var) / unit));
    }
    return out;
}

TEST(Reduce, IsothermWeighsEachPointByTheUncertaintyOfItsSpeedSquared) {
    // The example's six state points, made off the isotherm by hand: each
    // point's frequencies moved together by tens of ppm (its mean speed off
    // the curve) and apart by 1 to 50 ppm (the scatter of its five modes,
    // pooled over the points into one measurement uncertainty per mode, so
    // that each mean speed's uncertainty is proportional to it).  A0, A1, A2
    // and their statistical uncertainties against the normal equations
    // above: the points lie far off the curve, so the chi-square test fails
    // and the statistical part is scaled by the Birge ratio.  The weights
    // matter: a fit with the wrong weights is told apart.
    ReduceInput in = read_reduce_input(load(VELK_REDUCE_EXAMPLE));
    in.u.clear();
    const double offset_ppm[] = {30, -20, 50, -40, 10, -25}, scatter_ppm[] = {1, 20, 3, 50, 8, 2};
    const double pattern[] = {1.0, -1.0, 0.5, -0.5, 0.0};
    ASSERT_EQ(in.points.size(), std::size(offset_ppm));
    for (std::size_t i = 0; i < in.points.size(); ++i) {
        ASSERT_EQ(in.points[i].modes.size(), std::size(pattern));
        for (std::size_t j = 0; j < std::size(pattern); ++j)
            in.points[i].modes[j].f *= 1.0 + 1e-6 * (offset_ppm[i] + scatter_ppm[i] * pattern[j]);
    }
    const Reduction r = reduce(in);
    std::vector<double> p, c, u;
    for (const PointResult &pt : r.points) {
        p.push_back(pt.p);
        c.push_back(pt.c);
        u.push_back(pt.u_c_meas);
    }
    ASSERT_EQ(in.terms, (std::vector<int>{0, 1, 2}));
    const WeightedFit want = weighted_fit(p, c, u, in.terms);
    ASSERT_EQ(r.fit.coef.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(r.fit.coef[k] / want.coef[k] - 1.0, 0.0, 1e-9) << "A" << in.terms[k];
        EXPECT_NEAR(r.fit.u_stat[k] / want.u[k] - 1.0, 0.0, 1e-7) << "u(A" << in.terms[k] << ")";
    }
    EXPECT_NEAR(r.fit.chi2_reduced / want.chi2_reduced - 1.0, 0.0, 1e-7);
    EXPECT_EQ(r.fit.dof, 3);
    EXPECT_TRUE(r.fit.birge_applied);
    EXPECT_LT(r.fit.p_value, 0.05);
    EXPECT_EQ(r.scatter_dof, 24);
    EXPECT_EQ(r.a0, r.fit.coef[0]);
    // The same data under wrong weights move A0 by far more than the
    // tolerance: each point's own scatter instead of the pooled one, or its
    // square root.
    std::vector<double> own, sqrt_u;
    for (const PointResult &pt : r.points) own.push_back(pt.u_c_stat), sqrt_u.push_back(std::sqrt(pt.u_c_stat));
    for (const auto &wrong : {weighted_fit(p, c, own, in.terms), weighted_fit(p, c, sqrt_u, in.terms)})
        EXPECT_GT(std::fabs(wrong.coef[0] / want.coef[0] - 1.0), 1e-6);

    // Weights fixed from another reduction (as the propagation does): the
    // uncertainties taken from there, the speeds from this one.
    Reduction fixed = r;
    const double u_set[] = {0.004, 0.0005, 0.02, 0.001, 0.009, 0.0002};  // m/s, by hand
    ASSERT_EQ(fixed.points.size(), std::size(u_set));
    std::vector<double> u_fixed(std::begin(u_set), std::end(u_set));
    for (std::size_t i = 0; i < fixed.points.size(); ++i)
        fixed.fit.sqrt_weights[i] = 1.0 / (2.0 * r.points[i].c * u_fixed[i]);
    const Reduction again = reduce(in, &fixed);
    const WeightedFit want_fixed = weighted_fit(p, c, u_fixed, in.terms);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(again.fit.coef[k] / want_fixed.coef[k] - 1.0, 0.0, 1e-9) << "A" << in.terms[k];
    EXPECT_GT(std::fabs(want_fixed.coef[0] / want.coef[0] - 1.0), 1e-6);
}

TEST(Reduce, RejectsInputThatCannotBeReduced) {
    const ReduceInput base = read_reduce_input(load(VELK_REDUCE_EXAMPLE));
    struct Case {
        const char *what;
        void (*change)(ReduceInput &);
        const char *message;
    };
    const Case cases[] = {
        {"mode twice", [](ReduceInput &in) { in.points[2].modes[1].n = in.points[2].modes[0].n; },
         "state_points[2].modes[1].n: mode (0,2) is measured twice"},
        {"half-width zero", [](ReduceInput &in) { in.points[0].modes[4].g = 0.0; },
         "state_points[0].modes[4].half_width_Hz must be positive"},
        {"unknown term", [](ReduceInput &in) { in.terms = {0, 1, 2, 3, -1, 4}; },
         "isotherm.terms[5] must be A-1, A0, A1, A2 or A3"},
        {"fewer points than terms", [](ReduceInput &in) { in.points.resize(3); in.terms = {0, 1, 2, 3}; },
         "state_points: the isotherm's 4 terms need at least as many state points, not 3"},
        {"mode outside the table", [](ReduceInput &in) { in.points[1].modes[0].n = 14; },
         "state_points[1].modes[0].n = 14 is outside the table of radial modes ((0,2) to (0,13))"},
        {"uncertainty of nothing", [](ReduceInput &in) { in.u["gas.pressure_kPa"] = 1.0; },
         "an uncertainty is given for gas.pressure_kPa, which is not an input"},
    };
    for (const Case &c : cases) {
        ReduceInput in = base;
        c.change(in);
        try {
            const Reduction r = reduce(in);
            (void)propagate(in, r);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const InputError &e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
}

TEST(BudgetUncertainty, AccommodationTermFollowsItsCoefficient) {
    // The accommodation shift is proportional to lt ~ (2 - h)/h, so its
    // standard uncertainty is shift * 2 u / (h (2 - h)); no other term moves.
    Input in = read_input(load(VELK_BUDGET_EXAMPLE));
    const double h = in.gas.h, u = 0.05;
    in.u = {{"gas.accommodation_coefficient", u}};
    const Budget b = compute(in);
    for (const ModeBudget &m : b.modes) {
        for (std::size_t k = 0; k < m.terms.size(); ++k) {
            if (m.terms[k].key != "thermal_accommodation") {
                EXPECT_EQ(m.u_terms[k].u, 0.0) << m.terms[k].key;
                continue;
            }
            const double expected = std::fabs(m.terms[k].shift) * 2.0 * u / (h * (2.0 - h));
            EXPECT_NEAR(m.u_terms[k].u / expected, 1.0, 1e-3);
            EXPECT_EQ(m.u_terms[k].dominant, "gas.accommodation_coefficient");
            EXPECT_NEAR(m.u_shift.u / m.u_terms[k].u, 1.0, 1e-6);
        }
    }
}

TEST(MonteCarlo, AgreesWithTheLinearPropagationAndRepeatsForASeed) {
    ReduceInput in = read_reduce_input(load(VELK_REDUCE_EXAMPLE));
    in.u = {{"gas.accommodation_coefficient", 0.058}, {"resonator.conductivity_S_m", 1.3e6}};
    const Reduction r = reduce(in);
    const Uncertain t = propagate(in, r).back();
    const MonteCarlo a = monte_carlo(in, r, 200, 5), b = monte_carlo(in, r, 200, 5);
    EXPECT_EQ(a.mean, b.mean);
    EXPECT_EQ(a.sd, b.sd);
    // Every source and the modes' scatter are drawn: the spread is the
    // combined standard uncertainty (200 trials: known to about 5 %).
    EXPECT_NEAR(a.sd / t.u(), 1.0, 0.2);
    EXPECT_EQ(a.u_combined, a.sd);
    EXPECT_LT(a.low, r.t);
    EXPECT_GT(a.high, r.t);
    // The shortest 95 % interval holds the result and is about as long as
    // 2 U for a normal result.
    EXPECT_LT(a.shortest_low, r.t);
    EXPECT_GT(a.shortest_high, r.t);
    EXPECT_NEAR((a.shortest_high - a.shortest_low) / (2 * t.expanded()), 1.0, 0.25);
}

}  // namespace

namespace {

// Correlated inputs (JCGM 100:2008, 5.2): pressures fully correlated by
// stated coefficients give the uncertainty of the same pressures shared
// (one common relative error); partial and negative coefficients lie between
// and below; coefficients that are no correlation matrix, or name no input,
// are refused naming the field; Monte Carlo draws them correlated.
TEST(Correlations, StatedCoefficientsAgreeWithSharedInputsAndMonteCarlo) {
    const nlohmann::json example = load(VELK_REDUCE_EXAMPLE);
    const auto reduce_t = [](const nlohmann::json &doc) {
        const ReduceInput in = read_reduce_input(doc);
        const Reduction r = reduce(in);
        return std::pair{in, propagate(in, r).back()};
    };
    const auto only_pressures = [&](const char *correlation) {
        nlohmann::json doc = example;
        for (auto &p : doc["state_points"]) {
            p["thermal_conductivity_W_m_K"] = 0.01641;
            p["pressure_kPa"]["correlation"] = correlation;
        }
        return doc;
    };
    const double shared = reduce_t(only_pressures("shared")).second.u_inputs;
    const auto with = [&](double r) {
        nlohmann::json doc = only_pressures("independent");
        for (std::size_t k = 1; k < doc["state_points"].size(); ++k)
            for (std::size_t j = 0; j < k; ++j)
                doc["correlations"].push_back(
                    {{"inputs", {at("state_points", j) + ".pressure_kPa", at("state_points", k) + ".pressure_kPa"}},
                     {"coefficient", r}});
        return doc;
    };
    const double independent = reduce_t(only_pressures("independent")).second.u_inputs;
    const double full = reduce_t(with(1.0)).second.u_inputs, half = reduce_t(with(0.5)).second.u_inputs;
    EXPECT_NEAR(full / shared, 1.0, 1e-4);
    EXPECT_GT(half, std::min(independent, full));
    EXPECT_LT(half, std::max(independent, full));

    nlohmann::json doc = with(0.5);
    const auto [in, t] = reduce_t(doc);
    const MonteCarlo mc = monte_carlo(in, reduce(in), 300, 11);
    EXPECT_NEAR(mc.sd / t.u(), 1.0, 0.2);

    const struct {
        nlohmann::json correlations;
        const char *message;
    } bad[] = {
        {{{{"inputs", {"state_points[0].pressure_kPa", "gas.nothing"}}, {"coefficient", 0.5}}},
         "correlations[0].inputs[1] = \"gas.nothing\" names no input with an uncertainty"},
        {{{{"inputs", {"state_points[0].pressure_kPa", "state_points[1].pressure_kPa"}}, {"coefficient", 1.5}}},
         "correlations[0].coefficient must lie in [-1, 1], not 1.5"},
        {{{{"inputs", {"state_points[0].pressure_kPa", "state_points[1].pressure_kPa"}}, {"coefficient", 0.9}},
          {{"inputs", {"state_points[1].pressure_kPa", "state_points[2].pressure_kPa"}}, {"coefficient", 0.9}},
          {{"inputs", {"state_points[0].pressure_kPa", "state_points[2].pressure_kPa"}}, {"coefficient", -0.9}}},
         "correlations: the coefficients are not a correlation matrix (not positive semidefinite)"},
    };
    for (const auto &b : bad) {
        nlohmann::json d = only_pressures("independent");
        d["correlations"] = b.correlations;
        try {
            read_reduce_input(d);
            ADD_FAILURE() << "accepted: " << b.message;
        } catch (const InputError &e) {
            EXPECT_EQ(std::string(e.what()), b.message);
        }
    }
}

}  // namespace

namespace {

// Each duct formula's stated accuracy is a source of T's uncertainty, shared
// by the state points: its size is the formula's fraction of what its terms
// do to T, that is of T with the terms less T without them (the chain is
// built end, steps, entrance, so that the formula in question comes last).
// Both ducts of the example use each formula: one source for both.  The
// Monte Carlo draw carries the same sources.
TEST(DuctFormulas, AreSourcesOfTheReductionsUncertainty) {
    ReduceInput in = read_reduce_input(load(VELK_REDUCE_EXAMPLE));
    in.u.clear();
    const auto build = [&](int terms) {
        ReduceInput x = in;
        for (Duct &d : x.ducts) {
            d.end = terms >= 1 ? DuctEnd::unflanged : DuctEnd::open;
            d.steps = terms >= 2;
            d.entrance = terms >= 3;
        }
        return x;
    };
    const struct {
        int terms;
        const char *source;
        double u;
    } cases[] = {{1, "unflanged end formula", 0.02}, {2, "step formula", 0.10}, {3, "entrance formula", 0.25}};
    for (const auto &c : cases) {
        const ReduceInput with = build(c.terms), without = build(c.terms - 1);
        const Reduction r = reduce(with);
        const double effect = r.t - reduce(without).t;
        const Uncertain t = propagate(with, r).back();
        ASSERT_EQ(t.budget.size(), static_cast<std::size_t>(c.terms)) << c.source;
        const auto it = std::find_if(t.budget.begin(), t.budget.end(),
                                     [&](const Contribution &x) { return x.input == c.source; });
        ASSERT_NE(it, t.budget.end()) << c.source;
        EXPECT_FALSE(single_point_source(it->input));
        EXPECT_NEAR(std::fabs(it->value) / (c.u * std::fabs(effect)), 1.0, 2e-3) << c.source;
        std::printf("%-22s its terms move T by %+.4f ppm, its uncertainty %.4f ppm\n", c.source,
                    effect / r.t * 1e6, std::fabs(it->value) / r.t * 1e6);
        if (c.terms == 3) {
            // Drawn by the Monte Carlo check alike (200 trials: about 5 %).
            const MonteCarlo mc = monte_carlo(with, r, 200, 11);
            std::printf("T: u %.4f ppm (inputs %.4f ppm), Monte Carlo %.4f ppm\n", t.u() / r.t * 1e6,
                        t.u_inputs / r.t * 1e6, mc.sd / r.t * 1e6);
            EXPECT_NEAR(mc.sd / t.u(), 1.0, 0.2);
        }
    }
}

}  // namespace

namespace {

// The built-in example with every acoustic frequency's stated standard
// uncertainty `ppm` (relative to the frequency).
ReduceInput with_stated_frequencies(ReduceInput in, double ppm) {
    for (std::size_t k = 0; k < in.points.size(); ++k)
        for (std::size_t j = 0; j < in.points[k].modes.size(); ++j)
            in.u[at(at("state_points", k) + ".modes", j) + ".frequency_Hz"] = 1e-6 * ppm * in.points[k].modes[j].f;
    return in;
}

bool in_budget(const Uncertain &q, const std::string &part) {
    return std::any_of(q.budget.begin(), q.budget.end(),
                       [&](const Contribution &c) { return c.input.find(part) != std::string::npos; });
}

// Stated frequency uncertainties that agree with the modes' scatter (the
// example's data carry 0.1 ppm of noise) stand: no warning, the statistical
// part from them with infinite degrees of freedom instead of their
// propagation as inputs, and the real scatter still reported; T's
// uncertainty about that of the same data without stated uncertainties.
// Where only some modes carry one, the larger evidence (here the pooled
// scatter) stands, with a warning.
TEST(StatedFrequencies, StandWhereTheyAgreeWithTheScatter) {
    const ReduceInput plain = read_reduce_input(load(VELK_REDUCE_EXAMPLE));
    const Reduction r0 = reduce(plain);
    const Uncertain t0 = propagate(plain, r0).back();

    const ReduceInput in = with_stated_frequencies(plain, 0.1);
    const Reduction r = reduce(in);
    const std::vector<Uncertain> u = propagate(in, r);
    EXPECT_TRUE(r.stated_frequencies);
    ASSERT_TRUE(r.modes_test.done);
    EXPECT_FALSE(r.modes_test.failed());
    EXPECT_EQ(r.modes_test.dof, 24);
    EXPECT_NEAR(r.modes_test.birge_ratio, r0.scatter_rel / 1e-7, 0.01);  // equal stated u
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_TRUE(std::isinf(r.nu_stat));
    EXPECT_EQ(r.scatter_rel, r0.scatter_rel);  // the real scatter, not 0
    for (std::size_t k = 0; k < r.points.size(); ++k) {
        const PointResult &p = r.points[k];
        EXPECT_EQ(p.u_c_meas, p.u_c_stated);
        EXPECT_NEAR(p.u_c_stated / p.c, 1e-7 / std::sqrt(5.0), 1e-12);
    }
    const Uncertain &t = u.back();
    EXPECT_FALSE(in_budget(t, ".frequency_Hz"));  // not counted twice
    EXPECT_GT(t.u_stat, 0);
    EXPECT_NEAR(t.u() / t0.u(), 1.0, 0.01);
    EXPECT_EQ(t.k, statistics::coverage_factor_95(std::numeric_limits<double>::infinity()));

    ReduceInput some = plain;
    some.u["state_points[0].modes[0].frequency_Hz"] = 1e-8 * some.points[0].modes[0].f;
    const Reduction rs = reduce(some);
    ASSERT_EQ(rs.warnings.size(), 1u);
    EXPECT_NE(rs.warnings[0].find("only some"), std::string::npos);
    EXPECT_FALSE(rs.modes_test.done);
    for (std::size_t k = 0; k < rs.points.size(); ++k) EXPECT_EQ(rs.points[k].u_c_meas, r0.points[k].u_c_meas);
    EXPECT_FALSE(in_budget(propagate(some, rs).back(), "modes[0].frequency_Hz"));
}

// Modes that disagree beyond their stated 0.1 ppm: an unmodelled error of
// each mode, the same at every pressure (-20 to +40 ppm), moves T by tens of
// ppm.  The chi-square test fails, the report warns naming it, the pooled
// scatter takes over with its degrees of freedom, and U covers T's error;
// the Monte Carlo check draws the same statistical part.
TEST(StatedFrequencies, GiveWayToTheScatterWhereTheModesDisagree) {
    ReduceInput in = with_stated_frequencies(read_reduce_input(load(VELK_REDUCE_EXAMPLE)), 0.1);
    const double error_ppm[] = {40, -10, 25, -20, 30};  // modes (0,2) to (0,6)
    for (StatePoint &p : in.points)
        for (std::size_t j = 0; j < p.modes.size(); ++j) p.modes[j].f *= 1.0 + 1e-6 * error_ppm[j];
    const Reduction r = reduce(in);
    const Uncertain t = propagate(in, r).back();
    ASSERT_TRUE(r.modes_test.failed());
    EXPECT_GT(r.modes_test.birge_ratio, 100);
    ASSERT_EQ(r.warnings.size(), 1u);
    for (const char *word : {"chi-square test p ", "Birge ratio", "stated frequency uncertainties"})
        EXPECT_NE(r.warnings[0].find(word), std::string::npos) << word << " in " << r.warnings[0];
    EXPECT_EQ(r.nu_stat, 24);
    // With equal stated uncertainties the scaled ones and the pooled scatter
    // nearly coincide.
    for (const PointResult &p : r.points)
        EXPECT_NEAR(p.u_c_meas / (p.c * r.scatter_rel / std::sqrt(5.0)), 1.0, 1e-6);
    EXPECT_GT(r.scatter_rel, 20e-6);
    const double error = std::fabs(r.t - 273.16);
    std::printf("modes off by -20 to +40 ppm: T off by %.1f ppm, u(T) %.1f ppm, U %.1f ppm (k %.3f)\n",
                error / 273.16 * 1e6, t.u() / r.t * 1e6, t.expanded() / r.t * 1e6, t.k);
    EXPECT_GT(error, 10 * 1e-6 * 273.16);  // a real error...
    EXPECT_LT(error, t.expanded());         // ...covered
    EXPECT_GT(t.k, 2.0);                    // with the scatter's 24 degrees of freedom
    const MonteCarlo mc = monte_carlo(in, r, 200, 3);
    EXPECT_NEAR(mc.sd / t.u(), 1.0, 0.2);
    EXPECT_EQ(monte_carlo_draws(r).find("measurement scatter"), std::string::npos);
}

// Microwave radii that disagree beyond their stated uncertainties (the
// example's 0.1 ppm per frequency; the triplets moved so that their radii
// lie -12.7, +5.4 and +7.3 ppm off): u(a) holds their scatter, s_a/sqrt(3),
// with 2 degrees of freedom, a warning names the test, and T's statistical
// part holds twice the radius's (T is proportional to a^2); the Monte
// Carlo check draws it.  The example's own radii agree: nothing is added.
TEST(StatedFrequencies, MicrowaveRadiiThatDisagreeEnterTheRadiusUncertainty) {
    const ReduceInput plain = read_reduce_input(load(VELK_REDUCE_EXAMPLE));
    const Reduction r0 = reduce(plain);
    ASSERT_TRUE(r0.radii_test.done);
    EXPECT_FALSE(r0.radii_test.failed());
    EXPECT_EQ(r0.u_a_stat, 0);

    ReduceInput in = plain;
    const double off_ppm[] = {-12.7, 5.4, 7.3};
    for (std::size_t k = 0; k < 3; ++k)
        for (double &f : in.microwave->triplets[k].f) f /= 1.0 + 1e-6 * off_ppm[k];
    const Reduction r = reduce(in);
    const std::vector<Uncertain> u = propagate(in, r);
    ASSERT_TRUE(r.radii_test.failed());
    EXPECT_EQ(r.radius_dof, 2);
    ASSERT_EQ(r.warnings.size(), 1u);
    for (const char *word : {"microwave radii", "chi-square test p ", "Birge ratio"})
        EXPECT_NE(r.warnings[0].find(word), std::string::npos) << word;
    double ss = 0;
    for (const TmResult &m : r.tm) ss += (m.a - r.a) * (m.a - r.a);
    const double scatter_of_mean = std::sqrt(ss / 2.0 / 3.0);
    EXPECT_NEAR(r.tm[0].deviation_ppm, -12.7 - (-12.7 + 5.4 + 7.3) / 3.0, 0.01);
    const Uncertain &a = u.front(), &t = u.back();
    EXPECT_NEAR(a.u() / scatter_of_mean, 1.0, 1e-3);  // the scatter dominates the stated 0.06 ppm
    EXPECT_EQ(a.u_stat, r.u_a_stat);
    EXPECT_NEAR(t.u_stat_radius / t.value / (2.0 * r.u_a_stat / r.a), 1.0, 1e-3);
    EXPECT_LT(t.nu_eff, 3.0);
    const MonteCarlo mc = monte_carlo(in, r, 200, 5);
    EXPECT_NEAR(mc.sd / t.u(), 1.0, 0.2);
}

}  // namespace
