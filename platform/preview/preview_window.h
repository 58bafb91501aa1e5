#pragma once

// The preview window: a small frameless tool window that shows one file at a
// glance, standing in for the system's quick preview panel. An image shows
// decoded at the size it is shown, a PDF its first page, a text file its
// beginning, anything else its icon; the file's name heads every kind. The
// window closes on Escape or a click outside it.
//
// As with the panel it stands in for, the items come from a data source that
// the caller keeps alive; the window holds it weakly. Main thread only.

#include <QImage>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QStackedLayout;

namespace kestrup::preview {

// What a preview shows of a file.
enum class PreviewContentKind {
    image,       // the picture, scaled to fit
    pdfPage,     // the first page of a PDF
    text,        // the first 64 KiB of a text file
    iconAndName, // the file's icon under its name: every other file, and any
                 // file whose content cannot be read
};

// The kind a file gets by its MIME type (from its name and content): images
// Qt can read, PDFs, text, else icon and name. The content is not read, so a
// damaged file may still fall back to icon and name when shown.
PreviewContentKind previewContentKind(const QString& filePath);

// The longest beginning of a text file that a preview shows.
inline constexpr qint64 kPreviewTextLimit = 64 * 1024;
// The largest content a preview shows, in logical pixels; pictures and pages
// are fitted inside and never enlarged.
inline constexpr int kPreviewMaximumWidth = 640;
inline constexpr int kPreviewMaximumHeight = 480;

// The beginning of a text file as shown: at most the first 64 KiB, read as
// UTF-8 with invalid sequences replaced and a sequence cut at the end dropped.
QString previewTextOf(const QString& filePath);

// The items a preview shows.
class PreviewItemSource {
public:
    virtual ~PreviewItemSource() = default;
    virtual int numberOfPreviewItems() const = 0;
    virtual QUrl previewItemAt(int index) const = 0;
};

class PreviewWindow : public QWidget {
    Q_OBJECT

public:
    // The one window of the program, made on first use; none without a GUI
    // application.
    static PreviewWindow* shared();

    explicit PreviewWindow(QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // The source of the items shown, held weakly.
    void setDataSource(std::weak_ptr<PreviewItemSource> source);
    // Shows the source's first item again (nothing when the source is gone or
    // empty: the window then closes).
    void reloadData();
    // Shows the window in front and gives it the keyboard on the next turn of
    // the event loop, so Escape reaches it.
    void makeKeyAndOrderFront();

    // Shows a file without a data source (the window is not shown by this).
    void showFile(const QUrl& url);

    // What shows now.
    QUrl currentURL() const { return m_url; }
    PreviewContentKind contentKind() const { return m_kind; }
    // The decoded picture or page (image and pdfPage), the text (text), or the
    // icon (iconAndName).
    QImage previewImage() const { return m_image; }
    QString previewText() const { return m_text; }
    QString displayedName() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showImage(const QImage& image);
    void showIcon(const QString& filePath);

    std::weak_ptr<PreviewItemSource> m_dataSource;
    QUrl m_url;
    PreviewContentKind m_kind = PreviewContentKind::iconAndName;
    QImage m_image;
    QString m_text;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_pictureLabel = nullptr;
    QPlainTextEdit* m_textView = nullptr;
    QStackedLayout* m_content = nullptr;
};

} // namespace kestrup::preview
