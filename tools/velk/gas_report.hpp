// velk gas: the properties of a gas at temperatures and pressures from the
// built-in reference equations (velk::gas), as a table, CSV or JSON.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velk::tool {

// NAME at every pair of the temperatures (K) and pressures (kPa) given as
// text (each item may hold a comma-separated list); FORMAT is table, csv or
// json.  Writes the report to OUT and returns 0, or writes one error line to
// ERR, nothing to OUT, and returns 2.
int run_gas(const std::string &name, const std::vector<std::string> &temperatures,
            const std::vector<std::string> &pressures, const std::string &format,
            std::ostream &out, std::ostream &err);

}  // namespace velk::tool
