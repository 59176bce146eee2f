/*
 * Exercises weighted random selection and the colour gradient, which takes its weights the same
 * way. Picker supplies the entry list and can also report that there is none, so the base class's
 * lookups are tried on full, empty and absent lists. Totals and running sums are checked first,
 * then the mapping from a 0 to 1 ratio to an index, then seeded random draws.
 */
#include "lib/core/ColorCalculator.h"
#include "lib/core/ProportionalValue.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace Vireo;

using Entry = ProportionalValue<std::string>;

class Picker : public RandomPick<std::string, Entry>
{
public:
    // Null means no list at all, a separate case from an empty list; both must give index -1
    // rather than a dereference.
    std::vector<Entry>* listValues() override { return m_missing ? nullptr : &m_entries; }
    const std::vector<Entry>* listValues() const override { return m_missing ? nullptr : &m_entries; }
    std::vector<Entry> m_entries;
    bool m_missing { false };
};

class ProportionalValueTest : public PlumeTest::EngineFixture
{
};

TEST_F(ProportionalValueTest, TotalsAndProgressIndexes)
{
    Picker group;
    // The running sums become 1, 1 and 4. Ratio 0.25 is 1 of 4 and still belongs to index 0, while
    // 0.3 is 1.2 and passes both the first entry and the zero-weight one, landing on index 2.
    group.m_entries = { Entry(1, "a", "A"), Entry(0, "b"), Entry(3, "c") };
    EXPECT_FLOAT_EQ(4, group.totalProportion());
    EXPECT_FLOAT_EQ(1, group.m_entries[0].accumProportion());
    EXPECT_FLOAT_EQ(1, group.m_entries[1].accumProportion());
    EXPECT_FLOAT_EQ(4, group.m_entries[2].accumProportion());
    EXPECT_EQ("A", group.m_entries[0].name());

    EXPECT_EQ(0, group.GetIndex01(0));
    EXPECT_EQ(0, group.GetIndex01(0.25f));
    EXPECT_EQ(2, group.GetIndex01(0.3f));
    EXPECT_EQ(2, group.GetIndex01(5));
    EXPECT_EQ("c", group.GetValue(2));
    EXPECT_EQ("", group.GetValue(3));
    EXPECT_EQ(nullptr, group.GetValueInfo(-1));
    EXPECT_EQ((std::vector<std::string> { "a", "b", "c" }), group.GetValueEnumerator());

    Picker empty;
    EXPECT_EQ(-1, empty.GetIndex01(0.5f));
    EXPECT_EQ(-1, empty.PickIndex());
    EXPECT_EQ(nullptr, empty.Pick());
    Picker missing;
    missing.m_missing = true;
    EXPECT_EQ(-1, missing.GetIndex01(0.5f));
    EXPECT_EQ("", missing.PickValue());
}

TEST_F(ProportionalValueTest, RandomPickNeverDrawsAZeroWeight)
{
    Picker group;
    group.m_entries = { Entry(1, "a"), Entry(0, "b"), Entry(3, "c") };
    int counts[3] = { 0, 0, 0 };
    // The standard deviation is sqrt(4000 * 0.25 * 0.75), about 27.4; six of them come to just
    // over 164, hence the tolerance of 165.
    const int runs = 4000;
    for (int i = 0; i < runs; ++i)
        ++counts[group.PickIndex()];
    EXPECT_EQ(0, counts[1]);
    // Seeded: about a quarter and three quarters, within six standard deviations.
    EXPECT_NEAR(runs / 4, counts[0], 165);
    EXPECT_NEAR(3 * runs / 4, counts[2], 165);
    EXPECT_NE("b", group.PickValue());
}

TEST_F(ProportionalValueTest, ColourGradient)
{
    ColorCalculator gradient;
    EXPECT_EQ(Engine::Color::White(), gradient.GetColor(0.5f));

    const Engine::Color red { 1, 0, 0, 1 };
    const Engine::Color green { 0, 1, 0, 1 };
    const Engine::Color blue { 0, 0, 1, 1 };
    // Weights 1, 2, 1 put the stretch boundaries at 0.25 and 0.75, so 0.5 is the midpoint of the
    // middle stretch.
    gradient.m_lstColors = { ColorValue(1, red), ColorValue(2, green), ColorValue(1, blue) };
    EXPECT_EQ(red, gradient.GetColor(0));
    EXPECT_EQ(red, gradient.GetColor(0.25f)); // the first stretch is flat
    Engine::Color middle = gradient.GetColor(0.5f); // halfway through the blend to green
    EXPECT_FLOAT_EQ(0.5f, middle.r);
    EXPECT_FLOAT_EQ(0.5f, middle.g);
    EXPECT_FLOAT_EQ(0, middle.b);
    EXPECT_EQ(blue, gradient.GetColor(0.9f)); // the last stretch is flat
    EXPECT_EQ(blue, gradient.GetColor(1));
}

} // namespace
