// The live scene tree of the demo scene: paths a script can use again, input kinds, rectangles
// on the screen, what shows through masks and what other objects cover.
#include "support/DemoAppFixture.h"

#include "platform/automation/SceneTree.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/Widgets.h"

#include <nlohmann/json.hpp>

#include <map>

namespace
{

using Json = nlohmann::ordered_json;

// The tests dump the tree with Engine::DumpSceneTree after a frame, index it by path, and compare
// it with what the live objects and the fixture's WorldRect say.
class SceneTreeTest : public PlumeTest::DemoAppFixture
{
protected:
    /// The dumped objects by path.
    static std::map<std::string, Json> ByPath(const Json& tree)
    {
        // Entries are copies, so the result may outlive the dump it came from. Two objects of one
        // path would collapse into one entry, so the map relies on the dump giving siblings of one
        // name different paths.
        std::map<std::string, Json> objects;
        for (const Json& object : tree["objects"])
            objects[object["path"].get<std::string>()] = object;
        return objects;
    }
    static std::vector<std::string> Input(const Json& object) { return object["input"].get<std::vector<std::string>>(); }
    static size_t WorldObjectCount()
    {
        size_t count = 0;
        // Walks down from the roots with a stack of its own, as a count that does not depend on
        // the dump it is compared with.
        std::vector<Engine::SceneObject*> pending = Engine::GetRootObjects();
        while (!pending.empty())
        {
            Engine::SceneObject* object = pending.back();
            pending.pop_back();
            ++count;
            for (Engine::SceneObject* child : object->GetChildren())
                pending.push_back(child);
        }
        return count;
    }
};

using Strings = std::vector<std::string>;

TEST_F(SceneTreeTest, EveryObjectWithItsInputRectangleAndText)
{
    ASSERT_TRUE(StartDemo());
    m_app->Frame();
    // A button that cannot be pressed takes no input.
    Engine::SceneObject* off = Engine::SceneObject::Create("Off", Engine::FindObject("Canvas/List"));
    off->AddComponent<Engine::UIRect>();
    off->AddComponent<Engine::UIImage>();
    // The image and the button are both there, so only this flag keeps the object from taking
    // input.
    off->AddComponent<Engine::Button>()->m_interactable = false;
    m_app->Frame();

    Json tree = Engine::DumpSceneTree();
    EXPECT_EQ("demo", tree["scene"]);
    EXPECT_EQ(720, tree["screen"]["width"]);
    EXPECT_EQ(Json::array({ 0.0, 0.0, 720.0, 1280.0 }), tree["screen"]["safeArea"]);
    // Equal counts show that the dump neither leaves out nor repeats objects, before single ones
    // are looked up.
    ASSERT_EQ(WorldObjectCount(), tree["objects"].size());
    auto objects = ByPath(tree);

    // The one flag is compared with both "interactable" and "reachable", so an object that takes
    // input but is covered or clipped does not fit this table.
    struct Case
    {
        const char* path;
        Strings input;
        bool interactable;
    };
    // The input kinds are compared as lists, so their order counts: Card must give drag, pointer,
    // drop in that order.
    const Case cases[] = {
        { "Canvas/List/Small", { "toggle" }, true },
        { "Canvas/Field/Input", { "textField" }, true },
        { "Canvas/List/Scroll", { "scroll" }, true },
        { "Canvas/Sorting/Card", { "drag", "pointer", "drop" }, true },
        { "Canvas/List/Off", {}, false },
        { "Canvas/Header", {}, false },
        { "Canvas/DownloadProgress/Panel", {}, false },
    };
    for (const Case& c : cases)
    {
        // The lookup below would insert a null entry for an unknown path, so a missing object has
        // to end the test here with its path.
        ASSERT_TRUE(objects.count(c.path)) << c.path;
        const Json& object = objects[c.path];
        EXPECT_EQ(c.input, Input(object)) << c.path;
        EXPECT_EQ(c.interactable, object["interactable"].get<bool>()) << c.path;
        EXPECT_EQ(c.interactable, object["reachable"].get<bool>()) << c.path;
    }
    const Json& small = objects["Canvas/List/Small"];
    EXPECT_EQ(Strings({ "Engine.UIRect", "Engine.UIImage", "Engine.Toggle" }), small["components"].get<Strings>());
    Engine::Rect rect = WorldRect("Canvas/List/Small");
    EXPECT_EQ(Json::array({ rect.x, rect.y, rect.width, rect.height }), small["rect"]);
    // Nothing clips this toggle, so the visible part is the whole rectangle. An object that does
    // not show at all has null instead, as the inactive panel does below.
    EXPECT_EQ(small["rect"], small["visibleRect"]);
    EXPECT_EQ("Canvas", small["canvas"]);
    EXPECT_EQ(1.0, small["scale"]);
    EXPECT_EQ("Plume", objects["Canvas/Header"]["text"]);
    EXPECT_EQ("Small", objects["Canvas/List/Small/Label"]["text"]);
    EXPECT_FALSE(objects["Canvas/DownloadProgress/Panel"]["active"].get<bool>());
    EXPECT_TRUE(objects["Canvas/DownloadProgress/Panel"]["visibleRect"].is_null());
}

TEST_F(SceneTreeTest, SiblingsOfOneNameGetPathsThatFindThemAgain)
{
    ASSERT_TRUE(StartDemo());
    Engine::SceneObject* list = Engine::FindObject("Canvas/List");
    // The first sibling of a name has no index and the following ones count from 1, so the third
    // twin is Twin[2].
    Engine::SceneObject* twins[3];
    for (auto*& twin : twins)
        twin = Engine::SceneObject::Create("Twin", list);
    // The index belongs to the parent's part of the path; Inner is the only one of its name there
    // and gets none.
    Engine::SceneObject* child = Engine::SceneObject::Create("Inner", twins[2]);
    m_app->Frame();

    EXPECT_EQ("Canvas/List/Twin", Engine::ScriptPathOf(*twins[0]));
    EXPECT_EQ("Canvas/List/Twin[1]", Engine::ScriptPathOf(*twins[1]));
    EXPECT_EQ("Canvas/List/Twin[2]/Inner", Engine::ScriptPathOf(*child));
    // Every dumped path leads back to its own object.
    // The tree is kept in a local: a range over a member of the temporary would outlive it.
    const Json tree = Engine::DumpSceneTree();
    for (const Json& object : tree["objects"])
    {
        std::string path = object["path"];
        Engine::SceneObject* found = Engine::FindObjectByScriptPath(path);
        ASSERT_TRUE(found) << path;
        // The dump holds no pointers, so the check goes round: path to object and back to the same
        // path.
        EXPECT_EQ(path, Engine::ScriptPathOf(*found));
    }
    // Three twins have the indices 0 to 2, so [3] is just past the end. An index that is not a
    // number, an empty one, an unknown name and an empty path must also find nothing.
    for (const char* missing : { "Canvas/List/Twin[3]", "Canvas/List/Twin[x]", "Canvas/List/Twin[]", "Nothing", "" })
        EXPECT_EQ(nullptr, Engine::FindObjectByScriptPath(missing)) << missing;

    // Scripts reach the second twin by its dumped path.
    Engine::SceneObject* probe = Engine::SceneObject::Create("Probe", twins[1]);
    // An inactive object must be found too, so that a script can name something that is not
    // showing yet.
    probe->SetActive(false);
    EXPECT_EQ(Engine::FindObjectByScriptPath("Canvas/List/Twin[1]/Probe"), probe);
}

TEST_F(SceneTreeTest, RectanglesAreScreenPixelsOnAScaledScreen)
{
    ASSERT_TRUE(StartDemo("", 360, 640));
    m_app->Frame();
    auto objects = ByPath(Engine::DumpSceneTree());
    const Json& small = objects["Canvas/List/Small"];
    // 360 / 720 and 640 / 1280 are both 0.5. The rectangle expected below, 195, 232, 145 x 28, is
    // therefore 390, 464, 290 x 56 on the full-size screen.
    EXPECT_EQ(0.5, small["scale"]);
    // The same element as at 720 x 1280, half the size.
    EXPECT_EQ(Json::array({ 195.0, 232.0, 145.0, 28.0 }), small["rect"]);
}

TEST_F(SceneTreeTest, WhatAMaskHidesOrAnotherObjectCoversIsNotReachable)
{
    ASSERT_TRUE(StartDemo());
    Engine::SceneObject* content = Engine::FindObject("Canvas/List/Scroll/Content");
    // A cell of the list that takes taps; the list's viewport shows only its first rows.
    auto* lastCell = content->GetChild(content->GetChildCount() - 1);
    // Both cells get a button, so the only difference between them is whether the viewport shows
    // them.
    lastCell->AddComponent<Engine::Button>();
    auto* firstCell = content->GetChild(0);
    firstCell->AddComponent<Engine::Button>();
    m_app->Frame();
    auto objects = ByPath(Engine::DumpSceneTree());
    const Json& hidden = objects[Engine::ScriptPathOf(*lastCell)];
    EXPECT_TRUE(hidden["visibleRect"].is_null()) << hidden.dump();
    EXPECT_FALSE(hidden["reachable"].get<bool>());
    EXPECT_TRUE(objects[Engine::ScriptPathOf(*firstCell)]["reachable"].get<bool>());

    // A raycast target over the whole screen takes every tap.
    Engine::SceneObject* cover = Engine::SceneObject::Create("Cover", Engine::FindObject("Canvas"));
    cover->AddComponent<Engine::UIRect>()->StretchToParent();
    auto* image = cover->AddComponent<Engine::UIImage>();
    // Fully transparent on purpose: what covers an object is decided by the raycast target, not by
    // what can be seen.
    image->m_color = { 0, 0, 0, 0 };
    m_app->Frame();
    EXPECT_FALSE(ByPath(Engine::DumpSceneTree())["Canvas/List/Small"]["reachable"].get<bool>());
    // The cover stays in place and only stops taking taps, which must be enough to make the toggle
    // reachable again. Each change gets a frame before the next dump.
    image->m_raycastTarget = false;
    m_app->Frame();
    EXPECT_TRUE(ByPath(Engine::DumpSceneTree())["Canvas/List/Small"]["reachable"].get<bool>());
}

TEST_F(SceneTreeTest, TheDumpStepWritesTheTreeAsTheScriptLeftIt)
{
    std::string file = (m_folder / "tree.json").string();
    // Three steps: a tap, a dump into a folder that exists, and a dump into one that does not. The
    // last must fail.
    ASSERT_TRUE(StartDemo(R"({"step": "tap", "on": "Canvas/List/Large"}
{"step": "dump", "file": ")" + file + R"("}
{"step": "dump", "file": ")" + (m_folder / "no-such-folder" / "tree.json").string() +
                          R"("})"));
    // Status 1 is the expected end here, caused by the third line alone, which the message names
    // as ":3:". The second step has written its file by then, so it can still be read below.
    EXPECT_EQ(1, m_app->RunToEnd());
    EXPECT_NE(std::string::npos, m_app->GetFailure().find(":3: the scene tree cannot be written")) << m_app->GetFailure();
    std::ifstream in(file);
    Json tree = Json::parse(in);
    // A later frame number shows that the dump was taken when its step came, not as the scene
    // started.
    EXPECT_GT(tree["frame"].get<int>(), 2);
    EXPECT_TRUE(ByPath(tree).count("Canvas/List/Large"));
}

} // namespace
