// Carrying out a drop on the Files shelf: in a fixed order a drop zone's
// action, a move of the shelf's own items, dropped files, content that other
// parts turn into files, pasteboard images, links and text. Every road ends
// in one cleanup that takes the drag's presentation down; work that waits
// (near-cursor hand-overs, downloads, page fetches) runs after the answer.

#include "app/files-shelf/files_shelf_add_rules.h"
#include "app/files-shelf/files_shelf_drag_content.h"
#include "app/files-shelf/files_shelf_drag_descriptions.h"
#include "app/files-shelf/files_shelf_drag_flags.h"
#include "app/files-shelf/files_shelf_rules.h"
#include "app/files-shelf/files_shelf_window_flags.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_values.h"
#include "platform/files/files.h"
#include "platform/mime/content_types.h"
#include "platform/paths/paths.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>

namespace kestrup {

namespace {

using namespace Qt::StringLiterals;

QString boolText(bool value) {
    return value ? u"true"_s : u"false"_s;
}

QString zoneText(std::optional<qint64> zone) {
    return zone ? QString::number(*zone) : u"nil"_s;
}

// The drag's formats as a list is written: ["a", "b"].
QString typeListText(const QMimeData* data) {
    const QStringList formats = data ? data->formats() : QStringList();
    QStringList quoted;
    for (const QString& format : formats)
        quoted.append(u"\""_s + format + u"\""_s);
    return u"["_s + quoted.join(u", "_s) + u"]"_s;
}

// A text that forms a URL.
std::optional<QUrl> urlFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool isWebURL(const QUrl& url) {
    return url.scheme() == "http"_L1 || url.scheme() == "https"_L1;
}

QString lastPathComponent(const QUrl& url) {
    return QFileInfo(url.path()).fileName();
}

// A name of its own for pasteboard image content: the first URL's last path
// component when it names an image.
std::optional<QString> ownImageName(FilesWindowController& c, const QMimeData* data) {
    std::optional<QUrl> url;
    QString line;
    if (data && data->hasUrls() && !data->urls().isEmpty()) {
        url = data->urls().first();
        line = u"Found original filename: "_s;
    } else if (const std::optional<QUrl> fromString = urlFromText(dragURLString(data))) {
        url = fromString;
        line = u"Found original filename from URL: "_s;
    }
    if (!url || !hasDroppedImageExtension(*url))
        return std::nullopt;
    const std::optional<QString> name = sanitisedDroppedFileName(lastPathComponent(*url));
    if (name)
        c.log(line + *name);
    return name;
}

struct WrittenFile {
    QString m_path;
    QString m_error;
};

// Writes `bytes` under a free form of `name` in `folder`, created
// exclusively, so no existing file is touched.
WrittenFile writeNewFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {{}, u"no folder to write into"_s};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString free = files::freeName(folder, name);
        if (free.isEmpty())
            break;
        QFile file(QDir(folder).filePath(free));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            const QString error = file.errorString();
            file.remove();
            return {{}, error};
        }
        file.close();
        return {file.fileName(), {}};
    }
    return {{}, u"no free name for "_s + name};
}

} // namespace

void FilesWindowController::performDragOperationCleanup(bool reevaluateHide, bool refreshAfterZoomCollapse) {
    FilesShelfDropServices& drops = dropServices();
    const QString refresh = boolText(refreshAfterZoomCollapse);
    traceExternalDragLifecycle(
        u"perform.cleanup.begin"_s, nullptr, nullptr, std::nullopt, std::nullopt,
        u"refreshAfterZoomCollapse:"_s + refresh + u" reevaluateHide:"_s + boolText(reevaluateHide), false);
    const FilesShelfWindowFlags& windowFlags = filesShelfWindowFlags();
    log(u"FILES_SHELF_DROP_ACCEPT_DEBUG | event:perform.cleanup refreshAfterZoomCollapse:"_s + refresh +
        u" zoomed:"_s + boolText(windowFlags.m_isFilesWindowZoomed) + u" nextToCursor:"_s +
        boolText(windowFlags.m_isFilesWindowNextToCursor));
    drops.setInternalStackDropTargetIcon(*this, nullptr);
    drops.clearInternalFolderDropTarget(*this, true);
    drops.removeZoomWindowEffect(*this, u"performDragOperation"_s, true, refreshAfterZoomCollapse);
    drops.endDropPresentation(*this, refreshAfterZoomCollapse);
    drops.syncCompletedGlobalDragState(*this, u"performDragOperation"_s, true);
    traceExternalDragLifecycle(u"perform.cleanup.end"_s, nullptr, nullptr, std::nullopt, std::nullopt,
                               u"refreshAfterZoomCollapse:"_s + refresh, false);
    if (reevaluateHide) {
        const QPointer<FilesWindowController> weakSelf(this);
        dispatch::runAfter(dropHideReevaluationDelay, [weakSelf] {
            if (weakSelf)
                weakSelf->reevaluateHideModeAfterDrop(u"performDragOperation"_s);
        });
    }
}

void FilesWindowController::handleAsyncMaterializationResult(const QList<QUrl>& urls,
                                                             std::optional<qint64> zoneIndex, int areaIndex) {
    if (urls.isEmpty()) {
        log(u"DROP_SHELF_DEBUG | filesShelf performDragOperation async materialization returned zero URLs"_s);
        if (debugModeEnabled.load())
            log(u"FILES_SHELF_DROP_ACCEPT_DEBUG | event:perform.async.result result:false "
                u"reason:asyncMaterialization.zeroURLs zone:"_s +
                zoneText(zoneIndex));
        return;
    }
    QStringList paths;
    for (const QUrl& url : urls)
        paths.append(url.toLocalFile());
    log(u"DROP_SHELF_DEBUG | filesShelf performDragOperation async materialized URLs: "_s +
        paths.join(u" | "_s));
    if (debugModeEnabled.load())
        log(u"FILES_SHELF_DROP_ACCEPT_DEBUG | event:perform.async.result result:true "
            u"reason:asyncMaterialization.urls zone:"_s +
            zoneText(zoneIndex) + u" urls:"_s + paths.join(u" | "_s));
    FilesShelfDropServices& drops = dropServices();
    const std::optional<FilesShelfDropZoneConfig> config =
        drops.dropZoneConfigLinkedToArea(*this, areaIndex, false);
    QList<QUrl> kept;
    for (const QUrl& url : urls)
        if (const std::optional<QUrl> stored = addFileToShelf(url, u"dragOperation"_s, areaIndex))
            kept.append(*stored);
    if (config && !kept.isEmpty() && config->matchesAllowedFileTypes(kept))
        drops.executeDropZoneAction(*this, *config, kept, areaIndex, false);
    reevaluateHideModeAfterDrop(u"performDragOperation.promisedFiles"_s);
}

bool FilesWindowController::performDragOperation(const FilesShelfDragInfo& info,
                                                 std::optional<qint64> zoneIndex) {
    FilesShelfDropServices& drops = dropServices();
    const QMimeData* data = info.m_data;

    // 1. Preparation.
    revealModuleValues().m_isDragging = false;
    m_lastTemporaryDropShelfDragHoverState.reset();
    const bool internalTyped = !isScreenshotsShelfDrag(data) && hasInternalReorderString(data);
    const bool internal = internalTyped || !m_activeDragSourceShelfURLs.isEmpty();
    const std::optional<qint64> resolved = resolvedDropZoneIndex(zoneIndex);
    traceExternalDragLifecycle(u"perform.begin"_s, data, &info, std::nullopt, std::nullopt,
                               u"requestedZoneIndex:"_s + zoneText(zoneIndex) + u" resolvedZoneIndex:"_s +
                                   zoneText(resolved) + u" internal:"_s + boolText(internal),
                               false);
    traceFilesShelfDropAcceptance(u"perform.begin"_s, &info, std::nullopt, std::nullopt, u"begin"_s,
                                  resolved);
    drops.traceDropShelfDrag(*this, u"performDragOperation"_s);
    m_activeExternalFilesShelfDidPerformDrop = true;
    keepDefaultFilesShelfContentModeAfterDrop(u"performDragOperation"_s);
    log(u"Dragging detected, types: "_s + typeListText(data));
    const QList<QUrl> fileURLs = fileURLsFromPasteboard(data);
    if (settingValues().enableAppDrawerPref.get()) {
        const qsizetype apps = std::count_if(fileURLs.begin(), fileURLs.end(), isFilesShelfAppDrawerItem);
        if (apps > 0)
            drops.traceAppDrawerDrop(*this, apps == fileURLs.size());
    }

    const auto record = [&](bool answer, const QString& reason, const QList<QUrl>& urls = {}) {
        traceExternalDragLifecycle(u"perform.result"_s, data, &info, std::nullopt, answer, reason, false);
        traceFilesShelfDropAcceptance(u"perform.result"_s, &info, std::nullopt, answer, reason, resolved,
                                      urls);
    };
    const QPointer<FilesWindowController> weakSelf(this);

    // 2. Target area.
    std::optional<int> targetArea;
    if (resolved == FilesShelfDropTarget::defaultTile) {
        const QList<int> targets = filesShelfAreaDropTargetIndices();
        if (!targets.isEmpty())
            targetArea = targets.first();
    } else {
        targetArea = validatedFilesShelfAreaIndex(resolved);
    }

    // 3. Drop-zone action.
    const QList<FilesShelfDropZoneConfig> zones = settingValues().filesShelfDropZonesPref.get();
    if (resolved && *resolved >= 0 && *resolved < zones.size() && !fileURLs.isEmpty()) {
        const FilesShelfDropZoneConfig& zone = zones.at(*resolved);
        if (!zone.m_isActive || !zone.isComplete(services().isAIWorkflowConfigured())) {
            // An ordinary shelf drop.
        } else if (!zone.matchesAllowedFileTypes(fileURLs)) {
            log(u"Dropped files do not match file-type filter for zone "_s + QString::number(*resolved + 1) +
                u". Falling back to default shelf drop."_s);
        } else {
            const FilesShelfDropZoneConfig effective = drops.effectiveDropZoneConfig(*this, *resolved, zone);
            if (filesShelfWindowFlags().m_isFilesWindowNextToCursor) {
                const DropAreaAtPoint fallback = targetArea ? DropAreaAtPoint{*targetArea, false}
                                                            : filesShelfAreaIndexAtDropPoint(info.m_location);
                record(true, u"nearCursor.dropZone.asyncScheduled"_s, fileURLs);
                performDragOperationCleanup(false, true);
                dispatch::runAfter(nearCursorDropHandOverDelay, [weakSelf, effective, fileURLs, targetArea,
                                                                 fallback] {
                    if (!weakSelf)
                        return;
                    if (!weakSelf->dropServices().executeDropZoneAction(*weakSelf, effective, fileURLs,
                                                                        targetArea, true)) {
                        if (fallback.m_noDrop)
                            weakSelf->log(
                                u"DROP_SHELF_DEBUG | nearCursor drop-zone fallback skipped reserved "
                                u"clipboard monitor area."_s);
                        else
                            weakSelf->storeDroppedFileURLs(
                                fileURLs, fallback.m_area,
                                u"performDragOperation.nearCursorDropZoneFallback"_s, false, false);
                    }
                    weakSelf->reevaluateHideModeAfterDrop(u"performDragOperation.nearCursorDropZoneAsync"_s);
                });
                return true;
            }
            if (drops.executeDropZoneAction(*this, effective, fileURLs, targetArea, true)) {
                record(true, u"dropZone.handled"_s, fileURLs);
                performDragOperationCleanup(true, true);
                return true;
            }
        }
    }

    // 4. The shelf's own items.
    if (internal) {
        QList<QUrl> items =
            internalTyped ? drops.internalReorderDraggedURLs(data).value_or(QList<QUrl>()) : QList<QUrl>();
        if (items.isEmpty())
            items = m_activeDragSourceShelfURLs;
        if (!items.isEmpty()) {
            if (const std::optional<QUrl> folder =
                    drops.internalFolderDropDestination(*this, resolved, info)) {
                const bool moved = drops.performInternalFolderDrop(*this, items, *folder);
                performDragOperationCleanup(false, true);
                return moved;
            }
            if (isDraggingLocationWithinShelf(info)) {
                bool answer = false;
                const std::optional<QUrl> stackTarget = drops.internalStackDropTargetURL(*this);
                if (settingValues().allowFilesStackCreationPref.get() && !targetArea && stackTarget) {
                    drops.resetInternalReorderPreview(*this, false);
                    answer = groupFilesIntoStack(*stackTarget, items);
                } else {
                    answer = drops.commitInternalReorderDrop(*this, info.m_location, items, targetArea);
                    drops.resetInternalReorderPreview(*this, true);
                }
                filesShelfDragFlags().m_isShelfOriginDrag = false;
                performDragOperationCleanup(false, true);
                return answer;
            }
        }
    }

    // 5. The area that takes the drop.
    int area = 0;
    if (targetArea) {
        area = *targetArea;
    } else {
        const DropAreaAtPoint atPoint = filesShelfAreaIndexAtDropPoint(info.m_location);
        if (atPoint.m_noDrop) {
            record(false, u"reservedClipboardMonitorArea"_s);
            performDragOperationCleanup(false, true);
            return false;
        }
        area = atPoint.m_area;
    }

    // 6. Dropped files.
    const auto restoreTheme = [weakSelf](const QString& source) {
        return [weakSelf, source] {
            if (!weakSelf)
                return;
            weakSelf->applyThemeWithoutChecks();
            if (QWidget* view = weakSelf->contentView())
                view->update();
            weakSelf->log(u"FILES_DRAG_ZOOM_DEBUG | event:postStore.restoreTheme source:"_s + source);
        };
    };
    if (!fileURLs.isEmpty()) {
        if (filesShelfWindowFlags().m_isFilesWindowNextToCursor) {
            record(true, u"nearCursor.regularFileURLs.asyncScheduled"_s, fileURLs);
            performDragOperationCleanup(false, false);
            drops.setTemporarilyHiddenForNearShelfDrag(*this, true, u"nearCursorAreaDropAccepted"_s);
            dispatch::runAfter(nearCursorDropHandOverDelay, [weakSelf, fileURLs, area, restoreTheme] {
                if (!weakSelf)
                    return;
                const QString source = u"performDragOperation.nearCursorAsync"_s;
                weakSelf->storeDroppedFileURLs(fileURLs, area, source, false, false);
                weakSelf->deferPostAddRefresh(source + u".restoreTheme"_s,
                                              restoreTheme(source + u".restoreTheme"_s));
                weakSelf->dropServices().setTemporarilyHiddenForNearShelfDrag(
                    *weakSelf, false, u"nearCursorAreaDropCompleted"_s);
                weakSelf->reevaluateHideModeAfterDrop(source);
            });
            return true;
        }
        record(true, u"regularFileURLs"_s, fileURLs);
        performDragOperationCleanup(false, false);
        storeDroppedFileURLs(fileURLs, area, u"performDragOperation"_s, false, false);
        deferPostAddRefresh(u"performDragOperation.restoreTheme"_s,
                            restoreTheme(u"performDragOperation.restoreTheme"_s));
        dispatch::runAfter(dropHideReevaluationDelay, [weakSelf] {
            if (weakSelf)
                weakSelf->reevaluateHideModeAfterDrop(u"performDragOperation.regularFileURLs"_s);
        });
        return true;
    }

    // 7. Content another part turns into files later.
    if (drops.materializePasteboard(*this, data, [weakSelf, resolved, area](const QList<QUrl>& urls) {
            if (weakSelf)
                weakSelf->handleAsyncMaterializationResult(urls, resolved, area);
        })) {
        log(u"DROP_SHELF_DEBUG | filesShelf performDragOperation waiting for async pasteboard "
            u"materialization; "
            u"types: "_s +
            typeListText(data));
        record(true, u"asyncMaterialization.started"_s);
        performDragOperationCleanup(false, true);
        return true;
    }

    // Pasteboard content written to a file of its own: into the shelf's
    // storage when the shelf will refer to it where it is, else into the
    // private temporary folder, from which the add copies or moves it.
    const bool shelfRefersToFile =
        filesShelfAddPlacement(u"dragOperation"_s, false,
                               dragModifierIntent(services().currentKeyboardModifiers())) ==
        FilesShelfAddPlacement::keep;
    const QString scratchFolder =
        shelfRefersToFile ? filesShelfStorageFolderPath() : paths::privateTemporary();
    const auto addWrittenFile = [&](const QString& path) {
        addFileToShelf(QUrl::fromLocalFile(path), u"dragOperation"_s, area);
        if (!shelfRefersToFile && QFileInfo::exists(path))
            QFile::remove(path);
    };
    const double now = dispatch::now();

    // 8. A whole image.
    if (data && data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        log(u"Got image directly from pasteboard!"_s);
        QString name = webImageFileName(now, u"png"_s);
        if (const std::optional<QString> own = ownImageName(*this, data))
            name = own->contains(QLatin1Char('.')) ? *own : *own + u".png"_s;
        QByteArray png;
        QBuffer buffer(&png);
        if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG")) {
            const WrittenFile written = writeNewFile(scratchFolder, name, png);
            if (!written.m_path.isEmpty()) {
                log(u"Saved pasteboard image to: "_s + QUrl::fromLocalFile(written.m_path).toString());
                addWrittenFile(written.m_path);
                record(true, u"pasteboardImage"_s);
                performDragOperationCleanup(true, true);
                return true;
            }
            log(u"Error: Failed to save pasteboard image: "_s + written.m_error, LogMessageType::error);
        }
    }

    // 9. Image data as it came.
    const QStringList formats = data ? data->formats() : QStringList();
    const struct {
        QLatin1StringView m_type;
        const char* m_extension;
    } dataTypes[] = {{mime::pasteboardTypePNG, "png"},
                     {mime::pasteboardTypeTIFF, "tiff"},
                     {mime::pasteboardTypePDF, "pdf"}};
    for (const auto& type : dataTypes) {
        const QString format = dragFormatForType(type.m_type);
        if (!formats.contains(format))
            continue;
        const QByteArray bytes = data->data(format);
        if (bytes.isEmpty())
            continue;
        log(u"Found "_s + QString(type.m_type) + u" data in pasteboard"_s);
        const QString name =
            ownImageName(*this, data).value_or(webImageFileName(now, QString::fromLatin1(type.m_extension)));
        const WrittenFile written = writeNewFile(scratchFolder, name, bytes);
        if (written.m_path.isEmpty()) {
            log(u"Error: Failed to save pasteboard image data: "_s + written.m_error, LogMessageType::error);
            continue;
        }
        log(u"Saved pasteboard image data to: "_s + QUrl::fromLocalFile(written.m_path).toString());
        addWrittenFile(written.m_path);
        record(true, u"pasteboardImageData"_s);
        performDragOperationCleanup(true, true);
        return true;
    }

    // 10. An image type whose data could not be read: its link.
    const bool hasImageType = formats.contains(dragFormatForType(mime::pasteboardTypePNG)) ||
                              formats.contains(dragFormatForType(mime::pasteboardTypeTIFF));
    if (hasImageType) {
        log(u"Detected an image in the pasteboard - Downloading Directly"_s);
        const QList<QUrl> urls = data->hasUrls() ? data->urls() : QList<QUrl>();
        if (!urls.isEmpty()) {
            const QUrl url = urls.first();
            QString reason;
            if (hasDroppedImageExtension(url)) {
                log(u"Found Image URL: "_s + url.toString());
                drops.downloadFileToShelf(*this, url);
                reason = u"imageURL.download"_s;
            } else if (isAmazonShopHost(url)) {
                drops.fetchAmazonProductImage(*this, url.toString(QUrl::FullyEncoded));
                reason = u"amazonImage.extract"_s;
            } else {
                log(u"Error: URL detected, but it's not an image. Extracting image from webpage..."_s,
                    LogMessageType::error);
                drops.fetchWebPageImage(*this, url);
                reason = u"imageURL.webpageExtract"_s;
            }
            record(true, reason);
            performDragOperationCleanup(true, true);
            return true;
        }
    } else {
        // 11. Links, promised files and text.
        std::optional<QString> reason;
        bool answer = true;
        // A search result's image link, only when it is a web address.
        const auto googleImage = [&](const QUrl& url, bool showMessage) -> std::optional<bool> {
            if (!isGoogleSearchHost(url))
                return std::nullopt;
            const std::optional<QString> value = googleImageResultURLString(url);
            if (!value)
                return std::nullopt;
            const std::optional<QUrl> image = urlFromText(*value);
            if (!image || !isWebURL(*image)) {
                log(u"Error: Could not convert extracted URL string to URL: "_s + *value,
                    LogMessageType::error);
                return false;
            }
            log(u"Extracted Image URL from Google: "_s + image->toString());
            if (showMessage)
                showTemporaryMessage(u"Downloading image from Google, please wait..."_s, 1.25);
            drops.downloadFileToShelf(*this, *image);
            return true;
        };
        if (const std::optional<QUrl> promised = urlFromText(dragPromisedFileURLString(data))) {
            log(u"Handling Promised File URL drop: "_s + promised->toString());
            addFileToShelf(*promised, u"dragOperation"_s);
            reason = u"promisedFileURL"_s;
        } else if (const std::optional<QUrl> url = urlFromText(dragURLString(data))) {
            log(u"Handling URL Drop: "_s + url->toString());
            if (const std::optional<bool> google = googleImage(*url, true)) {
                answer = *google;
                reason = u"url.googleImage"_s;
            } else if (hasDroppedImageExtension(*url)) {
                log(u"Direct image URL detected - Downloading image"_s);
                drops.downloadFileToShelf(*this, *url);
                reason = u"url.directImage"_s;
            } else if (hasDirectFileExtension(*url)) {
                log(u"Handling direct file URL: "_s + url->toString());
                if (url->toString().contains("http"_L1))
                    showTemporaryMessage(u"Downloading "_s + lastPathComponent(*url) + u", please wait..."_s,
                                         1.25);
                drops.downloadFileToShelf(*this, *url);
                reason = u"url.directFile"_s;
            } else {
                log(u"URL detected, but no image found - Saving as .webloc"_s);
                drops.saveURLAsWebloc(*this, *url);
                reason = u"url.webloc"_s;
            }
        } else if (const std::optional<QString> text = dragPlainString(data)) {
            log(u"Handling Plain Text drop: "_s + *text);
            const std::optional<QUrl> textURL = urlFromText(*text);
            if (textURL && !textURL->scheme().isEmpty()) {
                log(u"Plain Text detected as URL: "_s + textURL->toString());
                if (const std::optional<bool> google = googleImage(*textURL, false)) {
                    answer = *google;
                } else if (hasDirectFileExtension(*textURL)) {
                    log(u"Handling direct file URL: "_s + textURL->toString());
                    if (textURL->toString().contains("http"_L1))
                        showTemporaryMessage(
                            u"Downloading file, please wait: "_s + lastPathComponent(*textURL), 1.25);
                    drops.downloadFileToShelf(*this, *textURL);
                } else {
                    log(u"Warning: No image found, saving as .webloc."_s, LogMessageType::warning);
                    drops.saveURLAsWebloc(*this, *textURL);
                }
                reason = u"plainText.url"_s;
            } else {
                drops.saveTextClip(*this, *text);
                reason = u"plainText"_s;
            }
        }
        if (reason) {
            record(answer, *reason);
            performDragOperationCleanup(answer, true);
            return answer;
        }
        log(u"Error: none dragged to the shelf (major bug?!)"_s, LogMessageType::error);
    }

    // 12. Nothing recognised.
    record(false, u"fallthrough.noRecognizedPayload"_s);
    performDragOperationCleanup(false, true);
    return false;
}

} // namespace kestrup
