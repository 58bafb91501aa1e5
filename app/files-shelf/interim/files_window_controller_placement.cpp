// The shelf's placement beside the Dock in its least form, built only while
// the full placement is not part of the tree (see CMakeLists.txt): the shelf
// stays where its window is, and the screen is the first one.

#include "app/files-shelf/files_window_controller.h"

namespace kestrup {

void FilesWindowController::positionWindowNextToDock(QWidget* window, const std::optional<Screen>& toScreen,
                                                     bool overrideOtherFlags, const QString& source,
                                                     bool preserveChromeWhenFrameUnchanged,
                                                     std::optional<QSizeF> dockSizeOverride,
                                                     bool isDockSettled, bool appliesImmediately) {
    Q_UNUSED(window);
    Q_UNUSED(toScreen);
    Q_UNUSED(overrideOtherFlags);
    Q_UNUSED(preserveChromeWhenFrameUnchanged);
    Q_UNUSED(dockSizeOverride);
    Q_UNUSED(isDockSettled);
    Q_UNUSED(appliesImmediately);
    Q_UNUSED(source);
}

std::optional<Screen> FilesWindowController::targetScreenForShelf() const {
    return m_macDockScreen;
}

std::optional<QString> FilesWindowController::shelfScreenName(QWidget* window,
                                                              const std::optional<Screen>& screen) const {
    Q_UNUSED(window);
    if (screen)
        return screen->m_localizedName;
    if (m_macDockScreen)
        return m_macDockScreen->m_localizedName;
    return std::nullopt;
}

bool FilesWindowController::shelfIsOnDockScreen(bool explicitTargetOffDockScreen) const {
    return !explicitTargetOffDockScreen;
}

bool FilesWindowController::isTransientPagingCollapseSuppressed(const QString& source) const {
    Q_UNUSED(source);
    return false;
}

void FilesWindowController::adjustWindowForDockSize(bool ignoreEverything, bool onlyOnce,
                                                    bool preserveChromeWhenFrameUnchanged,
                                                    std::optional<QSizeF> dockSizeOverride,
                                                    bool isDockSettled) {
    Q_UNUSED(ignoreEverything);
    Q_UNUSED(onlyOnce);
    if (m_ignoreCallToAdjustWindowForDocksizeOnce) {
        m_ignoreCallToAdjustWindowForDocksizeOnce = false;
        return;
    }
    if (m_window)
        positionWindowNextToDock(m_window, std::nullopt, false, QStringLiteral("adjustWindowForDockSize"),
                                 preserveChromeWhenFrameUnchanged, dockSizeOverride, isDockSettled, false);
}

void FilesWindowController::resetFilesShelfPagingChromeForRelayout(const QString& source) {
    Q_UNUSED(source);
}

void FilesWindowController::applyShelfFrame(QWidget* window, const std::optional<QString>& previousEdge,
                                            const QString& edge, const QRectF& targetFrame, bool immediate) {
    Q_UNUSED(window);
    Q_UNUSED(previousEdge);
    Q_UNUSED(edge);
    Q_UNUSED(immediate);
    setShelfWindowFrame(targetFrame);
}

void FilesWindowController::logScreenInfo(QWidget* window) {
    Q_UNUSED(window);
}

} // namespace kestrup
