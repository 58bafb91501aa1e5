// The Dock's edge, its settings, its estimated frame and the actions on it,
// over fake screens and a fake client list.

#include "app/dock/dock_utilities.h"
#include "tests/dock/dock_fixture.h"

#include <QDir>
#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <ostream>

static void PrintTo(const QRectF& rect, std::ostream* out) {
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height() << ")";
}

namespace kestrup {

static void PrintTo(DockPosition position, std::ostream* out) {
    *out << dockPositionName(position).toStdString();
}

namespace {

using test::FakeX11ClientList;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

QVariantList entries(int count) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(QVariantMap{{"tile-type", "file-tile"}});
    return list;
}

// --- the edge --------------------------------------------------------------------

struct OrientationCase {
    const char* name;
    QVariant orientation; // invalid: not stored
    DockPosition position;
    const char* shelfEdge; // in Automatic mode
};

class DockOrientation : public test::DockFixture, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(DockOrientation, TheSettingDecidesWhenItIsAString) {
    const OrientationCase& c = GetParam();
    // A usable area that makes the screen rule say left, unlike every string.
    setScreen(QRectF(0, 0, 1440, 900), QRectF(70, 0, 1370, 900));
    QVariantMap settings{{"tilesize", 48}};
    if (c.orientation.isValid())
        settings.insert("orientation", c.orientation);
    writeDockSettings(settings);
    setCurrentShelfEdgeName("Unset");
    EXPECT_EQ(DockUtilities::shared().dockPosition(), c.position);
    EXPECT_EQ(currentShelfEdgeName(), c.shelfEdge);
}

INSTANTIATE_TEST_SUITE_P(
    Dock, DockOrientation,
    ::testing::Values(OrientationCase{"Left", "Left", DockPosition::left, "Left"},
                      OrientationCase{"RIGHT", "RIGHT", DockPosition::right, "Right"},
                      OrientationCase{"bottom", "bottom", DockPosition::bottom, "Bottom"},
                      OrientationCase{"top", "top", DockPosition::unknown, "Bottom"},
                      OrientationCase{"empty", "", DockPosition::unknown, "Bottom"},
                      OrientationCase{"padded", " left", DockPosition::unknown, "Bottom"},
                      OrientationCase{"missing", QVariant(), DockPosition::left, "Left"},
                      OrientationCase{"a number", 1, DockPosition::left, "Left"}),
    test::namedByLabel);

struct ScreenRuleCase {
    const char* name;
    QRectF visibleFrame;          // of a 1440×900 screen at the origin
    std::optional<bool> autoHide; // none: no Dock settings at all
    DockPosition position;
};

class DockScreenRule : public test::DockFixture, public ::testing::WithParamInterface<ScreenRuleCase> {};

TEST_P(DockScreenRule, WithoutAnOrientationTheUsableAreaDecides) {
    const ScreenRuleCase& c = GetParam();
    setScreen(QRectF(0, 0, 1440, 900), c.visibleFrame);
    if (c.autoHide)
        writeDockSettings({{"autohide", *c.autoHide}});
    EXPECT_EQ(DockUtilities::shared().dockPosition(), c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Dock, DockScreenRule,
    ::testing::Values(
        // No Dock found on a bare screen: the rule says right, and only the
        // Manual edge mode moves the shelves elsewhere.
        ScreenRuleCase{
            "bare screen without Dock settings", {0, 0, 1440, 900}, std::nullopt, DockPosition::right},
        ScreenRuleCase{"bare screen", {0, 0, 1440, 900}, false, DockPosition::right},
        ScreenRuleCase{"area starting at x 70", {70, 0, 1370, 900}, false, DockPosition::left},
        ScreenRuleCase{"auto-hide on", {0, 0, 1440, 900}, true, DockPosition::bottom},
        ScreenRuleCase{"area raised by 80", {0, 80, 1440, 820}, false, DockPosition::bottom},
        ScreenRuleCase{"area that is not a number", {0, nan, 1440, 820}, std::nullopt, DockPosition::bottom}),
    test::namedByLabel);

class DockUtilitiesTest : public test::DockFixture {};

TEST_F(DockUtilitiesTest, WithoutScreensTheDockIsAtTheBottomAndSaysSo) {
    m_screens.setScreens({});
    setEdgeMode("Manual", "Left");
    EXPECT_EQ(DockUtilities::shared().dockPosition(), DockPosition::bottom);
    EXPECT_EQ(logLines("Warning: Unable to resolve Dock position because no NSScreen is currently available; "
                       "defaulting to bottom.")
                  .size(),
              1);
    EXPECT_EQ(currentShelfEdgeName(), "Left") << "the edge follows the mode";
}

TEST_F(DockUtilitiesTest, TheMainScreenDecidesElseTheFirst) {
    m_screens.setScreens({screen(QRectF(0, 0, 1440, 900), QRectF(0, 70, 1440, 830)),
                          screen(QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1080))});
    m_screens.setMainScreenIndex(1);
    EXPECT_EQ(DockUtilities::shared().dockPosition(), DockPosition::left)
        << "the main screen's area starts at x 1440, not 0";
    m_screens.setMainScreenIndex(std::nullopt);
    EXPECT_EQ(DockUtilities::shared().dockPosition(), DockPosition::bottom);
}

TEST_F(DockUtilitiesTest, ManualModeKeepsTheUsersEdgeWhateverTheDockDoes) {
    writeDockSettings({{"orientation", "right"}});
    setEdgeMode("Manual", "Left");
    EXPECT_EQ(DockUtilities::shared().dockPosition(), DockPosition::right);
    EXPECT_EQ(currentShelfEdgeName(), "Left");
}

TEST_F(DockUtilitiesTest, ADockWindowImpliesTheEdgeAndAutoHide) {
    m_clients.setClients({FakeX11ClientList::dockWindow(7, 900, {0, 0, 64, 900}, ScreenEdge::left, 0)});
    EXPECT_EQ(DockUtilities::shared().dockPosition(), DockPosition::left);
    EXPECT_TRUE(DockUtilities::shared().isAutoHideEnabled());
    EXPECT_EQ(DockUtilities::shared().autoHideDelay(), DockUtilities::kNoDockValue) << "no other keys";
}

TEST_F(DockUtilitiesTest, TheProviderAnswersTheShelfEdgeFunctions) {
    installDockPositionProvider();
    writeDockSettings({{"orientation", "left"}});
    EXPECT_EQ(shelfEdgeNameForPosition("Automatic", "Right"), "Left");
    EXPECT_EQ(dockEdgeFromPreference("right"), DockPosition::left);
    DockPositionProvider::setInstance(nullptr);
}

// --- settings reads --------------------------------------------------------------

TEST_F(DockUtilitiesTest, TimingReadsTakeNumbersOnly) {
    DockUtilities& dock = DockUtilities::shared();
    EXPECT_EQ(dock.autoHideDelay(), 999);
    EXPECT_EQ(dock.autoHideTimeModifier(), 999);
    EXPECT_EQ(dock.digDurations(), (DockDigDurations{0.25, 0.1, 25}));
    EXPECT_FALSE(dock.isAutoHideEnabled());

    writeDockSettings({{"autohide-delay", "0.5"},
                       {"autohide-time-modifier", 0},
                       {"autohide", "YES"},
                       {"digduration-duration", 1},
                       {"digduration-angle", "steep"}});
    EXPECT_EQ(dock.autoHideDelay(), 999) << "a string is not a number";
    EXPECT_EQ(dock.autoHideTimeModifier(), 0);
    EXPECT_FALSE(dock.isAutoHideEnabled()) << "a string is not a Boolean";
    EXPECT_EQ(dock.digDurations(), (DockDigDurations{1, 0.1, 25}));
}

TEST_F(DockUtilitiesTest, TheTimeModifierIsStoredOnlyInAnExistingDomain) {
    DockUtilities::shared().setAutoHideTimeModifier(0.25);
    EXPECT_EQ(logLines("Setting auto-hide time modifier to 0.25").size(), 1);
    Defaults::suite(QString::fromLatin1(kDockDomain)).flush();
    EXPECT_FALSE(dockSettingsFileExists());
    EXPECT_EQ(DockUtilities::shared().autoHideTimeModifier(), 999);

    writeDockSettings({{"tilesize", 48}});
    DockUtilities::shared().setAutoHideTimeModifier(1);
    EXPECT_EQ(logLines("Setting auto-hide time modifier to 1.0").size(), 1);
    EXPECT_EQ(DockUtilities::shared().autoHideTimeModifier(), 1);
}

// --- estimates -------------------------------------------------------------------

class DockEstimates : public test::DockFixture {
protected:
    // Three visible applications: a hidden window and a second window of
    // one of them do not count.
    void SetUp() override {
        test::DockFixture::SetUp();
        m_clients.setClients({FakeX11ClientList::window(1, 101), FakeX11ClientList::window(2, 102),
                              FakeX11ClientList::window(3, 101), FakeX11ClientList::window(4, 103),
                              FakeX11ClientList::window(5, 104, {}, true)});
    }
    void writeExample(bool magnification) {
        writeDockSettings({{"tilesize", 48},
                           {"persistent-apps", entries(6)},
                           {"recent-apps", entries(2)},
                           {"magnification", magnification},
                           {"largesize", 80},
                           {"orientation", "bottom"}});
    }
};

TEST_F(DockEstimates, VisibleApplicationsAreDistinctProcessesNotHidden) {
    EXPECT_EQ(DockUtilities::shared().visibleApplicationCount(), 3);
    X11Client withoutProcess = FakeX11ClientList::window(9, 0);
    withoutProcess.m_processId.reset();
    m_clients.setClients({withoutProcess});
    EXPECT_EQ(DockUtilities::shared().visibleApplicationCount(), 0);
}

TEST_F(DockEstimates, TileCountAndLengthOfTheWorkedExamples) {
    DockUtilities& dock = DockUtilities::shared();
    EXPECT_EQ(dock.estimatedTileCount(), (DockTileCount{3, false}))
        << "without settings the windows still count";
    EXPECT_EQ(dock.estimatedDockLength(), 0);

    writeExample(false);
    EXPECT_EQ(dock.estimatedTileCount(), (DockTileCount{11, true}));
    EXPECT_DOUBLE_EQ(dock.estimatedDockLength(), 538);
    writeExample(true);
    EXPECT_DOUBLE_EQ(dock.estimatedDockLength(), 714);
    writeDockSettings({{"largesize", "huge"}});
    EXPECT_DOUBLE_EQ(dock.estimatedDockLength(), 538) << "no large size, no magnification term";
}

TEST_F(DockEstimates, FrameOfTheBottomDockExample) {
    writeExample(false);
    const Screen laptop = screen(QRectF(0, 0, 1440, 900), QRectF(0, 70, 1440, 805));
    DockUtilities& dock = DockUtilities::shared();
    EXPECT_EQ(dock.dockThickness(laptop), 70);
    EXPECT_EQ(dock.estimatedDockFrame(laptop), QRectF(409, 70, 622, 70));
    writeDockSettings({{"autohide", true}});
    EXPECT_EQ(dock.estimatedDockFrame(laptop), QRectF(409, 0, 622, 70)) << "a hiding Dock sits on the frame";
}

TEST_F(DockEstimates, SmallTilesEstimateWithTheDefaultSizes) {
    writeDockSettings({{"tilesize", 20}, {"persistent-apps", entries(4)}});
    const Screen laptop = screen(QRectF(0, 0, 1440, 900), QRectF(0, 70, 1440, 805));
    // Seven tiles of 20 plus the magnified 72; thickness at least 0.72 × 32.
    EXPECT_DOUBLE_EQ(DockUtilities::shared().estimatedDockLength(), 140);
    EXPECT_EQ(DockUtilities::shared().estimatedDockFrame(laptop, DockPosition::bottom),
              QRectF(720 - 106, 70, 212, 70));
}

TEST_F(DockEstimates, SideDocks) {
    writeExample(false);
    DockUtilities& dock = DockUtilities::shared();
    // Auto-hide on, the usable area the whole screen: thickness 0.72 × 48.
    writeDockSettings({{"autohide", true}});
    const Screen bare = screen(QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 900));
    EXPECT_EQ(dock.estimatedDockFrame(bare, DockPosition::left), QRectF(0, 139, 0.72 * 48, 622));
    EXPECT_EQ(dock.estimatedDockFrame(bare, DockPosition::right),
              QRectF(1440 - 0.72 * 48, 139, 0.72 * 48, 622));

    writeDockSettings({{"autohide", false}});
    const Screen rightDock = screen(QRectF(0, 0, 1440, 900), QRectF(0, 0, 1380, 900));
    EXPECT_EQ(dock.dockThickness(rightDock, DockPosition::right), 60);
    EXPECT_EQ(dock.estimatedDockFrame(rightDock, DockPosition::right), QRectF(1380, 139, 60, 622));
}

TEST_F(DockEstimates, ALengthLargerThanTheScreenIsCut) {
    writeDockSettings({{"tilesize", 128}, {"persistent-apps", entries(40)}});
    const Screen small = screen(QRectF(0, 0, 1024, 768), QRectF(0, 90, 1024, 678));
    DockUtilities& dock = DockUtilities::shared();
    EXPECT_EQ(dock.estimatedDockFrame(small, DockPosition::bottom), QRectF(0, 90, 1024, 0.72 * 128));
    EXPECT_EQ(dock.estimatedDockFrame(small, DockPosition::left), QRectF(0, 90, 0.72 * 128, 678));
    EXPECT_EQ(dock.estimatedDockFrame(small, DockPosition::unknown), std::nullopt);
}

TEST_F(DockEstimates, NonFiniteFramesGiveNoThickness) {
    DockUtilities& dock = DockUtilities::shared();
    const Screen broken = screen(QRectF(0, 0, 1440, 900), QRectF(nan, nan, nan, nan));
    for (const DockPosition position : {DockPosition::left, DockPosition::right, DockPosition::bottom})
        EXPECT_EQ(dock.dockThickness(broken, position), 0) << dockPositionName(position).toStdString();
    const Screen negative = screen(QRectF(0, 100, 1440, 900), QRectF(0, 0, 1440, 900));
    EXPECT_EQ(dock.dockThickness(negative, DockPosition::bottom), 0);
    const std::optional<QRectF> frame = dock.estimatedDockFrame(broken, DockPosition::bottom);
    ASSERT_TRUE(frame.has_value());
    EXPECT_DOUBLE_EQ(frame->height(), 0.72 * 32) << "the thickness falls back to the tile's";
}

// --- actions ---------------------------------------------------------------------

TEST_F(DockUtilitiesTest, HidingTheDockWritesOnlyAnExistingDomain) {
    QSignalSpy autoHide(m_dock.get(), &Dock::autoHideChanged);
    DockUtilities::shared().hideOrUnhideDock(true);
    EXPECT_EQ(logLines("Warning: executing AppleScript (hideOrUnhideDock): ").size(), 1);
    Defaults::suite(QString::fromLatin1(kDockDomain)).flush();
    EXPECT_FALSE(dockSettingsFileExists());
    EXPECT_EQ(autoHide.count(), 0);

    writeDockSettings({{"orientation", "bottom"}});
    DockUtilities::shared().hideOrUnhideDock(true);
    EXPECT_EQ(logLines("(hideOrUnhideDock) AppleScript executed successfully. Output: ").size(), 1);
    EXPECT_TRUE(DockUtilities::shared().isAutoHideEnabled());
    EXPECT_EQ(autoHide.count(), 1);
    DockUtilities::shared().hideOrUnhideDock(false);
    EXPECT_FALSE(DockUtilities::shared().isAutoHideEnabled());
    EXPECT_EQ(autoHide.count(), 2);
}

TEST_F(DockUtilitiesTest, ShellCommandsGiveTheirTrimmedOutput) {
    EXPECT_EQ(DockUtilities::runShellCommand("printf '  spaced out\\n\\n'"), "spaced out");
    EXPECT_EQ(DockUtilities::runShellCommand("printf 'caf\\303\\251'; echo oops >&2"),
              QString::fromUtf8("café"))
        << "standard error is not part of the output";
    EXPECT_EQ(DockUtilities::runShellCommand("printf 'ab\\377cd'"), "0") << "not UTF-8";
    EXPECT_EQ(DockUtilities::runShellCommand("exit 3"), "");
}

// --- Dock replacements -------------------------------------------------------------

class DockReplacements : public test::DockFixture {
protected:
    void writeEntry(const QString& id, const QString& name, const QString& wmClass) {
        writeFile(".local/share/applications/" + id + ".desktop",
                  ("[Desktop Entry]\nType=Application\nName=" + name +
                   "\nExec=true\nStartupWMClass=" + wmClass + "\n")
                      .toUtf8());
    }
};

TEST_F(DockReplacements, MatchByNameFileNameOrIdentifierComponent) {
    writeEntry("com.example.DockX", "Tiles", "tiles");
    writeEntry("ubar", "uBar", "UBarWindow");
    writeEntry("org.example.Editor", "Active Dock Editor", "editor");
    X11Client linuxDock = FakeX11ClientList::dockWindow(20, 300, {0, 840, 1440, 60}, ScreenEdge::bottom, 60);
    linuxDock.m_className = "DockX";
    // Process 0: found by their classes alone, never by a process that
    // happens to run under that number.
    m_clients.setClients({FakeX11ClientList::window(1, 0, "tiles"), FakeX11ClientList::window(2, 0, "tiles"),
                          FakeX11ClientList::window(3, 0, "UBarWindow"),
                          FakeX11ClientList::window(4, 0, "editor"),
                          FakeX11ClientList::window(5, 0, "Active-Dock"), linuxDock});
    EXPECT_EQ(DockUtilities::shared().runningDockReplacementAppNames(),
              QStringList({"Active-Dock", "Tiles", "uBar"}))
        << "an identifier component, a name and a window class match, each once; a Linux dock never does";
}

} // namespace
} // namespace kestrup
