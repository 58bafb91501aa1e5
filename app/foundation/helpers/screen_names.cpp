#include "app/foundation/helpers/screen_names.h"

#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/foundation/string_format.h"

#include <QStringList>

namespace kestrup {

namespace {

void traceResolution(const QString& event, const QString& requested, const QString& detail) {
    logMessage(QStringLiteral("SCREEN_RESOLUTION_DEBUG | event:storedScreen.resolve.") + event +
                   QStringLiteral(" requested:") + requested + detail,
               LogMessageType::debug);
}

} // namespace

QString screenDisplayName(const std::optional<Screen>& screen) {
    if (!screen)
        return localized(QStringLiteral("Screen"));
    const QString name = screen->m_localizedName.trimmed();
    if (!name.isEmpty())
        return name;
    return localized(QStringLiteral("Screen %d - No name"), screenOrdinal(*screen));
}

std::optional<Screen> resolveStoredScreen(const std::optional<QString>& storedName) {
    if (!storedName)
        return std::nullopt;
    const QString name = storedName->trimmed();
    if (name.isEmpty())
        return std::nullopt;
    const QList<Screen> screens = Screens::shared().screens();
    for (const Screen& screen : screens) {
        if (screenDisplayName(screen) == name) {
            traceResolution(QStringLiteral("exact"), name,
                            QStringLiteral(" resolved:") + screenDebugDescription(screen));
            return screen;
        }
    }
    for (int i = 0; i < screens.size(); ++i) {
        const int position = i + 1;
        if (name == localized(QStringLiteral("Screen %d"), position) ||
            name == QStringLiteral("Screen ") + QString::number(position)) {
            traceResolution(QStringLiteral("legacy"), name,
                            QStringLiteral(" resolved:") + screenDebugDescription(screens[i]));
            return screens[i];
        }
    }
    traceResolution(QStringLiteral("failed"), name,
                    QStringLiteral(" inventory:") + screenInventoryDescription());
    return std::nullopt;
}

QString screenDebugDescription(const std::optional<Screen>& screen) {
    if (!screen)
        return QStringLiteral("nil");
    const QString raw = screen->m_localizedName.trimmed();
    const std::optional<quint32> number = screenNumber(*screen);
    const std::optional<quint32> mainNumber = Screens::shared().mainDisplayNumber();
    const bool isMain = number && number == mainNumber;
    return screenDisplayName(screen) + QStringLiteral("{raw:") +
           (raw.isEmpty() ? QStringLiteral("<empty>") : raw) + QStringLiteral(" id:") +
           (number ? QString::number(*number) : QStringLiteral("nil")) + QStringLiteral(" frame:") +
           rectDescription(screen->m_frame) + QStringLiteral(" visible:") +
           rectDescription(screen->m_visibleFrame) + QStringLiteral(" scale:") +
           decimalDescription(screen->m_backingScaleFactor) + QStringLiteral(" main:") +
           (isMain ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char('}');
}

QString screenInventoryDescription() {
    const QList<Screen> screens = Screens::shared().screens();
    if (screens.isEmpty())
        return QStringLiteral("<no-screens>");
    QStringList entries;
    for (int i = 0; i < screens.size(); ++i)
        entries.append(QLatin1Char('[') + QString::number(i) + QStringLiteral("] ") +
                       screenDebugDescription(screens[i]));
    return entries.join(QStringLiteral(" | "));
}

QList<KestrupPhysicalScreenConfiguration::Display> currentScreenConfiguration() {
    return currentDisplayConfiguration(Screens::shared().screens());
}

} // namespace kestrup
