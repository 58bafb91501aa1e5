#include "app/foundation/helpers/rtf_reader.h"

#include "app/foundation/helpers/mac_roman.h"

#include <QByteArray>
#include <QStringDecoder>

#include <limits>
#include <memory>
#include <vector>

namespace kestrup {

namespace {

// Destinations whose text is not part of the document's body.
bool isHiddenDestination(QByteArrayView word) {
    static constexpr QByteArrayView kHidden[] = {
        "fonttbl", "colortbl",  "stylesheet",        "info",   "pict",    "header",
        "headerl", "headerr",   "headerf",           "footer", "footerl", "footerr",
        "footerf", "listtable", "listoverridetable", "revtbl", "filetbl",
    };
    for (const QByteArrayView hidden : kHidden) {
        if (word == hidden)
            return true;
    }
    return false;
}

// Control words that stand for one character.
std::optional<char16_t> characterOfWord(QByteArrayView word) {
    static constexpr struct {
        QByteArrayView word;
        char16_t character;
    } kCharacters[] = {
        {"par", u'\n'},           {"line", u'\n'},          {"sect", u'\n'},        {"page", u'\n'},
        {"row", u'\n'},           {"tab", u'\t'},           {"cell", u'\t'},        {"emdash", u'\u2014'},
        {"endash", u'\u2013'},    {"bullet", u'\u2022'},    {"lquote", u'\u2018'},  {"rquote", u'\u2019'},
        {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'}, {"enspace", u'\u2002'},
        {"qmspace", u'\u2005'},
    };
    for (const auto& entry : kCharacters) {
        if (word == entry.word)
            return entry.character;
    }
    return std::nullopt;
}

// Turns the bytes of the text and of \'hh escapes into characters.
class ByteDecoder {
public:
    ByteDecoder() { setCodePage(1252); }

    void setMacRoman() { setCodePage(10000); }

    void setCodePage(qint64 codePage) {
        // Looking up a converter costs far more than reading a control word.
        if (codePage == m_codePage)
            return;
        m_codePage = codePage;
        m_macRoman = codePage == 10000;
        m_decoder.reset();
        if (m_macRoman)
            return;
        if (codePage == 65001) {
            m_decoder = std::make_unique<QStringDecoder>(QStringConverter::Utf8);
            return;
        }
        for (const char* pattern : {"windows-%1", "CP%1"}) {
            auto decoder = std::make_unique<QStringDecoder>(
                QString::fromLatin1(pattern).arg(codePage).toLatin1().constData());
            if (decoder->isValid()) {
                m_decoder = std::move(decoder);
                return;
            }
        }
        // An unknown code page reads as the default one, and without a
        // converter for that, as Latin-1, which it extends.
        if (codePage != 1252) {
            setCodePage(1252);
            m_codePage = codePage;
            return;
        }
        m_decoder = std::make_unique<QStringDecoder>(QStringConverter::Latin1);
    }

    void decode(const QByteArray& bytes, QString& out) {
        if (m_macRoman) {
            out += fromMacRoman(bytes);
            return;
        }
        out += m_decoder->decode(bytes);
        // Every run is complete: a lead byte cut off by a control word is lost,
        // not joined with later text.
        m_decoder->resetState();
    }

private:
    qint64 m_codePage = -1;
    bool m_macRoman = false;
    std::unique_ptr<QStringDecoder> m_decoder;
};

// What a group changes and its closing brace restores.
struct GroupState {
    qint64 unicodeSkip = 1; // \ucN: the characters that stand in for each \uN
    bool hidden = false;    // in a destination whose text is not shown
};

class Reader {
public:
    explicit Reader(QByteArrayView data) : m_data(data) {}

    std::optional<QString> read() {
        if (!m_data.startsWith("{\\rtf"))
            return std::nullopt;
        while (m_position < m_data.size()) {
            const char c = m_data[m_position++];
            switch (c) {
            case '{':
                flush();
                m_fallbackToSkip = 0;
                if (m_stack.size() >= size_t(kMaximumRTFGroupDepth))
                    return std::nullopt;
                m_stack.push_back(m_state);
                break;
            case '}':
                flush();
                m_fallbackToSkip = 0;
                if (m_stack.empty())
                    return finished();
                m_state = m_stack.back();
                m_stack.pop_back();
                // The document ends with its outermost group.
                if (m_stack.empty())
                    return finished();
                break;
            case '\\':
                readControl();
                break;
            case '\r':
            case '\n':
            case '\0':
                break;
            case '\t':
                character(u'\t');
                break;
            default:
                byte(c);
                break;
            }
        }
        return finished();
    }

private:
    QString finished() {
        flush();
        // A \uN surrogate without its partner becomes a replacement character.
        for (qsizetype i = 0; i < m_text.size(); ++i) {
            const QChar c = m_text.at(i);
            if (c.isHighSurrogate() && i + 1 < m_text.size() && m_text.at(i + 1).isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                m_text[i] = QChar::ReplacementCharacter;
        }
        return m_text;
    }

    // One character of the \uN fallback is skipped in place of the item.
    bool skipsFallback() {
        if (m_fallbackToSkip <= 0)
            return false;
        --m_fallbackToSkip;
        return true;
    }

    void byte(char c) {
        if (skipsFallback() || m_state.hidden)
            return;
        m_bytes.append(c);
    }

    void character(char16_t c) {
        flush();
        if (skipsFallback() || m_state.hidden)
            return;
        m_text.append(QChar(c));
    }

    void flush() {
        if (m_bytes.isEmpty())
            return;
        m_decoder.decode(m_bytes, m_text);
        m_bytes.clear();
    }

    void readControl() {
        if (m_position >= m_data.size())
            return;
        const char c = m_data[m_position];
        if (isLetter(c)) {
            readWord();
            return;
        }
        ++m_position;
        switch (c) {
        case '\'':
            readHexByte();
            break;
        case '\\':
        case '{':
        case '}':
            byte(c);
            break;
        case '~':
            character(u'\u00A0');
            break;
        case '_':
            character(u'\u2011');
            break;
        case '\r':
        case '\n':
            character(u'\n');
            break;
        case '*':
            flush();
            m_state.hidden = true;
            break;
        default:
            // "\-" (an optional hyphen) and the other symbols show nothing.
            flush();
            skipsFallback();
            break;
        }
    }

    void readHexByte() {
        int value = 0;
        int digits = 0;
        while (digits < 2 && m_position < m_data.size()) {
            const int digit = hexValue(m_data[m_position]);
            if (digit < 0)
                break;
            value = value * 16 + digit;
            ++digits;
            ++m_position;
        }
        if (digits > 0)
            byte(char(value));
    }

    void readWord() {
        const qsizetype start = m_position;
        while (m_position < m_data.size() && isLetter(m_data[m_position]))
            ++m_position;
        const QByteArrayView word = m_data.sliced(start, m_position - start);

        std::optional<qint64> parameter;
        const bool negative =
            m_position + 1 < m_data.size() && m_data[m_position] == '-' && isDigit(m_data[m_position + 1]);
        if (negative)
            ++m_position;
        if (m_position < m_data.size() && isDigit(m_data[m_position])) {
            qint64 value = 0;
            while (m_position < m_data.size() && isDigit(m_data[m_position])) {
                // Held to a range no real parameter leaves.
                value = std::min<qint64>(value * 10 + (m_data[m_position] - '0'), kParameterLimit);
                ++m_position;
            }
            parameter = negative ? -value : value;
        }
        // A space ends the control word and belongs to it.
        if (m_position < m_data.size() && m_data[m_position] == ' ')
            ++m_position;
        flush();
        handleWord(word, parameter);
    }

    void handleWord(QByteArrayView word, std::optional<qint64> parameter) {
        if (word == "bin") {
            // Raw bytes follow, braces and backslashes included.
            m_position +=
                std::min<qint64>(std::max<qint64>(parameter.value_or(0), 0), m_data.size() - m_position);
            return;
        }
        if (skipsFallback())
            return;
        if (isHiddenDestination(word)) {
            m_state.hidden = true;
            return;
        }
        if (word == "ansi")
            m_decoder.setCodePage(1252);
        else if (word == "mac")
            m_decoder.setMacRoman();
        else if (word == "pc")
            m_decoder.setCodePage(437);
        else if (word == "pca")
            m_decoder.setCodePage(850);
        else if (word == "ansicpg" && parameter)
            m_decoder.setCodePage(*parameter);
        else if (word == "uc" && parameter)
            m_state.unicodeSkip = std::max<qint64>(*parameter, 0);
        else if (word == "u" && parameter)
            unicode(*parameter);
        else if (const std::optional<char16_t> c = characterOfWord(word))
            character(*c);
    }

    void unicode(qint64 value) {
        // Values above 32767 are written as negative 16-bit numbers.
        if (value < 0)
            value += 65536;
        if (!m_state.hidden) {
            // Surrogate halves are kept here and paired up at the end; some
            // writers give characters beyond 16 bits as one number.
            if (value >= 0 && value <= 0xFFFF) {
                m_text.append(QChar(char16_t(value)));
            } else {
                const char32_t codePoint = value <= 0x10FFFF ? char32_t(value) : 0xFFFD;
                m_text.append(QString::fromUcs4(&codePoint, 1));
            }
        }
        m_fallbackToSkip = m_state.unicodeSkip;
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c) {
        if (isDigit(c))
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    static constexpr qint64 kParameterLimit = qint64(std::numeric_limits<qint32>::max()) + 1;

    const QByteArrayView m_data;
    qsizetype m_position = 0;
    QString m_text;
    QByteArray m_bytes; // text bytes not yet decoded
    ByteDecoder m_decoder;
    GroupState m_state;
    std::vector<GroupState> m_stack;
    qint64 m_fallbackToSkip = 0;
};

} // namespace

std::optional<QString> plainTextFromRTF(QByteArrayView data) {
    return Reader(data).read();
}

} // namespace kestrup
