#include "app/foundation/helpers/clipboard_capture_coordinator.h"
#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/preferences/settings_backup.h"
#include "app/settings/preferences_store.h"
#include "app/settings/storage_listing.h"
#include "platform/defaults/defaults.h"
#include "platform/prompter/prompter.h"
#include "platform/workspace/workspace.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace kestrup {

namespace {

// The Clipboard History's items kept by reference (dictionaries with a "path").
const QString kReferenceItemsKey = QStringLiteral("clipboardHistoryReferenceItemsPref");

// Whether a file name is one the screenshot tools and the clipboard capture
// give screenshots.
bool isScreenshotItemName(const QString& name) {
    const QString lower = name.toLower();
    return lower.startsWith(QLatin1String("screenshots clip")) ||
           lower.startsWith(QLatin1String("screenshot ")) || lower.startsWith(QLatin1String("screen shot "));
}

bool isScreenshotReference(const QVariant& entry) {
    if (entry.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariant path = entry.toMap().value(QStringLiteral("path"));
    return path.typeId() == QMetaType::QString && isScreenshotItemName(QFileInfo(path.toString()).fileName());
}

QVariantList referenceEntries() {
    const QVariant stored = Defaults::standard().object(kReferenceItemsKey);
    return stored.typeId() == QMetaType::QVariantList ? stored.toList() : QVariantList();
}

void showOK(AlertStyle style, const QString& message, const QString& information) {
    Alert alert;
    alert.m_style = style;
    alert.m_messageText = message;
    alert.m_informativeText = information;
    alert.m_buttonTitles = {localized(QStringLiteral("OK"))};
    Prompter::shared().runModal(alert);
}

} // namespace

int PreferencesStore::removeClipboardHistoryScreenshotReferences() {
    const QVariantList entries = referenceEntries();
    QVariantList kept;
    for (const QVariant& entry : entries) {
        if (!isScreenshotReference(entry))
            kept.append(entry);
    }
    const int removed = static_cast<int>(entries.size() - kept.size());
    if (removed > 0)
        Defaults::standard().set(kReferenceItemsKey, kept);
    return removed;
}

void PreferencesStore::clearClipboardHistoryScreenshots() {
    QList<QUrl> files;
    for (const QUrl& folder : storageRequest(SettingsStorageKind::clipboardHistory).m_directories) {
        if (!isExistingDirectory(folder))
            continue;
        for (const QUrl& item : directoryContents(folder, false)) {
            if (isScreenshotItemName(item.fileName()))
                files.append(item);
        }
    }
    const QVariantList entries = referenceEntries();
    const bool hasReferences = std::any_of(entries.begin(), entries.end(), isScreenshotReference);

    if (files.isEmpty() && !hasReferences) {
        showOK(AlertStyle::informational, localized(QStringLiteral("Clipboard History has no screenshots.")),
               localized(QStringLiteral("There are no screenshot clipboard items to move to the Bin.")));
        return;
    }
    Alert confirmation;
    confirmation.m_style = AlertStyle::warning;
    confirmation.m_messageText = localized(QStringLiteral("Delete Clipboard Screenshots?"));
    confirmation.m_informativeText = localized(
        QStringLiteral("This will move screenshot items from the Clipboard History folder to the Bin. "
                       "You can recover them from the Bin if needed."));
    confirmation.m_buttonTitles = {localized(QStringLiteral("Move to Bin")),
                                   localized(QStringLiteral("Cancel"))};
    if (!Prompter::shared().runModal(confirmation).isFirstButton())
        return;

    // The files go to the Trash, never deleted, so the user can get them back.
    int moved = 0;
    int failed = 0;
    for (const QUrl& file : files) {
        const Workspace::TrashResult result = Workspace::shared().recycleURL(file);
        if (result.m_ok) {
            ++moved;
            continue;
        }
        ++failed;
        logMessage(QStringLiteral("Error: Failed to move clipboard screenshot item to Bin: ") +
                       file.fileName() + QStringLiteral(" - ") + result.m_error,
                   LogMessageType::error);
    }
    const int removedReferences = removeClipboardHistoryScreenshotReferences();
    ShelfClipboardCaptureCoordinator::forgetCaptureRecords(QSet<QUrl>(files.cbegin(), files.cend()));

    if (moved > 0 || removedReferences > 0) {
        postPreferencesChanged();
        // The Screenshots & Downloads shelves watch their first area again and reload it.
        Q_EMIT clipboardHistoryCleared();
    }
    if (failed == 0)
        return;
    if (moved == 0) {
        showOK(AlertStyle::warning, localized(QStringLiteral("Could not clear clipboard screenshots.")),
               localized(QStringLiteral("Kestrup couldn't move the screenshot clipboard items to the Bin.")));
    } else {
        showOK(AlertStyle::warning,
               localized(QStringLiteral("Clipboard screenshots cleared with some errors.")),
               localized(QStringLiteral("Moved %d screenshot clipboard item(s) to the Bin. Failed to move %d "
                                        "item(s)."),
                         moved, failed));
    }
}

} // namespace kestrup
