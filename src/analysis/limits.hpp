// The limits of the analysis layer's inputs, in one table.  Every door (the
// tool, the C interface, the Python package, the MATLAB/Octave gateway) takes
// its limits from here, and each check names the limit in its message, so
// that no input can make a job exhaust its host's memory or time.
//
// What each bounds, and why it is set where it is:
//   document_bytes     a JSON input document (budget, reduction, gas
//                      states, a report given to the value job); the built-in
//                      documents are a few KiB, a reduction's report with
//                      the most state points below 1 MiB.  Parsed, the
//                      largest document of the smallest values takes about
//                      280 MB (measured: 16 MiB of zeros in one array).
//   nesting_depth      arrays and objects within each other in a JSON
//                      document; the deepest document a job reads nests 5
//                      levels (a duct's section's value with its u).
//   state_points       state points of one reduction: the numerical
//                      propagation reduces the isotherm once per input, and
//                      each point brings inputs, so the cost grows as the
//                      square of the points (measured on an Intel Xeon,
//                      2 cores: 20 points 0.9 s, 100 points 19 s of CPU).
//   modes_per_point    radial modes of one state point, and radial or TM
//                      modes of a budget; a resonator's useful radial modes
//                      are (0,2) to (0,10) or so.
//   gas_states         states of one `velk gas` or gas-job call (a grid of
//                      temperatures crossed with pressures).
//   trials             Monte Carlo trials of one reduction: at least two (one
//                      has no spread); and the largest seed, 2^53, the
//                      largest whole number every door can pass as a double.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velk::analysis::limits {

inline constexpr std::size_t document_bytes = std::size_t{16} << 20;
inline constexpr std::size_t nesting_depth = 64;
inline constexpr std::size_t state_points = 100;
inline constexpr std::size_t modes_per_point = 64;
inline constexpr std::size_t gas_states = 10000;
inline constexpr std::int32_t min_trials = 2;
inline constexpr std::int32_t trials = 10000000;
inline constexpr std::uint64_t max_seed = std::uint64_t{1} << 53;

}  // namespace velk::analysis::limits
