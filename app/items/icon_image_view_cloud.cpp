// The icon's side of cloud placeholders: starting and following the download
// of a file that is not on this computer yet, the short menu such a file gets,
// the check that holds its hover preview back, and the activity overlay that
// shows while background work on the item runs.

#include "app/dock/cloud_placeholder_detector.h"
#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/items/cloud_download_views.h"
#include "app/items/cloud_placeholder_state.h"
#include "app/items/icon_image_view.h"
#include "app/items/icon_outward_services.h"
#include "app/items/icon_shelf_context.h"
#include "platform/menus/menu_model.h"
#include "platform/notifications/notification_center.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

const QString kDropshareUploadDidComplete = QStringLiteral("kestrupDropshareUploadDidComplete");
constexpr qsizetype kPlaceholderMenuNameLength = 38;

QString fileNameOf(const QUrl& url) {
    return QFileInfo(cloud::standardizedPath(url)).fileName();
}

} // namespace

// --- the outward services' defaults --------------------------------------------------------------

void IconOutwardServices::beginPlaceholderDownloadOnHover(IconImageView& icon, const QUrl& url) {
    icon.performPlaceholderDownloadOnHover(url);
}

void IconOutwardServices::triggerPlaceholderDownload(IconImageView& icon, const QUrl& url,
                                                     const QString& reason, bool force, bool showMessage) {
    icon.performPlaceholderDownloadTrigger(url, reason, force, showMessage);
}

void IconOutwardServices::downloadCloudFileNow(IconImageView& icon) {
    if (!icon.m_associatedFileURL.isEmpty())
        icon.performPlaceholderDownloadTrigger(icon.m_associatedFileURL,
                                               QStringLiteral("downloadCloudFileNow"), true, true);
}

void IconShelfContext::triggerCloudDownload(const QUrl& fileURL, bool showMessage) {
    Q_UNUSED(showMessage);
    // Reading the values may wait on a sync client's mount.
    dispatch::concurrent([fileURL] {
        if (!cloud::isCloudDownloadInProgress(fileURL))
            return;
        KestrupCloudPlaceholderDetector::shared().requestDownload(fileURL);
        logMessage(QStringLiteral("Download request triggered for file: ") + fileURL.toString());
    });
}

// --- download trigger -----------------------------------------------------------------------------

bool IconImageView::performPlaceholderDownloadTrigger(const QUrl& url, const QString& reason, bool force,
                                                      bool showMessage) {
    if (cloud::resolvePendingCloudDownload(url) || !cloud::isCloudPlaceholderFile(url))
        return false;
    const QString path = cloud::standardizedPath(url);
    const double now = dispatch::uptime();
    const QString name = fileNameOf(url);
    cloud::PlaceholderDownloadCooldowns& cooldowns = cloud::placeholderDownloadCooldowns();
    if (!force && cooldowns.isCoolingDown(path, now)) {
        log(QStringLiteral("Skipping placeholder download retry due to cooldown (") + reason +
            QStringLiteral("): ") + name);
        return false;
    }
    cooldowns.record(path, now);
    log(QStringLiteral("Triggering placeholder download (") + reason + QStringLiteral("): ") + name);
    IconShelfContext* shelf = shelfContext();
    if (!shelf)
        return false;
    shelf->triggerCloudDownload(url, showMessage);
    followPlaceholderDownload(url);
    if (showMessage) {
        const QString text = localized(QStringLiteral("Downloading \"%@\" from cloud..."), name);
        showShelfMessage(text, 0, true);
        m_placeholderDownloadMessage = text;
    }
    return true;
}

void IconImageView::performPlaceholderDownloadOnHover(const QUrl& url) {
    if (m_isPlaceholderDownloadActive)
        return;
    const QString path = cloud::standardizedPath(url);
    const double now = dispatch::uptime();
    cloud::PlaceholderDownloadCooldowns& cooldowns = cloud::placeholderDownloadCooldowns();
    if (cooldowns.isCoolingDown(path, now))
        return;
    cooldowns.record(path, now);
    IconShelfContext* shelf = shelfContext();
    if (!shelf)
        return;
    shelf->triggerCloudDownload(url, false);
    followPlaceholderDownload(url);
}

void IconImageView::followPlaceholderDownload(const QUrl& url) {
    if (m_isPlaceholderDownloadActive)
        return;
    m_isPlaceholderDownloadActive = true;
    for (QWidget* badge : placeholderIndicatorViews())
        badge->hide();
    showActivityOverlay();
    m_placeholderDownloadCheckRound = 0;
    scheduleCloudDownloadCheck(url);
}

void IconImageView::handlePlaceholderIndicatorClick() {
    if (!m_associatedFileURL.isEmpty())
        triggerPlaceholderDownload(m_associatedFileURL, QStringLiteral("placeholderIndicatorClick"), true,
                                   true);
}

QList<QWidget*> IconImageView::placeholderIndicatorViews() const {
    QList<QWidget*> badges;
    for (QObject* child : children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (view && view->objectName() == QLatin1String(kPlaceholderIndicatorIdentifier))
            badges.append(view);
    }
    return badges;
}

// --- following a download -----------------------------------------------------------------------

void IconImageView::scheduleCloudDownloadCheck(const QUrl& url) {
    ++m_placeholderDownloadCheckRound;
    QPointer<IconImageView> weak(this);
    m_placeholderDownloadCheckWorkItem = dispatch::runAfter(1.0, [weak, url] {
        if (weak)
            weak->runCloudDownloadCheck(url);
    });
}

void IconImageView::runCloudDownloadCheck(const QUrl& url) {
    if (!m_isPlaceholderDownloadActive)
        return;
    if (cloud::isCloudDownloadInProgress(url)) {
        if (m_placeholderDownloadCheckRound < kPlaceholderDownloadCheckRounds) {
            scheduleCloudDownloadCheck(url);
            return;
        }
        m_isPlaceholderDownloadActive = false;
        hideActivityOverlay();
        for (QWidget* badge : placeholderIndicatorViews())
            badge->show();
        m_placeholderDownloadMessage.reset();
        showShelfMessage(
            localized(
                QStringLiteral("Couldn't download \"%@\". Check your cloud client or internet connection."),
                fileNameOf(url)),
            kPlaceholderDownloadFailureMessageSeconds, false);
        return;
    }
    m_isPlaceholderDownloadActive = false;
    hideActivityOverlay();
    m_isShowingPlaceholderIndicator = false;
    for (QWidget* badge : placeholderIndicatorViews())
        delete badge;
    // The persistent message would otherwise stay until something else
    // replaced it, long after the file arrived.
    if (m_placeholderDownloadMessage) {
        if (IconShelfContext* shelf = shelfContext())
            shelf->dismissTemporaryMessageIfShown(*m_placeholderDownloadMessage);
        m_placeholderDownloadMessage.reset();
    }
}

// --- the hover preview of a placeholder ------------------------------------------------------------

bool IconImageView::holdPreviewForCloudPlaceholder(quint64 generation, const QUrl& url) {
    if (cloud::resolvePendingCloudDownload(url))
        return false;
    const QList<QUrl> listed = cloud::pendingCloudPlaceholderURLs();
    if (!listed.contains(url))
        return false;
    if (shelfContext()) {
        QPointer<IconImageView> weak(this);
        for (const QUrl& file : listed) {
            KestrupCloudPlaceholderDetector::shared().isCloudPlaceholder(
                file, [weak, file](bool isPlaceholder) {
                    if (!weak)
                        return;
                    if (IconShelfContext* shelf = weak->shelfContext())
                        shelf->handleCloudPlaceholderCheckResult(isPlaceholder, file);
                });
        }
    }
    log(QStringLiteral("Preview disabled for placeholder file: ") + url.toString());
    showFileNamePopover(generation, url);
    return true;
}

// --- the placeholder menu -------------------------------------------------------------------------

std::shared_ptr<menus::MenuModel> IconImageView::placeholderContextMenu(const QUrl& url) {
    auto menu = std::make_shared<menus::MenuModel>(localized(QStringLiteral("Context Menu")));
    QPointer<IconImageView> weak(this);
    const auto act = [weak](auto run) {
        return [weak, run](const menus::MenuEntry& sender) {
            if (weak)
                run(*weak, sender);
        };
    };
    const auto image = [](const QString& symbol, const QString& description = {}) {
        return std::optional<menus::MenuImage>(menus::MenuImage{symbol, description, std::nullopt});
    };

    QString name = fileNameOf(url);
    if (name.size() > kPlaceholderMenuNameLength)
        name = shortenFileName(name, int(kPlaceholderMenuNameLength));
    const bool folder = QFileInfo(cloud::standardizedPath(url)).isDir();
    const QString infoTitle =
        localized(folder ? QStringLiteral("Folder: %@") : QStringLiteral("File: %@"), name);
    menus::MenuEntry info =
        menus::MenuEntry::item(infoTitle, act([](IconImageView& icon, const menus::MenuEntry&) {
                                   IconOutwardServices::shared().showGetInfo(icon);
                               }));
    info.m_image = image(QStringLiteral("info.circle.fill"), infoTitle);
    menu->addEntry(info);

    menus::MenuEntry note = menus::MenuEntry::item(
        localized(QStringLiteral("This file is stored in the cloud and is not downloaded yet.")));
    note.m_enabled = false;
    menu->addEntry(note);

    menus::MenuEntry copyInfo = menus::MenuEntry::item(
        localized(QStringLiteral("Copy File Info")),
        act([](IconImageView& icon, const menus::MenuEntry& sender) {
            IconOutwardServices::shared().copyFileInfo(icon, sender.m_representedObject.toUrl());
        }));
    copyInfo.m_image = image(QStringLiteral("info.circle"));
    copyInfo.m_representedObject = url;
    menu->addEntry(copyInfo);
    menu->addEntry(menus::MenuEntry::separator());

    menus::MenuEntry download = menus::MenuEntry::item(
        localized(QStringLiteral("Download Now")), act([](IconImageView& icon, const menus::MenuEntry&) {
            IconOutwardServices::shared().downloadCloudFileNow(icon);
        }));
    download.m_image = image(QStringLiteral("icloud.and.arrow.down"));
    menu->addEntry(download);
    menu->addEntry(menus::MenuEntry::separator());

    menus::MenuEntry reveal = menus::MenuEntry::item(localized(QStringLiteral("Show in Finder")),
                                                     act([](IconImageView& icon, const menus::MenuEntry&) {
                                                         IconOutwardServices::shared().revealInFinder(icon);
                                                     }));
    reveal.m_image = image(QStringLiteral("folder"));
    menu->addEntry(reveal);

    menus::MenuEntry copyPath = menus::MenuEntry::item(localized(QStringLiteral("Copy Pathname")),
                                                       act([](IconImageView& icon, const menus::MenuEntry&) {
                                                           IconOutwardServices::shared().copyPathname(icon);
                                                       }));
    copyPath.m_image = image(QStringLiteral("doc.on.doc"));
    menu->addEntry(copyPath);

    menus::MenuEntry settings = menus::MenuEntry::item(
        localized(QStringLiteral("Settings")), act([](IconImageView& icon, const menus::MenuEntry&) {
            IconOutwardServices::shared().openPreferencesWithTabIndex(icon, 0);
        }));
    settings.m_image = image(QStringLiteral("gearshape"));
    menu->addEntry(settings);
    return menu;
}

// --- activities -----------------------------------------------------------------------------------

void IconImageView::beginActivity(const QString& identifier) {
    if (!dispatch::isMainThread()) {
        QPointer<IconImageView> weak(this);
        dispatch::runSoon([weak, identifier] {
            if (weak)
                weak->beginActivity(identifier);
        });
        return;
    }
    m_activeBackgroundTaskIDs.insert(identifier);
    showActivityOverlay();
}

void IconImageView::beginActivity(const QString& identifier, double timeout, bool noTimeout) {
    if (!dispatch::isMainThread()) {
        QPointer<IconImageView> weak(this);
        dispatch::runSoon([weak, identifier, timeout, noTimeout] {
            if (weak)
                weak->beginActivity(identifier, timeout, noTimeout);
        });
        return;
    }
    beginActivity(identifier);
    if (noTimeout || timeout <= 0)
        return;
    QPointer<IconImageView> weak(this);
    dispatch::runAfter(timeout, [weak, identifier] {
        if (weak && weak->m_activeBackgroundTaskIDs.contains(identifier))
            weak->endActivity(identifier);
    });
}

void IconImageView::endActivity(const QString& identifier) {
    if (!dispatch::isMainThread()) {
        QPointer<IconImageView> weak(this);
        dispatch::runSoon([weak, identifier] {
            if (weak)
                weak->endActivity(identifier);
        });
        return;
    }
    m_activeBackgroundTaskIDs.remove(identifier);
    if (m_activeBackgroundTaskIDs.isEmpty())
        hideActivityOverlay();
}

void IconImageView::observeDropshareUploads() {
    QPointer<IconImageView> weak(this);
    m_dropshareUploadObserverToken = NotificationCenter::defaultCenter().addObserver(
        kDropshareUploadDidComplete,
        [weak](const Notification& notification) {
            if (!weak || weak->m_associatedFileURL.isEmpty())
                return;
            const QVariant file = notification.userInfo.value(QStringLiteral("file"));
            if (file.typeId() != QMetaType::QString)
                return;
            const QString path = weak->m_associatedFileURL.toLocalFile();
            if (file.toString() == path)
                weak->endActivity(QStringLiteral("dropshare:") + path);
        },
        nullptr, true);
}

// --- the activity overlay -------------------------------------------------------------------------

IconImageView::ActivityOverlayMetrics IconImageView::activityOverlayMetrics() const {
    const double m = std::min(width(), height());
    if (m < 1)
        return {18.0, 11.0, 9.0};
    const double diameter = std::round(std::min(36.0, std::max(18.0, 0.46 * m)));
    const double side = std::round(std::min(diameter - 7.0, std::max(11.0, 0.26 * m)));
    return {diameter, side, diameter / 2.0};
}

void IconImageView::showActivityOverlay() {
    if (auto* spinner = qobject_cast<ActivitySpinnerView*>(m_activityIndicator.data())) {
        spinner->startAnimation();
        if (m_activityOverlayView)
            m_activityOverlayView->show();
        layoutActivityOverlay();
        return;
    }
    auto* overlay = new ActivityOverlayView(this);
    overlay->setObjectName(QStringLiteral("kestrup.activityOverlay"));
    overlay->setGeometry(QRect());
    auto* spinner = new ActivitySpinnerView(overlay);
    spinner->startAnimation();
    overlay->show();
    overlay->raise();
    m_activityOverlayView = overlay;
    m_activityIndicator = spinner;
    layoutActivityOverlay();
}

void IconImageView::layoutActivityOverlay() {
    auto* spinner = qobject_cast<ActivitySpinnerView*>(m_activityIndicator.data());
    auto* overlay = qobject_cast<ActivityOverlayView*>(m_activityOverlayView.data());
    if (!spinner || !overlay)
        return;
    const ActivityOverlayMetrics metrics = activityOverlayMetrics();
    const double d = metrics.m_diameter;
    const double s = metrics.m_indicatorSide;
    const QPointF centre = QRectF(rect()).center();
    overlay->setGeometry(QRectF(centre.x() - d / 2, centre.y() - d / 2, d, d).toRect());
    overlay->setCornerRadius(metrics.m_cornerRadius);
    spinner->setControlSize(s <= 10   ? ActivitySpinnerView::ControlSize::mini
                            : s <= 13 ? ActivitySpinnerView::ControlSize::small
                                      : ActivitySpinnerView::ControlSize::regular);
    spinner->setGeometry(QRectF((d - s) / 2, (d - s) / 2, s, s).toRect());
}

void IconImageView::hideActivityOverlay() {
    if (auto* spinner = qobject_cast<ActivitySpinnerView*>(m_activityIndicator.data())) {
        spinner->stopAnimation();
        spinner->setParent(nullptr);
        delete spinner;
    }
    m_activityIndicator = nullptr;
    delete m_activityOverlayView.data();
    m_activityOverlayView = nullptr;
}

} // namespace kestrup
