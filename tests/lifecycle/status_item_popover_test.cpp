#include "app/foundation/string_format.h"
#include "app/lifecycle/app_delegate.h"
#include "platform/popover/popover.h"
#include "tests/lifecycle/app_delegate_fixture.h"

#include <QWidget>

namespace kestrup::test {
namespace {

const QSize kPopoverSize(200, 64);

class StatusItemPopoverTest : public AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        m_item = std::make_shared<RecordingStatusItem>(m_doubles.m_log);
        delegate().m_statusItem = m_item;
    }
    static std::shared_ptr<Popover> makePopover() {
        auto popover = std::make_shared<Popover>();
        auto* content = new QWidget;
        content->setFixedSize(kPopoverSize);
        popover->setContentWidget(content);
        return popover;
    }
    // Presents the popover and lets the deferred anchoring run.
    void present(const std::shared_ptr<Popover>& popover) {
        delegate().presentMenuBarPopover(popover);
        processEvents();
    }

    std::shared_ptr<RecordingStatusItem> m_item;
};

Screen screenWithUsableArea(const QString& name, const QRectF& frame, const QRectF& usable, quint32 number) {
    Screen screen = FakeSystemScreens::screen(name, frame, number);
    screen.m_visibleFrame = usable;
    return screen;
}

struct AnchorCase {
    const char* name;
    QList<Screen> screens;
    std::optional<QRectF> buttonFrame; // none: the tray does not tell
    QRectF expectedButton;
    QPointF expectedOrigin;
};

class StatusItemAnchorTest : public StatusItemPopoverTest,
                             public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(StatusItemAnchorTest, KeepsThePopoverOnTheButtonsScreen) {
    m_screens.setScreens(GetParam().screens);
    m_item->m_buttonFrame = GetParam().buttonFrame;
    const std::shared_ptr<Popover> popover = makePopover();

    present(popover);

    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->frame(), QRectF(GetParam().expectedOrigin, QSizeF(kPopoverSize)));
    EXPECT_EQ(m_log
                  .linesContaining(
                      QStringLiteral("Anchored menu bar popover to Kestrup status item. buttonFrame: ") +
                      standardRectDescription(GetParam().expectedButton) + QStringLiteral(" popoverFrame: ") +
                      standardRectDescription(popover->frame()))
                  .size(),
              1);
}

const Screen kMain = screenWithUsableArea(QStringLiteral("Main"), {0, 0, 1440, 900}, {0, 0, 1440, 876}, 1);
const Screen kSide =
    screenWithUsableArea(QStringLiteral("Side"), {1440, 0, 1920, 1080}, {1440, 0, 1920, 1050}, 2);

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusItemAnchorTest,
    ::testing::Values(
        AnchorCase{
            "centred under the button", {kMain}, QRectF(700, 876, 24, 24), {700, 876, 24, 24}, {612, 806}},
        // Centred it would end at 1528: it ends 6 points inside instead.
        AnchorCase{"far right", {kMain}, QRectF(1416, 876, 24, 24), {1416, 876, 24, 24}, {1234, 806}},
        AnchorCase{"far left", {kMain}, QRectF(0, 876, 24, 24), {0, 876, 24, 24}, {6, 806}},
        // 64 points do not fit under a button 36 points up: it goes above.
        AnchorCase{"no room below",
                   {screenWithUsableArea(QStringLiteral("Short"), {0, 0, 800, 60}, {0, 0, 800, 60}, 1)},
                   QRectF(400, 36, 24, 24),
                   {400, 36, 24, 24},
                   {312, 66}},
        AnchorCase{"tray keeps its place to itself", {kMain}, std::nullopt, {1416, 852, 24, 24}, {1234, 782}},
        AnchorCase{"button on the second screen",
                   {kMain, kSide},
                   QRectF(3336, 1050, 24, 24),
                   {3336, 1050, 24, 24},
                   {3154, 980}}),
    namedByLabel);

TEST_F(StatusItemPopoverTest, PresentingTwiceClosesReopensAndAnchorsAgain) {
    m_item->m_buttonFrame = QRectF(700, 876, 24, 24);
    const std::shared_ptr<Popover> popover = makePopover();
    present(popover);
    // The button moved (the panel changed): the second presentation follows it.
    m_item->m_buttonFrame = QRectF(1416, 876, 24, 24);
    delegate().presentMenuBarPopover(popover);
    EXPECT_TRUE(popover->isShown());
    processEvents();

    EXPECT_EQ(popover->frame().topLeft(), QPointF(1234, 806));
    EXPECT_EQ(countLogLines(QStringLiteral("Anchored menu bar popover")), 2);
}

TEST_F(StatusItemPopoverTest, AnchoringIsDroppedWhenThePopoverIsGone) {
    m_item->m_buttonFrame = QRectF(700, 876, 24, 24);
    std::shared_ptr<Popover> popover = makePopover();
    delegate().presentMenuBarPopover(popover);
    popover.reset();
    processEvents();
    EXPECT_EQ(countLogLines(QStringLiteral("Anchored menu bar popover")), 0);
}

TEST_F(StatusItemPopoverTest, WithoutAStatusItemNothingShowsAndPresentingSaysSo) {
    struct Absence {
        const char* name;
        bool removeItem;
    };
    for (const Absence absence : {Absence{"no tray", true}, Absence{"no button", false}}) {
        SCOPED_TRACE(absence.name);
        m_log.clear();
        if (absence.removeItem)
            delegate().m_statusItem.reset();
        else
            m_item->m_hasButton = false;
        const std::shared_ptr<Popover> popover = makePopover();
        delegate().m_popover = popover;

        delegate().presentMenuBarPopover(popover);
        delegate().togglePopover();
        processEvents();

        EXPECT_FALSE(popover->isShown());
        EXPECT_EQ(countLogLines(QStringLiteral(
                      "Skipping menu bar popover because Kestrup status item button is unavailable.")),
                  1);
        delegate().m_statusItem = m_item;
        m_item->m_hasButton = true;
    }
}

TEST_F(StatusItemPopoverTest, ToggleShowsUnderTheButtonThenCloses) {
    m_item->m_buttonFrame = QRectF(1416, 876, 24, 24);
    delegate().togglePopover();
    SUCCEED() << "no popover: nothing to toggle";

    delegate().m_popover = makePopover();
    delegate().togglePopover();
    EXPECT_TRUE(delegate().m_popover->isShown());
    EXPECT_EQ(delegate().m_popover->frame().topLeft(), QPointF(1234, 806)) << "placed on screen at once";
    delegate().togglePopover();
    EXPECT_FALSE(delegate().m_popover->isShown());
    EXPECT_TRUE(delegate().m_popover) << "closing keeps the popover";
}

TEST_F(StatusItemPopoverTest, DropHighlightSwapsTheImageAndBack) {
    takeCalls();
    delegate().setStatusItemDropHighlight(true);
    EXPECT_EQ(m_item->m_image, QStringLiteral("tray.and.arrow.down.fill"));
    EXPECT_EQ(m_item->m_imageDescription, QStringLiteral("Dragging a file"));
    EXPECT_FALSE(m_item->m_imageTemplate);

    delegate().setStatusItemDropHighlight(false);
    EXPECT_EQ(m_item->m_image, QStringLiteral("menuBarIcon"));
    EXPECT_TRUE(m_item->m_imageTemplate);

    m_item->m_hasButton = false;
    takeCalls();
    delegate().setStatusItemDropHighlight(true);
    EXPECT_TRUE(takeCalls(QStringLiteral("statusItem.")).isEmpty()) << "no button, nothing to change";
}

struct TransientCase {
    const char* name;
    bool hideIcon;
    bool popupsOff;
    bool checkAnswer;
    bool expectShown;
};

class TransientStatusPopoverTest : public StatusItemPopoverTest,
                                   public ::testing::WithParamInterface<TransientCase> {};

TEST_P(TransientStatusPopoverTest, ShowsForTheDisplayTimeOnlyWhenAllowed) {
    settingValues().hideMenuBarIconPref.set(GetParam().hideIcon);
    settingValues().disableMenuBarPopupsPref.set(GetParam().popupsOff);
    m_item->m_buttonFrame = QRectF(700, 876, 24, 24);
    const std::shared_ptr<Popover> earlier = makePopover();
    earlier->show();
    delegate().m_popover = earlier;
    const std::shared_ptr<Popover> popover = makePopover();
    int shownCalls = 0;

    AppDelegate::showStatusPopover(
        &delegate(), popover, [&] { return GetParam().checkAnswer; }, [&] { ++shownCalls; }, 4.5);

    EXPECT_EQ(popover->isShown(), GetParam().expectShown);
    EXPECT_EQ(shownCalls, GetParam().expectShown ? 1 : 0);
    EXPECT_EQ(earlier->isShown(), !GetParam().expectShown) << "the earlier popover makes way";
    EXPECT_EQ(delegate().m_popover, GetParam().expectShown ? popover : earlier);
    m_clock->advance(4.4);
    EXPECT_EQ(popover->isShown(), GetParam().expectShown);
    m_clock->advance(0.2);
    EXPECT_FALSE(popover->isShown());
}

INSTANTIATE_TEST_SUITE_P(Cases, TransientStatusPopoverTest,
                         ::testing::Values(TransientCase{"shown", false, false, true, true},
                                           TransientCase{"icon hidden", true, false, true, false},
                                           TransientCase{"popups off", false, true, true, false},
                                           TransientCase{"check says no", false, false, false, false}),
                         namedByLabel);

TEST_F(StatusItemPopoverTest, EachTimedPopoverClosesOnItsOwnLatestTimer) {
    m_item->m_buttonFrame = QRectF(700, 876, 24, 24);
    const std::shared_ptr<Popover> first = makePopover();
    const std::shared_ptr<Popover> again = makePopover();
    AppDelegate::showStatusPopover(&delegate(), first, {}, {}, 4.5);
    // Another message takes the status item's place without the popover
    // having been closed first (as the explanation popover does).
    const std::shared_ptr<Popover> replacement = makePopover();
    delegate().m_popover = replacement;
    AppDelegate::showStatusPopover(&delegate(), replacement, {}, {}, 4.5);
    m_clock->advance(3);
    AppDelegate::showStatusPopover(&delegate(), again, {}, {}, 4.5);
    m_clock->advance(1);
    AppDelegate::showStatusPopover(&delegate(), again, {}, {}, 4.5);
    ASSERT_TRUE(again->isShown());

    m_clock->advance(3.6); // past the first timer of `again`
    EXPECT_TRUE(again->isShown()) << "presented again: its later timer decides";
    m_clock->advance(1.1);
    EXPECT_FALSE(again->isShown());
    EXPECT_FALSE(first->isShown());
    EXPECT_FALSE(replacement->isShown());
}

TEST_F(StatusItemPopoverTest, TransientPopoverThatIsGoneShowsNothing) {
    m_item->m_buttonFrame = QRectF(700, 876, 24, 24);
    int shownCalls = 0;
    AppDelegate::showStatusPopover(
        &delegate(), std::weak_ptr<Popover>(), {}, [&] { ++shownCalls; }, 4.5);
    EXPECT_EQ(shownCalls, 0);
    EXPECT_FALSE(delegate().m_popover);
}

} // namespace
} // namespace kestrup::test
