#include "app/files-shelf/files_shelf_drop_target.h"

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/internal_stack_drop_target_symbol_view.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_values.h"

#include <QFileInfo>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// Gaps between tiles and the room around them.
constexpr double kTileGap = 7;
constexpr double kOneRowTileWidth = 86;
constexpr double kOneRowEdgeMargin = 14;
constexpr double kTwoRowTileWidth = 72;
constexpr double kTwoRowEdgeMargin = 16;
constexpr double kTwoRowTileHeight = 58;
constexpr double kWrappedTileMinimum = 58;
constexpr double kWrappedTileMaximum = 72;

// Symbol names older versions stored for an area and that now mean "use the
// default".
const QString kRetiredAreaSymbol = QStringLiteral("tray.and.arrow.down");

QString defaultAreaSymbol(int position) {
    const QStringList defaults = defaultDragDropAreaSymbols();
    const QString symbol = position >= 0 && position < defaults.size() ? defaults.at(position) : QString();
    return symbol.isEmpty() ? QStringLiteral("tray") : symbol;
}

} // namespace

FilesShelfDropTargetSettings FilesShelfDropTargetSettings::current(bool aiWorkflowConfigured) {
    SettingValues& values = settingValues();
    FilesShelfDropTargetSettings settings;
    settings.m_dropZonesEnabled = values.filesShelfDropZonesEnabledPref.get();
    settings.m_dropZones = values.filesShelfDropZonesPref.get();
    settings.m_aiWorkflowConfigured = aiWorkflowConfigured;
    settings.m_areasEnabled = values.filesShelfDragDropAreasEnabledPref.get();
    settings.m_areaEnabledFlags = filesShelfAreaEnabledFlags();
    settings.m_activeAreaCount = filesShelfActiveAreaCount();
    settings.m_areaMonitorConfigs = values.filesShelfAreaMonitorConfigsPref.get();
    settings.m_areaSymbols = values.filesShelfDragDropAreaSymbolsPref.get();
    return settings;
}

FilesShelfDropTargetRules::FilesShelfDropTargetRules(FilesShelfDropTargetSettings settings)
    : m_settings(std::move(settings)) {}

bool FilesShelfDropTargetRules::isShelfTargetZone(const FilesShelfDropZoneConfig& zone) const {
    // Adding to the shelf is what the shelf itself does, so such a zone is
    // never a separate target there.
    return zone.m_isActive && zone.m_showInShelf &&
           zone.m_actionType != FilesShelfDropZoneConfig::ActionType::addToShelf &&
           zone.isComplete(m_settings.m_aiWorkflowConfigured);
}

QList<FilesShelfDropZoneEntry>
FilesShelfDropTargetRules::filesShelfDropZoneEntries(const std::optional<QList<QUrl>>& urls) const {
    QList<FilesShelfDropZoneEntry> entries;
    if (!m_settings.m_dropZonesEnabled || (urls && urls->isEmpty()))
        return entries;
    for (qsizetype i = 0; i < m_settings.m_dropZones.size(); ++i) {
        const FilesShelfDropZoneConfig& zone = m_settings.m_dropZones.at(i);
        if (!isShelfTargetZone(zone))
            continue;
        if (urls && !zone.matchesAllowedFileTypes(*urls))
            continue;
        entries.append({static_cast<int>(i), zone});
    }
    return entries;
}

bool FilesShelfDropTargetRules::hasShelfDropZone() const {
    if (!m_settings.m_dropZonesEnabled)
        return false;
    return std::any_of(m_settings.m_dropZones.cbegin(), m_settings.m_dropZones.cend(),
                       [this](const FilesShelfDropZoneConfig& zone) { return isShelfTargetZone(zone); });
}

int FilesShelfDropTargetRules::enabledAreaCount() const {
    return static_cast<int>(m_settings.m_areaEnabledFlags.count(true));
}

bool FilesShelfDropTargetRules::hasMultipleFilesShelfAreas() const {
    return m_settings.m_areasEnabled && enabledAreaCount() > 1;
}

bool FilesShelfDropTargetRules::hasMultipleFilesShelfDropTargets() const {
    return hasShelfDropZone() || hasMultipleFilesShelfAreas();
}

bool FilesShelfDropTargetRules::monitorsClipboard(qint64 areaIndex) const {
    // An area that mirrors the clipboard takes no drops; an area without a
    // monitor configuration takes them.
    if (areaIndex < 0 || areaIndex >= m_settings.m_areaMonitorConfigs.size())
        return false;
    return m_settings.m_areaMonitorConfigs.at(areaIndex).m_isClipboardMonitoringEnabled;
}

bool FilesShelfDropTargetRules::isFilesShelfAreaDropTarget(qint64 areaIndex) const {
    if (areaIndex < 0)
        return false;
    if (!m_settings.m_areasEnabled)
        return areaIndex == 0;
    const int enabled = enabledAreaCount();
    const bool inRange = enabled <= 1 ? areaIndex == 0 : areaIndex < std::min(enabled, 3);
    return inRange && !monitorsClipboard(areaIndex);
}

QList<int> FilesShelfDropTargetRules::filesShelfAreaDropTargetIndices(const QSet<int>& excluded) const {
    const int candidates = m_settings.m_areasEnabled ? std::clamp(enabledAreaCount(), 1, 3) : 1;
    QList<int> indices;
    for (int area = 0; area < candidates; ++area) {
        if (excluded.contains(area))
            continue;
        if (m_settings.m_areasEnabled && monitorsClipboard(area))
            continue;
        indices.append(area);
    }
    return indices;
}

std::optional<int> FilesShelfDropTargetRules::validatedFilesShelfAreaIndex(
    std::optional<FilesShelfDropTargetIndex> index) const {
    if (!index)
        return std::nullopt;
    const std::optional<qint64> area = FilesShelfDropTarget::unvalidatedArea(*index);
    if (!area)
        return std::nullopt;
    const qint64 capped = std::min<qint64>(*area, std::max(m_settings.m_activeAreaCount, 1) - 1);
    if (!isFilesShelfAreaDropTarget(capped))
        return std::nullopt;
    return static_cast<int>(capped);
}

QStringList FilesShelfDropTargetRules::filesShelfBuiltInDropTargets() const {
    QStringList stored = m_settings.m_areaSymbols.mid(0, 3);
    while (stored.size() < 3)
        stored.append(defaultAreaSymbol(static_cast<int>(stored.size())));
    for (int position = 0; position < 3; ++position) {
        const QString symbol = stored.at(position).trimmed();
        stored[position] =
            symbol.isEmpty() || symbol == kRetiredAreaSymbol ? defaultAreaSymbol(position) : symbol;
    }
    QStringList symbols;
    for (int area = 0; area < 3; ++area) {
        if (area < m_settings.m_areaEnabledFlags.size() && m_settings.m_areaEnabledFlags.at(area))
            symbols.append(stored.at(area));
    }
    if (symbols.isEmpty())
        symbols.append(defaultAreaSymbol(0));
    while (symbols.size() < 3)
        symbols.append(defaultAreaSymbol(static_cast<int>(symbols.size())));
    return symbols;
}

int FilesShelfDropTargetRules::dropTargetTileCount(const std::optional<QList<QUrl>>& urls) const {
    const auto zoneCount = static_cast<int>(filesShelfDropZoneEntries(urls).size());
    const int zones = std::min(zoneCount, maximumZoneTiles);
    const auto areaTargets = static_cast<int>(filesShelfAreaDropTargetIndices().size());
    const int areas = hasMultipleFilesShelfAreas() ? areaTargets : 0;
    if (areaTargets == 0)
        return zones;
    if (urls && zoneCount == 0)
        return areas;
    // A single default tile stands for the shelf when it has no separate areas.
    return std::max(areas, 1) + zones;
}

std::optional<DropTargetGridLayout> FilesShelfDropTargetRules::gridLayoutForCount(int count) {
    if (count < 1)
        return std::nullopt;
    DropTargetGridLayout layout;
    layout.m_count = count;
    double tileWidth = kOneRowTileWidth;
    double edgeMargin = kOneRowEdgeMargin;
    if (count < 5) {
        layout.m_rows = 1;
        layout.m_tilesPerRow = count;
    } else {
        layout.m_rows = 2;
        layout.m_tilesPerRow = (count + 1) / 2;
        tileWidth = kTwoRowTileWidth;
        edgeMargin = kTwoRowEdgeMargin;
        layout.m_height = edgeMargin + layout.m_rows * kTwoRowTileHeight + (layout.m_rows - 1) * kTileGap;
    }
    layout.m_width =
        tileWidth * layout.m_tilesPerRow + edgeMargin + std::max(0, layout.m_tilesPerRow - 1) * kTileGap;
    return layout;
}

double FilesShelfDropTargetRules::stripWidthForCount(int count) {
    if (count < 1)
        return 0;
    const double tile = count < 5 ? 86 : 92;
    return count * tile + 14 + (count - 1) * kTileGap;
}

double FilesShelfDropTargetRules::compactStripWidthForCount(int count) {
    if (count < 1)
        return 0;
    double tile = 78;
    double gap = 7;
    if (count >= 7) {
        tile = 64;
        gap = 4;
    } else if (count >= 5) {
        tile = 70;
    }
    return count * tile + 14 + (count - 1) * gap;
}

std::optional<DropTargetGridLayout>
FilesShelfDropTargetRules::dropTargetGridLayout(const std::optional<QList<QUrl>>& urls) const {
    return gridLayoutForCount(dropTargetTileCount(urls));
}

double FilesShelfDropTargetRules::dropTargetStripWidth(const std::optional<QList<QUrl>>& urls) const {
    return stripWidthForCount(dropTargetTileCount(urls));
}

double FilesShelfDropTargetRules::compactDropTargetStripWidth(const std::optional<QList<QUrl>>& urls) const {
    return compactStripWidthForCount(dropTargetTileCount(urls));
}

bool areApplicationBundles(const std::optional<QList<QUrl>>& urls) {
    if (!urls || urls->isEmpty())
        return false;
    // An application is a desktop entry here.
    return std::all_of(urls->cbegin(), urls->cend(), [](const QUrl& url) {
        return QFileInfo(url.path()).suffix().toLower() == QLatin1String("desktop");
    });
}

double dropZoneWrappedTileWidth(bool wrapped, double contentWidth, int columns, double edgeMargin,
                                double spacing) {
    if (!wrapped)
        return 0;
    const double gaps = std::max(0, columns - 1) * spacing;
    double room = contentWidth - 2 * edgeMargin - gaps;
    if (!std::isfinite(room))
        room = 0;
    const double width = std::floor(std::max(0.0, room) / std::max(1, columns));
    return std::clamp(width, kWrappedTileMinimum, kWrappedTileMaximum);
}

double dropZoneWrappedTileWidth(bool wrapped, const QWidget* contentView, int columns, double edgeMargin,
                                double spacing) {
    return dropZoneWrappedTileWidth(wrapped, contentView ? contentView->width() : 0.0, columns, edgeMargin,
                                    spacing);
}

void constrainDropZoneTile(QWidget& tile, const QWidget& row, bool wrapped, bool verticalEdge, double width) {
    if (wrapped) {
        // A width that is not a size keeps the smallest wrapped tile.
        const double tileWidth = std::isfinite(width) && width >= 0 ? width : kWrappedTileMinimum;
        tile.setFixedWidth(static_cast<int>(std::lround(std::min(tileWidth, 1e6))));
        tile.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        tile.setGeometry(tile.x(), 0, tile.width(), row.height());
        return;
    }
    if (verticalEdge) {
        tile.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        tile.setGeometry(0, tile.y(), row.width(), tile.height());
    } else {
        tile.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        tile.setGeometry(tile.x(), 0, tile.width(), row.height());
    }
}

QWidget* findInternalStackDropTargetOverlayLayer(const QWidget* view) {
    if (!view)
        return nullptr;
    return view->findChild<QWidget*>(QString::fromLatin1(internalStackDropTargetOverlayLayerName),
                                     Qt::FindDirectChildrenOnly);
}

QWidget* ensureInternalStackDropTargetOverlayLayer(QWidget& view, QWidget& hostLayer) {
    if (QWidget* existing = findInternalStackDropTargetOverlayLayer(&view))
        return existing;
    auto* overlay = new QWidget(&hostLayer);
    overlay->setObjectName(QString::fromLatin1(internalStackDropTargetOverlayLayerName));
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setAttribute(Qt::WA_NoSystemBackground);
    auto* symbol = new InternalStackDropTargetSymbolView(overlay);
    symbol->setObjectName(QString::fromLatin1(internalStackDropTargetSymbolLayerName));
    // The symbol fills the overlay whatever frame the caller gives it.
    auto* layout = new QVBoxLayout(overlay);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(symbol);
    overlay->show();
    // Above every other child of the host, as its layer was above the icons.
    overlay->raise();
    return overlay;
}

InternalStackDropTargetSymbolView* internalStackDropTargetSymbolView(const QWidget* overlay) {
    if (!overlay)
        return nullptr;
    return overlay->findChild<InternalStackDropTargetSymbolView*>(
        QString::fromLatin1(internalStackDropTargetSymbolLayerName), Qt::FindDirectChildrenOnly);
}

} // namespace kestrup
