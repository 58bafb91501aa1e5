#pragma once

// A window scanner for tests: the scan is a plain value a test sets, counted
// each time it is read. Installed while it lives.

#include "platform/windowscan/window_scan.h"

namespace kestrup::test {

class FakeWindowScanner : public WindowScanner {
public:
    FakeWindowScanner();
    ~FakeWindowScanner() override;
    FakeWindowScanner(const FakeWindowScanner&) = delete;
    FakeWindowScanner& operator=(const FakeWindowScanner&) = delete;

    // A managed, viewable window on desktop 0 of process `processId`.
    static ScannedWindow window(quint32 window, std::optional<qint64> processId, const QRect& frame,
                                const QString& className = QStringLiteral("KestrupTestWindow"));

    // None makes the scanner "not available".
    void setScan(const std::optional<WindowScan>& scan) { m_scan = scan; }
    void setWindows(const QList<ScannedWindow>& windows);
    int scanCount() const { return m_scanCount; }

    bool isAvailable() override { return m_scan.has_value(); }
    std::optional<WindowScan> scan() override;

private:
    std::optional<WindowScan> m_scan = WindowScan{{}, 0, std::nullopt};
    int m_scanCount = 0;
};

} // namespace kestrup::test
