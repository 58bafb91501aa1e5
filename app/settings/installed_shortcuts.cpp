#include "app/settings/installed_shortcuts.h"

#include "platform/paths/paths.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kestrup {

QString shortcutsFolder() {
    return paths::data() + QStringLiteral("/kestrup/shortcuts");
}

QStringList installedShortcutNames() {
    QStringList names;
    const QFileInfoList entries = QDir(shortcutsFolder()).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (entry.isExecutable())
            names.append(entry.fileName());
    }
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(),
              [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

bool isValidShortcutName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/'));
}

} // namespace kestrup
