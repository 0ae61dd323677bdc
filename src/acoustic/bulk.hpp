// The constant of the microphone shift (bulk.cpp), whose routines are
// declared in velk.hpp.
#pragma once

namespace velk::acoustic {

// Compliance per unit area of the microphone diaphragm, m/Pa (microphone
// shift only).
inline constexpr double chi = 1e-10;

}  // namespace velk::acoustic
