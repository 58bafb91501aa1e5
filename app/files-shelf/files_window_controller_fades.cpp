// The fade of one header control, the separators coming back as the last
// layout placed them, and two small layout tools of the theme and drop-zone
// code.
//
// A control's layer opacity is an opacity effect on the widget: the value it
// is given at once (as a layer's model value) is kept on the effect, and the
// animator moves the effect's visible opacity there.

#include "app/files-shelf/files_shelf_chrome_button_layout.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/foundation/views/dock_separator.h"
#include "app/preferences/setting_values.h"
#include "platform/animation/animator.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <cmath>

namespace kestrup {

using namespace Qt::StringLiterals;

namespace {

constexpr const char* kModelOpacityProperty = "kestrupLayerOpacity";
constexpr double kChromeFadeDuration = 0.75;

QGraphicsOpacityEffect* opacityLayer(const QWidget* view) {
    return qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
}

// The view's opacity layer, made on first use; none when the view's painting
// already goes through another effect.
QGraphicsOpacityEffect* ensureOpacityLayer(QWidget* view) {
    if (QGraphicsOpacityEffect* layer = opacityLayer(view))
        return layer;
    if (view->graphicsEffect())
        return nullptr;
    auto* layer = new QGraphicsOpacityEffect(view);
    layer->setOpacity(1);
    layer->setProperty(kModelOpacityProperty, 1.0);
    view->setGraphicsEffect(layer);
    return layer;
}

} // namespace

double FilesWindowController::shelfChromeIdleOpacity() {
    return settingValues().shelfChromeHideWhenIdlePref.get() ? 0 : 0.1;
}

std::optional<double> FilesWindowController::layerOpacity(const QWidget* view) {
    if (!view)
        return std::nullopt;
    if (QGraphicsOpacityEffect* layer = opacityLayer(view)) {
        const QVariant model = layer->property(kModelOpacityProperty);
        return model.isValid() ? model.toDouble() : layer->opacity();
    }
    if (view->graphicsEffect())
        return std::nullopt;
    return 1.0;
}

void FilesWindowController::setLayerOpacity(QWidget* view, double opacity) {
    if (!view)
        return;
    QGraphicsOpacityEffect* layer = ensureOpacityLayer(view);
    if (!layer)
        return;
    const double before = layer->property(kModelOpacityProperty).toDouble();
    layer->setProperty(kModelOpacityProperty, opacity);
    // A fade already heading for this value ends there by itself.
    if (before == opacity && (Animator::shared().hasAnimation(layer, u"fadeIn"_s) ||
                              Animator::shared().hasAnimation(layer, u"fadeOut"_s)))
        return;
    Animator::shared().removeAnimation(layer, u"fadeIn"_s);
    Animator::shared().removeAnimation(layer, u"fadeOut"_s);
    layer->setOpacity(opacity);
}

void FilesWindowController::fadeShelfChromeButton(QWidget* view, bool fadeIn) {
    if (!view)
        return;
    const double target = fadeIn ? 1.0 : shelfChromeIdleOpacity();
    const std::optional<double> current = layerOpacity(view);
    if (!current || std::abs(*current - target) <= 0.001)
        return;
    QGraphicsOpacityEffect* layer = ensureOpacityLayer(view);
    if (!layer)
        return;
    const QString key = fadeIn ? u"fadeIn"_s : u"fadeOut"_s;
    // The opposite fade stops where it stands; this one starts from the value
    // the layer was last given.
    Animator::shared().removeAnimation(layer, fadeIn ? u"fadeOut"_s : u"fadeIn"_s);
    layer->setProperty(kModelOpacityProperty, target);
    Animation animation;
    animation.m_key = key;
    animation.m_property = "opacity";
    animation.m_from = *current;
    animation.m_to = target;
    animation.m_duration = kChromeFadeDuration;
    animation.m_timing = TimingFunction::linear;
    Animator::shared().animate(layer, animation);
}

void FilesWindowController::restoreSeparatorVisibility() {
    FilesWindowServices& s = services();
    if (s.isDragZoomActive() || s.isDraggingDetected() || m_isFilesShelfPagingExpanded)
        return;
    struct Candidate {
        DockSeparatorView* m_view;
        bool m_participated;
    };
    QList<Candidate> candidates;
    if (m_notesFilesSeparatorView)
        candidates.append({m_notesFilesSeparatorView.data(), m_notesFilesSeparatorParticipatedInLastLayout});
    // The main separator is no area's: it always took part.
    if (m_separatorView)
        candidates.append({m_separatorView.data(), true});
    for (auto it = m_filesAreaSeparatorViews.cbegin(); it != m_filesAreaSeparatorViews.cend(); ++it) {
        if (it.value())
            candidates.append(
                {it.value().data(), m_filesAreaSeparatorsParticipatedInLastLayout.contains(it.key())});
    }
    bool shownAny = false;
    for (const Candidate& candidate : std::as_const(candidates)) {
        DockSeparatorView* view = candidate.m_view;
        // A separator out of the view tree or without a size was not laid out.
        if (!view->parentWidget() || view->width() <= 0 || view->height() <= 0)
            continue;
        if (!candidate.m_participated) {
            view->hide();
            continue;
        }
        view->raise();
        view->setAlpha(1);
        view->show();
        view->repaint();
        shownAny = true;
    }
    if (!shownAny)
        return;
    if (QWidget* theme = activeThemeView())
        theme->repaint();
    if (m_window)
        m_window->repaint();
}

void FilesWindowController::deactivateConstraintsReferencingView(QWidget* view) {
    if (!view)
        return;
    const auto anchorsOf = [](QWidget* owner) -> ShelfChromeButtonAnchors* {
        for (QObject* child : owner->children()) {
            if (auto* anchors = dynamic_cast<ShelfChromeButtonAnchors*>(child))
                return anchors;
        }
        return nullptr;
    };
    // The rule placing the view in its superview, then the rules placing its
    // subviews against it; rules among other views stay.
    if (QWidget* parent = view->parentWidget()) {
        if (ShelfChromeButtonAnchors* anchors = anchorsOf(parent))
            anchors->removeRulesInvolving(view);
    }
    if (ShelfChromeButtonAnchors* own = anchorsOf(view)) {
        for (QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            own->removeRulesInvolving(child);
    }
}

QList<QWidget*> FilesWindowController::makeDropZoneRowStackViews(int lower, int upper, QWidget* container,
                                                                 double spacing) {
    QList<QWidget*> rows;
    if (!container)
        return rows;
    auto* stack = qobject_cast<QBoxLayout*>(container->layout());
    if (!stack)
        stack = new QVBoxLayout(container);
    for (int index = lower; index < upper; ++index) {
        auto* row = new QWidget(container);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(int(std::lround(spacing)));
        layout->setAlignment(Qt::AlignVCenter);
        // The container's stack keeps the row within its width.
        row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        stack->addWidget(row);
        rows.append(row);
    }
    return rows;
}

} // namespace kestrup
