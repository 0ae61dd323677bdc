#!/usr/bin/env python3
"""Baseline of the batch benchmarks: AMOS (scipy.special.jv) on the arrays
that bench/batch_bench.cpp uses, 10^5 arguments on the duct ray with |z|
spread over 1 to 700.  Times are CPU times of the calling thread, as the
benchmarks report theirs: on a shared machine a run's wall time counts other
jobs' turns.  Exits 77 when SciPy is missing.

Alone, prints the best time per argument of several passes, in ns, as
`j0 <ns>` and `j1j0 <ns>` (J_1 and J_0 as two calls).

With --serve, times one pass per request, so that velk_bench can alternate
AMOS's passes with its own: it prints `ready`, then reads a line `j0` or
`j1j0` at a time and answers each with the pass's time per argument in ns,
until its input ends."""
import sys
import time

try:
    import numpy as np
    from scipy.special import jv
except ImportError:
    sys.exit(77)

N = 100000
r = 1.0 + 699.0 * np.arange(N) / (N - 1)
z = (r / np.sqrt(2.0)) * (1.0 - 1.0j)

PASSES = {
    "j0": lambda: jv(0, z),
    "j1j0": lambda: (jv(1, z), jv(0, z)),
}


def one_pass(fn):
    t0 = time.thread_time()
    fn()
    return (time.thread_time() - t0) / N * 1e9


if len(sys.argv) > 1 and sys.argv[1] == "--serve":
    print("ready", flush=True)
    for line in sys.stdin:
        print(f"{one_pass(PASSES[line.strip()]):.3f}", flush=True)
else:
    for name, fn in PASSES.items():
        print(f"{name} {min(one_pass(fn) for _ in range(7)):.2f}")
