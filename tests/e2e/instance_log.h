#pragma once

// What a running instance logged. In debug mode every line reaches the debug
// log file, while the system log keeps only a budget of lines a second, so
// tests that look for a line read both.

#include <QFile>
#include <QString>

#include <algorithm>

namespace kestrup::test {

inline QString debugLogText(const QString& home) {
    QFile file(home + QStringLiteral("/Downloads/.Kestrup/Logs/kestrup_debugging_for_developer.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// How often `text` was logged: lines written to both places count once.
inline int loggedCount(const QString& systemLog, const QString& home, const QString& text) {
    return int(std::max(systemLog.count(text), debugLogText(home).count(text)));
}

} // namespace kestrup::test
