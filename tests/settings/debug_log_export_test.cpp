// The diagnostics export: what the archive holds, where it is saved, and that
// nothing is left behind on any path.

#include "app/foundation/crash_reports.h"
#include "app/preferences/ai_workflow_settings.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/drop_zone_password_store.h"
#include "app/preferences/settings_backup.h"
#include "platform/archive/archive.h"
#include "platform/defaults/property_list.h"
#include "platform/dispatch/dispatch.h"
#include "platform/paths/paths.h"
#include "platform/secrets/secrets.h"
#include "tests/settings/debug_log_test_support.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/zip_reader.h"

#include <QUuid>

#include <atomic>

namespace kestrup::test {
namespace {

const QString kLogName = QStringLiteral("kestrup_debugging_for_developer.log");
const QString kCSVName = QStringLiteral("Kestrup-Settings.csv");
const QString kPlistName = QStringLiteral("Kestrup-Settings.plist");

// What the export left in the private temporary folder.
QStringList workingEntries() {
    return QDir(paths::privateTemporary())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class DebugLogExportTest : public DebugLogTest {
protected:
    void SetUp() override {
        DebugLogTest::SetUp();
        PreferencesStore& store = makeStore();
        store.setDebugMode(true);
        m_quitCalls = std::make_shared<QList<QStringList>>();
        // Records what was still in the private temporary folder when the
        // program was asked to quit.
        store.debugLogExportServices().m_quitApplication = [calls = m_quitCalls] {
            calls->append(workingEntries());
        };
        m_logText = "[2026-01-01T00:00:00Z] [debug] a line the developer needs\n";
        flushDebugLogWriter();
        writeDebugLog(m_logText);
        m_target = home() + "/Desktop/diagnostics.zip";
    }

    PreferencesStore& store() { return *m_store; }

    // A crash report of `age` seconds, `size` bytes.
    static QString writeCrashReport(const QString& name, qint64 ageSeconds, qsizetype size = 100) {
        const QString folder = crashReportFolders().first();
        QDir().mkpath(folder);
        QFile file(folder + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'c'));
        file.flush();
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                         QFileDevice::FileModificationTime);
        return file.fileName();
    }

    static QStringList memberNames(const QList<ZipMember>& members) {
        QStringList names;
        for (const ZipMember& member : members)
            names.append(member.m_name);
        return names;
    }

    FakePrompter m_prompter;
    std::shared_ptr<QList<QStringList>> m_quitCalls;
    QByteArray m_logText;
    QString m_target;
};

// Whether `value` or anything inside it (data decoded) contains `secret`.
bool holds(const QVariant& value, const QString& secret) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().contains(secret);
    case QMetaType::QByteArray:
        return value.toByteArray().contains(secret.toUtf8());
    case QMetaType::QVariantList:
        for (const QVariant& element : value.toList()) {
            if (holds(element, secret))
                return true;
        }
        return false;
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it.key().contains(secret) || holds(it.value(), secret))
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// --- no log -------------------------------------------------------------------------

struct MissingLogCase {
    std::string name;
    int button;
    bool debugModeAfter;
    int announcements;
};

class MissingLogTest : public DebugLogTest, public ::testing::WithParamInterface<MissingLogCase> {
protected:
    FakePrompter m_prompter;
};

TEST_P(MissingLogTest, OnlyTheAlertIsShownAndItsFirstButtonTurnsAdvancedLoggingOn) {
    PreferencesStore& store = makeStore();
    m_prompter.answerAlertWithButton(GetParam().button);
    PreferencesChangedCounter counter;

    EXPECT_FALSE(store.exportDebugLog(false));

    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    const Alert& alert = m_prompter.m_alerts.first();
    EXPECT_EQ(alert.m_style, AlertStyle::warning);
    EXPECT_EQ(alert.m_messageText, "Debug Log File Not Found");
    EXPECT_EQ(alert.m_informativeText,
              "No debug log file was found to download. Were you asked to enable the advanced logging for "
              "developer "
              "debugging? After you enable this, mimic the issue and then download the log.");
    EXPECT_EQ(alert.m_buttonTitles, QStringList({"Enable Advanced Logging", "OK"}));
    EXPECT_TRUE(m_prompter.m_savePanels.isEmpty());
    EXPECT_EQ(debugModeEnabled.load(), GetParam().debugModeAfter);
    EXPECT_EQ(defaults().object("debugModeKey").toBool(), GetParam().debugModeAfter);
    EXPECT_EQ(counter.count(), GetParam().announcements);
    EXPECT_TRUE(workingEntries().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingLogTest,
                         ::testing::Values(MissingLogCase{"enable advanced logging", 0, true, 2},
                                           MissingLogCase{"ok", 1, false, 0}),
                         namedByLabel);

// --- the archive --------------------------------------------------------------------

TEST_F(DebugLogExportTest, TheArchiveHoldsTheLogTheSettingsAndTheThreeNewestCrashReports) {
    const QString oldest = writeCrashReport("Kestrup-2026-01-01-000000-1.crash", 4 * 86400);
    const QString third = writeCrashReport("Kestrup-2026-01-02-000000-2.crash", 3 * 86400);
    const QString second = writeCrashReport("Kestrup-2026-01-03-000000-3.crash", 2 * 86400);
    const QString newest = writeCrashReport("Kestrup-2026-01-04-000000-4.crash", 1 * 86400);
    // An archive an earlier export left beside the log is never grown.
    ASSERT_TRUE(archive::writeZip(debugLogFolderURL() + "/kestrup_debugging_for_developer.zip",
                                  {writeFile("stale.txt", "stale")}));
    m_prompter.answerSavePanel({m_target});
    // The export switches advanced logging off afterwards: the archive holds
    // the settings as they were while it was made.
    const QString csvBeforeExport = store().settingsCSVText();

    ASSERT_TRUE(store().exportDebugLog(false));

    const auto members = readZipMembers(m_target);
    ASSERT_TRUE(members);
    EXPECT_EQ(memberNames(*members),
              QStringList({kLogName, kCSVName, kPlistName, QFileInfo(newest).fileName(),
                           QFileInfo(second).fileName(), QFileInfo(third).fileName()}));
    EXPECT_TRUE(members->at(0).m_contents.startsWith(m_logText));
    EXPECT_EQ(QString::fromUtf8(members->at(1).m_contents), csvBeforeExport);
    const auto document =
        SettingsBackup::parseDocument(members->at(2).m_contents, SettingsBackup::applicationIdentifier());
    EXPECT_TRUE(std::holds_alternative<SettingsBackup::Document>(document));
    EXPECT_EQ(members->at(2).m_permissions, 0600u);

    const QString traced = "[warning] DEBUG_LOG_EXPORT | recentCrashReports:" + newest + " | " + second +
                           " | " + third + " includedBytes:300 skipped:none";
    EXPECT_EQ(debugLogLines().filter(traced).size(), 1) << debugLogLines().join('\n').toStdString();
    EXPECT_TRUE(workingEntries().isEmpty());
    EXPECT_EQ(contentsOf(oldest).size(), 100) << "reports are only read";
}

TEST_F(DebugLogExportTest, ASuccessfulSaveReplacesTheChosenFileAndEndsAdvancedLogging) {
    const QString untouched = writeFile("Desktop/neighbour.txt", "neighbour");
    writeFile("Desktop/diagnostics.zip", "the user's older file");
    m_prompter.answerSavePanel({m_target});
    PreferencesChangedCounter counter;

    EXPECT_TRUE(store().exportDebugLog(false));

    ASSERT_EQ(m_prompter.m_savePanels.size(), 1);
    const SavePanel& panel = m_prompter.m_savePanels.first();
    EXPECT_EQ(panel.m_title, "Save Debug Log ZIP");
    EXPECT_EQ(panel.m_message,
              "Includes debug logs and a settings backup. Settings may contain folder paths and "
              "configured automations.");
    EXPECT_EQ(panel.m_suggestedName, "kestrup_debugging_for_developer.zip");
    EXPECT_TRUE(m_prompter.m_alerts.isEmpty());

    const auto members = readZipMembers(m_target);
    ASSERT_TRUE(members);
    EXPECT_EQ(memberNames(*members), QStringList({kLogName, kCSVName, kPlistName}));
    // No temporary copy stays beside the file.
    EXPECT_EQ(QDir(home() + "/Desktop").entryList(QDir::Files | QDir::Hidden),
              QStringList({"diagnostics.zip", "neighbour.txt"}));
    EXPECT_EQ(contentsOf(untouched), "neighbour");

    EXPECT_FALSE(debugModeEnabled.load());
    EXPECT_FALSE(defaults().object("debugModeKey").toBool());
    EXPECT_FALSE(defaults().object("debugModeEnabledAtPref").isValid());
    EXPECT_EQ(counter.count(), 2); // the switch's announcement and the export's own
    EXPECT_TRUE(m_quitCalls->isEmpty());
    EXPECT_TRUE(workingEntries().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(debugLogFileURL())) << "the log itself stays";
}

TEST_F(DebugLogExportTest, CancellingRemovesTheWorkingFilesAndKeepsAdvancedLogging) {
    m_prompter.answerSavePanel({});

    EXPECT_FALSE(store().exportDebugLog(false));

    EXPECT_TRUE(workingEntries().isEmpty());
    EXPECT_TRUE(debugModeEnabled.load());
    EXPECT_TRUE(defaults().object("debugModeKey").toBool());
    EXPECT_TRUE(m_prompter.m_alerts.isEmpty());
    const QStringList lines = debugLogLines();
    EXPECT_EQ(lines.filter("DEBUG_LOG_EXPORT | begin quitAfterSave:false").size(), 1);
    EXPECT_EQ(lines.filter("DEBUG_LOG_EXPORT | recentCrashReports:none includedBytes:0 skipped:none").size(),
              1);
    EXPECT_EQ(
        lines.filter("DEBUG_LOG_EXPORT | presentingSavePanel defaultName:kestrup_debugging_for_developer.zip")
            .size(),
        1);
    EXPECT_EQ(lines.filter("DEBUG_LOG_EXPORT | savePanelResponse:0").size(), 1);
    EXPECT_EQ(lines.filter("DEBUG_LOG_EXPORT | cancelled").size(), 1);
}

TEST_F(DebugLogExportTest, QuitAfterSaveAsksToQuitOnlyOnceEverythingIsCleanedUp) {
    m_prompter.answerSavePanel({m_target});

    EXPECT_TRUE(store().exportDebugLog(true));

    ASSERT_EQ(m_quitCalls->size(), 1);
    EXPECT_TRUE(m_quitCalls->first().isEmpty()) << m_quitCalls->first().join(", ").toStdString();
    EXPECT_FALSE(debugModeEnabled.load());
    EXPECT_TRUE(readZipMembers(m_target));
}

// --- failures -----------------------------------------------------------------------

TEST_F(DebugLogExportTest, AFailedCopyLeavesTheChosenFileAsItWas) {
    writeFile("Desktop/diagnostics.zip", "the user's older file");
    store().debugLogExportServices().m_saveCopy = [](const QString&,
                                                     const QString&) -> std::optional<QString> {
        return QStringLiteral("The disk is full.");
    };
    m_prompter.answerSavePanel({m_target});

    EXPECT_FALSE(store().exportDebugLog(true));

    EXPECT_EQ(contentsOf(m_target), "the user's older file");
    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_EQ(m_prompter.m_alerts.first().m_style, AlertStyle::critical);
    EXPECT_EQ(m_prompter.m_alerts.first().m_messageText, "Failed to Save ZIP File");
    EXPECT_EQ(m_prompter.m_alerts.first().m_informativeText,
              "There was an error saving the ZIP file: The disk is full.");
    EXPECT_TRUE(workingEntries().isEmpty());
    EXPECT_TRUE(debugModeEnabled.load());
    EXPECT_TRUE(m_quitCalls->isEmpty());
}

TEST_F(DebugLogExportTest, ACopyToAPlaceThatCannotHoldFilesFailsWithTheSaveAlert) {
    const QString plainFile = writeFile("Desktop/plain.txt", "x");
    m_prompter.answerSavePanel({plainFile + "/diagnostics.zip"});

    EXPECT_FALSE(store().exportDebugLog(false));

    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_EQ(m_prompter.m_alerts.first().m_messageText, "Failed to Save ZIP File");
    EXPECT_TRUE(
        m_prompter.m_alerts.first().m_informativeText.startsWith("There was an error saving the ZIP file: "));
    EXPECT_EQ(contentsOf(plainFile), "x");
    EXPECT_TRUE(workingEntries().isEmpty());
}

TEST_F(DebugLogExportTest, AFailingArchiveShowsTheCompressionError) {
    store().debugLogExportServices().m_writeArchive = [](const QString&,
                                                         const QStringList&) -> std::optional<QString> {
        return QStringLiteral("No space left on device.");
    };

    EXPECT_FALSE(store().exportDebugLog(false));

    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_EQ(m_prompter.m_alerts.first().m_style, AlertStyle::critical);
    EXPECT_EQ(m_prompter.m_alerts.first().m_messageText, "Compression Error");
    EXPECT_EQ(m_prompter.m_alerts.first().m_informativeText,
              "Failed to compress the debug log file: No space left on device.");
    EXPECT_TRUE(m_prompter.m_savePanels.isEmpty());
    EXPECT_TRUE(workingEntries().isEmpty());
    EXPECT_TRUE(debugModeEnabled.load());
}

// A stuck archive writer ends the wait with the compression error; when it
// finally returns, it removes what it wrote itself.
TEST_F(DebugLogExportTest, AnArchiveThatTakesTooLongEndsWithTheCompressionError) {
    dispatch::VirtualClock& clock = virtualClock();
    auto release = std::make_shared<dispatch::Semaphore>();
    auto started = std::make_shared<std::atomic<bool>>(false);
    store().debugLogExportServices().m_writeArchive =
        [release, started](const QString& archive, const QStringList&) -> std::optional<QString> {
        started->store(true);
        release->wait();
        // A late archive in a working folder that is already gone.
        QFile file(archive);
        if (file.open(QIODevice::WriteOnly))
            file.write("late");
        return std::nullopt;
    };
    const double before = clock.uptime();

    EXPECT_FALSE(store().exportDebugLog(false));

    EXPECT_TRUE(started->load());
    EXPECT_GE(clock.uptime() - before, store().debugLogExportServices().m_workTimeoutSeconds);
    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_EQ(m_prompter.m_alerts.first().m_messageText, "Compression Error");
    EXPECT_TRUE(
        m_prompter.m_alerts.first().m_informativeText.startsWith("Failed to compress the debug log file: "));
    EXPECT_TRUE(m_prompter.m_savePanels.isEmpty());

    release->signal();
    EXPECT_TRUE(waitUntil([] { return workingEntries().isEmpty(); }));
}

TEST_F(DebugLogExportTest, ASettingThatCannotBeBackedUpStopsTheExportBeforeTheArchive) {
    defaults().set("maxFilesCount", -3);
    int archives = 0;
    store().debugLogExportServices().m_writeArchive = [&](const QString&,
                                                          const QStringList&) -> std::optional<QString> {
        ++archives;
        return std::nullopt;
    };

    EXPECT_FALSE(store().exportDebugLog(false));

    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_EQ(m_prompter.m_alerts.first().m_style, AlertStyle::critical);
    EXPECT_EQ(m_prompter.m_alerts.first().m_messageText, "Failed to Export Settings");
    EXPECT_FALSE(m_prompter.m_alerts.first().m_informativeText.isEmpty());
    EXPECT_EQ(archives, 0);
    EXPECT_TRUE(m_prompter.m_savePanels.isEmpty());
    EXPECT_TRUE(workingEntries().isEmpty());
}

// --- secrets --------------------------------------------------------------------------

// The AI key and an SMTP password, stored in the Secret Service, are known to
// the store; none of the exported files holds them, in any form a property
// list or the log could carry them.
TEST_F(DebugLogExportTest, SecretsNeverReachTheArchiveOrTheLog) {
    KESTRUP_REQUIRE_SECRET_SERVICE(Secrets::probeSessionBus(5));
    const QString aiService =
        "com.wrenfold.Kestrup.test." + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString zoneID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString aiKey = "AIzaSy-secret-" + QUuid::createUuid().toString(QUuid::Id128);
    const QString smtpPassword = "smtp-secret-" + QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(storeAIWorkflowGeminiAPIKey(aiKey, Secrets::shared(), aiService));
    ASSERT_TRUE(saveDropZoneEmailPassword(smtpPassword, zoneID));
    // A drop zone that sends mail through SMTP with that password.
    FilesShelfDropZoneConfig zone = FilesShelfDropZoneConfig::newZone();
    zone.m_id = zoneID;
    zone.m_name = "Mail";
    zone.m_actionType = FilesShelfDropZoneConfig::ActionType::email;
    zone.m_emailServerType = FilesShelfDropZoneConfig::EmailServerType::smtp;
    zone.m_emailSMTPHost = "smtp.example.org";
    zone.m_emailSMTPUsername = "me@example.org";
    defaults().set("filesShelfDropZonesPref", encodeDropZoneConfigs({zone}));
    // The store reads both as the program does.
    m_apiKey = loadAIWorkflowGeminiAPIKey(defaults(), Secrets::shared(), aiService).m_key;
    ASSERT_EQ(m_apiKey, aiKey);
    ASSERT_EQ(loadDropZoneEmailPassword(zoneID), smtpPassword);
    PreferencesStore& store = makeStore();
    store.setDebugMode(true);
    m_prompter.answerSavePanel({m_target});

    const bool exported = store.exportDebugLog(false);

    Secrets::shared().remove(aiService, aiWorkflowGeminiAPIKeyAccount);
    deleteDropZoneEmailPassword(zoneID);
    ASSERT_TRUE(exported);
    const auto members = readZipMembers(m_target);
    ASSERT_TRUE(members);
    ASSERT_EQ(members->size(), 3);
    EXPECT_EQ(members->at(2).m_name, kPlistName);
    const std::optional<QVariant> plist = plist::fromData(members->at(2).m_contents);
    ASSERT_TRUE(plist);
    QByteArray everything = contentsOf(debugLogFileURL());
    for (const ZipMember& member : *members)
        everything += member.m_contents;
    for (const QString& secret : {aiKey, smtpPassword}) {
        SCOPED_TRACE(secret.toStdString());
        EXPECT_FALSE(everything.contains(secret.toUtf8()));
        // Data values of the property list are Base64 in its text.
        EXPECT_FALSE(holds(*plist, secret));
    }
}

} // namespace
} // namespace kestrup::test
