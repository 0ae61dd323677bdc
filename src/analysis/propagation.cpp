// Step 4 of the reduction (reduce.hpp): the uncertainties of its results.
// Every source of uncertainty (uncertainty_sources: the inputs' and the duct
// formulas') is moved up and down (uncertainty.hpp) and the
// whole reduction run again with the isotherm's weights of the unperturbed
// reduction; the contributions add in quadrature, and the statistical part is
// combined with them (the modes' part through the isotherm, and the
// microwave radii's scatter beyond their stated uncertainties, scatter.cpp,
// through every output's sensitivity to the radius); then the effective
// degrees of freedom (Welch-Satterthwaite over both parts) and the coverage
// factor.
#include <algorithm>
#include <cmath>
#include <limits>

#include "reduce.hpp"
#include "statistics.hpp"

namespace velk::analysis {

double Uncertain::u() const {
    if (std::isnan(u_stat)) return u_inputs;
    return std::sqrt(u_inputs * u_inputs + u_stat * u_stat);
}

Subtotals subtotals(const Uncertain &q) {
    Subtotals s;
    for (const Contribution &c : q.budget)
        (single_point_source(c.input) ? s.single_point : s.shared) += c.value * c.value;
    s.shared = std::sqrt(s.shared);
    s.single_point = std::sqrt(s.single_point);
    return s;
}

namespace {

// The outputs of a reduction that propagate() reports, in a fixed order.
std::vector<double> outputs_of(const Reduction &r) {
    std::vector<double> y{r.a};
    for (const PointResult &p : r.points)
        for (const ModeResult &m : p.modes) y.push_back(m.c);
    for (const PointResult &p : r.points) y.push_back(p.c);
    y.push_back(r.a0);
    y.push_back(r.result());
    if (!r.temperature) y.push_back(r.k_b);
    return y;
}

}  // namespace

std::vector<Uncertain> propagate(const ReduceInput &in, const Reduction &r) {
    std::vector<Uncertain> out;
    out.push_back({"radius", "mm", r.a, 0, 0, {}});
    for (std::size_t k = 0; k < r.points.size(); ++k)
        for (const ModeResult &m : r.points[k].modes)
            out.push_back({"c" + at("", k) + " (0," + std::to_string(m.n) + ")", "m/s", m.c, 0,
                           m.c * m.u_rel, {}});
    for (std::size_t k = 0; k < r.points.size(); ++k)
        out.push_back({"c" + at("", k), "m/s", r.points[k].c, 0,
                       r.stated_frequencies || r.scatter_dof > 0 ? r.points[k].u_c_meas : 0.0, {}});
    out.push_back({"A0", "m2/s2", r.a0, 0, r.u_a0_stat, {}});
    const double rel = r.u_a0_stat / r.a0;
    if (r.temperature) {
        out.push_back({"T", "K", r.t, 0, r.t * rel, {}});
    } else {
        out.push_back({"R", "J/(mol K)", r.r_gas, 0, r.r_gas * rel, {}});
        out.push_back({"k_B", "J/K", r.k_b, 0, r.k_b * rel, {}});
    }

    ReduceInput plain = in;
    plain.u.clear();
    const auto visit = [](ReduceInput &x, const FieldVisitor &f) { visit_sources(x, f); };
    const Uncertainties u = propagated_sources(in, r);
    const std::vector<Source> sources = sources_of(u);
    const auto c = contributions(plain, sources, visit,
                                 [&r](const ReduceInput &x) { return outputs_of(reduce(x, &r)); });
    // The radii's scatter beyond their stated uncertainties, a statistical
    // part with its own degrees of freedom: every output's sensitivity to the
    // radius, from the triplets' frequencies moved together.
    std::vector<double> radius_part(out.size(), 0.0);
    if (r.u_a_stat > 0) {
        const double h = std::max(r.u_a_stat / r.a, 1e-9);
        ReduceInput up = plain, down = plain;
        for (TmTriplet &t : up.microwave->triplets)
            for (double &f : t.f) f /= 1.0 + h;
        for (TmTriplet &t : down.microwave->triplets)
            for (double &f : t.f) f /= 1.0 - h;
        const std::vector<double> yu = outputs_of(reduce(up, &r)), yd = outputs_of(reduce(down, &r));
        for (std::size_t k = 0; k < out.size(); ++k)
            radius_part[k] = std::fabs((yu[k] - yd[k]) / (yu[0] - yd[0])) * r.u_a_stat;
    }
    const std::vector<std::vector<double>> correlations = correlation_matrix(u, sources);
    for (std::size_t i = 0; i < sources.size(); ++i)
        for (std::size_t k = 0; k < out.size(); ++k)
            if (c[i][k] != 0) out[k].budget.push_back({sources[i].name, c[i][k]});
    for (std::size_t k = 0; k < out.size(); ++k) {
        Uncertain &q = out[k];
        std::vector<double> ck(sources.size());
        for (std::size_t i = 0; i < sources.size(); ++i) ck[i] = c[i][k];
        q.u_inputs = combine(ck, correlations);
        std::stable_sort(q.budget.begin(), q.budget.end(), [](const auto &x, const auto &y) {
            return std::fabs(x.value) > std::fabs(y.value);
        });
        // Welch-Satterthwaite: only the statistical parts have finite
        // degrees of freedom.
        q.nu_eff = std::numeric_limits<double>::infinity();
        if (radius_part[k] > 0) {
            const double modes = q.u_stat, ur = radius_part[k];
            q.u_stat_radius = ur;
            q.u_stat = std::isnan(modes) ? ur : std::sqrt(modes * modes + ur * ur);
            const double u = q.u();
            double sum = (ur / u) * (ur / u) * (ur / u) * (ur / u) / r.radius_dof;
            if (modes > 0 && std::isfinite(r.nu_stat)) {
                const double s = modes / u;
                sum += s * s * s * s / r.nu_stat;
            }
            q.nu_eff = 1.0 / sum;
        } else if (q.u_stat > 0 && std::isfinite(r.nu_stat)) {
            const double s = q.u_stat / q.u();
            q.nu_eff = r.nu_stat / (s * s * s * s);
        }
        q.k = statistics::coverage_factor_95(q.nu_eff);
    }
    return out;
}

}  // namespace velk::analysis
