/*
 * Loads a model's preview sprite by name through the asset registry and warns once per name when
 * that fails. The names already reported are kept in one set for the whole program, emptied by an
 * engine reset.
 */
#include "game/screens/PreviewSprite.h"

#include "platform/assets/AssetRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/render/Texture.h"

#include <set>
#include <string>
#include <typeindex>

namespace Plume
{

namespace
{

std::set<std::string>& ReportedPreviews()
{
    static std::set<std::string> s_reportedPreviews;
    // A static initialiser, so the reset hook is added once, on the first call, however often the
    // set is asked for.
    static const bool s_previewsReset = [] {
        Engine::AddResetHook([] { s_reportedPreviews.clear(); });
        return true;
    }();
    (void)s_previewsReset;
    return s_reportedPreviews;
}

} // namespace

std::shared_ptr<Engine::Sprite> LoadPreviewSprite(const PartModelData& model, std::string_view fallback)
{
    const std::string& name = model.previewSprite();
    // A model without a preview is a normal case: null, and no warning.
    if (name.empty())
        return nullptr;
    std::string reason;
    // The registry returns an untyped pointer; the cast holds because the load asks for Sprite's
    // own type index.
    auto sprite = std::static_pointer_cast<Engine::Sprite>(
        Engine::GetAssets().LoadErased(std::type_index(typeid(Engine::Sprite)), name, reason));
    // Failed loads are not cached: a list rebuilt every time it opens would say it again.
    if (!sprite && ReportedPreviews().insert(name).second)
        Engine::Log::Report(Engine::LogLevel::Warning,
                            Engine::Format("The preview '{0}' of the model '{1}' cannot be shown ({2}); {3}.", name,
                                           model.guid(), reason.empty() ? "it cannot be loaded" : reason, fallback));
    return sprite;
}

} // namespace Plume
