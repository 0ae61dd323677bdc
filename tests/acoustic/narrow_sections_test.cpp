// Boundary-layer function of narrow duct sections: the series route against
// 50-digit values, its meeting with the quotient of the Bessel values at the
// switch, the interface function on it, and df_ducts at 1 kPa in 0.1 mm
// capillaries over a dense frequency sweep against an independent line
// formula.
#include <cmath>
#include <complex>
#include <vector>

#include "acoustic/narrow_sections.hpp"
#include "support/bits.hpp"
#include "support/layer_series.hpp"
#include "velk/velk.hpp"

namespace {

namespace ac = velk::acoustic;
using velk::cplx;
using lcplx = std::complex<long double>;

struct NarrowRef {
    double zre, zim, fre, fim, ere, eim;  // z, F(z), 1 - F(z)
};
const NarrowRef kNarrow[] = {
#include "narrow_sections_table.inc"
};

using velk::test::rel;
cplx direct(cplx z) { return velk::test::layer_quotient(z); }

TEST(NarrowSections, SeriesAgainst50Digits) {
    for (const NarrowRef &w : kNarrow) {
        const cplx z{w.zre, w.zim};
        ASSERT_TRUE(ac::narrow_argument(z)) << "z = " << w.zre << " " << w.zim;
        EXPECT_LT(rel(ac::boundary_function_narrow(z), w.fre, w.fim), 1e-15)
            << "z = " << w.zre << " " << w.zim;
        EXPECT_LT(rel(ac::boundary_complement_narrow(z), w.ere, w.eim), 1e-15)
            << "z = " << w.zre << " " << w.zim;
    }
    // The limits at z = 0, where the quotient is 0/0.
    const cplx e0 = ac::boundary_complement_narrow({0.0, 0.0});
    const cplx f0 = ac::boundary_function_narrow({0.0, 0.0});
    EXPECT_TRUE(e0.re == 0.0 && e0.im == 0.0);
    EXPECT_TRUE(f0.re == 1.0 && f0.im == 0.0);
}

// The quotient of the Bessel values is what the series replaces: far off at
// small |z| (a few parts in 10^6 at r/delta = 3.5e-3), and 1e-15 or closer
// from r/delta = 0.5842 on, so that the two routes meet at the switch.
TEST(NarrowSections, QuotientFailsBelowAndMeetsTheSeriesAtTheSwitch) {
    const NarrowRef &tiny = kNarrow[2];  // x = 3.5e-3
    EXPECT_GT(rel(direct({tiny.zre, tiny.zim}), tiny.fre, tiny.fim), 1e-6);
    const double x0 = std::sqrt(ac::kNarrowBelow / 2);  // the switch on the ray
    for (double x = 0.5845; x < 0.5885; x += 1e-5) {
        const cplx z{x, -x};
        const cplx q = direct(z), s = ac::boundary_function_narrow(z);
        EXPECT_LT(rel(q, s.re, s.im), 1.5e-15) << "x = " << x;
        // 1 - F, about 8/|z|^2 = 11.6 times more sensitive to F.
        const cplx e = ac::boundary_complement_narrow(z);
        EXPECT_LT(rel(cplx{1.0, 0.0} - q, e.re, e.im), 2e-14) << "x = " << x;
        EXPECT_EQ(ac::narrow_argument(z), x < x0) << "x = " << x;
    }
    // The interface function on both sides of the switch: no jump.
    const double below = std::nextafter(x0, 0.0), above = std::nextafter(x0, 1.0);
    double last = below;
    while (ac::narrow_argument({last, -last})) last = std::nextafter(last, 1.0);
    const velk::complex a = velk::boundary_layer_function({std::nextafter(last, 0.0),
                                                           -std::nextafter(last, 0.0)});
    const velk::complex b = velk::boundary_layer_function({last, -last});
    EXPECT_LT(std::abs(a - b) / std::abs(a), 1.5e-15);
    EXPECT_GT(above, below);
}

// The boundary-layer function of the C++ interface, one argument and over an
// array, takes the series on the narrow disc, bit for bit.
TEST(NarrowSections, InterfaceFunctionIsTheDuctsOne) {
    std::vector<velk::complex> z;
    for (const NarrowRef &w : kNarrow) z.push_back({w.zre, w.zim});
    std::vector<velk::complex> f(z.size());
    velk::boundary_layer_function(z, f);
    for (std::size_t k = 0; k < z.size(); ++k) {
        const cplx s = ac::boundary_function_narrow({z[k].real(), z[k].imag()});
        const velk::complex one = velk::boundary_layer_function(z[k]);
        EXPECT_BITEQ(one.real(), s.re) << "k = " << k;
        EXPECT_BITEQ(one.imag(), s.im) << "k = " << k;
        EXPECT_BITEQ(f[k].real(), s.re) << "k = " << k;
        EXPECT_BITEQ(f[k].imag(), s.im) << "k = " << k;
    }
}

// Argon at 273.16 K and 1 kPa; one capillary of 0.1 mm x 20 mm, and the same
// followed by 0.3 mm x 100 mm, over 500 Hz to 30 kHz in steps of 0.05 %:
// r/delta of the capillary from 0.11 to 0.88 (the switch at 0.5863 near
// 13 kHz).  Against the line formula with the long-double series: every
// frequency within 1e-12 (the quotient used to be off by up to 2e-4 here),
// and the error moves by less than 1e-12 between neighbouring frequencies.
TEST(NarrowSections, DuctsAtOneKilopascalFollowTheLineFormula) {
    const velk::DuctGas gas{0.017589, 520.3, 307.8, 5.0 / 3.0, 0.01641, 2.1e-5};
    const velk::Model model{};
    const long double pi = model.pi;
    const double a = 50.0;
    const std::int32_t n = 2;
    const std::vector<std::vector<double>> radii{{0.1}, {0.1, 0.3}}, lengths{{20.0}, {20.0, 100.0}};
    for (std::size_t c = 0; c < radii.size(); ++c) {
        const std::vector<double> &r = radii[c], &l = lengths[c];
        double last_err[2] = {0, 0};
        bool crossed = false;
        for (double f = 500.0; f < 30000.0; f *= 1.0005) {
            const velk::Perturbation d = velk::duct_perturbation(r, l, gas, a, f, n, model);
            const double dv = velk::viscous_penetration(gas.eta, gas.rho, f, model);
            const double dt = velk::thermal_penetration(gas.kappa, gas.rho, gas.cp, f, model);
            const lcplx ik(0.0L, f * 2.0L * pi / gas.c);
            lcplx zin = 0.0L;
            for (std::size_t j = r.size(); j-- > 0;) {
                const long double rm = 0.001L * r[j], lm = 0.001L * l[j];
                const lcplx fv = velk::test::layer_series(lcplx(rm / dv, -rm / dv));
                const lcplx ft = velk::test::layer_series(lcplx(rm / dt, -rm / dt));
                const lcplx av = 1.0L + (gas.gamma - 1.0L) * ft, bv = 1.0L - fv;
                const lcplx g = ik * std::sqrt(av / bv);
                const lcplx z = (gas.rho * (long double)gas.c / (pi * rm * rm)) / std::sqrt(av * bv);
                const lcplx t = std::tanh(g * lm);
                zin = z * (zin + z * t) / (z + zin * t);
            }
            const long double am = 0.001L * a;
            const lcplx want = lcplx(0.0L, gas.rho * (long double)gas.c) / zin /
                               ((long double)model.zac[n - 1] * 4.0L * pi * am * am);
            const double err[2] = {(double)((d.df - want.real()) / std::abs(want)),
                                   (double)((d.g - want.imag()) / std::abs(want))};
            for (int k = 0; k < 2; ++k) {
                ASSERT_LT(std::fabs(err[k]), 1e-12) << "case " << c << ", f = " << f << " Hz";
                if (f > 500.0) {
                    ASSERT_LT(std::fabs(err[k] - last_err[k]), 1e-12)
                        << "case " << c << ", f = " << f << " Hz";
                }
                last_err[k] = err[k];
            }
            if (0.0001 / dv > 0.5863) crossed = true;
        }
        EXPECT_TRUE(crossed);
    }
}

}  // namespace
