#include "tests/foundation/views/views_test_support.h"

#include "app/foundation/views/filename_label.h"
#include "app/preferences/setting_values.h"
#include "platform/appearance/appearance.h"
#include "platform/defaults/defaults.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kestrup::test {

void ShelfViewsTest::SetUp() {
    KestrupTest::SetUp();
    Defaults::resetForTesting();
    resetSettingValuesForTesting();
    virtualClock();
    m_animator.emplace();
}

void ShelfViewsTest::TearDown() {
    FilenameLabel::restoreDimmedNeighbours();
    FilenameLabel::setActivePreviewLabel(nullptr);
    m_animator.reset();
    resetSettingValuesForTesting();
    Defaults::resetForTesting();
    // The views follow the desktop's appearance, whose first question to the
    // portal must be answered before the process may end.
    EXPECT_TRUE(waitUntil([] { return !appearance::AppearanceCenter::shared().portalQuestionPending(); }));
    KestrupTest::TearDown();
}

bool TestIconView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_received.append({event->type(), mouse->position(), mouse->button()});
        event->accept();
        return true;
    }
    case QEvent::ContextMenu: {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        m_received.append({event->type(), QPointF(menu->pos()), Qt::RightButton});
        event->accept();
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

void Backdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

int maximumAlpha(const QImage& image, const QRect& area) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRect region = area.isEmpty() ? argb.rect() : area.intersected(argb.rect());
    int maximum = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            maximum = std::max(maximum, qAlpha(argb.pixel(x, y)));
    return maximum;
}

} // namespace kestrup::test
