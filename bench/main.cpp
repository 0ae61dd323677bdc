// Runs the benchmarks, then prints the speed targets measured in this run:
// one exported besselj call (order 0, |z| = 35 on the duct ray) in at most
// 1.35 us; df_ducts for two sections in at most 0.45 times its eight besselj
// calls; no heap request for |z| below 2000; over arrays of 10^5 arguments on
// the duct ray, J_0 in at most 0.8 times (stretch 0.5) and J_1 with J_0 in at
// most 0.5 times AMOS's time per argument (AMOS served by the command in
// VELK_AMOS_SERVER, which scripts/bench sets); df_ducts of a two-section
// chain over 1000 frequencies at least 5 times faster than 1000 single calls.
// The targets that compare two sides time them again in alternating passes
// (alternate.hpp), after the benchmarks that select them have run.
// Times are CPU times of the benchmark thread (AMOS's as well): on a shared
// machine wall time counts other jobs' turns.
// The targets are printed with the processor, the lanes and the route of the
// ray's quotients that ran (the environment variables VELK_LANES and
// VELK_QUOTIENT choose another instruction set and route, see
// special/bessel_lanes.hpp).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "alternate.hpp"
#include "passes.hpp"
#include "special/bessel_lanes.hpp"
#include "support/alloc_probe.hpp"
#include "velk/velk.h"

namespace {

class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;  // run name -> CPU time per iteration, ns
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs)
            if (!r.error_occurred && r.iterations > 0)
                ns[r.benchmark_name()] = r.GetAdjustedCPUTime() *
                                         (r.time_unit == benchmark::kMicrosecond   ? 1e3
                                          : r.time_unit == benchmark::kMillisecond ? 1e6
                                                                                   : 1.0);
        ConsoleReporter::ReportRuns(runs);
    }
};

// The processor as /proc/cpuinfo names it, with its vendor, family, model
// and stepping (a virtual machine may give a short name only).
std::string processor() {
    std::ifstream in("/proc/cpuinfo");
    std::map<std::string, std::string> field;
    for (std::string line; std::getline(in, line) && !line.empty();) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        key.erase(key.find_last_not_of(" \t") + 1);
        const std::size_t from = line.find_first_not_of(' ', colon + 1);
        field[key] = from == std::string::npos ? "" : line.substr(from);
    }
    if (field["model name"].empty()) return "unknown (no /proc/cpuinfo)";
    return field["model name"] + " (" + field["vendor_id"] + ", family " + field["cpu family"] +
           ", model " + field["model"] + ", stepping " + field["stepping"] + ")";
}

long heap_requests_below_2000() {
    velk::test::arm(0);
    velk_complex out;
    for (double r = 0.25; r < 2000.0; r *= 1.07) {
        for (int32_t n : {0, 1}) {
            const velk_complex ray{r / std::sqrt(2.0), -r / std::sqrt(2.0)}, real{r, 0.0};
            __velk_MOD_besselj(&out, &n, &ray);
            __velk_MOD_besselj(&out, &n, &real);
        }
    }
    return velk::test::requests();
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Recorder rec;
    benchmark::RunSpecifiedBenchmarks(&rec);
    benchmark::Shutdown();

    std::printf("\nTargets\n  processor: %s\n", processor().c_str());
    bool all = true;
    auto find = [&](const std::string &name) {
        const auto it = rec.ns.find(name);
        return it == rec.ns.end() ? NAN : it->second;
    };
    const double j35 = find("BM_besselj/n:0/z_milli:35000");
    if (!std::isnan(j35)) {
        const bool ok = j35 <= 1350.0;
        all = all && ok;
        std::printf("  besselj, order 0, |z| = 35 on the duct ray: %.3f us (target <= 1.35 us)  %s\n",
                    j35 / 1e3, ok ? "met" : "MISSED");
    }
    // The comparisons: each one's two sides timed again, in alternating passes
    // (alternate.hpp), judged by the median ratio of a round's two passes;
    // the best and mean passes, and the figures of the benchmark run above,
    // follow in parentheses.  Fifteen rounds each: with seven, the J0 passes
    // against AMOS on a machine with bursts of slow passes gave a median of
    // 0.83 in one run where the best passes and the quiet runs gave 1.15 to
    // 1.24; four slow passes of one side are then a majority.
    constexpr int kRounds = 15;
    using velk::bench::alternate;
    using velk::bench::timed;
    const double ducts = find("BM_df_ducts/sections:2");
    const double calls = find("BM_df_ducts_as_besselj_calls/sections:2");
    if (!std::isnan(ducts) && !std::isnan(calls)) {
        constexpr int kCalls = 400;
        velk::bench::DuctCalls d(2);
        const auto t = alternate(
            kRounds, [&] { return timed([&] { for (int k = 0; k < kCalls; ++k) d.df_ducts(); }) / kCalls; },
            [&] { return timed([&] { for (int k = 0; k < kCalls; ++k) d.as_besselj_calls(); }) / kCalls; });
        const bool ok = t.median_ratio <= 0.45;
        all = all && ok;
        std::printf("  df_ducts, 2 sections: %.3f x its 8 besselj calls (median of %d alternating pairs of "
                    "passes of %d calls; target <= 0.45)  %s\n    (best passes %.3f and %.3f us a call: "
                    "%.3f x; means %.3f x; in the run above %.3f and %.3f us: %.3f x)\n",
                    t.median_ratio, kRounds, kCalls, ok ? "met" : "MISSED", t.a.best / 1e3, t.b.best / 1e3,
                    t.a.best / t.b.best, t.a.mean / t.b.mean, ducts / 1e3, calls / 1e3, ducts / calls);
    }
    namespace lanes = velk::special::lanes;
    const lanes::Kernels &set = lanes::best();
    const char *forced = std::getenv("VELK_LANES");
    const char *forced_route = std::getenv("VELK_QUOTIENT");
    std::printf("  lanes of the routines over arrays: %s, %zu arguments per group%s\n", set.target,
                set.width,
                forced == nullptr || *forced == '\0' ? " (the best this processor runs)"
                : lanes::named(forced, lanes::Quotient::divide) != nullptr
                    ? " (forced by VELK_LANES)"
                    : " (VELK_LANES names no set this processor runs: the best)");
    std::printf("  quotients on the ray: %s%s\n", lanes::quotient_name(set.quotient),
                set.quotient != lanes::quotient_route(set.target)
                    ? " (the lanes have no fused route)"
                : forced_route != nullptr && *forced_route != '\0' &&
                        lanes::quotient_route(set.target) != lanes::preferred_quotient(set.target)
                    ? " (forced by VELK_QUOTIENT)"
                    : " (this processor's choice)");
    // Per argument, the best of the benchmark run's seven passes.
    auto passes = [&](const std::string &name) {
        return find(name + "/iterations:1/repeats:7_best") / velk::bench::kRayArguments;
    };
    const double j0_run = passes("BM_J0_array"), j10_run = passes("BM_J1J0_array");
    const double j0_single = passes("BM_J0_single_calls");
    if (!std::isnan(j0_run) && !std::isnan(j0_single))
        std::printf("  J0 over 1e5 ray arguments: %.1f ns/arg, one call each %.1f ns/arg (%.2f x)\n",
                    j0_run, j0_single, j0_run / j0_single);
    velk::bench::AmosServer amos(!std::isnan(j0_run) || !std::isnan(j10_run)
                                     ? std::getenv("VELK_AMOS_SERVER")
                                     : nullptr);
    // Per argument: passes of ours alternating with AMOS's.
    std::optional<velk::bench::RayArrays> arrays;
    auto against_amos = [&](const char *label, const char *amos_pass, void (velk::bench::RayArrays::*ours)(),
                            double run, double target, double stretch) {
        if (std::isnan(run)) return;
        if (!amos.ready()) {
            std::printf("  %s: %.1f ns/arg, AMOS not measured (scripts/bench starts it; it needs "
                        "python3-scipy)\n", label, run);
            return;
        }
        if (!arrays) arrays.emplace();
        const auto t = alternate(
            kRounds, [&] { return timed([&] { (*arrays.*ours)(); }) / velk::bench::kRayArguments; },
            [&] { return amos.pass(amos_pass); });
        const double r = t.median_ratio;
        if (std::isnan(r)) {
            std::printf("  %s: AMOS stopped answering (VELK_AMOS_SERVER): not measured\n", label);
            return;
        }
        const bool ok = r <= target;
        all = all && ok;
        std::printf("  %s: %.2f x AMOS (median of %d alternating pairs of passes; target <= %.1f", label, r,
                    kRounds, target);
        if (stretch > 0.0) std::printf(", stretch %.1f", stretch);
        std::printf(")  %s\n    (best passes %.1f and AMOS %.1f ns/arg: %.2f x; means %.1f and %.1f ns/arg: "
                    "%.2f x; ours in the run above %.1f ns/arg)\n",
                    !ok ? "MISSED" : stretch > 0.0 && r <= stretch ? "met, stretch met" : "met", t.a.best,
                    t.b.best, t.a.best / t.b.best, t.a.mean, t.b.mean, t.a.mean / t.b.mean, run);
    };
    against_amos("J0 over 1e5 ray arguments", "j0", &velk::bench::RayArrays::j0, j0_run, 0.8, 0.5);
    against_amos("J1 and J0 over 1e5 ray arguments (AMOS: two calls)", "j1j0", &velk::bench::RayArrays::j1j0,
                 j10_run, 0.5, 0.0);
    const double sweep_run = find("BM_df_ducts_sweep");
    const double singles_run = find("BM_df_ducts_single_calls");
    if (!std::isnan(sweep_run) && !std::isnan(singles_run)) {
        velk::bench::DuctSweep w;
        const auto t = alternate(kRounds, [&] { return timed([&] { w.single_calls(); }); },
                                 [&] { return timed([&] { w.sweep(); }); });
        const bool ok = t.median_ratio >= 5.0;
        all = all && ok;
        std::printf("  df_ducts, 2 sections over 1000 frequencies: %.2f x faster than 1000 single calls (median "
                    "of %d alternating pairs of passes; target >= 5)  %s\n    (best passes %.3f and %.3f ms: "
                    "%.2f x; means %.2f x; in the run above %.3f and %.3f ms: %.2f x)\n",
                    t.median_ratio, kRounds, ok ? "met" : "MISSED", t.a.best / 1e6, t.b.best / 1e6, t.a.best / t.b.best,
                    t.a.mean / t.b.mean, singles_run / 1e6, sweep_run / 1e6, singles_run / sweep_run);
    }
    const long heap = heap_requests_below_2000();
    all = all && heap == 0;
    std::printf("  heap requests of besselj for |z| below 2000: %ld (target 0)  %s\n", heap,
                heap == 0 ? "met" : "MISSED");
    return all ? 0 : 3;
}
