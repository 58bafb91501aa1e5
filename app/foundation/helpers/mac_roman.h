#pragma once

// Mac OS Roman, the single-byte encoding of older Mac text: ASCII below 0x80
// and a table of its own above. Every byte has a character, so decoding never
// fails.

#include <QByteArrayView>
#include <QChar>
#include <QString>

namespace kestrup {

QChar macRomanCharacter(unsigned char byte);
QString fromMacRoman(QByteArrayView bytes);

} // namespace kestrup
