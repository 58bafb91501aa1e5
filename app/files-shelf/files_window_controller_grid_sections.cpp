// What the icon grid keeps on the controller between passes, and the wiring
// of the grid's questions (stacks, areas) to the controller's own answers.

#include "app/files-shelf/files_window_controller.h"

#include <QPointer>

namespace kestrup {

double FilesWindowController::consumeBottomPagingSeparatorReserve(bool vertical, bool hasUnits) {
    const std::optional<double> remembered = m_pendingBottomPagingSeparatorReserveSnapshot;
    m_pendingBottomPagingSeparatorReserveSnapshot.reset();
    if (vertical || !hasUnits || !remembered)
        return 0;
    return *remembered;
}

void FilesWindowController::bindIconGridOperations() {
    // The services may outlive the controller; a question asked after it went
    // gets the unbound answer.
    const QPointer<FilesWindowController> self(this);
    m_areaIndicesForFileProvider = [self](const QUrl& url) {
        return self ? self->areaIndicesForFile(url) : QList<int>{0};
    };
    FilesWindowServices::StackOperations operations;
    operations.m_isStackFile = [self](const QUrl& url) { return self && self->isStackFile(url); };
    operations.m_stackMemberURLs = [self](const QUrl& url) {
        return self ? self->stackMemberURLs(url) : QList<QUrl>();
    };
    operations.m_stackDisplayName = [self](const QUrl& url) {
        return self ? self->stackDisplayName(url) : QString();
    };
    services().bindStackOperations(std::move(operations));
}

} // namespace kestrup
