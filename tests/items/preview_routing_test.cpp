// The hover preview's last checks, its routing by kind and the previews it
// routes to: the thumbnail (through a generator the test answers), the file
// type's icon, the picture itself and a document's pages.

#include "app/items/icon_image_view.h"
#include "app/items/preview_support.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_values.h"
#include "platform/popover/popover.h"
#include "platform/thumbnails/thumbnail_generator.h"

#include "tests/support/debug_log_capture.h"
#include "tests/support/held_thumbnail_generator.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_icon_shelf.h"

#include <QDir>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>

namespace kestrup {
namespace {

// A hovered icon in a shown shelf view, its generation current, the left
// button up, thumbnails from the held generator.
class PreviewRoutingTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_savedMultiplier = RuntimeValues::shared().previewSizeMultiplier();
        RuntimeValues::shared().setPreviewSizeMultiplier(1.0);
        m_savedGenerator = IconImageView::previewThumbnailGeneratorSource();
        IconImageView::previewThumbnailGeneratorSource() = [this]() -> thumbnails::Generator& {
            return m_generator;
        };
        m_savedButtons = IconImageView::pressedMouseButtonsSource();
        IconImageView::pressedMouseButtonsSource() = [this] { return m_buttons; };
        m_shelf.resize(500, 300);
        m_shelf.move(300, 400);
        m_icon = new IconImageView(&m_shelf);
        m_icon->setGeometry(200, 200, 64, 64);
        m_icon->m_filesWindowController = &m_context;
        m_savedPointer = IconImageView::pointerLocationSource();
        IconImageView::pointerLocationSource() = [this] { return m_icon->mapToGlobal(QPointF(32, 32)); };
        m_shelf.show();
        iconviews::isMouseInsideIcon = true;
        iconviews::previewsTemporarilyDisabled = false;
        m_icon->m_previewGeneration = 7;
    }
    void TearDown() override {
        m_icon->hidePreview();
        m_icon->closeFileNamePopover();
        iconviews::isMouseInsideIcon = false;
        settingValues().navigateFoldersOnHoverInFilesShelfPref.set(true);
        settingValues().useLegacyPDFKitPreviewerPref.set(false);
        IconImageView::pressedMouseButtonsSource() = m_savedButtons;
        IconImageView::pointerLocationSource() = m_savedPointer;
        IconImageView::previewThumbnailGeneratorSource() = m_savedGenerator;
        RuntimeValues::shared().setPreviewSizeMultiplier(m_savedMultiplier);
        KestrupTest::TearDown();
    }

    QUrl use(const QUrl& url) {
        m_icon->m_associatedFileURL = url;
        return url;
    }
    QUrl useFile(const QString& name, const QByteArray& contents = "x") {
        return use(QUrl::fromLocalFile(writeFile(name, contents)));
    }
    QUrl useImage(const QString& name, QSize size, const char* format) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(30, 90, 200));
        QPainter painter(&image);
        painter.setBrush(QColor(250, 250, 250));
        painter.drawEllipse(QRect(QPoint(0, 0), size).adjusted(20, 20, -20, -20));
        painter.end();
        const QString path = makePath(name);
        QImageWriter writer(path, format);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return use(QUrl::fromLocalFile(path));
    }
    QUrl usePdf(const QString& name) {
        const QString path = makePath(name);
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Sans"), 28));
        painter.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter,
                         QStringLiteral("Quarterly report"));
        painter.end();
        return use(QUrl::fromLocalFile(path));
    }
    Popover* shownPopover() const { return IconImageView::popoverOfWindow(m_icon->m_previewPopover); }
    template <typename T = QWidget> T* shown(const QString& objectName) const {
        return m_icon->m_previewPopover ? m_icon->m_previewPopover->findChild<T*>(objectName) : nullptr;
    }
    void keep(const QString& artefact) {
        ASSERT_TRUE(m_icon->m_previewPopover);
        test::processEvents();
        test::saveArtefact(m_icon->m_previewPopover->grab().toImage(), artefact);
    }

    test::HeldThumbnailGenerator m_generator;
    test::RecordingIconShelf m_context;
    QWidget m_shelf;
    IconImageView* m_icon = nullptr;
    Qt::MouseButtons m_buttons = Qt::NoButton;
    double m_savedMultiplier = 1.0;
    std::function<thumbnails::Generator&()> m_savedGenerator;
    std::function<Qt::MouseButtons()> m_savedButtons;
    std::function<QPointF()> m_savedPointer;
};

// --- routing -----------------------------------------------------------------------------------------

TEST_F(PreviewRoutingTest, KindsFollowTheLowerCasedExtensionAndFoldersWin) {
    QDir().mkpath(makePath(QStringLiteral("x.png")));
    const struct {
        QString path;
        PreviewKind kind;
    } cases[] = {
        {QStringLiteral("Report.PDF"), PreviewKind::pdf},
        {QStringLiteral("archive.tar.gz"), PreviewKind::quickLook},
        {QStringLiteral("Makefile"), PreviewKind::textNoExtension},
        {QStringLiteral("notes.csv"), PreviewKind::text},
        {QStringLiteral("x.png"), PreviewKind::folder},
        {QStringLiteral("missing.MKV"), PreviewKind::video},
        {QStringLiteral("budget.xlsx"), PreviewKind::spreadsheet},
        {QStringLiteral("Snippet.textClipping"), PreviewKind::textClipping},
        {QStringLiteral("IMG_1.HEIC"), PreviewKind::image},
        {QStringLiteral(".gitignore"), PreviewKind::text},
        {QStringLiteral("trailing."), PreviewKind::textNoExtension},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(previewKindForFile(QUrl::fromLocalFile(makePath(entry.path))), entry.kind)
            << entry.path.toStdString();
}

TEST_F(PreviewRoutingTest, TheDecisionsChecksBlockInTheirOrder) {
    test::DebugLogCapture log;
    const QUrl url = useImage(QStringLiteral("photo.png"), QSize(120, 80), "png");

    // The left button held: silent.
    m_buttons = Qt::LeftButton;
    m_icon->showPreview(m_icon, 7, url);
    EXPECT_TRUE(log.linesContaining(QStringLiteral("showPreview")).isEmpty());
    m_buttons = Qt::NoButton;

    // A stale generation: its line, nothing shown.
    m_icon->showPreview(m_icon, 6, url);
    EXPECT_EQ(
        log.linesContaining(QStringLiteral("🚫 showPreview BLOCKED: canPresentPreview=false, file=photo.png"))
            .size(),
        1);

    // An open menu takes down what shows.
    m_icon->showPreview(m_icon, 7, url);
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("kestrup.preview.image")) != nullptr; }));
    QMenu menu;
    m_icon->m_activeContextMenu = &menu;
    m_icon->showPreview(m_icon, 7, url);
    EXPECT_FALSE(m_icon->m_previewPopover);
    EXPECT_EQ(
        log.linesContaining(
               QStringLiteral("🚫 showPreview BLOCKED: isContextMenuActive=false, activeContextMenu=exists, "
                              "file=photo.png"))
            .size(),
        1);
    m_icon->m_activeContextMenu = nullptr;
    EXPECT_EQ(m_generator.count(), 0);
}

TEST_F(PreviewRoutingTest, FoldersAndStacksOpenTheNavigatorWhileNavigationIsOn) {
    const QString folder = makePath(QStringLiteral("Projects.png"));
    QDir().mkpath(folder);
    m_icon->showPreview(m_icon, 7, use(QUrl::fromLocalFile(folder)));
    EXPECT_EQ(m_context.m_navigatorMenus, QStringList{QStringLiteral("folder:Projects.png")});

    // Only the members still on disk, in stack order.
    const QUrl stack = useFile(QStringLiteral("Stack.kestrupstack"));
    const QUrl first = QUrl::fromLocalFile(writeFile(QStringLiteral("b.txt")));
    const QUrl gone = QUrl::fromLocalFile(makePath(QStringLiteral("gone.txt")));
    const QUrl second = QUrl::fromLocalFile(writeFile(QStringLiteral("a.txt")));
    m_context.m_stackNames.insert(stack, QStringLiteral("Stack"));
    m_context.m_stackMembers.insert(stack, {first, gone, second});
    m_icon->showPreview(m_icon, 7, stack);
    EXPECT_EQ(m_context.m_navigatorMenus.last(), QStringLiteral("stack:b.txt,a.txt"));

    // Navigation off: neither opens a menu.
    settingValues().navigateFoldersOnHoverInFilesShelfPref.set(false);
    m_icon->showPreview(m_icon, 7, stack);
    m_icon->showPreview(m_icon, 7, use(QUrl::fromLocalFile(folder)));
    EXPECT_EQ(m_context.m_navigatorMenus.size(), 2);
}

TEST_F(PreviewRoutingTest, RouteTracesNameTheKindAndExtensionOnlyWhileTracing) {
    const QUrl url = useFile(QStringLiteral("archive.tar.gz"));
    {
        test::SyslogCapture quiet;
        m_icon->routePreview(url, m_icon, 7);
        EXPECT_TRUE(quiet.linesContaining(QStringLiteral("iconPreview.route")).isEmpty());
    }
    test::DebugLogCapture log;
    m_icon->routePreview(url, m_icon, 7);
    const QStringList route = log.linesContaining(QStringLiteral("iconPreview.route"));
    ASSERT_EQ(route.size(), 1);
    EXPECT_TRUE(
        route.first().contains(QStringLiteral("kind:quickLook ext:gz file:archive.tar.gz generation:7")))
        << route.first().toStdString();
    // The thumbnail was asked for the routed file.
    ASSERT_EQ(m_generator.count(), 2);
    EXPECT_EQ(m_generator.request(1)->fileURL(), url);
}

// --- the thumbnail -----------------------------------------------------------------------------------

TEST_F(PreviewRoutingTest, ThumbnailRequestSideFollowsTheLimitedMultiplier) {
    const QUrl url = useFile(QStringLiteral("archive.zip"));
    int index = 0;
    for (const auto& [multiplier, side] :
         std::initializer_list<std::pair<double, double>>{{1.0, 380}, {0.5, 285}, {3.0, 760}}) {
        RuntimeValues::shared().setPreviewSizeMultiplier(multiplier);
        m_icon->requestQuickLookThumbnailPreview(m_icon, 7, url);
        ASSERT_EQ(m_generator.count(), index + 1);
        EXPECT_EQ(m_generator.request(index)->size(), QSizeF(side, side)) << multiplier;
        ++index;
    }
}

TEST_F(PreviewRoutingTest, DisplaySizesKeepSmallPicturesAndTheAspectOfLargeOnes) {
    EXPECT_EQ(thumbnailPreviewDisplaySize({300, 200}, 380), QSizeF(300, 200));
    const QSizeF wide = thumbnailPreviewDisplaySize({600, 400}, 380);
    EXPECT_DOUBLE_EQ(wide.width(), 380);
    EXPECT_NEAR(wide.height(), 253.33, 0.01);
    EXPECT_EQ(thumbnailPreviewDisplaySize({400, 800}, 380), QSizeF(190, 380));
    EXPECT_EQ(imagePreviewDisplaySize({1000, 500}, 400), QSizeF(400, 200));
    EXPECT_EQ(imagePreviewDisplaySize({200, 100}, 400), QSizeF(200, 100));
}

TEST_F(PreviewRoutingTest, ThumbnailShowsInsetByThreeAndAStaleOneTakesThePreviewDown) {
    const QUrl url = useFile(QStringLiteral("archive.zip"));
    const double scale = m_icon->previewBackingScale();
    m_icon->requestQuickLookThumbnailPreview(m_icon, 7, url);
    ASSERT_EQ(m_generator.count(), 1);
    EXPECT_EQ(m_generator.request(0)->scale(), scale);
    m_generator.answer(0, QSizeF(300 * scale, 200 * scale).toSize(), QColor(46, 139, 87));
    ASSERT_TRUE(
        test::waitUntil([&] { return shown(QStringLiteral("kestrup.preview.thumbnail")) != nullptr; }));
    EXPECT_EQ(shown(QStringLiteral("kestrup.preview.thumbnail"))->size(), QSize(306, 206));
    EXPECT_EQ(shown(QStringLiteral("kestrup.preview.image"))->size(), QSize(300, 200));
    EXPECT_TRUE(shownPopover()->animates());
    keep(QStringLiteral("preview-thumbnail"));

    // Larger than asked: shown at the side, its aspect kept.
    m_icon->requestQuickLookThumbnailPreview(m_icon, 7, url);
    m_generator.answer(1, QSizeF(600 * scale, 400 * scale).toSize());
    ASSERT_TRUE(test::waitUntil([&] {
        QWidget* image = shown(QStringLiteral("kestrup.preview.image"));
        return image && image->width() == 380;
    }));
    EXPECT_EQ(shown(QStringLiteral("kestrup.preview.image"))->height(), 254);

    // The hover moved on before the thumbnail came: what shows goes.
    m_icon->requestQuickLookThumbnailPreview(m_icon, 7, url);
    m_icon->m_previewGeneration = 8;
    m_generator.answer(2, QSize(100, 100));
    ASSERT_TRUE(test::waitUntil([&] { return m_icon->m_previewPopover == nullptr; }));
}

TEST_F(PreviewRoutingTest, WithoutAThumbnailTheTypesIconShowsAndAGoneIconHearsNothing) {
    test::DebugLogCapture log;
    const QUrl url = useFile(QStringLiteral("data.bin"));
    m_icon->requestQuickLookThumbnailPreview(m_icon, 7, url);
    m_generator.answer(0, std::nullopt);
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("kestrup.preview.icon")) != nullptr; }));
    EXPECT_EQ(shown(QStringLiteral("kestrup.preview.icon"))->size(), QSize(164, 164));
    EXPECT_EQ(shown(QStringLiteral("kestrup.preview.image"))->geometry(), QRect(18, 18, 128, 128));
    EXPECT_EQ(log.linesContaining(
                     QStringLiteral("No Quick Look representation available for data.bin. Falling back to "
                                    "workspace icon preview."))
                  .size(),
              1);
    keep(QStringLiteral("preview-icon"));
    m_icon->hidePreview();

    // The icon leaves its shelf before the answer: nothing happens, nothing
    // is logged.
    m_icon->requestQuickLookThumbnailPreview(m_icon, 7, url);
    delete m_icon;
    m_icon = new IconImageView(&m_shelf);
    log.clear();
    m_generator.answer(1, std::nullopt);
    test::processEvents();
    EXPECT_TRUE(log.linesContaining(QStringLiteral("Quick Look")).isEmpty());
}

// --- pictures, spreadsheets and documents -------------------------------------------------------------

TEST_F(PreviewRoutingTest, PicturesShowAtTheirSizeWithinTheLimitAndUnreadableOnesFallBack) {
    const QUrl wide = useImage(QStringLiteral("wide.png"), QSize(1000, 500), "png");
    m_icon->showImagePreview(wide, m_icon, 7);
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("kestrup.preview.image")) != nullptr; }));
    EXPECT_EQ(shown(QStringLiteral("kestrup.preview.image"))->size(), QSize(400, 200));
    keep(QStringLiteral("preview-image"));

    const QUrl small = useImage(QStringLiteral("small.jpg"), QSize(200, 100), "jpeg");
    m_icon->showImagePreview(small, m_icon, 7);
    ASSERT_TRUE(test::waitUntil([&] {
        QWidget* image = shown(QStringLiteral("kestrup.preview.image"));
        return image && image->size() == QSize(200, 100);
    }));

    // Stale by the time it is decoded: nothing new shows.
    m_icon->hidePreview();
    m_icon->showImagePreview(wide, m_icon, 7);
    m_icon->m_previewGeneration = 9;
    EXPECT_FALSE(test::waitUntil([&] { return m_icon->m_previewPopover != nullptr; }, 0.5));

    // Not a picture after all: the thumbnail is asked for.
    m_icon->m_previewGeneration = 7;
    const QUrl broken = useFile(QStringLiteral("broken.png"), "not a picture");
    m_icon->showImagePreview(broken, m_icon, 7);
    ASSERT_TRUE(test::waitUntil([&] { return m_generator.count() == 1; }));
    EXPECT_EQ(m_generator.request(0)->fileURL(), broken);
}

TEST_F(PreviewRoutingTest, DocumentsShowTheirPagesAndSpreadsheetsTheirThumbnail) {
    settingValues().useLegacyPDFKitPreviewerPref.set(true);
    const QUrl report = usePdf(QStringLiteral("Report.PDF"));
    m_icon->routePreview(report, m_icon, 7);
    auto* view = shown<QPdfView>(QStringLiteral("kestrup.preview.pdf"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->size().width(), 330);
    ASSERT_TRUE(view->document());
    EXPECT_EQ(view->document()->pageCount(), 1);
    EXPECT_EQ(view->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    EXPECT_EQ(view->pageMode(), QPdfView::PageMode::MultiPage);
    EXPECT_EQ(shownPopover()->contentSize(), QSizeF(336, 446));
    // The view renders its pages in the background.
    test::waitUntil([] { return false; }, 0.5);
    keep(QStringLiteral("preview-pdf"));
    EXPECT_EQ(m_generator.count(), 0);

    // No pages: the thumbnail instead; with the setting off, the thumbnail
    // from the start.
    const QUrl empty =
        useFile(QStringLiteral("empty.pdf"), "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                             "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
                                             "trailer<</Root 1 0 R>>\n%%EOF\n");
    m_icon->routePreview(empty, m_icon, 7);
    EXPECT_EQ(m_generator.count(), 1);
    settingValues().useLegacyPDFKitPreviewerPref.set(false);
    m_icon->routePreview(use(report), m_icon, 7);
    EXPECT_EQ(m_generator.count(), 2);

    const QUrl sheet = useFile(QStringLiteral("budget.ods"));
    m_icon->routePreview(sheet, m_icon, 7);
    ASSERT_EQ(m_generator.count(), 3);
    EXPECT_EQ(m_generator.request(2)->fileURL(), sheet);
}

TEST_F(PreviewRoutingTest, PopoversAppearWithoutTheirFadeWhileTheOtherShelfIsExpanded) {
    m_context.m_screenshotsShelfExpanded = true;
    const QUrl url = useImage(QStringLiteral("photo.png"), QSize(120, 80), "png");
    m_icon->showImagePreview(url, m_icon, 7);
    ASSERT_TRUE(test::waitUntil([&] { return shownPopover() != nullptr; }));
    EXPECT_FALSE(shownPopover()->animates());
}

} // namespace
} // namespace kestrup
