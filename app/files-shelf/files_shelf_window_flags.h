#pragma once

// Process-wide states of the Files shelf's window that several parts of the
// shelf read: expanded, enlarged for a drag, moved to the pointer for a drag.
// Plain values, main thread only.

namespace kestrup {

struct FilesShelfWindowFlags {
    // The legacy expanded window is open.
    bool m_isKestrupFilesShelfExpanded = false;
    // The drag zoom enlarges the shelf.
    bool m_isFilesWindowZoomed = false;
    // The shelf moved beside the pointer for a drag.
    bool m_isFilesWindowNextToCursor = false;
};

FilesShelfWindowFlags& filesShelfWindowFlags();

} // namespace kestrup
