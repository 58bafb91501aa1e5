#include "app/foundation/helpers/screen_hint.h"

#include "platform/dispatch/dispatch.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::FakeSystemScreens;

// Two screens and a hint naming the second for two seconds of virtual time.
class ScreenHintTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        virtualClock();
        m_screens.install();
        m_screens.setScreens({FakeSystemScreens::screen("Office", QRectF(0, 0, 1512, 982), 1),
                              FakeSystemScreens::screen("Projector", QRectF(1512, 0, 1920, 1080), 2)});
        hint().remember(QStringLiteral("Projector"), 2.0);
    }
    void TearDown() override {
        hint().clear();
        m_screens.uninstall();
        test::KestrupTest::TearDown();
    }

    static RememberedScreenHint& hint() { return RememberedScreenHint::shared(); }
    static bool isCleared() { return !hint().m_rememberedScreenName && !hint().m_rememberedScreenExpiry; }

    FakeSystemScreens m_screens;
};

TEST_F(ScreenHintTest, TheNamedScreenIsChosenWhileTheHintHolds) {
    virtualClock().advance(1.999);
    const std::optional<Screen> screen = savedSelectedScreen();
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->m_number, 2u);
    EXPECT_EQ(hint().m_rememberedScreenName, QStringLiteral("Projector")) << "a valid hint is kept";
}

TEST_F(ScreenHintTest, AnExpiredHintGivesNoScreenAndIsCleared) {
    virtualClock().advance(2.001);
    EXPECT_FALSE(savedSelectedScreen().has_value());
    EXPECT_TRUE(isCleared());
}

TEST_F(ScreenHintTest, AHintNamingAnUnpluggedScreenIsClearedAtOnce) {
    m_screens.setScreens({FakeSystemScreens::screen("Office", QRectF(0, 0, 1512, 982), 1)});
    EXPECT_FALSE(savedSelectedScreen().has_value());
    EXPECT_TRUE(isCleared()) << "cleared although it had not expired";

    // Plugged in again, the screen is not chosen by the cleared hint.
    m_screens.setScreens({FakeSystemScreens::screen("Projector", QRectF(0, 0, 1920, 1080), 2)});
    EXPECT_FALSE(savedSelectedScreen().has_value());
}

TEST_F(ScreenHintTest, AHintWithoutNameOrExpiryGivesNoScreenAndIsKept) {
    hint().m_rememberedScreenName.reset();
    virtualClock().advance(5);
    EXPECT_FALSE(savedSelectedScreen().has_value());
    EXPECT_TRUE(hint().m_rememberedScreenExpiry.has_value()) << "a hint without a name is left alone";

    hint().m_rememberedScreenName = QStringLiteral("Projector");
    hint().m_rememberedScreenExpiry.reset();
    EXPECT_FALSE(savedSelectedScreen().has_value());
    EXPECT_EQ(hint().m_rememberedScreenName, QStringLiteral("Projector"));
}

} // namespace
} // namespace kestrup
