#pragma once

// Pictures that tests save for a person to look at: a view's window grab in
// each of its main states. They go to $KESTRUP_TEST_ARTIFACTS_DIR when that
// is set, else to test-artifacts/ in the build tree.

#include <QDir>
#include <QImage>
#include <QString>
#include <QtGlobal>

namespace kestrup::test {

inline QString artefactsDirectory() {
    const QString configured = qEnvironmentVariable("KESTRUP_TEST_ARTIFACTS_DIR");
    if (!configured.isEmpty())
        return configured;
    // The temporary root of the tests lies directly in the build tree.
    return QDir(QStringLiteral(KESTRUP_TEST_TMP_ROOT "/.."))
        .absoluteFilePath(QStringLiteral("test-artifacts"));
}

// Saves `image` as `<name>.png`; false when it could not be written.
inline bool saveArtefact(const QImage& image, const QString& name) {
    const QString directory = artefactsDirectory();
    if (!QDir().mkpath(directory))
        return false;
    return image.save(QDir(directory).filePath(name + QStringLiteral(".png")), "PNG");
}

} // namespace kestrup::test
