#include "app/items/icon_image_view.h"
#include "app/items/overlay_views.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/popover/popover.h"

#include "platform/preview/preview_window.h"

#include "tests/support/debug_log_capture.h"
#include "tests/support/fixed_text_measurer.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_icon_shelf.h"

#include <QLabel>
#include <QPainter>

namespace kestrup {
namespace {

// An icon of 64 × 64 at (100, 150) in a shown 400 × 300 shelf view, hovered,
// with its preview generation current.
class IconPreviewPopoverTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        virtualClock();
        m_shelf.resize(400, 300);
        m_icon = new IconImageView(&m_shelf);
        m_icon->setGeometry(100, 150, 64, 64);
        m_icon->m_filesWindowController = &m_context;
        m_url = QUrl::fromLocalFile(writeFile(QStringLiteral("Holiday photo.png"), QByteArray(1500, 'x')));
        m_icon->m_associatedFileURL = m_url;
        m_savedPointer = IconImageView::pointerLocationSource();
        IconImageView::pointerLocationSource() = [this] { return m_icon->mapToGlobal(QPointF(32, 32)); };
        iconviews::isMouseInsideIcon = true;
        iconviews::previewsTemporarilyDisabled = false;
        setCurrentShelfEdgeName(QStringLiteral("Bottom"));
        m_shelf.show();
    }
    void TearDown() override {
        m_icon->hidePreview();
        m_icon->closeFileNamePopover();
        IconImageView::pointerLocationSource() = m_savedPointer;
        iconviews::isMouseInsideIcon = false;
        settingValues().disableFilePreviewsPref.set(false);
        setCurrentShelfEdgeName(QStringLiteral("Bottom"));
        KestrupTest::TearDown();
    }

    // A picture-like content view of the given size.
    static QWidget* content(int width, int height) {
        auto* label = new QLabel();
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(70, 130, 180));
        QPainter painter(&image);
        painter.setBrush(QColor(250, 200, 60));
        painter.drawEllipse(QRectF(width * 0.3, height * 0.2, width * 0.4, height * 0.6));
        painter.end();
        label->setPixmap(QPixmap::fromImage(image));
        label->resize(width, height);
        return label;
    }

    void present(QWidget* view, std::optional<quint64> generation) {
        m_icon->presentPreviewPopover(view, m_icon, Qt::TopEdge, std::nullopt, std::nullopt, true, false,
                                      generation, m_url);
    }
    quint64 generation() const { return m_icon->m_previewGeneration; }
    Popover* shownPopover() const { return IconImageView::popoverOfWindow(m_icon->m_previewPopover); }
    QWidget* container() const {
        return m_icon->m_previewPopover->findChild<QWidget*>(QStringLiteral("kestrup.preview.container"));
    }

    test::RecordingIconShelf m_context;
    QWidget m_shelf;
    IconImageView* m_icon = nullptr;
    QUrl m_url;
    std::function<QPointF()> m_savedPointer;
};

TEST_F(IconPreviewPopoverTest, FramesTheContentUnderTheHeaderAndListsThePopover) {
    QWidget* view = content(300, 200);
    present(view, generation());

    Popover* popover = shownPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->contentSize(), QSizeF(306, 266));
    ASSERT_NE(container(), nullptr);
    // Laid out as 300 × 260, then grown to the popover's content, everything
    // keeping its place from the bottom left: the content is inset by 3 all
    // round.
    EXPECT_EQ(container()->size(), QSize(306, 266));
    EXPECT_EQ(view->geometry(), QRect(3, 63, 300, 200));
    auto* title = container()->findChild<QLabel*>(QStringLiteral("kestrup.preview.title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->geometry().width(), 268);
    EXPECT_EQ(title->text(), QStringLiteral("Holiday photo.png"));
    auto* info = container()->findChild<QLabel*>(QStringLiteral("kestrup.preview.info"));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->property("kestrup.fullText").toString().contains(QStringLiteral("  ·  1.5 kB")))
        << info->property("kestrup.fullText").toString().toStdString();
    // 35.5 below the laid-out top (the title's 21.5 and 14 more), 6 lower
    // once grown.
    EXPECT_EQ(info->geometry().top(), 30);
    EXPECT_EQ(container()->findChild<QLabel*>(QStringLiteral("kestrup.preview.added")), nullptr);
    auto* close = container()->findChild<PopoverCloseButton*>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->geometry().left(), 270);
    EXPECT_EQ(static_cast<PreviewPassthroughContainerView*>(container())->m_passthroughExclusionView, close);
    EXPECT_EQ(m_context.m_registeredPopovers, QList<QWidget*>{m_icon->m_previewPopover.data()});
    EXPECT_TRUE(iconviews::openPreviewPopovers().contains(m_icon->m_previewPopover));
    // Shown without taking the keyboard from the user's window.
    EXPECT_TRUE(m_icon->m_previewPopover->testAttribute(Qt::WA_ShowWithoutActivating));
    test::saveArtefact(m_icon->m_previewPopover->grab().toImage(), QStringLiteral("preview-popover"));

    // The one way down: unlisted, closed and forgotten.
    QWidget* window = m_icon->m_previewPopover;
    m_icon->hidePreview();
    EXPECT_EQ(m_icon->m_previewPopover, nullptr);
    EXPECT_EQ(m_context.m_unregisteredPopovers, QList<QWidget*>{window});
    EXPECT_TRUE(iconviews::openPreviewPopovers().isEmpty());
    EXPECT_FALSE(popover->isShown());
}

TEST_F(IconPreviewPopoverTest, HeaderAndCloseButtonFollowTheSizeAndTheIconsSettings) {
    // A narrow explicit size keeps a 40-wide title; no close button when the
    // icon suppresses its buttons; a folder's info line holds no size.
    const QString folder = writeFile(QStringLiteral("Folder/inner.txt"));
    m_icon->setSuppressSelectionAndDeleteButtons(true);
    m_icon->m_shelfAddedDate = QDateTime::currentDateTime();
    const QUrl folderURL = QUrl::fromLocalFile(QFileInfo(folder).absolutePath());
    m_icon->m_associatedFileURL = folderURL;
    m_icon->presentPreviewPopover(content(40, 30), m_icon, Qt::TopEdge, QSizeF(60, 120), std::nullopt, true,
                                  false, std::nullopt, folderURL);
    ASSERT_NE(shownPopover(), nullptr);
    EXPECT_EQ(shownPopover()->contentSize(), QSizeF(66, 126));
    auto* title = container()->findChild<QLabel*>(QStringLiteral("kestrup.preview.title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->width(), 40);
    EXPECT_EQ(container()->findChild<PopoverCloseButton*>(), nullptr);
    const QString info = container()
                             ->findChild<QLabel*>(QStringLiteral("kestrup.preview.info"))
                             ->property("kestrup.fullText")
                             .toString();
    EXPECT_FALSE(info.contains(QStringLiteral("·"))) << info.toStdString();
    auto* added = container()->findChild<QLabel*>(QStringLiteral("kestrup.preview.added"));
    ASSERT_NE(added, nullptr);
    // The added line sits 14 below the info line.
    EXPECT_EQ(added->geometry().top(), 44);
    // Without a generation nothing is checked or validated later.
    EXPECT_FALSE(m_icon->m_previewValidationWorkItem.isValid());
}

TEST_F(IconPreviewPopoverTest, StaleOrUnplacedRequestsShowNothing) {
    const quint64 stale = generation();
    ++m_icon->m_previewGeneration;
    present(content(100, 100), stale);
    EXPECT_EQ(m_icon->m_previewPopover, nullptr);

    // A positioning view outside any window: nothing is built or listed.
    QWidget loose;
    m_icon->presentPreviewPopover(content(100, 100), &loose, Qt::TopEdge, std::nullopt, std::nullopt, true,
                                  false, generation(), m_url);
    EXPECT_EQ(m_icon->m_previewPopover, nullptr);
    EXPECT_TRUE(m_context.m_registeredPopovers.isEmpty());
    EXPECT_TRUE(iconviews::openPreviewPopovers().isEmpty());

    // With the pointer gone the request is no longer current.
    iconviews::isMouseInsideIcon = false;
    present(content(100, 100), generation());
    EXPECT_EQ(m_icon->m_previewPopover, nullptr);
}

TEST_F(IconPreviewPopoverTest, AHoverThatMovesOnWhileThePreviewIsBuiltDropsIt) {
    // On the Screenshots & Downloads shelf, with the item fed by two sources.
    test::RecordingIconShelf screenshots(IconShelfContext::ShelfKind::screenshotsAndDownloads);
    m_icon->m_filesWindowController = nullptr;
    m_icon->m_screenshotsAndDownloadsWindowController = &screenshots;
    screenshots.m_sourceLabels.insert(m_url, QStringLiteral("Downloads, Desktop"));
    present(content(200, 100), generation());
    ASSERT_NE(m_icon->m_previewPopover, nullptr);
    const QString info = m_icon->m_previewPopover->findChild<QLabel*>(QStringLiteral("kestrup.preview.info"))
                             ->property("kestrup.fullText")
                             .toString();
    EXPECT_TRUE(info.endsWith(QStringLiteral("  ·  Source: Downloads, Desktop"))) << info.toStdString();
    m_icon->hidePreview();

    screenshots.m_onItemSourceLabel = [this] { ++m_icon->m_previewGeneration; };
    present(content(200, 100), generation());
    EXPECT_EQ(m_icon->m_previewPopover, nullptr);
    EXPECT_EQ(screenshots.m_registeredPopovers.size(), 1);
    EXPECT_TRUE(iconviews::openPreviewPopovers().isEmpty());
    EXPECT_FALSE(m_icon->m_previewValidationWorkItem.isValid());
}

TEST_F(IconPreviewPopoverTest, OpensAwayFromTheDockLiftedAboveABottomShelf) {
    struct Case {
        const char* m_edgeName;
        bool m_multiSelectionShown;
        Qt::Edge m_edge;
        double m_lift;
    };
    const Case cases[] = {
        {"Right", false, Qt::LeftEdge, 0},
        {"Left", false, Qt::RightEdge, 0},
        {"Bottom", false, Qt::TopEdge, 10},
        {"Bottom", true, Qt::TopEdge, 64},
    };
    for (const Case& c : cases) {
        setCurrentShelfEdgeName(QString::fromLatin1(c.m_edgeName));
        m_context.m_multiSelectionPopoverShown = c.m_multiSelectionShown;
        present(content(120, 80), generation());
        ASSERT_NE(shownPopover(), nullptr) << c.m_edgeName;
        EXPECT_EQ(m_icon->m_lastPreviewEdge, c.m_edge) << c.m_edgeName;
        EXPECT_EQ(m_icon->m_lastPreviewAnchor, QRectF(100, 150 - c.m_lift, 64, 64)) << c.m_edgeName;
    }
    // An anchor given by another view replaces the icon's frame, unlifted.
    setCurrentShelfEdgeName(QStringLiteral("Bottom"));
    m_icon->m_externalPreviewAnchorRectInPositioningView = QRectF(8, 4, 20, 10);
    present(content(120, 80), generation());
    EXPECT_EQ(m_icon->m_lastPreviewAnchor, QRectF(108, 154, 20, 10));
    // The latest presentation replaced the earlier popovers.
    EXPECT_EQ(iconviews::openPreviewPopovers().size(), 1);
}

TEST_F(IconPreviewPopoverTest, HidingLogsOnlyWhatWasShown) {
    test::DebugLogCapture log;
    m_icon->schedulePreviewValidation(generation(), m_url);
    m_icon->hidePreview();
    EXPECT_FALSE(m_icon->m_previewValidationWorkItem.isValid());
    EXPECT_TRUE(log.linesContaining(QStringLiteral("hidePreview")).isEmpty());
    EXPECT_TRUE(log.linesContaining(QStringLiteral("iconPreview.hide")).isEmpty());

    // A positioning view outside any window only traces the start.
    QWidget loose;
    m_icon->presentPreviewPopover(content(10, 10), &loose, Qt::TopEdge, std::nullopt, std::nullopt, true,
                                  false, generation(), m_url);
    EXPECT_EQ(log.linesContaining(QStringLiteral("iconPreview.popover.")).size(), 1);
    EXPECT_EQ(log.linesContaining(QStringLiteral("iconPreview.popover.create.begin")).size(), 1);

    present(content(10, 10), generation());
    EXPECT_EQ(log.linesContaining(QStringLiteral("event:iconPreview.popover.stored")).size(), 1);
    EXPECT_EQ(log.linesContaining(QStringLiteral("isShown:true")).size(), 1);
    m_icon->hidePreview();
    EXPECT_EQ(log.linesContaining(QStringLiteral("hadPopover=true, hadWindow=false), file=Holiday photo.png"))
                  .size(),
              1);
    EXPECT_EQ(log.linesContaining(QStringLiteral("event:iconPreview.hide")).size(), 1);
}

TEST_F(IconPreviewPopoverTest, TheSharedPreviewWindowGoesWhoeverFeedsIt) {
    preview::PreviewWindow* panel = preview::PreviewWindow::shared();
    ASSERT_NE(panel, nullptr);
    const QUrl other = QUrl::fromLocalFile(writeFile(QStringLiteral("other.txt"), "other"));
    panel->showFile(other);
    panel->show();
    m_icon->hideQuickLookPanelIfOwned();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->currentURL(), other);
}

// --- the file-name popover --------------------------------------------------------------------

TEST_F(IconPreviewPopoverTest, NamePopoverWidthFollowsTheNameAndTheShelf) {
    test::FixedTextMeasurer measurer(10);
    struct Case {
        QString m_name;
        int m_shelfWidth;
        int m_width;
    };
    const Case cases[] = {
        {QStringLiteral("abcdefgh"), 400, 130},             // 80 wide
        {QStringLiteral("abcdefghijklmnopqrst"), 400, 220}, // 200 wide
        {QStringLiteral("abcdefgh"), 140, 120},             // the shelf is narrow
    };
    for (const Case& c : cases) {
        m_shelf.resize(c.m_shelfWidth, 300);
        m_icon->m_displayNameOverride = c.m_name;
        m_icon->presentFileNamePopover(generation(), m_url);
        ASSERT_NE(m_icon->m_popover, nullptr) << c.m_name.toStdString();
        const Popover* popover = IconImageView::popoverOfWindow(m_icon->m_popover);
        EXPECT_TRUE(popover->isShown());
        EXPECT_EQ(popover->contentSize(), QSizeF(c.m_width, 26)) << c.m_name.toStdString();
        EXPECT_EQ(m_icon->m_fullFileNameLabel->geometry(), QRect(10, 5, c.m_width - 20, 16));
    }
    m_icon->closeFileNamePopover();
    EXPECT_EQ(m_icon->m_popover, nullptr);
    EXPECT_TRUE(iconviews::openPreviewPopovers().isEmpty());
}

TEST_F(IconPreviewPopoverTest, NamePopoverShowsTheFullNameBesideTheIcon) {
    const QUrl stack = QUrl::fromLocalFile(writeFile(QStringLiteral("stack-1.kestrupstack")));
    m_icon->m_associatedFileURL = stack;
    m_context.m_stackNames.insert(stack, QStringLiteral("Invoices (4 files)"));
    setCurrentShelfEdgeName(QStringLiteral("Right"));
    m_icon->presentFileNamePopover(generation(), stack);
    ASSERT_NE(m_icon->m_fullFileNameLabel, nullptr);
    EXPECT_EQ(m_icon->m_fullFileNameLabel->property("kestrup.fullText").toString(),
              QStringLiteral("Invoices (4 files)"));
    EXPECT_EQ(m_icon->m_lastPreviewEdge, Qt::LeftEdge);
    EXPECT_EQ(m_icon->m_lastPreviewAnchor, QRectF(100, 150, 64, 64));
    EXPECT_EQ(m_context.m_registeredPopovers.size(), 1);
    test::saveArtefact(m_icon->m_popover->grab().toImage(), QStringLiteral("file-name-popover"));

    // An explicit top edge lifts the anchor by 10.
    m_icon->m_previewPreferredEdgeOverride = Qt::TopEdge;
    m_icon->presentFileNamePopover(generation(), stack);
    EXPECT_EQ(m_icon->m_lastPreviewAnchor, QRectF(100, 140, 64, 64));

    // A long name stays on one line with its middle elided.
    m_icon->m_displayNameOverride = QString(60, QLatin1Char('a')) + QStringLiteral("END");
    m_icon->presentFileNamePopover(generation(), stack);
    const QString shown = static_cast<QLabel*>(m_icon->m_fullFileNameLabel.data())->text();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("END"))) << shown.toStdString();
}

TEST_F(IconPreviewPopoverTest, AShownPreviewWinsOverTheNameUnlessPreviewsAreOff) {
    present(content(120, 80), generation());
    ASSERT_NE(m_icon->m_previewPopover, nullptr);
    m_icon->presentFileNamePopover(generation(), m_url);
    EXPECT_EQ(m_icon->m_popover, nullptr);
    EXPECT_NE(m_icon->m_previewPopover, nullptr);

    settingValues().disableFilePreviewsPref.set(true);
    m_icon->presentFileNamePopover(generation(), m_url);
    EXPECT_NE(m_icon->m_popover, nullptr);
    // The name took the preview's place.
    EXPECT_EQ(m_icon->m_previewPopover, nullptr);

    // A stale request shows nothing.
    m_icon->closeFileNamePopover();
    m_icon->presentFileNamePopover(generation() + 1, m_url);
    EXPECT_EQ(m_icon->m_popover, nullptr);
}

} // namespace
} // namespace kestrup
