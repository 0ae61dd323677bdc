// Resonance fits of synthetic sweeps: one acoustic mode over 401 points
// (complex and magnitude-only), an overlapping microwave triplet over 401
// points, and reading plus fitting one CSV sweep file (the work per file of
// velk fit over a folder).
#include <cmath>
#include <cstdio>
#include <random>

#include <benchmark/benchmark.h>

#include "fit/resonance.hpp"
#include "fit/sweep_io.hpp"

namespace {

using namespace velk::analysis::fit;

// N points over f0 +- 5 g of the given resonances, noise 1e-3 of the peak.
Sweep make_sweep(const std::vector<cdouble> &poles, const std::vector<cdouble> &amplitudes, int N,
                 bool magnitude = false) {
    std::mt19937_64 rng(1);
    const double f0 = poles[poles.size() / 2].real(), g = poles[0].imag();
    const double peak = std::abs(amplitudes[0]) / (2 * g);
    std::normal_distribution<double> noise(0.0, 1e-3 * peak);
    Sweep s;
    s.magnitude_only = magnitude;
    for (int i = 0; i < N; ++i) {
        const double f = f0 - 5 * g + 10 * g * i / (N - 1);
        cdouble w = 0.1 * peak;
        for (std::size_t k = 0; k < poles.size(); ++k)
            w += cdouble(0, 1) * f * amplitudes[k] / ((f - poles[k]) * (f + poles[k]));
        s.f.push_back(f);
        s.w.push_back(magnitude ? cdouble(std::abs(w) + noise(rng), 0)
                                : w + cdouble(noise(rng), noise(rng)));
    }
    return s;
}

const Sweep &acoustic(bool magnitude) {
    static const Sweep complex_sweep = make_sweep({{5000.0, 3.0}}, {{1.0, 2.0}}, 401);
    static const Sweep magnitude_sweep = make_sweep({{5000.0, 3.0}}, {{1.0, 2.0}}, 401, true);
    return magnitude ? magnitude_sweep : complex_sweep;
}

void BM_fit_single(benchmark::State &s) {
    const Sweep &sweep = acoustic(s.range(0) != 0);
    for (auto _ : s) benchmark::DoNotOptimize(fit({sweep}));
}

void BM_fit_triplet(benchmark::State &s) {
    const double g = 2.5e5, f = 2.5e9;
    static const Sweep sweep =
        make_sweep({{f - 0.5 * g, g}, {f, g}, {f + 0.5 * g, g}},
                   {2 * g * cdouble(0.01, 0.002), 2 * g * cdouble(-0.003, 0.008), 2 * g * cdouble(0.006, -0.012)},
                   401);
    Options o;
    o.resonances = 3;
    for (auto _ : s) benchmark::DoNotOptimize(fit({sweep}, o));
}

void BM_read_and_fit_csv(benchmark::State &s) {
    std::string text = "frequency_Hz,re,im\n";
    const Sweep &sweep = acoustic(false);
    char line[100];
    for (std::size_t i = 0; i < sweep.f.size(); ++i) {
        std::snprintf(line, sizeof line, "%.17g,%.17g,%.17g\n", sweep.f[i], sweep.w[i].real(),
                      sweep.w[i].imag());
        text += line;
    }
    for (auto _ : s) benchmark::DoNotOptimize(fit({read_sweep(text, "sweep.csv")}));
}

}  // namespace

BENCHMARK(BM_fit_single)->ArgName("magnitude")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fit_triplet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_and_fit_csv)->Unit(benchmark::kMicrosecond);
