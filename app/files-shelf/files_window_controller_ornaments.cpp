// The Files shelf's separators between passes: the relayout throws most
// subviews away, but the separators are kept and reused, and each pass
// records which of them it placed so that hover, drag zoom and paging can
// show exactly those again after hiding them.

#include "app/files-shelf/files_window_controller.h"

#include "app/foundation/views/dock_separator.h"

namespace kestrup {

namespace {

DockSeparatorView* placeSeparator(QPointer<DockSeparatorView>& stored, QWidget* container, bool isHorizontal,
                                  bool hidden) {
    if (!stored)
        stored = new DockSeparatorView(container);
    DockSeparatorView* view = stored;
    if (view->parentWidget() != container) {
        // A widget without a parent would become a window of its own, so the
        // view is moved straight from one container to the other.
        view->setParent(container);
    }
    view->setIsHorizontal(isHorizontal);
    view->setHidden(hidden);
    view->update();
    return view;
}

} // namespace

void FilesWindowController::beginSeparatorLayout(bool hideAll) {
    m_pendingNotesFilesSeparatorParticipatedInLayout = false;
    m_pendingFilesAreaSeparatorLayoutParticipants.clear();
    if (hideAll) {
        if (m_notesFilesSeparatorView)
            m_notesFilesSeparatorView->hide();
        for (const QPointer<DockSeparatorView>& view : std::as_const(m_filesAreaSeparatorViews)) {
            if (view)
                view->hide();
        }
        m_notesFilesSeparatorParticipatedInLastLayout = false;
        m_filesAreaSeparatorsParticipatedInLastLayout.clear();
        m_isPreparingFilesShelfSeparatorLayout = false;
    } else {
        m_isPreparingFilesShelfSeparatorLayout = true;
    }
    m_separatorView = nullptr;
}

FilesWindowController::SeparatorParticipants FilesWindowController::separatorLayoutParticipants() {
    if (m_isPreparingFilesShelfSeparatorLayout) {
        m_notesFilesSeparatorParticipatedInLastLayout = m_pendingNotesFilesSeparatorParticipatedInLayout;
        m_filesAreaSeparatorsParticipatedInLastLayout = m_pendingFilesAreaSeparatorLayoutParticipants;
    }
    SeparatorParticipants participants{m_notesFilesSeparatorParticipatedInLastLayout,
                                       m_filesAreaSeparatorsParticipatedInLastLayout};
    m_pendingNotesFilesSeparatorParticipatedInLayout = false;
    m_pendingFilesAreaSeparatorLayoutParticipants.clear();
    m_isPreparingFilesShelfSeparatorLayout = false;
    return participants;
}

void FilesWindowController::hideNonParticipatingSeparators(const SeparatorParticipants& participants) {
    if (!participants.m_notesFilesSeparator && m_notesFilesSeparatorView)
        m_notesFilesSeparatorView->hide();
    for (auto it = m_filesAreaSeparatorViews.cbegin(); it != m_filesAreaSeparatorViews.cend(); ++it) {
        if (it.value() && !participants.m_areaSeparators.contains(it.key()))
            it.value()->hide();
    }
}

DockSeparatorView* FilesWindowController::placeNotesFilesSeparator(QWidget* container, bool isHorizontal) {
    DockSeparatorView* view =
        placeSeparator(m_notesFilesSeparatorView, container, isHorizontal, services().isDragZoomActive());
    if (m_isPreparingFilesShelfSeparatorLayout)
        m_pendingNotesFilesSeparatorParticipatedInLayout = true;
    else
        m_notesFilesSeparatorParticipatedInLastLayout = true;
    m_separatorView = view;
    return view;
}

DockSeparatorView* FilesWindowController::placeFilesAreaSeparator(QWidget* container, int areaIndex,
                                                                  bool isHorizontal) {
    QPointer<DockSeparatorView>& stored = m_filesAreaSeparatorViews[areaIndex];
    DockSeparatorView* view = placeSeparator(stored, container, isHorizontal, services().isDragZoomActive());
    if (m_isPreparingFilesShelfSeparatorLayout)
        m_pendingFilesAreaSeparatorLayoutParticipants.insert(areaIndex);
    else
        m_filesAreaSeparatorsParticipatedInLastLayout.insert(areaIndex);
    m_separatorView = view;
    return view;
}

void FilesWindowController::logShelfOrnamentEvent(const QString& event, const QString& detail) {
    QString line = QStringLiteral("FILES_SHELF_ORNAMENT_DEBUG | event:") + event;
    if (!detail.isEmpty())
        line += QLatin1Char(' ') + detail;
    log(line);
}

} // namespace kestrup
