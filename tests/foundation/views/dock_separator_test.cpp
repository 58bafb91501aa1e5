#include "app/foundation/views/dock_separator.h"

#include "app/preferences/setting_values.h"
#include "tests/foundation/views/views_test_support.h"

#include <QImage>

namespace kestrup {
namespace {

class DockSeparatorTest : public test::ShelfViewsTest {};

TEST_F(DockSeparatorTest, TheLineAlphaIsTheTintAlphaTimesTheLimitedMultiplier) {
    const struct {
        double tintPercent;
        double multiplierPercent;
        double alpha;
    } cases[] = {
        {60, 60, 0.36}, {60, 0, 0.0}, {60, 150, 0.6}, {60, -20, 0.0}, {100, 100, 1.0}, {2, 100, 0.05},
    };
    for (const auto& c : cases) {
        settingValues().shelfChromeTintAlphaPercentPref.set(c.tintPercent);
        settingValues().shelfEmptyStateAlphaMultiplierPercentPref.set(c.multiplierPercent);
        EXPECT_NEAR(dockSeparatorAlpha(), c.alpha, 1e-12) << c.tintPercent << " " << c.multiplierPercent;
    }
}

TEST_F(DockSeparatorTest, DrawsOneLineThroughTheMiddleInTheTint) {
    settingValues().shelfChromeTintColorHexPref.set(QStringLiteral("FF0000"));
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal);
        DockSeparatorView separator;
        separator.setIsHorizontal(horizontal);
        separator.resize(horizontal ? QSize(40, 11) : QSize(11, 40));
        QImage image(separator.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        separator.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // 11 points across: the 1-point line fills the middle row (or column)
        // exactly, and nothing else is drawn.
        const QRect middle = horizontal ? QRect(0, 5, 40, 1) : QRect(5, 0, 1, 40);
        EXPECT_NEAR(test::maximumAlpha(image, middle), 0.36 * 255, 2);
        const QRect away = horizontal ? QRect(0, 0, 40, 5) : QRect(0, 0, 5, 40);
        EXPECT_EQ(test::maximumAlpha(image, away), 0);
        EXPECT_EQ(image.pixelColor(horizontal ? QPoint(20, 5) : QPoint(5, 20)).red(), 255);
    }
}

TEST_F(DockSeparatorTest, NeverTakesTheMouseWhateverItsAlpha) {
    QWidget window;
    window.resize(100, 100);
    QWidget below(&window);
    below.setGeometry(0, 0, 100, 100);
    DockSeparatorView separator(&window);
    separator.setGeometry(0, 45, 100, 10);
    window.show();
    for (const double alpha : {1.0, 0.0, 0.5, 1.0}) {
        separator.setAlpha(alpha);
        EXPECT_EQ(window.childAt(50, 50), &below) << alpha;
        EXPECT_FALSE(separator.acceptsMouse()) << alpha;
    }
}

} // namespace
} // namespace kestrup
