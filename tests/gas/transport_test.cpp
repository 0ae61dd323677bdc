// Viscosity and thermal conductivity of argon and nitrogen against the check
// values of Lemmon and Jacobsen, Int. J. Thermophys. 25, 21 (2004), Table V,
// at given temperature and molar density, to the printed digits.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "helmholtz.hpp"
#include "transport.hpp"
#include "velk/gas.hpp"

namespace {

using namespace velk::gas;

struct Check {
    double T, rho;          // K, mol/dm3
    double eta; int d_eta;  // muPa s, printed decimals
    double lambda; int d_lambda;  // mW/(m K)
};

void check_table(const char *gas, const Check *table, int n) {
    const Fluid &f = *find_fluid(gas);
    for (int i = 0; i < n; ++i) {
        const Check &c = table[i];
        TransportParts p;
        ASSERT_TRUE(lemmon_jacobsen_parts(f, c.T, c.rho * 1000.0, p));
        const std::string at = std::string(gas) + " at " + std::to_string(c.T) + " K, " +
                               std::to_string(c.rho) + " mol/dm3";
        const double eta = (p.eta0 + p.eta_r) * 1e6;
        const double lambda = (p.lambda0 + p.lambda_r + p.lambda_c) * 1e3;
        EXPECT_NEAR(eta, c.eta, 0.5 * std::pow(10.0, -c.d_eta)) << at << ": viscosity";
        EXPECT_NEAR(lambda, c.lambda, 0.5 * std::pow(10.0, -c.d_lambda)) << at << ": conductivity";
    }
}

TEST(GasTransport, ArgonTableV) {
    const Check table[] = {
        {100.0, 0.0, 8.18940, 5, 6.36587, 5},   {300.0, 0.0, 22.7241, 4, 17.8042, 4},
        {100.0, 33.0, 184.232, 3, 111.266, 3},  {200.0, 10.0, 25.5662, 4, 26.1377, 4},
        {300.0, 5.0, 26.3706, 4, 23.2302, 4},   {150.69, 13.4, 27.6101, 4, 856.793, 3},
    };
    check_table("argon", table, 6);
}

TEST(GasTransport, NitrogenTableV) {
    const Check table[] = {
        {100.0, 0.0, 6.90349, 5, 9.27749, 5},   {300.0, 0.0, 17.8771, 4, 25.9361, 4},
        {100.0, 25.0, 79.7418, 4, 103.834, 3},  {200.0, 10.0, 21.0810, 4, 36.0099, 4},
        {300.0, 5.0, 20.7430, 4, 32.7694, 4},   {126.195, 11.18, 18.2978, 4, 675.8, 1},
    };
    check_table("nitrogen", table, 6);
}

}  // namespace

namespace {

using namespace velk::gas;

// Helium: thermal conductivity against Hands and Arp, Cryogenics 21, 697
// (1981), Table 4 (gas states above the critical region, at T and p): the
// dilute states to the printed 4 decimals in W/(m K), the dense ones within
// 0.3 % (the table's densities come from an older equation of state than the
// one used here, and the excess term follows the density); below 100 K
// (outside the tabulated zero-density values) that is what properties() gives.
// The dilute-gas viscosity of McCarty (1972) against the ab initio value
// 19.8253 muPa s at 298.15 K (Cencek et al., J. Chem. Phys. 136, 224303
// (2012)) within its 2 %, in fact 0.2 %, and so the tabulated value.
TEST(GasTransport, HeliumCorrelations) {
    struct Check { double T, p_kPa, lambda; };
    const Check table[] = {
        {800.0, 100.0, 0.3085}, {300.0, 100.0, 0.1560}, {20.0, 100.0, 0.0262},
        {20.0, 2000.0, 0.0327}, {20.0, 10000.0, 0.0587},
    };
    for (const Check &c : table) {
        const Properties p = properties("helium", c.T, c.p_kPa);
        const double tol = c.p_kPa <= 100.0 ? 0.5e-4 : 3e-3 * c.lambda;
        EXPECT_NEAR(helium_conductivity(c.T, p.density.value), c.lambda, tol) << c.T << " K, " << c.p_kPa << " kPa";
        if (c.T < helium_table_T_min) {
            EXPECT_NEAR(p.thermal_conductivity.value, helium_conductivity(c.T, p.density.value),
                        1e-14 * c.lambda);
            EXPECT_EQ(p.thermal_conductivity.source, helium_conductivity_source);
        }
    }
    EXPECT_NEAR(helium_dilute_viscosity(298.15) / 19.8253e-6, 1.0, 2e-3);
    EXPECT_NEAR(properties("helium", 298.15, 1.0).viscosity.value / 19.8253e-6, 1.0, 2e-3);
}

// Helium's correlations against the dilute-gas viscosity and thermal
// conductivity of helium-4 in NIST's "Database of the Thermophysical
// Properties of Gases Used in the Semiconductor Industry" (SRD 134), stated
// uncertainty 0.1 %, printed to 0.1 muPa s and 0.1 mW/(m K): every value
// within the 2 % velk gives the correlations (the table's values are the
// better ones), and from 200 K to 500 K, the range of acoustic thermometry,
// within 0.6 % (they agree to 0.5 %; a wrong coefficient shows at once).
// properties() takes the table from 100 K to 1000 K: at its rows the printed
// value, with 0.1 % and the rounding; the density term of the correlations on
// top.
TEST(GasTransport, HeliumAgreesWithTheDiluteGasValuesOfSrd134) {
    struct Row { double T, lambda, eta; };  // K, mW/(m K), muPa s
    const Row rows[] = {
        {100.0, 74.8, 9.6},     {200.0, 118.5, 15.1},  {273.15, 146.2, 18.7}, {300.0, 155.9, 19.9},
        {400.0, 189.9, 24.3},   {500.0, 221.7, 28.3},  {1000.0, 362.6, 46.4},
    };
    for (const Row &r : rows) {
        const double dl = helium_conductivity(r.T, 0.0) * 1e3 / r.lambda - 1.0;
        const double de = helium_dilute_viscosity(r.T) * 1e6 / r.eta - 1.0;
        const double rl = 0.001 + 0.05 / r.lambda, re = 0.001 + 0.05 / r.eta;  // table: u and rounding
        EXPECT_LT(std::fabs(dl), 0.02 + rl) << r.T << " K";
        EXPECT_LT(std::fabs(de), 0.02 + re) << r.T << " K";
        if (r.T >= 200.0 && r.T <= 500.0) {
            EXPECT_LT(std::fabs(dl), 0.006) << r.T << " K";
            EXPECT_LT(std::fabs(de), 0.006) << r.T << " K";
        }
        const Properties g = properties("helium", r.T, 1.0);  // 1 kPa: the density term below 3e-5
        EXPECT_NEAR(g.thermal_conductivity.value * 1e3, r.lambda, 3e-5 * r.lambda) << r.T << " K";
        EXPECT_NEAR(g.viscosity.value * 1e6, r.eta, 3e-5 * r.eta) << r.T << " K";
        EXPECT_GE(g.thermal_conductivity.u_rel, 0.001);
        EXPECT_LE(g.thermal_conductivity.u_rel, rl);
        EXPECT_GE(g.viscosity.u_rel, 0.001);
        EXPECT_LE(g.viscosity.u_rel, re);
        EXPECT_EQ(g.thermal_conductivity.source, helium_tabulated_conductivity_source);
        EXPECT_EQ(g.viscosity.source, helium_tabulated_viscosity_source);
    }
}

// Between the rows of SRD 134 the tabulated values are interpolated (ln y
// linear in ln T) with an allowance of 1e-4 for the interpolation: relative
// to the smooth correlations, the interpolated value at every 1 K from 100 K
// to 1000 K lies between its neighbouring rows' within 1e-4.
TEST(GasTransport, HeliumTableInterpolationStaysWithinItsAllowance) {
    const double rows[] = {100, 120, 140, 160, 180, 200, 225, 250, 273.15, 275, 300,
                           325, 350, 375, 400, 450, 500, 600, 700, 800, 900, 1000};
    const auto deviations = [](double T, double &dl, double &de) {
        HeliumDilute d;
        EXPECT_TRUE(helium_tabulated_dilute(T, d));
        dl = d.lambda0 / helium_conductivity(T, 0.0) - 1.0;
        de = d.eta0 / helium_dilute_viscosity(T) - 1.0;
    };
    std::size_t i = 0;
    for (double T = 100.0; T <= 1000.0; T += 1.0) {
        while (rows[i + 1] < T) ++i;
        double la, ea, lb, eb, l, e;
        deviations(rows[i], la, ea);
        deviations(rows[i + 1], lb, eb);
        deviations(T, l, e);
        EXPECT_GE(l, std::min(la, lb) - 1e-4) << T << " K";
        EXPECT_LE(l, std::max(la, lb) + 1e-4) << T << " K";
        EXPECT_GE(e, std::min(ea, eb) - 1e-4) << T << " K";
        EXPECT_LE(e, std::max(ea, eb) + 1e-4) << T << " K";
    }
    HeliumDilute d;
    EXPECT_FALSE(helium_tabulated_dilute(99.0, d));
    EXPECT_FALSE(helium_tabulated_dilute(1001.0, d));
}

// The viscosity-ratio route of May, Moldover, Berg and Hurly, Metrologia 43,
// 247 (2006): the ratio at 298.15 K against the directly measured
// 1.13800(18) of the same paper; argon's viscosity from an ab initio helium
// value carries the ratio's 0.024 % and the helium value's uncertainty, and
// agrees with Lemmon and Jacobsen within their 2 %.
TEST(GasTransport, ArgonViscosityByTheRatioRoute) {
    EXPECT_NEAR(argon_helium_viscosity_ratio(298.15), 1.13800, 0.00018);
    Options o;
    o.viscosity_ratio = true;
    o.helium_eta0 = 19.8253e-6;
    o.helium_eta0_u_rel = 0.00004;
    const Properties ratio = properties("argon", 298.15, 100.0, o);
    const Properties lj = properties("argon", 298.15, 100.0);
    EXPECT_NEAR(ratio.viscosity.value / lj.viscosity.value, 1.0, 0.02);
    EXPECT_NEAR(ratio.viscosity.u_rel, std::hypot(0.00024, 0.00004), 2e-6);
    EXPECT_NE(ratio.viscosity.source.find("May, Moldover"), std::string_view::npos);
    // Without a given helium value, helium's tabulated value and its
    // uncertainty (NIST SRD 134).
    o.helium_eta0 = NAN;
    HeliumDilute he;
    ASSERT_TRUE(helium_tabulated_dilute(298.15, he));
    const Properties tab = properties("argon", 298.15, 100.0, o);
    EXPECT_NEAR(tab.viscosity.u_rel, std::hypot(0.00024, he.u_eta0), 1e-5);
    EXPECT_NEAR(tab.viscosity.value / ratio.viscosity.value, he.eta0 / 19.8253e-6, 1e-6);
    // Outside its range and for other gases the route is refused.
    EXPECT_THROW(properties("argon", 450.0, 100.0, o), Error);
    EXPECT_THROW(properties("nitrogen", 300.0, 100.0, o), Error);
    o.helium_eta0 = -1.0;
    EXPECT_THROW(properties("argon", 300.0, 100.0, o), Error);
}

}  // namespace
