#include "app/foundation/helpers/application_names.h"

#include "platform/workspace/desktop_entry.h"

#include <QFileInfo>

namespace kestrup {

std::optional<QString> applicationDisplayName(const std::optional<QUrl>& applicationURL) {
    if (!applicationURL)
        return std::nullopt;
    if (applicationURL->isLocalFile()) {
        if (const std::optional<DesktopEntry> entry = readDesktopEntry(applicationURL->toLocalFile())) {
            const std::optional<QString> localized = localizedName(*entry);
            if (localized && !localized->trimmed().isEmpty())
                return *localized;
            if (!entry->m_name.trimmed().isEmpty())
                return entry->m_name;
        }
    }
    // The last path component, also when the address ends in "/".
    QString path = applicationURL->path();
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return QFileInfo(path).completeBaseName().trimmed();
}

} // namespace kestrup
