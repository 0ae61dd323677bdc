// The jobs of the analysis layer from document text to report text: the
// correction budget and the reduction of a measurement, as the tool's
// `velk budget` and `velk reduce` and the C interface (velk_analysis.h) run
// them, the gas properties of the C interface, and the picking of one value
// out of a report for hosts that show one number (a worksheet cell).  Errors
// in the document are InputErrors naming the field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace velk::analysis {

enum class ReportFormat { table, csv, json };

// The budget of the document `text` (JSON, budget.json's schema).
std::string budget_job(const std::string &text, ReportFormat format);

// The reduction of the document `text` (reduce.json's schema), its
// uncertainties by propagation and, when trials > 0, the Monte Carlo check
// with that many trials from `seed`; progress(done, trials) after each trial.
std::string reduce_job(const std::string &text, ReportFormat format, std::size_t trials, std::uint64_t seed,
                       const std::function<void(std::size_t, std::size_t)> &progress = {});

// The gas properties of the document `text`, {"gas": NAME, "temperature_K":
// T, "pressure_kPa": p[, "dilute": ROUTE]} with T and p numbers or arrays of
// one length (null for a value that is not finite) and ROUTE one of
// velk::gas::dilute_names (default "equation"), as the JSON document {"gas": canonical
// name, "properties": {field: {"unit", "source", "values", "u_rel"}}} in
// the order of velk::gas::property_fields, the unit and source of the first state.  A
// bad state is an InputError "state K: ..." (K from 0).  Empty text gives
// {"gases": [the canonical names], "properties": [[field, unit, meaning]]}.
std::string gas_job(const std::string &text);

// One value of the JSON document `text` (a report above, or any JSON) by its
// dotted path: members by name, array elements by their index from 0
// ("result.temperature_K", "microwave_modes.0.radius_mm"); "" is the whole
// document.  Gives the value as JSON text (a string without its quotes) and
// sets *number to it when it is a number, to NaN otherwise.  InputError
// naming the part of the path that is not there.
std::string value_job(const std::string &text, const std::string &path, double *number);

}  // namespace velk::analysis
