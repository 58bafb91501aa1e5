// The settings store's backup document of the current settings.

#include "app/preferences/settings_backup.h"
#include "platform/defaults/property_list.h"
#include "tests/settings/settings_test_support.h"

#include <QCoreApplication>

namespace kestrup::test {
namespace {

class BackupDocumentTest : public SettingsStoreTest {};

TEST_F(BackupDocumentTest, TheDocumentHoldsTheStoredManagedSettingsOfTheProgram) {
    PreferencesStore& store = makeStore();
    defaults().set("maxFilesCount", 25);
    defaults().set("AppTheme", "Dark");
    defaults().set("settingsBackupDirectoryPath", "/backups");
    QCoreApplication::setApplicationVersion("9.8.7");

    const auto document = store.makeSettingsBackupDocument();

    QCoreApplication::setApplicationVersion(QString());
    const QByteArray* data = std::get_if<QByteArray>(&document);
    ASSERT_TRUE(data);
    const QVariantMap root = plist::fromData(*data).value_or(QVariant()).toMap();
    EXPECT_EQ(root.value("appIdentifier"), "com.wrenfold.Kestrup");
    EXPECT_EQ(root.value("appVersion"), "9.8.7");
    const QVariantMap settings = root.value("settings").toMap();
    EXPECT_EQ(settings.value("maxFilesCount"), QVariant(qint64(25)));
    EXPECT_EQ(settings.value("AppTheme"), "Dark");
    EXPECT_FALSE(settings.contains("settingsBackupDirectoryPath"));
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        EXPECT_EQ(defaults().object(it.key()), it.value()) << it.key().toStdString();
}

// A drop-zone change still waiting for its announcement is announced before
// the document is made, and only once.
TEST_F(BackupDocumentTest, APendingDropZoneAnnouncementIsDeliveredFirst) {
    PreferencesStore& store = makeStore();
    dispatch::VirtualClock& clock = virtualClock();
    store.schedulePreferencesChangedAfterDelay(
        PreferencesStore::DebouncedAnnouncement::filesShelfDropZones,
        PreferencesStore::filesShelfDropZonesPreferencesChangedDebounceSeconds);
    PreferencesChangedCounter counter;

    EXPECT_TRUE(std::holds_alternative<QByteArray>(store.makeSettingsBackupDocument()));

    EXPECT_EQ(counter.count(), 1);
    EXPECT_FALSE(
        store.hasPendingDebouncedAnnouncement(PreferencesStore::DebouncedAnnouncement::filesShelfDropZones));
    clock.advance(1);
    EXPECT_EQ(counter.count(), 1);
}

TEST_F(BackupDocumentTest, AStoredValueThatBreaksTheRulesRefusesTheDocument) {
    PreferencesStore& store = makeStore();
    defaults().set("maxFilesCount", -3);
    const auto document = store.makeSettingsBackupDocument();
    const auto* error = std::get_if<SettingsBackup::Error>(&document);
    ASSERT_TRUE(error);
    EXPECT_EQ(std::get<SettingsBackup::Failure>(*error),
              SettingsBackup::Failure::invalidSetting("maxFilesCount"));
}

} // namespace
} // namespace kestrup::test
