#include "app/files-shelf/files_shelf_area_modes.h"

#include "app/foundation/geometry.h"
#include "app/foundation/helpers/screen_names.h"
#include "app/foundation/localized.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/defaults/defaults.h"
#include "platform/symbols/symbols.h"

#include <QAbstractButton>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

QString defaultAreaName(int index) {
    return index == 0 ? localized(QStringLiteral("Files")) : localized(QStringLiteral("Area %d"), index + 1);
}

// The utility-button scale as a fraction, held to 0.5...1.5.
double utilityButtonScale() {
    const double percent = settingValues().shelfUtilityButtonScalePercentPref.get();
    return std::clamp(std::isnan(percent) ? 100.0 : percent, 50.0, 150.0) / 100;
}

} // namespace

QList<bool> filesShelfAreaEnabledFlags() {
    QList<bool> flags =
        settingValues().filesShelfDragDropAreaActivesPref.get().mid(0, maximumFilesShelfAreaCount);
    while (flags.size() < maximumFilesShelfAreaCount)
        flags.append(false);
    if (!flags.contains(true)) {
        const qint64 count = std::clamp<qint64>(settingValues().filesShelfDragDropAreaCountPref.get(), 1,
                                                maximumFilesShelfAreaCount);
        for (qint64 i = 0; i < count; ++i)
            flags[i] = true;
    }
    flags[0] = true;
    return flags;
}

int filesShelfActiveAreaCount() {
    if (!settingValues().filesShelfDragDropAreasEnabledPref.get())
        return 1;
    return std::clamp<int>(static_cast<int>(filesShelfAreaEnabledFlags().count(true)), 1,
                           maximumFilesShelfAreaCount);
}

QList<int> normalizedFilesShelfAreaIndices(const QList<int>& indices, int areaCount,
                                           bool useActiveAreaCount) {
    const int count = useActiveAreaCount ? filesShelfActiveAreaCount() : areaCount;
    const int highest = std::max(count, 1) - 1;
    QList<int> result;
    for (int index : indices) {
        const int clamped = std::clamp(index, 0, highest);
        if (!result.contains(clamped))
            result.append(clamped);
    }
    std::sort(result.begin(), result.end());
    if (result.isEmpty())
        result.append(0);
    return result;
}

QStringList filesShelfAreaTitles() {
    const QStringList stored = settingValues().filesShelfDragDropAreaNamesPref.get();
    const QList<bool> flags = filesShelfAreaEnabledFlags();
    QStringList titles;
    for (int index = 0; index < maximumFilesShelfAreaCount; ++index) {
        if (!flags[index])
            continue;
        const QString name = index < stored.size() ? stored[index].trimmed() : QString();
        titles.append(name.isEmpty() ? defaultAreaName(index) : name);
    }
    if (titles.isEmpty())
        titles.append(localized(QStringLiteral("Files")));
    while (titles.size() < maximumFilesShelfAreaCount)
        titles.append(localized(QStringLiteral("Area %d"), static_cast<int>(titles.size()) + 1));
    return titles;
}

QString normalizedFilesShelfContentMode() {
    const QString mode = settingValues().filesShelfContentModePref.get();
    if (mode == QLatin1String("mediaControls") || mode == QLatin1String("systemInfo"))
        return mode;
    return QStringLiteral("files");
}

bool isFilesShelfWidgetContentMode() {
    return normalizedFilesShelfContentMode() != QLatin1String("files");
}

bool isFilesShelfMediaControlsContentMode() {
    return normalizedFilesShelfContentMode() == QLatin1String("mediaControls");
}

bool isFilesShelfSystemInfoContentMode() {
    return normalizedFilesShelfContentMode() == QLatin1String("systemInfo");
}

bool isFilesShelfPagingListLayout() {
    return settingValues().filesShelfPaginationExpansionLayoutPref.get().trimmed() !=
           QLatin1String("gridPages");
}

double filesShelfUtilityButtonSymbolPointSize() {
    shelfEdgeName(settingValues().kestrupShelfEdgeModePref.get(), settingValues().kestrupShelfEdgePref.get());
    return 8 * utilityButtonScale();
}

bool isFilesShelfTooSmallForModeCycleButton(bool sideEdge, const QRectF& bounds) {
    const double scale = utilityButtonScale();
    if (sideEdge)
        return bounds.width() < std::max(3 * 8 * scale + 42, 73.0);
    const double button = 15 * scale;
    return bounds.height() <= std::max(50 + button, 4 * button);
}

void configureFilesShelfContentModeCycleButton(QAbstractButton& button, const QColor& tint,
                                               double symbolPointSize) {
    const QString description = localized(QStringLiteral("Cycle Shelf Mode"));
    button.setIcon(symbols::symbolIcon(QStringLiteral("gobackward"), tint));
    const int side = std::max(1, static_cast<int>(std::lround(symbolPointSize)));
    button.setIconSize(QSize(side, side));
    button.setToolTip(localized(QStringLiteral("Cycle shelf mode. Press and hold to choose a mode.")));
    button.setAccessibleName(description);
    button.setAccessibleDescription(button.toolTip().isEmpty()
                                        ? localized(QStringLiteral("Cycles through shelf modes"))
                                        : button.toolTip());
}

QRectF sanitizedWidgetFrame(const QRectF& frame) {
    if (!std::isfinite(frame.x()) || !std::isfinite(frame.y()) || !std::isfinite(frame.width()) ||
        !std::isfinite(frame.height()))
        return QRectF();
    return QRectF(frame.x(), frame.y(), std::max(0.0, frame.width()), std::max(0.0, frame.height()));
}

QString storedFilesShelfPositionMode() {
    const QVariant stored = Defaults::standard().object(settingValues().kestrupPositionModePref.key());
    if (stored.typeId() == QMetaType::QString)
        return stored.toString();
    return settingValues().kestrupPositionModePref.get();
}

std::optional<Screen> storedDefaultScreen() {
    const QVariant stored = Defaults::standard().object(settingValues().defaultScreenName.key());
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return resolveStoredScreen(stored.toString());
}

std::optional<Screen> screenContainingPointer(const QPointF& point, const QList<Screen>& screens,
                                              const std::function<void(const QString&)>& log) {
    for (const Screen& screen : screens) {
        if (rectContains(screen.m_frame, point))
            return screen;
    }
    if (log)
        log(QStringLiteral("Warning: Getting screen with mouse encountered an error, scanned ") +
            QString::number(screens.size()) +
            QStringLiteral(" screens but mouse was not found on any screen!"));
    return std::nullopt;
}

} // namespace kestrup
