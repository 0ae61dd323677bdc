// The constants of the analysis and the mode tables of the library's standard
// model (velk.hpp): exact SI constants, the ranges of mode numbers with a
// table entry, the eigenvalues, and pi as the library stores it.
#pragma once

#include <cstdint>

#include "velk/velk.hpp"

namespace velk::analysis {

constexpr double exact_gas_constant = 8.314462618;  // J/(mol K), N_A k_B
constexpr double avogadro = 6.02214076e23;          // 1/mol, exact
constexpr double speed_of_light = 299792458.0;      // m/s, exact
constexpr double ppm = 1e6;                         // relative values in reports

// Mode numbers with a table entry: radial (0,n) with a nonzero eigenvalue,
// TM1n and TE1n.
constexpr std::int32_t first_radial = 2, last_radial = 13;
constexpr std::int32_t first_tm = 1, last_tm = 13;
constexpr std::int32_t first_te = 1, last_te = 12;

inline const velk::Model standard_model{};

inline double pi() { return standard_model.pi; }  // the library's stored value
inline double ztm(std::int32_t n) { return standard_model.ztm[n - 1]; }
inline double zte(std::int32_t n) { return standard_model.zte[n - 1]; }

}  // namespace velk::analysis
