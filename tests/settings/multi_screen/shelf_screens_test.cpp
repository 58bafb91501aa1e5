// The shelf sizes and the screen choice against Qt's own screens, two of
// them from two_screens.json: "Narrow" (1000 × 800) and "Wide" (1600 × 900)
// to its right. What the setters store is read back from the property-list
// file, as the next start of the program would read it.

#include "app/settings/shelf_orientation.h"
#include "platform/defaults/property_list.h"
#include "platform/dispatch/dispatch.h"
#include "tests/settings/settings_test_support.h"
#include "tests/support/fake_screens.h"

#include <QGuiApplication>

namespace kestrup::test {
namespace {

class ShelfScreensTest : public SettingsStoreTest {
protected:
    void SetUp() override {
        SettingsStoreTest::SetUp();
        virtualClock();
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the screens file was not read";
        m_systemScreens = SettingsServices::defaults().m_screens;
    }

    PreferencesStore& makeStoreOnTheSystemScreens() {
        SettingsServices s = services();
        s.m_screens = m_systemScreens;
        m_store = std::make_unique<PreferencesStore>(std::move(s));
        return *m_store;
    }
    SettingsScreen systemScreen(const QString& name) const {
        const QList<SettingsScreen> screens = m_systemScreens->screens();
        for (const SettingsScreen& screen : screens) {
            if (screen.m_localizedName == name)
                return screen;
        }
        ADD_FAILURE() << "no screen " << name.toStdString();
        return {};
    }
    static void setSide(const QString& side) {
        values().kestrupShelfEdgeModePref.set(QStringLiteral("Manual"));
        values().kestrupShelfEdgePref.set(side);
    }
    // The program's settings as its file holds them now.
    static QVariantMap storedFile() {
        EXPECT_TRUE(defaults().flush());
        const plist::FileRead file = plist::readFile(defaults().filePath());
        if (file.status == plist::FileRead::absent)
            return {};
        EXPECT_EQ(file.status, plist::FileRead::read) << file.error.toStdString();
        return plist::fromData(file.bytes).value_or(QVariant()).toMap();
    }
    static QStringList keysChangedInFile(const QVariantMap& before, const QVariantMap& after) {
        QStringList changed;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (before.value(it.key()) != it.value())
                changed.append(it.key());
        }
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!after.contains(it.key()))
                changed.append(it.key());
        }
        changed.sort();
        return changed;
    }

    std::shared_ptr<const SettingsScreens> m_systemScreens;
};

TEST_F(ShelfScreensTest, ManualWidthsReloadWithinTheScreensLimits) {
    defaults().set(QStringLiteral("filesShelfManualWidthVerticalPref"), 400);
    defaults().set(QStringLiteral("screenshotsDownloadsShelfManualWidthVerticalPref"), 10);
    defaults().set(QStringLiteral("defaultScreenName"), QStringLiteral("Narrow"));
    PreferencesStore& store = makeStoreOnTheSystemScreens();
    setSide(QStringLiteral("Left"));
    m_windows->m_files = {{true, systemScreen(QStringLiteral("Narrow")), QRectF(0, 100, 150, 500)}};

    store.reloadOrientationDependentShelfSizes(QStringLiteral("Left"));

    EXPECT_EQ(values().filesShelfManualWidthPref.get(), 150) << "15 % of 1000 points";
    EXPECT_EQ(store.publishedInt(storeproperties::filesShelfManualWidthValue), 150);
    EXPECT_EQ(values().screenshotsDownloadsShelfManualWidthPref.get(), 48);
    // The stored values themselves stay as they were.
    EXPECT_EQ(storedFile().value(QStringLiteral("filesShelfManualWidthVerticalPref")), QVariant(qint64(400)));

    // On the wide screen the same width fits (15 % of 1600 is 240).
    m_windows->m_files = {{true, systemScreen(QStringLiteral("Wide")), QRectF(1000, 100, 150, 500)}};
    defaults().set(QStringLiteral("filesShelfManualWidthVerticalPref"), 220);
    store.reloadOrientationDependentShelfSizes(QStringLiteral("Left"));
    EXPECT_EQ(values().filesShelfManualWidthPref.get(), 220);
}

TEST_F(ShelfScreensTest, WritesReachBothKeysAndAReclampOnlyThePlainKey) {
    PreferencesStore& store = makeStoreOnTheSystemScreens();
    setSide(QStringLiteral("Left"));
    m_windows->m_files = {{true, systemScreen(QStringLiteral("Narrow")), QRectF(0, 100, 150, 500)}};
    m_windows->m_screenshots = {{true, systemScreen(QStringLiteral("Narrow")), QRectF(0, 0, 150, 90)}};
    QVariantMap before = storedFile();

    // The Dock gap is kept for the side edges and under the plain key; a
    // quarter of 800 points is its limit.
    store.setPublishedValue(storeproperties::filesShelfDockGapValue, 900);
    store.setFilesShelfDockGap(true);
    QVariantMap after = storedFile();
    EXPECT_EQ(keysChangedInFile(before, after),
              (QStringList{QStringLiteral("filesShelfDockGapPref"),
                           QStringLiteral("filesShelfDockGapVerticalPref")}));
    EXPECT_EQ(after.value(QStringLiteral("filesShelfDockGapVerticalPref")), QVariant(qint64(200)));
    EXPECT_EQ(after.value(QStringLiteral("filesShelfDockGapPref")), QVariant(qint64(200)));

    // Switching to a manual width seeds it from the window and writes the
    // mode and the width for the side and under the plain keys.
    before = after;
    store.setFilesShelfWidthMode(QStringLiteral("manual"));
    after = storedFile();
    EXPECT_EQ(keysChangedInFile(before, after),
              (QStringList{QStringLiteral("filesShelfManualWidthPref"),
                           QStringLiteral("filesShelfManualWidthVerticalPref"),
                           QStringLiteral("filesShelfWidthModePref"),
                           QStringLiteral("filesShelfWidthModeVerticalPref")}));
    EXPECT_EQ(after.value(QStringLiteral("filesShelfManualWidthVerticalPref")), QVariant(qint64(150)));

    // The edge offset has no per-side key: the re-clamp writes the plain key
    // alone (a quarter of the 1000-point width at a side edge).
    before = after;
    store.setPublishedValue(storeproperties::filesShelfEdgeOffsetValue, 600);
    store.setFilesShelfEdgeOffset(std::nullopt, std::nullopt, true);
    after = storedFile();
    EXPECT_EQ(keysChangedInFile(before, after), QStringList{QStringLiteral("filesShelfEdgeOffsetPref")});
    EXPECT_EQ(after.value(QStringLiteral("filesShelfEdgeOffsetPref")), QVariant(qint64(250)));

    // At the bottom the same gap goes to the bottom key; the side's key keeps
    // its value for the shelves' return there.
    setSide(QStringLiteral("Bottom"));
    before = after;
    store.setPublishedValue(storeproperties::filesShelfDockGapValue, 30);
    store.setFilesShelfDockGap(false);
    after = storedFile();
    EXPECT_EQ(keysChangedInFile(before, after), (QStringList{QStringLiteral("filesShelfDockGapBottomPref"),
                                                             QStringLiteral("filesShelfDockGapPref")}));
    EXPECT_EQ(after.value(QStringLiteral("filesShelfDockGapVerticalPref")), QVariant(qint64(200)));
}

TEST_F(ShelfScreensTest, AScreenIsStoredUnderItsCanonicalName) {
    PreferencesStore& store = makeStoreOnTheSystemScreens();
    m_log->clear();
    const struct {
        QString given;
        QString stored;
        QStringList moves;
    } cases[] = {
        // The older numbered name and a padded name find the screen.
        {QStringLiteral("Screen 2"),
         QStringLiteral("Wide"),
         {QStringLiteral("positionWindowsNextToDock:Wide")}},
        {QStringLiteral("\tNarrow \n"),
         QStringLiteral("Narrow"),
         {QStringLiteral("positionWindowsNextToDock:Narrow")}},
        // A screen that is not connected is kept, and nothing moves.
        {QStringLiteral(" Projector "), QStringLiteral("Projector"), {}},
    };
    for (const auto& c : cases) {
        store.setSelectedScreen(c.given);
        EXPECT_EQ(store.selectedScreenName(), c.stored) << c.given.toStdString();
        EXPECT_EQ(storedFile().value(QStringLiteral("defaultScreenName")), QVariant(c.stored));
        EXPECT_EQ(m_shelfControllers->takeCalls(), c.moves) << c.given.toStdString();
    }
    // The disconnected choice gives way to the screen of the shelves.
    m_windows->m_screenshots = {{true, systemScreen(QStringLiteral("Wide")), QRectF(1000, 0, 300, 90)}};
    EXPECT_EQ(store.currentSelectedScreenName(), QStringLiteral("Wide"));
}

TEST_F(ShelfScreensTest, WithoutAnyScreenNothingStoredIsLost) {
    defaults().set(QStringLiteral("defaultScreenName"), QStringLiteral("Wide"));
    defaults().set(QStringLiteral("filesShelfManualWidthVerticalPref"), 400);
    PreferencesStore& store = makeStoreOnTheSystemScreens();
    FakeSystemScreens none;
    none.install();
    none.setScreens({});
    setSide(QStringLiteral("Left"));
    m_log->clear();

    store.setKestrupPositionMode(QStringLiteral("Manual"));
    EXPECT_EQ(store.selectedScreenName(), QStringLiteral("Wide"));
    EXPECT_TRUE(m_shelfControllers->takeCalls().isEmpty());
    // Without a screen the width is limited by the fixed bound only.
    EXPECT_EQ(values().filesShelfManualWidthPref.get(), 400);

    const QVariantMap file = storedFile();
    EXPECT_EQ(file.value(QStringLiteral("defaultScreenName")), QVariant(QStringLiteral("Wide")));
    EXPECT_EQ(file.value(QStringLiteral("filesShelfManualWidthVerticalPref")), QVariant(qint64(400)));
    none.uninstall();
}

} // namespace
} // namespace kestrup::test
