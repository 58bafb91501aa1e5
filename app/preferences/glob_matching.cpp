#include "app/preferences/glob_matching.h"

#include <QRegularExpression>

namespace kestrup {

QString foldedForGlobMatching(const QString& text) {
    const QString decomposed = text.trimmed().normalized(QString::NormalizationForm_D);
    QString stripped;
    stripped.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            stripped.append(c);
    }
    // Folded last: a capital whose accent was a combining mark (as in "İ") is
    // left without a lower-case form of its own until the mark is gone.
    return stripped.normalized(QString::NormalizationForm_C).toCaseFolded();
}

bool matchesGlobPattern(const QString& name, const QString& pattern) {
    const QString prepared = foldedForGlobMatching(name);
    if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?')))
        return prepared.contains(pattern);
    QString expression = QRegularExpression::escape(pattern);
    expression.replace(QStringLiteral("\\*"), QStringLiteral(".*"));
    expression.replace(QStringLiteral("\\?"), QStringLiteral("."));
    const QRegularExpression regex(QLatin1Char('^') + expression + QLatin1Char('$'));
    if (!regex.isValid())
        return prepared.contains(pattern);
    return regex.match(prepared).hasMatch();
}

} // namespace kestrup
