#include "app/settings/settings_profile_capture.h"

#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/shelf_orientation.h"
#include "platform/defaults/defaults.h"

#include <charconv>
#include <cmath>

namespace kestrup {

namespace {

// How a setting's catalog text reads back, by the form that backups and
// profiles give its value: a list of texts is split again; the text of JSON
// records or of integer arrays is only a count or a summary, so it gives
// empty data, and that of the area flags an empty list.
enum class TextForm { scalar, texts, records, flags };

TextForm textForm(const QString& key) {
    const SettingDefinition* row = findSetting(key);
    if (!row || !row->backupKind)
        return TextForm::scalar;
    switch (*row->backupKind) {
    case SettingsBackup::Kind::strings:
        return TextForm::texts;
    case SettingsBackup::Kind::jsonData:
    case SettingsBackup::Kind::integerArrays:
        return TextForm::records;
    case SettingsBackup::Kind::bools:
        return TextForm::flags;
    default:
        return TextForm::scalar;
    }
}

// The number a whole text spells, as std::from_chars reads it, with an
// optional "+" in front as well; none when anything is left over.
template <typename Number> std::optional<Number> parsedNumber(const QString& text) {
    QByteArray bytes = text.toLatin1();
    if (text.isEmpty() || bytes.size() != text.size() || QString::fromLatin1(bytes) != text)
        return std::nullopt; // not plain ASCII
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (*begin == '+') {
        ++begin;
        if (begin == end || *begin == '-' || *begin == '+')
            return std::nullopt;
    }
    Number number{};
    const std::from_chars_result result = std::from_chars(begin, end, number);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return number;
}

bool isListOf(const QVariant& value, int typeId) {
    const QVariantList list = value.toList();
    for (const QVariant& element : list) {
        if (element.typeId() != typeId)
            return false;
    }
    return true;
}

bool isList(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

// The integer-valued per-orientation settings and their defaults.
struct IntegerBase {
    const char* base;
    qint64 defaultValue;
};
constexpr IntegerBase kIntegerBases[] = {
    {"filesShelfManualWidth", 320},
    {"filesShelfManualHeight", 69},
    {"filesShelfOuterEdgeOffset", 0},
    {"filesShelfDockGap", 0},
    {"screenshotsDownloadsShelfManualWidth", 320},
    {"screenshotsDownloadsShelfManualHeight", 69},
    {"screenshotsDownloadsShelfOuterEdgeOffset", 0},
    {"screenshotsDownloadsShelfDockGap", 0},
};
constexpr const char* kTextBases[] = {
    "filesShelfWidthMode",
    "filesShelfHeightMode",
    "screenshotsDownloadsShelfWidthMode",
    "screenshotsDownloadsShelfHeightMode",
};
// One side of each orientation, bottom first: the readers take the orientation
// from the side.
const QString kBottomSide = QStringLiteral("Bottom");
const QString kVerticalSide = QStringLiteral("Left");

} // namespace

std::optional<SettingsProfileValue> classifiedSettingsProfileValue(const QVariant& stored) {
    switch (stored.typeId()) {
    case QMetaType::QString:
        return SettingsProfileValue::string(stored.toString());
    case QMetaType::Bool:
        return SettingsProfileValue::boolean(stored.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return SettingsProfileValue::integer(stored.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return SettingsProfileValue::real(stored.toDouble());
    case QMetaType::QByteArray:
        return SettingsProfileValue::data(stored.toByteArray());
    default:
        break;
    }
    if (!isList(stored))
        return std::nullopt;
    // An empty list is a list of texts: that test comes first.
    if (isListOf(stored, QMetaType::QString))
        return SettingsProfileValue::stringArray(stored.toStringList());
    if (isListOf(stored, QMetaType::Bool)) {
        QList<bool> flags;
        for (const QVariant& element : stored.toList())
            flags.append(element.toBool());
        return SettingsProfileValue::boolArray(flags);
    }
    return std::nullopt;
}

std::optional<SettingsProfileValue> settingsProfileValueFromCatalogText(const QString& key,
                                                                        const QString& text) {
    if (key.isEmpty())
        return std::nullopt;
    const QString trimmed = text.trimmed();
    switch (textForm(key)) {
    case TextForm::records:
        return SettingsProfileValue::data({});
    case TextForm::flags:
        return SettingsProfileValue::boolArray({});
    case TextForm::texts: {
        if (trimmed.isEmpty() || trimmed == baseLocalizedString(QStringLiteral("<None>")))
            return SettingsProfileValue::stringArray({});
        const QString separator =
            trimmed.contains(QLatin1String(" | ")) ? QStringLiteral(" | ") : QStringLiteral(", ");
        return SettingsProfileValue::stringArray(trimmed.split(separator, Qt::SkipEmptyParts));
    }
    case TextForm::scalar:
        break;
    }
    if (trimmed == QLatin1String("true"))
        return SettingsProfileValue::boolean(true);
    if (trimmed == QLatin1String("false"))
        return SettingsProfileValue::boolean(false);
    if (const std::optional<qint64> integer = parsedNumber<qint64>(trimmed))
        return SettingsProfileValue::integer(*integer);
    // "inf" and "nan" stay texts: a profile holding a number that is not
    // finite could not be stored at all.
    if (const std::optional<double> real = parsedNumber<double>(trimmed); real && std::isfinite(*real))
        return SettingsProfileValue::real(*real);
    return SettingsProfileValue::string(trimmed);
}

QMap<QString, SettingsProfileValue> captureSettingsProfileValues(const QList<SettingsProfileCaptureRow>& rows,
                                                                 const Defaults& defaults) {
    QMap<QString, SettingsProfileValue> values;
    for (const SettingsProfileCaptureRow& row : rows) {
        const std::optional<SettingsProfileValue> stored =
            classifiedSettingsProfileValue(defaults.object(row.m_technicalKey));
        if (stored) {
            values.insert(row.m_technicalKey, *stored);
        } else if (const std::optional<SettingsProfileValue> derived =
                       settingsProfileValueFromCatalogText(row.m_technicalKey, row.m_currentValue)) {
            values.insert(row.m_technicalKey, *derived);
        }
    }

    const QString activesKey = QString(settingkeys::filesShelfDragDropAreaActivesPref);
    const QVariant storedActives = defaults.object(activesKey);
    QList<bool> actives = settingValues().filesShelfDragDropAreaActivesPref.defaultValue();
    if (isList(storedActives) && isListOf(storedActives, QMetaType::Bool)) {
        actives.clear();
        for (const QVariant& flag : storedActives.toList())
            actives.append(flag.toBool());
    }
    values.insert(activesKey, SettingsProfileValue::boolArray(actives));

    for (const QString& side : {kBottomSide, kVerticalSide}) {
        for (const char* base : kTextBases) {
            const QString name = QString::fromLatin1(base);
            values.insert(
                orientationDependentKey(name, side),
                SettingsProfileValue::string(readOrientationDependentStringPref(
                    defaults, name, name + QLatin1String("Pref"), QStringLiteral("automatic"), side)));
        }
        for (const IntegerBase& entry : kIntegerBases) {
            const QString name = QString::fromLatin1(entry.base);
            values.insert(orientationDependentKey(name, side),
                          SettingsProfileValue::integer(readOrientationDependentIntegerPref(
                              defaults, name, name + QLatin1String("Pref"), entry.defaultValue, side)));
        }
    }
    return values;
}

} // namespace kestrup
