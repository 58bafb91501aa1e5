#pragma once

// One member of a stack in the stack's hover preview: the row can be dragged
// out to move or copy the member elsewhere, and its remove buttons take a
// press before anything else on the row.

#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QDrag;

namespace kestrup {

class IconImageView;

// A row move this far (points) from its press starts a drag.
inline constexpr double kStackMemberDragThreshold = 3.0;

class StackPreviewMemberRemoveButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    QUrl m_stackURL;
    QUrl m_memberURL;
};

class StackPreviewMemberRowView : public QWidget {
    Q_OBJECT

public:
    explicit StackPreviewMemberRowView(QWidget* parent = nullptr);

    QUrl m_stackURL;
    QUrl m_memberURL;
    QPointer<IconImageView> m_ownerIconView;
    std::optional<QPointF> m_mouseDownLocationInWindow;

    // The widget that takes a press at `point` (the row's coordinates): a
    // remove button under it, topmost first, else the row; none outside.
    QWidget* hitTest(const QPointF& point);
    // The side of the dragged icon for a row of `size`: its smaller side,
    // kept within 32 to 64 points.
    static double dragImageSide(const QSizeF& size);

    // Runs the drag's session; tests put their own in place of QDrag::exec.
    using DragRunner = std::function<Qt::DropAction(QDrag* drag)>;
    static DragRunner& dragRunner();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void startDrag(QMouseEvent* event);
};

} // namespace kestrup
