#pragma once

// What the tests of the shelves' views share: a fixture with fresh settings,
// a virtual clock and the recording animator, an icon view as the item-name
// label sees one, and a backdrop to grab views against.

#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"

#include <QColor>
#include <QEvent>
#include <QList>
#include <QPointF>
#include <QWidget>

#include <optional>

namespace kestrup::test {

class ShelfViewsTest : public KestrupTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Tests that run the real animator on the virtual clock turn this off
    // before they animate.
    void useSystemAnimator() { m_animator.reset(); }
    RecordingAnimator& animator() { return *m_animator; }

private:
    std::optional<RecordingAnimator> m_animator;
};

// An item's icon view: a widget with an animatable alpha that records the
// mouse events sent to it.
class TestIconView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)

public:
    struct Received {
        QEvent::Type m_type;
        QPointF m_position;
        Qt::MouseButton m_button;
    };

    using QWidget::QWidget;
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha) { m_alpha = alpha; }
    QList<Received> m_received;

protected:
    bool event(QEvent* event) override;

private:
    double m_alpha = 1.0;
};

// A plain coloured area, standing in for a shelf's background in grabs.
class Backdrop : public QWidget {
public:
    explicit Backdrop(const QColor& color, QWidget* parent = nullptr) : QWidget(parent), m_color(color) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

// The largest alpha (0...255) among the pixels of `image` inside `area`
// (the whole image when empty).
int maximumAlpha(const QImage& image, const QRect& area = {});

} // namespace kestrup::test
