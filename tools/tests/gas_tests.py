#!/usr/bin/env python3
"""Tests of `velk gas`, run by CTest: the three formats agree with each other,
isotherms and isobars from lists, and every input error gives exit status 2,
a message naming the field and nothing on standard output.

Reference values: argon at 273.16 K from Tegeler, Span and Wagner, J. Phys.
Chem. Ref. Data 28, 779 (1999) as implemented (the library's tests check the
equation against the paper's tables); here only the tool's handling is tested.
"""
import argparse
import csv
import io
import json
import math
import subprocess
import sys

VELK = None


def run(*args):
    p = subprocess.run([VELK, "gas", *args], capture_output=True, text=True, timeout=60)
    return p.returncode, p.stdout, p.stderr


def check(cond, what):
    if not cond:
        raise AssertionError(what)


def formats():
    args = ["argon", "--temperature", "273.16,302.9146", "--pressure", "50", "--pressure", "1000"]
    code, table, err = run(*args)
    check(code == 0, f"table exits {code}: {err}")
    code, text, err = run(*args, "--format", "csv")
    check(code == 0, f"csv exits {code}: {err}")
    rows = list(csv.DictReader(io.StringIO(text)))
    code, text, err = run(*args, "--format", "json")
    check(code == 0, f"json exits {code}: {err}")
    states = json.loads(text)
    # Temperatures crossed with pressures, temperature outermost.
    check([(s["temperature_K"], s["pressure_kPa"]) for s in states] ==
          [(273.16, 50.0), (273.16, 1000.0), (302.9146, 50.0), (302.9146, 1000.0)], "state order")
    check(table.count("argon at ") == 4, "four blocks in the table")
    check(len(rows) == 4 * len(states[0]["properties"]), "one CSV row per state and property")
    for row in rows:
        state = next(s for s in states if s["temperature_K"] == float(row["temperature_K"])
                     and s["pressure_kPa"] == float(row["pressure_kPa"]))
        q = state["properties"][row["property"]]
        value = float(row["value"])
        if q["value"] is None:
            check(math.isnan(value), f"{row['property']}: NaN as null")
        else:
            check(value == q["value"], f"{row['property']}: CSV and JSON values agree bit for bit")
        check(row["unit"] == q["unit"] and row["source"] == q["source"], "unit and source agree")
    # Every property has a unit; the thermodynamic ones a source and uncertainty.
    p = states[0]["properties"]
    for name in ("density", "cp", "cv", "gamma", "speed_of_sound", "viscosity",
                 "thermal_conductivity", "molar_mass"):
        check(p[name]["unit"] and p[name]["source"] and p[name]["u_rel"] > 0, name)
    # Argon at 273.16 K, 50 kPa: close to the ideal gas.
    w0 = math.sqrt(5 / 3 * 8.314462618 * 273.16 / 0.039948)
    check(abs(p["speed_of_sound"]["value"] / w0 - 1) < 1e-4, "speed of sound near the ideal-gas value")
    check("Tegeler" in p["speed_of_sound"]["source"], "source of the speed of sound")
    # Options: the molar mass from isotopes, the viscosity-ratio route.
    code, text, err = run("argon", "--temperature", "300", "--pressure", "100", "--format", "json",
                          "--isotope", "40:1", "--viscosity-ratio", "--helium-viscosity", "19.9e-6:4e-5")
    check(code == 0, f"options: {err}")
    p = json.loads(text)[0]["properties"]
    check(p["molar_mass"]["value"] == 39.9623831237e-3, "molar mass of pure argon-40")
    check("AME2020" in p["molar_mass"]["source"], "source of the molar mass")
    check("May, Moldover" in p["viscosity"]["source"], "source of the ratio viscosity")
    check(abs(p["viscosity"]["u_rel"] - math.hypot(0.00024, 0.00004)) < 2e-6, "ratio uncertainty")
    # The dilute-gas route: the virial coefficients from the pair potential.
    code, text, err = run("helium", "--temperature", "273.16", "--pressure", "100", "--format", "json",
                          "--dilute", "ab_initio")
    check(code == 0, f"--dilute: {err}")
    p = json.loads(text)[0]["properties"]
    check(abs(p["second_virial"]["value"] - 11.928088e-6) < 1e-12, "ab initio B of helium at 273.16 K")
    check("Czachorowski" in p["acoustic_virial"]["source"], "source of the ab initio beta_a")
    check("Ortiz Vega" in p["density"]["source"], "the other properties from the equation")
    # Every gas answers.
    for gas in ("helium", "neon", "argon", "krypton", "xenon", "nitrogen", "He", "N2"):
        code, _, err = run(gas, "--temperature", "300", "--pressure", "100", "--format", "json")
        check(code == 0, f"{gas}: {err}")


def errors():
    cases = [
        (["argon", "--temperature", "-1", "--pressure", "100"], "temperature_K must be positive"),
        (["argon", "--temperature", "0", "--pressure", "100"], "temperature_K must be positive"),
        (["argon", "--temperature", "nan", "--pressure", "100"], "temperature_K"),
        (["argon", "--temperature", "300", "--pressure", "0"], "pressure_kPa must be positive"),
        (["argon", "--temperature", "300", "--pressure", "abc"], "--pressure: \"abc\" is not a number"),
        (["argon", "--temperature", "300,x", "--pressure", "100"], "--temperature: \"x\" is not a number"),
        (["argon", "--temperature", "100", "--pressure", "1000"], "liquid or two-phase"),
        (["argon", "--temperature", "300", "--pressure", "50000"], "outside the gas region"),
        (["hydrogen", "--temperature", "300", "--pressure", "100"], "unknown gas \"hydrogen\""),
        (["argon", "--temperature", "300"], "--pressure"),
        (["argon", "--temperature", "300", "--pressure", "100", "--format", "xml"], "--format"),
        (["argon", "--temperature", "300", "--pressure", "100", "--isotope", "40:x"], "--isotope"),
        (["argon", "--temperature", "300", "--pressure", "100", "--isotope", "41:1"],
         "isotopes[0].mass_number"),
        (["argon", "--temperature", "300", "--pressure", "100", "--isotope", "40:0.5"], "add up to"),
        (["argon", "--temperature", "300", "--pressure", "100", "--helium-viscosity", "2e-5"],
         "needs --viscosity-ratio"),
        (["argon", "--temperature", "500", "--pressure", "100", "--viscosity-ratio"],
         "range of the viscosity ratio"),
        (["xenon", "--temperature", "300", "--pressure", "100", "--viscosity-ratio"], "argon only"),
        (["neon", "--temperature", "300", "--pressure", "100", "--dilute", "ab_initio"],
         "dilute: the ab initio route serves helium and argon only"),
        (["argon", "--temperature", "300", "--pressure", "100", "--dilute", "pair"], "--dilute"),
    ]
    for args, message in cases:
        code, out, err = run(*args)
        check(code == 2, f"{args}: exit {code}")
        check(out == "", f"{args}: nothing on standard output")
        check(message in err, f"{args}: message {err!r} lacks {message!r}")
    # One bad state in a list spoils the whole report, with nothing written.
    code, out, err = run("argon", "--temperature", "300,100", "--pressure", "1000")
    check(code == 2 and out == "" and "liquid" in err, "a bad state in a list")


def main():
    global VELK
    ap = argparse.ArgumentParser()
    ap.add_argument("--velk", required=True)
    ap.add_argument("group", choices=["formats", "errors"])
    args = ap.parse_args()
    VELK = args.velk
    {"formats": formats, "errors": errors}[args.group]()
    print(f"velk gas {args.group}: ok")


if __name__ == "__main__":
    sys.exit(main())
