#include "app/items/icon_image_view.h"

#include "app/foundation/geometry.h"
#include "app/foundation/localized.h"
#include "app/foundation/views/list_card_operations.h"
#include "app/items/icon_image_view_geometry.h"
#include "app/items/overlay_views.h"
#include "app/preferences/setting_values.h"
#include "platform/notifications/notification_center.h"
#include "platform/symbols/symbols.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// The running-application dot: a filled circle in its background colour.
class RunningAppIndicatorView : public QWidget {
public:
    explicit RunningAppIndicatorView(QWidget* parent = nullptr) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QColor m_color;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QRectF(rect()));
    }
};

// A soft shadow of `image`'s opaque parts: black at `opacity`, blurred by
// about `radius` (three box blurs), with `radius` of margin on every side.
QImage shadowImage(const QImage& image, const QSize& size, double radius, double opacity) {
    const int margin = static_cast<int>(std::ceil(radius));
    QImage alpha(size + QSize(2 * margin, 2 * margin), QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(margin, margin), size), image);
    }
    const int width = alpha.width();
    const int height = alpha.height();
    const int box = std::max(1, static_cast<int>(std::lround(radius / 1.7)));
    std::vector<int> line(static_cast<size_t>(std::max(width, height)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) {
            uchar* row = alpha.scanLine(y);
            for (int x = 0; x < width; ++x)
                line[static_cast<size_t>(x)] = row[x];
            for (int x = 0; x < width; ++x) {
                int sum = 0;
                int count = 0;
                for (int k = std::max(0, x - box); k <= std::min(width - 1, x + box); ++k, ++count)
                    sum += line[static_cast<size_t>(k)];
                row[x] = static_cast<uchar>(sum / count);
            }
        }
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y)
                line[static_cast<size_t>(y)] = alpha.scanLine(y)[x];
            for (int y = 0; y < height; ++y) {
                int sum = 0;
                int count = 0;
                for (int k = std::max(0, y - box); k <= std::min(height - 1, y + box); ++k, ++count)
                    sum += line[static_cast<size_t>(k)];
                alpha.scanLine(y)[x] = static_cast<uchar>(sum / count);
            }
        }
    }
    QImage shadow(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    QPainter painter(&shadow);
    painter.setOpacity(opacity);
    painter.fillRect(shadow.rect(), Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.setOpacity(1.0);
    painter.drawImage(0, 0, alpha);
    return shadow;
}

// Paints a lifted icon over its bounds: a sibling above the icon, sized to
// what the lift covers, that the mouse passes through.
class IconLiftOverlay : public QWidget {
public:
    explicit IconLiftOverlay(IconImageView* icon) : QWidget(icon->parentWidget()), m_icon(icon) {
        setObjectName(QStringLiteral("kestrup.iconLift"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_icon || m_icon->alpha() <= 0.0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(m_icon->alpha());
        painter.translate(QPointF(m_icon->geometry().topLeft() - geometry().topLeft()));
        m_icon->paintLayer(painter);
        // The overlay buttons stay on top of the lifted image.
        painter.setOpacity(1.0);
        for (int i = 0; i < IconImageView::kOverlayControlCount; ++i) {
            QAbstractButton* control = m_icon->overlayControl(static_cast<IconImageView::OverlayControl>(i));
            if (control && control->parentWidget() == m_icon && !control->isHidden())
                control->render(&painter, control->pos(), QRegion(), QWidget::DrawChildren);
        }
    }

private:
    QPointer<IconImageView> m_icon;
};

constexpr double kShadowRadius = 4.0;
constexpr double kShadowOpacity = 0.1;

} // namespace

bool isVisibleOverlayControl(const QWidget* control) {
    if (!control || control->isHidden())
        return false;
    const QVariant alpha = control->property("alpha");
    return !alpha.isValid() || alpha.toDouble() > kShelfViewHitAlpha;
}

QRectF frameInView(const QWidget* widget, const QWidget* view) {
    const QPointF origin = view->mapFromGlobal(widget->mapToGlobal(QPointF(0, 0)));
    return QRectF(origin, QSizeF(widget->size()));
}

namespace iconviews {
QList<QPointer<QWidget>>& openPreviewPopovers() {
    static QList<QPointer<QWidget>> popovers;
    return popovers;
}
} // namespace iconviews

IconImageView::IconImageView(QWidget* parent) : ShelfView(parent) {
    // The five controls exist from the start, hidden until hover or
    // selection shows them.
    for (int i = 0; i < kOverlayControlCount; ++i) {
        auto* control = new OverlayActionButton(this);
        control->hide();
        m_overlayControls[static_cast<size_t>(i)] = control;
    }
    m_overlayControls[static_cast<size_t>(OverlayControl::selectionCheckbox)]->setCheckable(true);
    m_overlayControls[static_cast<size_t>(OverlayControl::deleteCheckbox)]->setCheckable(true);
    updateTrackingAreas();
    updateAccessibility();
    observeDropshareUploads();
}

IconImageView::~IconImageView() {
    if (m_dropshareUploadObserverToken)
        NotificationCenter::defaultCenter().removeObserver(m_dropshareUploadObserverToken);
    // A hovered icon that a relayout replaces lets go of what it held.
    removeLocalKeyMonitor();
    setSuppressesShelfOrnamentsForHoverInteraction(false);
    delete m_liftOverlay.data();
    if (m_runningAppIndicatorView)
        delete m_runningAppIndicatorView.data();
}

void IconImageView::setOverlayControl(OverlayControl which, QAbstractButton* control) {
    m_overlayControls[static_cast<size_t>(which)] = control;
}

QAbstractButton* IconImageView::overlayControl(OverlayControl which) const {
    return m_overlayControls[static_cast<size_t>(which)];
}

QList<std::pair<QAbstractButton*, QRectF>> IconImageView::visibleControlHitFrames() const {
    QList<std::pair<QAbstractButton*, QRectF>> frames;
    for (const QPointer<QAbstractButton>& control : m_overlayControls) {
        if (!isVisibleOverlayControl(control))
            continue;
        const QRectF frame = frameInView(control, this);
        frames.append({control.data(), frame.adjusted(-kOverlayControlSlack, -kOverlayControlSlack,
                                                      kOverlayControlSlack, kOverlayControlSlack)});
    }
    return frames;
}

QAbstractButton* IconImageView::overlayControlAtPoint(const QPointF& pointInSuperview) const {
    if (!parentWidget())
        return nullptr;
    const QPointF point = mapFromParent(pointInSuperview);
    for (const auto& [control, frame] : visibleControlHitFrames()) {
        if (rectContains(frame, point))
            return control;
    }
    return nullptr;
}

bool IconImageView::containsInteractionPoint(const QPointF& pointInSuperview) const {
    if (!parentWidget())
        return false;
    const QPointF point = mapFromParent(pointInSuperview);
    const QRectF near =
        QRectF(rect()).adjusted(-kIconNearSlack, -kIconNearSlack, kIconNearSlack, kIconNearSlack);
    if (rectContains(near, point))
        return true;
    for (const auto& entry : visibleControlHitFrames()) {
        if (rectContains(entry.second, point))
            return true;
    }
    return false;
}

// --- image ------------------------------------------------------------------------------------

void IconImageView::setImage(const QImage& image) {
    m_image = image;
    update();
    if (m_isApplyingShelfTagDisplayImage)
        return;
    // A new image replaces a click shade too; the release has nothing older
    // to put back.
    m_clickShadeRestoreImage = QImage();
    m_baseShelfTagImage = image;
    applyShelfTagDisplay();
}

QRectF IconImageView::imageRect() const {
    const QRectF bounds = rect();
    if (m_image.isNull())
        return bounds;
    QSizeF size = m_image.deviceIndependentSize();
    if (size.isEmpty())
        return bounds;
    size.scale(bounds.size(), Qt::KeepAspectRatio);
    return QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QImage IconImageView::currentCGImage() const {
    // A QImage is its own bitmap; a null image has none.
    return m_image;
}

bool IconImageView::representsFolder() const {
    if (!m_associatedFileURL.isValid() || m_associatedFileURL.isEmpty())
        return false;
    const QFileInfo info(m_associatedFileURL.toLocalFile());
    if (info.exists())
        return info.isDir();
    return m_associatedFileURL.path().endsWith(QLatin1Char('/'));
}

// --- layout ------------------------------------------------------------------------------------

void IconImageView::showEvent(QShowEvent* event) {
    ShelfView::showEvent(event);
    updateLiftOverlay();
}

void IconImageView::hideEvent(QHideEvent* event) {
    ShelfView::hideEvent(event);
    updateLiftOverlay();
}

void IconImageView::resizeEvent(QResizeEvent* event) {
    ShelfView::resizeEvent(event);
    layoutPass();
}

void IconImageView::moveEvent(QMoveEvent* event) {
    ShelfView::moveEvent(event);
    layoutRunningAppIndicator();
    updateLiftOverlay();
}

void IconImageView::layoutPass() {
    // With "addIconBackground" on, the shelves give the icon a background and
    // border of their own and the shadow stays as it was.
    if (!settingValues().addIconBackground.get())
        m_paintsShadow = true;
    updateTrackingAreas();
    if (m_shelfTagTintLayer) {
        m_shelfTagTintLayer = QRectF(rect());
        if (m_shelfTagTintMaskLayer)
            m_shelfTagTintMaskLayer = QRectF(QPointF(0, 0), size());
    }
    layoutShelfAgeIndicator();
    layoutActivityOverlay();
    layoutRunningAppIndicator();
    updateAccessibility();
}

void IconImageView::setShelfRelativeAgeProgress(std::optional<double> progress) {
    if (progress)
        progress = std::clamp(*progress, 0.0, 1.0);
    m_shelfRelativeAgeProgress = progress;
    updateShelfAgeIndicator();
}

ShelfAgeIndicator* IconImageView::ensureShelfAgeIndicatorLayer() {
    if (!m_shelfAgeIndicatorLayer)
        m_shelfAgeIndicatorLayer = ShelfAgeIndicator{};
    return &*m_shelfAgeIndicatorLayer;
}

void IconImageView::updateShelfAgeIndicator() {
    if (!m_shelfRelativeAgeProgress) {
        m_shelfAgeIndicatorLayer.reset();
        update();
        return;
    }
    ShelfAgeIndicator* bar = ensureShelfAgeIndicatorLayer();
    bar->m_color = iconlayout::shelfAgeColor(*m_shelfRelativeAgeProgress);
    layoutShelfAgeIndicator();
    bar->m_hidden = m_isHoveringIconView;
    update();
}

void IconImageView::layoutShelfAgeIndicator() {
    if (!m_shelfAgeIndicatorLayer)
        return;
    m_shelfAgeIndicatorLayer->m_frame = iconlayout::shelfAgeBarFrame(QSizeF(size()));
    m_shelfAgeIndicatorLayer->m_cornerRadius = m_shelfAgeIndicatorLayer->m_frame.height() / 2.0;
    update();
}

void IconImageView::updateSelectionCheckbox() {
    QAbstractButton* checkbox = selectionCheckbox();
    if (!checkbox)
        return;
    checkbox->setChecked(m_isSelected);
    checkbox->setProperty("backgroundColor",
                          m_isSelected ? palette().color(QPalette::Highlight) : QColor(64, 64, 64));
    checkbox->setText(QStringLiteral("✓"));
    applySelectionCheckboxTitle(Qt::white);
    checkbox->update();
}

void IconImageView::updateRunningAppIndicator(bool visible) {
    m_runningAppIndicatorDesiredVisible = visible;
    if (!visible) {
        if (m_runningAppIndicatorView)
            delete m_runningAppIndicatorView.data();
        m_runningAppIndicatorView = nullptr;
        return;
    }
    QWidget* superview = parentWidget();
    if (!superview)
        return;
    if (!m_runningAppIndicatorView) {
        auto* dot = new RunningAppIndicatorView;
        dot->setObjectName(QString::fromLatin1(kRunningAppIndicatorIdentifier));
        const int side = static_cast<int>(iconlayout::runningDotSide(QSizeF(size())));
        dot->resize(side, side);
        applyRunningAppIndicatorColor(dot);
        m_runningAppIndicatorView = dot;
    }
    if (m_runningAppIndicatorView->parentWidget() != superview) {
        // A sibling above the icon, so the dot can hang below its bottom edge.
        m_runningAppIndicatorView->setParent(superview);
        m_runningAppIndicatorView->show();
    }
    m_runningAppIndicatorView->raise();
    layoutRunningAppIndicator();
}

void IconImageView::layoutRunningAppIndicator() {
    QWidget* superview = parentWidget();
    if (!m_runningAppIndicatorDesiredVisible || !m_runningAppIndicatorView || !superview)
        return;
    const double height = superview->height();
    const QRectF iconFrame = iconlayout::flipped(QRectF(geometry()), height);
    const QRectF dot = iconlayout::flipped(iconlayout::runningDotFrame(iconFrame, QSizeF(size())), height);
    m_runningAppIndicatorView->setGeometry(dot.toAlignedRect());
    applyRunningAppIndicatorColor(m_runningAppIndicatorView);
}

void IconImageView::applyRunningAppIndicatorColor(QWidget* dot) const {
    auto* indicator = dynamic_cast<RunningAppIndicatorView*>(dot);
    if (!indicator)
        return;
    QColor color = shelfChromeTintColor();
    color.setAlphaF(static_cast<float>(settingValues().shelfChromeTintAlphaFractionValue.get()));
    indicator->m_color = color;
    indicator->update();
}

QPointF IconImageView::recentIndicatorOrigin(double width, double height, double size) const {
    const QSizeF bounds(this->size());
    const double y = (bounds.height() - height) / 2.0;
    if (!representsFolder())
        return QPointF(iconlayout::recentIndicatorX(bounds.width(), width, size), y);
    const QRectF imageFrame = imageRect();
    double x = imageFrame.right();
    const QImage image = currentCGImage();
    if (!image.isNull()) {
        // The folder's visible right edge on its middle row.
        QImage bitmap(64, 64, QImage::Format_RGBA8888_Premultiplied);
        bitmap.fill(Qt::transparent);
        {
            QPainter painter(&bitmap);
            painter.drawImage(QRect(0, 0, 64, 64), image);
        }
        const uchar* row = bitmap.constScanLine(32);
        for (int column = 63; column >= 0; --column) {
            if (row[column * 4 + 3] >= 128) {
                x = imageFrame.left() + (column + 1) * imageFrame.width() / 64.0;
                break;
            }
        }
    }
    return QPointF(x - width / 2.0, y);
}

void IconImageView::updateAccessibility() {
    QString label;
    if (m_associatedFileURL.isEmpty())
        label = localized(QStringLiteral("File or note icon"));
    else if (m_isNote)
        label =
            localized(QStringLiteral("Note: %@"), QFileInfo(m_associatedFileURL.path()).completeBaseName());
    else
        label = m_associatedFileURL.fileName();
    // Qt gives a widget without its own role a client role; the label and the
    // help carry what a screen reader says.
    setAccessibleName(label);
    setAccessibleDescription(localized(QStringLiteral("Double-click to open, right-click for more options")));
}

// --- painting ---------------------------------------------------------------------------------

void IconImageView::setLayerTransform(const QTransform& transform) {
    m_layerTransform = transform;
    updateLiftOverlay();
    update();
}

void IconImageView::updateLiftOverlay() {
    QWidget* superview = parentWidget();
    if (m_layerTransform.isIdentity() || !superview || isHidden()) {
        if (m_liftOverlay)
            m_liftOverlay->hide();
        return;
    }
    if (!m_liftOverlay || m_liftOverlay->parentWidget() != superview) {
        delete m_liftOverlay.data();
        m_liftOverlay = new IconLiftOverlay(this);
    }
    const QRectF bounds = rect();
    const QRectF covered =
        iconlayout::flipped(m_layerTransform, bounds.height()).mapRect(bounds).united(bounds);
    const QRect frame =
        covered.adjusted(-kShadowRadius - 1, -kShadowRadius - 1, kShadowRadius + 1, kShadowRadius + 1)
            .toAlignedRect()
            .translated(pos());
    m_liftOverlay->setGeometry(frame);
    m_liftOverlay->show();
    m_liftOverlay->raise();
    if (m_runningAppIndicatorView)
        m_runningAppIndicatorView->raise();
    m_liftOverlay->update();
}

void IconImageView::paintContent(QPainter& painter) {
    if (m_liftOverlay && !m_liftOverlay->isHidden())
        return; // the lift overlay paints the icon
    paintLayer(painter);
}

void IconImageView::paintLayer(QPainter& painter) const {
    const QRectF bounds = rect();
    painter.setTransform(iconlayout::flipped(m_layerTransform, bounds.height()), true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_image.isNull()) {
        const QRectF target = imageRect();
        if (m_paintsShadow && !settingValues().addIconBackground.get()) {
            const QSize size = target.size().toSize();
            if (m_shadowCacheKey != m_image.cacheKey() || m_shadowCacheSize != size) {
                m_shadowCache = shadowImage(m_image, size, kShadowRadius, kShadowOpacity);
                m_shadowCacheKey = m_image.cacheKey();
                m_shadowCacheSize = size;
            }
            // The shadow falls one point down on screen.
            painter.drawImage(target.topLeft() - QPointF(kShadowRadius, kShadowRadius - 1.0), m_shadowCache);
        }
        painter.drawImage(target, m_image);
    } else {
        // No picture yet: the generic symbol of a file or folder.
        const int side = qMax(1, qMin(width(), height()));
        const QImage symbol = symbols::symbolImage(
            representsFolder() ? QStringLiteral("folder") : QStringLiteral("doc"), QSize(side, side),
            QColor(150, 150, 156), painter.device()->devicePixelRatioF());
        painter.drawImage(QRectF(bounds.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)),
                          symbol);
    }
    if (m_shelfAgeIndicatorLayer && !m_shelfAgeIndicatorLayer->m_hidden) {
        const ShelfAgeIndicator& bar = *m_shelfAgeIndicatorLayer;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(painter.opacity() * bar.m_opacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(bar.m_color);
        painter.drawRoundedRect(iconlayout::flipped(bar.m_frame, bounds.height()), bar.m_cornerRadius,
                                bar.m_cornerRadius);
        painter.restore();
    }
}

// --- mouse events -----------------------------------------------------------------------------

void IconImageView::report(MouseEventKind kind, QMouseEvent* event, int clickCount) {
    event->accept();
    Q_EMIT mouseEventReceived(kind, event->position(), clickCount);
}

void IconImageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        leftMouseDown(event, 1);
    else if (event->button() == Qt::RightButton)
        report(MouseEventKind::rightMouseDown, event, 1);
    else
        ShelfView::mousePressEvent(event);
}

// Qt reports the second press of a double click as its own event; the item
// view sees a press with a click count of 2.
void IconImageView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        leftMouseDown(event, 2);
    else if (event->button() == Qt::RightButton)
        report(MouseEventKind::rightMouseDown, event, 2);
    else
        ShelfView::mouseDoubleClickEvent(event);
}

void IconImageView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        leftMouseDragged(event);
    else
        ShelfView::mouseMoveEvent(event);
}

void IconImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        leftMouseUp(event);
    else if (event->button() == Qt::RightButton)
        report(MouseEventKind::rightMouseUp, event, 1);
    else
        ShelfView::mouseReleaseEvent(event);
}

} // namespace kestrup
