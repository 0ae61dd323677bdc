// The reports of velk fit: table (for reading: each value rounded to the
// digits its uncertainty supports, units in the column heads), CSV (one row
// per resonance) and JSON, both with round-trip precision; and the plot
// document of velk fit --plot and velk.plot.fit.  A fit that fails a check
// (checks.hpp) is flagged in each: "POOR FIT: reason" lines in the table,
// poor_fit and failed_checks in the CSV and JSON.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fit/resonance.hpp"

namespace velk::analysis {

// One fit: the sweep files it used (several when fitted jointly), its result
// and the sweeps themselves (for the plot document; may be empty otherwise).
struct FitReport {
    std::vector<std::string> files;
    fit::Result result;
    std::vector<fit::Sweep> sweeps;
};

std::string table_report(const std::vector<FitReport> &fits);
std::string csv_report(const std::vector<FitReport> &fits);
std::string json_report(const std::vector<FitReport> &fits);

// One fit's entry of the JSON report's "fits".
nlohmann::ordered_json json_document(const FitReport &fit);

// What a plot of the fits needs, as JSON: {"fits": [...]}, each fit's report
// entry with "sweeps": per sweep its file, magnitude_only, the data (f_Hz,
// re, im; for magnitude-only data the magnitude in re and zeros in im), the
// fitted model at the data's frequencies (model_re, model_im; the complex
// model, whose magnitude is what a magnitude-only fit matches) and on
// plot_curve_points frequencies evenly across the sweep (curve_f_Hz,
// curve_re, curve_im).  Every fit needs its sweeps.
constexpr std::size_t plot_curve_points = 1001;
nlohmann::ordered_json plot_document(const std::vector<FitReport> &fits);

}  // namespace velk::analysis
