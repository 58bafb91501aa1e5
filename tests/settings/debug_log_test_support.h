#pragma once

// The fixture of the advanced-logging tests: the settings store's fixture
// with the system log captured, the debug log file at hand and a clean log
// state afterwards (the log writer is drained before the test's HOME goes).

#include "app/foundation/debug_log_file.h"
#include "app/foundation/log.h"
#include "platform/syslog/system_log.h"
#include "tests/settings/settings_test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace kestrup::test {

class DebugLogTest : public SettingsStoreTest {
protected:
    void SetUp() override {
        SettingsStoreTest::SetUp();
        debugModeEnabled.store(false);
        consoleLogLimiter().reset();
        // Lines come from the export's worker too.
        syslog::setCaptureSink([this](const QString& line) {
            std::lock_guard guard(m_linesLock);
            m_lines.append(line);
        });
    }
    void TearDown() override {
        syslog::setCaptureSink(nullptr);
        debugModeEnabled.store(false);
        flushDebugLogWriter();
        SettingsStoreTest::TearDown();
    }

    // The captured system-log lines that contain `text`.
    QStringList linesContaining(const QString& text) {
        std::lock_guard guard(m_linesLock);
        QStringList found;
        for (const QString& line : std::as_const(m_lines)) {
            if (line.contains(text))
                found.append(line);
        }
        return found;
    }

    // Writes the debug log file; its modification time is set when given.
    static QString writeDebugLog(const QByteArray& contents, const QDateTime& modified = {}) {
        const QString path = debugLogFileURL();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.flush(); // before the time is set, or the write would set it again
        if (modified.isValid()) {
            EXPECT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        }
        file.close();
        return path;
    }

    // The debug log file's lines once everything logged so far is written.
    static QStringList debugLogLines() {
        flushDebugLogWriter();
        QFile file(debugLogFileURL());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    std::mutex m_linesLock;
    QStringList m_lines;
};

} // namespace kestrup::test
