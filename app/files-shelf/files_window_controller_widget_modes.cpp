// The Files shelf's widget content modes: fresh states reach the widget
// views, and a drag zoom switches a widget mode to the files for a drop and
// back after a cancel.

#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/shelf_widget_views.h"

#include "app/preferences/preference_enums.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace kestrup {

QList<ShelfSystemInfoState> orderedShelfSystemInfoStates(const QList<ShelfSystemInfoState>& states,
                                                         const QStringList& configuredIDs) {
    QHash<QString, ShelfSystemInfoState> byID;
    for (const ShelfSystemInfoState& state : states)
        byID.insert(rawValue(state.m_kind), state);
    QList<ShelfSystemInfoState> ordered;
    for (const QString& id : normalizedShelfSystemInfoKindIDs(configuredIDs)) {
        const auto found = byID.constFind(id);
        if (found != byID.cend())
            ordered.append(*found);
    }
    return ordered;
}

namespace {

bool isWidgetMode(const QString& mode) {
    return mode == "mediaControls"_L1 || mode == "systemInfo"_L1;
}

} // namespace

QString FilesWindowController::resolveWidgetShelfEdge() {
    const QString edge = services().effectiveShelfEdge();
    setCurrentShelfEdgeName(edge);
    return edge;
}

void FilesWindowController::applyFilesShelfMediaPlaybackState(const ShelfMediaPlaybackState& state) {
    if (normalizedContentMode(settingValues().filesShelfContentModePref.get()) != "mediaControls"_L1)
        return;
    const QString edge = resolveWidgetShelfEdge();
    const bool vertical = edge == "Left"_L1 || edge == "Right"_L1;
    auto* view = dynamic_cast<ShelfMediaControlsView*>(m_filesShelfMediaControlsView.data());
    if (!view) {
        updateIconSizes(nullptr, u"filesShelfMediaPlaybackState"_s, true);
        return;
    }
    view->m_currentState = state;
    view->m_isVerticalLayout = vertical;
    view->m_usesEmbeddedAreaPresentation = false;
    view->updateContent();
    view->updateGeometry();
    view->update();
}

void FilesWindowController::applyFilesShelfSystemInfoStates(const QList<ShelfSystemInfoState>& states) {
    if (normalizedContentMode(settingValues().filesShelfContentModePref.get()) != "systemInfo"_L1)
        return;
    const QString edge = resolveWidgetShelfEdge();
    const bool vertical = edge == "Left"_L1 || edge == "Right"_L1;
    const QList<ShelfSystemInfoState> ordered =
        orderedShelfSystemInfoStates(states, settingValues().screenshotsShelfInfoItemIDsPref.get());
    auto* view = dynamic_cast<ShelfSystemInfoView*>(m_filesShelfSystemInfoView.data());
    if (!view) {
        updateIconSizes(nullptr, u"filesShelfSystemInfoState"_s, true);
        return;
    }
    view->m_states = ordered;
    view->m_isVerticalLayout = vertical;
    view->rebuildTiles();
    view->updateGeometry();
    view->update();
}

void FilesWindowController::resetFilesShelfContentModeForDragZoom(const QString& reason, bool relayout) {
    const QString mode = normalizedContentMode(settingValues().filesShelfContentModePref.get());
    if (settingValues().disableDragActivationPref.get() || !isWidgetMode(mode))
        return;
    // A reset while one is pending keeps the mode saved first.
    if (!m_filesShelfContentModeBeforeDragZoom)
        m_filesShelfContentModeBeforeDragZoom = mode;
    log(u"Files shelf drag zoom: temporarily resetting custom content mode to Default for drop interaction. "
        u"reason:"_s +
        reason);
    services().setFilesShelfContentMode(*this, u"files"_s);
    services().applyFilesShelfContentMode(*this);
    if (m_filesShelfMediaControlsView)
        m_filesShelfMediaControlsView->hide();
    if (m_filesShelfSystemInfoView)
        m_filesShelfSystemInfoView->hide();
    if (relayout)
        updateIconSizes(nullptr, u"resetFilesShelfContentModeForDragZoom-"_s + reason, true);
}

void FilesWindowController::keepDefaultFilesShelfContentModeAfterDrop(const QString& reason) {
    if (!m_filesShelfContentModeBeforeDragZoom)
        return;
    log(u"Files shelf drag zoom: keeping Default content mode after completed drop. reason:"_s + reason);
    m_filesShelfContentModeBeforeDragZoom.reset();
}

void FilesWindowController::restoreFilesShelfContentModeAfterCancelledDragZoom(const QString& reason) {
    if (!m_filesShelfContentModeBeforeDragZoom)
        return;
    const QString mode = *std::exchange(m_filesShelfContentModeBeforeDragZoom, std::nullopt);
    log(u"Files shelf drag zoom: restoring previous content mode after cancelled drag. mode:"_s + mode +
        u" reason:"_s + reason);
    services().setFilesShelfContentMode(*this, mode);
    services().applyFilesShelfContentMode(*this);
    updateIconSizes(nullptr, u"restoreFilesShelfContentModeAfterCancelledDragZoom"_s, true);
}

} // namespace kestrup
