// Step 2 of the reduction (reduce.hpp): the speed of sound of each measured
// radial mode, the c for which the budget's predicted frequency equals the
// measured one, iterated as c <- c f_meas / f_pred(c); then each state
// point's mean over its modes, the modes' deviations from it and its
// statistical uncertainty, the standard deviation of the mean.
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
