#pragma once

// A bottom Dock 800 × 64 and nothing else of the world around the shelf.

#include "app/files-shelf/files_shelf_placement_system.h"

namespace kestrup::test {

class BottomDockSystem : public FilesShelfPlacementSystem {
public:
    DockPosition dockPosition() override { return DockPosition::bottom; }
    QSizeF getDockSize() override { return {800, 64}; }
    std::optional<QPointF> pointerLocation() override { return QPointF(960, 500); }
    bool filesLaunchComplete() override { return true; }
};

} // namespace kestrup::test
