#include "app/lifecycle/app_delegate.h"
#include "app/lifecycle/hide_explanation.h"
#include "app/settings/preferences_store.h"
#include "platform/popover/popover.h"
#include "tests/lifecycle/app_delegate_fixture.h"

#include <QWidget>

namespace kestrup::test {
namespace {

const QString kHistoryKey = QString(FullscreenNoticeHistory::kShownSignaturesKey);

// --- the texts and the history, on their own -----------------------------------------

struct ExplanationCase {
    const char* name;
    QMap<QString, bool> evidence;
    std::optional<quint32> screenNumber;
    QString signature;
    QString lines;
};

class FullscreenExplanationTextTest : public KestrupTest,
                                      public ::testing::WithParamInterface<ExplanationCase> {};

TEST_P(FullscreenExplanationTextTest, SignatureAndMessageFollowTheAppsInPlainOrder) {
    const Screen screen =
        FakeSystemScreens::screen(QStringLiteral("Studio"), {0, 0, 1440, 900}, GetParam().screenNumber);
    const FullscreenExplanation explanation = fullscreenExplanation(GetParam().evidence, screen);
    EXPECT_EQ(explanation.m_signature, GetParam().signature);
    EXPECT_EQ(explanation.m_message,
              QStringLiteral("Auto-hiding on Studio:\n") + GetParam().lines +
                  QStringLiteral("\nYou can exclude these apps from the hiding menu."));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullscreenExplanationTextTest,
    ::testing::Values(ExplanationCase{"no app", {}, 2, QString(), QString()},
                      ExplanationCase{"one confirmed app",
                                      {{QStringLiteral("Slides"), true}},
                                      2,
                                      QStringLiteral("2:Slides:true"),
                                      QStringLiteral("Slides (Confirmed fullscreen)")},
                      // Upper case sorts before lower case in plain order.
                      ExplanationCase{
                          "two apps in plain order",
                          {{QStringLiteral("mpv"), false}, {QStringLiteral("Slides"), true}},
                          7,
                          QStringLiteral("7:Slides:true|mpv:false"),
                          QStringLiteral("Slides (Confirmed fullscreen)\nmpv (Screen-filling window)")},
                      ExplanationCase{"screen without a number",
                                      {{QStringLiteral("mpv"), false}},
                                      std::nullopt,
                                      QStringLiteral("0:mpv:false"),
                                      QStringLiteral("mpv (Screen-filling window)")}),
    namedByLabel);

struct HistoryCase {
    const char* name;
    QVariant stored; // invalid: nothing stored
    QString signature;
    bool expected;
};

class FullscreenNoticeHistoryTest : public KestrupTest, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(FullscreenNoticeHistoryTest, NoticesEachSituationOnceAndThreeAtMost) {
    Defaults& defaults = Defaults::standard();
    if (GetParam().stored.isValid())
        defaults.set(kHistoryKey, GetParam().stored);
    else
        defaults.remove(kHistoryKey);
    const FullscreenNoticeHistory history(defaults);
    EXPECT_EQ(history.shouldNotice(GetParam().signature), GetParam().expected);

    const QStringList before = defaults.stringArrayForKey(kHistoryKey).value_or(QStringList());
    history.recordNotice(GetParam().signature);
    const QStringList after = defaults.stringArrayForKey(kHistoryKey).value_or(QStringList());
    EXPECT_EQ(after, GetParam().expected ? before + QStringList{GetParam().signature} : before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullscreenNoticeHistoryTest,
    ::testing::Values(HistoryCase{"first situation", QVariant(), QStringLiteral("1:A:true"), true},
                      HistoryCase{"empty signature never", QVariant(), QString(), false},
                      HistoryCase{"shown before", QStringList{QStringLiteral("1:A:true")},
                                  QStringLiteral("1:A:true"), false},
                      HistoryCase{"third situation",
                                  QStringList{QStringLiteral("1:A:true"), QStringLiteral("1:B:true")},
                                  QStringLiteral("1:C:true"), true},
                      HistoryCase{"fourth situation never",
                                  QStringList{QStringLiteral("1:A:true"), QStringLiteral("1:B:true"),
                                              QStringLiteral("1:C:true")},
                                  QStringLiteral("1:D:true"), false},
                      // Exact comparison: another screen is another situation.
                      HistoryCase{"other screen", QStringList{QStringLiteral("1:A:true")},
                                  QStringLiteral("2:A:true"), true}),
    namedByLabel);

// --- the delegate's explanation popover ------------------------------------------------

class FullscreenExplanationTest : public AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        Defaults::standard().remove(kHistoryKey);
        m_item = std::make_shared<RecordingStatusItem>(m_doubles.m_log);
        m_item->m_buttonFrame = QRectF(1400, 876, 24, 24);
        delegate().m_statusItem = m_item;
        // A full-screen window holds the shelves' screen.
        m_doubles.m_revealEngine->m_fullScreenFound = true;
    }
    Screen mainScreen() const { return m_screens.screens().first(); }
    void explain(const QMap<QString, bool>& evidence) {
        delegate().showFullscreenExplanation(evidence, mainScreen());
    }
    // Moves the clock on and lets the queued presentation run.
    void advance(double seconds) {
        m_clock->advance(seconds);
        processEvents();
        processEvents();
    }
    bool explanationShown() {
        const std::shared_ptr<Popover> popover = delegate().m_fullscreenExplanationPopover.lock();
        return popover && popover->isShown();
    }
    QStringList history() const {
        return Defaults::standard().stringArrayForKey(kHistoryKey).value_or(QStringList());
    }

    std::shared_ptr<RecordingStatusItem> m_item;
    const QMap<QString, bool> m_slides{{QStringLiteral("Slides"), true}};
    const QMap<QString, bool> m_player{{QStringLiteral("mpv"), false}};
};

TEST_F(FullscreenExplanationTest, ShowsAfterTheDelayForItsTimeAndIsRecorded) {
    explain(m_slides);
    EXPECT_EQ(m_item->m_toolTip,
              QStringLiteral("Auto-hiding on Main:\nSlides (Confirmed fullscreen)\nYou can "
                             "exclude these apps from the hiding menu."));
    advance(0.79);
    EXPECT_FALSE(explanationShown());
    advance(0.02);
    ASSERT_TRUE(explanationShown());
    EXPECT_EQ(delegate().m_popover, delegate().m_fullscreenExplanationPopover.lock());
    EXPECT_TRUE(delegate().m_popover->hasDarkAppearance());
    EXPECT_EQ(history(), QStringList{QStringLiteral("1:Slides:true")});
    EXPECT_FALSE(delegate().m_fullscreenExplanationWorkItem.isValid());

    const QImage grab = delegate().m_popover->window()->grab().toImage();
    saveArtefact(grab, QStringLiteral("fullscreen_explanation_popover"));

    advance(4.4);
    EXPECT_TRUE(explanationShown());
    advance(0.2);
    EXPECT_FALSE(explanationShown());
}

TEST_F(FullscreenExplanationTest, TheSameSituationTwiceGivesOnePopover) {
    explain(m_slides);
    advance(0.5);
    explain(m_slides); // a re-scan finds the same: the pending showing stays
    advance(0.35);
    EXPECT_TRUE(explanationShown());
    advance(5);
    explain(m_slides);
    advance(1);
    EXPECT_FALSE(explanationShown());
    EXPECT_EQ(history().size(), 1);
}

TEST_F(FullscreenExplanationTest, ANewSituationWhilePendingStartsOver) {
    explain(m_slides);
    advance(0.5);
    explain(m_player);
    advance(0.5);
    EXPECT_FALSE(explanationShown()) << "the first showing was cancelled";
    advance(0.35);
    EXPECT_TRUE(explanationShown());
    EXPECT_EQ(history(), QStringList{QStringLiteral("1:mpv:false")});

    // A third situation closes the one on screen at once.
    explain({{QStringLiteral("Slides"), true}, {QStringLiteral("mpv"), false}});
    EXPECT_FALSE(explanationShown());
}

TEST_F(FullscreenExplanationTest, AFourthSituationNeverShows) {
    Defaults::standard().set(kHistoryKey,
                             QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    explain(m_slides);
    EXPECT_FALSE(delegate().m_fullscreenExplanationWorkItem.isValid()) << "nothing is even scheduled";
    advance(1);
    EXPECT_FALSE(explanationShown());
    EXPECT_FALSE(m_item->m_toolTip.isEmpty()) << "the tool tip still explains";
}

TEST_F(FullscreenExplanationTest, TheEmptySituationNeverShowsAndResetsTheToolTip) {
    explain(m_slides);
    advance(0.5);
    explain({});
    advance(1);
    EXPECT_FALSE(explanationShown());
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(m_item->m_toolTip, QStringLiteral("Kestrup"));
    EXPECT_TRUE(delegate().m_fullscreenExplanationSignature.isEmpty());
}

struct RelevanceCase {
    const char* name;
    bool fullScreenFound;
    bool staleStateCleared;
    std::optional<quint32> detectionScreen;
    std::optional<quint32> shelfScreenNumber; // none: the shelves' screen is not known
    bool expectShown;
};

class FullscreenExplanationRelevanceTest : public FullscreenExplanationTest,
                                           public ::testing::WithParamInterface<RelevanceCase> {};

TEST_P(FullscreenExplanationRelevanceTest, ShowsOnlyWhileTheSituationHoldsOnTheShelvesScreen) {
    RecordingRevealEngine& engine = *m_doubles.m_revealEngine;
    engine.m_fullScreenFound = GetParam().fullScreenFound;
    engine.m_staleStateCleared = GetParam().staleStateCleared;
    delegate().m_fullScreenDetectionScreenID = GetParam().detectionScreen;
    if (GetParam().shelfScreenNumber)
        engine.m_shelfScreen = FakeSystemScreens::screen(QStringLiteral("Shelf"), {0, 0, 1440, 900},
                                                         *GetParam().shelfScreenNumber);
    explain(m_slides);
    advance(1);
    EXPECT_EQ(explanationShown(), GetParam().expectShown);
    EXPECT_EQ(history().size(), GetParam().expectShown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullscreenExplanationRelevanceTest,
    ::testing::Values(RelevanceCase{"holds", true, false, 1, 1, true},
                      RelevanceCase{"no longer hiding", false, false, 1, 1, false},
                      RelevanceCase{"stale state cleared", true, true, 1, 1, false},
                      RelevanceCase{"shelves on another screen", true, false, 1, 2, false},
                      RelevanceCase{"detection screen unknown", true, false, std::nullopt, 2, true},
                      RelevanceCase{"shelves screen unknown", true, false, 1, std::nullopt, true}),
    namedByLabel);

TEST_F(FullscreenExplanationTest, PopupsOffSaysSoAndShowsNothing) {
    settingValues().disableMenuBarPopupsPref.set(true);
    explain(m_slides);
    advance(1);
    EXPECT_FALSE(delegate().m_popover);
    EXPECT_EQ(countLogLines(QStringLiteral("Skipping popups...disableMenuBarPopups: true")), 1);
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(FullscreenExplanationTest, ClearingClosesThePopoverAndResetsTheToolTip) {
    explain(m_slides);
    advance(0.85);
    ASSERT_TRUE(explanationShown());
    const std::shared_ptr<Popover> popover = delegate().m_popover;
    delegate().clearFullscreenExplanation();
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ(m_item->m_toolTip, QStringLiteral("Kestrup"));
    EXPECT_TRUE(delegate().m_fullscreenExplanationPopover.expired());

    // The same situation found again is explained afresh, but was shown once.
    explain(m_slides);
    advance(1);
    EXPECT_FALSE(explanationShown());
}

// --- the actions that switch a reason off --------------------------------------------

TEST_F(FullscreenExplanationTest, IgnoringAnAppAddsItOnlyWhileItIsFullScreen) {
    struct Case {
        const char* name;
        QVariant represented;
        bool expectAdded;
        bool expectRescan;
    };
    const QStringList ignoreList = settingValues().systemAppNames.get();
    m_doubles.m_revealEngine->m_autoHideState.m_fullScreenAppNames = {QStringLiteral("Slides")};
    for (const Case& c : {Case{"not a name", QVariant(42), false, false},
                          Case{"left full screen meanwhile", QVariant(QStringLiteral("mpv")), false, true},
                          Case{"full screen now", QVariant(QStringLiteral("Slides")), true, true}}) {
        SCOPED_TRACE(c.name);
        takeCalls();
        delegate().excludeFullscreenAppFromHiding(c.represented);
        EXPECT_EQ(settingValues().systemAppNames.get().contains(c.represented.toString()), c.expectAdded);
        const QStringList rescan{
            QStringLiteral("reveal.checkIfAnyWindowOccupiesEntireScreen:excludeFullscreenAppFromHiding"),
            QStringLiteral("reveal.handleDockHiddenStateLite")};
        EXPECT_EQ(takeCalls(QStringLiteral("reveal.")), c.expectRescan ? rescan : QStringList());
    }
    settingValues().systemAppNames.set(ignoreList);
}

TEST_F(FullscreenExplanationTest, IgnoringDockHidingActsOnlyWhileTheDockHidesTheShelves) {
    struct Case {
        const char* name;
        bool dockAutoHides;
        QStringList replacements;
        bool expectSwitchedOff;
    };
    for (const Case& c : {Case{"Dock does not auto-hide", false, {}, false},
                          Case{"a Dock replacement runs", true, {QStringLiteral("Plank")}, false},
                          Case{"Dock hides the shelves", true, {}, true}}) {
        SCOPED_TRACE(c.name);
        settingValues().followDockAutoHideForKestrupPref.set(true);
        delegate().m_cachedSystemDockAutoHideEnabled = c.dockAutoHides;
        delegate().m_cachedDockReplacementAppNames = c.replacements;
        takeCalls();
        delegate().ignoreDockAutoHidingFromMenu();
        EXPECT_EQ(settingValues().followDockAutoHideForKestrupPref.get(), !c.expectSwitchedOff);
        QStringList expected{QStringLiteral("reveal.refreshDockAutoHideCache")};
        if (c.expectSwitchedOff)
            expected << QStringLiteral("reveal.handleDockHiddenStateLite");
        EXPECT_EQ(takeCalls(QStringLiteral("reveal.")), expected);
    }
    settingValues().followDockAutoHideForKestrupPref.set(true);
}

} // namespace
} // namespace kestrup::test
