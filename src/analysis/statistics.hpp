// The distributions the uncertainty statements need: the chi-square tests of
// the isotherm and of scattered values against their stated uncertainties
// (their p-values) and Student's t for the coverage factor of an
// expanded uncertainty, with the Welch-Satterthwaite effective degrees of
// freedom (JCGM 100:2008, G.4).
//
// Method: the regularized incomplete gamma function P(a, x) by its series
// for x < a + 1 and by the continued fraction of Q(a, x) = 1 - P(a, x) (in
// Lentz's form) otherwise; the regularized incomplete beta function I_x(a, b)
// by its continued fraction, used on the side x < (a + 1)/(a + b + 2) where
// it converges fast.  The t quantile is found by bisection on the t
// distribution's CDF, which is monotone: 200 halvings of a bracketing
// interval, so that it holds for any degrees of freedom, not only integers;
// beyond 1e7 degrees of freedom the normal distribution stands for it.
// Accuracy: about 1e-13 relative on the values that the tests compare with
// published tables; far more than a coverage factor needs.
#pragma once

#include <vector>

namespace velk::analysis::statistics {

// The chi-square of values x_j with stated standard uncertainties u_j > 0
// about their weighted mean xw = sum(x_j / u_j^2) / sum(1 / u_j^2):
// sum ((x_j - xw) / u_j)^2, with n - 1 degrees of freedom.
double chi_square_about_weighted_mean(const std::vector<double> &x, const std::vector<double> &u);

// P(chi^2_nu > chi2): the p-value of the chi-square test with nu degrees of
// freedom (nu > 0).
double chi_square_p_value(double chi2, double nu);

// The quantile t_p(nu) of Student's t distribution, p in (0, 1), nu > 0;
// nu = +inf gives the normal quantile.
double student_t_quantile(double p, double nu);

// The coverage factor of a 95 % coverage interval: t_0.975(nu).
inline double coverage_factor_95(double nu) { return student_t_quantile(0.975, nu); }

}  // namespace velk::analysis::statistics
