// Step 2 of the reduction (reduce.hpp): the speed of sound of each measured
// radial mode, the c for which the budget's predicted frequency equals the
// measured one, iterated as c <- c f_meas / f_pred(c); then each state
// point's mean over its modes, the modes' deviations from it and the
// standard deviation of its mean; and each point's variance off the
// isotherm from its own inputs (the modes' scatter: scatter.cpp).
#include <cmath>

#include "constants.hpp"
#include "reduce_steps.hpp"
#include "velk/velk.hpp"

namespace velk::analysis::steps {

ModeResult speed_of_sound(Gas g, const Resonator &res, const ReduceInput &in, const Wall &w,
                          const velk::Deformation &eps, const MeasuredMode &m,
                          const std::string &where) {
    ModeResult out{};
    out.n = m.n;
    out.f = m.f;
    out.g = m.g;
    g.c = m.f / velk::ideal_frequency(m.n, 1.0, res.a);  // no corrections
    ModeBudget b;
    for (out.iterations = 1;; ++out.iterations) {
        b = mode_budget(g, res, in.ducts, in.mics, w, eps, m.n);
        const double c = g.c * (m.f / b.f_pred);
        require_finite(c, "the speed of sound from " + where);
        const bool done = std::fabs(c - g.c) <= tolerance * c;
        g.c = c;
        if (done) break;
        if (out.iterations == max_iterations)
            throw InputError("the speed of sound from " + where + " does not converge");
    }
    b = mode_budget(g, res, in.ducts, in.mics, w, eps, m.n);  // at the final c
    out.c = g.c;
    out.shift = b.shift;
    out.g_pred = b.g_pred;
    out.excess_half_width_ppm = (m.g - b.g_pred) / m.f * ppm;
    return out;
}

PointResult state_point(const ReduceInput &in, const Resonator &res, const velk::Deformation &eps,
                        std::size_t k) {
    const StatePoint &sp = in.points[k];
    const Gas g{in.gas_name, sp.t,  sp.p,  sp.rho,        0.0, sp.gamma,
                sp.eta,      sp.kappa, sp.cp, sp.cv, in.molar_mass, in.h};
    const Wall w = wall_properties(g, res);
    PointResult p{};
    p.t = sp.t;
    p.p = sp.p;
    double sum = 0;
    for (std::size_t j = 0; j < sp.modes.size(); ++j) {
        p.modes.push_back(
            speed_of_sound(g, res, in, w, eps, sp.modes[j], at(point_path(k) + ".modes", j)));
        sum += p.modes.back().c;
    }
    const double count = static_cast<double>(p.modes.size());
    p.c = sum / count;
    double ss = 0;
    for (ModeResult &m : p.modes) {
        m.deviation_ppm = (m.c - p.c) / p.c * ppm;
        ss += (m.c - p.c) * (m.c - p.c);
    }
    p.u_c_stat = p.modes.size() > 1 ? std::sqrt(ss / (count - 1.0) / count) : 0.0;
    return p;
}

}  // namespace velk::analysis::steps

namespace velk::analysis::steps {

void point_input_variances(const ReduceInput &in, const Resonator &res, Reduction &r) {
    const auto visit = [](ReduceInput &x, const FieldVisitor &f) { visit_fields(x, f); };
    const std::string head = "state_points[";
    for (const Source &s : sources_of(in.u)) {
        const std::string &path = s.fields.front().first;
        if (s.shared() || path.compare(0, head.size(), head) != 0) continue;
        if (statistical_field(in, r, path)) continue;  // in the measurement part
        bool correlated = false;  // with another source: not this point's alone
        for (const Correlation &c : in.u.correlations) correlated = correlated || c.a == s.name || c.b == s.name;
        if (correlated) continue;
        const std::size_t k = std::stoul(path.substr(head.size()));
        const double step = source_step(in, s, visit), u = s.fields.front().second;
        ReduceInput up = in, down = in;
        move_source(up, s, step, visit);
        move_source(down, s, -step, visit);
        const PointResult pu = state_point(up, res, r.eps, k), pd = state_point(down, res, r.eps, k);
        // The point moves off the curve by the change of c^2 less the curve's
        // change along the moved pressure.
        double slope = 0;  // dF/dp, (m/s)^2 per kPa
        for (std::size_t t = 0; t < r.fit.terms.size(); ++t) {
            const int e = r.fit.terms[t];
            if (e != 0) slope += r.fit.coef[t] * e * std::pow(1000.0 * r.points[k].p, e - 1) * 1000.0;
        }
        const double dy = (pu.c * pu.c - pd.c * pd.c) - slope * (up.points[k].p - down.points[k].p);
        const double c = dy / (step + step) * u;
        r.points[k].u_y_inputs = std::hypot(r.points[k].u_y_inputs, c);
    }
}

}  // namespace velk::analysis::steps
