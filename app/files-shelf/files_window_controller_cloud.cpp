// The cloud badge of the Files shelf's icons: once the placeholder test has
// answered for an item, its icon gets the badge that starts the download, or
// the file leaves the list of placeholders.

#include "app/dock/cloud_placeholder_detector.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/foundation/localized.h"
#include "app/items/cloud_download_views.h"
#include "app/items/cloud_placeholder_state.h"
#include "app/items/icon_image_view.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace kestrup {

void FilesWindowServices::applyCloudPlaceholderState(FilesWindowController& controller, IconImageView* icon,
                                                     const QUrl& url) {
    Q_UNUSED(controller);
    QPointer<IconImageView> weak(icon);
    KestrupCloudPlaceholderDetector::shared().isCloudPlaceholder(url, [weak, url](bool isPlaceholder) {
        if (weak)
            FilesWindowController::applyCloudPlaceholderState(isPlaceholder, url, weak);
    });
}

void FilesWindowController::applyCloudPlaceholderState(bool isPlaceholder, const QUrl& url,
                                                       IconImageView* icon) {
    if (!isPlaceholder) {
        cloud::removePendingCloudPlaceholder(url);
        if (icon)
            icon->m_isShowingPlaceholderIndicator = false;
        return;
    }
    cloud::addPendingCloudPlaceholder(url);
    if (!icon)
        return;
    icon->m_isShowingPlaceholderIndicator = true;
    const double side = std::round(std::min(icon->width(), icon->height()) * 0.3);
    auto* badge = new PlaceholderIndicatorView(icon, side, 1.0);
    badge->setObjectName(QLatin1String(kPlaceholderIndicatorIdentifier));
    badge->setToolTip(localized(QStringLiteral("Download Now")));
    badge->setAccessibleDescription(QStringLiteral("Unreadable"));
    QPointer<IconImageView> weak(icon);
    badge->m_onClick = [weak] {
        if (weak)
            weak->handlePlaceholderIndicatorClick();
    };
    badge->show();
    badge->raise();
}

void FilesWindowController::dismissTemporaryMessageIfShown(const QString& text) {
    if (m_temporaryMessageWindow && m_temporaryMessage && m_temporaryMessage->m_text == text)
        dismissTemporaryMessage();
}

} // namespace kestrup
