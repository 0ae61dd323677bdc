// The steps of the reduction (method in reduce.hpp), each in a file of its
// own: microwave_radius.cpp, speed_of_sound.cpp, isotherm.cpp; reduce.cpp
// runs them in order, propagation.cpp and monte_carlo.cpp run it again.
#pragma once

#include <string>

#include "reduce.hpp"

namespace velk::analysis::steps {

constexpr double tolerance = 1e-12;  // relative change that ends an iteration
constexpr int max_iterations = 100;

inline std::string point_path(std::size_t k) { return at("state_points", k); }

// 1. The radius from the microwave triplets: fills r.tm, r.eps and r.a (the
//    triplets' mean radius); where every triplet's frequencies carry stated
//    uncertainties, the radii's scatter tested against them (r.radii_test)
//    and, where they disagree, the excess r.u_a_stat with a warning.
void microwave_radius(const ReduceInput &in, const Resonator &res, Reduction &r);

// The stated standard uncertainty of a field, where it is a source of its
// own (neither shared nor correlated with another source); 0 otherwise.
double independent_uncertainty(const ReduceInput &in, const std::string &path);

// The test of a chi-square with its degrees of freedom (dof > 0), and its
// p-value for a report ("= 0.0123", or "< 1e-300" where it underflows).
ScatterTest scatter_test(double chi2, int dof);
std::string p_value_words(double p);

// 1b. The microwave radii's scatter against their stated uncertainties
//     (scatter.cpp; part of step 1).
void radii_scatter(const ReduceInput &in, Reduction &r);

// 2. The speed of sound of one measured mode, and a state point's mean over
//    its modes with the statistical uncertainty of that mean.
ModeResult speed_of_sound(Gas g, const Resonator &res, const ReduceInput &in, const Wall &w,
                          const velk::Deformation &eps, const MeasuredMode &m,
                          const std::string &where);
PointResult state_point(const ReduceInput &in, const Resonator &res, const velk::Deformation &eps,
                        std::size_t k);

// 2b. The measurement scatter: the modes' scatter pooled over the points
//     (r.scatter_rel, r.scatter_dof) and each point's u_c_meas from it, or,
//     where the modes' frequencies carry stated uncertainties, from those
//     tested against the scatter (r.modes_test; the larger evidence wins
//     where they disagree; r.statistics, r.nu_stat and a warning then).
void measurement_scatter(const ReduceInput &in, Reduction &r);

// Whether a field's stated uncertainty is held by the statistical part
// rather than propagated: a mode's frequency, independent, where
// r.stated_frequencies.
bool statistical_field(const ReduceInput &in, const Reduction &r, const std::string &path);

// 2c. Each point's variance of c^2 off the isotherm from its own
//     independent inputs (u_y_inputs), with the slope of the fit in r.
void point_input_variances(const ReduceInput &in, const Resonator &res, Reduction &r);

// 3. The isotherm through the state points' mean speeds of sound: fills
//    r.fit, r.a0, r.u_a0_stat, r.statistics, r.nu_stat and each point's
//    residual.
void fit_isotherm(const ReduceInput &in, Reduction &r, const Reduction *weights_of);

}  // namespace velk::analysis::steps
