// Gas properties from a model for the budget and reduction inputs:
//
//   "gas": {"name": "argon", "properties": "reference", ...}
//
// names a gas of velk::gas (include/velk/gas.hpp) and takes every property
// the document leaves out from its reference equation of state and transport
// correlations, at each state's temperature_K and pressure_kPa: the density,
// the speed of sound (budget), gamma, the viscosity, the thermal
// conductivity, cp, cv, the molar mass and, for the reduction, gamma0 (the
// zero-density limit, at the first state point).  A property the document
// gives explicitly overrides the model, with its own uncertainty.
//
// Uncertainties.  Each model property carries the relative standard
// uncertainty its source states at the state, as a shared input: one common
// relative error per property over all state points, the source named
// "gas.reference.PROPERTY" (e.g. "gas.reference.thermal_conductivity").  The
// budget (one state) has one field in each such source.  A value whose
// source states no uncertainty (NaN) or an exact one (gamma0 of a monatomic
// gas) adds no source.  The model is evaluated once at the stated (T, p):
// the propagation moves its values as the inputs they are, as it moves
// values typed in; it does not evaluate the model again at a moved T or p.
//
// Dilute-gas route.  "dilute": "equation" or "ab_initio" (velk::gas::Options::
// dilute) names where the second and acoustic virial coefficients B and
// beta_a come from; no input of the budget or the reduction takes them, so
// the route changes no result: the reports list B and beta_a by the named
// route (at the budget's state, at the reduction's first state point) with
// their source and stated uncertainty.  Without "dilute" the reports are as
// before, with no such block.
//
// Errors (InputError, naming the field): an unknown gas (gas.name), a
// properties value other than "reference" (gas.properties), an unknown
// route or one the gas does not have (gas.dilute), a state outside
// the model's gas region or in its liquid or two-phase region
// (the state's temperature_K or pressure_kPa), a property the model does not
// give for the gas and the document leaves out.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gas_properties.hpp"
#include "json_fields.hpp"
#include "velk/gas.hpp"

namespace velk::analysis {
namespace json_input {

// Reads gas.name, gas.properties and gas.dilute of a gas object that has
// "properties": the model's name ("reference") into *out with the gas's
// canonical name and the route; false (nothing read) when the object has no
// "properties".
bool read_gas_model(Fields &f, GasProperties *out);

// With a route named (model->dilute), B and beta_a by it at (t, p) into
// model->virials; `state` names the object whose t and p these are.
void read_virials(GasProperties *model, double t, double p, const std::string &state);

// The model's values of one state (the budget's gas, a state point, the
// reduction's gas block), taken as the fields of its object that the
// document leaves out.
class ModelState {
public:
    ModelState(const GasProperties &model, std::string where, Uncertainties *u)
        : gas_(model.gas), where_(std::move(where)), u_(u) {}

    // The model's value of field KEY at (t, p), its uncertainty recorded
    // under the field's path as a shared source; empty when the model has no
    // such field.  `state` names the object whose t and p these are (for the
    // messages; default: this one).
    std::optional<double> operator()(const std::string &key, double t, double p,
                                     const std::string &state = "");

    // The origin of every model property among X's fields in TABLE, in the
    // table's order: from the model (taken above) or from the input.
    template <class T, std::size_t N>
    std::vector<GasProperty> origins(const T &x, const schema::Field<T> (&table)[N]) const {
        std::vector<GasProperty> out;
        for (const schema::Field<T> &field : table) {
            const auto taken = taken_.find(field.key);
            if (taken != taken_.end()) out.push_back(taken->second);
            else if (const char *unit = model_unit(field.key)) out.push_back(given(field.key, unit, x.*field.member));
        }
        return out;
    }

private:
    static const char *model_unit(const std::string &key);  // null: not a model property
    GasProperty given(const std::string &key, const char *unit, double value) const;
    const velk::gas::Properties &at(double t, double p, const std::string &state);

    std::string gas_, where_;
    Uncertainties *u_;
    std::optional<velk::gas::Properties> props_;
    std::map<std::string, GasProperty> taken_;
};

// Reads the fields of a state (the budget's gas, a state point; X has t in
// K and p in kPa) from TABLE, the absent ones from the model when one is
// used; the properties' origins go to *origins.
template <class T, std::size_t N>
void read_state(Fields &f, T &x, const schema::Field<T> (&table)[N], const GasProperties &model,
                std::vector<GasProperty> *origins) {
    if (!model.used()) {
        read_table(f, x, table);
        return;
    }
    ModelState state(model, f.where(), f.uncertainties());
    read_table(f, x, table, 0, "", [&](const std::string &key) { return state(key, x.t, x.p); });
    *origins = state.origins(x, table);
}

}  // namespace json_input

// The "gas_properties" block of the JSON reports, and the table's lines.
nlohmann::ordered_json gas_properties_json(const GasProperties &g);
std::string gas_properties_table(const GasProperties &g);

}  // namespace velk::analysis
