// velk::gas: a full property set at one state (density solved from T and p,
// the thermodynamic properties, virial coefficients, transport and the
// uncertainties), argon and helium at 273.16 K and 500 kPa, nitrogen with its
// critical-enhancement term; the target is a few microseconds.
#include <benchmark/benchmark.h>

#include "velk/gas.hpp"

namespace {

void BM_gas_properties(benchmark::State &s, const char *gas) {
    double T = 273.16;
    for (auto _ : s) {
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(velk::gas::properties(gas, T, 500.0));
    }
}

// The same with the virial coefficients from the pair potentials (a
// phase-shift integral over 1536 or 1024 energies).
void BM_gas_properties_ab_initio(benchmark::State &s, const char *gas) {
    velk::gas::Options o;
    o.dilute = velk::gas::Dilute::ab_initio;
    double T = 273.16;
    for (auto _ : s) {
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(velk::gas::properties(gas, T, 500.0, o));
    }
}

BENCHMARK_CAPTURE(BM_gas_properties_ab_initio, argon, "argon");
BENCHMARK_CAPTURE(BM_gas_properties_ab_initio, helium, "helium");
BENCHMARK_CAPTURE(BM_gas_properties, argon, "argon");
BENCHMARK_CAPTURE(BM_gas_properties, helium, "helium");
BENCHMARK_CAPTURE(BM_gas_properties, nitrogen, "nitrogen");
BENCHMARK_CAPTURE(BM_gas_properties, xenon, "xenon");

}  // namespace
