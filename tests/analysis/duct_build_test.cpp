// Ducts as built in the budget: the far ends' impedances in their published
// low-frequency limits, the step and entrance corrections, the budget terms
// they make (the issue's inlet in argon), the formulas' uncertainties, and
// the reader's checks of the new fields.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "constants.hpp"
#include "document.hpp"
#include "errors.hpp"
#include "reduce.hpp"
#include "velk/velk.hpp"

namespace {

using namespace velk::analysis;
using json = nlohmann::json;

json example() {
    std::ifstream f(VELK_BUDGET_EXAMPLE);
    return json::parse(f);
}

// The example's gas without uncertainties, at pressure p kPa (density
// scaled; argon at 273.16 K), with one duct: the inlet of an ordinary
// resonator, 0.5 mm x 30 mm then 1.5 mm x 500 mm.
json inlet_budget(double p, const json &build) {
    json doc = example();
    json &g = doc["gas"];
    for (auto &[key, v] : g.items())
        if (v.is_object()) v = v["value"];
    g["density_kg_m3"] = g["density_kg_m3"].get<double>() * p / 100.0;
    g["pressure_kPa"] = p;
    json duct = {{"name", "inlet"},
                 {"sections", {{{"radius_mm", 0.5}, {"length_mm", 30.0}},
                               {{"radius_mm", 1.5}, {"length_mm", 500.0}}}}};
    for (auto &[key, v] : build.items()) duct[key] = v;
    doc["ducts"] = json::array({duct});
    doc.erase("microphones");
    doc["resonator"]["radius_mm"] = 50.0;
    for (auto &[key, v] : doc["resonator"].items())
        if (v.is_object()) v = v["value"];
    for (auto &v : doc["microwave"]["triplet_Hz"])
        if (v.is_object()) v = v["value"];
    doc["radial_modes"] = {2};
    return doc;
}

const Term *term(const ModeBudget &m, const std::string &key) {
    for (const Term &t : m.terms)
        if (t.key == key) return &t;
    return nullptr;
}

// The radiation impedance at low ka: Zc ((ka)^2/4 + 0.6133 i ka) unflanged
// (Levine and Schwinger 1948), Zc ((ka)^2/2 + 0.8216 i ka) flanged (the
// piston in a baffle; Norris and Sheng 1989); the end corrections' limits.
TEST(DuctBuild, RadiatingEndsInTheirLowFrequencyLimits) {
    EXPECT_NEAR(radiation_end_correction(DuctEnd::unflanged, 0.0), 0.6133, 1e-12);
    EXPECT_NEAR(radiation_end_correction(DuctEnd::flanged, 0.0), 0.8216, 1e-12);
    const Input in = read_input(inlet_budget(100.0, json::object()));
    Gas g = in.gas;
    Duct d = in.ducts[0];
    const double r = 0.0015, zc = g.rho * g.c / (pi() * r * r);
    for (const double ka : {1e-3, 1e-2}) {
        const double f = ka * g.c / (2.0 * pi() * r);
        const struct {
            DuctEnd end;
            double resistance, end_correction;
        } cases[] = {{DuctEnd::unflanged, 0.25, 0.6133}, {DuctEnd::flanged, 0.5, 0.8216}};
        for (const auto &c : cases) {
            d.end = c.end;
            const std::complex<double> z = far_end_impedance(d, g, f) / zc;
            EXPECT_NEAR(z.real() / (c.resistance * ka * ka), 1.0, 2 * ka) << "ka = " << ka;
            EXPECT_NEAR(z.imag() / (c.end_correction * ka), 1.0, ka) << "ka = " << ka;
        }
    }
    // A cavity is a compliance V/(rho c^2); an impedance end is Zc (x + iy).
    d.end = DuctEnd::volume;
    d.end_volume = 10.0;
    const double f = 1000.0, omega = 2.0 * pi() * f;
    EXPECT_NEAR(far_end_impedance(d, g, f).imag() * omega * 1e-5 / (g.rho * g.c * g.c), -1.0, 1e-14);
    d.end = DuctEnd::impedance;
    d.end_real = 0.5;
    d.end_imag = -2.0;
    const std::complex<double> zi = far_end_impedance(d, g, f) / zc;
    EXPECT_NEAR(zi.real(), 0.5, 1e-14);
    EXPECT_NEAR(zi.imag(), -2.0, 1e-14);
}

// The mode-matching tables (gen_step.py): the static step and the flanged pipe.
#include "step_table.inc"

// The radiating ends' formulas against independent evaluations
// (radiation_table.inc, 50 digits): the unflanged fit against Levine and
// Schwinger's exact integrals, the flanged fit against the rigid piston in
// an infinite baffle and against the flanged pipe itself by mode matching
// (step_table.inc, gen_step.py).  The piston is not the flanged pipe: its
// uniform velocity gives the end correction 8/(3 pi) r = 0.8488 r at low ka
// where the pipe's plane mode gives 0.8216 r, while both radiate the same
// power at low ka ((ka)^2/2 of rho c/S, a monopole in a half space); so the
// flanged formula's end correction is compared with the piston's scaled by
// 0.8216/0.8488, its loss with the piston's.  Each case bounds the relative error of the loss
// 1 - |R|, of the end correction l/r, and of the real and imaginary parts of
// the end impedance over Zc, over ka up to 0.5 (the laboratory's ducts) and
// up to 3.8 (one propagating mode); the formula's stated uncertainty covers
// the impedance's largest error up to ka = 0.5.  The measured spreads are
// printed for the record (model.md, duct_build.cpp's header).
TEST(DuctBuild, RadiatingEndsAgainstIndependentEvaluations) {
#include "radiation_table.inc"
    const double piston_limit = 8.0 / (3.0 * pi());
    // The evaluations in their low-frequency limits (the first row, ka = 0.001):
    // 1 - |R| = (ka)^2/2 unflanged, (ka)^2 for the piston and the flanged
    // pipe, whose end correction is then the static half space's.
    ASSERT_EQ(levine_schwinger[0][0], 1e-3);
    ASSERT_NEAR(levine_schwinger[0][1] / 0.5e-6, 1.0, 1e-5);
    ASSERT_NEAR(levine_schwinger[0][2] / levine_schwinger_end_correction, 1.0, 1e-5);
    ASSERT_NEAR(baffled_piston[0][1] / 1e-6, 1.0, 1e-5);
    ASSERT_NEAR(baffled_piston[0][2] / piston_limit, 1.0, 1e-5);
    ASSERT_NEAR(flanged_pipe[0][1] / 1e-6, 1.0, 1e-5);
    ASSERT_NEAR(flanged_pipe[0][2] / step_mode_matching[0][1], 1.0, 2e-5);
    EXPECT_NEAR(radiation_end_correction(DuctEnd::unflanged, 0.0) / levine_schwinger_end_correction, 1.0, 1.1e-3);
    static_assert(std::size(baffled_piston) == std::size(levine_schwinger));
    static_assert(std::size(flanged_pipe) == std::size(levine_schwinger));
    const struct {
        const char *name;
        DuctEnd end;
        const double (*table)[3];
        double l_scale;  // the reference's end correction times this
        // largest relative errors: loss, l/r, Re z, Im z up to ka = 0.5; loss, l/r up to 3.8
        double loss, l, re, im, loss_all, l_all;
    } cases[] = {
        {"unflanged end", DuctEnd::unflanged, levine_schwinger, 1.0, 0.012, 0.008, 0.012, 0.008, 0.02, 0.5},
        {"flanged end against the piston", DuctEnd::flanged, baffled_piston, 0.8216 / piston_limit, 0.05, 0.004, 0.051,
         0.005, 0.05, 0.65},
        {"flanged end against the pipe", DuctEnd::flanged, flanged_pipe, 1.0, 0.051, 0.007, 0.052, 0.009, 0.051, 0.5},
    };
    const Input in = read_input(inlet_budget(100.0, json::object()));
    const Gas &g = in.gas;
    const double r = 0.0015, zc = g.rho * g.c / (pi() * r * r);
    for (const auto &c : cases) {
        Duct d = in.ducts[0];
        d.end = c.end;
        const double u = duct_formulas(d).at(0).u;
        const double top[3] = {0.5, 3.0, 3.8};
        double worst[3][4] = {};  // the largest errors up to each top
        for (std::size_t k = 0; k < std::size(levine_schwinger); ++k) {
            const double ka = c.table[k][0], loss = c.table[k][1], l = c.table[k][2] * c.l_scale;
            const std::complex<double> z = far_end_impedance(d, g, ka * g.c / (2.0 * pi() * r)) / zc;
            const std::complex<double> refl = (z - 1.0) / (z + 1.0);
            const std::complex<double> ref_refl = -(1.0 - loss) * std::exp(std::complex<double>(0.0, -2.0 * ka * l));
            const std::complex<double> ref_z = (1.0 + ref_refl) / (1.0 - ref_refl);
            const double e_loss = std::fabs((1.0 - std::abs(refl)) / loss - 1.0);
            const double e_l = std::fabs(-std::arg(-refl) / (2.0 * ka) / l - 1.0);
            const double e_re = std::fabs(z.real() / ref_z.real() - 1.0);
            const double e_im = std::fabs(z.imag() / ref_z.imag() - 1.0);
            const double e[4] = {e_loss, e_l, e_re, e_im};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 4 && ka <= top[i]; ++j) worst[i][j] = std::fmax(worst[i][j], e[j]);
        }
        EXPECT_LT(worst[0][0], c.loss);
        EXPECT_LT(worst[0][1], c.l);
        EXPECT_LT(worst[0][2], c.re);
        EXPECT_LT(worst[0][3], c.im);
        EXPECT_LE(std::fmax(worst[0][2], worst[0][3]), u);
        EXPECT_LT(worst[2][0], c.loss_all);
        EXPECT_LT(worst[2][1], c.l_all);
        for (int i = 0; i < 3; ++i)
            std::printf("%s, ka up to %.1f: 1 - |R| %.2f %%, l/r %.2f %%, Re z %.2f %%, Im z %.2f %% (u %.0f %%)\n",
                        c.name, top[i], 100 * worst[i][0], 100 * worst[i][1], 100 * worst[i][2], 100 * worst[i][3],
                        100 * u);
    }
}

// A cavity with its wall's thermal boundary layer against the exact
// (Kirchhoff) compressibility of gas in a long cylinder of radius R:
// C/C0 = 1 + (gamma - 1) F(R kt), F(z) = 2 J1(z)/(z J0(z)), kt = (1 - i)/dt,
// the library's boundary-layer function.  With V = pi R^2 L and A = 2 pi R L
// (the ends left out) the formula is its first term in dt/R: they agree to
// about dt/R of the correction.
TEST(DuctBuild, TerminatingVolumeWithThermalLossesAgreesWithTheExactCylinder) {
    const Input in = read_input(inlet_budget(100.0, json::object()));
    const Gas g = in.gas;
    Duct d = in.ducts[0];
    d.end = DuctEnd::volume;
    const double length = 100.0;  // mm
    for (const double radius : {2.0, 5.0, 20.0}) {  // mm
        for (const double f : {500.0, 5000.0}) {
            d.end_volume = pi() * radius * radius * length * 1e-3;  // cm3
            d.end_area = 0.0;
            const std::complex<double> adiabatic = far_end_impedance(d, g, f);
            d.end_area = 2.0 * pi() * radius * length * 1e-2;  // cm2
            const std::complex<double> lossy = far_end_impedance(d, g, f);
            const double dt = velk::thermal_penetration(g.kappa, g.rho, g.cp, f);
            const std::complex<double> kt = std::complex<double>(1.0, -1.0) / dt;
            const std::complex<double> exact =
                (g.gamma - 1.0) * velk::boundary_layer_function(1e-3 * radius * kt);
            const std::complex<double> formula = adiabatic / lossy - 1.0;
            EXPECT_LT(std::abs(formula / exact - 1.0), dt / (1e-3 * radius))
                << "R = " << radius << " mm, f = " << f << " Hz";
            EXPECT_GT(lossy.real(), 0.0);  // the wall takes energy
        }
    }
}

// A measured far end: linear in f between rows, a row's own values at its
// frequency, an error naming the table outside it; a flat table is the
// impedance end of the same value, bit for bit.
TEST(DuctBuild, MeasuredImpedanceInterpolatedInItsTable) {
    const json table = {{{"frequency_Hz", 1000.0}, {"real", 0.2}, {"imag", -1.0}},
                        {{"frequency_Hz", 3000.0}, {"real", 0.6}, {"imag", 1.0}},
                        {{"frequency_Hz", 9000.0}, {"real", 0.6}, {"imag", 1.0}}};
    const Input in = read_input(inlet_budget(100.0, {{"end", "measured"}, {"end_impedance_table", table}}));
    const Duct &d = in.ducts[0];
    const double r = 0.0015, zc = in.gas.rho * in.gas.c / (pi() * r * r);
    const struct {
        double f, x, y;
    } cases[] = {{1000.0, 0.2, -1.0}, {2000.0, 0.4, 0.0}, {2500.0, 0.5, 0.5}, {3000.0, 0.6, 1.0}, {9000.0, 0.6, 1.0}};
    for (const auto &c : cases) {
        const std::complex<double> z = far_end_impedance(d, in.gas, c.f) / zc;
        EXPECT_NEAR(z.real(), c.x, 1e-15) << c.f;
        EXPECT_NEAR(z.imag(), c.y, 1e-15) << c.f;
    }
    for (const double f : {999.0, 9000.5}) {
        try {
            far_end_impedance(d, in.gas, f);
            ADD_FAILURE() << "accepted " << f << " Hz";
        } catch (const InputError &e) {
            EXPECT_NE(std::string(e.what()).find("end_impedance_table of duct inlet covers 1000 Hz to 9000 Hz"),
                      std::string::npos)
                << e.what();
        }
    }
    // The budget's mode (0,2) near 5.8 kHz lies in the flat part.
    const Budget measured = compute(read_input(inlet_budget(100.0, {{"end", "measured"}, {"end_impedance_table", table}})));
    const Budget given = compute(read_input(
        inlet_budget(100.0, {{"end", "impedance"}, {"end_impedance_real", 0.6}, {"end_impedance_imag", 1.0}})));
    const Term &a = *term(measured.modes[0], "duct_inlet_end"), &b = *term(given.modes[0], "duct_inlet_end");
    EXPECT_EQ(a.shift, b.shift);
    EXPECT_EQ(a.half_width, b.half_width);
}

// The step's end correction: the flanged opening's as the ratio goes to 0
// (0.82 rs, Kergomard and Garcia's formula), falling with the ratio, none
// without a step.
TEST(DuctBuild, StepEndCorrection) {
    EXPECT_NEAR(step_end_correction(1e-6, 1.0) / 1e-6, 0.82, 1e-5);
    EXPECT_NEAR(step_end_correction(0.5, 1.5), 0.82 * (1 - 0.45 + 0.31 / 27) * 0.5, 1e-15);
    EXPECT_EQ(step_end_correction(0.5, 1.5), step_end_correction(1.5, 0.5));
    EXPECT_GT(step_end_correction(0.2, 1.5), step_end_correction(0.2, 0.4) * 1.0);
    EXPECT_EQ(step_end_correction(0.7, 0.7), 0.0);
}

// Kergomard and Garcia's step formula against an independent mode-matching
// evaluation of the static step (step_table.inc, gen_step.py): within
// 0.4 % for ratios up to 0.7, its error growing above, 5 % up to 0.8 and 58 %
// up to 0.9 (the formula falls to zero at 0.93, the step's end correction
// does not); the ratio 0 is the
// flanged pipe, whose 0.8216 r (Norris and Sheng) the flanged end and the
// entrance use.  The spreads are printed for the record.
TEST(DuctBuild, StepAgainstModeMatching) {
    ASSERT_EQ(step_mode_matching[0][0], 0.0);
    EXPECT_NEAR(radiation_end_correction(DuctEnd::flanged, 0.0) / step_mode_matching[0][1], 1.0, 2e-4);
    const struct {
        double top, bound;  // ratios up to top: the formula's relative error below bound
    } ranges[] = {{0.7, 0.004}, {0.8, 0.05}, {0.9, 0.58}};
    for (const auto &range : ranges) {
        double worst = 0;
        for (const auto &row : step_mode_matching)
            if (row[0] > 0 && row[0] <= range.top)
                worst = std::fmax(worst, std::fabs(step_end_correction(row[0], 1.0) / row[0] / row[1] - 1.0));
        EXPECT_LT(worst, range.bound) << "ratios up to " << range.top;
        std::printf("step formula, ratios up to %.1f: %.2f %%\n", range.top, 100 * worst);
    }
    EXPECT_EQ(step_end_correction(0.93, 1.0), 0.0);
    EXPECT_GT(step_mode_matching[std::size(step_mode_matching) - 1][1], 0.01);  // the ratio 0.93
}

// The default is the open end: an input that says nothing, or "end": "open",
// gives the budget's bits of before; the new terms appear only when asked.
TEST(DuctBuild, OpenDefaultKeepsTheBits) {
    const Budget a = compute(read_input(inlet_budget(100.0, json::object())));
    const Budget b = compute(read_input(inlet_budget(100.0, {{"end", "open"}})));
    ASSERT_EQ(a.modes[0].terms.size(), b.modes[0].terms.size());
    for (std::size_t k = 0; k < a.modes[0].terms.size(); ++k) {
        EXPECT_EQ(a.modes[0].terms[k].shift, b.modes[0].terms[k].shift);
        EXPECT_EQ(a.modes[0].terms[k].half_width, b.modes[0].terms[k].half_width);
    }
    EXPECT_EQ(term(a.modes[0], "duct_inlet_end"), nullptr);
    EXPECT_TRUE(a.modes[0].u_terms.empty());  // no input uncertainty, no formula term
}

// The issue's inlet on mode (0,2) in argon at 100 and 500 kPa: each term
// of the duct as built, and the independent transfer-matrix model's figures
// (issue 26: the unflanged end +1.5 ppm in the shift and -1.0 ppm in the
// half-width at 500 kPa, -0.16 and -0.25 ppm at 100 kPa; the step up to
// -0.5 ppm and +0.9 ppm).  Printed for the record.
TEST(DuctBuild, InletOfTheIssue) {
    const json build = {{"end", "unflanged"}, {"step_inertance", true}, {"entrance_correction", true}};
    for (const double p : {100.0, 500.0}) {
        const Budget b = compute(read_input(inlet_budget(p, build)));
        const ModeBudget &m = b.modes[0];
        for (const char *key : {"duct_inlet", "duct_inlet_end", "duct_inlet_steps", "duct_inlet_entrance"}) {
            const Term *t = term(m, key);
            ASSERT_NE(t, nullptr) << key;
            std::printf("%5.0f kPa  %-22s shift %+9.4f ppm  half-width %+9.4f ppm\n", p, key,
                        t->shift * ppm, t->half_width * ppm);
        }
        const Term &end = *term(m, "duct_inlet_end");
        // Within the last digit the peer model's figures are given to.
        if (p == 500.0) {
            EXPECT_NEAR(end.shift * ppm, 1.5, 0.1);
            EXPECT_NEAR(end.half_width * ppm, -1.0, 0.05);
        } else {
            EXPECT_NEAR(end.shift * ppm, -0.16, 0.005);
            EXPECT_NEAR(end.half_width * ppm, -0.25, 0.005);
        }
        const Term &steps = *term(m, "duct_inlet_steps");
        EXPECT_LT(std::fabs(steps.shift * ppm), 0.6);
        EXPECT_LT(std::fabs(steps.half_width * ppm), 1.0);
        // The formula's uncertainty is the term's only one here.
        for (std::size_t k = 0; k < m.terms.size(); ++k) {
            const Term &t = m.terms[k];
            EXPECT_NEAR(m.u_terms[k].u, std::fabs(t.shift) * t.u_formula, 1e-18) << t.key;
            if (t.u_formula > 0 && t.shift != 0) {
                const std::string named = t.key == "duct_inlet_end"     ? "unflanged end formula"
                                          : t.key == "duct_inlet_steps" ? "step formula"
                                                                        : "entrance formula";
                EXPECT_EQ(m.u_terms[k].dominant, named);
            }
        }
    }
}

// A long, lossy duct looks like its characteristic impedance from the
// resonator: its far end, whatever it is, no longer matters.
TEST(DuctBuild, LongDuctForgetsItsFarEnd) {
    json build = {{"end", "closed"}};
    json doc = inlet_budget(100.0, build);
    doc["ducts"][0]["sections"][1]["length_mm"] = 2e5;  // 200 m
    for (const char *end : {"closed", "unflanged", "volume"}) {
        doc["ducts"][0]["end"] = end;
        if (std::string(end) == "volume") doc["ducts"][0]["end_volume_cm3"] = 5.0;
        const Budget b = compute(read_input(doc));
        const ModeBudget &m = b.modes[0];
        const Term &base = *term(m, "duct_inlet"), &t = *term(m, "duct_inlet_end");
        EXPECT_LT(std::hypot(t.shift, t.half_width), 1e-12 * std::hypot(base.shift, base.half_width))
            << end;
    }
}

TEST(DuctBuild, ReaderNamesTheField) {
    const struct {
        json build;
        const char *message;
    } cases[] = {
        {{{"end", "baffled"}}, "ducts[0].end must be one of"},
        {{{"end", 3}}, "ducts[0].end must be a string"},
        {{{"end", "volume"}}, "ducts[0].end_volume_cm3"},
        {{{"end", "volume"}, {"end_volume_cm3", -1.0}}, "ducts[0].end_volume_cm3 must be positive"},
        {{{"end", "open"}, {"end_volume_cm3", 1.0}}, "unknown field ducts[0].end_volume_cm3"},
        {{{"end", "impedance"}, {"end_impedance_real", -0.1}}, "ducts[0].end_impedance_real must not be negative"},
        {{{"step_inertance", "yes"}}, "ducts[0].step_inertance must be true or false"},
        {{{"entrance_correction", 1}}, "ducts[0].entrance_correction must be true or false"},
        {{{"end", "volume"}, {"end_volume_cm3", 1.0}, {"end_area_cm2", 0.0}}, "ducts[0].end_area_cm2 must be positive"},
        {{{"end", "closed"}, {"end_area_cm2", 1.0}}, "unknown field ducts[0].end_area_cm2"},
        {{{"end", "measured"}}, "missing field ducts[0].end_impedance_table"},
        {{{"end", "measured"}, {"end_impedance_table", {{{"frequency_Hz", 1.0}, {"real", 0.0}, {"imag", 0.0}}}}},
         "ducts[0].end_impedance_table must list at least two rows"},
        {{{"end", "measured"},
          {"end_impedance_table", {{{"frequency_Hz", 2.0}, {"real", 0.0}, {"imag", 0.0}},
                                   {{"frequency_Hz", 2.0}, {"real", 0.0}, {"imag", 0.0}}}}},
         "ducts[0].end_impedance_table[1].frequency_Hz must be above the row before's"},
        {{{"end", "measured"},
          {"end_impedance_table", {{{"frequency_Hz", 1.0}, {"real", -0.5}, {"imag", 0.0}},
                                   {{"frequency_Hz", 2.0}, {"real", 0.0}, {"imag", 0.0}}}}},
         "ducts[0].end_impedance_table[0].real must not be negative"},
        {{{"end", "measured"},
          {"end_impedance_table", {{{"frequency_Hz", 1.0}, {"re", 0.0}, {"imag", 0.0}},
                                   {{"frequency_Hz", 2.0}, {"real", 0.0}, {"imag", 0.0}}}}},
         "ducts[0].end_impedance_table[0].real"},
    };
    for (const auto &c : cases) {
        try {
            read_input(inlet_budget(100.0, c.build));
            ADD_FAILURE() << "accepted " << c.build.dump();
        } catch (const InputError &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace

namespace {

// The built-in examples with the ducts as built: the budget's every duct has
// its three terms and the formulas are sources of their own; the reduction
// of the same measurements as the plain example moves T by the terms' effect,
// and T's budget names the three formulas (printed for the record).
TEST(DuctBuild, BuiltInExamples) {
    const Budget b = compute(read_input(parse_document(budget_ducts_example_text())));
    for (const ModeBudget &m : b.modes)
        for (const char *key : {"duct_inlet_end", "duct_inlet_steps", "duct_inlet_entrance", "duct_outlet_end",
                                "duct_outlet_steps", "duct_outlet_entrance"})
            EXPECT_NE(term(m, key), nullptr) << key;
    const ReduceInput plain = read_reduce_input(parse_document(reduce_example_text()));
    const ReduceInput built = read_reduce_input(parse_document(reduce_ducts_example_text()));
    const Reduction r0 = reduce(plain), r1 = reduce(built);
    const Uncertain t = propagate(built, r1).back();
    std::vector<std::string> formulas;
    for (const Contribution &c : t.budget)
        if (c.input.ends_with(" formula")) formulas.push_back(c.input);
    std::sort(formulas.begin(), formulas.end());
    EXPECT_EQ(formulas, (std::vector<std::string>{"entrance formula", "step formula", "unflanged end formula"}));
    std::printf("the same data with the ducts as built: T %+.3f ppm, u(T) %.3f ppm\n",
                (r1.t / r0.t - 1.0) * 1e6, t.u() / r1.t * 1e6);
    EXPECT_GT(std::fabs(r1.t / r0.t - 1.0), 1e-7);
}

}  // namespace
