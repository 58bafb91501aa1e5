#include "tests/support/recording_files_window_services.h"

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
    window->resize(m_windowSize);
    return window;
}

} // namespace kestrup::test
