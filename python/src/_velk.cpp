// The compiled core of the Python package velk: the library's C++ interface
// (velk.hpp) over flat NumPy arrays, and the budget and the reduction of the
// analysis layer: the input document's JSON text in (read by the one reader
// of every door), the report's document out as dicts and lists.
//
// The Python layer (velk/_routines.py) checks the types, broadcasts the
// arguments and hands every kernel here C-contiguous 1-D arrays of one length
// and the exact dtypes below (float64, int32, complex128, complex64); a kernel
// that gets anything else raises TypeError (no silent casts) and arrays of
// different lengths raise ValueError.  Resonance fits of measured sweeps
// take the sweeps as such arrays and return an object that holds the fit and
// its data (velk/_fit.py wraps it).  The loops run with the GIL released
// and call the same functions as the C exports, so every element has the
// bits of the export.  Where the library has a batch routine (Bessel
// functions of one order over many arguments, a duct over many frequencies or
// modes) the kernel uses it.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <pybind11/complex.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <nlohmann/json.hpp>

#include "document.hpp"
#include "job_fp_state.hpp"
#include "fit/report.hpp"
#include "fit/resonance.hpp"
#include "fit/sweep_io.hpp"
#include "report.hpp"
#include "velk/gas.hpp"
#include "velk/velk.h"
#include "velk/velk.hpp"

namespace py = pybind11;

namespace {

template <class T>
using Arr = py::array_t<T, py::array::c_style>;
using D = Arr<double>;
using I = Arr<std::int32_t>;
using Z = Arr<std::complex<double>>;
using Zf = Arr<std::complex<float>>;

template <class... A>
py::ssize_t common_size(const Arr<A> &...in) {
    const py::ssize_t sizes[] = {in.size()...};
    for (const py::array *a : {static_cast<const py::array *>(&in)...})
        if (a->ndim() != 1) throw py::value_error("kernel arguments must be 1-D");
    for (py::ssize_t s : sizes)
        if (s != sizes[0]) throw py::value_error("kernel arguments differ in length");
    return sizes[0];
}

// out[k] = f(in[k]...) for every k, without the GIL.
template <class R, class F, class... A>
Arr<R> map(F f, const Arr<A> &...in) {
    const py::ssize_t n = common_size(in...);
    Arr<R> out(n);
    R *o = out.mutable_data();
    const std::tuple<const A *...> p{in.data()...};
    {
        py::gil_scoped_release nogil;
        [&]<std::size_t... K>(std::index_sequence<K...>) {
            for (py::ssize_t i = 0; i < n; ++i) o[i] = f(std::get<K>(p)[i]...);
        }(std::index_sequence_for<A...>{});
    }
    return out;
}

// The same for a function with two results (a struct {x, y}).
template <class F, class... A>
py::tuple map2(F f, const Arr<A> &...in) {
    const py::ssize_t n = common_size(in...);
    D x(n), y(n);
    double *ox = x.mutable_data(), *oy = y.mutable_data();
    const std::tuple<const A *...> p{in.data()...};
    {
        py::gil_scoped_release nogil;
        [&]<std::size_t... K>(std::index_sequence<K...>) {
            for (py::ssize_t i = 0; i < n; ++i) {
                const auto r = f(std::get<K>(p)[i]...);
                ox[i] = std::get<0>(r);
                oy[i] = std::get<1>(r);
            }
        }(std::index_sequence_for<A...>{});
    }
    return py::make_tuple(x, y);
}

std::pair<double, double> pair(velk::Perturbation p) { return {p.df, p.g}; }
std::pair<double, double> pair(velk::Deformation d) { return {d.eps1, d.eps2}; }

// ---- Bessel functions ------------------------------------------------------

Z besselj_one_order(std::int32_t n, const Z &z) {
    Z out(z.size());
    std::span<const velk::complex> in(z.data(), static_cast<std::size_t>(z.size()));
    std::span<velk::complex> o(out.mutable_data(), in.size());
    py::gil_scoped_release nogil;
    velk::besselj(n, in, o);
    return out;
}

// ---- Ducts -------------------------------------------------------------------

struct Chain {
    std::span<const double> r, l;
};

Chain chain(const D &rduct, const D &lduct) {
    if (rduct.ndim() != 1 || lduct.ndim() != 1 || rduct.size() != lduct.size())
        throw py::value_error("rduct and lduct must be 1-D arrays of one length");
    return {{rduct.data(), static_cast<std::size_t>(rduct.size())},
            {lduct.data(), static_cast<std::size_t>(lduct.size())}};
}

py::tuple split(const std::vector<velk::Perturbation> &v) {
    D x(static_cast<py::ssize_t>(v.size())), y(static_cast<py::ssize_t>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) {
        x.mutable_data()[i] = v[i].df;
        y.mutable_data()[i] = v[i].g;
    }
    return py::make_tuple(x, y);
}

py::tuple ducts(const D &rduct, const D &lduct, const D &rho, const D &cp, const D &c,
                const D &gamma, const D &kappa, const D &eta, const D &a, const D &f,
                const I &n) {
    const Chain ch = chain(rduct, lduct);
    return map2(
        [ch](double rho, double cp, double c, double gamma, double kappa, double eta, double a,
             double f, std::int32_t n) {
            return pair(velk::duct_perturbation(ch.r, ch.l, {rho, cp, c, gamma, kappa, eta}, a, f, n));
        },
        rho, cp, c, gamma, kappa, eta, a, f, n);
}

// One gas and radius, many frequencies or many modes: the batch routines.
py::tuple ducts_over_f(const D &rduct, const D &lduct, double rho, double cp, double c,
                       double gamma, double kappa, double eta, double a, const D &f,
                       std::int32_t n) {
    const Chain ch = chain(rduct, lduct);
    std::vector<velk::Perturbation> out(static_cast<std::size_t>(f.size()));
    {
        py::gil_scoped_release nogil;
        velk::duct_perturbation(ch.r, ch.l, {rho, cp, c, gamma, kappa, eta}, a,
                                std::span<const double>(f.data(), out.size()), n, out);
    }
    return split(out);
}

py::tuple ducts_over_n(const D &rduct, const D &lduct, double rho, double cp, double c,
                       double gamma, double kappa, double eta, double a, double f, const I &n) {
    const Chain ch = chain(rduct, lduct);
    std::vector<velk::Perturbation> out(static_cast<std::size_t>(n.size()));
    {
        py::gil_scoped_release nogil;
        velk::duct_perturbation(ch.r, ch.l, {rho, cp, c, gamma, kappa, eta}, a, f,
                                std::span<const std::int32_t>(n.data(), out.size()), out);
    }
    return split(out);
}

// ---- Budget and reduction ------------------------------------------------------

// A report's JSON document as Python objects (dicts keep the document's
// order).  A number that is not finite becomes None, as in the document's
// text.
py::object to_python(const nlohmann::ordered_json &j) {
    using V = nlohmann::ordered_json::value_t;
    switch (j.type()) {
        case V::null: return py::none();
        case V::boolean: return py::bool_(j.get<bool>());
        case V::number_integer: return py::int_(j.get<std::int64_t>());
        case V::number_unsigned: return py::int_(j.get<std::uint64_t>());
        case V::number_float: {
            const double x = j.get<double>();
            return std::isfinite(x) ? py::object(py::float_(x)) : py::object(py::none());
        }
        case V::string: return py::str(j.get_ref<const std::string &>());
        case V::array: {
            py::list out;
            for (const auto &v : j) out.append(to_python(v));
            return std::move(out);
        }
        case V::object: {
            py::dict out;
            for (const auto &[key, v] : j.items()) out[py::str(key)] = to_python(v);
            return std::move(out);
        }
        default: throw std::logic_error("a JSON value of no known type");
    }
}

py::object budget(const std::string &text) {
    using namespace velk::analysis;
    nlohmann::ordered_json doc;
    {
        py::gil_scoped_release nogil;
        const JobFpState fp;
        doc = json_document(compute(read_input(parse_document(text))));
    }
    return to_python(doc);
}

py::object reduce(const std::string &text, std::size_t trials, std::uint64_t seed) {
    using namespace velk::analysis;
    nlohmann::ordered_json doc;
    {
        py::gil_scoped_release nogil;
        const JobFpState fp;
        const ReduceInput in = read_reduce_input(parse_document(text));
        const Reduction r = velk::analysis::reduce(in);
        const std::vector<Uncertain> u = propagate(in, r);
        std::optional<MonteCarlo> mc;
        if (trials > 0) mc = monte_carlo(in, r, trials, seed);
        doc = json_document(ReduceReport{in, r, u, mc});
    }
    return to_python(doc);
}

// ---- Resonance fits ----------------------------------------------------------------

namespace fit = velk::analysis::fit;
using velk::analysis::FitReport;

// A sweep from the arrays f (Hz), w and sigma (empty: equal weights).
fit::Sweep sweep_of(const D &f, const Z &w, const D &sigma, bool magnitude_only) {
    if (f.ndim() != 1 || w.ndim() != 1 || sigma.ndim() != 1)
        throw py::value_error("a sweep's arrays must be 1-D");
    fit::Sweep s;
    s.f.assign(f.data(), f.data() + f.size());
    s.w.assign(w.data(), w.data() + w.size());
    s.sigma.assign(sigma.data(), sigma.data() + sigma.size());
    s.magnitude_only = magnitude_only;
    return s;
}

// (f, w, sigma, magnitude_only) as the arrays that sweep_of takes.
py::tuple arrays_of(const fit::Sweep &s) {
    D f(static_cast<py::ssize_t>(s.f.size())), sigma(static_cast<py::ssize_t>(s.sigma.size()));
    Z w(static_cast<py::ssize_t>(s.w.size()));
    std::copy(s.f.begin(), s.f.end(), f.mutable_data());
    std::copy(s.w.begin(), s.w.end(), w.mutable_data());
    std::copy(s.sigma.begin(), s.sigma.end(), sigma.mutable_data());
    return py::make_tuple(f, w, sigma, s.magnitude_only);
}

// sweeps: a list of (f, w, sigma, magnitude_only); files: their names.
FitReport fit_sweeps(const py::list &sweeps, const std::vector<std::string> &files, int resonances,
                     bool quadratic, const std::string &convention) {
    fit::Options opt;
    opt.resonances = resonances;
    opt.quadratic = quadratic;
    if (convention == "detect") opt.convention = fit::Convention::detect;
    else if (convention == "positive") opt.convention = fit::Convention::positive;
    else if (convention == "negative") opt.convention = fit::Convention::negative;
    else throw py::value_error("convention must be 'detect', 'positive' or 'negative', not '" + convention + "'");
    FitReport r{files, {}, {}};
    for (const py::handle &h : sweeps) {
        const auto t = h.cast<py::tuple>();
        r.sweeps.push_back(sweep_of(t[0].cast<D>(), t[1].cast<Z>(), t[2].cast<D>(), t[3].cast<bool>()));
    }
    py::gil_scoped_release nogil;
    r.result = fit::fit(r.sweeps, opt);
    return r;
}

// Every property of the gas NAME at each (t[k], p[k]) (K, kPa; 1-D arrays of
// one length), B and beta_a by the route DILUTE (velk::gas::dilute_names): a
// dict property -> (values, relative uncertainties, unit, source), the
// source of the first state (the sources do not depend on the state).  A bad
// state raises ValueError naming its index, a bad route one naming dilute.
py::dict gas(const std::string &name, const D &t, const D &p, const std::string &dilute) {
    using velk::gas::Properties;
    using velk::gas::Quantity;
    const auto &fields = velk::gas::property_fields;
    constexpr std::size_t nf = std::size(velk::gas::property_fields);
    const py::ssize_t n = common_size(t, p);
    std::vector<D> values, u_rel;
    for (std::size_t f = 0; f < nf; ++f) values.emplace_back(n), u_rel.emplace_back(n);
    std::vector<double *> v, u;
    for (std::size_t f = 0; f < nf; ++f) v.push_back(values[f].mutable_data()), u.push_back(u_rel[f].mutable_data());
    const double *tk = t.data(), *pk = p.data();
    std::string canonical;
    std::vector<std::pair<std::string, std::string>> units(nf);  // unit, source
    {
        py::gil_scoped_release nogil;
        canonical = std::string(velk::gas::canonical_name(name));
        velk::gas::Options options;
        options.dilute = velk::gas::dilute_route(dilute);
        for (py::ssize_t k = 0; k < n; ++k) {
            Properties props;
            try {
                props = velk::gas::properties(canonical, tk[k], pk[k], options);
            } catch (const velk::gas::Error &e) {
                throw std::invalid_argument("state " + std::to_string(k) + ": " + e.what());
            }
            for (std::size_t f = 0; f < nf; ++f) {
                const Quantity &q = props.*(fields[f].member);
                v[f][k] = q.value;
                u[f][k] = q.u_rel;
                if (k == 0) units[f] = {std::string(q.unit), std::string(q.source)};
            }
        }
    }
    py::dict out;
    out["gas"] = canonical;
    for (std::size_t f = 0; f < nf; ++f)
        out[py::str(std::string(fields[f].name))] = py::make_tuple(values[f], u_rel[f], units[f].first, units[f].second);
    return out;
}

}  // namespace

PYBIND11_MODULE(_velk, m) {
    m.doc() = "velk's compiled kernels; use the package velk.";
    m.attr("version") = VELK_VERSION_STRING;
    py::register_exception<velk::analysis::InputError>(m, "InputError", PyExc_ValueError);

    // The routines of scalar arguments: bindings generated from the export
    // table by scripts/exportgen.py.
#include "routine_bindings.inc"

    // The others: by-value single-precision arguments, an array result,
    // the batch routines and the duct chain.
    m.def("cpowi", [](const Zf &z, const I &n) {
        return map<std::complex<float>>(velk::cpowi, z, n);
    });
    m.def("besselj_one_order", besselj_one_order);
    m.def("boundary_layer_function", [](const Z &z) {
        Z out(z.size());
        std::span<const velk::complex> in(z.data(), static_cast<std::size_t>(z.size()));
        std::span<velk::complex> o(out.mutable_data(), in.size());
        py::gil_scoped_release nogil;
        velk::boundary_layer_function(in, o);
        return out;
    });
    m.def("sort_frequencies", [](const D &fa, const D &fb, const D &fc) {
        const py::ssize_t n = common_size(fa, fb, fc);
        Arr<double> f({n, py::ssize_t{3}});
        I count(n);
        const double *a = fa.data(), *b = fb.data(), *c = fc.data();
        double *of = f.mutable_data();
        std::int32_t *oc = count.mutable_data();
        {
            py::gil_scoped_release nogil;
            for (py::ssize_t i = 0; i < n; ++i) {
                const auto s = velk::sort_frequencies(a[i], b[i], c[i]);
                for (int k = 0; k < 3; ++k) of[3 * i + k] = s.f[k];
                oc[i] = s.count;
            }
        }
        return py::make_tuple(f, count);
    });

    // Ducts
    m.def("duct_perturbation", ducts);
    m.def("duct_perturbation_over_f", ducts_over_f);
    m.def("duct_perturbation_over_n", ducts_over_n);

    // Budget and reduction: the input document's JSON text in, the report's
    // document out as Python objects.
    m.def("budget", budget);
    m.def("reduce", reduce, py::arg("text"), py::arg("trials") = 0, py::arg("seed") = 1);
    m.def("example", [](const std::string &which) {
        try {
            return velk::analysis::example_text(which);
        } catch (const velk::analysis::InputError &e) {
            throw py::value_error(e.what());
        }
    });

    // Gas properties (velk::gas) over arrays of states.
    m.def("gas", gas, py::arg("name"), py::arg("t"), py::arg("p"), py::arg("dilute") = "equation");
    m.def("gas_fields", [] {
        py::list fields;
        for (const velk::gas::PropertyField &f : velk::gas::property_fields)
            fields.append(py::make_tuple(std::string(f.name), std::string(f.unit), std::string(f.meaning)));
        return fields;
    });
    m.def("gas_names", [] {
        py::list names;
        for (const std::string_view n : velk::gas::gas_names()) names.append(py::str(std::string(n)));
        return names;
    });

    // Resonance fits: the sweep reader (the tool's, with its messages) and
    // the fit, whose object gives the report's entry, the plot document, the
    // fitted model and the sweeps it fitted.
    m.def("read_sweep_file", [](const std::string &path) {
        fit::Sweep s;
        {
            py::gil_scoped_release nogil;
            s = fit::read_sweep_file(path);
        }
        return arrays_of(s);
    });
    m.def("read_sweep", [](const py::bytes &text, const std::string &name) {
        return arrays_of(fit::read_sweep(std::string(text), name));
    });
    py::class_<FitReport>(m, "Fit")
        .def("document", [](const FitReport &r) { return to_python(velk::analysis::json_document(r)); })
        .def("plot_document", [](const FitReport &r) {
            return to_python(velk::analysis::plot_document({r})["fits"][0]);
        })
        .def("model", [](const FitReport &r, std::size_t s, const D &f) {
            if (s >= r.result.sweeps.size()) throw py::index_error("no such sweep");
            return map<std::complex<double>>([&r, s](double x) { return fit::model(r.result, s, x); }, f);
        })
        .def("sweep", [](const FitReport &r, std::size_t s) {
            if (s >= r.sweeps.size()) throw py::index_error("no such sweep");
            return arrays_of(r.sweeps[s]);
        })
        .def_property_readonly("count", [](const FitReport &r) { return r.sweeps.size(); });
    m.def("fit", fit_sweeps, py::arg("sweeps"), py::arg("files"), py::arg("resonances") = 1,
          py::arg("quadratic") = false, py::arg("convention") = "detect");
}
