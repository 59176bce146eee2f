/*
 * Checks which service notices are due, how shown ones are remembered, and which language their
 * text uses. A notice is identified by its start time in ticks, and the record maps that number as
 * text to the day it was last shown. Pending combines the notices, the current time and such a
 * record; MarkShown updates the stored record that ShownRecord reads back from the preferences.
 */
#include "game/screens/UIRemoteNotices.h"

#include "game/screens/ScreenLinks.h"
#include "support/LocalisationFixture.h"

#include <gtest/gtest.h>

using Plume::UIRemoteNotices;
using Vireo::DateTime;
using Vireo::ServiceNoticeData;
using Vireo::TimeSpan;

namespace
{

// Days are whole day numbers turned into ticks. An expireDay of 0 leaves the expiry date unset.
ServiceNoticeData Notice(int64_t startDay, bool repeat = false, int64_t expireDay = 0)
{
    ServiceNoticeData notice;
    notice.m_dateStart.value = startDay * TimeSpan::TicksPerDay;
    if (expireDay)
        notice.m_dateExpire.value = expireDay * TimeSpan::TicksPerDay;
    notice.m_szTitle = "Title " + std::to_string(startDay);
    notice.m_szBody = R"({"kor": "본문", "eng": "Body"})";
    notice.m_bRepeat = repeat;
    return notice;
}

// Turns IDs back into day numbers so that expectations stay readable. The division is exact
// because Notice starts at midnight.
std::vector<int64_t> Days(const std::vector<ServiceNoticeData>& notices)
{
    std::vector<int64_t> days;
    for (const auto& notice : notices)
        days.push_back(notice.ID() / TimeSpan::TicksPerDay);
    return days;
}

class RemoteNoticesTest : public PlumeTest::LocalisationFixture
{
};

} // namespace

TEST_F(RemoteNoticesTest, DueNoticesAreThoseStartedNotExpiredAndNotShownToday)
{
    // Ten hours into the day, so matching against the recorded day must ignore the time of day.
    const DateTime today(int64_t(740000) * TimeSpan::TicksPerDay + TimeSpan::TicksPerHour * 10);
    const int64_t day = 740000;
    std::vector<ServiceNoticeData> notices { Notice(day + 1),          // not started yet
                                             Notice(day - 5, false, day - 1), // expired
                                             Notice(day - 2),          // shown once: done
                                             Notice(day - 3, true),    // repeating, shown yesterday
                                             Notice(day - 4, true),    // repeating, shown today
                                             Notice(day - 1),          // new
                                             Notice(day - 6) };        // new, older
    nlohmann::json shown { { std::to_string((day - 2) * TimeSpan::TicksPerDay), day - 2 },
                           { std::to_string((day - 3) * TimeSpan::TicksPerDay), day - 1 },
                           { std::to_string((day - 4) * TimeSpan::TicksPerDay), day } };
    // The result is sorted by start, not by list position: day - 6 comes first although it was
    // added last.
    EXPECT_EQ(Days(UIRemoteNotices::Pending(notices, today, shown)), (std::vector<int64_t> { day - 6, day - 3, day - 1 }));
    // Of the seven notices, the future one and the expired one drop out whatever the record says,
    // which leaves 5.
    EXPECT_EQ(Days(UIRemoteNotices::Pending(notices, today, nlohmann::json())).size(), 5u) << "nothing shown yet";
}

TEST_F(RemoteNoticesTest, AShownNoticeIsRecordedAndNoticesNoLongerListedAreForgotten)
{
    const DateTime now(int64_t(740000) * TimeSpan::TicksPerDay);
    auto first = Notice(739990), second = Notice(739995, true);
    UIRemoteNotices::MarkShown(first, now, { first, second });
    UIRemoteNotices::MarkShown(second, now, { first, second });
    EXPECT_EQ(UIRemoteNotices::ShownRecord().size(), 2u);
    EXPECT_TRUE(UIRemoteNotices::Pending({ first, second }, now, UIRemoteNotices::ShownRecord()).empty());
    EXPECT_EQ(UIRemoteNotices::Pending({ first, second }, now.AddDays(1), UIRemoteNotices::ShownRecord()).size(), 1u)
        << "the repeating one comes back the next day";
    // The last argument is the list now on offer. "first" is missing from it, so its entry is
    // dropped and the record shrinks from 2 to 1.
    UIRemoteNotices::MarkShown(second, now, { second });
    EXPECT_EQ(UIRemoteNotices::ShownRecord().size(), 1u);
    // Unreadable stored text must yield an empty-handed but usable object, not an exception.
    Engine::Prefs::Store().SetString(UIRemoteNotices::PREFS_KEY_REMOTE_NOTICES, "not json");
    EXPECT_TRUE(UIRemoteNotices::ShownRecord().is_object());
}

TEST_F(RemoteNoticesTest, TextsAreInThePlayersLanguage)
{
    MakeLocalizer(Table());
    auto notice = Notice(1);
    EXPECT_EQ(notice.body(), "Body");
    // The text is picked when body() is called, so the same notice follows a language change.
    Vireo::StringLocalizer::currentLanguage(Vireo::StringLocalizer::KOREAN);
    EXPECT_EQ(notice.body(), "본문");
    Vireo::StringLocalizer::currentLanguage(Vireo::StringLocalizer::JAPANESE);
    EXPECT_EQ(notice.body(), "Body") << "English for every language but Korean";
    EXPECT_EQ(notice.title(), "Title 1") << "plain text stays as it is";
}
