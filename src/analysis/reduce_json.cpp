// Reading and checking the reduction input (json_fields.hpp: paths in the
// messages, unknown fields rejected, numbers with uncertainties).  The
// checks that do not depend on JSON (modes measured twice, too few state
// points for the isotherm's terms) are reduce()'s and run there.
#include "constants.hpp"
#include "document.hpp"
#include "gas_model.hpp"
#include "json_fields.hpp"
#include "limits.hpp"

namespace velk::analysis {
namespace {

using namespace json_input;

// A fit that failed its checks and was kept with velk fit --accept-poor
// leaves its reasons on its entry ("poor_fit"): the reduction takes it only
// when the document says so.
void poor_fit(Fields &entry, bool accepted) {
    const json *v = entry.find("poor_fit");
    if (v == nullptr || accepted) return;
    std::string reasons;
    if (v->is_array())
        for (const json &r : *v) reasons += (reasons.empty() ? "" : "; ") + (r.is_string() ? r.get<std::string>() : r.dump());
    throw InputError(entry.where() + " comes from a fit that failed its checks (" + reasons +
                     "): fit its sweep again, or set \"accept_poor_fits\": true in the document to reduce it");
}

MicrowaveInput read_microwave(const json &j, Uncertainties *u, bool accept_poor) {
    Fields f(j, "microwave", u);
    MicrowaveInput mw;
    if (const json *n = f.find("refractive_index"))
        mw.n_gas = f.value(*n, f.path("refractive_index"), at_least_one);
    const std::string tm_table = "TM1n modes (1 to 13)";
    const json &ts = need_array(f.need("triplets"), f.path("triplets"));
    if (ts.empty()) throw InputError(f.path("triplets") + " must list at least one triplet");
    for (std::size_t k = 0; k < ts.size(); ++k) {
        Fields t(ts[k], at(f.path("triplets"), k), u);
        TmTriplet tr;
        if (const json *fam = t.find("family")) {
            if (*fam != "TM" && *fam != "TE")
                throw InputError(t.path("family") + " must be \"TM\" or \"TE\", not " + kind_of(*fam));
            tr.te = *fam == "TE";
        }
        tr.n = tr.te ? mode_number(t.need("mode"), t.path("mode"), first_te, last_te,
                                   "TE1n modes (1 to 12)")
                     : mode_number(t.need("mode"), t.path("mode"), first_tm, last_tm, tm_table);
        const auto three = [&](const std::string &key, std::array<double, 3> &out) {
            const std::string where = t.path(key);
            const json &v = need_array(t.need(key), where);
            if (v.size() != 3)
                throw InputError(where + " must hold 3 values, not " + std::to_string(v.size()));
            for (std::size_t m = 0; m < 3; ++m) out[m] = t.value(v[m], at(where, m), positive);
        };
        three("frequencies_Hz", tr.f);
        if (t.find("half_widths_Hz")) {
            tr.g.emplace();
            three("half_widths_Hz", *tr.g);
        }
        poor_fit(t, accept_poor);
        t.done();
        mw.triplets.push_back(tr);
    }
    mw.shape_mode = 0;  // the first TM1n triplet
    for (const TmTriplet &t : mw.triplets)
        if (!t.te && mw.shape_mode == 0) mw.shape_mode = t.n;
    if (mw.shape_mode == 0) throw InputError(f.path("triplets") + " must include a TM1n triplet");
    if (const json *s = f.find("shape_triplet_mode"))
        mw.shape_mode = mode_number(*s, f.path("shape_triplet_mode"), first_tm, last_tm,
                                    tm_table);
    if (const json *ps = f.find("ports")) {
        need_array(*ps, f.path("ports"));
        for (std::size_t k = 0; k < ps->size(); ++k) {
            Fields p((*ps)[k], at(f.path("ports"), k), u);
            schema::Port port{};
            read_table(p, port, schema::port_fields);
            p.done();
            mw.ports.push_back(port.r);
        }
    }
    f.done();
    return mw;
}

StatePoint read_point(const json &j, const std::string &where, Uncertainties *u, bool accept_poor,
                      GasProperties *model) {
    Fields f(j, where, u);
    StatePoint p;
    std::vector<GasProperty> origins;
    read_state(f, p, schema::state_point_fields, *model, &origins);
    if (model->used()) model->points.push_back(std::move(origins));
    check_heat_capacities(f, p);
    const json &ms = need_array(f.need("modes"), f.path("modes"));
    if (ms.empty()) throw InputError(f.path("modes") + " must list at least one mode");
    if (ms.size() > limits::modes_per_point)
        throw InputError(f.path("modes") + " lists " + std::to_string(ms.size()) + " modes, more than " +
                         std::to_string(limits::modes_per_point) + " (the limit of a state point)");
    for (std::size_t k = 0; k < ms.size(); ++k) {
        Fields m(ms[k], at(f.path("modes"), k), u);
        MeasuredMode mm;
        mm.n = mode_number(m.need("n"), m.path("n"), first_radial, last_radial,
                           "radial modes ((0,2) to (0,13))");
        read_table(m, mm, schema::measured_mode_fields);
        poor_fit(m, accept_poor);
        m.done();
        p.modes.push_back(mm);
    }
    f.done();
    return p;
}

std::vector<int> read_terms(Fields &f) {
    const json *v = f.find("terms");
    if (v == nullptr) return {0, 1, 2};
    const std::string where = f.path("terms");
    need_array(*v, where);
    if (v->empty()) throw InputError(where + " must list at least A0");
    std::vector<int> terms;
    for (std::size_t k = 0; k < v->size(); ++k) {
        const json &t = (*v)[k];
        const std::string s = t.is_string() ? t.get<std::string>() : "";
        if (s == "A-1") terms.push_back(-1);
        else if (s.size() == 2 && s[0] == 'A' && s[1] >= '0' && s[1] <= '3') terms.push_back(s[1] - '0');
        else throw InputError(at(where, k) + " must be \"A-1\", \"A0\", \"A1\", \"A2\" or \"A3\", not " + kind_of(t));
    }
    return terms;
}

}  // namespace

ReduceInput read_reduce_input(const nlohmann::json &doc) {
    ReduceInput in;
    Uncertainties *u = &in.u;
    Fields f(doc, "", u);
    bool accept_poor = false;
    if (const json *a = f.find("accept_poor_fits")) {
        if (!a->is_boolean())
            throw InputError("accept_poor_fits must be true or false, not " + kind_of(*a));
        accept_poor = a->get<bool>();
    }
    // With a gas model, gamma0 (the ideal gas's, at the first state point)
    // waits for the state points.
    std::optional<ModelState> gas_model;
    bool gamma0_from_model = false;
    {
        Fields g(f.need("gas"), "gas", u);
        if (read_gas_model(g, &in.gas_properties)) {
            in.gas_name = in.gas_properties.gas;
            gas_model.emplace(in.gas_properties, "gas", u);
            gamma0_from_model = !g.has("gamma0");
            read_table(g, in, schema::reduce_gas_fields, 0, "",
                       [&](const std::string &key) -> std::optional<double> {
                           if (key == "gamma0") return std::nullopt;
                           return (*gas_model)(key, 0, 0);
                       });
        } else {
            in.gas_name = g.name("gas");
            read_table(g, in, schema::reduce_gas_fields);
        }
        g.done();
    }
    const json *mw = f.find("microwave");
    in.res = read_resonator(f.need("resonator"), u,
                            mw == nullptr || f.need("resonator").contains("radius_mm"));
    if (mw != nullptr) in.microwave = read_microwave(*mw, u, accept_poor);
    // Ducts and microphones must lie inside the resonator: without a given
    // radius, inside the radius of the first triplet's mean frequency.
    double a = in.res.a;
    if (in.microwave && !(a > 0)) {
        const TmTriplet &t = in.microwave->triplets.front();
        a = microwave_radius_mm(t.te ? zte(t.n) : ztm(t.n), in.microwave->n_gas,
                                ((t.f[0] + t.f[1]) + t.f[2]) / 3.0);
    }
    in.ducts = read_ducts(f.find("ducts"), a, u);
    in.mics = read_mics(f.find("microphones"), a, u);
    if (const json *iso = f.find("isotherm")) {
        Fields i(*iso, "isotherm", u);
        in.terms = read_terms(i);
        if (const json *b = i.find("scale_by_birge_ratio")) {
            if (!b->is_boolean())
                throw InputError(i.path("scale_by_birge_ratio") + " must be true or false, not " + kind_of(*b));
            in.birge = b->get<bool>();
        }
        if (const json *t = i.find("temperature_K"))
            in.t_known = i.value(*t, i.path("temperature_K"), positive);
        i.done();
    }
    const json &ps = need_array(f.need("state_points"), "state_points");
    if (ps.size() > limits::state_points)
        throw InputError("state_points lists " + std::to_string(ps.size()) + " points, more than " +
                         std::to_string(limits::state_points) + " (the limit of a reduction)");
    for (std::size_t k = 0; k < ps.size(); ++k)
        in.points.push_back(read_point(ps[k], at("state_points", k), u, accept_poor, &in.gas_properties));
    read_correlations(f, in.u);
    f.done();
    if (gas_model) {
        if (gamma0_from_model && !in.points.empty())
            in.gamma0 = *(*gas_model)("gamma0", in.points.front().t, in.points.front().p, "state_points[0]");
        in.gas_properties.gas_block = gas_model->origins(in, schema::reduce_gas_fields);
        if (!in.points.empty())
            read_virials(&in.gas_properties, in.points.front().t, in.points.front().p, "state_points[0]");
    }
    return in;
}

}  // namespace velk::analysis
