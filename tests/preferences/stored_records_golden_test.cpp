// The stored records read from and written back to reference files. The files
// are compared as parsed JSON, so the order of keys carries no meaning.

#include "app/preferences/area_monitor_config.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/finder_alternative_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using Zone = FilesShelfDropZoneConfig;

QByteArray golden(const char* name) {
    const QString path = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("golden/") + name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return file.readAll();
}

// Equal as JSON values; on a difference, both sides are printed.
void expectSameJson(const QByteArray& actual, const QByteArray& expected) {
    const QJsonDocument a = QJsonDocument::fromJson(actual);
    const QJsonDocument e = QJsonDocument::fromJson(expected);
    ASSERT_FALSE(e.isNull()) << "the reference file is not JSON";
    EXPECT_EQ(a, e) << "written:\n"
                    << a.toJson().toStdString() << "\nexpected:\n"
                    << e.toJson().toStdString();
}

TEST(StoredRecordsGolden, DropZones) {
    Zone email;
    email.m_id = "6F1C2B0E-3D4A-4E5F-9A8B-7C6D5E4F3A2B";
    email.m_sfSymbolName = "envelope.fill";
    email.m_name = "Send to printer shop";
    email.m_showInFloatingZones = false;
    email.m_actionType = Zone::ActionType::email;
    email.m_shortcutName = QStringLiteral("Resize for web");
    email.m_aiWorkflowPrompt = QStringLiteral("Summarise each file in one line.");
    email.m_emailRecipients = QStringLiteral("orders@print.example, copy@print.example");
    email.m_emailServerType = Zone::EmailServerType::smtp;
    email.m_emailSenderName = QStringLiteral("Ada Lovelace");
    email.m_emailSenderAddress = QStringLiteral("ada@example.com");
    email.m_emailSMTPHost = QStringLiteral("mail.example.com");
    email.m_emailSMTPPort = 465;
    email.m_emailSMTPUsername = QStringLiteral("ada");
    email.m_emailSMTPSecurity = Zone::EmailSMTPSecurity::sslTLS;
    email.m_emailSubjectMode = Zone::EmailSubjectMode::custom;
    email.m_emailCustomSubject = QStringLiteral("Print job");
    email.m_emailBody = QStringLiteral("Hello,\nplease print the attached files.\n");
    email.m_emailSendAsZip = true;
    email.m_destinationFolderPath = QStringLiteral("/home/ada/Print");
    email.m_applicationPath = QStringLiteral("/usr/share/applications/org.gnome.Evince.desktop");
    email.m_scriptPath = QStringLiteral("/home/ada/bin/notify.sh");
    email.m_cliCommand = QStringLiteral("lp -d office \"$FILE\"");
    email.m_applicationAction = Zone::ApplicationAction::launch;
    email.m_utilityAction = Zone::UtilityAction::compressAsZip;
    email.m_postDropAction = Zone::PostDropAction::moveTo;
    email.m_postDropDestinationFolderPath = QStringLiteral("/home/ada/Printed");
    email.m_postDropApplicationPath = QStringLiteral("/usr/share/applications/org.gnome.Nautilus.desktop");
    email.m_postDropApplicationAction = Zone::ApplicationAction::launch;
    email.m_autoTriggerSource = Zone::AutoTriggerSource::shelfColorTag;
    email.m_allowedFileTypes = {"pdf", "images", "svg"};

    Zone airDrop = Zone::builtInZones().constFirst();
    airDrop.m_id = "0B9A8C7D-6E5F-4A3B-2C1D-0E9F8A7B6C5D";

    Zone shelf;
    shelf.m_id = "11111111-2222-4333-8444-555555555555";
    shelf.m_sfSymbolName = "tray.full";
    shelf.m_isActive = false;
    shelf.m_showInDropShelf = false;
    shelf.m_actionType = Zone::ActionType::addToShelf;
    shelf.m_emailSMTPSecurity = Zone::EmailSMTPSecurity::none;
    shelf.m_emailSMTPAuthentication = Zone::EmailSMTPAuthentication::none;
    shelf.m_emailSubjectMode = Zone::EmailSubjectMode::alwaysAsk;
    shelf.m_postDropAction = Zone::PostDropAction::keepInShelf;
    shelf.m_autoTriggerSource = Zone::AutoTriggerSource::newDownload;
    shelf.m_allowedFileTypes = {"md", "text"};

    const QList<Zone> expected{email, airDrop, shelf};
    const QByteArray reference = golden("drop_zones.json");
    EXPECT_EQ(decodeDropZoneConfigs(reference), expected);
    expectSameJson(encodeDropZoneConfigs(expected), reference);
}

TEST(StoredRecordsGolden, AreaMonitorConfigs) {
    FilesShelfAreaMonitorConfig inbox;
    inbox.m_isEnabled = true;
    inbox.m_isClipboardMonitoringEnabled = true;
    inbox.m_directorySelection = "/home/ada/Inbox";
    inbox.m_linkedDropZoneID = QStringLiteral("6F1C2B0E-3D4A-4E5F-9A8B-7C6D5E4F3A2B");
    inbox.m_includeSubfolders = true;
    inbox.m_subfolderDepth = 3;
    inbox.m_excludedFilePatterns = {"*.part", "*.crdownload"};
    inbox.m_filePatternsIncludeOnly = true;
    inbox.m_excludedSubfolderPatterns = {"node_modules", ".git"};
    inbox.m_clipboardIncludeImages = false;
    inbox.m_clipboardIncludeLinks = false;
    inbox.m_clipboardExcludedApplications = {"org.keepassxc.KeePassXC"};
    inbox.m_clipboardExcludedPasteboardTypes = {};
    inbox.m_clipboardExcludedRegexPatterns = {"^token-[0-9a-f]{32}$"};

    FilesShelfAreaMonitorConfig downloads;
    downloads.m_clipboardExcludedApplications = {"com.agilebits.onepassword", "net.antelle.keeweb"};
    downloads.m_clipboardExcludedPasteboardTypes = {"org.nspasteboard.ConcealedType",
                                                    "x-kde-passwordManagerHint"};
    downloads.m_clipboardExcludedRegexPatterns = {
        "^\\s*otpauth://", "-----BEGIN (?:(?:RSA|EC|OPENSSH|PGP) )?PRIVATE KEY(?: BLOCK)?-----"};

    const QList<FilesShelfAreaMonitorConfig> expected{inbox, downloads};
    const QByteArray reference = golden("area_monitor_configs.json");
    EXPECT_EQ(decodeAreaMonitorConfigs(reference), expected);
    expectSameJson(encodeAreaMonitorConfigs(expected), reference);
}

TEST(StoredRecordsGolden, FinderReplacementApps) {
    const QList<FinderReplacementAppConfig> expected{
        {"A3B2C1D0-1111-4222-8333-444455556666", "Files", QStringLiteral("org.gnome.Nautilus"),
         "/usr/share/applications/org.gnome.Nautilus.desktop", "openParentFolder"},
        {"B4C3D2E1-7777-4888-9999-AAAABBBBCCCC", "Double Commander", std::nullopt,
         "/usr/share/applications/doublecmd.desktop", "someFutureMode"},
    };
    const QByteArray reference = golden("finder_replacement_apps.json");
    EXPECT_EQ(decodeFinderReplacementApps(reference), expected);
    expectSameJson(encodeFinderReplacementApps(expected), reference);
}

TEST(StoredRecordsGolden, DropShelfFolderMonitors) {
    const QList<TemporaryDropShelfFolderMonitorConfig> expected{
        {"C5D4E3F2-0000-4111-8222-333344445555",
         "/home/ada/Scans",
         true,
         true,
         2,
         {"*.tmp", "~*"},
         {"cache"}},
        {"D6E5F4A3-0000-4111-8222-333344445555", "/media/ada/Camera/DCIM", false, false, 1, {}, {}},
    };
    const QByteArray reference = golden("drop_shelf_folder_monitors.json");
    EXPECT_EQ(decodeDropShelfFolderMonitorConfigs(reference), expected);
    expectSameJson(encodeDropShelfFolderMonitorConfigs(expected), reference);

    // Without its depth an entry cannot be read, and with it the whole list.
    QByteArray withoutDepth = reference;
    withoutDepth.replace("\"subfolderDepth\": 2,", "");
    ASSERT_NE(withoutDepth, reference);
    EXPECT_EQ(decodeDropShelfFolderMonitorConfigs(withoutDepth), std::nullopt);

    // Two entries that differ only in the order of one pattern list differ.
    TemporaryDropShelfFolderMonitorConfig reordered = expected[0];
    reordered.m_excludedFilePatterns = {"~*", "*.tmp"};
    EXPECT_NE(reordered, expected[0]);
}

} // namespace
} // namespace kestrup
