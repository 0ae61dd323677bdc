// The routines over arrays against one call per argument: J_0, and J_1 with
// J_0, over 10^5 arguments on the duct ray with |z| spread over 1 to 700, and
// df_ducts of a two-section chain over 1000 frequencies.  Times per
// iteration; items/s counts arguments (frequencies).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "passes.hpp"

namespace velk::bench {

std::vector<velk::complex> ray_array(std::size_t count) {
    std::vector<velk::complex> z(count);
    for (std::size_t k = 0; k < count; ++k) {
        const double r = 1.0 + 699.0 * static_cast<double>(k) / static_cast<double>(count - 1);
        z[k] = {r / std::sqrt(2.0), -r / std::sqrt(2.0)};
    }
    return z;
}

RayArrays::RayArrays() : z_(ray_array(kRayArguments)), first_(z_.size()), second_(z_.size()) {}

void RayArrays::j0() {
    velk::besselj(0, z_, first_);
    benchmark::DoNotOptimize(first_.data());
    benchmark::ClobberMemory();
}

void RayArrays::j1j0() {
    velk::besselj10(z_, first_, second_);
    benchmark::DoNotOptimize(first_.data());
    benchmark::DoNotOptimize(second_.data());
    benchmark::ClobberMemory();
}

void RayArrays::j0_single_calls() {
    for (std::size_t k = 0; k < z_.size(); ++k) first_[k] = velk::besselj(0, z_[k]);
    benchmark::DoNotOptimize(first_.data());
    benchmark::ClobberMemory();
}

DuctSweep::DuctSweep() : gas_{d_.rho, d_.cp, d_.c, d_.gamma, d_.kappa, d_.eta} {
    for (int k = 0; k < 1000; ++k) f_.push_back(1000.0 + 19.0 * k);
    out_.resize(f_.size());
}

void DuctSweep::sweep() {
    velk::duct_perturbation(d_.r, d_.l, gas_, d_.a, f_, d_.mode, out_);
    benchmark::DoNotOptimize(out_.data());
    benchmark::ClobberMemory();
}

void DuctSweep::single_calls() {
    double df, g;
    for (std::size_t k = 0; k < f_.size(); ++k) {
        df_ducts(d_.r.data(), d_.l.data(), &d_.sections, &d_.rho, &d_.cp, &d_.c, &d_.gamma,
                 &d_.kappa, &d_.eta, &d_.a, &f_[k], &d_.mode, &df, &g);
        out_[k] = {df, g};
    }
    benchmark::DoNotOptimize(out_.data());
    benchmark::ClobberMemory();
}

}  // namespace velk::bench

namespace {

void per_argument(benchmark::State &s, std::size_t count) {
    s.SetItemsProcessed(static_cast<std::int64_t>(s.iterations()) *
                        static_cast<std::int64_t>(count));
}

void BM_J0_array(benchmark::State &s) {
    velk::bench::RayArrays a;
    for (auto _ : s) a.j0();
    per_argument(s, a.size());
}

void BM_J0_single_calls(benchmark::State &s) {
    velk::bench::RayArrays a;
    for (auto _ : s) a.j0_single_calls();
    per_argument(s, a.size());
}

void BM_J1J0_array(benchmark::State &s) {
    velk::bench::RayArrays a;
    for (auto _ : s) a.j1j0();
    per_argument(s, a.size());
}

void BM_df_ducts_sweep(benchmark::State &s) {
    velk::bench::DuctSweep w;
    for (auto _ : s) w.sweep();
    per_argument(s, w.size());
}

void BM_df_ducts_single_calls(benchmark::State &s) {
    velk::bench::DuctSweep w;
    for (auto _ : s) w.single_calls();
    per_argument(s, w.size());
}

double best(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

// The passes over the array are timed as the AMOS baseline is
// (bench/amos_baseline.py): seven passes, the best of them, beside their mean.
#define VELK_BEST_OF_PASSES(bm)                                                         \
    BENCHMARK(bm)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ComputeStatistics( \
        "best", best)->DisplayAggregatesOnly(true)

VELK_BEST_OF_PASSES(BM_J0_array);
VELK_BEST_OF_PASSES(BM_J0_single_calls);
VELK_BEST_OF_PASSES(BM_J1J0_array);
BENCHMARK(BM_df_ducts_sweep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_df_ducts_single_calls)->Unit(benchmark::kMillisecond);
