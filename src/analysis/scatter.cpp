// The statistical evidence of the reduction (reduce.hpp, steps 1 and 2b):
// the scatter of values that measure the same thing, the acoustic modes'
// speeds of sound at a state point and the microwave triplets' radii,
// against the standard uncertainties stated for them.
//
// Method.  Without stated uncertainties the statistical part of a point's
// mean c is the modes' scatter pooled over the points,
//   s^2 = sum_i sum_j (c_ij / c_i - 1)^2 / nu,   nu = sum_i (n_i - 1),
//   u(c_i) = c_i s / sqrt(n_i).
// Where every mode's frequency carries a stated (independent) relative
// uncertainty u_ij, c_ij inherits it (c is proportional to f but for the
// corrections' slow change with c) and the scatter tests it:
//   chi2 = sum_i sum_j ((c_ij - cw_i) / (c_ij u_ij))^2   (cw_i the weighted mean),
// nu degrees of freedom, p = P(chi2_nu > chi2), Birge ratio B = sqrt(chi2/nu).
// For p >= 0.05 the stated uncertainties stand: u(c_i) = c_i sqrt(sum_j
// u_ij^2) / n_i (the mean is unweighted) with infinite degrees of freedom.
// For p < 0.05 the larger evidence wins at each point, the pooled scatter
// or the stated uncertainties scaled by B, with nu degrees of freedom and a
// warning naming the test.  Where only some modes carry a stated
// uncertainty, nothing can be tested and the larger of the pooled scatter
// and the stated ones stands.  The modes' frequencies whose uncertainties
// enter here are not propagated as inputs too.
//
// The microwave radii a_k of K triplets likewise, where every triplet's
// three frequencies carry stated uncertainties: u(a_k) = a_k sqrt(sum_m
// u(f_km)^2) / (3 fbar_k), the chi-square of the radii about their weighted
// mean with K - 1 degrees of freedom.  Those frequencies stay inputs (they
// also give the shape, which every acoustic correction uses), so that only
// the excess over them is added where the test fails:
//   u_stated(a) = sqrt(sum_k u(a_k)^2) / K,
//   u(a)^2 = max(s_a^2 / K, B^2 u_stated(a)^2),  s_a^2 = sum_k (a_k - a)^2 / (K - 1),
//   u_a,stat^2 = u(a)^2 - u_stated(a)^2,  K - 1 degrees of freedom.
#include <algorithm>
#include <cmath>
#include <limits>

#include "constants.hpp"
#include "numbers.hpp"
#include "reduce_steps.hpp"
#include "statistics.hpp"

namespace velk::analysis::steps {
namespace {

std::string frequency_path(std::size_t k, std::size_t j) {
    return at(point_path(k) + ".modes", j) + ".frequency_Hz";
}

std::string test_words(const ScatterTest &t) {
    return "chi-square test p " + p_value_words(t.p_value) + ", Birge ratio " + general(t.birge_ratio, 4);
}

}  // namespace

double independent_uncertainty(const ReduceInput &in, const std::string &path) {
    const auto it = in.u.find(path);
    if (it == in.u.end() || in.u.shared.contains(path)) return 0;
    for (const Correlation &c : in.u.correlations)
        if (c.a == path || c.b == path) return 0;
    return it->second;
}

ScatterTest scatter_test(double chi2, int dof) {
    ScatterTest t;
    t.done = true;
    t.chi2 = chi2;
    t.dof = dof;
    t.p_value = statistics::chi_square_p_value(chi2, dof);
    t.birge_ratio = std::sqrt(chi2 / dof);
    return t;
}

std::string p_value_words(double p) { return p > 0 ? "= " + general(p, 3) : "< 1e-300"; }

bool statistical_field(const ReduceInput &in, const Reduction &r, const std::string &path) {
    if (!r.stated_frequencies) return false;
    const std::string head = "state_points[", tail = ".frequency_Hz";
    if (path.compare(0, head.size(), head) != 0 || path.size() < tail.size() ||
        path.compare(path.size() - tail.size(), tail.size(), tail) != 0 ||
        path.find(".modes[") == std::string::npos)
        return false;
    return independent_uncertainty(in, path) > 0;
}

void measurement_scatter(const ReduceInput &in, Reduction &r) {
    double ss = 0;
    int nu = 0;
    for (const PointResult &p : r.points) {
        for (const ModeResult &m : p.modes) {
            const double d = m.c / p.c - 1.0;
            ss += d * d;
        }
        nu += static_cast<int>(p.modes.size()) - 1;
    }
    r.scatter_dof = nu;
    if (nu > 0) r.scatter_rel = std::sqrt(ss / nu);

    // The modes' stated relative uncertainties (0: none).
    bool any = false, all = true;
    for (std::size_t k = 0; k < r.points.size(); ++k)
        for (std::size_t j = 0; j < r.points[k].modes.size(); ++j) {
            ModeResult &m = r.points[k].modes[j];
            m.u_rel = independent_uncertainty(in, frequency_path(k, j)) / m.f;
            any = any || m.u_rel > 0;
            all = all && m.u_rel > 0;
        }
    if (!any || (nu == 0 && !all)) {  // the scatter alone, or the isotherm's residuals
        for (PointResult &p : r.points)
            for (ModeResult &m : p.modes) m.u_rel = 0;
        if (nu == 0) return;
        for (PointResult &p : r.points)
            p.u_c_meas = p.c * r.scatter_rel / std::sqrt(static_cast<double>(p.modes.size()));
        return;
    }

    r.stated_frequencies = true;
    if (all && nu > 0) {
        double chi2 = 0;
        for (const PointResult &p : r.points) {
            std::vector<double> c, u;
            for (const ModeResult &m : p.modes) c.push_back(m.c), u.push_back(m.c * m.u_rel);
            chi2 += statistics::chi_square_about_weighted_mean(c, u);
        }
        r.modes_test = scatter_test(chi2, nu);
    }
    const bool stand = all && !r.modes_test.failed();
    const double birge = r.modes_test.failed() ? r.modes_test.birge_ratio : 1.0;
    for (PointResult &p : r.points) {
        const double n = static_cast<double>(p.modes.size());
        double sum = 0;
        for (const ModeResult &m : p.modes) sum += m.u_rel * m.u_rel;
        p.u_c_stated = p.c * std::sqrt(sum) / n;
        const double pooled = nu > 0 ? p.c * r.scatter_rel / std::sqrt(n) : 0.0;
        if (stand) {
            p.u_c_meas = p.u_c_stated;
        } else if (pooled >= birge * p.u_c_stated) {
            p.u_c_meas = pooled;
            for (ModeResult &m : p.modes) m.u_rel = r.scatter_rel;
        } else {
            p.u_c_meas = birge * p.u_c_stated;
            for (ModeResult &m : p.modes) m.u_rel *= birge;
        }
    }
    const std::string scatter = fixed(r.scatter_rel * ppm, 4) + " ppm per mode";
    if (stand) {
        r.statistics = "the modes' stated uncertainties, ";
        r.statistics += r.modes_test.done ? "consistent with their scatter" : "untested (one mode per point)";
        r.nu_stat = std::numeric_limits<double>::infinity();
        if (!r.modes_test.done)
            r.warnings.push_back("one mode per state point: the stated uncertainties of the modes' "
                                 "frequencies cannot be tested against their scatter");
    } else if (all) {
        r.statistics = "the modes' scatter, beyond their stated uncertainties (at each point the larger of "
                       "the pooled scatter and the stated uncertainties scaled by the Birge ratio)";
        r.nu_stat = nu;
        r.warnings.push_back("the modes disagree beyond their stated frequency uncertainties (" +
                             test_words(r.modes_test) + ", scatter " + scatter +
                             "): the statistical part is the larger of their pooled scatter and "
                             "the stated uncertainties scaled by the Birge ratio");
    } else {
        r.statistics = "the modes' scatter, with stated uncertainties for some (at each point the larger of "
                       "the pooled scatter and the stated ones)";
        r.nu_stat = nu;
        r.warnings.push_back("only some of the modes' frequencies carry a stated uncertainty: the "
                             "statistical part is the larger of the modes' pooled scatter (" + scatter +
                             ") and the stated ones");
    }
}

void radii_scatter(const ReduceInput &in, Reduction &r) {
    const std::size_t count = r.tm.size();
    if (count < 2) return;
    std::vector<double> a, u;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string t = at("microwave.triplets", k) + ".frequencies_Hz";
        double sum = 0;
        for (std::size_t m = 0; m < 3; ++m) {
            const double um = independent_uncertainty(in, at(t, m));
            if (!(um > 0)) return;  // nothing stated to test
            sum += um * um;
        }
        a.push_back(r.tm[k].a);
        u.push_back(r.tm[k].a * std::sqrt(sum) / (3.0 * r.tm[k].f_mean));
    }
    const int dof = static_cast<int>(count) - 1;
    r.radii_test = scatter_test(statistics::chi_square_about_weighted_mean(a, u), dof);
    double ss = 0, stated = 0;
    for (std::size_t k = 0; k < count; ++k) {
        ss += (a[k] - r.a) * (a[k] - r.a);
        stated += u[k] * u[k];
    }
    const double n = static_cast<double>(count);
    r.radius_scatter_rel = std::sqrt(ss / dof) / r.a;
    if (!r.radii_test.failed() || !r.a_from_microwave) return;
    const double u_stated = std::sqrt(stated) / n;
    const double u_total = std::max(std::sqrt(ss / dof / n), r.radii_test.birge_ratio * u_stated);
    r.u_a_stat = std::sqrt(u_total * u_total - u_stated * u_stated);
    r.radius_dof = dof;
    r.warnings.push_back("the microwave radii disagree beyond their stated uncertainties (" +
                         test_words(r.radii_test) + ", scatter " + fixed(r.radius_scatter_rel * ppm, 4) +
                         " ppm per triplet): u(a) holds the larger of their scatter and the stated "
                         "uncertainties scaled by the Birge ratio, " +
                         fixed(u_total / r.a * ppm, 4) + " ppm, with " + std::to_string(dof) +
                         " degrees of freedom");
}

}  // namespace velk::analysis::steps
