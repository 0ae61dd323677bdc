// Step 3 of the reduction (method in reduce.hpp): the isotherm by
// generalized least squares (Eigen, column-pivoting QR) on the rows scaled
// by the square roots of the weights.  The columns are (p/scale)^k with
// scale the largest pressure, so that the design matrix is well conditioned;
// the coefficients are scaled back.
#include <algorithm>
#include <cmath>
#include <limits>

#include <Eigen/Dense>

#include "constants.hpp"
#include "reduce_steps.hpp"
#include "statistics.hpp"

namespace velk::analysis::steps {

void fit_isotherm(const ReduceInput &in, Reduction &r, const Reduction *weights_of) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::size_t n = r.points.size(), terms = in.terms.size();
    FitResult &f = r.fit;
    double scale = 0;  // Pa: the columns are (p/scale)^k
    for (const PointResult &p : r.points) scale = std::max(scale, 1000.0 * p.p);

    // 1. The square roots of the weights, 1/sqrt(V_i); equal weights when
    //    some point has no variance.
    if (weights_of != nullptr && weights_of->fit.sqrt_weights.size() == n) {
        f.sqrt_weights = weights_of->fit.sqrt_weights;
        f.weighted = weights_of->fit.weighted;
    } else {
        f.weighted = true;
        f.sqrt_weights.assign(n, 1.0);
        for (std::size_t i = 0; i < n; ++i) {
            const PointResult &p = r.points[i];
            const double meas = 2.0 * p.c * p.u_c_meas;
            const double v = meas * meas + p.u_y_inputs * p.u_y_inputs;
            if (!(v > 0) || !std::isfinite(v)) f.weighted = false;
            else f.sqrt_weights[i] = 1.0 / std::sqrt(v);
        }
        if (!f.weighted) f.sqrt_weights.assign(n, 1.0);
    }

    // 2. The fit on the weighted rows.
    Eigen::MatrixXd x(n, terms);
    Eigen::VectorXd y(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PointResult &p = r.points[i];
        const double s = f.sqrt_weights[i];
        y(i) = p.c * p.c * s;
        for (std::size_t k = 0; k < terms; ++k)
            x(i, k) = std::pow(1000.0 * p.p / scale, in.terms[k]) * s;
    }
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(x);
    if (qr.rank() < static_cast<Eigen::Index>(terms))
        throw InputError("isotherm.terms: the state points' pressures cannot determine " +
                         std::to_string(terms) + " terms (too few distinct pressures)");
    const Eigen::VectorXd beta = qr.solve(y);
    const Eigen::VectorXd resid = y - x * beta;

    // 3. The chi-square test (of the weights' variances only).
    f.terms = in.terms;
    f.dof = static_cast<int>(n) - static_cast<int>(terms);
    f.chi2 = resid.squaredNorm();
    f.chi2_reduced = f.dof > 0 ? f.chi2 / f.dof : nan;
    f.birge_ratio = std::sqrt(f.chi2_reduced);
    f.p_value = f.weighted && f.dof > 0 ? statistics::chi_square_p_value(f.chi2, f.dof) : nan;

    // 4. The statistical covariance of the coefficients: L V_meas L^T, with
    //    L = (X^T X)^-1 X^T on the weighted rows.
    const Eigen::MatrixXd normal_inverse =
        (x.transpose() * x).ldlt().solve(Eigen::MatrixXd::Identity(terms, terms));
    Eigen::MatrixXd cov;
    if (r.scatter_dof > 0 || r.stated_frequencies) {
        const Eigen::MatrixXd l = normal_inverse * x.transpose();
        Eigen::VectorXd d(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double meas = f.sqrt_weights[i] * 2.0 * r.points[i].c * r.points[i].u_c_meas;
            d(i) = meas * meas;
        }
        cov = l * d.asDiagonal() * l.transpose();
        if (!r.stated_frequencies) {  // else set with the test of the stated ones
            r.statistics = "the scatter of the modes, pooled over the state points";
            r.nu_stat = r.scatter_dof;
        }
        const bool failed = f.p_value < 0.05;
        if (f.dof > 0 && f.birge_ratio > 1 && (in.birge || failed)) {
            cov *= f.chi2_reduced;
            f.birge_applied = true;
            r.warnings.push_back(
                std::string(failed ? "the isotherm fails the chi-square test (p = " +
                                         std::to_string(f.p_value) + ")"
                                   : "asked for") +
                ": the statistical uncertainty is scaled by the Birge ratio " +
                std::to_string(f.birge_ratio));
        }
    } else if (f.dof > 0) {
        cov = normal_inverse * f.chi2_reduced;
        r.statistics = "the isotherm's residuals (no mode is measured twice at a point)";
        r.nu_stat = f.dof;
        r.warnings.push_back("the statistical uncertainty comes from the isotherm's residuals, "
                             "which may hold the inputs' errors too: measure several modes per point");
    } else {
        cov = Eigen::MatrixXd::Constant(terms, terms, nan);
        r.statistics = "none: one mode per point and no degrees of freedom in the isotherm";
        r.nu_stat = nan;
        r.warnings.push_back("the statistical uncertainty cannot be estimated (one mode per state "
                             "point and as many terms as points): u and U hold the inputs' part "
                             "alone");
    }

    for (std::size_t k = 0; k < terms; ++k) {
        const double unit = std::pow(scale, in.terms[k]);
        f.coef.push_back(beta(k) / unit);
        const double var = cov(k, k);
        f.u_stat.push_back(std::isnan(var) ? nan : std::sqrt(std::max(var, 0.0)) / unit);
        if (in.terms[k] == 0) r.a0 = f.coef.back(), r.u_a0_stat = f.u_stat.back();
    }
    for (std::size_t i = 0; i < n; ++i)
        r.points[i].residual_ppm =
            resid(i) / f.sqrt_weights[i] / (r.points[i].c * r.points[i].c) * ppm;
}

}  // namespace velk::analysis::steps
