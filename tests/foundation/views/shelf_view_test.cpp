#include "app/foundation/views/shelf_view.h"

#include "tests/support/kestrup_test.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace kestrup {
namespace {

class CountingView : public ShelfView {
public:
    using ShelfView::ShelfView;
    int m_presses = 0;

protected:
    void paintContent(QPainter& painter) override { painter.fillRect(rect(), Qt::red); }
    void mousePressEvent(QMouseEvent*) override { ++m_presses; }
};

class ShelfViewTest : public test::KestrupTest {};

TEST_F(ShelfViewTest, AFadedViewPassesTheMouseToWhatLiesBelow) {
    QWidget window;
    window.resize(100, 100);
    CountingView below(&window);
    below.setGeometry(0, 0, 100, 100);
    CountingView above(&window);
    above.setGeometry(0, 0, 100, 100);
    window.show();

    for (const double alpha : {1.0, 0.011, 0.01, 0.0}) {
        above.setAlpha(alpha);
        EXPECT_EQ(above.acceptsMouse(), alpha > 0.01) << alpha;
        QWidget* hit = window.childAt(50, 50);
        EXPECT_EQ(hit, alpha > 0.01 ? static_cast<QWidget*>(&above) : static_cast<QWidget*>(&below)) << alpha;
    }
    above.setAlpha(1.0);
    above.hide();
    EXPECT_FALSE(above.acceptsMouse());
    EXPECT_EQ(window.childAt(50, 50), &below);
}

TEST_F(ShelfViewTest, PaintsWithItsAlphaAndScale) {
    CountingView view;
    view.resize(40, 40);
    view.setAlpha(0.5);
    view.setScale(0.5);
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // outside the half-size square
    EXPECT_NEAR(image.pixelColor(20, 20).alphaF(), 0.5, 0.02);
}

} // namespace
} // namespace kestrup
