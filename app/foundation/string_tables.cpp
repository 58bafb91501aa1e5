#include "app/foundation/string_tables.h"

#include "app/foundation/setting_keys.h"
#include "platform/defaults/defaults.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <mutex>
#include <optional>

// Outside any namespace, as the resource initialiser requires. Calling it
// keeps the compiled-in tables from being dropped by the linker, which would
// otherwise see nothing using them in this static library.
static void initShippedStringTables() {
    Q_INIT_RESOURCE(strings);
}

namespace kestrup {

namespace {

constexpr QLatin1String kShippedRoot(":/strings");
constexpr QLatin1String kBase("Base");

struct Store {
    std::mutex mutex;
    QStringList roots;
    std::shared_ptr<const StringTables> tables;
};

Store& store() {
    static Store s;
    return s;
}

std::optional<StringTable> readTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseStringTable(file.readAll());
}

std::shared_ptr<const StringTables> load(const QStringList& roots) {
    auto tables = std::make_shared<StringTables>();
    for (const QString& root : roots) {
        const QDir rootDir(root);
        for (const QString& localization : rootDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QDir dir(rootDir.filePath(localization));
            if (localization != kBase && !tables->languages.contains(localization))
                tables->languages.append(localization);
            for (const QString& fileName :
                 dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
                const QString name = fileName.chopped(5);
                if (std::optional<StringTable> table = readTable(dir.filePath(fileName)))
                    tables->tables[localization].insert(name, std::move(*table));
                else
                    tables->tables[localization].remove(name);
            }
        }
    }
    tables->languages.sort();
    return tables;
}

QString normalizedTag(QString tag) {
    tag.replace(QLatin1Char('_'), QLatin1Char('-'));
    // "de-DE.UTF-8" or "sr@latin" from a POSIX locale name.
    for (qsizetype i = 0; i < tag.size(); ++i) {
        if (tag.at(i) == QLatin1Char('.') || tag.at(i) == QLatin1Char('@')) {
            tag.truncate(i);
            break;
        }
    }
    return tag;
}

// The user's language list: the program's own "AppleLanguages" when it holds
// one, else the desktop's UI languages.
QStringList userLanguages() {
    if (std::optional<QStringList> languages =
            Defaults::standard().stringArrayForKey(QString(foundationkeys::AppleLanguages)))
        return *languages;
    return QLocale::system().uiLanguages();
}

} // namespace

std::optional<StringTable> parseStringTable(const QByteArray& data) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    StringTable table;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        table.insert(it.key(), it.value().toString());
    }
    return table;
}

const StringTable* StringTables::table(const QString& localization, const QString& name) const {
    const auto byLocalization = tables.constFind(localization);
    if (byLocalization == tables.constEnd())
        return nullptr;
    const auto it = byLocalization->constFind(name);
    return it == byLocalization->constEnd() ? nullptr : &*it;
}

std::shared_ptr<const StringTables> stringTables() {
    Store& s = store();
    std::lock_guard guard(s.mutex);
    if (!s.tables) {
        if (s.roots.isEmpty())
            initShippedStringTables();
        s.tables = load(s.roots.isEmpty() ? QStringList{kShippedRoot} : s.roots);
    }
    return s.tables;
}

void setStringTableRootsForTesting(const QStringList& roots) {
    Store& s = store();
    std::lock_guard guard(s.mutex);
    s.roots = roots;
    s.tables.reset();
}

QString matchLocalization(const QString& languageTag, const QStringList& shipped) {
    QString tag = normalizedTag(languageTag);
    while (!tag.isEmpty()) {
        for (const QString& language : shipped) {
            if (normalizedTag(language).compare(tag, Qt::CaseInsensitive) == 0)
                return language;
        }
        // "zh-Hans-CN", then "zh-Hans", then "zh".
        const qsizetype dash = tag.lastIndexOf(QLatin1Char('-'));
        if (dash <= 0)
            break;
        tag.truncate(dash);
    }
    return QString();
}

QStringList preferredLocalizations() {
    const std::shared_ptr<const StringTables> tables = stringTables();
    QStringList preferred;
    for (const QString& language : userLanguages()) {
        const QString match = matchLocalization(language, tables->languages);
        if (!match.isEmpty() && !preferred.contains(match))
            preferred.append(match);
    }
    if (preferred.isEmpty())
        preferred.append(kBase);
    return preferred;
}

} // namespace kestrup
