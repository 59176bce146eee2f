/*
 * Checks periodically for a due notice and shows one at a time through a global image popup. Each
 * check passes the blocking conditions, filters the configured notices against the record kept in
 * the preferences, records the first one left and opens the popup. Closing the popup clears the
 * showing flag, which lets a later check bring up the next notice.
 */
#include "game/screens/UIRemoteNotices.h"

#include "game/screens/ScreenLinks.h"
#include "game/screens/UIHome.h"
#include "game/state/UserManager.h"
#include "lib/core/DebugEmpty.h"
#include "lib/ui/UIPopup.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"

#include <algorithm>

namespace Plume
{

namespace
{
// Whole days since tick zero, so 23:59 and 00:01 two minutes later fall on different days.
int64_t DayOf(Vireo::DateTime time) { return time.Ticks() / Vireo::TimeSpan::TicksPerDay; }
} // namespace

void UIRemoteNotices::Describe(Engine::TypeBuilder<UIRemoteNotices>& type)
{
    type.Name("Plume.UIRemoteNotices")
        .Field("m_szPopupName", &UIRemoteNotices::m_szPopupName)
        .Field("m_spriteImage", &UIRemoteNotices::m_spriteImage)
        .Field("m_objWaitWhileActive", &UIRemoteNotices::m_objWaitWhileActive)
        .Field("m_lstBlockingPopups", &UIRemoteNotices::m_lstBlockingPopups);
}

std::vector<Vireo::ServiceNoticeData> UIRemoteNotices::Pending(const std::vector<Vireo::ServiceNoticeData>& notices,
                                                              Vireo::DateTime now, const nlohmann::json& shown)
{
    std::vector<Vireo::ServiceNoticeData> due;
    for (const auto& notice : notices)
    {
        // Both ends of the notice's period are tested against the same `now`.
        if (notice.IsExpired(now) || notice.IsReserved(now))
            continue;
        if (notice.title().empty() && notice.body().empty())
            continue;
        std::string id = std::to_string(notice.ID());
        if (shown.is_object() && shown.contains(id))
        {
            const auto& day = shown[id];
            // A one-time notice is done once its ID is recorded. A repeating one recorded on day
            // 100 is skipped on day 100 and due again on day 101; `>=` also holds it back if the
            // clock is set back to day 99.
            if (!notice.isRepeat() || (day.is_number_integer() && day.get<int64_t>() >= DayOf(now)))
                continue;
        }
        due.push_back(notice);
    }
    // Lowest ID first; equal IDs keep the order of the list.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.ID() < b.ID(); });
    return due;
}

nlohmann::json UIRemoteNotices::ShownRecord()
{
    // With exceptions turned off, broken text parses to a discarded value, which is not an object
    // and so becomes an empty record.
    auto json = nlohmann::json::parse(Engine::Prefs::Store().GetString(PREFS_KEY_REMOTE_NOTICES, "{}"), nullptr, false);
    return json.is_object() ? json : nlohmann::json::object();
}

void UIRemoteNotices::MarkShown(const Vireo::ServiceNoticeData& notice, Vireo::DateTime now,
                                const std::vector<Vireo::ServiceNoticeData>& listed)
{
    // The record is rebuilt from the listed notices: with 3 and 5 stored, 5 and 7 listed and 7
    // shown, it keeps 5, adds 7 and drops 3. `listed` must therefore be the full list, not just
    // the due ones, or notices already shown would come back.
    nlohmann::json kept = nlohmann::json::object();
    nlohmann::json shown = ShownRecord();
    for (const auto& other : listed)
    {
        std::string id = std::to_string(other.ID());
        if (shown.contains(id))
            kept[id] = shown[id];
    }
    kept[std::to_string(notice.ID())] = DayOf(now);
    Engine::Prefs::Store().SetString(PREFS_KEY_REMOTE_NOTICES, kept.dump());
    Engine::Prefs::Store().Save();
}

bool UIRemoteNotices::Blocked() const
{
    if (!Vireo::ServiceConfig::isInitialized.value() || !UserManager::isCloudLoaded())
        return true;
    if (auto* wait = m_objWaitWhileActive.Get(); wait && wait->IsActiveInHierarchy())
        return true;
    if (UIHome::state() != UIHome::STATE::HOME)
        return true;
    // A name does not tell the popup's kind, so each is looked up both as an image popup and as a
    // yes/no popup.
    for (const auto& name : m_lstBlockingPopups)
    {
        if (auto* popup = Vireo::UIPopupGlobal::GetPopup<Vireo::UIPopupGlobalImage>(name); popup && popup->m_handle.IsOpen())
            return true;
        if (auto* popup = Vireo::UIPopupGlobal::GetPopup<Vireo::UIPopupGlobalYesNo>(name); popup && popup->IsOpen())
            return true;
    }
    return false;
}

bool UIRemoteNotices::ShowNext()
{
    if (m_showing || Blocked())
        return false;
    auto listed = Vireo::ServiceConfig::GetNotices();
    if (listed.empty())
        return false;
    Vireo::DateTime now = Vireo::DateTime::UtcNow();
    auto due = Pending(listed, now, ShownRecord());
    if (due.empty())
        return false;
    const auto& notice = due.front();
    // Counted as shown once it is on screen, so a notice is never shown twice.
    MarkShown(notice, now, listed);
    m_showing = true;
    Engine::Weak<UIRemoteNotices> self(this);
    // Serves as both the confirm and the close action, so either way of leaving the popup frees
    // the next notice.
    auto done = [self] {
        if (auto* alive = self.Get())
            alive->m_showing = false;
    };
    ScreenLinks::ShowImage(m_szPopupName, notice.title(), notice.body(), m_spriteImage, done, done);
    return true;
}

void UIRemoteNotices::FrameStep()
{
    // Looked at twice a second: the notices are read from the configuration's text.
    float now = Engine::GetClock().RealtimeSinceStartup();
    if (now < m_nextCheck)
        return;
    m_nextCheck = now + 0.5f;
    ShowNext();
}

} // namespace Plume
