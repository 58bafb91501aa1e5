#pragma once

// Hand-made binary property lists, so that tests can build exactly the bytes
// a writer never would: a key holding U+0000, references that form a cycle,
// nesting far beyond what the reader accepts.

#include <QByteArray>
#include <QList>
#include <QString>

namespace kestrup::test {

// The marker byte of an object kind with its count, and the count as an
// integer object after it when it does not fit the marker's low four bits.
inline QByteArray binaryMarker(int kind, quint64 count) {
    QByteArray bytes;
    if (count < 15) {
        bytes.append(char((kind << 4) | int(count)));
        return bytes;
    }
    bytes.append(char((kind << 4) | 0x0F));
    bytes.append(char(0x13)); // an 8-byte integer
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.append(char((count >> shift) & 0xFF));
    return bytes;
}

inline QByteArray bigEndianBytes(quint64 value, int size) {
    QByteArray bytes;
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
    return bytes;
}

inline int bytesFor(quint64 largest) {
    if (largest <= 0xFF)
        return 1;
    if (largest <= 0xFFFF)
        return 2;
    return largest <= 0xFFFFFFFFu ? 4 : 8;
}

// Objects are added in order; each gets the next index. References are
// written with `refSize` bytes, which must fit every index.
class BinaryPlist {
public:
    explicit BinaryPlist(int refSize = 1) : m_refSize(refSize) {}

    quint64 add(const QByteArray& object) {
        m_objects.append(object);
        return quint64(m_objects.size() - 1);
    }
    quint64 addTrue() { return add(QByteArray(1, char(0x09))); }
    quint64 addAscii(const QByteArray& text) { return add(binaryMarker(0x5, quint64(text.size())) + text); }
    quint64 addUtf16(const QString& text) {
        QByteArray object = binaryMarker(0x6, quint64(text.size()));
        for (const QChar c : text)
            object += bigEndianBytes(c.unicode(), 2);
        return add(object);
    }
    quint64 addArray(const QList<quint64>& items) {
        return add(binaryMarker(0xA, quint64(items.size())) + refs(items));
    }
    quint64 addDictionary(const QList<quint64>& keys, const QList<quint64>& values) {
        return add(binaryMarker(0xD, quint64(keys.size())) + refs(keys) + refs(values));
    }
    // An object whose content is filled in later (to make cycles).
    void replace(quint64 index, const QByteArray& object) { m_objects[qsizetype(index)] = object; }
    QByteArray arrayObject(const QList<quint64>& items) const {
        return binaryMarker(0xA, quint64(items.size())) + refs(items);
    }

    QByteArray bytes(quint64 top = 0) const {
        QByteArray data("bplist00");
        QList<quint64> offsets;
        for (const QByteArray& object : m_objects) {
            offsets.append(quint64(data.size()));
            data += object;
        }
        const quint64 tableOffset = quint64(data.size());
        const int offsetSize = bytesFor(tableOffset);
        for (const quint64 offset : std::as_const(offsets))
            data += bigEndianBytes(offset, offsetSize);
        data += QByteArray(6, '\0');
        data.append(char(offsetSize));
        data.append(char(m_refSize));
        data += bigEndianBytes(quint64(m_objects.size()), 8);
        data += bigEndianBytes(top, 8);
        data += bigEndianBytes(tableOffset, 8);
        return data;
    }

private:
    QByteArray refs(const QList<quint64>& items) const {
        QByteArray bytes;
        for (const quint64 item : items)
            bytes += bigEndianBytes(item, m_refSize);
        return bytes;
    }

    int m_refSize;
    QList<QByteArray> m_objects;
};

// The smallest file that stopped the program at every start: a dictionary
// whose one key, in UTF-16, ends with U+0000.
inline QByteArray binaryWithNulInKey() {
    BinaryPlist plist;
    const quint64 dictionary = plist.add(QByteArray());
    const quint64 key = plist.addUtf16(QString(QStringLiteral("a")) + QChar(0));
    const quint64 value = plist.addTrue();
    plist.replace(dictionary, binaryMarker(0xD, 1) + bigEndianBytes(key, 1) + bigEndianBytes(value, 1));
    return plist.bytes();
}

// `levels` arrays, each holding the next; the innermost is empty.
inline QByteArray binaryNestedArrays(quint64 levels) {
    BinaryPlist plist(bytesFor(levels));
    for (quint64 i = 0; i + 1 < levels; ++i)
        plist.addArray({i + 1});
    plist.addArray({});
    return plist.bytes();
}

// The same in the XML form: `levels` arrays, or dictionaries each holding the
// next under the key "k".
inline QByteArray xmlNested(int levels, bool dictionaries = false) {
    const QByteArray open = dictionaries ? "<dict><key>k</key>" : "<array>";
    const QByteArray innermost = dictionaries ? "<dict/>" : "<array/>";
    const QByteArray close = dictionaries ? "</dict>" : "</array>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" +
           open.repeated(levels - 1) + innermost + close.repeated(levels - 1) + "\n</plist>\n";
}

} // namespace kestrup::test
