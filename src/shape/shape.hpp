// Resonator shape analysis beyond the C++ interface (velk.hpp): the sort of
// a microwave triplet through an array descriptor, as its export writes it
// (triplet.cpp), and the mode factors of the second-order corrections
// (second_order.cpp), the stages that the tests hold on their own.
#pragma once

#include "velk/velk.h"

namespace velk {

// Writes the values of fa, fb, fc that are not -1 in ascending order as
// elements 1, 2, ... of the array that `out` describes and returns how many
// it wrote (0 to 3).  Only out.base and out.stride are read.
// __velk_MOD_sortfreq.
int sort_frequencies(const velk_descriptor &out, double fa, double fb, double fc);

}  // namespace velk

namespace velk::shape {

// The descriptor of a contiguous array of three doubles starting at `first`.
velk_descriptor triplet_descriptor(double *first);

// Mode factors of the second-order corrections at eigenvalue z, in double.
double te1n_second_order_factor(double z);
double tm1n_second_order_factor(double z);
double ac_second_order_factor(double z);

}  // namespace velk::shape
