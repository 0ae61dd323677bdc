// The three reports of a reduction.  The table is for reading (rounded
// values, units in the row labels); CSV is a sequence of blocks separated by
// an empty line (microwave modes, acoustic modes, state points, isotherm
// terms, results, uncertainty budget of the result); JSON holds the same
// values with round-trip precision.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "constants.hpp"
#include "gas_model.hpp"
#include "numbers.hpp"
#include "reduce_steps.hpp"
#include "report.hpp"
#include "table_layout.hpp"

namespace velk::analysis {
namespace {

using namespace table_layout;

// Shorthand for `general` with six significant digits by default; callers pass 3, 4, 7, 10 or 12
// where a value needs fewer or more digits.
std::string g(double x, int digits = 6) { return general(x, digits); }

// Names an isotherm coefficient by its power of pressure, so term 2 becomes "A2" and term -1
// becomes "A-1"; the table, CSV and JSON all use these names.
std::string term_name(int k) { return "A" + std::to_string(k); }

// Gives the unit of the coefficient of p^k in c^2, which is m2/s2 divided by Pa^k. Powers 0, 1 and
// -1 get their own spellings; any other power goes through the general form, so k = 2 gives
// "m2/(s2 Pa2)".
std::string term_unit(int k) {
    if (k == 0) return "m2/s2";
    if (k == 1) return "m2/(s2 Pa)";
    if (k == -1) return "m2 Pa/s2";
    return "m2/(s2 Pa" + std::to_string(k) + ")";
}

// Linear search by name. When no quantity matches, it falls back to the last element, so a missing
// name silently yields the last quantity. The vector must not be empty.
const Uncertain &find(const std::vector<Uncertain> &u, const std::string &name) {
    for (const Uncertain &q : u)
        if (q.name == name) return q;
    return u.back();
}

// Builds the name under which state point k's mean speed of sound appears in rep.u, such as
// "c[3]".
std::string point_name(std::size_t k) { return "c[" + std::to_string(k) + "]"; }

// The statistical part of q less the microwave radii's share.
double modes_part(const Uncertain &q) {
    // Without a positive radius share, including when it is NaN, the statistical part is returned
    // whole.
    if (!(q.u_stat_radius > 0)) return q.u_stat;
    // Removes the radius share in quadrature: u_stat 5 with a radius share of 3 leaves 4. The
    // clamp at zero stops a negative difference from rounding from reaching sqrt.
    return std::sqrt(std::max(q.u_stat * q.u_stat - q.u_stat_radius * q.u_stat_radius, 0.0));
}

}  // namespace

// Builds the human-readable report in a fixed order: gas and resonator, microwave triplets, each
// state point, the isotherm fit, the result, its budget and an optional Monte Carlo check.
std::string table_report(const ReduceReport &rep) {
    const ReduceInput &in = rep.in;
    const Reduction &r = rep.r;
    std::ostringstream out;
    out << "velk reduction\n";
    out << "gas        " << in.gas_name << ", molar mass " << g(in.molar_mass) << " kg/mol, gamma0 "
        << g(in.gamma0) << ", thermal accommodation coefficient " << g(in.h) << "\n";
    // Gas-property details are printed only when the input used them.
    if (in.gas_properties.used()) out << gas_properties_table(in.gas_properties);
    out << "resonator  copper RRR " << g(in.res.rrr) << ", conductivity " << g(in.res.sigma)
        << " S/m\n\n";

    // Looked up once, because both the microwave radius line and the given-radius line need it; if
    // there is no "radius" entry, `find` returns the last quantity instead.
    const Uncertain &ua = find(rep.u, "radius");
    // The microwave block appears only when triplets were reduced, and inside it `in.microwave` is
    // dereferenced, so it must be set whenever `r.tm` is non-empty.
    if (!r.tm.empty()) {
        out << (r.a_from_microwave ? "microwave radius" : "microwave modes") << ": deformation parameters eps1 " << g(r.eps.eps1, 7) << ", eps2 "
            << g(r.eps.eps2, 7) << " (TM1" << in.microwave->shape_mode << "), refractive index "
            << g(in.microwave->n_gas, 10) << "\n";
        // Each lambda formats one triplet's cell for its row; the header row reads TE1n or TM1n
        // from the mode family and index.
        row(out, "microwave mode", r.tm,
            [](const TmResult &t) { return (t.te ? "TE1" : "TM1") + std::to_string(t.n); });
        row(out, "mean frequency / MHz", r.tm, [](const TmResult &t) { return fixed(t.f_mean * 1e-6, 6); });
        row(out, "skin depth / um", r.tm, [](const TmResult &t) { return fixed(t.dsk * 1e6, 4); });
        // The shifts are stored as relative values and scaled by `ppm` only for display; the same
        // scaling is used in the CSV and JSON.
        row(out, "skin-depth shift / ppm", r.tm, [](const TmResult &t) { return fixed(t.skin_shift * ppm, 4); });
        row(out, "second-order shape / ppm", r.tm, [](const TmResult &t) { return fixed(t.shape * ppm, 4); });
        row(out, "port holes / ppm", r.tm, [](const TmResult &t) { return fixed(t.ports * ppm, 4); });
        row(out, "ideal frequency / MHz", r.tm, [](const TmResult &t) { return fixed(t.f_ideal * 1e-6, 6); });
        row(out, "radius / mm", r.tm, [](const TmResult &t) { return fixed(t.a, 7); });
        row(out, "deviation / ppm", r.tm, [](const TmResult &t) { return fixed(t.deviation_ppm, 4); });
        row(out, "excess half-width / ppm", r.tm, [](const TmResult &t) {
            // The excess half-width is optional per triplet, and an absent value prints as "-" so
            // the columns stay aligned.
            return t.excess_half_width_ppm ? fixed(*t.excess_half_width_ppm, 4) : std::string("-");
        });
        row(out, "iterations", r.tm, [](const TmResult &t) { return std::to_string(t.iterations); });
    }
    // The label tells whether the radius came from the microwave triplets or was given. Its
    // uncertainty appears both absolute in mm and relative to `r.a` in ppm.
    out << (r.a_from_microwave ? "mean radius " : "radius (given) ") << fixed(r.a, 7)
        << " mm, standard uncertainty " << g(ua.u(), 3) << " mm (" << fixed(ua.u() / r.a * ppm, 3)
        << " ppm)\n";
    // This paragraph appears only when the radii scatter beyond their stated uncertainties, which
    // is when an excess statistical radius uncertainty was assigned.
    if (r.u_a_stat > 0)
        out << "  the radii scatter by " << fixed(r.radius_scatter_rel * ppm, 4)
            << " ppm per triplet, beyond their stated uncertainties (chi-square " << g(r.radii_test.chi2, 4)
            << " for " << r.radii_test.dof << " degrees of freedom, p " << steps::p_value_words(r.radii_test.p_value)
            << ", Birge ratio " << g(r.radii_test.birge_ratio, 4) << "): statistical part "
            << fixed(r.u_a_stat / r.a * ppm, 3) << " ppm with " << r.radius_dof << " degrees of freedom\n";
    out << "\n";

    // Index k labels the point and also finds its speed-of-sound uncertainty under the name
    // "c[k]".
    for (std::size_t k = 0; k < r.points.size(); ++k) {
        const PointResult &p = r.points[k];
        const Uncertain &uc = find(rep.u, point_name(k));
        out << "state point " << k << ": " << g(p.t) << " K, " << g(p.p) << " kPa\n";
        row(out, "radial mode", p.modes, [](const ModeResult &m) { return "(0," + std::to_string(m.n) + ")"; });
        row(out, "frequency / Hz", p.modes, [](const ModeResult &m) { return fixed(m.f, 4); });
        row(out, "half-width / Hz", p.modes, [](const ModeResult &m) { return fixed(m.g, 4); });
        row(out, "sum of shifts / ppm", p.modes, [](const ModeResult &m) { return fixed(m.shift * ppm, 4); });
        row(out, "speed of sound / (m/s)", p.modes, [](const ModeResult &m) { return fixed(m.c, 6); });
        row(out, "deviation / ppm", p.modes, [](const ModeResult &m) { return fixed(m.deviation_ppm, 4); });
        row(out, "excess half-width / ppm", p.modes,
            [](const ModeResult &m) { return fixed(m.excess_half_width_ppm, 4); });
        row(out, "iterations", p.modes, [](const ModeResult &m) { return std::to_string(m.iterations); });
        out << "mean speed of sound " << fixed(p.c, 6) << " m/s, standard uncertainty "
            << fixed(uc.u() / p.c * ppm, 3) << " ppm (";
        // The pooled per-mode relative scatter becomes the standard error of this point's mean
        // over its modes: 2 ppm per mode over 4 modes gives 1 ppm. It is zero when the scatter has
        // no degrees of freedom.
        const double scatter =
            r.scatter_dof > 0 ? p.c * r.scatter_rel / std::sqrt(static_cast<double>(p.modes.size())) : 0.0;
        // With stated frequency uncertainties, the breakdown shows the statistical part, the
        // inputs, the modes' scatter and the stated uncertainties. Without them, the statistical
        // part less the radii's share is labelled as the modes' scatter.
        if (r.stated_frequencies)
            out << "statistical " << fixed(uc.u_stat / p.c * ppm, 3) << " ppm, inputs "
                << fixed(uc.u_inputs / p.c * ppm, 3) << " ppm; modes' scatter "
                << (r.scatter_dof > 0 ? fixed(scatter / p.c * ppm, 3) + " ppm" : std::string("none (one mode per point)"))
                << ", their stated uncertainties " << fixed(p.u_c_stated / p.c * ppm, 3) << " ppm";
        else
            out << "modes' scatter " << fixed(modes_part(uc) / p.c * ppm, 3) << " ppm, inputs "
                << fixed(uc.u_inputs / p.c * ppm, 3) << " ppm";
        // The radii's share is shown separately only when present, matching `modes_part`, which
        // took it out of the modes' scatter.
        if (uc.u_stat_radius > 0) out << ", radii's scatter " << fixed(uc.u_stat_radius / p.c * ppm, 3) << " ppm";
        out << ")\n\n";
    }

    const FitResult &f = r.fit;
    out << "isotherm   c^2 =";
    // Writes the model from the fitted powers: terms {0, 1, 2} give "c^2 = A0 + A1 p + A2 p^2",
    // and term -1 gives "+ A-1/p". Only the first term has no leading plus.
    for (std::size_t k = 0; k < f.terms.size(); ++k) {
        const int t = f.terms[k];
        out << (k ? " +" : "") << " A" << t << (t == 0 ? "" : t == 1 ? " p" : t == -1 ? "/p" : " p^" + std::to_string(t));
    }
    out << ", " << (f.weighted ? "generalized" : "ordinary") << " least squares: " << r.points.size()
        << " points, " << f.dof << " degrees of freedom";
    // A chi-square is meaningful only with degrees of freedom left, and a NaN p-value is left out
    // rather than printed.
    if (f.dof > 0)
        out << ", chi-square " << g(f.chi2, 4) << " (reduced " << g(f.chi2_reduced, 4) << ")";
    if (!std::isnan(f.p_value)) out << ", p-value " << g(f.p_value, 3);
    out << "\n  statistical part from " << r.statistics;
    if (r.scatter_dof > 0)
        out << ": " << fixed(r.scatter_rel * ppm, 4) << " ppm per mode, " << r.scatter_dof
            << " degrees of freedom";
    if (f.birge_applied) out << ", scaled by the Birge ratio " << g(f.birge_ratio, 4);
    out << "\n";
    if (r.modes_test.done)
        out << "  the modes' scatter against their stated frequency uncertainties: chi-square "
            << g(r.modes_test.chi2, 4) << " for " << r.modes_test.dof << " degrees of freedom, p "
            << steps::p_value_words(r.modes_test.p_value) << ", Birge ratio " << g(r.modes_test.birge_ratio, 4)
            << "\n";
    // One line per coefficient at 12 significant digits; a NaN statistical uncertainty is written
    // as "not available".
    for (std::size_t k = 0; k < f.terms.size(); ++k)
        out << "  " << pad_right(term_name(f.terms[k]), 4) << " = " << g(f.coef[k], 12) << " "
            << term_unit(f.terms[k]) << ", statistical standard uncertainty "
            << (std::isnan(f.u_stat[k]) ? std::string("not available") : g(f.u_stat[k], 3)) << "\n";
    // The residual column is two characters wider than the others so its longer header fits; the
    // rows below use the same widths.
    out << pad_right("pressure / kPa", label_width) << pad_left("c / (m/s)", column_width)
        << pad_left("residual / ppm", column_width + 2) << "\n";
    for (const PointResult &p : r.points)
        out << pad_right(g(p.p), label_width) << pad_left(fixed(p.c, 6), column_width)
            << pad_left(fixed(p.residual_ppm, 4), column_width + 2) << "\n";

    // The result is the last quantity in rep.u, unless that is "k_B", in which case it is the one
    // before. The CSV and JSON reports repeat this choice and must stay in step with it.
    const Uncertain &res = rep.u.back().name == "k_B" ? rep.u[rep.u.size() - 2] : rep.u.back();
    // Relative standard uncertainty of the result, in ppm, reused in the result lines and in the
    // Monte Carlo comparison.
    const double rel = res.u() / res.value * ppm;
    // An infinite effective number of degrees of freedom is written out as a word.
    const std::string nu = std::isinf(res.nu_eff) ? "infinite" : g(res.nu_eff, 3);
    out << "\nresult\n";
    // In temperature mode the result is T; otherwise it is R, followed by k_B at the given
    // temperature.
    if (r.temperature) {
        out << "  T = " << fixed(r.t, 6) << " K, standard uncertainty " << g(res.u(), 3) << " K ("
            << fixed(rel, 3) << " ppm)\n";
        out << "  expanded uncertainty U = " << g(res.expanded(), 3) << " K ("
            << fixed(res.expanded() / res.value * ppm, 3) << " ppm), k = " << fixed(res.k, 3)
            << " for 95 % coverage, " << nu << " effective degrees of freedom\n";
        // The gas constant in this sentence is fixed text, not a value computed here.
        out << "  from A0 = gamma0 R T / M with the exact SI gas constant R = 8.314462618 J/(mol K)\n";
    } else {
        out << "  R = " << g(r.r_gas, 10) << " J/(mol K), standard uncertainty " << g(res.u(), 3)
            << " J/(mol K) (" << fixed(rel, 3) << " ppm)\n";
        out << "  expanded uncertainty U = " << g(res.expanded(), 3) << " J/(mol K) ("
            << fixed(res.expanded() / res.value * ppm, 3) << " ppm), k = " << fixed(res.k, 3)
            << " for 95 % coverage, " << nu << " effective degrees of freedom\n";
        out << "  k_B = R / N_A = " << g(r.k_b, 10) << " J/K, at the given T = " << g(r.t, 10) << " K\n";
    }
    // Warnings gathered during the reduction are listed under the result.
    for (const std::string &w : r.warnings) out << "  warning: " << w << "\n";
    out << "\nuncertainty budget of " << res.name
        << " (standard uncertainties, ppm; each group largest first)\n";
    // Prints one budget line: the label is padded so that indent plus label fill 54 columns,
    // followed by the value as ppm of the result in 10 columns.
    const auto line = [&](const std::string &indent, const std::string &name, double v) {
        out << indent << pad_right(name, 54 - indent.size()) << pad_left(fixed(v / res.value * ppm, 4), 10)
            << "\n";
    };
    // Subtotals of the shared and single-point groups head their groups in the budget.
    const Subtotals sub = subtotals(res);
    // Two passes over the budget, shared sources first and single-point sources second. Each
    // contribution goes to the group given by `single_point_source`, and signed values are printed
    // by magnitude.
    for (const bool shared : {true, false}) {
        line("  ", shared ? "shared by all state points" : "of single state points",
             shared ? sub.shared : sub.single_point);
        for (const Contribution &c : res.budget)  // sorted, largest first
            if (single_point_source(c.input) != shared) line("    ", c.input, std::fabs(c.value));
    }
    // Uses the statistics description up to its first comma; a description with no comma is used
    // whole, because `find` then returns npos.
    const std::string stat_name = "statistical (" + r.statistics.substr(0, r.statistics.find(',')) + ")";
    // A NaN statistical uncertainty is printed as "n/a"; padding to 52 after the two-space indent
    // keeps it aligned with `line`.
    if (std::isnan(r.u_a0_stat))
        out << "  " << pad_right("statistical (measurement scatter)", 52) << pad_left("n/a", 10) << "\n";
    else
        line("  ", stat_name, modes_part(res));
    // The radii's scatter gets its own line, as it was taken out of the statistical line above by
    // `modes_part`.
    if (res.u_stat_radius > 0) line("  ", "statistical (the microwave radii's scatter)", res.u_stat_radius);
    line("  ", "combined standard uncertainty u", res.u());
    line("  ", "expanded uncertainty U, k = " + fixed(res.k, 3), res.expanded());

    // The Monte Carlo section is printed only when a run was attached to the report.
    if (rep.mc) {
        const MonteCarlo &mc = *rep.mc;
        out << "\nMonte Carlo check (" << mc.trials << " trials";
        if (mc.rejected) out << ", " << mc.rejected << " outside the models' range";
        // Puts the Monte Carlo standard deviation and the half-width of the shortest 95 % interval
        // next to the linear u and U, all in ppm of the result.
        out << ", " << monte_carlo_draws(r) << "): mean " << res.name << " = "
            << g(mc.mean, 10) << " " << res.unit << ", standard uncertainty "
            << fixed(mc.sd / res.value * ppm, 3) << " ppm (linear propagation: " << fixed(rel, 3)
            << " ppm); shortest 95 % interval [" << g(mc.shortest_low, 10) << ", "
            << g(mc.shortest_high, 10) << "] " << res.unit << ", half-width "
            << fixed((mc.shortest_high - mc.shortest_low) / 2 / res.value * ppm, 3)
            << " ppm (linear U: " << fixed(res.expanded() / res.value * ppm, 3) << " ppm)\n";
    }
    return out.str();
}

// Writes six CSV blocks, each with its own header and separated by an empty line. Values use
// `round_trip` formatting, and absent optional values become empty cells.
std::string csv_report(const ReduceReport &rep) {
    const Reduction &r = rep.r;
    std::ostringstream out;
    out << "family,n,f_mean_Hz,skin_depth_m,skin_shift_ppm,shape_ppm,ports_ppm,f_ideal_Hz,radius_mm,"
           "deviation_ppm,excess_half_width_ppm,iterations\n";
    // A triplet without an excess half-width leaves that cell empty, so every row keeps twelve
    // fields.
    for (const TmResult &t : r.tm)
        out << (t.te ? "TE" : "TM") << ',' << t.n << ',' << round_trip(t.f_mean) << ',' << round_trip(t.dsk) << ','
            << round_trip(t.skin_shift * ppm) << ',' << round_trip(t.shape * ppm) << ','
            << round_trip(t.ports * ppm) << ',' << round_trip(t.f_ideal) << ',' << round_trip(t.a)
            << ',' << round_trip(t.deviation_ppm) << ','
            << (t.excess_half_width_ppm ? round_trip(*t.excess_half_width_ppm) : "") << ','
            << t.iterations << '\n';
    // The leading newline ends the previous block with an empty line, and each later block starts
    // the same way.
    out << "\npoint,pressure_kPa,n,frequency_Hz,half_width_Hz,shift_ppm,c_m_s,deviation_ppm,"
           "excess_half_width_ppm,iterations\n";
    // One row per acoustic mode; the point's index and pressure are repeated on each row so that
    // every row stands on its own.
    for (std::size_t k = 0; k < r.points.size(); ++k)
        for (const ModeResult &m : r.points[k].modes)
            out << k << ',' << round_trip(r.points[k].p) << ',' << m.n << ',' << round_trip(m.f)
                << ',' << round_trip(m.g) << ',' << round_trip(m.shift * ppm) << ','
                << round_trip(m.c) << ',' << round_trip(m.deviation_ppm) << ','
                << round_trip(m.excess_half_width_ppm) << ',' << m.iterations << '\n';
    out << "\npoint,temperature_K,pressure_kPa,c_m_s,residual_ppm\n";
    for (std::size_t k = 0; k < r.points.size(); ++k)
        out << k << ',' << round_trip(r.points[k].t) << ',' << round_trip(r.points[k].p) << ','
            << round_trip(r.points[k].c) << ',' << round_trip(r.points[k].residual_ppm) << '\n';
    out << "\nterm,value,u_stat,unit\n";
    for (std::size_t k = 0; k < r.fit.terms.size(); ++k)
        out << term_name(r.fit.terms[k]) << ',' << round_trip(r.fit.coef[k]) << ','
            << round_trip(r.fit.u_stat[k]) << ',' << term_unit(r.fit.terms[k]) << '\n';
    // Every quantity in rep.u is listed here, including k_B when present, not only the result.
    out << "\nquantity,value,unit,u_inputs,u_stat,u,nu_eff,k,U\n";
    for (const Uncertain &q : rep.u)
        out << q.name << ',' << round_trip(q.value) << ',' << q.unit << ',' << round_trip(q.u_inputs)
            << ',' << round_trip(q.u_stat) << ',' << round_trip(q.u()) << ','
            << round_trip(q.nu_eff) << ',' << round_trip(q.k) << ',' << round_trip(q.expanded()) << '\n';
    // Same choice of result quantity as the table report.
    const Uncertain &res = rep.u.back().name == "k_B" ? rep.u[rep.u.size() - 2] : rep.u.back();
    out << "\ninput,contribution_to_" << res.name << "_ppm,group\n";
    // Contributions are given in ppm of the result and keep their sign, unlike the magnitudes
    // shown in the table budget.
    for (const Contribution &c : res.budget)
        out << c.input << ',' << round_trip(c.value / res.value * ppm) << ','
            << (single_point_source(c.input) ? "single_point" : "shared") << '\n';
    return out.str();
}

// Builds the JSON document with `ordered_json`, so keys keep the order in which they are set here.
// Values are stored as plain doubles, without rounding.
nlohmann::ordered_json json_document(const ReduceReport &rep) {
    using nlohmann::ordered_json;
    const Reduction &r = rep.r;
    ordered_json j;
    // Gas properties are included only when the input used them.
    if (rep.in.gas_properties.used()) j["gas_properties"] = gas_properties_json(rep.in.gas_properties);
    ordered_json tm = ordered_json::array();
    for (const TmResult &t : r.tm) {
        tm.push_back({{"family", t.te ? "TE" : "TM"},
                      {"n", t.n},
                      {"f_mean_Hz", t.f_mean},
                      {"skin_depth_m", t.dsk},
                      {"skin_shift_ppm", t.skin_shift * ppm},
                      {"skin_half_width_ppm", t.skin_half_width * ppm},
                      {"shape_ppm", t.shape * ppm},
                      {"ports_ppm", t.ports * ppm},
                      {"f_ideal_Hz", t.f_ideal},
                      {"radius_mm", t.a},
                      {"deviation_ppm", t.deviation_ppm},
                      {"iterations", t.iterations}});
        // The optional excess half-width is added to the object just pushed, so the key is absent
        // rather than null when there is no value.
        if (t.excess_half_width_ppm) tm.back()["excess_half_width_ppm"] = *t.excess_half_width_ppm;
    }
    j["radius_mm"] = r.a;
    j["radius_from_microwave"] = r.a_from_microwave;
    j["eps1"] = r.eps.eps1;
    j["eps2"] = r.eps.eps2;
    j["microwave_modes"] = tm;
    ordered_json points = ordered_json::array();
    for (const PointResult &p : r.points) {
        ordered_json modes = ordered_json::array();
        for (const ModeResult &m : p.modes)
            modes.push_back({{"n", m.n},
                             {"frequency_Hz", m.f},
                             {"half_width_Hz", m.g},
                             {"shift_ppm", m.shift * ppm},
                             {"predicted_half_width_Hz", m.g_pred},
                             {"c_m_s", m.c},
                             {"deviation_ppm", m.deviation_ppm},
                             {"excess_half_width_ppm", m.excess_half_width_ppm},
                             {"iterations", m.iterations}});
        // Each state point carries its uncertainty parts and its modes nested inside it, unlike
        // the flat CSV rows.
        points.push_back({{"temperature_K", p.t},
                          {"pressure_kPa", p.p},
                          {"c_m_s", p.c},
                          {"u_c_stat_m_s", p.u_c_stat},
                          {"u_c_meas_m_s", p.u_c_meas},
                          {"u_c2_inputs_m2_s2", p.u_y_inputs},
                          {"residual_ppm", p.residual_ppm},
                          {"modes", modes}});
    }
    j["state_points"] = points;
    ordered_json terms = ordered_json::array();
    for (std::size_t k = 0; k < r.fit.terms.size(); ++k)
        terms.push_back({{"term", term_name(r.fit.terms[k])},
                         {"value", r.fit.coef[k]},
                         {"u_stat", r.fit.u_stat[k]},
                         {"unit", term_unit(r.fit.terms[k])}});
    // Values that have no meaning become explicit null: the reduced chi-square and the Birge ratio
    // without degrees of freedom, and a NaN p-value.
    j["isotherm"] = {{"terms", terms},
                     {"dof", r.fit.dof},
                     {"chi2_reduced", r.fit.dof > 0 ? ordered_json(r.fit.chi2_reduced) : ordered_json()},
                     {"weighted", r.fit.weighted},
                     {"chi2", r.fit.chi2},
                     {"p_value", std::isnan(r.fit.p_value) ? ordered_json() : ordered_json(r.fit.p_value)},
                     {"birge_ratio", r.fit.dof > 0 ? ordered_json(r.fit.birge_ratio) : ordered_json()},
                     {"birge_applied", r.fit.birge_applied}};
    // An infinite statistical number of degrees of freedom is written as null.
    j["statistics"] = {{"source", r.statistics},
                       {"scatter_per_mode_ppm", r.scatter_rel * ppm},
                       {"scatter_dof", r.scatter_dof},
                       {"dof", std::isfinite(r.nu_stat) ? ordered_json(r.nu_stat) : ordered_json()}};
    // Serialises a scatter test the same way for both the modes test and the radii test.
    const auto test_json = [](const ScatterTest &t) {
        return ordered_json{{"chi2", t.chi2}, {"dof", t.dof}, {"p_value", t.p_value},
                            {"birge_ratio", t.birge_ratio}, {"failed", t.failed()}};
    };
    // The modes test is written only with stated frequencies and a completed test, while the table
    // report checks only that the test was done.
    if (r.stated_frequencies && r.modes_test.done) j["statistics"]["modes_test"] = test_json(r.modes_test);
    // The radii test and radius scatter fields appear under the same condition as the scatter
    // paragraph in the table report.
    if (r.u_a_stat > 0) {
        j["statistics"]["radii_test"] = test_json(r.radii_test);
        j["statistics"]["radius_scatter_per_triplet_ppm"] = r.radius_scatter_rel * ppm;
        j["statistics"]["radius_u_stat_mm"] = r.u_a_stat;
        j["statistics"]["radius_dof"] = r.radius_dof;
    }
    j["warnings"] = r.warnings;
    // In temperature mode the result object leaves out the Boltzmann constant.
    j["result"] = r.temperature
                      ? ordered_json{{"temperature_K", r.t}, {"gas_constant_J_mol_K", r.r_gas}}
                      : ordered_json{{"temperature_K", r.t},
                                     {"gas_constant_J_mol_K", r.r_gas},
                                     {"boltzmann_constant_J_K", r.k_b}};
    // Lists every quantity with its signed budget, group and subtotals, so the budget can be
    // rebuilt from the JSON alone.
    ordered_json unc = ordered_json::array();
    for (const Uncertain &q : rep.u) {
        ordered_json budget = ordered_json::array();
        for (const Contribution &c : q.budget)
            budget.push_back({{"input", c.input},
                              {"contribution", c.value},
                              {"group", single_point_source(c.input) ? "single_point" : "shared"}});
        const Subtotals sub = subtotals(q);
        unc.push_back({{"quantity", q.name},
                       {"value", q.value},
                       {"unit", q.unit},
                       {"u_inputs", q.u_inputs},
                       {"u_stat", q.u_stat},
                       {"u", q.u()},
                       {"nu_eff", std::isfinite(q.nu_eff) ? ordered_json(q.nu_eff) : ordered_json()},
                       {"k", q.k},
                       {"U", q.expanded()},
                       {"subtotals", {{"shared", sub.shared}, {"single_point", sub.single_point}}},
                       {"budget", budget}});
    }
    j["uncertainties"] = unc;
    // Same choice of result quantity as the other reports; it is used only to compare the Monte
    // Carlo run with linear propagation.
    const Uncertain &res_u = rep.u.back().name == "k_B" ? rep.u[rep.u.size() - 2] : rep.u.back();
    if (rep.mc)
        j["monte_carlo"] = {{"trials", rep.mc->trials},
                            {"rejected", rep.mc->rejected},
                            {"mean", rep.mc->mean},
                            {"sd", rep.mc->sd},
                            {"interval_95", {rep.mc->low, rep.mc->high}},
                            {"shortest_interval_95", {rep.mc->shortest_low, rep.mc->shortest_high}},
                            {"u_combined", rep.mc->u_combined},
                            {"u_linear", res_u.u()},
                            {"U_linear", res_u.expanded()}};
    return j;
}

// Indents the JSON by two spaces and ends the output with a newline.
std::string json_report(const ReduceReport &rep) { return json_document(rep).dump(2) + "\n"; }

}  // namespace velk::analysis
