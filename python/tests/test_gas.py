"""velk.gas: the properties of velk::gas over NumPy arrays of T and p, with
the bits of the tool's ``velk gas``; the gas model in budget inputs."""

import json
import subprocess

import numpy as np
import pytest

import velk


def test_broadcasts_and_matches_scalar_calls():
    T = np.array([[273.16], [302.9146], [400.0]])  # (3, 1)
    p = np.array([50.0, 500.0, 1000.0])            # (3,)
    g = velk.gas("Ar", T, p)
    assert g.name == "argon"
    assert g.density.shape == (3, 3) and g.u_rel["thermal_conductivity"].shape == (3, 3)
    assert g.temperature.shape == (3, 3) and g.pressure[0, 2] == 1000.0
    for i in range(3):
        for j in range(3):
            one = velk.gas("argon", T[i, 0], p[j])
            assert one.speed_of_sound.shape == ()
            for field in ("density", "cp", "speed_of_sound", "viscosity", "thermal_conductivity"):
                assert getattr(one, field) == getattr(g, field)[i, j]
    assert g.units["thermal_conductivity"] == "W/(m K)" and g.units["pressure"] == "kPa"
    assert "Lemmon and Jacobsen" in g.sources["thermal_conductivity"]


def test_same_bits_as_the_tool(tool):
    out = subprocess.run([str(tool), "gas", "helium", "--temperature", "273.16,302.9146",
                          "--pressure", "100", "--format", "json"],
                         capture_output=True, text=True, check=True).stdout
    states = json.loads(out)
    g = velk.gas("helium", [273.16, 302.9146], 100.0)
    for k, state in enumerate(states):
        for name, q in state["properties"].items():
            if q["value"] is None:
                assert np.isnan(getattr(g, name)[k])
            else:
                assert getattr(g, name)[k] == q["value"], name
                assert g.units[name] == q["unit"]


def test_zero_density_limit_of_a_monatomic_gas():
    # cp -> 5 R_eos / (2 M) and gamma0 = 5/3 as p -> 0: cp at 1 and 10 kPa,
    # extrapolated linearly to zero pressure, against the ideal monatomic gas
    # with the gas constant each equation was fitted with (Tegeler et al.
    # 1999: 8.31451; Ortiz Vega et al.: 8.3144598 J/(mol K)).
    for name, r_eos in (("helium", 8.3144598), ("argon", 8.31451)):
        g = velk.gas(name, 300.0, np.array([1.0, 10.0]))
        ideal = 2.5 * r_eos / g.molar_mass[0]
        d = g.cp / ideal - 1.0
        assert abs((10.0 * d[0] - d[1]) / 9.0) < 1e-8, name
        assert g.gamma0[0] == pytest.approx(5.0 / 3.0, rel=1e-15)


def test_dilute_route_changes_only_the_virial_coefficients():
    # ab_initio: B and beta_a from the pair potential, named in their source;
    # every other property the same bits as the equation's.  The values are
    # those the library gives for the route (velk gas --dilute).
    T, p = np.array([273.16, 302.9146, 500.0]), np.array([100.0, 1000.0, 5000.0])
    virials = {"second_virial", "acoustic_virial"}
    for name, potential in (("helium", "Czachorowski"), ("argon", "Lang")):
        eq = velk.gas(name, T, p)
        ab = velk.gas(name, T, p, dilute="ab_initio")
        assert velk.gas(name, T, p, dilute="equation").sources == eq.sources
        for field in eq.sources:
            if field in virials:
                assert np.all(getattr(ab, field) != getattr(eq, field)), (name, field)
                assert ab.sources[field].startswith("ab initio") and potential in ab.sources[field]
                assert "ab initio" not in eq.sources[field]
            else:
                np.testing.assert_array_equal(getattr(ab, field), getattr(eq, field), err_msg=field)
                np.testing.assert_array_equal(ab.u_rel[field], eq.u_rel[field], err_msg=field)
                assert ab.sources[field] == eq.sources[field], field
        # B and beta_a depend on T only: one value along an isotherm.
        along = velk.gas(name, 273.16, [50.0, 500.0], dilute="ab_initio")
        assert along.second_virial[0] == along.second_virial[1] == ab.second_virial[0]


def test_dilute_route_same_bits_as_the_tool(tool):
    out = subprocess.run([str(tool), "gas", "argon", "--temperature", "273.16,302.9146",
                          "--pressure", "100", "--format", "json", "--dilute", "ab_initio"],
                         capture_output=True, text=True, check=True).stdout
    g = velk.gas("argon", [273.16, 302.9146], 100.0, dilute="ab_initio")
    for k, state in enumerate(json.loads(out)):
        for name in ("second_virial", "acoustic_virial"):
            assert getattr(g, name)[k] == state["properties"][name]["value"], name
            assert g.sources[name] == state["properties"][name]["source"]


@pytest.mark.parametrize("args, message", [
    (("unobtainium", 300.0, 100.0), "unknown gas"),
    (("argon", [300.0, -1.0], 100.0), "state 1: temperature_K must be positive"),
    (("argon", 100.0, [10.0, 1000.0]), "state 1: pressure_kPa"),  # liquid argon
    (("argon", 300.0, np.nan), "state 0: pressure_kPa must be positive and finite"),
    (("argon", 300.0, 100.0, "Ab_Initio"), 'dilute must be "equation" or "ab_initio", not "Ab_Initio"'),
    (("argon", 300.0, 100.0, None), 'dilute must be .*, not "None"'),
    (("xenon", 300.0, 100.0, "ab_initio"), "state 0: dilute: the ab initio route serves helium and argon"),
])
def test_bad_states_raise_value_error_naming_them(args, message):
    with pytest.raises(ValueError, match=message):
        velk.gas(*args)


def test_budget_with_reference_properties():
    b = velk.budget(velk.example("budget-reference")).to_dict()
    props = b["gas_properties"]["properties"]
    assert props["thermal_conductivity_W_m_K"]["from"] == "model"
    g = velk.gas("argon", 273.16, 100.0)
    assert props["density_kg_m3"]["value"] == g.density
    assert props["thermal_conductivity_W_m_K"]["u_rel"] == g.u_rel["thermal_conductivity"]
    dominant = {m["sum"]["shift_uncertainty"]["dominant"] for m in b["radial_modes"]}
    assert dominant == {"gas.reference.thermal_conductivity"}
