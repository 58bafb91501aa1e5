// The hover lift, the double-click pulse, and the bookkeeping that keeps hover
// previews and the context menu consistent: the preview generation, the
// validity tests that delayed preview work runs, the delayed checks that end
// a hover, closing preview popovers and marking an open context menu.

#include "app/foundation/localized.h"
#include "app/foundation/views/filename_label.h"
#include "app/items/icon_image_view.h"
#include "app/items/icon_image_view_geometry.h"
#include "app/items/icon_shelf_context.h"
#include "app/preferences/setting_values.h"
#include "platform/animation/animator.h"
#include "platform/dispatch/dispatch.h"
#include "platform/menus/menu_model.h"
#include "platform/preview/preview_window.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>

namespace kestrup {

namespace {

constexpr double kHoverScale = 1.16;
constexpr double kCompactHoverScale = 1.08;
constexpr double kDefaultHoverLift = 3.0;
constexpr double kHoverDuration = 0.12;
constexpr double kRestoreDuration = 0.16;
constexpr double kValidationInterval = 0.16;
constexpr double kHoverResetInterval = 0.18;
constexpr double kPreviewWindowSlack = 8.0;
constexpr double kTextPreviewDelay = 1.0;

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString nameOf(const QUrl& url) {
    return url.isEmpty() ? QStringLiteral("nil") : url.fileName();
}

} // namespace

std::function<QPointF()>& IconImageView::pointerLocationSource() {
    static std::function<QPointF()> source = [] { return QPointF(QCursor::pos()); };
    return source;
}

// --- lift and pulse ---------------------------------------------------------------------------

void IconImageView::applyHoverScale(bool hovering) {
    const double scale = m_useCompactHoverScale ? kCompactHoverScale : kHoverScale;
    Animator& animator = Animator::shared();
    const QString key = QString::fromLatin1(kHoverScaleKey);
    animator.removeAnimation(this, key);
    const QTransform target =
        hovering ? iconlayout::hoverTransform(QSizeF(size()), scale,
                                              m_hoverLiftYOffsetOverride.value_or(kDefaultHoverLift))
                 : QTransform();
    Animation lift;
    lift.m_key = key;
    lift.m_property = "layerTransform";
    // From where the icon stands now, so leaving mid-way turns back smoothly.
    lift.m_from = QVariant::fromValue(m_layerTransform);
    lift.m_to = QVariant::fromValue(target);
    lift.m_duration = hovering ? kHoverDuration : kRestoreDuration;
    lift.m_timing = TimingFunction::easeInEaseOut;
    m_modelLayerTransform = target;
    animator.animate(this, lift);
    m_zPosition = hovering ? 50.0 : 0.0;
    if (hovering)
        raise();

    std::optional<QString> text;
    const bool stack = !m_associatedFileURL.isEmpty() && isStackItem(m_associatedFileURL);
    if (hovering && !m_associatedFileURL.isEmpty())
        text = stack ? stackItemDisplayName(m_associatedFileURL) : m_associatedFileURL.fileName();
    if (FilenameLabel* label = m_associatedFilenameLabel.data())
        label->animateHoverScale(hovering, text, stack, scale, kHoverDuration, kRestoreDuration);
}

void IconImageView::playDoubleClickOpenFeedback() {
    if (!dispatch::isMainThread()) {
        QPointer<IconImageView> weak(this);
        dispatch::runSoon([weak] {
            if (weak)
                weak->playDoubleClickOpenFeedback();
        });
        return;
    }
    Animator& animator = Animator::shared();
    const QString key = QString::fromLatin1(kDoubleClickFeedbackKey);
    animator.removeAnimation(this, key);
    // The pulse plays over the transform the icon shows now; the hover lift
    // it interrupts is where it settles.
    const QTransform model = m_modelLayerTransform;
    animator.removeAnimation(this, QString::fromLatin1(kHoverScaleKey));
    const QTransform base = m_layerTransform;
    auto scaled = [&base](double factor, double rise) {
        return QTransform::fromTranslate(0, rise) * QTransform::fromScale(factor, factor) * base;
    };
    Animation pulse;
    pulse.m_key = key;
    pulse.m_property = "layerTransform";
    pulse.m_keyValues = {QVariant::fromValue(base), QVariant::fromValue(scaled(0.96, 0)),
                         QVariant::fromValue(scaled(1.02, 2)), QVariant::fromValue(scaled(1.006, 0.5)),
                         QVariant::fromValue(base)};
    pulse.m_keyTimes = {0, 0.18, 0.52, 0.78, 1};
    pulse.m_keyTimings = {TimingFunction::easeInEaseOut, TimingFunction::easeOut,
                          TimingFunction::easeInEaseOut, TimingFunction::easeOut};
    pulse.m_from = pulse.m_keyValues.first();
    pulse.m_to = pulse.m_keyValues.last();
    pulse.m_duration = 0.36;
    QPointer<IconImageView> weak(this);
    animator.animate(this, pulse, [weak, model](bool) {
        if (weak)
            weak->setLayerTransform(model);
    });
}

// --- preview lifecycle ------------------------------------------------------------------------

quint64 IconImageView::markMouseOutside(bool clear) {
    ++m_previewGeneration;
    const bool hadFileName = m_previewFileNameDelayWorkItem.isValid();
    const bool hadPreview = m_previewDelayWorkItem.isValid();
    const bool hadValidation = m_previewValidationWorkItem.isValid();
    for (dispatch::WorkItem* item : {&m_previewFileNameDelayWorkItem, &m_previewDelayWorkItem,
                                     &m_previewValidationWorkItem, &m_interactivePreviewHoverResetWorkItem}) {
        item->cancel();
        *item = dispatch::WorkItem();
    }
    cancelVideoPreviewLoad();
    if (hadFileName || hadPreview || hadValidation)
        log(QStringLiteral("🔄 invalidatePreviewLifecycle: cancelled workItems (fileName=%1, preview=%2, "
                           "validation=%3), generation=%4, file=%5")
                .arg(boolText(hadFileName), boolText(hadPreview), boolText(hadValidation))
                .arg(m_previewGeneration)
                .arg(nameOf(m_associatedFileURL)));
    if (clear) {
        iconviews::isMouseInsideIcon = false;
        m_isHoveringIconView = false;
        m_allowsExternalPreviewPresentation = false;
        m_previewKeepsHoverAliveWhilePointerInside = false;
        if (m_shelfAgeIndicatorLayer) {
            m_shelfAgeIndicatorLayer->m_hidden = false;
            update();
        }
    }
    return m_previewGeneration;
}

QString IconImageView::externalPreviewTraceDetails() const {
    return QStringLiteral("file:%1 generation:%2").arg(nameOf(m_associatedFileURL)).arg(m_previewGeneration);
}

void IconImageView::dismissExternalPreview() {
    if (!m_associatedFileURL.isEmpty())
        log(QStringLiteral("iconPreview.external.dismiss file:%1 hasPreviewWindow:%2 hasPopover:%3")
                .arg(nameOf(m_associatedFileURL), boolText(!m_previewWindow.isNull()),
                     boolText(!m_previewPopover.isNull() || !m_popover.isNull())));
    m_allowsExternalPreviewPresentation = false;
    m_externalPreviewIgnoresDisabledState = false;
    m_previewAppearanceSourceView = nullptr;
    m_externalPreviewAnchorRectInPositioningView.reset();
    markMouseOutside(false);
    hidePreview();
}

void IconImageView::cancelVideoPreviewLoad() {
    const QUrl assetURL = m_activeVideoPreviewAsset ? m_activeVideoPreviewAsset->url() : QUrl();
    const QString name = !assetURL.isEmpty() ? assetURL.fileName() : nameOf(m_associatedFileURL);
    const bool hadTask = m_activeVideoPreviewTask.isValid();
    m_activeVideoPreviewTask.cancel();
    m_activeVideoPreviewTask = dispatch::WorkItem();
    if (m_activeVideoPreviewAsset) {
        m_activeVideoPreviewAsset->cancelLoading();
        m_activeVideoPreviewAsset.reset();
    }
    m_activeVideoPreviewLoadToken.reset();
    if (hadTask)
        log(QStringLiteral("🎞️ Cancelled active video preview load for ") + name);
}

std::optional<QString> IconImageView::previewRejectionReason(quint64 generation,
                                                             const std::optional<QUrl>& url) const {
    if (generation != m_previewGeneration)
        return QStringLiteral("generationMismatch expected:%1 actual:%2")
            .arg(generation)
            .arg(m_previewGeneration);
    if (!iconviews::isMouseInsideIcon && !m_allowsExternalPreviewPresentation)
        return QStringLiteral("pointerNotOnIcon external:false");
    if (!parentWidget())
        return QStringLiteral("window:nil");
    if (url && (m_associatedFileURL.isEmpty() || *url != m_associatedFileURL))
        return QStringLiteral("fileMismatch expected:%1 actual:%2")
            .arg(url->fileName(), nameOf(m_associatedFileURL));
    if (!m_externalPreviewIgnoresDisabledState) {
        if (iconviews::previewsTemporarilyDisabled)
            return QStringLiteral("tempDisablePreviews:true");
        const bool global = settingValues().disableFilePreviewsPref.get();
        if (global || m_forceDisablePreviewsForIcon)
            return QStringLiteral("previewsDisabledForIcon:true global:%1 force:%2")
                .arg(boolText(global), boolText(m_forceDisablePreviewsForIcon));
    }
    if (m_isContextMenuActive)
        return QStringLiteral("contextMenuActive:true");
    if (m_activeContextMenu)
        return QStringLiteral("activeContextMenu:true");
    return std::nullopt;
}

bool IconImageView::isPreviewStillValid(quint64 generation, const std::optional<QUrl>& url) const {
    if (generation != m_previewGeneration)
        return false;
    if (!iconviews::isMouseInsideIcon && !m_allowsExternalPreviewPresentation)
        return false;
    if (!parentWidget())
        return false;
    return !url || (!m_associatedFileURL.isEmpty() && *url == m_associatedFileURL);
}

void IconImageView::schedulePreviewValidation(quint64 generation, const std::optional<QUrl>& url) {
    m_previewValidationWorkItem.cancel();
    QPointer<IconImageView> weak(this);
    m_previewValidationWorkItem = dispatch::runAfter(kValidationInterval, [weak, generation, url] {
        IconImageView* icon = weak.data();
        if (!icon)
            return;
        if (icon->m_isContextMenuActive || icon->m_activeContextMenu ||
            !icon->isPreviewStillValid(generation, url)) {
            icon->closeFileNamePopover();
            icon->hidePreview();
            return;
        }
        if (!icon->m_allowsExternalPreviewPresentation) {
            const QPointF local = icon->mapFromGlobal(pointerLocationSource()());
            if (!icon->hoverRegionContainsPoint(local) && !icon->isPointerInPreviewPopover()) {
                if (icon->m_previewKeepsHoverAliveWhilePointerInside && icon->m_previewPopover &&
                    icon->m_previewPopover->isVisible())
                    icon->scheduleInteractivePreviewHoverReset();
                else
                    icon->resetHoverState();
                return;
            }
        }
        const bool previewShown = icon->m_previewPopover && icon->m_previewPopover->isVisible();
        const bool popoverShown = icon->m_popover && icon->m_popover->isVisible();
        if (previewShown || popoverShown)
            icon->schedulePreviewValidation(generation, url);
    });
}

bool IconImageView::isPointerInPreviewPopover() const {
    if (!m_previewKeepsHoverAliveWhilePointerInside || !m_previewPopover || !m_previewPopover->isVisible())
        return false;
    const QWidget* popoverWindow = m_previewPopover->window();
    const QRectF frame =
        QRectF(popoverWindow->frameGeometry())
            .adjusted(-kPreviewWindowSlack, -kPreviewWindowSlack, kPreviewWindowSlack, kPreviewWindowSlack);
    return frame.contains(pointerLocationSource()());
}

void IconImageView::scheduleInteractivePreviewHoverReset() {
    m_interactivePreviewHoverResetWorkItem.cancel();
    QPointer<IconImageView> weak(this);
    m_interactivePreviewHoverResetWorkItem = dispatch::runAfter(kHoverResetInterval, [weak] {
        IconImageView* icon = weak.data();
        if (!icon)
            return;
        icon->m_interactivePreviewHoverResetWorkItem = dispatch::WorkItem();
        const QPointF local = icon->mapFromGlobal(pointerLocationSource()());
        if (icon->hoverRegionContainsPoint(local) || icon->isPointerInPreviewPopover())
            icon->scheduleInteractivePreviewHoverReset();
        else
            icon->resetHoverState();
    });
}

void IconImageView::closePreviewPopover(QWidget* popover) {
    if (!popover)
        return;
    QPointer<QWidget> guard(popover);
    releasePreviewContent(popover);
    if (guard)
        guard->close();
}

void IconImageView::closeAllPreviewPopovers() {
    const QList<QPointer<QWidget>> popovers = iconviews::openPreviewPopovers();
    for (const QPointer<QWidget>& popover : popovers)
        closePreviewPopover(popover);
    iconviews::openPreviewPopovers().clear();
}

void IconImageView::releasePreviewContent(QWidget* view) {
    if (!view)
        return;
    if (auto* scroll = qobject_cast<QScrollArea*>(view)) {
        // A scroll area's document goes first, then leaves the scroll area.
        if (QWidget* document = scroll->widget()) {
            releasePreviewContent(document);
            delete scroll->takeWidget();
        }
        return;
    }
    const QList<QWidget*> children = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        releasePreviewContent(child);
    // Images are what previews hold most of; views that hold players, pages
    // or documents release them when they close.
    if (auto* label = qobject_cast<QLabel*>(view)) {
        label->setPixmap(QPixmap());
        label->clear();
    }
}

void IconImageView::forceClosePreview() {
    m_hoverToken = QUuid::createUuid();
    markMouseOutside(true);
    hideQuickLookPanelIfOwned();
    hidePreview();
    closeFileNamePopover();
    closeAllPreviewPopovers();
    if (m_filesWindowController)
        m_filesWindowController->closeActivePreviews();
    else if (m_screenshotsAndDownloadsWindowController)
        m_screenshotsAndDownloadsWindowController->closeAllPopoversAndPreviews();
    applyHoverScale(false);
    updateSelectionControlsVisibility();
    restoreTemporarilyHiddenRecentIndicators();
}

// --- context menu -----------------------------------------------------------------------------

void IconImageView::installContextMenuLifecycleMonitor(QMenu* menu) {
    log(QStringLiteral("📡 installContextMenuLifecycleMonitor: installing monitor, file=") +
        nameOf(m_associatedFileURL));
    removeContextMenuLifecycleMonitor();
    m_activeContextMenu = menu;
    m_isContextMenuActive = true;
}

void IconImageView::removeContextMenuLifecycleMonitor() {
    const bool hadMonitor = m_contextMenuLifecycleMonitor.has_value();
    // The monitor's handle is dropped here; the pointer engine that makes
    // monitors removes the one behind it.
    m_contextMenuLifecycleMonitor.reset();
    m_contextMenuValidationTimer.cancel();
    m_contextMenuValidationTimer = dispatch::WorkItem();
    m_activeContextMenu = nullptr;
    m_isContextMenuActive = false;
    if (hadMonitor)
        log(QStringLiteral("🔴 removeContextMenuLifecycleMonitor: cleared monitor, isContextMenuActive=false, "
                           "file=") +
            nameOf(m_associatedFileURL));
}

void IconImageView::menuWillOpen(menus::MenuModel& menu, QMenu* shown) {
    Q_UNUSED(menu);
    log(QStringLiteral("📋 menuWillOpen: isContextMenuActive=") + boolText(m_isContextMenuActive));
    // The icon drops its hover state and previews before the menu covers it.
    resetHoverState();
    if (!m_activeContextMenu)
        installContextMenuLifecycleMonitor(shown);
    m_isContextMenuActive = true;
}

void IconImageView::menuDidClose(menus::MenuModel& menu) {
    log(QStringLiteral("📋 menuDidClose: isContextMenuActive=") + boolText(m_isContextMenuActive));
    removeContextMenuLifecycleMonitor();
    resetHoverState();
    dispatch::runSoon([icon = QPointer<IconImageView>(this), closed = QPointer<menus::MenuModel>(&menu)] {
        if (icon && closed)
            tearDownMenu(*closed);
    });
}

void IconImageView::menuNeedsUpdate(menus::MenuModel& menu) {
    const auto found = m_destinationMenuFolderURLs.constFind(&menu);
    if (found == m_destinationMenuFolderURLs.constEnd())
        return;
    if (IconShelfContext* shelf = shelfContext())
        shelf->fillDestinationMenu(menu, found->m_folderURL, found->m_copies, this);
}

void IconImageView::tearDownMenu(menus::MenuModel& menu) {
    for (const std::shared_ptr<menus::MenuEntry>& entry : menu.entries()) {
        if (entry->m_submenu) {
            tearDownMenu(*entry->m_submenu);
            entry->m_submenu.reset();
        }
        entry->m_action = {};
        entry->m_representedObject = QVariant();
        entry->m_title.clear();
    }
    menu.setWillOpen({});
    menu.clear();
}

// --- tracking area and the preview window key ---------------------------------------------------

void IconImageView::updateTrackingAreas() {
    // Qt's mouse tracking and hover events stand in for a tracking area over
    // the bounds; X11 delivers them to inactive windows too.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    m_trackingArea = QRectF(rect());
}

void IconImageView::toggleQuickLookPreview() {
    preview::PreviewWindow* panel = preview::PreviewWindow::shared();
    if (!panel)
        return;
    if (hasPendingQuickLook()) {
        // A second press before a delayed text preview shows takes it back,
        // as closing the window would.
        m_pendingQuickLook.cancel();
        m_pendingQuickLook = dispatch::WorkItem();
        return;
    }
    if (panel->isVisible()) {
        panel->hide();
        return;
    }
    hidePreview();
    if (m_associatedFileURL.isEmpty())
        return;
    if (iconlayout::isTextLikeExtension(QFileInfo(m_associatedFileURL.path()).suffix().toLower())) {
        // Text previews come a second later, without holding up the shelf.
        QPointer<IconImageView> weak(this);
        m_pendingQuickLook = dispatch::runAfter(kTextPreviewDelay, [weak] {
            if (weak)
                weak->presentPendingQuickLook();
        });
        return;
    }
    if (IconShelfContext* shelf = shelfContext())
        shelf->presentQuickLook(this);
}

void IconImageView::presentPendingQuickLook() {
    const QUrl url = m_associatedFileURL;
    m_pendingQuickLook = dispatch::WorkItem();
    // The file may have gone, or the icon been given another, in the second.
    if (url.isEmpty() || !QFileInfo::exists(url.toLocalFile()) || !parentWidget())
        return;
    if (IconShelfContext* shelf = shelfContext())
        shelf->presentQuickLook(this);
}

} // namespace kestrup
