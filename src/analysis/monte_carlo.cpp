// The Monte Carlo check of the reduction's uncertainty (GUM Supplement 1):
// every uncertain input drawn from a normal distribution with a seeded,
// platform-independent generator, the reduction repeated with the isotherm's
// weights of the unperturbed reduction, and the mean, standard deviation and
// 95 % interval of the result.
#include <algorithm>
#include <cmath>
#include <map>
#include <random>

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

MonteCarlo monte_carlo(const ReduceInput &in, const Reduction &r, std::size_t trials,
                       std::uint64_t seed,
                       const std::function<void(std::size_t, std::size_t)> &progress) {
    MonteCarlo mc;
    mc.trials = trials;
    Normal normal(seed);
    ReduceInput base = in;
    base.u.clear();
    std::vector<double> results;
    for (std::size_t k = 0; k < trials; ++k) {
        ReduceInput x = base;
        std::map<std::string, double> drawn;  // one draw per shared source
        visit_fields(x, [&](const std::string &path, double &v) {
            const auto it = in.u.find(path);
            if (it == in.u.end()) return;
            const auto group = in.u.shared.find(path);
            if (group == in.u.shared.end()) {
                v += it->second * normal();
                return;
            }
            const auto [d, fresh] = drawn.emplace(group->second, 0.0);
            if (fresh) d->second = normal();
            v += it->second * d->second;
        });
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
    const double stat = r.result() * (r.u_a0_stat / r.a0);
    mc.u_combined = std::sqrt(mc.sd * mc.sd + stat * stat);
    return mc;
}

}  // namespace velk::analysis
