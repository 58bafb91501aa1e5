#pragma once

// The content of every short message popover: one bold, centred text of at
// most four lines, wrapped at words, in a compact view sized to the text.
// Callers set `m_labelText` and hand `view()` to a popover, which takes the
// view over. Main thread only.

#include <QFont>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QWidget;

namespace kestrup {

class PopoverViewController {
public:
    static constexpr int kMaximumLines = 4;
    // The widest text line before the text wraps, and the insets around it.
    static constexpr double kMeasureWidth = 236;
    static constexpr double kHorizontalInset = 12;
    static constexpr double kVerticalInset = 8;
    static constexpr double kMaximumWidth = 260;
    static constexpr double kMinimumHeight = 30;

    PopoverViewController();
    ~PopoverViewController();
    PopoverViewController(const PopoverViewController&) = delete;
    PopoverViewController& operator=(const PopoverViewController&) = delete;

    static QString defaultLabelText();
    // Bold, 12 pixels.
    static QFont labelFont();
    // The view's size for `text`, measured through the shared text measurer:
    // the wrapped text's size rounded up plus the insets, at most 260 wide and
    // at least 30 high; a text of more than four lines is measured as its
    // first four, the lines the view shows.
    static QSizeF contentSize(const QString& text);

    QString m_labelText;

    // The view, built on first use; it belongs to the controller until it
    // has a parent (a popover's window).
    QWidget* view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    QSizeF preferredContentSize() const { return m_preferredContentSize; }
    // The lines the label shows, as laid out in its width.
    QStringList visibleLines() const;

private:
    void loadView();

    QPointer<QWidget> m_view;
    QSizeF m_preferredContentSize;
};

} // namespace kestrup
