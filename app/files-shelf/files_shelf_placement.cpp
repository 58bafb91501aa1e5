#include "app/files-shelf/files_shelf_placement.h"

#include "app/dock/dock_geometry.h"
#include "app/dock/dock_shelf_size_filter.h"
#include "app/dock/dock_utilities.h"
#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/foundation/geometry.h"
#include "app/foundation/helpers/screen_hint.h"
#include "app/foundation/helpers/screen_names.h"
#include "app/foundation/string_format.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

const QString kMagnificationTrace = QStringLiteral("DOCK_MAGNIFICATION_DEBUG | ");
const QString kNoDockScreenError = QStringLiteral("Error: could not identify the screen with the Dock.");
const QStringList kTransientCollapseExemptSources{
    QStringLiteral("escapeKey"), QStringLiteral("filesShelfBoundarySwipeClose"),
    QStringLiteral("filesShelfLegacyExpandGestureClose"), QStringLiteral("applyLiveShelfSizingChange")};

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString nameOrNil(const std::optional<Screen>& screen) {
    return screen ? screen->m_localizedName : QStringLiteral("nil");
}

// A size in the platform's standard text, "{w, h}".
QString standardSizeDescription(const QSizeF& size) {
    const QString rect = standardRectDescription(QRectF(QPointF(), size));
    const qsizetype start = rect.indexOf(QLatin1String("}, {")) + 3;
    return rect.mid(start, rect.size() - start - 1);
}

bool isVerticalEdge(const QString& edge) {
    return edge == kLeftShelfEdge || edge == kRightShelfEdge;
}

double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

// The Dock's share of a screen across the edge it was last placed at.
double dockInset(const Screen& screen, DockPosition position) {
    double inset = 0;
    switch (position) {
    case DockPosition::left:
    case DockPosition::right:
        inset = std::abs(screen.m_frame.width() - screen.m_visibleFrame.width());
        break;
    case DockPosition::bottom:
        inset = screen.m_visibleFrame.y() - screen.m_frame.y();
        break;
    case DockPosition::unknown:
        break;
    }
    return std::isnan(inset) || inset < 0 ? 0 : inset;
}

} // namespace

// --- frames -----------------------------------------------------------------------

QRectF integralRect(const QRectF& rect) {
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return QRectF();
    const double left = std::floor(rect.x());
    const double bottom = std::floor(rect.y());
    return QRectF(left, bottom, std::ceil(rect.x() + rect.width()) - left,
                  std::ceil(rect.y() + rect.height()) - bottom);
}

bool sameIntegralFrame(const QRectF& a, const QRectF& b) {
    return integralRect(a) == integralRect(b);
}

bool isFiniteRect(const QRectF& rect) {
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) &&
           std::isfinite(rect.height());
}

bool sameScreenName(const std::optional<Screen>& a, const std::optional<Screen>& b) {
    if (!a || !b)
        return !a && !b;
    return a->m_localizedName == b->m_localizedName;
}

bool sameScreenName(const std::optional<Screen>& screen, const std::optional<QString>& name) {
    if (!screen || !name)
        return !screen && !name;
    return screen->m_localizedName == *name;
}

FilesShelfFrameSettings FilesShelfFrameSettings::current() {
    const SettingValues& values = settingValues();
    FilesShelfFrameSettings settings;
    settings.m_dockGap = values.filesShelfDockGapPref.get();
    settings.m_screenshotsShelfShown = values.dontShowScreenshotsShelfPref.get();
    settings.m_filesHeightMode = values.filesShelfHeightModePref.get();
    settings.m_screenshotsHeightMode = values.screenshotsDownloadsShelfHeightModePref.get();
    settings.m_screenshotsManualHeight = values.screenshotsDownloadsShelfManualHeightPref.get();
    settings.m_screenshotsDockGap = values.screenshotsDownloadsShelfDockGapPref.get();
    settings.m_filesWidthMode = values.filesShelfWidthModePref.get();
    settings.m_filesManualWidth = values.filesShelfManualWidthPref.get();
    settings.m_filesManualHeight = values.filesShelfManualHeightPref.get();
    settings.m_edgeOffset = values.filesShelfEdgeOffsetPref.get();
    settings.m_outerEdgeOffset = values.filesShelfOuterEdgeOffsetPref.get();
    return settings;
}

FilesShelfAutomaticFrame automaticFilesShelfFrame(const FilesShelfFrameInputs& in,
                                                  const FilesShelfFrameSettings& settings) {
    const QRectF& sf = in.m_screenFrame;
    const QRectF& vf = in.m_visibleFrame;
    const QSizeF screenSize = sf.size();
    const double gap =
        static_cast<double>(clampedShelfAlongEdgeShift(settings.m_dockGap, screenSize, in.m_edge));
    const bool shown = settings.m_screenshotsShelfShown;
    const double dockWidth = in.m_dockSize.width();
    const double dockHeight = in.m_dockSize.height();
    FilesShelfAutomaticFrame frame;

    if (isVerticalEdge(in.m_edge)) {
        const bool same = in.m_isVerticalSameSideAsDock;
        const double margin = same ? 2 : 5;
        const double bottomInset = vf.y() - sf.y();
        const double available = vf.height() - 2 * margin;
        const double base = bottomInset + margin;
        if (same) {
            const double sideInset =
                std::max(0.0, in.m_edge == kLeftShelfEdge ? vf.x() - sf.x() : sf.right() - vf.right());
            frame.m_width = dockWidth > 0 ? dockWidth : sideInset > 0 ? sideInset : kStandardSideShelfWidth;
        } else {
            frame.m_width = kStandardSideShelfWidth;
        }
        if (same && (!shown || dockHeight > 0)) {
            // The stretch between the top of the usable area and the top of a
            // vertically centred Dock, keeping gap + 2 points above the Dock.
            const double g2 = 2 * (gap + 2);
            double length = 0;
            if (shown)
                length = std::min(dockHeight, std::max(0.0, available - g2));
            else if (available - g2 >= 0)
                length = std::min(available - g2, std::max(0.0, dockHeight));
            const double free = available - length - g2;
            frame.m_height = std::max(0.0, free) / 2;
            if (frame.m_height <= 50)
                frame.m_height = std::min(frame.m_height, 24.0);
            frame.m_y = available + base - frame.m_height;
        } else if (shown) {
            const double g4 = gap + 4;
            if (shelfPositionModeName(settings.m_filesHeightMode) == QLatin1String("automatic") &&
                shelfPositionModeName(settings.m_screenshotsHeightMode) == QLatin1String("manual")) {
                const double shift = static_cast<double>(
                    clampedShelfAlongEdgeShift(settings.m_screenshotsDockGap, screenSize, in.m_edge));
                const double other = static_cast<double>(
                    clampedBottomShelfHeight(settings.m_screenshotsManualHeight, screenSize, in.m_edge));
                frame.m_height = std::max(0.0, available - other - g4 - shift);
                frame.m_y = base + other + g4 + shift;
            } else {
                frame.m_height = std::max(0.0, (available - g4) / 2);
                frame.m_y = available / 2 + base + g4 / 2;
            }
        } else {
            frame.m_height = 0.75 * available;
            frame.m_y = (available - frame.m_height) / 2 + base;
        }
        frame.m_x = in.m_edge == kLeftShelfEdge ? 5 : sf.width() - frame.m_width - 5;
        return frame;
    }

    frame.m_y = 5;
    const auto besideSideDock = [&] {
        const double half = sf.width() / 2.2 - 2;
        if (shown) {
            frame.m_width = std::max(half - gap, 8.0);
            frame.m_x = sf.width() / 2 - half - 1;
        } else {
            frame.m_width = sf.width() / 1.5;
            frame.m_x = sf.width() / 2 - frame.m_width / 2 - 1;
        }
        frame.m_height = kStandardShelfThickness;
    };
    if (in.m_dockPosition == DockPosition::left || in.m_dockPosition == DockPosition::right) {
        besideSideDock();
    } else if (in.m_dockPosition == DockPosition::bottom && in.m_namesDiffer && in.m_manualMode) {
        besideSideDock();
    } else if (in.m_dockPosition == DockPosition::bottom && in.m_namesDiffer &&
               in.m_explicitTargetOffDockScreen) {
        frame.m_width = std::max(sf.width() / 2 - 6 - gap, 8.0);
        frame.m_x = 3;
        frame.m_height = kStandardShelfThickness;
    } else {
        // Left of a centred bottom Dock, ending gap + 3 points before it.
        const double topInset = sf.height() - vf.height() - (vf.y() - sf.y());
        frame.m_width = std::max((sf.width() - dockWidth) / 2 - 6 - gap, 8.0);
        frame.m_x = 3;
        frame.m_height = std::max(topInset - 1, dockHeight);
    }
    return frame;
}

QRectF applyManualShelfSizeAndEdgeOffset(const QString& edge, const std::optional<QSizeF>& screenSize,
                                         bool keepPosition, const QRectF& frame, double maximumWidth,
                                         double maximumHeight, const FilesShelfFrameSettings& settings) {
    const bool vertical = isVerticalEdge(edge);
    QRectF result = frame;
    if (shelfPositionModeName(settings.m_filesWidthMode) == QLatin1String("manual")) {
        const double width = std::min(maximumWidth, static_cast<double>(clampedSideShelfWidth(
                                                        settings.m_filesManualWidth, screenSize, edge)));
        const double right = result.x() + result.width();
        result.setWidth(width);
        if (edge != kLeftShelfEdge)
            result.moveLeft(right - width);
    }
    if (shelfPositionModeName(settings.m_filesHeightMode) == QLatin1String("manual")) {
        const double height = std::min(maximumHeight, static_cast<double>(clampedBottomShelfHeight(
                                                          settings.m_filesManualHeight, screenSize, edge)));
        const double top = result.y() + result.height();
        result.setHeight(height);
        if (vertical && settings.m_screenshotsShelfShown)
            result.moveTop(top - height);
    }
    if (!keepPosition && !settings.m_screenshotsShelfShown) {
        if (vertical)
            result.moveTop(frame.center().y() - result.height() / 2);
        else
            result.moveLeft(frame.center().x() - result.width() / 2);
    }
    const double offset = static_cast<double>(std::clamp(
        settings.m_edgeOffset, minimumShelfEdgeOffset(edge),
        std::max(minimumShelfEdgeOffset(edge),
                 maximumShelfEdgeOffset(vertical ? result.height() : result.width(), screenSize, edge))));
    if (edge == kLeftShelfEdge)
        result.translate(offset, 0);
    else if (edge == kRightShelfEdge)
        result.translate(-offset, 0);
    else
        result.translate(0, offset);
    return result;
}

QRectF applyOuterEdgeOffset(const QString& edge, const std::optional<QSizeF>& screenSize, const QRectF& frame,
                            const FilesShelfFrameSettings& settings) {
    const double offset =
        static_cast<double>(clampedShelfAlongEdgeShift(settings.m_outerEdgeOffset, screenSize, edge));
    const bool vertical = isVerticalEdge(edge);
    const double length = (vertical ? frame.height() : frame.width()) - 8;
    const double cut = std::min(length, offset);
    if (!(length >= 0) || !(cut > 0))
        return frame;
    QRectF result = frame;
    if (vertical) {
        result.setHeight(frame.height() - cut);
    } else {
        result.moveLeft(frame.x() + cut);
        result.setWidth(frame.width() - cut);
    }
    return result;
}

QRectF sanitizeShelfFrame(const QRectF& screenFrame, const QRectF& frame, const QPointF& fallbackOrigin,
                          double minimumWidth, double minimumHeight) {
    const QRectF bounds = screenFrame.adjusted(1, 1, -1, -1);
    const double width =
        std::max(minimumWidth, std::min(finiteOr(frame.width(), minimumWidth), bounds.width()));
    const double height =
        std::max(minimumHeight, std::min(finiteOr(frame.height(), minimumHeight), bounds.height()));
    const auto hold = [](double value, double low, double high) {
        return std::max(low, std::min(value, high));
    };
    const double x =
        hold(finiteOr(frame.x(), fallbackOrigin.x()), bounds.x(), bounds.x() + bounds.width() - width);
    const double y =
        hold(finiteOr(frame.y(), fallbackOrigin.y()), bounds.y(), bounds.y() + bounds.height() - height);
    return integralRect(QRectF(x, y, width, height));
}

// --- the placement ------------------------------------------------------------------------

const QString FilesShelfPlacement::kAutoAdjustTip = QStringLiteral(
    "Tip: Kestrup auto-adjusts to fit the space, click on an empty space to trigger adjustment if needed.");

FilesShelfPlacementFields FilesShelfPlacementFields::of(FilesShelfPlacementState& state) {
    return {state.m_macDockScreen,
            state.m_lastDockSizeForScreen,
            state.m_lastKestrupShelfEdgeForScreen,
            state.m_lastScreenWithDockLocalizedName,
            state.m_manualScreenChanged,
            state.m_didTheDockSizeChange,
            state.m_lastKnownFilesWindowScreen,
            state.m_kestrupPositionRect,
            state.m_lastAutomaticShelfSize,
            state.m_ignoreCallToAdjustWindowForDocksizeOnce};
}

FilesShelfPlacement::FilesShelfPlacement(FilesShelfPlacementEnvironment& environment,
                                         FilesShelfPlacementFields fields)
    : m_environment(environment), m_state(fields) {}

FilesShelfPlacement::FilesShelfPlacement(FilesShelfPlacementEnvironment& environment,
                                         FilesShelfPlacementState& state)
    : FilesShelfPlacement(environment, FilesShelfPlacementFields::of(state)) {}

void FilesShelfPlacement::logUnlessQuiet(bool quiet, const QString& message) {
    if (!quiet)
        m_environment.log(message);
}

void FilesShelfPlacement::trace(const QString& event, const QString& fields) {
    m_environment.log(kMagnificationTrace + event +
                      (fields.isEmpty() ? QString() : QStringLiteral(" ") + fields));
}

bool FilesShelfPlacement::isManualMode() const {
    return storedFilesShelfPositionMode() == QLatin1String("Manual");
}

std::optional<Screen> FilesShelfPlacement::getScreenWithMouse() {
    const std::optional<QPointF> pointer = m_environment.pointerLocation();
    const QList<Screen> screens = Screens::shared().screens();
    return screenContainingPointer(pointer.value_or(QPointF(qQNaN(), qQNaN())), screens,
                                   [this](const QString& line) { m_environment.log(line); });
}

std::optional<Screen> FilesShelfPlacement::targetScreenForShelf() {
    const QList<Screen> screens = Screens::shared().screens();
    std::optional<Screen> pointerScreen = getScreenWithMouse();
    if (!pointerScreen) {
        m_environment.log(
            QStringLiteral("Warning: getScreenWithMouse() returned nil, so defaulting the primary "
                           "screen to first NSScreen..."));
        if (!screens.isEmpty())
            pointerScreen = screens.first();
    }
    const DockPosition position = m_environment.lastDockPosition();
    std::optional<qsizetype> widest;
    bool allEqual = true;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const double inset = dockInset(screens[i], position);
        if (i > 0 && inset != dockInset(screens[0], position))
            allEqual = false;
        if (!widest || inset > dockInset(screens[*widest], position))
            widest = i;
    }
    if (!allEqual)
        return screens[*widest];

    const QString mode = storedFilesShelfPositionMode();
    if (mode == QLatin1String("Automatic")) {
        if (std::optional<Screen> handedOff = savedSelectedScreen())
            return handedOff;
        if (std::optional<Screen> last = resolveStoredScreen(m_state.m_lastScreenWithDockLocalizedName))
            return last;
        if (std::optional<Screen> own = m_environment.windowScreen())
            return own;
        return pointerScreen;
    }
    if (mode == QLatin1String("Manual")) {
        if (std::optional<Screen> saved = storedDefaultScreen())
            return saved;
    }
    return pointerScreen;
}

std::optional<QString> FilesShelfPlacement::shelfScreenName(const std::optional<Screen>& screen) {
    std::optional<Screen> chosen = screen;
    if (!chosen)
        chosen = isManualMode() ? storedDefaultScreen() : targetScreenForShelf();
    if (!chosen)
        chosen = m_environment.windowScreen();
    if (!chosen)
        chosen = m_state.m_macDockScreen;
    if (!chosen)
        return std::nullopt;
    return chosen->m_localizedName;
}

bool FilesShelfPlacement::shelfIsOnDockScreen(bool explicitTargetOffDockScreen) {
    if (explicitTargetOffDockScreen)
        return false;
    if (!isManualMode())
        return true;
    const std::optional<Screen> target = targetScreenForShelf();
    return !target || sameScreenName(target, m_state.m_macDockScreen);
}

void FilesShelfPlacement::logScreenInfo() {
    m_environment.log(QStringLiteral("*** Screen info ***"));
    const QList<Screen> screens = Screens::shared().screens();
    for (qsizetype i = 0; i < screens.size(); ++i)
        m_environment.log(QStringLiteral("Screen ") + QString::number(i + 1) + QStringLiteral(": ") +
                          rectDescription(screens[i].m_frame));
    if (const std::optional<Screen> dock = targetScreenForShelf())
        m_environment.log(QStringLiteral("Screen with Dock: ") + rectDescription(dock->m_frame));
    else
        m_environment.log(QStringLiteral("Error: Could not identify the screen with the Dock."));
    if (const std::optional<Screen> own = m_environment.windowScreen())
        m_environment.log(QStringLiteral("Window is currently on screen: ") + rectDescription(own->m_frame));
    else
        m_environment.log(QStringLiteral("Error: Window is not on any screen."));
}

bool FilesShelfPlacement::isTransientPagingCollapseSuppressed(const QString& source) {
    return m_environment.isFilesShelfPagingExpanded() &&
           dispatch::now() < m_environment.filesShelfPagingSuppressTransientCollapseUntil() &&
           !kTransientCollapseExemptSources.contains(source);
}

bool FilesShelfPlacement::relayoutTest(const QString& edge, const std::optional<Screen>& toScreen,
                                       bool overrideOtherFlags, bool ignoreEverything) {
    if (ignoreEverything || overrideOtherFlags || toScreen || m_environment.didScreenParametersChange() ||
        m_state.m_manualScreenChanged)
        return true;
    if (m_state.m_lastScreenWithDockLocalizedName &&
        !sameScreenName(targetScreenForShelf(), m_state.m_lastScreenWithDockLocalizedName))
        return true;
    if (const std::optional<QString> name = shelfScreenName(toScreen)) {
        const auto cached = m_state.m_lastKestrupShelfEdgeForScreen.constFind(*name);
        if (cached != m_state.m_lastKestrupShelfEdgeForScreen.constEnd() && *cached != edge)
            return true;
    }
    const std::optional<QString> decorations = m_environment.lastFilesShelfPagingDecorationsEdge();
    return decorations && *decorations != edge;
}

bool FilesShelfPlacement::isPagingCollapseNeededForRelayout(const QString& edge,
                                                            const std::optional<Screen>& toScreen,
                                                            bool overrideOtherFlags, bool ignoreEverything) {
    return m_environment.isFilesShelfPagingExpanded() &&
           relayoutTest(edge, toScreen, overrideOtherFlags, ignoreEverything);
}

bool FilesShelfPlacement::isChromeResetNeededForRelayout(const QString& edge,
                                                         const std::optional<Screen>& toScreen,
                                                         bool overrideOtherFlags, bool ignoreEverything) {
    return relayoutTest(edge, toScreen, overrideOtherFlags, ignoreEverything);
}

void FilesShelfPlacement::positionWindowNextToDock(const FilesShelfPlacementRequest& request) {
    // 1. Placement runs on the main thread only.
    if (!dispatch::isMainThread()) {
        FilesShelfPlacementRequest hop = request;
        hop.m_source += QStringLiteral("-main-thread");
        dispatch::runSoon(m_environment.weakly(
            [hop](FilesShelfPlacement& placement) { placement.positionWindowNextToDock(hop); }));
        return;
    }

    // 2. Quiet calls.
    const bool quiet = request.isQuiet();
    const std::optional<QSizeF>& override = request.m_dockSizeOverride;
    if (override && request.m_isDockSettled)
        trace(QStringLiteral("files.position.begin"),
              QStringLiteral("override:") + standardSizeDescription(*override) +
                  QStringLiteral(" windowFrame:") + standardRectDescription(m_environment.windowFrame()));

    // 3. Dock position and edge.
    const DockPosition dockPosition = m_environment.dockPosition();
    const QString edge = shelfEdgeName(settingValues().kestrupShelfEdgeModePref.get(),
                                       settingValues().kestrupShelfEdgePref.get(), dockPosition);
    const std::optional<Screen>& toScreen = request.m_toScreen;
    logUnlessQuiet(quiet,
                   QStringLiteral("`------>>>>>>> Position windows next to Dock called (Files) source: ") +
                       request.m_source + QStringLiteral("....toScreen: ") + nameOrNil(toScreen) +
                       QStringLiteral(" overrideOtherFlags: ") + boolText(request.m_overrideOtherFlags) +
                       QStringLiteral(" >>>>>>>"));

    // 4. An expanded paging view moves only when something changed.
    if (isPagingCollapseNeededForRelayout(edge, toScreen, request.m_overrideOtherFlags, false)) {
        if (isTransientPagingCollapseSuppressed(QStringLiteral("positionWindowNextToDock_relayout")))
            return;
        m_environment.collapseFilesShelfPagingExpanded(QStringLiteral("positionWindowNextToDock_relayout"));
    } else if (m_environment.isFilesShelfPagingExpanded()) {
        return;
    }

    // 5. An expanded side shelf under the pointer stays.
    if (m_environment.isKestrupExpanded() && isVerticalEdge(edge)) {
        if (m_environment.isMouseInExpandedHoverRegion()) {
            m_environment.log(
                QStringLiteral("Skipping positionWindowNextToDock: shelf is expanded in vertical mode"));
            return;
        }
        m_environment.log(QStringLiteral("Resetting stale expanded Files shelf before positioning"));
        m_environment.removeExpandedWindow(QStringLiteral("positionWindowNextToDock_staleExpanded"));
    }

    // 6. The target screen.
    const bool manual = isManualMode();
    const bool hideMode = settingValues().enableKestrupHideModePref.get();
    if (manual && !toScreen) {
        if (const std::optional<Screen> saved = storedDefaultScreen()) {
            m_environment.log(QStringLiteral("Using saved default screen for manual mode: ") +
                              saved->m_localizedName);
            FilesShelfPlacementRequest again = request;
            again.m_toScreen = saved;
            again.m_source = QStringLiteral("self-in-manual-mode");
            positionWindowNextToDock(again);
            if (hideMode || m_environment.lastDockPosition() != DockPosition::bottom ||
                m_environment.fullScreenWindowFound())
                m_environment.restartMouseMonitoring(saved, true);
            return;
        }
    }
    if (toScreen) {
        if (manual) {
            Defaults::standard().set(settingValues().defaultScreenName.key(), screenDisplayName(toScreen));
            if (hideMode || m_environment.isDockHidden() || m_environment.fullScreenWindowFound())
                m_environment.restartMouseMonitoring(toScreen, true);
        }
        m_environment.log(QStringLiteral("Target screen passed: ") + toScreen->m_localizedName);
        if (sameScreenName(toScreen, m_state.m_macDockScreen)) {
            m_environment.log(QStringLiteral(
                "Target screen matches the current screen. Keeping the lastDockSizeForScreen values."));
            m_state.m_manualScreenChanged = false;
        } else {
            m_environment.log(QStringLiteral("Target screen is different. Clearing lastDockSizeForScreen."));
            m_state.m_lastDockSizeForScreen.clear();
            m_state.m_lastKestrupShelfEdgeForScreen.clear();
            m_state.m_macDockScreen = toScreen;
            m_state.m_manualScreenChanged = true;
        }
    } else {
        const std::optional<Screen> windowScreen = m_environment.windowScreen();
        if (windowScreen)
            m_environment.log(QStringLiteral("Current screen before move: ") +
                              rectDescription(windowScreen->m_frame));
        else
            m_environment.log(QStringLiteral("Window is not on any screen before move."));
        const std::optional<Screen> target = targetScreenForShelf();
        if (!target) {
            m_environment.log(kNoDockScreenError);
            return;
        }
        if (windowScreen && isSameScreen(*target, *windowScreen)) {
            if (!hideMode && m_environment.lastDockPosition() == DockPosition::bottom &&
                !m_environment.isDockHidden() && !m_environment.fullScreenWindowFound())
                m_environment.disableHideModeMotionMonitoring();
        } else {
            m_environment.log(QStringLiteral("**************** screen changed new macDockScreen: ") +
                              target->m_localizedName + QStringLiteral(" - currentScreen:") +
                              nameOrNil(windowScreen) + QStringLiteral("... **************** "));
            m_state.m_lastDockSizeForScreen.clear();
            if (hideMode || m_environment.lastDockPosition() != DockPosition::bottom ||
                m_environment.fullScreenWindowFound())
                m_environment.monitorMouseMovement(true);
        }
        m_state.m_macDockScreen = targetScreenForShelf();
        if (!m_state.m_macDockScreen) {
            m_environment.log(kNoDockScreenError);
            return;
        }
    }
    const Screen dockScreen = *m_state.m_macDockScreen;

    // 7. Screen facts.
    logUnlessQuiet(quiet, QStringLiteral("Screen with Dock (positionWindowNextToDock): ") +
                              dockScreen.m_localizedName + QStringLiteral(" : ") +
                              rectDescription(dockScreen.m_frame));
    const std::optional<Screen> currentDockScreen = targetScreenForShelf();
    const bool screenWithDockChanged =
        !sameScreenName(currentDockScreen, m_state.m_lastScreenWithDockLocalizedName);
    FilesShelfFrameInputs inputs;
    inputs.m_screenFrame = dockScreen.m_frame;
    inputs.m_visibleFrame = dockScreen.m_visibleFrame;
    inputs.m_edge = edge;
    inputs.m_dockPosition = dockPosition;
    inputs.m_namesDiffer =
        !currentDockScreen || currentDockScreen->m_localizedName != dockScreen.m_localizedName;
    inputs.m_explicitTargetOffDockScreen = toScreen && inputs.m_namesDiffer;
    inputs.m_shelfIsOnDockScreen = shelfIsOnDockScreen(inputs.m_explicitTargetOffDockScreen);
    inputs.m_isVerticalSameSideAsDock =
        inputs.m_shelfIsOnDockScreen && ((edge == kLeftShelfEdge && dockPosition == DockPosition::left) ||
                                         (edge == kRightShelfEdge && dockPosition == DockPosition::right));
    inputs.m_manualMode = manual;
    inputs.m_toScreenGiven = toScreen.has_value();

    // 8. The Dock's metrics, measured only where they shape the frame.
    const bool dockMetricsRelevant =
        inputs.m_isVerticalSameSideAsDock ||
        (dockPosition == DockPosition::bottom && edge == kBottomShelfEdge &&
         !(inputs.m_namesDiffer && manual) && !inputs.m_explicitTargetOffDockScreen);
    QSizeF validated(0, 0);
    if (dockMetricsRelevant) {
        const QSizeF raw = override ? *override : m_environment.getDockSize();
        const std::optional<QSizeF> settled = m_environment.settledDockSize(raw);
        if (!settled) {
            if (!m_environment.hasPendingMagnificationSettleChecks())
                m_environment.scheduleIgnoredMagnificationSettleChecks();
            return;
        }
        validated = DockShelfSizeFilter::validatedDockSize(
            dockScreen, dockPosition, QStringLiteral("files.positionWindowNextToDock"), *settled);
    }
    inputs.m_dockSize = validated;
    if (override)
        trace(QStringLiteral("files.position.metrics"),
              QStringLiteral("override:") + standardSizeDescription(*override) +
                  QStringLiteral(" dockMetricsRelevant:") + boolText(dockMetricsRelevant) +
                  QStringLiteral(" validated:") + standardSizeDescription(validated) +
                  QStringLiteral(" dockPosition:") + dockPositionName(dockPosition));

    // 9. The caches.
    const QString name = dockScreen.m_localizedName;
    const auto cachedEdge = m_state.m_lastKestrupShelfEdgeForScreen.constFind(name);
    const std::optional<QString> previousEdge =
        cachedEdge == m_state.m_lastKestrupShelfEdgeForScreen.constEnd()
            ? std::nullopt
            : std::optional<QString>(*cachedEdge);
    const bool shelfEdgeChanged = previousEdge != edge;
    const auto cachedSize = m_state.m_lastDockSizeForScreen.constFind(name);
    const std::optional<QSizeF> lastSize = cachedSize == m_state.m_lastDockSizeForScreen.constEnd()
                                               ? std::nullopt
                                               : std::optional<QSizeF>(*cachedSize);
    const QString dockSizeLine = QStringLiteral("Dock size changed...lastDockSize: ") +
                                 (lastSize ? dockSizeDescription(*lastSize) : QStringLiteral("nil")) +
                                 QStringLiteral(" and dockSize: ") + dockSizeDescription(validated);

    // 10. The decision.
    const bool didScreenParametersChange = m_environment.didScreenParametersChange();
    if (didScreenParametersChange || m_state.m_manualScreenChanged || request.m_overrideOtherFlags ||
        shelfEdgeChanged || screenWithDockChanged) {
        logUnlessQuiet(
            quiet, QStringLiteral("Proceeding with Kestrup positioning: didScreenParametersChange: ") +
                       boolText(didScreenParametersChange) + QStringLiteral(" OR manualScreenChanged: ") +
                       boolText(m_state.m_manualScreenChanged) + QStringLiteral(" OR overrideOtherFlags: ") +
                       boolText(request.m_overrideOtherFlags) + QStringLiteral(" OR shelfEdgeChanged: ") +
                       boolText(shelfEdgeChanged) + QStringLiteral(" OR screenWithDockChanged: ") +
                       boolText(screenWithDockChanged) + QStringLiteral("..."));
        logUnlessQuiet(quiet, dockSizeLine);
        m_state.m_didTheDockSizeChange = true;
    } else if (!dockMetricsRelevant) {
        if (override)
            trace(QStringLiteral("files.position.cacheSkip"), QStringLiteral("dockMetricsRelevant:false"));
        m_state.m_didTheDockSizeChange = false;
        m_environment.log(QStringLiteral("Dock metrics are irrelevant for this Files shelf placement, "
                                         "skipping Dock-size-driven positioning."));
        return;
    } else if (lastSize != validated) {
        logUnlessQuiet(quiet, dockSizeLine);
        m_state.m_didTheDockSizeChange = true;
    } else if (inputs.m_isVerticalSameSideAsDock) {
        m_environment.log(
            QStringLiteral("Reapplying same-side vertical frame despite unchanged Dock size (Files shelf)."));
        logUnlessQuiet(quiet, dockSizeLine);
        m_state.m_didTheDockSizeChange = true;
    } else {
        m_environment.log(QStringLiteral("Dock size has not changed for screen ") + name +
                          QStringLiteral("; verifying Files shelf frame anyway."));
        m_state.m_didTheDockSizeChange = false;
        if (override)
            trace(QStringLiteral("files.position.frameVerify"),
                  QStringLiteral("unchangedDockSize:") + standardSizeDescription(validated));
    }

    // 11. Commit the caches.
    if (dockMetricsRelevant)
        m_state.m_lastDockSizeForScreen.insert(name, validated);
    else
        m_state.m_lastDockSizeForScreen.remove(name);
    m_state.m_lastKestrupShelfEdgeForScreen.insert(name, edge);
    m_state.m_lastScreenWithDockLocalizedName =
        currentDockScreen ? std::optional<QString>(currentDockScreen->m_localizedName) : std::nullopt;
    if (dockMetricsRelevant && validated.width() == 0)
        m_environment.log(QStringLiteral("Warning: Dock width is 0..."));
    logUnlessQuiet(quiet, QStringLiteral("The Dock width after the call: ") +
                              decimalDescription(validated.width()) +
                              QStringLiteral(" dockMetricsRelevant:") + boolText(dockMetricsRelevant));
    logUnlessQuiet(quiet,
                   QStringLiteral("*** Repositioning the Files shelf now, all checks complete... ***"));
    m_environment.setLastDockPosition(dockPosition);

    // 12 and 13. The frame and the bookkeeping.
    placeFrame(request, inputs, previousEdge, screenWithDockChanged);
}

void FilesShelfPlacement::placeFrame(const FilesShelfPlacementRequest& request,
                                     const FilesShelfFrameInputs& inputs,
                                     const std::optional<QString>& previousEdge, bool screenWithDockChanged) {
    const bool quiet = request.isQuiet();
    const QString& edge = inputs.m_edge;
    const QRectF& sf = inputs.m_screenFrame;
    const QRectF& vf = inputs.m_visibleFrame;
    const FilesShelfFrameSettings settings = FilesShelfFrameSettings::current();
    // A screen without a usable frame gives nothing to place against.
    if (!isFiniteRect(sf) || !(sf.width() > 0) || !(sf.height() > 0) || !isFiniteRect(vf)) {
        m_environment.log(
            QStringLiteral("Warning: Refusing to place the Files shelf on a screen without a frame: ") +
            rectDescription(sf));
        return;
    }

    const FilesShelfAutomaticFrame automatic = automaticFilesShelfFrame(inputs, settings);
    double width = automatic.m_width;
    double height = automatic.m_height;
    if (request.m_toScreen) {
        m_environment.log(
            QStringLiteral("Resetting the window size for force move action...filesAvailableWidth:") +
            decimalDescription(width) + QStringLiteral(" filesDockHeight: ") + decimalDescription(height));
        if (!(width > 0))
            width = 64;
        if (!(height > 0))
            height = 30;
    }
    QRectF frame(sf.x() + automatic.m_x, sf.y() + automatic.m_y, width, height);
    m_state.m_lastAutomaticShelfSize = QSizeF(width, height);

    const bool offDockScreenCase =
        (inputs.m_namesDiffer && inputs.m_manualMode) || inputs.m_explicitTargetOffDockScreen;
    const bool keepPosition =
        (inputs.m_isVerticalSameSideAsDock && !settings.m_screenshotsShelfShown) ||
        (edge == kBottomShelfEdge && !settings.m_screenshotsShelfShown &&
         inputs.m_dockPosition == DockPosition::bottom && inputs.m_shelfIsOnDockScreen && !offDockScreenCase);
    frame = applyManualShelfSizeAndEdgeOffset(edge, sf.size(), keepPosition, frame,
                                              std::max(sf.width() - 2, 48.0), std::max(vf.height() - 2, 48.0),
                                              settings);
    frame = applyOuterEdgeOffset(edge, sf.size(), frame, settings);
    const double minimumWidth =
        inputs.m_isVerticalSameSideAsDock ? std::max(std::min(automatic.m_width, 48.0), 8.0) : 48.0;
    const QRectF target = sanitizeShelfFrame(sf, frame, QPointF(sf.x() + 5, sf.y() + 5), minimumWidth, 30);
    if (target != frame)
        m_environment.log(QStringLiteral("Adjusted Files shelf frame before setFrame. original: ") +
                          rectDescription(frame) + QStringLiteral(", sanitized: ") + rectDescription(target));
    if (!isFiniteRect(target) || !(target.width() > 0) || !(target.height() > 0)) {
        m_environment.log(QStringLiteral("Warning: Refusing a Files shelf frame without area: ") +
                          rectDescription(target));
        return;
    }

    // The paging chrome is rebuilt only where the new frame may need it.
    const QString chromeSource = QStringLiteral("positionWindowNextToDock_relayoutChrome");
    if (isChromeResetNeededForRelayout(edge, request.m_toScreen, request.m_overrideOtherFlags, false)) {
        if (isTransientPagingCollapseSuppressed(chromeSource)) {
            m_environment.log(QStringLiteral("Skipping Files shelf paging chrome reset: paging was just "
                                             "expanded by the current interaction."));
        } else if (!request.m_toScreen && !request.m_overrideOtherFlags && request.m_dockSizeOverride &&
                   !m_environment.didScreenParametersChange() && !m_state.m_manualScreenChanged &&
                   !screenWithDockChanged && previousEdge == edge) {
            trace(QStringLiteral("files.position.skipChromeReset"),
                  QStringLiteral("reason:liveDockSizeOnly"));
        } else if (request.m_preserveChromeWhenFrameUnchanged &&
                   sameIntegralFrame(m_environment.windowFrame(), target)) {
            m_environment.log(QStringLiteral("Skipping Files shelf paging chrome reset: hover-triggered "
                                             "relayout resolved to the same frame."));
        } else {
            m_environment.resetFilesShelfPagingChromeForRelayout(chromeSource);
        }
    }

    logUnlessQuiet(quiet, QStringLiteral("Calculated window frame: ") + rectDescription(target));
    if (request.m_dockSizeOverride) {
        const QRectF from = m_environment.windowFrame();
        trace(QStringLiteral("files.position.apply"),
              QStringLiteral("override:") + standardSizeDescription(*request.m_dockSizeOverride) +
                  QStringLiteral(" from:") + standardRectDescription(from) + QStringLiteral(" to:") +
                  standardRectDescription(target) + QStringLiteral(" frameChanged:") +
                  boolText(!sameIntegralFrame(from, target)));
    }
    applyShelfFrame(previousEdge, edge, target, request.m_appliesImmediately || quiet);

    // 13. Bookkeeping.
    const std::optional<Screen> windowScreen = m_environment.windowScreen();
    if (windowScreen)
        logUnlessQuiet(quiet, QStringLiteral("Window is now on screen: ") + windowScreen->m_localizedName +
                                  QStringLiteral(" frame: ") + rectDescription(m_environment.windowFrame()));
    else
        logUnlessQuiet(quiet, QStringLiteral("Warning: Window is not on any screen after move."));
    m_state.m_kestrupPositionRect = target;
    logUnlessQuiet(quiet, QStringLiteral("The screen frame captured for Files shelf....") +
                              rectDescription(target) + QStringLiteral(" - last known screen: ") +
                              nameOrNil(m_state.m_lastKnownFilesWindowScreen));
    m_environment.recordShelfWindowFrame(target);
    m_state.m_lastKnownFilesWindowScreen = windowScreen;
    if (m_environment.filesLaunchComplete() && m_environment.launchCount() >= 11 &&
        !m_environment.isKestrupHidden() && !m_environment.isDockHidden() &&
        !settingValues().enableKestrupHideModePref.get())
        m_environment.showHints({kAutoAdjustTip}, true, true, 0.2);
    m_environment.addTrackingAreaToTheWindow();
    if (quiet)
        return;
    const auto line = [this](const QString& text) { m_environment.log(text); };
    line(QStringLiteral("--------------Files----------------"));
    line(QStringLiteral("Screen frame: ") + rectDescription(sf));
    line(QStringLiteral("Screen frame height: ") + decimalDescription(sf.height()));
    line(QStringLiteral("Screen frame width: ") + decimalDescription(sf.width()));
    line(QStringLiteral("Visible frame: ") + rectDescription(vf));
    line(QStringLiteral("Visible frame height: ") + decimalDescription(vf.height()));
    line(QStringLiteral("Visible frame width: ") + decimalDescription(vf.width()));
    line(QStringLiteral("Dock width: ") + decimalDescription(inputs.m_dockSize.width()));
    line(QStringLiteral("Calculated dock height: ") + decimalDescription(automatic.m_height));
    line(QStringLiteral("Window final X position: ") + decimalDescription(automatic.m_x));
    line(QStringLiteral("Window final Y position: ") + decimalDescription(automatic.m_y));
    line(QStringLiteral("Window final size: ") + dockSizeDescription(QSizeF(width, height)));
    line(QStringLiteral("----------------------------------"));
    line(QStringLiteral("*** Window positioning processed ***"));
}

void FilesShelfPlacement::applyShelfFrame(const std::optional<QString>& previousEdge, const QString& edge,
                                          const QRectF& target, bool immediate) {
    if (m_environment.isShelfWindow()) {
        auto again =
            m_environment.weakly([previousEdge, edge, target, immediate](FilesShelfPlacement& placement) {
                placement.applyShelfFrame(previousEdge, edge, target, immediate);
            });
        if (m_environment.allowsOffscreenAutoHideFrame()) {
            m_environment.setPendingAutoHideFrameLayout(std::move(again));
            return;
        }
        m_environment.setPendingAutoHideFrameLayout({});
    }
    // A frame that is not finite or has no area never reaches the window.
    if (!isFiniteRect(target) || !(target.width() > 0) || !(target.height() > 0)) {
        m_environment.log(QStringLiteral("Warning: Refusing a Files shelf frame without area: ") +
                          rectDescription(target));
        return;
    }
    if (sameIntegralFrame(m_environment.windowFrame(), target))
        return;
    const SettingValues& values = settingValues();
    const bool animate = !values.reduceMotionForShelvesPref.get() && m_environment.isWindowVisible() &&
                         !m_environment.isKestrupHidden() && !m_environment.isKestrupRevealInProgress() &&
                         !m_environment.isAnyShelfMouseResizing() && !immediate;
    if (!animate) {
        m_environment.setWindowFrame(target);
        return;
    }
    const double base = previousEdge && *previousEdge != edge ? 0.12 : 0.16;
    m_environment.animateWindowFrame(target,
                                     scaledAnimationDuration(base, values.shelfAnimationSpeedPref.get()));
}

void FilesShelfPlacement::adjustWindowForDockSize(bool ignoreEverything, bool onlyOnce,
                                                  bool preserveChromeWhenFrameUnchanged,
                                                  const std::optional<QSizeF>& dockSizeOverride,
                                                  bool isDockSettled) {
    Q_UNUSED(onlyOnce);
    const auto skipped = [&](const QString& reason) {
        if (dockSizeOverride)
            trace(QStringLiteral("files.adjust.skipped"), reason);
    };
    if (!m_environment.window()) {
        skipped(QStringLiteral("window:nil"));
        return;
    }
    const bool expanded = m_environment.isKestrupExpanded();
    if (dockSizeOverride)
        trace(QStringLiteral("files.adjust.begin"),
              QStringLiteral("override:") + standardSizeDescription(*dockSizeOverride) +
                  QStringLiteral(" expanded:") + boolText(expanded) + QStringLiteral(" pagingExpanded:") +
                  boolText(m_environment.isFilesShelfPagingExpanded()));
    if (!dockSizeOverride && !ignoreEverything && m_environment.isDragPresentationActive()) {
        m_environment.traceExternalDragLifecycle(
            QStringLiteral("layout.skip"), QStringLiteral("adjustWindowForDockSize.activeDragPresentation"));
        return;
    }
    if (m_state.m_ignoreCallToAdjustWindowForDocksizeOnce) {
        m_state.m_ignoreCallToAdjustWindowForDocksizeOnce = false;
        skipped(QStringLiteral("ignoreCallToAdjustWindowForDocksizeOnce"));
        m_environment.log(QStringLiteral("Call to adjustWindowForDockSize() has been ignored once, "
                                         "ignoreCallToAdjustWindowForDocksizeOnce was set ..."));
        return;
    }
    const QString edge =
        shelfEdgeName(settingValues().kestrupShelfEdgeModePref.get(),
                      settingValues().kestrupShelfEdgePref.get(), m_environment.dockPosition());
    if (m_environment.isFilesShelfPagingExpanded()) {
        if (!relayoutTest(edge, std::nullopt, false, ignoreEverything)) {
            skipped(QStringLiteral("pagingExpanded"));
            return;
        }
        const QString source = QStringLiteral("adjustWindowForDockSize_relayout");
        if (isTransientPagingCollapseSuppressed(source)) {
            skipped(QStringLiteral("transientPagingCollapseGuard"));
            return;
        }
        m_environment.collapseFilesShelfPagingExpanded(source);
    }
    if (m_environment.isKestrupExpanded() && !ignoreEverything) {
        const std::optional<QPointF> pointer = m_environment.pointerLocation();
        const std::optional<QRectF> grace = m_environment.expandedHoverGraceZone();
        if (pointer && ((grace && rectContains(*grace, *pointer)) ||
                        rectContains(m_environment.windowFrame(), *pointer))) {
            skipped(QStringLiteral("expandedShelfPointerGuard"));
            return;
        }
        m_environment.removeExpandedWindow(QStringLiteral("adjust window...stale expanded"));
        if (m_environment.isKestrupExpanded()) {
            skipped(QStringLiteral("shelfStillExpanded"));
            return;
        }
    }
    m_environment.removeExpandedWindow(QStringLiteral("adjust window..."));
    FilesShelfPlacementRequest request;
    request.m_source = QStringLiteral("adjustWindowForDockSize");
    request.m_preserveChromeWhenFrameUnchanged = preserveChromeWhenFrameUnchanged;
    request.m_dockSizeOverride = dockSizeOverride;
    request.m_isDockSettled = isDockSettled;
    positionWindowNextToDock(request);
}

} // namespace kestrup
