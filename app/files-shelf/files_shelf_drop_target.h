#pragma once

// The drop targets the Files shelf offers while files are dragged over it:
// the configured drop zones shown on the shelf, one target per file area and
// one default target for the shelf as a whole. Every target has a number in
// one index space, and the rules here decide which targets exist, how many
// tiles they make and how large their row or grid is, and which symbols the
// area targets show. The rules work on a snapshot of the settings, so they
// can be asked many times during one drag update without reading anything
// twice; `FilesShelfDropTargetSettings::current` takes it from the process-wide
// setting values. Main thread.

#include "app/preferences/area_monitor_config.h"
#include "app/preferences/drop_zone_config.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <limits>
#include <optional>
#include <utility>

class QWidget;

namespace kestrup {

// The number of one drop target during a drag.
using FilesShelfDropTargetIndex = qint64;

// The named places of the drop-target index space: 0 or more is a drop zone
// (its position in the stored drop-zone list); −(10000 + k) is file area k;
// −9000 the folder on the shelf that opened its browser; −1 the "Create Drop
// Shelf" icon of the drag-out zones; the largest index the default tile,
// which drops onto the shelf itself.
struct FilesShelfDropTarget {
    static constexpr FilesShelfDropTargetIndex areaIndexBase = 10000;
    static constexpr FilesShelfDropTargetIndex internalFolder = -9000;
    static constexpr FilesShelfDropTargetIndex createDropShelf = -1;
    static constexpr FilesShelfDropTargetIndex defaultTile = std::numeric_limits<qint64>::max();

    static constexpr FilesShelfDropTargetIndex forArea(int area) { return -(areaIndexBase + area); }
    static constexpr bool isDropZone(FilesShelfDropTargetIndex index) {
        return index >= 0 && index != defaultTile;
    }
    // The area an index names before it is checked against the shelf's
    // areas: k for −(10000 + k), none from −9999 upwards. Indices far below
    // the areas give large k, never an overflow.
    static constexpr std::optional<qint64> unvalidatedArea(FilesShelfDropTargetIndex index) {
        if (index > -areaIndexBase)
            return std::nullopt;
        return -(index + areaIndexBase);
    }
};

// One configured zone that may be a target, with its position in the stored
// list (which is its target index).
using FilesShelfDropZoneEntry = std::pair<int, FilesShelfDropZoneConfig>;

// The settings the rules read.
struct FilesShelfDropTargetSettings {
    bool m_dropZonesEnabled = true;              // filesShelfDropZonesEnabledPref
    QList<FilesShelfDropZoneConfig> m_dropZones; // filesShelfDropZonesPref
    // Whether the AI workflow can run, which makes AI-workflow zones complete.
    bool m_aiWorkflowConfigured = false;
    bool m_areasEnabled = true;     // filesShelfDragDropAreasEnabledPref
    QList<bool> m_areaEnabledFlags; // filesShelfAreaEnabledFlags(): three flags
    int m_activeAreaCount = 1;      // filesShelfActiveAreaCount()
    QList<FilesShelfAreaMonitorConfig> m_areaMonitorConfigs;
    QStringList m_areaSymbols; // filesShelfDragDropAreaSymbolsPref as stored

    static FilesShelfDropTargetSettings current(bool aiWorkflowConfigured);
};

// The size of the tiles a drag shows, in rows of tiles.
struct DropTargetGridLayout {
    int m_count = 0;
    int m_rows = 0;
    int m_tilesPerRow = 0;
    double m_width = 0;
    // 0 on one row: the caller keeps its own height.
    double m_height = 0;
    friend bool operator==(const DropTargetGridLayout&, const DropTargetGridLayout&) = default;
};

class FilesShelfDropTargetRules {
public:
    static constexpr int maximumZoneTiles = 8;

    explicit FilesShelfDropTargetRules(FilesShelfDropTargetSettings settings);

    // The zones shown on the shelf as targets: on, complete, shown in the
    // shelf and not adding to the shelf, in stored order. With `urls` only
    // those accepting them; an empty list of URLs matches none.
    QList<FilesShelfDropZoneEntry> filesShelfDropZoneEntries(const std::optional<QList<QUrl>>& urls) const;
    bool hasShelfDropZone() const;
    bool hasMultipleFilesShelfAreas() const;
    bool hasMultipleFilesShelfDropTargets() const;
    // Whether area `areaIndex` takes drops: it exists and does not mirror the
    // clipboard.
    bool isFilesShelfAreaDropTarget(qint64 areaIndex) const;
    // The areas that take drops, ascending, without those in `excluded` (the
    // areas a drag comes from).
    QList<int> filesShelfAreaDropTargetIndices(const QSet<int>& excluded = {}) const;
    // The area a target index names, when that area takes drops. An index of
    // an area beyond the active ones reads as the last active area.
    std::optional<int> validatedFilesShelfAreaIndex(std::optional<FilesShelfDropTargetIndex> index) const;
    // The symbol of each shown area target, always three.
    QStringList filesShelfBuiltInDropTargets() const;

    int dropTargetTileCount(const std::optional<QList<QUrl>>& urls) const;
    std::optional<DropTargetGridLayout> dropTargetGridLayout(const std::optional<QList<QUrl>>& urls) const;
    double dropTargetStripWidth(const std::optional<QList<QUrl>>& urls) const;
    double compactDropTargetStripWidth(const std::optional<QList<QUrl>>& urls) const;

    // The widths for a known tile count.
    static std::optional<DropTargetGridLayout> gridLayoutForCount(int count);
    static double stripWidthForCount(int count);
    static double compactStripWidthForCount(int count);

private:
    bool isShelfTargetZone(const FilesShelfDropZoneConfig& zone) const;
    int enabledAreaCount() const;
    bool monitorsClipboard(qint64 areaIndex) const;

    FilesShelfDropTargetSettings m_settings;
};

// True for a non-empty list of applications only (desktop entries here).
bool areApplicationBundles(const std::optional<QList<QUrl>>& urls);

// The width of a tile in wrapped rows: 0 when the row is not wrapped, else
// the content width shared by `columns`, held to 58...72. A width that is not
// a finite number counts as no room.
double dropZoneWrappedTileWidth(bool wrapped, double contentWidth, int columns, double edgeMargin,
                                double spacing);
double dropZoneWrappedTileWidth(bool wrapped, const QWidget* contentView, int columns, double edgeMargin,
                                double spacing);

// Sizes a zone tile within its row at once: in wrapped rows a fixed width
// with the row's height; otherwise the tile spans the row across (its width on
// a side edge, its height on the bottom edge).
void constrainDropZoneTile(QWidget& tile, const QWidget& row, bool wrapped, bool verticalEdge, double width);

// The overlay that flags a stack as the target of an internal drop: a child
// of the view named "kestrup.filesInternalStackDropTargetOverlayLayer", above
// its siblings, holding the symbol view
// "kestrup.filesInternalStackDropTargetSymbolLayer", which draws its image
// aspect-fit. The caller sets the overlay's frame and the symbol's image.
class InternalStackDropTargetSymbolView;
inline constexpr const char* internalStackDropTargetOverlayLayerName =
    "kestrup.filesInternalStackDropTargetOverlayLayer";
inline constexpr const char* internalStackDropTargetSymbolLayerName =
    "kestrup.filesInternalStackDropTargetSymbolLayer";
QWidget* findInternalStackDropTargetOverlayLayer(const QWidget* view);
QWidget* ensureInternalStackDropTargetOverlayLayer(QWidget& view, QWidget& hostLayer);
// The symbol view inside an overlay; none when the overlay has none.
InternalStackDropTargetSymbolView* internalStackDropTargetSymbolView(const QWidget* overlay);

} // namespace kestrup
