// The rules of the Files shelf's and the Screenshots & Downloads shelf's
// content setters beyond one write: skips, couplings, restarts, the calendar
// request, the debounced drop zones, the notes extension, the diagnostics
// window and the clean-up of the Clipboard History's screenshots.

#include "app/foundation/notification_names.h"
#include "app/preferences/area_monitor_config.h"
#include "app/preferences/drop_zone_config.h"
#include "tests/settings/settings_test_support.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/recording_workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kestrup::test {
namespace {

class ShelfContentSettersTest : public SettingsStoreTest {
protected:
    // Deferred work runs on the virtual clock from the start.
    void SetUp() override {
        SettingsStoreTest::SetUp();
        virtualClock();
    }
    // Records "PreferencesChanged" and the calendar request in their order.
    void recordNotifications() {
        NotificationCenter& center = NotificationCenter::defaultCenter();
        for (const QString& name : {QString::fromLatin1(preferencesChangedNotification),
                                    QString(screenshotsCalendarShelfAccessRequestedNotification)})
            m_registrations.emplace_back(center, center.addObserver(name, [this, name](const Notification&) {
                m_posted.append(name);
            }));
    }
    QStringList m_posted;
    std::list<ObserverRegistration> m_registrations;
};

// --- area monitors -----------------------------------------------------------------------------------

TEST_F(ShelfContentSettersTest, AreaMonitorsAreSkippedOnlyWhenNeitherListNorMonitorSwitchChanges) {
    PreferencesStore& store = makeStore();
    FilesShelfAreaMonitorConfig watched;
    watched.m_isEnabled = true;
    watched.m_directorySelection = QStringLiteral("Documents");
    store.setFilesShelfAreaMonitorConfigs({watched}, std::nullopt, true);
    const auto stored = [] {
        return decodeAreaMonitorConfigs(
                   defaults().object(QString(settingkeys::filesShelfAreaMonitorConfigsPref)).toByteArray())
            .value_or(QList<FilesShelfAreaMonitorConfig>());
    };
    ASSERT_EQ(stored().size(), 3);
    EXPECT_EQ(stored().first(), watched);
    EXPECT_EQ(stored().at(1), FilesShelfAreaMonitorConfig::defaultConfig());
    EXPECT_FALSE(defaults().object(QString(settingkeys::customFilesMonitorDirectory)).isValid());

    // A list as stored writes nothing; area flags that switch the monitor
    // off do, with the same list.
    const QString key = QString(settingkeys::filesShelfAreaMonitorConfigsPref);
    const QList<FilesShelfAreaMonitorConfig> second{FilesShelfAreaMonitorConfig::defaultConfig(), watched};
    store.setFilesShelfAreaMonitorConfigs(second, QList<bool>{true, true, false}, false);
    EXPECT_TRUE(values().enableFilesMonitorInFilesShelfPref.get());
    defaults().remove(key);
    PreferencesChangedCounter changed;
    store.setFilesShelfAreaMonitorConfigs(second, QList<bool>{true, true, false}, true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(defaults().object(key).isValid());
    store.setFilesShelfAreaMonitorConfigs(second, QList<bool>{true, false, false}, true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(stored().size(), 3);
    EXPECT_FALSE(values().enableFilesMonitorInFilesShelfPref.get());
    EXPECT_FALSE(store.publishedBool(storeproperties::enableFilesMonitorValue));
    EXPECT_FALSE(defaults().boolForKey(QString(settingkeys::enableFilesMonitorInFilesShelfPref)));
}

TEST_F(ShelfContentSettersTest, AFolderPathAsFirstAreaChoiceIsKeptUnderTheCustomKey) {
    PreferencesStore& store = makeStore();
    const QString folder = makePath(QStringLiteral("Watched"));
    FilesShelfAreaMonitorConfig config;
    config.m_directorySelection = folder;
    store.setFilesShelfAreaMonitorConfigs({config}, std::nullopt, false);
    EXPECT_EQ(defaults().stringForKey(QString(settingkeys::customFilesMonitorDirectory)), folder);
    EXPECT_EQ(store.publishedString(storeproperties::filesMonitorDirectoryPath), folder);
    config.m_directorySelection = QStringLiteral("Documents");
    store.setFilesShelfAreaMonitorConfigs({config}, std::nullopt, false);
    EXPECT_FALSE(defaults().object(QString(settingkeys::customFilesMonitorDirectory)).isValid());
}

TEST_F(ShelfContentSettersTest, PerAreaEditsOutsideTheThreeAreasDoNothing) {
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter changed;
    const QVariant monitors = store.publishedValue(storeproperties::filesShelfAreaMonitorConfigsValue);
    const QVariant filters = store.publishedValue(storeproperties::filesShelfAreaTagFiltersValue);
    for (qint64 area : {qint64(-1), qint64(3), qint64(1) << 40}) {
        store.setFilesShelfAreaTagFilter(area, {1});
        store.setAreaMonitorEnabled(area, true);
        store.setAreaExcludedFilePatternsText(area, QStringLiteral("*.tmp"));
        store.resetAreaMonitorConfig(area, false);
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(store.publishedValue(storeproperties::filesShelfAreaMonitorConfigsValue), monitors);
    EXPECT_EQ(store.publishedValue(storeproperties::filesShelfAreaTagFiltersValue), filters);
    EXPECT_FALSE(defaults().object(QString(settingkeys::filesShelfAreaTagFiltersPref)).isValid());
}

TEST_F(ShelfContentSettersTest, TurningSubfoldersOffForgetsTheSubfolderPatterns) {
    PreferencesStore& store = makeStore();
    store.setAreaIncludeSubfolders(0, true);
    store.setAreaExcludedSubfolderPatternsText(0, QStringLiteral("build"));
    store.setAreaIncludeSubfolders(0, false);
    EXPECT_TRUE(
        values().filesShelfAreaMonitorConfigsPref.get().first().m_excludedSubfolderPatterns.isEmpty());
    EXPECT_EQ(store.publishedString(storeproperties::filesMonitorExcludedSubfolderPatternsTextValue),
              QString());
}

// --- drag-and-drop areas ------------------------------------------------------------------------------

TEST_F(ShelfContentSettersTest, TheAreaCountFollowsTheActiveFlags) {
    struct Case {
        qint64 count;
        std::optional<QList<bool>> flags;
        QList<bool> storedFlags;
        qint64 storedCount;
    };
    const Case cases[] = {
        {1, QList<bool>{false, true}, {true, true, false}, 2},
        {3, QList<bool>{true, false, false}, {true, false, false}, 1},
        {2, QList<bool>{}, {true, true, false}, 2},
        {-7, QList<bool>{}, {true, false, false}, 1},
    };
    PreferencesStore& store = makeStore();
    for (const Case& c : cases) {
        store.setFilesShelfDragDropAreas(c.count, {}, {}, c.flags, false);
        EXPECT_EQ(values().filesShelfDragDropAreaActivesPref.get(), c.storedFlags) << c.count;
        EXPECT_EQ(defaults().integerForKey(QString(settingkeys::filesShelfDragDropAreaCountPref)),
                  c.storedCount);
        EXPECT_EQ(store.publishedInt(storeproperties::filesShelfDragDropAreaCountValue), c.storedCount);
    }
}

TEST_F(ShelfContentSettersTest, TheAreasAsStoredWriteNothingAgain) {
    PreferencesStore& store = makeStore();
    const QStringList names{QStringLiteral("In"), QStringLiteral("Out"), QStringLiteral("Later")};
    store.setFilesShelfDragDropAreas(2, names, {}, std::nullopt, true);
    defaults().remove(QString(settingkeys::filesShelfDragDropAreaNamesPref));
    PreferencesChangedCounter changed;
    store.setFilesShelfDragDropAreas(2, names, {}, std::nullopt, true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(defaults().object(QString(settingkeys::filesShelfDragDropAreaNamesPref)).isValid());
}

TEST_F(ShelfContentSettersTest, TheSymbolRepairRunsOncePerDomain) {
    PreferencesStore& store = makeStore();
    // The loader has run it.
    EXPECT_FALSE(store.repairDragDropAreaSymbolsIfNeeded(true));
    defaults().remove(QString(settingkeys::filesShelfDragDropAreaSymbolsRepairVersionPref));
    // Nothing to repair: the flag is written all the same.
    EXPECT_FALSE(store.repairDragDropAreaSymbolsIfNeeded(true));
    EXPECT_EQ(defaults().integerForKey(QString(settingkeys::filesShelfDragDropAreaSymbolsRepairVersionPref)),
              1);
    const QStringList older{QStringLiteral("tray"), QStringLiteral("tray.and.arrow.down"), QString()};
    values().filesShelfDragDropAreaSymbolsPref.set(older);
    EXPECT_FALSE(store.repairDragDropAreaSymbolsIfNeeded(true));
    EXPECT_EQ(values().filesShelfDragDropAreaSymbolsPref.get(), older);
}

// --- Files shelf settings --------------------------------------------------------------------------------

TEST_F(ShelfContentSettersTest, MovingOnDragOutKeepsRemovingOff) {
    PreferencesStore& store = makeStore();
    store.setRemoveFileOnDragOut(true);
    store.setMoveFilesOnDragOut(true);
    EXPECT_FALSE(defaults().boolForKey(QString(settingkeys::RemoveFileOnDragOutPref)));
    PreferencesChangedCounter changed;
    store.setRemoveFileOnDragOut(true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(store.publishedBool(storeproperties::removeFileOnDragOutValue));
    EXPECT_FALSE(values().RemoveFileOnDragOutPref.get());
}

TEST_F(ShelfContentSettersTest, TheStackSettersReadEverySettingAgainAfterAnnouncing) {
    PreferencesStore& store = makeStore();
    store.setEnableAutoStackFiles(false);
    defaults().set(QString(settingkeys::filesShelfContentModePref), QStringLiteral("mediaControls"));
    EXPECT_EQ(store.publishedString(storeproperties::filesShelfContentModeValue), QStringLiteral("files"));
    processEvents();
    EXPECT_EQ(store.publishedString(storeproperties::filesShelfContentModeValue),
              QStringLiteral("mediaControls"));
    EXPECT_FALSE(store.publishedBool(storeproperties::enableAutoStackFilesValue));
}

TEST_F(ShelfContentSettersTest, DropZoneChangesAreAnnouncedOnceAfterTheLastOfARun) {
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter changed;
    QList<FilesShelfDropZoneConfig> zones;
    for (int i = 0; i < 3; ++i) {
        FilesShelfDropZoneConfig zone;
        zone.m_name = QStringLiteral("Zone %1").arg(i);
        zones.append(zone);
        store.setFilesShelfDropZones(zones);
        virtualClock().advance(0.1);
    }
    virtualClock().advance(0.11);
    EXPECT_EQ(changed.count(), 0);
    virtualClock().advance(0.01);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(values().filesShelfDropZonesPref.get().size(), 3);
    // The same list again is no change.
    store.setFilesShelfDropZones(zones);
    EXPECT_FALSE(
        store.hasPendingDebouncedAnnouncement(PreferencesStore::DebouncedAnnouncement::filesShelfDropZones));
}

TEST_F(ShelfContentSettersTest, ANotesExtensionOfDotsOnlyIsIgnored) {
    PreferencesStore& store = makeStore();
    store.setNotesExtension(QStringLiteral(".MarkDown "));
    store.setNotesExtension(QStringLiteral(" ... "));
    store.setCustomNotesExtensionDraft(QStringLiteral(".."));
    EXPECT_EQ(defaults().stringForKey(QString(settingkeys::kestrupNotesExtensionPref)),
              QStringLiteral("markdown"));
    EXPECT_EQ(store.publishedString(storeproperties::notesExtensionValue), QStringLiteral("markdown"));
    EXPECT_EQ(store.publishedString(storeproperties::customNotesExtensionDraftValue), QString());
}

TEST_F(ShelfContentSettersTest, ABlankApplicationPathRemovesItsKey) {
    PreferencesStore& store = makeStore();
    store.setNotesAppPath(QUrl::fromLocalFile(QStringLiteral("/opt/notes.desktop")));
    store.setScreenshotsShelfCustomMediaAppPath(QUrl::fromLocalFile(QStringLiteral("/opt/player.desktop")));
    store.setNotesAppPath(std::nullopt);
    store.setScreenshotsShelfCustomMediaAppPath(QUrl::fromLocalFile(QStringLiteral("  ")));
    EXPECT_FALSE(defaults().object(QString(settingkeys::kestrupNotesAppPathPref)).isValid());
    EXPECT_FALSE(defaults().object(QString(settingkeys::screenshotsShelfCustomMediaAppPathPref)).isValid());
}

TEST_F(ShelfContentSettersTest, ACancelledChooserChangesNothing) {
    FakePrompter prompter;
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter changed;
    store.chooseNotesApp();
    store.chooseScreenshotsShelfCustomMediaApp();
    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(prompter.m_openPanels.size(), 2);
    EXPECT_EQ(prompter.m_openPanels.first().m_allowedMimeTypes,
              QStringList{QStringLiteral("application/x-desktop")});
    EXPECT_EQ(prompter.m_openPanels.first().m_message, QStringLiteral("Choose an app for Kestrup notes."));
}

// --- Screenshots & Downloads shelf
// ---------------------------------------------------------------------------

TEST_F(ShelfContentSettersTest, EmptyingAnAreaHidesItAndTheShelfWithItsLastArea) {
    struct Case {
        const char* name;
        bool secondaryShown;
        QStringList modes;
        bool shelfShown;
        int restarts;
    };
    const Case cases[] = {
        {"other area shown", true, {}, true, 0},
        {"only off entries", true, {QStringLiteral("off"), QStringLiteral(" off ")}, true, 0},
        {"last area", false, {}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        defaults().set(QString(settingkeys::showDownloadsAreaPref), c.secondaryShown);
        PreferencesStore& store = makeStore();
        store.setScreenshotsShelfPrimaryAreaModes(c.modes);
        processEvents();
        EXPECT_FALSE(store.publishedBool(storeproperties::showScreenshotsAreaValue));
        EXPECT_EQ(defaults().doubleForKey(QString(settingkeys::screenshotsWidthPercentage)), 0.0);
        EXPECT_EQ(store.publishedBool(storeproperties::showScreenshotsShelfValue), c.shelfShown);
        EXPECT_EQ(values().dontShowScreenshotsShelfPref.get(), c.shelfShown);
        EXPECT_EQ(m_restarter->m_restarts.size(), c.restarts);
        EXPECT_EQ(defaults().stringForKey(QString(settingkeys::screenshotsShelfPrimaryAreaModePref)),
                  QStringLiteral("off"));
    }
}

TEST_F(ShelfContentSettersTest, ACalendarNewToAnAreaIsRequestedOnceBeforeTheAnnouncement) {
    PreferencesStore& store = makeStore();
    recordNotifications();
    const QString changed = QString::fromLatin1(preferencesChangedNotification);
    const QString calendar = QString(screenshotsCalendarShelfAccessRequestedNotification);
    store.setScreenshotsShelfSecondaryAreaModes({QStringLiteral("downloads"), QStringLiteral("calendar")});
    EXPECT_EQ(m_posted, QStringList{calendar});
    processEvents();
    EXPECT_EQ(m_posted, (QStringList{calendar, changed}));
    m_posted.clear();
    store.setScreenshotsShelfSecondaryAreaModes({QStringLiteral("calendar")});
    processEvents();
    EXPECT_EQ(m_posted, QStringList{changed});

    // The content mode asks after its announcement, and only when it turns to the calendar.
    m_posted.clear();
    store.setScreenshotsDownloadsShelfContentMode(QStringLiteral("calendar"));
    store.setScreenshotsDownloadsShelfContentMode(QStringLiteral("calendar"));
    EXPECT_EQ(m_posted, (QStringList{changed, calendar, changed}));
}

TEST_F(ShelfContentSettersTest, ClipboardHistoryDefaultsAutomaticDeletionOnce) {
    PreferencesStore& store = makeStore();
    store.setScreenshotsAutoDelete(false, 7, QStringLiteral("hours"));
    store.setScreenshotsShelfSecondaryAreaModes({QStringLiteral("clipboardHistory")});
    EXPECT_TRUE(defaults().boolForKey(QString(settingkeys::autoDeleteScreenshotsFilesPref)));
    EXPECT_EQ(defaults().integerForKey(QString(settingkeys::autoDeleteScreenshotsIntervalPref)), 30);
    EXPECT_EQ(store.publishedString(storeproperties::autoDeleteScreenshotsUnitValue), QStringLiteral("days"));
    store.setScreenshotsAutoDelete(false, 7, QStringLiteral("hours"));
    store.setScreenshotsShelfPrimaryAreaModes({QStringLiteral("clipboardHistory")});
    processEvents();
    EXPECT_FALSE(defaults().boolForKey(QString(settingkeys::autoDeleteScreenshotsFilesPref)));
    EXPECT_EQ(defaults().stringForKey(QString(settingkeys::autoDeleteScreenshotsUnitPref)),
              QStringLiteral("hours"));
}

TEST_F(ShelfContentSettersTest, AutomaticDeletionClampsTheIntervalAndKnowsTwoUnits) {
    struct Case {
        qint64 interval;
        const char* unit;
        qint64 storedInterval;
        const char* storedUnit;
    };
    const Case cases[] = {{0, "Hours", 1, "hours"},
                          {-4, "days", 1, "days"},
                          {2, "HOURS", 2, "hours"},
                          {5000, "weeks", 999, "days"},
                          {999, "", 999, "days"}};
    PreferencesStore& store = makeStore();
    for (const Case& c : cases) {
        store.setDownloadsAutoDelete(true, c.interval, QString::fromLatin1(c.unit));
        EXPECT_EQ(defaults().integerForKey(QString(settingkeys::autoDeleteDownloadsIntervalPref)),
                  c.storedInterval);
        EXPECT_EQ(store.publishedString(storeproperties::autoDeleteDownloadsUnitValue),
                  QString::fromLatin1(c.storedUnit));
        EXPECT_EQ(values().autoDeleteDownloadsUnitPref.get(), QString::fromLatin1(c.storedUnit));
    }
}

TEST_F(ShelfContentSettersTest, SwappingExchangesTheAreasAndGivesALoneAreaTheWidth) {
    struct Case {
        const char* name;
        bool downloadsShown;
        double share;
    };
    const Case cases[] = {{"both shown", true, 0.3}, {"only the first shown", false, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        defaults().set(QString(settingkeys::screenshotsWidthPercentage), 0.3);
        defaults().set(QString(settingkeys::showDownloadsAreaPref), c.downloadsShown);
        PreferencesStore& store = makeStore();
        store.setScreenshotsAreaTagFilter({2});
        store.swapScreenshotsShelfAreas();
        EXPECT_EQ(defaults().doubleForKey(QString(settingkeys::screenshotsWidthPercentage)), c.share);
        EXPECT_EQ(store.publishedBool(storeproperties::showScreenshotsAreaValue), c.downloadsShown);
        EXPECT_TRUE(store.publishedBool(storeproperties::showDownloadsAreaValue));
        EXPECT_EQ(values().downloadsAreaTagFilterPref.get(), QList<int>{2});
        EXPECT_TRUE(values().screenshotsAreaTagFilterPref.get().isEmpty());
        EXPECT_EQ(defaults().stringForKey(QString(settingkeys::screenshotsShelfSecondaryAreaModePref)),
                  QStringLiteral("screenshots"));
    }
}

TEST_F(ShelfContentSettersTest, AnAreaAlreadyInThatStateWritesNothing) {
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter changed;
    store.setShowScreenshotsArea(true);
    store.setShowDownloadsArea(true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(defaults().object(QString(settingkeys::showScreenshotsAreaPref)).isValid());
    EXPECT_FALSE(defaults().object(QString(settingkeys::screenshotsWidthPercentage)).isValid());
}

TEST_F(ShelfContentSettersTest, ShowingTheShelfWithoutAreasShowsBothAndRestarts) {
    defaults().set(QString(settingkeys::showScreenshotsAreaPref), false);
    defaults().set(QString(settingkeys::showDownloadsAreaPref), false);
    PreferencesStore& store = makeStore();
    store.setShowScreenshotsShelf(true);
    EXPECT_TRUE(defaults().boolForKey(QString(settingkeys::showScreenshotsAreaPref)));
    EXPECT_TRUE(store.publishedBool(storeproperties::showDownloadsAreaValue));
    EXPECT_EQ(values().screenshotsWidthPercentage.get(), 0.5);
    ASSERT_EQ(m_restarter->m_restarts.size(), 1);
    EXPECT_EQ(m_restarter->m_restarts.first().m_reason, QStringLiteral("preferences"));
    EXPECT_FALSE(m_restarter->m_restarts.first().m_defaultsHadUnsavedChanges);
}

// --- diagnostics window and release notes ------------------------------------------------------------------

TEST_F(ShelfContentSettersTest, TheLogWindowIsMadeOnceAndShownEachTime) {
    PreferencesStore& store = makeStore();
    values().filesFolderURL.set(QUrl::fromLocalFile(makePath(QStringLiteral("Storage"))));
    m_log->clear();
    store.showDiagnosticsLogWindow();
    store.showDiagnosticsLogWindow();
    EXPECT_EQ(m_logWindows->m_made, 1);
    const QStringList shown{QStringLiteral("logWindow.show"), QStringLiteral("logWindow.reload:loading"),
                            QStringLiteral("logWindow.restartTimer"), QStringLiteral("logWindow.front")};
    EXPECT_EQ(*m_log,
              QStringList{QStringLiteral("logWindow.make:") + home() +
                          QStringLiteral("/Storage/.Kestrup/Logs/kestrup_debugging_for_developer.log")} +
                  shown + shown);
}

TEST_F(ShelfContentSettersTest, ReleaseNotesShowWhatsNewWhenTheFrameRuns) {
    RecordingWorkspace workspace;
    workspace.install();
    PreferencesStore& store = makeStore();
    store.openReleaseNotes();
    EXPECT_TRUE(m_log->filter(QStringLiteral("whatsNew")).isEmpty());
    auto whatsNew = std::make_shared<RecordingWhatsNewWindow>(m_log);
    SettingsServices s = services();
    s.m_whatsNewWindow = whatsNew;
    PreferencesStore framed(s);
    framed.openReleaseNotes();
    EXPECT_EQ(m_log->filter(QStringLiteral("whatsNew")), QStringList{QStringLiteral("whatsNew.show")});
}

TEST_F(ShelfContentSettersTest, TheExportsTemporaryFilesAreRemovedEvenWhenOneIsMissing) {
    const QString archive = writeFile(QStringLiteral("work/a.zip"), "zip");
    const QString plist = writeFile(QStringLiteral("work/s.plist"), "plist");
    PreferencesStore::removeDebugLogExportTemporaryFiles(archive,
                                                         home() + QStringLiteral("/work/missing.csv"), plist);
    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_FALSE(QFileInfo::exists(plist));
}

// --- Clipboard History screenshots
// --------------------------------------------------------------------------

class ClipboardScreenshotsTest : public ShelfContentSettersTest {
protected:
    PreferencesStore& makeStoreWithHistory() {
        PreferencesStore& store = makeStore();
        values().filesFolderURL.set(QUrl::fromLocalFile(makePath(QStringLiteral("Files"))));
        return store;
    }
    QString addItem(const QString& name) const {
        return writeFile(QStringLiteral("Files/.Kestrup/Clipboard History/") + name, "item");
    }
    static QString trashFiles() {
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files/");
    }
};

TEST_F(ClipboardScreenshotsTest, OnlyScreenshotItemsGoToTheTrash) {
    FakePrompter prompter;
    PreferencesStore& store = makeStoreWithHistory();
    const QStringList screenshots{QStringLiteral("Screenshot 2024-01-01.png"),
                                  QStringLiteral("SCREEN SHOT 1.png"),
                                  QStringLiteral("screenshots clip 3.png")};
    const QStringList others{QStringLiteral("Screenshot.png"), QStringLiteral("My Screenshot 1.png"),
                             QStringLiteral("Screenshotting 1.png"), QStringLiteral("Screen shot.png")};
    for (const QString& name : screenshots + others)
        addItem(name);
    int cleared = 0;
    QObject::connect(&store, &PreferencesStore::clipboardHistoryCleared, [&] { ++cleared; });
    PreferencesChangedCounter changed;

    store.clearClipboardHistoryScreenshots();

    ASSERT_EQ(prompter.m_alerts.size(), 1);
    EXPECT_EQ(prompter.m_alerts.first().m_messageText, QStringLiteral("Delete Clipboard Screenshots?"));
    for (const QString& name : screenshots) {
        EXPECT_TRUE(QFileInfo::exists(trashFiles() + name)) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/Files/.Kestrup/Clipboard History/") + name));
    }
    for (const QString& name : others)
        EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/Files/.Kestrup/Clipboard History/") + name))
            << name.toStdString();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(cleared, 1);
}

TEST_F(ClipboardScreenshotsTest, ATrashThatTakesNothingLeavesEveryFileAndSaysSo) {
    RecordingWorkspace workspace;
    workspace.install();
    FakePrompter prompter;
    PreferencesStore& store = makeStoreWithHistory();
    const QString item = addItem(QStringLiteral("Screenshot 1.png"));
    workspace.failRecycle(QUrl::fromLocalFile(item));
    PreferencesChangedCounter changed;

    store.clearClipboardHistoryScreenshots();

    EXPECT_TRUE(QFileInfo::exists(item));
    ASSERT_EQ(prompter.m_alerts.size(), 2);
    EXPECT_EQ(prompter.m_alerts.at(1).m_messageText,
              QStringLiteral("Could not clear clipboard screenshots."));
    EXPECT_EQ(prompter.m_alerts.at(1).m_informativeText,
              QStringLiteral("Kestrup couldn't move the screenshot clipboard items to the Bin."));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ClipboardScreenshotsTest, APartialFailureReloadsTheShelvesThenCountsBoth) {
    RecordingWorkspace workspace;
    workspace.install();
    FakePrompter prompter;
    PreferencesStore& store = makeStoreWithHistory();
    addItem(QStringLiteral("Screenshot 1.png"));
    workspace.failRecycle(QUrl::fromLocalFile(addItem(QStringLiteral("Screenshot 2.png"))));
    qsizetype alertsWhenCleared = -1;
    QObject::connect(&store, &PreferencesStore::clipboardHistoryCleared,
                     [&] { alertsWhenCleared = prompter.m_alerts.size(); });

    store.clearClipboardHistoryScreenshots();

    EXPECT_EQ(alertsWhenCleared, 1);
    ASSERT_EQ(prompter.m_alerts.size(), 2);
    EXPECT_EQ(prompter.m_alerts.at(1).m_messageText,
              QStringLiteral("Clipboard screenshots cleared with some errors."));
    EXPECT_EQ(prompter.m_alerts.at(1).m_informativeText,
              QStringLiteral("Moved 1 screenshot clipboard item(s) to the Bin. Failed to move 1 item(s)."));
}

TEST_F(ClipboardScreenshotsTest, AScreenshotReferenceAloneIsForgotten) {
    struct Case {
        const char* name;
        bool confirm;
        QVariantList remaining;
        int announcements;
    };
    const QVariantMap screenshot{{QStringLiteral("path"), QStringLiteral("/elsewhere/Screenshot 1.png")}};
    const QVariantMap other{{QStringLiteral("path"), QStringLiteral("/elsewhere/notes.txt")}};
    const Case cases[] = {{"confirmed", true, {other}, 1}, {"cancelled", false, {screenshot, other}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        FakePrompter prompter;
        if (!c.confirm)
            prompter.answerAlertWithButton(1);
        PreferencesStore& store = makeStoreWithHistory();
        defaults().set(QStringLiteral("clipboardHistoryReferenceItemsPref"), QVariantList{screenshot, other});
        int cleared = 0;
        QObject::connect(&store, &PreferencesStore::clipboardHistoryCleared, [&] { ++cleared; });
        PreferencesChangedCounter changed;
        store.clearClipboardHistoryScreenshots();
        EXPECT_EQ(prompter.m_alerts.size(), 1);
        EXPECT_EQ(defaults().object(QStringLiteral("clipboardHistoryReferenceItemsPref")).toList(),
                  c.remaining);
        EXPECT_EQ(changed.count(), c.announcements);
        EXPECT_EQ(cleared, c.announcements);
    }
}

TEST_F(ClipboardScreenshotsTest, NoScreenshotsIsSaidAndNothingElse) {
    FakePrompter prompter;
    PreferencesStore& store = makeStoreWithHistory();
    addItem(QStringLiteral("clip.png"));
    store.clearClipboardHistoryScreenshots();
    ASSERT_EQ(prompter.m_alerts.size(), 1);
    EXPECT_EQ(prompter.m_alerts.first().m_messageText,
              QStringLiteral("Clipboard History has no screenshots."));
    EXPECT_EQ(prompter.m_alerts.first().m_style, AlertStyle::informational);
}

} // namespace
} // namespace kestrup::test
