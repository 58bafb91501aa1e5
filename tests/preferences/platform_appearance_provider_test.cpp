#include "app/preferences/platform_appearance_provider.h"

#include "platform/appearance/appearance.h"
#include "tests/support/kestrup_test.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

TEST(PlatformAppearanceProvider, TheSettingsSeeTheApplicationsAppearance) {
    EXPECT_FALSE(AppearanceProvider::instance().effectiveAppearanceIsDark()) << "light until installed";
    installPlatformAppearanceProvider();
    appearance::AppearanceCenter& center = appearance::AppearanceCenter::shared();
    center.setApplicationOverride(appearance::Appearance::dark);
    EXPECT_TRUE(AppearanceProvider::instance().effectiveAppearanceIsDark());
    center.setApplicationOverride(appearance::Appearance::light);
    EXPECT_FALSE(AppearanceProvider::instance().effectiveAppearanceIsDark());
    center.setApplicationOverride(std::nullopt);
    AppearanceProvider::setInstance(nullptr);
    // A reply still in flight at exit is torn down inside Qt's bus thread,
    // which LeakSanitizer reports now and then.
    EXPECT_TRUE(test::waitUntil([&] { return !center.portalQuestionPending(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace kestrup
