#pragma once

// A router whose shelf actions are written down as text, one entry per call,
// with the system-log lines captured and debug mode on.

#include "app/lifecycle/url_scheme_router.h"
#include "app/preferences/setting_values.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/syslog_capture.h"

#include <QStringList>

#include <optional>

namespace kestrup::test {

class RecordingRouteActions : public UrlRouteActions {
public:
    void addFileToFilesShelves(const QUrl& fileUrl) override { calls.append("add " + fileUrl.toLocalFile()); }
    void clearAllFilesShelves() override { calls.append(QStringLiteral("clear files")); }
    void openDefaultDropShelf() override { calls.append(QStringLiteral("new drop shelf")); }
    void clearAllDropShelves() override { calls.append(QStringLiteral("clear drop shelves")); }
    void openDropShelfWithFiles(const QList<QUrl>& files) override {
        QStringList paths;
        for (const QUrl& file : files)
            paths.append(file.toLocalFile());
        calls.append("drop shelf " + paths.join(QLatin1Char(',')));
    }
    void uploadDidComplete(const QString& file, const QString& link) override {
        calls.append("uploaded " + file + " " + link);
    }
    void setClipboardText(const QString& text) override { calls.append("clipboard " + text); }
    void showTemporaryMessage(const QString& text, double seconds) override {
        calls.append(QStringLiteral("message %1 %2").arg(text).arg(seconds));
    }

    QStringList calls;
};

class UrlRouteTest : public KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        settingValues().debugModeKey.set(true);
        m_syslog.emplace();
    }
    void TearDown() override {
        m_syslog.reset();
        settingValues().debugModeKey.set(false);
        KestrupTest::TearDown();
    }

    // The captured messages without subsystem and category.
    QStringList messages() const {
        QStringList result;
        for (const QString& line : m_syslog->lines())
            result.append(line.section(QStringLiteral("] "), 1));
        return result;
    }
    bool logged(const QString& text) const { return !messages().filter(text).isEmpty(); }

    RecordingRouteActions m_actions;
    UrlSchemeRouter m_router{m_actions};
    std::optional<SyslogCapture> m_syslog;
};

} // namespace kestrup::test
