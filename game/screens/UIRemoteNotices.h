#pragma once
// The remote notices of the configuration ("NOTICES") shown at the home screen through a global
// image popup, in the player's language: each once, a repeating one once a day (UTC). A notice
// waits until the configuration is read, the title has gone, the home screen is in its home
// state and no global popup is open (the one-time notices come first).
#include "lib/core/DateTime.h"
#include "lib/services/ServiceConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Plume
{

class UIRemoteNotices : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UIRemoteNotices>& type);

    /// Plain preference: {"<notice id>": <UTC day number it was last shown>}.
    static constexpr const char* PREFS_KEY_REMOTE_NOTICES = "PREFS_KEY_REMOTE_NOTICES";

    /// The global image popup that shows them.
    std::string m_szPopupName { "Disposable" };
    std::shared_ptr<Engine::Sprite> m_spriteImage;
    /// Nothing shows while this is active (the title overlay).
    Engine::Weak<Engine::SceneObject> m_objWaitWhileActive;
    /// Global popups that must be closed first.
    std::vector<std::string> m_lstBlockingPopups { "Disposable", "Okay", "YesNo" };

    /// The notices due at `now` that were not shown yet (today, for a repeating one), by start.
    static std::vector<Vireo::ServiceNoticeData> Pending(const std::vector<Vireo::ServiceNoticeData>& notices,
                                                         Vireo::DateTime now, const nlohmann::json& shown);
    /// The stored record of shown notices (an empty object when none or unreadable).
    static nlohmann::json ShownRecord();
    /// Records `notice` as shown at `now` (durably) and forgets notices no longer listed.
    static void MarkShown(const Vireo::ServiceNoticeData& notice, Vireo::DateTime now,
                          const std::vector<Vireo::ServiceNoticeData>& listed);

    /// Shows the next pending notice when nothing stands in the way; true when it showed one.
    bool ShowNext();

protected:
    void FrameStep() override;

private:
    bool Blocked() const;
    bool m_showing { false };
    float m_nextCheck { 0 };
};

} // namespace Plume
