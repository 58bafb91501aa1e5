#include "app/foundation/views/list_card_operations.h"
#include "app/foundation/views/theme_colours.h"
#include "platform/appearance/appearance.h"
#include "tests/files-shelf/files_shelf_chrome_fixture.h"
#include "tests/support/debug_log_capture.h"

#include <QAbstractButton>
#include <QImage>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::FilesShelfChromeTest;

QColor tintOf(const QWidget* button) {
    return button->property("contentTintColor").value<QColor>();
}

// Whether the button's drawn symbol has a pixel of `colour` (alpha aside).
bool symbolShows(const QWidget* widget, const QColor& colour) {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    const QImage image = button->icon().pixmap(QSize(16, 16)).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 0 && std::abs(pixel.red() - colour.red()) < 8 &&
                std::abs(pixel.green() - colour.green()) < 8 && std::abs(pixel.blue() - colour.blue()) < 8)
                return true;
        }
    return false;
}

using FilesShelfTintTest = FilesShelfChromeTest;

TEST_F(FilesShelfTintTest, ATypedSearchTurnsTheSearchButtonToTheAccentAndTheNumberedSymbol) {
    settingValues().shelfChromeTintAlphaPercentPref.set(40);
    FilesWindowController& controller = load();
    QColor tint = shelfChromeTintColor();
    tint.setAlphaF(0.4f);
    const QColor accent = accentColor();
    ASSERT_NE(accent.rgb(), tint.rgb()) << "the accent must differ from the tint for this test";

    const struct {
        const char* m_query;
        const char* m_symbol;
        bool m_accent;
    } rows[] = {{"", "magnifyingglass", false},
                {"   \n", "magnifyingglass", false},
                {" notes ", "1.magnifyingglass", true},
                {"", "magnifyingglass", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_query);
        controller.m_filesShelfSearchQuery = QString::fromUtf8(row.m_query);
        controller.updateShelfChromeButtonTints();
        QWidget* search = controller.m_searchKestrupButton;
        EXPECT_EQ(search->property("symbolName").toString(), row.m_symbol);
        EXPECT_EQ(tintOf(search), row.m_accent ? accent : tint);
        EXPECT_EQ(symbolShows(search, accent), row.m_accent);
        for (QWidget* other :
             {controller.m_addButton.data(), controller.m_clearKestrupButton.data(),
              controller.m_expandKestrupButton.data(), controller.m_refreshKestrupButton.data()})
            EXPECT_EQ(tintOf(other), tint) << other->toolTip().toStdString();
    }
}

TEST_F(FilesShelfTintTest, TheSearchSymbolSizeFollowsTheHeldButtonScale) {
    FilesWindowController& controller = load();
    for (const auto& [percent, size] : {std::pair{30.0, 4.0}, {100.0, 8.0}, {200.0, 12.0}}) {
        settingValues().shelfUtilityButtonScalePercentPref.set(percent);
        controller.updateShelfChromeButtonTints();
        EXPECT_DOUBLE_EQ(controller.m_searchKestrupButton->property("symbolPointSize").toDouble(), size)
            << percent;
    }
}

// The tint of a grab is what a person sees: the search symbol in the accent
// over both appearances of the Dock look.
TEST_F(FilesShelfTintTest, GrabsOfTheTypedSearchInLightAndDark) {
    FilesWindowController& controller = load();
    controller.m_filesShelfSearchQuery = QStringLiteral("report");
    for (const auto& [theme, name] : {std::pair{"Light", "light"}, {"Dark", "dark"}}) {
        appearance::AppearanceCenter::shared().setViewAppearance(
            controller.window(), appearance::overrideForAppTheme(QString(theme)));
        controller.handleAppearanceChange();
        controller.showShelfChromeButtons();
        m_animator.finishAll();
        // The relayout hides an empty shelf's search button; a searched shelf shows it.
        controller.m_searchKestrupButton->show();
        test::saveArtefact(controller.window()->grab().toImage(),
                           QStringLiteral("files-shelf-search-tint-%1").arg(QString::fromLatin1(name)));
        EXPECT_TRUE(symbolShows(controller.m_searchKestrupButton, accentColor()));
    }
    appearance::AppearanceCenter::shared().setViewAppearance(controller.window(), std::nullopt);
}

TEST_F(FilesShelfTintTest, AnAppearanceChangeRestylesRetintsAndRelaysOut) {
    test::DebugLogCapture log;
    settingValues().debugModeKey.set(true);
    const auto restore = qScopeGuard([] { settingValues().debugModeKey.set(false); });
    FilesWindowController& controller = load();
    consoleLogLimiter().reset();
    QStringList sources;
    controller.setRelayoutRecorder(
        [&](const FilesWindowController::RelayoutRequest& request) { sources << request.m_source; });
    appearance::AppearanceCenter::shared().setViewAppearance(controller.window(),
                                                             appearance::Appearance::dark);
    controller.m_filesShelfSearchQuery = QStringLiteral("x");
    controller.handleAppearanceChange();
    EXPECT_EQ(sources, QStringList{"appearanceChanged"});
    EXPECT_EQ(tintOf(controller.m_searchKestrupButton), accentColor());
    EXPECT_FALSE(log.linesContaining("Appearance updated: Dark").isEmpty());
    appearance::AppearanceCenter::shared().setViewAppearance(controller.window(), std::nullopt);
}

TEST_F(FilesShelfTintTest, DragTypesAreRegisteredAfreshEachOnceFileURLsFirst) {
    FilesWindowController& controller = load();
    controller.registerShelfDraggedTypes();
    controller.registerShelfDraggedTypes();
    const QStringList types = controller.registeredDragTypes();
    ASSERT_FALSE(types.isEmpty());
    EXPECT_EQ(types.first(), QStringLiteral("text/uri-list"));
    EXPECT_EQ(types.count(QStringLiteral("text/uri-list")), 1);
    EXPECT_EQ(types, FilesWindowController::filesShelfDragMimeTypes());
    EXPECT_TRUE(controller.window()->acceptDrops());
}

TEST_F(FilesShelfTintTest, TheZoomGrowsOnlyBesideASideDockOnTheSameSide) {
    FilesWindowController& controller = load();
    const Screen screen =
        test::FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1920, 1080));
    const struct {
        const char* m_edge;
        DockPosition m_dock;
        bool m_atCursor;
        double m_height;
        bool m_beside;
        double m_zoomed;
    } rows[] = {
        {"Right", DockPosition::bottom, false, 100, false, 100}, // a side shelf at a bottom Dock
        {"Bottom", DockPosition::bottom, false, 100, false, 100},
        {"Left", DockPosition::right, false, 100, false, 100},
        {"Left", DockPosition::left, false, 100, true, 270}, // a quarter of the screen
        {"Right", DockPosition::right, false, 100, true, 270},
        {"Left", DockPosition::left, true, 100, true, 100}, // at the cursor
        {"Left", DockPosition::left, false, 600, true, 600},
        {"Left", DockPosition::left, false, 2000, true, 2000}, // beyond the usable height
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.m_edge) + " " + std::to_string(row.m_height));
        m_services->m_edge = QString::fromLatin1(row.m_edge);
        m_system.m_dock = row.m_dock;
        EXPECT_EQ(controller.isShelfBesideVerticalDock(screen), row.m_beside);
        EXPECT_DOUBLE_EQ(controller.zoomedHeight(screen, row.m_atCursor, row.m_height), row.m_zoomed);
    }
}

} // namespace
} // namespace kestrup
