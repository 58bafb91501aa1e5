// The printf-style formatter. The input is text: the first line is the
// format, each later line one argument, its first character saying its type:
//
//   i signed integer   u unsigned integer   d double ("nan", "inf" too)
//   f float            b bool (1 or 0)       c one character
//   a string list (comma-separated)         n a null value
//   L not an argument: the locale to format in ("de_DE")
//
// and any other line is a string argument, as written.

#include "app/foundation/string_format.h"
#include "tests/fuzz/fuzz_check.h"

#include <QByteArray>
#include <QChar>
#include <QLocale>
#include <QVariant>

#include <limits>

namespace {

double realValue(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("nan") || t == QLatin1String("-nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (t == QLatin1String("inf") || t == QLatin1String("+inf"))
        return std::numeric_limits<double>::infinity();
    if (t == QLatin1String("-inf"))
        return -std::numeric_limits<double>::infinity();
    return QLocale::c().toDouble(t);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QVariantList arguments;
    QLocale locale = QLocale::c();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QString value = line.mid(1);
        switch (line.isEmpty() ? u'\0' : line.at(0).unicode()) {
        case u'i':
            arguments.append(QVariant(value.toLongLong()));
            break;
        case u'u':
            arguments.append(QVariant(value.toULongLong()));
            break;
        case u'd':
            arguments.append(QVariant(realValue(value)));
            break;
        case u'f':
            arguments.append(QVariant(float(realValue(value))));
            break;
        case u'b':
            arguments.append(QVariant(value == QLatin1String("1")));
            break;
        case u'c':
            arguments.append(QVariant(value.isEmpty() ? QChar() : value.at(0)));
            break;
        case u'a':
            arguments.append(QVariant(value.split(QLatin1Char(','))));
            break;
        case u'n':
            arguments.append(QVariant());
            break;
        case u'L':
            locale = QLocale(value);
            break;
        default:
            arguments.append(QVariant(line));
            break;
        }
    }
    (void)kestrup::formatPrintf(lines.constFirst(), arguments, locale);
    return 0;
}
