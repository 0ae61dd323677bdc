// Writes the built-in sweep example (src/analysis/examples/fit.csv) on
// standard output: a synthetic lock-in sweep across one acoustic resonance,
// made from stated parameters with seeded noise.  Run by hand when the
// example changes (a test checks that the committed file is what this
// program writes):
//   build/linux64/src/analysis/velk_make_fit_example > src/analysis/examples/fit.csv
//
// Signal, in the time convention exp(+i 2 pi f t) of the lock-in amplifier:
//   w(f) = u + i v = i f A / ((f - F)(f + F)) + B + C (f - f_ref),
// F = f_N + i g_N with f_N = 5646.2832 Hz and g_N = 1.2346 Hz (the (0,2)
// mode of argon near 273 K in a sphere of radius 50 mm, half-width of a few
// hundred kPa), A = 2 g_N * 1 mV * e^{0.7 i} (a peak of 1 mV), B = (20 - 10 i)
// uV, C = (0.3 + 0.2 i) uV/Hz, f_ref = f_N.  201 frequencies 5636.28 to
// 5656.28 Hz in steps of 0.1 Hz (f_N +- 8 g_N); noise: normal, 1 uV on each
// of u and v.  Printed with 7 significant digits (0.1 nV), well below the
// noise.
#include <cmath>
#include <complex>
#include <cstdio>
#include <random>

namespace {

std::mt19937_64 engine(20261213);
double noise() {  // standard normal, Box-Muller
    const double u1 = (static_cast<double>(engine() >> 11) + 0.5) * 0x1.0p-53;
    const double u2 = static_cast<double>(engine() >> 11) * 0x1.0p-53;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

}  // namespace

int main() {
    using cd = std::complex<double>;
    const double f_n = 5646.2832, g_n = 1.2346, sd = 1e-6;
    const cd pole(f_n, g_n), a = 2.0 * g_n * 1e-3 * std::polar(1.0, 0.7), b(20e-6, -10e-6), c(0.3e-6, 0.2e-6);
    std::printf(
        "# SYNTHETIC DATA, not a measurement: made by src/analysis/examples/make_fit.cpp.\n"
        "# A lock-in sweep across one acoustic resonance: in-phase and quadrature voltages (V),\n"
        "# time convention exp(+i 2 pi f t).  True resonance: f = 5646.2832 Hz, g = 1.2346 Hz\n"
        "# (Q = 2286.7); peak 1 mV; sloped background; noise 1 uV (normal, seeded) on each part.\n"
        "frequency_Hz,inphase,quadrature\n");
    for (int i = 0; i <= 200; ++i) {
        const double f = 5636.28 + 0.1 * i;
        const cd w = cd(0.0, f) * a / ((f - pole) * (f + pole)) + b + c * (f - f_n);
        // The quadrature part's noise is drawn first: one order for every
        // compiler (the order of a call's arguments is not specified).
        const double noise_im = noise();
        const double noise_re = noise();
        std::printf("%.2f,%.7g,%.7g\n", f, w.real() + sd * noise_re, w.imag() + sd * noise_im);
    }
}
