#include "app/preferences/setting_value_helpers.h"
#include "app/settings/settings_services.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

namespace kestrup {
namespace {

using test::FakeSystemScreens;

// The settings see the platform's screens through the default services.
class DefaultSettingsScreens : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        m_screens.install();
        m_screens.setScreens({FakeSystemScreens::screen("Office", QRectF(0, 0, 1512, 982), 1, 2),
                              FakeSystemScreens::screen(" ", QRectF(1512, 0, 1920, 1080), 2)});
        m_screens.setMainScreenIndex(1);
    }
    void TearDown() override {
        m_screens.uninstall();
        test::KestrupTest::TearDown();
    }

    FakeSystemScreens m_screens;
    std::shared_ptr<const SettingsScreens> m_settingsScreens = SettingsServices::defaults().m_screens;
};

TEST_F(DefaultSettingsScreens, ListTheScreensWithTheirFramesAndNumbers) {
    const SettingsScreen office{"Office", QRectF(0, 0, 1512, 982), QRectF(0, 0, 1512, 982), 1};
    const SettingsScreen unnamed{" ", QRectF(1512, 0, 1920, 1080), QRectF(1512, 0, 1920, 1080), 2};
    EXPECT_EQ(m_settingsScreens->screens(), (QList<SettingsScreen>{office, unnamed}));
    EXPECT_EQ(m_settingsScreens->mainScreen(), unnamed);
    EXPECT_EQ(screenFrameTexts(m_settingsScreens->screens()),
              QStringList({QString::fromUtf8("0: (0,0) 1512\u00D7982"),
                           QString::fromUtf8("1: (1512,0) 1920\u00D71080")}));
    EXPECT_EQ(screenFrameTexts(m_screens.screens()), screenFrameTexts(m_settingsScreens->screens()));
}

TEST_F(DefaultSettingsScreens, NameAndResolveAsTheScreenNamesDo) {
    const QList<SettingsScreen> screens = m_settingsScreens->screens();
    EXPECT_EQ(m_settingsScreens->screenDisplayName(std::nullopt), "Screen");
    EXPECT_EQ(m_settingsScreens->screenDisplayName(screens[1]), "Screen 2 - No name")
        << "the record is found among the current screens for its ordinal";
    EXPECT_EQ(m_settingsScreens->resolveStoredScreen(QStringLiteral("Screen 2 - No name")), screens[1]);
    EXPECT_EQ(m_settingsScreens->resolveStoredScreen(QStringLiteral("Screen 1")), screens[0]);
    EXPECT_EQ(m_settingsScreens->resolveStoredScreen(QStringLiteral("Elsewhere")), std::nullopt);

    const SettingsScreen gone{"", QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600), 40};
    EXPECT_EQ(m_settingsScreens->screenDisplayName(gone), "Screen 1 - No name");
}

} // namespace
} // namespace kestrup
