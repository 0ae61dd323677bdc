// The distributions of statistics.hpp (method there).
#include "statistics.hpp"

#include <cmath>
#include <limits>

namespace velk::analysis::statistics {
namespace {

constexpr int max_terms = 1000;
constexpr double eps = 1e-16;
constexpr double tiny = 1e-300;

// P(a, x) by its series, x < a + 1.
double gamma_p_series(double a, double x) {
    double term = 1.0 / a, sum = term;
    for (int n = 1; n < max_terms; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * eps) break;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Q(a, x) by its continued fraction, x >= a + 1.
double gamma_q_fraction(double a, double x) {
    double b = x + 1.0 - a, c = 1.0 / tiny, d = 1.0 / b, h = d;
    for (int n = 1; n < max_terms; ++n) {
        const double an = -n * (n - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1.0) < eps) break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

// The continued fraction of I_x(a, b), for x < (a + 1)/(a + b + 2).
double beta_fraction(double a, double b, double x) {
    double c = 1.0, d = 1.0 - (a + b) * x / (a + 1.0);
    if (std::fabs(d) < tiny) d = tiny;
    d = 1.0 / d;
    double h = d;
    for (int m = 1; m < max_terms; ++m) {
        const int m2 = 2 * m;
        double aa = m * (b - m) * x / ((a + m2 - 1.0) * (a + m2));
        d = 1.0 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1.0 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        h *= d * c;
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0));
        d = 1.0 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1.0 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1.0) < eps) break;
    }
    return h;
}

// I_x(a, b), the regularized incomplete beta function.
double incomplete_beta(double a, double b, double x) {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                  a * std::log(x) + b * std::log1p(-x));
    if (x < (a + 1.0) / (a + b + 2.0)) return front * beta_fraction(a, b, x) / a;
    return 1.0 - front * beta_fraction(b, a, 1.0 - x) / b;
}

// The CDF of Student's t with nu degrees of freedom.
double student_t_cdf(double t, double nu) {
    // Beyond 1e7 degrees of freedom t differs from the normal distribution
    // by less than 1e-7 relative, and the beta function's parameters grow
    // too large for its logarithms to keep their accuracy.
    if (nu > 1e7) return 0.5 * std::erfc(-t / std::sqrt(2.0));
    const double tail = 0.5 * incomplete_beta(0.5 * nu, 0.5, nu / (nu + t * t));
    return t > 0 ? 1.0 - tail : tail;
}

}  // namespace

double chi_square_about_weighted_mean(const std::vector<double> &x, const std::vector<double> &u) {
    double sw = 0, swx = 0;
    for (std::size_t j = 0; j < x.size(); ++j) {
        const double w = 1.0 / (u[j] * u[j]);
        sw += w;
        swx += w * x[j];
    }
    const double mean = swx / sw;
    double chi2 = 0;
    for (std::size_t j = 0; j < x.size(); ++j) {
        const double z = (x[j] - mean) / u[j];
        chi2 += z * z;
    }
    return chi2;
}

double chi_square_p_value(double chi2, double nu) {
    if (!(nu > 0) || std::isnan(chi2)) return std::numeric_limits<double>::quiet_NaN();
    if (chi2 <= 0) return 1.0;
    const double a = 0.5 * nu, x = 0.5 * chi2;
    return x < a + 1.0 ? 1.0 - gamma_p_series(a, x) : gamma_q_fraction(a, x);
}

double student_t_quantile(double p, double nu) {
    if (!(p > 0 && p < 1) || !(nu > 0)) return std::numeric_limits<double>::quiet_NaN();
    double lo = -1.0, hi = 1.0;
    while (student_t_cdf(lo, nu) > p) lo *= 2.0;
    while (student_t_cdf(hi, nu) < p) hi *= 2.0;
    for (int k = 0; k < 200 && lo < hi; ++k) {
        const double mid = 0.5 * (lo + hi);
        if (mid == lo || mid == hi) break;
        (student_t_cdf(mid, nu) < p ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

}  // namespace velk::analysis::statistics
