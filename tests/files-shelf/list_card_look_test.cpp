#include "tests/files-shelf/list_card_fixture.h"

#include "app/foundation/views/theme_colours.h"
#include "app/preferences/setting_values.h"
#include "tests/support/kestrup_test.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

namespace kestrup {
namespace {

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

class ListCardLookTest : public test::ListCardTest {
protected:
    void TearDown() override {
        settingValues().ShelfLiquidGlassEnabled.resetForTesting();
        ListCardTest::TearDown();
    }

    void setBackdrop(const QColor& colour) {
        for (QWidget* widget : {static_cast<QWidget*>(m_document), m_scroll->viewport()}) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Window, colour);
            widget->setPalette(palette);
            widget->setAutoFillBackground(true);
        }
    }

    QImage grab() {
        test::processEvents();
        return m_window->grab().toImage();
    }

    // A picture for an icon: a small landscape.
    static QImage thumbnail() {
        QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, 96);
        sky.setColorAt(0, QColor(90, 160, 230));
        sky.setColorAt(1, QColor(250, 200, 120));
        painter.setBrush(sky);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(4, 10, 88, 76), 8, 8);
        painter.setBrush(QColor(60, 120, 70));
        painter.drawEllipse(QRectF(-10, 56, 70, 50));
        painter.drawEllipse(QRectF(40, 60, 70, 40));
        return image;
    }
};

TEST_F(ListCardLookTest, TheBackgroundFollowsSelectionForegroundAndTheGlassLook) {
    using Material = KestrupShelfListCardBackgroundView::Material;
    const QColor accent = accentColor();
    struct Case {
        const char* m_name;
        bool m_selected;
        bool m_light;
        bool m_glass;
        QColor m_tint;
        QColor m_border;
    };
    const Case cases[] = {
        {"selected, glass", true, false, true, withAlpha(accent, 0.22), withAlpha(accent, 0.42)},
        {"selected", true, true, false, withAlpha(accent, 0.26), withAlpha(accent, 0.42)},
        {"light text, glass", false, true, true, withAlpha(Qt::black, 0.22), withAlpha(Qt::white, 0.24)},
        {"light text", false, true, false, withAlpha(Qt::black, 0.34), withAlpha(Qt::white, 0.24)},
        {"dark text, glass", false, false, true, withAlpha(Qt::white, 0.32), withAlpha(Qt::black, 0.18)},
        {"dark text", false, false, false, withAlpha(Qt::white, 0.38), withAlpha(Qt::black, 0.18)},
    };
    for (const Case& c : cases) {
        settingValues().ShelfLiquidGlassEnabled.set(c.m_glass);
        KestrupShelfListCardBackgroundView* view =
            makeListCardBackgroundView(c.m_selected, c.m_light, QRectF(8, 8, 300, 60), m_document);
        EXPECT_EQ(view->tintView()->colour(), c.m_tint) << c.m_name;
        EXPECT_EQ(view->look().m_borderColor, c.m_border) << c.m_name;
        EXPECT_EQ(view->look().m_material, c.m_glass ? Material::hudWindow : Material::popover) << c.m_name;
        EXPECT_EQ(view->look().m_appearance,
                  c.m_light ? appearance::Appearance::dark : appearance::Appearance::light)
            << c.m_name;
        EXPECT_EQ(view->corner(), 14.0);
        EXPECT_EQ(view->geometry(), QRect(8, 8, 300, 60));
        view->resize(200, 40); // the tint follows its background
        EXPECT_EQ(view->tintView()->geometry(), QRect(0, 0, 200, 40)) << c.m_name;
        delete view;
    }
}

TEST_F(ListCardLookTest, TheHoverOverlayIsTheAccentAtALowAlphaShownOnlyWhileHovered) {
    Card card = buildCard(0);
    ListCardFillView* overlay = card.m_card->hoverOverlayView();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parentWidget(), card.m_background);
    EXPECT_EQ(overlay->colour(), withAlpha(accentColor(), 0.18));
    EXPECT_EQ(overlay->cornerRadius(), 14.0);
    EXPECT_EQ(overlay->alpha(), 0.0);
    card.m_card->ensureHoverOverlay();                                         // made once
    EXPECT_EQ(card.m_background->findChildren<ListCardFillView*>().size(), 2); // the tint and the overlay
    card.m_card->setCardHovered(true);
    EXPECT_EQ(overlay->alpha(), 1.0);

    // A card whose background is gone has no overlay and still works.
    IconImageView icon(m_document);
    ShelfListCardInteractionView* bare =
        makeListCardActionButton(&icon, nullptr, QRectF(0, 0, 50, 50), m_document);
    EXPECT_EQ(bare->hoverOverlayView(), nullptr);
    bare->setCardHovered(true);
    EXPECT_EQ(ShelfListCardInteractionView::hoveredListCard(), bare);
    EXPECT_EQ(overlay->alpha(), 0.0); // the first card lost its hover
}

TEST_F(ListCardLookTest, ActionButtonsAreCirclesThatTakeTheirAccentOnHover) {
    QList<bool> hovers;
    int actions = 0;
    ShelfListActionButton button(QStringLiteral("eye"), QStringLiteral("Quick Look"),
                                 ShelfListActionButton::Accent::quickLook, [&] { ++actions; });
    button.setHoverChanged([&](bool hovered) { hovers << hovered; });
    button.resize(28, 28);
    EXPECT_EQ(button.cornerRadius(), 14.0);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Quick Look"));
    EXPECT_TRUE(button.hasImage());
    EXPECT_EQ(button.layerBackgroundColor(), withAlpha(Qt::white, 0.1));
    EXPECT_EQ(button.contentTintColor(), withAlpha(Qt::white, 0.9));

    button.mouseEntered();
    EXPECT_EQ(button.layerBackgroundColor(),
              withAlpha(ShelfListActionButton::accentColor(ShelfListActionButton::Accent::quickLook), 0.35));
    EXPECT_EQ(button.contentTintColor(), QColor(Qt::white));
    button.mouseExited();
    EXPECT_EQ(button.layerBackgroundColor(), withAlpha(Qt::white, 0.1));
    EXPECT_EQ(button.contentTintColor(), withAlpha(Qt::white, 0.9));
    EXPECT_EQ(hovers, (QList<bool>{true, false}));

    button.click();
    EXPECT_EQ(actions, 1);
    button.resize(40, 28);
    EXPECT_EQ(button.cornerRadius(), 14.0);

    // An unknown symbol leaves the button without an image; without a
    // handler a press does nothing.
    ShelfListActionButton plain(QStringLiteral("no.such.symbol"), QStringLiteral("Share"),
                                ShelfListActionButton::Accent::share, {});
    EXPECT_FALSE(plain.hasImage());
    plain.click();
}

TEST_F(ListCardLookTest, TheQuickLookButtonPreviewsTheRowsFile) {
    const QString first = writeFile(QStringLiteral("Downloads/notes.txt"), "first file\n");
    const QString second = writeFile(QStringLiteral("Downloads/todo.txt"), "second file\n");
    Card card = buildCard(0);
    card.m_icon->m_associatedFileURL = QUrl::fromLocalFile(first);
    ShelfListActionButton quickLook(QStringLiteral("eye"), QStringLiteral("Quick Look"),
                                    ShelfListActionButton::Accent::quickLook,
                                    [icon = card.m_icon] { quickLookSingleFile(icon->m_associatedFileURL); });
    quickLook.click();
    preview::PreviewWindow* panel = preview::PreviewWindow::shared();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->currentURL(), QUrl::fromLocalFile(first));
    EXPECT_EQ(panel->previewText(), QStringLiteral("first file\n"));
    const std::weak_ptr<KestrupSingleFileQuickLookDataSource> firstSource =
        currentSingleFileQuickLookDataSource();
    EXPECT_EQ(firstSource.lock()->previewItemAt(0), QUrl::fromLocalFile(first));

    // The next preview replaces the source; the first one is released.
    quickLookSingleFile(QUrl::fromLocalFile(second));
    EXPECT_TRUE(firstSource.expired());
    EXPECT_EQ(panel->currentURL(), QUrl::fromLocalFile(second));
    panel->close();
}

TEST_F(ListCardLookTest, ListsLookRightAndShowTheHover) {
    const QString folder = makePath(QStringLiteral("Downloads/Holiday photos/"));
    QDir().mkpath(folder);
    setBackdrop(QColor(218, 221, 226));
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Card selected =
        buildCard(0, true, false, QStringLiteral("Holiday photos"), QStringLiteral("Folder · 24 items"));
    selected.m_icon->m_associatedFileURL = QUrl::fromLocalFile(folder);
    Card picture =
        buildCard(1, false, false, QStringLiteral("Harbour at dusk.png"), QStringLiteral("PNG · 2.4 MB"));
    picture.m_icon->setIconImage(thumbnail());
    Card document =
        buildCard(2, false, false, QStringLiteral("Quarterly report.pdf"), QStringLiteral("PDF · 310 KB"));
    test::saveArtefact(grab(), QStringLiteral("list-cards-light"));

    pointTo(rowPoint(1));
    pointTo(picture.m_buttons[1]->geometry().center()); // on "Quick Look"
    ASSERT_TRUE(picture.buttonsShown());
    EXPECT_EQ(picture.m_buttons[1]->layerBackgroundColor(),
              withAlpha(ShelfListActionButton::accentColor(ShelfListActionButton::Accent::quickLook), 0.35));
    test::saveArtefact(grab(), QStringLiteral("list-cards-hovered"));
}

TEST_F(ListCardLookTest, ListsLookRightInTheDark) {
    setBackdrop(QColor(38, 39, 44));
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    buildCard(0, true, true, QStringLiteral("Invoice 2031.pdf"), QStringLiteral("PDF · 88 KB"));
    Card hovered =
        buildCard(1, false, true, QStringLiteral("Harbour at dusk.png"), QStringLiteral("PNG · 2.4 MB"));
    hovered.m_icon->setIconImage(thumbnail());
    buildCard(2, false, true, QStringLiteral("Recipes.txt"), QStringLiteral("Plain text · 4 KB"));
    pointTo(rowPoint(1));
    ASSERT_TRUE(hovered.buttonsShown());
    test::saveArtefact(grab(), QStringLiteral("list-cards-dark"));
}

} // namespace
} // namespace kestrup
