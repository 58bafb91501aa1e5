#include "app/dock/shelf_placement_queries.h"

#include "app/dock/dock_utilities.h"
#include "app/dock/rect_edges.h"
#include "app/foundation/string_format.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/defaults/defaults.h"
#include "platform/screens/screens.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

QHash<const QObject*, const ShelfPositionRectSource*>& positionRectSources() {
    static QHash<const QObject*, const ShelfPositionRectSource*> sources;
    return sources;
}

} // namespace

bool isShelfOnSideEdge() {
    const DockPosition position = DockUtilities::shared().dockPosition();
    const SettingValues& values = settingValues();
    const QString edge =
        shelfEdgeName(values.kestrupShelfEdgeModePref.get(), values.kestrupShelfEdgePref.get(), position);
    return isSideShelfEdge(edge);
}

QString rectListDescription(const QList<QRectF>& rects) {
    QStringList texts;
    for (const QRectF& rect : rects)
        texts.append(standardRectDescription(rect));
    return texts.join(QLatin1Char(','));
}

bool shouldKeepFilesShelfVisibleForItems() {
    const SettingValues& values = settingValues();
    if (!values.showFilesShelfPref.get() || !values.keepUnhiddenWhenFilesShelfHasItemsPref.get())
        return false;
    const QVariant stored = Defaults::standard().object(QStringLiteral("KestrupFiles"));
    if (stored.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList items = stored.toList();
    return !items.isEmpty() && std::all_of(items.begin(), items.end(), [](const QVariant& item) {
        return item.typeId() == QMetaType::QString;
    });
}

bool rectIntersectsAnyScreen(const QRectF& rect) {
    // A rectangle that is not a number lies nowhere.
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height()))
        return false;
    const QRectF normalized = rect.normalized();
    const QList<Screen> screens = Screens::shared().screens();
    return std::any_of(screens.begin(), screens.end(), [&](const Screen& screen) {
        return screen.m_frame.normalized().intersects(normalized);
    });
}

double dockAutoHideAnimationDuration(double tileSize, double autoHideTimeModifier) {
    const double tile = std::isfinite(tileSize) && tileSize > 0 ? std::min(tileSize, 256.0) : 64.0;
    double modifier = autoHideTimeModifier;
    if (modifier == DockUtilities::kNoDockValue || !std::isfinite(modifier) || modifier < 0)
        modifier = 1;
    modifier = std::min(modifier, 10.0);
    return std::floor(std::log((tile + 10) / 2 + 1) + 1) * 0.06 * modifier;
}

void setShelfPositionRectSource(QObject* window, const ShelfPositionRectSource* source) {
    if (!window)
        return;
    auto& sources = positionRectSources();
    if (!source) {
        sources.remove(window);
        return;
    }
    if (!sources.contains(window))
        QObject::connect(window, &QObject::destroyed, [window] { positionRectSources().remove(window); });
    sources.insert(window, source);
}

std::optional<QRectF> shelfPositionRectForWindow(const QObject* window) {
    const ShelfPositionRectSource* source = positionRectSources().value(window);
    if (!source)
        return std::nullopt;
    const QRectF rect = source->kestrupPositionRect();
    if (rect.width() > 0 && rect.height() > 0)
        return rect;
    return std::nullopt;
}

QRectF offscreenShelfFrame(const QString& edgeName, const QRectF& frame, const QRectF& reference) {
    QRectF moved = frame;
    if (edgeName == QLatin1String("Left"))
        moved.moveLeft(rectedges::minX(reference) - frame.width() - 10);
    else if (edgeName == QLatin1String("Right"))
        moved.moveLeft(rectedges::maxX(reference) + 10);
    else
        moved.moveTop(rectedges::minY(reference) - frame.height() - 10);
    return moved;
}

} // namespace kestrup
