#include "app/files-shelf/kestrup_flipped_view.h"

namespace kestrup {

KestrupFlippedView::KestrupFlippedView(QWidget* parent) : QWidget(parent) {}

KestrupFlippedView::~KestrupFlippedView() = default;

} // namespace kestrup
