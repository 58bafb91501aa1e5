#pragma once

// The small types of the Files shelf's window controller: enumerations of
// sections and kinds, records that snapshot a hover, a resize or an undo
// step, records that describe a folder monitor or a menu entry, and the
// objects a menu item carries or a panel asks (a clipboard entry, an import
// request, the preview's source, a share's delegate). Records are values
// compared field by field. The controller names each of them as its own
// (`FilesWindowController::DropZoneShelfLayout`, ...).

#include "app/preferences/drop_zone_config.h"
#include "platform/preview/preview_window.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace kestrup::files_shelf {

// A section of the shelf that pages on its own: one file area or the
// notes.
struct FilesShelfPagingSection {
    enum class Kind { area, notes };
    Kind m_kind = Kind::area;
    int m_areaIndex = 0; // only for `area`

    static FilesShelfPagingSection area(int index) { return {Kind::area, index}; }
    static FilesShelfPagingSection notes() { return {Kind::notes, 0}; }
    friend bool operator==(const FilesShelfPagingSection& a, const FilesShelfPagingSection& b) {
        return a.m_kind == b.m_kind && (a.m_kind == Kind::notes || a.m_areaIndex == b.m_areaIndex);
    }
};

enum class ThemePreference { transparent, dockInspired, opaque };

// What a deferred Files & Folders submenu lists once it opens.
struct FilesFoldersDeferredMenuKind {
    enum class Kind { sharing, appDrawer, shelfRecents, macOSRecents };
    Kind m_kind = Kind::appDrawer;
    QUrl m_sharingURL; // only for `sharing`
    friend bool operator==(const FilesFoldersDeferredMenuKind&,
                           const FilesFoldersDeferredMenuKind&) = default;
};

enum class FilesShelfClipboardContentType { images, text, links, files };
enum class ShelfMouseResizeEdge { left, right, top, bottom };

struct DropZoneShelfLayout {
    double m_horizontalPadding = 0;
    double m_spacing = 0;
    bool m_compact = false;
    bool m_isVertical = false;
    int m_rowCount = 0;
    // Paddings and spacings within half a point count as equal.
    bool operator==(const DropZoneShelfLayout& other) const;
};

struct StackUngroupUndoOperation {
    QList<QUrl> m_members;
    int m_preferredInsertionIndex = 0;
    friend bool operator==(const StackUngroupUndoOperation&, const StackUngroupUndoOperation&) = default;
};

struct ExternalFilesShelfAcceptedHoverState {
    int m_changeCount = 0;
    std::optional<QString> m_signature;
    QPointF m_contentPoint;
    int m_targetAreaIndex = 0;
    Qt::DropActions m_operation;
    double m_updatedAt = 0;
    friend bool operator==(const ExternalFilesShelfAcceptedHoverState&,
                           const ExternalFilesShelfAcceptedHoverState&) = default;
};

struct TemporaryDropShelfDragHoverState {
    int m_changeCount = 0;
    QPointF m_contentPoint;
    double m_updatedAt = 0;
    friend bool operator==(const TemporaryDropShelfDragHoverState&,
                           const TemporaryDropShelfDragHoverState&) = default;
};

// A view showing the snap cue of a mouse resize, with the border it had
// before, put back when the cue ends.
struct ShelfAutomaticSnapBorderState {
    QPointer<QWidget> m_layer;
    double m_borderWidth = 0;
    std::optional<QColor> m_borderColor;
};

// Bit value 1 the width, 2 the height.
struct ShelfMouseResizeAxes {
    int m_rawValue = 0;
    static constexpr int width = 1;
    static constexpr int height = 2;
    bool contains(int bits) const { return (m_rawValue & bits) == bits; }
    friend bool operator==(const ShelfMouseResizeAxes&, const ShelfMouseResizeAxes&) = default;
};

struct ShelfMouseResizeState {
    ShelfMouseResizeAxes m_axes;
    std::optional<ShelfMouseResizeEdge> m_widthEdge;
    std::optional<ShelfMouseResizeEdge> m_heightEdge;
    std::optional<ShelfMouseResizeEdge> m_outerOffsetEdge;
    int m_initialOuterEdgeOffset = 0;
    bool m_usesDirectionalDockGapWidthHandle = false;
    int m_initialDockGap = 0;
    QString m_initialWidthMode;
    int m_initialManualWidth = 0;
    double m_manualWidthOuterTrim = 0;
    double m_manualHeightOuterTrim = 0;
    QPointF m_initialMouseScreenPoint;
    double m_initialWidth = 0;
    double m_initialHeight = 0;
    std::optional<double> m_automaticWidth;
    std::optional<double> m_automaticHeight;
    bool m_widthDidLeaveAutomaticZone = false;
    bool m_heightDidLeaveAutomaticZone = false;
    friend bool operator==(const ShelfMouseResizeState&, const ShelfMouseResizeState&) = default;
};

struct StackMemberActionPayload {
    QUrl m_stackURL;
    QUrl m_memberURL;
    friend bool operator==(const StackMemberActionPayload&, const StackMemberActionPayload&) = default;
};

struct FilesFoldersDestinationMenuContext {
    QUrl m_folderURL;
    bool m_isMove = false;
    friend bool operator==(const FilesFoldersDestinationMenuContext&,
                           const FilesFoldersDestinationMenuContext&) = default;
};

struct FilesFoldersMenuEntry {
    QUrl m_url;
    QString m_displayName;
    bool m_isNavigableFolder = false;
    friend bool operator==(const FilesFoldersMenuEntry&, const FilesFoldersMenuEntry&) = default;
};

struct FilesFoldersDirectoryCacheEntry {
    QDateTime m_modifiedDate;
    QList<FilesFoldersMenuEntry> m_entries;
    friend bool operator==(const FilesFoldersDirectoryCacheEntry&,
                           const FilesFoldersDirectoryCacheEntry&) = default;
};

// The effective watch settings of a file area that mirrors a folder;
// patterns compare in order.
struct FilesShelfAreaMonitorRuntimeConfig {
    int m_areaIndex = 0;
    QUrl m_rootURL;
    bool m_includeSubfolders = false;
    int m_subfolderDepth = 0;
    QStringList m_excludedFilePatterns;
    bool m_filePatternsIncludeOnly = false;
    QStringList m_excludedSubfolderPatterns;
    friend bool operator==(const FilesShelfAreaMonitorRuntimeConfig&,
                           const FilesShelfAreaMonitorRuntimeConfig&) = default;
};

struct DropZoneAutoTriggerMonitorRuntimeConfig {
    FilesShelfDropZoneConfig::AutoTriggerSource m_source = FilesShelfDropZoneConfig::AutoTriggerSource::none;
    QUrl m_rootURL;
    bool m_includeSubfolders = false;
    int m_subfolderDepth = 0;
    QStringList m_excludedFilePatterns;
    bool m_filePatternsIncludeOnly = false;
    QStringList m_excludedSubfolderPatterns;
    friend bool operator==(const DropZoneAutoTriggerMonitorRuntimeConfig&,
                           const DropZoneAutoTriggerMonitorRuntimeConfig&) = default;
};

// The represented object of a clipboard entry in the shelf's menus.
class ClipboardMenuPayload : public QObject {
public:
    struct FileURLs {
        QList<QUrl> m_urls;
    };
    struct Image {
        QImage m_image;
    };
    struct Url {
        QUrl m_url;
    };
    struct Text {
        QString m_text;
    };
    using Kind = std::variant<FileURLs, Image, Url, Text>;

    ClipboardMenuPayload(Kind kind, QString summary, std::optional<QString> sourcePasteboardNameRaw,
                         QString sourceDisplayName, std::optional<QUrl> previewURL = std::nullopt)
        : m_kind(std::move(kind)), m_summary(std::move(summary)),
          m_sourcePasteboardNameRaw(std::move(sourcePasteboardNameRaw)),
          m_sourceDisplayName(std::move(sourceDisplayName)), m_previewURL(std::move(previewURL)) {}

    const Kind m_kind;
    const QString m_summary;
    const std::optional<QString> m_sourcePasteboardNameRaw;
    const QString m_sourceDisplayName;
    std::optional<QUrl> m_previewURL;

    // The file a preview shows: `previewURL` when set, else the first of the
    // file URLs (none for an empty list), else a file made in `folder` from
    // the content (a PNG for an image, a text file for a text or for a URL's
    // address), remembered as `previewURL`. None when that file cannot be
    // written.
    std::optional<QUrl> previewFileURL(const QString& folder);
};

// The represented object of a menu item that saves a pasteboard's
// content to the shelf.
class ClipboardImportMenuRequest : public QObject {
public:
    ClipboardImportMenuRequest(std::optional<QString> pasteboardNameRaw, std::optional<int> targetAreaIndex)
        : m_pasteboardNameRaw(std::move(pasteboardNameRaw)), m_targetAreaIndex(targetAreaIndex) {}
    const std::optional<QString> m_pasteboardNameRaw;
    const std::optional<int> m_targetAreaIndex;

    // The pasteboard to read: the name trimmed of white space and line
    // breaks; none (the general pasteboard) when that leaves nothing.
    std::optional<QString> pasteboardName() const;
};

// The preview window's source for one file: one item, that file at every
// index.
class SingleFileQuickLookPreviewDataSource : public QObject, public preview::PreviewItemSource {
public:
    explicit SingleFileQuickLookPreviewDataSource(QUrl url) : m_url(std::move(url)) {}
    int numberOfPreviewItems() const override { return 1; }
    QUrl previewItemAt(int) const override { return m_url; }
    const QUrl m_url;
};

// Shows `source`'s file in the preview window, in front. The window holds the
// source weakly: the caller keeps it while the preview shows. Nothing happens
// without a window (no GUI application).
void openQuickLookPreview(const std::shared_ptr<SingleFileQuickLookPreviewDataSource>& source,
                          preview::PreviewWindow* window);

// Reports exactly one outcome of a share started by a drop zone: the
// first report wins, later ones are ignored.
class DropZoneSharingDelegate : public QObject {
public:
    DropZoneSharingDelegate(std::function<void()> onShared,
                            std::function<void(const std::optional<QString>&)> onFailed,
                            std::function<void()> onFinished)
        : m_onShared(std::move(onShared)), m_onFailed(std::move(onFailed)),
          m_onFinished(std::move(onFinished)) {}

    // The delegate of the service chosen in the picker: this one.
    DropZoneSharingDelegate* delegateForSharingService() { return this; }
    // The picker closed; `chosen` tells whether a service was picked.
    void pickerDidClose(bool chosen);
    void serviceDidShare();
    void serviceDidFail(const std::optional<QString>& error);

    const std::function<void()> m_onShared;
    const std::function<void(const std::optional<QString>&)> m_onFailed;
    const std::function<void()> m_onFinished;
    bool m_didFinish = false;
};

// An icon and its label hidden while the area targets are shown, with
// their earlier look.
struct TemporarilyHiddenAreaTargetIconState {
    QPointer<QWidget> m_iconView;
    bool m_wasHidden = false;
    double m_alpha = 1;
    QPointer<QWidget> m_labelView;
    bool m_labelWasHidden = false;
    double m_labelAlpha = 1;
};

struct HiddenViewState {
    QPointer<QWidget> m_view;
    bool m_wasHidden = false;
};

// A section and a scroll direction (-1 or 1).
struct PagingSectionDirection {
    FilesShelfPagingSection m_section;
    int m_direction = 0;
    friend bool operator==(const PagingSectionDirection&, const PagingSectionDirection&) = default;
};

// The icon slide the next layout applies for a page turn.
struct PagingIconSlide {
    FilesShelfPagingSection m_section;
    QString m_keyPath;
    double m_startOffset = 0;
    friend bool operator==(const PagingIconSlide&, const PagingIconSlide&) = default;
};

} // namespace kestrup::files_shelf
