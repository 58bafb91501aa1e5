#pragma once

// Small operations that several windows share: the titles of the menu entries
// that copy or move items to a drop shelf, and the text form of a digest.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kestrup {

// "Copy 1 item to Drop Shelf" for one item, else "Copy <count> items to Drop
// Shelf" (0 included), localised.
QString dropShelfCopyItemsTitle(qint64 count);
// The same with "Move".
QString dropShelfMoveItemsTitle(qint64 count);

// One lower-case two-digit hexadecimal string per byte of the digest (a
// SHA-256 digest of QCryptographicHash), in order; joined without a separator
// they give the digest's usual text.
QStringList digestHexStrings(const QByteArray& digest);

} // namespace kestrup
