// Every setter of the shelf sizes and offsets, the position mode and the
// screen choice, each with one value: the key it writes, the property it
// publishes and whether it announces.

#include "tests/settings/settings_test_support.h"

#include <functional>

namespace kestrup::test {
namespace {

class ShelfSizesSettersTable : public SettingsStoreTest {};

TEST_F(ShelfSizesSettersTable, EverySetterWritesItsKeyAndPropertyAndAnnouncesAsItShould) {
    values().kestrupShelfEdgeModePref.set(QStringLiteral("Manual"));
    values().kestrupShelfEdgePref.set(QStringLiteral("Bottom"));
    const SettingsScreen office{QStringLiteral("Office"), QRectF(0, 0, 1600, 1000), QRectF(0, 0, 1600, 1000),
                                std::nullopt};
    m_screens->m_screens = {office};
    m_windows->m_files = {{true, office, QRectF(0, 0, 600, 80)}};
    m_windows->m_screenshots = {{true, office, QRectF(600, 0, 500, 80)}};
    PreferencesStore& store = makeStore();

    using Action = std::function<void(PreferencesStore&)>;
    // Publishes `value` and commits it: the commits re-clamp what the
    // settings window has put into the property.
    const auto commit = [](QLatin1StringView property, qint64 value,
                           std::function<void(PreferencesStore&)> body) {
        return [property, value, body](PreferencesStore& s) {
            s.setPublishedValue(property, value);
            body(s);
        };
    };
    const auto bottomAndPlain = [](const char* base) {
        return QStringList{QString::fromLatin1(base) + QStringLiteral("BottomPref"),
                           QString::fromLatin1(base) + QStringLiteral("Pref")};
    };
    struct Row {
        const char* setter;
        Action action;
        QLatin1StringView property;
        QVariant value;
        QStringList keys;
        bool announces;
    };
    namespace p = storeproperties;
    const Row rows[] = {
        {"setFilesShelfEdgeOffset",
         commit(p::filesShelfEdgeOffsetValue, 300,
                [](PreferencesStore& s) { s.setFilesShelfEdgeOffset({}, {}, true); }),
         p::filesShelfEdgeOffsetValue,
         qint64(250),
         {QStringLiteral("filesShelfEdgeOffsetPref")},
         false},
        {"setScreenshotsDownloadsShelfEdgeOffset",
         commit(p::screenshotsDownloadsShelfEdgeOffsetValue, -9,
                [](PreferencesStore& s) { s.setScreenshotsDownloadsShelfEdgeOffset({}, {}, true); }),
         p::screenshotsDownloadsShelfEdgeOffsetValue,
         qint64(-4),
         {QStringLiteral("screenshotsDownloadsShelfEdgeOffsetPref")},
         false},
        {"setFilesShelfOuterEdgeOffset",
         commit(p::filesShelfOuterEdgeOffsetValue, 41,
                [](PreferencesStore& s) { s.setFilesShelfOuterEdgeOffset(true); }),
         p::filesShelfOuterEdgeOffsetValue, qint64(41), bottomAndPlain("filesShelfOuterEdgeOffset"), false},
        {"setScreenshotsDownloadsShelfOuterEdgeOffset",
         commit(p::screenshotsDownloadsShelfOuterEdgeOffsetValue, 9000,
                [](PreferencesStore& s) { s.setScreenshotsDownloadsShelfOuterEdgeOffset(true); }),
         p::screenshotsDownloadsShelfOuterEdgeOffsetValue, qint64(400),
         bottomAndPlain("screenshotsDownloadsShelfOuterEdgeOffset"), false},
        {"setFilesShelfDockGap",
         commit(p::filesShelfDockGapValue, 12, [](PreferencesStore& s) { s.setFilesShelfDockGap(true); }),
         p::filesShelfDockGapValue, qint64(12), bottomAndPlain("filesShelfDockGap"), false},
        {"setScreenshotsDownloadsShelfDockGap",
         commit(p::screenshotsDownloadsShelfDockGapValue, 13,
                [](PreferencesStore& s) { s.setScreenshotsDownloadsShelfDockGap(true); }),
         p::screenshotsDownloadsShelfDockGapValue, qint64(13),
         bottomAndPlain("screenshotsDownloadsShelfDockGap"), false},
        {"updateFilesShelfEdgeOffset",
         [](PreferencesStore& s) { s.updateFilesShelfEdgeOffset(120); },
         p::filesShelfEdgeOffsetValue,
         qint64(120),
         {QStringLiteral("filesShelfEdgeOffsetPref")},
         false},
        {"setFilesShelfWidthMode",
         [](PreferencesStore& s) { s.setFilesShelfWidthMode(QStringLiteral("Manual")); },
         p::filesShelfWidthModeValue, QStringLiteral("manual"), bottomAndPlain("filesShelfWidthMode"), false},
        {"setFilesShelfHeightMode",
         [](PreferencesStore& s) { s.setFilesShelfHeightMode(QStringLiteral("manual")); },
         p::filesShelfHeightModeValue, QStringLiteral("manual"), bottomAndPlain("filesShelfHeightMode"),
         false},
        {"setScreenshotsDownloadsShelfWidthMode",
         [](PreferencesStore& s) { s.setScreenshotsDownloadsShelfWidthMode(QStringLiteral("manual")); },
         p::screenshotsDownloadsShelfWidthModeValue, QStringLiteral("manual"),
         bottomAndPlain("screenshotsDownloadsShelfWidthMode"), false},
        {"setScreenshotsDownloadsShelfHeightMode",
         [](PreferencesStore& s) { s.setScreenshotsDownloadsShelfHeightMode(QStringLiteral("manual")); },
         p::screenshotsDownloadsShelfHeightModeValue, QStringLiteral("manual"),
         bottomAndPlain("screenshotsDownloadsShelfHeightMode"), false},
        {"setKestrupPositionMode",
         [](PreferencesStore& s) { s.setKestrupPositionMode(QStringLiteral("Manual")); },
         p::kestrupPositionModeValue,
         QStringLiteral("Manual"),
         {QStringLiteral("kestrupPositionModePref")},
         true},
        {"setSelectedScreen",
         [](PreferencesStore& s) { s.setSelectedScreen(QStringLiteral("Screen 1")); },
         p::selectedScreenName,
         QStringLiteral("Office"),
         {QStringLiteral("defaultScreenName")},
         false},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.setter);
        for (const QString& key : row.keys)
            defaults().remove(key);
        PreferencesChangedCounter counter;
        row.action(store);
        EXPECT_EQ(store.publishedValue(row.property), row.value);
        for (const QString& key : row.keys)
            EXPECT_EQ(defaults().object(key), row.value) << key.toStdString();
        EXPECT_EQ(counter.count(), row.announces ? 1 : 0);
    }
}

} // namespace
} // namespace kestrup::test
