#include "app/items/icon_image_view.h"
#include "app/items/icon_image_view_geometry.h"
#include "app/items/shelf_paging_affordance_button.h"

#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"
#include "tests/support/recording_icon_shelf.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace kestrup {
namespace {

// A document-like picture: a white page with a folded corner and lines.
QImage documentImage() {
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    page.moveTo(24, 8);
    page.lineTo(84, 8);
    page.lineTo(104, 28);
    page.lineTo(104, 120);
    page.lineTo(24, 120);
    page.closeSubpath();
    painter.fillPath(page, QColor(250, 250, 252));
    painter.setPen(QPen(QColor(190, 190, 200), 2));
    painter.drawPath(page);
    for (int y = 44; y < 110; y += 12)
        painter.drawLine(36, y, 92, y);
    return image;
}

// Four icons side by side on a shelf-coloured view: at rest, hovered (lifted),
// tagged Red, and with an age bar and a running dot.
class IconGrabTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_shelf.resize(360, 120);
        QPalette palette = m_shelf.palette();
        palette.setColor(QPalette::Window, QColor(54, 56, 62));
        m_shelf.setPalette(palette);
        m_shelf.setAutoFillBackground(true);
    }

    IconImageView* addIcon(int column, const QString& name) {
        auto* icon = new IconImageView(&m_shelf);
        icon->setGeometry(20 + column * 85, 24, 64, 64);
        icon->m_associatedFileURL = QUrl::fromLocalFile(writeFile(name));
        icon->m_associatedShelfTagScopeKey = QStringLiteral("filesShelf.area.0");
        icon->m_filesWindowController = &m_context;
        icon->setImage(documentImage());
        return icon;
    }

    test::RecordingAnimator m_animator;
    test::RecordingIconShelf m_context;
    QWidget m_shelf;
};

TEST_F(IconGrabTest, IconsAtRestHoveredTaggedAndAged) {
    addIcon(0, QStringLiteral("rest.txt"));
    IconImageView* hovered = addIcon(1, QStringLiteral("hovered.txt"));
    IconImageView* tagged = addIcon(2, QStringLiteral("tagged.txt"));
    IconImageView* aged = addIcon(3, QStringLiteral("aged.txt"));
    m_shelf.show();

    hovered->beginHover();
    hovered->applyHoverScale(true);
    ASSERT_NE(hovered->liftOverlay(), nullptr);
    EXPECT_TRUE(hovered->liftOverlay()->geometry().contains(hovered->geometry()));
    tagged->applyShelfTagColor(6);
    aged->setShelfRelativeAgeProgress(0.8);
    aged->updateRunningAppIndicator(true);

    const QImage grab = m_shelf.grab().toImage();
    test::saveArtefact(grab, QStringLiteral("icon-views"));
    // The lifted icon reaches above its resting frame; the bar and the dot
    // sit on and below the aged icon's bottom edge.
    const QRect hoveredFrame = hovered->geometry();
    bool paintedAbove = false;
    for (int x = hoveredFrame.left(); x <= hoveredFrame.right() && !paintedAbove; ++x)
        paintedAbove = grab.pixelColor(x, hoveredFrame.top() - 1).lightness() > 200;
    EXPECT_TRUE(paintedAbove);
    const QRect bar = iconlayout::flipped(aged->m_shelfAgeIndicatorLayer->m_frame, aged->height())
                          .toAlignedRect()
                          .translated(aged->pos());
    EXPECT_GT(grab.pixelColor(bar.center()).red(), 200);

    hovered->applyHoverScale(false);
    EXPECT_TRUE(hovered->liftOverlay()->isHidden());
}

TEST_F(IconGrabTest, PagingButton) {
    auto* button = new ShelfPagingAffordanceButton(&m_shelf);
    button->setText(QStringLiteral("›"));
    button->setGeometry(300, 40, 40, 40);
    m_shelf.show();
    test::saveArtefact(m_shelf.grab(QRect(280, 20, 80, 80)).toImage(), QStringLiteral("paging-button"));
    EXPECT_TRUE(button->isVisible());
}

} // namespace
} // namespace kestrup
