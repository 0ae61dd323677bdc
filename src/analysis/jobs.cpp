// The budget and reduction jobs (jobs.hpp): read the document, compute, and
// write the report in the format asked for; the gas properties of a list of
// states; and a value of a report by its path.
#include "jobs.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "document.hpp"
#include "errors.hpp"
#include "limits.hpp"
#include "names.hpp"
#include "report.hpp"
#include "velk/gas.hpp"

namespace velk::analysis {

std::string budget_job(const std::string &text, ReportFormat format) {
    const Budget b = compute(read_input(parse_document(text)));
    switch (format) {
    case ReportFormat::csv: return csv_report(b);
    case ReportFormat::json: return json_report(b);
    default: return table_report(b);
    }
}

std::string reduce_job(const std::string &text, ReportFormat format, std::size_t trials, std::uint64_t seed,
                       const std::function<void(std::size_t, std::size_t)> &progress) {
    const ReduceInput in = read_reduce_input(parse_document(text));
    const Reduction r = reduce(in);
    const std::vector<Uncertain> u = propagate(in, r);
    std::optional<MonteCarlo> mc;
    if (trials > 0) mc = monte_carlo(in, r, trials, seed, progress);
    const ReduceReport rep{in, r, u, mc};
    switch (format) {
    case ReportFormat::csv: return csv_report(rep);
    case ReportFormat::json: return json_report(rep);
    default: return table_report(rep);
    }
}

namespace {

// The values of field `key` of the gas document: a number, null (not a
// number) or an array of those.
std::vector<double> states(const nlohmann::json &doc, const char *key) {
    const auto it = doc.find(key);
    if (it == doc.end()) throw InputError(std::string(key) + " is missing");
    auto value = [key](const nlohmann::json &v, const std::string &where) {
        if (v.is_null()) return std::numeric_limits<double>::quiet_NaN();
        if (!v.is_number()) throw InputError(where + " must be a number");
        return v.get<double>();
    };
    if (!it->is_array()) return {value(*it, key)};
    std::vector<double> out;
    for (std::size_t k = 0; k < it->size(); ++k) out.push_back(value((*it)[k], at(key, k)));
    return out;
}

}  // namespace

std::string gas_job(const std::string &text) {
    nlohmann::ordered_json out;
    if (text.empty()) {
        out["gases"] = nlohmann::ordered_json::array();
        for (const std::string_view name : gas::gas_names()) out["gases"].push_back(std::string(name));
        out["properties"] = nlohmann::ordered_json::array();
        for (const gas::PropertyField &f : gas::property_fields)
            out["properties"].push_back({std::string(f.name), std::string(f.unit), std::string(f.meaning)});
        return out.dump(2) + "\n";
    }
    const nlohmann::json doc = parse_document(text);
    if (!doc.is_object()) throw InputError("the document must be a JSON object");
    static constexpr std::string_view members[] = {"gas", "temperature_K", "pressure_kPa", "dilute", "comment"};
    for (const auto &[key, value] : doc.items())
        if (std::find(std::begin(members), std::end(members), key) == std::end(members)) {
            std::string known;
            for (std::size_t k = 0; k < std::size(members); ++k)
                known += (k == 0 ? "" : k + 1 == std::size(members) ? " and " : ", ") + std::string(members[k]);
            throw InputError(key + " is not a member of a gas document" + did_you_mean(key, members) +
                             "; the members are " + known);
        }
    const auto name = doc.find("gas");
    if (name == doc.end() || !name->is_string()) throw InputError("gas must be the name of a gas");
    const std::vector<double> t = states(doc, "temperature_K"), p = states(doc, "pressure_kPa");
    if (t.size() != p.size())
        throw InputError("temperature_K and pressure_kPa must have one length, not " +
                         std::to_string(t.size()) + " and " + std::to_string(p.size()));
    if (t.size() > limits::gas_states)
        throw InputError(std::to_string(t.size()) + " states are more than " + std::to_string(limits::gas_states) +
                         " (the limit of one call)");
    std::string_view canonical;
    gas::Options options;
    try {
        canonical = gas::canonical_name(name->get<std::string>());
        if (const auto route = doc.find("dilute"); route != doc.end())
            options.dilute = gas::dilute_route(route->is_string() ? route->get<std::string>() : route->dump());
    } catch (const gas::Error &e) {
        throw InputError(e.what());
    }
    out["gas"] = std::string(canonical);
    nlohmann::ordered_json &props = out["properties"];
    for (const gas::PropertyField &field : gas::property_fields)
        props[std::string(field.name)] = {{"unit", ""}, {"source", ""}, {"values", nlohmann::ordered_json::array()},
                        {"u_rel", nlohmann::ordered_json::array()}};
    for (std::size_t k = 0; k < t.size(); ++k) {
        gas::Properties state;
        try {
            state = gas::properties(canonical, t[k], p[k], options);
        } catch (const gas::Error &e) {
            throw InputError("state " + std::to_string(k) + ": " + e.what());
        }
        for (const gas::PropertyField &field : gas::property_fields) {
            const gas::Quantity &q = state.*field.member;
            nlohmann::ordered_json &f = props[std::string(field.name)];
            if (k == 0) {
                f["unit"] = std::string(q.unit);
                f["source"] = std::string(q.source);
            }
            f["values"].push_back(q.value);  // not finite: null
            f["u_rel"].push_back(q.u_rel);
        }
    }
    return out.dump(2) + "\n";
}

std::string value_job(const std::string &text, const std::string &path, double *number) {
    *number = std::nan("");
    const nlohmann::json doc = parse_document(text);
    const nlohmann::json *v = &doc;
    std::string walked;  // the path up to the current value, for the messages
    for (std::size_t at = 0; !path.empty() && at <= path.size();) {
        std::size_t end = path.find('.', at);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(at, end - at);
        const std::string where = walked.empty() ? "the document" : walked;
        walked += (walked.empty() ? "" : ".") + part;
        if (v->is_object()) {
            const auto it = v->find(part);
            if (it == v->end()) throw InputError("path " + path + ": " + where + " has no member '" + part + "'");
            v = &*it;
        } else if (v->is_array()) {
            const bool digits = !part.empty() && part.size() < 10 &&
                                part.find_first_not_of("0123456789") == std::string::npos;
            const std::size_t k = digits ? std::stoul(part) : 0;
            if (!digits || k >= v->size())
                throw InputError("path " + path + ": " + where + " is an array of " + std::to_string(v->size()) +
                                 " elements, indexed from 0, not by '" + part + "'");
            v = &(*v)[k];
        } else {
            throw InputError("path " + path + ": " + where + " is a single value, it has no '" + part + "'");
        }
        at = end + 1;
    }
    if (v->is_number()) *number = v->get<double>();
    return v->is_string() ? v->get<std::string>() : v->dump();
}

}  // namespace velk::analysis
