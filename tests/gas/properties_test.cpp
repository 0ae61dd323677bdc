// velk::gas::properties: the result as a whole, its units, sources and
// uncertainties, the molar mass from isotopes, and the errors of bad input.
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "velk/gas.hpp"

namespace {

using namespace velk::gas;

std::string error_of(auto &&call) {
    try {
        call();
    } catch (const Error &e) {
        return e.what();
    }
    return "(no error)";
}

TEST(GasProperties, EveryGasGivesEveryThermodynamicPropertyWithSourceAndUncertainty) {
    for (std::string_view name : gas_names()) {
        const Properties p = properties(name, 300.0, 500.0);
        EXPECT_EQ(p.gas, name);
        for (const Quantity *q : {&p.density, &p.molar_density, &p.compressibility, &p.cp, &p.cv,
                                  &p.gamma, &p.speed_of_sound, &p.molar_mass}) {
            EXPECT_TRUE(std::isfinite(q->value)) << name;
            EXPECT_GT(q->u_rel, 0.0) << name;
            EXPECT_FALSE(q->unit.empty());
            EXPECT_FALSE(q->source.empty());
        }
        EXPECT_NEAR(p.density.value, p.molar_density.value * p.molar_mass.value, 1e-15 * p.density.value);
        EXPECT_NEAR(p.gamma.value, p.cp.value / p.cv.value, 1e-15);
        EXPECT_NEAR(p.compressibility.value,
                    500e3 / (p.molar_density.value * 8.314 * 300.0), 2e-2) << name;
    }
    // Aliases and case.
    EXPECT_EQ(properties("Ar", 300.0, 100.0).gas, "argon");
    EXPECT_EQ(properties("HELIUM-4", 300.0, 100.0).gas, "helium");
    EXPECT_EQ(properties("N2", 300.0, 100.0).gas, "nitrogen");
}

// The one list of the properties (velk gas, the budget inputs and Python take
// theirs from it): every Quantity of Properties once, under a distinct name,
// with the unit that properties() gives it.
TEST(GasProperties, ThePropertyListNamesEveryQuantityOnceWithItsUnit) {
    constexpr std::size_t first = offsetof(Properties, molar_mass);
    static_assert(std::size(property_fields) * sizeof(Quantity) == sizeof(Properties) - first);
    const Properties p = properties("argon", 300.0, 100.0);
    for (std::size_t i = 0; i < std::size(property_fields); ++i) {
        const PropertyField &f = property_fields[i];
        EXPECT_EQ((p.*f.member).unit, f.unit) << f.name;
        EXPECT_EQ(&property_field(f.member), &f) << f.name;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(property_fields[j].name, f.name);
            EXPECT_NE(property_fields[j].member, f.member) << f.name;
        }
    }
}

TEST(GasProperties, TransportWhereACorrelationExistsAndNotAvailableElsewhere) {
    const Properties ar = properties("argon", 273.16, 100.0);
    EXPECT_NEAR(ar.viscosity.value, 21.0e-6, 0.5e-6);
    EXPECT_NEAR(ar.thermal_conductivity.value, 16.5e-3, 0.5e-3);
    EXPECT_EQ(ar.viscosity.u_rel, 0.02);
    const Properties he = properties("helium", 273.16, 100.0);
    EXPECT_NEAR(he.viscosity.value, 18.7e-6, 0.2e-6);
    const Properties xe = properties("xenon", 300.0, 100.0);
    EXPECT_TRUE(std::isnan(xe.viscosity.value));
    EXPECT_EQ(xe.viscosity.source, "not available");
}

TEST(GasProperties, MolarMassFromIsotopes) {
    // The default: the standard atomic weight.
    const MolarMass ar = molar_mass("argon");
    EXPECT_DOUBLE_EQ(ar.value, 0.039948);
    EXPECT_DOUBLE_EQ(ar.u, 1e-6);
    // Pure argon-40: its atomic mass; no uncertainty of the fractions.
    const MolarMass ar40 = molar_mass("argon", {{40, 1.0, 0.0}});
    EXPECT_NEAR(ar40.value, 39.9623831237e-3, 1e-15);
    EXPECT_EQ(ar40.u, 0.0);
    // Atmospheric-like argon: 40Ar 0.996035(25), 38Ar 0.000629(7), 36Ar 0.003336(21).
    const MolarMass atm = molar_mass("argon", {{40, 0.996035, 25e-6}, {38, 0.000629, 7e-6},
                                               {36, 0.003336, 21e-6}});
    EXPECT_NEAR(atm.value * 1e3, 39.9478, 1e-4);
    const double u = std::hypot((39.9623831237 - atm.value * 1e3) * 25e-6,
                                (37.96273211 - atm.value * 1e3) * 7e-6,
                                (35.967545105 - atm.value * 1e3) * 21e-6);
    EXPECT_NEAR(atm.u * 1e3, u, 1e-12);
    // Nitrogen counts two atoms.
    EXPECT_NEAR(molar_mass("nitrogen", {{14, 1.0, 0.0}}).value, 2 * 14.00307400425e-3, 1e-15);
    // The molar mass carries into the specific properties only.
    const Properties std_ar = properties("argon", 300.0, 100.0);
    const Properties pure = properties("argon", 300.0, 100.0, {{{40, 1.0, 0.0}}});
    EXPECT_EQ(pure.molar_density.value, std_ar.molar_density.value);
    EXPECT_NEAR(pure.speed_of_sound.value / std_ar.speed_of_sound.value,
                std::sqrt(0.039948 / 39.9623831237e-3), 1e-15);
}

// A coverage check of the isotope propagation with seeded synthetic data: the
// fractions drawn with their standard uncertainties (renormalised), the
// stated u(M) covers the spread of M.
TEST(GasProperties, IsotopeUncertaintyCoversSyntheticCompositions) {
    const double x40 = 0.996035, x38 = 0.000629, x36 = 0.003336;
    const double u40 = 25e-6, u38 = 7e-6, u36 = 21e-6;
    const MolarMass ref = molar_mass("argon", {{40, x40, u40}, {38, x38, u38}, {36, x36, u36}});
    std::uint64_t state = 12345;
    auto normal = [&]() {  // Box-Muller on a 64-bit LCG
        auto uni = [&]() {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return ((state >> 11) + 0.5) / 9007199254740992.0;
        };
        return std::sqrt(-2.0 * std::log(uni())) * std::cos(6.283185307179586 * uni());
    };
    const int n = 20000;
    int inside = 0;
    for (int i = 0; i < n; ++i) {
        const double a = x40 + u40 * normal(), b = x38 + u38 * normal(), c = x36 + u36 * normal();
        const double M = (a * 39.9623831237 + b * 37.96273211 + c * 35.967545105) / (a + b + c) * 1e-3;
        if (std::fabs(M - ref.value) <= ref.u) ++inside;
    }
    EXPECT_NEAR(inside / double(n), 0.6827, 0.01);
}

TEST(GasProperties, BadInputGivesClearErrors) {
    EXPECT_NE(error_of([] { properties("argon", 0.0, 100.0); }).find("temperature_K must be positive"), std::string::npos);
    EXPECT_NE(error_of([] { properties("argon", -5.0, 100.0); }).find("temperature_K must be positive"), std::string::npos);
    EXPECT_NE(error_of([] { properties("argon", NAN, 100.0); }).find("temperature_K"), std::string::npos);
    EXPECT_NE(error_of([] { properties("argon", INFINITY, 100.0); }).find("temperature_K"), std::string::npos);
    EXPECT_NE(error_of([] { properties("argon", 300.0, 0.0); }).find("pressure_kPa must be positive"), std::string::npos);
    EXPECT_NE(error_of([] { properties("argon", 300.0, -1.0); }).find("pressure_kPa must be positive"), std::string::npos);
    EXPECT_NE(error_of([] { properties("argon", 300.0, NAN); }).find("pressure_kPa"), std::string::npos);
    EXPECT_NE(error_of([] { properties("argon", 50.0, 100.0); }).find("outside the gas region"), std::string::npos);
    EXPECT_NE(error_of([] { properties("argon", 1200.0, 100.0); }).find("outside the gas region"), std::string::npos);
    EXPECT_NE(error_of([] { properties("argon", 300.0, 30000.0); }).find("outside the gas region"), std::string::npos);
    EXPECT_NE(error_of([] { properties("argon", 100.0, 1000.0); }).find("liquid or two-phase"), std::string::npos);
    EXPECT_NE(error_of([] { properties("xenon", 250.0, 5000.0); }).find("liquid or two-phase"), std::string::npos);
    EXPECT_NE(error_of([] { properties("hydrogen", 300.0, 100.0); }).find("unknown gas \"hydrogen\""), std::string::npos);
    EXPECT_NE(error_of([] { molar_mass("argon", {{39, 1.0, 0.0}}); }).find("isotopes[0].mass_number"), std::string::npos);
    EXPECT_NE(error_of([] { molar_mass("argon", {{40, 0.5, 0.0}}); }).find("add up to"), std::string::npos);
    EXPECT_NE(error_of([] { molar_mass("argon", {{40, 1.0, -1.0}}); }).find("u_fraction"), std::string::npos);
}

}  // namespace
