#include "app/foundation/helpers/note_files.h"

#include "app/foundation/helpers/open_with_applications.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/preferences/shelf_support.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/files/files.h"

#include <QFileInfo>

namespace kestrup {

namespace {

QString localPath(const QUrl& url) {
    return url.isLocalFile() ? url.toLocalFile() : url.path();
}

} // namespace

std::optional<QUrl> customNotesAppURL() {
    const QString path = Defaults::standard()
                             .stringForKey(QString(settingkeys::kestrupNotesAppPathPref))
                             .value_or(settingValues().kestrupNotesAppPathPref.get())
                             .trimmed();
    if (path.isEmpty())
        return std::nullopt;
    const QUrl url = QUrl::fromLocalFile(path);
    if (!QFileInfo::exists(url.toLocalFile()))
        return std::nullopt;
    return url;
}

bool isNoteFile(const QUrl& fileURL) {
    const QString extension = Defaults::standard()
                                  .stringForKey(QString(settingkeys::kestrupNotesExtensionPref))
                                  .value_or(settingValues().kestrupNotesExtensionPref.get());
    const QString path = files::cleanPath(localPath(fileURL));
    if (path.isEmpty() || pathExtension(path) != extension)
        return false;
    const SettingValues& values = settingValues();
    const QUrl notes =
        notesDirectoryURL(Defaults::standard(), values.filesFolderURL.get(), values.notesFolderURL.get());
    return files::samePath(QFileInfo(path).path(), localPath(notes));
}

void openNoteFile(const QUrl& fileURL) {
    if (!QFileInfo::exists(localPath(fileURL)))
        return;
    const std::optional<QUrl> application = customNotesAppURL();
    if (!application) {
        dispatch::concurrent([fileURL]() { openWithDefaultApplication(fileURL); });
        return;
    }
    dispatch::concurrent([fileURL, app = *application]() { openFileWithApplication(fileURL, app); });
}

} // namespace kestrup
