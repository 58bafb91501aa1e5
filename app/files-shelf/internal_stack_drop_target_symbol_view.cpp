#include "app/files-shelf/internal_stack_drop_target_symbol_view.h"

#include <QPainter>

namespace kestrup {

InternalStackDropTargetSymbolView::InternalStackDropTargetSymbolView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void InternalStackDropTargetSymbolView::setImage(const QImage& image) {
    m_image = image;
    update();
}

void InternalStackDropTargetSymbolView::paintEvent(QPaintEvent*) {
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}

} // namespace kestrup
