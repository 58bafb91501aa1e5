#include "app/lifecycle/popover_view_controller.h"

#include "platform/text/text_measurer.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// A wrapping, centred text that shows at most a given number of lines and
// cuts the rest.
class PopoverLabel : public QWidget {
public:
    PopoverLabel(const QString& text, int maximumLines, QWidget* parent)
        : QWidget(parent), m_text(text), m_maximumLines(maximumLines) {
        // The layout breaks lines at the Unicode line separator only.
        m_text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(text);
    }

    // The lines shown in the label's width, each with its position.
    QList<QTextLine> layOut(QTextLayout& layout) const {
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WordWrap);
        layout.setText(m_text);
        layout.setFont(font());
        layout.setTextOption(option);
        QList<QTextLine> lines;
        double y = 0;
        layout.beginLayout();
        while (lines.size() < m_maximumLines) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width());
            line.setPosition(QPointF(0, y));
            y += line.height();
            lines.append(line);
        }
        layout.endLayout();
        return lines;
    }

    QStringList lineTexts() const {
        QTextLayout layout;
        QStringList texts;
        for (const QTextLine& line : layOut(layout))
            texts.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
        return texts;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        QTextLayout layout;
        for (const QTextLine& line : layOut(layout))
            line.draw(&painter, QPointF(0, 0));
    }

private:
    QString m_text;
    int m_maximumLines;
};

} // namespace

PopoverViewController::PopoverViewController() : m_labelText(defaultLabelText()) {}

PopoverViewController::~PopoverViewController() {
    // A view never handed to a popover is still the controller's.
    if (m_view && !m_view->parent())
        delete m_view.data();
}

QString PopoverViewController::defaultLabelText() {
    return QStringLiteral("Kestrup is here, ready to use");
}

QFont PopoverViewController::labelFont() {
    QFont font = QApplication::font();
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

QSizeF PopoverViewController::contentSize(const QString& text) {
    const TextMeasurer& measurer = TextMeasurer::shared();
    const QFont font = labelFont();
    const QSizeF measured = measurer.wrappedSize(text, font, kMeasureWidth);
    // The label cuts the text after four lines, so the view stops there too
    // instead of leaving an empty band under the last line shown.
    const QString fourLines = QStringList(kMaximumLines, QStringLiteral("X")).join(QLatin1Char('\n'));
    const double shownHeight =
        std::min(measured.height(), measurer.wrappedSize(fourLines, font, kMeasureWidth).height());
    return {std::min(std::ceil(measured.width()) + 2 * kHorizontalInset, kMaximumWidth),
            std::max(std::ceil(shownHeight) + 2 * kVerticalInset, kMinimumHeight)};
}

QWidget* PopoverViewController::view() {
    if (!m_view)
        loadView();
    return m_view;
}

QStringList PopoverViewController::visibleLines() const {
    if (!m_view)
        return {};
    const auto* label = m_view->findChild<PopoverLabel*>();
    return label ? label->lineTexts() : QStringList();
}

void PopoverViewController::loadView() {
    const QSizeF size = contentSize(m_labelText);
    auto* container = new QWidget;
    container->setAttribute(Qt::WA_TranslucentBackground);
    container->setFixedSize(size.toSize());
    auto* label = new PopoverLabel(m_labelText, kMaximumLines, container);
    label->setFont(labelFont());
    // The label fills the container inside the insets.
    label->setGeometry(QRectF(QPointF(kHorizontalInset, kVerticalInset), size)
                           .adjusted(0, 0, -2 * kHorizontalInset, -2 * kVerticalInset)
                           .toRect());
    m_preferredContentSize = size;
    m_view = container;
}

} // namespace kestrup
