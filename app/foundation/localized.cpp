#include "app/foundation/localized.h"

#include "app/foundation/string_format.h"
#include "app/foundation/string_tables.h"

#include <QChar>

#include <mutex>

namespace kestrup {

namespace {

constexpr QLatin1String kLocalizable("Localizable");
constexpr QLatin1String kPreferencesWindow("PreferencesWindow");
constexpr QLatin1String kBase("Base");

// The settings window's texts by their English wording, for the localisation
// list they were built for. Rebuilt when that list changes.
struct StoryboardTranslationCache {
    std::mutex lock;
    std::optional<QString> signature;
    // The tables it was built from: tests swap them under the same signature.
    std::shared_ptr<const StringTables> source;
    QHash<QString, QString> table;
};

StoryboardTranslationCache& storyboardTranslationCache() {
    static StoryboardTranslationCache cache;
    return cache;
}

QHash<QString, QString> storyboardTranslationTable(const StringTables& tables, const QStringList& preferred) {
    const StringTable* base = tables.table(kBase, kPreferencesWindow);
    if (!base)
        return {};
    const QString localization = preferred.isEmpty() ? kBase : preferred.first();
    const StringTable* translated = tables.table(localization, kPreferencesWindow);
    if (!translated)
        return {};
    QHash<QString, QString> table;
    for (auto it = base->constBegin(); it != base->constEnd(); ++it) {
        const auto found = translated->constFind(it.key());
        if (found != translated->constEnd())
            table.insert(it.value(), *found);
    }
    return table;
}

} // namespace

std::optional<QString> storyboardTranslation(const QString& baseText) {
    const QStringList preferred = preferredLocalizations();
    const QString signature = preferred.join(QChar(0x1E));
    std::shared_ptr<const StringTables> tables = stringTables();
    StoryboardTranslationCache& cache = storyboardTranslationCache();
    std::lock_guard guard(cache.lock);
    if (!cache.signature || *cache.signature != signature || cache.source != tables) {
        cache.signature = signature;
        cache.table = storyboardTranslationTable(*tables, preferred);
        cache.source = std::move(tables);
    }
    const auto it = cache.table.constFind(baseText);
    if (it == cache.table.constEnd())
        return std::nullopt;
    return *it;
}

QString localized(const QString& key, const QVariantList& arguments) {
    const QStringList preferred = preferredLocalizations();
    QString text = key;
    if (const StringTable* table = stringTables()->table(preferred.first(), kLocalizable))
        text = table->value(key, key);
    if (text == key) {
        if (std::optional<QString> translation = storyboardTranslation(key))
            text = *translation;
    }
    if (arguments.isEmpty())
        return text;
    return formatPrintf(text, arguments, QLocale());
}

} // namespace kestrup
