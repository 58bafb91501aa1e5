// Every setter of the shelves' folders, the drop shelves and their
// monitors, the file-manager replacements and the AI workflow, walked once
// with a value that is not the default (often one the setter must
// normalise): the key, the published property and how the change is told.

#include "app/preferences/finder_alternative_settings.h"
#include "app/settings/installed_shortcuts.h"
#include "tests/settings/settings_test_support.h"
#include "tests/settings/value_text.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/recording_workspace.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace kestrup::test {
namespace {

// How a setter tells the rest of the program.
enum class Told {
    preferencesChanged,          // "PreferencesChanged"
    dropShelfReload,             // the drop shelf manager reloads, nothing is announced
    dropShelfReloadAndRefresh,   // ... and the open drop shelves are refreshed
    dropShelfReloadAndAnnounced, // the manager reloads and "PreferencesChanged" follows
    nothing,
};

using Call = std::function<void(PreferencesStore&, FakePrompter&, const QString& home)>;
using Expected = std::function<QVariant(const QString& home)>;

struct SetterCase {
    const char* name;
    Call call;
    QLatin1StringView key;
    Expected stored; // invalid: the key is absent
    QLatin1StringView property;
    Expected published; // unset: the stored value
    Told told;
};

Expected is(QVariant value) {
    return [value](const QString&) { return value; };
}

Expected below(const char* relative) {
    return [relative](const QString& home) {
        return QVariant(home + QLatin1Char('/') + QLatin1String(relative));
    };
}

TemporaryDropShelfFolderMonitorConfig monitor(int depth, const QString& path = QStringLiteral("/tmp/in")) {
    TemporaryDropShelfFolderMonitorConfig config;
    config.m_id = QStringLiteral("m1");
    config.m_folderPath = path;
    config.m_enabled = true;
    config.m_subfolderDepth = depth;
    return config;
}

FinderReplacementAppConfig fileManager(const QString& id, const QString& name, const QString& mode) {
    FinderReplacementAppConfig app;
    app.m_id = id;
    app.m_name = name;
    app.m_appPath = QStringLiteral("/usr/share/applications/") + id + QStringLiteral(".desktop");
    app.m_revealModeRawValue = mode;
    return app;
}

// A file-manager desktop entry below HOME.
QString writeDesktopEntry(const QString& home, const QString& fileName, const QString& name) {
    const QString path = home + QStringLiteral("/apps/") + fileName;
    QDir().mkpath(home + QStringLiteral("/apps"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=fm %U\n").arg(name).toUtf8());
    return path;
}

const QList<SetterCase>& cases() {
    namespace k = settingkeys;
    namespace p = storeproperties;
    using T = Told;
    static const QList<SetterCase> table = {
        // the shelves' folders
        {"ScreenshotsFolder", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.chooseScreenshotsDirectory(QStringLiteral("Documents"));
         }, k::screenshotsDirectory, is(QStringLiteral("Documents")), p::screenshotsDirectorySelectionValue, {},
         T::preferencesChanged},
        {"DownloadsFolder", [](PreferencesStore& s, FakePrompter& prompter, const QString& home) {
             prompter.answerOpenPanel({home + QStringLiteral("/A/")});
             s.chooseDownloadsDirectory(QStringLiteral("Other..."));
         }, k::customDownloadsDirectory, below("A"), p::downloadsDirectoryPath, below("A"), T::preferencesChanged},
        {"DropShelfScreenshotsFolder", [](PreferencesStore& s, FakePrompter&, const QString& home) {
             // Not remembered, but there.
             s.chooseDropShelfScreenshotsDirectory(home + QStringLiteral("/A"));
         }, k::temporaryDropShelvesScreenshotsDirectory, below("A"),
         p::temporaryDropShelvesScreenshotsDirectorySelectionValue, {}, T::dropShelfReloadAndAnnounced},
        {"DropShelfDownloadsFolder", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.chooseDropShelfDownloadsDirectory(QStringLiteral("Desktop"));
         }, k::temporaryDropShelvesDownloadsDirectory, is(QStringLiteral("Desktop")),
         p::temporaryDropShelvesDownloadsDirectoryPathValue, below("Desktop"), T::dropShelfReloadAndAnnounced},
        {"FilesFolder", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.chooseFilesDirectory(QStringLiteral("Documents"));
         }, k::filesDirectory, is(QStringLiteral("Documents")), p::filesDirectoryPath, below("Documents"),
         T::preferencesChanged},
        {"NotesFolder", [](PreferencesStore& s, FakePrompter& prompter, const QString& home) {
             prompter.answerOpenPanel({home + QStringLiteral("/B")});
             s.chooseNotesDirectory(QStringLiteral("Other..."));
         }, k::notesDirectory, below("B"), p::notesDirectoryPath, below("B"), T::preferencesChanged},
        {"NotesFollowFiles", [](PreferencesStore& s, FakePrompter& prompter, const QString& home) {
             prompter.answerOpenPanel({home + QStringLiteral("/B")});
             s.chooseNotesDirectory(QStringLiteral("Other..."));
             s.chooseNotesDirectory(QStringLiteral("Same as Files"));
         }, k::notesDirectory, is(QVariant()), p::notesDirectorySelectionValue, is(QStringLiteral("Default")),
         T::preferencesChanged},
        {"AreaMonitorFolder", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.chooseFilesAreaMonitorDirectory(0, QStringLiteral("Desktop"));
         }, k::filesMonitorDirectory, is(QStringLiteral("Desktop")), p::filesMonitorDirectorySelectionValue, {},
         T::preferencesChanged},
        {"ResetScreenshotsFolder", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.chooseScreenshotsDirectory(QStringLiteral("Documents"));
             s.resetScreenshotsDirectory();
         }, k::screenshotsDirectory, is(QStringLiteral("Desktop")), p::screenshotsDirectoryPath, below("Desktop"),
         T::preferencesChanged},
        {"ResetDownloadsFolder", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.chooseDownloadsDirectory(QStringLiteral("Desktop"));
             s.resetDownloadsDirectory();
         }, k::downloadsDirectory, is(QStringLiteral("Downloads")), p::downloadsDirectoryPath, below("Downloads"),
         T::preferencesChanged},
        {"ChooseSmartFolder", [](PreferencesStore& s, FakePrompter& prompter, const QString& home) {
             prompter.answerOpenPanel({home + QStringLiteral("/A/recent.savedSearch")});
             s.chooseSmartFolder(true);
         }, k::screenshotsSmartFolderPathPref, below("A/recent.savedSearch"), p::screenshotsSmartFolderPathValue,
         {}, T::preferencesChanged},
        {"SetSmartFolder", [](PreferencesStore& s, FakePrompter&, const QString& home) {
             s.setSmartFolder(QUrl::fromLocalFile(home + QStringLiteral("/B/s.savedSearch")), false);
         }, k::downloadsSmartFolderPathPref, below("B/s.savedSearch"), p::downloadsSmartFolderPathValue, {},
         T::preferencesChanged},

        // the drop shelves
        {"ModifierKey", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesModifierKey(QStringLiteral("Option"));
         }, k::temporaryDropShelvesModifierKeyPref, is(QStringLiteral("Option")),
         p::temporaryDropShelvesModifierKeyValue, {}, T::dropShelfReload},
        {"ShakeSensitivity", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesShakeSensitivity(QStringLiteral("high"));
         }, k::temporaryDropShelvesShakeSensitivityPref, is(QStringLiteral("high")),
         p::temporaryDropShelvesShakeSensitivityValue, {}, T::dropShelfReload},
        {"DefaultLocation", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesDefaultLocation(QStringLiteral("bottomLeft"));
         }, k::temporaryDropShelvesDefaultLocationPref, is(QStringLiteral("bottomLeft")),
         p::temporaryDropShelvesDefaultLocationValue, {}, T::dropShelfReload},
        {"Style", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesStyle(QString());
         }, k::temporaryDropShelvesStylePref, is(QStringLiteral("compact")), p::temporaryDropShelvesStyleValue, {},
         T::dropShelfReloadAndRefresh},
        {"ShowThumbnails", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesShowThumbnails(false);
         }, k::temporaryDropShelvesShowThumbnailsPref, is(false), p::temporaryDropShelvesShowThumbnailsValue, {},
         T::dropShelfReloadAndRefresh},
        {"GlassVariant", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesLiquidGlassVariant(QStringLiteral("private11"));
         }, k::temporaryDropShelvesLiquidGlassVariantPref, is(QStringLiteral("private11")),
         p::temporaryDropShelvesLiquidGlassVariantValue, {}, T::dropShelfReloadAndRefresh},
        {"GlassVariantRefused", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesLiquidGlassVariant(QStringLiteral("private11"));
             s.setTemporaryDropShelvesLiquidGlassVariant(QStringLiteral("appleDockGlass"));
         }, k::temporaryDropShelvesLiquidGlassVariantPref, is(QStringLiteral("dockDarkGlass")),
         p::temporaryDropShelvesLiquidGlassVariantValue, {}, T::dropShelfReloadAndRefresh},
        {"GlassTint", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesLiquidGlassTintHex(QStringLiteral(" ff8000\n"));
         }, k::temporaryDropShelvesLiquidGlassTintHexPref, is(QStringLiteral("#FF8000")),
         p::temporaryDropShelvesLiquidGlassTintHexValue, {}, T::dropShelfReloadAndRefresh},
        {"CloseWhenEmpty", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesCloseWhenEmpty(false);
         }, k::temporaryDropShelvesDismissWhenEmptyAfterDragOutPref, is(false),
         p::temporaryDropShelvesCloseWhenEmptyValue, {}, T::dropShelfReload},
        {"TuckTarget", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesTuckTarget(QStringLiteral("dock"));
         }, k::temporaryDropShelvesTuckTargetPref, is(QStringLiteral("dock")), p::temporaryDropShelvesTuckTargetValue,
         {}, T::dropShelfReload},
        {"TuckTargetInOtherCase", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesTuckTarget(QStringLiteral("dock"));
             s.setTemporaryDropShelvesTuckTarget(QStringLiteral("Dock"));
         }, k::temporaryDropShelvesTuckTargetPref, is(QStringLiteral("screenEdge")),
         p::temporaryDropShelvesTuckTargetValue, {}, T::dropShelfReload},
        {"RemoveAfterDraggingOut", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesRemoveFilesAfterDraggingOut(true);
         }, k::temporaryDropShelvesRemoveFilesAfterDraggingOutPref, is(true),
         p::temporaryDropShelvesRemoveFilesAfterDraggingOutValue, {}, T::dropShelfReload},
        {"MoveOnDragOut", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesMoveFilesOnDragOut(true);
         }, k::temporaryDropShelvesMoveFilesOnDragOutPref, is(true), p::temporaryDropShelvesMoveFilesOnDragOutValue,
         {}, T::dropShelfReload},
        {"TextDropFormat", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesTextDropFormat(QStringLiteral("md"));
         }, k::temporaryDropShelvesTextDropFormatPref, is(QStringLiteral("md")),
         p::temporaryDropShelvesTextDropFormatValue, {}, T::dropShelfReload},
        {"TextDropFormatInCapitals", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesTextDropFormat(QStringLiteral("md"));
             s.setTemporaryDropShelvesTextDropFormat(QStringLiteral("RTF"));
         }, k::temporaryDropShelvesTextDropFormatPref, is(QStringLiteral("textClipping")),
         p::temporaryDropShelvesTextDropFormatValue, {}, T::dropShelfReload},
        {"TextDragOut", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesTextDragOutBehavior(QStringLiteral("file"));
         }, k::temporaryDropShelvesTextDragOutBehaviorPref, is(QStringLiteral("file")),
         p::temporaryDropShelvesTextDragOutBehaviorValue, {}, T::dropShelfReload},
        {"GestureExcludedApps", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesGestureExcludedApplicationsText(QStringLiteral("Gimp, gimp;Krita\n\n"));
         }, k::temporaryDropShelvesGestureExcludedApplicationsPref,
         is(QStringList{QStringLiteral("Gimp"), QStringLiteral("Krita")}),
         p::temporaryDropShelvesGestureExcludedApplicationsTextValue, is(QStringLiteral("Gimp\nKrita")),
         T::dropShelfReload},

        // the drop shelves' monitors
        {"ScreenshotsBehaviour", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesScreenshotsBackgroundBehavior(QStringLiteral("newShelf"));
         }, k::temporaryDropShelvesScreenshotsBackgroundBehaviorPref, is(QStringLiteral("newShelf")),
         p::temporaryDropShelvesScreenshotsBackgroundBehaviorValue, {}, T::dropShelfReload},
        {"DownloadsBehaviourInOtherCase", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesDownloadsBackgroundBehavior(QStringLiteral("newShelf"));
             s.setTemporaryDropShelvesDownloadsBackgroundBehavior(QStringLiteral("NewShelf"));
         }, k::temporaryDropShelvesDownloadsBackgroundBehaviorPref, is(QStringLiteral("appendSameShelf")),
         p::temporaryDropShelvesDownloadsBackgroundBehaviorValue, {}, T::dropShelfReload},
        {"FolderMonitorBehaviour", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesFolderMonitorBackgroundBehavior(QStringLiteral("newShelf"));
         }, k::temporaryDropShelvesFolderMonitorBackgroundBehaviorPref, is(QStringLiteral("newShelf")),
         p::temporaryDropShelvesFolderMonitorBackgroundBehaviorValue, {}, T::dropShelfReload},
        {"ScreenshotsLocation", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesScreenshotsDefaultLocation(QStringLiteral("topLeft"));
         }, k::temporaryDropShelvesScreenshotsDefaultLocationPref, is(QStringLiteral("topLeft")),
         p::temporaryDropShelvesScreenshotsDefaultLocationValue, {}, T::dropShelfReload},
        {"DownloadsLocation", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesDownloadsDefaultLocation(QStringLiteral("bottomRight"));
         }, k::temporaryDropShelvesDownloadsDefaultLocationPref, is(QStringLiteral("bottomRight")),
         p::temporaryDropShelvesDownloadsDefaultLocationValue, {}, T::dropShelfReload},
        {"FolderMonitorLocation", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesFolderMonitorDefaultLocation(QStringLiteral("bottomLeft"));
         }, k::temporaryDropShelvesFolderMonitorDefaultLocationPref, is(QStringLiteral("bottomLeft")),
         p::temporaryDropShelvesFolderMonitorDefaultLocationValue, {}, T::dropShelfReload},
        {"ExcludedFilePatterns", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesMonitorExcludedFilePatternsText(QStringLiteral("*.TMP\n*.tmp, ~*"));
         }, k::temporaryDropShelvesMonitorExcludedFilePatternsPref,
         is(QStringList{QStringLiteral("*.TMP"), QStringLiteral("~*")}),
         p::temporaryDropShelvesMonitorExcludedFilePatternsTextValue, is(QStringLiteral("*.TMP\n~*")),
         T::dropShelfReload},
        {"ExcludedSubfolderPatterns", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesMonitorExcludedSubfolderPatternsText(QStringLiteral(" node_modules ;.git"));
         }, k::temporaryDropShelvesMonitorExcludedSubfolderPatternsPref,
         is(QStringList{QStringLiteral("node_modules"), QStringLiteral(".git")}),
         p::temporaryDropShelvesMonitorExcludedSubfolderPatternsTextValue, is(QStringLiteral("node_modules\n.git")),
         T::dropShelfReload},
        {"FolderMonitors", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesFolderMonitorConfigs({monitor(3)});
         }, k::temporaryDropShelvesFolderMonitorConfigsPref, is(encodeDropShelfFolderMonitorConfigs({monitor(3)})),
         p::temporaryDropShelvesFolderMonitorConfigsValue,
         is(QVariant::fromValue(QList<TemporaryDropShelfFolderMonitorConfig>{monitor(3)})), T::dropShelfReload},
        {"RemoveFolderMonitor", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesFolderMonitorConfigs({monitor(3)});
             s.removeTemporaryDropShelfFolderMonitor(QStringLiteral("m1"));
         }, k::temporaryDropShelvesFolderMonitorConfigsPref, is(QVariant()),
         p::temporaryDropShelvesFolderMonitorConfigsValue,
         is(QVariant::fromValue(QList<TemporaryDropShelfFolderMonitorConfig>{})), T::dropShelfReload},
        {"UpdateFolderMonitor", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setTemporaryDropShelvesFolderMonitorConfigs({monitor(3)});
             s.updateTemporaryDropShelfFolderMonitor(monitor(9, QStringLiteral("/tmp/./x/../in/")));
         }, k::temporaryDropShelvesFolderMonitorConfigsPref, is(encodeDropShelfFolderMonitorConfigs({monitor(5)})),
         p::temporaryDropShelvesFolderMonitorConfigsValue,
         is(QVariant::fromValue(QList<TemporaryDropShelfFolderMonitorConfig>{monitor(5)})), T::dropShelfReload},

        // file-manager replacements: no announcement, the readers use the value
        {"FileManagers", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setFinderReplacementApps({fileManager(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("openFile")),
                                         fileManager(QStringLiteral("b"), QStringLiteral(" \n"), QString())});
         }, k::finderReplacementAppsPref,
         is(encodeFinderReplacementApps({fileManager(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("openFile"))})),
         p::finderReplacementAppsValue,
         is(QVariant::fromValue(QList<FinderReplacementAppConfig>{
             fileManager(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("openFile"))})),
         T::nothing},
        {"AddFileManager", [](PreferencesStore& s, FakePrompter&, const QString& home) {
             s.addFinderReplacementApp(QUrl::fromLocalFile(
                 writeDesktopEntry(home, QStringLiteral("org.example.Files.desktop"), QStringLiteral("Files"))));
         }, k::finderReplacementAppsPref, {}, p::finderReplacementAppsValue, {}, T::nothing},
        {"RemoveFileManager", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setFinderReplacementApps({fileManager(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("openFile"))});
             s.removeFinderReplacementApp(QStringLiteral("a"));
         }, k::finderReplacementAppsPref, is(QVariant()), p::finderReplacementAppsValue,
         is(QVariant::fromValue(QList<FinderReplacementAppConfig>{})), T::nothing},
        {"FileManagerRevealMode", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setFinderReplacementApps({fileManager(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("openFile"))});
             s.setFinderReplacementRevealMode(QStringLiteral("a"), FinderReplacementRevealMode::openParentFolder);
         }, k::finderReplacementAppsPref,
         is(encodeFinderReplacementApps({fileManager(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("openParentFolder"))})),
         p::finderReplacementAppsValue,
         is(QVariant::fromValue(QList<FinderReplacementAppConfig>{
             fileManager(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("openParentFolder"))})),
         T::nothing},

        // the AI workflow
        {"AIProvider", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setAIWorkflowProvider(QStringLiteral(" chatGPTShortcut\n"));
         }, k::aiWorkflowProviderPref, is(QStringLiteral("chatGPTShortcut")), p::aiWorkflowProviderValue, {},
         T::preferencesChanged},
        {"AIProviderInOtherCase", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setAIWorkflowProvider(QStringLiteral("chatGPTShortcut"));
             s.setAIWorkflowProvider(QStringLiteral("ChatGPTShortcut"));
         }, k::aiWorkflowProviderPref, is(QStringLiteral("gemini")), p::aiWorkflowProviderValue, {},
         T::preferencesChanged},
        {"AIKeyStaysOutOfTheSettings", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setAIWorkflowGeminiAPIKey(QStringLiteral(" sk-table \n"));
         }, k::aiWorkflowGeminiAPIKeyPref, is(QVariant()), p::aiWorkflowGeminiAPIKeyValue, is(QStringLiteral("sk-table")),
         T::preferencesChanged},
        {"ShortcutName", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setAIWorkflowChatGPTShortcutName(QStringLiteral(" askAgain "));
         }, k::aiWorkflowChatGPTShortcutNamePref, is(QStringLiteral("askAgain")),
         p::aiWorkflowChatGPTShortcutNameValue, {}, T::preferencesChanged},
        {"ShortcutInstalled", [](PreferencesStore& s, FakePrompter&, const QString&) {
             QDir().mkpath(shortcutsFolder());
             QFile file(shortcutsFolder() + QStringLiteral("/ASKCHATGPT"));
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
             s.refreshAIWorkflowChatGPTShortcutInstalled();
         }, k::aiWorkflowChatGPTShortcutInstalledPref, is(true), p::aiWorkflowChatGPTShortcutInstalledValue, {},
         T::nothing},
        {"InstallShortcut", [](PreferencesStore& s, FakePrompter&, const QString&) {
             s.setAIWorkflowChatGPTShortcutName(QStringLiteral(" "));
             s.installOrOpenAIWorkflowChatGPTShortcut();
         }, k::aiWorkflowChatGPTShortcutInstalledPref, is(true), p::aiWorkflowChatGPTShortcutNameValue,
         is(QStringLiteral("askChatGPT")), T::preferencesChanged},
    };
    return table;
}

class FoldersDropShelvesSettersTableTest : public SettingsStoreTest,
                                           public ::testing::WithParamInterface<SetterCase> {};

TEST_P(FoldersDropShelvesSettersTableTest, WritesKeyAndPropertyAndTells) {
    const SetterCase& c = GetParam();
    dispatch::VirtualClock& clock = virtualClock();
    for (const char* folder : {"Desktop", "Documents", "Downloads", "A", "B"})
        QDir(home()).mkpath(QString::fromLatin1(folder));
    writeFile(QStringLiteral(".config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                        "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
                                                        "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n");
    RecordingWorkspace workspace;
    workspace.install();
    FakePrompter prompter;
    PreferencesStore& store = makeStore();
    m_log->clear();
    PreferencesChangedCounter changed;

    c.call(store, prompter, home());
    clock.advance(5);
    ASSERT_TRUE(waitUntil([&] { return !store.hasPendingProbes(); }));
    processEvents();

    const QVariant expected = c.stored ? c.stored(home()) : QVariant();
    const QVariant stored = Defaults::standard().object(QString(c.key));
    if (c.stored)
        EXPECT_TRUE(sameValueText(stored, expected)) << "key " << c.key.data();
    else
        EXPECT_TRUE(stored.isValid()) << "key " << c.key.data();
    if (c.published || c.stored) {
        const QVariant published = c.published ? c.published(home()) : expected;
        if (published.typeId() == QMetaType::QString || published.typeId() == QMetaType::QStringList ||
            published.typeId() == QMetaType::Bool || !published.isValid())
            EXPECT_TRUE(sameValueText(store.publishedValue(QString(c.property)), published));
        else
            EXPECT_EQ(store.publishedValue(QString(c.property)), published);
    }

    const qsizetype reloads = m_log->count(QStringLiteral("dropShelves.reloadPreferences"));
    const qsizetype refreshes = m_log->count(QStringLiteral("dropShelves.refreshShelves"));
    switch (c.told) {
    case Told::preferencesChanged:
        EXPECT_GE(changed.count(), 1);
        EXPECT_EQ(reloads, 0);
        break;
    case Told::dropShelfReload:
        EXPECT_EQ(changed.count(), 0);
        EXPECT_GE(reloads, 1);
        EXPECT_EQ(refreshes, 0);
        break;
    case Told::dropShelfReloadAndRefresh:
        EXPECT_EQ(changed.count(), 0);
        EXPECT_GE(reloads, 1);
        EXPECT_EQ(refreshes, reloads);
        break;
    case Told::dropShelfReloadAndAnnounced:
        EXPECT_GE(changed.count(), 1);
        EXPECT_GE(reloads, 1);
        break;
    case Told::nothing:
        EXPECT_EQ(changed.count() + reloads, 0);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(EverySetter, FoldersDropShelvesSettersTableTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<SetterCase>& setter) {
                             return std::string(setter.param.name);
                         });

} // namespace
} // namespace kestrup::test
