#include "platform/defaults/property_list.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QVariantHash>

#include <plist/plist.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// The pre-scan has bounded the depth already; the bound here keeps the
// recursion finite whatever reached libplist.
std::optional<QVariant> fromNode(plist_t node, int depth) {
    if (depth > kMaximumDepth)
        return std::nullopt;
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
            std::optional<QVariant> item = fromNode(plist_array_get_item(node, i), depth + 1);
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
            std::optional<QVariant> value = fromNode(child, depth + 1);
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

std::optional<QVariant> normalized(const QVariant& value, int maximumDepth) {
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
        if (maximumDepth < 1)
            return std::nullopt;
        QVariantList list;
        for (const QString& s : value.toStringList())
            list.append(QVariant(s));
        return QVariant(list);
    }
    case QMetaType::QVariantList: {
        if (maximumDepth < 1)
            return std::nullopt;
        QVariantList list;
        for (const QVariant& item : value.toList()) {
            std::optional<QVariant> n = normalized(item, maximumDepth - 1);
            if (!n)
                return std::nullopt;
            list.append(std::move(*n));
        }
        return QVariant(list);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        if (maximumDepth < 1)
            return std::nullopt;
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.constBegin(); it != source.constEnd(); ++it) {
            std::optional<QVariant> n = normalized(it.value(), maximumDepth - 1);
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
    if (data.isEmpty() || quint64(data.size()) > std::numeric_limits<uint32_t>::max() || !preScan(data))
        return std::nullopt;
    plist_t raw = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &raw);
    Node root(raw);
    if (!root)
        return std::nullopt;
    return fromNode(root.get(), 1);
}

// --- the pre-scan -------------------------------------------------------------

namespace {

constexpr char kBinaryMagic[] = "bplist00";
constexpr quint64 kMagicSize = 8;
constexpr quint64 kTrailerSize = 32;

quint64 bigEndian(const uchar* bytes, quint64 size) {
    quint64 value = 0;
    for (quint64 i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// The binary form: a header, the objects, a table of their offsets and a
// trailer that locates the table. Every object is checked once, in table
// order; then a walk from the top object with an explicit stack measures the
// depth, remembering the height of every container it finished so that shared
// objects are measured once.
class BinaryScan {
public:
    explicit BinaryScan(const QByteArray& data)
        : m_bytes(reinterpret_cast<const uchar*>(data.constData())), m_size(quint64(data.size())) {}

    bool run() { return readTrailer() && checkObjects() && checkDepth(); }

private:
    enum class Kind : uchar { scalar, string, array, dictionary };

    struct Object {
        quint64 start = 0; // its marker
        quint64 end = 0;   // just past its last byte
        Kind kind = Kind::scalar;
        quint64 count = 0;    // references of an array; keys of a dictionary
        quint64 refStart = 0; // where its references begin
    };

    bool readTrailer() {
        if (m_size < kMagicSize + 1 + 1 + kTrailerSize)
            return false;
        const uchar* trailer = m_bytes + m_size - kTrailerSize;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_objectCount = bigEndian(trailer + 8, 8);
        m_topObject = bigEndian(trailer + 16, 8);
        m_tableOffset = bigEndian(trailer + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return false;
        if (m_objectCount == 0 || m_topObject >= m_objectCount)
            return false;
        // The objects lie between the header and the table, the table before
        // the trailer.
        if (m_tableOffset <= kMagicSize || m_tableOffset >= m_size - kTrailerSize)
            return false;
        return m_objectCount <= (m_size - kTrailerSize - m_tableOffset) / m_offsetSize;
    }

    quint64 offsetOf(quint64 index) const {
        return bigEndian(m_bytes + m_tableOffset + index * m_offsetSize, m_offsetSize);
    }

    quint64 referenceAt(quint64 position) const { return bigEndian(m_bytes + position, m_refSize); }

    // Whether `size` bytes from `position` lie inside the object area.
    bool fits(quint64 position, quint64 size) const {
        return position <= m_tableOffset && size <= m_tableOffset - position;
    }

    // The count held in a marker's low four bits, or, when those are all
    // set, in the integer object that follows the marker.
    bool readCount(quint64* position, quint64* count) const {
        const uchar low = m_bytes[*position] & 0x0F;
        ++*position;
        if (low != 0x0F) {
            *count = low;
            return true;
        }
        if (!fits(*position, 1) || (m_bytes[*position] & 0xF0) != 0x10)
            return false;
        const quint64 size = quint64(1) << (m_bytes[*position] & 0x0F);
        ++*position;
        if (size > 8 || !fits(*position, size))
            return false;
        *count = bigEndian(m_bytes + *position, size);
        *position += size;
        return true;
    }

    // Checks the object at the start of `object->start` and fills in the rest
    // of `object`.
    bool readObject(Object* object) const {
        quint64 position = object->start;
        const uchar marker = m_bytes[position];
        const uchar low = marker & 0x0F;
        const auto sized = [&](bool valid, quint64 size) {
            if (!valid || !fits(position + 1, size))
                return false;
            object->end = position + 1 + size;
            return true;
        };
        switch (marker >> 4) {
        case 0x0: // null, false, true, fill
            return sized(true, 0);
        case 0x1: // integer of 2^n bytes
            return sized(low <= 4, quint64(1) << std::min<uchar>(low, 4));
        case 0x2: // real of 2^n bytes
            return sized(low == 2 || low == 3, quint64(1) << std::min<uchar>(low, 3));
        case 0x3: // date
            return sized(low == 3, 8);
        case 0x8: // uid
            return sized(true, quint64(low) + 1);
        case 0x4: { // data
            quint64 length = 0;
            if (!readCount(&position, &length) || !fits(position, length))
                return false;
            object->end = position + length;
            return true;
        }
        case 0x5: { // ASCII string
            quint64 length = 0;
            if (!readCount(&position, &length) || !fits(position, length))
                return false;
            object->kind = Kind::string;
            object->end = position + length;
            return std::memchr(m_bytes + position, 0, length) == nullptr;
        }
        case 0x6: { // UTF-16 string, big-endian units
            quint64 length = 0;
            if (!readCount(&position, &length) || length > m_tableOffset / 2 || !fits(position, length * 2))
                return false;
            object->kind = Kind::string;
            object->end = position + length * 2;
            for (quint64 i = 0; i < length; ++i) {
                if (m_bytes[position + 2 * i] == 0 && m_bytes[position + 2 * i + 1] == 0)
                    return false;
            }
            return true;
        }
        case 0xA:   // array
        case 0xC:   // set, read as an array
        case 0xD: { // dictionary: its keys, then its values
            quint64 count = 0;
            if (!readCount(&position, &count))
                return false;
            const quint64 references = (marker >> 4) == 0xD ? 2 : 1;
            if (count > m_tableOffset / references / m_refSize ||
                !fits(position, count * references * m_refSize))
                return false;
            object->kind = (marker >> 4) == 0xD ? Kind::dictionary : Kind::array;
            object->count = count;
            object->refStart = position;
            object->end = position + count * references * m_refSize;
            for (quint64 i = 0; i < count * references; ++i) {
                if (referenceAt(position + i * m_refSize) >= m_objectCount)
                    return false;
            }
            return true;
        }
        default:
            return false;
        }
    }

    // Each object must have bytes of its own: table entries that share or
    // overlap bytes would let a small file make the checks (and libplist)
    // read the same large object again and again.
    bool checkObjects() {
        m_kinds.assign(m_objectCount, Kind::scalar);
        std::vector<bool> used(m_tableOffset, false);
        for (quint64 i = 0; i < m_objectCount; ++i) {
            Object object;
            object.start = offsetOf(i);
            if (object.start < kMagicSize || object.start >= m_tableOffset || used[object.start])
                return false;
            if (!readObject(&object))
                return false;
            for (quint64 at = object.start; at < object.end; ++at) {
                if (used[at])
                    return false;
                used[at] = true;
            }
            m_kinds[i] = object.kind;
        }
        return true;
    }

    bool isContainer(quint64 index) const {
        return m_kinds[index] == Kind::array || m_kinds[index] == Kind::dictionary;
    }

    bool checkDepth() {
        if (!isContainer(m_topObject))
            return true;
        struct Frame {
            Object object;
            quint64 index = 0;
            quint64 next = 0;    // the next reference to look at
            quint16 deepest = 0; // the greatest height among its children so far
        };
        enum : uchar { unseen, onPath, measured };
        std::vector<uchar> state(m_objectCount, unseen);
        std::vector<quint16> height(m_objectCount, 0);
        std::vector<Frame> path;
        path.reserve(kMaximumDepth);

        const auto enter = [&](quint64 index) {
            Frame frame;
            frame.index = index;
            frame.object.start = offsetOf(index);
            readObject(&frame.object); // checked already
            state[index] = onPath;
            path.push_back(frame);
        };
        enter(m_topObject);
        while (!path.empty()) {
            Frame& frame = path.back();
            const bool dictionary = frame.object.kind == Kind::dictionary;
            const quint64 references = frame.object.count * (dictionary ? 2 : 1);
            if (frame.next == references) {
                const quint16 finished = quint16(frame.deepest + 1);
                height[frame.index] = finished;
                state[frame.index] = measured;
                path.pop_back();
                if (!path.empty())
                    path.back().deepest = std::max(path.back().deepest, finished);
                continue;
            }
            const bool key = dictionary && frame.next < frame.object.count;
            const quint64 child = referenceAt(frame.object.refStart + frame.next * m_refSize);
            ++frame.next;
            if (key) {
                if (m_kinds[child] != Kind::string)
                    return false;
                continue;
            }
            if (!isContainer(child))
                continue;
            if (state[child] == onPath)
                return false; // a cycle
            if (state[child] == measured) {
                if (path.size() + height[child] > quint64(kMaximumDepth))
                    return false;
                frame.deepest = std::max(frame.deepest, height[child]);
                continue;
            }
            if (path.size() >= quint64(kMaximumDepth))
                return false;
            enter(child);
        }
        return true;
    }

    const uchar* const m_bytes;
    const quint64 m_size;
    quint64 m_offsetSize = 0;
    quint64 m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_topObject = 0;
    quint64 m_tableOffset = 0;
    std::vector<Kind> m_kinds;
};

bool startsAt(const char* text, qsizetype size, qsizetype at, const char* prefix) {
    const qsizetype length = qsizetype(std::strlen(prefix));
    return size - at >= length && std::memcmp(text + at, prefix, size_t(length)) == 0;
}

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':' || c == '.';
}

// The XML form: counts the open array and dict elements in one pass. Comments,
// character data and processing instructions are skipped as the parser skips
// them; whatever the pass could misread (a document type with an internal
// subset, '<' inside a tag, a close without an open) is refused rather than
// guessed.
bool scanXml(const QByteArray& data) {
    const char* text = data.constData();
    const qsizetype size = data.size();
    const auto skipPast = [&](qsizetype from, const QByteArray& end) {
        const qsizetype at = data.indexOf(end, from);
        return at < 0 ? qsizetype(-1) : at + end.size();
    };
    int depth = 0;
    qsizetype i = 0;
    while (i < size) {
        const char* open = static_cast<const char*>(std::memchr(text + i, '<', size_t(size - i)));
        if (!open)
            return true;
        i = open - text;
        if (startsAt(text, size, i, "<!--")) {
            i = skipPast(i + 4, QByteArrayLiteral("-->"));
        } else if (startsAt(text, size, i, "<![CDATA[")) {
            i = skipPast(i + 9, QByteArrayLiteral("]]>"));
        } else if (startsAt(text, size, i, "<?")) {
            i = skipPast(i + 2, QByteArrayLiteral("?>"));
        } else {
            qsizetype j = i + 1;
            const bool declaration = j < size && text[j] == '!';
            const bool closing = j < size && text[j] == '/';
            if (declaration || closing)
                ++j;
            const qsizetype nameStart = j;
            while (j < size && isNameCharacter(text[j]))
                ++j;
            const QByteArray name = QByteArray::fromRawData(text + nameStart, j - nameStart);
            char quote = 0;
            for (; j < size; ++j) {
                const char c = text[j];
                if (c == '<' || (declaration && c == '['))
                    return false;
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            if (j == size)
                return false;
            const bool empty = text[j - 1] == '/';
            if (!declaration && (name == "array" || name == "dict")) {
                if (closing && --depth < 0)
                    return false;
                // An empty element is a level too, one that closes at once.
                if (!closing && depth + 1 > kMaximumDepth)
                    return false;
                if (!closing && !empty)
                    ++depth;
            }
            i = j + 1;
        }
        if (i < 0)
            return false;
    }
    return true;
}

} // namespace

bool preScan(const QByteArray& data) {
    if (data.startsWith(kBinaryMagic))
        return BinaryScan(data).run();
    return scanXml(data);
}

FileRead readFile(const QString& path) {
    FileRead result;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return result;
        result.status = FileRead::failed;
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    const auto finish = [&](FileRead::Status status, const QString& error) {
        ::close(fd);
        result.status = status;
        result.error = error;
        if (status != FileRead::read)
            result.bytes.clear();
        return result;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return finish(FileRead::failed, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        return finish(FileRead::unreadable, QStringLiteral("not a regular file"));
    if (st.st_size > kMaximumFileSize)
        return finish(FileRead::unreadable, QStringLiteral("larger than %1 bytes").arg(kMaximumFileSize));
    // The size is a hint only: the file may grow while it is read.
    result.bytes.resize(qsizetype(std::min<qint64>(st.st_size, kMaximumFileSize) + 1));
    qsizetype filled = 0;
    while (filled < result.bytes.size()) {
        const ssize_t n = ::read(fd, result.bytes.data() + filled, size_t(result.bytes.size() - filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return finish(FileRead::failed, QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (n == 0)
            break;
        filled += n;
        if (filled == result.bytes.size() && filled <= kMaximumFileSize)
            result.bytes.resize(std::min<qsizetype>(filled * 2, kMaximumFileSize + 1));
    }
    result.bytes.truncate(filled);
    if (filled > kMaximumFileSize)
        return finish(FileRead::unreadable, QStringLiteral("larger than %1 bytes").arg(kMaximumFileSize));
    return finish(FileRead::read, QString());
}

} // namespace kestrup::plist
