#include "app/files-shelf/files_shelf_drag_flags.h"

namespace kestrup {

FilesShelfDragFlags& filesShelfDragFlags() {
    static FilesShelfDragFlags flags;
    return flags;
}

} // namespace kestrup
