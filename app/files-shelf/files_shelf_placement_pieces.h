#pragma once

// The steps that turn the Files shelf's automatic frame beside the Dock into
// the frame it takes: the user's sizes, centring and edge offset, then the
// outer-edge offset, then the clamp to the screen; and the record of the
// screen it was placed on. Frames are in the program's screen space (origin
// at the lower left, y up); edges are "Left", "Right" and anything else for
// the bottom. The size settings are read from the process-wide values, which
// the caller reloads for the edge first.

#include "app/files-shelf/files_shelf_placement.h"
#include "platform/screens/screens.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace kestrup {

// The automatic frame with the manual width and height (at most `maximumWidth`
// and `maximumHeight`), centred on it unless `keepPosition` or the second
// shelf is shown, moved off the screen edge by the edge offset (at least −4).
QRectF filesShelfFrameOnEdge(const QString& edge, const std::optional<Screen>& screen, bool keepPosition,
                             const QRectF& automaticFrame, double maximumWidth, double maximumHeight,
                             const FilesShelfFrameSettings& settings = FilesShelfFrameSettings::current());
// The frame shortened at its outer end by the outer-edge offset (at most a
// quarter of the screen along the edge, at most 1400), never below 8 points.
QRectF
applyFilesShelfOuterEdgeOffset(const QString& edge, const std::optional<Screen>& screen, const QRectF& frame,
                               const FilesShelfFrameSettings& settings = FilesShelfFrameSettings::current());
// The frame inside the screen inset by one point, at least `minimumSize`,
// integral; a size or origin that is no finite number takes the minimum or
// the fallback origin.
QRectF clampShelfFrameToScreen(const Screen& screen, const QRectF& frame, const QPointF& fallbackOrigin,
                               const QSizeF& minimumSize);
// Remembers the screen's display name under "defaultScreenName" in the
// user defaults.
void storeDefaultScreenName(const std::optional<Screen>& screen);

} // namespace kestrup
