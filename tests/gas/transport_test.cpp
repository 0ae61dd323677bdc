// Viscosity and thermal conductivity of argon and nitrogen against the check
// values of Lemmon and Jacobsen, Int. J. Thermophys. 25, 21 (2004), Table V,
// at given temperature and molar density, to the printed digits.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "helmholtz.hpp"
#include "transport.hpp"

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
