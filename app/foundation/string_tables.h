#pragma once

// The program's string tables. Each localisation ("Base", "en", ...) is a
// folder holding one JSON object per table ("Localizable",
// "PreferencesWindow"), mapping keys to texts. The shipped tables are compiled
// in below ":/strings".

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kestrup {

using StringTable = QHash<QString, QString>;

struct StringTables {
    // The languages that have tables, "Base" left out, sorted.
    QStringList languages;
    // localisation -> table name -> entries. A table that is missing, or not
    // an object of strings, has no entry here.
    QHash<QString, QHash<QString, StringTable>> tables;

    // The table, or nothing when it is missing or unreadable.
    const StringTable* table(const QString& localization, const QString& name) const;
};

// One table from the bytes of its JSON file: an object whose values are all
// strings. Nothing for anything else.
std::optional<StringTable> parseStringTable(const QByteArray& data);

// The loaded tables; read once, immutable afterwards. Any thread.
std::shared_ptr<const StringTables> stringTables();

// Reads tables from other folders in place of the shipped ones (an empty list
// restores them). Tests use it to prove the mechanism with their own languages.
void setStringTableRootsForTesting(const QStringList& roots);

// The localisations to use, best first: the shipped languages in the order of
// the user's languages ("AppleLanguages" of the program's own defaults when
// set there, else the desktop's UI languages), or "Base" when none matches.
QStringList preferredLocalizations();

// The best shipped language for one language tag ("de-AT" finds "de"), or an
// empty string.
QString matchLocalization(const QString& languageTag, const QStringList& shipped);

} // namespace kestrup
