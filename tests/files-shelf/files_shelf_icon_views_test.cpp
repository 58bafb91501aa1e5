#include "app/files-shelf/files_shelf_item_images.h"
#include "app/files-shelf/files_window_controller.h"

#include "app/items/icon_image_view.h"
#include "app/items/thumbnail_cache.h"
#include "app/preferences/setting_values.h"
#include "tests/support/held_thumbnail_generator.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"
#include "tests/support/recording_files_window_services.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

class FilesShelfIconViewsTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        settingValues().generateThumbnailsPref.set(true);
        m_controller.m_filesShelfThumbnailCache = &m_cache;
    }
    void TearDown() override {
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }

    QUrl file(const QString& name) { return QUrl::fromLocalFile(writeFile(name, "x")); }
    bool waitForRequests(int count) {
        return test::waitUntil([&] { return m_generator.count() >= count; });
    }

    std::shared_ptr<test::RecordingFilesWindowServices> m_services =
        std::make_shared<test::RecordingFilesWindowServices>();
    FilesWindowController m_controller{m_services};
    test::HeldThumbnailGenerator m_generator;
    ThumbnailCache m_cache{m_generator};
};

TEST_F(FilesShelfIconViewsTest, ThumbnailsAreAskedForAtThreeQuartersOfTheIconSize) {
    struct Case {
        double m_iconSize;
        double m_thumbnailSide;
    };
    const QList<Case> cases{{64, 48}, {50, 38}, {42.12, 32}};
    for (qsizetype i = 0; i < cases.size(); ++i) {
        std::unique_ptr<IconImageView> icon(
            m_controller.makeFilesShelfIconView(file(QStringLiteral("picture%1.png").arg(i)), false, false,
                                                std::nullopt, cases[i].m_iconSize, 0, 0));
        // The factory returns with a placeholder at once.
        EXPECT_FALSE(icon->image().isNull());
        ASSERT_TRUE(waitForRequests(int(i) + 1));
        EXPECT_EQ(m_generator.request(int(i))->size(),
                  QSizeF(cases[i].m_thumbnailSide, cases[i].m_thumbnailSide))
            << "icon size " << cases[i].m_iconSize;
    }
}

TEST_F(FilesShelfIconViewsTest, ALateThumbnailReachesOnlyTheIconsThatStillShowItsFile) {
    const QUrl picture = file(QStringLiteral("picture.png"));
    std::unique_ptr<IconImageView> kept(
        m_controller.makeFilesShelfIconView(picture, false, false, 0, 64, 0, 0));
    std::unique_ptr<IconImageView> reused(
        m_controller.makeFilesShelfIconView(picture, false, false, 0, 64, 0, 0));
    std::unique_ptr<IconImageView> removed(
        m_controller.makeFilesShelfIconView(picture, false, false, 0, 64, 0, 0));
    ASSERT_TRUE(waitForRequests(1));
    const QImage placeholder = reused->image();
    reused->m_associatedFileURL = file(QStringLiteral("other.png"));
    removed.reset();

    m_generator.answer(0, QSize(48, 48), Qt::red);
    ASSERT_TRUE(test::waitUntil([&] { return kept->image().pixelColor(24, 24) == QColor(Qt::red); }));
    test::processEvents();
    EXPECT_EQ(reused->image(), placeholder);
}

// A completion that expects no file reaches only an icon that shows none.
TEST_F(FilesShelfIconViewsTest, ACompletionExpectingNoFileReachesOnlyAnIconWithoutOne) {
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    auto bare = std::make_unique<IconImageView>();
    auto showing = std::make_unique<IconImageView>();
    showing->m_associatedFileURL = file(QStringLiteral("a.png"));
    FilesWindowController::applyThumbnailIfStillCurrent(bare.get(), std::nullopt, red);
    FilesWindowController::applyThumbnailIfStillCurrent(showing.get(), std::nullopt, red);
    EXPECT_EQ(bare->image(), red);
    EXPECT_TRUE(showing->image().isNull());
    FilesWindowController::applyThumbnailIfStillCurrent(nullptr, std::nullopt, red); // gone: nothing
}

TEST_F(FilesShelfIconViewsTest, TheFactorySetsTheItemsAssociationsAndNames) {
    settingValues().showCustomFileLabel.set(false);
    const QUrl editor = file(QStringLiteral("Apps/Editor.desktop"));
    std::unique_ptr<IconImageView> app(m_controller.makeFilesShelfIconView(editor, false, true, 1, 50, 0, 0));
    EXPECT_EQ(app->m_associatedFileURL, editor);
    EXPECT_EQ(app->m_associatedFilesShelfAreaIndex, 1);
    EXPECT_EQ(app->m_associatedShelfTagScopeKey, QStringLiteral("filesShelf.area.1"));
    EXPECT_EQ(app->m_displayNameOverride, QStringLiteral("Editor"));
    EXPECT_EQ(app->toolTip(), QStringLiteral("Editor"));
    EXPECT_TRUE(app->m_useCompactHoverScale);
    EXPECT_EQ(app->size(), QSize(50, 50));

    settingValues().showCustomFileLabel.set(true);
    std::unique_ptr<IconImageView> plain(m_controller.makeFilesShelfIconView(
        file(QStringLiteral("a.txt")), false, false, std::nullopt, 50, 0, 0));
    EXPECT_FALSE(plain->m_associatedShelfTagScopeKey.has_value());
    EXPECT_TRUE(plain->toolTip().isEmpty());
    EXPECT_FALSE(plain->m_displayNameOverride.has_value());

    // A stack draws its members and asks for no thumbnail.
    ASSERT_TRUE(waitForRequests(2));
    const QUrl stack = file(QStringLiteral("Group.kestrupstack"));
    m_services->m_stackMembers.insert(stack,
                                      {file(QStringLiteral("m1.txt")), file(QStringLiteral("m2.txt"))});
    std::unique_ptr<IconImageView> stackIcon(
        m_controller.makeFilesShelfIconView(stack, false, false, 0, 64, 0, 0));
    EXPECT_EQ(stackIcon->image().size(), QSize(64, 64));
    test::processEvents();
    EXPECT_EQ(m_generator.count(), 2);
}

TEST_F(FilesShelfIconViewsTest, AStackCompositeDrawsItsLastThreeExistingMembersAndACountBadge) {
    QList<QUrl> five;
    for (int i = 1; i <= 5; ++i)
        five.append(file(QStringLiteral("member%1.txt").arg(i)));
    const double s = 100;
    const StackCompositeLayout layout = stackCompositeLayout(five, s);
    ASSERT_EQ(layout.m_members.size(), 3);
    EXPECT_EQ(layout.m_members[0].m_url, five[2]);
    EXPECT_EQ(layout.m_members[2].m_url, five[4]);
    // The front member sits at (0.07 s, 0.03 s); each one behind it 0.07 s
    // further left and higher.
    EXPECT_NEAR(layout.m_members[2].m_frame.x(), 7, 1e-9);
    EXPECT_NEAR(layout.m_members[2].m_frame.y(), 3, 1e-9);
    EXPECT_NEAR(layout.m_members[0].m_frame.x(), -7, 1e-9);
    EXPECT_NEAR(layout.m_members[0].m_frame.y(), 17, 1e-9);
    EXPECT_NEAR(layout.m_members[0].m_frame.width(), 86, 1e-9);
    EXPECT_EQ(layout.m_badgeCount, 5);
    EXPECT_NEAR(layout.m_badgeFrame.x(), 33, 1e-9);
    EXPECT_NEAR(layout.m_badgeFrame.y(), 30, 1e-9);
    test::saveArtefact(makeStackCompositeImage(five, 128), QStringLiteral("files-shelf-stack-composite"));

    const StackCompositeLayout three = stackCompositeLayout(five.mid(0, 3), s);
    EXPECT_EQ(three.m_members.size(), 3);
    EXPECT_FALSE(three.m_badgeCount.has_value());

    // Missing members are left out; with none left the root folder stands in.
    const QUrl missing = QUrl::fromLocalFile(home() + QStringLiteral("/gone.txt"));
    EXPECT_EQ(stackCompositeLayout({missing, five[0]}, s).m_members.size(), 1);
    const StackCompositeLayout none = stackCompositeLayout({missing}, s);
    ASSERT_EQ(none.m_members.size(), 1);
    EXPECT_EQ(none.m_members[0].m_url, QUrl::fromLocalFile(QStringLiteral("/")));
    EXPECT_FALSE(none.m_badgeCount.has_value());
}

TEST_F(FilesShelfIconViewsTest, ItemLabelsStayInsideTheirContainerAndLoseUpToFourPoints) {
    // Side edge: an icon 64 wide in a container 40 wide keeps the icon's
    // width, is trimmed to 60 and starts 5 points in.
    EXPECT_EQ(sideEdgeItemLabelFrame(-12, 64, 20, 10, 0, QRectF(100, 0, 40, 300), 3),
              QRectF(105, 20, 60, 10));
    // Bottom edge: the icon's width plus twice the spacing, centred.
    EXPECT_EQ(bottomEdgeItemLabelFrame(40, 40, 5.5, 10.5, 0, QRectF(0, 0, 200, 69), 2, 4),
              QRectF(38, 5, 44, 11));
}

TEST_F(FilesShelfIconViewsTest, AReorderSlidesOnlyIconsThatMovedSideways) {
    test::RecordingAnimator animator;
    QWidget container;
    container.resize(300, 80);
    auto* icon = new IconImageView(&container);
    icon->setGeometry(120, 10, 40, 40);
    const QUrl url = file(QStringLiteral("a.txt"));

    m_controller.slideIconFromPreviousFrame(icon, url, {{url, QRectF(120.3, 0, 40, 40)}}, true,
                                            QRectF(120, 30, 40, 40));
    m_controller.slideIconFromPreviousFrame(icon, url, {{url, QRectF(60, 0, 40, 40)}}, false,
                                            QRectF(120, 30, 40, 40));
    EXPECT_TRUE(animator.records().isEmpty());

    animator.setCompletesImmediately(false);
    m_controller.slideIconFromPreviousFrame(icon, url, {{url, QRectF(60, 0, 40, 40)}}, true,
                                            QRectF(120, 30, 40, 40));
    EXPECT_EQ(icon->geometry(), QRect(60, 10, 40, 40));
    ASSERT_EQ(animator.records().size(), 1);
    const Animation& slide = animator.records().first().m_animation;
    EXPECT_EQ(slide.m_from.toDouble(), 60);
    EXPECT_EQ(slide.m_to.toDouble(), 120);
    EXPECT_EQ(slide.m_duration, 0.1);
    EXPECT_EQ(slide.m_timing, TimingFunction::easeOut);
    animator.finishAll();
    EXPECT_EQ(icon->geometry(), QRect(120, 10, 40, 40));
}

} // namespace
} // namespace kestrup
