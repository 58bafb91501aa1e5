#pragma once

// The symbol inside the overlay that flags a stack as a drop target: its
// image drawn as large as fits, keeping its aspect ratio, centred. It takes
// no mouse events, so the drag reaches the stack beneath.

#include <QImage>
#include <QWidget>

namespace kestrup {

class InternalStackDropTargetSymbolView : public QWidget {
public:
    explicit InternalStackDropTargetSymbolView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

} // namespace kestrup
