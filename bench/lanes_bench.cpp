// The kernels of the routines over arrays one at a time, for every
// instruction set and route of the ray's quotients that this processor runs:
// one group of lanes on the duct ray at |z| near 350 (the mean of the batch
// benchmark's array, start index 551), so that the cost of each kernel per
// step can be set beside the instruction tables of a processor
// (docs/performance.md, "What bounds the lanes on each processor").
//
//   BM_lanes_trial/SET/ROUTE           the 200 trial steps, the table made
//                                       ahead (the steps alone)
//   BM_lanes_trial_table/SET/ROUTE     the same, making the group's whole
//                                       quotient table on the side (the
//                                       first group of a run)
//   BM_lanes_recurrence/SET/ROUTE      the backward recurrence, 550 steps
//   BM_lanes_recurrence_table/SET/ROUTE  the same, making the next group's
//                                       table on the side (every later group)
//   BM_lanes_recurrence_bounded/SET/ROUTE  the 550 steps with no row kept:
//                                       every member bounded instead
//   BM_lanes_recurrence_kept/SET/ROUTE the 550 steps with every row kept
//                                       (stored, none bounded)
//   BM_lanes_recurrence_general/SET/ROUTE  the 550 steps off the ray: a
//                                       division at every step, every row kept
//   BM_lanes_rotated_sum/SET/ROUTE     the normaliser's sum of the kept rows
//   BM_lanes_trial_sum/SET/ROUTE       the trial steps with the previous
//                                       group's rotated sum beside them
//
// Counters: step = time per step of the group, lane_step = per step and
// lane (the figure to compare between instruction sets); times are CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "special/bessel_lanes.hpp"

namespace {

namespace lanes = velk::special::lanes;

// Every buffer on a cache line, as the batch's work storage and lane rows
// are (a vector across two lines costs the recurrence about a seventh of its
// time).
template <class T>
struct LineAllocator {
    using value_type = T;
    static constexpr std::align_val_t kLine{64};
    LineAllocator() = default;
    template <class U>
    LineAllocator(const LineAllocator<U> &) {}
    T *allocate(std::size_t n) { return static_cast<T *>(::operator new(n * sizeof(T), kLine)); }
    void deallocate(T *p, std::size_t) { ::operator delete(p, kLine); }
    bool operator==(const LineAllocator &) const { return true; }
};
using Doubles = std::vector<double, LineAllocator<double>>;

// One group of kernel-width lanes on the ray z = x(1 - i), |z| = 350 +
// 0.01 l, with its trial coefficients, seeds, table and work rows, laid out
// as the batch evaluation lays them out.
struct RayGroup {
    std::size_t width;
    Doubles cre, cim, r, t, wide, nstart, last_re, last_im, bound, z_re, z_im, zero,
        one, seed_re, seed_im, quot, next_quot, w_re, w_im, sr, si;
    lanes::Group g{};

    explicit RayGroup(const lanes::Kernels &k) : width(k.width) {
        for (auto *v : {&cre, &cim, &r, &t, &wide, &nstart, &last_re, &last_im, &bound, &z_re,
                        &z_im, &zero, &one, &seed_re, &seed_im, &sr, &si})
            v->assign(width, 0.0);
        one.assign(width, 1.0);
        r.assign(width, -1.0);
        std::int32_t kmax = 0, kmin = 1 << 30;
        for (std::size_t l = 0; l < width; ++l) {
            const double modulus = 350.0 + 0.01 * static_cast<double>(l);
            z_re[l] = modulus / std::sqrt(2.0);
            z_im[l] = -z_re[l];
            const auto m0 = static_cast<std::int32_t>(std::floor(std::hypot(z_re[l], z_im[l])));
            nstart[l] = static_cast<double>(m0 + 201);
            kmax = std::max(kmax, m0 + 201);
            kmin = std::min(kmin, m0 + 201);
            t[l] = z_re[l] + z_im[l] * r[l];
            cre[l] = 2.0 * static_cast<double>(m0 + 1);
        }
        const auto entries = static_cast<std::size_t>(lanes::table_entries(kmax));
        quot.assign(entries * width, 0.0);
        next_quot.assign(entries * width, 0.0);
        w_re.assign(static_cast<std::size_t>(kmax + 1) * width, 0.0);
        w_im.assign(w_re.size(), 0.0);
        g.cre = cre.data();
        g.cim = cim.data();
        g.r = r.data();
        g.t = t.data();
        g.wide = wide.data();
        g.nstart = nstart.data();
        g.last_re = last_re.data();
        g.last_im = last_im.data();
        g.kmax = kmax;
        g.kmin = kmin;
        g.ray = true;
        g.quot = quot.data();
        g.cut = lanes::ray_cut(kmax);
        g.bound = bound.data();
        g.q1 = 1;  // Im z < 0
        k.divide(cre.data(), zero.data(), z_re.data(), z_im.data(), cre.data(), cim.data());
        k.trial(g, seed_re.data(), seed_im.data());  // makes the table
        g.table_ready = lanes::table_entries(kmax);
        k.divide(one.data(), zero.data(), seed_re.data(), seed_im.data(), last_re.data(),
                 last_im.data());
        g.sum_fused = lanes::members_below_half_range(g, width);
    }
    // The next group's table made on the side (the same divisors: a group of
    // the sorted array has neighbours of nearly the same |z|).
    void with_next_table(bool on) {
        g.next_t = on ? t.data() : nullptr;
        g.next_quot = on ? next_quot.data() : nullptr;
        g.next_entries = on ? lanes::table_entries(g.kmax) : 0;
    }
};

void per_step(benchmark::State &s, double steps, std::size_t width) {
    s.counters["step"] = benchmark::Counter(
        steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    s.counters["lane_step"] =
        benchmark::Counter(steps * static_cast<double>(width),
                           benchmark::Counter::kIsIterationInvariantRate |
                               benchmark::Counter::kInvert);
}

void trial(benchmark::State &s, const lanes::Kernels *k, bool table) {
    RayGroup rg(*k);
    rg.g.table_ready = table ? 0 : lanes::table_entries(rg.g.kmax);
    for (auto _ : s) {
        k->trial(rg.g, rg.seed_re.data(), rg.seed_im.data());
        benchmark::DoNotOptimize(rg.seed_re.data());
        benchmark::ClobberMemory();
    }
    per_step(s, 200.0, k->width);
}

// Which rows the recurrence keeps: those below the batch's cut (its 232
// lowest), none or all.  Kept rows are stored, the others bounded; the two
// extremes give the cost of a step of either kind.
enum class Kept { below_cut, none, all };

// The recurrence of rg's group, per step.
void time_recurrence(benchmark::State &s, const lanes::Kernels *k, RayGroup &rg) {
    for (auto _ : s) {
        k->recurrence(rg.g, rg.w_re.data(), rg.w_im.data());
        benchmark::DoNotOptimize(rg.w_re.data());
        benchmark::ClobberMemory();
    }
    per_step(s, static_cast<double>(rg.g.kmax - 1), k->width);
}

void recurrence(benchmark::State &s, const lanes::Kernels *k, bool table, Kept kept) {
    RayGroup rg(*k);
    rg.with_next_table(table);
    if (kept == Kept::none) rg.g.cut = 1;
    if (kept == Kept::all) rg.g.cut = rg.g.kmax + 1;
    time_recurrence(s, k, rg);
}

// The same 550 steps off the ray: the general step, which divides for its
// quotient at every step, every row kept (arguments off the ray, where the
// batch keeps every row).  The group's arguments are on the ray, which the
// general step evaluates as well.
void recurrence_general(benchmark::State &s, const lanes::Kernels *k) {
    RayGroup rg(*k);
    rg.g.ray = false;
    rg.g.cut = rg.g.kmax + 1;
    time_recurrence(s, k, rg);
}

// The trial steps of a group with the rotated sum of the one before (as
// every group but the first runs them): per trial step.
void trial_sum(benchmark::State &s, const lanes::Kernels *k) {
    RayGroup rg(*k), previous(*k);
    k->recurrence(previous.g, previous.w_re.data(), previous.w_im.data());
    for (auto _ : s) {
        k->trial_sum(rg.g, previous.g, previous.w_re.data(), previous.w_im.data(),
                     rg.seed_re.data(), rg.seed_im.data(), previous.sr.data(),
                     previous.si.data());
        benchmark::DoNotOptimize(rg.seed_re.data());
        benchmark::ClobberMemory();
    }
    per_step(s, 200.0, k->width);
}

void rotated_sum(benchmark::State &s, const lanes::Kernels *k) {
    RayGroup rg(*k);
    k->recurrence(rg.g, rg.w_re.data(), rg.w_im.data());
    for (auto _ : s) {
        k->rotated_sum(rg.g, rg.w_re.data(), rg.w_im.data(), rg.sr.data(), rg.si.data());
        benchmark::DoNotOptimize(rg.sr.data());
        benchmark::ClobberMemory();
    }
    per_step(s, static_cast<double>(rg.g.cut - 1), k->width);
}

const bool registered = [] {
    const lanes::Kernels *sets[lanes::kMaxSets];
    const std::size_t count = lanes::available(sets, lanes::kMaxSets);
    for (std::size_t j = 0; j < count; ++j) {
        const lanes::Kernels *k = sets[j];
        const std::string tail =
            std::string("/") + k->target + "/" + lanes::quotient_name(k->quotient);
        benchmark::RegisterBenchmark(("BM_lanes_trial" + tail).c_str(), trial, k, false);
        benchmark::RegisterBenchmark(("BM_lanes_trial_table" + tail).c_str(), trial, k, true);
        benchmark::RegisterBenchmark(("BM_lanes_recurrence" + tail).c_str(), recurrence, k,
                                     false, Kept::below_cut);
        benchmark::RegisterBenchmark(("BM_lanes_recurrence_table" + tail).c_str(), recurrence,
                                     k, true, Kept::below_cut);
        benchmark::RegisterBenchmark(("BM_lanes_recurrence_bounded" + tail).c_str(), recurrence,
                                     k, false, Kept::none);
        benchmark::RegisterBenchmark(("BM_lanes_recurrence_kept" + tail).c_str(), recurrence, k,
                                     false, Kept::all);
        benchmark::RegisterBenchmark(("BM_lanes_recurrence_general" + tail).c_str(),
                                     recurrence_general, k);
        benchmark::RegisterBenchmark(("BM_lanes_rotated_sum" + tail).c_str(), rotated_sum, k);
        benchmark::RegisterBenchmark(("BM_lanes_trial_sum" + tail).c_str(), trial_sum, k);
    }
    return true;
}();

}  // namespace
