// The distributions behind the chi-square test and the coverage factors,
// against published tables.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "statistics.hpp"

namespace {

using namespace velk::analysis::statistics;

// Student's t quantiles t_0.975(nu) (NIST/SEMATECH e-Handbook of Statistical
// Methods, table 1.3.6.7.2; the normal quantile 1.959963985 for nu = inf),
// and JCGM 100:2008 table G.2: t = 2.65 for a coverage of 95.45 % at nu = 5.
TEST(Statistics, StudentTQuantiles) {
    const struct {
        double p, nu, t, tolerance;
    } cases[] = {
        {0.975, 1, 12.706204736, 1e-8},  {0.975, 2, 4.302652730, 1e-8},
        {0.975, 5, 2.570581836, 1e-8},   {0.975, 10, 2.228138852, 1e-8},
        {0.975, 30, 2.042272456, 1e-8},  {0.975, 100, 1.983971519, 1e-8},
        {0.95, 4, 2.131846786, 1e-8},    {0.995, 20, 2.845339710, 1e-8},
        {0.9772498680518208, 5, 2.65, 0.005},
        {0.975, std::numeric_limits<double>::infinity(), 1.959963985, 1e-8},
        {0.975, 1e12, 1.959963985, 1e-8},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(student_t_quantile(c.p, c.nu), c.t, c.tolerance) << c.p << " " << c.nu;
    EXPECT_NEAR(student_t_quantile(0.025, 10), -2.228138852, 1e-8);
    EXPECT_TRUE(std::isnan(student_t_quantile(1.0, 10)));
    EXPECT_TRUE(std::isnan(student_t_quantile(0.5, 0)));
}

// Upper-tail probabilities of chi-square at its tabulated critical values
// (NIST/SEMATECH e-Handbook, table 1.3.6.7.4).
TEST(Statistics, ChiSquarePValues) {
    const struct {
        double chi2, nu, p;
    } cases[] = {
        {3.841, 1, 0.05},  {6.635, 1, 0.01},  {18.307, 10, 0.05},
        {23.209, 10, 0.01}, {43.773, 30, 0.05}, {2.558, 10, 0.99},
    };
    for (const auto &c : cases) EXPECT_NEAR(chi_square_p_value(c.chi2, c.nu), c.p, 2e-4) << c.chi2;
    EXPECT_EQ(chi_square_p_value(0, 3), 1.0);
    EXPECT_TRUE(std::isnan(chi_square_p_value(1, 0)));
}

// The chi-square of values about their weighted mean, worked by hand:
// x = (1, 2, 4), u = (1, 1, 2) give the mean 16/9 and chi-square
// 49/81 + 4/81 + 100/81 = 17/9; equal values give 0.
TEST(Statistics, ChiSquareAboutTheWeightedMean) {
    EXPECT_NEAR(chi_square_about_weighted_mean({1, 2, 4}, {1, 1, 2}), 17.0 / 9.0, 1e-15);
    EXPECT_EQ(chi_square_about_weighted_mean({3, 3}, {0.1, 0.2}), 0.0);
}

}  // namespace
