// J_n over arrays of arguments, the same bits as besselj for every argument
// (see bessel_batch.cpp, which defines the array routines of velk.hpp: besselj
// and besselj10 over spans, on the best kernels of this processor).
#pragma once

#include <cstdint>
#include <span>

#include "special/bessel_lanes.hpp"
#include "velk/velk.hpp"

namespace velk::special {

// The array routines on a given set of kernels: out[k] = besselj(n, z[k]);
// j1[k], j0[k] or out[k] the two values of besselj10(z[k]).  z and the
// outputs of the same length.
void besselj_batch(std::int32_t n, std::span<const complex> z, std::span<complex> out,
                   const lanes::Kernels &kernels);
void besselj10_batch(std::span<const complex> z, std::span<complex> j1, std::span<complex> j0,
                     const lanes::Kernels &kernels);
void besselj10_batch(std::span<const complex> z, std::span<BesselPair> out,
                     const lanes::Kernels &kernels = lanes::best());

}  // namespace velk::special
