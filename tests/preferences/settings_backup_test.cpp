#include "app/preferences/settings_backup.h"
#include "app/preferences/settings_table.h"

#include "platform/defaults/defaults.h"
#include "platform/defaults/property_list.h"
#include "platform/dispatch/dispatch.h"
#include "tests/support/binary_plist.h"
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace kestrup {
namespace {

using SettingsBackup::Document;
using SettingsBackup::Error;
using SettingsBackup::Failure;
using SettingsBackup::FileEntry;
using SettingsBackup::ForeignError;

const QString kApp = QStringLiteral("com.wrenfold.Kestrup");

QStringList allManagedKeys() {
    QStringList keys = SettingsBackup::settingsBackupKeyKinds().keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

QString xmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

const char* const kProfilesJson =
    R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"Desk","iconName":"display",)"
    R"("trigger":{"kind":"externalDisplayAny"},"createdAt":725846400,"updatedAt":725846400,)"
    R"("values":{"maxFilesCount":{"type":"bool","bool":true},"AppTheme":{"type":"string","string":"Dark"}}}])";

// A backup as this program writes it (XML form, every managed key listed).
QByteArray goldenDocument() {
    QString managed;
    for (const QString& key : allManagedKeys())
        managed += QStringLiteral("\t\t<string>%1</string>\n").arg(xmlEscaped(key));
    const QString xml = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>format</key>
	<string>ShelfSettingsBackup</string>
	<key>formatVersion</key>
	<integer>1</integer>
	<key>appIdentifier</key>
	<string>com.wrenfold.Kestrup</string>
	<key>appVersion</key>
	<string>0.1.0</string>
	<key>createdAt</key>
	<date>2024-05-01T12:34:56Z</date>
	<key>managedKeys</key>
	<array>
%1	</array>
	<key>settings</key>
	<dict>
		<key>AppTheme</key>
		<string>Dark</string>
		<key>ShelfOpaqueShowBorder</key>
		<true/>
		<key>maxFilesCount</key>
		<integer>50</integer>
		<key>filesShelfEdgeOffsetPref</key>
		<integer>-3</integer>
		<key>screenshotsWidthPercentage</key>
		<real>0.5</real>
		<key>systemAppNames</key>
		<array>
			<string>Files</string>
		</array>
		<key>filesShelfDragDropAreaActivesPref</key>
		<array>
			<true/>
			<false/>
			<false/>
		</array>
		<key>filesShelfAreaTagFiltersPref</key>
		<array>
			<array>
				<integer>6</integer>
			</array>
			<array/>
			<array/>
		</array>
		<key>kestrup.shelfLocalTagColors</key>
		<dict>
			<key>/home/u/Projects</key>
			<integer>2</integer>
		</dict>
		<key>finderReplacementAppsPref</key>
		<data>W10=</data>
		<key>settingsProfilesPref</key>
		<data>%2</data>
		<key>shortcut.appKsShowHideKestrup</key>
		<string>{"carbonKeyCode":49,"carbonModifiers":256}</string>
		<key>shortcut.appKsExpandCollapseKestrup</key>
		<false/>
	</dict>
</dict>
</plist>
)")
                            .arg(managed, QString::fromLatin1(QByteArray(kProfilesJson).toBase64()));
    return xml.toUtf8();
}

QVariantMap goldenSettings() {
    return {
        {"AppTheme", QString("Dark")},
        {"ShelfOpaqueShowBorder", true},
        {"maxFilesCount", qint64(50)},
        {"filesShelfEdgeOffsetPref", qint64(-3)},
        {"screenshotsWidthPercentage", 0.5},
        {"systemAppNames", QVariantList{QString("Files")}},
        {"filesShelfDragDropAreaActivesPref", QVariantList{true, false, false}},
        {"filesShelfAreaTagFiltersPref",
         QVariantList{QVariantList{qint64(6)}, QVariantList(), QVariantList()}},
        {"kestrup.shelfLocalTagColors", QVariantMap{{"/home/u/Projects", qint64(2)}}},
        {"finderReplacementAppsPref", QByteArray("[]")},
        {"settingsProfilesPref", QByteArray(kProfilesJson)},
        {"shortcut.appKsShowHideKestrup", QString(R"({"carbonKeyCode":49,"carbonModifiers":256})")},
        {"shortcut.appKsExpandCollapseKestrup", false},
    };
}

QByteArray toBinary(const QByteArray& xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &root);
    if (!root)
        return {};
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    const QByteArray binary(bytes, length);
    std::free(bytes);
    plist_free(root);
    return binary;
}

// A small valid document as a Qt value, for the cases to break.
QVariantMap validRoot() {
    return {
        {"format", QString("ShelfSettingsBackup")},
        {"formatVersion", qint64(1)},
        {"appIdentifier", kApp},
        {"appVersion", QString("0.1.0")},
        {"createdAt", QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56), Qt::UTC)},
        {"managedKeys", QVariantList{QString("AppTheme"), QString("maxFilesCount")}},
        {"settings", QVariantMap{{"AppTheme", QString("Light")}, {"maxFilesCount", qint64(20)}}},
    };
}

QByteArray xmlOf(const QVariant& root) {
    const std::optional<QByteArray> xml = plist::toXml(root);
    EXPECT_TRUE(xml);
    return xml.value_or(QByteArray());
}

// The document padded with blanks inside the root dictionary to `size` bytes.
QByteArray paddedTo(const QByteArray& xml, qint64 size) {
    const qsizetype at = xml.lastIndexOf("</dict>");
    return xml.left(at) + QByteArray(size - xml.size(), ' ') + xml.mid(at);
}

std::string describe(const Error& error) {
    if (const Failure* failure = std::get_if<Failure>(&error))
        return "failure " + std::to_string(static_cast<int>(failure->m_case)) + " " +
               failure->m_key.toStdString();
    return "foreign error: " + std::get<ForeignError>(error).m_description.toStdString();
}

std::optional<Error> errorOf(const SettingsBackup::Result<Document>& result) {
    if (const Error* error = std::get_if<Error>(&result))
        return *error;
    return std::nullopt;
}

TEST(SettingsBackupDocument, ReadsTheGoldenDocumentInBothForms) {
    const QByteArray xml = goldenDocument();
    const QByteArray binary = toBinary(xml);
    ASSERT_TRUE(binary.startsWith("bplist00"));
    for (const QByteArray& data : {xml, binary}) {
        const auto result = SettingsBackup::parseDocument(data, kApp);
        ASSERT_TRUE(std::holds_alternative<Document>(result)) << describe(std::get<Error>(result));
        const Document& document = std::get<Document>(result);
        EXPECT_EQ(document.m_values, goldenSettings());
        const QStringList managed = allManagedKeys();
        EXPECT_EQ(document.m_keys, QSet<QString>(managed.cbegin(), managed.cend()));
        EXPECT_EQ(document.m_createdAt, QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56), Qt::UTC));
    }
}

TEST(SettingsBackupDocument, ChecksRunInTheirOrder) {
    const auto with = [](std::function<void(QVariantMap&)> change) {
        QVariantMap root = validRoot();
        change(root);
        return xmlOf(root);
    };
    const auto setting = [](const QString& key, const QVariant& value) {
        return [key, value](QVariantMap& root) {
            root["managedKeys"] = QVariantList{key};
            root["settings"] = QVariantMap{{key, value}};
        };
    };
    const struct {
        const char* name;
        QByteArray data;
        std::optional<Failure> expected; // none: a foreign (parser) error
    } cases[] = {
        {"not a property list", "hello", std::nullopt},
        {"root is an array", xmlOf(QVariantList{QString("ShelfSettingsBackup")}), Failure::invalidDocument()},
        {"format missing", with([](QVariantMap& r) { r.remove("format"); }), Failure::invalidDocument()},
        {"other format", with([](QVariantMap& r) { r["format"] = QString("OtherBackup"); }),
         Failure::invalidDocument()},
        {"version as text", with([](QVariantMap& r) { r["formatVersion"] = QString("1"); }),
         Failure::invalidDocument()},
        {"version as real", with([](QVariantMap& r) { r["formatVersion"] = 1.0; }),
         Failure::invalidDocument()},
        {"version as bool", with([](QVariantMap& r) { r["formatVersion"] = true; }),
         Failure::invalidDocument()},
        {"identifier as number", with([](QVariantMap& r) { r["appIdentifier"] = qint64(1); }),
         Failure::invalidDocument()},
        {"managed keys with a number", with([](QVariantMap& r) {
             r["managedKeys"] = QVariantList{QString("AppTheme"), qint64(1)};
         }),
         Failure::invalidDocument()},
        {"settings as array", with([](QVariantMap& r) { r["settings"] = QVariantList(); }),
         Failure::invalidDocument()},
        // structure before version, version before application, application before settings
        {"duplicate key, version 2", with([](QVariantMap& r) {
             r["formatVersion"] = qint64(2);
             r["managedKeys"] = QVariantList{QString("AppTheme"), QString("AppTheme")};
         }),
         Failure::invalidDocument()},
        {"version 2 of another application", with([](QVariantMap& r) {
             r["formatVersion"] = qint64(2);
             r["appIdentifier"] = QString("org.example.Other");
         }),
         Failure::unsupportedVersion()},
        {"version 0", with([](QVariantMap& r) { r["formatVersion"] = qint64(0); }),
         Failure::unsupportedVersion()},
        {"identifier in another case, bad settings", with([](QVariantMap& r) {
             r["appIdentifier"] = QString("com.wrenfold.kestrup");
             r["settings"] = QVariantMap{{"maxFilesCount", QString("many")}};
         }),
         Failure::wrongApplication()},
        {"setting not managed",
         with([](QVariantMap& r) { r["managedKeys"] = QVariantList{QString("AppTheme")}; }),
         Failure::invalidDocument()},
        {"no managed keys", with([](QVariantMap& r) {
             r["managedKeys"] = QVariantList();
             r["settings"] = QVariantMap();
         }),
         Failure::invalidDocument()},
        {"unknown managed key", with([](QVariantMap& r) {
             r["managedKeys"] =
                 QVariantList{QString("AppTheme"), QString("maxFilesCount"), QString("noSuchPref")};
         }),
         Failure::invalidDocument()},
        {"wrong kind", with(setting("ShelfOpaqueShowBorder", qint64(1))),
         Failure::invalidSetting("ShelfOpaqueShowBorder")},
        {"number 1e9+1", with(setting("iconPreviewSizeWidth", qint64(1'000'000'001))),
         Failure::invalidSetting("iconPreviewSizeWidth")},
        {"date for a number", with(setting("iconPreviewSizeWidth", QDateTime::currentDateTimeUtc())),
         Failure::invalidSetting("iconPreviewSizeWidth")},
    };
    for (const auto& c : cases) {
        const std::optional<Error> error = errorOf(SettingsBackup::parseDocument(c.data, kApp));
        ASSERT_TRUE(error) << c.name;
        if (c.expected)
            EXPECT_EQ(*error, Error(*c.expected)) << c.name << ": got " << describe(*error);
        else
            EXPECT_TRUE(std::holds_alternative<ForeignError>(*error))
                << c.name << ": got " << describe(*error);
    }
}

TEST(SettingsBackupDocument, OptionalPartsMayBeMissing) {
    QVariantMap root = validRoot();
    root.remove("createdAt");
    root.remove("appVersion");
    root["settings"] = QVariantMap();
    auto result = SettingsBackup::parseDocument(xmlOf(root), kApp);
    ASSERT_TRUE(std::holds_alternative<Document>(result)) << describe(std::get<Error>(result));
    EXPECT_EQ(std::get<Document>(result).m_createdAt, std::nullopt);
    EXPECT_TRUE(std::get<Document>(result).m_values.isEmpty());

    root["createdAt"] = QString("2024-05-01T12:34:56Z");
    result = SettingsBackup::parseDocument(xmlOf(root), kApp);
    ASSERT_TRUE(std::holds_alternative<Document>(result));
    EXPECT_EQ(std::get<Document>(result).m_createdAt, std::nullopt) << "a text is no date";
}

TEST(SettingsBackupDocument, DataIsReadUpToSixteenMebibytes) {
    const QByteArray xml = xmlOf(validRoot());
    const QByteArray atCap = paddedTo(xml, SettingsBackup::maximumDataSize);
    ASSERT_EQ(atCap.size(), SettingsBackup::maximumDataSize);
    EXPECT_TRUE(std::holds_alternative<Document>(SettingsBackup::parseDocument(atCap, kApp)));
    const QByteArray overCap = paddedTo(xml, SettingsBackup::maximumDataSize + 1);
    EXPECT_EQ(errorOf(SettingsBackup::parseDocument(overCap, kApp)), Error(Failure::invalidDocument()));
}

// Data that stopped the program inside the parser (an abort on a key holding
// U+0000, the stack used up by nesting) is read as no property list at all.
std::vector<std::pair<const char*, QByteArray>> parserStoppers() {
    return {{"binary, a key holding U+0000", test::binaryWithNulInKey()},
            {"XML nested 100,000 levels", test::xmlNested(100000, true)},
            {"binary nested 100,000 levels", test::binaryNestedArrays(100000)}};
}

TEST(SettingsBackupDocument, DataThatStoppedTheParserIsNoPropertyList) {
    for (const auto& [name, data] : parserStoppers()) {
        const std::optional<Error> error = errorOf(SettingsBackup::parseDocument(data, kApp));
        ASSERT_TRUE(error) << name;
        EXPECT_TRUE(std::holds_alternative<ForeignError>(*error)) << name << ": got " << describe(*error);
    }
}

TEST(SettingsBackupDocument, FileNamesFollowTheExportMoment) {
    EXPECT_EQ(SettingsBackup::backupFileName(QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56, 789), Qt::UTC)),
              "Kestrup-Settings-2024-05-01T12-34-56Z.plist");
    EXPECT_EQ(SettingsBackup::applicationIdentifier(), kApp);
}

// --- the settings checks --------------------------------------------------------

QByteArray profileList(int count, bool repeatId = false, const char* values = "{}") {
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            json += ",";
        const int idNumber = repeatId ? 1 : i + 1;
        json += QStringLiteral(R"({"id":"00000000-0000-0000-0000-%1","name":"P%2","iconName":"i",)"
                               R"("createdAt":1,"updatedAt":1,"values":%3})")
                    .arg(idNumber, 12, 10, QLatin1Char('0'))
                    .arg(i)
                    .arg(QString::fromUtf8(values))
                    .toUtf8();
    }
    return json + "]";
}

std::optional<Error> checkSettings(const QVariantMap& settings) {
    const QStringList keys = settings.keys();
    return validateSettingsDictionary(settings, QSet<QString>(keys.cbegin(), keys.cend()));
}

TEST(SettingsBackupChecks, NumberRulesAndProfileLists) {
    const struct {
        const char* name;
        QVariantMap settings;
        std::optional<Error> expected;
    } cases[] = {
        {"negative offset", {{"filesShelfEdgeOffsetPref", qint64(-5)}}, std::nullopt},
        {"negative offset, upper case", {{"kestrupAutoHideDelayOffsetPref", -0.5}}, std::nullopt},
        {"negative size",
         {{"iconPreviewSizeWidth", qint64(-5)}},
         Failure::invalidSetting("iconPreviewSizeWidth")},
        {"negative maximum", {{"maxFilesCount", qint64(-3)}}, Failure::invalidSetting("maxFilesCount")},
        {"maximum 100000", {{"maxFilesCount", qint64(100000)}}, std::nullopt},
        {"maximum 100001", {{"maxFilesCount", qint64(100001)}}, Failure::invalidSetting("maxFilesCount")},
        {"other number 200000", {{"iconPreviewSizeWidth", qint64(200000)}}, std::nullopt},
        {"boolean for a number", {{"maxFilesCount", true}}, Failure::invalidSetting("maxFilesCount")},
        {"NaN",
         {{"screenshotsWidthPercentage", qQNaN()}},
         Failure::invalidSetting("screenshotsWidthPercentage")},
        {"infinity",
         {{"screenshotsWidthPercentage", qInf()}},
         Failure::invalidSetting("screenshotsWidthPercentage")},
        {"no profiles", {{"settingsProfilesPref", QByteArray()}}, std::nullopt},
        {"five profiles", {{"settingsProfilesPref", profileList(5)}}, std::nullopt},
        {"six profiles", {{"settingsProfilesPref", profileList(6)}}, Failure::invalidDocument()},
        {"duplicate profile ids",
         {{"settingsProfilesPref", profileList(2, true)}},
         Failure::invalidDocument()},
        {"profile holding an active id",
         {{"settingsProfilesPref",
           profileList(1, false, R"({"activeSettingsProfileIDPref":{"type":"string","string":"x"}})")}},
         Failure::invalidSetting("activeSettingsProfileIDPref")},
        {"profile holding a wrong kind",
         {{"settingsProfilesPref", profileList(1, false, R"({"AppTheme":{"type":"int","int":1}})")}},
         Failure::invalidSetting("AppTheme")},
    };
    for (const auto& c : cases) {
        const std::optional<Error> error = checkSettings(c.settings);
        EXPECT_EQ(error, c.expected) << c.name << ": got " << (error ? describe(*error) : "no error");
    }
}

TEST(SettingsBackupChecks, UndecodableProfileListPassesOnTheDecodingError) {
    const std::optional<Error> error = checkSettings({{"settingsProfilesPref", QByteArray(R"({"id":1})")}});
    ASSERT_TRUE(error);
    EXPECT_TRUE(std::holds_alternative<ForeignError>(*error)) << describe(*error);
}

TEST(SettingsBackupChecks, ProfileValuesWidenAsCapturedValuesNeed) {
    const auto check = [](const QString& key, const SettingsProfileValue& value) {
        SettingsProfile profile;
        profile.m_id = QUuid::createUuid();
        profile.m_values.insert(key, value);
        return validateSettingsProfile(profile);
    };
    using V = SettingsProfileValue;
    EXPECT_EQ(check("maxFilesCount", V::boolean(true)), std::nullopt);
    EXPECT_EQ(check("maxFilesCount", V::real(2.5)), std::nullopt);
    EXPECT_EQ(check("downloadsAreaTagFilterPref", V::string("6")), std::nullopt);
    EXPECT_EQ(check("downloadsAreaTagFilterPref", V::boolArray({true})), std::nullopt);
    EXPECT_EQ(check("downloadsAreaTagFilterPref", V::integer(6)), std::nullopt);
    EXPECT_EQ(check("downloadsAreaTagFilterPref", V::stringArray({"6"})),
              Failure::invalidSetting("downloadsAreaTagFilterPref"));
    EXPECT_EQ(check("ShelfOpaqueShowBorder", V::integer(1)),
              Failure::invalidSetting("ShelfOpaqueShowBorder"));
    EXPECT_EQ(check("systemAppNames", V::stringArray({})), std::nullopt);
    EXPECT_EQ(check("noSuchPref", V::string("x")), Failure::invalidSetting("noSuchPref"));
    for (const char* bookkeeping :
         {"settingsProfilesPref", "activeSettingsProfileIDPref", "previousActiveSettingsProfileIDPref",
          "settingsProfileExternalDisplayFallbackIDPref"})
        EXPECT_EQ(check(bookkeeping, V::string("x")), Failure::invalidSetting(bookkeeping));
}

TEST(SettingsBackupChecks, KeepsOnlyManagedSettings) {
    const QVariantMap kept = SettingsBackup::managedSettingsOnly(
        {{"AppTheme", QString("Dark")}, {"settingsBackupDirectoryPath", QString("/x")}},
        {"AppTheme", "maxFilesCount"});
    EXPECT_EQ(kept, (QVariantMap{{"AppTheme", QString("Dark")}}));
}

TEST(SettingsBackupChecks, FailureAlertTexts) {
    const struct {
        Error error;
        QString informative;
    } cases[] = {
        {Failure::invalidSetting("maxFilesCount"),
         "The backup is invalid or contains unsupported settings. No settings were imported."},
        {Failure::invalidDocument(),
         "The backup is invalid or contains unsupported settings. No settings were imported."},
        {Failure::unsupportedVersion(), "This backup requires a newer version of the app."},
        {Failure::wrongApplication(), "This backup belongs to a different app."},
        {Failure::writeFailed(), QStringLiteral("The operation couldn’t be completed.")},
        {ForeignError{"The disk is full.", "ENOSPC"}, "The disk is full."},
    };
    for (const auto& c : cases) {
        const SettingsBackup::FailureAlert alert = SettingsBackup::failureAlert(c.error);
        EXPECT_TRUE(alert.m_warningStyle);
        EXPECT_EQ(alert.m_messageText, "Settings Backup Failed");
        EXPECT_EQ(alert.m_informativeText, c.informative);
        EXPECT_EQ(alert.m_buttons, QStringList{"OK"});
    }
}

// --- files and folders ----------------------------------------------------------

class SettingsBackupFilesTest : public test::KestrupTest {
protected:
    QString folder() const { return QDir(home()).filePath("Backups"); }

    QString writeBackup(const QString& name, const std::optional<QDateTime>& createdAt,
                        const QString& app = QStringLiteral("com.wrenfold.Kestrup")) {
        QVariantMap root = validRoot();
        root["appIdentifier"] = app;
        if (createdAt)
            root["createdAt"] = *createdAt;
        else
            root.remove("createdAt");
        return writeFile("Backups/" + name, xmlOf(root));
    }

    QStringList listedNames() {
        const auto result = SettingsBackup::listBackupFiles(QUrl::fromLocalFile(folder()), kApp);
        QStringList names;
        if (const auto* entries = std::get_if<QList<FileEntry>>(&result)) {
            for (const FileEntry& entry : *entries)
                names.append(entry.m_url.fileName());
        } else {
            ADD_FAILURE() << describe(std::get<Error>(result));
        }
        return names;
    }
};

QDateTime at(int day) {
    return QDateTime(QDate(2024, 5, day), QTime(9, 0), Qt::UTC);
}

TEST_F(SettingsBackupFilesTest, ListsOnlyUsableBackupsOfThisApplication) {
    writeBackup("Kestrup-Settings-2024-05-01T09-00-00Z.plist", at(1));
    writeBackup("Copy.PLIST", at(2));
    writeBackup("Kestrup-Before-Import-3F2504E0.plist", at(3));
    writeBackup(".hidden.plist", at(4));
    writeBackup("Other.plist", at(5), "org.example.Other");
    writeFile("Backups/notes.txt", "hello");
    writeFile("Backups/broken.plist", "<plist><dict>");
    QDir(folder()).mkdir("folder.plist");
    QFile::link(QDir(folder()).filePath("Copy.PLIST"), QDir(folder()).filePath("link.plist"));

    EXPECT_EQ(listedNames(), (QStringList{"Copy.PLIST", "Kestrup-Settings-2024-05-01T09-00-00Z.plist"}));
}

TEST_F(SettingsBackupFilesTest, NewestFirstThenByName) {
    writeBackup("b.plist", at(1));
    writeBackup("a.plist", at(1));
    writeBackup("z.plist", at(2));
    const QString undated = writeBackup("m.plist", std::nullopt);
    QFile file(undated);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(at(3), QFileDevice::FileModificationTime));
    file.close();

    EXPECT_EQ(listedNames(), (QStringList{"m.plist", "z.plist", "a.plist", "b.plist"}));
    const std::optional<FileEntry> entry = SettingsBackup::fileEntry(QUrl::fromLocalFile(undated), kApp);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->m_date, at(3)) << "a backup without a date takes its file's";
    EXPECT_EQ(entry->id(), undated);
}

TEST_F(SettingsBackupFilesTest, FilesAreReadUpToSixteenMebibytes) {
    const QByteArray xml = xmlOf(validRoot());
    writeFile("Backups/at-cap.plist", paddedTo(xml, SettingsBackup::maximumDataSize));
    writeFile("Backups/over-cap.plist", paddedTo(xml, SettingsBackup::maximumDataSize + 1));
    EXPECT_EQ(listedNames(), QStringList{"at-cap.plist"});
}

TEST_F(SettingsBackupFilesTest, FilesThatStoppedTheParserAreSkipped) {
    writeBackup("good.plist", at(1));
    int n = 0;
    for (const auto& [name, data] : parserStoppers())
        writeFile(QStringLiteral("Backups/stopper-%1.plist").arg(++n), data);
    EXPECT_EQ(listedNames(), QStringList{"good.plist"});
}

TEST_F(SettingsBackupFilesTest, FolderThatCannotBeListedFails) {
    const auto result =
        SettingsBackup::listBackupFiles(QUrl::fromLocalFile(QDir(home()).filePath("missing")), kApp);
    ASSERT_TRUE(std::holds_alternative<Error>(result));
    EXPECT_TRUE(std::holds_alternative<ForeignError>(std::get<Error>(result)));

    // A path below a regular file fails for every user, root included.
    const QString file = writeFile("plain-file");
    EXPECT_TRUE(std::holds_alternative<Error>(
        SettingsBackup::listBackupFiles(QUrl::fromLocalFile(file + "/x"), kApp)));
}

TEST_F(SettingsBackupFilesTest, BackupFolderComesFromTheSettingOrTheFallback) {
    Defaults& defaults = Defaults::standard();
    const QUrl fallback = QUrl::fromLocalFile(QDir(home()).filePath("Documents/"));
    EXPECT_EQ(settingsBackupDirectory(defaults, fallback), fallback);
    defaults.set("settingsBackupDirectoryPath", QString());
    EXPECT_EQ(settingsBackupDirectory(defaults, fallback), fallback);
    defaults.set("settingsBackupDirectoryPath", QString("/no/such/~folder"));
    EXPECT_EQ(settingsBackupDirectory(defaults, fallback).toLocalFile(), "/no/such/~folder/");
}

TEST_F(SettingsBackupFilesTest, MovesABackupToTheTrash) {
    const QString backup = writeBackup("Kestrup-Settings-2024-05-01T09-00-00Z.plist", at(1));
    EXPECT_EQ(SettingsBackup::moveBackupToTrash(QUrl::fromLocalFile(backup)), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_TRUE(SettingsBackup::moveBackupToTrash(QUrl::fromLocalFile(backup)).has_value());
}

} // namespace
} // namespace kestrup
