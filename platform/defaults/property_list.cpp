#include "platform/defaults/property_list.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantHash>

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace kestrup::plist {

namespace {

// Seconds between the Unix epoch and 1 January 2001, the epoch of
// property-list dates.
constexpr qint64 kReferenceDateOffset = 978307200;

struct NodeDeleter {
    void operator()(plist_t node) const {
        if (node)
            plist_free(node);
    }
};
using Node = std::unique_ptr<void, NodeDeleter>;

qint64 floorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::optional<QVariant> normalizedDate(const QDateTime& date) {
    if (!date.isValid())
        return std::nullopt;
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(floorDiv(date.toMSecsSinceEpoch(), 1000), Qt::UTC);
    // The XML form spells the year with four digits.
    if (utc.date().year() < 1 || utc.date().year() > 9999)
        return std::nullopt;
    return QVariant(utc);
}

QString isoText(const QDateTime& utc) {
    return utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
}

// libplist 2.2 passes date seconds through an int32_t, which covers only the
// years 1933 to 2069; dates outside go through the XML text, which the library
// reads and writes at full range.
plist_t newDate(const QDateTime& utc) {
    const qint64 seconds = utc.toSecsSinceEpoch() - kReferenceDateOffset;
    if (seconds > std::numeric_limits<int32_t>::min() && seconds < std::numeric_limits<int32_t>::max())
        return plist_new_date(int32_t(seconds), 0);
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><date>" +
                           isoText(utc).toLatin1() + "</date></plist>";
    plist_t node = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &node);
    return node;
}

std::optional<QDateTime> dateOf(plist_t node) {
    int32_t seconds = 0;
    int32_t micros = 0;
    plist_get_date_val(node, &seconds, &micros);
    if (seconds != std::numeric_limits<int32_t>::min() && seconds != std::numeric_limits<int32_t>::max())
        return QDateTime::fromSecsSinceEpoch(qint64(seconds) + kReferenceDateOffset, Qt::UTC);
    // Out of the int32_t range: read the instant back from the XML text.
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    if (!xml)
        return std::nullopt;
    const QByteArray text(xml, qsizetype(length));
    plist_to_xml_free(xml);
    const qsizetype start = text.indexOf("<date>");
    const qsizetype end = text.indexOf("</date>");
    if (start < 0 || end < start)
        return std::nullopt;
    QDateTime date =
        QDateTime::fromString(QString::fromLatin1(text.mid(start + 6, end - start - 6)), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date.toUTC();
}

plist_t toNode(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::LongLong:
        // libplist keeps integers as uint64_t; the two's-complement pattern of
        // a negative number is written and read back with its sign.
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::Double:
        return plist_new_real(value.toDouble());
    case QMetaType::QString:
        return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), uint64_t(data.size()));
    }
    case QMetaType::QDateTime:
        return newDate(value.toDateTime());
    case QMetaType::QVariantList: {
        plist_t array = plist_new_array();
        for (const QVariant& item : value.toList()) {
            plist_t child = toNode(item);
            if (!child) {
                plist_free(array);
                return nullptr;
            }
            plist_array_append_item(array, child);
        }
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            plist_t child = toNode(it.value());
            if (!child) {
                plist_free(dict);
                return nullptr;
            }
            plist_dict_set_item(dict, it.key().toUtf8().constData(), child);
        }
        return dict;
    }
    default:
        return nullptr;
    }
}

std::optional<QVariant> fromNode(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return QVariant(b != 0);
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return QVariant(qint64(u));
    }
    case PLIST_UID: {
        uint64_t u = 0;
        plist_get_uid_val(node, &u);
        return QVariant(qint64(u));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return QVariant(d);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return QVariant(QString::fromUtf8(text, qsizetype(length)));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* data = plist_get_data_ptr(node, &length);
        return QVariant(QByteArray(data, qsizetype(length)));
    }
    case PLIST_DATE: {
        const std::optional<QDateTime> date = dateOf(node);
        if (!date)
            return std::nullopt;
        return QVariant(*date);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        list.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            std::optional<QVariant> item = fromNode(plist_array_get_item(node, i));
            if (!item)
                return std::nullopt;
            list.append(std::move(*item));
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        bool ok = true;
        while (iter && ok) {
            char* key = nullptr;
            plist_t child = nullptr;
            plist_dict_next_item(node, iter, &key, &child);
            if (!child) {
                std::free(key);
                break;
            }
            std::optional<QVariant> value = fromNode(child);
            if (value)
                map.insert(QString::fromUtf8(key), std::move(*value));
            else
                ok = false;
            std::free(key);
        }
        std::free(iter);
        if (!ok)
            return std::nullopt;
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QVariant> normalized(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return QVariant(value.toBool());
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QVariant(qint64(value.toLongLong()));
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QVariant(qint64(u));
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return QVariant(value.toDouble());
    case QMetaType::QString:
        return QVariant(value.toString());
    case QMetaType::QByteArray:
        return QVariant(value.toByteArray());
    case QMetaType::QDateTime:
        return normalizedDate(value.toDateTime());
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString& s : value.toStringList())
            list.append(QVariant(s));
        return QVariant(list);
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& item : value.toList()) {
            std::optional<QVariant> n = normalized(item);
            if (!n)
                return std::nullopt;
            list.append(std::move(*n));
        }
        return QVariant(list);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.constBegin(); it != source.constEnd(); ++it) {
            std::optional<QVariant> n = normalized(it.value());
            if (!n)
                return std::nullopt;
            map.insert(it.key(), std::move(*n));
        }
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> toXml(const QVariant& value) {
    const std::optional<QVariant> n = normalized(value);
    if (!n)
        return std::nullopt;
    Node root(toNode(*n));
    if (!root)
        return std::nullopt;
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (!xml)
        return std::nullopt;
    QByteArray result(xml, qsizetype(length));
    plist_to_xml_free(xml);
    return result;
}

std::optional<QVariant> fromData(const QByteArray& data) {
    if (data.isEmpty() || quint64(data.size()) > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    plist_t raw = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &raw);
    Node root(raw);
    if (!root)
        return std::nullopt;
    return fromNode(root.get());
}

} // namespace kestrup::plist
