// Standard uncertainties of inputs and their propagation by sensitivity
// coefficients (JCGM 100:2008, the law of propagation of uncertainty).
//
// An input with an uncertainty is named by its field path, the same path that
// the JSON input and the error messages use ("gas.viscosity_Pa_s",
// "ducts[0].sections[1].length_mm").  Inputs are independent of each other,
// except those marked shared: the same field of every state point with
// "correlation": "shared" is one source of uncertainty, one common relative
// error of all those points (for example a thermal conductivity taken from
// one correlation), named "state_points[*].FIELD".
//
// Each input type has a visitor that hands every numeric field to a callback
// with its path; the propagation copies the input, moves one source up and
// down and runs the whole computation again.  A source of one field moves it
// by a step h; the contribution of the source to output y is the central
// difference c u = (y(x + h) - y(x - h)) / (2 h) u, with
// h = min(u, 0.01 |x|): small enough to stay linear and inside the models'
// range, large enough that the differences stay far above the rounding of
// the single-precision routines and the iterations' tolerance.  A shared
// source moves each of its fields by t u_i with one t (the smallest of their
// h_i / u_i), and its contribution is (y(+t) - y(-t)) / (2 t).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "errors.hpp"

namespace velk::analysis {

// A stated correlation coefficient of two sources, named as sources_of
// names them.
struct Correlation {
    std::string a, b;
    double r;
};

// Field path -> absolute standard uncertainty (zero entries are left out),
// the shared sources (field path -> the source's name) and the stated
// correlations between sources.
struct Uncertainties : std::map<std::string, double> {
    using std::map<std::string, double>::map;
    std::map<std::string, std::string> shared;
    std::vector<Correlation> correlations;
    void clear() {
        std::map<std::string, double>::clear();
        shared.clear();
        correlations.clear();
    }
};

// The name of the shared source of a per-point field: the point's index
// replaced by "*" ("state_points[3].cp_J_kg_K" -> "state_points[*].cp_J_kg_K").
inline std::string shared_source_name(const std::string &path) {
    const std::string head = "state_points[";
    if (path.compare(0, head.size(), head) != 0) return path;
    const std::size_t close = path.find(']');
    return head + "*" + path.substr(close);
}

// Whether a source belongs to one state point alone (a field of that point
// not shared with the others), rather than to all of them.
inline bool single_point_source(const std::string &name) {
    const std::string head = "state_points[";
    return name.compare(0, head.size(), head) == 0 && name.compare(0, head.size() + 1, head + "*") != 0;
}

// One source of uncertainty: its fields, moved together, with their
// uncertainties.
struct Source {
    std::string name;
    std::vector<std::pair<std::string, double>> fields;
    bool shared() const { return fields.size() > 1 || name != fields.front().first; }
};

// The sources of the uncertainties, in the order of their first field.
inline std::vector<Source> sources_of(const Uncertainties &u) {
    std::vector<Source> out;
    std::map<std::string, std::size_t> index;
    for (const auto &[path, ui] : u) {
        const auto it = u.shared.find(path);
        const std::string name = it == u.shared.end() ? path : it->second;
        const auto [at, fresh] = index.emplace(name, out.size());
        if (fresh) out.push_back({name, {}});
        out[at->second].fields.emplace_back(path, ui);
    }
    return out;
}

// The correlation matrix of the sources (the identity unless coefficients
// are stated), and its Cholesky factor L (R = L L^T), lower triangular, row
// by row.  Throws InputError, naming the field, where a correlation names no
// source, repeats a pair, or the coefficients are no correlation matrix (not
// positive semidefinite).
std::vector<std::vector<double>> correlation_matrix(const Uncertainties &u,
                                                    const std::vector<Source> &sources);
std::vector<std::vector<double>> cholesky(const std::vector<std::vector<double>> &r);

// The combined standard uncertainty of the contributions c_i u_i of the
// sources: sqrt(sum_ij c_i u_i r_ij c_j u_j).
double combine(const std::vector<double> &c, const std::vector<std::vector<double>> &r);

using FieldVisitor = std::function<void(const std::string &path, double &value)>;

inline double difference_step(double x, double u) {
    const double cap = 0.01 * std::fabs(x);
    return cap > 0 && cap < u ? cap : u;
}

// Moves every field of the source: a single field by `step` (its own units),
// the fields of a shared source by `step` times their uncertainties.
// Throws InputError for a path the input does not have.
template <class In, class Visit>
void move_source(In &in, const Source &s, double step, Visit visit) {
    const bool single = s.fields.size() == 1;
    for (const auto &field : s.fields) {
        const std::string &path = field.first;
        bool found = false;
        const double by = single ? step : step * field.second;
        visit(in, [&](const std::string &p, double &v) {
            if (p == path) v = v + by, found = true;
        });
        if (!found) throw InputError("an uncertainty is given for " + path + ", which is not an input");
    }
}

// The step of a source (see above): h of its single field, or t.
template <class In, class Visit>
double source_step(const In &in, const Source &s, Visit visit) {
    double step = s.fields.size() == 1 ? 0.0 : 1.0;
    In copy = in;
    visit(copy, [&](const std::string &p, double &v) {
        for (const auto &[path, ui] : s.fields)
            if (p == path) {
                const double h = difference_step(v, ui);
                step = s.fields.size() == 1 ? h : std::min(step, h / ui);
            }
    });
    return step;
}

// One source's contribution c u to each output, for each of `sources`.
// `visit(in, f)` calls f on every numeric field of `in`; `outputs(in)` runs
// the computation.
template <class In, class Visit, class Outputs>
std::vector<std::vector<double>> contributions(const In &in, const std::vector<Source> &sources,
                                               Visit visit, Outputs outputs) {
    std::vector<std::vector<double>> out;
    for (const Source &s : sources) {
        const double step = source_step(in, s, visit);
        In up = in, down = in;
        move_source(up, s, step, visit);
        move_source(down, s, -step, visit);
        const std::vector<double> yu = outputs(up), yd = outputs(down);
        std::vector<double> c(yu.size());
        const double u = s.fields.size() == 1 ? s.fields.front().second : 1.0;
        for (std::size_t k = 0; k < yu.size(); ++k) c[k] = (yu[k] - yd[k]) / (step + step) * u;
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace velk::analysis
