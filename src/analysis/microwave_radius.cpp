// Step 1 of the reduction (reduce.hpp): the radius from the microwave
// triplets.  The deformation parameters come from the chosen TM1n triplet;
// every triplet's mean frequency, freed of its skin-depth, second-order shape
// and port shifts, gives a radius; their mean is the resonator's.  The skin
// depth depends on the frequency and the radius: iterated.  The radii's
// scatter against their stated uncertainties: scatter.cpp.
#include <cmath>

#include "constants.hpp"
#include "reduce_steps.hpp"
#include "velk/velk.hpp"

namespace velk::analysis {

double microwave_radius_mm(double z, double n_gas, double f) {
    return 1000.0 * (z * speed_of_light / ((pi() + pi()) * n_gas * f));
}

namespace steps {

void microwave_radius(const ReduceInput &in, const Resonator &res, Reduction &r) {
    const MicrowaveInput &mw = *in.microwave;
    for (const TmTriplet &t : mw.triplets)
        if (!t.te && t.n == mw.shape_mode) r.eps = velk::deformation_tm1n(t.f[0], t.f[1], t.f[2], t.n);
    require_finite(r.eps.eps1, "the deformation parameter eps1 of the shape triplet");
    require_finite(r.eps.eps2, "the deformation parameter eps2 of the shape triplet");

    double sum = 0;
    for (std::size_t k = 0; k < mw.triplets.size(); ++k) {
        const TmTriplet &t = mw.triplets[k];
        TmResult m{};
        m.n = t.n;
        m.te = t.te;
        m.f_mean = ((t.f[0] + t.f[1]) + t.f[2]) / 3.0;
        const double z = t.te ? zte(t.n) : ztm(t.n);
        m.shape = static_cast<double>(t.te ? velk::second_order_te1n(r.eps.eps1, r.eps.eps2, t.n)
                                           : velk::second_order_tm1n(r.eps.eps1, r.eps.eps2, t.n));
        m.f_ideal = m.f_mean;
        m.a = microwave_radius_mm(z, mw.n_gas, m.f_ideal);
        for (m.iterations = 1;; ++m.iterations) {
            m.dsk = velk::skin_depth(m.f_ideal, res.sigma, res.mu_r);
            const velk::Perturbation skin = t.te ? velk::skin_perturbation_te(m.dsk, m.a)
                                                 : velk::skin_perturbation_tm1n(m.dsk, m.a, t.n);
            m.skin_shift = skin.df;
            m.skin_half_width = skin.g;
            m.ports = 0;
            for (const double port : mw.ports)
                m.ports += t.te ? velk::cube_shift_te(port, m.a) : velk::cube_shift_tm1n(port, m.a, t.n);
            m.f_ideal = m.f_mean / (1.0 + ((m.skin_shift + m.shape) + m.ports));
            const double a = microwave_radius_mm(z, mw.n_gas, m.f_ideal);
            require_finite(a, "the radius from " + at("microwave.triplets", k));
            const bool done = std::fabs(a - m.a) <= tolerance * a;
            m.a = a;
            if (done) break;
            if (m.iterations == max_iterations)
                throw InputError("the radius from " + at("microwave.triplets", k) + " does not converge");
        }
        if (t.g) {
            const double g = (((*t.g)[0] + (*t.g)[1]) + (*t.g)[2]) / 3.0;
            m.excess_half_width_ppm = (g / m.f_mean - m.skin_half_width) * ppm;
        }
        sum += m.a;
        r.tm.push_back(m);
    }
    r.a = sum / static_cast<double>(r.tm.size());
    for (TmResult &m : r.tm) m.deviation_ppm = (m.a - r.a) / r.a * ppm;
    radii_scatter(in, r);
}

}  // namespace steps
}  // namespace velk::analysis
