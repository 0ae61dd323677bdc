// velk: the library's command-line tool.
//   velk budget [FILE] [--format table|csv|json]   correction budget of a resonator
//   velk reduce [FILE] [--format F] [--monte-carlo N] [--seed S]
//                                                 radius, speed of sound, temperature
//   velk fit SWEEP... [--modes N|--triplet] [--format F] [--into FILE --point K --mode N]
//            [--accept-poor]
//                                                 resonances from measured sweeps (fit_command.hpp)
//   velk example [budget|reduce|fit|budget-reference|budget-ducts|reduce-ducts]
//                                                       a built-in example's input
//   velk gas NAME --temperature T --pressure P [--format F]
//                                                 gas properties from reference equations
//   velk call NAME ARG...                         evaluate one export
//   velk list                                     every export with its arguments
//   velk --version                                the version of the tool and library
// Exit status: 0 done, 2 a usage or input error (message on standard error,
// nothing on standard output), 1 when standard output cannot be written.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "call.hpp"
#include "document.hpp"
#include "jobs.hpp"
#include "files.hpp"
#include "limits.hpp"
#include "fit_command.hpp"
#include "gas_report.hpp"
#include "report.hpp"
#include "velk/velk.h"

namespace {

using namespace velk::tool;
using namespace velk::analysis;

constexpr int input_error = 2;

// A whole input document ("-" for standard input); throws InputError.
std::string read_file(const std::string &path) { return read_input(path, limits::document_bytes); }

// A whole number written in decimal digits alone, from lo to hi; nothing
// else (no sign, no fraction, no exponent, not empty).  `what` names the
// option in the message.
std::uint64_t whole_number(const std::string &text, std::uint64_t lo, std::uint64_t hi, const std::string &what) {
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    const bool digits = !text.empty() && text.size() <= 19 && text.find_first_not_of("0123456789") == text.npos;
    const std::uint64_t v = digits ? std::stoull(text) : 0;
    if (!digits || v < lo || v > hi)
        throw InputError(what + " must be a whole number from " + range + ", not \"" + text + "\"");
    return v;
}

ReportFormat report_format(const std::string &format) {
    return format == "csv" ? ReportFormat::csv : format == "json" ? ReportFormat::json : ReportFormat::table;
}

int budget(const std::string &file, const std::string &format) {
    const std::string source = file.empty() ? "built-in example" : file;
    std::string report;
    try {
        report = budget_job(file.empty() ? budget_example_text() : read_file(file), report_format(format));
    } catch (const InputError &e) {
        std::cerr << "velk budget: " << source << ": " << e.what() << '\n';
        return input_error;
    }
    std::cout << report;
    return 0;
}

// A progress bar on standard error, drawn only when it is a console or
// terminal, never into a pipe or a file.
class Progress {
public:
    Progress() : on_(stderr_is_console()) {}
    void operator()(std::size_t done, std::size_t total) {
        if (!on_) return;
        const std::size_t width = 40, filled = done * width / total;
        if (filled == shown_ && done != total) return;
        shown_ = filled;
        std::cerr << "\rMonte Carlo [" << std::string(filled, '#') << std::string(width - filled, ' ')
                  << "] " << done << "/" << total << (done == total ? "\n" : "") << std::flush;
    }

private:
    bool on_;
    std::size_t shown_ = static_cast<std::size_t>(-1);
};

int reduce(const std::string &file, const std::string &format, std::size_t trials,
           std::uint64_t seed) {
    const std::string source = file.empty() ? "built-in example" : file;
    std::string report;
    try {
        Progress bar;
        report = reduce_job(file.empty() ? reduce_example_text() : read_file(file), report_format(format),
                            trials, seed, std::ref(bar));
    } catch (const InputError &e) {
        std::cerr << "velk reduce: " << source << ": " << e.what() << '\n';
        return input_error;
    }
    std::cout << report;
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    console_utf8();
    CLI::App app{"velk: model corrections of a gas-filled spherical copper resonator"};
    app.require_subcommand(1, 1);
    app.set_version_flag("--version", std::string("velk ") + VELK_VERSION_STRING,
                         "Print the version of the tool and the library");

    std::string file, format = "table";
    CLI::App *budget_cmd = app.add_subcommand(
        "budget", "Correction budget of the radial acoustic modes and the TM1n microwave modes");
    budget_cmd->add_option("FILE", file,
                           "JSON description of gas, resonator and measurement "
                           "(- for standard input; default: the built-in example)");
    budget_cmd->add_option("--format", format, "table (default), csv or json")
        ->check(CLI::IsMember({"table", "csv", "json"}));

    std::string rfile, rformat = "table", trials_text, seed_text = "1";
    CLI::App *reduce_cmd = app.add_subcommand(
        "reduce", "From measured resonances to the radius, the speeds of sound, the isotherm and "
                  "the temperature, with the uncertainty budget");
    reduce_cmd->add_option("FILE", rfile,
                           "JSON description of the measurement (- for standard input; default: "
                           "the built-in example, velk example reduce)");
    reduce_cmd->add_option("--format", rformat, "table (default), csv or json")
        ->check(CLI::IsMember({"table", "csv", "json"}));
    reduce_cmd->add_option("--monte-carlo", trials_text,
                           "also propagate the input distributions with N Monte Carlo trials (2 to " +
                               std::to_string(limits::trials) + ")");
    reduce_cmd->add_option("--seed", seed_text,
                           "seed of the Monte Carlo generator, 0 to 2^53 (default 1)");

    FitCommand fit_cmd(app);

    std::string which = "budget";
    CLI::App *example_cmd =
        app.add_subcommand("example", "Print a built-in example's input (JSON; a sweep in CSV for fit)");
    std::string example_help = "which example:";
    std::vector<std::string> example_names;
    for (const Example &e : examples()) {
        example_names.emplace_back(e.name);
        example_help += std::string(example_names.size() == 1 ? " " : ", ") + std::string(e.name) +
                        (e.name == "budget" ? " (the default: " : " (") + std::string(e.about) + ")";
    }
    example_cmd->add_option("WHICH", which, example_help)->check(CLI::IsMember(example_names));

    std::string name;
    CLI::App *call_cmd = app.add_subcommand("call",
                                            "Evaluate an export: integers for int32 arguments, "
                                            "re,im for complex ones, comma lists for arrays");
    call_cmd->add_option("NAME", name, "export name (velk list shows them)")->required();
    call_cmd->prefix_command();  // the arguments may be negative numbers, -inf, ...
    call_cmd->footer(
        "ARG...: the routine's input arguments in the order that velk list shows; "
        "the tool supplies out arguments and the result area.");

    app.add_subcommand("list", "List every export with its arguments and units");

    GasCommand gas;
    CLI::App *gas_cmd = add_gas_command(app, gas);

    try {
        std::vector<std::string> args = utf8_arguments(argc, argv);
        app.name(args.front());
        args.erase(args.begin());
        std::reverse(args.begin(), args.end());  // CLI11 takes them last first
        app.parse(args);
    } catch (const CLI::CallForHelp &e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion &e) {
        return app.exit(e);
    } catch (const CLI::ParseError &e) {
        std::cerr << "velk: " << e.what() << " (velk --help shows the usage)\n";
        return input_error;
    }

    int status = 0;
    try {
        if (budget_cmd->parsed()) {
            status = budget(file, format);
        } else if (reduce_cmd->parsed()) {
            std::size_t trials = 0;
            std::uint64_t seed = 1;
            try {
                if (reduce_cmd->count("--monte-carlo") > 0)
                    trials = whole_number(trials_text, limits::min_trials, limits::trials, "--monte-carlo");
                seed = whole_number(seed_text, 0, limits::max_seed, "--seed");
            } catch (const InputError &e) {
                std::cerr << "velk: " << e.what() << " (velk --help shows the usage)\n";
                return input_error;
            }
            status = reduce(rfile, rformat, trials, seed);
        } else if (fit_cmd.parsed()) {
            status = fit_cmd.run(std::cout, std::cerr);
        } else if (call_cmd->parsed()) {
            status = run_call(name, call_cmd->remaining(), std::cout, std::cerr);
        } else if (app.got_subcommand("list")) {
            status = run_list(std::cout);
        } else if (gas_cmd->parsed()) {
            status = run_gas(gas, std::cout, std::cerr);
        } else if (example_cmd->parsed()) {
            std::cout << example_text(which);
        }
    } catch (const std::bad_alloc &) {
        std::cerr << "velk: out of memory: the input asks for more than this machine can give\n";
        return 1;
    }
    if (!std::cout.flush()) {
        std::cerr << "velk: cannot write to standard output\n";
        return 1;
    }
    return status;
}
