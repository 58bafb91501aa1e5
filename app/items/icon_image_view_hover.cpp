// The hover lift, the double-click pulse, and the bookkeeping that keeps hover
// previews and the context menu consistent: the preview generation, the
// validity tests that delayed preview work runs, the delayed checks that end
// a hover, closing preview popovers and marking an open context menu.

#include "app/foundation/localized.h"
#include "app/foundation/views/filename_label.h"
#include "app/items/icon_image_view.h"
#include "app/items/icon_image_view_geometry.h"
#include "app/items/icon_shelf_context.h"
#include "app/items/pointer_hover_guards.h"
#include "app/preferences/setting_values.h"
#include "platform/animation/animator.h"
#include "platform/dispatch/dispatch.h"
#include "platform/menus/menu_model.h"
#include "platform/preview/preview_window.h"

#include "app/items/icon_outward_services.h"
#include "app/reveal/reveal_values.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QLabel>
#include <QLocale>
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

// A number in its shortest decimal form, always with a fraction ("0.2", "1.0").
QString numberText(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

constexpr double kHoverRegionMinimumSlack = 6.0;
constexpr double kHoverRegionSlackFraction = 0.12;
constexpr double kHoverRegionControlSlack = 4.0;
constexpr double kMissingFileMessageSeconds = 1.25;

} // namespace

std::function<QPointF()>& IconImageView::pointerLocationSource() {
    // One pointer for the icons and the hover guards.
    return hoverguards::pointerLocationSource();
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

// --- pointer tracking -------------------------------------------------------------------------

std::function<Qt::MouseButtons()>& IconImageView::pressedMouseButtonsSource() {
    static std::function<Qt::MouseButtons()> source = [] { return QGuiApplication::mouseButtons(); };
    return source;
}

bool IconImageView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
        mouseEntered(mapTo(window(), static_cast<QHoverEvent*>(event)->position()));
        break;
    case QEvent::HoverMove:
        mouseMoved(mapTo(window(), static_cast<QHoverEvent*>(event)->position()));
        break;
    case QEvent::HoverLeave:
        mouseExited();
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            rightMouseDown();
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            const bool handled = ShelfView::event(event);
            rightMouseUp();
            return handled;
        }
        break;
    case QEvent::ParentAboutToChange:
        viewWillMoveToWindow(nullptr);
        break;
    case QEvent::Resize: {
        const bool handled = ShelfView::event(event);
        if (!overlayButtonsAreSetUp() && width() > 0 && height() > 0)
            setUpOverlayButtons();
        positionOverlayButtons();
        return handled;
    }
    default:
        break;
    }
    return ShelfView::event(event);
}

void IconImageView::recoverStaleContextMenuState() {
    if (!m_isContextMenuActive || m_activeContextMenu)
        return;
    if (pressedMouseButtonsSource()() != Qt::NoButton || isMenuOrPopupWindowUnderMouse())
        return;
    removeContextMenuLifecycleMonitor();
    resetHoverState();
}

bool IconImageView::hoverRegionContainsPoint(const QPointF& point) const {
    const double slack =
        std::max(kHoverRegionMinimumSlack, kHoverRegionSlackFraction * std::min(width(), height()));
    if (QRectF(rect()).adjusted(-slack, -slack, slack, slack).contains(point))
        return true;
    // Selection, delete, copy, file manager, ungroup.
    for (QAbstractButton* control : {selectionCheckbox(), deleteCheckbox(), copyActionButton(),
                                     finderActionButton(), stackUngroupButton()}) {
        if (!control || control->isHidden())
            continue;
        const QRectF frame = frameInView(control, this)
                                 .adjusted(-kHoverRegionControlSlack, -kHoverRegionControlSlack,
                                           kHoverRegionControlSlack, kHoverRegionControlSlack);
        if (frame.contains(point))
            return true;
    }
    return false;
}

void IconImageView::mouseEntered(const QPointF& windowPoint) {
    recoverStaleContextMenuState();
    if (revealModuleValues().m_unhidingInProgress)
        return;
    if (iconviews::isMouseInsideIcon && hoverRegionContainsPoint(mapFrom(window(), windowPoint)))
        return;
    beginHover(closeContextMenuOfOtherIcon());
}

void IconImageView::mouseMoved(const QPointF& windowPoint) {
    recoverStaleContextMenuState();
    if (revealModuleValues().m_unhidingInProgress)
        return;
    const QPointF point = mapFrom(window(), windowPoint);
    if (!iconviews::isMouseInsideIcon) {
        if (hoverRegionContainsPoint(point))
            beginHover(false);
        return;
    }
    if (hoverRegionContainsPoint(point))
        return;
    if (m_previewKeepsHoverAliveWhilePointerInside && m_previewPopover && m_previewPopover->isVisible()) {
        scheduleInteractivePreviewHoverReset();
        return;
    }
    resetHoverState();
}

void IconImageView::mouseExited() {
    if (revealModuleValues().m_unhidingInProgress)
        return;
    if (!m_clickShadeRestoreImage.isNull()) {
        m_isApplyingShelfTagDisplayImage = true;
        setImage(m_clickShadeRestoreImage);
        m_isApplyingShelfTagDisplayImage = false;
    }
    m_clickShadeRestoreImage = QImage();
    if (m_previewKeepsHoverAliveWhilePointerInside && m_previewPopover && m_previewPopover->isVisible()) {
        scheduleInteractivePreviewHoverReset();
        return;
    }
    resetHoverState();
}

bool IconImageView::closeContextMenuOfOtherIcon() {
    if (m_activeContextMenu)
        return false;
    IconShelfContext* shelf = shelfContext();
    if (!shelf)
        return false;
    for (IconImageView* other : shelf->allIconViews()) {
        if (!other || other == this || !other->m_activeContextMenu)
            continue;
        QPointer<QMenu> menu = other->m_activeContextMenu;
        other->removeContextMenuLifecycleMonitor();
        other->resetHoverState();
        if (menu)
            menu->close();
        log(QStringLiteral("🔄 mouseEntered: closed context menu from different icon"));
        return true;
    }
    return false;
}

bool IconImageView::shouldOpenFolderNavigatorImmediately(bool force) const {
    if (!force || m_associatedFileURL.isEmpty())
        return false;
    const QFileInfo info(m_associatedFileURL.toLocalFile());
    if (!info.exists() || !info.isDir())
        return false;
    if (!shelfContext())
        return false;
    return settingValues().navigateFoldersOnHoverInFilesShelfPref.get();
}

// --- hover start --------------------------------------------------------------------------------

void IconImageView::beginHover(bool forceImmediateFolderHoverNavigator) {
    recoverStaleContextMenuState();
    if (revealModuleValues().m_unhidingInProgress)
        return;
    m_hoverToken = QUuid::createUuid();
    const QUuid token = m_hoverToken;
    const quint64 generation = markMouseOutside(false);
    iconviews::isMouseInsideIcon = true;
    m_isHoveringIconView = true;
    if (m_shelfAgeIndicatorLayer) {
        m_shelfAgeIndicatorLayer->m_hidden = true;
        update();
    }
    setSuppressesShelfOrnamentsForHoverInteraction(true);
    // An icon hovered before it was first shown has its buttons set up now.
    setUpOverlayButtons();
    hideRecentIndicatorsForHover();
    hideOverflowCountIndicatorsForHover();
    updateHoverActionButtons();
    updateStackUngroupButtonVisibility();
    IconShelfContext* shelf = shelfContext();
    if (shelf)
        shelf->cancelAutoExpandShelf();
    installLocalKeyMonitor();
    if (revealModuleValues().m_isDragging)
        return;

    // Every shelf of the program keeps its fade timers back while an icon is hovered.
    QList<IconShelfContext*> shelves;
    for (IconShelfContext* candidate : {IconShelfContext::applicationScreenshotsShelf(),
                                        IconShelfContext::applicationFilesShelf(), shelf}) {
        if (candidate && !shelves.contains(candidate))
            shelves.append(candidate);
    }
    for (IconShelfContext* each : shelves)
        each->resetInactivityTimer();

    applyHoverScale(true);
    if (QAbstractButton* remove = deleteCheckbox()) {
        applyDeleteCheckboxTitle(deleteCheckboxSymbol());
        remove->setToolTip(deleteCheckboxToolTip());
    }
    if (m_suppressSelectionAndDeleteButtons) {
        if (QAbstractButton* selection = selectionCheckbox())
            selection->hide();
        if (QAbstractButton* remove = deleteCheckbox())
            remove->hide();
    } else {
        for (QAbstractButton* checkbox : {selectionCheckbox(), deleteCheckbox()}) {
            if (!checkbox)
                continue;
            if (checkbox->metaObject()->indexOfProperty("pressScale") >= 0) {
                Animation bounce;
                bounce.m_key = QStringLiteral("bounceScale");
                bounce.m_property = "pressScale";
                bounce.m_spring = SpringCurve{9, 150, 1, 10};
                bounce.m_from = 0.89;
                bounce.m_to = 1.0;
                bounce.m_duration = bounce.m_spring->settlingDuration();
                Animator::shared().animate(checkbox, bounce);
                Animation fade;
                fade.m_key = QStringLiteral("fadeIn");
                fade.m_property = "alpha";
                fade.m_from = 0.5;
                fade.m_to = 1.0;
                fade.m_duration = 0.1;
                Animator::shared().animate(checkbox, fade);
            }
            checkbox->show();
        }
    }

    if (m_associatedFileURL.isEmpty())
        return;
    const QUrl url = m_associatedFileURL;
    const QString name = nameOf(url);
    if (m_isShowingPlaceholderIndicator)
        beginPlaceholderDownloadOnHover(url);
    triggerPlaceholderDownload(url, QStringLiteral("hover"), false, false);

    if (!QFileInfo::exists(url.toLocalFile())) {
        if (QAbstractButton* ungroup = stackUngroupButton())
            ungroup->hide();
        if (shelf) {
            // The pruning relayout replaces this icon, so it runs once this
            // pointer event is over.
            const bool files = shelf->shelfKind() == IconShelfContext::ShelfKind::files;
            dispatch::runSoon([shelf, files] {
                shelf->showTemporaryMessage(localized(QStringLiteral("File not found on disk, removed.")),
                                            kMissingFileMessageSeconds, false);
                shelf->removeNonExistentFiles(QStringLiteral("beginHover"));
                if (files)
                    shelf->addRecentlyModifiedNotes();
            });
        }
        return;
    }

    QPointer<IconImageView> weak(this);
    auto work = [weak, token, generation, url] {
        if (IconImageView* icon = weak.data())
            icon->runHoverPreviewWorkItem(token, generation, url);
    };
    m_previewFileNameDelayWorkItem = dispatch::WorkItem();
    const double base = settingValues().iconPreviewDelayInSecondsPref.get();
    const double suppression = remainingIconPreviewSuppression(window());
    const double delay = shouldOpenFolderNavigatorImmediately(forceImmediateFolderHoverNavigator)
                             ? 0.0
                             : std::max(base, suppression);
    const bool previewsEnabled = !iconviews::previewsTemporarilyDisabled &&
                                 !settingValues().disableFilePreviewsPref.get() &&
                                 !m_forceDisablePreviewsForIcon;
    if (delay <= 0) {
        log(QStringLiteral("📅 IMMEDIATE preview (delay=0), previewsEnabled=%1, file=%2")
                .arg(boolText(previewsEnabled), name));
        work();
        return;
    }
    if (suppression > 0)
        log(QStringLiteral("⏸️ preview delayed after shelf mutation: baseDelay=%1s suppressionDelay=%2s "
                           "finalDelay=%3s file=%4")
                .arg(numberText(base), numberText(suppression), numberText(delay), name));
    log(QStringLiteral(
            "📅 SCHEDULING workItem: delay=%1s, previewsEnabled=%2, file=%3, isContextMenuActive=%4")
            .arg(numberText(delay), boolText(previewsEnabled), name, boolText(m_isContextMenuActive)));
    m_previewDelayWorkItem = dispatch::runAfter(delay, work);
}

void IconImageView::runHoverPreviewWorkItem(const QUuid& token, quint64 generation, const QUrl& url) {
    const QString name = nameOf(m_associatedFileURL);
    if (m_isContextMenuActive) {
        log(QStringLiteral("⏸️ workItem BLOCKED: isContextMenuActive=true, file=") + name);
        return;
    }
    if (m_hoverToken != token) {
        log(QStringLiteral("⏸️ workItem BLOCKED: token mismatch, file=") + name);
        return;
    }
    const std::optional<QString> reason = previewRejectionReason(generation, url);
    if (reason) {
        static const QStringList kNameStillShown = {
            QStringLiteral("tempDisablePreviews"), QStringLiteral("previewsDisabledForIcon"),
            QStringLiteral("contextMenuActive"), QStringLiteral("activeContextMenu")};
        const bool nameStillShown =
            std::any_of(kNameStillShown.begin(), kNameStillShown.end(),
                        [&](const QString& prefix) { return reason->startsWith(prefix); });
        if (!nameStillShown) {
            log(QStringLiteral("⏸️ workItem BLOCKED: canPresentHoverArtifacts=false, file=") + name);
            return;
        }
    }
    if (FilenameLabel* label = m_associatedFilenameLabel.data())
        label->updatePreviewNeighbourDimming();
    if (iconviews::previewsTemporarilyDisabled || settingValues().disableFilePreviewsPref.get() ||
        m_forceDisablePreviewsForIcon) {
        log(QStringLiteral("✅ workItem EXECUTING: showing file name (previews disabled), file=") + name);
        showFileNamePopover(generation, url);
        return;
    }
    if (!previewRejectionReason(generation, url)) {
        log(QStringLiteral("✅ workItem EXECUTING: showing preview, file=") + name);
        IconOutwardServices::shared().showPreview(*this, this, generation, url);
    } else {
        log(QStringLiteral("✅ workItem EXECUTING: no preview available, showing file name, file=") + name);
        showFileNamePopover(generation, url);
    }
}

// --- hover end and the context menu ---------------------------------------------------------------

void IconImageView::resetHoverState() {
    removeLocalKeyMonitor();
    markMouseOutside(true);
    m_hoverToken = QUuid::createUuid();
    setSuppressesShelfOrnamentsForHoverInteraction(false);
    restoreRecentIndicators();
    restoreOverflowCountIndicators();
    updateHoverActionButtons();
    closeFileNamePopover();
    hidePreview();
    applyHoverScale(false);
    if (QAbstractButton* selection = selectionCheckbox()) {
        if (m_suppressSelectionAndDeleteButtons || !m_isSelected)
            selection->hide();
    }
    if (QAbstractButton* remove = deleteCheckbox())
        remove->hide();
    updateSelectionControlsVisibility();
}

void IconImageView::rightMouseDown() {
    log(QStringLiteral("🖱️ rightMouseDown: setting isContextMenuActive=true, file=") +
        nameOf(m_associatedFileURL));
    m_isContextMenuActive = true;
    prepareForContextMenuPresentation();
    applyHoverScale(true);
}

void IconImageView::rightMouseUp() {
    recoverStaleContextMenuState();
}

void IconImageView::prepareForContextMenuPresentation() {
    const bool hadWorkItems = m_previewFileNameDelayWorkItem.isValid() || m_previewDelayWorkItem.isValid() ||
                              m_previewValidationWorkItem.isValid();
    const bool hadPreview =
        (m_previewPopover && m_previewPopover->isVisible()) || (m_popover && m_popover->isVisible());
    log(QStringLiteral(
            "🔴 prepareForContextMenuPresentation: isContextMenuActive=%1 -> true, hadWorkItems=%2, "
            "hadPreview=%3, file=%4")
            .arg(boolText(m_isContextMenuActive), boolText(hadWorkItems), boolText(hadPreview),
                 nameOf(m_associatedFileURL)));
    m_isContextMenuActive = true;
    m_hoverToken = QUuid::createUuid();
    markMouseOutside(true);
    updateSelectionControlsVisibility();
    hidePreview();
    closeFileNamePopover();
    hideQuickLookPanelIfOwned();
    log(QStringLiteral("🔴 prepareForContextMenuPresentation: completed, previews hidden"));
}

void IconImageView::viewWillMoveToWindow(QWidget* newWindow) {
    if (newWindow || !parentWidget())
        return;
    removeLocalKeyMonitor();
    removeContextMenuLifecycleMonitor();
    m_hoverToken = QUuid::createUuid();
    markMouseOutside(true);
    restoreRecentIndicators();
    updateSelectionControlsVisibility();
    hidePreview();
    closeFileNamePopover();
    hideQuickLookPanelIfOwned();
    // An icon that never lifted has nothing to settle.
    if (!m_layerTransform.isIdentity() || !m_modelLayerTransform.isIdentity())
        applyHoverScale(false);
}

// --- shelf ornaments and badges ----------------------------------------------------------------

void IconImageView::setSuppressesShelfOrnamentsForHoverInteraction(bool on) {
    if (m_suppressesShelfOrnamentsForHoverInteraction == on)
        return;
    m_suppressesShelfOrnamentsForHoverInteraction = on;
    IconShelfContext* shelf = shelfContext();
    if (!shelf)
        return;
    if (on)
        shelf->beginShelfAreaInfoPillSuspensionForIconInteraction();
    else
        shelf->endShelfAreaInfoPillSuspensionForIconInteraction();
}

namespace {

void hideChildrenNamed(QWidget* icon, const QString& identifier, QList<QPointer<QWidget>>& hidden) {
    if (!hidden.isEmpty())
        return;
    for (QWidget* child : icon->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->objectName() == identifier && !child->isHidden()) {
            child->hide();
            hidden.append(child);
        }
    }
}

void showAgain(QWidget* icon, QList<QPointer<QWidget>>& hidden) {
    for (const QPointer<QWidget>& view : hidden) {
        if (view && view->parentWidget() == icon)
            view->show();
    }
    hidden.clear();
}

} // namespace

void IconImageView::hideRecentIndicatorsForHover() {
    hideChildrenNamed(this, QString::fromLatin1(kRecentIndicatorIdentifier),
                      m_temporarilyHiddenRecentIndicatorViews);
}

void IconImageView::restoreRecentIndicators() {
    showAgain(this, m_temporarilyHiddenRecentIndicatorViews);
}

void IconImageView::hideOverflowCountIndicatorsForHover() {
    hideChildrenNamed(this, QString::fromLatin1(kOverflowCountIndicatorIdentifier),
                      m_temporarilyHiddenOverflowCountIndicatorViews);
}

void IconImageView::restoreOverflowCountIndicators() {
    showAgain(this, m_temporarilyHiddenOverflowCountIndicatorViews);
}

// --- outward calls ------------------------------------------------------------------------------

void IconImageView::installLocalKeyMonitor() {
    static quint64 nextMonitor = 0;
    if (m_localKeyMonitorInIcons)
        IconOutwardServices::shared().removeLocalKeyMonitor(*this);
    m_localKeyMonitorInIcons = EventMonitorHandle{++nextMonitor};
    IconOutwardServices::shared().installLocalKeyMonitor(*this);
}

void IconImageView::removeLocalKeyMonitor() {
    if (!m_localKeyMonitorInIcons)
        return;
    m_localKeyMonitorInIcons.reset();
    IconOutwardServices::shared().removeLocalKeyMonitor(*this);
}

void IconImageView::showFileNamePopover(quint64 generation, const QUrl& url) {
    IconOutwardServices::shared().showFileNamePopover(*this, generation, url);
}

void IconImageView::beginPlaceholderDownloadOnHover(const QUrl& url) {
    IconOutwardServices::shared().beginPlaceholderDownloadOnHover(*this, url);
}

void IconImageView::triggerPlaceholderDownload(const QUrl& url, const QString& reason, bool force,
                                               bool showMessage) {
    IconOutwardServices::shared().triggerPlaceholderDownload(*this, url, reason, force, showMessage);
}

void IconImageView::suppressIconPreviewsAfterClick(QWidget* window) {
    kestrup::suppressIconPreviewsAfterClick(window);
}

} // namespace kestrup
