#pragma once

// A Files shelf controller with a window of its own (400 x 100 on a bottom
// shelf), a drag pasteboard whose change count the test sets, drop services
// that record every call by name and answer as the test says, the keys and
// buttons held as the test says, and the virtual clock.

#include "app/files-shelf/files_shelf_drag_flags.h"
#include "app/files-shelf/files_shelf_window_flags.h"
#include "app/reveal/reveal_values.h"
#include "platform/input/drag_modifiers.h"
#include "tests/files-shelf/files_shelf_store_fixture.h"
#include "tests/support/fake_drag_pasteboard.h"

#include <QMimeData>
#include <QWidget>

#include <memory>

namespace kestrup::test {

class DropStoreServices : public StoreServices {
public:
    Qt::MouseButtons m_buttons = Qt::LeftButton;
    Qt::MouseButtons pressedMouseButtons() const override { return m_buttons; }
};

class RecordingDropServices : public FilesShelfDropServices {
public:
    QStringList m_calls;
    bool m_zoneActionAnswer = true;
    bool m_materializes = false;
    bool m_appDrawer = false;
    bool m_activatedDropShelf = false;
    bool m_overDropTargets = false;
    // The drag offers a file promise (no Linux program does; the branch is
    // reached only here).
    bool m_promises = false;
    std::optional<QList<QUrl>> m_internalURLs;
    QList<QUrl> m_zoneActionURLs;
    QList<QUrl> m_downloads;
    QList<QUrl> m_weblocs;
    QStringList m_textClips;
    std::function<void(const QList<QUrl>&)> m_materializeCompletion;

    void record(const QString& call) { m_calls.append(call); }
    qsizetype count(const QString& call) const { return m_calls.count(call); }

    void applyZoomWindowEffect(FilesWindowController&, bool, const QString& source) override {
        record("applyZoom:" + source);
    }
    void removeZoomWindowEffect(FilesWindowController&, const QString& source, bool, bool) override {
        record("removeZoom:" + source);
    }
    void showDropZones(FilesWindowController&, const std::optional<QList<QUrl>>& urls) override {
        record(urls ? "showDropZones" : "showDropZones:promised");
    }
    void endDropPresentation(FilesWindowController&, bool) override { record("endDropPresentation"); }
    void removeDragOutDropZones(FilesWindowController&) override { record("removeDragOutDropZones"); }
    bool isMouseOverDropTargets(FilesWindowController&) override { return m_overDropTargets; }
    void restoreFilesShelfScreenAfterTemporaryMove(FilesWindowController&, const QString&) override {
        record("restoreScreen");
    }
    void setTemporarilyHiddenForNearShelfDrag(FilesWindowController&, bool hidden,
                                              const QString& reason) override {
        record(QString(hidden ? "hide:" : "show:") + reason);
    }
    void beginInternalAreaDropTargetPresentation(FilesWindowController&, const QList<QUrl>&) override {
        record("beginInternalAreaTargets");
    }
    void endInternalAreaDropTargetPresentation(FilesWindowController&) override {
        record("endInternalAreaTargets");
    }
    std::optional<QList<QUrl>> internalReorderDraggedURLs(const QMimeData*) override {
        return m_internalURLs;
    }
    bool commitInternalReorderDrop(FilesWindowController&, const QPointF&, const QList<QUrl>&,
                                   std::optional<int>) override {
        record("commitInternalReorder");
        return true;
    }
    bool handleAppDrawerDragging(FilesWindowController&, const FilesShelfDragInfo&, const QString&) override {
        return m_appDrawer;
    }
    bool isDragThatActivatedShelf(const QMimeData*) override { return m_activatedDropShelf; }
    bool canReadFilePromises(const QMimeData*) override { return m_promises; }
    void syncCompletedGlobalDragState(FilesWindowController&, const QString& reason, bool) override {
        record("syncGlobalDrag:" + reason);
    }
    bool executeDropZoneAction(FilesWindowController&, const FilesShelfDropZoneConfig& config,
                               const QList<QUrl>& urls, std::optional<int>, bool) override {
        record("zoneAction:" + config.m_id);
        m_zoneActionURLs = urls;
        return m_zoneActionAnswer;
    }
    bool materializePasteboard(FilesWindowController&, const QMimeData*,
                               std::function<void(const QList<QUrl>&)> completion) override {
        if (!m_materializes)
            return false;
        record("materialize");
        m_materializeCompletion = std::move(completion);
        return true;
    }
    void downloadFileToShelf(FilesWindowController&, const QUrl& url) override {
        record("download");
        m_downloads.append(url);
    }
    void saveURLAsWebloc(FilesWindowController&, const QUrl& url) override {
        record("webloc");
        m_weblocs.append(url);
    }
    void saveTextClip(FilesWindowController&, const QString& text) override {
        record("textClip");
        m_textClips.append(text);
    }
    void fetchWebPageImage(FilesWindowController&, const QUrl&) override { record("webPageImage"); }
    void fetchAmazonProductImage(FilesWindowController&, const QString&) override { record("amazonImage"); }
};

class FilesShelfDropFixture : public FilesShelfStoreFixture {
public:
    void SetUp() override {
        FilesShelfStoreFixture::SetUp();
        m_services = m_dropStoreServices;
        auto* window = new QWidget;
        window->resize(400, 100);
        m_controller = std::make_unique<FilesWindowController>(window, m_services);
        m_controller->setDropServices(m_drops);
        virtualClock();
        resetRevealModuleValuesForTesting();
        filesShelfDragFlags() = {};
        filesShelfDragFlags().m_leftMouseState = QStringLiteral("dragging");
        filesShelfWindowFlags() = {};
        input::setKeyboardModifiersForTesting(Qt::KeyboardModifiers());
    }
    void TearDown() override {
        input::setKeyboardModifiersForTesting(std::nullopt);
        filesShelfDragFlags() = {};
        filesShelfWindowFlags() = {};
        resetRevealModuleValuesForTesting();
        settingValues().ignorePlainTextDropsPref.resetForTesting();
        settingValues().enableAutoStackFilesPref.resetForTesting();
        settingValues().allowFilesStackCreationPref.resetForTesting();
        settingValues().filesShelfDropZonesPref.resetForTesting();
        settingValues().filesShelfAreaMonitorConfigsPref.resetForTesting();
        FilesShelfStoreFixture::TearDown();
    }

    // Drag data of file URLs, and of formats with their bytes.
    static std::unique_ptr<QMimeData> fileDrag(const QList<QUrl>& urls) {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        return data;
    }
    static std::unique_ptr<QMimeData> formatDrag(const QList<std::pair<QString, QByteArray>>& formats) {
        auto data = std::make_unique<QMimeData>();
        for (const auto& [format, bytes] : formats)
            data->setData(format, bytes);
        return data;
    }
    // The pointer at (x, y) of the window, bottom-left space.
    static FilesShelfDragInfo at(const QMimeData* data, double x = 50, double y = 50) {
        return {data, QPointF(x, y), Qt::CopyAction | Qt::MoveAction};
    }
    bool dragging() const { return revealModuleValues().m_isDragging; }

    std::shared_ptr<DropStoreServices> m_dropStoreServices = std::make_shared<DropStoreServices>();
    std::shared_ptr<RecordingDropServices> m_drops = std::make_shared<RecordingDropServices>();
    FakeDragPasteboard m_pasteboard;
};

} // namespace kestrup::test
