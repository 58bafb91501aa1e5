#include "app/foundation/string_format.h"

#include "platform/defaults/number_conversion.h"

#include <QByteArray>
#include <QChar>
#include <QMetaType>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <optional>

namespace kestrup {

namespace {

// Widths and precisions beyond this are treated as malformed: no text of the
// program needs them and they would only make huge allocations.
constexpr int kMaxFieldSize = 65535;

enum class Length { none, hh, h, l, ll, L, j, z, t };

struct Spec {
    bool leftAlign = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zeroPad = false;
    int width = -1;
    int precision = -1;
    Length length = Length::none;
    QChar conversion;
};

// printf in the "C" locale, so that the decimal point is always '.', whatever
// locale the process runs in; the caller then puts in the user's separator.
template <typename... Args> QByteArray cFormat(const QByteArray& directive, Args... args) {
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const locale_t previous = cLocale ? uselocale(cLocale) : locale_t(nullptr);
    const int size = std::snprintf(nullptr, 0, directive.constData(), args...);
    QByteArray out;
    if (size > 0) {
        out.resize(size);
        std::snprintf(out.data(), size_t(size) + 1, directive.constData(), args...);
    }
    if (cLocale)
        uselocale(previous);
    return out;
}

QByteArray cSpec(const Spec& directive, const char* lengthAndConversion) {
    QByteArray out("%");
    if (directive.leftAlign)
        out += '-';
    if (directive.plus)
        out += '+';
    if (directive.space)
        out += ' ';
    if (directive.alternate)
        out += '#';
    if (directive.zeroPad)
        out += '0';
    if (directive.width >= 0)
        out += QByteArray::number(directive.width);
    if (directive.precision >= 0)
        out += '.' + QByteArray::number(directive.precision);
    out += lengthAndConversion;
    return out;
}

bool isFloating(const QVariant& value) {
    const int id = value.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

qlonglong signedValue(const QVariant& value) {
    if (isFloating(value))
        return doubleToInteger(value.toDouble());
    if (value.metaType().id() == QMetaType::QString || value.metaType().id() == QMetaType::QByteArray)
        return value.toString().trimmed().toLongLong();
    if (value.metaType().id() == QMetaType::ULongLong || value.metaType().id() == QMetaType::ULong)
        return qlonglong(value.toULongLong());
    if (value.metaType().id() == QMetaType::QChar)
        return value.toChar().unicode();
    return value.toLongLong();
}

// The integer as C would see it after the default promotions and the length
// modifier's conversion.
qlonglong narrowSigned(qlonglong v, Length length) {
    switch (length) {
    case Length::hh:
        return static_cast<signed char>(v);
    case Length::h:
        return static_cast<short>(v);
    case Length::none:
        return static_cast<int>(v);
    default:
        return v;
    }
}

qulonglong narrowUnsigned(qlonglong v, Length length) {
    const auto u = static_cast<qulonglong>(v);
    switch (length) {
    case Length::hh:
        return static_cast<unsigned char>(u);
    case Length::h:
        return static_cast<unsigned short>(u);
    case Length::none:
        return static_cast<unsigned int>(u);
    default:
        return u;
    }
}

// The text an object argument shows for %@ and %s.
QString describe(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QStringLiteral("(null)");
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

QString pad(QString text, const Spec& directive) {
    if (directive.width > text.size()) {
        const QString fill(directive.width - text.size(), QLatin1Char(' '));
        text = directive.leftAlign ? text + fill : fill + text;
    }
    return text;
}

class Parser {
public:
    Parser(const QString& format, const QVariantList& arguments, const QLocale& locale)
        : m_format(format), m_arguments(arguments), m_locale(locale) {}

    QString run() {
        QString out;
        out.reserve(m_format.size() + 16);
        qsizetype i = 0;
        while (i < m_format.size()) {
            const qsizetype percent = m_format.indexOf(QLatin1Char('%'), i);
            if (percent < 0) {
                out += QStringView(m_format).mid(i);
                break;
            }
            out += QStringView(m_format).mid(i, percent - i);
            qsizetype end = percent + 1;
            const std::optional<QString> converted = conversion(end);
            if (converted)
                out += *converted;
            else
                out += QStringView(m_format).mid(percent, end - percent);
            i = end;
        }
        return out;
    }

private:
    QChar at(qsizetype i) const { return i < m_format.size() ? m_format.at(i) : QChar(); }

    // Reads a decimal number at `i`; nullopt when there is none or it is too
    // large to be meant.
    std::optional<int> number(qsizetype& i, bool* tooLarge) const {
        if (!at(i).isDigit() || at(i).unicode() > 127)
            return std::nullopt;
        qint64 value = 0;
        while (at(i).unicode() >= '0' && at(i).unicode() <= '9') {
            value = value * 10 + (at(i).unicode() - '0');
            if (value > kMaxFieldSize) {
                *tooLarge = true;
                value = kMaxFieldSize;
            }
            ++i;
        }
        return int(value);
    }

    // An explicit "n$" position at `i`, consumed when present.
    std::optional<int> position(qsizetype& i, bool* bad) const {
        qsizetype j = i;
        bool tooLarge = false;
        const std::optional<int> n = number(j, &tooLarge);
        if (!n || at(j) != QLatin1Char('$'))
            return std::nullopt;
        if (*n < 1 || tooLarge)
            *bad = true;
        i = j + 1;
        return *n - 1;
    }

    const QVariant* argument(std::optional<int> explicitIndex) {
        const int index = explicitIndex ? *explicitIndex : m_next++;
        if (index < 0 || index >= m_arguments.size())
            return nullptr;
        return &m_arguments.at(index);
    }

    // A * width or precision; false when malformed or without an argument.
    bool starValue(qsizetype& i, int* value) {
        bool bad = false;
        const std::optional<int> index = position(i, &bad);
        if (bad)
            return false;
        const QVariant* arg = argument(index);
        if (!arg)
            return false;
        const qlonglong v = narrowSigned(signedValue(*arg), Length::none);
        if (v > kMaxFieldSize || v < -kMaxFieldSize)
            return false;
        *value = int(v);
        return true;
    }

    // Parses and converts the directive that starts after a '%' at `i`;
    // `i` ends after it either way. nullopt keeps the text as written.
    std::optional<QString> conversion(qsizetype& i) {
        if (at(i) == QLatin1Char('%')) {
            ++i;
            return QStringLiteral("%");
        }
        bool bad = false;
        const std::optional<int> index = position(i, &bad);

        Spec directive;
        for (;; ++i) {
            const QChar c = at(i);
            if (c == QLatin1Char('-'))
                directive.leftAlign = true;
            else if (c == QLatin1Char('+'))
                directive.plus = true;
            else if (c == QLatin1Char(' '))
                directive.space = true;
            else if (c == QLatin1Char('#'))
                directive.alternate = true;
            else if (c == QLatin1Char('0'))
                directive.zeroPad = true;
            else if (c == QLatin1Char('\''))
                ; // grouping is never applied
            else
                break;
        }

        if (at(i) == QLatin1Char('*')) {
            ++i;
            int width = 0;
            if (!starValue(i, &width))
                bad = true;
            if (width < 0) {
                directive.leftAlign = true;
                width = -width;
            }
            directive.width = width;
        } else {
            bool tooLarge = false;
            if (const std::optional<int> width = number(i, &tooLarge))
                directive.width = *width;
            bad = bad || tooLarge;
        }

        if (at(i) == QLatin1Char('.')) {
            ++i;
            if (at(i) == QLatin1Char('*')) {
                ++i;
                int precision = 0;
                if (!starValue(i, &precision))
                    bad = true;
                directive.precision = precision < 0 ? -1 : precision; // negative: as if omitted
            } else {
                bool tooLarge = false;
                directive.precision = number(i, &tooLarge).value_or(0);
                bad = bad || tooLarge;
            }
        }

        const QChar l = at(i);
        if (l == QLatin1Char('h')) {
            ++i;
            directive.length = Length::h;
            if (at(i) == QLatin1Char('h')) {
                ++i;
                directive.length = Length::hh;
            }
        } else if (l == QLatin1Char('l')) {
            ++i;
            directive.length = Length::l;
            if (at(i) == QLatin1Char('l')) {
                ++i;
                directive.length = Length::ll;
            }
        } else if (l == QLatin1Char('q')) {
            ++i;
            directive.length = Length::ll;
        } else if (l == QLatin1Char('L')) {
            ++i;
            directive.length = Length::L;
        } else if (l == QLatin1Char('j')) {
            ++i;
            directive.length = Length::j;
        } else if (l == QLatin1Char('z')) {
            ++i;
            directive.length = Length::z;
        } else if (l == QLatin1Char('t')) {
            ++i;
            directive.length = Length::t;
        }

        directive.conversion = at(i);
        if (directive.conversion.isNull())
            return std::nullopt;
        ++i;
        if (bad)
            return std::nullopt;

        const char c = directive.conversion.unicode() < 128 ? char(directive.conversion.unicode()) : '\0';
        switch (c) {
        case 'd':
        case 'i': {
            const QVariant* arg = argument(index);
            if (!arg)
                return std::nullopt;
            return QString::fromLatin1(
                cFormat(cSpec(directive, "lld"),
                        static_cast<long long>(narrowSigned(signedValue(*arg), directive.length))));
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            const QVariant* arg = argument(index);
            if (!arg)
                return std::nullopt;
            const char conv[] = {'l', 'l', c, '\0'};
            return QString::fromLatin1(cFormat(
                cSpec(directive, conv),
                static_cast<unsigned long long>(narrowUnsigned(signedValue(*arg), directive.length))));
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G': {
            const QVariant* arg = argument(index);
            if (!arg)
                return std::nullopt;
            const double value =
                arg->metaType().id() == QMetaType::QString ? arg->toString().toDouble() : arg->toDouble();
            const char conv[] = {c, '\0'};
            QString text = QString::fromLatin1(cFormat(cSpec(directive, conv), value));
            const qsizetype dot = text.indexOf(QLatin1Char('.'));
            if (dot >= 0)
                text.replace(dot, 1, m_locale.decimalPoint());
            return text;
        }
        case 'c': {
            const QVariant* arg = argument(index);
            if (!arg)
                return std::nullopt;
            QString text;
            if (arg->metaType().id() == QMetaType::QString) {
                text = arg->toString().left(1);
            } else {
                const char32_t code = char32_t(narrowUnsigned(signedValue(*arg), Length::l));
                if (code != 0)
                    text = QString::fromUcs4(&code, 1);
            }
            return pad(text, directive);
        }
        case 's':
        case '@': {
            const QVariant* arg = argument(index);
            if (!arg)
                return std::nullopt;
            QString text = describe(*arg);
            if (directive.precision >= 0 && text.size() > directive.precision)
                text.truncate(directive.precision);
            return pad(text, directive);
        }
        default:
            return std::nullopt;
        }
    }

    const QString& m_format;
    const QVariantList& m_arguments;
    const QLocale& m_locale;
    int m_next = 0;
};

} // namespace

QString formatPrintf(const QString& format, const QVariantList& arguments, const QLocale& locale) {
    return Parser(format, arguments, locale).run();
}

QString decimalDescription(double value) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    const double magnitude = std::fabs(value);
    if (magnitude != 0 && (magnitude < 1e-4 || magnitude >= 1e16))
        return QString::number(value, 'e', QLocale::FloatingPointShortest);
    return plainDecimalText(value);
}

QString plainDecimalText(double value) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // 'f' with the shortest precision pads the shortest digits with zeros
    // instead of switching to an exponent.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (std::signbit(value) && !text.startsWith(QLatin1Char('-')))
        text.prepend(QLatin1Char('-'));
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1String(".0");
    return text;
}

QString rectDescription(const QRectF& rect) {
    return QLatin1Char('(') + decimalDescription(rect.x()) + QLatin1String(", ") +
           decimalDescription(rect.y()) + QLatin1String(", ") + decimalDescription(rect.width()) +
           QLatin1String(", ") + decimalDescription(rect.height()) + QLatin1Char(')');
}

QString standardRectDescription(const QRectF& rect) {
    const auto number = [](double value) {
        QString text = decimalDescription(value);
        if (text.endsWith(QLatin1String(".0")))
            text.chop(2);
        return text;
    };
    return QLatin1String("{{") + number(rect.x()) + QLatin1String(", ") + number(rect.y()) +
           QLatin1String("}, {") + number(rect.width()) + QLatin1String(", ") + number(rect.height()) +
           QLatin1String("}}");
}

namespace {

int hexDigitValue(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

} // namespace

quint64 scanHexadecimal(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (text.size() > i + 2 && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        hexDigitValue(text[i + 2]) >= 0)
        i += 2;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0)
            break;
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            value = std::numeric_limits<quint64>::max();
        else
            value = (value << 4) | quint64(digit);
    }
    return value;
}

} // namespace kestrup
