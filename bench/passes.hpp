// The work behind the speed targets, one pass at a time: the benchmarks of
// the same names time these passes, and the targets (targets.cpp) time them
// again in alternating passes against the other side of each comparison.
#pragma once

#include <cstddef>
#include <vector>

#include "bench_args.hpp"
#include "velk/velk.hpp"

namespace velk::bench {

// The benchmark grid of the batch targets (the AMOS baseline,
// amos_baseline.py, builds the same array): |z| = 1 + 699 k/(N - 1),
// z = |z|/sqrt(2) (1 - i).
std::vector<velk::complex> ray_array(std::size_t count);

// The batch targets' number of arguments.
inline constexpr std::size_t kRayArguments = 100000;

// J_0, and J_1 with J_0, over 10^5 ray arguments: over the array, or one call
// per argument.
class RayArrays {
public:
    RayArrays();
    std::size_t size() const { return z_.size(); }
    void j0();
    void j1j0();
    void j0_single_calls();

private:
    std::vector<velk::complex> z_, first_, second_;
};

// df_ducts of a two-section chain over 1000 frequencies of 1 to 20 kHz: one
// call over all of them, or one call per frequency.
class DuctSweep {
public:
    DuctSweep();
    std::size_t size() const { return f_.size(); }
    void sweep();
    void single_calls();

private:
    DuctCase d_{2};
    velk::DuctGas gas_;
    std::vector<double> f_;
    std::vector<velk::Perturbation> out_;
};

// df_ducts of a chain at one of five frequencies in turn, or the besselj
// calls (J_1 and J_0 of each section's viscous and thermal arguments) that
// it stands for, at the same arguments; one call (one set of calls) a step.
class DuctCalls {
public:
    explicit DuctCalls(int sections);
    void df_ducts();
    void as_besselj_calls();

private:
    DuctCase d_;
    std::vector<std::vector<velk_complex>> args_;
    std::size_t next_call_ = 0, next_set_ = 0;
};

}  // namespace velk::bench
