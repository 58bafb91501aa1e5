// What the user sees of each look of the Files shelf, light and dark: a grab
// of the shelf window for a person to look at, and the pixels that tell the
// looks apart (the rounded corner, the opaque border).

#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <QImage>
#include <QPainter>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::KestrupTest;

class FilesShelfThemeGrabTest : public KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_screens.setScreens(
            {test::FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1920, 1080))});
        m_screens.install();
    }
    test::FakeSystemScreens m_screens;
};

// The distance between two colours, the largest of the channels.
int colourDistance(const QColor& a, const QColor& b) {
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST_F(FilesShelfThemeGrabTest, EachLookShowsItsBackgroundRadiusAndBorder) {
    const auto restore = qScopeGuard([] {
        Defaults::standard().remove(QStringLiteral("KestrupTheme"));
        Defaults::standard().remove(QStringLiteral("AppTheme"));
        settingValues().ShelfOpaqueShowBorder.set(true);
        settingValues().ShelfOpaqueBorderColorHex.set(QStringLiteral("#505050"));
    });
    settingValues().ShelfOpaqueShowBorder.set(true);
    settingValues().ShelfOpaqueBorderColorHex.set(QStringLiteral("#FF8000"));
    const QString themes[] = {"transparent", "dockInspired", "opaque"};
    const QString looks[] = {"Light", "Dark"};
    for (const QString& theme : themes) {
        for (const QString& look : looks) {
            SCOPED_TRACE((theme + " " + look).toStdString());
            Defaults::standard().set(QStringLiteral("KestrupTheme"), theme);
            Defaults::standard().set(QStringLiteral("AppTheme"), look);
            FilesWindowController controller(std::make_shared<FilesWindowServices>());
            controller.windowDidLoad();
            ASSERT_TRUE(controller.setShelfWindowFrame(QRectF(3, 5, 554, 64)));
            controller.applyTheme();
            controller.updateThemeViewCornerRadius(QRectF(0, 0, 554, 64));
            controller.window()->show();
            test::processEvents();

            // The window over a blue desktop, cut to its shape as X cuts it.
            const QImage window = controller.window()->grab().toImage();
            QImage grab(window.size(), QImage::Format_ARGB32);
            grab.setDevicePixelRatio(window.devicePixelRatio());
            grab.fill(QColor(40, 90, 160));
            {
                QPainter painter(&grab);
                if (!controller.window()->mask().isEmpty())
                    painter.setClipRegion(controller.window()->mask());
                painter.drawImage(QPointF(0, 0), window);
            }
            test::saveArtefact(grab, QStringLiteral("files-shelf-theme-%1-%2").arg(theme, look.toLower()));
            ASSERT_EQ(grab.size() / grab.devicePixelRatio(), QSize(554, 64));
            EXPECT_DOUBLE_EQ(controller.contentCornerRadius(), 16); // the smaller of 64 / 2 - 1 and 64 / 4
            const QColor middle = grab.pixelColor(grab.width() / 2, grab.height() / 2);
            const QColor corner = grab.pixelColor(1, 1);
            if (theme == "transparent") {
                // Nearly clear: only enough to take the pointer.
                continue;
            }
            // The look fills the shelf but not the rounded-off corner.
            EXPECT_GT(colourDistance(middle, corner) + std::abs(middle.alpha() - corner.alpha()), 20)
                << middle.name(QColor::HexArgb).toStdString() << " "
                << corner.name(QColor::HexArgb).toStdString();
            if (theme == "opaque") {
                // The orange border along the left side.
                const QColor edge = grab.pixelColor(0, grab.height() / 2);
                EXPECT_LT(colourDistance(edge, QColor(255, 128, 0)), 60) << edge.name().toStdString();
            }
        }
    }
}

} // namespace
} // namespace kestrup
