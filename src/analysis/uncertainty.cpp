// The correlations between sources of uncertainty (uncertainty.hpp): the
// matrix of the stated coefficients, its Cholesky factor (which the Monte
// Carlo check draws correlated sources with, and which proves the matrix
// positive semidefinite), and the combination of contributions
// u^2 = sum_ij c_i u_i r_ij c_j u_j (JCGM 100:2008, 5.2.2).
#include <cmath>
#include <set>

#include "uncertainty.hpp"

namespace velk::analysis {

std::vector<std::vector<double>> correlation_matrix(const Uncertainties &u,
                                                    const std::vector<Source> &sources) {
    const std::size_t n = sources.size();
    std::vector<std::vector<double>> r(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i) r[i][i] = 1.0;
    const auto index = [&](const std::string &name, const std::string &where) {
        for (std::size_t i = 0; i < n; ++i)
            if (sources[i].name == name) return i;
        throw InputError(where + " = \"" + name + "\" names no input with an uncertainty");
    };
    std::set<std::pair<std::size_t, std::size_t>> seen;
    for (std::size_t k = 0; k < u.correlations.size(); ++k) {
        const Correlation &c = u.correlations[k];
        const std::string where = at("correlations", k);
        const std::size_t i = index(c.a, where + ".inputs[0]"), j = index(c.b, where + ".inputs[1]");
        if (i == j) throw InputError(where + ".inputs names the same input twice");
        if (!seen.insert({std::min(i, j), std::max(i, j)}).second)
            throw InputError(where + " repeats the correlation of " + c.a + " and " + c.b);
        r[i][j] = r[j][i] = c.r;
    }
    cholesky(r);  // throws when the matrix is no correlation matrix
    return r;
}

std::vector<std::vector<double>> cholesky(const std::vector<std::vector<double>> &r) {
    const std::size_t n = r.size();
    std::vector<std::vector<double>> l(n, std::vector<double>(n, 0.0));
    for (std::size_t j = 0; j < n; ++j) {
        double d = r[j][j];
        for (std::size_t k = 0; k < j; ++k) d -= l[j][k] * l[j][k];
        if (d < -1e-12)
            throw InputError("correlations: the coefficients are not a correlation matrix "
                             "(not positive semidefinite)");
        l[j][j] = d > 0 ? std::sqrt(d) : 0.0;
        for (std::size_t i = j + 1; i < n; ++i) {
            double s = r[i][j];
            for (std::size_t k = 0; k < j; ++k) s -= l[i][k] * l[j][k];
            l[i][j] = l[j][j] > 0 ? s / l[j][j] : 0.0;
        }
    }
    return l;
}

double combine(const std::vector<double> &c, const std::vector<std::vector<double>> &r) {
    double sum = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        sum += c[i] * c[i];
        for (std::size_t j = 0; j < i; ++j)
            if (r[i][j] != 0) sum += 2.0 * r[i][j] * c[i] * c[j];
    }
    return std::sqrt(std::max(sum, 0.0));
}

}  // namespace velk::analysis
