#pragma once

// The Qt application a benchmark of the shelves' views needs, made once:
// offscreen, over a temporary HOME with its own configuration and data
// folders, so no benchmark touches the user's settings.

#include <QApplication>
#include <QTemporaryDir>
#include <QtGlobal>

namespace kestrup::bench {

inline void ensureApplication(const char* name) {
    static QTemporaryDir home;
    if (QApplication::instance())
        return;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    new QApplication(argc, argv);
}

} // namespace kestrup::bench
