#include "app/files-shelf/files_shelf_placement_pieces.h"

#include "app/foundation/helpers/screen_names.h"
#include "platform/defaults/defaults.h"

namespace kestrup {

namespace {

std::optional<QSizeF> screenSize(const std::optional<Screen>& screen) {
    if (!screen)
        return std::nullopt;
    return screen->m_frame.size();
}

} // namespace

QRectF filesShelfFrameOnEdge(const QString& edge, const std::optional<Screen>& screen, bool keepPosition,
                             const QRectF& automaticFrame, double maximumWidth, double maximumHeight,
                             const FilesShelfFrameSettings& settings) {
    return applyManualShelfSizeAndEdgeOffset(edge, screenSize(screen), keepPosition, automaticFrame,
                                             maximumWidth, maximumHeight, settings);
}

QRectF applyFilesShelfOuterEdgeOffset(const QString& edge, const std::optional<Screen>& screen,
                                      const QRectF& frame, const FilesShelfFrameSettings& settings) {
    return applyOuterEdgeOffset(edge, screenSize(screen), frame, settings);
}

QRectF clampShelfFrameToScreen(const Screen& screen, const QRectF& frame, const QPointF& fallbackOrigin,
                               const QSizeF& minimumSize) {
    return sanitizeShelfFrame(screen.m_frame, frame, fallbackOrigin, minimumSize.width(),
                              minimumSize.height());
}

void storeDefaultScreenName(const std::optional<Screen>& screen) {
    Defaults::standard().set(QStringLiteral("defaultScreenName"), screenDisplayName(screen));
}

} // namespace kestrup
