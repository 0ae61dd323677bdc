// The two sides of a speed target timed in alternating passes.
//
// The machines the benchmarks run on change pace over minutes (a virtual
// machine's share of its host), by up to a half.  Two sides timed one after
// the other can then fall in different phases, and their ratio says more
// about the phases than about the code.  So each target's two sides run pass
// by pass in turn, the first side of a round alternating (a b, b a, a b, ...),
// and each side's best pass is taken: the pace that both sides meet.
//
// AMOS, the batch targets' baseline, runs in another process (SciPy under
// Python, bench/amos_baseline.py --serve), which times one pass per request
// in its own thread's CPU time and answers with it.
#pragma once

#include <sys/types.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace velk::bench {

// CPU time of the calling thread, ns.
double thread_cpu_ns();

// The best (least) and the mean time of a side's passes.
struct Passes {
    double best = INFINITY, mean = 0.0;
};

// Runs `rounds` rounds of one pass of each side; a side is a callable that
// runs one pass and returns its time.  NaN from a side (a failed pass) ends
// the rounds and makes that side's figures NaN.
template <class A, class B>
std::pair<Passes, Passes> alternate(int rounds, A &&a, B &&b) {
    Passes pa, pb;
    auto add = [](Passes &p, double t) {
        p.best = std::fmin(p.best, t);
        p.mean += t;
        return !std::isnan(t);
    };
    for (int k = 0; k < rounds; ++k) {
        const bool ok = k % 2 == 0 ? add(pa, a()) && add(pb, b()) : add(pb, b()) && add(pa, a());
        if (!ok) return {{NAN, NAN}, {NAN, NAN}};
    }
    pa.mean /= rounds;
    pb.mean /= rounds;
    return {pa, pb};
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
