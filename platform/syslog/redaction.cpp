#include "platform/syslog/redaction.h"

#include <QByteArray>
#include <QStringView>

namespace kestrup {

namespace {

const QString kRedacted = QStringLiteral("<redacted>");

// How deep percent-encoded URLs inside parameter values are followed.
constexpr int kNestingLimit = 3;

bool isSecretName(const QString& encodedName) {
    static const QLatin1String names[] = {QLatin1String("key"),          QLatin1String("api_key"),
                                          QLatin1String("apikey"),       QLatin1String("token"),
                                          QLatin1String("access_token"), QLatin1String("password")};
    const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(encodedName.toUtf8()));
    for (const QLatin1String& secret : names) {
        if (name.compare(secret, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

qsizetype findAny(const QString& text, qsizetype from, QStringView characters) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if (characters.contains(text.at(i)))
            return i;
    }
    return text.size();
}

// Replaces the user information of every "scheme://" authority in the text.
QString redactUserInfo(QString text) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype slashes = text.indexOf(QLatin1String("://"), from);
        if (slashes < 0)
            return text;
        const qsizetype start = slashes + 3;
        const qsizetype end = findAny(text, start, u"/?#");
        const qsizetype at = text.lastIndexOf(QLatin1Char('@'), end - 1);
        if (at >= start) {
            text.replace(start, at - start, kRedacted);
            from = start + kRedacted.size() + 1;
        } else {
            from = start;
        }
    }
}

QString redact(const QString& input, int depth) {
    QString text = redactUserInfo(input);
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('?') && c != QLatin1Char('&') && c != QLatin1Char(';') &&
            c != QLatin1Char('#')) {
            ++i;
            continue;
        }
        const qsizetype nameStart = i + 1;
        const qsizetype nameEnd = findAny(text, nameStart, u"=?&;#");
        if (nameEnd == text.size() || text.at(nameEnd) != QLatin1Char('=')) {
            i = nameEnd;
            continue;
        }
        const qsizetype valueStart = nameEnd + 1;
        const qsizetype valueEnd = findAny(text, valueStart, u"&;#");
        if (isSecretName(text.mid(nameStart, nameEnd - nameStart))) {
            text.replace(valueStart, valueEnd - valueStart, kRedacted);
            i = valueStart + kRedacted.size();
            continue;
        }
        const QString value = text.mid(valueStart, valueEnd - valueStart);
        if (depth > 0 && value.contains(QLatin1Char('%'))) {
            // A URL handed over as a percent-encoded value.
            const QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(value.toUtf8()));
            const QString redacted = redact(decoded, depth - 1);
            if (redacted != decoded) {
                text.replace(valueStart, value.size(), redacted);
                i = valueStart + redacted.size();
                continue;
            }
        }
        // A plain URL inside the value is found by going on from its start.
        i = valueStart;
    }
    return text;
}

} // namespace

QString redactedUrlText(const QString& text) {
    return redact(text, kNestingLimit);
}

} // namespace kestrup
