// Sweep files: the readers that turn a measured sweep into a fit::Sweep.
//
// Table (CSV or whitespace text, any file but the Touchstone ones)
//   A UTF-8 byte-order mark at the start is skipped.  Lines starting with
//   '#' are comments, blank lines are skipped.  The first other line is the
//   header naming the columns; fields are separated by commas, or
//   semicolons, or else by spaces and tabs (the header decides).  A column
//   is known by its name, case, spaces and the characters ( ) [ ] _ - /
//   ignored, "S21" dropped (in a whitespace header a unit in brackets
//   belongs to the name before it, "f [kHz]"):
//     frequency  f, freq, frequency; unit suffix Hz (default), kHz, GHz, and
//                MHz or mHz (millihertz), told apart by their case: another
//                spelling of those two ("f_mhz") is refused as ambiguous
//     real part  re, real, u, x, i, inphase
//     imag. part im, imag, imaginary, v, y, q, quadrature
//     magnitude  mag, magnitude, abs, amplitude, amp (linear); with the
//                suffix dB, or the name dB alone, 20 log10 |w|
//                (parts and linear magnitudes may carry a unit suffix V,
//                mV, uV, nV, A, mA, uA or nA: "X_V", "re (mV)"; the parts
//                must share their unit)
//     phase      phase, ph, arg, angle, phi; degrees, or with the suffix
//                deg, degrees, rad or radians.  A phase without a unit whose
//                values all lie within +-pi is refused: radians read as
//                degrees would fit a wrong resonance
//     sigma      sigma, sd, std, noise: the standard deviation of each point,
//                in the signal's unit
//   Other columns are ignored.  Needed: the frequency and either both parts
//   or the magnitude; a magnitude without a phase makes a magnitude-only
//   sweep.  Numbers are C locale decimals (std::from_chars).
// Touchstone version 1 (.s2p two-port, .s1p one-port; case-insensitive)
//   '!' starts a comment anywhere in a line.  The option line
//   "# [HZ|KHZ|MHZ|GHZ] [S] [RI|MA|DB] [R n]" (tokens in any order,
//   defaults GHZ S MA R 50) sets the frequency unit and the form of the
//   pairs; only S-parameters are read, and only the first option line
//   counts.  Each data line of a two-port is the frequency and the pairs S11
//   S21 S12 S22 (9 numbers), S21 taken; of a one-port the frequency and S11
//   (3 numbers).  RI: real and imaginary parts; MA: magnitude and angle in
//   degrees; DB: 20 log10 |S| and angle in degrees.  In a two-port, a line
//   of 5 numbers whose frequency is not above the previous one starts the
//   noise parameters, which run to the end of the file: an S-parameter line
//   after them is an error (a stray line of 5 numbers would otherwise drop
//   the rest of the data).  Files of more ports are refused.
//
// Checks (InputError, "FILE:LINE: message" or "FILE: message"): an empty or
// binary file (a NUL or other control byte), a header without the needed
// columns, a line with fewer or more fields than the header (a truncated
// line), a field that is not a number or not finite, a frequency that is not
// positive or not above the previous one (repeated or unsorted), a negative
// magnitude or standard deviation, fewer than 5 points, more than 10^6.
// read_sweep_file adds: a file that cannot be opened or read, or is larger
// than 64 MiB (10^6 points of a few numbers each), named by its path.
#pragma once

#include <string>

#include "fit/resonance.hpp"

namespace velk::analysis::fit {

constexpr std::size_t max_sweep_points = 1000000;
constexpr std::size_t max_sweep_file_bytes = std::size_t{64} << 20;

// The whole file at path ("-": standard input), at most max_sweep_file_bytes;
// InputError "PATH: ...".
std::string read_text_file(const std::string &path);

// read_sweep of the file at path, named by its path.
Sweep read_sweep_file(const std::string &path);

// The sweep in text, read as Touchstone when name ends in .s2p and as a
// table otherwise; name is used in the messages.
Sweep read_sweep(const std::string &text, const std::string &name);

Sweep read_table(const std::string &text, const std::string &name);
// ports: 2 (.s2p, S21 taken) or 1 (.s1p, S11 taken).
Sweep read_touchstone(const std::string &text, const std::string &name, int ports = 2);

}  // namespace velk::analysis::fit
