#include "tests/support/fake_window_scanner.h"

namespace kestrup::test {

FakeWindowScanner::FakeWindowScanner() {
    WindowScanner::setSharedForTesting(this);
}

FakeWindowScanner::~FakeWindowScanner() {
    WindowScanner::setSharedForTesting(nullptr);
}

ScannedWindow FakeWindowScanner::window(quint32 window, std::optional<qint64> processId, const QRect& frame,
                                        const QString& className) {
    ScannedWindow result;
    result.m_window = window;
    result.m_processId = processId;
    result.m_instanceName = className.toLower();
    result.m_className = className;
    result.m_frame = frame;
    result.m_viewable = true;
    result.m_desktop = 0;
    return result;
}

void FakeWindowScanner::setWindows(const QList<ScannedWindow>& windows) {
    if (!m_scan)
        m_scan = WindowScan{};
    m_scan->m_windows = windows;
}

std::optional<WindowScan> FakeWindowScanner::scan() {
    ++m_scanCount;
    return m_scan;
}

} // namespace kestrup::test
