/*
 * Checks values that tell their observers about changes, both plain and scrambled in memory.
 * Setting a different value keeps the old one as PreValue and then calls the observers in the
 * order they were added; setting an equal value does nothing. An observer that throws, or whose
 * engine object is gone, is dropped with a warning while the rest are still called. When the last
 * observer goes, the list itself goes too. The final test repeats this with a real component
 * destroyed by the engine.
 */
#include "lib/storage/ObTypes.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace Vireo;

// One observer call as it was seen. Comparing whole vectors of these checks the number of calls,
// their order and both values at once.
struct Seen
{
    std::string who;
    int value;
    int preValue;
    bool operator==(const Seen&) const = default;
};

// An observer without the Engine::Object base, so nothing tells the observable when it dies. It
// has to outlive the observable or be removed first.
struct Recorder
{
    std::string name;
    // Not owned: points to the test's local vector, which must outlive the recorder.
    std::vector<Seen>* log;
    void OnInt(ObInt& ob) { log->push_back({ name, ob.Value(), ob.PreValue() }); }
    void OnEncInt(ObEncInt& ob) { log->push_back({ name, ob.Value(), ob.PreValue() }); }
};

// Deriving from Engine::Object is what lets an observable notice that this target has been
// destroyed.
struct EngineRecorder : Engine::Object
{
    std::vector<Seen>* log = nullptr;
    void OnInt(ObInt& ob) { log->push_back({ GetName(), ob.Value(), ob.PreValue() }); }
};

// The plain and the tamper-resistant holders must behave alike.
template <typename Ob>
class ObservableValueTest : public ::testing::Test
{
};
using IntHolders = ::testing::Types<ObInt, ObEncInt>;
// Runs each typed test below once for ObInt and once for ObEncInt.
TYPED_TEST_SUITE(ObservableValueTest, IntHolders);

TYPED_TEST(ObservableValueTest, IncrementNotifiesEachObserverOnceInOrderWithThePreviousValue)
{
    TypeParam ob(5);
    std::vector<Seen> log;
    for (const char* name : { "first", "second", "third" })
        ob.AddObserver(typename TypeParam::Callback([&log, name](TypeParam& o) {
            log.push_back({ name, o.Value(), o.PreValue() });
        }));
    ++ob;
    EXPECT_EQ((std::vector<Seen> { { "first", 6, 5 }, { "second", 6, 5 }, { "third", 6, 5 } }), log);
    EXPECT_EQ(6, int(ob));
    // The postfix form counts as a change like the prefix one, so PreValue moves on to 6.
    ob--;
    EXPECT_EQ(5, ob.Value());
    EXPECT_EQ(6, ob.PreValue());
}

TYPED_TEST(ObservableValueTest, SettingTheHeldValueChangesNothing)
{
    TypeParam ob(3);
    // Makes value and previous value differ (4 and 3), so that a refused write which still touched
    // PreValue would show below.
    ob.Value(4);
    int calls = 0;
    ob.AddObserver(typename TypeParam::Callback([&](TypeParam&) { ++calls; }));
    ob.Value(4);
    EXPECT_EQ(0, calls);
    EXPECT_EQ(4, ob.Value());
    EXPECT_EQ(3, ob.PreValue());
    ob.ResetPrevalue();
    EXPECT_EQ(4, ob.PreValue());
}

TYPED_TEST(ObservableValueTest, DefaultsAndConversions)
{
    TypeParam zero;
    EXPECT_EQ(0, zero.Value());
    EXPECT_EQ(0, zero.PreValue());
    TypeParam big(300);
    // Narrowing keeps the low 8 bits: 300 - 256 = 44. As 44 is below 128, the signed byte gives
    // the same number.
    EXPECT_EQ(44, static_cast<uint8_t>(big));
    EXPECT_EQ(44, static_cast<int8_t>(big));
    EXPECT_FLOAT_EQ(300.0f, static_cast<float>(big));
    TypeParam negative(-1);
    EXPECT_EQ(4294967295u, static_cast<uint32_t>(negative));
    EXPECT_EQ(UINT64_MAX, static_cast<uint64_t>(negative));
}

TEST(ObservableTest, CallbackNowAndDuplicateRefusal)
{
    Engine::LogCapture capture;
    ObInt ob(1);
    std::vector<Seen> log;
    Recorder r { "r", &log };
    ob.AddObserver(ObInt::Callback(&r, &Recorder::OnInt, "OnInt"), true);
    // The constructor sets only the value, so the immediate call sees 1 with a previous value of
    // 0.
    EXPECT_EQ((std::vector<Seen> { { "r", 1, 0 } }), log);
    // Two callbacks built separately count as the same observer when target and method match. The
    // refused one is not called at once either, so the log keeps one entry.
    ob.AddObserver(ObInt::Callback(&r, &Recorder::OnInt, "OnInt"), true);
    EXPECT_EQ(1u, log.size());
    EXPECT_TRUE(capture.Contains(
        "AddObserver is Failed!! already added. Target = '(anonymous namespace)::Recorder', Method = 'OnInt'",
        Engine::LogLevel::Warning));
    ob.Value(2);
    EXPECT_EQ(2u, log.size());
    ASSERT_TRUE(ob.arrayCallbacks);
    EXPECT_EQ(1u, ob.arrayCallbacks->size());
}

TEST(ObservableTest, ACallbackNowThatThrowsIsNotAdded)
{
    Engine::LogCapture capture;
    ObInt ob(1);
    // A lambda has no target object, which is why the warning names 'null'; the second argument
    // supplies the method name.
    ob.AddObserver(ObInt::Callback([](ObInt&) { throw std::runtime_error("observer broke"); }, "Broken"), true);
    EXPECT_TRUE(capture.Contains("observer broke", Engine::LogLevel::Error));
    EXPECT_TRUE(capture.Contains("Failed add to observer list. Target = 'null', Method = 'Broken'",
                                 Engine::LogLevel::Warning));
    // After the failed call there is no list at all, rather than an empty one, and the event has
    // no entry either.
    EXPECT_FALSE(ob.arrayCallbacks);
    EXPECT_TRUE(ob.onChanged.IsEmpty());
}

TEST(ObservableTest, DeadAndThrowingObserversAreDroppedAndTheRestStillCalled)
{
    Engine::LogCapture capture;
    ObInt ob(0);
    std::vector<Seen> log;
    auto dying = std::make_unique<EngineRecorder>();
    dying->SetName("dying");
    dying->log = &log;
    Recorder after { "after", &log };
    int throws = 0;

    ob.AddObserver(ObInt::Callback(dying.get(), &EngineRecorder::OnInt, "OnInt"));
    ob.AddObserver(ObInt::Callback(
        [&](ObInt&) {
            ++throws;
            throw std::logic_error("bad observer");
        },
        "Thrower"));
    ob.AddObserver(ObInt::Callback(&after, &Recorder::OnInt));
    // Destroys the first observer while it is still registered; the next change has to find this
    // out without calling it.
    dying.reset();

    ob.Value(1);
    // Two neighbours are dropped in the same walk, and the third is still reached exactly once.
    EXPECT_EQ((std::vector<Seen> { { "after", 1, 0 } }), log);
    EXPECT_EQ(1, throws);
    EXPECT_TRUE(capture.Contains("Removed from observer list. Target = 'null', Method = 'OnInt'",
                                 Engine::LogLevel::Warning));
    EXPECT_TRUE(capture.Contains("Removed from observer list. Target = 'null', Method = 'Thrower'",
                                 Engine::LogLevel::Warning));
    EXPECT_TRUE(capture.Contains("bad observer", Engine::LogLevel::Error));
    ASSERT_TRUE(ob.arrayCallbacks);
    // The array and the onChanged event both hold the observers and must lose the same ones.
    EXPECT_EQ(1u, ob.arrayCallbacks->size());
    EXPECT_EQ(1u, ob.onChanged.Count());

    ob.Value(2);
    EXPECT_EQ(1, throws);
    EXPECT_EQ(2u, log.size());
}

TEST(ObservableTest, DeletingTheLastObserverLeavesNoList)
{
    ObInt ob(0);
    std::vector<Seen> log;
    Recorder r { "r", &log };
    ob.AddObserver(ObInt::Callback(&r, &Recorder::OnInt));
    // A callback built anew from the same target and method is enough for removal; the one that
    // was added need not be kept.
    ob.DelObserver(ObInt::Callback(&r, &Recorder::OnInt));
    EXPECT_FALSE(ob.arrayCallbacks);
    ob.Value(1);
    EXPECT_TRUE(log.empty());
    ob.DelObserver(ObInt::Callback()); // absent: nothing happens
    EXPECT_FALSE(ob.arrayCallbacks);
}

TEST(ObservableTest, ObserversChangingTheListDuringAWalk)
{
    ObInt ob(0);
    std::vector<std::string> calls;
    ObInt::Callback late([&](ObInt&) { calls.push_back("late"); });
    ObInt::Callback removed([&](ObInt&) { calls.push_back("removed"); });
    // Refers to the other two callbacks by reference, so they are declared first. Passing the same
    // callback objects is what lets the list recognise these lambdas.
    ObInt::Callback changer([&](ObInt& o) {
        calls.push_back("changer");
        o.DelObserver(removed);
        o.AddObserver(late);
    });
    ob.AddObserver(changer);
    ob.AddObserver(removed);
    ob.Value(1);
    // The walk reads the array again after each step: the removed one is skipped, the added one runs.
    EXPECT_EQ((std::vector<std::string> { "changer", "late" }), calls);
}

TEST(ObservableTest, AnObserverMaySetTheSameValueAgain)
{
    ObInt ob(0);
    std::vector<Seen> log;
    ob.AddObserver(ObInt::Callback([&](ObInt& o) {
        log.push_back({ "a", o.Value(), o.PreValue() });
        if (o.Value() == 1)
            o.Value(10); // nested change notifies before this notification has finished
    }));
    ob.AddObserver(ObInt::Callback([&](ObInt& o) { log.push_back({ "b", o.Value(), o.PreValue() }); }));
    ob.Value(1);
    // The first observer sees 1 and sets 10, and the nested walk calls both with 10 and 1. The
    // outer walk then goes on to the second, which reads the current value and so sees 10 again,
    // never the 1.
    EXPECT_EQ((std::vector<Seen> { { "a", 1, 0 }, { "a", 10, 1 }, { "b", 10, 1 }, { "b", 10, 1 } }), log);
}

TEST(ObservableTest, RestoringFromStoredDataNotifies)
{
    ObEncLong ob(7);
    int calls = 0;
    ob.AddObserver(ObEncLong::Callback([&](ObEncLong&) { ++calls; }));
    ob.OnBeforeSerialize();
    EXPECT_EQ(0, calls);
    // Restoring notifies although the value is still 7: there is no comparison with the old value
    // as there is in a normal set.
    ob.OnAfterDeserialize();
    EXPECT_EQ(1, calls);
}

TEST(ObservableTest, IncrementWrapsLikeTheValueType)
{
    ObByte byte(255);
    ++byte;
    EXPECT_EQ(0, byte.Value());
    --byte;
    EXPECT_EQ(255, byte.Value());
    ObInt top(INT_MAX);
    // The sum wraps to INT_MIN as a defined result, although plain signed overflow would be
    // undefined in C++.
    ++top;
    EXPECT_EQ(INT_MIN, top.Value());
    ObEncSByte small(-128);
    --small;
    EXPECT_EQ(127, small.Value());
    ObChar c(u'a');
    ++c;
    EXPECT_EQ(u'b', c.Value());
    ObEncFloat f(1.5f);
    ++f;
    EXPECT_EQ(2.5f, f.Value());
    ObEncDecimal d(*Decimal::Parse("1.25"));
    // Decimal arithmetic is exact, so the result can be compared as text: 1.25 + 1 gives "2.25".
    ++d;
    EXPECT_EQ("2.25", d.Value().ToString());
    EXPECT_EQ("1.25", d.PreValue().ToString());
}

TEST(ObservableTest, NumericConversionsOfEveryKind)
{
    ObFloat f(300.7f);
    // The fraction is cut off first, 300.7 to 300, and then the low 8 bits are kept: 300 - 256 =
    // 44. A direct C++ cast of an out-of-range float would be undefined.
    EXPECT_EQ(44, static_cast<uint8_t>(f));
    EXPECT_EQ(300, static_cast<int32_t>(f));
    ObDouble negative(-1.9);
    EXPECT_EQ(-1, static_cast<int64_t>(negative));
    // -1.9 is cut towards zero to -1, which wraps to the largest uint32_t.
    EXPECT_EQ(UINT32_MAX, static_cast<uint32_t>(negative));
    ObDouble nan(std::numeric_limits<double>::quiet_NaN());
    // NaN, and below it a number beyond the int64_t range, give 0, since neither has an integer to
    // cut down to.
    EXPECT_EQ(0, static_cast<int32_t>(nan));
    ObEncDouble huge(1e30);
    EXPECT_EQ(0, static_cast<int64_t>(huge));
    ObULong top(UINT64_MAX);
    EXPECT_EQ(-1, static_cast<int16_t>(top));
    EXPECT_EQ(65535, static_cast<uint16_t>(top));
    ObDecimal d(*Decimal::Parse("-300.9"));
    EXPECT_EQ(-300, static_cast<int32_t>(d));
    // -300 wraps modulo 256 to 212, as -300 + 512 = 212.
    EXPECT_EQ(static_cast<uint8_t>(-300), static_cast<uint8_t>(d));
    EXPECT_DOUBLE_EQ(-300.9, static_cast<double>(d));
    ObEncBool flag;
    EXPECT_FALSE(flag.Value());
    flag.Value(true);
    EXPECT_TRUE(bool(flag));
    EXPECT_FALSE(flag.PreValue());
}

TEST(ObservableTest, FloatingValuesCompareExactly)
{
    ObFloat f(0.0f);
    int calls = 0;
    f.AddObserver(ObFloat::Callback([&](ObFloat&) { ++calls; }));
    f.Value(-0.0f); // equal by plain equality
    EXPECT_EQ(0, calls);
    // No tolerance is applied: even a step of 1e-30 away from zero counts as a change.
    f.Value(1e-30f);
    EXPECT_EQ(1, calls);
}

} // namespace

#include "support/EngineFixture.h"

namespace
{

class CounterLabel : public Engine::Component
{
public:
    // Starts at -1, a value the test never sets, so a label that was not called can be told from
    // one that was.
    int m_shown { -1 };
    void OnGemChanged(Vireo::ObEncInt& gem) { m_shown = gem.Value(); }
};

class ObservableComponentTest : public PlumeTest::EngineFixture
{
};

TEST_F(ObservableComponentTest, AnObserverComponentDestroyedByTheEngineIsDropped)
{
    Engine::LogCapture capture;
    Vireo::ObEncInt gem(10);
    auto* label = Engine::SceneObject::Create("Label")->AddComponent<CounterLabel>();
    label->SetName("Label");
    // The immediate call fills the label with 10, so it needs no first change to show the current
    // value.
    gem.AddObserver(Vireo::ObEncInt::Callback(label, &CounterLabel::OnGemChanged, "OnGemChanged"), true);
    EXPECT_EQ(10, label->m_shown);
    gem.Value(11);
    EXPECT_EQ(11, label->m_shown);

    Engine::Destroy(label->GetSceneObject());
    gem.Value(12); // the label's memory may still be there this frame; it must not be called
    EXPECT_EQ(11, label->m_shown);
    // The label was the only observer, so dropping it removes the list as well.
    EXPECT_FALSE(gem.arrayCallbacks);
    EXPECT_TRUE(capture.Contains("Removed from observer list. Target = 'null', Method = 'OnGemChanged'",
                                 Engine::LogLevel::Warning));
    Engine::Step();
}

} // namespace
