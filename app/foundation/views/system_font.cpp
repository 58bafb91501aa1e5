#include "app/foundation/views/system_font.h"

#include <QGuiApplication>
#include <QScreen>

namespace kestrup {

QFont systemFontOfSize(double points, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    // Qt turns point sizes into pixels at the screen's logical DPI; this undoes
    // that, so fractional sizes stay exact where setPixelSize would round.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(points * 72.0 / (dpi > 0 ? dpi : 96.0));
    font.setWeight(weight);
    return font;
}

} // namespace kestrup
