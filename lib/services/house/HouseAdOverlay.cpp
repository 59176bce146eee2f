/*
 * Builds the game's own ad screens from code: a full-screen creative, a banner strip and a consent
 * card, each under a root canvas of its own. For the full-screen one, Make copies the creative
 * into the overlay and creates one scene object per layer; each frame then advances the elapsed
 * time, poses the layers for it and refreshes the countdown. The outcome leaves through two
 * callbacks that Make does not set: m_onFinished when a rewarded ad has run its full time, and
 * m_onClosed when the overlay ends. m_closed makes sure the end is reported once, whether it comes
 * from a button or from the object being destroyed. The banner and the card have no frame step
 * here.
 */
#include "lib/services/house/HouseAdOverlay.h"

#include "lib/assets/AssetManager.h"
#include "lib/localisation/StringLocalizer.h"
#include "lib/services/house/HouseAdProvider.h"
#include "lib/ui/UICanvasSafeArea.h"
#include "lib/ui/UIFocus.h"
#include "platform/assets/AssetTypes.h"
#include "platform/audio/Audio.h"
#include "platform/render/Texture.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/Widgets.h"

#include <cmath>

namespace Vireo
{

namespace
{

const Engine::Color INK { 0.29f, 0.2f, 0.27f, 1 };
const Engine::Color ACCENT { 0.949f, 0.471f, 0.624f, 1 };
const Engine::Color ACCENT_SOFT { 0.988f, 0.902f, 0.933f, 1 };
const Engine::Color ACCENT_INK { 0.706f, 0.341f, 0.49f, 1 };
const Engine::Color CARD { 1.0f, 0.976f, 0.961f, 1 };
const Engine::Color SHADOW { 0.231f, 0.133f, 0.251f, 0.32f };

std::string Localize(const std::string& key) { return StringLocalizer::GetLocalizedString(key); }

// Anchors are fractions of the parent, (1, 1) being its top-right corner. On an axis where both
// anchors are equal, `size` is the plain size; where they span the parent it is a difference, so
// the consent title's -60 on a card 640 wide gives 580.
Engine::SceneObject* Node(const std::string& name, Engine::SceneObject* parent, Engine::Vec2 anchorMin, Engine::Vec2 anchorMax,
                          Engine::Vec2 pivot, Engine::Vec2 position, Engine::Vec2 size)
{
    auto* object = Engine::SceneObject::Create(name, parent);
    auto* rect = object->AddComponent<Engine::UIRect>();
    rect->m_anchorMin = anchorMin;
    rect->m_anchorMax = anchorMax;
    rect->m_pivot = pivot;
    rect->m_anchoredPosition = position;
    rect->m_sizeDelta = size;
    return object;
}

Engine::SceneObject* Centered(const std::string& name, Engine::SceneObject* parent, Engine::Vec2 position, Engine::Vec2 size)
{
    return Node(name, parent, { 0.5f, 0.5f }, { 0.5f, 0.5f }, { 0.5f, 0.5f }, position, size);
}

Engine::SceneObject* Stretched(const std::string& name, Engine::SceneObject* parent)
{
    return Node(name, parent, { 0, 0 }, { 1, 1 }, { 0.5f, 0.5f }, { 0, 0 }, { 0, 0 });
}

Engine::UIImage* Shape(Engine::SceneObject* object, Engine::Color color, Engine::ImageShape shape, float radius, bool raycast)
{
    auto* image = object->AddComponent<Engine::UIImage>();
    image->m_color = color;
    image->m_shape = shape;
    image->m_cornerRadius = radius;
    image->m_raycastTarget = raycast;
    return image;
}

Engine::UIText* Text(Engine::SceneObject* object, const std::string& value, int size, Engine::Color color, bool bold,
                     Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter)
{
    auto* text = object->AddComponent<Engine::UIText>();
    text->m_text = value;
    text->m_fontSize = size;
    text->m_color = color;
    text->m_bold = bold;
    text->m_alignment = alignment;
    // Text takes no taps, so a press on a label reaches the button's shape behind it.
    text->m_raycastTarget = false;
    return text;
}

Engine::SceneObject* RootCanvas(const std::string& name, int sortingOrder)
{
    auto* root = Engine::SceneObject::Create(name);
    // The root has no parent and is kept when another scene loads, so something has to destroy it.
    // The overlay and the consent card do so when they are closed or answered; a banner is left to
    // its caller.
    Engine::KeepAcrossLoads(root);
    root->AddComponent<Engine::UIRect>();
    root->AddComponent<Engine::Canvas>()->m_sortingOrder = sortingOrder;
    auto* scaler = root->AddComponent<Engine::CanvasScaler>();
    scaler->m_referenceResolution = { 720, 1280 };
    // Zero matches the width alone: the layout is 720 units wide on any screen, and the visible
    // height varies with its proportions.
    scaler->m_matchWidthOrHeight = 0;
    root->AddComponent<Engine::PointerHitTester>();
    return root;
}

// Controls and tags hang under this node to stay clear of the screen's cut-off edges. The
// backgrounds hang under the root and reach the real edges.
Engine::SceneObject* SafeArea(Engine::SceneObject* root)
{
    auto* safe = Stretched("Safe", root);
    auto* fit = safe->AddComponent<UICanvasSafeArea>();
    fit->m_arrRectTransforms.push_back(safe->GetComponent<Engine::UIRect>());
    return safe;
}

Engine::Button* PillButton(const std::string& name, Engine::SceneObject* parent, Engine::Vec2 position, Engine::Vec2 size,
                           const std::string& label, bool primary, std::function<void()> onClick)
{
    auto* object = Centered(name, parent, position, size);
    // Half the height as the radius makes the ends round: a button 96 high gets 48.
    Shape(object, primary ? ACCENT : ACCENT_SOFT, Engine::ImageShape::RoundedRect, size.y / 2, true);
    auto* button = object->AddComponent<Engine::Button>();
    button->m_pressedColor = { 0.9f, 0.84f, 0.86f, 1 };
    button->m_onClick.AddListener(std::move(onClick));
    Text(Stretched("Label", object), label, 30, primary ? Engine::Color::White() : ACCENT_INK, true);
    return button;
}

/// A round close button in the top-right corner of the safe area.
Engine::Button* CloseButton(Engine::SceneObject* safe, std::function<void()> onClick)
{
    // Anchor and pivot are both the top-right corner, so -20 on each axis moves the button
    // inwards. With 88 units a side, the radius of 44 makes it a circle.
    auto* object = Node("Close", safe, { 1, 1 }, { 1, 1 }, { 1, 1 }, { -20, -20 }, { 88, 88 });
    Shape(object, { 0.1f, 0.08f, 0.12f, 0.55f }, Engine::ImageShape::RoundedRect, 44, true);
    auto* button = object->AddComponent<Engine::Button>();
    button->m_pressedColor = { 0.8f, 0.8f, 0.8f, 1 };
    button->m_onClick.AddListener(std::move(onClick));
    // Two crossed bars: no glyph of any font is needed.
    for (float angle : { 45.0f, -45.0f })
    {
        auto* bar = Centered("Bar", object, { 0, 0 }, { 40, 6 });
        bar->GetComponent<Engine::UIRect>()->m_eulerAngles = { 0, 0, angle };
        Shape(bar, Engine::Color::White(), Engine::ImageShape::RoundedRect, 3, false);
    }
    // The back key closes it too.
    auto* focus = object->AddComponent<UIFocusObject>();
    focus->onEscapeButton = button;
    return button;
}

} // namespace

// ---- driver ------------------------------------------------------------------------------

void HouseAdDriver::FrameStep()
{
    // The driver does not keep the provider alive; once it is gone the step does nothing. The
    // locked pointer holds it for the length of the call, even if Step leads to its last other
    // owner letting go.
    if (auto provider = m_provider.lock())
        provider->Step();
}

void HouseAdDriver::Describe(Engine::TypeBuilder<HouseAdDriver>& type) { type.Name("Vireo.HouseAdDriver"); }

// ---- the creative player -------------------------------------------------------------------

HouseAdOverlay* HouseAdOverlay::Make(const HouseCreative& creative, int sortingOrder)
{
    auto* root = RootCanvas("HouseAd", sortingOrder);
    auto* overlay = root->AddComponent<HouseAdOverlay>();
    overlay->m_creative = creative;
    auto* back = Stretched("Back", root);
    // Takes taps itself, so they do not fall through to the game below.
    Shape(back, creative.background, Engine::ImageShape::Rectangle, 0, true);
    // A rewarded ad gets no such button: a tap on its picture does nothing, and only the close
    // button ends it.
    if (creative.kind == HouseCreative::Kind::INTERSTITIAL)
    {
        // A tap on the card is a click.
        auto* click = back->AddComponent<Engine::Button>();
        click->m_pressedColor = Engine::Color::White();
        // The listener may be called when the overlay is already gone; the weak reference then
        // gives null and the tap is dropped.
        click->m_onClick.AddListener([weak = Engine::Weak<HouseAdOverlay>(overlay)] {
            if (HouseAdOverlay* self = weak.Get())
                self->Close(true);
        });
    }
    auto* stage = Centered("Stage", root, { 0, 0 }, { 720, 1280 });
    // Runs over the overlay's copy, not the parameter, because m_layers keeps a pointer to each
    // layer. Changing m_creative.layers afterwards would leave those pointers dangling.
    for (const auto& layer : overlay->m_creative.layers)
    {
        auto* object = Centered(layer.sprite.empty() ? (layer.text.empty() ? "Shape" : "Text") : "Picture", stage,
                                layer.pos, layer.size);
        auto* group = object->AddComponent<Engine::CanvasGroup>();
        // Layers let taps through to the background, so a click on a picture or a text still
        // counts as one on the card. The group is also what Apply fades.
        group->m_blocksRaycasts = false;
        // Text comes before picture and picture before shape: a layer with both a text and a
        // sprite shows only the text.
        if (!layer.text.empty())
        {
            auto* text = Text(object, Localize(layer.text), layer.fontSize, layer.color, layer.bold);
            text->m_wrap = true;
        }
        else if (!layer.sprite.empty())
        {
            auto* image = object->AddComponent<Engine::UIImage>();
            image->m_sprite = AssetManager::LoadAsset<Engine::Sprite>(layer.sprite);
            image->m_color = layer.color;
            image->m_preserveAspect = true;
            image->m_raycastTarget = false;
        }
        else
            Shape(object, layer.color, Engine::ImageShape(layer.shape), layer.radius, false);
        overlay->m_layers.push_back({ &layer, object, object->GetComponent<Engine::UIRect>(), group });
    }
    auto* safe = SafeArea(root);
    auto* tag = Node("Tag", safe, { 0, 1 }, { 0, 1 }, { 0, 1 }, { 20, -32 }, { 76, 40 });
    Shape(tag, { 1, 0.85f, 0.3f, 1 }, Engine::ImageShape::RoundedRect, 10, false);
    Text(Stretched("Text", tag), Localize("HOUSE_AD_TAG"), 22, INK, true);
    // Other kinds leave m_countdown empty, and UpdateCountdown returns at once for them.
    if (creative.kind == HouseCreative::Kind::REWARDED)
    {
        auto* pill = Node("Countdown", safe, { 0, 1 }, { 0, 1 }, { 0, 1 }, { 108, -20 }, { 300, 64 });
        Shape(pill, { 0.1f, 0.08f, 0.12f, 0.55f }, Engine::ImageShape::RoundedRect, 32, false);
        overlay->m_countdown = Text(Stretched("Text", pill), "", 26, Engine::Color::White(), true);
        overlay->m_countdownPill = pill;
    }
    CloseButton(safe, [weak = Engine::Weak<HouseAdOverlay>(overlay)] {
        if (HouseAdOverlay* self = weak.Get())
            self->Close(false);
    });
    // No music, or a clip that cannot be loaded, leaves the ad silent but otherwise the same.
    if (!creative.music.empty())
        if (auto clip = AssetManager::LoadAsset<Engine::AudioClip>(creative.music))
        {
            auto* music = root->AddComponent<Engine::AudioSource>();
            music->m_clip = clip;
            music->m_loop = true;
            music->m_volume = 0.7f;
            music->Play();
            overlay->m_music = music;
        }
    // Poses everything for time zero now; otherwise layers that start later would be visible until
    // the first frame step.
    overlay->Apply();
    overlay->UpdateCountdown();
    return overlay;
}

void HouseAdOverlay::FrameStep()
{
    if (m_closed)
        return;
    // Real time: the video plays on when the game's time is slowed or stopped.
    m_elapsed += Engine::GetClock().UnscaledDeltaTime();
    Apply();
    UpdateCountdown();
    if (m_creative.kind == HouseCreative::Kind::REWARDED && !m_finished && m_elapsed >= m_creative.seconds)
    {
        // Set before the countdown is refreshed, so that call shows the reward text. The callback
        // comes last because it may close the overlay, and nothing here uses a member after it.
        m_finished = true;
        UpdateCountdown();
        if (m_onFinished)
            m_onFinished();
    }
}

void HouseAdOverlay::Apply()
{
    // The last seconds hold the final frame (the end card) until the player closes it.
    float t = std::min(m_elapsed, m_creative.seconds);
    for (auto& view : m_layers)
    {
        Engine::SceneObject* object = view.object.Get();
        if (!object)
            continue;
        const HouseCreativeLayer& layer = *view.layer;
        // A negative `to` means until the end. With 15 seconds the end becomes 16, and since t
        // stops at 15 the layer stays on the end card; a layer with `to` 15 is hidden there,
        // because the end itself is excluded.
        float end = layer.to < 0 ? m_creative.seconds + 1 : layer.to;
        bool visible = t >= layer.from && t < end;
        // Switched only on a change, not set anew in each frame.
        if (object->IsActiveSelf() != visible)
            object->SetActive(visible);
        if (!visible)
            continue;
        // Keys count from the layer's own start: a layer from 2 is sampled at 3 when t is 5.
        HouseCreativeKey key = layer.Sample(t - layer.from);
        if (Engine::UIRect* rect = view.rect.Get())
        {
            // The key's offset is added to the layer's place, so a key with no offset leaves it
            // where the creative put it.
            rect->m_anchoredPosition = { layer.pos.x + key.offset.x, layer.pos.y + key.offset.y };
            rect->m_localScale = { key.scale, key.scale, 1 };
            rect->m_eulerAngles = { 0, 0, key.rotation };
        }
        if (Engine::CanvasGroup* group = view.group.Get())
            group->m_alpha = key.alpha;
    }
}

void HouseAdOverlay::UpdateCountdown()
{
    Engine::UIText* text = m_countdown.Get();
    if (!text)
        return;
    if (m_finished)
    {
        // Zero marks that the reward text is up, so it is set once. The countdown cannot produce
        // it, as its lowest value is 1.
        if (m_shownSeconds != 0)
        {
            text->SetText(Localize("HOUSE_AD_REWARD_EARNED"));
            if (auto* pill = m_countdownPill.Get())
                if (auto* image = pill->GetComponent<Engine::UIImage>())
                    image->m_color = ACCENT;
            m_shownSeconds = 0;
        }
        return;
    }
    // Rounded up: with 15 seconds and 0.2 gone, 14.8 shows as 15. The floor of 1 covers the frame
    // in which the time runs out, since FrameStep calls this once before it sets m_finished.
    int left = std::max(1, int(std::ceil(m_creative.seconds - m_elapsed)));
    if (left != m_shownSeconds)
    {
        m_shownSeconds = left;
        text->SetText(Engine::Format(Localize("HOUSE_AD_REWARD_IN"), left));
    }
}

// `clicked` is true for a tap on the card and false for the close button. Closing a rewarded ad
// early reports only m_onClosed: FrameStep stops at m_closed, so m_onFinished is not called any
// more.
void HouseAdOverlay::Close(bool clicked)
{
    if (m_closed)
        return;
    // Set before the destruction below, so DestructionStep does not report the end a second time.
    m_closed = true;
    if (Engine::AudioSource* music = m_music.Get())
        music->Stop();
    // Moved to a local because the object may be gone after Destroy. From there on no member is
    // used, and the callback is free to open the next ad.
    auto onClosed = std::move(m_onClosed);
    m_onClosed = nullptr;
    Engine::Destroy(GetSceneObject());
    if (onClosed)
        onClosed(clicked);
}

void HouseAdOverlay::DestructionStep()
{
    // Taken away by a scene reset or the quit: it counts as closed.
    if (!m_closed)
    {
        // m_onFinished is not called here, so an ad taken away early earns nothing.
        m_closed = true;
        if (m_onClosed)
            m_onClosed(false);
    }
}

void HouseAdOverlay::Describe(Engine::TypeBuilder<HouseAdOverlay>& type) { type.Name("Vireo.HouseAdOverlay"); }

// ---- banner ------------------------------------------------------------------------------

Engine::SceneObject* HouseAdOverlay::MakeBanner(const HouseCreative& creative, MediationService::BannerPosition position,
                                                int width, int height, int sortingOrder)
{
    auto* root = RootCanvas("HouseBanner", sortingOrder);
    auto* safe = SafeArea(root);
    bool top = position == MediationService::BannerPosition::TOP;
    // Anchor and pivot share the same edge, so the strip lies flush against the top or bottom of
    // the safe area. Positions other than TOP go to the bottom. Width and height are layout units,
    // of which 720 span the screen.
    auto* strip = Node("Strip", safe, { 0.5f, top ? 1.0f : 0.0f }, { 0.5f, top ? 1.0f : 0.0f }, { 0.5f, top ? 1.0f : 0.0f },
                       { 0, 0 }, { float(width), float(height) });
    Shape(strip, creative.background, Engine::ImageShape::RoundedRect, 12, true);
    // The layers are placed once and stay: their start and end times and keys are not used in a
    // banner, and no pointer to the creative is kept.
    for (const auto& layer : creative.layers)
    {
        auto* object = Centered("Layer", strip, layer.pos, layer.size);
        if (!layer.text.empty())
            Text(object, Localize(layer.text), layer.fontSize, layer.color, layer.bold);
        else if (!layer.sprite.empty())
        {
            auto* image = object->AddComponent<Engine::UIImage>();
            image->m_sprite = AssetManager::LoadAsset<Engine::Sprite>(layer.sprite);
            image->m_color = layer.color;
            image->m_preserveAspect = true;
            image->m_raycastTarget = false;
        }
        else
            Shape(object, layer.color, Engine::ImageShape(layer.shape), layer.radius, false);
    }
    auto* tag = Node("Tag", strip, { 0, 1 }, { 0, 1 }, { 0, 1 }, { 6, -6 }, { 52, 28 });
    Shape(tag, { 1, 0.85f, 0.3f, 1 }, Engine::ImageShape::RoundedRect, 8, false);
    Text(Stretched("Text", tag), Localize("HOUSE_AD_TAG"), 16, INK, true);
    return root;
}

// ---- consent card ----------------------------------------------------------------------------

Engine::SceneObject* HouseAdOverlay::MakeConsentCard(std::function<void(int state)> onAnswer, int sortingOrder)
{
    auto* root = RootCanvas("HouseConsent", sortingOrder);
    // Covers the screen and takes the taps, so nothing beneath can be pressed before an answer.
    Shape(Stretched("Dim", root), { 0.25f, 0.15f, 0.12f, 0.45f }, Engine::ImageShape::Rectangle, 0, true);
    // The picture under the title, the question under it, the two answers at the foot.
    auto* card = Centered("Card", root, { 0, 0 }, { 640, 780 });
    Shape(Centered("Shadow", card, { 0, -10 }, { 700, 840 }), SHADOW, Engine::ImageShape::SoftShadow, 40, false);
    Shape(Stretched("Back", card), CARD, Engine::ImageShape::RoundedRect, 40, true);
    Text(Node("Title", card, { 0, 1 }, { 1, 1 }, { 0.5f, 1 }, { 0, -32 }, { -60, 56 }), Localize("HOUSE_AD_CONSENT_TITLE"), 36,
         INK, true);
    // Without the picture its space stays empty, since every part has a fixed place. Measured from
    // the card's top, the title ends at 88, the picture fills 98 to 318, the message 332 to 528,
    // and the buttons 538 to 634 and 648 to 744 of 780.
    if (auto picture = AssetManager::LoadAsset<Engine::Sprite>("art/ui/popup_consent"))
    {
        auto* image = Node("Art", card, { 0.5f, 1 }, { 0.5f, 1 }, { 0.5f, 1 }, { 0, -98 }, { 400, 220 })
                          ->AddComponent<Engine::UIImage>();
        image->m_sprite = picture;
        image->m_preserveAspect = true;
        image->m_raycastTarget = false;
    }
    Text(Node("Message", card, { 0, 1 }, { 1, 1 }, { 0.5f, 1 }, { 0, -332 }, { -80, 196 }), Localize("HOUSE_AD_CONSENT_MESSAGE"),
         26, { 0.486f, 0.416f, 0.525f, 1 }, false, Engine::TextAnchor::UpperCenter);
    // Both buttons hold copies of `choose`, and this shared function is what they have in common:
    // the first answer empties it, so a second press has nothing left to call.
    auto answer = std::make_shared<std::function<void(int)>>(std::move(onAnswer));
    Engine::Weak<Engine::SceneObject> weakRoot(root);
    auto choose = [answer, weakRoot](int state) {
        if (Engine::SceneObject* object = weakRoot.Get())
            Engine::Destroy(object);
        if (*answer)
        {
            // Taken out and emptied before the call, so an answer arriving from inside the
            // callback is not reported again. If the card is destroyed from elsewhere, onAnswer is
            // not called.
            auto call = std::move(*answer);
            *answer = nullptr;
            call(state);
        }
    };
    PillButton("Yes", card, { 0, -196 }, { 540, 96 }, Localize("HOUSE_AD_CONSENT_YES"), true,
               [choose] { choose(ConsentService::PERSONALIZED); });
    Engine::Button* no = PillButton("No", card, { 0, -306 }, { 540, 96 }, Localize("HOUSE_AD_CONSENT_NO"), false,
                                    [choose] { choose(ConsentService::NON_PERSONALIZED); });
    // The back key answers the cautious way.
    auto* focus = card->AddComponent<UIFocusObject>();
    focus->onEscapeButton = no;
    return root;
}

} // namespace Vireo
