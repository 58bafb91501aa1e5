#pragma once

// Pictures of views that tests save for a person to look at: what a view
// draws is only done when it looks right.

#include <QImage>
#include <QString>

namespace kestrup::test {

// The folder of the saved pictures: $KESTRUP_TEST_ARTIFACTS_DIR when set, else
// "test-artifacts" in the build tree. Created when missing.
QString artefactsDirectory();
// Writes `image` as "<name>.png" into that folder; returns the file's path,
// empty when it could not be written.
QString saveArtefact(const QImage& image, const QString& name);

} // namespace kestrup::test
