// The dilute-gas route from ab initio pair potentials (Dilute::ab_initio):
// helium-4 against the values its data set's authors print, the analytic
// temperature derivatives against numerical ones, the two routes against
// each other at the temperatures of acoustic thermometry, the switch and its
// refusal for the other gases.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "pair_virial.hpp"
#include "velk/gas.hpp"

namespace {

using namespace velk::gas;

Options ab_initio() {
    Options o;
    o.dilute = Dilute::ab_initio;
    return o;
}

// Helium-4 from the pair potential of Czachorowski et al. (2020): the values
// printed by Harvey and Garberoglio with their phase-shift data set (its
// README, NIST Public Data Repository mds2-3802), cm3/mol: B, T dB/dT,
// T^2 d2B/dT2, beta_a; to their printed digits, or to 5e-8 of the value where
// the trapezoidal rule on the data's grid falls short of them (T^2 d2B/dT2 at
// 10 K: 2.2e-6 cm3/mol off, 2.7e-8 of it).
TEST(GasPairVirial, HeliumReproducesThePrintedValues) {
    struct Row { double T, B, TdB, T2d2B, beta_a; };
    const Row rows[] = {
        {10.0, -23.123061, 41.020085, -82.473578, -13.545630},
        {100.0, 11.675048, 2.090648, -6.998566, 24.271343},
        {273.16, 11.928088, -1.077099, -0.748414, 22.220466},
        {1000.0, 9.550472, -2.255590, 1.992370, 16.624790},
    };
    const auto near = [](double x, double printed) {
        return std::fabs(x - printed) <= std::fmax(0.5e-6 * (1.0 + 1e-9), 5e-8 * std::fabs(printed));
    };
    for (const Row &r : rows) {
        PairVirial pv;
        ASSERT_TRUE(pair_virial("helium", r.T, pv));
        EXPECT_PRED2(near, pv.B * 1e6, r.B) << r.T << " K";
        EXPECT_PRED2(near, pv.TdB * 1e6, r.TdB) << r.T << " K";
        EXPECT_PRED2(near, pv.T2d2B * 1e6, r.T2d2B) << r.T << " K";
        const Properties p = properties("helium", r.T, 1.0, ab_initio());
        EXPECT_EQ(p.second_virial.value, pv.B) << r.T << " K";
        EXPECT_PRED2(near, p.acoustic_virial.value * 1e6, r.beta_a) << r.T << " K";
    }
}

// T dB/dT and T^2 d2B/dT2 (term by term) against central differences of B
// itself, for both gases (argon with its 89 bound states) over the range
// served: steps of 1e-3 T, agreement to 1e-5 of the largest of |B|, |T dB/dT|
// and |T^2 d2B/dT2| (the differences' own truncation error is about 1e-7).
TEST(GasPairVirial, DerivativesAgreeWithNumericalOnes) {
    for (const char *gas : {"helium", "argon"})
        for (double T : {2.5, 20.0, 90.0, 150.0, 273.16, 302.9146, 600.0, 1000.0}) {
            if (std::string(gas) == "argon" && T < 83.8058) continue;
            PairVirial c, up, down;
            const double h = 1e-3 * T;
            pair_virial(gas, T, c);
            pair_virial(gas, T + h, up);
            pair_virial(gas, T - h, down);
            const double TdB = T * (up.B - down.B) / (2.0 * h);
            const double T2d2B = T * T * (up.B - 2.0 * c.B + down.B) / (h * h);
            const double scale = std::fmax(std::fabs(c.B), std::fmax(std::fabs(c.TdB), std::fabs(c.T2d2B)));
            EXPECT_NEAR(c.TdB, TdB, 1e-5 * scale) << gas << " " << T << " K";
            EXPECT_NEAR(c.T2d2B, T2d2B, 1e-5 * scale) << gas << " " << T << " K";
        }
}

// At the triple point of water and the gallium point, the pair route and the
// equation of state agree within what the equation's stated uncertainties
// allow (neither source states one for B or beta_a): at 1 MPa the second
// virial term is nearly all of the gas's non-ideality, so the stated density
// uncertainty u_rho bounds the equation's B to u_rho / rho_n, and the stated
// speed-of-sound uncertainty u_w its beta_a to 2 u_w R T / p.  Found
// (cm3/mol): helium B 11.946 against 11.928, beta_a 22.238 against 22.220;
// argon B -21.198 against -21.040, beta_a 5.404 against 5.612 (273.16 K).
TEST(GasPairVirial, RoutesAgreeWithinTheEquationsUncertainties) {
    const double R = 8.314462618, p_kPa = 1000.0;
    for (const char *gas : {"helium", "argon"})
        for (double T : {273.16, 302.9146}) {
            const Properties e = properties(gas, T, p_kPa);
            const Properties a = properties(gas, T, p_kPa, ab_initio());
            const std::string at = std::string(gas) + " " + std::to_string(T) + " K";
            EXPECT_NEAR(a.second_virial.value, e.second_virial.value,
                        e.density.u_rel / e.molar_density.value) << at;
            EXPECT_NEAR(a.acoustic_virial.value, e.acoustic_virial.value,
                        2.0 * e.speed_of_sound.u_rel * R * T / (1e3 * p_kPa)) << at;
        }
}

// The switch changes the virial coefficients and their source only; the
// other gases refuse it, naming the option.
TEST(GasPairVirial, SwitchesOnlyTheVirialsAndServesHeliumAndArgon) {
    for (const char *gas : {"helium", "argon"}) {
        const Properties e = properties(gas, 273.16, 500.0);
        const Properties a = properties(gas, 273.16, 500.0, ab_initio());
        for (const PropertyField &f : property_fields) {
            const bool virial = f.member == &Properties::second_virial || f.member == &Properties::acoustic_virial;
            if (virial) {
                EXPECT_NE((a.*f.member).value, (e.*f.member).value) << gas << " " << f.name;
                EXPECT_NE((a.*f.member).source.find("ab initio: pair potential of"), std::string_view::npos);
                EXPECT_TRUE(std::isnan((a.*f.member).u_rel));
            } else {
                EXPECT_EQ((a.*f.member).value, (e.*f.member).value) << gas << " " << f.name;
                EXPECT_EQ((a.*f.member).source, (e.*f.member).source) << gas << " " << f.name;
            }
        }
    }
    EXPECT_NE(properties("helium", 300.0, 100.0, ab_initio()).second_virial.source.find("Czachorowski"),
              std::string_view::npos);
    EXPECT_NE(properties("argon", 300.0, 100.0, ab_initio()).second_virial.source.find("Lang"),
              std::string_view::npos);
    for (const char *gas : {"neon", "krypton", "xenon", "nitrogen"}) {
        try {
            properties(gas, 300.0, 100.0, ab_initio());
            FAIL() << gas << " accepted";
        } catch (const Error &e) {
            EXPECT_EQ(std::string(e.what()).rfind("dilute:", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(gas), std::string::npos) << e.what();
        }
    }
}

// The routes by name, as every door takes them: each name gives its route
// and back; any other name (another case, a near miss, empty) is refused
// naming the field and the names served.
TEST(GasPairVirial, RoutesByName) {
    for (const Dilute route : {Dilute::equation, Dilute::ab_initio})
        EXPECT_EQ(dilute_route(dilute_name(route)), route);
    EXPECT_EQ(dilute_name(Dilute::ab_initio), "ab_initio");
    for (const char *bad : {"Ab_Initio", "ab initio", "pair", ""}) {
        try {
            dilute_route(bad);
            FAIL() << bad << " accepted";
        } catch (const Error &e) {
            EXPECT_EQ(std::string(e.what()),
                      "dilute must be \"equation\" or \"ab_initio\", not \"" + std::string(bad) + "\"");
        }
    }
}

}  // namespace
