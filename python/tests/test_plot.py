"""Each plot written to a file: a valid image of the expected size."""

import json
import re
import struct
import subprocess
import sys

import numpy as np
import pytest

import velk

pytest.importorskip("matplotlib")
import velk.plot  # noqa: E402


def png_size(path):
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
    return struct.unpack(">II", data[16:24])


@pytest.fixture(scope="module")
def results(tmp_path_factory):
    d = tmp_path_factory.mktemp("results")
    out = {}
    for kind, result in (("budget", velk.budget(velk.example("budget"))),
                         ("reduce", velk.reduce(velk.example("reduce")))):
        path = d / f"{kind}.json"
        path.write_text(result.to_json())
        out[kind] = path
    sweep = d / "sweep.csv"
    sweep.write_text(velk.example("fit"))
    out["sweep"] = sweep
    if velk.backend == "extension":  # the fit needs the extension
        out["fit"] = d / "fit.json"
        out["fit"].write_text(json.dumps({"fits": [velk.fit(sweep).plot_document()]}))
    return out


@pytest.mark.parametrize("kind", velk.plot.KINDS)
def test_png_of_each_kind(kind, results, tmp_path):
    if kind not in results and kind == "fit":
        pytest.skip("the fit needs the compiled extension")
    source = results[kind if kind in ("budget", "fit") else "reduce"]
    path = tmp_path / f"{kind}.png"
    velk.plot.save(kind, source, path, dpi=80)
    w, h = velk.plot.SIZES.get(kind, velk.plot.DEFAULT_SIZE)
    assert png_size(path) == (round(w * 80), round(h * 80))


def test_command_line_svg_and_pdf(results, tmp_path):
    for suffix in ("svg", "pdf"):
        out = tmp_path / f"reduce.{suffix}"
        subprocess.run([sys.executable, "-m", "velk", "plot", "reduce", str(results["reduce"]),
                        "-o", str(out)], check=True)
        data = out.read_bytes()
        if suffix == "svg":
            root = re.search(rb'<svg[^>]* width="([0-9.]+)pt" height="([0-9.]+)pt"', data)
            assert root and (float(root[1]), float(root[2])) == (12 * 72, 8 * 72)
        else:
            assert data.startswith(b"%PDF-") and b"/MediaBox [ 0 0 864 576 ]" in data
    # Standard input, and the labels carry units.
    out = tmp_path / "budget.svg"
    subprocess.run([sys.executable, "-m", "velk", "plot", "budget", "-", "-o", str(out)],
                   input=results["budget"].read_bytes(), check=True)
    assert "(ppm)" in out.read_text()


@pytest.mark.parametrize("args,message", [
    (["plot", "budget", "REDUCE", "-o", "x.png"], "needs a budget result"),
    (["plot", "reduce", "BUDGET", "-o", "x.gif"], ".png, .svg or .pdf"),
    (["plot", "budget", "MISSING", "-o", "x.png"], "No such file"),
])
def test_command_line_errors(args, message, results, tmp_path):
    args = [str(results["reduce"]) if a == "REDUCE" else str(results["budget"]) if a == "BUDGET"
            else str(tmp_path / "missing.json") if a == "MISSING" else a for a in args]
    args[-1] = str(tmp_path / args[-1])
    done = subprocess.run([sys.executable, "-m", "velk", *args], capture_output=True, text=True)
    assert done.returncode == 2 and message in done.stderr
    assert not (tmp_path / "x.png").exists()


@pytest.mark.extension
def test_fit_plots(results, tool, tmp_path):
    # The file of velk fit --plot, drawn from the command line.
    plot_json, out = tmp_path / "p.json", tmp_path / "fit.svg"
    subprocess.run([str(tool), "fit", str(results["sweep"]), "--plot", str(plot_json)], check=True,
                   capture_output=True)
    subprocess.run([sys.executable, "-m", "velk", "plot", "fit", str(plot_json), "-o", str(out)], check=True)
    assert "(Hz)" in out.read_text() and "(data units)" in out.read_text()
    # The tool's plot document is the package's, up to the file name.
    tool_fit = json.loads(plot_json.read_text())["fits"][0]
    ours = velk.fit(results["sweep"]).plot_document()
    assert tool_fit == ours
    # A result with other data of its sweep; magnitude-only data; a joint fit.
    r = velk.fit(results["sweep"])
    f, w = r.data()
    fig = velk.plot.fit(r, f[::2], w[::2])
    assert len(fig.axes) == 3
    velk.plot.fit(velk.fit(f, np.abs(w))).savefig(tmp_path / "mag.png")
    velk.plot.fit(velk.fit([f, f], [w, w])).savefig(tmp_path / "joint.png")
    with pytest.raises(ValueError, match="both"):
        velk.plot.fit(r, f)
    with pytest.raises(ValueError, match="needs a fit result"):
        velk.plot.fit(results["budget"])
