// Resizing the Files shelf with the mouse: which side of the shelf is a
// handle under the pointer and with which cursor, the state a resize starts
// from, its end, and the red cue on the theme views that tells the user the
// size snapped to the automatic one. The size computation of the drag itself
// is the resize drag's (`updateShelfMouseResize` of the services).

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_shelf_resize_edges.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/foundation/geometry.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "app/foundation/views/theme_colours.h"
#include "app/preferences/setting_values.h"
#include "platform/animation/animator.h"
#include "platform/appearance/appearance.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

#include <algorithm>

namespace kestrup {

using namespace Qt::StringLiterals;
using files_shelf::ShelfMouseResizeAxes;
using files_shelf::ShelfMouseResizeEdge;
using files_shelf::ShelfMouseResizeState;

namespace {

const QString kCueColourKey = u"kestrupAutomaticSnapBorderColor"_s;
const QString kCueWidthKey = u"kestrupAutomaticSnapBorderWidth"_s;
constexpr double kCueAnimationDuration = 0.12;
constexpr double kCueMinimumWidth = 1.4;
constexpr double kHideRecheckDelay = 0.95;

// The animatable border of a theme view: the animator sets "borderColor"
// and "borderWidth" here and the view draws them.
class SnapBorderCueTarget final : public QObject {
public:
    explicit SnapBorderCueTarget(KestrupShelfAdaptiveGlassView* view) : QObject(view), m_view(view) {
        setObjectName(u"kestrup.automaticSnapBorderCue"_s);
    }

    static SnapBorderCueTarget* of(KestrupShelfAdaptiveGlassView* view) {
        if (auto* existing = view->findChild<SnapBorderCueTarget*>(u"kestrup.automaticSnapBorderCue"_s,
                                                                   Qt::FindDirectChildrenOnly))
            return existing;
        return new SnapBorderCueTarget(view);
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::DynamicPropertyChange && m_view) {
            const QVariant colour = property("borderColor");
            const QVariant width = property("borderWidth");
            m_view->setBorder(colour.isValid() ? colour.value<QColor>() : m_view->borderColor(),
                              width.isValid() ? width.toDouble() : m_view->borderWidth());
        }
        return QObject::event(event);
    }

private:
    QPointer<KestrupShelfAdaptiveGlassView> m_view;
};

// The point in the content view's space with y up, and the content's bounds.
struct ContentPoint {
    QPointF m_point;
    QRectF m_bounds;
    bool m_inside = false;
};

ContentPoint contentPoint(QWidget* window, QWidget* content, const QPointF& windowPoint) {
    const QPointF local = content == window ? windowPoint : content->mapFrom(window, windowPoint);
    const QRectF bounds(QPointF(0, 0), QSizeF(content->size()));
    return {QPointF(local.x(), bounds.height() - local.y()), bounds, rectContains(bounds, local)};
}

} // namespace

bool FilesWindowController::isPointOnPagingAffordanceButton(const QPointF& windowPoint) const {
    QWidget* button = m_filesShelfPagingAffordanceButton.data();
    QWidget* content = contentView();
    if (!button || button->isHidden() || !m_window || !content || button->window() != m_window->window())
        return false;
    const QPointF point = content == m_window ? windowPoint : content->mapFrom(m_window, windowPoint);
    const QRectF frame(button->mapTo(content, QPointF(0, 0)), QSizeF(button->size()));
    return rectContains(frame, point);
}

FilesWindowController::ShelfMouseResizeAxes
FilesWindowController::shelfResizeHandleAxes(const QPointF& windowPoint) const {
    QWidget* content = contentView();
    if (m_shelfMouseResizeState || FilesShelfPlacementSystem::shared().isKestrupExpanded() ||
        m_isFilesShelfPagingExpanded || !m_window || !content)
        return {};
    const ContentPoint at = contentPoint(m_window, content, windowPoint);
    if (!at.m_inside || isPointOnPagingAffordanceButton(windowPoint))
        return {};
    return files_shelf::resizeHandleAxesAt(m_services->effectiveShelfEdge(), at.m_point, at.m_bounds);
}

void FilesWindowController::beginShelfMouseResize(const QPointF& windowPoint, const QPointF& screenPoint,
                                                  ShelfMouseResizeAxes axes) {
    QWidget* content = contentView();
    if (!m_window || !content)
        return;
    FilesWindowServices& s = services();
    const SettingValues& values = settingValues();
    m_shelfMouseResizeHideSuppressionUntil = std::max(
        m_shelfMouseResizeHideSuppressionUntil, dispatch::now() + shelfMouseResizeHideSuppressionDuration);

    const QString edge = s.effectiveShelfEdge();
    const ContentPoint at = contentPoint(m_window, content, windowPoint);
    const auto withinHandle = [&](ShelfMouseResizeEdge side) {
        return files_shelf::resizeEdgeDistance(side, at.m_point, at.m_bounds) <=
               shelfMouseResizeHandleThickness;
    };

    ShelfMouseResizeState state;
    state.m_axes = axes;
    if (const std::optional<ShelfMouseResizeEdge> outer = files_shelf::outerOffsetResizeEdge(edge);
        outer && withinHandle(*outer))
        state.m_outerOffsetEdge = outer;
    if (!state.m_outerOffsetEdge) {
        if (axes.contains(ShelfMouseResizeAxes::width))
            state.m_widthEdge =
                files_shelf::nearestResizeEdge(files_shelf::widthResizeEdges(edge), at.m_point, at.m_bounds);
        if (axes.contains(ShelfMouseResizeAxes::height))
            state.m_heightEdge =
                files_shelf::nearestResizeEdge(files_shelf::heightResizeEdges(edge), at.m_point, at.m_bounds);
    }

    const auto modeName = [](const QString& stored) {
        return stored.toLower() == "manual"_L1 ? u"manual"_s : u"automatic"_s;
    };
    state.m_initialWidthMode = modeName(values.filesShelfWidthModePref.get());
    const QString heightMode = modeName(values.filesShelfHeightModePref.get());
    state.m_usesDirectionalDockGapWidthHandle =
        edge == "Bottom"_L1 && state.m_widthEdge == ShelfMouseResizeEdge::right &&
        FilesShelfPlacementSystem::shared().dockPosition() == DockPosition::bottom &&
        state.m_initialWidthMode == "automatic"_L1;

    state.m_initialOuterEdgeOffset = int(values.filesShelfOuterEdgeOffsetPref.get());
    state.m_initialDockGap = int(values.filesShelfDockGapPref.get());
    state.m_initialManualWidth = int(values.filesShelfManualWidthPref.get());
    const bool side = edge == "Left"_L1 || edge == "Right"_L1;
    state.m_manualWidthOuterTrim = edge == "Bottom"_L1 ? state.m_initialOuterEdgeOffset : 0;
    state.m_manualHeightOuterTrim = side ? state.m_initialOuterEdgeOffset : 0;

    const QRectF frame = shelfWindowFrame();
    state.m_initialWidth = frame.width();
    state.m_initialHeight = frame.height();
    if (m_lastAutomaticShelfSize) {
        state.m_automaticWidth =
            std::max(m_lastAutomaticShelfSize->width() - state.m_manualWidthOuterTrim, 8.0);
        state.m_automaticHeight =
            std::max(m_lastAutomaticShelfSize->height() - state.m_manualHeightOuterTrim, 8.0);
    } else {
        if (state.m_initialWidthMode == "automatic"_L1)
            state.m_automaticWidth = frame.width();
        if (heightMode == "automatic"_L1)
            state.m_automaticHeight = frame.height();
    }
    state.m_widthDidLeaveAutomaticZone =
        !state.m_automaticWidth ||
        std::abs(frame.width() - *state.m_automaticWidth) > shelfMouseResizeAutomaticSnapTolerance;
    state.m_heightDidLeaveAutomaticZone =
        !state.m_automaticHeight ||
        std::abs(frame.height() - *state.m_automaticHeight) > shelfMouseResizeAutomaticSnapTolerance;
    state.m_initialMouseScreenPoint = screenPoint;
    m_shelfMouseResizeState = state;

    m_autoExpandShelfDispatchWorkItem.cancel();
    m_autoExpandShelfDispatchWorkItem = {};
    s.closeActivePreviews(*this);
    s.closeAppDrawerPanel(*this);
    setShelfCursor(files_shelf::resizeCursor(axes));
}

void FilesWindowController::endShelfMouseResize() {
    removeAutomaticSnapBorderCue();
    m_shelfMouseResizeHideSuppressionUntil = std::max(
        m_shelfMouseResizeHideSuppressionUntil, dispatch::now() + shelfMouseResizeHideSuppressionDuration);
    m_shelfMouseResizeState.reset();
    const QPointer<FilesWindowController> self(this);
    dispatch::runAfter(kHideRecheckDelay, [self] {
        if (!self || self->m_shelfMouseResizeState ||
            dispatch::now() < self->m_shelfMouseResizeHideSuppressionUntil)
            return;
        FilesWindowServices& s = self->services();
        if (!self->hideModeGovernsInteraction())
            return;
        std::optional<Screen> screen;
        if (self->m_window)
            screen = FilesShelfPlacementSystem::shared().windowScreen(*self->m_window);
        if (!screen)
            screen = Screens::shared().mainScreen();
        s.checkMousePosition(screen);
    });
    setShelfCursor(Qt::ArrowCursor);
}

void FilesWindowController::setShelfCursor(Qt::CursorShape shape) {
    if (m_window)
        m_window->setCursor(shape);
}

void FilesWindowController::showAutomaticSnapBorderCue() {
    m_shelfAutomaticSnapBorderCueVisibleUntil =
        dispatch::now() + shelfMouseResizeAutomaticSnapCueHoldDuration;
    QList<KestrupShelfAdaptiveGlassView*> layers;
    for (KestrupShelfAdaptiveGlassView* view : {m_opaqueThemeView.data(), m_dockThemeView.data()}) {
        if (view && !view->isHidden())
            layers.append(view);
    }
    if (layers.isEmpty())
        return;

    bool kept = layers.size() == m_activeShelfAutomaticSnapBorderStates.size();
    for (qsizetype i = 0; kept && i < layers.size(); ++i)
        kept = m_activeShelfAutomaticSnapBorderStates[i].m_layer == layers[i];
    if (!kept) {
        removeAutomaticSnapBorderCue();
        m_shelfAutomaticSnapBorderCueVisibleUntil =
            dispatch::now() + shelfMouseResizeAutomaticSnapCueHoldDuration;
        for (KestrupShelfAdaptiveGlassView* view : layers) {
            const QColor colour = view->borderColor();
            m_activeShelfAutomaticSnapBorderStates.append(
                {view, view->borderWidth(), colour.isValid() ? std::optional(colour) : std::nullopt});
        }
    }

    Animator& animator = Animator::shared();
    for (const ShelfAutomaticSnapBorderState& state : std::as_const(m_activeShelfAutomaticSnapBorderStates)) {
        auto* view = qobject_cast<KestrupShelfAdaptiveGlassView*>(state.m_layer.data());
        if (!view)
            continue;
        QColor red =
            systemColor(SystemColor::red, appearance::AppearanceCenter::shared().effectiveAppearance(view));
        red.setAlphaF(0.9f);
        const double width = std::max(state.m_borderWidth, kCueMinimumWidth);
        view->setBorder(red, width);
        SnapBorderCueTarget* target = SnapBorderCueTarget::of(view);
        if (kept && animator.hasAnimation(target, kCueColourKey))
            continue;
        Animation colour;
        colour.m_key = kCueColourKey;
        colour.m_property = "borderColor";
        colour.m_from = state.m_borderColor.value_or(QColor(Qt::transparent));
        colour.m_to = red;
        colour.m_duration = kCueAnimationDuration;
        colour.m_timing = TimingFunction::easeInEaseOut;
        Animation stroke = colour;
        stroke.m_key = kCueWidthKey;
        stroke.m_property = "borderWidth";
        stroke.m_from = state.m_borderWidth;
        stroke.m_to = width;
        animator.animate(target, colour);
        animator.animate(target, stroke);
    }
}

void FilesWindowController::removeAutomaticSnapBorderCue() {
    m_shelfAutomaticSnapBorderCueVisibleUntil = 0;
    Animator& animator = Animator::shared();
    const QList<ShelfAutomaticSnapBorderState> states =
        std::exchange(m_activeShelfAutomaticSnapBorderStates, {});
    for (const ShelfAutomaticSnapBorderState& state : states) {
        auto* view = qobject_cast<KestrupShelfAdaptiveGlassView*>(state.m_layer.data());
        if (!view)
            continue;
        SnapBorderCueTarget* target = SnapBorderCueTarget::of(view);
        // The animations go first, so none of their steps lands after the restore.
        animator.removeAnimation(target, kCueColourKey);
        animator.removeAnimation(target, kCueWidthKey);
        view->setBorder(state.m_borderColor.value_or(QColor()), state.m_borderWidth);
    }
}

// --- the shelf's own press, drag and release, as far as a resize goes ---------------

bool FilesWindowController::handleShelfMouseResizePress(const QPointF& windowPoint,
                                                        const QPointF& screenPoint,
                                                        Qt::KeyboardModifiers modifiers) {
    // Control is the Meta key here; a Control-press is the context menu's.
    if (modifiers & Qt::MetaModifier)
        return false;
    if (auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(m_window.data()))
        shelfWindow->orderFront();
    const ShelfMouseResizeAxes axes = shelfResizeHandleAxes(windowPoint);
    if (axes.m_rawValue == 0)
        return false;
    beginShelfMouseResize(windowPoint, screenPoint, axes);
    return true;
}

bool FilesWindowController::handleShelfMouseResizeDrag(const QPointF& screenPoint) {
    if (!m_shelfMouseResizeState)
        return false;
    services().updateShelfMouseResize(*this, screenPoint);
    return true;
}

bool FilesWindowController::handleShelfMouseResizeRelease() {
    if (!m_shelfMouseResizeState)
        return false;
    endShelfMouseResize();
    return true;
}

namespace {

// The shelf window's presses, drags and releases, seen before any of its
// views takes them.
class ShelfMouseResizeEvents final : public QObject {
public:
    ShelfMouseResizeEvents(FilesWindowController* controller, QWidget* window)
        : QObject(window), m_controller(controller), m_window(window) {
        setObjectName(u"kestrup.shelfMouseResizeEvents"_s);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!m_controller || !m_window || !widget || widget->window() != m_window)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            return m_controller->handleShelfMouseResizePress(
                m_window->mapFromGlobal(mouse->globalPosition()),
                Screens::shared().fromQt(mouse->globalPosition()), mouse->modifiers());
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!(mouse->buttons() & Qt::LeftButton))
                return false;
            return m_controller->handleShelfMouseResizeDrag(
                Screens::shared().fromQt(mouse->globalPosition()));
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            return m_controller->handleShelfMouseResizeRelease();
        default:
            return false;
        }
    }

private:
    QPointer<FilesWindowController> m_controller;
    QPointer<QWidget> m_window;
};

} // namespace

void FilesWindowController::installShelfMouseResizeEvents() {
    if (!m_window || m_window->findChild<ShelfMouseResizeEvents*>(u"kestrup.shelfMouseResizeEvents"_s,
                                                                  Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new ShelfMouseResizeEvents(this, m_window);
    // Mouse events go to the deepest view under the pointer: the filter
    // watches the whole application and keeps only this window's.
    QCoreApplication::instance()->installEventFilter(filter);
}

// --- the services' defaults ------------------------------------------------------

void FilesWindowServices::showShelfAutomaticSnapBorderCue(FilesWindowController& controller) {
    controller.showAutomaticSnapBorderCue();
}

} // namespace kestrup
