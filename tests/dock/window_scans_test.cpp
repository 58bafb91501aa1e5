// The full-screen scans' building blocks over a fake window scan and fake
// screens: the scan list, the screen of a rectangle, the windows of a
// process, and the zero-origin rule with its trace lines.

#include "app/dock/window_scans.h"
#include "tests/dock/dock_fixture.h"
#include "tests/support/fake_permission_probe.h"
#include "tests/support/fake_window_scanner.h"

namespace kestrup::test {
namespace {

const QRectF screenA(0, 0, 1920, 1080);
const QRectF screenB(1920, 0, 1280, 1024);

QList<qlonglong> numbers(const QList<WindowInfo>& list) {
    QList<qlonglong> result;
    for (const WindowInfo& info : list)
        result.append(info.value(QStringLiteral("kCGWindowNumber")).toLongLong());
    return result;
}

class WindowScansTest : public DockFixture {
protected:
    void SetUp() override {
        DockFixture::SetUp();
        setScreens({screenA, screenB});
    }
    void setScreens(const QList<QRectF>& frames) {
        QList<Screen> screens;
        for (qsizetype i = 0; i < frames.size(); ++i)
            screens.append(
                FakeSystemScreens::screen(QString(QChar(char16_t(u'A' + i))), frames[i], quint32(i + 1)));
        m_screens.setScreens(screens);
    }
    Screen screenAt(int index) const { return Screens::shared().screens().at(index); }
    // A window in Qt's space (top-left of screen A), y down.
    static ScannedWindow window(quint32 id, qint64 processId, const QRect& frame) {
        return FakeWindowScanner::window(id, processId, frame);
    }

    FakeWindowScanner m_scanner;
    FakePermissionProbe m_permission{true};
};

TEST_F(WindowScansTest, ScreenForRectTakesTheLargestOverlapThenTheFirstThenTheCentre) {
    struct Case {
        const char* name;
        QRectF rect;
        std::optional<int> screen;
    };
    const Case cases[] = {
        {"inside A", QRectF(100, 100, 400, 300), 0},
        {"mostly on B", QRectF(1800, 100, 400, 300), 1},
        {"equal overlaps go to the first", QRectF(1720, 100, 400, 300), 0},
        {"a line on the edge goes by its centre", QRectF(1920, 100, 0, 300), 1},
        {"touching A's top edge from outside", QRectF(100, 1080, 400, 300), std::nullopt},
        {"off every screen", QRectF(5000, 5000, 10, 10), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Screen> found = WindowScans::screenForRect(c.rect);
        ASSERT_EQ(found.has_value(), c.screen.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(found->m_localizedName, screenAt(*c.screen).m_localizedName) << c.name;
        }
    }
}

TEST_F(WindowScansTest, ScreensAreTheSameByNumberElseByFrameAndName) {
    Screen a = screenAt(0);
    Screen renamed = a;
    renamed.m_localizedName = QStringLiteral("Other");
    EXPECT_TRUE(WindowScans::isSameScreen(a, renamed)); // numbers decide
    Screen unnumbered = a;
    unnumbered.m_number.reset();
    EXPECT_TRUE(WindowScans::isSameScreen(a, unnumbered));
    unnumbered.m_localizedName = QStringLiteral("Other");
    EXPECT_FALSE(WindowScans::isSameScreen(a, unnumbered));
    EXPECT_FALSE(WindowScans::isSameScreen(a, screenAt(1)));
}

TEST_F(WindowScansTest, WindowBoundsFlipIntoScreenSpace) {
    EXPECT_EQ(WindowScans::cocoaFrameFromWindowBounds(
                  QVariantMap{{"X", 100}, {"Y", 50.5}, {"Width", 200}, {"Height", 100}}),
              QRectF(100, 929.5, 200, 100));
    EXPECT_FALSE(WindowScans::cocoaFrameFromWindowBounds(QVariantMap{{"X", 1}, {"Y", 2}, {"Width", 3}}));
    EXPECT_FALSE(WindowScans::cocoaFrameFromWindowBounds(
        QVariantMap{{"X", "1"}, {"Y", 2}, {"Width", 3}, {"Height", 4}}));
    m_screens.setScreens({});
    EXPECT_EQ(WindowScans::cocoaFrameFromAccessibilityFrame(QRectF(1, 2, 3, 4)), QRectF(1, 2, 3, 4));
}

TEST_F(WindowScansTest, TheScanListAddsOtherDesktopsOnlyWhenDesktopsAreReported) {
    ScannedWindow elsewhere = window(3, 30, QRect(0, 0, 1920, 1080));
    elsewhere.m_viewable = false;
    elsewhere.m_desktop = 1;
    ScannedWindow minimised = window(4, 40, QRect(0, 0, 1920, 1080));
    minimised.m_hidden = true;
    m_scanner.setWindows(
        {window(1, 10, QRect(0, 0, 50, 50)), elsewhere, minimised, window(2, 20, QRect(0, 0, 50, 50))});
    EXPECT_EQ(numbers(WindowScans::fullscreenScanWindowList()), (QList<qlonglong>{2, 1, 3}));
    EXPECT_EQ(WindowScans::workspaceForWindowNumber(3), 1);
    EXPECT_EQ(WindowScans::visibleWorkspaces({7}), (QSet<qint64>{0, 7}));

    // Without desktop numbers, exactly the on-screen list.
    QList<ScannedWindow> windows = {window(1, 10, QRect(0, 0, 50, 50)), elsewhere};
    for (ScannedWindow& w : windows)
        w.m_desktop.reset();
    // A desktop-type window's number does not count.
    ScannedWindow desktop = window(5, 50, QRect(0, 0, 1920, 1080));
    desktop.m_isDesktop = true;
    windows.prepend(desktop);
    m_scanner.setWindows(windows);
    EXPECT_EQ(numbers(WindowScans::fullscreenScanWindowList()), (QList<qlonglong>{1, 5}));
    EXPECT_EQ(WindowScans::visibleWorkspaces({}), QSet<qint64>());

    // No X server: nothing to scan.
    m_scanner.setScan(std::nullopt);
    EXPECT_TRUE(WindowScans::fullscreenScanWindowList().isEmpty());
    EXPECT_FALSE(WindowScans::workspaceForWindowNumber(3).has_value());
    EXPECT_FALSE(WindowScans::workspaceForWindowNumber(0).has_value());
}

TEST_F(WindowScansTest, RecordWorkspacesAndNumbersAreReadOnlyFromNumbers) {
    EXPECT_EQ(WindowScans::windowInfoWorkspace({{"kCGWindowWorkspace", 4}, {"CGWindowWorkspace", 5}}), 4);
    EXPECT_EQ(WindowScans::windowInfoWorkspace({{"kCGWindowWorkspace", "4"}, {"CGWindowWorkspace", 5}}), 5);
    EXPECT_FALSE(WindowScans::windowInfoWorkspace({{"CGWindowWorkspace", QVariantList{5}}}).has_value());
    EXPECT_EQ(WindowScans::windowInfoNumber(QVariant(2.5)), 2.5);
    EXPECT_EQ(WindowScans::windowInfoNumber(QVariant(qlonglong(7))), 7.0);
    EXPECT_FALSE(WindowScans::windowInfoNumber(QVariant(QStringLiteral("7"))).has_value());
    EXPECT_FALSE(WindowScans::windowInfoNumber(QVariant()).has_value());
}

TEST_F(WindowScansTest, IgnoredNamesAreNormalised) {
    const std::pair<const char*, const char*> cases[] = {
        {"Finder [X]", "finder"},
        {"/Applications/Finder.app", "finder"},
        {"  Finder.app/ ", "finder"},
        {"Visual Studio Code", "visual studio code"},
        {" [X]", ""},
        {"org.gnome.Nautilus", "org.gnome"},
    };
    for (const auto& [entry, expected] : cases)
        EXPECT_EQ(WindowScans::normalizedAppName(QString::fromUtf8(entry)), QString::fromUtf8(expected))
            << entry;

    Defaults::standard().set(QStringLiteral("systemAppNames"),
                             QStringList{"Finder [X]", "/usr/bin/Xfdesktop"});
    EXPECT_EQ(WindowScans::systemAppNameSet(), (QSet<QString>{"finder", "xfdesktop"}));
    EXPECT_EQ(settingValues().systemAppNames.get(), (QStringList{"Finder [X]", "/usr/bin/Xfdesktop"}));
}

TEST_F(WindowScansTest, TheWindowsOfAProcessComeActiveFirstThenFrontToBack) {
    ScannedWindow fullScreen = window(2, 10, QRect(0, 0, 1920, 1080));
    fullScreen.m_fullScreen = true;
    ScannedWindow minimisedFullScreen = window(4, 10, QRect(1920, 0, 1280, 1024));
    minimisedFullScreen.m_fullScreen = true;
    minimisedFullScreen.m_hidden = true;
    m_scanner.setScan(WindowScan{
        {window(1, 10, QRect(1920, 0, 100, 100)), fullScreen, window(3, 99, QRect()), minimisedFullScreen},
        0,
        1});
    QList<quint32> ids;
    for (const AccessibilityWindowElement& e : WindowScans::accessibilityWindows(10))
        ids.append(e.m_window);
    EXPECT_EQ(ids, (QList<quint32>{1, 4, 2}));

    const Screen a = screenAt(0);
    const Screen b = screenAt(1);
    FullscreenConfirmationCache cache;
    EXPECT_TRUE(WindowScans::isAccessibilityConfirmedFullscreen(10, a, cache));
    // A minimised full-screen window confirms nothing.
    EXPECT_FALSE(WindowScans::isAccessibilityConfirmedFullscreen(10, b, cache = {}));
    EXPECT_EQ(WindowScans::accessibilityFullscreenScreen(10)->m_localizedName, "A");

    // Answered once per process while the cache lives.
    const int scans = m_scanner.scanCount();
    EXPECT_FALSE(WindowScans::isAccessibilityConfirmedFullscreen(10, b, cache));
    EXPECT_EQ(m_scanner.scanCount(), scans);

    // Without a full-screen window, the screen of the first window with a frame.
    m_scanner.setScan(
        WindowScan{{window(1, 10, QRect(1920, 0, 100, 100)), window(5, 10, QRect(0, 0, 10, 10))}, 0, 1});
    EXPECT_EQ(WindowScans::accessibilityFullscreenScreen(10)->m_localizedName, "B");

    // Without the permission nothing is read, and false is remembered.
    m_scanner.setScan(WindowScan{{fullScreen}, 0, std::nullopt});
    m_permission.setTrusted(false);
    cache.clear();
    EXPECT_FALSE(WindowScans::isAccessibilityConfirmedFullscreen(10, a, cache));
    EXPECT_EQ(cache.value(10, true), false);
    EXPECT_FALSE(WindowScans::accessibilityFullscreenScreen(10).has_value());
}

TEST_F(WindowScansTest, TheFullScreenApplicationsAreThoseShownFullScreenHereAndNotIgnored) {
    const auto fullScreen = [](quint32 id, qint64 processId, const QString& name, quint32 desktop) {
        ScannedWindow w = FakeWindowScanner::window(id, processId, QRect(0, 0, 1920, 1080), name);
        w.m_fullScreen = true;
        w.m_desktop = desktop;
        w.m_viewable = desktop == 0;
        return w;
    };
    Defaults::standard().set(QStringLiteral("systemAppNames"), QStringList{"Finder [X]"});
    m_scanner.setWindows({fullScreen(1, 10, "Player", 0), fullScreen(2, 20, "Finder", 0),
                          fullScreen(3, 30, "Elsewhere", 1), fullScreen(4, 40, "Beamer", 0),
                          window(5, 50, QRect(0, 0, 1920, 1080))});
    EXPECT_EQ(WindowScans::fullScreenAppNames(screenAt(0)), (QStringList{"Beamer", "Player"}));
    EXPECT_TRUE(WindowScans::fullScreenAppNames(screenAt(1)).isEmpty());
}

struct ZeroOriginCase {
    const char* name;
    QList<QRectF> screens;
    int shelfScreen;
    bool isCandidate;
    bool withInset;
    std::optional<qint64> windowWorkspace;
    QSet<qint64> kestrupWorkspaces;
    std::optional<int> windowScreen;
    // A process with a full-screen window on this screen.
    std::optional<int> accessibilityScreen;
    ZeroOriginVerdict expected;
    const char* line; // empty for no line
};

class ZeroOriginTable : public WindowScansTest, public ::testing::WithParamInterface<ZeroOriginCase> {};

TEST_P(ZeroOriginTable, DecidesAndTracesAsTheRuleSays) {
    const ZeroOriginCase& c = GetParam();
    setScreens(c.screens);
    std::optional<qint64> processId;
    if (c.accessibilityScreen) {
        processId = 42;
        ScannedWindow w = window(9, 42, QRect());
        const QRectF frame = Screens::shared().toQt(screenAt(*c.accessibilityScreen).m_frame);
        w.m_frame = frame.toRect();
        w.m_fullScreen = true;
        m_scanner.setWindows({w});
    }
    const QRectF frame(0, 0, screenAt(c.shelfScreen).m_frame.width(),
                       screenAt(c.shelfScreen).m_frame.height());
    const std::optional<Screen> windowScreen =
        c.windowScreen ? std::optional(screenAt(*c.windowScreen)) : std::nullopt;
    const ZeroOriginVerdict verdict = WindowScans::resolveZeroOriginFullscreenCandidate(
        QStringLiteral("Player"), processId, c.isCandidate, c.withInset, c.windowWorkspace, frame,
        c.kestrupWorkspaces, windowScreen, screenAt(c.shelfScreen));
    EXPECT_EQ(verdict, c.expected);
    const QStringList lines = logLines(QStringLiteral("zero-origin"));
    if (QByteArray(c.line).isEmpty()) {
        EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
    } else {
        ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.line))) << lines[0].toStdString();
    }
}

const QList<QRectF> two = {screenA, QRectF(1920, 0, 1920, 1080)};
const QList<QRectF> sameSizeOtherAtOrigin = {screenA, QRectF(1920, 0, 1920, 1080)};
const QList<QRectF> largerPrimary = {QRectF(0, 0, 2560, 1440), QRectF(2560, 0, 1920, 1080)};

INSTANTIATE_TEST_SUITE_P(
    Cases, ZeroOriginTable,
    ::testing::Values(
        ZeroOriginCase{
            "NotACandidate", two, 0, false, true, 3, {3}, std::nullopt, std::nullopt, {false, false}, ""},
        ZeroOriginCase{
            "OneScreen", {screenA}, 0, true, true, 5, {3}, std::nullopt, std::nullopt, {true, true}, ""},
        ZeroOriginCase{"OnTheShelfScreenWithoutSpace",
                       two,
                       1,
                       true,
                       false,
                       std::nullopt,
                       {},
                       1,
                       std::nullopt,
                       {true, false},
                       ""},
        ZeroOriginCase{
            "OtherSpace",
            two,
            0,
            true,
            true,
            5,
            {7, 3},
            std::nullopt,
            std::nullopt,
            {false, false},
            "Rejecting zero-origin fullscreen candidate on other screen -> app:Player windowWorkspace:5 "
            "kestrupWorkspaces:[3, 7] kestrupScreen:A frame:(0.0, 0.0, 1920.0, 1080.0)"},
        ZeroOriginCase{
            "ShelfSpace",
            two,
            0,
            true,
            true,
            3,
            {7, 3},
            std::nullopt,
            std::nullopt,
            {true, true},
            "Treating zero-origin fullscreen candidate as belonging to Kestrup screen -> app:Player "
            "kestrupScreen:A reason:workspace workspace:3 frame:(0.0, 0.0, 1920.0, 1080.0)"},
        ZeroOriginCase{"AccessibilityOnTheShelfScreen",
                       two,
                       1,
                       true,
                       false,
                       std::nullopt,
                       {},
                       std::nullopt,
                       1,
                       {true, false},
                       "kestrupScreen:B reason:accessibility frame:"},
        ZeroOriginCase{"AccessibilityOnAnotherScreen",
                       two,
                       1,
                       true,
                       false,
                       4,
                       {},
                       std::nullopt,
                       0,
                       {false, false},
                       "on other screen -> app:Player accessibilityScreen:A kestrupScreen:B frame:"},
        ZeroOriginCase{"AmbiguousSameSizeScreens",
                       sameSizeOtherAtOrigin,
                       1,
                       true,
                       false,
                       std::nullopt,
                       {},
                       std::nullopt,
                       std::nullopt,
                       {false, false},
                       "Rejecting zero-origin fullscreen candidate due to ambiguous same-size screens -> "
                       "app:Player kestrupScreen:B frame:(0.0, 0.0, 1920.0, 1080.0)"},
        ZeroOriginCase{"DifferentlySizedPrimary",
                       largerPrimary,
                       1,
                       true,
                       true,
                       std::nullopt,
                       {},
                       std::nullopt,
                       std::nullopt,
                       {true, true},
                       "kestrupScreen:B reason:nonAmbiguousFallback frame:"}),
    [](const ::testing::TestParamInfo<ZeroOriginCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

} // namespace
} // namespace kestrup::test
