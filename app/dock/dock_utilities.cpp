#include "app/dock/dock_utilities.h"

#include "app/dock/rect_edges.h"
#include "app/foundation/log.h"
#include "app/foundation/string_format.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/defaults/defaults.h"
#include "platform/dock/dock.h"
#include "platform/process/process.h"
#include "platform/workspace/applications.h"
#include "platform/x11/x11_clients.h"

#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

Dock& dock() {
    return Dock::shared();
}

// A value of the Dock's settings; invalid without settings.
QVariant dockValue(const char* key) {
    return dock().suiteValue(QString::fromLatin1(key));
}

qint64 arrayCount(const char* key) {
    const QVariant value = dockValue(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList().size() : 0;
}

// Lower case, letters and digits only: "Active Dock" and "activedock" are one name.
QString normalizedAppName(const QString& name) {
    QString result;
    for (const QChar c : name.toLower()) {
        if (c.isLetterOrNumber())
            result.append(c);
    }
    return result;
}

// A running application as the replacement test sees it.
struct RunningApplication {
    QString m_localizedName;
    QString m_bundleFileName;
    QString m_bundleIdentifier;
};

QList<RunningApplication> runningApplications() {
    const QList<X11Client> clients = X11ClientList::shared().clients();
    const std::optional<DockWindow> dockWindow = dock().dockWindow();
    // No process has the number -1.
    const qint64 dockProcess = dockWindow ? dockWindow->m_processId.value_or(-1) : -1;
    QList<RunningApplication> result;
    QSet<QString> seen;
    for (const X11Client& client : clients) {
        if (client.m_isDock || client.m_processId == dockProcess)
            continue;
        const QString key = QString::number(client.m_processId.value_or(0)) + QLatin1Char('\n') +
                            client.m_instanceName + QLatin1Char('\n') + client.m_className;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        const WindowClass windowClass{client.m_instanceName, client.m_className};
        const std::optional<InstalledApplication> application =
            applicationOfWindow(windowClass, client.m_processId.value_or(0));
        RunningApplication running;
        if (application) {
            running.m_localizedName = applicationName(application->m_entry).trimmed();
            running.m_bundleFileName = QFileInfo(application->m_path).completeBaseName().trimmed();
            running.m_bundleIdentifier = application->m_bundleIdentifier;
        }
        if (running.m_localizedName.isEmpty())
            running.m_localizedName =
                (client.m_className.isEmpty() ? client.m_instanceName : client.m_className).trimmed();
        result.append(running);
    }
    return result;
}

} // namespace

QString dockPositionName(DockPosition position) {
    switch (position) {
    case DockPosition::bottom:
        return QStringLiteral("bottom");
    case DockPosition::left:
        return QStringLiteral("left");
    case DockPosition::right:
        return QStringLiteral("right");
    case DockPosition::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

DockUtilities& DockUtilities::shared() {
    static DockUtilities* utilities = new DockUtilities; // used until the process ends
    return *utilities;
}

bool DockUtilities::isAutoHideEnabled() {
    return takeAsBool(dockValue("autohide")).value_or(false);
}

QStringList DockUtilities::runningDockReplacementAppNames() {
    static const QStringList knownNames = [] {
        QStringList names;
        for (const char* name : {"uBar", "ActiveDock", "DockShelf", "DockX"})
            names.append(normalizedAppName(QString::fromLatin1(name)));
        return names;
    }();
    QSet<QString> found;
    const QList<RunningApplication> applications = runningApplications();
    for (const RunningApplication& application : applications) {
        const QString localized = normalizedAppName(application.m_localizedName);
        const QString bundleFile = normalizedAppName(application.m_bundleFileName);
        QStringList components;
        const QStringList parts = application.m_bundleIdentifier.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        for (const QString& part : parts)
            components.append(normalizedAppName(part));
        const bool matches = std::any_of(knownNames.begin(), knownNames.end(), [&](const QString& known) {
            return (!localized.isEmpty() && localized == known) ||
                   (!bundleFile.isEmpty() && bundleFile == known) || components.contains(known);
        });
        if (!matches)
            continue;
        if (!application.m_localizedName.isEmpty())
            found.insert(application.m_localizedName);
        else if (!application.m_bundleFileName.isEmpty())
            found.insert(application.m_bundleFileName);
        else
            found.insert(application.m_bundleIdentifier);
    }
    QStringList names(found.begin(), found.end());
    names.sort();
    return names;
}

double DockUtilities::autoHideDelay() {
    return takeAsDouble(dockValue("autohide-delay")).value_or(kNoDockValue);
}

double DockUtilities::autoHideTimeModifier() {
    return takeAsDouble(dockValue("autohide-time-modifier")).value_or(kNoDockValue);
}

void DockUtilities::setAutoHideTimeModifier(double modifier) {
    logMessage(QStringLiteral("Setting auto-hide time modifier to ") + decimalDescription(modifier),
               LogMessageType::debug);
    // Only the simulated domain's file is ever written; a suite that a dock
    // window implies has nowhere to keep the value.
    dock().writeSuiteValue(QStringLiteral("autohide-time-modifier"), modifier);
}

double DockUtilities::tileSize() {
    return takeAsDouble(dockValue("tilesize")).value_or(0);
}

DockTileCount DockUtilities::estimatedTileCount() {
    const qint64 persistent = arrayCount("persistent-apps");
    const qint64 recent = arrayCount("recent-apps");
    const qint64 visible = visibleApplicationCount();
    return DockTileCount{persistent + recent + visible, persistent > 0 && recent > 0};
}

double DockUtilities::estimatedDockLength() {
    if (!dock().isSuitePresent())
        return 0;
    const DockTileCount tiles = estimatedTileCount();
    const double tile = takeAsDouble(dockValue("tilesize")).value_or(0);
    const double count = double(tiles.m_count);
    double length = tile * count;
    if (takeAsBool(dockValue("magnification")).value_or(false)) {
        if (const std::optional<double> large = takeAsDouble(dockValue("largesize")))
            length += (*large - tile) * count * 0.5;
    }
    if (tiles.m_hasRecentsSeparator)
        length += 10;
    return length;
}

DockDigDurations DockUtilities::digDurations() {
    DockDigDurations durations;
    durations.m_duration = takeAsDouble(dockValue("digduration-duration")).value_or(durations.m_duration);
    durations.m_perFrame = takeAsDouble(dockValue("digduration-perframe")).value_or(durations.m_perFrame);
    durations.m_angle = takeAsDouble(dockValue("digduration-angle")).value_or(durations.m_angle);
    return durations;
}

double DockUtilities::dockThickness(const Screen& screen, std::optional<DockPosition> position) {
    switch (position ? *position : dockPosition()) {
    case DockPosition::left:
    case DockPosition::right: {
        const double thickness = std::fabs(screen.m_frame.width() - screen.m_visibleFrame.width());
        return std::isnan(thickness) ? 0 : thickness;
    }
    case DockPosition::bottom: {
        const double thickness = rectedges::minY(screen.m_visibleFrame) - rectedges::minY(screen.m_frame);
        return thickness >= 0 ? thickness : 0;
    }
    case DockPosition::unknown:
        break;
    }
    return 0;
}

std::optional<QRectF> DockUtilities::estimatedDockFrame(const Screen& screen,
                                                        std::optional<DockPosition> position) {
    using namespace rectedges;
    const DockPosition edge = position ? *position : dockPosition();
    if (edge == DockPosition::unknown)
        return std::nullopt;
    const QRectF& frame = screen.m_frame;
    const QRectF& visible = screen.m_visibleFrame;

    double tile = 32;
    double magnified = 72;
    if (dock().isSuitePresent()) {
        const std::optional<double> size = takeAsDouble(dockValue("tilesize"));
        if (size && *size >= 32) {
            tile = *size;
            magnified = std::max(1.75 * tile, 72.0);
        }
    }
    double length = std::max(2.2 * tile, estimatedDockLength() + magnified);
    length = std::min(length, edge == DockPosition::bottom ? frame.width() : visible.height());
    const double thickness = std::max(dockThickness(screen, edge), 0.72 * tile);
    const bool autoHide = dock().isSuitePresent() && isAutoHideEnabled();

    if (edge == DockPosition::bottom) {
        double x = std::max(midX(frame) - length / 2, minX(frame));
        x = std::min(x, maxX(frame) - length);
        const double y = autoHide ? minY(frame) : std::max(minY(frame), minY(visible));
        return QRectF(x, y, length, thickness);
    }
    double y = std::max(midY(visible) - length / 2, minY(visible));
    y = std::min(y, maxY(visible) - length);
    double x = minX(frame);
    if (edge == DockPosition::right)
        x = autoHide ? maxX(frame) - thickness : maxX(visible);
    return QRectF(x, y, thickness, length);
}

DockPosition DockUtilities::dockPosition() {
    DockPosition position = DockPosition::bottom;
    const QVariant orientation = dockValue("orientation");
    if (orientation.typeId() == QMetaType::QString) {
        const QString edge = orientation.toString().toLower();
        if (edge == QLatin1String("left"))
            position = DockPosition::left;
        else if (edge == QLatin1String("bottom"))
            position = DockPosition::bottom;
        else if (edge == QLatin1String("right"))
            position = DockPosition::right;
        else
            position = DockPosition::unknown;
    } else {
        const Screens& screens = Screens::shared();
        std::optional<Screen> screen = screens.mainScreen();
        if (!screen) {
            const QList<Screen> list = screens.screens();
            if (!list.isEmpty())
                screen = list.first();
        }
        if (!screen) {
            logMessage(
                QStringLiteral("Warning: Unable to resolve Dock position because no NSScreen is currently "
                               "available; defaulting to bottom."),
                LogMessageType::warning);
        } else if (rectedges::minY(screen->m_visibleFrame) != 0) {
            // The Dock raises the usable area's bottom edge.
            position = DockPosition::bottom;
        } else if (dock().isSuitePresent() && isAutoHideEnabled()) {
            position = DockPosition::bottom;
        } else {
            position =
                rectedges::minX(screen->m_visibleFrame) == 0 ? DockPosition::right : DockPosition::left;
        }
    }
    const SettingValues& values = settingValues();
    setCurrentShelfEdgeName(shelfEdgeNameForPosition(values.kestrupShelfEdgeModePref.get(),
                                                     values.kestrupShelfEdgePref.get(), position));
    return position;
}

QString DockUtilities::runShellCommand(ConstantShellCommand command) {
    process::Request request;
    request.program = QStringLiteral("/bin/bash");
    request.arguments = {QStringLiteral("-c"), QString::fromUtf8(command.text())};
    request.timeoutSeconds = kShellCommandTimeout;
    const process::Result result = process::run(request);
    if (result.timedOut)
        logMessage(QStringLiteral("Warning: shell command timed out after %1 s: %2")
                       .arg(QString::number(kShellCommandTimeout), QString::fromUtf8(command.text())),
                   LogMessageType::warning);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString output = decoder.decode(result.standardOutput);
    if (decoder.hasError())
        return QStringLiteral("0");
    return output.trimmed();
}

void DockUtilities::hideOrUnhideDock(bool hide) {
    const QString value = hide ? QStringLiteral("true") : QStringLiteral("false");
    if (!dock().setAutoHide(hide)) {
        logMessage(QStringLiteral("Warning: executing AppleScript (hideOrUnhideDock): ") +
                       QStringLiteral("no Dock settings file to change; autohide stays as it is"),
                   LogMessageType::warning);
        return;
    }
    logMessage(QStringLiteral("(hideOrUnhideDock) AppleScript executed successfully. Output: autohide ") +
                   value,
               LogMessageType::debug);
}

int DockUtilities::visibleApplicationCount() {
    QSet<qint64> processes;
    const QList<X11Client> clients = X11ClientList::shared().clients();
    for (const X11Client& client : clients) {
        if (client.m_processId && !client.m_hidden)
            processes.insert(*client.m_processId);
    }
    return int(processes.size());
}

namespace {

class DockUtilitiesPosition final : public DockPositionProvider {
public:
    DockPosition dockPosition() const override { return DockUtilities::shared().dockPosition(); }
};

} // namespace

void installDockPositionProvider() {
    static const DockUtilitiesPosition provider;
    DockPositionProvider::setInstance(&provider);
}

} // namespace kestrup
