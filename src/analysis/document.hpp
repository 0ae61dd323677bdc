// The analysis layer's input documents: JSON text parsed (with the field path
// in the messages of errors the parser reports without one), read into the
// plain input structs and checked.  One reader and one set of messages for
// every door: the tool, the Python package, the tests.  Every error is an
// InputError whose message names the field.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "budget.hpp"
#include "reduce.hpp"

namespace velk::analysis {

// The JSON text of a document; InputError ("not valid JSON: ...", the path
// of a number beyond the double range or of a member given twice, nesting
// or size beyond limits.hpp's).
nlohmann::json parse_document(const std::string &text);
// The same, keeping the members' order: for a document that is written back.
nlohmann::ordered_json parse_ordered_document(const std::string &text);

Input read_input(const nlohmann::json &doc);
ReduceInput read_reduce_input(const nlohmann::json &doc);

// The built-in examples (src/analysis/examples), as JSON text.
const std::string &budget_example_text();
const std::string &reduce_example_text();
const std::string &fit_example_text();  // a sweep (CSV) for velk fit
// The budget example with the gas's properties from the reference models.
const std::string &budget_reference_example_text();
// The budget and the reduction examples with their ducts as built.
const std::string &budget_ducts_example_text();
const std::string &reduce_ducts_example_text();

// The examples by the names every door gives them ("budget", "reduce",
// "fit", "budget-reference", "budget-ducts", "reduce-ducts"), with a few
// words on each.
struct Example {
    std::string_view name;
    const std::string &(*text)();
    std::string_view about;
};
std::span<const Example> examples();
// The text of the example `name`; InputError "example must be one of: ..."
// for another name.
const std::string &example_text(std::string_view name);

namespace json_input {
// Parts shared by the two documents.  The resonator's radius is read only
// when `radius` is true; a radius of 0 marks it as absent.
Resonator read_resonator(const nlohmann::json &j, Uncertainties *u, bool radius);
std::vector<Duct> read_ducts(const nlohmann::json *j, double a, Uncertainties *u);
std::vector<Microphone> read_mics(const nlohmann::json *j, double a, Uncertainties *u);
}  // namespace json_input

}  // namespace velk::analysis
