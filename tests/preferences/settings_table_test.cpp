// The settings table against its snapshot (golden/settings_table.json), and
// the rules that hold across its rows. The snapshot holds every row as the
// table gives it, one row a line, so a stored key's spelling, type, default
// and published property names cannot change unnoticed. After changing a
// row, rewrite the snapshot from the table and review its difference:
//
//   KESTRUP_UPDATE_GOLDEN=1 build/tests/preferences/preferences_tests --gtest_filter='SettingsTableTest.*'

#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"

#include "platform/defaults/defaults.h"
#include "tests/preferences/preferences_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QVariantList>

namespace kestrup {
namespace {

class SettingsTableTest : public test::FreshSettingValuesTest {};

// --- the snapshot ------------------------------------------------------------------

const char* typeName(SettingType type) {
    switch (type) {
    case SettingType::boolean:
        return "boolean";
    case SettingType::integer:
        return "integer";
    case SettingType::real:
        return "real";
    case SettingType::string:
        return "string";
    case SettingType::stringList:
        return "stringList";
    case SettingType::boolList:
        return "boolList";
    case SettingType::tagFilter:
        return "tagFilter";
    case SettingType::tagFilters:
        return "tagFilters";
    case SettingType::areaModes:
        return "areaModes";
    case SettingType::finderReplacementApps:
        return "finderReplacementApps";
    case SettingType::dropShelfFolderMonitors:
        return "dropShelfFolderMonitors";
    case SettingType::dropZones:
        return "dropZones";
    case SettingType::areaMonitors:
        return "areaMonitors";
    case SettingType::data:
        return "data";
    case SettingType::dictionary:
        return "dictionary";
    case SettingType::shortcut:
        return "shortcut";
    }
    return "?";
}

const char* ruleName(SettingRule rule) {
    switch (rule) {
    case SettingRule::none:
        return "none";
    case SettingRule::clamp:
        return "clamp";
    case SettingRule::screenClamp:
        return "screenClamp";
    case SettingRule::oneOf:
        return "oneOf";
    case SettingRule::oneOfTrimmed:
        return "oneOfTrimmed";
    case SettingRule::oneOfLowercased:
        return "oneOfLowercased";
    case SettingRule::glassVariant:
        return "glassVariant";
    case SettingRule::dropShelfGlassVariant:
        return "dropShelfGlassVariant";
    case SettingRule::alwaysDefault:
        return "alwaysDefault";
    case SettingRule::dockGlassBlur:
        return "dockGlassBlur";
    case SettingRule::recentsCount:
        return "recentsCount";
    case SettingRule::clipboardHistoryLimit:
        return "clipboardHistoryLimit";
    case SettingRule::autoDismissSeconds:
        return "autoDismissSeconds";
    case SettingRule::stringList:
        return "stringList";
    case SettingRule::directoryPathSet:
        return "directoryPathSet";
    case SettingRule::applicationPaths:
        return "applicationPaths";
    case SettingRule::quickToggleIDs:
        return "quickToggleIDs";
    case SettingRule::systemInfoIDs:
        return "systemInfoIDs";
    case SettingRule::tagFilter:
        return "tagFilter";
    case SettingRule::tagFilters:
        return "tagFilters";
    case SettingRule::filesContentMode:
        return "filesContentMode";
    case SettingRule::screenshotsContentMode:
        return "screenshotsContentMode";
    case SettingRule::dragDropAreaNames:
        return "dragDropAreaNames";
    case SettingRule::dragDropAreaSymbols:
        return "dragDropAreaSymbols";
    }
    return "?";
}

const char* initName(SettingInit init) {
    switch (init) {
    case SettingInit::plain:
        return "plain";
    case SettingInit::lazy:
        return "lazy";
    case SettingInit::lazyNormalized:
        return "lazyNormalized";
    }
    return "?";
}

// One row as the snapshot writes it: its columns in table order, each left
// out while it holds its usual value (no rule, no older key, plain, ...).
QList<std::pair<QString, QJsonValue>> snapshotFields(const SettingDefinition& row) {
    QList<std::pair<QString, QJsonValue>> fields;
    const auto add = [&](const char* name, const QJsonValue& value) {
        fields.append({QString::fromLatin1(name), value});
    };
    add("key", row.key.toString());
    add("type", typeName(row.type));
    add("backup", row.backupKind ? SettingsBackup::kindName(*row.backupKind) : QStringLiteral("unmanaged"));
    if (row.defaultValue.form == SettingDefault::Form::derived)
        add("derivedDefault", QString::fromUtf8(row.defaultValue.text));
    else if (row.defaultValue.form != SettingDefault::Form::none)
        add("default", QJsonValue::fromVariant(staticDefaultValue(row)));
    if (row.rule != SettingRule::none)
        add("rule", ruleName(row.rule));
    if (row.minimum != 0 || row.maximum != 0) {
        add("minimum", row.minimum);
        add("maximum", row.maximum);
    }
    if (!row.acceptedValues.empty())
        add("accepted", QJsonArray::fromStringList(acceptedValues(row)));
    if (row.olderKey)
        add("olderKey", QString::fromLatin1(row.olderKey));
    if (row.olderKeyWins)
        add("olderKeyWins", true);
    if (row.absentGivesDefault)
        add("absentGivesDefault", true);
    if (row.init != SettingInit::plain)
        add("init", initName(row.init));
    if (row.storage == SettingStorage::secretStore)
        add("storage", "secretStore");
    if (const QStringList properties = storePropertyNames(row); !properties.isEmpty())
        add("properties", QJsonArray::fromStringList(properties));
    if (!row.hasValue)
        add("hasValue", false);
    return fields;
}

QJsonObject snapshotObject(const SettingDefinition& row) {
    QJsonObject object;
    for (const auto& [name, value] : snapshotFields(row))
        object.insert(name, value);
    return object;
}

QString compactJson(const QJsonValue& value) {
    // A lone value is written as the only element of an array, brackets dropped.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

// The whole table, one row a line, its columns in table order.
QByteArray snapshotText() {
    QStringList lines;
    for (const SettingDefinition& row : settingsTable()) {
        QStringList columns;
        for (const auto& [name, value] : snapshotFields(row))
            columns.append(compactJson(name) + QLatin1Char(':') + compactJson(value));
        lines.append(QStringLiteral("  {") + columns.join(QLatin1String(", ")) + QLatin1Char('}'));
    }
    return (QStringLiteral("[\n") + lines.join(QLatin1String(",\n")) + QStringLiteral("\n]\n")).toUtf8();
}

QString snapshotPath() {
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("golden/settings_table.json"));
}

std::string text(const QString& string) {
    return string.toStdString();
}

TEST_F(SettingsTableTest, MatchesItsSnapshot) {
    if (qEnvironmentVariableIntValue("KESTRUP_UPDATE_GOLDEN") == 1) {
        QSaveFile file(snapshotPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(snapshotText()) >= 0 && file.commit())
            << "cannot write " << text(snapshotPath());
        GTEST_SKIP() << "wrote " << text(snapshotPath());
    }

    QFile file(snapshotPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "cannot read " << text(snapshotPath());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    ASSERT_TRUE(document.isArray()) << text(snapshotPath()) << ": " << text(error.errorString());

    QStringList snapshotKeys;
    QHash<QString, QJsonObject> snapshotRows;
    for (const QJsonValue& entry : document.array()) {
        const QString key = entry.toObject().value(QStringLiteral("key")).toString();
        snapshotKeys.append(key);
        snapshotRows.insert(key, entry.toObject());
    }
    QStringList tableKeys;
    for (const SettingDefinition& row : settingsTable()) {
        const QString key = row.key.toString();
        tableKeys.append(key);
        const auto stored = snapshotRows.constFind(key);
        if (stored == snapshotRows.constEnd()) {
            ADD_FAILURE() << "\"" << text(key) << "\" is a row of the table but not of the snapshot "
                          << "(a new setting: rewrite the snapshot with KESTRUP_UPDATE_GOLDEN=1)";
            continue;
        }
        const QJsonObject actual = snapshotObject(row);
        QStringList columns = actual.keys() + stored->keys();
        columns.removeDuplicates();
        for (const QString& column : columns) {
            if (actual.value(column) != stored->value(column))
                ADD_FAILURE() << "\"" << text(key) << "\" " << text(column) << ": the table has "
                              << text(compactJson(actual.value(column))) << ", the snapshot "
                              << text(compactJson(stored->value(column)));
        }
    }
    for (const QString& key : snapshotKeys) {
        if (!tableKeys.contains(key))
            ADD_FAILURE() << "\"" << text(key) << "\" is in the snapshot but no longer in the table "
                          << "(a stored key keeps its spelling)";
    }
    if (QSet<QString>(tableKeys.begin(), tableKeys.end()) ==
        QSet<QString>(snapshotKeys.begin(), snapshotKeys.end())) {
        for (qsizetype i = 0; i < tableKeys.size(); ++i) {
            if (tableKeys.at(i) != snapshotKeys.at(i)) {
                ADD_FAILURE() << "the rows are in another order from row " << i << ": the table has \""
                              << text(tableKeys.at(i)) << "\", the snapshot \"" << text(snapshotKeys.at(i))
                              << "\"";
                break;
            }
        }
    }
    EXPECT_EQ(tableKeys.size(), snapshotKeys.size());
}

// --- rules across the rows ---------------------------------------------------------

// A row's default must itself be an accepted value, or its normalisation
// would change a value nobody set.
TEST_F(SettingsTableTest, EveryDefaultIsAcceptedByItsOwnRow) {
    for (const SettingDefinition& row : settingsTable()) {
        SCOPED_TRACE(row.key.toString().toStdString());
        if (row.rule == SettingRule::clamp || row.rule == SettingRule::screenClamp ||
            row.rule == SettingRule::dockGlassBlur) {
            EXPECT_LT(row.minimum, row.maximum);
            const double fallback = staticDefaultValue(row).toDouble();
            EXPECT_GE(fallback, row.minimum);
            EXPECT_LE(fallback, row.maximum);
        }
        if (row.rule == SettingRule::oneOf || row.rule == SettingRule::oneOfTrimmed ||
            row.rule == SettingRule::oneOfLowercased || row.rule == SettingRule::alwaysDefault) {
            EXPECT_TRUE(acceptedValues(row).contains(staticDefaultValue(row).toString()));
        }
        if (SettingValueBase* value = findSettingValue(row.key.toString())) {
            EXPECT_TRUE(row.hasValue);
            if (row.defaultValue.form != SettingDefault::Form::derived) {
                EXPECT_TRUE(value->setVariant(value->defaultVariant()));
                EXPECT_EQ(value->variant(), value->defaultVariant());
            }
            // The value starts from the default the snapshot records.
            if (row.defaultValue.form != SettingDefault::Form::derived &&
                row.defaultValue.form != SettingDefault::Form::none) {
                EXPECT_EQ(value->defaultVariant(), staticDefaultValue(row));
            }
        }
        // Keys that only their readers understand have no process-wide value.
        if (row.type == SettingType::data || row.type == SettingType::dictionary ||
            row.type == SettingType::shortcut) {
            EXPECT_FALSE(row.hasValue);
        }
        if (row.storage == SettingStorage::secretStore) {
            EXPECT_EQ(row.backupKind, std::nullopt);
        }
    }
}

// Each row is found by its number, its key and each property it feeds, and
// no property is fed by two rows.
TEST_F(SettingsTableTest, RowsAreFoundByNumberKeyAndProperty) {
    const std::span<const SettingDefinition> table = settingsTable();
    QHash<QString, QString> feeders;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const SettingDefinition& row = table[i];
        const QString key = row.key.toString();
        SCOPED_TRACE(text(key));
        EXPECT_EQ(&settingDefinition(static_cast<SettingId>(i)), &row);
        EXPECT_EQ(findSetting(key), &row);
        const QStringList properties = storePropertyNames(row);
        EXPECT_EQ(storePropertyName(row), properties.value(0));
        for (const QString& property : properties) {
            EXPECT_FALSE(feeders.contains(property))
                << text(property) << " is also fed by " << text(feeders.value(property));
            feeders.insert(property, key);
            EXPECT_EQ(findSettingByStoreProperty(property), &row) << text(property);
        }
    }
    // The process-wide values are named after their rows.
    EXPECT_EQ(settingValues().maxFilesCount.key(), settingkeys::maxFilesCount);
    EXPECT_EQ(settingValues().aiWorkflowGeminiAPIKey.key(), settingkeys::aiWorkflowGeminiAPIKey);
    EXPECT_EQ(findSetting(u"noSuchSettingPref"), nullptr);
    EXPECT_EQ(findSettingByStoreProperty(u"noSuchSettingValue"), nullptr);
}

// The property name a row without a name of its own gets: the key without a
// final "Pref", its first letter lower-cased, then "Value" ("TextValue" for a
// list edited as text).
TEST_F(SettingsTableTest, StorePropertyNamesFollowTheRule) {
    const struct {
        const char* key;
        const char* property;
    } cases[] = {
        {"maxFilesCount", "maxFilesCountValue"},
        {"ShelfOpaqueColorHex", "shelfOpaqueColorHexValue"},
        {"MoveFilesOnDragInPref", "moveFilesOnDragInValue"},
        {"AppTheme", "appThemeValue"},
        // "Pref" is dropped only at the end.
        {"screenshotsShelfMediaProviderPreferencePref", "screenshotsShelfMediaProviderPreferenceValue"},
        {"dragActivationExcludedApplicationsPref", "dragActivationExcludedApplicationsTextValue"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storePropertyName(QString::fromLatin1(c.key)), QLatin1String(c.property)) << c.key;
    EXPECT_TRUE(storePropertyNames(settingDefinition(SettingId::generateThumbnails)).isEmpty());
}

TEST_F(SettingsTableTest, TypedDefaultsOfRecordLists) {
    SettingValues& values = settingValues();
    EXPECT_TRUE(values.filesShelfDropZonesPref.defaultValue().isEmpty());
    EXPECT_TRUE(values.temporaryDropShelvesFolderMonitorConfigsPref.defaultValue().isEmpty());
    EXPECT_TRUE(values.finderReplacementAppsPref.defaultValue().isEmpty());
    // Three unconfigured areas.
    EXPECT_EQ(values.filesShelfAreaMonitorConfigsPref.defaultValue().size(), 3);
    EXPECT_EQ(values.filesShelfAreaTagFiltersPref.defaultValue(), (QList<QList<int>>{{}, {}, {}}));
}

TEST_F(SettingsTableTest, KeyListsByKind) {
    EXPECT_TRUE(settingKeysOfType(SettingType::boolean).contains("debugModeKey"));
    EXPECT_FALSE(settingKeysOfType(SettingType::boolean).contains("maxFilesCount"));
    EXPECT_EQ(settingKeysOfType(SettingType::boolList), QStringList{"filesShelfDragDropAreaActivesPref"});
    // Keys whose readers read them directly have no process-wide value.
    EXPECT_FALSE(keysWithValues().contains("AppTheme"));
    EXPECT_FALSE(keysWithValues().contains("filesShelfDockGapBottomPref"));
    EXPECT_TRUE(keysWithValues().contains("filesShelfDockGapPref"));
    EXPECT_EQ(findSettingValue(u"AppTheme"), nullptr);
    EXPECT_EQ(keysWithValues().size(), allSettingValues().size());
    EXPECT_TRUE(keysWithStoreProperties().contains("AppTheme"));
}

TEST_F(SettingsTableTest, TheApiKeyLivesOnlyInTheSecretStore) {
    const SettingDefinition* row = findSetting(u"com.wrenfold.Kestrup.aiWorkflowGeminiAPIKey");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->storage, SettingStorage::secretStore);
    EXPECT_EQ(row->backupKind, std::nullopt);
    EXPECT_FALSE(userDefaultsKeys().contains(row->key.toString()));
    EXPECT_FALSE(SettingsBackup::settingsBackupKeyKinds().contains(row->key.toString()));

    Defaults& defaults = Defaults::standard();
    SettingValue<QString>& apiKey = settingValues().aiWorkflowGeminiAPIKey;
    apiKey.set("sk-secret");
    apiKey.writeTo(defaults);
    EXPECT_TRUE(defaults.dictionaryRepresentation().isEmpty());
    // Something stored under the same name in the defaults is never taken.
    defaults.set(row->key.toString(), "from-the-defaults");
    apiKey.reload(defaults);
    EXPECT_EQ(apiKey.get(), "sk-secret");
    EXPECT_EQ(apiKey.read(defaults), std::nullopt);
}

TEST_F(SettingsTableTest, DefaultExclusionLists) {
    SettingValues& values = settingValues();
    const QStringList applications = values.screenshotsClipboardExcludedApplicationsPref.defaultValue();
    const QStringList pasteboardTypes = values.screenshotsClipboardExcludedPasteboardTypesPref.defaultValue();
    // The original entries first and unchanged, so that imported settings
    // compare equal; then the password managers of this desktop.
    EXPECT_EQ(applications, (QStringList{"com.agilebits.onepassword", "com.agilebits.onepassword7",
                                         "com.agilebits.onepassword8", "net.antelle.keeweb",
                                         "com.typeit4me.clipping", "1password", "keeweb",
                                         "org.keepassxc.KeePassXC", "com.bitwarden.desktop", "bitwarden"}));
    EXPECT_EQ(pasteboardTypes.size(), 7);
    // The desktop's secret hint is checked by the capture code, not listed.
    EXPECT_FALSE(applications.contains("x-kde-passwordManagerHint"));
    EXPECT_FALSE(pasteboardTypes.contains("x-kde-passwordManagerHint"));
}

} // namespace
} // namespace kestrup
