// Budget and reduction inputs with "properties": "reference": the gas's
// properties from velk::gas, each with the uncertainty its source states as
// a shared input; explicit fields override the model; errors name the field.
#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document.hpp"
#include "reduce.hpp"
#include "report.hpp"
#include "velk/gas.hpp"

namespace {

using namespace velk::analysis;
using nlohmann::json;

json load(const char *path) {
    std::ifstream f(path);
    return json::parse(f);
}

// The reduction example with its gas from the model: every state point keeps
// only its temperature, pressure and modes; the molar mass stays given.
json reduce_reference() {
    json doc = load(VELK_REDUCE_EXAMPLE);
    doc["gas"]["properties"] = "reference";
    doc["gas"].erase("gamma0");
    for (json &p : doc["state_points"])
        for (const char *key : {"density_kg_m3", "gamma", "viscosity_Pa_s", "thermal_conductivity_W_m_K",
                                "cp_J_kg_K", "cv_J_kg_K"})
            p.erase(key);
    return doc;
}

TEST(GasModel, BudgetTakesEveryPropertyFromTheModelWithASharedUncertainty) {
    const Input in = read_input(parse_document(budget_reference_example_text()));
    const velk::gas::Properties m = velk::gas::properties("argon", 273.16, 100.0);
    const struct {
        double got;
        const velk::gas::Quantity &model;
        const char *key, *source;
    } fields[] = {
        {in.gas.rho, m.density, "density_kg_m3", "gas.reference.density"},
        {in.gas.c, m.speed_of_sound, "speed_of_sound_m_s", "gas.reference.speed_of_sound"},
        {in.gas.gamma, m.gamma, "gamma", "gas.reference.gamma"},
        {in.gas.eta, m.viscosity, "viscosity_Pa_s", "gas.reference.viscosity"},
        {in.gas.kappa, m.thermal_conductivity, "thermal_conductivity_W_m_K",
         "gas.reference.thermal_conductivity"},
        {in.gas.cp, m.cp, "cp_J_kg_K", "gas.reference.cp"},
        {in.gas.cv, m.cv, "cv_J_kg_K", "gas.reference.cv"},
        {in.gas.molar_mass, m.molar_mass, "molar_mass_kg_mol", "gas.reference.molar_mass"},
    };
    for (const auto &f : fields) {
        EXPECT_EQ(f.got, f.model.value) << f.key;
        const std::string path = std::string("gas.") + f.key;
        ASSERT_TRUE(in.u.count(path)) << path;
        EXPECT_EQ(in.u.at(path), f.model.value * f.model.u_rel) << path;
        EXPECT_EQ(in.u.shared.at(path), f.source);
    }
    EXPECT_EQ(in.gas.name, "argon");
    EXPECT_EQ(in.u.at("gas.accommodation_coefficient"), 0.058);  // given, its own
    EXPECT_FALSE(in.u.shared.count("gas.accommodation_coefficient"));

    // The report names each property's source; the conductivity's stated
    // uncertainty dominates the thermal boundary layer and the sum.
    const Budget b = compute(in);
    const nlohmann::ordered_json j = json_document(b);
    const auto &kappa = j.at("gas_properties").at("properties").at("thermal_conductivity_W_m_K");
    EXPECT_EQ(kappa.at("from"), "model");
    EXPECT_EQ(kappa.at("source"), std::string(m.thermal_conductivity.source));
    EXPECT_EQ(kappa.at("u_rel"), m.thermal_conductivity.u_rel);
    EXPECT_FALSE(j.at("gas_properties").at("properties").contains("accommodation_coefficient"));
    for (const ModeBudget &mode : b.modes) {
        EXPECT_EQ(mode.u_shift.dominant, "gas.reference.thermal_conductivity") << "mode (0," << mode.n << ")";
        for (std::size_t k = 0; k < mode.terms.size(); ++k)
            if (mode.terms[k].key == "thermal_boundary_layer") {
                EXPECT_EQ(mode.u_terms[k].dominant, "gas.reference.thermal_conductivity");
            }
    }
    EXPECT_NE(table_report(b).find("thermal_conductivity_W_m_K:"), std::string::npos);
    // The plain example has no model and no such block.
    EXPECT_FALSE(json_document(compute(read_input(load(VELK_BUDGET_EXAMPLE)))).contains("gas_properties"));
}

TEST(GasModel, AGivenPropertyOverridesTheModelWithItsOwnUncertainty) {
    json doc = json::parse(budget_reference_example_text());
    doc["gas"]["thermal_conductivity_W_m_K"] = {{"value", 0.01641}, {"u", "0.3%"}};
    doc["gas"]["cp_J_kg_K"] = 521.7;
    const Input in = read_input(doc);
    EXPECT_EQ(in.gas.kappa, 0.01641);
    EXPECT_EQ(in.gas.cp, 521.7);
    EXPECT_DOUBLE_EQ(in.u.at("gas.thermal_conductivity_W_m_K"), 0.01641 * 0.003);
    EXPECT_FALSE(in.u.shared.count("gas.thermal_conductivity_W_m_K"));
    EXPECT_FALSE(in.u.count("gas.cp_J_kg_K"));  // given without an uncertainty
    EXPECT_TRUE(in.u.shared.count("gas.viscosity_Pa_s"));  // the rest from the model
    const auto &props = in.gas_properties.gas_block;
    const auto find = [&](const std::string &key) {
        for (const GasProperty &p : props)
            if (p.key == key) return p;
        ADD_FAILURE() << key << " not listed";
        return GasProperty{};
    };
    EXPECT_FALSE(find("thermal_conductivity_W_m_K").from_model);
    EXPECT_EQ(find("thermal_conductivity_W_m_K").source, "input");
    EXPECT_DOUBLE_EQ(find("thermal_conductivity_W_m_K").u_rel, 0.003);
    EXPECT_TRUE(std::isnan(find("cp_J_kg_K").u_rel));
    EXPECT_TRUE(find("viscosity_Pa_s").from_model);
}

TEST(GasModel, ReductionSharesEachPropertyOverTheStatePoints) {
    const ReduceInput in = read_reduce_input(reduce_reference());
    ASSERT_EQ(in.gas_properties.points.size(), in.points.size());
    std::vector<Source> kappa;
    for (const Source &s : sources_of(in.u))
        if (s.name == "gas.reference.thermal_conductivity") kappa.push_back(s);
    ASSERT_EQ(kappa.size(), 1u);
    ASSERT_EQ(kappa.front().fields.size(), in.points.size());
    for (std::size_t k = 0; k < in.points.size(); ++k) {
        const velk::gas::Properties m = velk::gas::properties("argon", in.points[k].t, in.points[k].p);
        EXPECT_EQ(in.points[k].kappa, m.thermal_conductivity.value);
        EXPECT_EQ(in.points[k].rho, m.density.value);
        EXPECT_EQ(kappa.front().fields[k].second, m.thermal_conductivity.value * m.thermal_conductivity.u_rel);
    }
    EXPECT_EQ(in.gamma0, velk::gas::properties("argon", 273.16, 50.0).gamma0.value);
    EXPECT_EQ(in.molar_mass, 0.039948);  // given: overrides the model

    // One correlated source: its effect on T is the sum of the points'
    // effects (the same common relative error at every point), not their
    // root sum of squares.
    const Reduction r = reduce(in);
    const auto visit = [](ReduceInput &x, const FieldVisitor &f) { visit_fields(x, f); };
    const auto outputs = [&r](const ReduceInput &x) { return std::vector<double>{reduce(x, &r).t}; };
    std::vector<Source> alone;
    for (const auto &field : kappa.front().fields) alone.push_back({field.first, {field}});
    const double shared = contributions(in, kappa, visit, outputs)[0][0];
    double sum = 0, rss = 0;  // rss: the points' effects as if independent
    for (const auto &c : contributions(in, alone, visit, outputs)) sum += c[0], rss += c[0] * c[0];
    EXPECT_NEAR(shared / sum, 1.0, 1e-4);
    EXPECT_GT(std::fabs(shared - std::sqrt(rss)), 0.01 * std::sqrt(rss));  // not as if independent

    // The result names the source once, and the model's properties keep T
    // within its expanded uncertainty of the temperature the data were made at.
    const std::vector<Uncertain> u = propagate(in, r);
    int named = 0;
    for (const Contribution &c : u.back().budget) named += c.input == "gas.reference.thermal_conductivity";
    EXPECT_EQ(named, 1);
    EXPECT_LT(std::fabs(r.t - 273.16), u.back().expanded());
    const nlohmann::ordered_json j = json_document(ReduceReport{in, r, u, std::nullopt});
    EXPECT_EQ(j.at("gas_properties").at("state_points").size(), in.points.size());
    EXPECT_EQ(j.at("gas_properties").at("properties").at("molar_mass_kg_mol").at("from"), "input");
    EXPECT_EQ(j.at("gas_properties").at("properties").at("gamma0").at("from"), "model");
}

// A named dilute-gas route changes no input and no result: the budget's
// report is the same, bit for bit, but for the block that lists B and beta_a
// by that route (with the values and source of velk::gas); the reduction's
// temperature is the same, its B and beta_a those of the first state point.
// Without a model the member is refused as unknown.
TEST(GasModel, ANamedDiluteRouteIsReportedAndChangesNoResult) {
    json doc = json::parse(budget_reference_example_text());
    const Budget plain = compute(read_input(doc));
    const json reduce_doc = reduce_reference();
    const Reduction reduced = reduce(read_reduce_input(reduce_doc));
    for (const velk::gas::Dilute route : {velk::gas::Dilute::equation, velk::gas::Dilute::ab_initio}) {
        const std::string name(velk::gas::dilute_name(route));
        velk::gas::Options o;
        o.dilute = route;
        doc["gas"]["dilute"] = name;
        const Budget b = compute(read_input(doc));
        nlohmann::ordered_json j = json_document(b);
        const auto &d = j.at("gas_properties").at("dilute");
        EXPECT_EQ(d.at("route"), name);
        const velk::gas::Properties m = velk::gas::properties("argon", b.in.gas.t, b.in.gas.p, o);
        for (const auto &[key, q] : {std::pair{"second_virial", m.second_virial},
                                     std::pair{"acoustic_virial", m.acoustic_virial}}) {
            EXPECT_EQ(d.at("properties").at(key).at("value"), q.value) << name << " " << key;
            EXPECT_EQ(d.at("properties").at(key).at("source"), std::string(q.source)) << name << " " << key;
            EXPECT_EQ(d.at("properties").at(key).at("unit"), "m3/mol");
        }
        const std::string source = d.at("properties").at("acoustic_virial").at("source");
        EXPECT_EQ(source.rfind("ab initio", 0) == 0, route == velk::gas::Dilute::ab_initio) << source;
        EXPECT_NE(table_report(b).find("dilute-gas route " + name), std::string::npos);
        j["gas_properties"].erase("dilute");
        EXPECT_EQ(j.dump(), json_document(plain).dump()) << name;

        json rd = reduce_doc;
        rd["gas"]["dilute"] = name;
        const ReduceInput in = read_reduce_input(rd);
        EXPECT_EQ(reduce(in).t, reduced.t) << name;
        ASSERT_EQ(in.gas_properties.virials.size(), 2u);
        const velk::gas::Properties first = velk::gas::properties("argon", in.points[0].t, in.points[0].p, o);
        EXPECT_EQ(in.gas_properties.virials[0].value, first.second_virial.value);
        EXPECT_EQ(in.gas_properties.virials[1].value, first.acoustic_virial.value);
    }
    json given = load(VELK_BUDGET_EXAMPLE);
    given["gas"]["dilute"] = "ab_initio";
    EXPECT_THROW(
        {
            try {
                (void)read_input(given);
            } catch (const InputError &e) {
                EXPECT_STREQ(e.what(), "unknown field gas.dilute");
                throw;
            }
        },
        InputError);
}

TEST(GasModel, ErrorsNameTheField) {
    struct Case {
        const char *what;
        bool budget;
        void (*change)(json &);
        const char *message;  // the start of the message
    };
    const Case cases[] = {
        {"unknown gas", true, [](json &d) { d["gas"]["name"] = "unobtainium"; },
         "gas.name: unknown gas \"unobtainium\""},
        {"name not a string", true, [](json &d) { d["gas"]["name"] = 7; }, "gas.name must be a string"},
        {"no name", true, [](json &d) { d["gas"].erase("name"); }, "missing field gas.name"},
        {"unknown model", true, [](json &d) { d["gas"]["properties"] = "tabulated"; },
         "gas.properties must be \"reference\""},
        {"too hot", true, [](json &d) { d["gas"]["temperature_K"] = 5000.0; },
         "gas.temperature_K 5000 lies outside the gas region served for argon"},
        {"liquid", true,
         [](json &d) {
             d["gas"]["temperature_K"] = 100.0;
             d["gas"]["pressure_kPa"] = 1000.0;
         },
         "gas.pressure_kPa: "},
        {"no transport model", true, [](json &d) { d["gas"]["name"] = "xenon"; },
         "missing field gas.viscosity_Pa_s (the reference model of xenon gives no viscosity)"},
        {"no temperature", true, [](json &d) { d["gas"].erase("temperature_K"); },
         "missing field gas.temperature_K"},
        {"cp below cv", true, [](json &d) { d["gas"]["cp_J_kg_K"] = 300.0; },
         "gas.cp_J_kg_K (300.0) must be greater than gas.cv_J_kg_K ("},
        {"point outside", false, [](json &d) { d["state_points"][2]["pressure_kPa"] = 30000.0; },
         "state_points[2].pressure_kPa 30000 lies outside the gas region served"},
        {"unknown field", false, [](json &d) { d["gas"]["isotope"] = 1; }, "unknown field gas.isotope"},
        {"unknown route", true, [](json &d) { d["gas"]["dilute"] = "pair"; },
         "gas.dilute must be \"equation\" or \"ab_initio\", not \"pair\""},
        {"route not a string", false, [](json &d) { d["gas"]["dilute"] = 1; },
         "gas.dilute must be \"equation\" or \"ab_initio\", not \"1\""},
        {"no ab initio route", true,
         [](json &d) {
             d["gas"]["name"] = "neon";  // its transport given: the model has none
             d["gas"]["viscosity_Pa_s"] = 3.0e-5;
             d["gas"]["thermal_conductivity_W_m_K"] = 0.047;
             d["gas"]["dilute"] = "ab_initio";
         },
         "gas.dilute: the ab initio route serves helium and argon only, not neon"},
    };
    for (const Case &c : cases) {
        json doc = c.budget ? json::parse(budget_reference_example_text()) : reduce_reference();
        c.change(doc);
        try {
            if (c.budget) (void)read_input(doc);
            else (void)read_reduce_input(doc);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const InputError &e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
