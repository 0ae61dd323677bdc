// The Helmholtz-energy engine and the fluids' equations of state: the
// papers' tables, thermodynamic consistency against numerical derivatives of
// p(rho, T), zero-density limits, the gas-branch density solver and its
// refusals.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "helmholtz.hpp"
#include "velk/gas.hpp"

namespace {

using namespace velk::gas;

const Fluid &fluid(const char *name) { return *find_fluid(name); }

// Within half a unit of the last printed digit (DECIMALS after the point).
void expect_printed(double value, double printed, int decimals, const std::string &what) {
    const double half = 0.5 * std::pow(10.0, -decimals) * (1.0 + 1e-9);
    EXPECT_NEAR(value, printed, half) << what;
}

struct TablePoint {
    double T, p_MPa;        // K, MPa
    double rho; int d_rho;  // kg/m3, printed decimals
    double cv; int d_cv;    // kJ/(kg K)
    double cp; int d_cp;
    double w; int d_w;      // m/s
};

// Argon: Tegeler, Span and Wagner, J. Phys. Chem. Ref. Data 28, 779 (1999),
// Table 34 (thermodynamic properties in the single-phase region), the gas
// states among its entries.
TEST(GasEos, ArgonReproducesTheTablesOfTegelerSpanWagner) {
    const TablePoint table[] = {
        {700.0, 0.1, 0.68619, 5, 0.31223, 5, 0.5205, 4, 492.95, 2},
        {150.0, 0.5, 16.605, 3, 0.32098, 5, 0.55987, 5, 224.97, 2},
        {170.0, 1.0, 29.723, 3, 0.32356, 5, 0.57801, 5, 238.88, 2},
        {150.0, 4.0, 209.45, 2, 0.46106, 5, 1.8982, 4, 193.39, 2},
        {675.0, 5.0, 35.123, 3, 0.31374, 5, 0.52898, 5, 493.26, 2},
        {400.0, 10.0, 119.43, 2, 0.32049, 5, 0.57843, 5, 391.51, 2},
    };
    const Fluid &ar = fluid("argon");
    for (const TablePoint &t : table) {
        const std::string at = "argon at " + std::to_string(t.T) + " K, " + std::to_string(t.p_MPa) + " MPa";
        const Isotherm iso(ar, t.T);
        const double rho = gas_density(iso, t.p_MPa * 1e6);
        const State s = state_at(iso, rho);
        expect_printed(rho * ar.M, t.rho, t.d_rho, at + ": density");
        expect_printed(s.cv / ar.M / 1000.0, t.cv, t.d_cv, at + ": cv");
        expect_printed(s.cp / ar.M / 1000.0, t.cp, t.d_cp, at + ": cp");
        expect_printed(std::sqrt(s.w2M / ar.M), t.w, t.d_w, at + ": w");
    }
}

// Nitrogen: Span et al., J. Phys. Chem. Ref. Data 29, 1361 (2000), the
// table of single-phase states (p. 1410), its gas states, at T and p: molar
// density mol/dm3, cv and cp J/(mol K), w m/s.
TEST(GasEos, NitrogenReproducesTheTablesOfSpanEtAl) {
    struct Check { double T, p_MPa, rho; int d_rho; double cv, cp, w; };
    const Check table[] = {
        {80.0, 0.1, 0.15633, 5, 21.48, 31.15, 178.3},
        {1000.0, 2.0, 0.23889, 5, 24.40, 32.75, 635.5},
        {350.0, 20.0, 6.3552, 4, 21.64, 34.19, 449.7},
    };
    const Fluid &n2 = fluid("nitrogen");
    for (const Check &c : table) {
        const std::string at = "nitrogen at " + std::to_string(c.T) + " K";
        const Isotherm iso(n2, c.T);
        const State s = state_at(iso, gas_density(iso, c.p_MPa * 1e6));
        expect_printed(s.rho / 1000.0, c.rho, c.d_rho, at + ": density");
        expect_printed(s.cv, c.cv, 2, at + ": cv");
        expect_printed(s.cp, c.cp, 2, at + ": cp");
        expect_printed(std::sqrt(s.w2M / n2.M), c.w, 1, at + ": w");
    }
}

// The vapour-pressure equations that decide between gas and liquid against
// the saturation pressures of the papers' tables (argon: Tegeler et al.,
// Table 33; nitrogen: Span et al., the saturation table), within 1e-4.
TEST(GasEos, VapourPressureEquationsAgreeWithTheSaturationTables) {
    struct Check { const char *gas; double T, ps_MPa; };
    const Check table[] = {
        {"argon", 83.8058, 0.068891}, {"argon", 90.0, 0.13351}, {"argon", 120.0, 1.2130},
        {"argon", 150.0, 4.7346},     {"nitrogen", 100.0, 0.77827}, {"nitrogen", 120.0, 2.51058},
        {"nitrogen", 126.0, 3.36453},
    };
    for (const Check &c : table)
        EXPECT_NEAR(vapour_pressure(fluid(c.gas), c.T) / (c.ps_MPa * 1e6), 1.0, 1e-4)
            << c.gas << " at " << c.T << " K";
}

// Xenon and krypton: Lemmon and Span, J. Chem. Eng. Data 51, 785 (2006),
// Table 10 (values for checking an implementation, at T and rho, near the
// critical point where every term matters).
TEST(GasEos, XenonAndKryptonReproduceTheCheckValuesOfLemmonAndSpan) {
    struct Check { const char *gas; double T, rho, p_kPa, cv, cp, w; };
    const Check table[] = {
        {"xenon", 291.0, 8000.0, 5986.014, 28.692, 3063.309, 125.648},
        {"krypton", 211.0, 10000.0, 5741.445, 27.390, 1667.678, 137.838},
    };
    for (const Check &c : table) {
        const Fluid &f = fluid(c.gas);
        const State s = state_at(Isotherm(f, c.T), c.rho);
        expect_printed(s.p / 1000.0, c.p_kPa, 3, std::string(c.gas) + ": p");
        expect_printed(s.cv, c.cv, 3, std::string(c.gas) + ": cv");
        expect_printed(s.cp, c.cp, 3, std::string(c.gas) + ": cp");
        expect_printed(std::sqrt(s.w2M / f.M), c.w, 3, std::string(c.gas) + ": w");
    }
}

// p(rho, T) of the equation of state.
double pressure(const Fluid &f, double T, double rho) {
    return state_at(Isotherm(f, T), rho).p;
}

// cp - cv and the speed of sound from the Helmholtz derivatives against
// central differences of p(rho, T):
//   cp - cv = T (dp/dT)_rho^2 / (rho^2 (dp/drho)_T),
//   w^2 M = (dp/drho)_T + T (dp/dT)_rho^2 / (rho^2 cv).
TEST(GasEos, HeatCapacitiesAndSpeedOfSoundAgreeWithNumericalDerivatives) {
    struct Case { const char *gas; double T, p_kPa; };
    const Case cases[] = {
        {"argon", 273.16, 500.0},   {"argon", 160.0, 15000.0}, {"argon", 120.0, 800.0},
        {"helium", 273.16, 1000.0}, {"helium", 10.0, 500.0},   {"neon", 50.0, 5000.0},
        {"krypton", 300.0, 5000.0}, {"xenon", 300.0, 3000.0},  {"nitrogen", 300.0, 10000.0},
        {"nitrogen", 100.0, 500.0},
    };
    for (const Case &c : cases) {
        const Fluid &f = fluid(c.gas);
        const Isotherm iso(f, c.T);
        const double rho = gas_density(iso, c.p_kPa * 1000.0);
        const State s = state_at(iso, rho);
        const double hT = 1e-4 * c.T, hr = 1e-5 * rho;
        const double dpdT = (pressure(f, c.T + hT, rho) - pressure(f, c.T - hT, rho)) / (2 * hT);
        const double dpdr = (pressure(f, c.T, rho + hr) - pressure(f, c.T, rho - hr)) / (2 * hr);
        const double diff = c.T * dpdT * dpdT / (rho * rho * dpdr);
        const std::string at = std::string(c.gas) + " at " + std::to_string(c.T) + " K";
        EXPECT_NEAR(s.cp - s.cv, diff, 2e-7 * diff) << at;
        EXPECT_NEAR(s.dpdrho_T, dpdr, 2e-8 * dpdr) << at;
        const double w2M = dpdr + c.T * dpdT * dpdT / (rho * rho * s.cv);
        EXPECT_NEAR(s.w2M, w2M, 2e-8 * w2M) << at;
        EXPECT_NEAR(s.p, c.p_kPa * 1000.0, 1e-12 * s.p) << at << ": the solved density";
    }
}

// Zero density: cp = 5R/2 (monatomic), w^2 = gamma0 R T / M, and B and beta_a
// of the equation as the limits of (Z - 1)/rho and of
// (w^2 M/(gamma0 R T) - 1)/(rho Z) (Richardson extrapolation from rho and 2 rho).
TEST(GasEos, ZeroDensityLimitsAndVirialCoefficients) {
    for (const char *gas : {"helium", "neon", "argon", "krypton", "xenon", "nitrogen"}) {
        const Fluid &f = fluid(gas);
        for (double T : {f.T_min + 20.0, 273.16, 700.0}) {
            const Isotherm iso(f, T);
            const State s0 = state_at(iso, 1e-12);
            const double g0 = s0.cp0 / s0.cv0;
            if (std::string(gas) != "nitrogen") {
                EXPECT_NEAR(s0.cp / f.R, 2.5, 1e-12) << gas;
                EXPECT_NEAR(s0.cp0 / f.R, 2.5, 1e-15) << gas;
            }
            EXPECT_NEAR(s0.w2M / (g0 * f.R * T), 1.0, 1e-12) << gas;

            double B, TdB, T2d2B;
            iso.virial(B, TdB, T2d2B);
            const double beta = 2 * B + 2 * (g0 - 1) * TdB + (g0 - 1) * (g0 - 1) / g0 * T2d2B;
            auto fz = [&](double rho) { return (state_at(iso, rho).Z - 1.0) / rho; };
            auto fw = [&](double rho) {
                const State s = state_at(iso, rho);
                return (s.w2M / (g0 * f.R * T) - 1.0) / (rho * s.Z);
            };
            const double r = 1e-5 * f.rhoc;
            const double scale = 1.0 / f.rhoc;  // a typical size of B
            EXPECT_NEAR(2 * fz(r) - fz(2 * r), B, 1e-7 * scale) << gas << " B at " << T << " K";
            EXPECT_NEAR(2 * fw(r) - fw(2 * r), beta, 1e-6 * scale) << gas << " beta_a at " << T << " K";
            // T dB/dT and T^2 d2B/dT2 against differences of B(T).
            const double h = 1e-4 * T;
            double Bp, Bm, x, y;
            Isotherm(f, T + h).virial(Bp, x, y);
            Isotherm(f, T - h).virial(Bm, x, y);
            EXPECT_NEAR(TdB, T * (Bp - Bm) / (2 * h), 1e-6 * scale) << gas;
            EXPECT_NEAR(T2d2B, T * T * (Bp - 2 * B + Bm) / (h * h), 1e-5 * scale) << gas;
        }
    }
}

// Helium against independent values: the virial coefficients of helium-4 in
// NIST's "Database of the Thermophysical Properties of Gases Used in the
// Semiconductor Industry" (SRD 134), B(T) with its stated uncertainty of 1 %,
// T dB/dT (no uncertainty stated: 1 % of B is taken) and C(T) with 10 %.
//  - B of the equation of state at the table's temperatures within 1 %.
//  - At the temperatures of acoustic thermometry, 50 kPa to 1 MPa: the
//    density against p = rho R T (1 + B rho + C rho^2) within
//    u(B) rho + u(C) rho^2, and the speed of sound against
//    w^2 = (5/3) R T/M (1 + beta_a p/(R T)), beta_a as in velk/gas.hpp, within
//    half of (u(beta_a) + 2 |C| p/(R T)) p/(R T): u(beta_a) = (2 + 4/3) u(B)
//    and the second-order term of the expansion bounded by 2 |C| (p/(R T))^2.
//    The table's values are interpolated linearly to T; T^2 d2B/dT2 is
//    T d(T dB/dT)/dT - T dB/dT with the slope of T dB/dT over the rows 50 K
//    apart around T.  R = 8.314462618 J/(mol K).
TEST(GasEos, HeliumAgreesWithTheVirialCoefficientsOfSrd134) {
    struct Row { double T, B, TdB, C; };  // K, cm3/mol, cm3/mol, cm6/mol2
    const Row rows[] = {
        {100.0, 11.636, 2.114, 115.30},  {200.0, 12.138, -0.390, 121.52},
        {250.0, 11.993, -0.896, 112.75}, {273.15, 11.906, -1.066, 109.01},
        {275.0, 11.899, -1.078, 108.73}, {300.0, 11.798, -1.229, 105.04},
        {325.0, 11.695, -1.356, 101.69}, {400.0, 11.383, -1.636, 93.33},
        {500.0, 10.990, -1.868, 85.19},  {1000.0, 9.538, -2.251, 66.41},
    };
    const Fluid &he = fluid("helium");
    for (const Row &r : rows) {
        double B, TdB, T2d2B;
        Isotherm(he, r.T).virial(B, TdB, T2d2B);
        EXPECT_NEAR(B * 1e6, r.B, 0.01 * r.B) << r.T << " K";
    }
    const auto row = [&](double T) {
        int i = 0;
        while (rows[i + 1].T < T) ++i;
        return i;
    };
    const double R = 8.314462618, g0 = 5.0 / 3.0;
    const auto index_of = [&](double T) {
        int i = 0;
        while (rows[i].T != T) ++i;
        return i;
    };
    struct Agt { double T, lo, hi; };  // K; the rows of the slope of T dB/dT
    for (const Agt &a : {Agt{273.16, 250.0, 300.0}, Agt{302.9146, 275.0, 325.0}}) {
        const double T = a.T;
        const int i = row(T);
        const double f = (T - rows[i].T) / (rows[i + 1].T - rows[i].T);
        const auto at = [&](double Row::*x) { return 1e-6 * (rows[i].*x + f * (rows[i + 1].*x - rows[i].*x)); };
        const double B = at(&Row::B), TdB = at(&Row::TdB), C = 1e-6 * at(&Row::C);
        const int lo = index_of(a.lo), hi = index_of(a.hi);
        const double slope = 1e-6 * (rows[hi].TdB - rows[lo].TdB) / (rows[hi].T - rows[lo].T);
        const double T2d2B = T * slope - TdB;
        const double beta = 2 * B + 2 * (g0 - 1) * TdB + (g0 - 1) * (g0 - 1) / g0 * T2d2B;
        const double uB = 0.01 * B, uC = 0.1 * C, ubeta = (2.0 + 4.0 / 3.0) * uB;
        for (double p_kPa : {50.0, 100.0, 500.0, 1000.0}) {
            const Properties g = properties("helium", T, p_kPa);
            const double p = 1e3 * p_kPa, x = p / (R * T);
            double rho = x;
            for (int k = 0; k < 20; ++k) rho = x / (1.0 + B * rho + C * rho * rho);
            const std::string at_state = std::to_string(T) + " K, " + std::to_string(p_kPa) + " kPa";
            EXPECT_NEAR(g.molar_density.value / rho, 1.0, uB * rho + uC * rho * rho) << at_state;
            const double w = std::sqrt(g0 * R * T / g.molar_mass.value * (1.0 + beta * x));
            EXPECT_NEAR(g.speed_of_sound.value / w, 1.0, 0.5 * (ubeta + 2.0 * std::fabs(C) * x) * x)
                << at_state;
        }
    }
}

// Helium-4 at 273.16 K against the ab initio values from the pair potential of
// Czachorowski, Przybytek, Lesiuk, Puchalski and Jeziorski, Phys. Rev. A 102,
// 042810 (2020), as printed for checking in the phase-shift data set of Harvey
// and Garberoglio, Metrologia 62 (2025) (NIST Public Data Repository
// mds2-3802): B = 11.928088 cm3/mol, T dB/dT = -1.077099 cm3/mol,
// T^2 d2B/dT2 = -0.748414 cm3/mol, beta_a = 22.220466 cm3/mol.  The equation
// of state states no uncertainty of its virial coefficients; it lies 0.15 %
// above in B and 0.08 % in beta_a (1.8e-8 m3/mol each: 8e-6 of the density and
// 4e-6 of the speed of sound at 1 MPa), and the bounds below hold it there.
// The printed beta_a follows from the printed B and its derivatives by the
// formula of velk/gas.hpp to the printed digits, which checks that formula.
TEST(GasEos, HeliumVirialCoefficientsNearTheAbInitioValuesAtTheTriplePoint) {
    const double B = 11.928088, TdB = -1.077099, T2d2B = -0.748414, beta_a = 22.220466;  // cm3/mol
    const double g0 = 5.0 / 3.0;
    EXPECT_NEAR(2 * B + 2 * (g0 - 1) * TdB + (g0 - 1) * (g0 - 1) / g0 * T2d2B, beta_a, 2e-6);
    const Properties he = properties("helium", 273.16, 100.0);
    EXPECT_NEAR(he.second_virial.value * 1e6 / B, 1.0, 0.002);
    EXPECT_NEAR(he.acoustic_virial.value * 1e6 / beta_a, 1.0, 0.001);
}

// The solver takes the gas branch wherever it exists in the region served,
// also close to saturation and around the critical temperature, and refuses
// the rest.
TEST(GasEos, DensitySolverFindsTheGasBranchAndRefusesTheLiquid) {
    for (const Fluid *f : fluids()) {
        for (double Tr : {1.002, 1.05, 1.5}) {
            const double T = Tr * f->Tc;
            for (double p : {1e3, 1e5, 2e6, 2e7}) {
                const Isotherm iso(*f, T);
                const double rho = gas_density(iso, p);
                EXPECT_NEAR(state_at(iso, rho).p, p, 1e-11 * p) << f->name << " " << T << " K " << p << " Pa";
            }
        }
        // Below T_c: just below the vapour pressure it is gas, above refused.
        for (double Tr : {0.7, 0.9, 0.99, 0.995, 0.999}) {
            const double T = Tr * f->Tc;
            if (T < f->T_min) continue;
            const double ps = vapour_pressure(*f, T);
            const Isotherm iso(*f, T);
            for (double x : {0.5, 0.995, 0.9999}) {
                const double rho = gas_density(iso, x * ps);
                const State s = state_at(iso, rho);
                EXPECT_LT(rho, f->rhoc) << f->name << " " << T << " K";
                EXPECT_GT(s.dpdrho_T, 0.0) << f->name << " " << T << " K";
                EXPECT_NEAR(s.p, x * ps, 1e-11 * ps) << f->name << " " << T << " K";
            }
            EXPECT_THROW(gas_density(iso, 1.001 * ps), Error) << f->name;
        }
    }
    try {
        gas_density(Isotherm(fluid("argon"), 100.0), 1e6);
        FAIL() << "liquid argon accepted";
    } catch (const Error &e) {
        EXPECT_NE(std::string(e.what()).find("saturation pressure"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("pressure_kPa"), std::string::npos) << e.what();
    }
}

}  // namespace
