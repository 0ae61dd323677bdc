// Resonance frequencies and half-widths from measured sweeps.
//
// Model (Mehl, J. Acoust. Soc. Am. 64, 1523 (1978); Moldover, Mehl and
// Greenspan, J. Acoust. Soc. Am. 79, 253 (1986)).  A sweep is the complex
// signal w = u + i v at frequencies f (Hz): the in-phase and quadrature
// voltages of a lock-in detector, or the transmission S21 of a network
// analyser.  Near K resonances
//
//   w(f) = sum_k i f A_k / (f^2 - F_k^2) + B + C (f - f_ref) [+ D (f - f_ref)^2]
//
// with F_k = f_k + i g_k (f_k the resonance frequency, g_k the half-width at
// half maximum, both Hz), A_k, B, C, D complex and f_ref the centre of the
// sweep ((f_min + f_max) / 2).  f^2 - F^2 is formed as (f - F)(f + F).
//
// Sign convention.  The model is written for a time dependence e^{+i 2 pi f t}
// (the electrical engineer's j, which lock-in amplifiers and network analysers
// use): the poles F_k lie in the upper half-plane and, as f increases, each
// resonance traces its circle in the complex plane clockwise.  Data recorded
// with e^{-i 2 pi f t} are the complex conjugate of the model; Convention::
// negative conjugates them before the fit and Convention::detect chooses the
// convention whose start values (below) leave the smaller residual.  The
// fitted f_k, g_k do not depend on the convention; A_k, B, C, D are those of
// the data in the e^{+i 2 pi f t} convention.
//
// Magnitude-only data (|S21|, or |S21| or |S21|^2 in dB converted to |S21| by
// the reader) are fitted with the real model |w(f)|.  It does not change when
// A_k, B, C, D turn by a common phase, so the phase of A_1 is fixed to zero.
//
// Several sweeps of the same resonances are fitted jointly: they share F_k,
// and each has its own A_k, B, C (D) and f_ref.
//
// Method
//   1. Each sweep's data are divided by its largest magnitude; frequencies
//      enter as f_k = f0 + h p_k, g_k = h q_k, with f0 and h the start values
//      of the first resonance, so that the solver's unknowns are of order 1.
//   2. Start values: a straight background through the means of the first
//      and last 5 % of the points of the sweep with the largest contrast; the
//      peak of |w - background| gives f0, the points where it falls to
//      1/sqrt(2) of the peak give g0 (one side when the other is beyond the
//      sweep).  For fixed F the model is linear in A_k, B, C, D, which come
//      from a complex linear least-squares problem (column-pivoting QR).  For
//      magnitude data A_1, B, C are real and set so that the model passes
//      through the peak and the straight background.
//   3. Levenberg-Marquardt (Eigen's unsupported LevenbergMarquardt module,
//      MINPACK's lmder with its own column scaling) with analytic Jacobians:
//      dw/dF_k = i f A_k 2 F_k / (f^2 - F_k^2)^2, dF/df_k = 1, dF/dg_k = i.
//      Residuals are (model - data) / sigma, real and imaginary parts as two
//      residuals, or |model| - data for magnitudes.  Where every sweep is
//      complex, the poles are found first by variable projection (Golub and
//      Pereyra, SIAM J. Numer. Anal. 10, 413 (1973), with Kaufman's
//      Jacobian): the linear parameters are eliminated by the linear
//      least-squares solution at each step, which takes an overlapping
//      triplet to its minimum in about ten iterations instead of a hundred.
//      At its solution the linear parameters are the least-squares ones
//      and the gradient of the full problem vanishes, so the full
//      parameter set is iterated only for magnitude data or when the
//      projection does not converge.  Eigen is header-only and already a
//      dependency: the static Windows builds need nothing new, which decided
//      the choice over Ceres or GSL.
//   4. K > 1: the one-resonance fit is followed by a fit from the K
//      components spread by 0.6 g across the single resonance (widths
//      0.7 g).  Unless that converges with every pole inside the sweeps and
//      residuals that look like noise (none with a square above
//      2 ln(m) + 12 times the mean square), components are also added one at
//      a time at the largest residual, and the converged fit with the
//      smaller sum of squares is kept.
//   5. Uncertainties: the covariance s^2 (J^T J)^{-1} at the solution (QR of
//      J), with s^2 = (sum of squared residuals) / (m - n), m residuals and n
//      parameters.  Weights (1 / sigma^2 per point) are relative: the
//      covariance is scaled by the residual noise whether or not they are
//      given.  u(Q) follows from u(f), u(g) and their correlation.
//
//   6. Checks (checks.hpp): whether the data show each resonance at all and
//      show no further one.  Their alternatives are fitted here: for each
//      resonance the model without it (the other poles refitted from where
//      they are; for K = 1 the background alone) and the model with K + 1
//      resonances, from the K = 1 solution as in step 4.  A fit that fails
//      a check keeps its values; Result::failed_checks says why.
//
// Weights far from 1 (data near 1e-200 or 1e+200 without sigma) would
// underflow or overflow the sum of squares: then every weight is multiplied
// by one power of two, which changes no ratio of residuals, and rms is
// given back in the data's units.  Other fits are not touched by this.
//
// Warnings: the fit did not converge; a resonance's g <= 0; the sweeps do not
// reach f_k - 2 g_k or f_k + 2 g_k; the parameters are not determined (a
// singular Jacobian, as when two components coincide).  Errors (InputError):
// fewer residuals than parameters plus one, more than max_points points,
// non-finite data, a fitted resonance outside the sweeps.
//
// Results repeat bit for bit in one build (a fixed order of operations, no
// contraction).  Eigen's vectorised sums follow the instruction set a build
// targets, so other builds agree within the convergence tolerance (relative
// 1.5e-8 in the parameters), not to the bit.
#pragma once

#include <complex>
#include <cstddef>
#include <string>
#include <vector>

namespace velk::analysis::fit {

using cdouble = std::complex<double>;

enum class Convention { positive, negative, detect };

// One measured sweep.  f strictly ascending (Hz); w the complex data, or for
// magnitude-only data |w| in the real parts (imaginary parts zero); sigma
// empty (equal weights) or the standard deviation of each point (of each
// of the real and imaginary parts).
struct Sweep {
    std::vector<double> f;
    std::vector<cdouble> w;
    std::vector<double> sigma;
    bool magnitude_only = false;
};

struct Options {
    int resonances = 1;        // K
    bool quadratic = false;    // the D (f - f_ref)^2 term
    Convention convention = Convention::detect;
    int max_evaluations = 0;   // of the model; 0: 200 (n + 1)
};

struct Resonance {
    double f = 0, g = 0;        // Hz
    double u_f = 0, u_g = 0;    // standard uncertainties, Hz
    double r_fg = 0;            // correlation of f and g
    double q = 0, u_q = 0;      // quality factor f / (2 g)
};

// The linear parameters of one sweep, in the units of its data.
struct Background {
    std::vector<cdouble> a;    // A_k, in the order of Result::modes (data Hz)
    cdouble b, c, d;           // B, C (per Hz), D (per Hz^2)
    double f_ref = 0;          // Hz
};

struct Result {
    std::vector<Resonance> modes;      // ascending frequency
    std::vector<Background> sweeps;
    Convention convention = Convention::positive;  // as fitted (never detect)
    bool magnitude_only = false;  // every sweep (the convention does not apply)
    double rms = 0;            // sqrt(sum of squared residuals / m)
    std::size_t points = 0;    // frequencies over all sweeps
    std::size_t residuals = 0, parameters = 0;
    int iterations = 0;
    bool converged = false;
    std::vector<std::string> warnings;
    // Why the data do not support the fitted resonances (checks.hpp), each
    // with its numbers; empty for a fit that passes every check.
    std::vector<std::string> failed_checks;
};

constexpr std::size_t max_points = 10000000;  // over all sweeps of one fit

// Fits the sweeps; throws InputError (uncertainty.hpp) for data that cannot
// be fitted.
Result fit(const std::vector<Sweep> &sweeps, const Options &opt = {});

// The fitted model of sweep s at frequency f (Hz), in the data's convention.
cdouble model(const Result &r, std::size_t s, double f);

}  // namespace velk::analysis::fit
