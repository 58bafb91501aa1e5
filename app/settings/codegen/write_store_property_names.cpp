// Writes the header of the settings store's published property names that the
// settings table derives, one constant per name, in table order: code names a
// property through its constant, so a misspelt name does not compile. The
// file is rewritten only when its text changes, so an unrelated change to the
// table's library rebuilds nothing that includes it.

#include "app/preferences/settings_table.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QTextStream>

#include <cstdio>

using namespace kestrup;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <header to write>\n", argv[0]);
        return 2;
    }
    QString text;
    QTextStream out(&text);
    out << "// Written by the build from the settings table (app/preferences/settings_table_rows.inc).\n"
           "// Do not edit: change the table's rows instead.\n"
           "#pragma once\n\n"
           "#include <QLatin1StringView>\n\n"
           "namespace kestrup::storeproperties {\n\n";
    QSet<QString> seen;
    for (const SettingDefinition& row : settingsTable()) {
        for (const QString& name : storePropertyNames(row)) {
            if (seen.contains(name)) {
                std::fprintf(stderr, "the property %s is fed by two rows\n", qPrintable(name));
                return 1;
            }
            seen.insert(name);
            out << "// \"" << row.key.toString() << "\"\n"
                << "inline constexpr QLatin1StringView " << name << "{\"" << name << "\"};\n";
        }
    }
    out << "\n} // namespace kestrup::storeproperties\n";
    out.flush();

    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.readAll() == text.toUtf8())
        return 0;
    file.close();
    QSaveFile header(path);
    if (!header.open(QIODevice::WriteOnly) || header.write(text.toUtf8()) < 0 || !header.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
