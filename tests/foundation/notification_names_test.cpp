#include "app/foundation/notification_names.h"
#include "platform/notifications/notification_center.h"
#include "tests/support/kestrup_test.h"

namespace kestrup {
namespace {

struct NameCase {
    QLatin1String constant;
    const char* text;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.text;
}

class NotificationNamesTest : public ::testing::TestWithParam<NameCase> {};

// Posters and observers in different parts of the program meet only through
// these exact texts.
TEST_P(NotificationNamesTest, ObserversOfTheTextReceiveThePost) {
    NotificationCenter center;
    int received = 0;
    const NotificationCenter::Token token =
        center.addObserver(QString::fromUtf8(GetParam().text), [&](const Notification&) { ++received; });
    center.post(GetParam().constant);
    center.removeObserver(token);
    EXPECT_EQ(received, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NotificationNamesTest,
    ::testing::Values(
        NameCase{preferencesApplyPendingDraftChangesNotification, "PreferencesApplyPendingDraftChanges"},
        NameCase{preferencesToggleSidebarNotification, "PreferencesToggleSidebar"},
        NameCase{screenshotsCalendarShelfAccessRequestedNotification,
                 "ScreenshotsCalendarShelfAccessRequested"},
        NameCase{dropShelfRecentShelvesDidChangeNotification, "DropShelfRecentShelvesDidChange"},
        NameCase{dropShelfSavedGridShelvesDidChangeNotification, "DropShelfSavedGridShelvesDidChange"},
        NameCase{dropShelfManagerShelvesDidChangeNotification, "DropShelfManagerShelvesDidChange"}),
    [](const auto& caseInfo) { return test::paramName(caseInfo.param.text); });

} // namespace
} // namespace kestrup
