#pragma once

// Process-wide values that are not settings themselves but derive from them or
// carry run-time state between the shelves, the reveal engine and the settings
// store. Each comes into being on its first read, from the value given below,
// and then lives for the rest of the process. Main thread only.
//
// Where a first value comes from another process-wide setting value, it is
// asked for through `Sources`, so the owner of those values connects them once
// at start-up (`RuntimeValues::shared().setSources(...)`), before first use.

#include "app/preferences/dock_position_provider.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <functional>
#include <optional>

class QObject;

namespace kestrup {

class Defaults;

class RuntimeValues {
public:
    struct Sources {
        // The process-wide "shelfChromeTintAlphaPercentPref" (5...100, default 60).
        std::function<double()> shelfChromeTintAlphaPercent;
        // The Dock edge the shelves recorded last (bottom until then).
        std::function<DockPosition()> currentDockEdge;
        // The process-wide "enableKestrupHideModePref".
        std::function<bool()> enableKestrupHideMode;
        // The major number of the system version; the platform's by default.
        std::function<int()> systemMajorVersion;
        // The user defaults that hold "previewSizeMultiplierPref"; the
        // standard ones when null.
        Defaults* defaults = nullptr;
    };

    // The values the program uses.
    static RuntimeValues& shared();

    RuntimeValues();
    explicit RuntimeValues(Sources sources);
    // Replaces the sources; values already read keep what they hold.
    void setSources(Sources sources);

    // The shelves' chrome tint as a fraction (the percentage / 100).
    double shelfChromeTintAlpha();
    void setShelfChromeTintAlpha(double fraction);
    void setShelfChromeTintAlphaPercent(double percent) { setShelfChromeTintAlpha(percent / 100); }

    // The number stored under "previewSizeMultiplierPref"; 1.0 when nothing is
    // stored, it is not a number, or it is not finite.
    double previewSizeMultiplier();
    void setPreviewSizeMultiplier(double multiplier);
    // The setting's setter: stores the number under the key and sets the value.
    void storePreviewSizeMultiplier(double multiplier);

    // The extensions offered by the drop zones' extension picker.
    QStringList fileExtensionPickerExtensions();
    void setFileExtensionPickerExtensions(const QStringList& extensions);

    // The Dock edge at the previous run of a shelf's Dock-edge handling; at
    // first use the edge recorded at that moment.
    DockPosition previousDockEdge();
    void setPreviousDockEdge(DockPosition edge);

    // A saved copy of the hide-mode setting.
    bool enableKestrupHideModeUserSetting();
    void setEnableKestrupHideModeUserSetting(bool enabled);

    // Application names the full-screen notice remembers: "Kestrup" at first.
    QStringList fullScreenAppsPopoverList();
    void setFullScreenAppsPopoverList(const QStringList& names);
    QStringList fullScreenAppsIgnorePopoverList();
    void setFullScreenAppsIgnorePopoverList(const QStringList& names);

    // The applications of the Files shelf's App Drawer.
    QList<QUrl> storedShelfApps();
    void setStoredShelfApps(const QList<QUrl>& apps);

    // Shelf files that are still cloud placeholders.
    QList<QUrl>& cloudPlaceholderFiles() { return m_cloudPlaceholderFiles; }

    // Links returned by the upload application, by file path.
    QHash<QString, QString>& uploadedLinksByPath() { return m_uploadedLinksByPath; }

    // The drag change count last handled by the shelves' drag handling. The
    // program counts drags itself, from 0.
    qint64 lastHandledDragChangeCount() const { return m_lastHandledDragChangeCount; }
    void setLastHandledDragChangeCount(qint64 count) { m_lastHandledDragChangeCount = count; }

    // The major number of the running system's version, read once.
    int macOSMajorVersion();

    // The on-screen frame last recorded for each shelf window.
    QHash<const QObject*, QRectF>& shelfRestingFrames() { return m_shelfRestingFrames; }

private:
    Sources m_sources;
    std::optional<double> m_shelfChromeTintAlpha;
    std::optional<double> m_previewSizeMultiplier;
    std::optional<QStringList> m_fileExtensionPickerExtensions;
    std::optional<DockPosition> m_previousDockEdge;
    std::optional<bool> m_enableKestrupHideModeUserSetting;
    QStringList m_fullScreenAppsPopoverList{QStringLiteral("Kestrup")};
    QStringList m_fullScreenAppsIgnorePopoverList;
    QList<QUrl> m_storedShelfApps;
    QList<QUrl> m_cloudPlaceholderFiles;
    QHash<QString, QString> m_uploadedLinksByPath;
    qint64 m_lastHandledDragChangeCount = 0;
    std::optional<int> m_macOSMajorVersion;
    QHash<const QObject*, QRectF> m_shelfRestingFrames;
};

} // namespace kestrup
