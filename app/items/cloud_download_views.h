#pragma once

// The small views of an icon's cloud download and background work: the
// dimmed round badge with its spinning indicator, shown while work on the
// item runs, and the cloud badge of a file that is not downloaded yet, which
// starts the download when clicked.

#include "app/items/overlay_views.h"

#include "platform/dispatch/dispatch.h"

#include <QWidget>

#include <functional>

namespace kestrup {

// The dimmed round badge: black at alpha 0.5 with a thin white border and a
// soft shadow; it never takes a click.
class ActivityOverlayView : public PassthroughOverlayView {
    Q_OBJECT

public:
    explicit ActivityOverlayView(QWidget* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_cornerRadius = 0.0;
};

// A spinning indicator of indeterminate progress in three sizes; it is hidden
// while stopped.
class ActivitySpinnerView : public QWidget {
    Q_OBJECT

public:
    enum class ControlSize { regular, small, mini };
    static constexpr int kSpokeCount = 12;

    explicit ActivitySpinnerView(QWidget* parent = nullptr);
    ~ActivitySpinnerView() override;

    ControlSize controlSize() const { return m_controlSize; }
    void setControlSize(ControlSize size);
    bool isAnimating() const { return m_ticker.isValid() && !m_ticker.isCancelled(); }
    void startAnimation();
    void stopAnimation();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ControlSize m_controlSize = ControlSize::regular;
    int m_phase = 0;
    dispatch::WorkItem m_ticker;
};

// The cloud badge at an icon's leading edge: a red cloud with a white
// exclamation mark. It keeps its place beside its parent (`m_inset` in from
// the leading edge, vertically centred, `m_side` square) when the parent is
// resized, and runs `m_onClick` when clicked.
class PlaceholderIndicatorView : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderIndicatorView(QWidget* parent, double side, double inset = 1.0);

    std::function<void()> m_onClick;
    double m_side = 0.0;
    double m_inset = 1.0;

    // Puts the badge at its place in its parent.
    void placeInParent();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kestrup
