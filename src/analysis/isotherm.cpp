// Step 3 of the reduction (reduce.hpp): the isotherm, weighted least squares
// of c^2 against p with the chosen terms p^k (Eigen, column-pivoting QR).
// The columns are (p/scale)^k with scale the largest pressure, so that the
// design matrix is well conditioned; the coefficients are scaled back.  The
// weights are 1/u^2 with u = 2 c u_c_stat, the statistical uncertainty of
// each point's mean c^2, or equal when some point has no scatter; with
// `weights_of` they are those of an earlier reduction of the same points.
// The covariance (X^T W X)^-1 is scaled by the reduced chi-square, and is
// zero with no degrees of freedom.
#include <algorithm>
#include <cmath>
#include <limits>

#include <Eigen/Dense>

#include "constants.hpp"
#include "reduce_steps.hpp"

namespace velk::analysis::steps {

void fit_isotherm(const ReduceInput &in, Reduction &r, const Reduction *weights_of) {
    const std::size_t n = r.points.size(), terms = in.terms.size();
    double scale = 0;  // Pa: the columns are (p/scale)^k
    for (const PointResult &p : r.points) scale = std::max(scale, 1000.0 * p.p);
    const std::vector<PointResult> &wp = weights_of ? weights_of->points : r.points;
    bool weighted = wp.size() == n;
    for (const PointResult &p : wp) weighted = weighted && p.u_c_stat > 0;

    Eigen::MatrixXd x(n, terms);
    Eigen::VectorXd y(n), w(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PointResult &p = r.points[i];
        const double s = weighted ? 1.0 / (2.0 * wp[i].c * wp[i].u_c_stat) : 1.0;  // sqrt of the weight
        w(i) = s;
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
    FitResult &f = r.fit;
    f.terms = in.terms;
    f.dof = static_cast<int>(n) - static_cast<int>(terms);
    const double chi2 = resid.squaredNorm();
    f.chi2_reduced = f.dof > 0 ? chi2 / f.dof : std::numeric_limits<double>::quiet_NaN();
    const Eigen::MatrixXd cov =
        (x.transpose() * x).ldlt().solve(Eigen::MatrixXd::Identity(terms, terms)) *
        (f.dof > 0 ? f.chi2_reduced : 0.0);
    for (std::size_t k = 0; k < terms; ++k) {
        const double unit = std::pow(scale, in.terms[k]);
        f.coef.push_back(beta(k) / unit);
        f.u_stat.push_back(std::sqrt(std::max(cov(k, k), 0.0)) / unit);
        if (in.terms[k] == 0) r.a0 = f.coef.back(), r.u_a0_stat = f.u_stat.back();
    }
    for (std::size_t i = 0; i < n; ++i)
        r.points[i].residual_ppm = resid(i) / w(i) / (r.points[i].c * r.points[i].c) * ppm;
}

}  // namespace velk::analysis::steps
