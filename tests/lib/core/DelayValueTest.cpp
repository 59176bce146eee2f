/*
 * Drives an animated number through engine frames and checks the text and colour that a label
 * receives. A test first sets a value at once, then a delayed target, and then steps the engine
 * and updates the label each frame, since the counter works from game time. The interpolation
 * formula is also tested alone, without the engine.
 */
#include "lib/core/DelayValue.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace Vireo;

// Stands in for a text widget by offering the calls the counter makes on its label. Colour writes
// are counted so that needless ones show up.
struct Label
{
    std::string text;
    Engine::Color color { Engine::Color::White() };
    int colorWrites = 0;
    void SetText(std::string value) { text = std::move(value); }
    Engine::Color GetColor() const { return color; }
    void SetColor(Engine::Color value)
    {
        color = value;
        ++colorWrites;
    }
};

const Engine::Color kGreen { 0, 1, 0, 1 };
const Engine::Color kRed { 1, 0, 0, 1 };

class DelayValueTest : public PlumeTest::EngineFixture
{
public:
    // A quarter second is exact in binary, so the frame times add up without rounding.
    DelayValueTest() { m_frameSeconds = 0.25; }

protected:
    DelayValue MakeCounter()
    {
        DelayValue counter;
        counter.duration(1.0f);
        counter.positiveColor(kGreen);
        counter.negativeColor(kRed);
        return counter;
    }
};

TEST_F(DelayValueTest, CountsUpOverTheDurationAndHighlightsUntilAfterwards)
{
    DelayValue counter = MakeCounter();
    Label label;
    counter.SetValue(0, &label);
    EXPECT_EQ("0", label.text);

    Engine::Step(); // game time 0.25
    counter.SetDelayValue(100);
    std::vector<std::string> shown;
    std::vector<bool> green;
    for (int frame = 0; frame < 7; ++frame) // 0.5 .. 2.0
    {
        Engine::Step();
        // The count starts at 0.25. The first frame is at 0.5, a quarter of the one-second
        // duration, so it shows 25; the fourth, at 1.25, reaches 100.
        counter.UpdateValue(&label);
        counter.UpdateColor(&label);
        shown.push_back(label.text);
        green.push_back(label.color == kGreen);
    }
    EXPECT_EQ((std::vector<std::string> { "25", "50", "75", "100", "100", "100", "100" }), shown);
    // Green until 1.2 s after the start (0.25 + 1.2 = 1.45).
    EXPECT_EQ((std::vector<bool> { true, true, true, true, false, false, false }), green);
    EXPECT_EQ(2, label.colorWrites); // set only when it changes
    EXPECT_EQ(100, counter.curValue());
}

TEST_F(DelayValueTest, CountsDownInTheNegativeColourWithAFormatter)
{
    DelayValue counter = MakeCounter();
    counter.valueFormatter([](int64_t v) { return std::to_string(v) + " gems"; });
    Label label;
    counter.SetValue(2000, &label);
    EXPECT_EQ("2000 gems", label.text);
    counter.SetDelayValue(1000);
    Engine::Step();
    counter.UpdateValue(&label);
    counter.UpdateColor(&label);
    // A quarter of the way from 2000 down to 1000 is 1750, and the formatter adds the unit.
    EXPECT_EQ("1750 gems", label.text);
    EXPECT_EQ(kRed, label.color);
    counter.UpdateValue(static_cast<Label*>(nullptr)); // no label: the value still moves
}

TEST(DelayValueLerpTest, PureInterpolation)
{
    EXPECT_EQ(5, DelayValue::LerpValue(5, 5, 0, 1, 0.5f));
    EXPECT_EQ(100, DelayValue::LerpValue(0, 100, 0, 0, 0));   // no duration: the target
    EXPECT_EQ(0, DelayValue::LerpValue(0, 100, 1, 1, 0.5f));   // before the start
    EXPECT_EQ(33, DelayValue::LerpValue(0, 100, 0, 3, 1));    // truncated
    EXPECT_EQ(-33, DelayValue::LerpValue(0, -100, 0, 3, 1));  // toward zero
    EXPECT_EQ(100, DelayValue::LerpValue(0, 100, 0, 1, 5));
    // The distance between these limits does not fit in a signed 64-bit integer, so a plain
    // subtraction would overflow.
    EXPECT_EQ(INT64_MAX, DelayValue::LerpValue(INT64_MIN, INT64_MAX, 0, 1, 1));
}

} // namespace
