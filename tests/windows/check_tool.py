#!/usr/bin/env python3
"""velk.exe under Wine (run by run_wine.sh --driver, which sets VELK_WINE).

  check_tool.py --velk velk.exe --expected tools/tests

The reports of the built-in examples against the Linux tool's: the tables
against tools/tests/*_expected.txt, the JSON documents against
tools/tests/*expected.json (the Linux tool's output, checked there by
tools/tests/velk_tests.py), number by number.  Lines end in CR LF on
Windows, in every stream.  A file whose name has a space and non-ASCII
characters; the input and usage errors with exit status 2 and nothing on
standard output; the Monte Carlo progress display never written into a pipe.

The numbers may differ from Linux only where the C runtimes' pow, exp, log
and lgamma (mingw-w64's and glibc's) round differently; the largest relative
difference of each field is printed.  The bound is REL_BOUND: a last-bit
difference grows where a field is a difference of near values (the excess
half-width, measured minus predicted: 2e-12 seen; the budget's u_ppm from
differences of perturbed results: 6e-13 seen).  Except for the
statistical quantities: the coverage factor k is the Student t quantile found
by bisection of a CDF that takes the difference of lgamma values of size
nu_eff/2, so a last-bit difference of lgamma moves it by about
eps * lgamma(nu_eff/2) (1e-10 relative seen); U = k u, the intervals and the
p-values of chi2 inherit it: STAT_BOUND.
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

REL_BOUND = 1e-11
STAT_BOUND = 1e-8
STAT_FIELDS = {"k", "U", "interval_95", "p_value"}
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def run(velk, *args):
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")  # non-ASCII arguments reach Wine intact
    p = subprocess.run([os.environ["VELK_WINE"], velk, *args], capture_output=True, env=env)
    return p.returncode, p.stdout.decode("utf-8"), p.stderr.decode("utf-8")


def lf(text, what):
    """The text with CR LF line ends as LF; every line must end in CR LF."""
    check(text.count("\n") == text.count("\r\n"), f"{what}: a line does not end in CR LF")
    return text.replace("\r\n", "\n")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def compare_numbers(got, want, path, worst, field=""):
    """Same structure and strings; worst[field] = (largest relative difference, where)."""
    if isinstance(want, dict):
        check(isinstance(got, dict) and list(got) == list(want), f"{path}: keys differ")
        if isinstance(got, dict):
            for k in want:
                if k in got:
                    compare_numbers(got[k], want[k], f"{path}.{k}", worst, k)
    elif isinstance(want, list):
        check(isinstance(got, list) and len(got) == len(want), f"{path}: lengths differ")
        if isinstance(got, list):
            for i, (g, w) in enumerate(zip(got, want)):
                compare_numbers(g, w, f"{path}[{i}]", worst, field)
    elif isinstance(want, float) or (isinstance(want, int) and isinstance(got, float)):
        if not isinstance(got, (int, float)):
            check(False, f"{path}: {got!r} is not a number")
            return
        if got == want:
            return
        rel = abs(got - want) / max(abs(want), abs(got))
        if not math.isfinite(rel):
            rel = math.inf
        if rel > worst.get(field, (0.0, ""))[0]:
            worst[field] = (rel, f"{path}: {got!r} on Windows, {want!r} on Linux")
    else:
        check(got == want, f"{path}: {got!r}, not {want!r}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--velk", required=True)
    ap.add_argument("--expected", required=True)
    a = ap.parse_args()
    velk = a.velk
    expected = lambda name: open(os.path.join(a.expected, name), encoding="utf-8").read()

    # The tables, digit for digit.
    for command, name in (("budget", "budget_expected.txt"), ("reduce", "reduce_expected.txt")):
        status, out, err = run(velk, command)
        check(status == 0 and err == "", f"velk {command}: status {status}, {err!r}")
        check(lf(out, f"velk {command}") == expected(name), f"velk {command}: the table differs from {name}")

    # The JSON documents, number by number.
    worst = {}
    # (the same options as MONTE_CARLO_JSON in tools/tests/velk_tests.py)
    monte_carlo = ["--format", "json", "--monte-carlo", "2000", "--seed", "7"]
    cases = (("budget_expected.json", ["budget", "--format", "json"]),
             ("reduce_monte_carlo_expected.json", ["reduce", *monte_carlo]))
    outputs = {}
    for name, args in cases:
        status, out, err = run(velk, *args)
        check(status == 0, f"velk {' '.join(args)}: status {status}, {err!r}")
        # the progress display goes to a console only, never into this pipe
        check(err == "", f"velk {' '.join(args)}: wrote {err[:80]!r} on standard error")
        outputs[name] = out
        compare_numbers(json.loads(out), json.loads(expected(name)), name, worst)
    print("largest relative difference from the Linux tool, by field (none: identical):")
    for field, (rel, where) in sorted(worst.items(), key=lambda x: -x[1][0]):
        bound = STAT_BOUND if field in STAT_FIELDS else REL_BOUND
        print(f"  {field:24} {rel:.3g}  ({where})")
        check(rel <= bound, f"{field}: relative difference {rel:.3g} above {bound}")

    tmp = tempfile.mkdtemp(prefix="velk tool ")
    try:
        # A file whose path has spaces and non-ASCII characters, as input and in messages.
        examples = os.path.join(a.expected, "..", "..", "src", "analysis", "examples")
        named = os.path.join(tmp, "mesure à 273 K – Ω.json")
        shutil.copy(os.path.join(examples, "reduce.json"), named)
        status, out, err = run(velk, "reduce", windows_path(named), *monte_carlo)
        check(status == 0 and out == outputs["reduce_monte_carlo_expected.json"],
              f"velk reduce on {named}: status {status}, {err!r}, output differs from the built-in example's")
        with open(os.path.join(examples, "budget.json"), encoding="utf-8") as f:
            doc = json.load(f)
        doc["gas"]["temperature_K"] = -1.0
        with open(named, "w", encoding="utf-8") as f:
            json.dump(doc, f)

        # Errors: exit status 2, the message on standard error, nothing on standard output.
        errors = (
            (["budget", windows_path(named)], "velk budget: " + windows_path(named) + ": gas.temperature_K"),
            (["reduce", windows_path(os.path.join(tmp, "nicht da ü.json"))],
             "velk reduce: " + windows_path(os.path.join(tmp, "nicht da ü.json")) + ": cannot open"),
            (["budget", "--format", "xml"], "velk: --format"),
            (["reduce", "--monte-carlo", "0"], "velk: --monte-carlo"),
            (["frobnicate"], "velk: "),
        )
        for args, message in errors:
            status, out, err = run(velk, *args)
            check(status == 2 and out == "" and lf(err, f"velk {args}").startswith(message),
                  f"velk {' '.join(args)}: status {status}, stdout {out[:60]!r}, stderr {err[:200]!r}; "
                  f"expected status 2 and {message!r}")
    finally:
        shutil.rmtree(tmp)

    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print("velk.exe: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
