// The shelf's own key commands and the commands that act on the whole
// selection: copying the selected files to the clipboard, moving them to the
// Bin, pressing their delete overlays, and selecting or deselecting every
// icon of the visible theme view.

#include "app/files-shelf/files_window_controller.h"
#include "app/items/icon_image_view.h"
#include "platform/prompter/prompter.h"

#include <QClipboard>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

namespace kestrup {

using namespace Qt::StringLiterals;

namespace {

// Hands the shelf window's key presses to the controller first; a key it
// uses goes no further.
class KeyEquivalentFilter final : public QObject {
public:
    KeyEquivalentFilter(QWidget* window, FilesWindowController& controller)
        : QObject(window), m_controller(&controller) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent() || event->type() != QEvent::KeyPress || !m_controller)
            return false;
        return m_controller->performKeyEquivalent(*static_cast<QKeyEvent*>(event));
    }

private:
    QPointer<FilesWindowController> m_controller;
};

} // namespace

void FilesWindowController::installKeyEquivalentHandling() {
    if (m_window)
        new KeyEquivalentFilter(m_window.data(), *this);
}

bool FilesWindowController::performKeyEquivalent(const QKeyEvent& event) {
    if (services().isSearchPopoverActive(*this, event))
        return false;
    if (!event.modifiers().testFlag(Qt::ControlModifier))
        return false;
    if (event.key() == Qt::Key_Backspace) {
        performSelectedDeleteOverlayAction();
        return true;
    }
    if (event.key() == Qt::Key_C && !event.modifiers().testFlag(Qt::ShiftModifier)) {
        copyFilesToClipboard();
        return true;
    }
    return false;
}

void FilesWindowController::copyFilesToClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    QList<QUrl> urls = selectedFileURLs();
    // Missing files are left out.
    urls.removeIf([](const QUrl& url) { return !QFileInfo::exists(url.toLocalFile()); });
    if (urls.isEmpty())
        return;
    // One entry per file, in order; file managers paste the files from the
    // second form.
    auto* data = new QMimeData;
    data->setUrls(urls);
    QByteArray copied = "copy";
    for (const QUrl& url : urls)
        copied += '\n' + url.toEncoded();
    data->setData(u"x-special/gnome-copied-files"_s, copied);
    clipboard->setMimeData(data);
    showTemporaryMessage(u"Copied "_s + QString::number(urls.size()) + u" files to Clipboard"_s, 1.25);
}

void FilesWindowController::deleteSelectedFiles() {
    const QList<QPointer<IconImageView>> snapshot = m_selectedIcons;
    for (const QPointer<IconImageView>& icon : snapshot) {
        if (icon)
            services().deleteIconFile(*this, icon);
    }
}

void FilesWindowController::performSelectedDeleteOverlayAction() {
    QList<QPointer<IconImageView>> targets;
    for (IconImageView* icon : selectedIcons())
        targets.append(icon);
    if (targets.isEmpty()) {
        if (IconImageView* icon = iconViewUnderPointer())
            targets.append(icon);
    }
    if (targets.isEmpty()) {
        Prompter::shared().beep();
        return;
    }
    for (const QPointer<IconImageView>& icon : std::as_const(targets)) {
        if (icon)
            services().pressIconDeleteOverlay(*this, icon);
    }
}

void FilesWindowController::selectAllFiles() {
    QWidget* theme = activeThemeView();
    if (!theme)
        return;
    for (QWidget* child : theme->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* icon = dynamic_cast<IconImageView*>(child))
            setIconViewSelected(icon, true);
    }
}

void FilesWindowController::deSelectAllFiles() {
    QWidget* theme = activeThemeView();
    if (!theme)
        return;
    for (QWidget* child : theme->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* icon = dynamic_cast<IconImageView*>(child))
            setIconViewSelected(icon, false);
    }
}

IconImageView* FilesWindowController::iconViewUnderPointer() const {
    QWidget* content = contentView();
    if (!window() || !content)
        return nullptr;
    const QPoint global =
        m_selectionPointerLocationProvider ? m_selectionPointerLocationProvider() : QCursor::pos();
    const QPoint point = content->mapFromGlobal(global);
    if (!content->rect().contains(point))
        return nullptr;
    for (QWidget* view = content->childAt(point); view; view = view->parentWidget()) {
        if (auto* icon = dynamic_cast<IconImageView*>(view); icon && !icon->m_associatedFileURL.isEmpty())
            return icon;
        if (view == content)
            break;
    }
    return nullptr;
}

} // namespace kestrup
