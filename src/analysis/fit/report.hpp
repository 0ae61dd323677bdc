// The reports of velk fit: table (for reading: each value rounded to the
// digits its uncertainty supports, units in the column heads), CSV (one row
// per resonance) and JSON, both with round-trip precision.
#pragma once

#include <string>
#include <vector>

#include "fit/resonance.hpp"

namespace velk::analysis {

// One fit: the sweep files it used (several when fitted jointly).
struct FitReport {
    std::vector<std::string> files;
    fit::Result result;
};

std::string table_report(const std::vector<FitReport> &fits);
std::string csv_report(const std::vector<FitReport> &fits);
std::string json_report(const std::vector<FitReport> &fits);

}  // namespace velk::analysis
