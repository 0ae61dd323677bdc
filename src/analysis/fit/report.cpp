// The three reports of velk fit (fit_report.hpp).
#include "fit/report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "numbers.hpp"

namespace velk::analysis {

using fit::Convention;
using fit::Resonance;
using fit::Result;

namespace {

std::string joined(const std::vector<std::string> &items, const std::string &sep) {
    std::string out;
    for (const std::string &s : items) out += (out.empty() ? "" : sep) + s;
    return out;
}

std::string convention_name(Convention c) {
    return c == Convention::negative ? "exp(-i 2 pi f t)" : "exp(+i 2 pi f t)";
}

// The CSV and JSON name of the data's convention.
std::string convention_key(const Result &r) {
    if (r.magnitude_only) return "magnitude";
    return r.convention == Convention::negative ? "negative" : "positive";
}

// Decimals that show an uncertainty u with two significant digits.
int decimals_for(double u) {
    if (!(u > 0) || !std::isfinite(u)) return 6;
    return std::clamp(1 - static_cast<int>(std::floor(std::log10(u))), 0, 12);
}

std::string g(double x, int digits = 4) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, x);
    return buf;
}

std::string pad(const std::string &s, std::size_t w) {
    return s.size() >= w ? s + " " : std::string(w - s.size(), ' ') + s;
}

}  // namespace

std::string table_report(const std::vector<FitReport> &fits) {
    std::ostringstream out;
    out << "velk fit\n";
    for (const FitReport &fr : fits) {
        const Result &r = fr.result;
        out << "\nsweep " << joined(fr.files, ", ") << ": " << r.points << " points, "
            << r.iterations << " iterations, " << (r.converged ? "converged" : "NOT CONVERGED")
            << (r.failed_checks.empty() ? "" : ", POOR FIT")
            << (r.magnitude_only ? ", magnitude only" : ", data convention " + convention_name(r.convention))
            << "\n";
        out << pad("mode", 6) << pad("f / Hz", 22) << pad("u(f) / Hz", 12) << pad("g / Hz", 18)
            << pad("u(g) / Hz", 12) << pad("r(f,g)", 8) << pad("Q", 14) << pad("u(Q)", 10) << "\n";
        for (std::size_t k = 0; k < r.modes.size(); ++k) {
            const Resonance &m = r.modes[k];
            out << pad(std::to_string(k + 1), 6) << pad(fixed(m.f, decimals_for(m.u_f)), 22)
                << pad(fixed(m.u_f, decimals_for(m.u_f)), 12) << pad(fixed(m.g, decimals_for(m.u_g)), 18)
                << pad(fixed(m.u_g, decimals_for(m.u_g)), 12) << pad(fixed(m.r_fg, 3), 8)
                << pad(fixed(m.q, decimals_for(m.u_q)), 14) << pad(fixed(m.u_q, decimals_for(m.u_q)), 10) << "\n";
        }
        out << "residual rms " << g(r.rms) << " (units of the data; of sigma when weighted), "
            << r.residuals << " residuals, " << r.parameters << " parameters\n";
        for (const std::string &w : r.warnings) out << "warning: " << w << "\n";
        for (const std::string &c : r.failed_checks) out << "POOR FIT: " << c << "\n";
    }
    return out.str();
}

std::string csv_report(const std::vector<FitReport> &fits) {
    std::ostringstream out;
    out << "files,mode,f_Hz,u_f_Hz,g_Hz,u_g_Hz,r_fg,Q,u_Q,rms,points,iterations,converged,"
           "convention,warnings,poor_fit,failed_checks\n";
    const auto quoted = [](const std::string &s) {
        std::string q = "\"";
        for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
        return q + "\"";
    };
    for (const FitReport &fr : fits) {
        const Result &r = fr.result;
        for (std::size_t k = 0; k < r.modes.size(); ++k) {
            const Resonance &m = r.modes[k];
            out << quoted(joined(fr.files, ";")) << ',' << k + 1 << ',' << round_trip(m.f) << ','
                << round_trip(m.u_f) << ',' << round_trip(m.g) << ',' << round_trip(m.u_g) << ','
                << round_trip(m.r_fg) << ',' << round_trip(m.q) << ',' << round_trip(m.u_q) << ','
                << round_trip(r.rms) << ',' << r.points << ',' << r.iterations << ','
                << (r.converged ? "true" : "false") << ','
                << convention_key(r) << ','
                << quoted(joined(r.warnings, "; ")) << ','
                << (r.failed_checks.empty() ? "false" : "true") << ','
                << quoted(joined(r.failed_checks, "; ")) << "\n";
        }
    }
    return out.str();
}

nlohmann::ordered_json json_document(const FitReport &fr) {
    const Result &r = fr.result;
    nlohmann::ordered_json f;
    f["files"] = fr.files;
    f["points"] = r.points;
    f["residuals"] = r.residuals;
    f["parameters"] = r.parameters;
    f["iterations"] = r.iterations;
    f["converged"] = r.converged;
    f["convention"] = convention_key(r);
    f["rms"] = r.rms;
    f["modes"] = nlohmann::ordered_json::array();
    for (const Resonance &m : r.modes)
        f["modes"].push_back({{"f_Hz", m.f}, {"u_f_Hz", m.u_f}, {"g_Hz", m.g}, {"u_g_Hz", m.u_g},
                              {"r_fg", m.r_fg}, {"Q", m.q}, {"u_Q", m.u_q}});
    f["warnings"] = r.warnings;
    f["poor_fit"] = !r.failed_checks.empty();
    f["failed_checks"] = r.failed_checks;
    return f;
}

std::string json_report(const std::vector<FitReport> &fits) {
    nlohmann::ordered_json doc;
    doc["fits"] = nlohmann::ordered_json::array();
    for (const FitReport &fr : fits) doc["fits"].push_back(json_document(fr));
    return doc.dump(2) + "\n";
}

nlohmann::ordered_json plot_document(const std::vector<FitReport> &fits) {
    nlohmann::ordered_json doc;
    doc["fits"] = nlohmann::ordered_json::array();
    for (const FitReport &fr : fits) {
        if (fr.sweeps.size() != fr.result.sweeps.size())
            throw std::logic_error("plot_document: a fit without its sweeps");
        nlohmann::ordered_json f = json_document(fr);
        f["sweeps"] = nlohmann::ordered_json::array();
        for (std::size_t s = 0; s < fr.sweeps.size(); ++s) {
            const fit::Sweep &w = fr.sweeps[s];
            std::vector<double> re, im, model_re, model_im, curve_f, curve_re, curve_im;
            for (std::size_t i = 0; i < w.f.size(); ++i) {
                const fit::cdouble m = fit::model(fr.result, s, w.f[i]);
                re.push_back(w.w[i].real());
                im.push_back(w.w[i].imag());
                model_re.push_back(m.real());
                model_im.push_back(m.imag());
            }
            const double lo = w.f.front(), hi = w.f.back();
            for (std::size_t i = 0; i < plot_curve_points; ++i) {
                const double x = i + 1 == plot_curve_points
                                     ? hi
                                     : lo + (hi - lo) * (static_cast<double>(i) / (plot_curve_points - 1));
                const fit::cdouble m = fit::model(fr.result, s, x);
                curve_f.push_back(x);
                curve_re.push_back(m.real());
                curve_im.push_back(m.imag());
            }
            f["sweeps"].push_back({{"file", s < fr.files.size() ? fr.files[s] : std::string()},
                                   {"magnitude_only", w.magnitude_only},
                                   {"f_Hz", w.f}, {"re", re}, {"im", im},
                                   {"model_re", model_re}, {"model_im", model_im},
                                   {"curve_f_Hz", curve_f}, {"curve_re", curve_re},
                                   {"curve_im", curve_im}});
        }
        doc["fits"].push_back(f);
    }
    return doc;
}

}  // namespace velk::analysis
