// The reports of a budget and of a reduction: table (for reading), CSV and
// JSON (every value with round-trip precision).  The JSON document is built
// once, by json_document; json_report is its text, and the Python package
// takes the document itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "budget.hpp"
#include "reduce.hpp"

namespace velk::analysis {

std::string table_report(const Budget &b);
std::string csv_report(const Budget &b);
nlohmann::ordered_json json_document(const Budget &b);
std::string json_report(const Budget &b);

// A reduction with the uncertainties of its results and, when run, the
// Monte Carlo check.
struct ReduceReport {
    const ReduceInput &in;
    const Reduction &r;
    const std::vector<Uncertain> &u;
    std::optional<MonteCarlo> mc;
};

std::string table_report(const ReduceReport &rep);
std::string csv_report(const ReduceReport &rep);
nlohmann::ordered_json json_document(const ReduceReport &rep);
std::string json_report(const ReduceReport &rep);

}  // namespace velk::analysis
