// Gas properties from the reference models of velk::gas for the budget and
// reduction inputs (gas_model.hpp), and the lines of the reports that say
// where each came from.
#include "gas_model.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "numbers.hpp"

namespace velk::analysis {
namespace {

using velk::gas::Properties;
using velk::gas::Quantity;

// The input fields the model gives and the property each takes; its name (of
// the shared source gas.reference.NAME) and unit are those of
// velk::gas::property_fields.
struct ModelField {
    const char *key;
    Quantity Properties::*member;
    std::string_view name() const { return velk::gas::property_field(member).name; }
    std::string_view unit() const { return velk::gas::property_field(member).unit; }
};
constexpr ModelField model_fields[] = {
    {"density_kg_m3", &Properties::density},
    {"speed_of_sound_m_s", &Properties::speed_of_sound},
    {"gamma", &Properties::gamma},
    {"viscosity_Pa_s", &Properties::viscosity},
    {"thermal_conductivity_W_m_K", &Properties::thermal_conductivity},
    {"cp_J_kg_K", &Properties::cp},
    {"cv_J_kg_K", &Properties::cv},
    {"molar_mass_kg_mol", &Properties::molar_mass},
    {"gamma0", &Properties::gamma0},
};

const ModelField *model_field(const std::string &key) {
    for (const ModelField &m : model_fields)
        if (key == m.key) return &m;
    return nullptr;
}

// The model's message about STATE as an InputError naming the field: its
// messages begin with the field they concern.
[[noreturn]] void model_error(const std::string &state, const velk::gas::Error &e) {
    const std::string what = e.what();
    if (what.rfind("dilute", 0) == 0) throw InputError("gas.dilute" + what.substr(6));
    const bool field = what.rfind("temperature_K", 0) == 0 || what.rfind("pressure_kPa", 0) == 0;
    throw InputError(state + (field ? "." : ": ") + what);
}

}  // namespace

namespace json_input {

bool read_gas_model(Fields &f, GasProperties *out) {
    const json *v = f.find("properties");
    if (v == nullptr) return false;
    if (*v != "reference")
        throw InputError(f.path("properties") + " must be \"reference\" (the reference models of " +
                         "velk gas), not " + kind_of(*v));
    const json &name = f.need("name");
    if (!name.is_string()) throw InputError(f.path("name") + " must be a string, not " + kind_of(name));
    try {
        out->gas = std::string(velk::gas::canonical_name(name.get<std::string>()));
    } catch (const velk::gas::Error &e) {
        std::string what = e.what();
        if (what.rfind("gas: ", 0) == 0) what = what.substr(5);
        throw InputError(f.path("name") + ": " + what);
    }
    out->model = "reference";
    if (const json *route = f.find("dilute")) {
        out->dilute = route->is_string() ? route->get<std::string>() : route->dump();
        try {
            velk::gas::dilute_route(out->dilute);
        } catch (const velk::gas::Error &e) {
            model_error(f.where(), e);
        }
    }
    return true;
}

void read_virials(GasProperties *model, double t, double p, const std::string &state) {
    if (model->dilute.empty()) return;
    velk::gas::Options options;
    options.dilute = velk::gas::dilute_route(model->dilute);
    Properties props;
    try {
        props = velk::gas::properties(model->gas, t, p, options);
    } catch (const velk::gas::Error &e) {
        model_error(state, e);
    }
    for (Quantity Properties::*member : {&Properties::second_virial, &Properties::acoustic_virial}) {
        const Quantity &q = props.*member;
        model->virials.push_back({std::string(velk::gas::property_field(member).name), std::string(q.unit),
                                  std::string(q.source), q.value, q.u_rel, true});
    }
}

const char *ModelState::model_unit(const std::string &key) {
    const ModelField *m = model_field(key);
    return m ? m->unit().data() : nullptr;
}

GasProperty ModelState::given(const std::string &key, const char *unit, double value) const {
    double u_rel = NAN;
    if (u_ != nullptr) {
        const auto it = u_->find(where_ + "." + key);
        if (it != u_->end()) u_rel = it->second / std::fabs(value);
    }
    return {key, unit, "input", value, u_rel, false};
}

const Properties &ModelState::at(double t, double p, const std::string &state) {
    if (!props_) {
        try {
            props_ = velk::gas::properties(gas_, t, p);
        } catch (const velk::gas::Error &e) {
            model_error(state, e);
        }
    }
    return *props_;
}

std::optional<double> ModelState::operator()(const std::string &key, double t, double p,
                                             const std::string &state) {
    const ModelField *m = model_field(key);
    if (m == nullptr) return std::nullopt;
    const Quantity q = m->member == &Properties::molar_mass
                           ? [&] {
                                 const velk::gas::MolarMass mm = velk::gas::molar_mass(gas_);
                                 return Quantity{mm.value, m->unit(), mm.source, mm.u / mm.value};
                             }()
                           : at(t, p, state.empty() ? where_ : state).*(m->member);
    const std::string path = where_ + "." + key;
    if (std::isnan(q.value))
        throw InputError("missing field " + path + " (the reference model of " + gas_ +
                         " gives no " + std::string(m->name()) + ")");
    if (u_ != nullptr && q.u_rel > 0) {
        (*u_)[path] = std::fabs(q.value) * q.u_rel;
        u_->shared[path] = "gas.reference." + std::string(m->name());
    }
    taken_[key] = {key, std::string(m->unit()), std::string(q.source), q.value, q.u_rel, true};
    return q.value;
}

}  // namespace json_input

namespace {

nlohmann::ordered_json property_list(const std::vector<GasProperty> &list) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const GasProperty &p : list) {
        nlohmann::ordered_json u = nullptr;
        if (!std::isnan(p.u_rel)) u = p.u_rel;
        out[p.key] = {{"value", p.value},
                      {"unit", p.unit},
                      {"source", p.source},
                      {"u_rel", u},
                      {"from", p.from_model ? "model" : "input"}};
    }
    return out;
}

}  // namespace

nlohmann::ordered_json gas_properties_json(const GasProperties &g) {
    nlohmann::ordered_json j = {{"model", g.model}, {"gas", g.gas}, {"properties", property_list(g.gas_block)}};
    if (!g.points.empty()) {
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        for (const auto &p : g.points) points.push_back(property_list(p));
        j["state_points"] = points;
    }
    if (!g.dilute.empty()) j["dilute"] = {{"route", g.dilute}, {"properties", property_list(g.virials)}};
    return j;
}

// One line per property of the gas block and of the first state point (the
// JSON report lists every point): value, unit, u_rel and source.
std::string gas_properties_table(const GasProperties &g) {
    std::ostringstream out;
    out << "properties " << g.model << " models of " << g.gas
        << " (u: relative standard uncertainty; shared inputs gas." << g.model << ".PROPERTY)\n";
    const auto lines = [&](const std::vector<GasProperty> &list) {
        for (const GasProperty &p : list) {
            std::string name = p.key + ":";
            name.resize(std::max<std::size_t>(name.size(), 29), ' ');
            out << "  " << name << general(p.value) << ' ' << p.unit << ", u "
                << (std::isnan(p.u_rel) ? std::string("not stated") : general(p.u_rel * 100.0, 3) + " %")
                << ", " << p.source << '\n';
        }
    };
    lines(g.gas_block);
    if (!g.points.empty()) {
        out << "  at state point 0:\n";
        lines(g.points.front());
    }
    if (!g.dilute.empty()) {
        out << "  dilute-gas route " << g.dilute << (g.points.empty() ? "" : ", at state point 0")
            << " (reported; no input takes B or beta_a):\n";
        lines(g.virials);
    }
    return out.str();
}

}  // namespace velk::analysis
