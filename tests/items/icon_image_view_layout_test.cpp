#include "app/items/icon_image_view.h"
#include "app/items/icon_image_view_geometry.h"

#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"

#include <QDir>
#include <QPainter>

namespace kestrup {
namespace {

// An icon placed in a 400 × 300 superview (Qt's top-left space).
class IconLayoutTest : public test::KestrupTest {
protected:
    IconImageView* addIcon(const QRect& frame) {
        auto* icon = new IconImageView(&m_superview);
        icon->setGeometry(frame);
        return icon;
    }

    test::RecordingAnimator m_animator;
    QWidget m_superview;

    void SetUp() override {
        KestrupTest::SetUp();
        m_superview.resize(400, 300);
    }
};

TEST_F(IconLayoutTest, AgeProgressIsClampedAndNoneRemovesTheBar) {
    IconImageView* icon = addIcon({100, 50, 64, 64});
    struct Case {
        const char* m_name;
        std::optional<double> m_progress;
        std::optional<double> m_stored;
    };
    const Case cases[] = {
        {"below 0", -0.5, 0.0},
        {"above 1", 1.7, 1.0},
        {"inside", 0.25, 0.25},
        {"none", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        icon->setShelfRelativeAgeProgress(c.m_progress);
        EXPECT_EQ(icon->shelfRelativeAgeProgress(), c.m_stored) << c.m_name;
        EXPECT_EQ(icon->m_shelfAgeIndicatorLayer.has_value(), c.m_stored.has_value()) << c.m_name;
    }
    icon->setShelfRelativeAgeProgress(1.0);
    EXPECT_EQ(icon->m_shelfAgeIndicatorLayer->m_color.toRgb(), iconlayout::shelfAgeColor(1.0).toRgb());
}

TEST_F(IconLayoutTest, AgeBarSitsCentredNearTheBottomEdge) {
    struct Case {
        int m_side;
        QRectF m_yUp; // in the icon's y-up space
    };
    const Case cases[] = {{64, {16, 2, 32, 5}}, {30, {8, 1, 15, 3}}, {200, {50, 6, 100, 5}}};
    for (const Case& c : cases) {
        EXPECT_EQ(iconlayout::shelfAgeBarFrame(QSizeF(c.m_side, c.m_side)), c.m_yUp) << c.m_side;
        IconImageView* icon = addIcon({0, 0, c.m_side, c.m_side});
        icon->setShelfRelativeAgeProgress(0.5);
        EXPECT_EQ(icon->m_shelfAgeIndicatorLayer->m_frame, c.m_yUp) << c.m_side;
        // On screen the bar's bottom edge is y points above the icon's bottom.
        const QRectF onScreen = iconlayout::flipped(c.m_yUp, c.m_side);
        EXPECT_EQ(c.m_side - onScreen.bottom(), c.m_yUp.top()) << c.m_side;
    }
}

TEST_F(IconLayoutTest, AgeColourBlendsGreenAmberRed) {
    struct Case {
        double m_progress;
        QColor m_color;
    };
    const Case cases[] = {
        {-1.0, QColor::fromRgbF(0.31f, 0.84f, 0.45f)},
        {0.5, QColor::fromRgbF(1.0f, 0.72f, 0.22f)},
        {2.0, QColor::fromRgbF(1.0f, 0.36f, 0.38f)},
        {0.25, QColor::fromRgbF(0.655f, 0.78f, 0.335f)},
    };
    for (const Case& c : cases) {
        const QColor got = iconlayout::shelfAgeColor(c.m_progress);
        EXPECT_NEAR(got.redF(), c.m_color.redF(), 1e-3) << c.m_progress;
        EXPECT_NEAR(got.greenF(), c.m_color.greenF(), 1e-3) << c.m_progress;
        EXPECT_NEAR(got.blueF(), c.m_color.blueF(), 1e-3) << c.m_progress;
    }
}

TEST_F(IconLayoutTest, RunningDotHangsBelowTheIconCentred) {
    struct Case {
        QRect m_icon; // Qt space
        QRect m_dot;  // Qt space, in the superview
    };
    const Case cases[] = {
        // 4 points, its bottom round(2.2) = 2 below the icon's bottom (90).
        {{100, 50, 40, 40}, {118, 88, 4, 4}},
        // A 12-point icon still gets 2 points, 1 below the bottom (62).
        {{10, 50, 12, 12}, {15, 61, 2, 2}},
    };
    for (const Case& c : cases) {
        IconImageView* icon = addIcon(c.m_icon);
        icon->updateRunningAppIndicator(true);
        ASSERT_NE(icon->m_runningAppIndicatorView, nullptr);
        EXPECT_EQ(icon->m_runningAppIndicatorView->parentWidget(), &m_superview);
        EXPECT_EQ(icon->m_runningAppIndicatorView->objectName(),
                  QStringLiteral("kestrup.runningAppIndicator"));
        EXPECT_EQ(icon->m_runningAppIndicatorView->geometry(), c.m_dot);
    }
    // The dot follows the icon.
    m_superview.show();
    IconImageView* icon = addIcon({100, 50, 40, 40});
    icon->show();
    icon->updateRunningAppIndicator(true);
    icon->move(200, 100);
    EXPECT_EQ(icon->m_runningAppIndicatorView->geometry(), QRect(218, 138, 4, 4));
}

TEST_F(IconLayoutTest, RunningDotNeedsASuperviewWhenAsked) {
    IconImageView icon;
    icon.resize(40, 40);
    icon.updateRunningAppIndicator(true);
    EXPECT_EQ(icon.m_runningAppIndicatorView, nullptr);
    EXPECT_TRUE(icon.m_runningAppIndicatorDesiredVisible);
    icon.setParent(&m_superview);
    icon.layoutPass(); // layout only places a dot that exists
    EXPECT_EQ(m_superview.findChild<QWidget*>(QStringLiteral("kestrup.runningAppIndicator")), nullptr);

    icon.updateRunningAppIndicator(true);
    QPointer<QWidget> dot = m_superview.findChild<QWidget*>(QStringLiteral("kestrup.runningAppIndicator"));
    ASSERT_NE(dot, nullptr);
    icon.updateRunningAppIndicator(false);
    EXPECT_EQ(dot, nullptr);
    icon.setParent(nullptr);
}

TEST_F(IconLayoutTest, AccessibilityLabelNamesTheItem) {
    struct Case {
        const char* m_name;
        QUrl m_url;
        bool m_note;
        QString m_label;
    };
    const Case cases[] = {
        {"no file", QUrl(), false, QStringLiteral("File or note icon")},
        {"a note", QUrl::fromLocalFile(QStringLiteral("/notes/Groceries.txt")), true,
         QStringLiteral("Note: Groceries")},
        {"a file", QUrl::fromLocalFile(QStringLiteral("/files/Report.pdf")), false,
         QStringLiteral("Report.pdf")},
    };
    for (const Case& c : cases) {
        IconImageView* icon = addIcon({0, 0, 64, 64});
        icon->m_associatedFileURL = c.m_url;
        icon->m_isNote = c.m_note;
        icon->updateAccessibility();
        EXPECT_EQ(icon->accessibleName(), c.m_label) << c.m_name;
        EXPECT_EQ(icon->accessibleDescription(),
                  QStringLiteral("Double-click to open, right-click for more options"));
    }
}

TEST_F(IconLayoutTest, RecentDotSitsOnTheFolderShapesRightEdge) {
    const QString folder = makePath(QStringLiteral("Folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Opaque up to column `lastOpaque` of the middle row (none: -1).
    auto folderImage = [](int lastOpaque) {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        if (lastOpaque >= 0) {
            QPainter painter(&image);
            painter.fillRect(QRect(0, 20, lastOpaque + 1, 24), Qt::blue);
        }
        return image;
    };
    struct Case {
        const char* m_name;
        bool m_folder;
        int m_lastOpaque;
        QPointF m_origin; // dot 8 × 8, nominal 10
    };
    const Case cases[] = {
        {"folder, visible to column 47", true, 47, {48 - 4, 28}},
        {"folder with a transparent middle row", true, -1, {64 - 4, 28}},
        {"a file ends 2 points inside", false, 47, {64 - 10 + 1 - 2, 28}},
    };
    for (const Case& c : cases) {
        IconImageView* icon = addIcon({0, 0, 64, 64});
        icon->m_associatedFileURL =
            QUrl::fromLocalFile(c.m_folder ? folder : writeFile(QStringLiteral("file.txt")));
        icon->setImage(folderImage(c.m_lastOpaque));
        EXPECT_EQ(icon->recentIndicatorOrigin(8, 8, 10), c.m_origin) << c.m_name;
    }
}

} // namespace
} // namespace kestrup
