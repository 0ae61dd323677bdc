// Reading JSON input documents: a field-by-field reader that names every
// field by its path in the messages and rejects fields nobody asked for, so
// that a misspelt optional field is not silently ignored.
//
// A number may carry a standard uncertainty: {"value": 0.01641, "u": 0.0001}
// or, relative to the value, {"value": 100.0, "u": "0.02%"}.  The reader
// records it, absolute, under the field's path.  A field of the state points
// may add "correlation": "shared" (uncertainty.hpp): its error is common to
// every point that says so; "independent", the default, says it is its own.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "names.hpp"
#include "schema.hpp"
#include "uncertainty.hpp"

namespace velk::analysis::json_input {

using nlohmann::json;

inline std::string shown(const json &v) {
    std::string s = v.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

inline std::string kind_of(const json &v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return "an array";
    if (v.is_string()) return "a string (" + shown(v) + ")";
    if (v.is_boolean()) return "a boolean (" + shown(v) + ")";
    if (v.is_null()) return "null";
    return shown(v);
}

using Rule = std::function<const char *(double)>;  // null if the value is fine

inline const Rule positive = [](double x) { return x > 0 ? nullptr : "must be positive"; };
inline const Rule above_one = [](double x) { return x > 1 ? nullptr : "must be greater than 1"; };
inline const Rule at_least_one = [](double x) { return x >= 1 ? nullptr : "must be at least 1"; };
inline const Rule non_negative = [](double x) { return x >= 0 ? nullptr : "must not be negative"; };
inline const Rule fraction = [](double x) { return x > 0 && x <= 1 ? nullptr : "must lie in (0, 1]"; };

// A JSON object being read: remembers which fields were asked for.
class Fields {
public:
    // Uncertainties found in this object go to *u (none allowed when null).
    Fields(const json &j, std::string path, Uncertainties *u = nullptr)
        : j_(j), path_(std::move(path)), u_(u) {
        if (!j.is_object())
            throw InputError((path_.empty() ? "the input" : path_) + " must be an object, not " +
                             kind_of(j));
    }

    std::string path(const std::string &key) const {
        return path_.empty() ? key : path_ + "." + key;
    }

    const std::string &where() const { return path_; }  // this object's path
    bool has(const std::string &key) const { return j_.contains(key); }

    const json *find(const std::string &key) {
        used_.insert(key);
        const auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }

    const json &need(const std::string &key) {
        if (const json *v = find(key)) return *v;
        // A member nobody asks for and near the name: a misspelling of it.
        std::vector<std::string> present;
        for (const auto &[k, value] : j_.items())
            if (!used_.contains(k)) present.push_back(k);
        const std::string near = nearest_name(key, present);
        throw InputError("missing field " + path(key) +
                         (near.empty() ? "" : " (is " + path(near) + " a misspelling of it?)"));
    }

    double number(const std::string &key, const Rule &rule) {
        return value(need(key), path(key), rule);
    }

    // A number that may carry an uncertainty (when this reader records them).
    double value(const json &v, const std::string &where, const Rule &rule) {
        if (!v.is_object() || u_ == nullptr) return check_number(v, where, rule);
        Fields f(v, where);
        const double x = check_number(f.need("value"), f.path("value"), rule);
        const json &u = f.need("u");
        double ux;
        if (u.is_string()) {
            const std::string s = u.get<std::string>();
            std::size_t used = 0;
            double percent = -1;
            try {
                percent = std::stod(s, &used);
            } catch (const std::exception &) {
                used = 0;
            }
            if (used == 0 || s.substr(used) != "%" || !(percent >= 0) || !std::isfinite(percent))
                throw InputError(f.path("u") + " must be a number or a percentage such as \"0.2%\", not " +
                                 shown(u));
            ux = std::fabs(x) * (percent / 100.0);
        } else {
            ux = check_number(u, f.path("u"), non_negative);
        }
        bool shared = false;
        if (const json *c = f.find("correlation")) {
            if (*c != "independent" && *c != "shared")
                throw InputError(f.path("correlation") + " must be \"independent\" or \"shared\", not " +
                                 kind_of(*c));
            shared = *c == "shared";
            if (shared && shared_source_name(where) == where)
                throw InputError(f.path("correlation") +
                                 ": only a field of the state points can be shared between them");
        }
        f.done();
        if (ux > 0) {
            (*u_)[where] = ux;
            if (shared) u_->shared[where] = shared_source_name(where);
        }
        return x;
    }

    Uncertainties *uncertainties() const { return u_; }

    std::string name(const std::string &fallback) {
        const json *v = find("name");
        if (v == nullptr) return fallback;
        const std::string where = path("name");
        if (!v->is_string()) throw InputError(where + " must be a string, not " + kind_of(*v));
        const std::string s = v->get<std::string>();
        if (s.empty() || s.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                             "0123456789_-") != s.npos)
            throw InputError(where + " must be letters, digits, '-' or '_', not " + shown(*v));
        return s;
    }

    // Rejects the fields nobody asked for; "comment" is free text anywhere.
    // A name is suggested from the fields asked for and absent.
    void done() const {
        for (const auto &[key, value] : j_.items())
            if (!used_.contains(key) && key != "comment") {
                std::vector<std::string> absent;
                for (const std::string &k : used_)
                    if (!j_.contains(k)) absent.push_back(k);
                throw InputError("unknown field " + path(key) + did_you_mean(key, absent));
            }
    }

    static double check_number(const json &v, const std::string &where, const Rule &rule) {
        if (!v.is_number()) throw InputError(where + " must be a number, not " + kind_of(v));
        const double x = v.get<double>();
        if (!std::isfinite(x)) throw InputError(where + " must be finite, not " + shown(v));
        if (const char *why = rule(x)) throw InputError(where + " " + why + ", not " + shown(v));
        return x;
    }

private:
    const json &j_;
    std::string path_;
    Uncertainties *u_;
    std::set<std::string> used_;
};

inline const json &need_array(const json &v, const std::string &where) {
    if (!v.is_array()) throw InputError(where + " must be an array, not " + kind_of(v));
    return v;
}


inline std::int32_t mode_number(const json &v, const std::string &where, std::int32_t lo, std::int32_t hi,
                         const std::string &table) {
    if (!v.is_number_integer()) throw InputError(where + " must be an integer, not " + kind_of(v));
    const double n = v.get<double>();  // exact within the tables
    if (n < lo || n > hi)
        throw InputError(where + " = " + shown(v) + " is outside the table of " + table);
    return static_cast<std::int32_t>(n);
}

inline std::vector<std::int32_t> mode_list(Fields &f, const std::string &key,
                                    std::vector<std::int32_t> fallback, std::int32_t lo,
                                    std::int32_t hi, const std::string &table) {
    const json *v = f.find(key);
    if (v == nullptr) return fallback;
    const std::string where = f.path(key);
    need_array(*v, where);
    if (v->empty()) throw InputError(where + " must list at least one mode");
    std::vector<std::int32_t> modes;
    for (std::size_t k = 0; k < v->size(); ++k) {
        const std::int32_t n = mode_number((*v)[k], at(where, k), lo, hi, table);
        for (std::size_t i = 0; i < modes.size(); ++i)
            if (modes[i] == n)
                throw InputError(at(where, k) + " = " + std::to_string(n) + " repeats " + at(where, i) +
                                 ": each mode is listed once");
        modes.push_back(n);
    }
    return modes;
}

// A model's value of an absent field (gas_model.hpp); empty: none.
using ModelValue = std::function<std::optional<double>(const std::string &key)>;

// Reads the fields of a schema table into x, in the table's order: a
// required field must be present, an absent optional one takes its
// fallback; `a` is the resonator's radius for the fields inside it, and the
// field named `skip` is left as it is.  With a model, an absent field takes
// the model's value where the model has one.
template <class T, std::size_t N>
void read_table(Fields &f, T &x, const schema::Field<T> (&table)[N], double a = 0,
                const std::string &skip = "", const ModelValue &model = {}) {
    for (const schema::Field<T> &field : table) {
        if (field.key == skip) continue;
        if (model && !f.has(field.key)) {
            if (const std::optional<double> m = model(field.key)) {
                x.*field.member = *m;
                continue;
            }
        }
        const schema::Check check = field.check;
        const Rule rule = [check, a](double v) { return schema::violation(check, v, a); };
        if (field.required()) {
            x.*field.member = f.number(field.key, rule);
        } else {
            const json *v = f.find(field.key);
            x.*field.member = v ? f.value(*v, f.path(field.key), rule) : field.fallback;
        }
    }
}

// The document's "correlations": [{"inputs": [A, B], "coefficient": r}],
// A and B the names of sources of uncertainty (a field's path, or a shared
// source's "state_points[*].FIELD"), -1 <= r <= 1; checked against the
// uncertainties read (so call it last).
inline void read_correlations(Fields &f, Uncertainties &u) {
    const json *v = f.find("correlations");
    if (v == nullptr) return;
    need_array(*v, "correlations");
    for (std::size_t k = 0; k < v->size(); ++k) {
        Fields c((*v)[k], at("correlations", k));
        const json &names = need_array(c.need("inputs"), c.path("inputs"));
        if (names.size() != 2 || !names[0].is_string() || !names[1].is_string())
            throw InputError(c.path("inputs") + " must name two inputs, as strings");
        const double r = c.number("coefficient", [](double x) {
            return x >= -1 && x <= 1 ? nullptr : "must lie in [-1, 1]";
        });
        c.done();
        u.correlations.push_back({names[0].get<std::string>(), names[1].get<std::string>(), r});
    }
    correlation_matrix(u, sources_of(u));
}

// The heat capacities of a gas or a state point: cp above cv.
// (A value the document leaves out came from the gas model.)
template <class G>
void check_heat_capacities(Fields &f, const G &g) {
    if (g.cp > g.cv) return;
    const auto shown_value = [&f](const std::string &key, double x) {
        return f.has(key) ? f.need(key).dump() : json(x).dump() + " from the gas model";
    };
    throw InputError(f.path("cp_J_kg_K") + " (" + shown_value("cp_J_kg_K", g.cp) +
                     ") must be greater than " + f.path("cv_J_kg_K") + " (" +
                     shown_value("cv_J_kg_K", g.cv) + ")");
}

}  // namespace velk::analysis::json_input
