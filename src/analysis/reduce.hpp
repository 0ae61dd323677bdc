// The data reduction of an acoustic gas thermometer: from measured
// resonances to the radius, the speed of sound and the temperature.
//
//  1. Microwave radius (unless the radius is given): from TM1n triplets, the deformation parameters of one
//     chosen triplet (Eps_TM1n) and, per mode, the ideal frequency
//     f_id = fbar / (1 + skin shift + second-order shape + port terms) and the
//     radius a_n = z_1n c0 / (2 pi n_gas f_id).  The skin depth is evaluated
//     at the ideal frequency, which depends on the radius: iterated until the
//     radius changes by less than 1e-12 relative.  pi is the library's stored
//     value, as in f_id of the acoustic modes: its 2.8e-8 relative offset
//     enters the radius and leaves again in c = 2 pi a f / z.
//  2. Speed of sound: per state point and radial mode (0,n), the c for which
//     the budget's predicted frequency f_id(n, c, a) (1 + sum of shifts)
//     equals the measured one; every correction depends on c through the
//     ideal frequency, so c is iterated, c <- c f_meas / f_pred(c), until it
//     changes by less than 1e-12 relative.  Diagnostics: each mode's
//     deviation from the point's mean c and its excess half-width
//     (g_meas - g_pred) / f_meas, both in ppm.
//  3. Isotherm: generalized least squares of y = c^2 against p with the
//     chosen terms p^k, k in {-1, 0, 1, 2, 3} (Eigen, column-pivoting QR),
//     weighted by the inverse of each point's variance of y off the curve:
//       V_i = (2 c_i u_meas,i)^2 + sum over the point's own independent
//             inputs x (neither shared nor correlated with another) of
//             (d(c_i^2)/dx - F'(p_i) dp_i/dx)^2 u(x)^2,
//     the measurement part from the scatter of the modes pooled over all
//     points, u_meas,i = c_i s / sqrt(n_i) with
//       s^2 = sum_i sum_j (c_ij / c_i - 1)^2 / sum_i (n_i - 1)
//     (nu = sum_i (n_i - 1) degrees of freedom) or, where the modes'
//     frequencies carry stated uncertainties, those tested against the
//     scatter by a chi-square test: standing where they agree, else the
//     larger evidence at each point with a warning (scatter.cpp; those
//     frequencies are then not propagated as inputs); and the inputs' part by
//     central differences through the point's speed of sound, with F' the
//     slope of a first fit (a pressure error moves a point along the curve).
//     Equal weights when no point has a variance.  Chi-square
//     sum (r_i^2 / V_i), its degrees of freedom n - terms and p-value.  The
//     statistical uncertainty of the coefficients is L V_meas L^T with L the
//     fit's linear map from y to the coefficients: the measurement scatter
//     alone, since the inputs are propagated (4) and must not enter twice.
//     It is scaled by the Birge ratio sqrt(chi2 / dof), when above 1, only
//     where the input asks or the test fails (p < 0.05), with a warning.
//     Without scatter (one mode per point): from the residuals
//     (X^T W X)^-1 chi2 / dof with nu = dof, with a warning; with no degrees
//     of freedom either, no statistical part (a warning, never a zero).
//     The propagation keeps the weights of the unperturbed reduction.
//     A0 = gamma0 R T / M gives T with the exact SI gas constant, or R and
//     k_B when T is given.
//  4. Uncertainties: every source of uncertainty (an input, a field shared
//     by the state points, or a duct formula's stated accuracy) is propagated through the whole reduction by
//     central differences (uncertainty.hpp), and combined in quadrature with
//     the statistical part.  Effective degrees of freedom by
//     Welch-Satterthwaite, nu_eff = u^4 / (u_stat^4 / nu) (the inputs'
//     uncertainties are stated: infinite degrees of freedom), and the
//     expanded uncertainty U = k u with k = t_0.975(nu_eff).
//     The microwave radii's scatter beyond their stated uncertainties, where
//     their test fails (step 1), is a second statistical part, carried by
//     every output's sensitivity to the radius, with its own degrees of
//     freedom in Welch-Satterthwaite.
//     Monte Carlo (JCGM 101): every source and the statistical parts drawn
//     from normal distributions (seeded generator; a shared source once for
//     all its fields), the reduction repeated.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "budget.hpp"
#include "uncertainty.hpp"

namespace velk::analysis {

struct TmTriplet {
    std::int32_t n;                // TM1n, or TE1n when te
    std::array<double, 3> f;       // Hz
    std::optional<std::array<double, 3>> g;  // half-widths, Hz
    bool te = false;
};

struct MicrowaveInput {
    double n_gas = 1.0;            // refractive index of the medium
    std::int32_t shape_mode = 1;   // the TM1n triplet that gives eps1, eps2
    std::vector<TmTriplet> triplets;
    std::vector<double> ports;     // port hole radii, mm
};

struct MeasuredMode {
    std::int32_t n;  // radial mode (0,n)
    double f, g;     // frequency and half-width, Hz
};

struct StatePoint {
    double t, p;                              // K, kPa
    double rho, gamma, eta, kappa, cp, cv;    // as in Gas
    std::vector<MeasuredMode> modes;
};

struct ReduceInput {
    std::string gas_name = "gas";
    double molar_mass;     // kg/mol
    double h;              // thermal accommodation coefficient
    double gamma0 = 5.0 / 3.0;  // zero-pressure heat-capacity ratio
    Resonator res;         // res.a > 0: the radius is given (the triplets then give
                           // the shape and the diagnostics); 0: from the triplets
    std::vector<Duct> ducts;
    std::vector<Microphone> mics;
    std::optional<MicrowaveInput> microwave;
    std::vector<StatePoint> points;
    std::vector<int> terms = {0, 1, 2};   // powers of p in the isotherm
    bool birge = false;                   // scale the statistical part by the Birge ratio
    std::optional<double> t_known;        // K: gives R and k_B instead of T
    Uncertainties u;
    GasProperties gas_properties;         // where the gas's properties came from
};

// Every numeric field with its path.
void visit_fields(ReduceInput &in, const FieldVisitor &f);

// The sources of uncertainty that step 4 propagates and draws: the input's,
// and the stated accuracy of each duct formula the input uses (one source per
// formula, a relative error common to every duct, state point and mode;
// add_formula_uncertainties); visit_sources visits the fields of both.
Uncertainties uncertainty_sources(const ReduceInput &in);
void visit_sources(ReduceInput &in, const FieldVisitor &f);

struct TmResult {
    std::int32_t n;
    bool te;                // TE1n (else TM1n)
    double f_mean;          // Hz
    double dsk;             // m
    double skin_shift, skin_half_width, shape, ports;  // relative
    double f_ideal;         // Hz
    double a;               // mm
    double deviation_ppm;   // from the mean radius
    std::optional<double> excess_half_width_ppm;
    int iterations;
};

struct ModeResult {
    std::int32_t n;
    double f, g;            // measured, Hz
    double c;               // m/s
    double shift, g_pred;   // relative shift, predicted half-width in Hz
    double deviation_ppm, excess_half_width_ppm;
    int iterations;
    double u_rel = 0;       // relative standard uncertainty of f (and c) that the statistical
                            // part gives this mode where the frequencies carry stated ones
};

struct PointResult {
    double t, p;
    std::vector<ModeResult> modes;
    double c;               // mean over the modes, m/s
    double u_c_stat;        // standard deviation of the mean of this point's modes, m/s
                            // (0 for one mode): a diagnostic
    double u_c_meas;        // of the mean, m/s: its statistical part (the modes' pooled
                            // scatter, or their stated uncertainties tested by it: scatter.cpp)
    double u_c_stated = 0;  // of the mean from its modes' stated frequency uncertainties, m/s
    double u_y_inputs;      // of c^2 off the isotherm from this point's own
                            // independent inputs, (m/s)^2
    double residual_ppm;    // of c^2 from the isotherm
};

struct FitResult {
    std::vector<int> terms;        // powers of p (in Pa)
    std::vector<double> coef;      // A_k in (m/s)^2 / Pa^k
    std::vector<double> u_stat;    // their statistical standard uncertainties (NaN: none)
    std::vector<double> sqrt_weights;  // of each point, 1/(m/s)^2 (1: equal weights)
    bool weighted = false;         // weights from the points' uncertainties
    double chi2 = 0;               // sum of the squared weighted residuals
    double chi2_reduced;           // NaN without degrees of freedom
    double p_value;                // of the chi-square test (NaN: no test)
    double birge_ratio;            // sqrt(chi2_reduced)
    bool birge_applied = false;    // the statistical part scaled by it
    int dof;
};

// A scatter tested against stated standard uncertainties: the chi-square
// of the values about their weighted mean (pooled over groups), its degrees
// of freedom, p-value and Birge ratio sqrt(chi2 / dof).  It fails for
// p < 0.05.
struct ScatterTest {
    bool done = false;  // (every value has a stated uncertainty and dof > 0)
    double chi2 = 0;
    int dof = 0;
    double p_value = 0, birge_ratio = 0;
    bool failed() const { return done && p_value < 0.05; }
};

struct Reduction {
    double a;                // radius used, mm
    bool a_from_microwave;
    velk::Deformation eps{0, 0};
    std::vector<TmResult> tm;
    std::vector<PointResult> points;
    FitResult fit;
    double a0, u_a0_stat;    // A0 and its statistical uncertainty, (m/s)^2 (NaN: none)
    double scatter_rel = 0;  // pooled relative standard deviation of one mode's c
    int scatter_dof = 0;     // its degrees of freedom
    bool stated_frequencies = false;  // the statistical part holds the modes' stated
                                      // frequency uncertainties (they are not propagated)
    ScatterTest modes_test;  // the modes' scatter against their stated uncertainties
    ScatterTest radii_test;  // the microwave radii's against theirs
    double radius_scatter_rel = 0;  // relative standard deviation of one triplet's radius
    double u_a_stat = 0;     // mm: the radii's scatter beyond their stated uncertainties
                             // (0: none), with radius_dof degrees of freedom
    int radius_dof = 0;
    std::string statistics;  // where the statistical part comes from
    double nu_stat;          // its degrees of freedom (inf: stated)
    std::vector<std::string> warnings;
    bool temperature;        // true: t is the result; false: r_gas and k_b
    double t;                // K
    double r_gas, k_b;       // J/(mol K), J/K
    double result() const { return temperature ? t : r_gas; }
};

// The radius in mm of a sphere whose microwave mode of eigenvalue z
// resonates at f (Hz) in a medium of refractive index n_gas:
// a = z c0 / (2 pi n_gas f), with the library's stored pi.
double microwave_radius_mm(double z, double n_gas, double f);

// Runs the reduction; throws InputError.  `weights_of`, when given, fixes the
// isotherm's weights to those of an earlier reduction of the same points (the
// propagation moves the inputs, not the weights).
Reduction reduce(const ReduceInput &in, const Reduction *weights_of = nullptr);

// One input's share of an output's uncertainty.
struct Contribution {
    std::string input;
    double value;  // c_i u_i in the output's unit (signed)
};

struct Uncertain {
    std::string name;     // "radius", "c[2]", "A0", "T", ...
    std::string unit;
    double value;
    double u_inputs;      // from the inputs' uncertainties
    double u_stat;        // statistical (scatter of modes, fit); NaN: none
    std::vector<Contribution> budget;  // sorted by magnitude, largest first
    double u_stat_radius = 0;  // of u_stat, the microwave radii's scatter beyond their stated u
    double nu_eff = 0;    // effective degrees of freedom (Welch-Satterthwaite)
    double k = 0;         // coverage factor of 95 %, t_0.975(nu_eff)
    double u() const;     // combined (the inputs alone when u_stat is NaN)
    double expanded() const { return k * u(); }  // U
};

// The inputs' part of an uncertainty in two groups: the sources shared by all
// state points (global inputs and shared per-point fields) and those of
// single points, each combined in quadrature.
struct Subtotals {
    double shared = 0, single_point = 0;
};
Subtotals subtotals(const Uncertain &q);

// The uncertainty of the radius, every c_n, every point's mean c, A0 and the
// result (T or R, then k_B).
std::vector<Uncertain> propagate(const ReduceInput &in, const Reduction &r);

struct MonteCarlo {
    std::size_t trials = 0, rejected = 0;  // rejected: draws outside the models' range
    double mean = 0, sd = 0;               // of the result (T or R): its standard uncertainty
    double low = 0, high = 0;              // probabilistically symmetric 95 % interval
    double shortest_low = 0, shortest_high = 0;  // the shortest 95 % interval
    double u_combined = 0;   // the standard uncertainty: sd, the scatter being drawn too
};

// What monte_carlo draws beside the sources, for its report: "every source
// and the measurement scatter drawn" and the like.
std::string monte_carlo_draws(const Reduction &r);

// The sources that propagate() and monte_carlo() move: uncertainty_sources
// less the modes' frequencies whose stated uncertainties the statistical
// part holds (r.stated_frequencies).
Uncertainties propagated_sources(const ReduceInput &in, const Reduction &r);

// Draws `trials` sets of inputs from normal distributions (seeded): every
// source of uncertainty (a shared source once for all its fields), each
// mode's frequency with its share of the statistical part (the pooled
// relative scatter of the modes, or where stated ModeResult::u_rel) and the
// radius with the radii's excess scatter (u_a_stat); reduces
// each with the unperturbed reduction's weights.  `progress(done, trials)`
// is called after each trial.
MonteCarlo monte_carlo(const ReduceInput &in, const Reduction &r, std::size_t trials,
                       std::uint64_t seed,
                       const std::function<void(std::size_t, std::size_t)> &progress = {});

}  // namespace velk::analysis
