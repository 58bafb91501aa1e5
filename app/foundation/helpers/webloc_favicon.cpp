#include "app/foundation/helpers/webloc_favicon.h"

#include "app/preferences/setting_values.h"
#include "platform/files/hidden_entries.h"

#include <QDir>
#include <QFileInfo>

namespace kestrup {

namespace {

const QString& weblocExtension() {
    static const QString extension = QStringLiteral("webloc");
    return extension;
}

} // namespace

const QStringList& weblocFaviconSidecarExtensions() {
    static const QStringList extensions{
        QStringLiteral("png"),  QStringLiteral("icns"), QStringLiteral("ico"),  QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("gif"),  QStringLiteral("tiff"), QStringLiteral("tif"),
        QStringLiteral("bmp"),  QStringLiteral("webp"),
    };
    return extensions;
}

std::optional<QUrl> weblocFaviconSidecarURL(const QUrl& weblocURL) {
    if (!settingValues().fetchAndApplyFaviconsPref.get() || !weblocURL.isLocalFile())
        return std::nullopt;
    const QFileInfo link(weblocURL.toLocalFile());
    if (link.suffix().toLower() != weblocExtension())
        return std::nullopt;
    const QDir folder = link.dir();
    const QString base = link.completeBaseName();

    for (const QString& extension : weblocFaviconSidecarExtensions()) {
        const QString path = folder.filePath(base + QLatin1Char('.') + extension);
        if (QFileInfo::exists(path))
            return QUrl::fromLocalFile(path);
    }

    const std::optional<QStringList> names = files::visibleEntryNames(folder.path());
    if (!names)
        return std::nullopt;
    for (const QString& name : *names) {
        const QFileInfo entry(folder.filePath(name));
        if (entry.completeBaseName() == base && entry.suffix().toLower() != weblocExtension())
            return QUrl::fromLocalFile(entry.filePath());
    }
    return std::nullopt;
}

} // namespace kestrup
