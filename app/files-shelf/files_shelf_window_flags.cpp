#include "app/files-shelf/files_shelf_window_flags.h"

namespace kestrup {

FilesShelfWindowFlags& filesShelfWindowFlags() {
    static FilesShelfWindowFlags flags;
    return flags;
}

} // namespace kestrup
