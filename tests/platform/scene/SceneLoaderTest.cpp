/*
 * Feeds scene and template text held in string literals to the loader, then checks the object
 * tree, field values, references and event calls it builds, or the error texts it returns and logs
 * for bad input. Two small component types stand in for game code: their operations append to one
 * global call log, and one of them counts creations in a static. A raised event can so be judged
 * by the wording and order of the log entries. Both globals outlive a test, so the fixture resets
 * them and registers the two types before each one; a load that names an unregistered type is an
 * error.
 */
#include "platform/scene/EventList.h"
#include "platform/scene/SceneLoader.h"

#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace
{

// The values skip 1 on purpose for the check: the scene's "m_eMood": 2 has to arrive as ANGRY,
// which works when the number is taken as the enum's value and would fail if it were taken as a
// position in the list.
enum class Mood
{
    CALM = 0,
    ANGRY = 2,
};

// A record nested in a component, holding a reference and a list. It shows that paths are resolved
// inside records too, not just in a component's own fields.
struct Handles
{
    Engine::Weak<Engine::SceneObject> m_panel;
    std::vector<int> m_sizes;

    // The strings are the keys a file must use inside the record. A key that is not described
    // here, such as "m_pannel", is an error and not silently dropped.
    static void Describe(Engine::RecordBuilder<Handles>& record)
    {
        record.Field("m_panel", &Handles::m_panel).Field("m_sizes", &Handles::m_sizes);
    }
};

// Entries stay in the order the operations ran, so comparing the whole vector checks both which
// calls were made and their sequence.
std::vector<std::string> g_calls;

class Part : public Engine::Component
{
public:
    int m_iCount { 0 };
    float m_fSpeed { 0 };
    bool m_bOn { false };
    std::string m_szName;
    Mood m_eMood { Mood::CALM };
    // Filled from an object path; the reference is to the object itself.
    Engine::Weak<Engine::SceneObject> m_target;
    // Also written as an object path, but it ends up pointing to the Part on that object. An
    // object without a Part is therefore a load error, while null is accepted.
    Engine::Weak<Part> m_peer;
    Handles m_hnd;
    Engine::EventList m_onClick;
    // Stays -1 until StartStep runs. The creation count is never negative, so -1 cannot be
    // mistaken for a recorded value.
    int m_createdWhenStarted { -1 };

    static int s_created;

    // Ties the names used in files to members. The type name is what "type" must say, and field
    // and operation names also appear in error texts, so a rename here breaks both the scene
    // literals and the expected messages. m_createdWhenStarted is left out because the test sets
    // it at run time and not from a file.
    static void Describe(Engine::TypeBuilder<Part>& type)
    {
        type.Name("SceneTest.Part")
            .Field("m_iCount", &Part::m_iCount)
            .Field("m_fSpeed", &Part::m_fSpeed)
            .Field("m_bOn", &Part::m_bOn)
            .Field("m_szName", &Part::m_szName)
            .Field("m_eMood", &Part::m_eMood)
            .Field("m_target", &Part::m_target)
            .Field("m_peer", &Part::m_peer)
            .Field("m_hnd", &Part::m_hnd)
            .Field("m_onClick", &Part::m_onClick)
            .Operation("Ping", &Part::Ping)
            .Operation("Say", &Part::Say)
            .Operation("Scale", &Part::Scale);
    }

    void Ping() { g_calls.push_back(GetSceneObject()->GetName() + ".Ping"); }
    void Say(std::string text) { g_calls.push_back(GetSceneObject()->GetName() + ".Say " + text); }
    // Logs tenths as a whole number to keep float formatting out of the expected text: an argument
    // of 2 gives 2 * 10, logged as "Scale 20". The file writes a plain 2, so the loader also has
    // to turn a JSON integer into the float parameter.
    void Scale(float by) { g_calls.push_back(GetSceneObject()->GetName() + ".Scale " + std::to_string(int(by * 10))); }

protected:
    // This pair checks the order of the life cycle. Creation raises the shared count, and start
    // copies it, so each Part remembers how many had been created by the time it started.
    void CreationStep() override { ++s_created; }
    void StartStep() override { m_createdWhenStarted = s_created; }
};
int Part::s_created = 0;

/// A second type, for event calls that name their component.
class Listener : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<Listener>& type)
    {
        type.Name("SceneTest.Listener").Operation("Ping", &Listener::Ping);
    }
    // The extra ".Listener" keeps this entry apart from the one Part::Ping writes, so the log
    // shows which component a call reached.
    void Ping() { g_calls.push_back(GetSceneObject()->GetName() + ".Listener.Ping"); }
};

class SceneLoaderTest : public PlumeTest::EngineFixture
{
protected:
    // The base fixture is set up first, then the types are registered, since the loader looks
    // components up by their registered name.
    void SetUp() override
    {
        EngineFixture::SetUp();
        Engine::ComponentRegistry::Register<Part>();
        Engine::ComponentRegistry::Register<Listener>();
        Part::s_created = 0;
        g_calls.clear();
    }
};

// Canvas refers to its own descendants and to Managers, which comes later in the file, so its
// references cannot be settled while its fields are first being read. The three event calls use
// the three accepted spellings: full type name and operation, short type name and operation, and
// the operation alone.
const char* kGoodScene = R"json({
  // Comments are allowed in authored files.
  "objects": [
    { "name": "Canvas",
      "components": [ { "type": "SceneTest.Part", "fields": {
          "m_iCount": 3, "m_fSpeed": 1.5, "m_bOn": true, "m_szName": "안녕", "m_eMood": 2,
          "m_target": "Canvas/Panel/Button", "m_peer": "Managers",
          "m_hnd": { "m_panel": "Canvas/Panel", "m_sizes": [4, 5] },
          "m_onClick": [ { "target": "Managers", "call": "SceneTest.Part.Say", "arg": "hi" },
                         { "target": "Canvas/Panel/Button", "call": "Listener.Ping" },
                         { "target": "Managers", "call": "Scale", "arg": 2 } ] } } ],
      "children": [
        { "name": "Panel", "active": false,
          "children": [ { "name": "Button", "components": [ { "type": "SceneTest.Listener" } ] } ] } ] },
    { "name": "Managers",
      "components": [ { "type": "SceneTest.Part", "enabled": false, "fields": { "m_peer": null } } ] }
  ]
})json";

TEST_F(SceneLoaderTest, LoadsObjectsComponentsFieldsAndReferencesAcrossRoots)
{
    // The first argument becomes the current scene's name; the last is the file name that error
    // messages begin with.
    Engine::SceneFileResult result = Engine::LoadSceneText("demo", kGoodScene, "demo.scene.json");
    // The streamed part is evaluated only when the assertion fails, so front() is not called on
    // the empty error list of a good load.
    ASSERT_TRUE(result.IsOk()) << result.errors.front().ToString();
    EXPECT_EQ("demo", Engine::CurrentSceneName());

    Engine::SceneObject* canvas = Engine::FindObject("Canvas");
    Engine::SceneObject* managers = Engine::FindObject("Managers");
    Engine::SceneObject* panel = Engine::FindObject("Canvas/Panel");
    Engine::SceneObject* button = Engine::FindObject("Canvas/Panel/Button");
    ASSERT_TRUE(canvas && managers && panel && button);
    EXPECT_FALSE(panel->IsActiveSelf());
    // Button has no "active" key of its own; it is inactive because its parent Panel is.
    EXPECT_FALSE(button->IsActiveInHierarchy());

    Part* part = canvas->GetComponent<Part>();
    Part* managerPart = managers->GetComponent<Part>();
    ASSERT_TRUE(part && managerPart);
    EXPECT_EQ(3, part->m_iCount);
    EXPECT_FLOAT_EQ(1.5f, part->m_fSpeed);
    EXPECT_TRUE(part->m_bOn);
    EXPECT_EQ("안녕", part->m_szName);
    EXPECT_EQ(Mood::ANGRY, part->m_eMood);
    EXPECT_EQ(button, part->m_target.Get());
    EXPECT_EQ(managerPart, part->m_peer.Get());
    EXPECT_EQ(panel, part->m_hnd.m_panel.Get());
    EXPECT_EQ((std::vector<int> { 4, 5 }), part->m_hnd.m_sizes);
    EXPECT_FALSE(managerPart->IsEnabled());

    // Both active components were created before the first of them started.
    StepFrames(1);
    EXPECT_EQ(2, Part::s_created); // a disabled component on an active object is created too
    // The total is 2 here. Had Canvas started before the Part on Managers was created, it would
    // have recorded 1.
    EXPECT_EQ(Part::s_created, part->m_createdWhenStarted);

    // The calls run although the Part on Managers is disabled and Button sits under an inactive
    // parent: neither state holds back an event call.
    part->m_onClick.Raise();
    EXPECT_EQ((std::vector<std::string> { "Managers.Say hi", "Button.Listener.Ping", "Managers.Scale 20" }), g_calls);
}

TEST_F(SceneLoaderTest, LoadingReplacesTheCurrentScene)
{
    ASSERT_TRUE(Engine::LoadSceneText("first", R"({"objects":[{"name":"Old"}]})", "first.json").IsOk());
    ASSERT_TRUE(Engine::LoadSceneText("second", R"({"objects":[{"name":"New"}]})", "second.json").IsOk());
    // The lookup comes after a full frame, so the check does not depend on whether the old objects
    // go at once or at the end of the frame.
    StepFrames(1);
    EXPECT_EQ(nullptr, Engine::FindObject("Old"));
    EXPECT_NE(nullptr, Engine::FindObject("New"));
}

struct BadFile
{
    const char* what;
    const char* text;
    // Fragments of the expected messages. Every one of them must be found, both in the returned
    // errors and in the log.
    std::vector<const char*> mentions;
};

// Each row holds one kind of mistake. 1e999 is well-formed JSON but too large for a double, and is
// refused as a parse error. The misspelt "objetcs" gives two messages, one for the unknown key and
// one for the absent array. Objects are named by their full path, so a fault three levels down
// reads 'A/B/C'. Event calls are counted from 0: in the missing component row the first call is
// good and the second is reported as "call 1".
const BadFile kBadFiles[] = {
    { "broken JSON", R"({"objects": [ {"name": "A"} )", { "bad.json: not valid JSON" } },
    { "number out of range", R"({"objects": [ {"name": "A", "x": 1e999} ]})", { "bad.json: not valid JSON" } },
    { "no objects array", R"({"objetcs": []})", { "objetcs: unknown key", "objects: expected an array" } },
    { "object without a name", R"({"objects":[{"name":"A","children":[{"active":true}]}]})",
      { "'A' name:", "non-empty \"name\"" } },
    { "slash in a name", R"({"objects":[{"name":"A/B"}]})", { "holds '/'" } },
    { "unknown object key", R"({"objects":[{"name":"A","chlidren":[]}]})", { "'A' chlidren: unknown key" } },
    { "unknown component type",
      R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"SceneTest.Nope"}]}]}]})",
      { "'A/B' SceneTest.Nope: unknown component type" } },
    { "unknown field", R"({"objects":[{"name":"A","components":[{"type":"SceneTest.Part","fields":{"m_iCuont":1}}]}]})",
      { "'A' SceneTest.Part.m_iCuont: unknown field" } },
    { "value of the wrong type",
      R"({"objects":[{"name":"A","children":[{"name":"B","children":[{"name":"C","components":[
          {"type":"SceneTest.Part","fields":{"m_iCount":"three"}}]}]}]}]})",
      { "'A/B/C' SceneTest.Part.m_iCount: expected an integer" } },
    { "unknown record field", R"({"objects":[{"name":"A","components":[{"type":"SceneTest.Part","fields":{"m_hnd":{"m_pannel":"A"}}}]}]})",
      { "SceneTest.Part.m_hnd: unknown record field 'm_pannel'" } },
    { "reference to nothing", R"({"objects":[{"name":"A","components":[{"type":"SceneTest.Part","fields":{"m_target":"A/Gone"}}]}]})",
      { "'A' SceneTest.Part.m_target: no object at 'A/Gone'" } },
    { "reference of the wrong kind",
      R"({"objects":[{"name":"A","components":[{"type":"SceneTest.Part","fields":{"m_peer":"B"}}]},{"name":"B"}]})",
      { "SceneTest.Part.m_peer: 'B' is not of the kind" } },
    { "ambiguous reference",
      R"({"objects":[{"name":"A","components":[{"type":"SceneTest.Part","fields":{"m_target":"B"}}]},{"name":"B"},{"name":"B"}]})",
      { "'B' is ambiguous" } },
    { "event call to an unknown operation",
      R"({"objects":[{"name":"A","components":[{"type":"SceneTest.Part","fields":{"m_onClick":[{"target":"A","call":"SceneTest.Part.Pong"}]}}]}]})",
      { "SceneTest.Part.m_onClick: call 0: 'SceneTest.Part' has no operation 'Pong'" } },
    { "event call to a missing component",
      R"({"objects":[{"name":"A","components":[{"type":"SceneTest.Part","fields":{"m_onClick":[{"target":"A","call":"Ping"},{"target":"A","call":"Listener.Ping"}]}}]}]})",
      { "call 1: no component 'Listener' on 'A'" } },
    { "event call without a target", R"({"objects":[{"name":"A","components":[{"type":"SceneTest.Part","fields":{"m_onClick":[{"call":"Ping"}]}}]}]})",
      { "call 0: \"target\" must be an object path" } },
};

TEST_F(SceneLoaderTest, BadFilesNameFileObjectAndFieldAndLoadNothing)
{
    // A good scene goes in first, so there is something that each failed load could damage.
    ASSERT_TRUE(Engine::LoadSceneText("before", R"({"objects":[{"name":"Kept","components":[{"type":"SceneTest.Part"}]}]})",
                                      "before.json")
                    .IsOk());
    StepFrames(1);
    // The count is taken after a frame, as the later ones are, so both sides of the comparison are
    // measured in the same state.
    size_t componentsBefore = Engine::AllComponents(true).size();

    for (const BadFile& bad : kBadFiles)
    {
        SCOPED_TRACE(bad.what);
        // A new capture for each row, so that a message logged by an earlier row cannot satisfy
        // this one.
        Engine::LogCapture capture;
        Engine::SceneFileResult result = Engine::LoadSceneText("bad", bad.text, "bad.json");
        ASSERT_FALSE(result.IsOk());
        for (const char* fragment : bad.mentions)
        {
            EXPECT_TRUE(result.Mentions(fragment)) << "missing: " << fragment << "\nfirst: " << result.errors[0].ToString();
            EXPECT_TRUE(capture.Contains(fragment, Engine::LogLevel::Error)) << fragment;
        }
        // A frame is run before looking, to give any leftovers of the failed load a chance to
        // show. The scene name, the kept object and the component count must all be as before, so
        // a load either succeeds whole or changes nothing.
        StepFrames(1);
        EXPECT_EQ("before", Engine::CurrentSceneName());
        EXPECT_NE(nullptr, Engine::FindObject("Kept"));
        EXPECT_EQ(nullptr, Engine::FindObject("A"));
        EXPECT_EQ(componentsBefore, Engine::AllComponents(true).size());
    }
}

// Three mistakes in two objects: 1.5 for an integer, 1 for a bool, and an unknown type. The exact
// count shows that reading goes on after an error and that one mistake does not set off further
// messages.
TEST_F(SceneLoaderTest, EveryErrorOfAFileIsReported)
{
    Engine::SceneFileResult result = Engine::CheckSceneText(
        R"({"objects":[{"name":"A","components":[{"type":"SceneTest.Part","fields":{"m_iCount":1.5,"m_bOn":1}}]},
                       {"name":"B","components":[{"type":"SceneTest.Nope"}]}]})",
        "many.json");
    ASSERT_EQ(3u, result.errors.size());
    EXPECT_TRUE(result.Mentions("many.json 'A' SceneTest.Part.m_iCount: expected an integer"));
    EXPECT_TRUE(result.Mentions("many.json 'A' SceneTest.Part.m_bOn: expected true or false"));
    EXPECT_TRUE(result.Mentions("many.json 'B' SceneTest.Nope: unknown component type"));
}

TEST_F(SceneLoaderTest, MissingFileIsAnError)
{
    Engine::LogCapture capture;
    Engine::SceneFileResult result = Engine::LoadSceneFile("/nonexistent/plume/none.scene.json");
    EXPECT_FALSE(result.IsOk());
    // Failure to open the file is reported in the same two places as bad content: the result and
    // the error log.
    EXPECT_TRUE(capture.Contains("none.scene.json: cannot be opened", Engine::LogLevel::Error));
}

// Paths in a template start with the name of its own root, as in "Card/Face". The object,
// component and event references all point at Face, so each kind has to be redirected when a copy
// is made.
const char* kCardTemplate = R"({"objects":[
  { "name": "Card",
    "components": [ { "type": "SceneTest.Part", "fields": {
        "m_target": "Card/Face", "m_peer": "Card/Face",
        "m_onClick": [ { "target": "Card/Face", "call": "Ping" } ] } } ],
    "children": [ { "name": "Face", "components": [ { "type": "SceneTest.Part", "fields": { "m_iCount": 9 } } ] },
                  { "name": "Back", "active": false } ] } ]})";

TEST_F(SceneLoaderTest, TemplateCopiesPointInsideThemselves)
{
    Engine::SceneFileResult result;
    std::shared_ptr<Engine::Template> card = Engine::LoadTemplateText(kCardTemplate, "card.json", &result);
    ASSERT_TRUE(card) << result.errors.front().ToString();
    EXPECT_EQ("Card", card->Root().GetName());
    EXPECT_EQ(0, Part::s_created); // a stored tree never runs

    // Both copies go under one parent. A reference left pointing at the stored tree, or at the
    // other copy, would differ from the Face found below the copy being checked.
    auto* parent = Engine::SceneObject::Create("Table");
    Engine::SceneObject* first = Engine::Instantiate(*card, parent);
    Engine::SceneObject* second = Engine::Instantiate(*card, parent);
    ASSERT_TRUE(first && second);
    for (Engine::SceneObject* copy : { first, second })
    {
        Part* part = copy->GetComponent<Part>();
        // Find searches from the copy itself, so the path leaves out the root's name that the file
        // has to give.
        Engine::SceneObject* face = copy->Find("Face");
        ASSERT_TRUE(part && face);
        EXPECT_EQ(face, part->m_target.Get());
        EXPECT_EQ(face->GetComponent<Part>(), part->m_peer.Get());
        EXPECT_EQ(9, face->GetComponent<Part>()->m_iCount);
        EXPECT_FALSE(copy->Find("Back")->IsActiveSelf());
    }
    first->GetComponent<Part>()->m_onClick.Raise();
    second->GetComponent<Part>()->m_onClick.Raise();
    EXPECT_EQ((std::vector<std::string> { "Face.Ping", "Face.Ping" }), g_calls);
    // The log reads "Face.Ping" for either copy and cannot tell them apart, so the call's target
    // is also compared by pointer.
    EXPECT_EQ(first->Find("Face")->GetComponent<Part>(), first->GetComponent<Part>()->m_onClick.GetCalls()[0].target.Get());
}

TEST_F(SceneLoaderTest, TemplateFileNeedsExactlyOneRoot)
{
    Engine::SceneFileResult result;
    EXPECT_EQ(nullptr, Engine::LoadTemplateText(R"({"objects":[{"name":"A"},{"name":"B"}]})", "two.json", &result));
    EXPECT_TRUE(result.Mentions("exactly one root object, not 2"));
    // A reference has to stay within the template's own tree; 'B' is not in it, so no template is
    // returned. The result object is used again, which is harmless here as the two expected
    // messages have nothing in common.
    EXPECT_EQ(nullptr, Engine::LoadTemplateText(
                           R"({"objects":[{"name":"A","components":[{"type":"SceneTest.Part","fields":{"m_target":"B"}}]}]})",
                           "outside.json", &result));
    EXPECT_TRUE(result.Mentions("'A' SceneTest.Part.m_target: no object at 'B'"));
}

TEST_F(SceneLoaderTest, EventListSkipsGoneTargetsAndRunsListenersAfterCalls)
{
    auto* a = Engine::SceneObject::Create("A");
    auto* b = Engine::SceneObject::Create("B");
    Part* partA = a->AddComponent<Part>();
    Part* partB = b->AddComponent<Part>();
    Engine::EventList list;
    list.AddCall(*partA, "Ping");
    list.AddCall(*partB, "Say", std::string("x"));
    auto id = list.AddListener([] { g_calls.push_back("listener"); });
    // No frame is stepped between this and Raise, so a destroyed target has to count as gone at
    // once. Its call is skipped with a warning, and the ones after it still run.
    Engine::Destroy(a);

    Engine::LogCapture capture;
    list.Raise();
    EXPECT_EQ((std::vector<std::string> { "B.Say x", "listener" }), g_calls);
    EXPECT_TRUE(capture.Contains("the target of 'Ping' is gone", Engine::LogLevel::Warning));

    // The id returned by AddListener is what identifies the listener for removal; the stored calls
    // are not affected.
    list.RemoveListener(id);
    g_calls.clear();
    list.Raise();
    EXPECT_EQ((std::vector<std::string> { "B.Say x" }), g_calls);
}

} // namespace
