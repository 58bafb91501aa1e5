#include "app/files-shelf/files_shelf_types.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

namespace kestrup::files_shelf {

namespace {

// A new file in `folder` (made private to the user first), written whole or
// not at all.
std::optional<QUrl> writePreviewFile(const QString& folder, const QString& extension,
                                     const std::function<bool(QIODevice&)>& write) {
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return std::nullopt;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                               QLatin1Char('.') + extension);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !write(file) || !file.commit())
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

std::optional<QUrl> writePreviewText(const QString& folder, const QString& text) {
    return writePreviewFile(folder, QStringLiteral("txt"),
                            [&text](QIODevice& device) { return device.write(text.toUtf8()) >= 0; });
}

} // namespace

std::optional<QUrl> ClipboardMenuPayload::previewFileURL(const QString& folder) {
    if (m_previewURL)
        return m_previewURL;
    std::optional<QUrl> made;
    if (const auto* files = std::get_if<FileURLs>(&m_kind)) {
        // The entry's own file is shown; nothing is made for it.
        if (files->m_urls.isEmpty())
            return std::nullopt;
        return files->m_urls.first();
    } else if (const auto* image = std::get_if<Image>(&m_kind)) {
        made = writePreviewFile(folder, QStringLiteral("png"), [&image](QIODevice& device) {
            return !image->m_image.isNull() && image->m_image.save(&device, "PNG");
        });
    } else if (const auto* text = std::get_if<Text>(&m_kind)) {
        made = writePreviewText(folder, text->m_text);
    } else if (const auto* url = std::get_if<Url>(&m_kind)) {
        made = writePreviewText(folder, url->m_url.toString(QUrl::FullyEncoded));
    }
    if (made)
        m_previewURL = made;
    return made;
}

std::optional<QString> ClipboardImportMenuRequest::pasteboardName() const {
    if (!m_pasteboardNameRaw)
        return std::nullopt;
    const QString name = m_pasteboardNameRaw->trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

void openQuickLookPreview(const std::shared_ptr<SingleFileQuickLookPreviewDataSource>& source,
                          preview::PreviewWindow* window) {
    if (!source || !window)
        return;
    window->setDataSource(source);
    window->reloadData();
    window->makeKeyAndOrderFront();
}

void DropZoneSharingDelegate::pickerDidClose(bool chosen) {
    // A chosen service reports its own outcome later.
    if (chosen || m_didFinish)
        return;
    m_didFinish = true;
    if (m_onFinished)
        m_onFinished();
}

void DropZoneSharingDelegate::serviceDidShare() {
    if (m_didFinish)
        return;
    m_didFinish = true;
    if (m_onShared)
        m_onShared();
    if (m_onFinished)
        m_onFinished();
}

void DropZoneSharingDelegate::serviceDidFail(const std::optional<QString>& error) {
    if (m_didFinish)
        return;
    m_didFinish = true;
    if (m_onFailed)
        m_onFailed(error);
    if (m_onFinished)
        m_onFinished();
}

} // namespace kestrup::files_shelf
