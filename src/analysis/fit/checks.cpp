// The checks of a resonance fit: the method and thresholds are in checks.hpp.
#include "fit/checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "statistics.hpp"

namespace velk::analysis::fit {
namespace {

std::string num(double x, int digits = 4) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, x);
    return buf;
}

std::string hz(double f) { return num(f, 9) + " Hz"; }

// The likelihood-ratio statistic of a model with S_1 against the nested one
// with S_0 (n_1 parameters, m residuals), and its p-value.
struct Test {
    double statistic, p;
};

Test ratio_test(double s0, double s1, std::size_t nu, std::size_t m, std::size_t n1) {
    const double s2 = s1 / static_cast<double>(m - n1);
    const double l = s2 > 0 ? (s0 - s1) / s2 : s0 > s1 ? HUGE_VAL : 0.0;
    if (!(l >= 0)) return {l, 1.0};  // NaN, or a nested fit that did better
    return {l, std::isinf(l) ? 0.0 : statistics::chi_square_p_value(l, static_cast<double>(nu))};
}

std::string described(const Test &t, std::size_t nu, double threshold) {
    return "likelihood ratio " + num(t.statistic) + " for " + std::to_string(nu) +
           " parameters, p = " + num(t.p, 2) + (t.p < threshold ? " < " : " >= ") +
           num(threshold, 2);
}

// The interval between the points either side of f in the finest sweep
// that holds it (Hz); +inf where none does.
double spacing_at(const std::vector<Sweep> &sweeps, double f) {
    double best = HUGE_VAL;
    for (const Sweep &s : sweeps) {
        if (!(f >= s.f.front() && f <= s.f.back())) continue;
        const auto at = std::lower_bound(s.f.begin(), s.f.end(), f);
        const std::size_t i = std::clamp<std::size_t>(at - s.f.begin(), 1, s.f.size() - 1);
        best = std::min(best, s.f[i] - s.f[i - 1]);
    }
    return best;
}

}  // namespace

double significance_threshold(std::size_t points) {
    return false_alarm / static_cast<double>(std::max<std::size_t>(points, 1));
}

std::vector<std::string> failed_checks(const std::vector<Sweep> &sweeps, const Result &r,
                                       const Evidence &e) {
    std::vector<std::string> out;
    if (!r.converged) out.push_back("the fit did not converge (" + std::to_string(r.iterations) + " iterations)");
    double fmin = sweeps.front().f.front(), fmax = sweeps.front().f.back();
    for (const Sweep &s : sweeps) {
        fmin = std::min(fmin, s.f.front());
        fmax = std::max(fmax, s.f.back());
    }
    const double threshold = significance_threshold(r.points);
    for (std::size_t k = 0; k < r.modes.size(); ++k) {
        const Resonance &m = r.modes[k];
        const std::string which = "the resonance at " + hz(m.f);
        if (!(std::isfinite(m.u_f) && m.u_f > 0 && std::isfinite(m.u_g) && m.u_g > 0))
            out.push_back(which + " has no finite uncertainty (u(f) = " + num(m.u_f) + " Hz, u(g) = " +
                          num(m.u_g) + " Hz): the data do not determine it");
        if (!(m.f - m.g >= fmin && m.f + m.g <= fmax))
            out.push_back(which + " with g = " + num(m.g) + " Hz is not inside the sweep (" + hz(fmin) +
                          " to " + hz(fmax) + ") by one half-width: its half-power points are not measured");
        const double step = spacing_at(sweeps, m.f);
        if (!(m.g > step))
            out.push_back(which + " has g = " + num(m.g) + " Hz, not above the point spacing of " + num(step) +
                          " Hz there: a fit through single points, not a resonance");
        if (k < e.without.size()) {
            const Nested &w = e.without[k];
            const Test t = ratio_test(w.ssr, e.ssr, w.parameters, e.residuals, e.parameters);
            if (!(t.p < threshold))
                out.push_back(which + " is not significant against " +
                              (r.modes.size() == 1 ? std::string("the background alone")
                                                   : std::string("the other resonances and the background")) +
                              " (" + described(t, w.parameters, threshold) + ")");
        }
    }
    const std::size_t K = r.modes.size();
    const std::string more = "--modes " + std::to_string(K + 1) + " or more, or --triplet for a microwave triplet";
    bool suggested = false;
    if (e.further) {
        const Nested &w = *e.further;
        const Test t = ratio_test(e.ssr, w.ssr, w.parameters, e.residuals, e.parameters + w.parameters);
        if (t.p < threshold) {
            std::string at;
            for (double f : e.further_f) at += (at.empty() ? "" : ", ") + hz(f);
            out.push_back("the residuals show a further resonance: " + std::to_string(K + 1) +
                          " resonances (at " + at + ") fit better than " + std::to_string(K) + " (" +
                          described(t, w.parameters, threshold) + "); fit with " + more);
            suggested = true;
        }
    }
    const double rms = std::sqrt(e.ssr / static_cast<double>(e.residuals));
    if (e.noise > 0 && rms > max_noise_ratio * e.noise)
        out.push_back("the residual rms is " + num(rms / e.noise, 3) +
                      " times the point-to-point noise of the residuals (at most " + num(max_noise_ratio, 2) +
                      "): the model lacks a shape of the data" +
                      (suggested ? std::string() : "; try --quadratic, " + more));
    return out;
}

}  // namespace velk::analysis::fit
