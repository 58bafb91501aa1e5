#include "app/dock/dock_geometry.h"

#include "app/foundation/string_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kestrup {

namespace {

constexpr std::array<std::pair<DockGeometrySignal, const char*>, 6> kRawValues{{
    {DockGeometrySignal::preferencesChanged, "preferencesChanged"},
    {DockGeometrySignal::autoHideChanged, "autoHideChanged"},
    {DockGeometrySignal::accessibilityTreeChanged, "accessibilityTreeChanged"},
    {DockGeometrySignal::dockMagnificationChanged, "dockMagnificationChanged"},
    {DockGeometrySignal::dockInteractiveResizeChanged, "dockInteractiveResizeChanged"},
    {DockGeometrySignal::dockProcessRelaunched, "dockProcessRelaunched"},
}};

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

double roundToHalf(double value) {
    return std::round(value * 2.0) / 2.0;
}

} // namespace

QString dockGeometrySignalRawValue(DockGeometrySignal signal) {
    for (const auto& [value, text] : kRawValues) {
        if (value == signal)
            return QString::fromLatin1(text);
    }
    return QString();
}

std::optional<DockGeometrySignal> dockGeometrySignalFromRawValue(const QString& rawValue) {
    for (const auto& [value, text] : kRawValues) {
        if (rawValue == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}

QString dockGeometrySignalsDescription(const DockGeometrySignals& signalSet) {
    QStringList values;
    for (const DockGeometrySignal signal : signalSet)
        values.append(dockGeometrySignalRawValue(signal));
    values.sort();
    return values.join(QLatin1Char(','));
}

bool DockGeometrySnapshot::operator==(const DockGeometrySnapshot& other) const {
    return m_processIdentifier == other.m_processIdentifier &&
           sameDockFrame(m_listFrame, other.m_listFrame) && m_itemCount == other.m_itemCount &&
           m_orientation == other.m_orientation && m_autoHide == other.m_autoHide &&
           m_tileSize == other.m_tileSize && m_largeSize == other.m_largeSize &&
           m_magnification == other.m_magnification &&
           m_showsRecentApplications == other.m_showsRecentApplications;
}

QString DockGeometrySnapshot::traceDescription() const {
    const QString nil = QStringLiteral("nil");
    return QStringLiteral("pid:") + (m_processIdentifier ? QString::number(*m_processIdentifier) : nil) +
           QStringLiteral(" frame:") + (m_listFrame ? standardRectDescription(*m_listFrame) : nil) +
           QStringLiteral(" items:") + (m_itemCount ? QString::number(*m_itemCount) : nil) +
           QStringLiteral(" orientation:") + m_orientation + QStringLiteral(" autoHide:") +
           boolText(m_autoHide) + QStringLiteral(" tileSize:") + decimalDescription(m_tileSize) +
           QStringLiteral(" largeSize:") + decimalDescription(m_largeSize) +
           QStringLiteral(" magnification:") + boolText(m_magnification) + QStringLiteral(" showsRecents:") +
           boolText(m_showsRecentApplications);
}

std::optional<QRectF> roundedDockListFrame(const QRectF& frame) {
    const std::array<double, 4> parts{frame.x(), frame.y(), frame.width(), frame.height()};
    if (!std::all_of(parts.begin(), parts.end(), [](double v) { return std::isfinite(v); }))
        return std::nullopt;
    return QRectF(roundToHalf(frame.x()), roundToHalf(frame.y()), roundToHalf(frame.width()),
                  roundToHalf(frame.height()));
}

bool sameDockFrame(const std::optional<QRectF>& a, const std::optional<QRectF>& b) {
    if (!a || !b)
        return !a && !b;
    return a->x() == b->x() && a->y() == b->y() && a->width() == b->width() && a->height() == b->height();
}

std::optional<double> dockSpaceTop(const QList<Screen>& screens) {
    if (screens.isEmpty())
        return std::nullopt;
    const QRectF& first = screens.first().m_frame;
    return first.y() + first.height();
}

QPointF dockSpacePoint(const QPointF& point, double top) {
    return QPointF(point.x(), top - point.y());
}

QRectF dockSpaceRect(const QRectF& rect, double top) {
    return QRectF(rect.x(), top - (rect.y() + rect.height()), rect.width(), rect.height());
}

QString dockSizeDescription(const QSizeF& size) {
    return QStringLiteral("(") + decimalDescription(size.width()) + QStringLiteral(", ") +
           decimalDescription(size.height()) + QStringLiteral(")");
}

} // namespace kestrup
