#include "app/files-shelf/files_shelf_icon_context.h"

#include "app/files-shelf/files_window_controller.h"

namespace kestrup {

FilesShelfIconContext::FilesShelfIconContext(FilesWindowController& controller)
    : QObject(&controller), m_controller(controller) {}

FilesShelfIconContext& FilesShelfIconContext::of(FilesWindowController& controller) {
    for (QObject* child : controller.children()) {
        if (auto* context = dynamic_cast<FilesShelfIconContext*>(child))
            return *context;
    }
    return *new FilesShelfIconContext(controller);
}

bool FilesShelfIconContext::beginNavigatorMemberDragSession(const QUrl& memberURL, const QUrl& stackURL,
                                                            IconImageView* ownerIcon, QMouseEvent* event) {
    Q_UNUSED(memberURL);
    Q_UNUSED(stackURL);
    Q_UNUSED(ownerIcon);
    Q_UNUSED(event);
    return false;
}

bool FilesShelfIconContext::isStackFile(const QUrl& fileURL) const {
    return m_controller.isStackFile(fileURL);
}

QString FilesShelfIconContext::stackDisplayName(const QUrl& fileURL) const {
    return m_controller.stackDisplayName(fileURL);
}

QList<QUrl> FilesShelfIconContext::stackMemberURLs(const QUrl& stackURL) const {
    return m_controller.stackMemberURLs(stackURL);
}

QList<IconImageView*> FilesShelfIconContext::selectedIcons() const {
    return m_controller.selectedIcons();
}

QList<IconImageView*> FilesShelfIconContext::allIconViews() const {
    return m_controller.allIconViews();
}

void FilesShelfIconContext::clearSelectedIcons() {
    m_controller.clearSelectedIcons();
}

void FilesShelfIconContext::toggleIconSelection(IconImageView* icon) {
    m_controller.toggleIconSelection(icon);
}

} // namespace kestrup
