// velk fit SWEEP... [--modes N | --triplet] [--joint] [--quadratic]
//                   [--convention detect|positive|negative] [--format table|csv|json]
//                   [--into MEASUREMENT.json --point K --mode N] [--plot FILE.json]
//                   [--accept-poor]
// Fits each sweep file (or all of them together with --joint) and prints the
// resonances; with --into writes the fitted frequency and half-width, with
// their uncertainties, into a velk reduce input: the radial mode (0,N) of
// state point K (counted from 0, as state_points[K]), or with --triplet the
// TM1N triplet of the microwave section.  The tool draws nothing: --plot
// writes the data, the fitted model at the data and a fitted curve across
// each sweep as JSON (plot_document in fit/report.hpp), which the Python
// package draws (python3 -m velk plot fit FILE -o IMAGE, velk.plot.fit).
// Exit status 2 for a usage or input
// error (a file that cannot be read or fitted) and for a fit that fails its
// checks (fit/checks.hpp), with the message on standard error and nothing
// on standard output; with --accept-poor such a fit is reported, flagged,
// and --into records its failed checks as the entry's "poor_fit".
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace velk::tool {

class FitCommand {
public:
    // Adds the subcommand to app.
    explicit FitCommand(CLI::App &app);
    FitCommand(const FitCommand &) = delete;  // the parser holds the members' addresses
    FitCommand &operator=(const FitCommand &) = delete;
    bool parsed() const { return cmd_->parsed(); }
    int run(std::ostream &out, std::ostream &err) const;

private:
    CLI::App *cmd_;
    std::vector<std::string> files_;
    int modes_ = 1;
    bool triplet_ = false, joint_ = false, quadratic_ = false, accept_poor_ = false;
    std::string convention_ = "detect", format_ = "table", into_, plot_;
    std::optional<int> point_, mode_;
};

}  // namespace velk::tool
