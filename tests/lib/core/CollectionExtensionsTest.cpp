/*
 * Checks the index, list, queue and stack helpers on small literal containers, comparing the whole
 * container after an edit so that wrong order shows as well as wrong size. The array, list and
 * queue tests also pass null pointers, empty containers or bad positions, which end in a default
 * value, a quiet no-op or std::out_of_range depending on the helper. Edits build on each other
 * within a test, so moving one line changes what the later expectations must say. The random picks
 * run under the engine fixture because they draw from the engine's shared random source.
 */
#include "lib/core/ArrayExtensions.h"
#include "lib/core/ListExtensions.h"
#include "lib/core/QueueExtensions.h"
#include "lib/core/StackExtensions.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace Vireo;

enum class Slot
{
    First,
    Second,
    Third,
};

TEST(CollectionExtensionsTest, ArrayAccess)
{
    // Built at run time: with a constant list GCC 12 warns falsely about the guarded out-of-range reads.
    std::vector<std::string> three;
    three.assign({ "a", "b", "c" });
    const std::vector<std::string> empty;
    const std::vector<std::string>* missing = nullptr;

    EXPECT_EQ("b", ArrayExtensions::SafeGetAt(three, 1));
    EXPECT_EQ("c", ArrayExtensions::SafeGetAt(three, Slot::Third));
    // With three elements, index 3 is one past the end and -1 is before the start; both give the
    // caller's fallback. Without a fallback the result is an empty element, as the null vector
    // shows below.
    EXPECT_EQ("none", ArrayExtensions::SafeGetAt(three, 3, std::string("none")));
    EXPECT_EQ("none", ArrayExtensions::SafeGetAt(three, -1, std::string("none")));
    EXPECT_EQ("", ArrayExtensions::SafeGetAt(missing, 0));

    // Clamping pulls 7 down to index 2 and -7 up to index 0. An empty or null container has no
    // nearest element, so ClampIndex answers -1 there.
    EXPECT_EQ("c", ArrayExtensions::ClampGetAt(three, 7));
    EXPECT_EQ("a", ArrayExtensions::ClampGetAt(three, -7));
    EXPECT_EQ("", ArrayExtensions::ClampGetAt(empty, 0));
    EXPECT_EQ(-1, ArrayExtensions::ClampIndex(empty, 2));
    EXPECT_EQ(-1, ArrayExtensions::ClampIndex(missing, 2));
    EXPECT_EQ(2, ArrayExtensions::ClampIndex(three, 99));

    EXPECT_TRUE(ArrayExtensions::IsLastIndex(missing, 0));
    EXPECT_TRUE(ArrayExtensions::IsLastIndex(three, 2));
    // Index 5 counts as last although the list ends at 2, so the rule is "at or past the end", not
    // equality. That also makes index 0 last in a missing list.
    EXPECT_TRUE(ArrayExtensions::IsLastIndex(three, 5));
    EXPECT_FALSE(ArrayExtensions::IsLastIndex(three, 1));

    const std::array<int, 3> fixed { 4, 5, 6 };
    EXPECT_EQ(6, ArrayExtensions::ClampGetAt(fixed, 10));
}

TEST(CollectionExtensionsTest, ListPopSwapAndReverse)
{
    std::vector<int> list { 1, 2, 3, 4 };
    EXPECT_EQ(2, ListExtensions::PopAt(list, 1));
    EXPECT_EQ((std::vector<int> { 1, 3, 4 }), list);
    // One element is already gone, so index 3, which was valid at the start, is now one past the
    // end.
    EXPECT_THROW(ListExtensions::PopAt(list, 3), std::out_of_range);
    std::vector<int> empty;
    // Without an index PopAt chooses a random position; an empty list gives the default value
    // here, not an exception.
    EXPECT_EQ(0, ListExtensions::PopAt(empty));
    std::vector<int>* missing = nullptr;
    EXPECT_EQ(0, ListExtensions::PopAt(missing, 0));

    ListExtensions::Swap(list, 0, 2);
    EXPECT_EQ((std::vector<int> { 4, 3, 1 }), list);
    ListExtensions::Swap(list, 1, 1);
    ListExtensions::Swap(missing, 0, 1);
    EXPECT_THROW(ListExtensions::Swap(list, 0, 3), std::out_of_range);
    EXPECT_THROW(ListExtensions::Swap(list, -1, 0), std::out_of_range);

    std::vector<int> reversed;
    for (int v : ListExtensions::ReverseIterator(list))
        reversed.push_back(v);
    EXPECT_EQ((std::vector<int> { 1, 3, 4 }), reversed);
    int count = 0;
    for (int v : ListExtensions::ReverseIterator(missing))
        count += v;
    EXPECT_EQ(0, count);

    // Removing while walking backwards passes over what is gone instead of reading past the end.
    std::vector<int> shrinking { 1, 2, 3, 4, 5 };
    std::vector<int> walked;
    for (int v : ListExtensions::ReverseIterator(shrinking))
    {
        // The walk reads 5 at index 4 and 4 at index 3. After the cut to two elements, index 2 no
        // longer exists, so the next values are 2 at index 1 and 1 at index 0.
        walked.push_back(v);
        if (v == 4)
            shrinking.resize(2);
    }
    EXPECT_EQ((std::vector<int> { 5, 4, 2, 1 }), walked);
}

class ListRandomTest : public PlumeTest::EngineFixture
{
};

TEST_F(ListRandomTest, RandomPicksUseTheEngineSource)
{
    const std::vector<int> values { 10, 20, 30 };
    const std::vector<int> empty;
    EXPECT_EQ(-1, ListExtensions::PickRandomIndex(empty));
    EXPECT_EQ(0, ListExtensions::PickRandomElement(empty));

    std::set<int> seen;
    // With fair picks, the chance that 200 draws miss one of three values is about 3 * (2/3)^200,
    // which is negligible.
    for (int i = 0; i < 200; ++i)
    {
        int index = ListExtensions::PickRandomIndex(values);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        seen.insert(ListExtensions::PickRandomElement(values));
    }
    EXPECT_EQ((std::set<int> { 10, 20, 30 }), seen);

    // The same seed gives the same picks.
    Engine::GetRandom().Seed(7);
    std::vector<int> a { 1, 2, 3, 4, 5 };
    // Elements of a braced list are evaluated left to right, so the two pops run in a fixed order
    // and both lists consume the random sequence alike.
    std::vector<int> first { ListExtensions::PopAt(a), ListExtensions::PopAt(a) };
    Engine::GetRandom().Seed(7);
    std::vector<int> b { 1, 2, 3, 4, 5 };
    std::vector<int> second { ListExtensions::PopAt(b), ListExtensions::PopAt(b) };
    EXPECT_EQ(first, second);
    EXPECT_EQ(a, b);
}

TEST(CollectionExtensionsTest, QueueEdits)
{
    std::deque<int> queue { 1, 2, 3, 2, 4 };
    QueueExtensions::MoveHeadToTail(queue);
    EXPECT_EQ((std::deque<int> { 2, 3, 2, 4, 1 }), queue);
    // The queue holds 2 at the front and again at position 2; the one nearest the head goes.
    EXPECT_TRUE(QueueExtensions::Remove(queue, 2));
    EXPECT_EQ((std::deque<int> { 3, 2, 4, 1 }), queue);
    EXPECT_FALSE(QueueExtensions::Remove(queue, 9));
    QueueExtensions::RemoveAt(queue, 1);
    QueueExtensions::RemoveAt(queue, 10);
    EXPECT_EQ((std::deque<int> { 3, 4, 1 }), queue);
    // The vector lists values to remove, not positions: 1 and 3 go, and the absent 7 is ignored.
    QueueExtensions::RemoveRange(queue, std::vector<int> { 1, 3, 7 });
    EXPECT_EQ((std::deque<int> { 4 }), queue);
    std::deque<int> empty;
    QueueExtensions::MoveHeadToTail(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(CollectionExtensionsTest, StackRemovesTheTopmostMatch)
{
    std::vector<int> stack { 1, 2, 3, 2, 5 }; // 5 is the top
    // The back of the vector is the top, so the 2 at index 3 goes and the one at index 1 stays.
    EXPECT_TRUE(StackExtensions::Remove(stack, 2));
    EXPECT_EQ((std::vector<int> { 1, 2, 3, 5 }), stack);
    EXPECT_FALSE(StackExtensions::Remove(stack, 9));
    EXPECT_EQ((std::vector<int> { 1, 2, 3, 5 }), stack);
}

} // namespace
