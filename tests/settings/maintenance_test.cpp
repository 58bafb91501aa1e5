// The maintenance actions of the settings: clearing the Clipboard History
// into the Trash, folders and entries added to lists, the storage requests,
// the full-screen applications alert and the work of the background queue.

#include "app/preferences/finder_alternative_settings.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/settings_backup.h"
#include "app/preferences/settings_table.h"
#include "platform/dispatch/dispatch.h"
#include "platform/syslog/system_log.h"
#include "tests/settings/settings_test_support.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/recording_workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace kestrup::test {
namespace {

class MaintenanceTest : public SettingsStoreTest {
protected:
    void SetUp() override {
        SettingsStoreTest::SetUp();
        syslog::setCaptureSink([this](const QString& line) { m_logLines.append(line); });
    }
    void TearDown() override {
        syslog::setCaptureSink(nullptr);
        SettingsStoreTest::TearDown();
    }

    // The store, with the Files shelf's folder below the test's HOME.
    PreferencesStore& makeStoreWithFilesFolder() {
        PreferencesStore& store = makeStore();
        values().filesFolderURL.set(QUrl::fromLocalFile(makePath(QStringLiteral("Files"))));
        return store;
    }
    QString historyFolder() const { return home() + QStringLiteral("/Files/.Kestrup/Clipboard History"); }
    QString addHistoryItem(const QString& name) const {
        return writeFile(QStringLiteral("Files/.Kestrup/Clipboard History/") + name, "item");
    }
    static void storeReferences(int count) {
        QVariantList entries;
        for (int i = 0; i < count; ++i)
            entries.append(QVariantMap{{QStringLiteral("path"), QStringLiteral("/elsewhere/%1.png").arg(i)},
                                       {QStringLiteral("importedAt"), 100.0}});
        defaults().set(QStringLiteral("clipboardHistoryReferenceItemsPref"), entries);
    }

    QStringList m_logLines;
};

// --- clearing the Clipboard History -------------------------------------------------------

struct ClearCase {
    const char* name;
    int references;
    QStringList items;
    QStringList failing; // items the Trash refuses
    bool confirm;
    // The confirmation's buttons, or empty when the history was found empty.
    QStringList confirmationButtons;
    QString resultMessage; // empty: no alert after the moves
    QString resultInformation;
    int announcements;
    bool referencesRemain;
};

class ClearClipboardHistoryTest : public MaintenanceTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearClipboardHistoryTest, AsksMovesAndReports) {
    const ClearCase& c = GetParam();
    RecordingWorkspace workspace;
    workspace.install();
    FakePrompter prompter;
    PreferencesStore& store = makeStoreWithFilesFolder();
    storeReferences(c.references);
    if (c.references == 0)
        defaults().remove(QStringLiteral("clipboardHistoryReferenceItemsPref"));
    for (const QString& item : c.items)
        addHistoryItem(item);
    for (const QString& item : c.failing)
        workspace.failRecycle(QUrl::fromLocalFile(historyFolder() + QLatin1Char('/') + item));
    if (!c.confirm)
        prompter.answerAlertWithButton(1);
    int cleared = 0;
    QObject::connect(&store, &PreferencesStore::clipboardHistoryCleared, [&] { ++cleared; });
    PreferencesChangedCounter counter;

    store.clearClipboardHistory();

    ASSERT_FALSE(prompter.m_alerts.isEmpty());
    const Alert& first = prompter.m_alerts.first();
    if (c.confirmationButtons.isEmpty()) {
        EXPECT_EQ(first.m_style, AlertStyle::informational);
        EXPECT_EQ(first.m_messageText, QStringLiteral("Clipboard History is already empty."));
        EXPECT_EQ(first.m_buttonTitles, QStringList{QStringLiteral("OK")});
    } else {
        EXPECT_EQ(first.m_style, AlertStyle::warning);
        EXPECT_EQ(first.m_messageText, QStringLiteral("Delete Clipboard History?"));
        EXPECT_EQ(first.m_buttonTitles, c.confirmationButtons);
    }
    if (c.resultMessage.isEmpty()) {
        EXPECT_EQ(prompter.m_alerts.size(), 1);
    } else {
        ASSERT_EQ(prompter.m_alerts.size(), 2);
        EXPECT_EQ(prompter.m_alerts.at(1).m_messageText, c.resultMessage);
        EXPECT_EQ(prompter.m_alerts.at(1).m_informativeText, c.resultInformation);
    }
    EXPECT_EQ(counter.count(), c.announcements);
    EXPECT_EQ(cleared, c.announcements);
    EXPECT_EQ(defaults().object(QStringLiteral("clipboardHistoryReferenceItemsPref")).isValid(),
              c.referencesRemain);
    EXPECT_EQ(workspace.recycledURLs().size(), c.confirm ? c.items.size() : 0);
    for (const QString& item : c.failing)
        EXPECT_TRUE(m_logLines
                        .filter(QStringLiteral("Error: Failed to move clipboard history item to Bin: ") +
                                item + QStringLiteral(" - "))
                        .size() == 1)
            << item.toStdString();
}

const QStringList kMoveButtons{QStringLiteral("Move to Bin"), QStringLiteral("Cancel")};
const QStringList kDeleteButtons{QStringLiteral("Delete History"), QStringLiteral("Cancel")};

INSTANTIATE_TEST_SUITE_P(
    Cases, ClearClipboardHistoryTest,
    ::testing::Values(
        ClearCase{"nothing to clear", 0, {}, {}, true, {}, {}, {}, 0, false},
        ClearCase{"references only", 2, {}, {}, true, kDeleteButtons, {}, {}, 1, false},
        ClearCase{"cancelled", 2, {QStringLiteral("a.png")}, {}, false, kDeleteButtons, {}, {}, 0, true},
        ClearCase{"every item moved",
                  0,
                  {QStringLiteral("a.png"), QStringLiteral(".hidden.txt")},
                  {},
                  true,
                  kMoveButtons,
                  {},
                  {},
                  1,
                  false},
        ClearCase{"one of two fails",
                  0,
                  {QStringLiteral("a.png"), QStringLiteral("b.png")},
                  {QStringLiteral("b.png")},
                  true,
                  kMoveButtons,
                  QStringLiteral("Clipboard History cleared with some errors."),
                  QStringLiteral("Moved 1 Clipboard History item(s) to the Bin. Failed to move 1 item(s)."),
                  1,
                  false},
        ClearCase{"every move fails",
                  0,
                  {QStringLiteral("a.png")},
                  {QStringLiteral("a.png")},
                  true,
                  kMoveButtons,
                  QStringLiteral("Could not clear Clipboard History."),
                  QStringLiteral("Kestrup couldn't move the Clipboard History items to the Bin."),
                  0,
                  false},
        // The references go even when no file could be moved.
        ClearCase{"references removed while moves fail",
                  1,
                  {QStringLiteral("a.png")},
                  {QStringLiteral("a.png")},
                  true,
                  kDeleteButtons,
                  QStringLiteral("Could not clear Clipboard History."),
                  QStringLiteral("Kestrup couldn't move the Clipboard History items to the Bin."),
                  1,
                  false}),
    namedByLabel);

TEST_F(MaintenanceTest, ClearingMovesTheHistoryIntoTheTrashOfTheUsersDataFolder) {
    FakePrompter prompter;
    PreferencesStore& store = makeStoreWithFilesFolder();
    const QString item = addHistoryItem(QStringLiteral("clip.png"));
    const QString hidden = addHistoryItem(QStringLiteral(".clip.txt"));
    const QString finderFile = addHistoryItem(QStringLiteral(".DS_Store"));
    // A list of anything but dictionaries records no references.
    defaults().set(QStringLiteral("clipboardHistoryReferenceItemsPref"), QVariantList{QStringLiteral("x")});

    store.clearClipboardHistory();

    ASSERT_EQ(prompter.m_alerts.size(), 1);
    EXPECT_EQ(prompter.m_alerts.first().m_buttonTitles, kMoveButtons);
    EXPECT_FALSE(QFileInfo::exists(item));
    EXPECT_FALSE(QFileInfo::exists(hidden));
    EXPECT_TRUE(QFileInfo::exists(finderFile));
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files/");
    EXPECT_TRUE(trash.startsWith(home()));
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("clip.png")));
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral(".clip.txt")));
    EXPECT_TRUE(defaults().object(QStringLiteral("clipboardHistoryReferenceItemsPref")).isValid());
}

TEST_F(MaintenanceTest, TheHistoryFoldersBesideTheScreenshotsAreClearedToo) {
    RecordingWorkspace workspace;
    workspace.install();
    FakePrompter prompter;
    PreferencesStore& store = makeStoreWithFilesFolder();
    store.setPublishedValue(storeproperties::screenshotsDirectoryPath,
                            makePath(QStringLiteral("Shots")) + "/");
    const QString older = writeFile(QStringLiteral("Shots/.Clipboard History/old.png"));
    const QString main = addHistoryItem(QStringLiteral("new.png"));

    store.clearClipboardHistory();

    EXPECT_EQ(workspace.recycledURLs(), (QList<QUrl>{QUrl::fromLocalFile(main), QUrl::fromLocalFile(older)}));
}

TEST_F(MaintenanceTest, StorageRequestsNameTheFoldersOfEachKind) {
    PreferencesStore& store = makeStoreWithFilesFolder();
    store.setPublishedValue(storeproperties::screenshotsDirectoryPath, QStringLiteral("  \n"));
    storeReferences(3);
    const QString base = home() + QStringLiteral("/Files/.Kestrup/");
    EXPECT_EQ(store.storageRequest(SettingsStorageKind::files),
              (SettingsStorageRequest{{QUrl::fromLocalFile(base + QStringLiteral("Files"))}, 0}));
    EXPECT_EQ(store.storageRequest(SettingsStorageKind::notes),
              (SettingsStorageRequest{{QUrl::fromLocalFile(base + QStringLiteral("Notes"))}, 0}));
    EXPECT_EQ(store.storageRequest(SettingsStorageKind::clipboardHistory),
              (SettingsStorageRequest{{QUrl::fromLocalFile(base + QStringLiteral("Clipboard History"))}, 3}));

    store.setPublishedValue(storeproperties::screenshotsDirectoryPath, QStringLiteral("/shots/./a/"));
    EXPECT_EQ(store.storageRequest(SettingsStorageKind::clipboardHistory).m_directories,
              (QList<QUrl>{QUrl::fromLocalFile(base + QStringLiteral("Clipboard History")),
                           QUrl::fromLocalFile(QStringLiteral("/shots/a/Clipboard History")),
                           QUrl::fromLocalFile(QStringLiteral("/shots/a/.Clipboard History"))}));
}

// --- folders and entries added from the settings -------------------------------------------------

TEST_F(MaintenanceTest, AChosenFavoriteFolderIsAddedOnce) {
    FakePrompter prompter;
    PreferencesStore& store = makeStore();
    const QString folder = makePath(QStringLiteral("Projects"));
    QDir().mkpath(folder);
    PreferencesChangedCounter counter;

    prompter.answerOpenPanel({}); // cancelled
    store.chooseFavoriteFolder();
    EXPECT_EQ(counter.count(), 0);
    EXPECT_TRUE(store.publishedStringList(storeproperties::filesShelfFavoriteFolderPathsValue).isEmpty());

    prompter.answerOpenPanel({folder});
    store.chooseFavoriteFolder();
    prompter.answerOpenPanel({folder});
    store.chooseFavoriteFolder();

    ASSERT_EQ(prompter.m_openPanels.size(), 3);
    const OpenPanel& panel = prompter.m_openPanels.first();
    EXPECT_EQ(panel.m_title, QStringLiteral("Choose a favorite folder"));
    EXPECT_TRUE(panel.m_canChooseDirectories);
    EXPECT_FALSE(panel.m_canChooseFiles);
    EXPECT_FALSE(panel.m_allowsMultipleSelection);
    EXPECT_EQ(counter.count(), 2);
    EXPECT_EQ(store.publishedStringList(storeproperties::filesShelfFavoriteFolderPathsValue),
              QStringList{folder});
    EXPECT_EQ(values().filesShelfFavoriteFolderPathsPref.get(), QStringList{folder});
    EXPECT_EQ(defaults().stringArrayForKey(QStringLiteral("filesShelfFavoriteFolderPathsPref")),
              QStringList{folder});
}

TEST_F(MaintenanceTest, ADropShelfMonitorIsAddedForANewFolderOnly) {
    PreferencesStore& store = makeStore();
    const QString folder = makePath(QStringLiteral("Incoming"));
    ASSERT_TRUE(QDir().mkpath(folder));
    values().temporaryDropShelvesMonitorIncludeSubfoldersPref.set(true);
    values().temporaryDropShelvesMonitorSubfolderDepthPref.set(9);
    values().temporaryDropShelvesMonitorExcludedFilePatternsPref.set({QStringLiteral("*.tmp")});
    int reloads = 0;
    QObject::connect(&store, &PreferencesStore::dropShelfSettingsChanged, [&] { ++reloads; });

    store.addDropShelfFolderMonitor(QUrl::fromLocalFile(writeFile(QStringLiteral("note.txt"))));
    store.addDropShelfFolderMonitor(QUrl::fromLocalFile(home() + QStringLiteral("/missing")));
    EXPECT_EQ(reloads, 0);

    store.addDropShelfFolderMonitor(QUrl::fromLocalFile(folder));
    // The same folder written with a trailing slash or a "." is the same folder.
    store.addDropShelfFolderMonitor(QUrl::fromLocalFile(folder + QStringLiteral("/")));
    store.addDropShelfFolderMonitor(QUrl::fromLocalFile(home() + QStringLiteral("/./Incoming")));
    EXPECT_EQ(reloads, 1);

    const QList<TemporaryDropShelfFolderMonitorConfig> configs =
        values().temporaryDropShelvesFolderMonitorConfigsPref.get();
    ASSERT_EQ(configs.size(), 1);
    const TemporaryDropShelfFolderMonitorConfig& config = configs.first();
    EXPECT_EQ(config.m_folderPath, folder);
    EXPECT_TRUE(config.m_enabled);
    EXPECT_TRUE(config.m_includeSubfolders);
    EXPECT_EQ(config.m_subfolderDepth, 5);
    EXPECT_EQ(config.m_excludedFilePatterns, QStringList{QStringLiteral("*.tmp")});
    EXPECT_TRUE(uuidFromText(config.m_id).has_value());
    EXPECT_EQ(store.publishedValue(storeproperties::temporaryDropShelvesFolderMonitorConfigsValue)
                  .value<QList<TemporaryDropShelfFolderMonitorConfig>>(),
              configs);
    EXPECT_EQ(
        decodeDropShelfFolderMonitorConfigs(
            defaults().dataForKey(QStringLiteral("temporaryDropShelvesFolderMonitorConfigsPref")).value()),
        configs);

    // The last monitor removed removes the key.
    store.setDropShelfFolderMonitorConfigs({});
    EXPECT_FALSE(defaults().object(QStringLiteral("temporaryDropShelvesFolderMonitorConfigsPref")).isValid());
}

struct IgnoreEntryCase {
    const char* name;
    const char* list;
    const char* entry;
    bool added;
    const char* expectedText;
};

class IgnoreListEntryTest : public MaintenanceTest, public ::testing::WithParamInterface<IgnoreEntryCase> {};

TEST_P(IgnoreListEntryTest, IsAddedUnlessBlankOrListedInAnyCase) {
    const IgnoreEntryCase& c = GetParam();
    PreferencesStore& store = makeStore();
    store.setScreenshotsShelfIgnoreList(QString::fromUtf8(c.list));
    PreferencesChangedCounter counter;
    EXPECT_EQ(store.addScreenshotsShelfIgnoreListEntry(QString::fromUtf8(c.entry)), c.added);
    EXPECT_EQ(store.publishedString(storeproperties::screenshotsShelfIgnoreListText),
              QString::fromUtf8(c.expectedText));
    EXPECT_EQ(counter.count(), c.added ? 1 : 0);
    if (c.added) {
        const QStringList entries = parseSettingsListText(QString::fromUtf8(c.expectedText));
        EXPECT_EQ(values().screenshotsShelfIgnoreListPref.get(), entries);
        EXPECT_EQ(defaults().stringArrayForKey(QStringLiteral("screenshotsShelfIgnoreListPref")), entries);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IgnoreListEntryTest,
                         ::testing::Values(IgnoreEntryCase{"listed in another case", "preview", "Preview ",
                                                           false, "preview"},
                                           IgnoreEntryCase{"blank", "preview", " \n", false, "preview"},
                                           IgnoreEntryCase{"new", "preview; Notes,preview", " Mail\n", true,
                                                           "preview\nNotes\nMail"},
                                           IgnoreEntryCase{"first", "", "Mail", true, "Mail"}),
                         namedByLabel);

// --- the full-screen applications --------------------------------------------------------

TEST_F(MaintenanceTest, TheFullScreenAlertAddsTheApplicationsToTheIgnoreList) {
    FakePrompter prompter;
    PreferencesStore& store = makeStore();
    defaults().set(QStringLiteral("systemAppNames"),
                   QStringList{QStringLiteral("Dock"), QStringLiteral("Zoom")});
    prompter.answerAlertWithButton(1);

    store.showFullScreenAppsAlert({QStringLiteral("Video"), QStringLiteral("Dock")});

    ASSERT_EQ(prompter.m_alerts.size(), 1);
    const Alert& alert = prompter.m_alerts.first();
    EXPECT_EQ(alert.m_messageText,
              QStringLiteral("Detected full screen apps that may trigger auto-hiding in Kestrup!"));
    EXPECT_EQ(alert.m_informativeText,
              QStringLiteral(
                  "Apps in full-screen mode:\nVideo\nDock\n\nAdd them to the ignore list, if required."));
    // This build names no support address, so there is nobody to report to.
    EXPECT_EQ(alert.m_buttonTitles,
              (QStringList{QStringLiteral("OK"), QStringLiteral("Add to Ignore List")}));
    const QStringList expected{QStringLiteral("Dock"), QStringLiteral("Zoom"), QStringLiteral("Video")};
    EXPECT_EQ(defaults().stringArrayForKey(QStringLiteral("systemAppNames")), expected);
    EXPECT_EQ(store.publishedStringList(storeproperties::ignoredSystemApps),
              (QStringList{QStringLiteral("Dock"), QStringLiteral("Video"), QStringLiteral("Zoom")}));
}

TEST_F(MaintenanceTest, OKLeavesTheIgnoreListAlone) {
    FakePrompter prompter;
    PreferencesStore& store = makeStore();
    store.showFullScreenAppsAlert({QStringLiteral("Video")});
    EXPECT_FALSE(defaults().object(QStringLiteral("systemAppNames")).isValid());
}

// --- the background queue -------------------------------------------------------------------

TEST_F(MaintenanceTest, BackgroundWorkReportsOnTheMainQueueBeforeItCountsAsDone) {
    PreferencesStore& store = makeStore();
    ASSERT_TRUE(waitUntil([&] { return !store.hasPendingProbes(); }));
    QThread* mainThread = QThread::currentThread();
    bool ranElsewhere = false;
    bool appliedOnMain = false;
    store.runOnBackgroundQueue([&](const StoreOnBackgroundQueue& handle) {
        ranElsewhere = QThread::currentThread() != mainThread && handle.services().m_dockSuite != nullptr;
        handle.onMainQueue(
            [&](PreferencesStore& target) { appliedOnMain = &target == &store && dispatch::isMainThread(); });
    });
    EXPECT_TRUE(store.hasPendingProbes());
    ASSERT_TRUE(waitUntil([&] { return !store.hasPendingProbes(); }));
    EXPECT_TRUE(ranElsewhere);
    EXPECT_TRUE(appliedOnMain);
}

TEST_F(MaintenanceTest, TheBackgroundRefreshesMirrorTheDock) {
    PreferencesStore& store = makeStore();
    ASSERT_TRUE(waitUntil([&] { return !store.hasPendingProbes(); }));
    m_dock->m_values = {{QStringLiteral("autohide"), true},
                        {QStringLiteral("autohide-delay"), 0.0},
                        {QStringLiteral("autohide-time-modifier"), 0.3}};
    store.refreshSystemDefaultsInBackground();
    store.refreshDockAutoHideInBackground();
    ASSERT_TRUE(waitUntil([&] { return !store.hasPendingProbes(); }));
    EXPECT_TRUE(store.publishedBool(storeproperties::dockHidingEnabled));
    EXPECT_TRUE(store.publishedBool(storeproperties::disableDockAutoHideDelayValue));
    EXPECT_DOUBLE_EQ(store.publishedDouble(storeproperties::dockAutoHideTimeModifierValue), 0.3);
}

} // namespace
} // namespace kestrup::test
