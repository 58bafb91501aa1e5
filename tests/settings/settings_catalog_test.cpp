#include "app/settings/settings_catalog.h"

#include "app/foundation/log.h"
#include "app/preferences/drop_zone_password_store.h"
#include "app/preferences/managed_setting_kinds.h"
#include "app/preferences/settings_table.h"
#include "platform/capabilities/capabilities.h"
#include "platform/dispatch/dispatch.h"
#include "platform/secrets/secrets.h"
#include "tests/settings/settings_test_support.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/syslog_capture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <csignal>
#include <sys/resource.h>

namespace kestrup {
namespace {

using test::FakePrompter;

// The settings of the table that the catalog leaves out: older keys read as
// fallbacks, per-orientation copies, records and window state, and settings
// the settings window does not list. A setting added to the table must be
// added to the catalog or here.
const QLatin1StringView kNotInCatalog[] = {
    // The System row "language" reads it; profiles and their ids are the
    // profiles' own bookkeeping.
    settingkeys::AppleLanguages,
    settingkeys::settingsProfilesPref,
    settingkeys::activeSettingsProfileIDPref,
    settingkeys::previousActiveSettingsProfileIDPref,
    settingkeys::settingsProfileExternalDisplayFallbackIDPref,
    settingkeys::appKsShowHideKestrup,
    settingkeys::appKsExpandCollapseKestrup,
    settingkeys::generateThumbnails,
    settingkeys::addIconBackground,
    settingkeys::showCustomFileLabel,
    settingkeys::iconPreviewSizeWidth,
    settingkeys::iconPreviewSizeHeight,
    settingkeys::folderNavigationExcludedRootPathsPref,
    settingkeys::systemAppNames,
    settingkeys::KestrupApps,
    settingkeys::lastKnownDockPositionPref,
    settingkeys::AppleDockGlassFillAlpha,
    settingkeys::AppleDockGlassBlack,
    settingkeys::AppleDockGlassWhite,
    settingkeys::AppleDockGlassBlur,
    settingkeys::AppleDockGlassBleed,
    settingkeys::AppleDockGlassBleedBlack,
    settingkeys::AppleDockGlassBleedSat,
    settingkeys::reduceMotionForShelvesPref,
    settingkeys::showShelvesPerDisplayPref,
    settingkeys::showFilesShelfPref,
    settingkeys::filesShelfContentModePref,
    settingkeys::customFilesDirectory,
    settingkeys::customFilesDirectories,
    settingkeys::filesShelfClearButtonRememberedTargetPref,
    settingkeys::expandShelfOnMouseHoverPref,
    settingkeys::shelfHoverExpandModePref,
    settingkeys::allowStackCreationPref,
    settingkeys::filesShelfOuterEdgeOffsetBottomPref,
    settingkeys::filesShelfOuterEdgeOffsetVerticalPref,
    settingkeys::filesShelfDockGapBottomPref,
    settingkeys::filesShelfDockGapVerticalPref,
    settingkeys::filesShelfWidthModeBottomPref,
    settingkeys::filesShelfWidthModeVerticalPref,
    settingkeys::filesShelfManualWidthBottomPref,
    settingkeys::filesShelfManualWidthVerticalPref,
    settingkeys::filesShelfHeightModeBottomPref,
    settingkeys::filesShelfHeightModeVerticalPref,
    settingkeys::filesShelfManualHeightBottomPref,
    settingkeys::filesShelfManualHeightVerticalPref,
    settingkeys::filesShelfDragDropAreaActivesPref,
    settingkeys::filesShelfDragDropAreaSymbolsRepairVersionPref,
    settingkeys::filesShelfAreaMonitorConfigsPref,
    settingkeys::filesShelfAreaRemovalConfirmationDontAskAgainPref,
    settingkeys::filesShelfDropZonesPref,
    settingkeys::customNotesDirectory,
    settingkeys::customNotesDirectories,
    settingkeys::kestrupQuickNotesExtension,
    settingkeys::kestrupQuickNotesPrefix,
    settingkeys::kestrupOpenInTerminalBundleIdentifier,
    settingkeys::kestrupShelfLocalTagColors,
    settingkeys::temporaryDropShelvesEnabledPref,
    settingkeys::temporaryDropShelvesShakeActivationEnabledPref,
    settingkeys::temporaryDropShelvesModifierActivationEnabledPref,
    settingkeys::temporaryDropShelvesModifierKeyPref,
    settingkeys::temporaryDropShelvesShakeSensitivityPref,
    settingkeys::temporaryDropShelvesDefaultLocationPref,
    settingkeys::temporaryDropShelvesAddingFilesBehaviorPref,
    settingkeys::temporaryDropShelvesStylePref,
    settingkeys::temporaryDropShelvesCompactCollapsedWidthPref,
    settingkeys::temporaryDropShelvesLiquidGlassEnabledPref,
    settingkeys::temporaryDropShelvesLiquidGlassVariantPref,
    settingkeys::temporaryDropShelvesLiquidGlassTintHexPref,
    settingkeys::temporaryDropShelvesCloseDetailAutomaticallyPref,
    settingkeys::temporaryDropShelvesSnapIntoPlacePref,
    settingkeys::temporaryDropShelvesShelfManagerAllowsIncomingFileDropsPref,
    settingkeys::temporaryDropShelvesTuckTargetPref,
    settingkeys::temporaryDropShelvesDiscardOnRelaunchPref,
    settingkeys::temporaryDropShelvesScreenshotsDefaultLocationPref,
    settingkeys::customTemporaryDropShelvesScreenshotsDirectory,
    settingkeys::customTemporaryDropShelvesScreenshotsDirectories,
    settingkeys::customTemporaryDropShelvesDownloadsDirectory,
    settingkeys::customTemporaryDropShelvesDownloadsDirectories,
    settingkeys::temporaryDropShelvesDownloadsDefaultLocationPref,
    settingkeys::temporaryDropShelvesFolderMonitorBackgroundBehaviorPref,
    settingkeys::temporaryDropShelvesFolderMonitorDefaultLocationPref,
    settingkeys::temporaryDropShelvesPersistedShelves,
    settingkeys::temporaryDropShelvesRecentShelves,
    settingkeys::temporaryDropShelvesDestinationGridConfigurations,
    settingkeys::temporaryDropShelvesShelfManagerHiddenGroupIDs,
    settingkeys::temporaryDropShelvesCompactStackExpandTipShown,
    settingkeys::temporaryDropShelvesGridShelfTipShown,
    settingkeys::temporaryDropShelvesDeleteGridPageConfirmationDontAskAgain,
    settingkeys::temporaryDropShelvesDismissConfirmationDontAskAgain,
    settingkeys::temporaryDropShelvesRemoveAllConfirmationDontAskAgain,
    settingkeys::temporaryDropShelvesShelfManagerRemovalConfirmationDontAskAgain,
    settingkeys::screenshotsShelfPrimaryAreaModesPref,
    settingkeys::screenshotsShelfSecondaryAreaModesPref,
    settingkeys::screenshotsShelfPrimaryAreaModePref,
    settingkeys::screenshotsShelfSecondaryAreaModePref,
    settingkeys::screenshotsShelfCycleSourcesIndividuallyPref,
    settingkeys::screenshotsDownloadsShelfContentModePref,
    settingkeys::clipboardHistoryAutoDeleteDefaultsAppliedPref,
    settingkeys::maxRecentsCount,
    settingkeys::screenshotsShelfMediaProviderPreferencePref,
    settingkeys::screenshotsShelfCustomMediaAppPathPref,
    settingkeys::screenshotsShelfToggleItemIDsPref,
    settingkeys::screenshotsShelfInfoItemIDsPref,
    settingkeys::screenshotsShelfApplicationsPref,
    settingkeys::downloadsShelfApplicationsPref,
    settingkeys::sectionLabelFontSize,
    settingkeys::showScreenshotsCountInSectionLabel,
    settingkeys::showDownloadsCountInSectionLabel,
    settingkeys::screenshotsDownloadsShelfOuterEdgeOffsetBottomPref,
    settingkeys::screenshotsDownloadsShelfOuterEdgeOffsetVerticalPref,
    settingkeys::screenshotsDownloadsShelfDockGapBottomPref,
    settingkeys::screenshotsDownloadsShelfDockGapVerticalPref,
    settingkeys::screenshotsDownloadsShelfWidthModeBottomPref,
    settingkeys::screenshotsDownloadsShelfWidthModeVerticalPref,
    settingkeys::screenshotsDownloadsShelfManualWidthBottomPref,
    settingkeys::screenshotsDownloadsShelfManualWidthVerticalPref,
    settingkeys::screenshotsDownloadsShelfHeightModeBottomPref,
    settingkeys::screenshotsDownloadsShelfHeightModeVerticalPref,
    settingkeys::screenshotsDownloadsShelfManualHeightBottomPref,
    settingkeys::screenshotsDownloadsShelfManualHeightVerticalPref,
    settingkeys::customScreenshotsDirectory,
    settingkeys::screenshotsSmartFolderPathPref,
    settingkeys::customDownloadsDirectory,
    settingkeys::downloadsSmartFolderPathPref,
    settingkeys::customScreenshotsDirectories,
    settingkeys::customDownloadsDirectories,
    settingkeys::customFilesMonitorDirectory,
    settingkeys::customFilesMonitorDirectories,
    settingkeys::dropFilesToStatusItemPref,
    settingkeys::aiWorkflowProviderPref,
    settingkeys::aiWorkflowGeminiAPIKey,
    settingkeys::aiWorkflowGeminiAPIKeyPref,
    settingkeys::aiWorkflowChatGPTShortcutNamePref,
    settingkeys::aiWorkflowChatGPTShortcutInstalledPref,
    settingkeys::settingsBackupDirectoryPath,
    settingkeys::clearAllFilesDontAskAgain,
    settingkeys::deleteFileDontAskAgain6,
    settingkeys::removeFileDontAskAgain,
    settingkeys::whatsNewDontShowAgainPref,
    settingkeys::settingsPerformanceLoggingEnabled,
    settingkeys::diagnosticsLogStreamRefreshIntervalPref,
    // Bookkeeping of advanced logging and of the folders used last.
    settingkeys::debugModeEnabledAtPref,
    settingkeys::debugModeLongRunningWarningLastShownAtPref,
    settingkeys::recentDirectories,
};

class SettingsCatalogTest : public test::SettingsStoreTest {
protected:
    // The row of `key` in a fresh catalog.
    SettingsExportRow row(QLatin1StringView key) {
        for (const SettingsExportRow& row : m_store->settingsExportRows()) {
            if (row.m_technicalKey == key)
                return row;
        }
        ADD_FAILURE() << "no row " << key.data();
        return SettingsExportRow({}, {}, {}, {}, {});
    }

    // The records of a CSV text: fields split at commas outside quotes,
    // records at line feeds outside quotes, quotes undone.
    static QList<QStringList> parseCSV(const QString& text) {
        QList<QStringList> records{{}};
        QString field;
        bool quoted = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (quoted) {
                if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else if (c == u'"') {
                    quoted = false;
                } else {
                    field += c;
                }
            } else if (c == u'"') {
                quoted = true;
            } else if (c == u',') {
                records.last().append(field);
                field.clear();
            } else if (c == u'\n') {
                records.last().append(field);
                field.clear();
                records.append(QStringList());
            } else {
                field += c;
            }
        }
        records.last().append(field);
        return records;
    }
};

TEST_F(SettingsCatalogTest, CatalogAndSettingsTableCoverEachOther) {
    const std::span<const SettingsCatalogEntry> catalog = settingsCatalog();
    ASSERT_EQ(catalog.size(), 255u);
    EXPECT_EQ(catalog.front().m_key, QLatin1String("language"));
    EXPECT_EQ(catalog.back().m_key, settingkeys::enableRevealKestrupTempHotkeyPref);

    QSet<QString> catalogued;
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        const SettingsCatalogEntry& entry = catalog[i];
        const QString key(entry.m_key);
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(catalogued.contains(key)) << "listed twice";
        catalogued.insert(key);
        const bool system = QLatin1String(entry.m_tab) == QLatin1String(settingsCatalogSystemTab);
        EXPECT_EQ(system, i < 7) << "the System rows come first";
        if (system)
            continue;
        const SettingDefinition* row = findSetting(key);
        ASSERT_NE(row, nullptr) << "not in the settings table";
        EXPECT_EQ(row->storage, SettingStorage::userDefaults);
        // Each value rule reads the table's type for the key.
        switch (entry.m_value) {
        case CatalogValue::boolean:
        case CatalogValue::booleanElseFalse:
        case CatalogValue::alwaysTrue:
            EXPECT_EQ(row->type, SettingType::boolean);
            break;
        case CatalogValue::integer:
        case CatalogValue::integerChecked:
            EXPECT_EQ(row->type, SettingType::integer);
            break;
        case CatalogValue::number:
            EXPECT_EQ(row->type, SettingType::real);
            break;
        case CatalogValue::numberLimited:
            EXPECT_EQ(row->type, SettingType::real);
            EXPECT_EQ(row->rule, SettingRule::clamp) << "the limits are the table's";
            break;
        case CatalogValue::text:
        case CatalogValue::textElse:
        case CatalogValue::textElseWhenEmpty:
        case CatalogValue::reading:
        case CatalogValue::readingElseInUse:
            EXPECT_TRUE(row->type == SettingType::string || row->type == SettingType::real);
            break;
        case CatalogValue::list:
        case CatalogValue::barList:
            EXPECT_EQ(row->type, SettingType::stringList);
            break;
        default:
            break;
        }
    }

    QSet<QString> leftOut;
    for (QLatin1StringView key : kNotInCatalog) {
        EXPECT_FALSE(catalogued.contains(QString(key))) << key.data() << " is catalogued after all";
        leftOut.insert(QString(key));
    }
    for (const SettingDefinition& row : settingsTable()) {
        const QString key = row.key.toString();
        EXPECT_TRUE(catalogued.contains(key) || leftOut.contains(key))
            << key.toStdString() << " is in neither";
    }
}

TEST_F(SettingsCatalogTest, ManagedRowsAreTheSettingsOfProfiles) {
    makeStore();
    const QList<SettingsExportRow> managed = m_store->settingsProfileManagedRows();
    ASSERT_EQ(managed.size(), 248);
    EXPECT_EQ(managed.first().m_technicalKey, "KestrupTheme");
    for (const SettingsExportRow& row : managed) {
        EXPECT_NE(row.m_tab, "System");
        EXPECT_TRUE(SettingsBackup::settingsBackupKeyKinds().contains(row.m_technicalKey))
            << row.m_technicalKey.toStdString();
    }
    // A System identifier given another tab still stays out.
    const QList<SettingsExportRow> rows{
        SettingsExportRow("language", "Language", "General", "en", "-"),
        SettingsExportRow("activeSettingsProfileIDPref", "Active", "General", "", ""),
        SettingsExportRow("", "Nameless", "General", "", ""),
        SettingsExportRow("maxFilesCount", "Files count", "Files Shelf", "15", "15"),
    };
    const QList<SettingsExportRow> kept = settingsProfileManagedRows(rows);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().m_technicalKey, "maxFilesCount");
}

TEST_F(SettingsCatalogTest, RowsFollowTheirValueRules) {
    makeStore();
    const struct {
        QLatin1StringView key;
        QVariant stored; // invalid: nothing stored
        const char* current;
        const char* defaultValue;
    } cases[] = {
        {settingkeys::showLabelFilesShelfPref, false, "false", "true"},
        {settingkeys::showLabelFilesShelfPref, {}, "true", "true"},
        {settingkeys::showLabelFilesShelfPref, qlonglong(0), "false", "true"},
        {settingkeys::showLabelFilesShelfPref, qlonglong(2), "true", "true"},
        {settingkeys::showLabelFilesShelfPref, QStringLiteral("false"), "true", "true"},
        {settingkeys::compactShelfListCardsPref, QStringLiteral("true"), "false", "false"},
        {settingkeys::maxFilesCount, 12.0, "12", "15"},
        {settingkeys::maxFilesCount, 12.5, "15", "15"},
        {settingkeys::maxFilesCount, QStringLiteral("20"), "15", "15"},
        {settingkeys::shelfFilenameFontSizePref, qlonglong(20), "14.0", "8.5"},
        {settingkeys::shelfFilenameFontSizePref, qlonglong(3), "7.0", "8.5"},
        {settingkeys::shelfFilenameFontSizePref, 12.25, "12.25", "8.5"},
        {settingkeys::shelfUtilityButtonScalePercentPref, qlonglong(100), "100.0", "100.0"},
        {settingkeys::shelfUtilityButtonScalePercentPref, qlonglong(400), "150.0", "100.0"},
        {settingkeys::iconSizeSliderGlobalValuePref, 1e21, "1000000000000000000000.0", "0.72"},
        {settingkeys::temporaryDropShelvesScreenshotsAutoDismissSecondsPref, qlonglong(30), "0", "0"},
        {settingkeys::temporaryDropShelvesScreenshotsAutoDismissSecondsPref, qlonglong(60), "60", "0"},
        {settingkeys::filesShelfSwipeGestureModePref, QStringLiteral(" swipeThroughVisibleItems\n"),
         "swipeThroughVisibleItems", "currentDefault"},
        {settingkeys::filesShelfSwipeGestureModePref, QStringLiteral("Swipe"), "currentDefault",
         "currentDefault"},
        {settingkeys::shelfAnimationSpeedPref, QStringLiteral("warp"), "normal", "normal"},
        {settingkeys::ShelfDockGlassBlurPercent, qlonglong(250), "200.0", "100.0"},
        {settingkeys::ShelfDockGlassBlurPercent, QStringLiteral("half"), "100.0", "100.0"},
        {settingkeys::AppTheme, QStringLiteral("Purple"), "Purple", "System"},
        {settingkeys::AppTheme, {}, "System", "System"},
        {settingkeys::KestrupTheme, qlonglong(7), "7", "dockInspired"},
        {settingkeys::notesDirectory, QStringLiteral(""), "Default", "Default"},
        {settingkeys::kestrupNotesAppPathPref, {}, "Default", "Default"},
        {settingkeys::screenshotsShelfIgnoreListPref, QStringList(), "", ""},
        {settingkeys::screenshotsShelfIgnoreListPref, QStringList{"a", "b, c"}, "a, b, c", ""},
        {settingkeys::filesShelfFavoriteFolderPathsPref, QStringList{"/a", "/b"}, "/a | /b", ""},
        {settingkeys::filesShelfAreaTagFiltersPref,
         {},
         "No Filter | No Filter | No Filter",
         "No Filter | No Filter | No Filter"},
        {settingkeys::screenshotsAreaTagFilterPref, {}, "No Filter", "No Filter"},
        {settingkeys::finderReplacementAppsPref, {}, "0", "0"},
        {settingkeys::showFilesAreaPref, false, "true", "true"},
        {settingkeys::shelfChromeTintColorHexPref, {}, "", "theme default"},
        {settingkeys::filesShelfDragDropAreaSymbolsPref,
         {},
         "doc.on.doc | tray | tray",
         "doc.on.doc | tray | tray"},
    };
    for (const auto& [key, stored, current, defaultValue] : cases) {
        SCOPED_TRACE(QStringLiteral("%1 = %2").arg(QString(key), stored.toString()).toStdString());
        defaults().set(QString(key), stored);
        const SettingsExportRow found = row(key);
        EXPECT_EQ(found.m_currentValue, QString::fromUtf8(current));
        EXPECT_EQ(found.m_defaultValue, QString::fromUtf8(defaultValue));
        EXPECT_EQ(found.m_defaultChanged, found.m_currentValue != found.m_defaultValue);
        defaults().remove(QString(key));
    }
}

TEST_F(SettingsCatalogTest, RowsThatReadASecondKey) {
    makeStore();
    defaults().set(QString(settingkeys::kestrupNotesExtensionPref), QStringLiteral("rtf"));
    EXPECT_EQ(row(settingkeys::kestrupNotesExtensionPref).m_currentValue, "rtf");
    defaults().set(QString(settingkeys::kestrupQuickNotesExtension), QStringLiteral("md"));
    EXPECT_EQ(row(settingkeys::kestrupNotesExtensionPref).m_currentValue, "md");

    defaults().set(QString(settingkeys::expandShelfOnMouseHoverPref), true);
    const SettingsExportRow hover = row(settingkeys::filesExpandShelfOnMouseHoverPref);
    EXPECT_EQ(hover.m_defaultValue, "true");
    EXPECT_EQ(hover.m_currentValue, "false") << "the value in use";

    defaults().set(QString(settingkeys::shelfHoverExpandModePref), QStringLiteral("paginationExpand"));
    EXPECT_EQ(row(settingkeys::screenshotsShelfHoverExpandModePref).m_currentValue, "paginationExpand");
    defaults().set(QString(settingkeys::screenshotsShelfHoverExpandModePref), QStringLiteral("normalExpand"));
    EXPECT_EQ(row(settingkeys::screenshotsShelfHoverExpandModePref).m_currentValue, "normalExpand");
}

TEST_F(SettingsCatalogTest, SystemRowsDescribeTheMachine) {
    m_screens->m_screens = {
        {QStringLiteral("Side"), QRectF(1512, 100.9, 1920.5, 1080), QRectF(), 2},
        {QStringLiteral("Built-in"), QRectF(0, 0, 1512, 982), QRectF(), 1},
    };
    m_screens->m_mainIndex = 1;
    makeStore();
    defaults().set(QString(settingkeys::AppleLanguages), QStringList{"de-DE", "en"});

    EXPECT_EQ(row(QLatin1StringView("language")).m_currentValue, "de-DE");
    EXPECT_EQ(row(QLatin1StringView("macOSVersion")).m_currentValue,
              capabilities::systemVersion().toString());
    EXPECT_EQ(row(QLatin1StringView("multipleScreens")).m_currentValue, "Yes");
    EXPECT_EQ(row(QLatin1StringView("displayArrangement")).m_currentValue,
              QStringLiteral("0: (0,0) 1512\u00D7982; 1: (1512,100) 1920\u00D71080"));
    EXPECT_EQ(row(QLatin1StringView("fullScreenAppsDetected")).m_currentValue, "<None>");
    EXPECT_EQ(row(QLatin1StringView("kestrupVersion")).m_defaultValue, "-");

    m_screens->m_screens.removeFirst();
    m_screens->m_mainIndex = 0;
    EXPECT_EQ(row(QLatin1StringView("multipleScreens")).m_currentValue, "No");
    EXPECT_EQ(row(QLatin1StringView("displayArrangement")).m_currentValue,
              QStringLiteral("0: (0,0) 1512\u00D7982"));
}

TEST_F(SettingsCatalogTest, CSVQuotesEveryFieldAndDoublesInnerQuotes) {
    makeStore();
    defaults().set(QString(settingkeys::ShelfLiquidGlassTintHex), QStringLiteral("say \"hi\", then\nbye"));
    defaults().set(QString(settingkeys::ShelfOpaqueColorHex), QStringLiteral("\""));
    defaults().set(QString(settingkeys::ShelfOpaqueBorderColorHex), QStringLiteral(""));
    const QString text = m_store->settingsCSVText();

    const QStringList lines = text.split(u'\n');
    EXPECT_EQ(lines.first(), "Technical Key,Display Name,Tab,Current Value,Default Value,Default Changed");
    EXPECT_FALSE(text.endsWith(u'\n'));
    EXPECT_TRUE(
        lines.contains(R"("ShelfLiquidGlassTintHex","Shelf Liquid Glass tint","General","say ""hi"", then)"));
    EXPECT_TRUE(lines.contains(R"(bye","#0A84FF","Yes")"));
    EXPECT_TRUE(
        lines.contains(R"("ShelfOpaqueColorHex","Shelf opaque color","General","""","#2C2C2E","Yes")"));
    EXPECT_TRUE(lines.contains(
        R"("ShelfOpaqueBorderColorHex","Shelf opaque border color","General","","#505050","Yes")"));
    EXPECT_TRUE(lines.contains(R"("maxFilesCount","Files count","Files Shelf","15","15","No")"));

    // Read back, the text holds the header and one record of six fields per row.
    const QList<QStringList> records = parseCSV(text);
    ASSERT_EQ(records.size(), 256);
    const QList<SettingsExportRow> rows = m_store->settingsExportRows();
    for (qsizetype i = 1; i < records.size(); ++i) {
        const SettingsExportRow& expected = rows.at(i - 1);
        EXPECT_EQ(records.at(i), (QStringList{expected.m_technicalKey, expected.m_displayName, expected.m_tab,
                                              expected.m_currentValue, expected.m_defaultValue,
                                              expected.m_defaultChanged ? "Yes" : "No"}));
    }
}

TEST_F(SettingsCatalogTest, CSVShowsTheFullScreenApplicationsOfThisMoment) {
    makeStore();
    m_fullScreen->m_names = {QStringLiteral("Game"), QStringLiteral("Film, the")};
    const QString text = m_store->settingsCSVText();
    // The names are shown sorted.
    EXPECT_TRUE(text.contains(
        R"("fullScreenAppsDetected","Detected full-screen apps","System","Film, the, Game","-","Yes")"));
    EXPECT_EQ(m_store->publishedStringList(storeproperties::fullScreenApps),
              (QStringList{QStringLiteral("Film, the"), QStringLiteral("Game")}));
}

TEST_F(SettingsCatalogTest, TheAIKeyNeverReachesTheCSV) {
    const QString apiKey = QStringLiteral("AIza-known-test-key-4f1c");
    // The key as the Secret Service gives it to the settings, and where an
    // older version kept it in clear, as the settings may still hold it.
    m_apiKey = apiKey;
    defaults().set(QString(settingkeys::aiWorkflowGeminiAPIKeyPref), apiKey);
    makeStore();
    ASSERT_EQ(values().aiWorkflowGeminiAPIKey.get(), apiKey) << "the key is in use";

    EXPECT_FALSE(m_store->settingsCSVText().contains(apiKey));
}

TEST_F(SettingsCatalogTest, SMTPPasswordsNeverReachTheCSV) {
    KESTRUP_REQUIRE_SECRET_SERVICE(Secrets::probeSessionBus(5));
    const QString password = QStringLiteral("smtp-known-password-9d2e");
    const QString zoneID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Patient: the first job of a process opens the Secret Service session.
    Secrets::Options options;
    options.timeoutSeconds = 20;
    Secrets secrets(options);
    ASSERT_TRUE(saveDropZoneEmailPassword(password, zoneID, secrets));
    defaults().set(
        QString(settingkeys::filesShelfDropZonesPref),
        QStringLiteral(R"([{"id":"%1","sfSymbolName":"envelope","name":"Mail","actionType":"email",)"
                       R"("emailServerType":"smtp","emailSMTPHost":"smtp.example.org",)"
                       R"("emailSMTPAuthentication":"password"}])")
            .arg(zoneID)
            .toUtf8());
    makeStore();
    ASSERT_EQ(loadDropZoneEmailPassword(zoneID, secrets), password);

    const QString text = m_store->settingsCSVText();
    deleteDropZoneEmailPassword(zoneID, secrets);
    EXPECT_FALSE(text.contains(password));
}

// Writes to regular files fail beyond `bytes` while it lives, for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

class SettingsCSVExportTest : public SettingsCatalogTest {
protected:
    QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    QStringList entries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    test::SyslogCapture m_syslog;
};

TEST_F(SettingsCSVExportTest, ProposesANameInUTCAndWritesNothingWhenCancelled) {
    const QByteArray previousZone = qgetenv("TZ");
    qputenv("TZ", "Asia/Kolkata");
    // The virtual clock starts at 2026-05-09 06:13:20 UTC, 11:43:20 in Kolkata.
    virtualClock();
    makeStore();
    debugModeEnabled.store(true);
    FakePrompter prompter;
    prompter.answerSavePanel({});

    m_store->exportSettingsCSV();

    ASSERT_EQ(prompter.m_savePanels.size(), 1);
    const SavePanel& panel = prompter.m_savePanels.first();
    EXPECT_EQ(panel.m_suggestedName, "Kestrup-Settings-2026-05-09T06-13-20Z.csv");
    EXPECT_EQ(panel.m_title, "Export Settings to CSV");
    EXPECT_EQ(panel.m_message, "Save a copy of all settings as CSV.");
    EXPECT_EQ(panel.m_allowedMimeTypes, QStringList{"text/csv"});
    EXPECT_TRUE(m_syslog.linesContaining("CSV").isEmpty());
    debugModeEnabled.store(false);
    if (previousZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", previousZone);
}

// Answers the save dialog after changing a setting, as a user could while it is open.
class ChangingPrompter : public FakePrompter {
public:
    PanelResult runSavePanel(const SavePanel& panel) override {
        Defaults::standard().set(QString(settingkeys::maxFilesCount), qlonglong(40));
        return FakePrompter::runSavePanel(panel);
    }
};

TEST_F(SettingsCSVExportTest, ReplacesTheChosenFileWithTheSettingsOfTheMoment) {
    makeStore();
    const QString target = writeFile(QStringLiteral("Exports/settings.csv"), "old contents");
    const QString expected = m_store->settingsCSVText();
    ChangingPrompter prompter;
    prompter.answerSavePanel({target});

    m_store->exportSettingsCSV();

    const QByteArray written = read(target);
    EXPECT_EQ(written, expected.toUtf8());
    EXPECT_FALSE(written.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(written.contains(R"("maxFilesCount","Files count","Files Shelf","15","15","No")"));
    EXPECT_EQ(entries(QFileInfo(target).path()), QStringList{"settings.csv"});
}

TEST_F(SettingsCSVExportTest, AFailedWriteLeavesTheOldFileAndOnlyLogs) {
    makeStore();
    // The line is written at the lowest level, which only debug mode shows.
    debugModeEnabled.store(true);
    consoleLogLimiter().reset();
    const QString target = writeFile(QStringLiteral("Exports/settings.csv"), "old contents");
    const QString belowAFile = writeFile(QStringLiteral("plain-file")) + QStringLiteral("/settings.csv");
    FakePrompter prompter;
    prompter.answerSavePanel({target});
    prompter.answerSavePanel({belowAFile});

    {
        // The text is far longer than this, so the write breaks off half-way.
        FileSizeLimit limit(512);
        m_store->exportSettingsCSV();
    }
    m_store->exportSettingsCSV();

    EXPECT_EQ(read(target), "old contents");
    EXPECT_EQ(entries(QFileInfo(target).path()), QStringList{"settings.csv"}) << "no temporary file stays";
    EXPECT_EQ(m_syslog.linesContaining("PreferencesStore: failed to write CSV: ").size(), 2);
    EXPECT_TRUE(prompter.m_alerts.isEmpty());
    debugModeEnabled.store(false);
}

} // namespace
} // namespace kestrup
