// The Monte Carlo check of the reduction's uncertainty (GUM Supplement 1):
// every source of uncertainty (an uncertain input, a duct formula's stated
// accuracy) and the statistical part that the linear result uses (each
// mode's frequency with its share, the radii's excess scatter) drawn from a
// normal distribution with a seeded,
// platform-independent generator, the reduction repeated with the isotherm's
// weights of the unperturbed reduction, and the mean, standard deviation and
// 95 % interval of the result.
#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "limits.hpp"
#include "reduce.hpp"

namespace velk::analysis {
namespace {

// A reproducible standard normal generator: 64-bit Mersenne Twister and the
// Box-Muller transform (the same numbers on every platform, unlike
// std::normal_distribution).
class Normal {
public:
    explicit Normal(std::uint64_t seed) : engine_(seed) {}
    double operator()() {
        if (have_) {
            have_ = false;
            return next_;
        }
        double u1;
        do u1 = uniform();
        while (u1 == 0);
        const double u2 = uniform();
        const double r = std::sqrt(-2.0 * std::log(u1));
        const double t = 6.283185307179586 * u2;
        next_ = r * std::sin(t);
        have_ = true;
        return r * std::cos(t);
    }

private:
    double uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    std::mt19937_64 engine_;
    bool have_ = false;
    double next_ = 0;
};

}  // namespace

std::string monte_carlo_draws(const Reduction &r) {
    std::string drawn = "every source";
    if (r.stated_frequencies)
        drawn += std::isinf(r.nu_stat)  // the stated uncertainties stand
                     ? " and each mode's frequency with its stated uncertainty"
                     : " and each mode's frequency with the larger of the pooled scatter and its "
                       "stated uncertainty" + std::string(r.modes_test.failed() ? " scaled by the Birge ratio" : "");
    else if (r.scatter_dof > 0)
        drawn += " and the measurement scatter";
    if (r.u_a_stat > 0) drawn += ", the microwave radii's scatter beyond their stated uncertainties,";
    drawn += " drawn";
    if (!r.stated_frequencies && r.scatter_dof == 0)
        drawn += std::isnan(r.u_a0_stat) ? "; no statistical part"
                                         : "; the statistical part, from the isotherm's residuals, not drawn";
    if (r.fit.birge_applied) drawn += "; the isotherm's Birge ratio not drawn";
    return drawn;
}

MonteCarlo monte_carlo(const ReduceInput &in, const Reduction &r, std::size_t trials,
                       std::uint64_t seed,
                       const std::function<void(std::size_t, std::size_t)> &progress) {
    if (trials < static_cast<std::size_t>(limits::min_trials) || trials > static_cast<std::size_t>(limits::trials))
        throw InputError("trials " + std::to_string(trials) + " is not in " + std::to_string(limits::min_trials) +
                         " to " + std::to_string(limits::trials) +
                         " (a spread needs two trials at least)");
    MonteCarlo mc;
    mc.trials = trials;
    Normal normal(seed);
    ReduceInput base = in;
    base.u.clear();
    const Uncertainties u = propagated_sources(in, r);
    const std::vector<Source> sources = sources_of(u);
    const std::vector<std::vector<double>> l = cholesky(correlation_matrix(u, sources));
    std::map<std::string, std::size_t> source_of;  // field path -> its source
    for (std::size_t i = 0; i < sources.size(); ++i)
        for (const auto &field : sources[i].fields) source_of[field.first] = i;
    std::vector<double> e(sources.size()), z(sources.size());
    std::vector<double> results;
    for (std::size_t k = 0; k < trials; ++k) {
        // One standard normal draw per source, correlated by L: z = L e.
        for (double &x : e) x = normal();
        for (std::size_t i = 0; i < z.size(); ++i) {
            z[i] = 0;
            for (std::size_t j = 0; j <= i; ++j) z[i] += l[i][j] * e[j];
        }
        ReduceInput x = base;
        visit_sources(x, [&](const std::string &path, double &v) {
            const auto it = source_of.find(path);
            if (it != source_of.end()) v += u.at(path) * z[it->second];
        });
        // The statistical part: the radii's scatter beyond their stated
        // uncertainties (one common draw of the radius), and each mode's
        // frequency with its share of the measurement part, the pooled
        // scatter or, where stated, what the test let stand.
        if (r.u_a_stat > 0) {
            const double e = r.u_a_stat / r.a * normal();
            for (TmTriplet &t : x.microwave->triplets)
                for (double &f : t.f) f /= 1.0 + e;
        }
        if (r.stated_frequencies) {
            for (std::size_t i = 0; i < x.points.size(); ++i)
                for (std::size_t j = 0; j < x.points[i].modes.size(); ++j)
                    x.points[i].modes[j].f *= 1.0 + r.points[i].modes[j].u_rel * normal();
        } else if (r.scatter_dof > 0) {
            for (StatePoint &p : x.points)
                for (MeasuredMode &m : p.modes) m.f *= 1.0 + r.scatter_rel * normal();
        }
        try {
            results.push_back(reduce(x, &r).result());
        } catch (const InputError &) {
            ++mc.rejected;
        }
        if (progress) progress(k + 1, trials);
    }
    if (results.empty()) return mc;
    double sum = 0;
    for (const double v : results) sum += v;
    mc.mean = sum / static_cast<double>(results.size());
    double ss = 0;
    for (const double v : results) ss += (v - mc.mean) * (v - mc.mean);
    mc.sd = results.size() > 1 ? std::sqrt(ss / static_cast<double>(results.size() - 1)) : 0.0;
    std::sort(results.begin(), results.end());
    const auto quantile = [&](double q) {
        const double pos = q * static_cast<double>(results.size() - 1);
        const std::size_t lo = static_cast<std::size_t>(pos);
        const std::size_t hi = std::min(lo + 1, results.size() - 1);
        return results[lo] + (pos - static_cast<double>(lo)) * (results[hi] - results[lo]);
    };
    mc.low = quantile(0.025);
    mc.high = quantile(0.975);
    // The shortest interval [y_(i), y_(i+q)] holding q = 0.95 M of the M
    // sorted results (JCGM 101:2008, 7.7.2).
    const std::size_t q = static_cast<std::size_t>(std::llround(0.95 * static_cast<double>(results.size())));
    mc.shortest_low = results.front();
    mc.shortest_high = results.back();
    if (q > 0 && q < results.size())
        for (std::size_t i = 0; i + q < results.size(); ++i)
            if (results[i + q] - results[i] < mc.shortest_high - mc.shortest_low)
                mc.shortest_low = results[i], mc.shortest_high = results[i + q];
    mc.u_combined = mc.sd;
    return mc;
}

}  // namespace velk::analysis
