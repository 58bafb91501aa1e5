#pragma once

// The widget views the Files shelf shows instead of its items, as far as the
// shelf feeds them: the media controls and the system-information tiles. The
// views themselves (what they draw, how their controllers poll) come with the
// shelf widgets; here are the state records and the update entry points.

#include "app/preferences/shelf_kinds.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace kestrup {

// What the media provider reports, copied whole into the view.
struct ShelfMediaPlaybackState {
    QString m_provider;
    QString m_trackTitle;
    QString m_artist;
    QString m_album;
    QString m_artworkReference;
    bool m_isPlaying = false;
    QString m_statusMessage;
    bool m_hasAutomationAccess = false;
    friend bool operator==(const ShelfMediaPlaybackState&, const ShelfMediaPlaybackState&) = default;
};

struct ShelfSystemInfoState {
    ShelfSystemInfoKind m_kind = ShelfSystemInfoKind::cpuUsage;
    QString m_valueText;
    QString m_detailText;
    std::optional<double> m_progress;
    friend bool operator==(const ShelfSystemInfoState&, const ShelfSystemInfoState&) = default;
};

class ShelfMediaControlsView : public QWidget {
public:
    using QWidget::QWidget;

    ShelfMediaPlaybackState m_currentState;
    bool m_isVerticalLayout = false;
    bool m_usesEmbeddedAreaPresentation = false;
    // Shows the current state.
    virtual void updateContent() {}
};

class ShelfSystemInfoView : public QWidget {
public:
    using QWidget::QWidget;

    QList<ShelfSystemInfoState> m_states;
    bool m_isVerticalLayout = false;
    // Makes one tile per state, in order.
    virtual void rebuildTiles() {}
};

// The states in the order of the configured kind identifiers: unknown ids are
// skipped, duplicates shown once, kinds without a state left out.
QList<ShelfSystemInfoState> orderedShelfSystemInfoStates(const QList<ShelfSystemInfoState>& states,
                                                         const QStringList& configuredIDs);

} // namespace kestrup
