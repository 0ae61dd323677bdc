// The reduction (method in reduce.hpp): the input's checks, its fields for
// the propagation, and the steps run in order (reduce_steps.hpp).  Every
// correction comes from the budget's mode_budget, so that the reduction
// inverts exactly what the budget predicts; every table index is checked
// before use.
#include "reduce.hpp"

#include <set>
#include <utility>

#include "constants.hpp"
#include "reduce_steps.hpp"
#include "schema.hpp"

namespace velk::analysis {
namespace {

// Checks what the structs cannot say by their types (a second adapter gets
// the same messages as the JSON reader).
void check(const ReduceInput &in) {
    if (in.points.empty()) throw InputError("state_points must list at least one state point");
    std::set<int> powers;
    for (std::size_t k = 0; k < in.terms.size(); ++k) {
        const int t = in.terms[k];
        if (t < -1 || t > 3) throw InputError(at("isotherm.terms", k) + " must be A-1, A0, A1, A2 or A3");
        if (!powers.insert(t).second) throw InputError(at("isotherm.terms", k) + " repeats a term");
    }
    if (!powers.contains(0)) throw InputError("isotherm.terms must include A0");
    if (in.points.size() < in.terms.size())
        throw InputError("state_points: the isotherm's " + std::to_string(in.terms.size()) +
                         " terms need at least as many state points, not " +
                         std::to_string(in.points.size()));
    for (std::size_t k = 0; k < in.points.size(); ++k) {
        const StatePoint &p = in.points[k];
        if (p.modes.empty()) throw InputError(steps::point_path(k) + ".modes must list at least one mode");
        std::set<std::int32_t> seen;
        for (std::size_t j = 0; j < p.modes.size(); ++j) {
            const MeasuredMode &m = p.modes[j];
            const std::string where = at(steps::point_path(k) + ".modes", j);
            if (m.n < first_radial || m.n > last_radial)
                throw InputError(where + ".n = " + std::to_string(m.n) +
                                 " is outside the table of radial modes ((0,2) to (0,13))");
            if (!seen.insert(m.n).second)
                throw InputError(where + ".n: mode (0," + std::to_string(m.n) + ") is measured twice");
            if (!(m.g > 0)) throw InputError(where + ".half_width_Hz must be positive");
            if (!(m.f > 0)) throw InputError(where + ".frequency_Hz must be positive");
        }
    }
    if (in.microwave) {
        std::set<std::pair<bool, std::int32_t>> seen;
        bool shape = false;
        for (std::size_t k = 0; k < in.microwave->triplets.size(); ++k) {
            const TmTriplet &t = in.microwave->triplets[k];
            const std::string where = at("microwave.triplets", k);
            const std::string name = (t.te ? "TE1" : "TM1") + std::to_string(t.n);
            if (t.te ? t.n < first_te || t.n > last_te
                     : t.n < first_tm || t.n > last_tm)
                throw InputError(where + ".mode = " + std::to_string(t.n) + " is outside the table of " +
                                 (t.te ? "TE1n modes (1 to 12)" : "TM1n modes (1 to 13)"));
            if (!seen.insert({t.te, t.n}).second)
                throw InputError(where + ".mode: " + name + " is measured twice");
            shape = shape || (!t.te && t.n == in.microwave->shape_mode);
        }
        if (in.microwave->triplets.empty())
            throw InputError("microwave.triplets must list at least one triplet");
        if (!shape)
            throw InputError("microwave.shape_triplet_mode: no triplet of TM1" +
                             std::to_string(in.microwave->shape_mode) + " is given");
    } else if (!(in.res.a > 0)) {
        throw InputError("resonator.radius_mm is needed when no microwave triplets are given");
    }
}

}  // namespace

void visit_fields(ReduceInput &in, const FieldVisitor &f) {
    schema::visit(in, "gas.", schema::reduce_gas_fields, f);
    visit_fields(in.res, "resonator.", f);
    visit_fields(in.ducts, in.mics, f);
    if (in.microwave) {
        MicrowaveInput &mw = *in.microwave;
        f("microwave.refractive_index", mw.n_gas);
        for (std::size_t k = 0; k < mw.triplets.size(); ++k) {
            const std::string t = at("microwave.triplets", k);
            for (std::size_t j = 0; j < 3; ++j) {
                f(at(t + ".frequencies_Hz", j), mw.triplets[k].f[j]);
                if (mw.triplets[k].g) f(at(t + ".half_widths_Hz", j), (*mw.triplets[k].g)[j]);
            }
        }
        for (std::size_t k = 0; k < mw.ports.size(); ++k) {
            schema::Port port{mw.ports[k]};
            schema::visit(port, at("microwave.ports", k) + ".", schema::port_fields, f);
            mw.ports[k] = port.r;
        }
    }
    for (std::size_t k = 0; k < in.points.size(); ++k) {
        StatePoint &p = in.points[k];
        const std::string s = steps::point_path(k) + ".";
        schema::visit(p, s, schema::state_point_fields, f);
        for (std::size_t j = 0; j < p.modes.size(); ++j)
            schema::visit(p.modes[j], at(s + "modes", j) + ".", schema::measured_mode_fields, f);
    }
    if (in.t_known) f("isotherm.temperature_K", *in.t_known);
}

Uncertainties uncertainty_sources(const ReduceInput &in) {
    Uncertainties u = in.u;
    add_formula_uncertainties(in.ducts, &u);
    return u;
}

Uncertainties propagated_sources(const ReduceInput &in, const Reduction &r) {
    Uncertainties u = uncertainty_sources(in);
    for (auto it = u.begin(); it != u.end();)
        it = steps::statistical_field(in, r, it->first) ? u.erase(it) : std::next(it);
    return u;
}

void visit_sources(ReduceInput &in, const FieldVisitor &f) {
    visit_fields(in, f);
    visit_formula_errors(in.ducts, f);
}

Reduction reduce(const ReduceInput &in, const Reduction *weights_of) {
    check(in);
    Reduction r{};
    Resonator res = in.res;
    r.a_from_microwave = !(in.res.a > 0);
    if (in.microwave) steps::microwave_radius(in, res, r);  // r.a: the triplets' mean radius
    if (r.a_from_microwave) res.a = r.a;
    else r.a = res.a;

    for (std::size_t k = 0; k < in.points.size(); ++k)
        r.points.push_back(steps::state_point(in, res, r.eps, k));
    steps::measurement_scatter(in, r);

    if (weights_of == nullptr && !in.u.empty()) {
        const std::vector<std::string> warnings = r.warnings;
        const std::string statistics = r.statistics;
        steps::fit_isotherm(in, r, nullptr);  // the slope, for the pressures' share
        steps::point_input_variances(in, res, r);
        r.fit = FitResult{};
        r.warnings = warnings;
        r.statistics = statistics;
    }
    steps::fit_isotherm(in, r, weights_of);
    r.temperature = !in.t_known.has_value();
    if (r.temperature) {
        r.t = r.a0 * in.molar_mass / (in.gamma0 * exact_gas_constant);
        r.r_gas = exact_gas_constant;
    } else {
        r.t = *in.t_known;
        r.r_gas = r.a0 * in.molar_mass / (in.gamma0 * r.t);
    }
    r.k_b = r.r_gas / avogadro;
    require_finite(r.result(), r.temperature ? "the temperature" : "the gas constant");
    return r;
}

}  // namespace velk::analysis
