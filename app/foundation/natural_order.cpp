#include "app/foundation/natural_order.h"

#include <QCollator>

namespace kestrup {

namespace {

// Opening a collator loads the language's rules, so each thread keeps the
// pair for the locale it used last; a QCollator may not be shared between
// threads while it sets itself up.
struct Collators {
    QString localeName;
    QCollator primary;   // case- and width-insensitive, numbers by value
    QCollator caseOrder; // the same, but lower case before upper case
};

QLocale collationLocale(const QLocale& locale) {
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

Collators& collatorsFor(const QLocale& locale) {
    thread_local Collators collators;
    const QLocale effective = collationLocale(locale);
    const QString name = effective.bcp47Name();
    if (collators.localeName != name) {
        collators.localeName = name;
        collators.primary = QCollator(effective);
        collators.primary.setNumericMode(true);
        collators.primary.setCaseSensitivity(Qt::CaseInsensitive);
        collators.caseOrder = QCollator(effective);
        collators.caseOrder.setNumericMode(true);
        collators.caseOrder.setCaseSensitivity(Qt::CaseSensitive);
    }
    return collators;
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

} // namespace

int naturalCompare(const QString& a, const QString& b, const QLocale& locale) {
    if (a == b)
        return 0;
    Collators& collators = collatorsFor(locale);
    if (const int result = collators.primary.compare(a, b))
        return sign(result);
    if (const int result = collators.caseOrder.compare(a, b))
        return sign(result);
    return sign(QString::compare(a, b, Qt::CaseSensitive));
}

} // namespace kestrup
