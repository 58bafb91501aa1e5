// A breadcrumb in the user defaults while screen changes are handled: if the
// process dies in the middle, the next launch reports where.

#include "app/foundation/crash_reports.h"
#include "app/foundation/helpers/screen_names.h"
#include "app/foundation/log.h"
#include "app/lifecycle/app_delegate.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "platform/permissions/permission_probe.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

QString sortedJoined(const QSet<QString>& names) {
    if (names.isEmpty())
        return QStringLiteral("none");
    QStringList sorted(names.cbegin(), names.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted.join(QLatin1Char(','));
}

QString storedOrNil(const Defaults& defaults, const QString& key) {
    return defaults.stringForKey(key).value_or(QStringLiteral("nil"));
}

// The form the platform prints a stored value in: numbers and texts as they
// are, a flag as 1 or 0.
QString printedValue(const QVariant& value) {
    if (!value.isValid())
        return QStringLiteral("nil");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

QString crashReportList(int maxCount) {
    const QStringList reports = recentCrashReportURLs(maxCount);
    return reports.isEmpty() ? QStringLiteral("none") : reports.join(QStringLiteral(" | "));
}

double secondsSince1970Now() {
    return dispatch::now() + dispatch::kReferenceDateOffset;
}

} // namespace

QString AppDelegate::screenParametersDiagnosticLine(const QString& event, std::optional<int> retry) const {
    const Defaults& defaults = Defaults::standard();
    Defaults& dock = Defaults::suite(QStringLiteral("com.apple.dock"));
    const std::optional<Screen> filesScreen =
        m_filesWindowController ? m_filesWindowController->window().m_screen : std::nullopt;
    const std::optional<Screen> screenshotsScreen =
        m_screenshotsAndDownloadsWindowController
            ? m_screenshotsAndDownloadsWindowController->window().m_screen
            : std::nullopt;
    const QStringList fields{
        QStringLiteral("SCREEN_PARAMETERS_DEBUG"),
        QStringLiteral("event:") + event,
        QStringLiteral("retry:") + (retry ? QString::number(*retry) : QStringLiteral("nil")),
        QStringLiteral("screenCount:") + QString::number(Screens::shared().screens().size()),
        QStringLiteral("knownCount:") + QString::number(m_settingsProfileKnownScreenCount),
        QStringLiteral("knownNames:") + sortedJoined(m_settingsProfileKnownScreenNames),
        QStringLiteral("currentNames:") + sortedJoined(knownScreenNames()),
        QStringLiteral("main:") + screenDebugDescription(Screens::shared().mainScreen()),
        QStringLiteral("inventory:") + screenInventoryDescription(),
        QStringLiteral("dockOrientation:") +
            dock.stringForKey(QStringLiteral("orientation")).value_or(QStringLiteral("nil")),
        QStringLiteral("dockAutohide:") + printedValue(dock.object(QStringLiteral("autohide"))),
        QStringLiteral("positionMode:") +
            storedOrNil(defaults, QString(settingkeys::kestrupPositionModePref)),
        QStringLiteral("placement:") +
            storedOrNil(defaults, QString(settingkeys::kestrupPositionPlacementPref)),
        QStringLiteral("shelfEdgeMode:") +
            storedOrNil(defaults, QString(settingkeys::kestrupShelfEdgeModePref)),
        QStringLiteral("shelfEdge:") + storedOrNil(defaults, QString(settingkeys::kestrupShelfEdgePref)),
        QStringLiteral("axTrusted:") + (PermissionProbe::shared().isAccessibilityTrusted()
                                            ? QStringLiteral("true")
                                            : QStringLiteral("false")),
        QStringLiteral("filesWindowScreen:") + screenDebugDescription(filesScreen),
        QStringLiteral("screenshotsWindowScreen:") + screenDebugDescription(screenshotsScreen),
        QStringLiteral("recentCrashReports:") + crashReportList(3),
    };
    return fields.join(QStringLiteral(" | "));
}

void AppDelegate::recordScreenParametersBreadcrumb(const QString& event, std::optional<int> retry) {
    const QString line = screenParametersDiagnosticLine(event, retry);
    Defaults& defaults = Defaults::standard();
    defaults.set(QString::fromLatin1(screenParametersCrashBreadcrumbKey), line);
    defaults.set(QString::fromLatin1(screenParametersCrashBreadcrumbTimestampKey), secondsSince1970Now());
    defaults.synchronize();
    logMessage(line, LogMessageType::warning);
}

void AppDelegate::clearScreenParametersBreadcrumb(const QString& event) {
    Defaults& defaults = Defaults::standard();
    const bool hadBreadcrumb =
        defaults.object(QString::fromLatin1(screenParametersCrashBreadcrumbKey)).isValid();
    defaults.remove(QString::fromLatin1(screenParametersCrashBreadcrumbKey));
    defaults.remove(QString::fromLatin1(screenParametersCrashBreadcrumbTimestampKey));
    defaults.synchronize();
    if (!hadBreadcrumb && event == QStringLiteral("normal-termination"))
        return;
    logMessage(screenParametersDiagnosticLine(event, std::nullopt), LogMessageType::warning);
}

void AppDelegate::checkScreenParametersCrashBreadcrumb() {
    Defaults& defaults = Defaults::standard();
    const std::optional<QString> breadcrumb =
        defaults.stringForKey(QString::fromLatin1(screenParametersCrashBreadcrumbKey));
    if (!breadcrumb)
        return;
    const double timestamp =
        defaults.doubleObject(QString::fromLatin1(screenParametersCrashBreadcrumbTimestampKey)).value_or(0);
    const QString when =
        timestamp > 0 && std::isfinite(timestamp)
            ? QDateTime::fromMSecsSinceEpoch(qint64(std::llround(timestamp * 1000.0)), Qt::UTC)
                  .toString(Qt::ISODate)
            : QStringLiteral("unknown");
    logMessage(
        QStringLiteral("Warning: Previous Kestrup session ended with screen-parameter handling in progress. "
                       "timestamp:") +
            when + QStringLiteral(" breadcrumb:") + *breadcrumb + QStringLiteral(" recentCrashReports:") +
            crashReportList(5),
        LogMessageType::warning);
    defaults.remove(QString::fromLatin1(screenParametersCrashBreadcrumbKey));
    defaults.remove(QString::fromLatin1(screenParametersCrashBreadcrumbTimestampKey));
    defaults.synchronize();
}

} // namespace kestrup
