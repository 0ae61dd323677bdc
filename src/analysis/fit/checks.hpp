// Whether a resonance fit shows resonances at all: the checks of step 6
// (resonance.hpp), which a fit must pass before its f and g are used.
//
// A least-squares fit converges on noise as readily as on a resonance: a
// flat background gives a "resonance" a few hundredths of a hertz wide on
// one noisy point, a resonance beyond the sweep one on its tail, and two
// resonances fitted as one a single too narrow one.  Every such fit is
// caught by one of these checks, each stated with its numbers:
//
//   converged        the solver stopped at a minimum.
//   uncertainties    u(f) and u(g) of each resonance finite and positive (a
//                    singular Jacobian leaves them undefined).
//   margin           the sweeps reach f - g and f + g: both half-power
//                    points are measured, not extrapolated.
//   resolution       g above the point spacing at f (the interval between
//                    the points either side of f, in the finest sweep that
//                    holds f): a narrower "resonance" is drawn through a
//                    point or two.
//   significance     each resonance against the model without it (for one
//                    resonance, the background alone), by the likelihood
//                    ratio  L = (S_0 - S_1) / s^2,  s^2 = S_1 / (m - n):
//                    S_0, S_1 the weighted sums of squares without and with
//                    it, m residuals, n parameters.  Under noise alone L
//                    is chi-square with nu degrees of freedom, nu the
//                    parameters the resonance adds (its f, g and
//                    amplitudes).  A fitted resonance is the best of about
//                    as many trial positions as the sweep has points M, so
//                    the p-value P(chi^2_nu > L) must be below alpha / M
//                    (a Bonferroni bound), alpha = 1e-3: noise alone passes
//                    in about one sweep in a thousand, while a resonance a
//                    few times the noise high passes easily (L grows with
//                    the square of its height and its points).
//   further          the same test of K + 1 resonances against K: a
//                    significant further resonance, with every pole inside
//                    the sweeps, means the fit has too few (a doublet or
//                    triplet fitted as one resonance).
//   noise            the residual rms against the noise seen from one point
//                    to the next, sqrt(sum (r_{i+1} - r_i)^2 / (2 (N - 1)))
//                    over each sweep and part: equal for residuals that are
//                    only white noise, far larger where the model misses a
//                    shape slow against the point spacing (a resonance or
//                    background it lacks).  More than max_noise_ratio = 3
//                    fails; that allows adjacent points' noise a
//                    correlation up to 0.89.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "fit/resonance.hpp"

namespace velk::analysis::fit {

constexpr double false_alarm = 1e-3;     // alpha: noise-only sweeps that pass
constexpr double max_noise_ratio = 3.0;  // rms / point-to-point noise

// A model nested in the fitted one, or the fitted one in a larger model:
// its weighted sum of squares and the parameters that separate the two.
struct Nested {
    double ssr = 0;
    std::size_t parameters = 0;
};

// What the checks weigh (gathered by fit()); sums of squares of the weighted
// residuals, in one unit with noise^2.
struct Evidence {
    std::size_t residuals = 0, parameters = 0;  // m, n
    double ssr = 0;                             // S_1 of the fit
    std::vector<Nested> without;                // per resonance, in Result::modes order
    std::optional<Nested> further;              // K + 1 resonances, when that fit counts
    std::vector<double> further_f;              // its frequencies, Hz
    double noise = 0;                           // point to point, as above
};

// The checks that the fit r of these sweeps fails, each a sentence with its
// numbers and units.
std::vector<std::string> failed_checks(const std::vector<Sweep> &sweeps, const Result &r,
                                       const Evidence &e);

// The p-value below which a resonance is significant among M points:
// false_alarm / M.
double significance_threshold(std::size_t points);

}  // namespace velk::analysis::fit
