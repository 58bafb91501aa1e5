#pragma once

// The small facts about the Files shelf's configuration that its layout,
// menus, drop handling, stacks and paging all need: the enabled file areas
// and their titles, the content mode, the paging layout, the size of the
// utility buttons, the widget frame guard and the screen facts (position
// mode, the saved screen, the screen under the pointer). Each function reads
// the current setting values at every call and keeps nothing. Main thread.

#include "platform/screens/screens.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAbstractButton;

namespace kestrup {

inline constexpr int maximumFilesShelfAreaCount = 3;

// The enabled flag of each of the three areas: the stored flags cut or padded
// (with off) to three; when none is on, the first "filesShelfDragDropAreaCountPref"
// (held to 1...3) are; the first area is always on.
QList<bool> filesShelfAreaEnabledFlags();
// 1 while areas are switched off; else the number of enabled areas (1...3).
int filesShelfActiveAreaCount();
// The indices held to 0...max(count, 1) − 1, without repeats, ascending;
// {0} when nothing is left. With `useActiveAreaCount` the count is the
// active area count.
QList<int> normalizedFilesShelfAreaIndices(const QList<int>& indices, int areaCount, bool useActiveAreaCount);
// The titles of the enabled areas in area order (indexed by position among
// them), padded to three with "Area %d".
QStringList filesShelfAreaTitles();

// "mediaControls" or "systemInfo" when the setting is exactly that, else
// "files".
QString normalizedFilesShelfContentMode();
bool isFilesShelfWidgetContentMode();
bool isFilesShelfMediaControlsContentMode();
bool isFilesShelfSystemInfoContentMode();
// False only when the paging layout, trimmed, is exactly "gridPages".
bool isFilesShelfPagingListLayout();

// The utility buttons' symbol size: 8 points at 100 %, the scale held to
// 50...150 %. Also resolves the shelf edge and records it as the effective
// edge.
double filesShelfUtilityButtonSymbolPointSize();
// Whether `bounds` leave no room for the content-mode cycle button on a side
// edge (by width) or the bottom edge (by height).
bool isFilesShelfTooSmallForModeCycleButton(bool sideEdge, const QRectF& bounds);
// Gives the cycle button its symbol, tint, tooltip and accessible texts.
void configureFilesShelfContentModeCycleButton(QAbstractButton& button, const QColor& tint,
                                               double symbolPointSize);

// The zero rectangle when any member is not finite; else the origin with the
// size raised to at least 0.
QRectF sanitizedWidgetFrame(const QRectF& frame);

// The position mode stored in the user defaults as a string, else the
// setting's value.
QString storedFilesShelfPositionMode();
// The screen named by "defaultScreenName" in the user defaults, if connected.
std::optional<Screen> storedDefaultScreen();

// The first of `screens` whose frame contains `point` (program space); none,
// after a warning through `log`, when no frame does.
std::optional<Screen> screenContainingPointer(const QPointF& point, const QList<Screen>& screens,
                                              const std::function<void(const QString&)>& log);

} // namespace kestrup
