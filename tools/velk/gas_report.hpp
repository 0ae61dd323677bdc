// velk gas: the properties of a gas at temperatures and pressures from the
// built-in reference equations (velk::gas), as a table, CSV or JSON.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace velk::tool {

// The command line of velk gas, as given (numbers still text).
struct GasCommand {
    std::string name;
    std::vector<std::string> temperatures;  // K, items may be comma lists
    std::vector<std::string> pressures;     // kPa, items may be comma lists
    std::string format = "table";
    std::vector<std::string> isotopes;      // "A:fraction[:u]"
    bool viscosity_ratio = false;
    std::string helium_viscosity;           // "eta[:u_rel]", Pa s
    std::string dilute = "equation";        // or "ab_initio": the virials' route
};

// Adds the subcommand "gas" to APP, filling C.
CLI::App *add_gas_command(CLI::App &app, GasCommand &c);

// Every property at every pair of the temperatures and pressures: the report
// on OUT and 0, or one error line on ERR, nothing on OUT, and 2.
int run_gas(const GasCommand &c, std::ostream &out, std::ostream &err);

}  // namespace velk::tool
