#pragma once

// Symbols: the small monochrome pictures the views name ("eye", "doc.on.doc",
// "square.and.arrow.up"). The names stay as data; one table in resources/symbols
// maps each to a bundled SVG, drawn here in the colour the caller asks for. A
// name the table does not hold has no picture, and callers then show none.
// Main thread (drawing uses the GUI).

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kestrup::symbols {

// Whether the table holds `name` (exact, case-sensitive).
bool hasSymbol(const QString& name);
// Every name of the table, sorted.
QStringList symbolNames();
// The resource path of the symbol's SVG (":/symbols/eye.svg"); empty for an
// unknown name.
QString symbolFilePath(const QString& name);

// The symbol drawn in `colour` (its alpha included), fitted and centred in
// `size` logical pixels, at `devicePixelRatio`; a null image for an unknown
// name or an empty size.
QImage symbolImage(const QString& name, const QSize& size, const QColor& colour,
                   qreal devicePixelRatio = 1.0);
// The symbol as an icon in `colour`, drawn afresh at every size asked; a null
// icon for an unknown name.
QIcon symbolIcon(const QString& name, const QColor& colour);

} // namespace kestrup::symbols
