// The change announcement: batches, asynchronous delivery, the two debounced
// announcements and the active profile's auto-save that every delivered
// announcement performs first.

#include "app/foundation/log.h"
#include "app/foundation/settings_performance.h"
#include "app/preferences/settings_table.h"
#include "platform/dispatch/dispatch.h"
#include "platform/syslog/system_log.h"
#include "tests/settings/settings_test_support.h"

namespace kestrup::test {
namespace {

using Slot = PreferencesStore::DebouncedAnnouncement;

class AnnouncementsTest : public SettingsStoreTest {
protected:
    // Builds the store with one active profile that holds the current
    // settings except for "maxFilesCount", which it holds as `stored` while
    // the user defaults hold `current`.
    PreferencesStore& storeWithActiveProfile(qint64 stored, qint64 current) {
        m_catalogRows->m_rows =
            QList<SettingsProfileCaptureRow>{{QStringLiteral("maxFilesCount"), QStringLiteral("15")}};
        defaults().set(QStringLiteral("maxFilesCount"), current);
        PreferencesStore& store = makeStore();
        SettingsProfile profile;
        profile.m_id = QUuid::createUuid();
        profile.m_name = QStringLiteral("Desk");
        profile.m_iconName = QStringLiteral("desktopcomputer");
        profile.m_createdAt = 100;
        profile.m_updatedAt = 200;
        profile.m_values = store.captureCurrentSettingsProfileValues().value();
        profile.m_values.insert(QStringLiteral("maxFilesCount"), SettingsProfileValue::integer(stored));
        store.setSettingsProfiles({profile});
        store.setActiveSettingsProfileID(profile.m_id);
        return store;
    }
    // The active profile's "maxFilesCount".
    static qint64 maxFilesIn(const PreferencesStore& store) {
        return store.activeSettingsProfile()->m_values.value(QStringLiteral("maxFilesCount")).intValue();
    }
    static bool profilesStored() {
        return defaults().object(QString(settingkeys::settingsProfilesPref)).isValid();
    }
};

TEST_F(AnnouncementsTest, OutsideABatchTheAnnouncementIsPostedBeforeReturning) {
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    store.postPreferencesChanged();
    EXPECT_EQ(counter.count(), 1);
}

TEST_F(AnnouncementsTest, ThreeAnnouncementsInNestedBatchesPostOnceWhenTheOutermostEnds) {
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    int afterInnerBatch = -1;
    store.performPreferencesChangeBatch(false, [&] {
        store.postPreferencesChanged();
        store.performPreferencesChangeBatch(false, [&] {
            EXPECT_EQ(store.preferencesChangedBatchDepth(), 2);
            store.postPreferencesChanged();
            store.postPreferencesChanged();
        });
        afterInnerBatch = counter.count();
        EXPECT_TRUE(store.hasPendingPreferencesChangedNotification());
    });
    EXPECT_EQ(afterInnerBatch, 0);
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(store.preferencesChangedBatchDepth(), 0);
    EXPECT_FALSE(store.hasPendingPreferencesChangedNotification());
    processEvents();
    EXPECT_EQ(counter.count(), 1);
}

TEST_F(AnnouncementsTest, ABatchWithoutChangesPostsNothingAndSavesNoProfile) {
    PreferencesStore& store = storeWithActiveProfile(15, 40);
    PreferencesChangedCounter counter;
    const int captures = m_catalogRows->m_requests;
    store.performPreferencesChangeBatch(true, [] {});
    processEvents();
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(m_catalogRows->m_requests, captures);
    EXPECT_EQ(maxFilesIn(store), 15);
    // The asynchronous request stays recorded for the next delivered batch.
    EXPECT_TRUE(store.shouldDispatchPendingPreferencesChangedAsync());
    store.performPreferencesChangeBatch(false, [&] { store.postPreferencesChanged(); });
    EXPECT_EQ(counter.count(), 0);
    EXPECT_TRUE(waitUntil([&] { return counter.count() == 1; }));
    EXPECT_FALSE(store.shouldDispatchPendingPreferencesChangedAsync());
}

TEST_F(AnnouncementsTest, AsynchronousDeliveryRunsOnTheMainQueueAfterTheBatchReturns) {
    PreferencesStore& store = makeStore();
    QList<bool> onMainThread;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    ObserverRegistration observer(
        center,
        center.addObserver(QString::fromLatin1(preferencesChangedNotification),
                           [&](const Notification&) { onMainThread.append(dispatch::isMainThread()); }));
    store.performPreferencesChangeBatch(true, [&] { store.postPreferencesChanged(); });
    EXPECT_TRUE(onMainThread.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !onMainThread.isEmpty(); }));
    EXPECT_EQ(onMainThread, QList<bool>{true});
}

TEST_F(AnnouncementsTest, APendingTintAnnouncementIsCoveredByAnImmediateOne) {
    dispatch::VirtualClock& clock = virtualClock();
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    store.schedulePreferencesChangedAfterDelay(Slot::shelfChromeTint, 0.08);
    EXPECT_TRUE(store.hasPendingDebouncedAnnouncement(Slot::shelfChromeTint));
    store.postPreferencesChanged();
    EXPECT_FALSE(store.hasPendingDebouncedAnnouncement(Slot::shelfChromeTint));
    clock.advance(1);
    EXPECT_EQ(counter.count(), 1);
}

TEST_F(AnnouncementsTest, APendingDropZoneAnnouncementStillFiresAfterAnImmediateOne) {
    dispatch::VirtualClock& clock = virtualClock();
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    store.schedulePreferencesChangedAfterDelay(Slot::filesShelfDropZones, 0.22);
    store.postPreferencesChanged();
    EXPECT_EQ(counter.count(), 1);
    clock.advance(0.21);
    EXPECT_EQ(counter.count(), 1);
    clock.advance(0.01);
    EXPECT_EQ(counter.count(), 2);
    EXPECT_FALSE(store.hasPendingDebouncedAnnouncement(Slot::filesShelfDropZones));
}

TEST_F(AnnouncementsTest, ARunOfChangesIsAnnouncedOnceAfterTheLast) {
    dispatch::VirtualClock& clock = virtualClock();
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    for (int i = 0; i < 3; ++i) {
        store.schedulePreferencesChangedAfterDelay(
            Slot::filesShelfDropZones,
            PreferencesStore::filesShelfDropZonesPreferencesChangedDebounceSeconds);
        clock.advance(0.1);
    }
    EXPECT_EQ(counter.count(), 0);
    clock.advance(0.11);
    EXPECT_EQ(counter.count(), 0);
    clock.advance(0.01);
    EXPECT_EQ(counter.count(), 1);
    clock.advance(5);
    EXPECT_EQ(counter.count(), 1);
}

TEST_F(AnnouncementsTest, ADebouncedAnnouncementThatFallsDueInsideABatchWaitsForIt) {
    dispatch::VirtualClock& clock = virtualClock();
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    store.schedulePreferencesChangedAfterDelay(Slot::shelfChromeTint, 0.08);
    store.performPreferencesChangeBatch(false, [&] {
        clock.advance(0.1);
        EXPECT_EQ(counter.count(), 0);
        EXPECT_TRUE(store.hasPendingPreferencesChangedNotification());
    });
    EXPECT_EQ(counter.count(), 1);
}

TEST_F(AnnouncementsTest, NothingIsPostedWhenTheStoreIsGoneBeforeTheDelay) {
    dispatch::VirtualClock& clock = virtualClock();
    makeStore();
    PreferencesChangedCounter counter;
    m_store->schedulePreferencesChangedAfterDelay(Slot::filesShelfDropZones, 0.22);
    EXPECT_TRUE(waitUntil([this] { return !m_store->hasPendingProbes(); }));
    m_store.reset();
    clock.advance(1);
    EXPECT_EQ(counter.count(), 0);
}

TEST_F(AnnouncementsTest, UnchangedValuesLeaveTheActiveProfileAlone) {
    PreferencesStore& store = storeWithActiveProfile(15, 15);
    store.postPreferencesChanged();
    EXPECT_EQ(store.activeSettingsProfile()->m_updatedAt, 200);
    EXPECT_FALSE(profilesStored());
}

TEST_F(AnnouncementsTest, AChangedSettingIsSavedIntoTheActiveProfile) {
    dispatch::VirtualClock& clock = virtualClock();
    PreferencesStore& store = storeWithActiveProfile(15, 40);
    int profileSignals = 0;
    QObject::connect(&store, &PreferencesStore::settingsProfilesChanged, [&] { ++profileSignals; });
    PreferencesChangedCounter counter;
    store.postPreferencesChanged();
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(profileSignals, 1);
    const SettingsProfile saved = *store.activeSettingsProfile();
    EXPECT_EQ(saved.m_values.value(QStringLiteral("maxFilesCount")), SettingsProfileValue::integer(40));
    EXPECT_DOUBLE_EQ(saved.m_updatedAt, clock.now());
    ASSERT_TRUE(profilesStored());
    const auto decoded =
        decodeSettingsProfiles(defaults().object(QString(settingkeys::settingsProfilesPref)).toByteArray());
    ASSERT_TRUE(std::holds_alternative<QList<SettingsProfile>>(decoded));
    EXPECT_EQ(std::get<QList<SettingsProfile>>(decoded), QList<SettingsProfile>{saved});
    EXPECT_EQ(defaults().object(QString(settingkeys::activeSettingsProfileIDPref)).toString(),
              uuidText(saved.m_id));
}

TEST_F(AnnouncementsTest, DuringTheLoaderAnnouncementsPostButTheProfileIsNotSaved) {
    PreferencesStore& store = storeWithActiveProfile(15, 40);
    PreferencesChangedCounter counter;
    bool announced = false;
    QObject::connect(&store, &PreferencesStore::publishedValueChanged, [&](const QString&, const QVariant&) {
        if (!announced && store.isLoading()) {
            announced = true;
            store.postPreferencesChanged();
        }
    });
    store.loadFromUserDefaults();
    EXPECT_TRUE(announced);
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(maxFilesIn(store), 15);
    EXPECT_FALSE(profilesStored());
}

TEST_F(AnnouncementsTest, WithoutACaptureTheActiveProfileIsNeverEmptied) {
    PreferencesStore& store = storeWithActiveProfile(15, 40);
    m_catalogRows->m_rows = std::nullopt;
    store.postPreferencesChanged();
    EXPECT_EQ(maxFilesIn(store), 15);
    EXPECT_FALSE(profilesStored());
    EXPECT_FALSE(store.activeSettingsProfileHasUnsavedChanges());
}

TEST_F(AnnouncementsTest, AnActiveIdentifierThatNamesNoProfileSavesNothing) {
    PreferencesStore& store = storeWithActiveProfile(15, 40);
    store.setActiveSettingsProfileID(QUuid::createUuid());
    store.postPreferencesChanged();
    EXPECT_FALSE(profilesStored());
}

TEST_F(AnnouncementsTest, TracingCountsEachKindOfAnnouncement) {
    PreferencesStore& store = makeStore();
    QStringList lines;
    syslog::setCaptureSink([&](const QString& line) { lines.append(line); });
    qputenv("KESTRUP_SETTINGS_PERF_LOGGING", "1");
    debugModeEnabled.store(true);
    resetSettingsPerformanceStateForTesting();

    for (int i = 0; i < 10; ++i)
        store.postPreferencesChanged();
    store.performPreferencesChangeBatch(false, [&] {
        for (int i = 0; i < 3; ++i)
            store.postPreferencesChanged();
    });

    syslog::setCaptureSink(nullptr);
    qunsetenv("KESTRUP_SETTINGS_PERF_LOGGING");
    debugModeEnabled.store(false);
    resetSettingsPerformanceStateForTesting();

    const auto matching = [&](const QString& text) {
        QStringList found;
        for (const QString& line : lines) {
            if (line.contains(text))
                found.append(line);
        }
        return found;
    };
    const QStringList posts = matching(QStringLiteral("COUNT label:PREF_CHANGE post key:sync count:"));
    ASSERT_EQ(posts.size(), 5); // the 1st, 2nd, 3rd, 5th and 10th
    EXPECT_TRUE(posts.first().contains(QStringLiteral("count:1 deltaMs:first callsite:")));
    EXPECT_TRUE(posts.last().contains(QStringLiteral("count:10 ")));
    EXPECT_EQ(matching(QStringLiteral("COUNT label:PREF_CHANGE queued key:depth:1 count:")).size(), 3);
    const QStringList begins =
        matching(QStringLiteral("COUNT label:PREF_CHANGE batch begin key:depth:0 count:1"));
    ASSERT_EQ(begins.size(), 1);
    EXPECT_TRUE(begins.first().contains(QStringLiteral(" asyncNotify:false callsite:")));
    EXPECT_EQ(matching(QStringLiteral("COUNT label:PREF_CHANGE batch deliver key:sync count:1")).size(), 1);
}

} // namespace
} // namespace kestrup::test
