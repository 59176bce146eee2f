/*
 * Exercises the delegate lists built on EventEx: adding without duplicates, removing, raising,
 * wrapping and describing handlers. Handlers append to a shared log, so a test can see which ones
 * ran and in what order. Much of it turns on identity: handlers made from the same target and
 * method are equal, while a lambda equals just the copies of one wrapped delegate. Other tests
 * cover absent handlers, engine targets that die, and lists that change while they are being
 * raised.
 */
#include "lib/core/EventEx.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Vireo::EventEx;

// Free functions have no object to hold the log, so they reach it through this pointer. The
// fixture sets it before each test and clears it afterwards; calling them outside that span would
// dereference null.
std::vector<std::string>* s_calls = nullptr;

void FreeRecord(int value) { s_calls->push_back("free" + std::to_string(value)); }
void FreeOther(int value) { s_calls->push_back("other" + std::to_string(value)); }
void FreeRecordNoArgs() { s_calls->push_back("none"); }

// A plain struct with no engine base, so delegates cannot notice its death; in these tests it
// outlives the list. It has a const and a non-const method because both kinds of member pointer
// must bind.
struct Listener
{
    std::string name;
    std::vector<std::string>* calls;
    void OnValue(int value) { calls->push_back(name + std::to_string(value)); }
    void OnOther(int value) { calls->push_back(name + "-other" + std::to_string(value)); }
    void OnConst(int value) const { calls->push_back(name + "-const" + std::to_string(value)); }
};

// Derives from the engine object, which lets a delegate see that its target was destroyed and
// gives log text a name to print.
struct EngineListener : Engine::Object
{
    std::vector<std::string>* calls = nullptr;
    void OnValue(int value) { calls->push_back(GetName() + std::to_string(value)); }
};

class EventExTest : public ::testing::Test
{
protected:
    void SetUp() override { s_calls = &calls; }
    void TearDown() override { s_calls = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(EventExTest, CombineRefusesTheSameHandlerOfEveryKind)
{
    Listener a { "a", &calls };
    // Wrapped once and then copied into the table. Copies share the identity, which is what makes
    // a lambda recognisable as already added.
    auto lambda = EventEx::On<int>([this](int v) { calls.push_back("lambda" + std::to_string(v)); });
    struct Case
    {
        const char* label;
        EventEx::On<int> first;
        EventEx::On<int> again;
        EventEx::On<int> different;
    };
    // In the member and free-function rows the first two handlers are built separately, so they
    // match by target and method and not by being copies. The third differs in the method or
    // function alone, except in the lambda row, where it is a new lambda.
    const Case cases[] = {
        { "member", EventEx::On<int>(&a, &Listener::OnValue), EventEx::On<int>(&a, &Listener::OnValue),
          EventEx::On<int>(&a, &Listener::OnOther) },
        { "const member", EventEx::On<int>(&a, &Listener::OnConst), EventEx::On<int>(&a, &Listener::OnConst),
          EventEx::On<int>(&a, &Listener::OnValue) },
        { "free", EventEx::On<int>(&FreeRecord), EventEx::On<int>(&FreeRecord), EventEx::On<int>(&FreeOther) },
        { "kept lambda", lambda, lambda, EventEx::On<int>([](int) {}) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The log belongs to the fixture and is shared by the rows, so it is emptied before the
        // count of calls is checked.
        calls.clear();
        EventEx::On<int> list;
        EXPECT_TRUE(EventEx::Combine(list, c.first));
        EXPECT_FALSE(EventEx::Combine(list, c.again));
        EXPECT_EQ(1u, list.Count());
        EXPECT_TRUE(EventEx::isAlreadyAdded(list, c.again));
        EXPECT_FALSE(EventEx::isAlreadyAdded(list, c.different));
        list(7);
        EXPECT_EQ(1u, calls.size());
        EXPECT_TRUE(EventEx::Combine(list, c.different));
        // The handler is removed through its equal, not through the object that was added, and the
        // different one must remain.
        EventEx::Remove(list, c.again);
        EXPECT_EQ(1u, list.Count());
        EXPECT_EQ(list, c.different);
    }
}

TEST_F(EventExTest, SameMethodOnAnotherTargetIsAnotherHandler)
{
    Listener a { "a", &calls };
    Listener b { "b", &calls };
    EventEx::On<int> list;
    EXPECT_TRUE(EventEx::Combine(list, EventEx::On<int>(&a, &Listener::OnValue)));
    EXPECT_TRUE(EventEx::Combine(list, EventEx::On<int>(&b, &Listener::OnValue)));
    list(1);
    // The target is part of the identity, and handlers run in the order they were added.
    EXPECT_EQ((std::vector<std::string> { "a1", "b1" }), calls);
}

TEST_F(EventExTest, ARemadeLambdaIsNotTheOneAdded)
{
    // Each call wraps a new lambda, so two results are unequal even though their code is the same.
    auto make = [this] { return EventEx::On<int>([this](int) { calls.push_back("x"); }); };
    EventEx::On<int> list;
    EventEx::On<int> kept = make();
    EXPECT_TRUE(EventEx::Combine(list, kept));
    EXPECT_TRUE(EventEx::Combine(list, make()));
    // This fresh wrapper matches neither entry, so both stay. Removing by the kept copy then
    // works, which is why a caller that wants to unsubscribe a lambda must hold on to its
    // delegate.
    EventEx::Remove(list, make());
    EXPECT_EQ(2u, list.Count());
    EventEx::Remove(list, kept);
    EXPECT_EQ(1u, list.Count());
    EXPECT_FALSE(EventEx::isAlreadyAdded(list, kept));
}

TEST_F(EventExTest, AbsentHandler)
{
    Listener a { "a", &calls };
    EventEx::On<int> empty;
    // Combine returns the opposite of isAlreadyAdded for an absent handler. On an empty list it
    // reports success yet adds nothing; on a filled list it returns false, because nothing counts
    // as already present there.
    EXPECT_TRUE(EventEx::Combine(empty, EventEx::On<int>()));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(EventEx::isAlreadyAdded(empty, EventEx::On<int>()));

    EventEx::On<int> list(&a, &Listener::OnValue);
    EXPECT_FALSE(EventEx::Combine(list, EventEx::On<int>()));
    EXPECT_TRUE(EventEx::isAlreadyAdded(list, EventEx::On<int>(nullptr)));
    EXPECT_EQ(1u, list.Count());

    // Removing an absent handler leaves the list as it was.
    EventEx::Remove(list, EventEx::On<int>());
    EXPECT_EQ(1u, list.Count());
}

TEST_F(EventExTest, NullTargetGivesAnEmptyHandlerAndAnError)
{
    // The capture has to exist before the handler is built, because the error is logged during
    // construction.
    Engine::LogCapture capture;
    Listener* none = nullptr;
    EventEx::On<int> handler(none, &Listener::OnValue);
    EXPECT_TRUE(handler.IsEmpty());
    EXPECT_TRUE(capture.Contains("null target", Engine::LogLevel::Error));
}

TEST_F(EventExTest, RemoveTakesTheLastOccurrenceOfAPlainAddition)
{
    Listener a { "a", &calls };
    Listener b { "b", &calls };
    EventEx::On<int> ha(&a, &Listener::OnValue);
    EventEx::On<int> hb(&b, &Listener::OnValue);
    EventEx::On<int> list;
    list += ha;
    list += hb;
    list += ha; // plain addition does not refuse duplicates
    EXPECT_EQ(3u, list.Count());
    // The list is a, b, a before this. Taking the last a leaves a, b; taking the first would leave
    // b, a, and the log below would show it.
    EventEx::Remove(list, ha);
    list(0);
    EXPECT_EQ((std::vector<std::string> { "a0", "b0" }), calls);
}

TEST_F(EventExTest, RemovingTheOnlyHandlerEmptiesListAndWrapper)
{
    Listener a { "a", &calls };
    EventEx::On<int> list(&a, &Listener::OnValue);
    EventEx::Remove(list, EventEx::On<int>(&a, &Listener::OnValue));
    EXPECT_TRUE(list.IsEmpty());
    // A list whose last handler is gone compares equal to null, just like one that never had a
    // handler.
    EXPECT_TRUE(list == nullptr);

    EventEx::Type<int> wrapper;
    EXPECT_TRUE(wrapper.isEmpty());
    EXPECT_TRUE(wrapper.Add(EventEx::On<int>(&a, &Listener::OnValue)));
    // The wrapper refuses duplicates as Combine does and reports it with false.
    EXPECT_FALSE(wrapper.Add(EventEx::On<int>(&a, &Listener::OnValue)));
    EXPECT_FALSE(wrapper.isEmpty());
    EXPECT_TRUE(wrapper.Call(3));
    wrapper.Delete(EventEx::On<int>(&a, &Listener::OnValue));
    EXPECT_TRUE(wrapper.isEmpty());
    // Call returns whether there was a handler to run, so after the deletion it is false and the
    // log keeps its single entry.
    EXPECT_FALSE(wrapper.Call(4));
    EXPECT_EQ((std::vector<std::string> { "a3" }), calls);

    // Removing what is not there is silent and keeps the list.
    EventEx::On<int> other(&FreeRecord);
    EventEx::Remove(other, EventEx::On<int>(&a, &Listener::OnValue));
    EXPECT_EQ(1u, other.Count());
}

TEST_F(EventExTest, AMultiHandlerDelegateIsAppendedAndRemovedAsAWhole)
{
    Listener a { "a", &calls };
    EventEx::On<int> ha(&a, &Listener::OnValue);
    EventEx::On<int> pair = ha + EventEx::On<int>(&FreeRecord);
    EventEx::On<int> list = ha;
    // One of the pair's two handlers is in the list, but the pair as a whole is not, so it does
    // not count as added.
    EXPECT_FALSE(EventEx::isAlreadyAdded(list, pair));
    EXPECT_TRUE(EventEx::Combine(list, pair));
    EXPECT_EQ(3u, list.Count());
    // The list is now a, a, free. The pair matches the run formed by the last two entries, so both
    // go and the first a remains. Matching handlers one by one could not tell which a belongs to
    // the pair.
    EventEx::Remove(list, pair);
    EXPECT_EQ(list, ha);
}

TEST_F(EventExTest, DestroyedEngineTargetsAreSkipped)
{
    // Held by pointer so that the test can destroy it between two raises while the list still
    // refers to it.
    auto dying = std::make_unique<EngineListener>();
    dying->SetName("dying");
    dying->calls = &calls;
    EngineListener living;
    living.SetName("living");
    living.calls = &calls;

    EventEx::On<int> list;
    EventEx::Combine(list, EventEx::On<int>(dying.get(), &EngineListener::OnValue));
    EventEx::Combine(list, EventEx::On<int>(&living, &EngineListener::OnValue));
    // The target can also be given beside a lambda. The lambda does not use it, but its lifetime
    // decides whether the handler runs.
    EventEx::Combine(list, EventEx::On<int>(dying.get(), [this](int) { calls.push_back("bound lambda"); }));
    list(1);
    // From here two of the three handlers have a dead target, so the second raise logs living2
    // alone. Skipped entries are not dropped; the count stays at 3.
    dying.reset();
    list(2);
    EXPECT_EQ((std::vector<std::string> { "dying1", "living1", "bound lambda", "living2" }), calls);
    // The handler still compares by the object's identity, so it can be removed after.
    EXPECT_EQ(3u, list.Count());
}

TEST_F(EventExTest, RaisingUsesTheListAsItWasWhenRaised)
{
    EventEx::On<int> list;
    EventEx::On<int> second([this](int) { calls.push_back("second"); });
    // The first handler changes the list that is being raised: it removes the second and adds
    // another. The running raise still calls the second and does not call the new one, since both
    // edits count from the next raise on. Without that rule, editing a list inside a handler could
    // skip entries or use a broken position.
    EventEx::On<int> adder([&](int) {
        calls.push_back("first");
        EventEx::Remove(list, second);
        EventEx::Combine(list, EventEx::On<int>([this](int) { calls.push_back("added"); }));
    });
    list += adder;
    list += second;
    list(0);
    EXPECT_EQ((std::vector<std::string> { "first", "second" }), calls);
}

TEST_F(EventExTest, AddToDelFromAndBroadcast)
{
    std::vector<int> seen;
    EventEx::On<int> record([&](int v) { seen.push_back(v); });
    EventEx::On<int> target;
    // The handler comes first and the list second, the reverse of Combine, but duplicates are
    // refused in the same way.
    EXPECT_TRUE(EventEx::AddTo(record, target));
    EXPECT_FALSE(EventEx::AddTo(record, target));

    const std::vector<int> values { 3, 1, 2 };
    // The list is raised once per value, in sequence order, so the recorded values equal the
    // input.
    EventEx::BroadcastCall(values, target);
    EXPECT_EQ(values, seen);
    const std::vector<int>* absent = nullptr;
    // Neither a null sequence nor an empty handler adds to the record; the second comparison with
    // the same values proves both.
    EventEx::BroadcastCall(absent, target);
    EventEx::BroadcastCall(values, EventEx::On<int>());
    EXPECT_EQ(values, seen);

    EventEx::DelFrom(record, target);
    EXPECT_TRUE(target.IsEmpty());
}

TEST_F(EventExTest, CheckGivesTheLastResultAndWrappersTheirDefaults)
{
    EventEx::Check<int, int> list;
    // Both handlers receive the original argument, not each other's result. For 5 the first gives
    // 6 and the second 50, and the later one wins.
    EventEx::Combine(list, EventEx::Check<int, int>([](int v) { return v + 1; }));
    EventEx::Combine(list, EventEx::Check<int, int>([](int v) { return v * 10; }));
    EXPECT_EQ(50, list(5));

    EventEx::TypeCheck<int, int> typed;
    // With no handler set, a wrapper returns the default value of its result type: 0 here, an
    // empty string or false further down.
    EXPECT_EQ(0, typed.Call(5));
    typed.Set(list);
    EXPECT_EQ(70, typed.Call(7));

    EventEx::TypeCheck<std::string> text;
    EXPECT_EQ("", text.Call());
    EventEx::TypeCheck<> plain;
    EXPECT_FALSE(plain.Call());
    EXPECT_TRUE(plain.Add(EventEx::Check<>([] { return true; })));
    EXPECT_TRUE(plain.Call());
    plain.DeleteAll();
    EXPECT_TRUE(plain.isEmpty());

    // The first type is the result and the rest are the arguments, so this one takes two integers
    // and answers a bool.
    EventEx::TypeCheck<bool, int, int> two;
    two.Add(EventEx::Check<bool, int, int>([](int a, int b) { return a < b; }));
    EXPECT_TRUE(two.Call(1, 2));
}

TEST_F(EventExTest, WrappersOfEveryArity)
{
    std::string out;
    EventEx::Type<> none;
    // A wrapper can start with a handler. The others start empty, so the first call to the one
    // without arguments returns false and writes nothing.
    EventEx::Type<int> one(EventEx::On<int>([&](int a) { out += std::to_string(a); }));
    EventEx::Type<int, float> two;
    EventEx::Type<int, int, int> three;
    EventEx::Type<int, int, int, std::string> four;
    EXPECT_FALSE(none.Call());
    EXPECT_TRUE(one.Call(1));
    none.Add(EventEx::On<>([&] { out += "n"; }));
    two.Add(EventEx::On<int, float>([&](int a, float) { out += std::to_string(a); }));
    three.Add(EventEx::On<int, int, int>([&](int a, int b, int c) { out += std::to_string(a + b + c); }));
    four.Add(EventEx::On<int, int, int, std::string>([&](int, int, int, const std::string& s) { out += s; }));
    EXPECT_TRUE(none.Call());
    EXPECT_TRUE(two.Call(2, 0.5f));
    EXPECT_TRUE(three.Call(1, 1, 1));
    EXPECT_TRUE(four.Call(0, 0, 0, "z"));
    // The pieces appear in call order: 1, then n, then 2, then the sum 1 + 1 + 1, then z.
    EXPECT_EQ("1n23z", out);
    EXPECT_EQ(1u, one.Get().Count());
}

TEST_F(EventExTest, ToLogStringFormats)
{
    EXPECT_EQ("null", EventEx::ToLogString(EventEx::On<>()));
    EXPECT_EQ("null", EventEx::ToLogString(EventEx::On<int>()));

    EventEx::On<> named(&FreeRecordNoArgs, "FreeRecordNoArgs");
    // A free function has no target, so null is printed in its place. With no argument types the
    // angle brackets are left out as well.
    EXPECT_EQ("'EventOn : Target = [null], Method = [FreeRecordNoArgs]'", EventEx::ToLogString(named));

    EngineListener hero;
    hero.SetName("Hero");
    EventEx::On<int, float> member(&hero, [](int, float) {}, "OnHit");
    // An engine target shows its name followed by its type, and the method text is the label given
    // at construction.
    EXPECT_EQ("'EventOn<int, float> : Target = [Hero ((anonymous namespace)::EngineListener)], Method = [OnHit]'",
              EventEx::ToLogString(member));

    Listener plain { "p", &calls };
    EventEx::On<int> unnamed(&plain, &Listener::OnValue);
    // A plain target shows its type alone, and without a label the type of the member pointer
    // stands in for the method's name. The expected text contains this namespace and struct name,
    // so renaming or moving Listener changes it.
    EXPECT_EQ("'EventOn<int> : Target = [(anonymous namespace)::Listener], "
              "Method = [void ((anonymous namespace)::Listener::*)(int)]'",
              EventEx::ToLogString(unnamed));

    EXPECT_EQ("'EventOn<int, int, int> : Target = [null], Method = [three]'",
              EventEx::ToLogString(EventEx::On<int, int, int>([](int, int, int) {}, "three")));
    EXPECT_EQ("'EventOn<int, int, int, bool> : Target = [null], Method = [four]'",
              EventEx::ToLogString(EventEx::On<int, int, int, bool>([](int, int, int, bool) {}, "four")));
}

} // namespace
