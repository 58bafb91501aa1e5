// Window grabs of the shared shelf views in their main states, saved as test
// artefacts for a person to look at.

#include "app/foundation/views/dock_separator.h"
#include "app/foundation/views/filename_label.h"
#include "app/foundation/views/message_banner.h"
#include "app/foundation/views/section_label.h"
#include "app/foundation/views/shelf_text_field.h"
#include "app/foundation/views/system_font.h"
#include "app/preferences/setting_values.h"
#include "platform/dispatch/dispatch.h"
#include "tests/foundation/views/views_test_support.h"
#include "tests/support/kestrup_test.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrup {
namespace {

const QColor kDarkShelf(38, 40, 46);
const QColor kLightShelf(228, 229, 232);

// A document icon, as a shelf item shows one.
class IconStandIn : public test::TestIconView {
public:
    using TestIconView::TestIconView;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(alpha());
        const QRectF page = QRectF(rect()).adjusted(width() * 0.2, 2, -width() * 0.2, -2);
        painter.setPen(QPen(QColor(170, 170, 180), 1));
        painter.setBrush(QColor(245, 245, 250));
        painter.drawRoundedRect(page, 3, 3);
        painter.fillRect(QRectF(page.left() + 5, page.top() + 8, page.width() - 10, 3), QColor(90, 140, 220));
    }
};

class ShelfViewsGrabsTest : public test::ShelfViewsTest {
protected:
    struct Item {
        FilenameLabel* m_label;
        IconStandIn* m_icon;
    };
    // Three items in 70-point slots, as on the Files shelf.
    QList<Item> addItems(QWidget* shelf, const QStringList& names) {
        QList<Item> items;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const int x = 20 + 70 * static_cast<int>(i);
            auto* icon = new IconStandIn(shelf);
            icon->setGeometry(x + 8, 12, 44, 44);
            auto* label = new FilenameLabel(shelf);
            label->setGeometry(x, 60, 60, 14);
            label->setStringValue(names[i]);
            label->setAssociatedIconView(icon);
            items.append({label, icon});
        }
        return items;
    }
    static QImage grab(QWidget& widget) { return widget.grab().toImage(); }

    const QStringList m_names{QStringLiteral("Quarterly report 2024 final.pdf"), QStringLiteral("photo.png"),
                              QStringLiteral("notes.txt")};
};

TEST_F(ShelfViewsGrabsTest, ItemNameLabels) {
    test::Backdrop shelf(kDarkShelf);
    shelf.resize(250, 90);
    const QList<Item> items = addItems(&shelf, m_names);
    shelf.show();
    test::saveArtefact(grab(shelf), QStringLiteral("filename_label_normal"));

    items[1].m_label->animateHoverScale(true, std::nullopt, false, 1.16, 0.12, 0.16);
    test::saveArtefact(grab(shelf), QStringLiteral("filename_label_hovered"));
    items[1].m_label->updatePreviewNeighbourDimming();
    test::saveArtefact(grab(shelf), QStringLiteral("filename_label_previewing"));
    items[1].m_label->animateHoverScale(false, std::nullopt, false, 1.16, 0.12, 0.16);

    items[0].m_label->animateHoverScale(true, std::nullopt, false, 1.16, 0.12, 0.16);
    virtualClock().advance(0.22 + 0.6);
    ASSERT_TRUE(items[0].m_label->isMarqueeScrolling());
    test::saveArtefact(grab(shelf), QStringLiteral("filename_label_marquee"));
}

TEST_F(ShelfViewsGrabsTest, ItemNameLabelsWithShadowOnALightShelf) {
    settingValues().shelfFilenameShadowEnabledPref.set(true);
    settingValues().shelfFilenameFontWeightPref.set(QStringLiteral("semibold"));
    test::Backdrop shelf(kLightShelf);
    shelf.resize(250, 90);
    const QList<Item> items = addItems(&shelf, m_names);
    shelf.show();
    items[0].m_label->animateHoverScale(true, std::nullopt, false, 1.16, 0.12, 0.16);
    virtualClock().advance(0.22 + 0.3);
    test::saveArtefact(grab(shelf), QStringLiteral("filename_label_shadow"));
}

TEST_F(ShelfViewsGrabsTest, SectionLabels) {
    test::Backdrop shelf(kDarkShelf);
    shelf.resize(200, 140);
    auto* title = new SectionLabel(&shelf);
    title->setGeometry(10, 8, 150, 13);
    title->setFont(systemFontOfSize(9));
    title->setAlignment(Qt::AlignHCenter);
    title->setStringValue(QStringLiteral("Screenshots"));
    // The same title on a shelf that runs up the left edge.
    auto* side = new SectionLabel(&shelf);
    side->setGeometry(170, 20, 13, 110);
    side->setFont(systemFontOfSize(9));
    side->setAlignment(Qt::AlignHCenter);
    side->setIsVerticalText(true);
    side->setStringValue(QStringLiteral("Downloads"));
    shelf.show();
    test::saveArtefact(grab(shelf), QStringLiteral("section_label"));
}

TEST_F(ShelfViewsGrabsTest, MessageBanners) {
    const struct {
        const char* name;
        QColor backdrop;
    } looks[] = {{"message_banner_light", kLightShelf}, {"message_banner_dark", kDarkShelf}};
    for (const auto& look : looks) {
        test::Backdrop window(look.backdrop);
        window.resize(240, 110);
        const auto addBanner = [&](int y, const QString& text, const QColor& color, bool centred) {
            auto* banner = new HoverDismissMessageBannerView(&window);
            banner->setGeometry(20, y, 200, 25);
            banner->setCornerRadius(12.5);
            banner->setBackgroundColor(color);
            banner->setCentersMessageInFullWidth(centred);
            banner->messageLabel()->setLineBreakMode(ShelfTextField::LineBreakMode::truncatingTail);
            banner->messageLabel()->setStringValue(text);
            return banner;
        };
        addBanner(10, QStringLiteral("Copied 3 files"), Qt::black, false);
        HoverDismissMessageBannerView* hovered = addBanner(
            42, QStringLiteral("Moved \"Quarterly report 2024 final.pdf\" to Documents"), Qt::black, false);
        addBanner(74, QStringLiteral("Error: The file could not be found."), Qt::red, true);
        hovered->mouseEntered();
        window.show();
        test::saveArtefact(grab(window), QString::fromLatin1(look.name));
    }
}

TEST_F(ShelfViewsGrabsTest, DockSeparators) {
    test::Backdrop shelf(kDarkShelf);
    shelf.resize(200, 80);
    auto* across = new DockSeparatorView(&shelf);
    across->setIsHorizontal(true);
    across->setGeometry(10, 10, 120, 11);
    auto* upright = new DockSeparatorView(&shelf);
    upright->setGeometry(150, 8, 11, 64);
    shelf.show();
    test::saveArtefact(grab(shelf), QStringLiteral("dock_separator"));
}

} // namespace
} // namespace kestrup
