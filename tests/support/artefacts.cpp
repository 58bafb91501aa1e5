#include "tests/support/artefacts.h"

#include <QDir>
#include <QFileInfo>

namespace kestrup::test {

QString artefactsDirectory() {
    QString path = qEnvironmentVariable("KESTRUP_TEST_ARTIFACTS_DIR");
    if (path.isEmpty()) // the build tree holds the temporary root
        path =
            QFileInfo(QStringLiteral(KESTRUP_TEST_TMP_ROOT)).dir().filePath(QStringLiteral("test-artifacts"));
    QDir().mkpath(path);
    return path;
}

QString saveArtefact(const QImage& image, const QString& name) {
    const QString path = QDir(artefactsDirectory()).filePath(name + QStringLiteral(".png"));
    return image.save(path, "PNG") ? path : QString();
}

} // namespace kestrup::test
