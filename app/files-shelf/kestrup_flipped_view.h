#pragma once

// The document view of the shelves' lists. Its rows are laid out from the top
// down, which is how Qt's coordinates already run, so it adds nothing to a
// plain container.

#include <QWidget>

namespace kestrup {

class KestrupFlippedView : public QWidget {
    Q_OBJECT

public:
    explicit KestrupFlippedView(QWidget* parent = nullptr);
    ~KestrupFlippedView() override;
};

} // namespace kestrup
