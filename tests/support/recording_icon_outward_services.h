#pragma once

// Records what item views hand to the preview, download, key and item-action
// owners, installing itself while it lives.

#include "app/items/icon_image_view.h"
#include "app/items/icon_outward_services.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>

namespace kestrup::test {

class RecordingIconOutwardServices : public IconOutwardServices {
public:
    struct Call {
        QString m_name;
        QPointer<IconImageView> m_icon;
        QUrl m_url;
        quint64 m_generation = 0;
        QString m_reason;
    };

    RecordingIconOutwardServices() { IconOutwardServices::setShared(this); }
    ~RecordingIconOutwardServices() override { IconOutwardServices::setShared(nullptr); }

    void showPreview(IconImageView& icon, QWidget*, quint64 generation, const QUrl& url) override {
        m_calls.append({QStringLiteral("showPreview"), &icon, url, generation, {}});
    }
    void showFileNamePopover(IconImageView& icon, quint64 generation, const QUrl& url) override {
        m_calls.append({QStringLiteral("showFileNamePopover"), &icon, url, generation, {}});
    }
    void beginPlaceholderDownloadOnHover(IconImageView& icon, const QUrl& url) override {
        m_calls.append({QStringLiteral("beginPlaceholderDownloadOnHover"), &icon, url, 0, {}});
        if (m_runsPlaceholderDownloads)
            IconOutwardServices::beginPlaceholderDownloadOnHover(icon, url);
    }
    void triggerPlaceholderDownload(IconImageView& icon, const QUrl& url, const QString& reason, bool force,
                                    bool showMessage) override {
        m_calls.append({QStringLiteral("triggerPlaceholderDownload"), &icon, url, 0, reason});
        if (m_runsPlaceholderDownloads)
            IconOutwardServices::triggerPlaceholderDownload(icon, url, reason, force, showMessage);
    }
    // The item actions of the placeholder menu.
    void showGetInfo(IconImageView& icon) override {
        m_calls.append({QStringLiteral("showGetInfo"), &icon, icon.m_associatedFileURL, 0, {}});
    }
    void copyFileInfo(IconImageView& icon, const QUrl& url) override {
        m_calls.append({QStringLiteral("copyFileInfo"), &icon, url, 0, {}});
    }
    void downloadCloudFileNow(IconImageView& icon) override {
        m_calls.append({QStringLiteral("downloadCloudFileNow"), &icon, icon.m_associatedFileURL, 0, {}});
    }
    void revealInFinder(IconImageView& icon) override {
        m_calls.append({QStringLiteral("revealInFinder"), &icon, icon.m_associatedFileURL, 0, {}});
    }
    void copyPathname(IconImageView& icon) override {
        m_calls.append({QStringLiteral("copyPathname"), &icon, icon.m_associatedFileURL, 0, {}});
    }
    void openPreferencesWithTabIndex(IconImageView& icon, int tabIndex) override {
        m_calls.append({QStringLiteral("openPreferencesWithTabIndex"), &icon, {}, quint64(tabIndex), {}});
    }
    // Whether the downloads also run as the program runs them (they are only
    // recorded otherwise).
    bool m_runsPlaceholderDownloads = false;
    void installLocalKeyMonitor(IconImageView& icon) override {
        m_calls.append({QStringLiteral("installLocalKeyMonitor"), &icon, {}, 0, {}});
    }
    void removeLocalKeyMonitor(IconImageView& icon) override {
        m_calls.append({QStringLiteral("removeLocalKeyMonitor"), &icon, {}, 0, {}});
    }
    void deleteFile(IconImageView& icon) override {
        m_calls.append({QStringLiteral("deleteFile"), &icon, icon.m_associatedFileURL, 0, {}});
    }
    void removeFile(IconImageView& icon) override {
        m_calls.append({QStringLiteral("removeFile"), &icon, icon.m_associatedFileURL, 0, {}});
    }

    // The calls named `name`, in order.
    QList<Call> callsNamed(const QString& name) const {
        QList<Call> found;
        for (const Call& call : m_calls) {
            if (call.m_name == name)
                found.append(call);
        }
        return found;
    }
    // The names of the preview calls (preview and file name), in order.
    QStringList shownPreviews() const {
        QStringList names;
        for (const Call& call : m_calls) {
            if (call.m_name == QLatin1String("showPreview") ||
                call.m_name == QLatin1String("showFileNamePopover"))
                names.append(call.m_name);
        }
        return names;
    }

    QList<Call> m_calls;
};

} // namespace kestrup::test
