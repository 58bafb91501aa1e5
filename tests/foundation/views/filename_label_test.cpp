#include "app/foundation/views/filename_label.h"

#include "app/foundation/views/marquee_text_view.h"
#include "app/preferences/setting_values.h"
#include "platform/animation/animator.h"
#include "platform/appearance/appearance.h"
#include "platform/dispatch/dispatch.h"
#include "tests/foundation/views/views_test_support.h"
#include "tests/support/fixed_text_measurer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

namespace kestrup {
namespace {

using test::TestIconView;

class FilenameLabelTest : public test::ShelfViewsTest {
protected:
    // A shelf 300 points wide with one label of the given resting frame.
    FilenameLabel* makeLabel(const QRect& frame, const QString& text = QStringLiteral("Report.pdf")) {
        auto* label = new FilenameLabel(&m_shelf);
        label->setGeometry(frame);
        label->setStringValue(text);
        return label;
    }

    QList<Animation> scaleAnimations(const FilenameLabel* label) {
        return animator().animationsOf(label, FilenameLabel::kHoverScaleAnimationKey);
    }
    double scaleTarget(const FilenameLabel* label) {
        const QList<Animation> scales = scaleAnimations(label);
        return scales.isEmpty() ? 1.0 : scales.constLast().m_to.toDouble();
    }

    QWidget m_shelf;
    test::FixedTextMeasurer m_measurer{1.0, 12.0};

    void SetUp() override {
        ShelfViewsTest::SetUp();
        m_shelf.resize(300, 100);
    }
};

TEST_F(FilenameLabelTest, TheEnlargedFrameDependsOnTheRestingWidthAndStaysInsideTheShelf) {
    struct Case {
        const char* name;
        int parentWidth; // 0: no parent
        QRect resting;
        std::optional<double> maximumWidth;
        std::optional<double> extraWidth;
        QRect expected;
    };
    const Case cases[] = {
        {"grows by the least extra width", 300, {100, 10, 40, 14}, {}, {}, {86, 10, 68, 14}},
        {"capped at 150 below 1.55 times", 300, {100, 10, 100, 14}, {}, {}, {75, 10, 150, 14}},
        {"1.55 times when that is more", 300, {100, 10, 70, 14}, {}, {}, {80, 10, 110, 14}}, // 108.5 wide,
                                                                                             // rounded out
        {"at the left edge moves 8 in", 300, {0, 10, 40, 14}, {}, {}, {8, 10, 68, 14}},
        {"at the right edge moves 8 in", 300, {260, 10, 40, 14}, {}, {}, {224, 10, 68, 14}},
        {"wider than the shelf starts at 8", 50, {0, 10, 45, 14}, {}, {}, {8, 10, 45, 14}},
        {"shelf narrower than the cap", 80, {20, 10, 40, 14}, {}, {}, {8, 10, 64, 14}},
        {"without a parent only the maximum caps", 0, {100, 10, 100, 14}, {}, {}, {75, 10, 150, 14}},
        {"overrides", 300, {100, 10, 40, 14}, 120.0, 10.0, {89, 10, 62, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        parent.resize(c.parentWidth, 100);
        FilenameLabel label(c.parentWidth > 0 ? &parent : nullptr);
        label.setHoverPreferredMaximumWidthOverride(c.maximumWidth);
        label.setHoverMinimumExtraWidthOverride(c.extraWidth);
        EXPECT_EQ(label.hoverFrame(QStringLiteral("name"), c.resting), c.expected);
    }

    FilenameLabel label(&m_shelf);
    const QRect resting(100, 10, 40, 14);
    EXPECT_EQ(label.hoverFrame(QString(), resting), resting) << "no name";
    label.setHoverExpandsFrame(false);
    EXPECT_EQ(label.hoverFrame(QStringLiteral("name"), resting), resting) << "frame fixed";
}

TEST_F(FilenameLabelTest, HoveringEnlargesRaisesAndScalesAndLeavingRestoresEverything) {
    FilenameLabel* label = makeLabel({100, 10, 40, 14});
    auto* sibling = new FilenameLabel(&m_shelf);
    ASSERT_EQ(m_shelf.children().constLast(), sibling);
    EXPECT_DOUBLE_EQ(label->alpha(), 0.75);

    label->animateHoverScale(true, std::nullopt, false, 1.16, 0.12, 0.16);
    EXPECT_EQ(label->geometry(), QRect(86, 10, 68, 14));
    EXPECT_EQ(label->storedNormalFrame(), QRect(100, 10, 40, 14));
    EXPECT_EQ(m_shelf.children().constLast(), label) << "comes to the front";
    EXPECT_DOUBLE_EQ(label->alpha(), 1.0);
    QList<Animation> scales = scaleAnimations(label);
    ASSERT_EQ(scales.size(), 1);
    EXPECT_DOUBLE_EQ(scales[0].m_from.toDouble(), 1.0);
    EXPECT_NEAR(scales[0].m_to.toDouble(), 1.064, 1e-12);
    EXPECT_DOUBLE_EQ(scales[0].m_duration, 0.12);
    EXPECT_EQ(scales[0].m_timing, TimingFunction::easeInEaseOut);

    // A second enter keeps the first resting frame.
    label->animateHoverScale(true, QStringLiteral("Report.pdf"), false, 1.16, 0.12, 0.16);
    EXPECT_EQ(label->storedNormalFrame(), QRect(100, 10, 40, 14));
    EXPECT_EQ(label->geometry(), QRect(86, 10, 68, 14));

    label->animateHoverScale(false, std::nullopt, false, 1.16, 0.12, 0.16);
    EXPECT_EQ(label->geometry(), QRect(100, 10, 40, 14));
    EXPECT_FALSE(label->storedNormalFrame());
    EXPECT_DOUBLE_EQ(label->alpha(), 0.75);
    EXPECT_EQ(label->stringValue(), QStringLiteral("Report.pdf"));
    EXPECT_EQ(label->scrollContainerView(), nullptr);
    scales = scaleAnimations(label);
    EXPECT_DOUBLE_EQ(scales.constLast().m_to.toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(scales.constLast().m_duration, 0.16);
    EXPECT_DOUBLE_EQ(label->scale(), 1.0);

    // List rows: the label never grows past the icon's own scale of 1.
    label->animateHoverScale(true, std::nullopt, false, 1.0, 0.18, 0.12);
    EXPECT_DOUBLE_EQ(scaleTarget(label), 1.0);
}

TEST_F(FilenameLabelTest, HoveringWithoutAnyTextKeepsTheFrameButStillRaisesAlphaAndScale) {
    FilenameLabel* label = makeLabel({100, 10, 40, 14}, QString());
    label->animateHoverScale(true, std::nullopt, false, 1.16, 0.12, 0.16);
    EXPECT_EQ(label->geometry(), QRect(100, 10, 40, 14));
    EXPECT_EQ(label->scrollContainerView(), nullptr);
    EXPECT_DOUBLE_EQ(label->alpha(), 1.0);
    EXPECT_NEAR(scaleTarget(label), 1.064, 1e-12);
}

TEST_F(FilenameLabelTest, AStoredNameWithNothingShownComesBackInAMarqueeWithoutGrowing) {
    FilenameLabel* label = makeLabel({100, 10, 40, 14}, QStringLiteral("Notes.txt"));
    label->installMarquee(QStringLiteral("Notes.txt"), 0.22); // left installed: the label shows ""
    label->setStringValue(QString());
    EXPECT_EQ(label->storedNormalStringValue(), QStringLiteral("Notes.txt"))
        << "\"\" is not the text at rest";

    label->animateHoverScale(true, std::nullopt, false, 1.16, 0.12, 0.16);
    EXPECT_EQ(label->geometry(), QRect(100, 10, 40, 14));
    ASSERT_NE(label->scrollMarqueeView(), nullptr);
    EXPECT_EQ(label->scrollMarqueeView()->fullText(), QStringLiteral("Notes.txt"));
}

TEST_F(FilenameLabelTest, AStaticNameIsShownAsTextWithoutAMarquee) {
    FilenameLabel* label = makeLabel({100, 10, 40, 14}, QStringLiteral("a.png"));
    label->animateHoverScale(true, QStringLiteral("  a very long name.png\n"), true, 1.16, 0.12, 0.16);
    EXPECT_EQ(label->scrollContainerView(), nullptr);
    EXPECT_EQ(label->stringValue(), QStringLiteral("a very long name.png"));
    EXPECT_EQ(label->lineBreakMode(), ShelfTextField::LineBreakMode::truncatingTail);
    // Like any text set while no marquee is installed, the name shown becomes
    // the text at rest.
    label->animateHoverScale(false, std::nullopt, true, 1.16, 0.12, 0.16);
    EXPECT_EQ(label->stringValue(), QStringLiteral("a very long name.png"));
}

// Every character is one point wide: the label is 68 wide, the marquee area
// 68 - 2 x 6 = 56.
TEST_F(FilenameLabelTest, OnlyANameWiderThanTheMarqueeAreaScrolls) {
    struct Case {
        int characters;
        bool scrolls;
    };
    for (const Case c : {Case{56, false}, Case{57, true}}) {
        SCOPED_TRACE(c.characters);
        FilenameLabel label(&m_shelf);
        label.setGeometry(86, 10, 68, 14);
        label.setStringValue(QStringLiteral("rest"));
        const QString name(c.characters, QLatin1Char('n'));
        label.installMarquee(name, 0.22);

        ASSERT_NE(label.scrollContainerView(), nullptr);
        EXPECT_EQ(label.scrollContainerView()->geometry(), QRect(6, 0, 56, 14));
        MarqueeTextView* marquee = label.scrollMarqueeView();
        ASSERT_NE(marquee, nullptr);
        EXPECT_EQ(label.stringValue(), QString());
        EXPECT_EQ(label.storedNormalStringValue(), QStringLiteral("rest"));
        EXPECT_EQ(label.lineBreakMode(), ShelfTextField::LineBreakMode::clipping);
        EXPECT_EQ(label.isMarqueeWaiting(), c.scrolls);
        EXPECT_EQ(marquee->centerTextWhenStatic(), !c.scrolls);
        if (c.scrolls) {
            EXPECT_DOUBLE_EQ(marquee->repeatOffset(), 61.0); // the name and 4 points
            EXPECT_EQ(marquee->geometry(), QRect(0, 0, 122, 14));
        } else {
            EXPECT_DOUBLE_EQ(marquee->repeatOffset(), 0.0);
            EXPECT_EQ(marquee->geometry(), QRect(0, 0, 56, 14));
        }
        label.stopMarquee();
        EXPECT_EQ(label.scrollContainerView(), nullptr);
        EXPECT_EQ(label.stringValue(), QStringLiteral("rest"));
    }
}

TEST_F(FilenameLabelTest, TheMarqueeStartsAfterTheDelayAndLoopsLeftAt25PointsPerSecond) {
    dispatch::VirtualClock& clock = virtualClock();
    FilenameLabel* label = makeLabel({100, 10, 40, 14});
    const QString name(60, QLatin1Char('n')); // cycle 64
    label->animateHoverScale(true, name, false, 1.16, 0.12, 0.16);
    ASSERT_NE(label->scrollMarqueeView(), nullptr);

    clock.advance(0.21); // the delay is at least 0.22 s
    EXPECT_TRUE(label->isMarqueeWaiting());
    EXPECT_FALSE(label->isMarqueeScrolling());
    clock.advance(0.01 + 1e-9);
    EXPECT_TRUE(label->isMarqueeScrolling());
    EXPECT_DOUBLE_EQ(label->marqueeScrollX(), 0.0);

    clock.advance(1.0 / 30.0 + 1e-9);
    EXPECT_NEAR(label->marqueeScrollX(), -5.0 / 6.0, 1e-9);
    double previous = label->marqueeScrollX();
    bool wrapped = false;
    for (int tick = 0; tick < 100; ++tick) {
        clock.advance(1.0 / 30.0);
        const double x = label->marqueeScrollX();
        EXPECT_GT(x, -64.0);
        EXPECT_LE(x, 0.0);
        EXPECT_DOUBLE_EQ(label->scrollMarqueeView()->originX(), x);
        if (x > previous) {
            wrapped = true;
            EXPECT_NEAR(x - previous, 64.0 - 5.0 / 6.0, 1e-6) << "jumps back by exactly one cycle";
        } else {
            EXPECT_NEAR(previous - x, 5.0 / 6.0, 1e-6);
        }
        previous = x;
    }
    EXPECT_TRUE(wrapped);

    label->animateHoverScale(false, std::nullopt, false, 1.16, 0.12, 0.16);
    EXPECT_FALSE(label->isMarqueeScrolling());
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(FilenameLabelTest, LeavingBeforeTheDelayCancelsTheScrolling) {
    dispatch::VirtualClock& clock = virtualClock();
    FilenameLabel* label = makeLabel({100, 10, 40, 14});
    label->animateHoverScale(true, QString(60, QLatin1Char('n')), false, 1.16, 0.3, 0.16);
    clock.advance(0.25); // the delay is the hover duration here
    EXPECT_TRUE(label->isMarqueeWaiting());
    label->animateHoverScale(false, std::nullopt, false, 1.16, 0.3, 0.16);
    EXPECT_FALSE(label->isMarqueeWaiting());
    clock.advance(2.0);
    EXPECT_FALSE(label->isMarqueeScrolling());
    EXPECT_EQ(label->scrollContainerView(), nullptr);
    EXPECT_DOUBLE_EQ(label->marqueeScrollX(), 0.0);
}

TEST_F(FilenameLabelTest, ARemovedLabelLeavesNoMarqueeWorkBehind) {
    dispatch::VirtualClock& clock = virtualClock();
    FilenameLabel* label = makeLabel({100, 10, 40, 14});
    label->animateHoverScale(true, QString(60, QLatin1Char('n')), false, 1.16, 0.12, 0.16);
    clock.advance(0.5);
    ASSERT_TRUE(label->isMarqueeScrolling());
    delete label;
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(FilenameLabelTest, TheMarqueeDrawsAStaticNameCentredAndAScrollingNameFromTheStart) {
    struct Case {
        const char* name;
        double repeatOffset;
        bool centred;
        double verticalOffset;
        QPointF origin;
    };
    // A 56 x 14 view and a 20-point name, 12 points high.
    const Case cases[] = {
        {"static, centred", 0, true, 0, {18, 1}},
        {"static, not centred", 0, false, 0, {0, 1}},
        {"scrolling ignores centring", 24, true, 0, {0, 1}},
        {"shifted up a point", 0, true, -1, {18, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarqueeTextView view;
        view.resize(56, 14);
        view.setFullText(QString(20, QLatin1Char('n')));
        view.setRepeatOffset(c.repeatOffset);
        view.setCenterTextWhenStatic(c.centred);
        view.setVerticalOffset(c.verticalOffset);
        EXPECT_EQ(view.textOrigin(), c.origin);
    }
    MarqueeTextView empty;
    EXPECT_FALSE(empty.textOrigin());
}

TEST_F(FilenameLabelTest, AtRestTheNameCarriesTheItemNameAlphaTwiceAndHoveredOnce) {
    settingValues().shelfChromeTintColorHexPref.set(QStringLiteral("#FF8000"));
    FilenameLabel label;
    label.resize(60, 40);
    label.setFont(QFont(QStringLiteral("DejaVu Sans"), 30));
    label.setStringValue(QString(QChar(0x2588))); // a full block: solid inside

    const auto render = [&] {
        QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    QImage rest = render();
    EXPECT_NEAR(test::maximumAlpha(rest), 0.5625 * 255, 2);
    const QColor inside = rest.convertToFormat(QImage::Format_ARGB32).pixelColor(30, 20);
    EXPECT_NEAR(inside.red(), 255, 3);
    EXPECT_NEAR(inside.green(), 128, 3);
    EXPECT_NEAR(inside.blue(), 0, 3);

    label.animateHoverScale(true, std::nullopt, true, 1.0, 0.12, 0.16);
    EXPECT_NEAR(test::maximumAlpha(render()), 0.75 * 255, 2);
}

TEST_F(FilenameLabelTest, AFaintItemNameAlphaSettingCountsAsFivePercent) {
    settingValues().shelfFilenameAlphaPercentPref.set(3);
    EXPECT_DOUBLE_EQ(filenameLabelAlpha(), 0.05);
    settingValues().shelfFilenameAlphaPercentPref.set(250);
    EXPECT_DOUBLE_EQ(filenameLabelAlpha(), 1.0);
}

TEST_F(FilenameLabelTest, TheFontSizeSettingIsInLogicalPixels) {
    const struct {
        double size;
        const char* weight;
        int pixels;
        QFont::Weight expected;
    } cases[] = {
        {14, "bold", 14, QFont::Bold},
        {3, "semibold", 7, QFont::DemiBold}, // limited to 7...14
        {10, "heavy", 10, QFont::Normal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        settingValues().shelfFilenameFontSizePref.set(c.size);
        settingValues().shelfFilenameFontWeightPref.set(QString::fromLatin1(c.weight));
        FilenameLabel label;
        EXPECT_EQ(QFontInfo(label.font()).pixelSize(), c.pixels);
        EXPECT_EQ(label.font().weight(), c.expected);
    }
}

TEST_F(FilenameLabelTest, AnAppearanceChangeShowsTheTextAtRestAgain) {
    FilenameLabel* label = makeLabel({100, 10, 40, 14}, QStringLiteral("Report.pdf"));
    label->installMarquee(QStringLiteral("Report.pdf"), 0.22);
    ASSERT_EQ(label->stringValue(), QString());
    appearance::AppearanceCenter& center = appearance::AppearanceCenter::shared();
    const bool dark = center.applicationAppearance() == appearance::Appearance::dark;
    center.setApplicationOverride(dark ? appearance::Appearance::light : appearance::Appearance::dark);
    center.setApplicationOverride(std::nullopt);
    EXPECT_EQ(label->stringValue(), QStringLiteral("Report.pdf"));
}

// The item names' shadow is a soft dark copy one point above the text: it
// reaches further above the text than below it.
TEST_F(FilenameLabelTest, TheShadowSettingLaysASoftShadowOnePointAboveTheText) {
    ShelfFilenameShadowTextField field;
    field.resize(60, 60);
    field.setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
    field.setTextColor(Qt::white);
    field.setStringValue(QString(QChar(0x25A0))); // a square inside the line
    const auto rowsWithInk = [&] {
        QImage image(field.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        field.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (test::maximumAlpha(image, QRect(0, y, image.width(), 1)) > 0) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        return std::pair{top, bottom};
    };
    const auto [plainTop, plainBottom] = rowsWithInk();
    settingValues().shelfFilenameShadowEnabledPref.set(true);
    const auto [shadowTop, shadowBottom] = rowsWithInk();
    ASSERT_GT(plainTop, 4);
    EXPECT_LT(shadowTop, plainTop);
    EXPECT_GT(plainTop - shadowTop, shadowBottom - plainBottom);
}

TEST_F(FilenameLabelTest, MouseEventsGoOnToTheIconViewAtTheSamePlaceOnScreen) {
    m_shelf.resize(200, 200);
    auto* icon = new TestIconView(&m_shelf);
    icon->setGeometry(20, 0, 60, 60);
    FilenameLabel* label = makeLabel({10, 64, 80, 14});
    label->setAssociatedIconView(icon);

    const QPointF local(15, 5);
    const QPointF global = label->mapToGlobal(local);
    const QPointF expected = icon->mapFromGlobal(global);
    ASSERT_EQ(expected, QPointF(5, 69));
    const struct {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
    } sent[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton},
        {QEvent::MouseMove, Qt::NoButton, Qt::LeftButton},
        {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton},
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton},
        {QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton},
    };
    for (const auto& s : sent) {
        QMouseEvent event(s.type, local, local, global, s.button, s.buttons, Qt::NoModifier);
        QApplication::sendEvent(label, &event);
        EXPECT_TRUE(event.isAccepted());
    }
    QContextMenuEvent menu(QContextMenuEvent::Mouse, local.toPoint(), global.toPoint());
    QApplication::sendEvent(label, &menu);

    ASSERT_EQ(icon->m_received.size(), 6);
    for (qsizetype i = 0; i < 5; ++i) {
        EXPECT_EQ(icon->m_received[i].m_type, sent[i].type) << i;
        EXPECT_EQ(icon->m_received[i].m_button, sent[i].button) << i;
        EXPECT_EQ(icon->m_received[i].m_position, expected) << i;
    }
    EXPECT_EQ(icon->m_received[5].m_type, QEvent::ContextMenu);
    EXPECT_EQ(icon->m_received[5].m_position, expected);

    // Once the icon view is gone the label handles (and ignores) the press.
    delete icon;
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    EXPECT_FALSE(press.isAccepted());
}

// --- dimming ---------------------------------------------------------------------------

class FilenameLabelDimmingTest : public FilenameLabelTest {
protected:
    struct Item {
        FilenameLabel* m_label;
        TestIconView* m_icon;
    };
    Item addItem() {
        auto* icon = new TestIconView(&m_shelf);
        FilenameLabel* label = makeLabel({10 + 70 * static_cast<int>(m_items.size()), 64, 60, 14});
        label->setAssociatedIconView(icon);
        m_items.append({label, icon});
        return m_items.constLast();
    }
    QList<Animation> fades(QWidget* view) { return animator().animationsOf(view, QStringLiteral("alpha")); }

    QList<Item> m_items;
};

TEST_F(FilenameLabelDimmingTest, APreviewDimsTheOtherLabelsAndIconsAndRestoreBringsThemBack) {
    const Item previewed = addItem();
    const Item plain = addItem();
    const Item faint = addItem();     // an alpha below the dimmed one stays
    const Item nearly = addItem();    // within 0.01 of the target: recorded, not animated
    const Item invisible = addItem(); // 0.01 or less: left alone
    const Item hidden = addItem();
    faint.m_label->setAlpha(0.2);
    faint.m_icon->setAlpha(0.5);
    nearly.m_label->setAlpha(0.365);
    nearly.m_icon->setAlpha(0.585);
    invisible.m_label->setAlpha(0.01);
    invisible.m_icon->setAlpha(0.01);
    hidden.m_label->hide();
    hidden.m_icon->hide();

    previewed.m_label->updatePreviewNeighbourDimming();
    EXPECT_EQ(FilenameLabel::activePreviewLabel(), previewed.m_label);
    for (QWidget* untouched :
         {static_cast<QWidget*>(previewed.m_label), static_cast<QWidget*>(previewed.m_icon),
          static_cast<QWidget*>(faint.m_label), static_cast<QWidget*>(faint.m_icon),
          static_cast<QWidget*>(nearly.m_label), static_cast<QWidget*>(nearly.m_icon),
          static_cast<QWidget*>(invisible.m_label), static_cast<QWidget*>(invisible.m_icon),
          static_cast<QWidget*>(hidden.m_label), static_cast<QWidget*>(hidden.m_icon)})
        EXPECT_TRUE(fades(untouched).isEmpty()) << untouched->metaObject()->className();
    const QList<Animation> labelFade = fades(plain.m_label);
    ASSERT_EQ(labelFade.size(), 1);
    EXPECT_NEAR(labelFade[0].m_to.toDouble(), 0.75 * 0.48, 1e-12);
    EXPECT_DOUBLE_EQ(labelFade[0].m_duration, 0.16);
    EXPECT_EQ(labelFade[0].m_timing, TimingFunction::easeOut);
    ASSERT_EQ(fades(plain.m_icon).size(), 1);
    EXPECT_DOUBLE_EQ(fades(plain.m_icon)[0].m_to.toDouble(), 0.58);

    animator().clear();
    FilenameLabel::restoreDimmedNeighbours();
    EXPECT_DOUBLE_EQ(plain.m_label->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(plain.m_icon->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(faint.m_label->alpha(), 0.2);
    EXPECT_DOUBLE_EQ(nearly.m_label->alpha(), 0.365);
    EXPECT_TRUE(fades(faint.m_label).isEmpty()) << "already at its recorded alpha";

    animator().clear();
    FilenameLabel::restoreDimmedNeighbours();
    EXPECT_TRUE(animator().records().isEmpty()) << "the records were emptied";
}

TEST_F(FilenameLabelDimmingTest, ALaterPreviewReleasesItsOwnItemAndKeepsTheOtherRecords) {
    const Item first = addItem();
    const Item second = addItem();
    const Item third = addItem();
    first.m_label->updatePreviewNeighbourDimming();
    second.m_label->updatePreviewNeighbourDimming();

    EXPECT_EQ(FilenameLabel::activePreviewLabel(), second.m_label);
    EXPECT_DOUBLE_EQ(second.m_label->alpha(), 0.75) << "back to its record";
    EXPECT_DOUBLE_EQ(second.m_icon->alpha(), 1.0);
    EXPECT_NEAR(first.m_label->alpha(), 0.36, 1e-12);
    EXPECT_DOUBLE_EQ(first.m_icon->alpha(), 0.58);
    EXPECT_NEAR(third.m_label->alpha(), 0.36, 1e-12);

    // Leaving the active label's hover undoes all of it, records included.
    second.m_label->animateHoverScale(false, std::nullopt, false, 1.16, 0.12, 0.16);
    EXPECT_EQ(FilenameLabel::activePreviewLabel(), nullptr);
    EXPECT_DOUBLE_EQ(first.m_label->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(first.m_icon->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(third.m_label->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(third.m_icon->alpha(), 1.0);
}

TEST_F(FilenameLabelDimmingTest, WithTheFaintestItemNameAlphaNeighboursGoTo0_024) {
    settingValues().shelfFilenameAlphaPercentPref.set(3);
    const Item previewed = addItem();
    const Item other = addItem();
    EXPECT_DOUBLE_EQ(other.m_label->alpha(), 0.05);
    previewed.m_label->updatePreviewNeighbourDimming();
    EXPECT_NEAR(other.m_label->alpha(), 0.024, 1e-12);
}

TEST_F(FilenameLabelDimmingTest, SwitchingTheSettingOffBringsEveryDimmedViewBack) {
    const Item previewed = addItem();
    const Item other = addItem();
    previewed.m_label->updatePreviewNeighbourDimming();
    ASSERT_NEAR(other.m_label->alpha(), 0.36, 1e-12);

    settingValues().previewNeighbourIconDimmingPref.set(false);
    previewed.m_label->updatePreviewNeighbourDimming();
    EXPECT_EQ(FilenameLabel::activePreviewLabel(), nullptr);
    EXPECT_DOUBLE_EQ(other.m_label->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(other.m_icon->alpha(), 1.0);
}

TEST_F(FilenameLabelDimmingTest, AHiddenOrFadedLabelDimsNothing) {
    const Item previewed = addItem();
    const Item other = addItem();
    previewed.m_label->setAlpha(0.01);
    previewed.m_label->updatePreviewNeighbourDimming();
    previewed.m_label->setAlpha(0.75);
    previewed.m_label->hide();
    previewed.m_label->updatePreviewNeighbourDimming();
    EXPECT_EQ(FilenameLabel::activePreviewLabel(), nullptr);
    EXPECT_DOUBLE_EQ(other.m_label->alpha(), 0.75);
    auto orphan = std::make_unique<FilenameLabel>();
    orphan->updatePreviewNeighbourDimming();
    EXPECT_EQ(FilenameLabel::activePreviewLabel(), nullptr);
}

// A new preview that begins while the neighbours still fade back must record
// where they are going, not where they happen to be, or they would later be
// "restored" to a half-dimmed alpha for good.
TEST_F(FilenameLabelDimmingTest, APreviewDuringAFadeRecordsWhereTheFadeEnds) {
    useSystemAnimator();
    dispatch::VirtualClock& clock = virtualClock();
    const Item first = addItem();
    const Item second = addItem();
    const Item third = addItem();

    first.m_label->updatePreviewNeighbourDimming();
    clock.advance(0.08);
    FilenameLabel::restoreDimmedNeighbours();
    FilenameLabel::setActivePreviewLabel(nullptr);
    clock.advance(0.04);
    ASSERT_LT(third.m_label->alpha(), 0.7) << "still fading back";

    second.m_label->updatePreviewNeighbourDimming();
    clock.advance(0.5);
    EXPECT_NEAR(third.m_label->alpha(), 0.36, 1e-9);
    FilenameLabel::restoreDimmedNeighbours();
    clock.advance(0.5);
    EXPECT_DOUBLE_EQ(third.m_label->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(third.m_icon->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(first.m_label->alpha(), 0.75);
}

} // namespace
} // namespace kestrup
