#include "app/foundation/helpers/drag_text.h"

#include "app/foundation/helpers/mac_roman.h"
#include "app/foundation/helpers/rtf_reader.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/property_list.h"
#include "platform/mime/content_types.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QStringDecoder>
#include <QTextDocument>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrup {

namespace {

using namespace Qt::StringLiterals;

// The bytes of a text file, or none when it is no regular file, is larger
// than kMaximumDraggedTextFileSize or cannot be read. The size is checked
// before anything is read, and a file that grows while it is read is cut off
// as too large; a FIFO or device never blocks the drag.
std::optional<QByteArray> readTextFileBytes(const QUrl& fileURL) {
    if (!fileURL.isLocalFile())
        return std::nullopt;
    const int fd = ::open(QFile::encodeName(fileURL.toLocalFile()).constData(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaximumDraggedTextFileSize) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        filled += n;
        if (filled == bytes.size() && filled <= kMaximumDraggedTextFileSize)
            bytes.resize(std::min<qsizetype>(filled * 2, kMaximumDraggedTextFileSize + 1));
    }
    ::close(fd);
    if (filled > kMaximumDraggedTextFileSize)
        return std::nullopt;
    bytes.truncate(filled);
    return bytes;
}

// The path extension: the part of the file name after its last dot.
QString pathExtension(const QUrl& fileURL) {
    return QFileInfo(fileURL.path()).suffix();
}

// Strict UTF-8: any malformed or cut-off sequence fails. A byte-order mark is
// dropped.
std::optional<QString> decodedUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Strict UTF-16: a byte-order mark says the byte order (and is dropped);
// without one the text is big-endian, as the standard says. An odd number of
// bytes or a surrogate without its partner fails.
std::optional<QString> decodedUtf16(QByteArrayView bytes) {
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    bool littleEndian = false;
    qsizetype start = 0;
    if (bytes.startsWith("\xFF\xFE")) {
        littleEndian = true;
        start = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        start = 2;
    }
    QString text;
    text.reserve((bytes.size() - start) / 2);
    for (qsizetype i = start; i < bytes.size(); i += 2) {
        const auto first = char16_t(static_cast<unsigned char>(bytes[i]));
        const auto second = char16_t(static_cast<unsigned char>(bytes[i + 1]));
        text.append(QChar(littleEndian ? char16_t(second << 8 | first) : char16_t(first << 8 | second)));
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return std::nullopt;
    }
    return text;
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

std::optional<QString> trimmed(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    return text->trimmed();
}

// A text document that loads nothing an HTML document refers to: a clipping
// from the web must not make the drag fetch its images or style sheets, nor
// read local files it names.
class DetachedTextDocument final : public QTextDocument {
public:
    DetachedTextDocument() {
        // Without a provider of its own the document would ask the
        // application-wide one after loadResource.
        setResourceProvider([](const QUrl&) { return QVariant(); });
    }

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

bool usesPlainTextDragOut() {
    return normalizedTextDragOutBehavior(settingValues().filesShelfTextDragOutBehaviorPref.get()) ==
           "plainText"_L1;
}

std::optional<QString> textDropFileContent(const QUrl& fileURL) {
    if (!usesPlainTextDragOut())
        return std::nullopt;
    const QString extension = pathExtension(fileURL).toLower();
    if (extension == "textclipping"_L1)
        return trimmed(pasteboardItemForTextFile(fileURL));
    if (extension == "txt"_L1 || extension == "md"_L1) {
        const std::optional<QByteArray> bytes = readTextFileBytes(fileURL);
        if (!bytes)
            return std::nullopt;
        std::optional<QString> text = decodedUtf8(*bytes);
        if (!text)
            text = decodedUtf16(*bytes);
        return trimmed(text);
    }
    if (extension == "rtf"_L1)
        return plainTextFromRTFFile(fileURL);
    return std::nullopt;
}

namespace {

std::optional<QVariantMap> clippingEntries(const QByteArray& bytes) {
    const std::optional<QVariant> root = plist::fromData(bytes);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant utiData = root->toMap().value(QStringLiteral("UTI-Data"));
    if (utiData.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return utiData.toMap();
}

std::optional<QString> clippingText(const QVariantMap& entries) {

    const QVariant plainText = entries.value(mime::pasteboardTypeString);
    if (plainText.typeId() == QMetaType::QString && !isBlank(plainText.toString()))
        return plainText.toString();
    if (std::optional<QString> text =
            textFromClippingValue(entries.value(u"com.apple.traditional-mac-plain-text"_s)))
        return text;
    return plainTextFromClippingHTML(entries.value(u"public.html"_s));
}

} // namespace

std::optional<QString> pasteboardItemForTextFile(const QUrl& fileURL) {
    if (pathExtension(fileURL).compare("textClipping"_L1, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const std::optional<QByteArray> bytes = readTextFileBytes(fileURL);
    if (!bytes)
        return std::nullopt;
    // A clipping stored as an XML property list is valid UTF-8 too, and would
    // otherwise be handed over as its XML source: its entries are read first.
    std::optional<QVariantMap> entries = clippingEntries(*bytes);
    if (!entries) {
        if (const std::optional<QString> text = decodedUtf8(*bytes); text && !isBlank(*text))
            return text;
        return std::nullopt;
    }
    return clippingText(*entries);
}

std::optional<QString> textFromClippingValue(const QVariant& value) {
    QByteArray base64;
    if (value.typeId() == QMetaType::QString) {
        base64 = value.toString().toUtf8();
    } else if (value.typeId() == QMetaType::QByteArray) {
        base64 = value.toByteArray();
        if (!decodedUtf8(base64))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        base64, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    if (std::optional<QString> text = decodedUtf8(*decoded); text && !isBlank(*text))
        return text;
    QString text = fromMacRoman(*decoded);
    if (isBlank(text))
        return std::nullopt;
    return text;
}

std::optional<QString> plainTextFromClippingHTML(const QVariant& value) {
    const std::optional<QString> html = textFromClippingValue(value);
    if (!html)
        return std::nullopt;
    DetachedTextDocument document;
    document.setHtml(*html);
    const QString text = document.toPlainText().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> plainTextFromRTFFile(const QUrl& fileURL) {
    const std::optional<QByteArray> bytes = readTextFileBytes(fileURL);
    if (!bytes)
        return std::nullopt;
    const std::optional<QString> text = plainTextFromRTF(*bytes);
    if (!text || isBlank(*text))
        return std::nullopt;
    return text->trimmed();
}

DraggingItem draggingItemForFile(const QUrl& fileURL) {
    if (std::optional<QString> text = textDropFileContent(fileURL); text && !text->isEmpty())
        return DraggingItem{*text, {}, {}};
    return DraggingItem{fileURL, {}, {}};
}

void writeDraggingItems(QMimeData& data, const QList<DraggingItem>& items) {
    QStringList texts;
    QList<QUrl> urls;
    for (const DraggingItem& item : items) {
        if (const QString* text = std::get_if<QString>(&item.pasteboardWriter))
            texts.append(*text);
        else
            urls.append(std::get<QUrl>(item.pasteboardWriter));
    }
    if (!texts.isEmpty()) {
        const QString text = texts.join(QLatin1Char('\n'));
        data.setData(
            mime::mimeTypeForName(mime::pasteboardTypeString).value_or(u"text/plain;charset=utf-8"_s),
            text.toUtf8());
        data.setText(text);
    }
    if (!urls.isEmpty())
        data.setUrls(urls);
}

} // namespace kestrup
