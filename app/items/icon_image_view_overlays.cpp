// The icon's five overlay buttons: how they are made and styled, when each
// shows, what each does (selection, delete, copy, reveal, ungroup), the
// icon's selection state, and the small questions it forwards to its shelf.

#include "app/foundation/localized.h"
#include "app/items/icon_image_view.h"
#include "app/items/icon_outward_services.h"
#include "app/items/icon_shelf_context.h"
#include "app/items/overlay_views.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "platform/workspace/workspace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

constexpr double kSelectionSideFraction = 0.35;
constexpr double kButtonSideFraction = 0.33;
constexpr double kCornerOverhang = 1.0;
constexpr double kMinimumActionButtonSide = 30.0;
constexpr double kOverlayHitSlack = 4.0;
constexpr double kVisibleAlpha = 0.01;
constexpr double kShelfMessageSeconds = 1.25;
constexpr const char* kUngroupedStackMessageKey = "hasShownUngroupedStackMessage";

const QColor kDarkGrey(85, 85, 85);
const QColor kLightGrey(170, 170, 170);
const QColor kCopyBackground = QColor::fromRgbF(0.9f, 0.72f, 0.12f, 0.96f);
const QColor kSystemGreen = QColor::fromRgbF(52 / 255.0f, 199 / 255.0f, 89 / 255.0f, 0.96f);

enum class Corner { topLeading, topTrailing, bottomLeading, bottomTrailing };

void styleButton(QAbstractButton* button, const QColor& background, const QString& title,
                 const QColor& titleColor, double pointSize, bool bold, const QColor& border) {
    button->setProperty("backgroundColor", background);
    button->setProperty("borderColor", border);
    button->setProperty("textColor", titleColor);
    button->setText(title);
    QFont font = button->font();
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    button->setFont(font);
}

double controlAlpha(const QWidget* control) {
    const QVariant alpha = control->property("alpha");
    return alpha.isValid() ? alpha.toDouble() : 1.0;
}

// Whether the icon's look is a dark one.
bool isDarkAppearance(const QWidget* view) {
    return view->palette().color(QPalette::Window).lightnessF() < 0.5;
}

// Whether `path` is `folder` or lies below it, comparing whole path components.
bool isPathInside(const QString& path, const QString& folder) {
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString cleanPath = QDir::cleanPath(path);
    const QString cleanFolder = QDir::cleanPath(folder);
    if (cleanPath == cleanFolder)
        return true;
    const QString prefix =
        cleanFolder.endsWith(QLatin1Char('/')) ? cleanFolder : cleanFolder + QLatin1Char('/');
    return cleanPath.startsWith(prefix);
}

void bringToFront(QAbstractButton* button, QWidget* icon) {
    if (button && button->parentWidget() == icon)
        button->raise();
}

} // namespace

// --- set-up -------------------------------------------------------------------------------------

void IconImageView::setUpOverlayButtons() {
    const double m = std::min(width(), height());
    if (m <= 0 || overlayButtonsAreSetUp())
        return;
    m_overlayButtonSide = m;
    const double selectionSide = kSelectionSideFraction * m;
    const double side = kButtonSideFraction * m;

    // Only the icon's own buttons are styled here; a shelf's replacement
    // keeps its own look and place.
    auto own = [](QAbstractButton* control) -> QAbstractButton* {
        return qobject_cast<OverlayActionButton*>(control);
    };
    if (QAbstractButton* selection = own(selectionCheckbox())) {
        connect(selection, &QAbstractButton::clicked, this, &IconImageView::toggleSelection,
                Qt::UniqueConnection);
        styleButton(selection, kDarkGrey, QStringLiteral("✓"), Qt::white, 0.7 * selectionSide, false,
                    kLightGrey);
        selection->resize(qRound(selectionSide), qRound(selectionSide));
        applySelectionCheckboxTitle(Qt::white);
    }
    if (QAbstractButton* remove = own(deleteCheckbox())) {
        // Removing or ungrouping replaces the shelf's icons, so those actions
        // run once the button's click handling is over.
        connect(remove, &QAbstractButton::clicked, this, &IconImageView::toggleDeleteCheckbox,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
        QColor border = kLightGrey;
        border.setAlphaF(0.5f);
        styleButton(remove, Qt::red, deleteCheckboxSymbol(), Qt::white, 0.7 * side, false, border);
        remove->resize(qRound(side), qRound(side));
        applyDeleteCheckboxTitle(deleteCheckboxSymbol());
        remove->setToolTip(deleteCheckboxToolTip());
    }
    QColor actionBorder = kLightGrey;
    actionBorder.setAlphaF(0.5f);
    if (QAbstractButton* copy = own(copyActionButton())) {
        connect(copy, &QAbstractButton::clicked, this, &IconImageView::copyItemFromOverlay,
                Qt::UniqueConnection);
        styleButton(copy, kCopyBackground, QStringLiteral("⛘"), Qt::white, std::max(8.0, 0.58 * side), true,
                    actionBorder);
        copy->setToolTip(localized(QStringLiteral("Copy")));
        copy->resize(qRound(side), qRound(side));
    }
    if (QAbstractButton* finder = own(finderActionButton())) {
        connect(finder, &QAbstractButton::clicked, this, &IconImageView::revealInFinderFromOverlay,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
        styleButton(finder, kSystemGreen, QStringLiteral("↗"), Qt::white, std::max(8.0, 0.58 * side), true,
                    actionBorder);
        finder->setToolTip(localized(QStringLiteral("Show in Finder")));
        finder->resize(qRound(side), qRound(side));
    }
    if (QAbstractButton* ungroup = own(stackUngroupButton())) {
        connect(ungroup, &QAbstractButton::clicked, this, &IconImageView::ungroupStackFromIconOverlay,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
        styleButton(ungroup, kSystemGreen, QStringLiteral("≠"), Qt::white, std::max(8.0, 0.6 * side), true,
                    actionBorder);
        ungroup->setToolTip(localized(QStringLiteral("Ungroup stack")));
        ungroup->resize(qRound(side), qRound(side));
    }
    positionOverlayButtons();
}

void IconImageView::positionOverlayButtons() {
    if (!overlayButtonsAreSetUp())
        return;
    auto place = [this](QAbstractButton* button, Corner corner) {
        // Only the icon's own buttons follow its corners; a shelf's
        // replacement sits where the shelf put it.
        if (!qobject_cast<OverlayActionButton*>(button) || button->parentWidget() != this)
            return;
        const QSize size = button->size();
        const bool leading = corner == Corner::topLeading || corner == Corner::bottomLeading;
        const bool top = corner == Corner::topLeading || corner == Corner::topTrailing;
        const int x = leading ? -static_cast<int>(kCornerOverhang)
                              : width() + static_cast<int>(kCornerOverhang) - size.width();
        const int y = top ? -static_cast<int>(kCornerOverhang)
                          : height() + static_cast<int>(kCornerOverhang) - size.height();
        button->move(x, y);
    };
    place(selectionCheckbox(), Corner::topTrailing);
    place(deleteCheckbox(), Corner::topLeading);
    place(copyActionButton(), Corner::bottomLeading);
    place(finderActionButton(), Corner::bottomTrailing);
    place(stackUngroupButton(), Corner::bottomTrailing);
}

void IconImageView::changeEvent(QEvent* event) {
    ShelfView::changeEvent(event);
    if (event->type() != QEvent::PaletteChange && event->type() != QEvent::StyleChange)
        return;
    if (QAbstractButton* selection = selectionCheckbox()) {
        selection->setProperty("borderColor", kLightGrey);
        applySelectionCheckboxTitle(Qt::white);
    }
    if (QAbstractButton* remove = deleteCheckbox()) {
        applyDeleteCheckboxTitle(deleteCheckboxSymbol());
        remove->setToolTip(deleteCheckboxToolTip());
    }
    if (m_runningAppIndicatorView)
        applyRunningAppIndicatorColor(m_runningAppIndicatorView);
}

// --- visibility ---------------------------------------------------------------------------------

void IconImageView::updateHoverActionButtons() {
    const bool hovering =
        iconviews::isMouseInsideIcon || m_isHoveringIconView ||
        (m_previewKeepsHoverAliveWhilePointerInside && m_previewPopover && m_previewPopover->isVisible());
    QAbstractButton* copy = copyActionButton();
    QAbstractButton* finder = finderActionButton();
    QAbstractButton* ungroup = stackUngroupButton();
    auto setShown = [](QAbstractButton* button, bool shown) {
        if (button)
            button->setVisible(shown);
    };
    if (m_suppressHoverActionButtons || !hovering || m_associatedFileURL.isEmpty() ||
        m_suppressSelectionAndDeleteButtons) {
        setShown(copy, false);
        setShown(finder, false);
        setShown(ungroup, false);
        return;
    }
    bool setting = true;
    if (const IconShelfContext* shelf = shelfContext())
        setting = shelf->shelfKind() == IconShelfContext::ShelfKind::files
                      ? settingValues().showCopyAndFinderButtonsFilesShelfPref.get()
                      : settingValues().showCopyAndFinderButtonsScreenshotsShelfPref.get();
    const bool stack = isStackFile(m_associatedFileURL);
    if (setting && std::min(width(), height()) >= kMinimumActionButtonSide) {
        setShown(copy, true);
        setShown(finder, !stack);
        setShown(ungroup, stack);
    } else {
        setShown(copy, false);
        setShown(finder, false);
        setShown(ungroup, stack);
    }
    if (stack)
        bringToFront(ungroup, this);
}

void IconImageView::updateStackUngroupButtonVisibility() {
    QAbstractButton* ungroup = stackUngroupButton();
    if (!ungroup)
        return;
    const bool hovering =
        iconviews::isMouseInsideIcon || m_isHoveringIconView ||
        (m_previewKeepsHoverAliveWhilePointerInside && m_previewPopover && m_previewPopover->isVisible());
    if (!m_suppressHoverActionButtons && hovering && !m_associatedFileURL.isEmpty() &&
        isStackFile(m_associatedFileURL)) {
        if (QAbstractButton* finder = finderActionButton())
            finder->hide();
        ungroup->show();
        bringToFront(ungroup, this);
    } else {
        ungroup->hide();
    }
}

void IconImageView::updateSelectionControlsVisibility() {
    if (QAbstractButton* remove = deleteCheckbox())
        remove->hide();
    if (QAbstractButton* selection = selectionCheckbox()) {
        if (m_suppressSelectionAndDeleteButtons || !m_isSelected)
            selection->hide();
    }
    for (QAbstractButton* button : {stackUngroupButton(), copyActionButton(), finderActionButton()}) {
        if (button)
            button->hide();
    }
}

QAbstractButton* IconImageView::overlayControl(const QPointF& point) const {
    for (QAbstractButton* control : {stackUngroupButton(), finderActionButton(), copyActionButton(),
                                     deleteCheckbox(), selectionCheckbox()}) {
        if (!control || control->isHidden() || controlAlpha(control) <= kVisibleAlpha)
            continue;
        const QRectF frame =
            frameInView(control, this)
                .adjusted(-kOverlayHitSlack, -kOverlayHitSlack, kOverlayHitSlack, kOverlayHitSlack);
        if (frame.contains(point))
            return control;
    }
    return nullptr;
}

// --- selection ----------------------------------------------------------------------------------

void IconImageView::applySelectionCheckboxTitle(const QColor& color) {
    QAbstractButton* checkbox = selectionCheckbox();
    if (!checkbox)
        return;
    const double m = std::min(width(), height());
    checkbox->setText(QStringLiteral("✓"));
    checkbox->setProperty("textColor", color);
    QFont font = checkbox->font();
    font.setPointSizeF(std::max(6.0, kSelectionSideFraction * 0.6 * m));
    checkbox->setFont(font);
    checkbox->update();
}

void IconImageView::toggleSelection() {
    setUpOverlayButtons();
    m_isSelected = !m_isSelected;
    updateSelectionCheckbox();
    applySelectionCheckboxTitle(Qt::white);
    update();
    if (IconShelfContext* shelf = shelfContext())
        shelf->toggleIconSelection(this);
}

void IconImageView::setSelected(bool selected) {
    setUpOverlayButtons();
    m_isSelected = selected;
    updateSelectionCheckbox();
    applySelectionCheckboxTitle(Qt::white);
    if (QAbstractButton* checkbox = selectionCheckbox())
        checkbox->setVisible(m_isSelected);
    update();
    if (IconShelfContext* shelf = shelfContext())
        shelf->toggleIconSelection(this);
}

// --- the delete checkbox ------------------------------------------------------------------------

QString IconImageView::deleteCheckboxSymbol() const {
    static const QString kTrash = QStringLiteral("✕");
    static const QString kRemove = QStringLiteral("—");
    const IconShelfContext* shelf = shelfContext();
    if (m_associatedFileURL.isEmpty() || !shelf)
        return kTrash;
    if (shelf->shelfKind() == IconShelfContext::ShelfKind::files) {
        const bool stored =
            isPathInside(m_associatedFileURL.toLocalFile(), shelf->filesShelfStorageFolderPath());
        return stored && settingValues().deleteCopiesAfterRemovalPref.get() ? kTrash : kRemove;
    }
    return shelf->isClipboardHistoryReference(m_associatedFileURL) ? kRemove : kTrash;
}

QString IconImageView::deleteCheckboxToolTip() const {
    const IconShelfContext* shelf = shelfContext();
    const bool trash = deleteCheckboxSymbol() == QStringLiteral("✕");
    if (trash)
        return localized(QStringLiteral("Move to Bin"));
    if (shelf && shelf->shelfKind() == IconShelfContext::ShelfKind::files)
        return localized(QStringLiteral("Remove from Shelf"));
    return localized(QStringLiteral("Remove from Clipboard History"));
}

void IconImageView::applyDeleteCheckboxTitle(const QString& symbol) {
    // A shelf's own delete control keeps its look.
    auto* checkbox = qobject_cast<OverlayActionButton*>(deleteCheckbox());
    if (!checkbox)
        return;
    QColor border = kLightGrey;
    border.setAlphaF(0.5f);
    checkbox->setProperty("borderColor", border);
    checkbox->setProperty("textColor", isDarkAppearance(this) ? QColor(Qt::white) : QColor(Qt::black));
    checkbox->setText(symbol);
    QFont font = checkbox->font();
    font.setPointSizeF(std::max(6.0, kButtonSideFraction * 0.55 * std::min(width(), height())));
    checkbox->setFont(font);
    checkbox->update();
}

bool IconImageView::toggleDeleteCheckbox() {
    if (QAbstractButton* checkbox = deleteCheckbox()) {
        checkbox->hide();
        checkbox->update();
    }
    update();
    if (m_associatedFileURL.isEmpty()) {
        hidePreview();
        return false;
    }
    // The item action may take this icon off the shelf; what follows only
    // touches the icon while it is still there.
    QPointer<IconImageView> self(this);
    if (IconShelfContext* shelf = shelfContext()) {
        if (shelf->shelfKind() == IconShelfContext::ShelfKind::files) {
            bool deleteCopy = false;
            if (settingValues().deleteCopiesAfterRemovalPref.get()) {
                const std::optional<int> area = m_associatedFilesShelfAreaIndex
                                                    ? m_associatedFilesShelfAreaIndex
                                                    : shelf->primaryAreaIndexForFile(m_associatedFileURL);
                deleteCopy = shelf->shouldDeleteStoredCopy(m_associatedFileURL, area);
            }
            if (deleteCopy)
                deleteFile();
            else
                removeFile();
        } else {
            deleteFile();
        }
    }
    if (self)
        hidePreview();
    return true;
}

void IconImageView::deleteFile() {
    IconOutwardServices::shared().deleteFile(*this);
}

void IconImageView::removeFile() {
    IconOutwardServices::shared().removeFile(*this);
}

// --- copy, reveal and ungroup ---------------------------------------------------------------------

QList<QUrl> IconImageView::overlayActionURLs() const {
    if (m_associatedFileURL.isEmpty())
        return {};
    if (!isStackFile(m_associatedFileURL))
        return {m_associatedFileURL};
    QList<QUrl> members;
    for (const QUrl& member : stackMemberURLs(m_associatedFileURL)) {
        if (QFileInfo::exists(member.toLocalFile()))
            members.append(member);
    }
    return members;
}

void IconImageView::copyItemFromOverlay() {
    const QList<QUrl> urls = overlayActionURLs();
    if (urls.isEmpty())
        return;
    auto* clipboardData = new QMimeData;
    clipboardData->setUrls(urls);
    // File managers of the desktop paste files from this form.
    QByteArray copied = "copy";
    for (const QUrl& url : urls)
        copied += '\n' + url.toEncoded();
    clipboardData->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
    QGuiApplication::clipboard()->setMimeData(clipboardData);
    hidePreview();
    closeFileNamePopover();
    const QString message = urls.size() == 1
                                ? localized(QStringLiteral("Copied"))
                                : localized(QStringLiteral("Copied %d files to Clipboard"), urls.size());
    showShelfMessage(message, kShelfMessageSeconds, false);
}

void IconImageView::revealInFinderFromOverlay() {
    if (!m_associatedFileURL.isEmpty() && isStackFile(m_associatedFileURL)) {
        ungroupStackFromIconOverlay();
        return;
    }
    const QList<QUrl> urls = overlayActionURLs();
    if (urls.isEmpty())
        return;
    Workspace::shared().activateFileViewerSelectingURLs(urls);
    hidePreview();
    closeFileNamePopover();
}

void IconImageView::ungroupStackFromIconOverlay() {
    if (m_associatedFileURL.isEmpty() || !isStackFile(m_associatedFileURL))
        return;
    IconShelfContext* shelf = shelfContext();
    QPointer<IconImageView> self(this);
    if (!shelf || !shelf->ungroupStack(m_associatedFileURL))
        return;
    Defaults& defaults = Defaults::standard();
    const QString key = QString::fromLatin1(kUngroupedStackMessageKey);
    if (!defaults.boolForKey(key)) {
        shelf->showTemporaryMessage(localized(QStringLiteral("Ungrouped stack")), kShelfMessageSeconds,
                                    false);
        defaults.set(key, true);
    }
    // Ungrouping relayouts the shelf, which may already have replaced this icon.
    if (!self)
        return;
    hidePreview();
    closeFileNamePopover();
    if (QAbstractButton* ungroup = stackUngroupButton())
        ungroup->hide();
}

// --- shelf forwarders ---------------------------------------------------------------------------

QList<QUrl> IconImageView::stackMemberURLs(const QUrl& fileURL) const {
    const IconShelfContext* shelf = shelfContext();
    return shelf ? shelf->stackMemberURLs(fileURL) : QList<QUrl>();
}

QList<IconImageView*> IconImageView::shelfSelectedIcons() const {
    const IconShelfContext* shelf = shelfContext();
    return shelf ? shelf->selectedIcons() : QList<IconImageView*>();
}

void IconImageView::showShelfMessage(const QString& text, double seconds, bool persistent) {
    if (IconShelfContext* shelf = shelfContext())
        shelf->showTemporaryMessage(text, seconds, persistent);
}

} // namespace kestrup
