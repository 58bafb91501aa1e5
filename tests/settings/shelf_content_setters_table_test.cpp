// Every setter of the Files shelf's and the Screenshots & Downloads shelf's
// content settings, walked once with a value that is not the default: the
// key it writes, the property it publishes and how it announces.

#include "app/preferences/area_monitor_config.h"
#include "app/preferences/drop_zone_config.h"
#include "tests/settings/settings_test_support.h"
#include "tests/support/fake_prompter.h"

#include <QFile>
#include <QJsonValue>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace kestrup::test {
namespace {

enum class Announced {
    atOnce,            // "PreferencesChanged" during the call
    onMainQueue,       // after the call, from the batch's delivery
    afterZoneDebounce, // 0.22 s after the call
    nothing,
};

// The area monitors as stored (JSON data) or published (records).
QList<FilesShelfAreaMonitorConfig> monitorsOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray)
        return decodeAreaMonitorConfigs(value.toByteArray()).value_or(QList<FilesShelfAreaMonitorConfig>());
    return value.value<QList<FilesShelfAreaMonitorConfig>>();
}

// A view of one field of one area's monitor.
std::function<QVariant(const QVariant&)>
monitorField(int area, std::function<QVariant(const FilesShelfAreaMonitorConfig&)> field) {
    return [area, field](const QVariant& value) {
        const QList<FilesShelfAreaMonitorConfig> configs = monitorsOf(value);
        return configs.size() == 3 ? field(configs.at(area))
                                   : QVariant(QStringLiteral("<%1 configs>").arg(configs.size()));
    };
}

// Equal as values, or as the JSON they would be (numbers of any width, lists
// of any element type).
bool same(const QVariant& actual, const QVariant& expected) {
    return actual == expected || QJsonValue::fromVariant(actual) == QJsonValue::fromVariant(expected);
}

QVariantList numbers(std::initializer_list<int> list) {
    QVariantList result;
    for (int n : list)
        result.append(n);
    return result;
}

QStringList texts(std::initializer_list<const char*> list) {
    QStringList result;
    for (const char* text : list)
        result.append(QString::fromUtf8(text));
    return result;
}

const QStringList kOlderSymbols{QStringLiteral("tray"), QStringLiteral("tray.and.arrow.down"), QString()};

class ShelfContentSettersTable : public SettingsStoreTest {};

TEST_F(ShelfContentSettersTable, EverySetterWritesItsKeyAndPropertyAndAnnouncesAsItShould) {
    using Action = std::function<void(PreferencesStore&)>;
    using View = std::function<QVariant(const QVariant&)>;
    struct Row {
        const char* setter;
        Action action;
        QLatin1StringView key;
        QVariant stored;
        QLatin1StringView property;
        QVariant published; // invalid: as stored
        Announced announced;
        View view = {}; // applied to the key's and the property's content first
    };
    // Outside HOME, which each row makes afresh.
    QTemporaryDir applications;
    ASSERT_TRUE(applications.isValid());
    const QString application = applications.filePath(QStringLiteral("player.desktop"));
    {
        QFile file(application);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Player\nExec=player\n");
    }
    const QUrl applicationURL = QUrl::fromLocalFile(application);
    QList<FilesShelfDropZoneConfig> nineZones;
    for (int i = 0; i < 9; ++i) {
        FilesShelfDropZoneConfig zone;
        zone.m_name = QStringLiteral("Zone %1").arg(i);
        nineZones.append(zone);
    }

    namespace k = settingkeys;
    namespace p = storeproperties;
    using A = Announced;
    const Row rows[] = {
        // area monitors and drag activation
        {"setFilesShelfAreaMonitorConfigs",
         [](PreferencesStore& s) {
             FilesShelfAreaMonitorConfig c;
             c.m_isEnabled = true;
             s.setFilesShelfAreaMonitorConfigs({c}, std::nullopt, true);
         },
         k::enableFilesMonitorInFilesShelfPref,
         true,
         p::enableFilesMonitorValue,
         {},
         A::atOnce},
        {"setDropAreaActivationTrigger",
         [](PreferencesStore& s) { s.setDropAreaActivationTrigger(QStringLiteral("anything at all")); },
         k::dropAreaActivationTriggerPref,
         QStringLiteral("anything at all"),
         p::dropAreaActivationTriggerValue,
         {},
         A::nothing},
        {"setDragActivationExcludedApplicationsText",
         [](PreferencesStore& s) {
             s.setDragActivationExcludedApplicationsText(QStringLiteral("Mail, mail;Notes"));
         },
         k::dragActivationExcludedApplicationsPref, texts({"Mail", "Notes"}),
         p::dragActivationExcludedApplicationsTextValue, QStringLiteral("Mail\nNotes"), A::atOnce},
        {"setFilesShelfAdditionalClipboardNamesText",
         [](PreferencesStore& s) {
             s.setFilesShelfAdditionalClipboardNamesText(QStringLiteral(" Find \n\n"));
         },
         k::filesShelfAdditionalClipboardNamesPref, texts({"Find"}),
         p::filesShelfAdditionalClipboardNamesTextValue, QStringLiteral("Find"), A::atOnce},

        // Screenshots & Downloads shelf
        {"setShowScreenshotsShelf",
         [](PreferencesStore& s) { s.setShowScreenshotsShelf(false); },
         k::dontShowScreenshotsShelfPref,
         false,
         p::showScreenshotsShelfValue,
         {},
         A::atOnce},
        {"setShowScreenshotsArea",
         [](PreferencesStore& s) { s.setShowScreenshotsArea(false); },
         k::screenshotsWidthPercentage,
         0.0,
         p::screenshotsWidthPercentageValue,
         {},
         A::atOnce},
        {"setShowDownloadsArea",
         [](PreferencesStore& s) { s.setShowDownloadsArea(false); },
         k::screenshotsWidthPercentage,
         1.0,
         p::screenshotsWidthPercentageValue,
         {},
         A::atOnce},
        {"setScreenshotsDownloadsShelfContentMode",
         [](PreferencesStore& s) {
             s.setScreenshotsDownloadsShelfContentMode(QStringLiteral("systemToggles"));
         },
         k::screenshotsDownloadsShelfContentModePref,
         QStringLiteral("screenshotsDownloads"),
         p::screenshotsDownloadsShelfContentModeValue,
         {},
         A::atOnce},
        {"setScreenshotsShelfMediaProviderPreference",
         [](PreferencesStore& s) {
             s.setScreenshotsShelfMediaProviderPreference(QStringLiteral(" spotify\n"));
         },
         k::screenshotsShelfMediaProviderPreferencePref,
         QStringLiteral("spotify"),
         p::screenshotsShelfMediaProviderPreferenceValue,
         {},
         A::atOnce},
        {"setScreenshotsShelfCustomMediaAppPath",
         [applicationURL](PreferencesStore& s) { s.setScreenshotsShelfCustomMediaAppPath(applicationURL); },
         k::screenshotsShelfCustomMediaAppPathPref,
         application,
         p::screenshotsShelfCustomMediaAppPathValue,
         {},
         A::atOnce},
        {"chooseScreenshotsShelfCustomMediaApp",
         [application](PreferencesStore& s) {
             FakePrompter prompter;
             prompter.answerOpenPanel({application});
             s.chooseScreenshotsShelfCustomMediaApp();
         },
         k::screenshotsShelfMediaProviderPreferencePref,
         QStringLiteral("custom"),
         p::screenshotsShelfMediaProviderPreferenceValue,
         {},
         A::atOnce},
        {"setScreenshotsShelfPrimaryAreaModes",
         [](PreferencesStore& s) {
             s.setScreenshotsShelfPrimaryAreaModes(texts({" images ", "bogus", "off", "images", "recents"}));
         },
         k::screenshotsShelfPrimaryAreaModesPref,
         texts({"images", "recents"}),
         p::screenshotsShelfPrimaryAreaModesValue,
         {},
         A::onMainQueue},
        {"setScreenshotsShelfSecondaryAreaModes",
         [](PreferencesStore& s) { s.setScreenshotsShelfSecondaryAreaModes(texts({"calendar"})); },
         k::screenshotsShelfSecondaryAreaModePref,
         QStringLiteral("calendar"),
         p::screenshotsShelfSecondaryAreaModeValue,
         {},
         A::onMainQueue},
        {"swapScreenshotsShelfAreas",
         [](PreferencesStore& s) { s.swapScreenshotsShelfAreas(); },
         k::screenshotsShelfPrimaryAreaModesPref,
         texts({"downloads"}),
         p::screenshotsShelfPrimaryAreaModesValue,
         {},
         A::onMainQueue},
        {"setScreenshotsAutoDelete",
         [](PreferencesStore& s) { s.setScreenshotsAutoDelete(true, 5000, QStringLiteral("Hours")); },
         k::autoDeleteScreenshotsIntervalPref,
         999,
         p::autoDeleteScreenshotsIntervalValue,
         {},
         A::atOnce},
        {"setDownloadsAutoDelete",
         [](PreferencesStore& s) { s.setDownloadsAutoDelete(true, -3, QStringLiteral("weeks")); },
         k::autoDeleteDownloadsIntervalPref,
         1,
         p::autoDeleteDownloadsIntervalValue,
         {},
         A::atOnce},
        {"setScreenshotsApplications",
         [application](PreferencesStore& s) {
             s.setScreenshotsApplications({application, QStringLiteral("/nowhere/x.desktop"), application});
         },
         k::screenshotsShelfApplicationsPref,
         QStringList{application},
         p::screenshotsApplicationsValue,
         {},
         A::atOnce},
        {"setDownloadsApplications",
         [application](PreferencesStore& s) { s.setDownloadsApplications({application}); },
         k::downloadsShelfApplicationsPref,
         QStringList{application},
         p::downloadsApplicationsValue,
         {},
         A::atOnce},
        {"setScreenshotsShelfInfoItemIDs",
         [](PreferencesStore& s) {
             s.setScreenshotsShelfInfoItemIDs(texts({"clock", "bogus", "clock", "battery"}));
         },
         k::screenshotsShelfInfoItemIDsPref,
         texts({"clock", "battery"}),
         p::screenshotsShelfInfoItemIDsValue,
         {},
         A::atOnce},
        {"setScreenshotsAreaTagFilter",
         [](PreferencesStore& s) {
             s.setScreenshotsAreaTagFilter({1, 6, 1, 9});
         },
         k::screenshotsAreaTagFilterPref,
         numbers({6, 1}),
         p::screenshotsAreaTagFilterValue,
         {},
         A::atOnce},
        {"setDownloadsAreaTagFilter",
         [](PreferencesStore& s) { s.setDownloadsAreaTagFilter({2}); },
         k::downloadsAreaTagFilterPref,
         numbers({2}),
         p::downloadsAreaTagFilterValue,
         {},
         A::atOnce},
        {"setScreenshotsMonitorExcludedFilePatternsText",
         [](PreferencesStore& s) {
             s.setScreenshotsMonitorExcludedFilePatternsText(QStringLiteral("*.tmp,*.TMP"));
         },
         k::screenshotsMonitorExcludedFilePatternsPref, texts({"*.tmp"}),
         p::screenshotsMonitorExcludedFilePatternsTextValue, QStringLiteral("*.tmp"), A::atOnce},
        {"setScreenshotsMonitorExcludedSubfolderPatternsText",
         [](PreferencesStore& s) {
             s.setScreenshotsMonitorExcludedSubfolderPatternsText(QStringLiteral("a;b"));
         },
         k::screenshotsMonitorExcludedSubfolderPatternsPref, texts({"a", "b"}),
         p::screenshotsMonitorExcludedSubfolderPatternsTextValue, QStringLiteral("a\nb"), A::atOnce},
        {"setDownloadsMonitorExcludedFilePatternsText",
         [](PreferencesStore& s) { s.setDownloadsMonitorExcludedFilePatternsText(QStringLiteral("*.part")); },
         k::downloadsMonitorExcludedFilePatternsPref, texts({"*.part"}),
         p::downloadsMonitorExcludedFilePatternsTextValue, QStringLiteral("*.part"), A::atOnce},
        {"setDownloadsMonitorExcludedSubfolderPatternsText",
         [](PreferencesStore& s) {
             s.setDownloadsMonitorExcludedSubfolderPatternsText(QStringLiteral("c\n c "));
         },
         k::downloadsMonitorExcludedSubfolderPatternsPref, texts({"c"}),
         p::downloadsMonitorExcludedSubfolderPatternsTextValue, QStringLiteral("c"), A::atOnce},
        {"setDownloadsRecentsExcludedApplicationsText",
         [](PreferencesStore& s) {
             s.setDownloadsRecentsExcludedApplicationsText(QStringLiteral("Mail,Notes"));
         },
         k::downloadsRecentsExcludedApplicationsPref, texts({"Mail", "Notes"}),
         p::downloadsRecentsExcludedApplicationsTextValue, QStringLiteral("Mail\nNotes"), A::atOnce},
        {"updateScreenshotsDownloadsShelfEdgeOffset",
         [](PreferencesStore& s) { s.updateScreenshotsDownloadsShelfEdgeOffset(-100); },
         k::screenshotsDownloadsShelfEdgeOffsetPref,
         -4,
         p::screenshotsDownloadsShelfEdgeOffsetValue,
         {},
         A::nothing},

        // Files shelf
        {"setFilesShelfContentMode",
         [](PreferencesStore& s) { s.setFilesShelfContentMode(QStringLiteral("systemInfo")); },
         k::filesShelfContentModePref,
         QStringLiteral("systemInfo"),
         p::filesShelfContentModeValue,
         {},
         A::atOnce},
        {"setEnableAutoStackFiles",
         [](PreferencesStore& s) { s.setEnableAutoStackFiles(false); },
         k::enableAutoStackFilesPref,
         false,
         p::enableAutoStackFilesValue,
         {},
         A::atOnce},
        {"setAllowFilesStackCreation",
         [](PreferencesStore& s) { s.setAllowFilesStackCreation(false); },
         k::allowFilesStackCreationPref,
         false,
         p::allowFilesStackCreationValue,
         {},
         A::atOnce},
        {"setMoveFilesOnDragOut",
         [](PreferencesStore& s) { s.setMoveFilesOnDragOut(true); },
         k::MoveFilesOnDragOutPref,
         true,
         p::moveFilesOnDragOutValue,
         {},
         A::atOnce},
        {"setRemoveFileOnDragOut",
         [](PreferencesStore& s) { s.setRemoveFileOnDragOut(true); },
         k::RemoveFileOnDragOutPref,
         true,
         p::removeFileOnDragOutValue,
         {},
         A::atOnce},
        {"setFilesShelfTextDropFormat",
         [](PreferencesStore& s) { s.setFilesShelfTextDropFormat(QStringLiteral("TXT")); },
         k::filesShelfTextDropFormatPref,
         QStringLiteral("textClipping"),
         p::filesShelfTextDropFormatValue,
         {},
         A::atOnce},
        {"setFilesShelfTextDragOutBehavior",
         [](PreferencesStore& s) { s.setFilesShelfTextDragOutBehavior(QStringLiteral("file")); },
         k::filesShelfTextDragOutBehaviorPref,
         QStringLiteral("file"),
         p::filesShelfTextDragOutBehaviorValue,
         {},
         A::atOnce},
        {"setFilesShelfDragDropAreas",
         [](PreferencesStore& s) {
             s.setFilesShelfDragDropAreas(3, {}, {}, QList<bool>{false, true}, true);
         },
         k::filesShelfDragDropAreaActivesPref,
         QVariantList{true, true, false},
         p::filesShelfDragDropAreaActivesValue,
         {},
         A::atOnce},
        {"repairDragDropAreaSymbolsIfNeeded",
         [](PreferencesStore& s) {
             Defaults::standard().remove(
                 QString(settingkeys::filesShelfDragDropAreaSymbolsRepairVersionPref));
             settingValues().filesShelfDragDropAreaSymbolsPref.set(kOlderSymbols);
             s.setPublishedValue(p::filesShelfDragDropAreaSymbolsValue, kOlderSymbols);
             s.repairDragDropAreaSymbolsIfNeeded(true);
         },
         k::filesShelfDragDropAreaSymbolsRepairVersionPref, 1, p::filesShelfDragDropAreaSymbolsValue, true,
         A::atOnce,
         [](const QVariant& value) {
             return value.typeId() == QMetaType::QStringList ? QVariant(value.toStringList() != kOlderSymbols)
                                                             : value;
         }},
        {"setFilesShelfAreaTagFilter",
         [](PreferencesStore& s) {
             s.setFilesShelfAreaTagFilter(2, {7, 6});
         },
         k::filesShelfAreaTagFiltersPref,
         QVariantList{numbers({}), numbers({}), numbers({6, 7})},
         p::filesShelfAreaTagFiltersValue,
         {},
         A::atOnce},
        {"setAreaMonitorEnabled",
         [](PreferencesStore& s) { s.setAreaMonitorEnabled(0, true); },
         k::enableFilesMonitorInFilesShelfPref,
         true,
         p::enableFilesMonitorValue,
         {},
         A::atOnce},
        {"setAreaClipboardMonitoringEnabled",
         [](PreferencesStore& s) { s.setAreaClipboardMonitoringEnabled(1, true); },
         k::filesShelfAreaMonitorConfigsPref,
         true,
         p::filesShelfAreaMonitorConfigsValue,
         {},
         A::atOnce,
         monitorField(1, [](const auto& c) { return QVariant(c.m_isClipboardMonitoringEnabled); })},
        {"setAreaLinkedDropZoneID",
         [](PreferencesStore& s) { s.setAreaLinkedDropZoneID(2, QStringLiteral(" zone-1\n")); },
         k::filesShelfAreaMonitorConfigsPref,
         QStringLiteral("zone-1"),
         p::filesShelfAreaMonitorConfigsValue,
         {},
         A::atOnce,
         monitorField(
             2,
             [](const auto& c) { return QVariant(c.m_linkedDropZoneID.value_or(QStringLiteral("none"))); })},
        {"setAreaIncludeSubfolders",
         [](PreferencesStore& s) { s.setAreaIncludeSubfolders(0, true); },
         k::filesMonitorIncludeSubfoldersPref,
         true,
         p::filesMonitorIncludeSubfoldersValue,
         {},
         A::atOnce},
        {"setAreaExcludedFilePatternsText",
         [](PreferencesStore& s) {
             s.setAreaExcludedFilePatternsText(0, QStringLiteral("*.tmp, *.TMP;*.log"));
         },
         k::filesMonitorExcludedFilePatternsPref, texts({"*.tmp", "*.log"}),
         p::filesMonitorExcludedFilePatternsTextValue, QStringLiteral("*.tmp\n*.log"), A::atOnce},
        {"setAreaExcludedSubfolderPatternsText",
         [](PreferencesStore& s) { s.setAreaExcludedSubfolderPatternsText(0, QStringLiteral("build")); },
         k::filesMonitorExcludedSubfolderPatternsPref, texts({"build"}),
         p::filesMonitorExcludedSubfolderPatternsTextValue, QStringLiteral("build"), A::atOnce},
        {"setAreaClipboardExcludedApplicationsText",
         [](PreferencesStore& s) {
             s.setAreaClipboardExcludedApplicationsText(1, QStringLiteral("Mail;mail"));
         },
         k::filesShelfAreaMonitorConfigsPref,
         texts({"Mail"}),
         p::filesShelfAreaMonitorConfigsValue,
         {},
         A::atOnce,
         monitorField(1, [](const auto& c) { return QVariant(c.m_clipboardExcludedApplications); })},
        {"setAreaClipboardExcludedPasteboardTypesText",
         [](PreferencesStore& s) {
             s.setAreaClipboardExcludedPasteboardTypesText(2, QStringLiteral("text/html"));
         },
         k::filesShelfAreaMonitorConfigsPref,
         texts({"text/html"}),
         p::filesShelfAreaMonitorConfigsValue,
         {},
         A::atOnce,
         monitorField(2, [](const auto& c) { return QVariant(c.m_clipboardExcludedPasteboardTypes); })},
        {"setAreaClipboardExcludedRegexPatternsText",
         [](PreferencesStore& s) {
             s.setAreaClipboardExcludedRegexPatternsText(0, QStringLiteral("^a\n^b"));
         },
         k::filesShelfAreaMonitorConfigsPref,
         texts({"^a", "^b"}),
         p::filesShelfAreaMonitorConfigsValue,
         {},
         A::atOnce,
         monitorField(0, [](const auto& c) { return QVariant(c.m_clipboardExcludedRegexPatterns); })},
        {"resetAreaMonitorConfig",
         [](PreferencesStore& s) {
             s.setAreaExcludedFilePatternsText(1, QStringLiteral("*.tmp"));
             s.setAreaMonitorEnabled(1, true);
             s.resetAreaMonitorConfig(1, true);
         },
         k::filesShelfAreaMonitorConfigsPref,
         QStringLiteral("enabled, no patterns"),
         p::filesShelfAreaMonitorConfigsValue,
         {},
         A::atOnce,
         monitorField(1,
                      [](const auto& c) {
                          return QVariant(c.m_isEnabled && c.m_excludedFilePatterns.isEmpty()
                                              ? QStringLiteral("enabled, no patterns")
                                              : QStringLiteral("other"));
                      })},
        {"setFilesShelfDropZones",
         [nineZones](PreferencesStore& s) { s.setFilesShelfDropZones(nineZones); },
         k::filesShelfDropZonesPref,
         8,
         p::filesShelfDropZonesValue,
         {},
         A::afterZoneDebounce,
         [](const QVariant& value) {
             if (value.typeId() == QMetaType::QByteArray)
                 return QVariant(decodeDropZoneConfigs(value.toByteArray())
                                     .value_or(QList<FilesShelfDropZoneConfig>())
                                     .size());
             return QVariant(value.value<QList<FilesShelfDropZoneConfig>>().size());
         }},
        {"setNotesExtension",
         [](PreferencesStore& s) { s.setNotesExtension(QStringLiteral(".MD ")); },
         k::kestrupNotesExtensionPref,
         QStringLiteral("md"),
         p::notesExtensionValue,
         {},
         A::nothing},
        {"setCustomNotesExtensionDraft",
         [](PreferencesStore& s) { s.setCustomNotesExtensionDraft(QStringLiteral(" ..Org. ")); },
         k::kestrupNotesExtensionPref,
         QStringLiteral("org"),
         p::customNotesExtensionDraftValue,
         {},
         A::nothing},
        {"setNotesAppPath",
         [applicationURL](PreferencesStore& s) { s.setNotesAppPath(applicationURL); },
         k::kestrupNotesAppPathPref,
         application,
         p::notesAppPathValue,
         {},
         A::atOnce},
        {"chooseNotesApp",
         [application](PreferencesStore& s) {
             FakePrompter prompter;
             prompter.answerOpenPanel({application});
             s.chooseNotesApp();
         },
         k::kestrupNotesAppPathPref,
         application,
         p::notesAppPathValue,
         {},
         A::atOnce},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.setter);
        TearDown();
        SetUp();
        dispatch::VirtualClock& clock = virtualClock();
        PreferencesStore& store = makeStore();
        PreferencesChangedCounter changed;
        row.action(store);
        const int atOnce = changed.count();
        processEvents();
        clock.advance(0.1);
        const int soon = changed.count();
        clock.advance(1);

        const View view = row.view ? row.view : [](const QVariant& v) { return v; };
        const QVariant stored = view(defaults().object(QString(row.key)));
        const QVariant published = view(store.publishedValue(QString(row.property)));
        EXPECT_TRUE(same(stored, row.stored))
            << QJsonValue::fromVariant(stored).toVariant().toString().toStdString();
        EXPECT_TRUE(same(published, row.published.isValid() ? row.published : row.stored))
            << QJsonValue::fromVariant(published).toVariant().toString().toStdString();
        switch (row.announced) {
        case Announced::atOnce:
            EXPECT_GE(atOnce, 1);
            EXPECT_EQ(changed.count(), atOnce);
            break;
        case Announced::onMainQueue:
            EXPECT_EQ(atOnce, 0);
            EXPECT_EQ(changed.count(), 1);
            break;
        case Announced::afterZoneDebounce:
            EXPECT_EQ(soon, 0);
            EXPECT_EQ(changed.count(), 1);
            break;
        case Announced::nothing:
            EXPECT_EQ(changed.count(), 0);
            break;
        }
    }
}

} // namespace
} // namespace kestrup::test
