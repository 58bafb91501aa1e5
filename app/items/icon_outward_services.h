#pragma once

// What an item view hands to the parts of the program that own previews,
// cloud downloads, key handling and the item actions: the hover preview and
// the file-name popover, the download of a cloud placeholder, the icon's
// local key monitor, and moving an item to the Bin or off its shelf. All
// but the hover preview, the name popover and the cloud download do nothing
// until their owners install the real ones; tests install a recording one.
// Main thread only.

#include <QString>
#include <QUrl>

class QWidget;

namespace kestrup {

class IconImageView;

class IconOutwardServices {
public:
    virtual ~IconOutwardServices() = default;

    // The services in use: the installed ones, else ones that do nothing.
    static IconOutwardServices& shared();
    // Installs `services` (not owned); null puts the do-nothing ones back.
    static void setShared(IconOutwardServices* services);

    // Shows the item's hover preview (the icon's own decision and routing).
    virtual void showPreview(IconImageView& icon, QWidget* positioningView, quint64 generation,
                             const QUrl& url);
    // Shows the item's full name in a popover beside the icon.
    virtual void showFileNamePopover(IconImageView& icon, quint64 generation, const QUrl& url);
    // --- cloud placeholders and downloads
    // The icon's own download of a cloud placeholder (the default runs it).
    virtual void beginPlaceholderDownloadOnHover(IconImageView& icon, const QUrl& url);
    virtual void triggerPlaceholderDownload(IconImageView& icon, const QUrl& url, const QString& reason,
                                            bool force, bool showMessage);
    // The item actions of the placeholder menu. Downloading asks the icon for
    // a forced download with its message; the others do nothing until their
    // owner installs them.
    virtual void showGetInfo(IconImageView& icon) { Q_UNUSED(icon); }
    virtual void copyFileInfo(IconImageView& icon, const QUrl& url) {
        Q_UNUSED(icon);
        Q_UNUSED(url);
    }
    virtual void downloadCloudFileNow(IconImageView& icon);
    virtual void revealInFinder(IconImageView& icon) { Q_UNUSED(icon); }
    virtual void copyPathname(IconImageView& icon) { Q_UNUSED(icon); }
    virtual void openPreferencesWithTabIndex(IconImageView& icon, int tabIndex) {
        Q_UNUSED(icon);
        Q_UNUSED(tabIndex);
    }
    // --- end of cloud placeholders and downloads
    virtual void installLocalKeyMonitor(IconImageView& icon) { Q_UNUSED(icon); }
    virtual void removeLocalKeyMonitor(IconImageView& icon) { Q_UNUSED(icon); }
    // Moves the item's file to the Bin (after asking) and takes it off its shelf.
    virtual void deleteFile(IconImageView& icon) { Q_UNUSED(icon); }
    // Takes the item off its shelf; the file stays.
    virtual void removeFile(IconImageView& icon) { Q_UNUSED(icon); }
};

} // namespace kestrup
