// The input references in docs/ name every field of the input schema
// (src/analysis/schema.hpp): the budget's in docs/budget.md, the
// reduction's in docs/reduce.md.  A field added to a table and not to its
// page fails here.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "schema.hpp"

namespace {

using namespace velk::analysis;

std::string page(const char *name) {
    std::ifstream f(std::string(VELK_DOCS) + "/" + name);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

template <class T, std::size_t N>
void expect_named(const std::string &text, const char *page_name,
                  const schema::Field<T> (&table)[N]) {
    for (const schema::Field<T> &field : table)
        EXPECT_NE(text.find(field.key), std::string::npos) << page_name << " does not name " << field.key;
}

TEST(Schema, TheInputReferencesNameEveryField) {
    const std::string budget = page("budget.md"), reduce = page("reduce.md");
    ASSERT_FALSE(budget.empty());
    ASSERT_FALSE(reduce.empty());
    expect_named(budget, "budget.md", schema::gas_fields);
    expect_named(budget, "budget.md", schema::resonator_fields);
    expect_named(budget, "budget.md", schema::section_fields);
    expect_named(budget, "budget.md", schema::microphone_fields);
    expect_named(budget, "budget.md", schema::duct_end_fields);
    expect_named(reduce, "reduce.md", schema::state_point_fields);
    expect_named(reduce, "reduce.md", schema::reduce_gas_fields);
    expect_named(reduce, "reduce.md", schema::resonator_fields);
    expect_named(reduce, "reduce.md", schema::port_fields);
    expect_named(reduce, "reduce.md", schema::measured_mode_fields);
}

// Every check of a table refuses what it must: a value just outside, NaN
// (by the reader's finiteness check before it), and passes one inside.
TEST(Schema, ChecksTellTheirBoundaries) {
    using schema::Check;
    const struct {
        Check check;
        double inside, outside;
    } cases[] = {
        {Check::positive, 1e-300, 0.0},      {Check::above_one, 1.0000001, 1.0},
        {Check::at_least_one, 1.0, 0.9999},  {Check::non_negative, 0.0, -1e-300},
        {Check::fraction, 1.0, 1.0000001},   {Check::fraction, 1e-9, 0.0},
        {Check::inside_resonator, 49.9, 50.0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(schema::violation(c.check, c.inside, 50.0), nullptr) << c.inside;
        EXPECT_NE(schema::violation(c.check, c.outside, 50.0), nullptr) << c.outside;
    }
}

}  // namespace
