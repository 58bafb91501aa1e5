// New items on the Files shelf: recent notes, the greeting of a new icon, the
// refresh that waits for a running bounce, and the page slide of icons.

#include "app/files-shelf/files_shelf_badges.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/second_shelf_fade.h"

#include "app/foundation/views/adaptive_glass_view.h"
#include "app/items/icon_image_view.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_support.h"
#include "platform/appearance/appearance.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "tests/files-shelf/bottom_dock_system.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"
#include "tests/support/recording_files_window_services.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

// A second shelf that records what the Files shelf asks of it.
class RecordingSecondShelf : public SecondShelfFadeControl {
public:
    bool isHideModeOn() const override { return m_hideMode; }
    bool isDockHidden() const override { return m_dockHidden; }
    bool fullScreenWindowFound() const override { return m_fullScreen; }
    void animateWindowAlpha(double alpha, double seconds) override {
        m_calls << QStringLiteral("alpha(%1,%2)").arg(alpha).arg(seconds, 0, 'f', 3);
    }
    void cancelInactivityAndPreviewPurgeTimers() override { m_calls << QStringLiteral("cancelTimers"); }
    void startInactivityTimer(double seconds) override {
        m_calls << QStringLiteral("timer(%1)").arg(seconds);
    }

    bool m_hideMode = false;
    bool m_dockHidden = false;
    bool m_fullScreen = false;
    QStringList m_calls;
};

class ShelvesServices : public test::RecordingFilesWindowServices {
public:
    QList<SecondShelfFadeControl*> screenshotsDownloadsShelves() override { return m_shelves; }
    QList<SecondShelfFadeControl*> m_shelves;
};

class FilesShelfNewItemsTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
        resetSettingValuesForTesting();
        m_screens.setScreens(
            {test::FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1920, 1080))});
        m_screens.install();
        FilesShelfPlacementSystem::setShared(&m_system);
        m_clock = &virtualClock();
        m_capture = std::make_unique<test::DebugLogCapture>();
        m_controller = std::make_unique<FilesWindowController>(m_services);
        m_services->m_shelves = {&m_awake, &m_hidden};
        m_hidden.m_hideMode = true;
    }
    void TearDown() override {
        m_controller.reset();
        m_capture.reset();
        appearance::setReduceMotionOverrideForTesting(std::nullopt);
        FilesShelfPlacementSystem::setShared(nullptr);
        m_screens.uninstall();
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }

    // An icon of `name` in a container, as the grid makes them.
    IconImageView* icon(const QString& name) {
        auto* view = new IconImageView(&m_container);
        view->setGeometry(40, 10, 64, 64);
        view->m_associatedFileURL = QUrl::fromLocalFile(home() + QStringLiteral("/Docs/") + name);
        return view;
    }
    QList<QWidget*> dotsOf(QWidget* view) const {
        return view->findChildren<QWidget*>(QString::fromLatin1(kRecentIndicatorIdentifier));
    }

    test::FakeSystemScreens m_screens;
    test::BottomDockSystem m_system;
    dispatch::VirtualClock* m_clock = nullptr;
    std::unique_ptr<test::DebugLogCapture> m_capture;
    test::RecordingAnimator m_animator;
    RecordingSecondShelf m_awake;
    RecordingSecondShelf m_hidden;
    std::shared_ptr<ShelvesServices> m_services = std::make_shared<ShelvesServices>();
    std::unique_ptr<FilesWindowController> m_controller;
    QWidget m_container;
};

TEST_F(FilesShelfNewItemsTest, ARefreshDuringABounceWaitsOnceAndAfterItRunsAtOnce) {
    FilesWindowController& c = *m_controller;
    m_animator.setCompletesImmediately(false);
    IconImageView* view = icon(QStringLiteral("a.pdf"));
    c.presentNewItem(view, true, 16);
    EXPECT_TRUE(m_animator.hasAnimation(view, QStringLiteral("kestrup.icon.popIn")));
    EXPECT_TRUE(m_animator.hasAnimation(view, QStringLiteral("bounceIcon")));
    EXPECT_EQ(view->geometry(), QRect(40, 10, 64, 64));
    EXPECT_TRUE(c.m_activeLastAddedFileBounceURLs.contains(view->m_associatedFileURL));

    m_clock->advance(0.3);
    int runs = 0;
    c.deferPostAddRefresh(QStringLiteral("drop"), [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(
        m_capture
            ->linesContaining(QStringLiteral("FILES_NEW_ITEM_ANIMATION_DEBUG | event:deferPostAddRefresh "
                                             "source:drop activeBounces:1"))
            .size(),
        1);
    // The bounce ends meanwhile; the wait is not started again.
    m_clock->advance(0.61);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(c.m_activeLastAddedFileBounceURLs.isEmpty());
    m_clock->advance(0.02);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(m_capture
                  ->linesContaining(
                      QStringLiteral("FILES_NEW_ITEM_ANIMATION_DEBUG | event:runDeferredPostAddRefresh "
                                     "source:drop"))
                  .size(),
              1);

    // After the bounce window the refresh runs at once, with no trace.
    m_capture->clear();
    c.deferPostAddRefresh(QStringLiteral("favicon"), [&] { ++runs; });
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(m_capture->linesContaining(QStringLiteral("FILES_NEW_ITEM_ANIMATION_DEBUG")).isEmpty());
}

TEST_F(FilesShelfNewItemsTest, GreetingWakesOnlyAnAwakeSecondShelfAndAddsOneDot) {
    FilesWindowController& c = *m_controller;
    IconImageView* view = icon(QStringLiteral("b.pdf"));
    c.presentNewItem(view, false, 16);
    EXPECT_TRUE(m_services->m_calls.contains(QStringLiteral("resetInactivityTimer")));
    EXPECT_EQ(m_awake.m_calls, QStringList({"alpha(1,1.333)", "cancelTimers", "timer(180)"}));
    EXPECT_TRUE(m_hidden.m_calls.isEmpty());
    // No bounce asked for: no pop-in and no running bounce.
    EXPECT_TRUE(m_animator.records().isEmpty());
    EXPECT_TRUE(c.m_activeLastAddedFileBounceURLs.isEmpty());

    // The dot: diameter 14 for base 16, ring 3, where the icon puts it.
    ASSERT_EQ(dotsOf(view).size(), 1);
    QWidget* dot = dotsOf(view).first();
    EXPECT_EQ(dot->size(), QSize(20, 20));
    const QPointF origin = view->recentIndicatorOrigin(20, 20, 14);
    EXPECT_EQ(dot->pos(), QPoint(qRound(origin.x()), qRound(64 - origin.y() - 20)));

    // Greeted again: still one dot. Without auto-fade no new timer.
    m_awake.m_calls.clear();
    settingValues().enableAutoFadePref.set(false);
    c.presentNewItem(view, false, 16);
    EXPECT_EQ(dotsOf(view).size(), 1);
    EXPECT_EQ(m_awake.m_calls, QStringList({"alpha(1,1.333)", "cancelTimers"}));

    // With the dot decorator off a new icon gets none.
    settingValues().showFilesShelfRecentDotDecoratorPref.set(false);
    IconImageView* other = icon(QStringLiteral("c.pdf"));
    c.presentNewItem(other, false, 16);
    EXPECT_TRUE(dotsOf(other).isEmpty());
}

TEST_F(FilesShelfNewItemsTest, PendingBounceURLAnswersTrueOnlyWhenItWasNotPending) {
    FilesWindowController& c = *m_controller;
    const QUrl pending = QUrl::fromLocalFile(QStringLiteral("/tmp/pending.pdf"));
    c.m_pendingLastAddedFileBounceURLs.insert(pending);
    EXPECT_FALSE(c.removePendingBounceURL(std::nullopt));
    EXPECT_FALSE(c.removePendingBounceURL(pending));
    EXPECT_FALSE(c.m_pendingLastAddedFileBounceURLs.contains(pending));
    EXPECT_TRUE(c.removePendingBounceURL(pending));
    EXPECT_TRUE(c.removePendingBounceURL(QUrl::fromLocalFile(QStringLiteral("/tmp/other.pdf"))));
}

TEST_F(FilesShelfNewItemsTest, RecentNotesComeFromAShortWindowAroundNow) {
    FilesWindowController& c = *m_controller;
    const SettingValues& values = settingValues();
    const QString folder =
        notesDirectoryURL(Defaults::standard(), values.filesFolderURL.get(), values.notesFolderURL.get())
            .toLocalFile();
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto note = [&](const QString& name, double secondsAgo) {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("note");
        file.flush(); // the write must not date the file again
        const double at = dispatch::now() + dispatch::kReferenceDateOffset - secondsAgo;
        EXPECT_TRUE(file.setFileTime(QDateTime::fromMSecsSinceEpoch(qint64(at * 1000)),
                                     QFileDevice::FileModificationTime));
        return QUrl::fromLocalFile(path);
    };
    const QUrl recent = note(QStringLiteral("recent.txt"), 10);
    const QUrl old = note(QStringLiteral("old.txt"), 16);
    const QUrl ahead = note(QStringLiteral("ahead.txt"), -60);
    const QUrl slightlyAhead = note(QStringLiteral("skew.txt"), -1);
    const QUrl stored = note(QStringLiteral("stored.txt"), 5);
    note(QStringLiteral("picture.png"), 3); // not a note
    c.m_storedFiles = {stored};

    c.addRecentlyModifiedNotes();
    EXPECT_EQ(
        m_capture
            ->linesContaining(QStringLiteral("filesShelf.add.stored source:dragOperation file:recent.txt"))
            .size(),
        1);
    EXPECT_EQ(m_capture->linesContaining(QStringLiteral("File already in Kestrup: stored.txt")).size(), 1);
    EXPECT_TRUE(c.m_storedFiles.contains(recent));
    EXPECT_TRUE(c.m_storedFiles.contains(slightlyAhead));
    // Too old, or dated a minute ahead (it would come back on every hover).
    EXPECT_FALSE(c.m_storedFiles.contains(old));
    EXPECT_FALSE(c.m_storedFiles.contains(ahead));
    EXPECT_EQ(c.m_storedFiles.size(), 3);

    const double now = 1000;
    EXPECT_TRUE(FilesWindowController::isRecentNoteModificationTime(now - 15, now));
    EXPECT_FALSE(FilesWindowController::isRecentNoteModificationTime(now - 15.01, now));
    EXPECT_TRUE(FilesWindowController::isRecentNoteModificationTime(now + 2, now));
    EXPECT_FALSE(FilesWindowController::isRecentNoteModificationTime(now + 2.01, now));
}

TEST_F(FilesShelfNewItemsTest, PageSlideSpringsAndFadesUnlessMotionIsReduced) {
    FilesWindowController& c = *m_controller;
    IconImageView* view = icon(QStringLiteral("d.pdf"));
    view->setAlpha(0.3);
    c.animatePagingIconSlide(view, QStringLiteral("transform.translation.y"), -8);
    const QList<Animation> slides =
        m_animator.animationsOf(view, QStringLiteral("kestrup.filesShelfPagingIconSlide"));
    ASSERT_EQ(slides.size(), 1);
    // −8 on the layer's y: 8 points lower on screen, springing home.
    EXPECT_EQ(slides.first().m_from.value<QTransform>(), QTransform::fromTranslate(0, -8));
    EXPECT_TRUE(slides.first().m_to.value<QTransform>().isIdentity());
    ASSERT_TRUE(slides.first().m_spring.has_value());
    EXPECT_EQ(slides.first().m_spring->m_mass, 0.9);
    EXPECT_EQ(slides.first().m_spring->m_stiffness, 255);
    EXPECT_EQ(slides.first().m_spring->m_damping, 11);
    EXPECT_GE(slides.first().m_duration, 0.16);
    EXPECT_LE(slides.first().m_duration, 0.24);
    const QList<Animation> fades =
        m_animator.animationsOf(view, QStringLiteral("kestrup.filesShelfPagingIconFade"));
    ASSERT_EQ(fades.size(), 1);
    EXPECT_EQ(fades.first().m_from.toDouble(), 0.58);
    EXPECT_EQ(fades.first().m_duration, 0.18);
    EXPECT_EQ(fades.first().m_timing, TimingFunction::easeOut);
    EXPECT_EQ(view->alpha(), 1);

    m_animator.clear();
    appearance::setReduceMotionOverrideForTesting(true);
    c.animatePagingIconSlide(view, QStringLiteral("transform.translation.x"), 8);
    EXPECT_TRUE(m_animator.records().isEmpty());
}

TEST_F(FilesShelfNewItemsTest, PrepareSlideHintConsumesTheTransitionOnce) {
    using Section = FilesWindowController::FilesShelfPagingSection;
    FilesWindowController& c = *m_controller;
    c.m_pendingFilesShelfPagingTransition = files_shelf::PagingSectionDirection{Section::area(0), 1};
    c.m_pendingFilesShelfPagingIconSlideOverride =
        files_shelf::PagingIconSlide{Section::notes(), QStringLiteral("transform.translation.x"), 4};
    c.preparePagingIconSlideHint(true, QStringLiteral("Right"));
    EXPECT_EQ(c.m_pendingFilesShelfPagingIconSlideHint,
              (files_shelf::PagingIconSlide{Section::area(0), QStringLiteral("transform.translation.x"), 8}));
    EXPECT_FALSE(c.m_pendingFilesShelfPagingTransition.has_value());
    EXPECT_FALSE(c.m_pendingFilesShelfPagingIconSlideOverride.has_value());
    c.m_pendingFilesShelfPagingIconSlideHint.reset();
    c.preparePagingIconSlideHint(true, QStringLiteral("Right"));
    EXPECT_FALSE(c.m_pendingFilesShelfPagingIconSlideHint.has_value());
}

TEST_F(FilesShelfNewItemsTest, IconFramesPreferTheDockThemeViewAndMovedIconsGlide) {
    FilesWindowController& c = *m_controller;
    c.windowDidLoad();
    ASSERT_TRUE(c.m_clearThemeView && c.m_dockThemeView);
    c.m_clearThemeView->resize(600, 100);
    c.m_dockThemeView->resize(600, 100);
    const QUrl shared = QUrl::fromLocalFile(QStringLiteral("/tmp/shared.pdf"));
    const QUrl clearOnly = QUrl::fromLocalFile(QStringLiteral("/tmp/clear.pdf"));
    const auto place = [](QWidget* parent, const QUrl& url, QRect frame) {
        auto* view = new IconImageView(parent);
        view->m_associatedFileURL = url;
        view->setGeometry(frame);
    };
    place(c.m_clearThemeView, shared, QRect(10, 20, 64, 64));
    place(c.m_clearThemeView, clearOnly, QRect(100, 20, 64, 64));
    place(c.m_dockThemeView, shared, QRect(200, 6, 64, 64));
    new IconImageView(c.m_dockThemeView); // no URL: not counted
    const QHash<QUrl, QRectF> frames = c.currentIconFramesByURL();
    EXPECT_EQ(frames.size(), 2);
    // In the layout's y-up space: 100 − 6 − 64 = 30.
    EXPECT_EQ(frames.value(shared), QRectF(200, 30, 64, 64));
    EXPECT_EQ(frames.value(clearOnly), QRectF(100, 16, 64, 64));

    QWidget view;
    view.setGeometry(0, 0, 10, 10);
    FilesWindowController::animateIconFrameChange(&view, QRectF(30, 0, 10, 10));
    const QList<Animation> glides =
        m_animator.animationsOf(&view, QStringLiteral("kestrup.icon.frameChange"));
    ASSERT_EQ(glides.size(), 1);
    EXPECT_EQ(glides.first().m_duration, 0.1);
    EXPECT_EQ(glides.first().m_timing, TimingFunction::easeOut);
    EXPECT_EQ(view.geometry(), QRect(30, 0, 10, 10));
}

TEST_F(FilesShelfNewItemsTest, TheLayoutGreetsANewItemOnce) {
    FilesWindowController& c = *m_controller;
    c.windowDidLoad();
    ASSERT_TRUE(c.setShelfWindowFrame(QRectF(100, 0, 600, 92)));
    c.window()->show();
    const QUrl fresh = QUrl::fromLocalFile(writeFile(QStringLiteral("Docs/fresh.txt"), "x"));
    const QUrl older = QUrl::fromLocalFile(writeFile(QStringLiteral("Docs/older.txt"), "x"));
    c.m_storedFiles = {fresh, older};
    c.m_lastAddedFiles = {fresh};
    c.updateIconSizes(nullptr, QStringLiteral("addFile"), true);
    const auto iconOf = [&](const QUrl& url) -> IconImageView* {
        for (auto* view : c.window()->findChildren<IconImageView*>()) {
            if (view->m_associatedFileURL == url && !view->isHidden())
                return view;
        }
        return nullptr;
    };
    ASSERT_NE(iconOf(fresh), nullptr);
    ASSERT_NE(iconOf(older), nullptr);
    EXPECT_EQ(dotsOf(iconOf(fresh)).size(), 1);
    EXPECT_TRUE(dotsOf(iconOf(older)).isEmpty());
    EXPECT_TRUE(c.m_animatedLastAddedFileURLs.contains(fresh));
    // Not pending, so it bounces.
    EXPECT_EQ(m_animator.animationsOf(iconOf(fresh), QStringLiteral("bounceIcon")).size(), 1);

    // The next pass draws it again without a second greeting.
    m_animator.clear();
    c.m_didTheDockSizeChange = true;
    c.updateIconSizes(nullptr, QStringLiteral("again"), true);
    ASSERT_NE(iconOf(fresh), nullptr);
    EXPECT_TRUE(dotsOf(iconOf(fresh)).isEmpty());
    EXPECT_TRUE(m_animator.records().isEmpty());
}

} // namespace
} // namespace kestrup
