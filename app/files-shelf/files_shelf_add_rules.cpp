#include "app/files-shelf/files_shelf_add_rules.h"

#include "app/preferences/setting_values.h"

#include <QFileInfo>

namespace kestrup {

DragModifierIntent dragModifierIntent(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier)};
}

bool isFilesShelfAppDrawerItem(const QUrl& url) {
    return QFileInfo(url.path()).suffix() == QLatin1String("desktop") &&
           settingValues().enableAppDrawerPref.get();
}

FilesShelfAddPlacement filesShelfAddPlacement(const QString& source, bool isApp, DragModifierIntent keys) {
    const SettingValues& values = settingValues();
    const bool reference = values.storeFilesAsReferencePref.get();
    const bool clipboard = source == QLatin1String("clipboard");
    const bool clipboardMonitor = source == QLatin1String("clipboardMonitor");
    const bool moveRequested = (values.MoveFilesOnDragInPref.get() || keys.m_command) &&
                               source == QLatin1String("dragOperation") && !isApp;
    const bool kept = source == QLatin1String("filesAndFoldersMenu") ||
                      source == QLatin1String("filesMonitor") || (clipboardMonitor && reference) ||
                      (reference && !clipboard && !clipboardMonitor && !moveRequested && !keys.m_option);
    if (kept)
        return FilesShelfAddPlacement::keep;
    return moveRequested || values.moveOriginalItemToShelfPref.get() ? FilesShelfAddPlacement::move
                                                                     : FilesShelfAddPlacement::copy;
}

const QSet<QString>& imageOptimiserExtensions() {
    static const QSet<QString> extensions = [] {
        const char* const names[] = {
            "jpg",  "jpeg",           "png",        "gif",  "tiff", "bmp",        "webp", "avif", "heic",
            "heif", "quickTimeMovie", "mpeg4Movie", "webm", "mkv",  "mpeg2Video", "avi",  "m4v",  "mpeg",
            "mp4",  "mpeg4",          "mp4",        "mov",  "avi",  "mkv",        "flv",  "wmv",  "pdf"};
        QSet<QString> set;
        for (const char* name : names)
            set.insert(QString::fromLatin1(name).toLower());
        return set;
    }();
    return extensions;
}

} // namespace kestrup
