#include "app/files-shelf/files_shelf_rules.h"

#include "app/files-shelf/files_shelf_names.h"
#include "app/foundation/localized.h"
#include "app/foundation/views/list_card_operations.h"
#include "app/items/shelf_tag_store.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_support.h"
#include "platform/files/files.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>

namespace kestrup {

Alert wideDockWarningAlert() {
    Alert alert;
    alert.m_style = AlertStyle::informational;
    alert.m_messageText = localized(QStringLiteral("Wide Dock"));
    alert.m_informativeText = localized(QStringLiteral(
        "It seems that your Dock is wide, leaving very little space for Kestrup to fit. While Kestrup can "
        "still "
        "function with limited space around the Dock, the experience would be better with a slightly "
        "narrower "
        "Dock.\n\nKestrup also includes an app launcher. To access your apps, simply drag them to the shelf "
        "instead of keeping them in the Dock, and Kestrup will automatically add them to the app launcher."));
    alert.m_buttonTitles = {localized(QStringLiteral("OK, I understand"))};
    return alert;
}

std::optional<QString> sanitizedFolderName(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    static const QRegularExpression separators(QStringLiteral("[/:]"));
    return trimmed.split(separators, Qt::SkipEmptyParts).join(QLatin1Char('-'));
}

QString filesShelfStorageFolderPath() {
    const QString base = standardizedURLPath(settingValues().filesFolderURL.get());
    return QDir::cleanPath(base + QStringLiteral("/.Kestrup/Files"));
}

bool isInsideFilesShelfStorageFolder(const QUrl& url, const QString& storageFolderPath) {
    const QString path = standardizedURLPath(url);
    if (storageFolderPath.isEmpty() || path.isEmpty())
        return false;
    return files::isWithin(path, storageFolderPath);
}

QString filesShelfAreaTagScope(int areaIndex) {
    return QStringLiteral("filesShelf.area.") + QString::number(areaIndex);
}

QList<QUrl> filesShelfAreaURLsMatchingTagFilter(const QList<QUrl>& files, int areaIndex,
                                                const QList<QList<int>>& storedFilters,
                                                const ShelfTagLookup& tagOf) {
    if (areaIndex < 0 || areaIndex >= storedFilters.size())
        return files;
    const QList<int> filter = normalizedTagColorFilter(storedFilters.at(areaIndex));
    if (filter.isEmpty())
        return files;
    const QString scope = filesShelfAreaTagScope(areaIndex);
    QList<QUrl> kept;
    for (const QUrl& file : files) {
        const std::optional<int> tag = tagOf(file, scope);
        if (tag && filter.contains(*tag))
            kept.append(file);
    }
    return kept;
}

QList<QUrl> filesShelfAreaURLsMatchingTagFilter(const QList<QUrl>& files, int areaIndex) {
    return filesShelfAreaURLsMatchingTagFilter(
        files, areaIndex, settingValues().filesShelfAreaTagFiltersPref.get(),
        [](const QUrl& file, const QString& scope) { return shelfLocalTagNumber(file, scope); });
}

double noFilesLabelAlpha(bool showHints, double tintAlphaPercent, double emptyStateMultiplierPercent) {
    if (!showHints)
        return 0;
    const double alpha = percentSettingFraction(tintAlphaPercent, emptyStateMultiplierPercent).first;
    // A setting that is no number leaves the label unseen rather than drawing
    // it with an undefined alpha.
    return std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0;
}

QColor noFilesLabelColor() {
    const SettingValues& values = settingValues();
    QColor color = shelfChromeTintColor();
    color.setAlphaF(static_cast<float>(
        noFilesLabelAlpha(values.showHintsFilesShelfPref.get(), values.shelfChromeTintAlphaPercentPref.get(),
                          values.shelfEmptyStateAlphaMultiplierPercentPref.get())));
    return color;
}

} // namespace kestrup
