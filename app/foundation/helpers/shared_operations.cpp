#include "app/foundation/helpers/shared_operations.h"

#include "app/foundation/localized.h"

namespace kestrup {

QString dropShelfCopyItemsTitle(qint64 count) {
    if (count == 1)
        return localized(QStringLiteral("Copy 1 item to Drop Shelf"));
    return localized(QStringLiteral("Copy %d items to Drop Shelf"), count);
}

QString dropShelfMoveItemsTitle(qint64 count) {
    if (count == 1)
        return localized(QStringLiteral("Move 1 item to Drop Shelf"));
    return localized(QStringLiteral("Move %d items to Drop Shelf"), count);
}

QStringList digestHexStrings(const QByteArray& digest) {
    QStringList strings;
    strings.reserve(digest.size());
    for (const char byte : digest)
        strings.append(QStringLiteral("%1").arg(quint8(byte), 2, 16, QLatin1Char('0')));
    return strings;
}

} // namespace kestrup
