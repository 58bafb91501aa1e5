#pragma once

// Where the requests from outside land: the open Files shelves, the
// Screenshots and Downloads shelf and the drop shelves, looked up at the
// moment a request arrives (shelves come and go).

#include "app/lifecycle/app_delegate_services.h"

#include <QList>

#include <functional>
#include <memory>

namespace kestrup {

struct RequestTargets {
    // Every open Files shelf, in window-list order (normally one, or none).
    std::function<QList<std::shared_ptr<FilesShelfController>>()> filesShelves;
    std::function<std::shared_ptr<ScreenshotsShelfController>()> screenshotsShelf;
    std::function<std::shared_ptr<DropShelfManagerOperations>()> dropShelves;
};

} // namespace kestrup
