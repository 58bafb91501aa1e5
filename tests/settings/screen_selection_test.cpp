// The position mode and the screen chosen for the shelves: canonical screen
// names, the fallbacks for screens that are gone, and what each setter
// stores, moves and announces.

#include "app/foundation/log.h"
#include "app/settings/shelf_orientation.h"
#include "tests/settings/settings_test_support.h"
#include "tests/support/syslog_capture.h"

namespace kestrup::test {
namespace {

class ScreenSelectionTest : public SettingsStoreTest {
protected:
    void SetUp() override {
        SettingsStoreTest::SetUp();
        m_screens->m_screens = {screen(QStringLiteral("Office"), 1920, 1080),
                                screen(QStringLiteral("Beamer"), 1280, 800)};
        m_screens->m_mainIndex = 0;
    }
    static SettingsScreen screen(const QString& name, qreal width, qreal height) {
        return {name, QRectF(0, 0, width, height), QRectF(0, 0, width, height), std::nullopt};
    }
    QStringList moves() const {
        QStringList result;
        for (const QString& call : std::as_const(*m_log)) {
            if (call.startsWith(QLatin1String("positionWindowsNextToDock:")))
                result.append(call);
        }
        return result;
    }
    static std::optional<QString> storedScreenName() {
        return defaults().stringForKey(QStringLiteral("defaultScreenName"));
    }
};

TEST_F(ScreenSelectionTest, CanonicalNamesAreTheConnectedScreensDisplayNames) {
    PreferencesStore& store = makeStore();
    const struct {
        std::optional<QString> given;
        std::optional<QString> canonical;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral(" Beamer\n"), QStringLiteral("Beamer")},
        {QStringLiteral("Screen 2"), QStringLiteral("Beamer")}, // the older numbered name
        {QStringLiteral("  Projector \t"), QStringLiteral("Projector")},
        {QStringLiteral(" \n "), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store.canonicalScreenName(c.given), c.canonical)
            << c.given.value_or(QStringLiteral("<none>")).toStdString();
}

TEST_F(ScreenSelectionTest, SelectingAScreenStoresItsCanonicalNameAndMovesTheShelves) {
    PreferencesStore& store = makeStore();
    m_log->clear();
    PreferencesChangedCounter counter;

    store.setSelectedScreen(QStringLiteral("Screen 2"));
    EXPECT_EQ(store.selectedScreenName(), QStringLiteral("Beamer"));
    EXPECT_EQ(storedScreenName(), QStringLiteral("Beamer"));
    EXPECT_EQ(moves(), QStringList{QStringLiteral("positionWindowsNextToDock:Beamer")});

    // A screen that is not connected is kept for later; nothing moves.
    m_log->clear();
    store.setSelectedScreen(QStringLiteral(" Projector "));
    EXPECT_EQ(store.selectedScreenName(), QStringLiteral("Projector"));
    EXPECT_EQ(storedScreenName(), QStringLiteral("Projector"));
    EXPECT_TRUE(moves().isEmpty());

    // A blank name clears the choice.
    store.setSelectedScreen(QStringLiteral("   "));
    EXPECT_EQ(store.selectedScreenName(), std::nullopt);
    EXPECT_FALSE(defaults().object(QStringLiteral("defaultScreenName")).isValid());
    EXPECT_EQ(counter.count(), 0);
}

TEST_F(ScreenSelectionTest, TheSelectionIsTracedWithNilForMissingNames) {
    PreferencesStore& store = makeStore();
    debugModeEnabled.store(true);
    SyslogCapture log;
    store.setSelectedScreen(std::nullopt);
    store.setSelectedScreen(QStringLiteral("Office"));
    debugModeEnabled.store(false);
    const QStringList lines = log.linesContaining(QStringLiteral("SCREEN_SELECTION_DEBUG"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QLatin1String("SCREEN_SELECTION_DEBUG | event:setSelectedScreen "
                                                "requested:nil canonical:nil resolved:nil inventory:[0] "
                                                "Office | [1] Beamer")))
        << lines[0].toStdString();
    EXPECT_TRUE(
        lines[1].contains(QLatin1String("requested:Office canonical:Office resolved:Office inventory:")))
        << lines[1].toStdString();
}

TEST_F(ScreenSelectionTest, AutomaticPositionForgetsTheScreenAndPutsThePlacementAtTheBottom) {
    defaults().set(QStringLiteral("kestrupPositionPlacementPref"), QStringLiteral("Left"));
    defaults().set(QStringLiteral("defaultScreenName"), QStringLiteral("Beamer"));
    PreferencesStore& store = makeStore();
    values().kestrupShelfEdgeModePref.set(QStringLiteral("Manual"));
    values().kestrupShelfEdgePref.set(QStringLiteral("Right"));
    PreferencesChangedCounter counter;

    store.setKestrupPositionMode(QStringLiteral("Automatic"));

    EXPECT_EQ(store.publishedString(storeproperties::kestrupPositionModeValue), QStringLiteral("Automatic"));
    EXPECT_EQ(defaults().object(QStringLiteral("kestrupPositionModePref")),
              QVariant(QStringLiteral("Automatic")));
    EXPECT_EQ(store.publishedString(storeproperties::kestrupPositionPlacementValue),
              QStringLiteral("Bottom"));
    EXPECT_EQ(values().kestrupPositionPlacementPref.get(), QStringLiteral("Bottom"));
    EXPECT_EQ(defaults().object(QStringLiteral("kestrupPositionPlacementPref")),
              QVariant(QStringLiteral("Bottom")));
    EXPECT_EQ(store.selectedScreenName(), std::nullopt);
    EXPECT_FALSE(defaults().object(QStringLiteral("defaultScreenName")).isValid());
    EXPECT_EQ(store.publishedString(storeproperties::kestrupShelfEdgeValue), QStringLiteral("Right"))
        << "the shelf edge's own mode is manual";
    EXPECT_EQ(counter.count(), 1);
}

TEST_F(ScreenSelectionTest, ManualPositionKeepsTheChosenScreenOrAdoptsTheShelves) {
    PreferencesStore& store = makeStore();
    // Nothing chosen: the screen of the shelves' window.
    store.setSelectedScreen(std::nullopt);
    m_windows->m_files = {{true, m_screens->m_screens[1], QRectF(0, 0, 300, 80)}};
    m_log->clear();
    store.setKestrupPositionMode(QStringLiteral("Manual"));
    EXPECT_EQ(store.selectedScreenName(), QStringLiteral("Beamer"));
    EXPECT_EQ(storedScreenName(), QStringLiteral("Beamer"));
    EXPECT_EQ(moves(), QStringList{QStringLiteral("positionWindowsNextToDock:Beamer")});

    // A connected choice is kept, whatever shows the shelves.
    store.setSelectedScreen(QStringLiteral("Office"));
    store.setKestrupPositionMode(QStringLiteral("Manual"));
    EXPECT_EQ(storedScreenName(), QStringLiteral("Office"));
}

TEST_F(ScreenSelectionTest, WithoutScreensTheChosenScreenIsKept) {
    PreferencesStore& store = makeStore();
    store.setSelectedScreen(QStringLiteral("Beamer"));
    m_screens->m_screens.clear();
    m_screens->m_mainIndex.reset();
    m_log->clear();

    EXPECT_EQ(store.currentSelectedScreenName(), std::nullopt);
    store.setKestrupPositionMode(QStringLiteral("Manual"));
    EXPECT_EQ(store.selectedScreenName(), QStringLiteral("Beamer"));
    EXPECT_EQ(storedScreenName(), QStringLiteral("Beamer"));
    EXPECT_TRUE(moves().isEmpty());
}

TEST_F(ScreenSelectionTest, AChosenScreenThatIsGoneGivesWayToTheShelvesScreen) {
    PreferencesStore& store = makeStore();
    store.setSelectedScreen(QStringLiteral("Projector"));
    EXPECT_EQ(store.currentSelectedScreenName(), QStringLiteral("Office")) << "the main screen's";
    m_windows->m_screenshots = {{true, m_screens->m_screens[1], QRectF(0, 0, 300, 80)}};
    EXPECT_EQ(store.currentSelectedScreenName(), QStringLiteral("Beamer"));
    store.setSelectedScreen(QStringLiteral("Office"));
    EXPECT_EQ(store.currentSelectedScreenName(), QStringLiteral("Office"));
}

TEST_F(ScreenSelectionTest, AnyOtherPositionModeIsStoredAsGivenAndStillReloadsAndAnnounces) {
    defaults().set(QStringLiteral("filesShelfManualWidthVerticalPref"), 180);
    defaults().set(QStringLiteral("defaultScreenName"), QStringLiteral("Beamer"));
    PreferencesStore& store = makeStore();
    values().kestrupShelfEdgeModePref.set(QStringLiteral("Manual"));
    values().kestrupShelfEdgePref.set(QStringLiteral("Left"));
    values().filesShelfManualWidthPref.set(100);
    PreferencesChangedCounter counter;

    store.setKestrupPositionMode(QStringLiteral("sideways"));

    EXPECT_EQ(defaults().object(QStringLiteral("kestrupPositionModePref")),
              QVariant(QStringLiteral("sideways")));
    EXPECT_EQ(values().kestrupPositionModePref.get(), QStringLiteral("sideways"));
    EXPECT_EQ(storedScreenName(), QStringLiteral("Beamer"));
    EXPECT_EQ(values().filesShelfManualWidthPref.get(), 180) << "the sizes were reloaded for the side";
    EXPECT_EQ(store.publishedString(storeproperties::kestrupShelfEdgeValue), QStringLiteral("Left"));
    EXPECT_EQ(counter.count(), 1);
}

} // namespace
} // namespace kestrup::test
