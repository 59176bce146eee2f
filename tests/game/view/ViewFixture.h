/*
 * Sets up a scene around a real character view so that tests can equip models and inspect the part
 * views and objects that result. A test first adds models, whose templates are shaped in code,
 * then calls Start, which builds the catalogue, loads the scene and runs one frame. Equip and the
 * lookup helpers go through m_parts or m_view, so they can be used only after Start. Load events
 * are counted from the end of that first frame, so a test sees only the loads it causes itself.
 */
#pragma once
// A main scene with the real character view: a root canvas (720 x 1280 reference), the view
// with its part-view template, the game state, and models whose templates are built in code.
#include "game/state/SceneMain.h"
#include "game/state/UserManager.h"
#include "game/view/CharacterView.h"
#include "game/view/ObjectPart.h"
#include "game/view/ObjectPartSprite.h"
#include "game/view/PartView.h"
#include "game/view/UIModelLocater.h"
#include "platform/engine/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Screen.h"
#include "support/CatalogueBuilder.h"
#include "support/GameStateFixture.h"

namespace PlumeTest
{

// AddModel copies these settings onto the model's template. With the defaults a model is a 100 x
// 100 rect with no flags, no text and no canvas.
struct ModelSpec
{
    bool multi { false };
    bool relocatable { false };
    bool message { false };
    bool onlyMainView { false };
    // Zero leaves the template without a canvas of its own; any other value makes AddModel add
    // one.
    int sortingOrder { 0 };
    Engine::Vec2 size { 100, 100 };
    Engine::Vec2 defaultPosition {};
};

class ViewFixture : public GameStateFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so everything done here happens
        // while its state is in place.
        GameStateFixture::SetUp();
        Engine::Screen::SetSize(720, 1280);
        // Built once per test and kept in a member, because the view receives it only later, when
        // Start creates it.
        m_partViewTemplate = std::make_shared<Engine::Template>("PartView");
        Engine::SceneObject& root = m_partViewTemplate->Root();
        auto* rect = root.AddComponent<Engine::UIRect>();
        rect->m_sizeDelta = { 720, 1280 };
        root.AddComponent<Engine::Canvas>()->m_overrideSorting = true;
        root.AddComponent<Plume::PartView>();
    }
    void TearDown() override
    {
        // The screen size is static state and would otherwise carry over into the next test.
        Engine::Screen::Reset();
        GameStateFixture::TearDown();
    }

    /// Adds a model to the catalogue under construction and shapes its template.
    Plume::ObjectPart* AddModel(int id, const std::string& guid, const std::string& part, const ModelSpec& spec = {},
                                int dyeCount = 0)
    {
        m_builder.Model(id, guid, part, Plume::PartModelData::GET_TYPE::BEGINNING, 0, dyeCount, spec.defaultPosition);
        // The model just added is the last in the list. Start calls Build again, so the shaping
        // below counts only because the builder hands out the same models each time.
        const auto& model = m_builder.Build()->m_listPartModels.back();
        Engine::SceneObject& root = model->m_template->Root();
        auto* rect = root.AddComponent<Engine::UIRect>();
        rect->m_sizeDelta = spec.size;
        // Fetched, not added: the builder's template must already carry an ObjectPart.
        auto* objectPart = root.GetComponent<Plume::ObjectPart>();
        objectPart->m_isMultiDeployable = spec.multi;
        objectPart->m_isRelocatable = spec.relocatable;
        objectPart->m_isOnlyMainView = spec.onlyMainView;
        objectPart->m_iSortingOrder = spec.sortingOrder;
        if (spec.sortingOrder != 0)
            root.AddComponent<Engine::Canvas>();
        if (spec.message)
        {
            auto* textObject = Engine::SceneObject::Create("Text", &root);
            // Stretched so that the text area follows the size given in the spec.
            textObject->AddComponent<Engine::UIRect>()->StretchToParent();
            objectPart->m_txtMessage = textObject->AddComponent<Engine::UIText>();
        }
        return objectPart;
    }

    /// Adds an image with a tintable sprite component to a model's template.
    static Plume::ObjectPartSprite* AddImage(Plume::ObjectPart* templatePart, const std::string& name,
                                             Engine::Color color = Engine::Color::White())
    {
        auto* node = Engine::SceneObject::Create(name, templatePart->GetSceneObject());
        node->AddComponent<Engine::UIRect>()->StretchToParent();
        node->AddComponent<Engine::UIImage>()->m_color = color;
        // This component belongs to the template, so a test should adjust it before the view makes
        // objects from that template.
        return node->AddComponent<Plume::ObjectPartSprite>();
    }

    /// Loads the scene with the built catalogue and runs the first frame (the user data loads,
    /// the view shows slot 0).
    void Start(bool mainCharacter = true, int screenWidth = 720, int screenHeight = 1280)
    {
        // Replaces the size from SetUp. The view's own rect stays 720 x 1280, so another size
        // tests how the scene behaves on a different screen.
        Engine::Screen::SetSize(screenWidth, screenHeight);
        // Must come before the scene is loaded, since the scene's SceneMain is given this
        // catalogue.
        m_parts = m_builder.Build();
        Engine::LoadScene("main", [&] {
            auto* canvasObject = Engine::SceneObject::Create("Canvas");
            canvasObject->AddComponent<Engine::UIRect>();
            canvasObject->AddComponent<Engine::Canvas>();
            canvasObject->AddComponent<Engine::CanvasScaler>();
            auto* viewObject = Engine::SceneObject::Create("Character", canvasObject);
            viewObject->AddComponent<Engine::UIRect>()->m_sizeDelta = { 720, 1280 };
            m_view = viewObject->AddComponent<Plume::CharacterView>();
            m_view->m_templatePartView = m_partViewTemplate;
            m_view->m_isMainCharacter = mainCharacter;
            m_view->m_iBaseSortingOrder = 10;
            auto* state = Engine::SceneObject::Create("GameState");
            state->AddComponent<Plume::SceneMain>()->m_characterParts = m_parts;
            auto* manager = state->AddComponent<Plume::UserManager>();
            if (mainCharacter)
                manager->m_mainViewToSave = m_view;
            // The hook runs last, when the view and the game state exist but the first frame has
            // not run.
            if (m_configureScene)
                m_configureScene(*canvasObject);
        });
        StepFrames(1);
        // Cleared after the first frame and before the new handler is attached, so the views
        // loaded for slot 0 do not count, and a second Start begins at zero again.
        m_loads = 0;
        m_loaded.clear();
        m_loadHandler = Vireo::EventEx::On<Plume::PartView*>([this](Plume::PartView* view) {
            // Both records change together, so m_loads equals the size of m_loaded, which keeps
            // the order of loading and any repeats.
            ++m_loads;
            m_loaded.push_back(view);
        });
        Vireo::EventEx::Combine(m_view->onLoadObjectPart, m_loadHandler);
    }

    Plume::PartModelPtr Model(const std::string& guid) const { return m_parts->GetModelData(guid); }
    Plume::PartDataPtr Part(const std::string& asset) const
    {
        // The first part with this asset name wins; an unknown name gives null.
        for (const auto& part : m_parts->listParts())
            if (part->assetName() == asset)
                return part;
        return nullptr;
    }
    // Null when the character view has no part view for this asset, which the helpers below rely
    // on.
    Plume::PartView* ViewOf(const std::string& asset) const
    {
        for (const auto& [part, view] : m_view->partViews())
            if (part->assetName() == asset)
                return view.Get();
        return nullptr;
    }
    void Equip(const std::string& guid, Engine::Vec2 position = {}, const std::string& message = {}, int dye = -1)
    {
        m_view->ApplyModel(Plume::EquipData(Model(guid), position, message), dye);
    }
    /// The part view's objects by model guid, current first, then the stack from its top.
    std::vector<std::string> Shown(const std::string& asset) const
    {
        // An empty result can mean that there is no part view or that the view holds nothing.
        std::vector<std::string> guids;
        Plume::PartView* view = ViewOf(asset);
        if (!view)
            return guids;
        if (view->modelData())
            guids.push_back(view->modelData()->guid());
        // An entry without model data still takes its place as "?", so positions and the count
        // stay true: a current "a" above one such entry gives { "a", "?" }.
        for (const auto& entry : view->stackObjects())
            guids.push_back(entry.modelData() ? entry.modelData()->guid() : "?");
        return guids;
    }
    /// Object nodes alive under a part view.
    size_t LiveObjects(const std::string& asset) const
    {
        // Zero also stands for a missing part view; use ViewOf to tell the two apart.
        Plume::PartView* view = ViewOf(asset);
        return view ? view->GetSceneObject()->GetComponentsInChildren<Plume::ObjectPart>(true).size() : 0;
    }

    CatalogueBuilder m_builder;
    Plume::CharacterPartsPtr m_parts;
    std::shared_ptr<Engine::Template> m_partViewTemplate;
    Plume::CharacterView* m_view { nullptr };
    // Has an effect only if it is set before Start is called.
    std::function<void(Engine::SceneObject& canvas)> m_configureScene;
    Vireo::EventEx::On<Plume::PartView*> m_loadHandler;
    int m_loads { 0 };
    std::vector<Plume::PartView*> m_loaded;
};

} // namespace PlumeTest
