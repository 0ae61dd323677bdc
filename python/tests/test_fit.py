"""velk.fit and velk.fit_files: the same sweep as arrays and through each file
format gives the same fit, the tool's document, the truth within the stated
uncertainties; bad input raises ValueError with the reader's message."""

import json
import subprocess

import numpy as np
import pytest

import velk

pytestmark = pytest.mark.extension  # the fit is the compiled extension's only

# An acoustic resonance on a sloped background (exp(+i 2 pi f t)); seeded noise.
F, A, B, C = 4401.38 + 1.60j, 3.2 * np.exp(0.4j), 0.05 - 0.02j, 1e-3 + 2e-3j


def signal(f, poles=((F, A),), b=B, c=C):
    w = b + c * (f - 0.5 * (f[0] + f[-1]))
    for p, a in poles:
        w = w + 1j * f * a / ((f - p) * (f + p))
    return w


@pytest.fixture(scope="module")
def sweep():
    rng = np.random.default_rng(24)
    f = np.linspace(4390.0, 4413.0, 201)
    w = signal(f) + 0.01 * (rng.standard_normal(201) + 1j * rng.standard_normal(201))
    return f, w


def write(path, form, f, w):
    """The sweep as a CSV table or a Touchstone file (RI, MA or DB), in Hz."""
    lines = {"csv": ["frequency_Hz,re,im"], "ri": ["! synthetic", "# Hz S RI R 50"],
             "ma": ["# HZ S MA"], "db": ["# hz db"]}[form]
    for x, v in zip(f, w):
        if form == "csv":
            lines.append(f"{x!r},{v.real!r},{v.imag!r}")
        else:
            a, b = {"ri": (v.real, v.imag), "ma": (abs(v), np.degrees(np.angle(v))),
                    "db": (20 * np.log10(abs(v)), np.degrees(np.angle(v)))}[form]
            lines.append(f"{x!r} 0 0 {float(a)!r} {float(b)!r} 0 0 0 0")
    path.write_text("\n".join(lines) + "\n")
    return path


def same(a, b, rel=0.0):
    """The same resonances: bit for bit, or within rel (r_fg, near 0 here, within rel absolute)."""
    for key in ("f_Hz", "u_f_Hz", "g_Hz", "u_g_Hz", "r_fg", "Q", "u_Q"):
        np.testing.assert_allclose(getattr(a, key), getattr(b, key), rtol=rel,
                                   atol=rel if key == "r_fg" else 0, err_msg=key)


def test_arrays_csv_and_touchstone_agree(sweep, tmp_path, tool):
    f, w = sweep
    r = velk.fit(f, w)
    assert r.converged and r.warnings == [] and r.points == 201 and r.convention == "positive"
    assert abs(r.f_Hz[0] - F.real) < 4 * r.u_f_Hz[0] and abs(r.g_Hz[0] - F.imag) < 4 * r.u_g_Hz[0]
    # CSV and Touchstone RI carry the same doubles: the same fit, bit for bit.
    csv = write(tmp_path / "a.csv", "csv", f, w)
    for path in (csv, write(tmp_path / "a.s2p", "ri", f, w)):
        same(velk.fit(path), r)
        same(velk.fit_files([str(path)])[0], r)
    # MA and DB go through polar form: the same fit up to rounding.
    for form in ("ma", "db"):
        same(velk.fit(write(tmp_path / f"{form}.s2p", form, f, w)), r, rel=1e-9)
    # The document is the tool's.
    done = subprocess.run([str(tool), "fit", str(csv), "--format", "json"], check=True,
                          capture_output=True, text=True)
    got = velk.fit(str(csv))
    assert got.to_dict() == json.loads(done.stdout) == json.loads(got.to_json())
    assert got.files == [str(csv)]


def test_the_fitted_model(sweep):
    f, w = sweep
    r = velk.fit(f, w)
    fd, wd = r.data()
    np.testing.assert_array_equal(fd, f)
    np.testing.assert_array_equal(wd, w)
    m = r.model(f)
    assert m.dtype == np.complex128 and m.shape == f.shape
    assert np.sqrt(np.mean(np.abs(m - w) ** 2) / 2) == pytest.approx(r.rms, rel=1e-9)
    assert r.model(f.reshape(3, 67)).shape == (3, 67)
    # Data in the other time convention: detected, the same resonance.
    c = velk.fit(f, np.conj(w))
    assert c.convention == "negative"
    same(c, r, rel=1e-7)
    np.testing.assert_allclose(c.model(f), np.conj(m), rtol=0, atol=1e-6 * np.abs(m).max())


def test_magnitude_triplet_and_joint(sweep, tmp_path):
    f, w = sweep
    mag = velk.fit(f, np.abs(w))
    assert mag.convention == "magnitude" and mag.converged
    assert abs(mag.f_Hz[0] - F.real) < 4 * mag.u_f_Hz[0] and abs(mag.g_Hz[0] - F.imag) < 4 * mag.u_g_Hz[0]
    # A microwave triplet split by half its half-width.
    g = 4.5e4
    poles = [(2617.885e6 + 1j * g, 2 * g * 0.01), (2617.885e6 + g / 2 + 1j * g, 2 * g * 0.008j),
             (2617.885e6 + g + 1j * g, 2 * g * (0.006 - 0.006j))]
    ft = np.linspace(2617.6e6, 2618.2e6, 401)
    rng = np.random.default_rng(3)
    wt = signal(ft, poles, 1e-3, 0) + 1e-6 * (rng.standard_normal(401) + 1j * rng.standard_normal(401))
    t = velk.fit(ft, wt, triplet=True)
    assert t.f_Hz.shape == (3,) and t.converged
    for (p, _), fk, uk in zip(poles, t.f_Hz, t.u_f_Hz):
        assert abs(fk - p.real) < 5 * uk
    # Two sweeps of one resonance: arrays and files jointly give the same fit.
    w2 = signal(f) + 0.01 * (rng.standard_normal(201) + 1j * rng.standard_normal(201))
    joint = velk.fit([f, f], [w, w2])
    paths = [write(tmp_path / "1.csv", "csv", f, w), write(tmp_path / "2.csv", "csv", f, w2)]
    same(velk.fit(paths), joint)
    same(velk.fit_files(paths, joint=True)[0], joint)
    assert joint.points == 402 and joint.u_f_Hz[0] < velk.fit(f, w).u_f_Hz[0]
    assert len(velk.fit_files(paths)) == 2


def test_the_built_in_example(tmp_path):
    path = tmp_path / "sweep.csv"
    path.write_text(velk.example("fit"))
    r = velk.fit(path)
    assert abs(r.f_Hz[0] - 5646.2832) < 3 * r.u_f_Hz[0] and abs(r.g_Hz[0] - 1.2346) < 3 * r.u_g_Hz[0]


def test_bad_input(sweep, tmp_path):
    f, w = sweep
    bad = tmp_path / "bad.csv"
    bad.write_text("f,re,im\n1,0,0\n3,0,0\n2,0,0\n")
    with pytest.raises(ValueError, match=f"^{bad}:4: the frequency is below the previous one"):
        velk.fit(bad)
    with pytest.raises(ValueError, match="cannot open: No such file"):
        velk.fit_files([tmp_path / "none.csv"])
    binary = tmp_path / "bin.s2p"
    binary.write_bytes(b"# HZ S RI\n\x00\x01")
    with pytest.raises(ValueError, match="not a text file"):
        velk.fit(binary)
    g = f.copy()
    g[[3, 4]] = g[[4, 3]]
    with pytest.raises(ValueError, match="sweep 1, point 5: the frequencies must be strictly ascending"):
        velk.fit(g, w)
    v = w.copy()
    v[7] = np.nan
    with pytest.raises(ValueError, match="point 8: the data must be finite"):
        velk.fit(f, v)
    with pytest.raises(ValueError, match="too few points"):
        velk.fit(f[:3], w[:3])
    with pytest.raises(ValueError, match="one length"):
        velk.fit(f, w[:-1])
    with pytest.raises(ValueError, match="convention"):
        velk.fit(f, w, convention="forward")
    with pytest.raises(ValueError, match="point 1: a magnitude is negative"):
        velk.fit(f, -np.abs(w))
    with pytest.raises(ValueError, match="must be real"):
        velk.fit(f, w, magnitude=True)
    with pytest.raises(ValueError, match="no w, sigma"):
        velk.fit(bad, w)
