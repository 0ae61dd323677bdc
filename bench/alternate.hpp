// The two sides of a speed target timed in alternating passes.
//
// The machines the benchmarks run on change pace over minutes (a virtual
// machine's share of its host), by up to a half.  Two sides timed one after
// the other can then fall in different phases, and their ratio says more
// about the phases than about the code.  So each target's two sides run pass
// by pass in turn, the first side of a round alternating (a b, b a, a b, ...),
// and the ratio of the two passes of each round is taken: the median of
// those ratios over the rounds, beside each side's best and mean pass.
//
// AMOS, the batch targets' baseline, runs in another process (SciPy under
// Python, bench/amos_baseline.py --serve), which times one pass per request
// in its own thread's CPU time and answers with it.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace velk::bench {

// CPU time of the calling thread, ns.
double thread_cpu_ns();

// The best (least) and the mean time of a side's passes.
struct Passes {
    double best = INFINITY, mean = 0.0;
};

// Two sides timed in alternating passes: each side's passes, and the median
// over the rounds of the ratio a/b of the round's two passes, which sit next
// to each other in time.  The median ratio is what a target is judged by:
// a pass that meets a fast moment of the machine moves a side's best pass,
// and with it the ratio of the best passes, but not the median.
struct Alternated {
    Passes a, b;
    double median_ratio = NAN;
};

// Runs `rounds` rounds of one pass of each side; a side is a callable that
// runs one pass and returns its time.  NaN from a side (a failed pass) ends
// the rounds and makes every figure NaN.
template <class A, class B>
Alternated alternate(int rounds, A &&a, B &&b) {
    Alternated r;
    std::vector<double> ratios;
    auto add = [](Passes &p, double t) {
        p.best = std::fmin(p.best, t);
        p.mean += t;
        return !std::isnan(t);
    };
    for (int k = 0; k < rounds; ++k) {
        double ta = NAN, tb = NAN;
        const bool ok = k % 2 == 0 ? add(r.a, ta = a()) && add(r.b, tb = b())
                                   : add(r.b, tb = b()) && add(r.a, ta = a());
        if (!ok) return {{NAN, NAN}, {NAN, NAN}, NAN};
        ratios.push_back(ta / tb);
    }
    if (rounds <= 0) return r;
    r.a.mean /= rounds;
    r.b.mean /= rounds;
    std::sort(ratios.begin(), ratios.end());
    const std::size_t m = ratios.size() / 2;
    r.median_ratio = ratios.size() % 2 != 0 ? ratios[m] : 0.5 * (ratios[m - 1] + ratios[m]);
    return r;
}

// The CPU time of one pass of `work`, ns.
template <class F>
double timed(F &&work) {
    const double t0 = thread_cpu_ns();
    work();
    return thread_cpu_ns() - t0;
}

// AMOS's passes, from a process started with the shell command `command`
// (scripts/bench gives it as VELK_AMOS_SERVER).  Not ready when the command
// is empty or the process does not start and answer.
class AmosServer {
public:
    explicit AmosServer(const char *command);
    ~AmosServer();
    AmosServer(const AmosServer &) = delete;
    AmosServer &operator=(const AmosServer &) = delete;

    bool ready() const { return ready_; }
    // One pass ("j0" or "j1j0"): its time per argument, ns; NaN on failure.
    double pass(const char *what);

private:
    pid_t pid_ = -1;
    std::FILE *to_ = nullptr, *from_ = nullptr;
    bool ready_ = false;
    bool read_line(std::string &line);
};

}  // namespace velk::bench
