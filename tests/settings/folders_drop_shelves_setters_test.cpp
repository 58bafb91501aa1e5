// The folder choosers and the Clipboard History move, the drop shelves'
// couplings and lists, the file-manager desktop entries and the AI
// workflow's key and shortcut.

#include "app/preferences/ai_workflow_settings.h"
#include "app/preferences/finder_alternative_settings.h"
#include "app/settings/installed_shortcuts.h"
#include "platform/secrets/secrets.h"
#include "tests/settings/settings_test_support.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/recording_workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QUuid>

#include <gtest/gtest.h>

namespace kestrup::test {
namespace {

class FoldersDropShelvesTest : public SettingsStoreTest {
protected:
    void SetUp() override {
        SettingsStoreTest::SetUp();
        for (const char* folder : {"Desktop", "Documents", "Downloads"})
            QDir(home()).mkpath(QString::fromLatin1(folder));
        writeUserDirs("Downloads");
        m_workspace.install();
    }

    void writeUserDirs(const char* downloads) {
        writeFile(QStringLiteral(".config/user-dirs.dirs"),
                  QByteArray("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
                             "XDG_DOWNLOAD_DIR=\"$HOME/") +
                      downloads + "\"\n");
    }
    QString folder(const QString& relative) {
        const QString path = home() + QLatin1Char('/') + relative;
        QDir().mkpath(path);
        return path;
    }
    static QStringList stored(QLatin1StringView key) {
        return Defaults::standard()
            .stringArrayForKey(QString(key))
            .value_or(QStringList{QStringLiteral("<none>")});
    }

    FakePrompter m_prompter;
    RecordingWorkspace m_workspace;
};

TEST_F(FoldersDropShelvesTest, OtherFoldersKeepTheFiveNewestInCanonicalForm) {
    PreferencesStore& store = makeStore();
    // Written with a tilde, a trailing slash and a dot segment: each is the same folder.
    const QStringList answers = {QStringLiteral("~/F1/"),        home() + QStringLiteral("/x/../F2"),
                                 home() + QStringLiteral("/F3"), home() + QStringLiteral("//F4"),
                                 home() + QStringLiteral("/F1"), home() + QStringLiteral("/F5"),
                                 home() + QStringLiteral("/F6")};
    for (const QString& answer : answers) {
        folder(QFileInfo(answer).fileName());
        m_prompter.answerOpenPanel({answer});
        store.chooseScreenshotsDirectory(QStringLiteral("Other..."));
    }
    ASSERT_EQ(m_prompter.m_openPanels.size(), answers.size());
    EXPECT_EQ(m_prompter.m_openPanels.first().m_title, QStringLiteral("Choose a folder for screenshots"));
    EXPECT_TRUE(m_prompter.m_openPanels.first().m_canChooseDirectories);

    // F1 was chosen twice and kept once; the sixth folder dropped the oldest.
    const QStringList expected = {home() + QStringLiteral("/F2"), home() + QStringLiteral("/F3"),
                                  home() + QStringLiteral("/F4"), home() + QStringLiteral("/F5"),
                                  home() + QStringLiteral("/F6")};
    EXPECT_EQ(stored(settingkeys::customScreenshotsDirectories), expected);
    EXPECT_EQ(values().screenshotsFolderURL.get(), QUrl::fromLocalFile(home() + QStringLiteral("/F6")));

    // A remembered folder written differently selects it; one no longer
    // remembered and one in other letter case change nothing.
    PreferencesChangedCounter changed;
    store.chooseScreenshotsDirectory(QStringLiteral("~/F3/"));
    EXPECT_EQ(store.publishedString(storeproperties::screenshotsDirectorySelectionValue), expected.at(1));
    EXPECT_EQ(Defaults::standard().stringForKey(QStringLiteral("customScreenshotsDirectory")),
              expected.at(1));
    for (const QString& refused : {home() + QStringLiteral("/F1"), home() + QStringLiteral("/f3"),
                                   QStringLiteral("desktop"), QString()})
        store.chooseScreenshotsDirectory(refused);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(store.publishedString(storeproperties::screenshotsDirectoryPath), expected.at(1));
    EXPECT_EQ(stored(settingkeys::customScreenshotsDirectories), expected);

    // A cancelled dialog changes nothing either.
    store.chooseScreenshotsDirectory(QStringLiteral("Other..."));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(stored(settingkeys::customScreenshotsDirectories), expected);
}

TEST_F(FoldersDropShelvesTest, AMissingStandardFolderRecordsTheChoiceOnly) {
    // The user-dirs file names a Downloads folder that is not there.
    writeUserDirs("Gone");
    PreferencesStore& store = makeStore();
    m_prompter.answerOpenPanel({folder(QStringLiteral("Mine"))});
    store.chooseDownloadsDirectory(QStringLiteral("Other..."));
    PreferencesChangedCounter changed;

    store.chooseDownloadsDirectory(QStringLiteral("Downloads"));
    EXPECT_EQ(Defaults::standard().stringForKey(QStringLiteral("downloadsDirectory")),
              QStringLiteral("Downloads"));
    EXPECT_FALSE(Defaults::standard().object(QStringLiteral("customDownloadsDirectory")).isValid());
    EXPECT_EQ(store.publishedString(storeproperties::downloadsDirectorySelectionValue),
              QStringLiteral("Downloads"));
    EXPECT_EQ(stored(settingkeys::customDownloadsDirectories), QStringList{home() + QStringLiteral("/Mine")});
    EXPECT_EQ(store.publishedString(storeproperties::downloadsDirectoryPath),
              home() + QStringLiteral("/Mine"));
    EXPECT_EQ(changed.count(), 0);

    // Its reset asks, then finds no folder and changes nothing.
    store.resetDownloadsDirectory();
    EXPECT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_EQ(m_prompter.m_alerts.first().m_informativeText,
              QStringLiteral("This will reset the Downloads location to \"Downloads\""));
    EXPECT_EQ(store.publishedString(storeproperties::downloadsDirectoryPath),
              home() + QStringLiteral("/Mine"));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(FoldersDropShelvesTest, ACancelledResetChangesNothing) {
    PreferencesStore& store = makeStore();
    store.chooseScreenshotsDirectory(QStringLiteral("Documents"));
    PreferencesChangedCounter changed;
    m_prompter.answerAlertWithButton(1);
    store.resetScreenshotsDirectory();
    EXPECT_EQ(Defaults::standard().stringForKey(QStringLiteral("screenshotsDirectory")),
              QStringLiteral("Documents"));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(FoldersDropShelvesTest, DropShelfFoldersTakeExistingUnrememberedPathsOnly) {
    PreferencesStore& store = makeStore();
    const QString existing = folder(QStringLiteral("Shots"));
    store.chooseDropShelfScreenshotsDirectory(home() + QStringLiteral("/missing"));
    EXPECT_EQ(m_log->count(QStringLiteral("dropShelves.reloadPreferences")), 0);

    store.chooseDropShelfScreenshotsDirectory(existing + QLatin1Char('/'));
    EXPECT_EQ(values().temporaryDropShelvesScreenshotsDirectory.get(), existing);
    EXPECT_EQ(store.publishedString(storeproperties::temporaryDropShelvesScreenshotsDirectoryPathValue),
              existing);
    EXPECT_EQ(
        Defaults::standard().stringForKey(QStringLiteral("customTemporaryDropShelvesScreenshotsDirectory")),
        existing);
    // Accepted but not remembered.
    EXPECT_FALSE(Defaults::standard()
                     .object(QStringLiteral("customTemporaryDropShelvesScreenshotsDirectories"))
                     .isValid());
    EXPECT_EQ(m_log->count(QStringLiteral("dropShelves.reloadPreferences")), 1);
}

TEST_F(FoldersDropShelvesTest, NotesFollowTheStorageFolderOnlyByDefault) {
    PreferencesStore& store = makeStore();
    const QString first = folder(QStringLiteral("Store1"));
    m_prompter.answerOpenPanel({first});
    store.chooseFilesDirectory(QStringLiteral("Other..."));
    EXPECT_EQ(values().notesFolderURL.get(), QUrl::fromLocalFile(first));
    EXPECT_EQ(store.publishedString(storeproperties::notesDirectoryPath), first);

    m_prompter.answerOpenPanel({folder(QStringLiteral("Notes"))});
    store.chooseNotesDirectory(QStringLiteral("Other..."));
    store.chooseFilesDirectory(QStringLiteral("Documents"));
    EXPECT_EQ(values().notesFolderURL.get(), QUrl::fromLocalFile(home() + QStringLiteral("/Notes")));

    store.chooseNotesDirectory(QStringLiteral("Same as Files"));
    EXPECT_EQ(store.publishedString(storeproperties::notesDirectorySelectionValue),
              QStringLiteral("Default"));
    EXPECT_FALSE(Defaults::standard().object(QStringLiteral("notesDirectory")).isValid());
    EXPECT_EQ(values().notesFolderURL.get(), QUrl::fromLocalFile(home() + QStringLiteral("/Documents")));
}

TEST_F(FoldersDropShelvesTest, TheStorageFolderChangeMovesTheClipboardHistory) {
    PreferencesStore& store = makeStore();
    const QString oldHistory = folder(QStringLiteral("Downloads/.Kestrup/Clipboard History"));
    writeFile(QStringLiteral("Downloads/.Kestrup/Clipboard History/clip 1.png"), "one");
    const QString target = folder(QStringLiteral("Store"));

    m_prompter.answerOpenPanel({target});
    store.chooseFilesDirectory(QStringLiteral("Other..."));
    const QString newHistory = target + QStringLiteral("/.Kestrup/Clipboard History");
    EXPECT_FALSE(QFileInfo::exists(oldHistory));
    QFile moved(newHistory + QStringLiteral("/clip 1.png"));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "one");

    // The same folder again: nothing to move, nothing lost.
    store.chooseFilesDirectory(target);
    EXPECT_TRUE(QFileInfo::exists(newHistory + QStringLiteral("/clip 1.png")));
}

TEST_F(FoldersDropShelvesTest, TheClipboardHistoryMoveNeverReplacesAnything) {
    PreferencesStore& store = makeStore();
    const QString old = folder(QStringLiteral("Old"));
    writeFile(QStringLiteral("Old/.Kestrup/Clipboard History/same.png"), "older");
    writeFile(QStringLiteral("Old/.Kestrup/Clipboard History/other.png"), "other");
    writeFile(QStringLiteral("New/.Kestrup/Clipboard History/same.png"), "newer");
    DebugLogCapture log;

    store.migrateClipboardHistoryFolder(QUrl::fromLocalFile(home() + QStringLiteral("/New")),
                                        {QUrl::fromLocalFile(old)});
    const auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    EXPECT_EQ(contents(home() + QStringLiteral("/New/.Kestrup/Clipboard History/same.png")), "newer");
    EXPECT_EQ(contents(home() + QStringLiteral("/New/.Kestrup/Clipboard History/other.png")), "other");
    // What could not move stays, and the log says why.
    EXPECT_EQ(contents(old + QStringLiteral("/.Kestrup/Clipboard History/same.png")), "older");
    EXPECT_FALSE(log.linesContaining(QStringLiteral("Clipboard History migration skipped")).isEmpty());
}

TEST_F(FoldersDropShelvesTest, AFailedClipboardHistoryMoveLeavesTheOldFolder) {
    PreferencesStore& store = makeStore();
    const QString old = folder(QStringLiteral("Old/.Kestrup/Clipboard History"));
    writeFile(QStringLiteral("Old/.Kestrup/Clipboard History/a.png"), "a");
    // A file stands where the new storage folder's ".Kestrup" folder would go.
    const QString locked = folder(QStringLiteral("Locked"));
    writeFile(QStringLiteral("Locked/.Kestrup"), "not a folder");
    DebugLogCapture log;

    store.migrateClipboardHistoryFolder(QUrl::fromLocalFile(locked),
                                        {QUrl::fromLocalFile(home() + QStringLiteral("/Old"))});
    EXPECT_TRUE(QFileInfo::exists(old + QStringLiteral("/a.png")));
    EXPECT_FALSE(log.linesContaining(QStringLiteral("Clipboard History migration failed from")).isEmpty());
}

TEST_F(FoldersDropShelvesTest, AreaFolderChoosers) {
    PreferencesStore& store = makeStore();
    const QByteArray before = Defaults::standard()
                                  .dataForKey(QStringLiteral("filesShelfAreaMonitorConfigsPref"))
                                  .value_or(QByteArray());
    PreferencesChangedCounter changed;
    for (const qint64 area : {qint64(-1), qint64(3)})
        store.chooseFilesAreaMonitorDirectory(area, QStringLiteral("Desktop"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(Defaults::standard()
                  .dataForKey(QStringLiteral("filesShelfAreaMonitorConfigsPref"))
                  .value_or(QByteArray()),
              before);

    m_prompter.answerOpenPanel({folder(QStringLiteral("Watched"))});
    store.chooseFilesAreaMonitorDirectory(2, QStringLiteral("Other..."));
    store.chooseFilesAreaMonitorDirectory(1, QStringLiteral("Documents"));
    const QList<FilesShelfAreaMonitorConfig> configs = values().filesShelfAreaMonitorConfigsPref.get();
    ASSERT_EQ(configs.size(), 3);
    EXPECT_EQ(configs.at(1).m_directorySelection, QStringLiteral("Documents"));
    EXPECT_EQ(configs.at(2).m_directorySelection, home() + QStringLiteral("/Watched"));
    EXPECT_EQ(stored(settingkeys::customFilesMonitorDirectories),
              QStringList{home() + QStringLiteral("/Watched")});
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(FoldersDropShelvesTest, NotesAccessors) {
    PreferencesStore& store = makeStore();
    struct Case {
        const char* extension;
        const char* choice;
    };
    for (const Case& c : {Case{".MD ", "md"}, Case{". MD", "__custom__"}, Case{"..txt.", "txt"},
                          Case{"Bike", "bike"}, Case{"...", "__custom__"}, Case{"doc", "__custom__"}}) {
        store.setPublishedValue(storeproperties::notesExtensionValue, QString::fromLatin1(c.extension));
        EXPECT_EQ(store.notesExtensionChoice(), QLatin1String(c.choice)) << c.extension;
    }
    store.setPublishedValue(storeproperties::notesAppPathValue, QStringLiteral(" \n"));
    EXPECT_TRUE(store.isNotesAppUnset());
    EXPECT_EQ(store.notesAppURL(), std::nullopt);
    EXPECT_TRUE(store.notesAppIcon().isNull());
    store.setPublishedValue(storeproperties::notesAppPathValue, QStringLiteral(" /opt/notes.desktop\n"));
    EXPECT_FALSE(store.isNotesAppUnset());
    EXPECT_EQ(store.notesAppURL(), QUrl::fromLocalFile(QStringLiteral("/opt/notes.desktop")));
}

TEST_F(FoldersDropShelvesTest, SmartFolderClearedRemovesItsKey) {
    PreferencesStore& store = makeStore();
    const QString search = writeFile(QStringLiteral("Library/Saved Searches/shots.savedSearch"));
    m_prompter.answerOpenPanel({search});
    store.chooseSmartFolder(true);
    EXPECT_EQ(m_prompter.m_openPanels.first().m_directory,
              home() + QStringLiteral("/Library/Saved Searches"));
    EXPECT_EQ(values().screenshotsSmartFolderURL.get(), QUrl::fromLocalFile(search));

    store.setSmartFolder(std::nullopt, true);
    EXPECT_FALSE(Defaults::standard().object(QStringLiteral("screenshotsSmartFolderPathPref")).isValid());
    EXPECT_EQ(store.publishedString(storeproperties::screenshotsSmartFolderPathValue), QString());
    EXPECT_TRUE(values().screenshotsSmartFolderURL.get().isEmpty());
}

// --- drop shelves -------------------------------------------------------------------------

TEST_F(FoldersDropShelvesTest, MovingOnDragOutKeepsRemovingOff) {
    PreferencesStore& store = makeStore();
    store.setTemporaryDropShelvesRemoveFilesAfterDraggingOut(true);
    store.setTemporaryDropShelvesMoveFilesOnDragOut(true);
    EXPECT_FALSE(store.publishedBool(storeproperties::temporaryDropShelvesRemoveFilesAfterDraggingOutValue));
    EXPECT_FALSE(values().temporaryDropShelvesRemoveFilesAfterDraggingOutPref.get());
    EXPECT_EQ(
        Defaults::standard().object(QStringLiteral("temporaryDropShelvesRemoveFilesAfterDraggingOutPref")),
        QVariant(false));
    store.setTemporaryDropShelvesRemoveFilesAfterDraggingOut(true);
    EXPECT_FALSE(values().temporaryDropShelvesRemoveFilesAfterDraggingOutPref.get());
}

TEST_F(FoldersDropShelvesTest, ThumbnailsOffEmptyTheCacheBeforeTheReload) {
    PreferencesStore& store = makeStore();
    m_log->clear();
    store.setTemporaryDropShelvesShowThumbnails(true);
    store.setTemporaryDropShelvesShowThumbnails(false);
    EXPECT_EQ(*m_log, (QStringList{QStringLiteral("dropShelves.reloadPreferences"),
                                   QStringLiteral("dropShelves.refreshShelves"),
                                   QStringLiteral("thumbnails.clearAll"),
                                   QStringLiteral("dropShelves.reloadPreferences"),
                                   QStringLiteral("dropShelves.refreshShelves")}));
}

TEST_F(FoldersDropShelvesTest, ClearingRecentShelvesPublishesOnlyChangedLists) {
    PreferencesStore& store = makeStore();
    QStringList changedProperties;
    QObject::connect(&store, &PreferencesStore::publishedValueChanged,
                     [&](const QString& name, const QVariant&) { changedProperties.append(name); });
    // Cancelled: the manager forgets nothing.
    store.clearRecentDropShelves();
    EXPECT_TRUE(changedProperties.isEmpty());

    m_dropShelfManager->m_onClearRecent = [this] { m_dropShelves->m_grids = {QStringLiteral("grid")}; };
    store.clearRecentDropShelves();
    EXPECT_EQ(changedProperties,
              QStringList{QString(storeproperties::savedDestinationGridShelfSummariesValue)});
    store.refreshSavedDestinationGridShelfSummaries();
    EXPECT_EQ(changedProperties.size(), 1);
}

TEST_F(FoldersDropShelvesTest, AnUnreadableMonitorListIsNeverWrittenBack) {
    const QString key = QStringLiteral("temporaryDropShelvesFolderMonitorConfigsPref");
    Defaults::standard().set(key, QByteArray("[{\"id\": 3"));
    PreferencesStore& store = makeStore();
    EXPECT_TRUE(values().temporaryDropShelvesFolderMonitorConfigsPref.get().isEmpty());
    store.removeTemporaryDropShelfFolderMonitor(QStringLiteral("m1"));
    TemporaryDropShelfFolderMonitorConfig config;
    config.m_id = QStringLiteral("m1");
    store.updateTemporaryDropShelfFolderMonitor(config);
    EXPECT_EQ(Defaults::standard().object(key), QVariant(QByteArray("[{\"id\": 3")));

    const QString appsKey = QStringLiteral("finderReplacementAppsPref");
    Defaults::standard().set(appsKey, QByteArray("not json"));
    store.removeFinderReplacementApp(QStringLiteral("x"));
    store.setFinderReplacementRevealMode(QStringLiteral("x"), FinderReplacementRevealMode::openFile);
    EXPECT_EQ(Defaults::standard().object(appsKey), QVariant(QByteArray("not json")));
}

// --- file-manager replacements ----------------------------------------------------------------

TEST_F(FoldersDropShelvesTest, FileManagersAreDesktopEntriesEachOnce) {
    PreferencesStore& store = makeStore();
    const auto entry = [this](const QString& relative, const QString& text) {
        return QUrl::fromLocalFile(writeFile(relative, text.toUtf8()));
    };
    const QUrl first =
        entry(QStringLiteral("apps/org.example.Files.desktop"),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=Files\nExec=files %U\n"));
    store.addFinderReplacementApp(first);
    ASSERT_EQ(values().finderReplacementAppsPref.get().size(), 1);
    const QString id = values().finderReplacementAppsPref.get().first().m_id;
    store.setFinderReplacementRevealMode(id, FinderReplacementRevealMode::openFile);

    // The same application from another folder, renamed meanwhile: one entry,
    // its id and reveal mode kept.
    const QUrl copy =
        entry(QStringLiteral("other/org.example.Files.desktop"),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=Files 2\nExec=files %U\n"));
    store.addFinderReplacementApp(copy);
    const QList<FinderReplacementAppConfig> apps = values().finderReplacementAppsPref.get();
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps.first().m_id, id);
    EXPECT_EQ(apps.first().m_name, QStringLiteral("Files 2"));
    EXPECT_EQ(apps.first().m_appPath, copy.toLocalFile());
    EXPECT_EQ(apps.first().m_bundleIdentifier, QStringLiteral("org.example.Files"));
    EXPECT_EQ(apps.first().m_revealModeRawValue, QStringLiteral("openFile"));

    // Not desktop entries: a program, a folder, a link entry, nothing at all.
    const QByteArray storedBefore =
        Defaults::standard().dataForKey(QStringLiteral("finderReplacementAppsPref")).value();
    for (const QUrl& refused : {QUrl::fromLocalFile(writeFile(QStringLiteral("bin/files"), "#!/bin/sh\n")),
                                QUrl::fromLocalFile(folder(QStringLiteral("Files.desktop.d"))),
                                entry(QStringLiteral("apps/link.desktop"),
                                      QStringLiteral("[Desktop Entry]\nType=Link\nName=L\nURL=x\n")),
                                QUrl::fromLocalFile(home() + QStringLiteral("/missing.desktop"))})
        store.addFinderReplacementApp(refused);
    EXPECT_EQ(Defaults::standard().dataForKey(QStringLiteral("finderReplacementAppsPref")).value(),
              storedBefore);

    // An entry without a Name is named after its file.
    store.addFinderReplacementApp(entry(QStringLiteral("apps/nameless.desktop"),
                                        QStringLiteral("[Desktop Entry]\nType=Application\nExec=n\n")));
    EXPECT_EQ(values().finderReplacementAppsPref.get().last().m_name, QStringLiteral("nameless"));

    // Unknown ids change nothing.
    const QByteArray withBoth =
        Defaults::standard().dataForKey(QStringLiteral("finderReplacementAppsPref")).value();
    store.setFinderReplacementRevealMode(QStringLiteral("unknown"),
                                         FinderReplacementRevealMode::openParentFolder);
    EXPECT_EQ(Defaults::standard().dataForKey(QStringLiteral("finderReplacementAppsPref")).value(), withBoth);
}

// --- the AI workflow ----------------------------------------------------------------------------

class AIWorkflowShortcutTest : public FoldersDropShelvesTest {
protected:
    QString installShortcut(const QString& name, QFileDevice::Permissions permissions) {
        QDir().mkpath(shortcutsFolder());
        const QString path = shortcutsFolder() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho mine\n");
        file.setPermissions(permissions);
        return path;
    }
    void settle(PreferencesStore& store) {
        ASSERT_TRUE(waitUntil([&] { return !store.hasPendingProbes(); }));
    }
    static constexpr QFileDevice::Permissions kExecutable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
};

TEST_F(AIWorkflowShortcutTest, TheInstalledFlagFollowsTheShortcutsFolder) {
    PreferencesStore& store = makeStore();
    EXPECT_TRUE(installedShortcutNames().isEmpty()) << "no folder, no shortcuts";
    installShortcut(QStringLiteral("notes"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    installShortcut(QStringLiteral("Ask 10"), kExecutable);
    installShortcut(QStringLiteral("Ask 9"), kExecutable);
    EXPECT_EQ(installedShortcutNames(), (QStringList{QStringLiteral("Ask 9"), QStringLiteral("Ask 10")}));

    store.setAIWorkflowChatGPTShortcutName(QStringLiteral("ask 9"));
    store.refreshAIWorkflowChatGPTShortcutInstalled();
    settle(store);
    EXPECT_TRUE(store.publishedBool(storeproperties::aiWorkflowChatGPTShortcutInstalledValue));
    EXPECT_TRUE(values().aiWorkflowChatGPTShortcutInstalledPref.get());

    // A file that is not executable is no shortcut; an empty name turns the
    // flag off at once.
    store.setAIWorkflowChatGPTShortcutName(QStringLiteral("notes"));
    store.refreshAIWorkflowChatGPTShortcutInstalled();
    settle(store);
    EXPECT_FALSE(values().aiWorkflowChatGPTShortcutInstalledPref.get());
    store.setAIWorkflowChatGPTShortcutName(QStringLiteral("Ask 9"));
    store.refreshAIWorkflowChatGPTShortcutInstalled();
    settle(store);
    store.setAIWorkflowChatGPTShortcutName(QStringLiteral(" "));
    store.refreshAIWorkflowChatGPTShortcutInstalled();
    EXPECT_FALSE(store.hasPendingProbes());
    EXPECT_FALSE(store.publishedBool(storeproperties::aiWorkflowChatGPTShortcutInstalledValue));
    EXPECT_EQ(Defaults::standard().object(QStringLiteral("aiWorkflowChatGPTShortcutInstalledPref")),
              QVariant(false));
}

TEST_F(AIWorkflowShortcutTest, InstallingCopiesTheBundledScriptAndLooksAgainLater) {
    dispatch::VirtualClock& clock = virtualClock();
    PreferencesStore& store = makeStore();
    settle(store);
    store.setAIWorkflowChatGPTShortcutName(QStringLiteral("Ask Me"));
    store.installOrOpenAIWorkflowChatGPTShortcut();

    const QFileInfo installed(shortcutsFolder() + QStringLiteral("/Ask Me"));
    ASSERT_TRUE(installed.isFile());
    EXPECT_TRUE(installed.isExecutable());
    QFile script(installed.filePath());
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_TRUE(script.readAll().startsWith("#!/bin/sh\n"));
    EXPECT_FALSE(store.publishedBool(storeproperties::aiWorkflowChatGPTShortcutInstalledValue));
    clock.advance(1.4);
    EXPECT_FALSE(store.hasPendingProbes());
    clock.advance(0.2);
    EXPECT_TRUE(store.hasPendingProbes());
    settle(store);
    EXPECT_TRUE(store.publishedBool(storeproperties::aiWorkflowChatGPTShortcutInstalledValue));
    clock.advance(2.5);
    EXPECT_TRUE(store.hasPendingProbes());
    settle(store);

    // Installed: the button opens the file instead.
    store.installOrOpenAIWorkflowChatGPTShortcut();
    EXPECT_EQ(m_workspace.openedURLs(), QList<QUrl>{QUrl::fromLocalFile(installed.filePath())});
    EXPECT_TRUE(m_prompter.m_alerts.isEmpty());
    m_workspace.failDefaultOpen(QUrl::fromLocalFile(installed.filePath()));
    store.installOrOpenAIWorkflowChatGPTShortcut();
    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_EQ(m_prompter.m_alerts.first().m_messageText,
              QStringLiteral("Could not open the ChatGPT shortcut."));
}

TEST_F(AIWorkflowShortcutTest, InstallingNeverReplacesTheUsersFile) {
    PreferencesStore& store = makeStore();
    const QString path =
        installShortcut(QStringLiteral("askChatGPT"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    store.setAIWorkflowChatGPTShortcutName(QString());
    store.installOrOpenAIWorkflowChatGPTShortcut();
    EXPECT_EQ(store.publishedString(storeproperties::aiWorkflowChatGPTShortcutNameValue),
              QStringLiteral("askChatGPT"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "#!/bin/sh\necho mine\n");

    // A name no file can have is refused with an alert.
    store.setAIWorkflowChatGPTShortcutName(QStringLiteral("../escape"));
    store.installOrOpenAIWorkflowChatGPTShortcut();
    EXPECT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(shortcutsFolder() + QStringLiteral("/../escape")));
}

TEST_F(FoldersDropShelvesTest, TheAIKeyRoundTripsThroughTheSecretServiceOnly) {
    KESTRUP_REQUIRE_SECRET_SERVICE(Secrets::probeSessionBus(5));
    const QString service = QStringLiteral("com.wrenfold.Kestrup.test.aiKey.%1")
                                .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    Secrets::Options options;
    options.timeoutSeconds = 20;
    auto secrets = std::make_shared<Secrets>(options);
    SettingsServices s = services();
    s.m_storeAIWorkflowAPIKey = [secrets, service](const QString& key) {
        return storeAIWorkflowGeminiAPIKey(key, *secrets, service);
    };
    s.m_loadAIWorkflowAPIKey = [secrets, service] {
        return loadAIWorkflowGeminiAPIKey(Defaults::standard(), *secrets, service);
    };
    m_store = std::make_unique<PreferencesStore>(s);
    DebugLogCapture log;

    const QString key = QStringLiteral("AIza-round-trip-7e3b");
    m_store->setAIWorkflowGeminiAPIKey(QStringLiteral("first-typed"));
    m_store->setAIWorkflowGeminiAPIKey(QLatin1Char(' ') + key + QLatin1Char('\n'));
    EXPECT_EQ(Secrets(options).read(service, QString::fromLatin1(aiWorkflowGeminiAPIKeyAccount)), key)
        << "the last key typed wins";
    resetSettingValuesForTesting();
    EXPECT_EQ(s.m_loadAIWorkflowAPIKey().m_key, key);

    ASSERT_TRUE(Defaults::standard().flush());
    QFile settings(Defaults::standard().filePath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains(key.toUtf8()));
    EXPECT_TRUE(log.linesContaining(key).isEmpty());
    EXPECT_FALSE(m_store->settingsCSVText().contains(key));

    m_store->setAIWorkflowGeminiAPIKey(QString());
    EXPECT_EQ(Secrets(options).read(service, QString::fromLatin1(aiWorkflowGeminiAPIKeyAccount)),
              std::nullopt);
}

} // namespace
} // namespace kestrup::test
