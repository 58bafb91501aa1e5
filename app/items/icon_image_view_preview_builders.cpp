// The hover previews' content: the thumbnail, the file type's icon, the
// picture itself and the pages of a document. Each checks that the hover is
// still current before it starts and again before anything shows.

#include "app/foundation/memory_trace.h"
#include "app/items/icon_image_view.h"
#include "app/items/preview_support.h"
#include "app/items/workspace_icon.h"
#include "app/preferences/runtime_values.h"
#include "platform/dispatch/dispatch.h"
#include "platform/preview/preview_decode.h"
#include "platform/thumbnails/thumbnail_generator.h"

#include <QImageReader>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kestrup {

namespace {

constexpr double kThumbnailSide = 380;
constexpr double kIconSide = 128;
constexpr double kIconMargin = 18;
constexpr double kImageLimit = 400;
constexpr QSizeF kPdfSize(330, 440);
constexpr double kContentInset = 3;
constexpr double kCornerRadius = 7;

QSize ceilSize(const QSizeF& size) {
    return {int(std::ceil(size.width() - 1e-9)), int(std::ceil(size.height() - 1e-9))};
}

// An image view of exactly `size` points showing `image` scaled to it.
QLabel* makeImageView(const QImage& image, const QSizeF& size, double scale) {
    auto* view = new QLabel;
    view->setObjectName(QStringLiteral("kestrup.preview.image"));
    view->resize(ceilSize(size));
    QPixmap pixmap = QPixmap::fromImage(image);
    const QSize pixels = ceilSize(size * scale);
    if (pixmap.size() != pixels)
        pixmap = pixmap.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(scale);
    view->setPixmap(pixmap);
    view->setScaledContents(true);
    applyPreviewCornerRounding(view, kCornerRadius);
    return view;
}

// A document view that owns its document and lets it go before itself (a
// document closing under a view already gone would still notify it).
class OwningPdfView : public QPdfView {
public:
    explicit OwningPdfView(std::unique_ptr<QPdfDocument> document) : m_document(std::move(document)) {
        setDocument(m_document.get());
    }
    ~OwningPdfView() override {
        setDocument(nullptr);
        m_document.reset();
    }
    OwningPdfView(const OwningPdfView&) = delete;
    OwningPdfView& operator=(const OwningPdfView&) = delete;

private:
    std::unique_ptr<QPdfDocument> m_document;
};

std::function<thumbnails::Generator&()>& generatorSourceStorage() {
    static std::function<thumbnails::Generator&()> source = []() -> thumbnails::Generator& {
        return thumbnails::sharedGenerator();
    };
    return source;
}

// What the image preview reads off the main thread.
struct DecodedPreviewImage {
    QImage image;
    QSizeF ownSize;
};

DecodedPreviewImage decodePreviewImage(const QString& path, double limit, double scale) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize own = reader.size();
    if (!own.isValid())
        return {};
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        own.transpose();
    const QSizeF shown = imagePreviewDisplaySize(QSizeF(own), limit);
    // Decoded at the pixels shown on this screen, never above its own size.
    const QSize pixels = ceilSize(shown * scale).boundedTo(own);
    QImage image = preview::decodeScaledImage(path, pixels);
    if (image.isNull())
        return {};
    return {std::move(image), QSizeF(own)};
}

} // namespace

QSizeF thumbnailPreviewDisplaySize(const QSizeF& imageSize, double side) {
    const double w = imageSize.width();
    const double h = imageSize.height();
    if (w <= side && h <= side)
        return imageSize;
    if (h <= 0)
        return {side, 0};
    const double aspect = w / h;
    if (aspect > 1)
        return {side, side / aspect};
    return {side * aspect, side};
}

QSizeF imagePreviewDisplaySize(const QSizeF& imageSize, double limit) {
    const double w = imageSize.width();
    const double h = imageSize.height();
    if (w <= limit && h <= limit)
        return imageSize;
    const double s = std::min(limit / w, limit / h);
    return {w * s, h * s};
}

std::function<thumbnails::Generator&()>& IconImageView::previewThumbnailGeneratorSource() {
    return generatorSourceStorage();
}

double IconImageView::clampedPreviewMultiplier() {
    return std::clamp(RuntimeValues::shared().previewSizeMultiplier(), 0.75, 2.0);
}

double IconImageView::previewBackingScale() const {
    const QWidget* top = window();
    const QWindow* handle = top ? top->windowHandle() : nullptr;
    const QScreen* screen = handle ? handle->screen() : nullptr;
    return screen ? screen->devicePixelRatio() : 2.0;
}

// --- the thumbnail ---------------------------------------------------------------------------------

void IconImageView::requestQuickLookThumbnailPreview(QWidget* positioningView, quint64 generation,
                                                     const QUrl& fileURL) {
    const auto entryCheckFails = [](const IconImageView& icon, quint64 expected, const QUrl& url) {
        return icon.previewRejectionReason(expected, url) || icon.m_associatedFileURL.isEmpty() ||
               icon.m_associatedFileURL != url;
    };
    if (entryCheckFails(*this, generation, fileURL))
        return;
    const double side = kThumbnailSide * clampedPreviewMultiplier();
    const double scale = previewBackingScale();
    const QString name = fileURL.fileName();
    logMemoryTrace(QStringLiteral("iconPreview.altQuickLook.request"),
                   QStringLiteral("file:%1 generation:%2 logicalSize:%3 scale:%4")
                       .arg(name)
                       .arg(generation)
                       .arg(qint64(side))
                       .arg(scale, 0, 'f', 2));

    auto request = std::make_shared<thumbnails::Request>(fileURL, QSizeF(side, side), scale);
    QPointer<IconImageView> self(this);
    QPointer<QWidget> anchor(positioningView);
    previewThumbnailGeneratorSource()().generateBestRepresentation(
        request, [self, anchor, generation, fileURL, name, side, scale,
                  entryCheckFails](std::optional<thumbnails::Representation> representation) {
            // Everything from here runs on the main queue, where the icon
            // can be asked whether it still exists.
            dispatch::runSoon([self, anchor, generation, fileURL, name, side, scale, entryCheckFails,
                               representation = std::move(representation)] {
                IconImageView* icon = self.data();
                if (!icon)
                    return;
                if (!representation || representation->image.isNull()) {
                    icon->log(QStringLiteral("No Quick Look representation available for ") + name +
                              QStringLiteral(". Falling back to workspace icon preview."));
                    if (anchor && !entryCheckFails(*icon, generation, fileURL))
                        icon->showWorkspaceIconPreview(anchor, generation, fileURL);
                    return;
                }
                if (!anchor || entryCheckFails(*icon, generation, fileURL)) {
                    icon->hidePreview();
                    return;
                }
                if (representation->type == thumbnails::RepresentationType::icon)
                    icon->log(QStringLiteral("Quick Look returned icon representation for ") + name +
                              QStringLiteral(". Using icon fallback preview."));
                QImage image = representation->image;
                // The generator answers in pixels at the scale asked for.
                const double imageScale = image.devicePixelRatio() > 1 ? image.devicePixelRatio() : scale;
                const QSizeF points = QSizeF(image.size()) / imageScale;
                logMemoryTrace(QStringLiteral("iconPreview.altQuickLook.generated"),
                               QStringLiteral("file:%1 generation:%2 type:%3 imageSize:%4x%5")
                                   .arg(name)
                                   .arg(generation)
                                   .arg(int(representation->type))
                                   .arg(std::lround(points.width()))
                                   .arg(std::lround(points.height())));
                const QSizeF shown = thumbnailPreviewDisplaySize(points, side);
                if (shown != points) {
                    QImage redrawn =
                        image.convertToFormat(QImage::Format_RGB888)
                            .scaled(ceilSize(shown * scale), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                    if (!redrawn.isNull())
                        image = std::move(redrawn);
                }
                QLabel* imageView = makeImageView(image, shown, scale);
                auto* inner = new QWidget;
                inner->resize(ceilSize(shown));
                imageView->setParent(inner);
                imageView->move(0, 0);
                auto* outer = new QWidget;
                outer->setObjectName(QStringLiteral("kestrup.preview.thumbnail"));
                outer->resize(ceilSize(shown + QSizeF(2 * kContentInset, 2 * kContentInset)));
                inner->setParent(outer);
                inner->move(int(kContentInset), int(kContentInset));
                icon->presentPreviewPopover(outer, anchor, Qt::TopEdge, std::nullopt, std::nullopt, true,
                                            false, generation, fileURL);
            });
        });
}

// --- the file type's icon ----------------------------------------------------------------------------

void IconImageView::showWorkspaceIconPreview(QWidget* positioningView, quint64 generation,
                                             const QUrl& fileURL) {
    if (previewRejectionReason(generation, fileURL))
        return;
    const double side = kIconSide * clampedPreviewMultiplier();
    const double scale = previewBackingScale();
    const QImage image = workspaceIconImage(fileURL.toLocalFile(), int(std::ceil(side * scale)));
    auto* container = new QWidget;
    container->setObjectName(QStringLiteral("kestrup.preview.icon"));
    container->resize(ceilSize(QSizeF(side + 2 * kIconMargin, side + 2 * kIconMargin)));
    QLabel* view = makeImageView(image, QSizeF(side, side), scale);
    view->setParent(container);
    view->move(int(kIconMargin), int(kIconMargin));
    presentPreviewPopover(container, positioningView, Qt::TopEdge, std::nullopt, std::nullopt, true, false,
                          generation, fileURL);
}

// --- the picture -------------------------------------------------------------------------------------

void IconImageView::showImagePreview(const QUrl& fileURL, QWidget* positioningView, quint64 generation) {
    if (previewRejectionReason(generation, fileURL))
        return;
    const double limit = kImageLimit * clampedPreviewMultiplier();
    const double scale = previewBackingScale();
    // Decoded off the main thread at the size shown; the hover may have
    // moved on by the time the picture is there.
    QPointer<IconImageView> self(this);
    QPointer<QWidget> anchor(positioningView);
    const QString path = fileURL.toLocalFile();
    dispatch::concurrent([self, anchor, path, fileURL, generation, limit, scale] {
        DecodedPreviewImage decoded = decodePreviewImage(path, limit, scale);
        dispatch::runSoon([self, anchor, fileURL, generation, limit, scale, decoded = std::move(decoded)] {
            IconImageView* icon = self.data();
            if (!icon || !anchor || icon->previewRejectionReason(generation, fileURL))
                return;
            if (decoded.image.isNull()) {
                icon->requestQuickLookThumbnailPreview(anchor, generation, fileURL);
                return;
            }
            QLabel* view =
                makeImageView(decoded.image, imagePreviewDisplaySize(decoded.ownSize, limit), scale);
            icon->presentPreviewPopover(view, anchor, Qt::TopEdge, std::nullopt, std::nullopt, true, false,
                                        generation, fileURL);
        });
    });
}

// --- spreadsheets and documents --------------------------------------------------------------------

void IconImageView::showSpreadsheetPreview(const QUrl& fileURL, QWidget* positioningView,
                                           quint64 generation) {
    if (previewRejectionReason(generation, fileURL))
        return;
    // There is no live spreadsheet view to make: the thumbnail stands in.
    requestQuickLookThumbnailPreview(positioningView, generation, fileURL);
}

void IconImageView::showPDFKitPreview(const QUrl& fileURL, QWidget* positioningView, quint64 generation) {
    if (previewRejectionReason(generation, fileURL))
        return;
    auto document = std::make_unique<QPdfDocument>();
    if (document->load(fileURL.toLocalFile()) != QPdfDocument::Error::None || document->pageCount() < 1) {
        requestQuickLookThumbnailPreview(positioningView, generation, fileURL);
        return;
    }
    const QSizeF size = kPdfSize * clampedPreviewMultiplier();
    auto* view = new OwningPdfView(std::move(document));
    view->setObjectName(QStringLiteral("kestrup.preview.pdf"));
    view->resize(ceilSize(size));
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view->setPageSpacing(6);
    view->setFrameShape(QFrame::NoFrame);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Dark, palette.color(QPalette::Window));
    view->setPalette(palette);
    applyPreviewCornerRounding(view, kCornerRadius);
    presentPreviewPopover(view, positioningView, Qt::TopEdge, size, std::nullopt, true, false, generation,
                          fileURL);
}

} // namespace kestrup
