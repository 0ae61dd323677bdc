// velk fit (fit_command.hpp): reads the sweep files, fits them, prints the
// report and, with --into, updates a velk reduce input.
#include "fit_command.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include <nlohmann/json.hpp>

#include "document.hpp"
#include "file_io.hpp"
#include "files.hpp"
#include "fit/resonance.hpp"
#include "fit/sweep_io.hpp"
#include "fit/report.hpp"
#include "uncertainty.hpp"

namespace velk::tool {

using analysis::FitReport;
using analysis::InputError;
using analysis::open_file;
using analysis::csv_report;
using analysis::json_report;
using analysis::table_report;
namespace fit = analysis::fit;
using ojson = nlohmann::ordered_json;

namespace {

constexpr int input_error = 2;
using fit::read_text_file;

ojson with_u(double value, double u) { return {{"value", value}, {"u", u}}; }

// A fit accepted with failed checks leaves them on its entry as "poor_fit",
// which velk reduce does not take unread; a good fit clears an old one.
void mark_poor(ojson &entry, const fit::Result &r) {
    if (r.failed_checks.empty())
        entry.erase("poor_fit");
    else
        entry["poor_fit"] = r.failed_checks;
}

// Writes the fitted resonance(s) into the reduce input at path.
void write_into(const std::string &path, const fit::Result &r, int point, int mode, bool triplet) {
    ojson doc;
    try {
        doc = analysis::parse_ordered_document(read_text_file(path));
    } catch (const InputError &e) {
        const std::string what = e.what();
        throw InputError(what.rfind(path, 0) == 0 ? what : path + ": " + what);
    }
    for (const fit::Resonance &m : r.modes)
        if (!(std::isfinite(m.u_f) && std::isfinite(m.u_g)))
            throw InputError("the fit has no uncertainties to write into " + path);
    if (triplet) {
        if (!doc.is_object() || !doc.contains("microwave") || !doc["microwave"].is_object())
            throw InputError(path + ": no microwave section to write the triplet into");
        ojson &mw = doc["microwave"];
        if (!mw.contains("triplets")) mw["triplets"] = ojson::array();
        if (!mw["triplets"].is_array()) throw InputError(path + ": microwave.triplets must be an array");
        ojson *t = nullptr;
        for (ojson &x : mw["triplets"])
            if (x.is_object() && x.value("mode", ojson()) == mode && x.value("family", std::string("TM")) == "TM")
                t = &x;
        if (t == nullptr) {
            mw["triplets"].push_back({{"mode", mode}});
            t = &mw["triplets"].back();
        }
        ojson f = ojson::array(), g = ojson::array();
        for (const fit::Resonance &m : r.modes) {
            f.push_back(with_u(m.f, m.u_f));
            g.push_back(with_u(m.g, m.u_g));
        }
        (*t)["frequencies_Hz"] = f;
        (*t)["half_widths_Hz"] = g;
        mark_poor(*t, r);
    } else {
        if (!doc.is_object() || !doc.contains("state_points") || !doc["state_points"].is_array() ||
            point < 0 || static_cast<std::size_t>(point) >= doc["state_points"].size())
            throw InputError(path + ": no state_points[" + std::to_string(point) + "]");
        ojson &p = doc["state_points"][static_cast<std::size_t>(point)];
        if (!p.is_object()) throw InputError(path + ": state_points[" + std::to_string(point) + "] must be an object");
        if (!p.contains("modes")) p["modes"] = ojson::array();
        if (!p["modes"].is_array())
            throw InputError(path + ": state_points[" + std::to_string(point) + "].modes must be an array");
        ojson *m = nullptr;
        for (ojson &x : p["modes"])
            if (x.is_object() && x.value("n", ojson()) == mode) m = &x;
        if (m == nullptr) {
            p["modes"].push_back({{"n", mode}});
            m = &p["modes"].back();
        }
        (*m)["frequency_Hz"] = with_u(r.modes[0].f, r.modes[0].u_f);
        (*m)["half_width_Hz"] = with_u(r.modes[0].g, r.modes[0].u_g);
        mark_poor(*m, r);
    }
    write_file(path, doc.dump(2) + "\n");
}

}  // namespace

FitCommand::FitCommand(CLI::App &app) {
    cmd_ = app.add_subcommand("fit", "Resonance frequencies and half-widths from measured sweeps "
                                     "(CSV or text tables, Touchstone .s2p)");
    cmd_->add_option("SWEEP", files_, "sweep files, each fitted on its own unless --joint")->required();
    auto *modes = cmd_->add_option("--modes", modes_, "number of resonances in each sweep (default 1)")
                      ->check(CLI::Range(1, 16));
    cmd_->add_flag("--triplet", triplet_, "a microwave triplet: three resonances fitted together")
        ->excludes(modes);
    cmd_->add_flag("--joint", joint_, "fit all sweeps together as measurements of the same resonances");
    cmd_->add_flag("--quadratic", quadratic_, "add the D (f - f_ref)^2 term to the background");
    cmd_->add_option("--convention", convention_,
                     "time convention of the data: detect (default), positive (exp(+i 2 pi f t)) or "
                     "negative (exp(-i 2 pi f t))")
        ->check(CLI::IsMember({"detect", "positive", "negative"}));
    cmd_->add_option("--format", format_, "table (default), csv or json")
        ->check(CLI::IsMember({"table", "csv", "json"}));
    auto *into = cmd_->add_option("--into", into_,
                                  "velk reduce input (JSON) to write the fitted values into");
    auto *point = cmd_->add_option("--point", point_, "state point K (from 0) for --into")
                      ->check(CLI::NonNegativeNumber);
    auto *mode = cmd_->add_option("--mode", mode_, "radial mode (0,N), or with --triplet TM1N, for --into")
                     ->check(CLI::PositiveNumber);
    cmd_->add_flag("--accept-poor", accept_poor_,
                   "report a fit that fails its checks (no significant resonance, g below the point "
                   "spacing, ...) flagged as POOR FIT instead of failing");
    cmd_->add_option("--plot", plot_,
                     "also write the data and the fitted curves as JSON to FILE, for "
                     "python3 -m velk plot fit FILE -o IMAGE");
    into->needs(mode);
    point->needs(into);
    mode->needs(into);
}

int FitCommand::run(std::ostream &out, std::ostream &err) const {
    fit::Options opt;
    opt.resonances = triplet_ ? 3 : modes_;
    opt.quadratic = quadratic_;
    opt.convention = convention_ == "positive"   ? fit::Convention::positive
                     : convention_ == "negative" ? fit::Convention::negative
                                                 : fit::Convention::detect;
    std::vector<FitReport> fits;
    std::string current;
    try {
        if (!into_.empty()) {
            if (!triplet_ && !point_) throw InputError("--into with an acoustic mode needs --point");
            if (!triplet_ && opt.resonances != 1)
                throw InputError("--into writes one acoustic mode: fit it with --modes 1");
            if (!joint_ && files_.size() != 1)
                throw InputError("--into writes one fit: give one sweep, or --joint");
        }
        std::vector<fit::Sweep> sweeps;
        for (const std::string &file : files_) {
            current = file;
            sweeps.push_back(fit::read_sweep_file(file));
            if (!joint_) {
                fits.push_back({{file}, fit::fit(sweeps, opt), std::move(sweeps)});
                sweeps.clear();
            }
        }
        if (joint_) {
            // One measurement given twice would count its points twice and
            // divide its uncertainties by sqrt(2).
            for (std::size_t i = 0; i < sweeps.size(); ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (sweeps[i].f == sweeps[j].f && sweeps[i].w == sweeps[j].w)
                        throw InputError(files_[i] + " holds the same data as " + files_[j] +
                                         ": --joint fits different sweeps of the same resonances, and one sweep "
                                         "counted twice would halve its variances");
            current = files_.front();
            fits.push_back({files_, fit::fit(sweeps, opt), std::move(sweeps)});
        }
        for (const FitReport &f : fits)
            if (!accept_poor_ && !f.result.failed_checks.empty()) {
                std::string why;
                for (const std::string &c : f.result.failed_checks) why += (why.empty() ? "" : "; ") + c;
                current = f.files.front();
                throw InputError("poor fit: " + why + " (--accept-poor reports it, flagged)");
            }
        current = into_;
        if (!into_.empty()) write_into(into_, fits.front().result, point_.value_or(0), *mode_, triplet_);
        current = plot_;
        if (!plot_.empty()) write_file(plot_, analysis::plot_document(fits).dump() + "\n");
    } catch (const std::bad_alloc &) {
        err << "velk fit: " << current << ": not enough memory for the fit\n";
        return input_error;
    } catch (const nlohmann::json::exception &e) {
        err << "velk fit: " << current << ": " << e.what() << '\n';
        return input_error;
    } catch (const InputError &e) {
        const std::string what = e.what();
        // The readers name the file; the fit's own messages get it here.
        const bool named = !current.empty() && what.rfind(current, 0) == 0;
        err << "velk fit: " << (named || current.empty() ? "" : current + ": ") << what << '\n';
        return input_error;
    }
    out << (format_ == "csv"    ? csv_report(fits)
            : format_ == "json" ? json_report(fits)
                                : table_report(fits));
    return 0;
}

}  // namespace velk::tool
