#include "platform/screens/display_configuration.h"

#include <algorithm>

namespace kestrup {

namespace {

qreal minX(const QRectF& rect) {
    return std::min(rect.left(), rect.right());
}

qreal minY(const QRectF& rect) {
    return std::min(rect.top(), rect.bottom());
}

bool exactlyEqual(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

} // namespace

bool KestrupPhysicalScreenConfiguration::Display::operator==(const Display& other) const {
    return m_id == other.m_id && exactlyEqual(m_frame, other.m_frame) &&
           m_backingScaleFactor == other.m_backingScaleFactor && m_pixelWidth == other.m_pixelWidth &&
           m_pixelHeight == other.m_pixelHeight && m_isMainDisplay == other.m_isMainDisplay;
}

QList<KestrupPhysicalScreenConfiguration::Display> currentDisplayConfiguration(const QList<Screen>& screens) {
    using Display = KestrupPhysicalScreenConfiguration::Display;
    const std::optional<quint32> mainNumber = Screens::shared().mainDisplayNumber();
    QList<Display> displays;
    displays.reserve(screens.size());
    for (const Screen& screen : screens) {
        Display display;
        display.m_id = screenNumber(screen);
        display.m_frame = screen.m_frame;
        display.m_backingScaleFactor = screen.m_backingScaleFactor;
        if (display.m_id) {
            display.m_pixelWidth = screen.m_pixelWidth;
            display.m_pixelHeight = screen.m_pixelHeight;
            display.m_isMainDisplay = display.m_id == mainNumber;
        }
        displays.append(display);
    }
    // Numbers that are absent and 0 are neither before the other, so such
    // records keep the order they came in.
    std::stable_sort(displays.begin(), displays.end(), [](const Display& a, const Display& b) {
        if (a.m_id == b.m_id) {
            if (minX(a.m_frame) != minX(b.m_frame))
                return minX(a.m_frame) < minX(b.m_frame);
            return minY(a.m_frame) < minY(b.m_frame);
        }
        return a.m_id.value_or(0) < b.m_id.value_or(0);
    });
    return displays;
}

} // namespace kestrup
