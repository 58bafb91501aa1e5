#include "app/settings/preferences_store.h"

#include "app/foundation/settings_performance.h"
#include "platform/notifications/notification_center.h"

#include <QPointer>

namespace kestrup {

namespace {

void postNotification() {
    NotificationCenter::defaultCenter().post(QString::fromLatin1(preferencesChangedNotification));
}

QString depthKey(int depth) {
    return QStringLiteral("depth:") + QString::number(depth);
}

} // namespace

void PreferencesStore::postPreferencesChanged() {
    const int depth = m_preferencesChangedBatchDepth;
    if (depth >= 1) {
        m_hasPendingPreferencesChangedNotification = true;
        settingsPerfCountWithCallsite(QStringLiteral("PREF_CHANGE queued"), depthKey(depth), 10);
        return;
    }
    // The immediate announcement covers a pending tint announcement.
    if (m_shelfChromeTintPreferencesChangedWorkItem.isValid()) {
        m_shelfChromeTintPreferencesChangedWorkItem.cancel();
        m_shelfChromeTintPreferencesChangedWorkItem = {};
    }
    autoSaveActiveSettingsProfile();
    settingsPerfCountWithCallsite(QStringLiteral("PREF_CHANGE post"), QStringLiteral("sync"), 5);
    postNotification();
}

void PreferencesStore::performPreferencesChangeBatch(bool async, const std::function<void()>& body) {
    settingsPerfCountWithAsyncFlag(QStringLiteral("PREF_CHANGE batch begin"),
                                   depthKey(m_preferencesChangedBatchDepth), 5, async);
    ++m_preferencesChangedBatchDepth;
    if (async)
        m_shouldDispatchPendingPreferencesChangedAsync = true;

    if (body)
        body();

    --m_preferencesChangedBatchDepth;
    if (m_preferencesChangedBatchDepth != 0)
        return; // an enclosing batch delivers
    if (!m_hasPendingPreferencesChangedNotification)
        return; // nothing changed; the asynchronous request stays recorded

    m_hasPendingPreferencesChangedNotification = false;
    const bool deliverAsync = m_shouldDispatchPendingPreferencesChangedAsync;
    m_shouldDispatchPendingPreferencesChangedAsync = false;
    if (m_shelfChromeTintPreferencesChangedWorkItem.isValid()) {
        m_shelfChromeTintPreferencesChangedWorkItem.cancel();
        m_shelfChromeTintPreferencesChangedWorkItem = {};
    }
    autoSaveActiveSettingsProfile();
    settingsPerfCountWithCallsite(QStringLiteral("PREF_CHANGE batch deliver"),
                                  deliverAsync ? QStringLiteral("async") : QStringLiteral("sync"), 5);
    if (deliverAsync) {
        // The task holds nothing of the store: it only posts.
        dispatch::runSoon(postNotification);
    } else {
        postNotification();
    }
}

dispatch::WorkItem& PreferencesStore::workItem(DebouncedAnnouncement slot) {
    return slot == DebouncedAnnouncement::shelfChromeTint ? m_shelfChromeTintPreferencesChangedWorkItem
                                                          : m_filesShelfDropZonesPreferencesChangedWorkItem;
}

bool PreferencesStore::hasPendingDebouncedAnnouncement(DebouncedAnnouncement slot) const {
    const dispatch::WorkItem& item = slot == DebouncedAnnouncement::shelfChromeTint
                                         ? m_shelfChromeTintPreferencesChangedWorkItem
                                         : m_filesShelfDropZonesPreferencesChangedWorkItem;
    return item.isValid() && !item.isFinished();
}

void PreferencesStore::schedulePreferencesChangedAfterDelay(DebouncedAnnouncement slot, double delaySeconds) {
    dispatch::WorkItem& field = workItem(slot);
    if (field.isValid())
        field.cancel();
    QPointer<PreferencesStore> weakStore(this);
    field = dispatch::runAfter(delaySeconds, [weakStore, slot]() {
        if (!weakStore)
            return;
        weakStore->workItem(slot) = {};
        weakStore->postPreferencesChanged();
    });
}

void PreferencesStore::autoSaveActiveSettingsProfile() {
    if (m_isLoading || m_isApplyingSettingsProfile || m_isAutoSavingActiveSettingsProfile)
        return;
    if (!m_activeSettingsProfileID)
        return;
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_settingsProfiles.size(); ++i) {
        if (m_settingsProfiles.at(i).m_id == *m_activeSettingsProfileID) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;

    m_isAutoSavingActiveSettingsProfile = true;
    const auto current = captureCurrentSettingsProfileValues();
    // Without a capture the profile is left as it is rather than emptied.
    if (current && settingsProfileValuesFingerprint(m_settingsProfiles.at(index).m_values) !=
                       settingsProfileValuesFingerprint(*current)) {
        QList<SettingsProfile> profiles = m_settingsProfiles;
        profiles[index].m_values = *current;
        profiles[index].m_updatedAt = dispatch::now();
        setSettingsProfiles(profiles);
        saveSettingsProfiles();
    }
    m_isAutoSavingActiveSettingsProfile = false;
}

} // namespace kestrup
