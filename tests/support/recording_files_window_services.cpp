#include "tests/support/recording_files_window_services.h"

#include "app/items/icon_image_view.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"

#include <QFileInfo>

#include <QWidget>

namespace kestrup::test {

QStringList RecordingFilesWindowServices::takeCalls() {
    return std::exchange(m_calls, {});
}

void RecordingFilesWindowServices::changeScreens() {
    const auto observers = m_screenObservers;
    for (const std::function<void()>& observer : observers)
        observer();
}

quint64 RecordingFilesWindowServices::observeScreenParameters(std::function<void()> handler) {
    record("observeScreenParameters");
    const quint64 token = ++m_lastScreenToken;
    m_screenObservers.insert(token, std::move(handler));
    return token;
}

void RecordingFilesWindowServices::removeScreenParametersObserver(quint64 token) {
    m_screenObservers.remove(token);
}

QWidget* RecordingFilesWindowServices::makeShelfWindow() {
    record("makeShelfWindow");
    QWidget* window = FilesWindowServices::makeShelfWindow();
    if (auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(window))
        shelfWindow->setFrame(QRectF(QPointF(3, 5), QSizeF(m_windowSize)));
    else
        window->resize(m_windowSize);
    return window;
}

void RecordingFilesWindowServices::layoutFilesShelfMediaControls(FilesWindowController&, QWidget*, bool,
                                                                 const QRectF& rect) {
    record("layoutFilesShelfMediaControls(" + QString::number(rect.width()) + "x" +
           QString::number(rect.height()) + ")");
    if (m_duringRelayoutStep)
        m_duringRelayoutStep();
}

void RecordingFilesWindowServices::applyOverflowCountIndicator(FilesWindowController&, IconImageView* icon,
                                                               int hiddenCount, bool newItemsOnLeft) {
    record("applyOverflowCountIndicator(" + QFileInfo(icon->m_associatedFileURL.path()).fileName() + "," +
           QString::number(hiddenCount) + "," + (newItemsOnLeft ? "true" : "false") + ")");
}

void RecordingFilesWindowServices::showHiddenItemsIndicator(FilesWindowController&, QWidget*, const QRectF&,
                                                            int count) {
    record("showHiddenItemsIndicator(" + QString::number(count) + ")");
}

} // namespace kestrup::test
