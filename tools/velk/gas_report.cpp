// velk gas: every property of a gas at each (T, p) of an isotherm, an isobar
// or a grid, with its unit, relative standard uncertainty and source.
//   table  one block per state: property, value, unit, u_rel in %, source
//   csv    one row per state and property:
//          gas,temperature_K,pressure_kPa,property,value,unit,u_rel,source
//   json   [{"gas", "temperature_K", "pressure_kPa",
//            "properties": {NAME: {"value", "unit", "u_rel", "source"}}}]
//          (values with round-trip precision; NaN as null)
// The states are the temperatures crossed with the pressures, temperature
// outermost.  Every state is computed before anything is written, so that an
// error leaves standard output empty.
#include "gas_report.hpp"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "limits.hpp"
#include "numbers.hpp"
#include "velk/gas.hpp"

namespace velk::tool {
namespace {

using analysis::fixed;
using analysis::parse_double;
using analysis::parse_int32;
using analysis::round_trip;

using gas::property_fields;
using gas::PropertyField;

// The numbers of the items, each item possibly a comma-separated list.
std::vector<double> numbers(const std::vector<std::string> &items, const char *option) {
    std::vector<double> out;
    for (const std::string &item : items) {
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = item.find(',', start);
            const std::string_view rest = std::string_view(item).substr(start);
            const std::string_view part = rest.substr(0, rest.find(','));
            const auto x = parse_double(part);
            if (!x) throw gas::Error(std::string(option) + ": \"" + std::string(part) + "\" is not a number");
            out.push_back(*x);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    if (out.empty()) throw gas::Error(std::string(option) + " is required");
    return out;
}

std::string percent(double u) { return u == u ? fixed(100.0 * u, 4) : "-"; }

std::string table(const std::vector<gas::Properties> &states) {
    std::ostringstream os;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const gas::Properties &p = states[i];
        if (i > 0) os << '\n';
        char line[256];
        std::snprintf(line, sizeof line, " at %.10g K, %.10g kPa\n", p.temperature, p.pressure);
        os << p.gas << line;
        std::snprintf(line, sizeof line, "  %-21s %-24s %-9s %-10s %s\n", "property", "value", "unit",
                      "u_rel/%", "source");
        os << line;
        for (const PropertyField &r : property_fields) {
            const gas::Quantity &q = p.*r.member;
            char value[32];
            std::snprintf(value, sizeof value, "%.10g", q.value);
            std::snprintf(line, sizeof line, "  %-21s %-24s %-9s %-10s %s\n", std::string(r.name).c_str(), value,
                          std::string(q.unit).c_str(), percent(q.u_rel).c_str(),
                          std::string(q.source).c_str());
            os << line;
        }
    }
    return os.str();
}

std::string csv_field(std::string_view s) {
    if (s.find_first_of(",\"\n") == std::string_view::npos) return std::string(s);
    std::string q(1, '"');
    for (char c : s) {
        if (c == '"') q.push_back('"');
        q.push_back(c);
    }
    q.push_back('"');
    return q;
}

std::string csv(const std::vector<gas::Properties> &states) {
    std::ostringstream os;
    os << "gas,temperature_K,pressure_kPa,property,value,unit,u_rel,source\n";
    for (const gas::Properties &p : states)
        for (const PropertyField &r : property_fields) {
            const gas::Quantity &q = p.*r.member;
            os << p.gas << ',' << round_trip(p.temperature) << ',' << round_trip(p.pressure) << ','
               << r.name << ',' << round_trip(q.value) << ',' << csv_field(q.unit) << ','
               << round_trip(q.u_rel) << ',' << csv_field(q.source) << '\n';
        }
    return os.str();
}

nlohmann::json number_or_null(double x) { return x == x ? nlohmann::json(x) : nlohmann::json(nullptr); }

std::string json(const std::vector<gas::Properties> &states) {
    nlohmann::json all = nlohmann::json::array();
    for (const gas::Properties &p : states) {
        nlohmann::json props = nlohmann::json::object();
        for (const PropertyField &r : property_fields) {
            const gas::Quantity &q = p.*r.member;
            props[std::string(r.name)] = {{"value", number_or_null(q.value)},
                             {"unit", std::string(q.unit)},
                             {"u_rel", number_or_null(q.u_rel)},
                             {"source", std::string(q.source)}};
        }
        all.push_back({{"gas", std::string(p.gas)},
                       {"temperature_K", p.temperature},
                       {"pressure_kPa", p.pressure},
                       {"properties", std::move(props)}});
    }
    return all.dump(2) + "\n";
}

// "A:fraction[:u]" as an isotope of the option --isotope.
gas::Isotope isotope(const std::string &item) {
    const std::size_t c1 = item.find(':');
    const std::size_t c2 = c1 == std::string::npos ? c1 : item.find(':', c1 + 1);
    const auto A = parse_int32(item.substr(0, c1));
    const auto x = c1 == std::string::npos ? std::nullopt
                                           : parse_double(item.substr(c1 + 1, c2 == std::string::npos ? c2 : c2 - c1 - 1));
    const auto u = c2 == std::string::npos ? std::optional<double>(0.0) : parse_double(item.substr(c2 + 1));
    if (!A || !x || !u)
        throw gas::Error("--isotope: \"" + item + "\" is not MASS_NUMBER:FRACTION[:UNCERTAINTY]");
    return {*A, *x, *u};
}

}  // namespace

CLI::App *add_gas_command(CLI::App &app, GasCommand &c) {
    CLI::App *cmd = app.add_subcommand(
        "gas", "Properties of a gas from the reference equations of state and transport "
               "correlations, with units, sources and uncertainties");
    cmd->add_option("NAME", c.name, "helium, neon, argon, krypton, xenon or nitrogen")->required();
    cmd->add_option("--temperature", c.temperatures, "temperature, K (comma list or repeated)")
        ->required();
    cmd->add_option("--pressure", c.pressures, "pressure, kPa (comma list or repeated)")->required();
    cmd->add_option("--format", c.format, "table (default), csv or json")
        ->check(CLI::IsMember({"table", "csv", "json"}));
    cmd->add_option("--isotope", c.isotopes,
                    "MASS_NUMBER:FRACTION[:UNCERTAINTY], repeated: the molar mass from these "
                    "amount fractions (default: the standard atomic weight)");
    cmd->add_flag("--viscosity-ratio", c.viscosity_ratio,
                  "argon, 200 K to 400 K: viscosity from the argon/helium ratio of May et al. (2006)");
    cmd->add_option("--helium-viscosity", c.helium_viscosity,
                    "ETA[:U_REL]: helium's zero-density viscosity (Pa s) for --viscosity-ratio, "
                    "e.g. an ab initio value (default: the tabulated value of NIST SRD 134)");
    cmd->add_option("--dilute", c.dilute,
                    "equation (default) or ab_initio: helium and argon, the second and acoustic "
                    "virial coefficients from an ab initio pair potential")
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(gas::dilute_names), std::end(gas::dilute_names))));
    return cmd;
}

int run_gas(const GasCommand &c, std::ostream &out, std::ostream &err) {
    std::string report;
    try {
        const std::vector<double> T = numbers(c.temperatures, "--temperature");
        const std::vector<double> p = numbers(c.pressures, "--pressure");
        gas::Options options;
        for (const std::string &item : c.isotopes) options.isotopes.push_back(isotope(item));
        options.viscosity_ratio = c.viscosity_ratio;
        options.dilute = gas::dilute_route(c.dilute);
        if (!c.helium_viscosity.empty()) {
            if (!c.viscosity_ratio) throw gas::Error("--helium-viscosity needs --viscosity-ratio");
            const std::size_t colon = c.helium_viscosity.find(':');
            const auto eta = parse_double(c.helium_viscosity.substr(0, colon));
            const auto u = colon == std::string::npos ? std::optional<double>(0.0)
                                                      : parse_double(c.helium_viscosity.substr(colon + 1));
            if (!eta || !u)
                throw gas::Error("--helium-viscosity: \"" + c.helium_viscosity + "\" is not ETA[:U_REL]");
            if (!(std::isfinite(*eta) && *eta > 0) || !(std::isfinite(*u) && *u >= 0 && *u < 1))
                throw gas::Error("--helium-viscosity: \"" + c.helium_viscosity +
                                 "\": ETA must be a positive viscosity in Pa s and U_REL a relative "
                                 "uncertainty from 0 to below 1");
            options.helium_eta0 = *eta;
            options.helium_eta0_u_rel = *u;
        }
        if (T.size() > analysis::limits::gas_states / p.size())
            throw gas::Error(std::to_string(T.size()) + " temperatures by " + std::to_string(p.size()) +
                             " pressures are more than " + std::to_string(analysis::limits::gas_states) +
                             " states (the limit of one call)");
        std::vector<gas::Properties> states;
        for (double t : T)
            for (double pk : p) states.push_back(gas::properties(c.name, t, pk, options));
        report = c.format == "csv" ? csv(states) : c.format == "json" ? json(states) : table(states);
    } catch (const gas::Error &e) {
        err << "velk gas: " << e.what() << '\n';
        return 2;
    }
    out << report;
    return 0;
}

}  // namespace velk::tool
