#!/usr/bin/env python3
"""Tests of the velk command-line tool, run by CTest; one group per command.

  expected  the built-in budget against the reviewed expected output
  formats   table, CSV and JSON parsed back and compared with each other
  errors    each input and usage error: its message, exit status 2, no output
  call      velk call on worked values, bit for bit, and its usage errors
  docs      docs/budget.md and docs/reduce.md show the built-in examples'
            input and output
  reduce    velk reduce: expected output, formats, Monte Carlo, input errors
  generated the reduction and sweep examples are what their generators
            (--make, --make-fit) write
  fit       velk fit: synthetic sweeps in each format, the reports, --into, errors
  harden    hostile documents, options and output targets: each refused by
            name with exit status 2, or written as its user owns it
"""
import argparse
import cmath
import copy
import csv
import io
import json
import math
import os
import random
import re
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "src", "analysis", "examples")
VELK = None


def run(*args, stdin=None, cwd=None):
    p = subprocess.run([VELK, *args], input=stdin, capture_output=True, text=True, timeout=600, cwd=cwd)  # a guard against a hang, not a speed test
    return p.returncode, p.stdout, p.stderr


def check(cond, what):
    if not cond:
        raise AssertionError(what)


def expected_text(name):
    """An expected output kept beside these tests."""
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        return f.read()


def check_built_in(command, name, what, *options):
    """velk COMMAND [OPTIONS] exits 0 and prints the expected output NAME (printed if not)."""
    code, out, err = run(command, *options)
    check(code == 0, f"velk {command} exits {code}: {err}")
    expected = expected_text(name)
    if out != expected:
        sys.stdout.write(out)
        raise AssertionError(f"the built-in {what} differs from {name} (printed above)")
    return expected


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def example():
    with open(os.path.join(EXAMPLES, "budget.json"), encoding="utf-8") as f:
        return json.load(f)


def reduce_example():
    with open(os.path.join(EXAMPLES, "reduce.json"), encoding="utf-8") as f:
        return json.load(f)


def value(x):
    """A number of an input document, with or without its uncertainty."""
    return x["value"] if isinstance(x, dict) else x


# ---------------------------------------------------------------- expected
MONTE_CARLO_JSON = ("--format", "json", "--monte-carlo", "2000", "--seed", "7")


def test_expected():
    expected = check_built_in("budget", "budget_expected.txt", "budget")
    # The JSON reports that velk.exe's are compared with (tests/windows/check_tool.py).
    check_built_in("budget", "budget_expected.json", "budget's JSON", "--format", "json")
    check_built_in("reduce", "reduce_monte_carlo_expected.json", "reduction's JSON", *MONTE_CARLO_JSON)
    # The example file given as FILE, and on standard input, gives the same.
    path = os.path.join(EXAMPLES, "budget.json")
    check(run("budget", path)[1] == expected, "velk budget example.json differs from the built-in budget")
    with open(path, encoding="utf-8") as f:
        check(run("budget", "-", stdin=f.read())[1] == expected, "velk budget - differs")
    check(run("example")[1].strip() == open(path, encoding="utf-8").read().strip(),
          "velk example does not print example.json")


# ----------------------------------------------------------------- formats
def table_cells(text):
    """The radial-mode rows of the table: {label path: [values]}."""
    rows, section = {}, ""
    for line in text.splitlines():
        if line in ("shift / ppm", "half-width / ppm", "shift standard uncertainty / ppm",
                    "half-width standard uncertainty / ppm", "dominant input of the shift"):
            section = line.split(" /")[0]
            continue
        m = re.match(r"^(\s*)(\S.*?)\s{2,}(\S.*)$", line)
        if not m or line.startswith("microwave"):
            if line.startswith("microwave"):
                section = "microwave"
            continue
        label = (section + ": " if m.group(1) else "") + m.group(2)
        if section == "microwave" and not m.group(1):
            label = "microwave: " + m.group(2)
        rows[label] = m.group(3).split()
    return rows


def test_formats():
    code, table, err = run("budget")
    check(code == 0, f"velk budget exits {code}: {err}")
    code, csv_text, _ = run("budget", "--format", "csv")
    check(code == 0, "velk budget --format csv fails")
    code, json_text, _ = run("budget", "--format", "json")
    check(code == 0, "velk budget --format json fails")
    doc = json.loads(json_text)

    # CSV: the radial-mode block, an empty line, the microwave block.
    acoustic, microwave = csv_text.split("\n\n")
    modes = list(csv.DictReader(io.StringIO(acoustic)))
    tms = list(csv.DictReader(io.StringIO(microwave)))
    check([int(r["n"]) for r in modes] == [2, 3, 4, 5, 6], "CSV modes")
    check([int(r["tm_n"]) for r in tms] == [1, 2, 3], "CSV TM modes")

    # JSON and CSV carry the same doubles, bit for bit.
    for row, mode in zip(modes, doc["radial_modes"]):
        check(float(row["f_id_Hz"]) == mode["f_id_Hz"], "f_id in CSV and JSON")
        for term in mode["terms"]:
            for kind in ("shift", "half_width"):
                check(bits(float(row[f"{term['key']}_{kind}_ppm"])) == bits(term[f"{kind}_ppm"]),
                      f"{term['key']} {kind} in CSV and JSON")
        # The sums are the sums of the terms; the predictions follow from them.
        for kind in ("shift", "half_width"):
            total = sum(t[f"{kind}_ppm"] for t in mode["terms"])
            check(abs(total - mode["sum"][f"{kind}_ppm"]) < 1e-9, f"{kind} sum of mode {mode['n']}")
            check(float(row[f"sum_{kind}_ppm"]) == mode["sum"][f"{kind}_ppm"], "sums in CSV and JSON")
        f = mode["f_id_Hz"]
        pred = mode["predicted"]
        check(math.isclose(pred["frequency_Hz"], f * (1 + mode["sum"]["shift_ppm"] * 1e-6), rel_tol=1e-15),
              "predicted frequency")
        check(math.isclose(pred["half_width_Hz"], f * mode["sum"]["half_width_ppm"] * 1e-6, rel_tol=1e-12),
              "predicted half-width")
        check(float(row["predicted_frequency_Hz"]) == pred["frequency_Hz"], "prediction in CSV and JSON")
        # Uncertainties: the same in CSV and JSON; each names an input that has one.
        uncertain = set()
        flat_paths(example(), "", uncertain)
        for term in mode["terms"] + [dict(mode["sum"], key="sum")]:
            for kind in ("shift", "half_width"):
                u = term[f"{kind}_uncertainty"]
                check(bits(float(row[f"{term['key']}_{kind}_u_ppm"])) == bits(u["u_ppm"]),
                      f"{term['key']} {kind} u in CSV")
                check(row[f"{term['key']}_{kind}_u_dominant"] == u["dominant"],
                      f"{term['key']} {kind} dominant in CSV")
                check(u["dominant"] in uncertain or (u["u_ppm"] == 0 and u["dominant"] == ""),
                      f"dominant input {u['dominant']!r} of {term['key']} {kind}")
    for row, tm in zip(tms, doc["microwave"]["tm_modes"]):
        for key in ("f_Hz", "skin_depth_m", "skin_shift_ppm", "skin_half_width_ppm", "second_order_shape_ppm"):
            check(float(row[key]) == tm[key], f"TM1{tm['n']} {key} in CSV and JSON")
        check(float(row["eps1"]) == doc["microwave"]["eps1"], "eps1 in CSV and JSON")

    # The table shows the same values rounded to its decimals.
    cells = table_cells(table)
    labels = [t["label"] for t in doc["radial_modes"][0]["terms"]]
    for k, mode in enumerate(doc["radial_modes"]):
        check(float(cells["ideal frequency / Hz"][k]) == round(mode["f_id_Hz"], 4), "table frequency")
        for j, label in enumerate(labels):
            term = mode["terms"][j]
            for section, kind in (("shift", "shift_ppm"), ("half-width", "half_width_ppm")):
                shown = float(cells[f"{section}: {label}"][k])
                check(abs(shown - term[kind]) <= 0.5e-4 + 1e-12, f"table {section} {label} of mode {mode['n']}")
            for section, kind in (("shift", "shift"), ("half-width", "half_width")):
                shown = float(cells[f"{section} standard uncertainty: {label}"][k])
                check(abs(shown - term[f"{kind}_uncertainty"]["u_ppm"]) <= 0.5e-4 + 1e-12,
                      f"table {section} uncertainty {label}")
        for section, kind in (("shift", "shift"), ("half-width", "half_width")):
            check(abs(float(cells[f"{section} standard uncertainty: sum"][k]) -
                      mode["sum"][f"{kind}_uncertainty"]["u_ppm"]) <= 0.5e-4 + 1e-12,
                  f"table {section} uncertainty of the sum")
        check(abs(float(cells["predicted frequency / Hz"][k]) - mode["predicted"]["frequency_Hz"]) <= 0.5e-4,
              "table predicted frequency")
    for k, tm in enumerate(doc["microwave"]["tm_modes"]):
        check(abs(float(cells["microwave: skin depth / um"][k]) - tm["skin_depth_m"] * 1e6) <= 0.5e-4,
              "table skin depth")

    # The three thermal shifts add up to the library's combined shift df_th.
    lt = doc["thermal_accommodation_length_m"]
    kcu = doc["wall"]["thermal_conductivity_W_m_K"]
    gas = {k: value(v) for k, v in example()["gas"].items()}
    for mode in doc["radial_modes"]:
        pl = mode["penetration_lengths_m"]
        args = [gas["gamma"], pl["thermal"], pl["wall_thermal"], lt, gas["thermal_conductivity_W_m_K"], kcu,
                example()["resonator"]["radius_mm"], mode["f_id_Hz"]]
        code, out, err = run("call", "df_th", *[repr(float(a)) for a in args])
        check(code == 0, f"velk call df_th: {err}")
        combined = float(out.split("=")[1]) / mode["f_id_Hz"] * 1e6
        terms = {t["key"]: t for t in mode["terms"]}
        thermal = sum(terms[k]["shift_ppm"] for k in
                      ("thermal_boundary_layer", "thermal_accommodation", "copper_shell"))
        check(abs(thermal - combined) < 1e-6, f"thermal shifts {thermal} against df_th {combined}")


def flat_paths(doc, path, out):
    """The paths of the numbers that carry an uncertainty."""
    if isinstance(doc, dict) and "value" in doc and "u" in doc:
        out.add(path)
    elif isinstance(doc, dict):
        for k, v in doc.items():
            flat_paths(v, f"{path}.{k}" if path else k, out)
    elif isinstance(doc, list):
        for k, v in enumerate(doc):
            flat_paths(v, f"{path}[{k}]", out)


# ------------------------------------------------------------------ errors
def set_path(doc, path, value):
    *head, last = path
    for key in head:
        doc = doc[key]
    if value is DELETE:
        del doc[last]
    else:
        doc[last] = value


DELETE = object()

# (what, changes [(path, value)], expected message after "velk budget: FILE: ")
INPUT_ERRORS = [
    ("missing field", [(("gas", "density_kg_m3"), DELETE)], "missing field gas.density_kg_m3"),
    ("missing object", [(("microwave",), DELETE)], "missing field microwave"),
    ("non-numeric value", [(("gas", "density_kg_m3"), "1.76")],
     'gas.density_kg_m3 must be a number, not a string ("1.76")'),
    ("null value", [(("resonator", "rrr"), None)], "resonator.rrr must be a number, not null"),
    ("negative radius", [(("resonator", "radius_mm"), -50.0)],
     "resonator.radius_mm must be positive, not -50.0"),
    ("zero frequency", [(("microwave", "triplet_Hz", 1), 0)], "microwave.triplet_Hz[1] must be positive, not 0"),
    ("radial mode outside the tables", [(("radial_modes",), [2, 14])],
     "radial_modes[1] = 14 is outside the table of radial modes ((0,2) to (0,13))"),
    ("radial mode (0,1)", [(("radial_modes",), [1])],
     "radial_modes[0] = 1 is outside the table of radial modes ((0,2) to (0,13))"),
    ("TM mode outside the table", [(("microwave", "triplet_mode"), 14)],
     "microwave.triplet_mode = 14 is outside the table of TM1n modes (1 to 13)"),
    ("negative TM mode", [(("microwave", "tm_modes"), [1, -3])],
     "microwave.tm_modes[1] = -3 is outside the table of TM1n modes (1 to 13)"),
    ("fractional mode number", [(("radial_modes",), [2.5])], "radial_modes[0] must be an integer, not 2.5"),
    ("gamma not above 1", [(("gas", "gamma"), 1.0)], "gas.gamma must be greater than 1, not 1.0"),
    ("cp not above cv", [(("gas", "cp_J_kg_K"), 300.0)],
     "gas.cp_J_kg_K (300.0) must be greater than gas.cv_J_kg_K (312.4)"),
    ("accommodation above 1", [(("gas", "accommodation_coefficient"), 1.5)],
     "gas.accommodation_coefficient must lie in (0, 1], not 1.5"),
    ("RRR below 1", [(("resonator", "rrr"), 0.5)], "resonator.rrr must be at least 1, not 0.5"),
    ("unknown field", [(("gas", "pressure_Pa"), 1e5)], "unknown field gas.pressure_Pa"),
    ("unknown top-level field", [(("duct",), [])], "unknown field duct"),
    ("duct wider than the resonator", [(("ducts", 1, "sections", 0, "radius_mm"), 60.0)],
     "ducts[1].sections[0].radius_mm must be positive and below the resonator radius, not 60.0"),
    ("duct without sections", [(("ducts", 0, "sections"), [])], "ducts[0].sections must list at least one section"),
    ("repeated duct name", [(("ducts", 1, "name"), "inlet")], "ducts[1].name repeats the name inlet"),
    ("unsafe name", [(("microphones", 0, "name"), "a,b")],
     'microphones[0].name must be letters, digits, \'-\' or \'_\', not "a,b"'),
    ("triplet of two", [(("microwave", "triplet_Hz"), [1e9, 1.1e9])],
     "microwave.triplet_Hz must hold 3 frequencies, not 2"),
    ("ducts not an array", [(("ducts",), {})], "ducts must be an array, not an object"),
    ("section not an object", [(("ducts", 0, "sections", 0), 3)], "ducts[0].sections[0] must be an object, not 3"),
    ("negative uncertainty", [(("gas", "pressure_kPa"), {"value": 100.0, "u": -1})],
     "gas.pressure_kPa.u must not be negative, not -1"),
    ("uncertainty as text", [(("gas", "pressure_kPa"), {"value": 100.0, "u": "1 kPa"})],
     'gas.pressure_kPa.u must be a number or a percentage such as "0.2%", not "1 kPa"'),
    ("uncertainty without a value", [(("gas", "gamma"), {"u": "1%"})], "missing field gas.gamma.value"),
    ("uncertain value not physical", [(("gas", "gamma"), {"value": 0.9, "u": "1%"})],
     "gas.gamma.value must be greater than 1, not 0.9"),
    ("unknown field of an uncertain value", [(("gas", "gamma"), {"value": 1.67, "u": 0.01, "k": 2})],
     "unknown field gas.gamma.k"),
]

RAW_ERRORS = [
    ("malformed JSON", '{"gas": {"temperature_K": 273.16,}}', "not valid JSON: at line 1, column 34: syntax error"),
    ("empty file", "", "not valid JSON: at line 1, column 1: syntax error"),
    ("not an object", "[1, 2]", "the input must be an object, not an array"),
    ("infinite value", None, "gas.pressure_kPa.value must be finite, not beyond the double range"),
]


def expect_error(args, message, stdin=None, status=2):
    code, out, err = run(*args, stdin=stdin)
    check(code == status, f"{args}: exit status {code}, not {status} ({err.strip()})")
    check(out == "", f"{args}: standard output not empty: {out[:200]!r}")
    check(err.count("\n") == 1 and message in err, f"{args}: message {err!r} lacks {message!r}")


def test_errors():
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "input.json")
        for what, changes, message in INPUT_ERRORS:
            doc = copy.deepcopy(example())
            for where, value in changes:
                set_path(doc, where, value)
            with open(path, "w", encoding="utf-8") as f:
                json.dump(doc, f)
            try:
                expect_error(["budget", path], f"velk budget: {path}: {message}\n")
            except AssertionError as e:
                raise AssertionError(f"{what}: {e}") from None
        for what, text, message in RAW_ERRORS:
            if text is None:  # 1e999 reads as infinity
                text = json.dumps(example()).replace('"pressure_kPa": {"value": 100.0', '"pressure_kPa": {"value": 1e999')
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            try:
                expect_error(["budget", path], message)
            except AssertionError as e:
                raise AssertionError(f"{what}: {e}") from None
        expect_error(["budget", os.path.join(tmp, "none.json")],
                     f"velk budget: {os.path.join(tmp, 'none.json')}: cannot open: No such file or directory\n")
        expect_error(["budget", tmp], f"velk budget: {tmp}: cannot read: Is a directory\n")
    # Usage errors of the command line itself.
    expect_error(["budget", "--format", "xml"], "--format")
    expect_error(["budget", "a.json", "b.json"], "velk: ")
    expect_error([], "velk: ")
    expect_error(["frobnicate"], "velk: ")


# -------------------------------------------------------------------- call
# (arguments, {printed name: worked value}); every value from the worked
# examples of the routines, compared bit for bit.
WORKED = [
    (["f_id", "2", "343", "50"], {"f_id": "4905.91757555612"}),
    (["d_sk", "1.0e9", "5.8e7", "1.0"], {"d_sk": "2.089806755292987e-06"}),
    (["df_skTM1n", "2.0e-6", "50.0", "1"], {"df": "-2.7235982833870335e-05", "g": "2.7235982833870335e-05"}),
    (["Eps_TM1n", "10.002", "10", "10.001", "1"],
     {"eps1": "0.0003879902256445874", "eps2": "-0.00038802902272775107"}),
    (["O2dZ2AC", "0.001,-0.001", "2"], {"O2dZ2AC": "3.5894631764676888e-06"}),
    (["df_Ith", "1.6666666666666667", "50", "1.44e-7"], {"df_Ith": "-9.599999657439184e-07"}),
    (["g_b", "null", "nan", "308", "1.6666666666666667", "3.2e-5", "3.9e-5", "3671"],
     {"g_b": "0.01224635314638657"}),
    (["d_v", "2.1e-5", "1.78", "2500"], {"d_v": "3.8757405740590114e-05"}),
    (["df_th", "1.6666666666666667", "4.75e-5", "1.26e-4", "1.44e-7", "0.0164", "400", "50", "2500"],
     {"df_th": "-0.7867805666666667"}),
    (["df_dth", "1", "50", "4.75e-5"], {"df_dth": "-0.0"}),
    (["__velk_MOD_sortfreq", "3", "1", "2"], {"fsort": "1,2,3"}),
    (["__velk_MOD___copy_velk_Constants", "3.5"], {"dst.rgas": "3.5"}),
    (["__velk_MOD_pi"], {"__velk_MOD_pi": "3.1415927410125732"}),
    (["_velk_cpowi", "1.5", "-2", "3"], {"_velk_cpowi": "-14.625,-5.5"}),  # (1.5 - 2i)^3 by hand
]

# Worked values given to about 12 digits: J0(3 + 2i).
ABOUT = [(["__velk_MOD_besselj", "0", "3,2"], "__velk_MOD_besselj", (-1.24923487961, -0.947983792058), 1e-11)]


def parse_output(out):
    values = {}
    for line in out.splitlines():
        name, _, value = line.partition(" = ")
        values[name] = value
    return values


def same_numbers(printed, worked):
    got, want = printed.split(","), worked.split(",")
    if len(got) != len(want):
        return False
    for g, w in zip(got, want):
        x = float(g)
        if bits(x) != bits(float(w)) or g != "%.17g" % x:  # round-trip text, 17 digits
            return False
    return True


def test_call():
    for args, expected in WORKED:
        code, out, err = run("call", *args)
        check(code == 0 and err == "", f"velk call {args}: exit {code}, {err}")
        got = parse_output(out)
        check(list(got) == list(expected), f"velk call {args}: printed {list(got)}, not {list(expected)}")
        for name, value in expected.items():
            check(same_numbers(got[name], value), f"velk call {args}: {name} = {got[name]}, worked value {value}")
    for args, name, (re_, im), tol in ABOUT:
        code, out, _ = run("call", *args)
        check(code == 0, f"velk call {args} fails")
        x, y = (float(v) for v in parse_output(out)[name].split(","))
        check(abs(x - re_) <= tol * abs(re_) and abs(y - im) <= tol * abs(im), f"velk call {args}: {x},{y}")
    # Usage errors: status 2, a message, nothing on standard output.
    expect_error(["call", "fid", "2", "343", "50"], "velk call: no export named 'fid'")
    expect_error(["call", "f_id", "2", "343"], "velk call: f_id takes 3 arguments (n c a), 2 given")
    expect_error(["call", "__velk_MOD_pi", "1"], "velk call: __velk_MOD_pi is data and takes no arguments")
    expect_error(["call", "f_id", "2.5", "343", "50"], "velk call: argument n of f_id: '2.5' is not an int32")
    expect_error(["call", "f_id", "2", "fast", "50"], "velk call: argument c of f_id: 'fast' is not a number")
    expect_error(["call", "__velk_MOD_besselj", "0", "3"],
                 "velk call: argument z of __velk_MOD_besselj: '3' is not a complex number re,im")
    expect_error(["call", "df_ducts", "1", "10", "2", "1.78", "520", "308", "1.67", "0.0164", "2.1e-5", "50",
                  "4400", "2"], "velk call: argument rduct of df_ducts has 1 value, nduct is 2")
    expect_error(["call"], "velk: ")


# ------------------------------------------------------------------ docs
def page_blocks(page, language):
    with open(os.path.join(HERE, "..", "..", "docs", page), encoding="utf-8") as f:
        return re.findall(r"```" + language + r"\n(.*?)```", f.read(), re.S)


def test_docs():
    blocks = page_blocks("budget.md", "json")
    check(any(json.loads(b) == example() for b in blocks), "docs/budget.md shows no JSON block equal to the example")
    check(expected_text("budget_expected.txt") in page_blocks("budget.md", "text"),
          "docs/budget.md does not show the built-in budget")
    blocks = page_blocks("reduce.md", "json")
    check(any(json.loads(b) == reduce_example() for b in blocks), "docs/reduce.md does not show the reduction example")
    check(expected_text("reduce_expected.txt") in page_blocks("reduce.md", "text"),
          "docs/reduce.md does not show the built-in reduction")


# ------------------------------------------------------------------ reduce
# (what, changes [(path, value)], expected message after "velk reduce: FILE: ")
REDUCE_ERRORS = [
    ("repeated term", [(("isotherm", "terms"), ["A0", "A1", "A2", "A3", "A-1", "A-1"])],
     "isotherm.terms[5] repeats a term"),
    ("too few points", [(("state_points",), "first 2")],
     "state_points: the isotherm's 3 terms need at least as many state points, not 2"),
    ("mode measured twice", [(("state_points", 3, "modes", 2, "n"), 3)],
     "state_points[3].modes[2].n: mode (0,3) is measured twice"),
    ("zero half-width", [(("state_points", 1, "modes", 0, "half_width_Hz"), 0.0)],
     "state_points[1].modes[0].half_width_Hz must be positive, not 0.0"),
    ("negative half-width", [(("microwave", "triplets", 0, "half_widths_Hz", 1), -2.0)],
     "microwave.triplets[0].half_widths_Hz[1] must be positive, not -2.0"),
    ("TM triplet twice", [(("microwave", "triplets", 1, "mode"), 1)],
     "microwave.triplets[1].mode: TM11 is measured twice"),
    ("shape triplet missing", [(("microwave", "shape_triplet_mode"), 4)],
     "microwave.shape_triplet_mode: no triplet of TM14 is given"),
    ("unknown term", [(("isotherm", "terms"), ["A0", "B1"])],
     'isotherm.terms[1] must be "A-1", "A0", "A1", "A2" or "A3", not a string ("B1")'),
    ("no A0", [(("isotherm", "terms"), ["A1", "A2"])], "isotherm.terms must include A0"),
    ("no radius at all", [(("microwave",), DELETE)], "missing field resonator.radius_mm"),
    ("too few distinct pressures", [(("state_points", k, "pressure_kPa"), 100.0) for k in range(6)],
     "isotherm.terms: the state points' pressures cannot determine 3 terms (too few distinct pressures)"),
    ("non-physical gas", [(("state_points", 0, "gamma"), 0.5)], "state_points[0].gamma must be greater than 1, not 0.5"),
    ("mode outside the table", [(("state_points", 0, "modes", 0, "n"), 1)],
     "state_points[0].modes[0].n = 1 is outside the table of radial modes ((0,2) to (0,13))"),
    ("unknown field", [(("state_points", 0, "pressure_Pa"), 1e5)], "unknown field state_points[0].pressure_Pa"),
]


def test_reduce():
    expected = check_built_in("reduce", "reduce_expected.txt", "reduction")
    path = os.path.join(EXAMPLES, "reduce.json")
    check(run("reduce", path)[1] == expected, "velk reduce reduce_example.json differs from the built-in one")
    check(json.loads(run("example", "reduce")[1]) == reduce_example(), "velk example reduce")

    # JSON and CSV carry the same doubles; the result and its uncertainty.
    doc = json.loads(run("reduce", "--format", "json")[1])
    blocks = run("reduce", "--format", "csv")[1].split("\n\n")
    check(len(blocks) == 6, "CSV blocks")
    modes = list(csv.DictReader(io.StringIO(blocks[1])))
    flat = [m for p in doc["state_points"] for m in p["modes"]]
    check(len(modes) == len(flat) == 30, "30 acoustic modes")
    for row, m in zip(modes, flat):
        check(bits(float(row["c_m_s"])) == bits(m["c_m_s"]), "c in CSV and JSON")
        check(1 <= m["iterations"] <= 10, f"iterations {m['iterations']}")
    quantities = {r["quantity"]: r for r in csv.DictReader(io.StringIO(blocks[4]))}
    t = doc["uncertainties"][-1]
    check(t["quantity"] == "T" and float(quantities["T"]["u"]) == t["u"], "u(T) in CSV and JSON")
    check(abs(doc["result"]["temperature_K"] - 273.16) < t["u"], "the example's temperature is recovered")
    inputs = {b["input"] for b in t["budget"]}
    uncertain = set()
    flat_paths(reduce_example(), "", uncertain)
    check(inputs <= uncertain and "gas.molar_mass_kg_mol" in inputs, "the budget names the uncertain inputs")

    # Monte Carlo: reproducible for a seed, no progress bar when standard
    # error is not a terminal, close to the linear propagation.
    a = run("reduce", "--monte-carlo", "40", "--seed", "7", "--format", "json")
    b = run("reduce", "--monte-carlo", "40", "--seed", "7", "--format", "json")
    check(a[0] == 0 and a == b and a[2] == "", "Monte Carlo is reproducible and quiet")
    mc = json.loads(a[1])["monte_carlo"]
    check(mc["trials"] == 40 and mc["rejected"] == 0, "Monte Carlo trials")
    check(0.5 < mc["sd"] / t["u_inputs"] < 1.5, f"Monte Carlo sd {mc['sd']} against {t['u_inputs']}")
    check(run("reduce", "--monte-carlo", "40", "--seed", "8", "--format", "json")[1] != a[1], "the seed matters")
    expect_error(["reduce", "--monte-carlo", "0"], "velk: ")

    # R and k_B when the temperature is given.
    given = reduce_example()
    given["isotherm"]["temperature_K"] = 273.16
    code, out, err = run("reduce", "-", "--format", "json", stdin=json.dumps(given))
    res = json.loads(out)["result"]
    check(code == 0 and abs(res["gas_constant_J_mol_K"] / 8.314462618 - 1) < 2e-6, "R from the given T")
    check(res["boltzmann_constant_J_K"] == res["gas_constant_J_mol_K"] / 6.02214076e23, "k_B = R / N_A")

    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "input.json")
        for what, changes, message in REDUCE_ERRORS:
            doc = copy.deepcopy(reduce_example())
            for where, v in changes:
                if v == "first 2":
                    doc["state_points"] = doc["state_points"][:2]
                else:
                    set_path(doc, where, v)
            with open(path, "w", encoding="utf-8") as f:
                json.dump(doc, f)
            try:
                expect_error(["reduce", path], f"velk reduce: {path}: {message}\n")
            except AssertionError as e:
                raise AssertionError(f"{what}: {e}") from None
        with open(path, "w", encoding="utf-8") as f:
            f.write('{"gas": ')
        expect_error(["reduce", path], "not valid JSON")


def test_generated():
    for make, name in ((MAKE, "reduce.json"), (MAKE_FIT, "fit.csv")):
        out = subprocess.run([make], capture_output=True, text=True, timeout=60, check=True).stdout
        with open(os.path.join(EXAMPLES, name), encoding="utf-8") as f:
            kept = f.read()
        check(out == kept, f"examples/{name} differs from what {os.path.basename(make)} writes")

# --------------------------------------------------------------------- fit
def resonance_sweep(path, form, truth, lo, hi, n, noise, seed):
    """A synthetic sweep of the model with seeded noise, written as FORM (csv,
    polar: magnitude and phase, s2p-ri, s2p-db).  truth: [(F, A)], B."""
    rng = random.Random(seed)
    poles, b = truth
    with open(path, "w", encoding="utf-8") as f:
        f.write({"csv": "frequency_Hz,re,im\n", "polar": "f [kHz]  mag  phase_deg\n",
                 "s2p-ri": "! synthetic\n# MHz S RI R 50\n", "s2p-db": "# Hz DB\n"}[form])
        for i in range(n):
            x = lo + (hi - lo) * i / (n - 1)
            w = sum(1j * x * a / ((x - p) * (x + p)) for p, a in poles) + b
            w += complex(rng.gauss(0, noise), rng.gauss(0, noise))
            if form == "csv":
                f.write(f"{x!r},{w.real!r},{w.imag!r}\n")
            elif form == "polar":
                f.write(f"{x / 1e3!r} {abs(w)!r} {math.degrees(cmath.phase(w))!r}\n")
            elif form == "s2p-ri":
                f.write(f"{x / 1e6!r} 0 0 {w.real!r} {w.imag!r} 0 0 0 0\n")
            else:
                f.write(f"{x!r} 0 0 {20 * math.log10(abs(w))!r} {math.degrees(cmath.phase(w))!r} 0 0 0 0\n")


def fit_json(*args):
    code, out, err = run("fit", *args, "--format", "json")
    check(code == 0, f"velk fit {args} exits {code}: {err}")
    return json.loads(out)["fits"]


def test_fit():
    acoustic = ([(complex(4401.38, 1.60), 3.2 * cmath.exp(0.4j))], 0.05 - 0.02j)
    g = 4.5e4
    triplet = ([(complex(2617.885e6, g), 2 * g * 0.01), (complex(2617.885e6 + g / 2, g), 2 * g * 0.008j),
                (complex(2617.885e6 + g, g), 2 * g * (0.006 - 0.006j))], 1e-3)
    with tempfile.TemporaryDirectory() as tmp:
        path = lambda name: os.path.join(tmp, name)
        # One acoustic sweep in two table forms: the same fit; the truth within 4 u.
        for name, form in (("a.csv", "csv"), ("a.txt", "polar")):
            resonance_sweep(path(name), form, acoustic, 4390.0, 4413.0, 201, 0.01, 1)
        fa, fb = fit_json(path("a.csv")), fit_json(path("a.txt"))
        for key in ("f_Hz", "u_f_Hz", "g_Hz", "u_g_Hz"):
            check(math.isclose(fa[0]["modes"][0][key], fb[0]["modes"][0][key], rel_tol=1e-9),
                  f"{key}: csv and polar text differ")
        m = fa[0]["modes"][0]
        check(abs(m["f_Hz"] - 4401.38) < 4 * m["u_f_Hz"] and abs(m["g_Hz"] - 1.60) < 4 * m["u_g_Hz"],
              f"acoustic fit {m} far from the truth")
        check(fa[0]["converged"] and fa[0]["points"] == 201 and fa[0]["warnings"] == [], f"{fa[0]}")
        # The table and CSV show the JSON's values.
        code, table, err = run("fit", path("a.csv"))
        check(code == 0 and "f / Hz" in table and "u(g) / Hz" in table, f"table: {err}{table}")
        check(f"{m['f_Hz']:.3f}" in table, f"table lacks f = {m['f_Hz']:.3f}: {table}")
        code, out, err = run("fit", path("a.csv"), path("a.txt"), "--format", "csv")
        rows = list(csv.DictReader(io.StringIO(out)))
        check(code == 0 and len(rows) == 2, f"csv: {err}{out}")
        check(float(rows[0]["f_Hz"]) == m["f_Hz"] and float(rows[0]["Q"]) == m["Q"], "csv and json differ")
        # Both sweeps jointly: one fit of two files, smaller uncertainty.
        joint = fit_json(path("a.csv"), path("a.txt"), "--joint")
        check(len(joint) == 1 and joint[0]["points"] == 402, f"joint: {joint}")
        # A triplet from Touchstone RI and DB files: the same fit.
        resonance_sweep(path("t.s2p"), "s2p-ri", triplet, 2617.6e6, 2618.2e6, 401, 1e-6, 2)
        resonance_sweep(path("u.S2P"), "s2p-db", triplet, 2617.6e6, 2618.2e6, 401, 1e-6, 2)
        ta, tb = fit_json(path("t.s2p"), "--triplet"), fit_json(path("u.S2P"), "--triplet")
        check(len(ta[0]["modes"]) == 3, f"triplet: {ta}")
        for (p, _), ma, mb in zip(triplet[0], ta[0]["modes"], tb[0]["modes"]):
            check(abs(ma["f_Hz"] - p.real) < 5 * ma["u_f_Hz"], f"triplet component {ma} far from {p}")
            check(math.isclose(ma["f_Hz"], mb["f_Hz"], rel_tol=1e-12, abs_tol=1e-6 * ma["u_f_Hz"]),
                  "RI and DB differ")
        # --into: the acoustic mode (0,2) of state point 0 and the TM11 triplet.
        with open(os.path.join(EXAMPLES, "reduce.json"), encoding="utf-8") as f:
            doc = json.load(f)
        with open(path("m.json"), "w", encoding="utf-8") as f:
            json.dump(doc, f)
        code, out, err = run("fit", path("a.csv"), "--into", path("m.json"), "--point", "0", "--mode", "2")
        check(code == 0, f"--into: {err}")
        code, out, err = run("fit", path("t.s2p"), "--triplet", "--into", path("m.json"), "--mode", "1")
        check(code == 0, f"--into --triplet: {err}")
        with open(path("m.json"), encoding="utf-8") as f:
            new = json.load(f)
        mode2 = [x for x in new["state_points"][0]["modes"] if x["n"] == 2]
        check(mode2 == [{"n": 2, "frequency_Hz": {"value": m["f_Hz"], "u": m["u_f_Hz"]},
                         "half_width_Hz": {"value": m["g_Hz"], "u": m["u_g_Hz"]}}], f"written mode: {mode2}")
        tm11 = [t for t in new["microwave"]["triplets"] if t["mode"] == 1][0]
        check([x["value"] for x in tm11["frequencies_Hz"]] == [x["f_Hz"] for x in ta[0]["modes"]],
              f"written triplet: {tm11}")
        expected = copy.deepcopy(doc)
        for x in expected["state_points"][0]["modes"]:
            if x["n"] == 2:
                x["frequency_Hz"] = {"value": m["f_Hz"], "u": m["u_f_Hz"]}
                x["half_width_Hz"] = {"value": m["g_Hz"], "u": m["u_g_Hz"]}
        for t in expected["microwave"]["triplets"]:
            if t["mode"] == 1:
                t["frequencies_Hz"] = [{"value": x["f_Hz"], "u": x["u_f_Hz"]} for x in ta[0]["modes"]]
                t["half_widths_Hz"] = [{"value": x["g_Hz"], "u": x["u_g_Hz"]} for x in ta[0]["modes"]]
        check(new == expected, "--into changed more than the fitted values")
        code, out, err = run("reduce", path("m.json"))
        check(code == 0, f"velk reduce of the written input: {err}")
        # --plot: each fit's report entry with its sweeps' data, the model at
        # the data (residuals of the stated rms) and a curve across the sweep.
        code, out, err = run("fit", path("a.csv"), path("a.txt"), "--plot", path("p.json"))
        check(code == 0 and "f / Hz" in out, f"--plot: {err}")
        with open(path("p.json"), encoding="utf-8") as f:
            plot = json.load(f)["fits"]
        check(len(plot) == 2 and {k: v for k, v in plot[0].items() if k != "sweeps"} == fa[0],
              "the plot document's fit is not the report's")
        s = plot[0]["sweeps"][0]
        check(s["file"] == path("a.csv") and len(s["f_Hz"]) == 201 and len(s["curve_f_Hz"]) == 1001
              and s["curve_f_Hz"][0] == s["f_Hz"][0] and s["curve_f_Hz"][-1] == s["f_Hz"][-1], "plot sweep")
        ss = sum((mr - r) ** 2 + (mi - i) ** 2 for r, i, mr, mi in zip(s["re"], s["im"], s["model_re"], s["model_im"]))
        check(math.isclose(math.sqrt(ss / 402), fa[0]["rms"], rel_tol=1e-6), "the plotted model is not the fit")
        # The built-in example: velk example fit prints examples/fit.csv, its
        # fit recovers the stated resonance, and docs/tool.md shows that fit.
        with open(os.path.join(EXAMPLES, "fit.csv"), encoding="utf-8") as f:
            check(run("example", "fit")[1] == f.read(), "velk example fit does not print examples/fit.csv")
        with open(path("sweep.csv"), "w", encoding="utf-8") as f:
            f.write(run("example", "fit")[1])
        m = json.loads(run("fit", "sweep.csv", "--format", "json", cwd=tmp)[1])["fits"][0]["modes"][0]
        check(abs(m["f_Hz"] - 5646.2832) < 3 * m["u_f_Hz"] and abs(m["g_Hz"] - 1.2346) < 3 * m["u_g_Hz"],
              f"the example's fit {m} is far from its stated resonance")
        table = run("fit", "sweep.csv", cwd=tmp)[1]
        check(any(table in b for b in page_blocks("tool.md", "text")), "docs/tool.md does not show: " + table)
        # Errors: exit 2, a message naming the file (and line), nothing on standard output.
        with open(path("bad.csv"), "w", encoding="utf-8") as f:
            f.write("f,re,im\n1,0,0\n3,0,0\n2,0,0\n")
        expect_error(["fit", path("bad.csv")],
                     f"velk fit: {path('bad.csv')}:4: the frequency is below the previous one")
        expect_error(["fit", path("a.csv"), path("none.csv")],
                     f"velk fit: {path('none.csv')}: cannot open: No such file or directory\n")
        with open(path("bin.s2p"), "wb") as f:
            f.write(b"# HZ S RI\n\x00\x01\x02")
        expect_error(["fit", path("bin.s2p")], f"velk fit: {path('bin.s2p')}: not a text file")
        with open(path("huge.csv"), "wb") as f:
            f.write(b"f,re,im\n" + b" " * (64 << 20))
        expect_error(["fit", path("huge.csv")], f"velk fit: {path('huge.csv')}: too large (more than 64 MiB)\n")
        with open(path("far.csv"), "w", encoding="utf-8") as f:
            f.write("f,re,im\n" + "".join(f"{x},{1 / (x - 900)},0\n" for x in range(1000, 1040)))
        expect_error(["fit", path("far.csv")], f"velk fit: {path('far.csv')}: the fitted resonance at")
        expect_error(["fit", path("a.csv"), "--into", path("m.json"), "--mode", "2"],
                     "velk fit: --into with an acoustic mode needs --point\n")
        expect_error(["fit", path("a.csv"), "--into", path("m.json"), "--point", "99", "--mode", "2"],
                     f"velk fit: {path('m.json')}: no state_points[99]\n")
        expect_error(["fit", path("a.csv"), "--plot", path("no/p.json")],
                     f"velk fit: {path('no/p.json')}: cannot create: No such file or directory\n")
        test_fit_checks(path, acoustic, triplet)
        expect_error(["fit", path("a.csv"), "--triplet", "--modes", "2"], "velk: ")
        expect_error(["fit"], "velk: ")
        expect_error(["fit", path("a.csv"), "--format", "xml"], "--format")


def test_fit_checks(path, acoustic, triplet):
    """Sweeps that do not show the fitted resonances: exit 2 naming the file and
    the failed checks with their numbers, nothing written; with --accept-poor
    the fit flagged in every format and in what --into writes, which velk
    reduce then refuses; a good fit clears the flag."""
    (pole, a), = acoustic[0]
    b = acoustic[1]
    hostile = {
        "flat.csv": (([], b), "is not significant against the background alone"),
        "beyond.csv": (([(pole + 30 * pole.imag, a)], b), "Hz"),
        "doublet.csv": (([(pole - 0.8, a), (pole + 0.8, 1j * a)], b), "the residuals show a further resonance"),
        "triplet.csv": (([(pole - 1.6, a), (pole, 1j * a), (pole + 1.6, -a)], b), "--triplet"),
    }
    for name, (truth, reason) in hostile.items():
        resonance_sweep(path(name), "csv", truth, 4390.0, 4413.0, 201, 0.01, 3)
        code, out, err = run("fit", path(name), "--plot", path("poor.json"))
        check(code == 2 and out == "" and err.count("\n") == 1, f"{name}: exit {code}: {err}{out}")
        check(err.startswith(f"velk fit: {path(name)}: poor fit: ") and reason in err and " Hz" in err
              and "--accept-poor" in err, f"{name}: {err}")
        check(not os.path.exists(path("poor.json")), f"{name}: --plot written for a poor fit")
    # Flagged in the table, the CSV and the JSON; good fits carry the flag false.
    code, table, err = run("fit", path("flat.csv"), "--accept-poor")
    check(code == 0 and ", POOR FIT," in table and "\nPOOR FIT: the resonance at " in table, f"table: {err}{table}")
    code, out, err = run("fit", path("flat.csv"), path("a.csv"), "--accept-poor", "--format", "csv")
    rows = list(csv.DictReader(io.StringIO(out)))
    check([r["poor_fit"] for r in rows] == ["true", "false"] and "point spacing" in rows[0]["failed_checks"]
          and rows[1]["failed_checks"] == "", f"csv: {out}")
    poor, good = fit_json(path("flat.csv"), path("a.csv"), "--accept-poor")
    check(poor["poor_fit"] is True and any("not significant" in c for c in poor["failed_checks"]), f"json: {poor}")
    check(good["poor_fit"] is False and good["failed_checks"] == [], f"json: {good}")
    # --into records the failed checks on the entry, velk reduce refuses the
    # document, and a good fit of the same mode clears them.
    with open(path("r.json"), "w", encoding="utf-8") as f:
        json.dump(reduce_example(), f)
    expect_error(["fit", path("flat.csv"), "--into", path("r.json"), "--point", "0", "--mode", "2"], "poor fit")
    with open(path("r.json"), encoding="utf-8") as f:
        check(json.load(f) == reduce_example(), "a refused poor fit changed the --into file")
    code, out, err = run("fit", path("flat.csv"), "--into", path("r.json"), "--point", "0", "--mode", "2",
                         "--accept-poor")
    check(code == 0 and "POOR FIT" in out, f"--into --accept-poor: {err}")
    with open(path("r.json"), encoding="utf-8") as f:
        mode2 = [m for m in json.load(f)["state_points"][0]["modes"] if m["n"] == 2][0]
    check(mode2["poor_fit"] == poor["failed_checks"], f"--into wrote {mode2}")
    expect_error(["reduce", path("r.json")], "poor_fit")
    code, out, err = run("fit", path("a.csv"), "--into", path("r.json"), "--point", "0", "--mode", "2")
    with open(path("r.json"), encoding="utf-8") as f:
        mode2 = [m for m in json.load(f)["state_points"][0]["modes"] if m["n"] == 2][0]
    check(code == 0 and "poor_fit" not in mode2, f"a good fit left {mode2}")
    check(run("reduce", path("r.json"))[0] == 0, "velk reduce of the refitted input")


# --------------------------------------------------------------- reference
def test_reference():
    """velk example budget-reference: argon from the reference models, every
    property listed with its source; the conductivity's stated uncertainty
    dominates; the other formats agree and a bad gas is refused."""
    path = os.path.join(EXAMPLES, "budget_reference.json")
    code, text, err = run("example", "budget-reference")
    check(code == 0 and json.loads(text) == json.load(open(path, encoding="utf-8")),
          "velk example budget-reference does not print budget_reference.json")
    code, table, err = run("budget", "-", stdin=text)
    check(code == 0, f"velk budget budget-reference exits {code}: {err}")
    check("properties reference models of argon" in table, "the table names no gas model")
    check("Lemmon and Jacobsen" in table, "the table names no transport source")
    dominant = table[table.index("dominant input of the shift"):].split("\n")
    check(any(line.split()[:2] == ["sum:", "gas.reference.thermal_conductivity"] for line in dominant),
          "the conductivity's reference uncertainty does not dominate the sum")
    code, out, err = run("budget", "-", "--format", "json", stdin=text)
    doc = json.loads(out)
    props = doc["gas_properties"]["properties"]
    check(all(p["from"] == "model" and p["source"] != "input" for p in props.values()),
          "a property of the example not from the model")
    check(set(props) == {"density_kg_m3", "speed_of_sound_m_s", "gamma", "viscosity_Pa_s",
                         "thermal_conductivity_W_m_K", "cp_J_kg_K", "cv_J_kg_K", "molar_mass_kg_mol"},
          f"gas_properties lists {sorted(props)}")
    code, gas_out, err = run("gas", "argon", "--temperature", "273.16", "--pressure", "100", "--format", "json")
    model = json.loads(gas_out)[0]["properties"]
    for key, name in (("density_kg_m3", "density"), ("thermal_conductivity_W_m_K", "thermal_conductivity"),
                      ("speed_of_sound_m_s", "speed_of_sound")):
        check(props[key]["value"] == model[name]["value"] and props[key]["u_rel"] == model[name]["u_rel"],
              f"{key} differs from velk gas")
    for mode in doc["radial_modes"]:
        check(mode["sum"]["shift_uncertainty"]["dominant"] == "gas.reference.thermal_conductivity",
              f"mode {mode['mode']}: dominant {mode['sum']['shift_uncertainty']['dominant']}")
    bad = json.loads(text)
    bad["gas"]["name"] = "unobtainium"
    code, out, err = run("budget", "-", stdin=json.dumps(bad))
    check(code == 2 and out == "" and "gas.name: unknown gas" in err, f"unknown gas: {code} {err}")


# ---------------------------------------------------------------- harden
def deep(depth):
    return "[" * depth + "]" * depth


def with_text(doc_text, old, new):
    check(old in doc_text, f"{old!r} not in the example")
    return doc_text.replace(old, new, 1)


def test_harden():
    """Documents that nest, repeat or grow without bound, counts and seeds out
    of their range, and output targets that the user owns: each refused with
    a message naming what is wrong, or written keeping the user's file."""
    budget = run("example", "budget")[1]
    reduce = run("example", "reduce")[1]
    many_points = reduce_example()
    many_points["state_points"] = many_points["state_points"] * 21  # 105 points
    repeated = example()
    repeated["radial_modes"] = [2, 3, 2]
    repeated_tm = example()
    repeated_tm["microwave"]["tm_modes"] = [1, 1]
    poor = reduce_example()
    poor["state_points"][0]["modes"][0]["poor_fit"] = ["the half-width is below the point spacing"]
    poor_triplet = reduce_example()
    poor_triplet["microwave"]["triplets"][0]["poor_fit"] = ["a further resonance"]
    wide_port = example()
    wide_port["ducts"][0]["sections"][0]["radius_mm"] = 49.0
    misspelt = example()
    misspelt["gas"]["presure_kPa"] = misspelt["gas"].pop("pressure_kPa")
    # (arguments, standard input, message)
    cases = [
        (["budget", "-"], with_text(budget, "{", '{"comment": ' + deep(100000) + ", "),
         "comment[0][0][0]"),
        (["budget", "-"], with_text(budget, "{", '{"comment": ' + deep(64) + ", "), "deeper than 64 levels"),
        (["reduce", "-"], with_text(reduce, "{", '{"gas": {}, '), "gas is given twice"),
        (["budget", "-"], with_text(budget, '"radius_mm"', '"radius_mm": 40.0, "radius_mm"'),
         "resonator.radius_mm is given twice"),
        (["reduce", "-"], json.dumps(many_points), "more than 100 (the limit of a reduction)"),
        (["budget", "-"], json.dumps(repeated), "radial_modes[2] = 2 repeats radial_modes[0]"),
        (["budget", "-"], json.dumps(repeated_tm), "microwave.tm_modes[1] = 1 repeats microwave.tm_modes[0]"),
        (["reduce", "-"], json.dumps(poor),
         "state_points[0].modes[0] comes from a fit that failed its checks (the half-width is below the point "
         "spacing): fit its sweep again, or set \"accept_poor_fits\": true"),
        (["reduce", "-"], json.dumps(poor_triplet), "microwave.triplets[0] comes from a fit that failed its checks"),
        (["budget", "-"], json.dumps(wide_port),
         "ducts[0].sections[0].radius_mm = 49 mm is more than a tenth of the resonator's radius (50 mm)"),
        (["budget", "-"], json.dumps(misspelt),
         "missing field gas.pressure_kPa (is gas.presure_kPa a misspelling of it?)"),
        (["budget", "/dev/zero"], None, "velk budget: /dev/zero: too large (more than 16 MiB)"),
        (["reduce", "--monte-carlo", "1"], None, "--monte-carlo must be a whole number from 2 to 10000000"),
        (["reduce", "--monte-carlo", "1.5"], None, "--monte-carlo must be a whole number from 2 to 10000000"),
        (["reduce", "--monte-carlo", "10000001"], None, "--monte-carlo must be a whole number from 2 to"),
        (["reduce", "--monte-carlo", "10", "--seed", "-1"], None, '--seed must be a whole number from 0 to'),
        (["reduce", "--monte-carlo", "10", "--seed", str(2**64)], None, "--seed must be a whole number from 0 to"),
        (["reduce", "--monte-carlo", "10", "--seed", ""], None, '--seed must be a whole number from 0 to 9007199254740992, not ""'),
        (["gas", "argon", "--temperature", "300", "--pressure", "100", "--viscosity-ratio",
          "--helium-viscosity", "nan"], None, "--helium-viscosity: \"nan\": ETA must be a positive viscosity"),
        (["gas", "argon", "--temperature", ",".join(str(200 + k) for k in range(101)),
          "--pressure", ",".join(str(100 + k) for k in range(100))], None,
         "101 temperatures by 100 pressures are more than 10000 states"),
        (["gas", "argon", "--temperature", "1000.0000001", "--pressure", "100"], None,
         "temperature_K 1000.0000001 lies outside"),
    ]
    for args, stdin, message in cases:
        expect_error(args, message, stdin=stdin)
    check(run("reduce", "--monte-carlo", "2", "--seed", str(2**53))[0] == 0, "the largest seed is refused")
    poor["accept_poor_fits"] = True
    check(run("reduce", "-", stdin=json.dumps(poor))[0] == 0, "accept_poor_fits does not take a flagged fit")
    # A sweep on standard input, and one with a byte-order mark, fit as the file does.
    sweep = run("example", "fit")[1]
    code, piped, err = run("fit", "-", "--format", "json", stdin=sweep)
    check(code == 0, f"velk fit - exits {code}: {err}")
    with tempfile.TemporaryDirectory() as tmp:
        for name in ("a.csv", "copy.csv"):
            with open(os.path.join(tmp, name), "w", encoding="utf-8") as f:
                f.write(sweep)
        expect_error(["fit", "--joint", os.path.join(tmp, "a.csv"), os.path.join(tmp, "copy.csv")],
                     f"{os.path.join(tmp, 'copy.csv')} holds the same data as {os.path.join(tmp, 'a.csv')}")
    code, marked, err = run("fit", "-", "--format", "json", stdin="\ufeff" + sweep)
    check(code == 0 and json.loads(marked)["fits"][0]["modes"] == json.loads(piped)["fits"][0]["modes"],
          f"a byte-order mark changes the fit: {err}")

    # Output targets: a link is followed, the mode kept, a device or a
    # directory refused and left as it is.
    with tempfile.TemporaryDirectory() as tmp:
        path = lambda name: os.path.join(tmp, name)
        with open(path("sweep.csv"), "w", encoding="utf-8") as f:
            f.write(run("example", "fit")[1])
        with open(path("real.json"), "w", encoding="utf-8") as f:
            f.write(reduce)
        os.chmod(path("real.json"), 0o600)
        os.symlink("real.json", path("link.json"))
        code, _, err = run("fit", path("sweep.csv"), "--into", path("link.json"), "--point", "0", "--mode", "2")
        check(code == 0, f"--into through a link: {err}")
        check(os.path.islink(path("link.json")), "--into replaced the link by a file")
        with open(path("real.json"), encoding="utf-8") as f:
            check("u" in json.load(f)["state_points"][0]["modes"][0]["frequency_Hz"],
                  "--into did not write the linked file")
        check(os.stat(path("real.json")).st_mode & 0o777 == 0o600, "--into changed the file's mode")
        check(sorted(os.listdir(tmp)) == ["link.json", "real.json", "sweep.csv"], "a temporary file was left")
        for target in (tmp, "/dev/null"):
            expect_error(["fit", path("sweep.csv"), "--plot", target],
                         f"velk fit: {target}: not a regular file")
        check(os.path.exists("/dev/null") and not os.path.isfile("/dev/null"), "/dev/null was replaced")
        os.symlink("missing.json", path("dangling.json"))
        expect_error(["fit", path("sweep.csv"), "--plot", path("dangling.json")],
                     "a symbolic link to a file that does not exist")
        with open(path("deep.json"), "w", encoding="utf-8") as f:
            f.write(with_text(reduce, "{", '{"comment": ' + deep(30000) + ", "))
        size = os.path.getsize(path("deep.json"))
        expect_error(["fit", path("sweep.csv"), "--into", path("deep.json"), "--point", "0", "--mode", "2"],
                     "deeper than 64 levels")
        check(os.path.getsize(path("deep.json")) == size, "a refused --into changed its file")


MAKE = MAKE_FIT = None


def main():
    global VELK, MAKE, MAKE_FIT
    ap = argparse.ArgumentParser()
    ap.add_argument("--velk", required=True)
    ap.add_argument("--make")
    ap.add_argument("--make-fit")
    ap.add_argument("group", choices=["expected", "formats", "errors", "call", "docs", "reduce", "generated", "fit",
                                       "reference", "harden"])
    a = ap.parse_args()
    VELK = a.velk
    MAKE = a.make
    MAKE_FIT = a.make_fit
    globals()["test_" + a.group]()
    print(f"velk {a.group}: passed")


if __name__ == "__main__":
    main()
