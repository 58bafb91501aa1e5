#pragma once

// Small functions without side effects that turn stored setting values into
// the values the program works with: string normalisers, the lenient reads of
// enumerations, the area-mode list, clamps of numeric settings and values
// derived from several settings. Where a value comes from a setting, the
// caller passes the setting's current value in.

#include "app/preferences/finder_alternative_settings.h"
#include "app/preferences/preference_enums.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/settings_profile.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <optional>

namespace kestrup {

class Defaults;

// --- animation and item names -------------------------------------------------

// `duration` scaled by the animation speed ("relaxed" 1.35, "normal" 1,
// "snappy" 0.72, "fast" 0.52; any other value counts as "normal"), never below
// 0.04 seconds (a NaN product also gives 0.04).
double scaledAnimationDuration(double duration, const QString& animationSpeed);
inline constexpr double minimumAnimationDuration = 0.04;

// "relaxed", "normal", "snappy" or "fast" kept; anything else, or none, gives
// "normal".
QString normalizedAnimationSpeed(const std::optional<QString>& speed);
// "semibold" or "bold" kept; anything else gives "regular".
QString normalizedFilenameFontWeight(const QString& weight);
// Its QFont weight is shelfFilenameFontWeight (gui/shelf_theme.h).
// "txt", "md", "rtf" or "textClipping" kept; anything else, or none, gives
// "textClipping".
QString normalizedTextDropFormat(const std::optional<QString>& format);
// "plainText" or "file" kept; anything else, or none, gives "plainText".
QString normalizedTextDragOutBehavior(const std::optional<QString>& behavior);

// --- lists ----------------------------------------------------------------------

// The modes of one Screenshots & Downloads area. A present list is trimmed,
// emptied entries and unknown modes dropped (a list that yields nothing stays
// empty); without a list the trimmed legacy value names the one mode; with
// neither, or an unknown legacy value, the fallback alone. Repeats are
// removed and every `off` dropped.
QList<ScreenshotsShelfAreaMode> parseScreenshotsShelfAreaModes(const std::optional<QStringList>& stored,
                                                               const std::optional<QString>& legacy,
                                                               ScreenshotsShelfAreaMode fallback);
QStringList areaModeRawValues(const QList<ScreenshotsShelfAreaMode>& modes);

// --- clamps -----------------------------------------------------------------------
// Each limits the value to its setting's range in the settings table (noted
// here for the reader); a NaN value gives the lower bound.

double clampedDropShelfCompactCollapsedSize(double value);         // 45...125
double clampedDropShelfCompactExpandedSize(double value);          // 50...200
double clampedShelfFilenameFontSize(double value);                 // 7...14
double clampedShelfUtilityButtonScalePercent(double value);        // 50...150
double clampedShelfFilenameAlphaPercent(double value);             // 5...100
double clampedFilesShelfIconSpacingPercent(double value);          // 50...260
double clampedShelfEmptyStateAlphaMultiplierPercent(double value); // 0...100
double clampedHiddenModeDetectThreshold(double value);             // 1...64
double clampedHideModeHotAreaThickness(double value);              // 2...160
double clampedReverseHideEdgeContactThickness(double value);       // 1...32

// The offset in points that an icon-spacing percentage (neutral 100) adds:
// the percentage limited to 50...260, then 0.22 per point below 100 and 0.35
// per point above it (-11 ... 56).
double iconSpacingAdjustment(double percent);

// A Dock-glass blur percentage: the number stored under `key` (100 when there
// is none, it is not a number or it is not finite), limited to 0...200.
double glassBlurPercentSetting(const Defaults& defaults, const QString& key);

// --- glass, tint and drop shelves -----------------------------------------------

// Every variant except `deep` and `appleDock`.
bool isDropShelfGlassVariant(ShelfLiquidGlassVariant variant);

// Whether Liquid Glass is on while "ShelfLiquidGlassEnabled" is unset: the
// theme is `theme`, else `storedTheme` (the text stored under "KestrupTheme"),
// else `currentShelfTheme`; true only for "dockInspired" where the glass view
// is available.
bool defaultLiquidGlassEnabled(const std::optional<QString>& theme, const std::optional<QString>& storedTheme,
                               const QString& currentShelfTheme = QStringLiteral("dockInspired"));

double defaultShelfChromeTintAlphaPercent();
// The tint alpha percentage as a fraction.
inline constexpr double shelfChromeTintAlphaFraction(double tintAlphaPercent) {
    return tintAlphaPercent / 100;
}
// The only drop-shelf style the program produces.
QString defaultDropShelfStyle();

// n when it is 0, 15, 60, 120 or 240; none otherwise, and the reader keeps the
// key's default. 0 means that the drop shelf is not dismissed automatically.
std::optional<int> validatedAutoDismissSeconds(qint64 seconds);

// --- AI workflow ---------------------------------------------------------------------

// Whether the chosen AI-workflow provider can run: the Shortcut provider needs
// the Shortcut installed and a non-blank name; every other provider value a
// non-blank API key.
bool isAIWorkflowConfigured(const QString& provider, bool chatGPTShortcutInstalled,
                            const QString& chatGPTShortcutName, const QString& apiKey);

// --- stored record lists -----------------------------------------------------------

// The drop shelves' folder monitors stored under
// "temporaryDropShelvesFolderMonitorConfigsPref", in stored order, each depth
// limited to 1...5. Absent or undecodable data gives the empty list (one bad
// entry spoils the whole list); nothing is logged.
QList<TemporaryDropShelfFolderMonitorConfig> loadDropShelfFolderMonitorConfigs(const Defaults& defaults);
// The file-manager applications stored under "finderReplacementAppsPref", in
// stored order, without the entries whose name is blank or whose application
// path is empty. Absent or undecodable data gives the empty list.
QList<FinderReplacementAppConfig> loadFinderReplacementApps(const Defaults& defaults);
inline constexpr int minimumDropShelfMonitorSubfolderDepth = 1;
inline constexpr int maximumDropShelfMonitorSubfolderDepth = 5;

// --- raw-value parsers ---------------------------------------------------------------

// The Dock-inspired style ("default", "semiTranslucent", "opaque") and the
// Screenshots & Downloads clipboard capture scope ("history", "screenshotsOnly",
// "imagesOnly") as their index 0...2, compared exactly; none for other text.
std::optional<int> dockInspiredStyleFromRawValue(const QString& text);
std::optional<int> screenshotsClipboardCaptureScopeFromRawValue(const QString& text);

// --- settings pages ------------------------------------------------------------------

// The help rows of a shelf's swipe gestures for its stored swipe mode (trimmed,
// compared exactly) and the current shelf side.
QList<ShelfGestureDetail> gestureDetails(bool forScreenshotsShelf, const QString& swipeGestureMode,
                                         const QString& shelfSide);
QList<ShelfGestureDetail> filesShelfGestureDetails(const QString& swipeGestureMode, const QString& shelfSide);
QList<ShelfGestureDetail> screenshotsShelfGestureDetails(const QString& swipeGestureMode,
                                                         const QString& shelfSide);

// One line per value, "key=" and the value's comparison text, in the map's
// order; the caller sorts and joins them to compare two sets of values.
QStringList settingsProfileValueLines(const QMap<QString, SettingsProfileValue>& values);

// "index: (x,y) width×height", every number as a whole number.
QString screenFrameText(int index, const QRectF& frame);
// `screenFrameText` of every screen frame, numbered from 0, in list order.
QStringList screenFrameTexts(const QList<QRectF>& screenFrames);
// The same of a list of screen records (the settings' SettingsScreen, the
// platform's Screen: anything with an `m_frame`), such as the current screens.
template <typename ScreenList>
requires requires(const ScreenList& screens) {
    QRectF(screens.front().m_frame);
}
QStringList screenFrameTexts(const ScreenList& screens) {
    QList<QRectF> frames;
    frames.reserve(screens.size());
    for (const auto& screen : screens)
        frames.append(screen.m_frame);
    return screenFrameTexts(frames);
}

// --- folders -----------------------------------------------------------------------------

// Each folder paired with the standardised URLs of its direct entries (hidden
// entries left out; none when it cannot be read), taken before archives are
// extracted into it so that the new items can be told apart.
QList<QPair<QUrl, QSet<QUrl>>> snapshotFolderContents(const QSet<QUrl>& folders);

} // namespace kestrup
