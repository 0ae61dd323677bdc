// Reading and checking the budget input (json_fields.hpp: paths in the
// messages, unknown fields rejected, numbers with uncertainties).
#include "document.hpp"

#include "constants.hpp"
#include "gas_model.hpp"
#include "json_fields.hpp"
#include "numbers.hpp"

namespace velk::analysis {
namespace json_input {

Gas read_gas(const json &j, Uncertainties *u, GasProperties *model) {
    Fields f(j, "gas", u);
    Gas g;
    g.name = read_gas_model(f, model) ? model->gas : f.name("gas");
    read_state(f, g, schema::gas_fields, *model, &model->gas_block);
    read_virials(model, g.t, g.p, f.where());
    check_heat_capacities(f, g);
    f.done();
    return g;
}

Resonator read_resonator(const json &j, Uncertainties *u, bool radius) {
    Fields f(j, "resonator", u);
    Resonator r;
    r.a = 0.0;
    read_table(f, r, schema::resonator_fields, 0.0, radius ? "" : "radius_mm");
    f.done();
    return r;
}

namespace {

bool flag(Fields &f, const std::string &key) {
    const json *v = f.find(key);
    if (v == nullptr) return false;
    if (!v->is_boolean()) throw InputError(f.path(key) + " must be true or false, not " + kind_of(*v));
    return v->get<bool>();
}

// A measured far end's table: at least two rows {"frequency_Hz", "real",
// "imag"}, frequencies positive and ascending, real parts not negative.
std::vector<ImpedanceRow> read_impedance_table(Fields &f) {
    const std::string where = f.path("end_impedance_table");
    const json &t = need_array(f.need("end_impedance_table"), where);
    if (t.size() < 2) throw InputError(where + " must list at least two rows, not " + std::to_string(t.size()));
    std::vector<ImpedanceRow> rows;
    for (std::size_t k = 0; k < t.size(); ++k) {
        Fields row(t[k], at(where, k));
        const Rule any = [](double) -> const char * { return nullptr; };
        ImpedanceRow r{row.number("frequency_Hz", positive), row.number("real", non_negative),
                       row.number("imag", any)};
        row.done();
        if (!rows.empty() && !(r.f > rows.back().f))
            throw InputError(row.path("frequency_Hz") + " must be above the row before's, not " +
                             round_trip(r.f));
        rows.push_back(r);
    }
    return rows;
}

// The duct as built: "end" (open, unflanged, flanged, closed, volume,
// impedance, measured; open when absent) with the numbers it needs,
// "step_inertance" and "entrance_correction".
void read_duct_build(Fields &f, Duct &d) {
    static const std::pair<const char *, DuctEnd> ends[] = {
        {"open", DuctEnd::open},     {"unflanged", DuctEnd::unflanged},
        {"flanged", DuctEnd::flanged}, {"closed", DuctEnd::closed},
        {"volume", DuctEnd::volume}, {"impedance", DuctEnd::impedance},
        {"measured", DuctEnd::measured},
    };
    if (const json *e = f.find("end")) {
        const std::string where = f.path("end");
        if (!e->is_string()) throw InputError(where + " must be a string, not " + kind_of(*e));
        const std::string name = e->get<std::string>();
        bool known = false;
        for (const auto &[text, end] : ends)
            if (name == text) d.end = end, known = true;
        if (!known)
            throw InputError(where + " must be one of open, unflanged, flanged, closed, volume, "
                             "impedance, measured, not " + shown(*e));
    }
    for (const schema::Field<Duct> &field : schema::duct_end_fields) {
        const bool volume = field.member == &Duct::end_volume || field.member == &Duct::end_area;
        if (!(volume ? d.end == DuctEnd::volume : d.end == DuctEnd::impedance))
            continue;  // left unread: present, it is an unknown field
        const schema::Check check = field.check;
        const Rule rule = [check](double v) { return schema::violation(check, v); };
        if (field.member == &Duct::end_volume) {
            d.*field.member = f.number(field.key, rule);
        } else {
            const json *v = f.find(field.key);
            d.*field.member = v ? f.value(*v, f.path(field.key), rule) : 0.0;
        }
    }
    if (d.end == DuctEnd::measured) d.end_table = read_impedance_table(f);
    d.steps = flag(f, "step_inertance");
    d.entrance = flag(f, "entrance_correction");
}

}  // namespace

// The largest entrance radius of a duct, as a fraction of the resonator's
// radius, for which the entrance model (an opening much smaller than the
// resonator) is taken to hold.
constexpr double max_port_fraction = 0.1;

std::vector<Duct> read_ducts(const json *j, double a, Uncertainties *u) {
    std::vector<Duct> ducts;
    if (j == nullptr) return ducts;
    need_array(*j, "ducts");
    std::set<std::string> names;
    for (std::size_t k = 0; k < j->size(); ++k) {
        Fields f((*j)[k], at("ducts", k), u);
        Duct d;
        d.name = f.name(std::to_string(k + 1));
        if (!names.insert(d.name).second)
            throw InputError(f.path("name") + " repeats the name " + d.name);
        const json &s = need_array(f.need("sections"), f.path("sections"));
        if (s.empty()) throw InputError(f.path("sections") + " must list at least one section");
        for (std::size_t m = 0; m < s.size(); ++m) {
            Fields sec(s[m], at(f.path("sections"), m), u);
            schema::Section section{};
            read_table(sec, section, schema::section_fields, a);
            sec.done();
            d.r.push_back(section.r);
            d.l.push_back(section.l);
        }
        // The entrance is modelled as an opening much smaller than the
        // resonator (docs/model.md, ducts as built).
        if (d.r.front() > max_port_fraction * a)
            throw InputError(at(f.path("sections"), 0) + ".radius_mm = " + general(d.r.front()) +
                             " mm is more than a tenth of the resonator's radius (" + general(a) +
                             " mm): the entrance model holds for a port much smaller than the resonator");
        read_duct_build(f, d);
        f.done();
        ducts.push_back(std::move(d));
    }
    return ducts;
}

std::vector<Microphone> read_mics(const json *j, double a, Uncertainties *u) {
    std::vector<Microphone> mics;
    if (j == nullptr) return mics;
    need_array(*j, "microphones");
    std::set<std::string> names;
    for (std::size_t k = 0; k < j->size(); ++k) {
        Fields f((*j)[k], at("microphones", k), u);
        Microphone m;
        m.name = f.name(std::to_string(k + 1));
        if (!names.insert(m.name).second)
            throw InputError(f.path("name") + " repeats the name " + m.name);
        read_table(f, m, schema::microphone_fields, a);
        f.done();
        mics.push_back(std::move(m));
    }
    return mics;
}

Microwave read_microwave(const json &j, Uncertainties *u) {
    Fields f(j, "microwave", u);
    Microwave mw;
    const std::string tm_table = "TM1n modes (1 to 13)";
    mw.n = mode_number(f.need("triplet_mode"), f.path("triplet_mode"), first_tm, last_tm, tm_table);
    const std::string where = f.path("triplet_Hz");
    const json &t = need_array(f.need("triplet_Hz"), where);
    if (t.size() != 3)
        throw InputError(where + " must hold 3 frequencies, not " + std::to_string(t.size()));
    for (std::size_t k = 0; k < 3; ++k)
        mw.f[k] = f.value(t[k], at(where, k), positive);
    mw.tm = mode_list(f, "tm_modes", {1, 2, 3}, first_tm, last_tm, tm_table);
    f.done();
    return mw;
}

}  // namespace json_input

Input read_input(const nlohmann::json &doc) {
    using namespace json_input;
    Input in;
    Fields f(doc, "", &in.u);
    in.gas = read_gas(f.need("gas"), &in.u, &in.gas_properties);
    in.res = read_resonator(f.need("resonator"), &in.u, true);
    in.ducts = read_ducts(f.find("ducts"), in.res.a, &in.u);
    in.mics = read_mics(f.find("microphones"), in.res.a, &in.u);
    in.microwave = read_microwave(f.need("microwave"), &in.u);
    in.modes = mode_list(f, "radial_modes", {2, 3, 4, 5, 6}, first_radial, last_radial,
                         "radial modes ((0,2) to (0,13))");
    read_correlations(f, in.u);
    f.done();
    return in;
}

}  // namespace velk::analysis
