// The Files shelf's chrome: header button places, count badges, the
// hidden-items indicator and the paging affordance line.

#include "app/files-shelf/files_shelf_badges.h"
#include "app/files-shelf/files_shelf_chrome_button_layout.h"
#include "app/files-shelf/files_shelf_paging_affordance.h"
#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"

#include "app/foundation/views/adaptive_glass_view.h"
#include "app/foundation/views/theme_colours.h"
#include "app/items/icon_image_view.h"
#include "app/items/icon_image_view_geometry.h"
#include "app/preferences/setting_values.h"
#include "platform/appearance/appearance.h"
#include "tests/files-shelf/bottom_dock_system.h"
#include "tests/support/fake_screens.h"
#include "tests/support/fixed_text_measurer.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"
#include "tests/support/recording_files_window_services.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using Rule = ShelfChromeAnchorRule;
using Role = ShelfChromeButtonRole;

// --- header buttons: the pure rules ----------------------------------------------------

TEST(ShelfChromeButtonRulesTest, InsetFollowsTheShelfHeightUnlessPagingIsExpanded) {
    const struct {
        double m_height;
        bool m_expanded;
        double m_inset;
    } rows[] = {{60, false, 6.5},   {69, false, 6.5}, {92, false, 8.5}, {120, false, 10.5},
                {400, false, 10.5}, {120, true, 6.5}, {0, false, 6.5}};
    for (const auto& row : rows)
        EXPECT_NEAR(shelfChromeButtonInset(row.m_height, row.m_expanded), row.m_inset, 1e-9)
            << row.m_height << (row.m_expanded ? " expanded" : "");
}

TEST(ShelfChromeButtonRulesTest, ButtonSizeFollowsTheScaleHeldToFiftyToOneHundredFifty) {
    const struct {
        double m_percent;
        double m_bottomSide;
        double m_sideSide;
    } rows[] = {{100, 15, 8}, {40, 7.5, 4}, {200, 22.5, 12}, {50, 7.5, 4}, {150, 22.5, 12}};
    for (const auto& row : rows) {
        for (const Rule& rule : shelfChromeButtonRules(false, "Bottom", 6.5, row.m_percent))
            EXPECT_DOUBLE_EQ(rule.m_side, row.m_bottomSide) << row.m_percent;
        for (const Rule& rule : shelfChromeButtonRules(true, "Left", 6.5, row.m_percent))
            EXPECT_DOUBLE_EQ(rule.m_side, row.m_sideSide) << row.m_percent;
    }
}

// Frames in a content view of `bounds`, by role.
QMap<Role, QRectF> framesOf(bool vertical, const QString& edge, double inset, QSizeF bounds) {
    QMap<Role, QRectF> frames;
    for (const Rule& rule : shelfChromeButtonRules(vertical, edge, inset, 100))
        frames.insert(rule.m_role, shelfChromeButtonFrame(rule, bounds));
    return frames;
}

TEST(ShelfChromeButtonRulesTest, BottomShelfHasTwoColumnsAtItsEnds) {
    const QMap<Role, QRectF> f = framesOf(false, "Bottom", 8.5, QSizeF(600, 92));
    EXPECT_EQ(f[Role::search], QRectF(8.5, 8.5, 15, 15));
    EXPECT_EQ(f[Role::add], QRectF(8.5, 38.5, 15, 15));
    EXPECT_EQ(f[Role::settings], QRectF(8.5, 92 - 8.5 - 15, 15, 15));
    EXPECT_EQ(f[Role::modeCycle], QRectF(600 - 8.5 - 15, 8.5, 15, 15));
    EXPECT_EQ(f[Role::expand], QRectF(600 - 8.5 - 15, 38.5, 15, 15));
    EXPECT_EQ(f[Role::clear], QRectF(600 - 8.5 - 15, 92 - 8.5 - 15, 15, 15));
}

TEST(ShelfChromeButtonRulesTest, SideShelfHasTwoRowsMirroredOnTheRightEdge) {
    const QMap<Role, QRectF> left = framesOf(true, "Left", 6.5, QSizeF(80, 500));
    EXPECT_EQ(left[Role::add], QRectF(36, 12, 8, 8));
    EXPECT_EQ(left[Role::search], QRectF(12, 12, 8, 8));
    EXPECT_EQ(left[Role::settings], QRectF(60, 12, 8, 8));
    EXPECT_EQ(left[Role::modeCycle], QRectF(12, 480, 8, 8));
    EXPECT_EQ(left[Role::clear], QRectF(60, 480, 8, 8));
    EXPECT_EQ(left[Role::expand], QRectF(36, 480, 8, 8));

    const QMap<Role, QRectF> right = framesOf(true, "Right", 6.5, QSizeF(80, 500));
    EXPECT_EQ(right[Role::search], left[Role::settings]);
    EXPECT_EQ(right[Role::settings], left[Role::search]);
    for (Role role : {Role::add, Role::modeCycle, Role::clear, Role::expand})
        EXPECT_EQ(right[role], left[role]);
}

TEST(ShelfChromeButtonRulesTest, RulesFollowTheContentViewAndCanBeRemoved) {
    QWidget content;
    content.resize(300, 69);
    QWidget button(&content);
    ShelfChromeButtonAnchors& anchors = ShelfChromeButtonAnchors::of(&content);
    EXPECT_EQ(&ShelfChromeButtonAnchors::of(&content), &anchors);
    anchors.activate(&button, {Role::clear, Rule::Horizontal::trailing, 6, Rule::Vertical::bottom, 6, 15});
    EXPECT_EQ(button.geometry(), QRect(279, 48, 15, 15));

    // Another placement moving the button is undone; a resize moves it along.
    button.move(0, 0);
    content.show();
    content.resize(400, 100);
    test::processEvents();
    EXPECT_EQ(button.geometry(), QRect(379, 79, 15, 15));

    // Without its rule the button stays where it is put.
    anchors.removeRulesInvolving(&button);
    EXPECT_FALSE(anchors.ruleOf(&button).has_value());
    button.move(5, 5);
    content.resize(500, 100);
    test::processEvents();
    EXPECT_EQ(button.pos(), QPoint(5, 5));
}

// --- badges ------------------------------------------------------------------------

TEST(ShelfBadgesTest, RecentDotRingAndSideFollowTheDiameter) {
    const struct {
        double m_diameter, m_ring, m_side;
    } rows[] = {{4, 1.5, 7}, {6, 1.5, 9}, {8, 2, 12}, {10, 2, 14}, {12, 3, 18}};
    for (const auto& row : rows) {
        const RecentIndicatorMetrics metrics = recentIndicatorMetrics(row.m_diameter);
        EXPECT_DOUBLE_EQ(metrics.m_ring, row.m_ring) << row.m_diameter;
        EXPECT_DOUBLE_EQ(metrics.m_side, row.m_side) << row.m_diameter;
        std::unique_ptr<QWidget> view(addRecentIndicator(row.m_diameter));
        EXPECT_EQ(view->size(), QSize(int(row.m_side), int(row.m_side)));
        EXPECT_TRUE(isRecentIndicatorView(view.get()));
    }
    // The shelf's dot for a base size: 0.88 × base rounded, at least 5.
    EXPECT_EQ(FilesWindowController::recentIndicatorDiameter(16), 14);
    EXPECT_EQ(FilesWindowController::recentIndicatorDiameter(6), 5);
    EXPECT_EQ(FilesWindowController::recentIndicatorDiameter(2), 5);
}

TEST(ShelfBadgesTest, RecentIndicatorIsKnownByIdentifierOrByASmallRoundGreenLook) {
    const QColor green = systemColor(SystemColor::green, effectiveAppearance(nullptr));
    const auto layerView = [](QSize size, double radius, QColor color) {
        auto view = std::make_unique<BadgeLayerView>();
        view->resize(size);
        view->setCornerRadius(radius);
        view->setBackgroundColor(color);
        return view;
    };
    // The identifier alone is enough, whatever the colour.
    auto named = layerView({40, 40}, 0, Qt::red);
    named->setObjectName(QString::fromLatin1(kRecentIndicatorIdentifier));
    EXPECT_TRUE(isRecentIndicatorView(named.get()));

    EXPECT_TRUE(isRecentIndicatorView(layerView({24, 24}, 12, green).get()));
    EXPECT_TRUE(isRecentIndicatorView(layerView({24, 23}, 12, green.lighter(104)).get()));
    EXPECT_FALSE(isRecentIndicatorView(layerView({25, 25}, 12, green).get()));
    EXPECT_FALSE(isRecentIndicatorView(layerView({24, 22}, 12, green).get()));
    EXPECT_FALSE(isRecentIndicatorView(layerView({24, 24}, 0, green).get()));
    EXPECT_FALSE(isRecentIndicatorView(layerView({24, 24}, 12, QColor()).get()));
    EXPECT_FALSE(isRecentIndicatorView(layerView({24, 24}, 12, Qt::blue).get()));
    QPushButton button;
    button.resize(10, 10);
    button.setProperty("cornerRadius", 5.0);
    button.setProperty("backgroundColor", green);
    EXPECT_FALSE(isRecentIndicatorView(&button));
    QWidget plain;
    plain.resize(10, 10);
    EXPECT_FALSE(isRecentIndicatorView(&plain));
}

TEST(ShelfBadgesTest, OverflowBadgeTextFontAndSize) {
    test::FixedTextMeasurer measurer(5, 10);
    const struct {
        double m_iconWidth, m_height, m_fontSize;
    } sizes[] = {{40, 11, 6.5}, {60, 15, 9}, {64, 16, 10}, {100, 25, 15}};
    for (const auto& row : sizes) {
        const OverflowCountIndicatorMetrics metrics = overflowCountIndicatorMetrics(3, row.m_iconWidth);
        EXPECT_DOUBLE_EQ(metrics.m_height, row.m_height) << row.m_iconWidth;
        EXPECT_DOUBLE_EQ(metrics.m_fontSize, row.m_fontSize) << row.m_iconWidth;
    }
    const struct {
        int m_count;
        const char* m_text;
        double m_width; // at icon width 64: side room + 5 per character, at least 16
    } counts[] = {{0, "+0", 20}, {5, "+5", 20}, {99, "+99", 25}, {100, "99+", 23}, {250, "99+", 23}};
    for (const auto& row : counts) {
        const OverflowCountIndicatorMetrics metrics = overflowCountIndicatorMetrics(row.m_count, 64);
        EXPECT_EQ(metrics.m_text, QLatin1String(row.m_text)) << row.m_count;
        EXPECT_DOUBLE_EQ(metrics.m_width, row.m_width) << row.m_count;
        std::unique_ptr<QWidget> badge(makeOverflowCountIndicator(row.m_count, 64));
        EXPECT_EQ(badge->objectName(), QLatin1String(kOverflowCountIndicatorIdentifier));
        EXPECT_EQ(badge->findChild<QLabel*>()->text(), QLatin1String(row.m_text));
    }
    // A short count never makes the badge narrower than it is high.
    test::FixedTextMeasurer narrow(1, 10);
    EXPECT_DOUBLE_EQ(overflowCountIndicatorMetrics(5, 100).m_width, 25);
}

TEST(ShelfBadgesTest, OverflowBadgeHangsOnTheSideTheItemsContinueAndIsReplaced) {
    test::FixedTextMeasurer measurer(5, 10);
    QWidget container;
    container.resize(400, 100);
    auto* icon = new QWidget(&container);
    icon->setGeometry(100, 20, 64, 64);
    container.show();
    const QString id = QString::fromLatin1(kOverflowCountIndicatorIdentifier);
    const auto badges = [&] { return container.findChildren<QWidget*>(id); };

    // +3 at icon width 64: 20 × 16.
    attachOverflowCountIndicator(icon, 3, true, false);
    ASSERT_EQ(badges().size(), 1);
    EXPECT_EQ(badges().first()->geometry(), QRect(100 + 64 - 15, 20 + 24, 20, 16));
    attachOverflowCountIndicator(icon, 4, false, false);
    ASSERT_EQ(badges().size(), 1);
    EXPECT_EQ(badges().first()->geometry(), QRect(100 - 5, 44, 20, 16));
    attachOverflowCountIndicator(icon, 5, true, true);
    ASSERT_EQ(badges().size(), 1);
    EXPECT_EQ(badges().first()->geometry(), QRect(122, 44, 20, 16));
    // It follows the icon, and nothing is drawn for no hidden items.
    icon->move(200, 20);
    EXPECT_EQ(badges().first()->pos(), QPoint(222, 44));
    attachOverflowCountIndicator(icon, 0, true, false);
    EXPECT_EQ(badges().size(), 1);
    delete icon;
    test::processEvents();
    EXPECT_TRUE(badges().isEmpty());
}

TEST(ShelfBadgesTest, CountBadgeAndHiddenItemsSymbolSizes) {
    test::FixedTextMeasurer measurer(4, 10);
    EXPECT_EQ(countBadgeText(99), QStringLiteral("99"));
    EXPECT_EQ(countBadgeText(100), QStringLiteral("99+"));
    // Symbol 20: height 9.2, side room 2 × 3; "7" is 4 wide: width max(9.2, 10).
    EXPECT_EQ(countBadgeFrame(7, 20), QRectF(14, 16, 11, 10)); // (14.8, 16.504, 10, 9.2) made integral
    // A long text stops at 28, and never narrower than the height.
    test::FixedTextMeasurer wide(30, 10);
    // (made integral, the 28 points may touch one more whole point)
    EXPECT_NEAR(countBadgeFrame(100, 24).width(), 28, 1);
    test::FixedTextMeasurer thin(0, 10);
    EXPECT_GE(countBadgeFrame(1, 24).width(), countBadgeFrame(1, 24).height() - 1);

    EXPECT_FALSE(hiddenItemsSymbolSize(QSizeF(30, 19)).has_value());
    EXPECT_EQ(hiddenItemsSymbolSize(QSizeF(30, 20)), 14.0);
    EXPECT_EQ(hiddenItemsSymbolSize(QSizeF(60, 50)), 17.0);
    EXPECT_EQ(hiddenItemsSymbolSize(QSizeF(200, 300)), 24.0);
}

TEST(ShelfBadgesTest, HiddenItemsPillIsDarkOnADarkShelfAndLightOnALightOne) {
    for (const bool dark : {true, false}) {
        QWidget symbol;
        symbol.resize(30, 30);
        addCountBadge(12, &symbol, dark, 20);
        auto* pill = symbol.findChild<BadgeLayerView*>();
        ASSERT_NE(pill, nullptr);
        const QColor fill = pill->backgroundColor();
        EXPECT_EQ(fill.lightness() < 128, dark);
        EXPECT_NEAR(fill.alphaF(), 0.45, 0.01);
        auto* label = pill->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("12"));
        EXPECT_EQ(label->palette().color(QPalette::WindowText).lightness() > 128, dark);
    }
}

TEST(ShelfBadgesTest, AgeColoursBlendInOneSpaceAndAgesFollowFirstOccurrences) {
    const QColor green = QColor::fromRgbF(0.31f, 0.84f, 0.45f);
    const QColor amber = QColor::fromRgbF(1.0f, 0.72f, 0.22f);
    const QColor red = QColor::fromRgbF(1.0f, 0.36f, 0.38f);
    const struct {
        double m_progress;
        QColor m_color;
    } rows[] = {{-1, green},  {0, green}, {0.25, blendColors(green, amber, 0.5)},
                {0.5, amber}, {1, red},   {2, red}};
    for (const auto& row : rows) {
        const QColor got = iconlayout::shelfAgeColor(row.m_progress);
        EXPECT_NEAR(got.redF(), row.m_color.redF(), 1e-3) << row.m_progress;
        EXPECT_NEAR(got.greenF(), row.m_color.greenF(), 1e-3) << row.m_progress;
        EXPECT_NEAR(got.blueF(), row.m_color.blueF(), 1e-3) << row.m_progress;
    }
    // Alpha blends too, and the fraction is held to 0...1.
    const QColor half = blendColors(QColor::fromRgbF(0, 0, 0, 0), QColor::fromRgbF(1, 1, 1, 1), 0.5);
    EXPECT_NEAR(half.alphaF(), 0.5, 1e-3);
    EXPECT_NEAR(half.redF(), 0.5, 1e-3);
    EXPECT_EQ(blendColors(Qt::black, Qt::white, 7).rgba(), QColor(Qt::white).rgba());
    // A colour in another model is converted first.
    EXPECT_NEAR(blendColors(QColor::fromHsvF(0, 1, 1), Qt::black, 0).redF(), 1.0, 1e-3);

    const QUrl a("file:///a"), b("file:///b"), c("file:///c");
    const QHash<QUrl, double> ages = uniqueURLsPreservingOrder({a, b, a, c});
    EXPECT_EQ(ages, (QHash<QUrl, double>{{a, 0.0}, {b, 0.5}, {c, 1.0}}));
    EXPECT_EQ(uniqueURLsPreservingOrder({a}), (QHash<QUrl, double>{{a, 0.0}}));
    EXPECT_TRUE(uniqueURLsPreservingOrder({}).isEmpty());
}

class IconPopInTest : public test::KestrupTest {
protected:
    test::RecordingAnimator m_animator;
};

TEST_F(IconPopInTest, ScalesFromTheCentreAndHopsBackToItsUnchangedPlace) {
    m_animator.setCompletesImmediately(false);
    QWidget container;
    container.resize(300, 100);
    auto* icon = new IconImageView(&container);
    icon->setGeometry(50, 20, 64, 64);
    animateIconPopIn(icon, 0.5, 7);
    // Both run under their keys; the view's own values are what they were.
    EXPECT_TRUE(m_animator.hasAnimation(icon, QStringLiteral("kestrup.icon.popIn")));
    EXPECT_TRUE(m_animator.hasAnimation(icon, QStringLiteral("bounceIcon")));
    const QList<Animation> popIn = m_animator.animationsOf(icon, QStringLiteral("kestrup.icon.popIn"));
    ASSERT_EQ(popIn.size(), 1);
    const QTransform start = popIn.first().m_from.value<QTransform>();
    EXPECT_NEAR(start.m11(), 0.01, 1e-9);
    EXPECT_EQ(start.map(QPointF(32, 32)), QPointF(32, 32)); // about the centre
    EXPECT_TRUE(popIn.first().m_to.value<QTransform>().isIdentity());
    ASSERT_TRUE(popIn.first().m_spring.has_value());
    EXPECT_DOUBLE_EQ(popIn.first().m_duration, popIn.first().m_spring->settlingDuration());
    EXPECT_EQ(popIn.first().m_spring->m_damping, 12);
    EXPECT_EQ(popIn.first().m_spring->m_stiffness, 200);

    const QList<Animation> hop = m_animator.animationsOf(icon, QStringLiteral("bounceIcon"));
    ASSERT_EQ(hop.size(), 1);
    const QVariantList values = hop.first().m_keyValues;
    ASSERT_EQ(values.size(), 5);
    // Up 7 (Qt's y shrinks), down 2.1 past the start, up 1.05, home.
    const double ys[] = {20, 13, 22.1, 18.95, 20};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(values[i].toPointF().y(), ys[i], 1e-9) << i;
    EXPECT_EQ(hop.first().m_keyTimes, (QList<double>{0, 0.3, 0.6, 0.8, 1.0}));
    EXPECT_DOUBLE_EQ(hop.first().m_duration, 0.5);

    m_animator.finishAll();
    EXPECT_EQ(icon->geometry(), QRect(50, 20, 64, 64));
    EXPECT_TRUE(icon->layerTransform().isIdentity());
    // A view with no layer to scale is left alone.
    QWidget plain;
    animateIconPopIn(&plain, 0.5, 7);
    EXPECT_TRUE(m_animator.records().size() == 2);
}

// --- paging affordance -------------------------------------------------------------

TEST(PagingAffordanceTest, LineSitsAtTheInnerSideOrTheTopCentredOnASeparator) {
    // Left edge, 60 wide: at the right side, x = 54; other side edges x = 4.
    EXPECT_EQ(pagingAffordanceLineFrame(true, "Left", QRectF(0, 0, 60, 400), std::nullopt),
              QRectF(54, 183, 2, 34));
    EXPECT_EQ(pagingAffordanceLineFrame(true, "Right", QRectF(0, 0, 60, 400), std::nullopt),
              QRectF(4, 183, 2, 34));
    // Centred on a visible separator, rounded to half points.
    EXPECT_EQ(pagingAffordanceLineFrame(true, "Right", QRectF(0, 0, 60, 400), QRectF(0, 120.3, 60, 1)),
              QRectF(4, 121 - 17, 2, 34));
    EXPECT_EQ(pagingAffordanceLineFrame(false, "Bottom", QRectF(0, 0, 600, 69), std::nullopt),
              QRectF(282, 63, 36, 2));
    EXPECT_EQ(pagingAffordanceLineFrame(false, "Bottom", QRectF(0, 0, 600, 69), QRectF(200.2, 0, 1, 60)),
              QRectF(200.5 - 18, 63, 36, 2));
    EXPECT_EQ(pagingAffordanceButtonFrame(QRectF(4, 183, 2, 34)), QRectF(-6, 173, 22, 54));
    EXPECT_EQ(pagingAffordanceShownLineFrame(true, QRectF(4.5, 100.5, 2, 34)), QRectF(4, 100, 3, 35));
    EXPECT_EQ(roundedToHalfPoints(10.25), 10.5);
    EXPECT_EQ(roundedToHalfPoints(-10.25), -10.5);
}

TEST(PagingAffordanceTest, ToolTipsHoverScaleAndIdleOpacity) {
    EXPECT_EQ(pagingAffordanceToolTip(true, "Right"),
              QStringLiteral("Swipe left or click to browse more files"));
    EXPECT_EQ(pagingAffordanceToolTip(true, "Left"),
              QStringLiteral("Swipe right or click to browse more files"));
    EXPECT_EQ(pagingAffordanceToolTip(false, "Bottom"),
              QStringLiteral("Swipe up or down, or click to browse more files"));
    EXPECT_EQ(pagingAffordanceToolTip(false, "Top"),
              QStringLiteral("Swipe left or right, or click to browse more files"));
    EXPECT_EQ(pagingAffordanceHoverScale(true), QSizeF(1.12, 1.06));
    EXPECT_EQ(pagingAffordanceHoverScale(false), QSizeF(1.06, 1.12));
    EXPECT_EQ(pagingAffordanceLineOpacity(true, false, true), 1);
    EXPECT_EQ(pagingAffordanceLineOpacity(false, true, true), 1);
    EXPECT_EQ(pagingAffordanceLineOpacity(false, false, true), 0);
    EXPECT_EQ(pagingAffordanceLineOpacity(false, false, false), 0.1);
}

TEST(PagingAffordanceTest, SlideDirectionByEdgeAndPageDirection) {
    const struct {
        bool m_side;
        const char* m_edge;
        int m_direction;
        const char* m_keyPath;
        double m_offset;
    } rows[] = {
        {false, "Bottom", 1, "transform.translation.y", -8},
        {false, "Bottom", -1, "transform.translation.y", 8},
        {false, "Bottom", 0, "transform.translation.y", 8},
        {false, "Top", 1, "transform.translation.x", 8},
        {false, "Top", 0, "transform.translation.x", -8},
        {true, "Right", 1, "transform.translation.x", 8},
        {true, "Right", -1, "transform.translation.x", -8},
        {true, "Right", 0, "transform.translation.x", -8},
        {true, "Left", 1, "transform.translation.x", -8},
        {true, "Left", -1, "transform.translation.x", 8},
        {true, "Left", 0, "transform.translation.x", -8},
    };
    for (const auto& row : rows)
        EXPECT_EQ(defaultPagingIconSlide(row.m_direction, row.m_side, QString::fromLatin1(row.m_edge)),
                  (PagingIconSlideStart{QString::fromLatin1(row.m_keyPath), row.m_offset}))
            << row.m_edge << " " << row.m_direction;
}

TEST(PagingAffordanceTest, SlideHintTakesAnOverrideOnlyForTheSameSection) {
    using Section = files_shelf::FilesShelfPagingSection;
    const files_shelf::PagingSectionDirection toArea0{Section::area(0), 1};
    const files_shelf::PagingIconSlide notesOverride{Section::notes(),
                                                     QStringLiteral("transform.translation.x"), 3};
    EXPECT_EQ(
        pagingIconSlideHint(toArea0, notesOverride, false, "Bottom"),
        (files_shelf::PagingIconSlide{Section::area(0), QStringLiteral("transform.translation.y"), -8}));
    const files_shelf::PagingIconSlide areaOverride{Section::area(0),
                                                    QStringLiteral("transform.translation.x"), 3};
    EXPECT_EQ(pagingIconSlideHint(toArea0, areaOverride, false, "Bottom"), areaOverride);
    EXPECT_FALSE(pagingIconSlideHint(std::nullopt, areaOverride, false, "Bottom").has_value());
}

TEST(PagingAffordanceTest, ExpandedSideShelfColumns) {
    EXPECT_EQ(expandedSideShelfColumnCount(true, true, 200, 10, 8, 64), 2);
    EXPECT_EQ(expandedSideShelfColumnCount(true, false, 200, 10, 8, 64), 1);
    EXPECT_EQ(expandedSideShelfColumnCount(false, true, 200, 10, 8, 64), 1);
    EXPECT_EQ(expandedSideShelfColumnCount(true, true, 1000, 10, 8, 64), 3);
    EXPECT_EQ(expandedSideShelfColumnCount(true, true, 10, 10, 8, 64), 1);
    EXPECT_EQ(expandedSideShelfColumnCount(true, true, 200, 10, 0, 0), 1);
}

// --- the shelf itself ----------------------------------------------------------------

// The recording services, with the chrome this file tests drawn for real.
class ChromeDrawingServices : public test::RecordingFilesWindowServices {
public:
    void layoutShelfChromeButtons(FilesWindowController& c, bool vertical, const QString& edge) override {
        FilesWindowServices::layoutShelfChromeButtons(c, vertical, edge);
    }
    void applyOverflowCountIndicator(FilesWindowController& c, IconImageView* icon, int hidden,
                                     bool newItemsOnLeft) override {
        FilesWindowServices::applyOverflowCountIndicator(c, icon, hidden, newItemsOnLeft);
    }
    void showHiddenItemsIndicator(FilesWindowController& c, QWidget* container, const QRectF& frame,
                                  int count) override {
        FilesWindowServices::showHiddenItemsIndicator(c, container, frame, count);
    }
    void layoutPagingAffordance(FilesWindowController& c, QWidget* container, bool vertical, bool shows,
                                const QString& edge, const QRectF& rect) override {
        FilesWindowServices::layoutPagingAffordance(c, container, vertical, shows, edge, rect);
    }
    QString effectiveShelfEdge() const override { return m_edge; }
    QString m_edge = QStringLiteral("Bottom");
};

class FilesShelfChromeTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        resetSettingValuesForTesting();
        m_screens.setScreens(
            {test::FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1920, 1080))});
        m_screens.install();
        FilesShelfPlacementSystem::setShared(&m_system);
        m_controller = std::make_unique<FilesWindowController>(m_services);
        m_controller->windowDidLoad();
        // The transparent theme, as the theme code applies it: the icons' view
        // alone over the window's background.
        m_controller->m_dockThemeView->hide();
        m_controller->m_opaqueThemeView->hide();
        m_controller->window()->setStyleSheet(QStringLiteral("#shelfContentView { background: #3a3a3c; }"));
    }
    void TearDown() override {
        m_controller.reset();
        FilesShelfPlacementSystem::setShared(nullptr);
        m_screens.uninstall();
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }

    // Gives the shelf window `size` and shows it.
    QWidget* shelfOfSize(QSize size) {
        QWidget* window = m_controller->window();
        EXPECT_TRUE(m_controller->setShelfWindowFrame(QRectF(QPointF(100, 0), QSizeF(size))));
        window->show();
        test::processEvents();
        return m_controller->contentView();
    }
    QRect geometryOf(const QPointer<QWidget>& view) const { return view ? view->geometry() : QRect(); }
    // Files in the test's home, enough to fill more than a page.
    QList<QUrl> items(int count) {
        QList<QUrl> urls;
        for (int i = 0; i < count; ++i)
            urls.append(QUrl::fromLocalFile(writeFile(QStringLiteral("Docs/item%1.txt").arg(i), "x")));
        return urls;
    }
    template <typename T> QList<T*> shown(const QString& name = QString()) const {
        QList<T*> views;
        for (T* view : m_controller->window()->findChildren<T*>(name)) {
            if (view->isVisibleTo(m_controller->window()))
                views.append(view);
        }
        return views;
    }

    test::FakeSystemScreens m_screens;
    test::BottomDockSystem m_system;
    std::shared_ptr<ChromeDrawingServices> m_services = std::make_shared<ChromeDrawingServices>();
    std::unique_ptr<FilesWindowController> m_controller;
};

TEST_F(FilesShelfChromeTest, HeaderButtonsTakeTheBottomAndTheSideArrangement) {
    FilesWindowController& c = *m_controller;
    QWidget* content = shelfOfSize(QSize(600, 92));
    ASSERT_EQ(content->size(), QSize(600, 92));
    c.m_refreshKestrupButton->show();
    c.layoutShelfChromeButtons(false, QStringLiteral("Bottom"));
    // 8.5 rounds to 9 on whole pixels; the 15-point buttons stay 15.
    EXPECT_EQ(geometryOf(c.m_searchKestrupButton), QRect(9, 9, 15, 15));
    EXPECT_EQ(geometryOf(c.m_addButton), QRect(9, 39, 15, 15));
    EXPECT_EQ(geometryOf(c.m_clearKestrupButton), QRect(577, 69, 15, 15));
    EXPECT_EQ(geometryOf(c.m_expandKestrupButton), QRect(577, 39, 15, 15));
    EXPECT_TRUE(c.m_refreshKestrupButton->isHidden());
    test::saveArtefact(c.window()->grab().toImage(), QStringLiteral("files-shelf-header-buttons-bottom"));

    // The same buttons on a side shelf; a resize keeps them at their anchors.
    content = shelfOfSize(QSize(80, 500));
    c.layoutShelfChromeButtons(true, QStringLiteral("Right"));
    EXPECT_EQ(geometryOf(c.m_searchKestrupButton), QRect(60, 12, 8, 8));
    EXPECT_EQ(geometryOf(c.m_addButton), QRect(36, 12, 8, 8));
    EXPECT_EQ(geometryOf(c.m_clearKestrupButton), QRect(60, 480, 8, 8));
    ASSERT_TRUE(c.setShelfWindowFrame(QRectF(0, 0, 100, 600)));
    test::processEvents();
    EXPECT_EQ(geometryOf(c.m_clearKestrupButton), QRect(80, 580, 8, 8));
    EXPECT_EQ(geometryOf(c.m_expandKestrupButton), QRect(46, 580, 8, 8));
    test::saveArtefact(c.window()->grab().toImage(), QStringLiteral("files-shelf-header-buttons-side"));
}

TEST_F(FilesShelfChromeTest, AFullShelfShowsItsBadgeAndPagingLineInBothArrangements) {
    FilesWindowController& c = *m_controller;
    c.m_storedFiles = items(30);
    m_services->m_mouseInsideShelf = true;
    // Bottom shelf: the last shown icon carries "+n", the line stands at the top.
    shelfOfSize(QSize(600, 92));
    c.updateIconSizes(nullptr, QStringLiteral("test"), true);
    test::processEvents();
    const QList<QWidget*> badges = shown<QWidget>(QString::fromLatin1(kOverflowCountIndicatorIdentifier));
    ASSERT_EQ(badges.size(), 1);
    EXPECT_TRUE(badges.first()->findChild<QLabel*>()->text().startsWith(QLatin1Char('+')));
    auto* line = qobject_cast<PagingAffordanceLineView*>(c.m_filesShelfPagingAffordanceLineView.data());
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(line->lineFrame().size(), QSizeF(36, 2));
    EXPECT_DOUBLE_EQ(line->lineFrame().y(), 4); // 6 below the top in y-up space
    ASSERT_TRUE(c.m_filesShelfPagingAffordanceButton);
    EXPECT_EQ(c.m_filesShelfPagingAffordanceButton->toolTip(),
              QStringLiteral("Swipe up or down, or click to browse more files"));
    test::saveArtefact(c.window()->grab().toImage(), QStringLiteral("files-shelf-chrome-bottom"));

    // A re-run keeps one badge on the icon.
    c.m_didTheDockSizeChange = true;
    c.updateIconSizes(nullptr, QStringLiteral("again"), true);
    test::processEvents();
    EXPECT_EQ(shown<QWidget>(QString::fromLatin1(kOverflowCountIndicatorIdentifier)).size(), 1);

    // Left side shelf: the line stands at the inner (right) side.
    m_services->m_edge = QStringLiteral("Left");
    shelfOfSize(QSize(80, 500));
    c.updateIconSizes(nullptr, QStringLiteral("side"), true);
    test::processEvents();
    ASSERT_TRUE(c.m_filesShelfPagingAffordanceLineView);
    line = qobject_cast<PagingAffordanceLineView*>(c.m_filesShelfPagingAffordanceLineView.data());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->lineFrame().size(), QSizeF(2, 34));
    EXPECT_EQ(line->lineFrame().x(), 80 - 6);
    test::saveArtefact(c.window()->grab().toImage(), QStringLiteral("files-shelf-chrome-side"));
}

TEST_F(FilesShelfChromeTest, HiddenItemsIndicatorStandsInTheFreeSpace) {
    FilesWindowController& c = *m_controller;
    QWidget* content = shelfOfSize(QSize(600, 92));
    c.addHiddenItemsIndicator(content, QRectF(0, 0, 600, 92), 120);
    test::processEvents();
    const QList<QWidget*> indicators =
        shown<QWidget>(QString::fromLatin1(FilesWindowController::filesHiddenItemsIndicatorIdentifier));
    ASSERT_EQ(indicators.size(), 1);
    // 0.34 × 92 = 31.28, held to 24; the pill says "99+".
    EXPECT_GE(indicators.first()->width(), 24);
    EXPECT_EQ(indicators.first()->findChild<QLabel*>()->text(), QStringLiteral("99+"));
    EXPECT_TRUE(QRect(0, 0, 600, 92).contains(indicators.first()->geometry()));
    c.layoutShelfChromeButtons(false, QStringLiteral("Bottom"));
    test::saveArtefact(c.window()->grab().toImage(), QStringLiteral("files-shelf-hidden-items-indicator"));

    // Nothing for a rectangle too small or a count of none.
    QWidget small;
    small.resize(30, 19);
    c.addHiddenItemsIndicator(&small, QRectF(0, 0, 30, 19), 3);
    c.addHiddenItemsIndicator(&small, QRectF(0, 0, 30, 30), 0);
    EXPECT_TRUE(small.findChildren<QWidget*>().isEmpty());
}

TEST_F(FilesShelfChromeTest, AffordanceHidesForgetsTheHoverAndFollowsTheIdleSetting) {
    FilesWindowController& c = *m_controller;
    QWidget* content = shelfOfSize(QSize(600, 69));
    m_services->m_mouseInsideShelf = true;
    c.m_filesShelfPagingAffordanceHovered = true;
    c.layoutFilesShelfPagingAffordanceLine(content, false, true, QStringLiteral("Bottom"),
                                           QRectF(0, 0, 600, 69));
    auto* line = qobject_cast<PagingAffordanceLineView*>(c.m_filesShelfPagingAffordanceLineView.data());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->lineTransform(), QTransform::fromScale(1.06, 1.12));
    EXPECT_EQ(line->opacity(), 1);

    c.layoutFilesShelfPagingAffordanceLine(content, false, false, QStringLiteral("Bottom"), QRectF());
    EXPECT_FALSE(c.m_filesShelfPagingAffordanceHovered);
    EXPECT_TRUE(line->isHidden());
    EXPECT_TRUE(c.m_filesShelfPagingAffordanceButton->isHidden());

    // Zero-width bounds fall back to the shelf view's; idle opacity 0.1 when
    // the chrome does not hide.
    m_services->m_mouseInsideShelf = false;
    settingValues().shelfChromeHideWhenIdlePref.set(false);
    c.layoutFilesShelfPagingAffordanceLine(content, true, true, QStringLiteral("Right"), QRectF(0, 0, 0, 69));
    // Centred at 34.5 (y-up), made integral (17 to 52), then in Qt's space.
    EXPECT_EQ(line->lineFrame(), QRectF(4, 17, 2, 35));
    EXPECT_TRUE(line->lineTransform().isIdentity());
    EXPECT_DOUBLE_EQ(line->opacity(), 0.1);
}

} // namespace
} // namespace kestrup
