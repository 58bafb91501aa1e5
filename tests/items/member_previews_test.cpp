#include "app/items/icon_image_view.h"
#include "app/items/stack_preview_member_row_view.h"
#include "app/preferences/runtime_values.h"

#include "tests/support/debug_log_capture.h"
#include "tests/support/fixed_text_measurer.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_icon_shelf.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

namespace kestrup {
namespace {

using Metrics = IconImageView::MemberListMetrics;

TEST(MemberListMetricsTest, FollowTheMultiplierWithinTheirLimits) {
    struct Case {
        double m_multiplier;
        double m_s, m_t, m_row, m_icon, m_padding, m_gap, m_nameFont;
    };
    for (const Case& c :
         {Case{1.0, 1.0, 1.0, 26, 18, 10, 8, 12}, Case{2.0, 1.2, 2.0, 31.2, 21.6, 12, 9.6, 14.4},
          Case{0.5, 0.85, 0.75, 24, 16, 8.5, 6.8, 11.5}}) {
        const Metrics m = IconImageView::memberListMetrics(false, c.m_multiplier, 1, 0, 0, 900);
        SCOPED_TRACE(c.m_multiplier);
        EXPECT_DOUBLE_EQ(m.m_s, c.m_s);
        EXPECT_DOUBLE_EQ(m.m_t, c.m_t);
        EXPECT_DOUBLE_EQ(m.m_rowHeight, c.m_row);
        EXPECT_DOUBLE_EQ(m.m_iconSize, c.m_icon);
        EXPECT_DOUBLE_EQ(m.m_padding, c.m_padding);
        EXPECT_DOUBLE_EQ(m.m_gap, c.m_gap);
        EXPECT_DOUBLE_EQ(m.m_nameFontSize, c.m_nameFont);
    }
}

TEST(MemberListMetricsTest, ListSizeStaysBetweenItsBounds) {
    // One entry: 42 of content shown at the lower bound.
    const Metrics one = IconImageView::memberListMetrics(false, 1.0, 1, 50, 50, 900);
    EXPECT_DOUBLE_EQ(one.m_contentHeight, 42);
    EXPECT_DOUBLE_EQ(one.m_listHeight, 72);
    EXPECT_DOUBLE_EQ(one.m_listWidth, 2 * 10 + 18 + 8 + 120 + 8 + 105);
    // The column minimums keep a folder's list above its lower width bound.
    EXPECT_NEAR(IconImageView::memberListMetrics(false, 0.5, 1, 0, 0, 900).m_listWidth,
                2 * 8.5 + 16 + 2 * 6.8 + 102 + 89.25, 1e-9);
    // Forty entries: 1134 of content, cut at 0.7 × 900 − 60 = 570, then at 480.
    const Metrics forty = IconImageView::memberListMetrics(false, 1.0, 40, 50, 50, 900);
    EXPECT_DOUBLE_EQ(forty.m_contentHeight, 1134);
    EXPECT_DOUBLE_EQ(forty.m_listHeight, 480);
    EXPECT_DOUBLE_EQ(IconImageView::memberListMetrics(false, 1.0, 40, 50, 50, 300).m_listHeight, 180);
    // A stack's list is wider and taller at least; wide text hits the upper bounds.
    const Metrics stack = IconImageView::memberListMetrics(true, 1.0, 1, 500, 500, 900);
    EXPECT_DOUBLE_EQ(stack.m_listHeight, 84);
    EXPECT_DOUBLE_EQ(stack.m_contentWidth, 3 * 10 + 2 * 18 + 2 * 8 + 300 + 220);
    EXPECT_DOUBLE_EQ(stack.m_listWidth, 602);
    EXPECT_NEAR(IconImageView::memberListMetrics(false, 2.0, 1, 900, 900, 900).m_listWidth,
                2 * 12 + 21.6 + 2 * 9.6 + 360 + 264, 1e-9);
}

TEST(MemberListMetricsTest, DetailColumnWidth) {
    struct Case {
        double m_detail, m_row, m_share, m_expected;
    };
    for (const Case& c : {Case{80, 400, 0.42, 100}, Case{200, 400, 0.42, 168}, Case{150, 200, 0.42, 140},
                          Case{94, 400, 0.42, 100}, Case{400, 400, 0.38, 152}}) {
        EXPECT_DOUBLE_EQ(IconImageView::memberRowDetailWidth(c.m_detail, c.m_row, c.m_share), c.m_expected)
            << c.m_detail << " in " << c.m_row;
    }
}

// An icon of 64 × 64 in a shown shelf view, hovered, with a folder of its own.
class MemberPreviewsTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_shelf.resize(400, 300);
        m_icon = new IconImageView(&m_shelf);
        m_icon->setGeometry(100, 150, 64, 64);
        m_icon->m_filesWindowController = &m_context;
        m_savedPointer = IconImageView::pointerLocationSource();
        IconImageView::pointerLocationSource() = [this] { return m_icon->mapToGlobal(QPointF(32, 32)); };
        iconviews::isMouseInsideIcon = true;
        iconviews::previewsTemporarilyDisabled = false;
        m_shelf.show();
    }
    void TearDown() override {
        m_icon->hidePreview();
        m_icon->closeFileNamePopover();
        IconImageView::pointerLocationSource() = m_savedPointer;
        iconviews::isMouseInsideIcon = false;
        KestrupTest::TearDown();
    }

    // A file below the folder, modified `age` seconds before a fixed time.
    QUrl file(const QString& relative, qint64 age, const QByteArray& contents = "data") {
        const QString path = writeFile(relative, contents);
        QFile handle(path);
        handle.open(QIODevice::ReadWrite);
        handle.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 - age),
                           QFileDevice::FileModificationTime);
        return QUrl::fromLocalFile(path);
    }
    void showFolder(const QUrl& folder) {
        m_icon->m_associatedFileURL = folder;
        m_icon->showFolderContentsPreview(folder, m_icon, m_icon->m_previewGeneration);
    }
    QScrollArea* list() const {
        return m_icon->m_previewPopover ? m_icon->m_previewPopover->findChild<QScrollArea*>(
                                              QStringLiteral("kestrup.preview.memberList"))
                                        : nullptr;
    }
    QList<StackPreviewMemberRowView*> rows() const {
        return list() ? list()->widget()->findChildren<StackPreviewMemberRowView*>(Qt::FindDirectChildrenOnly)
                      : QList<StackPreviewMemberRowView*>{};
    }
    QString title() const {
        auto* label = m_icon->m_previewPopover->findChild<QLabel*>(QStringLiteral("kestrup.preview.title"));
        return label ? label->text() : QString();
    }
    static QString labelText(QWidget* row, const char* name) {
        auto* label = row->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    test::FixedTextMeasurer m_measurer;
    test::RecordingIconShelf m_context;
    QWidget m_shelf;
    IconImageView* m_icon = nullptr;
    std::function<QPointF()> m_savedPointer;
};

TEST_F(MemberPreviewsTest, FolderListsItsVisibleEntriesNewestFirst) {
    file(QStringLiteral("Projects/old report.pdf"), 3000, QByteArray(2000, 'x'));
    file(QStringLiteral("Projects/newest.txt"), 10);
    file(QStringLiteral("Projects/Photos/inside.jpg"), 5000);
    file(QStringLiteral("Projects/.secret"), 1);
    file(QStringLiteral("Projects/listed as hidden.txt"), 1);
    file(QStringLiteral("Projects/.hidden"), 1, "listed as hidden.txt\n");
    const struct timeval photosTime[2] = {{1700000000 - 100, 0}, {1700000000 - 100, 0}};
    ::utimes(makePath(QStringLiteral("Projects/Photos")).toUtf8().constData(), photosTime);
    showFolder(QUrl::fromLocalFile(makePath(QStringLiteral("Projects"))));

    ASSERT_TRUE(test::waitUntil([this] { return list() != nullptr; }));
    EXPECT_EQ(title(), QStringLiteral("Projects (3 files)"));
    const QList<StackPreviewMemberRowView*> shown = rows();
    ASSERT_EQ(shown.size(), 3);
    QStringList names;
    for (StackPreviewMemberRowView* row : shown) {
        names.append(row->m_memberURL.fileName());
        EXPECT_TRUE(row->m_stackURL.isEmpty());
        EXPECT_EQ(row->m_ownerIconView, m_icon);
        EXPECT_EQ(row->findChild<StackPreviewMemberRemoveButton*>(), nullptr);
        EXPECT_EQ(row->height(), 26);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("newest.txt"), QStringLiteral("Photos"),
                                  QStringLiteral("old report.pdf")}));
    EXPECT_TRUE(
        labelText(shown.at(2), "kestrup.preview.memberRow.detail").startsWith(QStringLiteral("2.0 kB • ")))
        << labelText(shown.at(2), "kestrup.preview.memberRow.detail").toStdString();
    // Three rows: 3 × 26 + 16 + 2 × 2 = 98, no scroller; hover keep-alive off.
    EXPECT_EQ(list()->size().height(), 98);
    EXPECT_EQ(list()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(m_icon->m_previewKeepsHoverAliveWhilePointerInside);
    test::saveArtefact(m_icon->m_previewPopover->grab().toImage(), QStringLiteral("folder-contents-preview"));
}

TEST_F(MemberPreviewsTest, FolderListSizeFollowsItsEntries) {
    file(QStringLiteral("One/only.txt"), 1);
    showFolder(QUrl::fromLocalFile(makePath(QStringLiteral("One"))));
    ASSERT_TRUE(test::waitUntil([this] { return list() != nullptr; }));
    EXPECT_EQ(title(), QStringLiteral("One (1 file)"));
    EXPECT_EQ(list()->size().height(), 72);
    m_icon->hidePreview();

    for (int index = 0; index < 40; ++index)
        file(QStringLiteral("Forty/file %1.txt").arg(index), index);
    showFolder(QUrl::fromLocalFile(makePath(QStringLiteral("Forty"))));
    ASSERT_TRUE(test::waitUntil([this] { return list() != nullptr; }));
    const Metrics expected =
        IconImageView::memberListMetrics(false, 1.0, 40, 0, 0, m_icon->previewScreenHeight(m_icon));
    EXPECT_LT(expected.m_listHeight, 1134);
    EXPECT_EQ(list()->size().height(), qRound(expected.m_listHeight));
    EXPECT_EQ(list()->widget()->height(), 1134);
    EXPECT_EQ(list()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(rows().size(), 40);
    EXPECT_EQ(rows().first()->m_memberURL.fileName(), QStringLiteral("file 0.txt"));
}

TEST_F(MemberPreviewsTest, FoldersWithNothingToListShowTheirName) {
    struct Case {
        const char* m_label;
        QString m_folder;
        QString m_logLine;
    };
    writeFile(QStringLiteral("Hidden only/.dotfile"));
    const QList<Case> cases{
        {"only hidden files", makePath(QStringLiteral("Hidden only")),
         QStringLiteral("Info: The folder is empty.")},
        {"no such folder", home() + QStringLiteral("/Missing"),
         QStringLiteral("Error: Failed to fetch folder contents.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_label);
        test::DebugLogCapture logs;
        showFolder(QUrl::fromLocalFile(c.m_folder));
        EXPECT_TRUE(test::waitUntil([this] { return m_icon->m_popover != nullptr; }));
        EXPECT_EQ(m_icon->m_previewPopover, nullptr);
        EXPECT_FALSE(logs.linesContaining(c.m_logLine).isEmpty());
        m_icon->closeFileNamePopover();
    }

    // A drag over an icon shows the name at once, listing nothing.
    file(QStringLiteral("Dragged over/a.txt"), 1);
    iconviews::isDraggingOverIconView = true;
    showFolder(QUrl::fromLocalFile(makePath(QStringLiteral("Dragged over"))));
    iconviews::isDraggingOverIconView = false;
    EXPECT_NE(m_icon->m_popover, nullptr);
    test::waitUntil([] { return false; }, 0.2);
    EXPECT_EQ(m_icon->m_previewPopover, nullptr);
}

TEST_F(MemberPreviewsTest, AStaleHoverDropsTheListing) {
    file(QStringLiteral("Stale/a.txt"), 1);
    showFolder(QUrl::fromLocalFile(makePath(QStringLiteral("Stale"))));
    ++m_icon->m_previewGeneration;
    for (int turn = 0; turn < 20; ++turn)
        test::processEvents();
    test::waitUntil([] { return false; }, 0.3);
    EXPECT_EQ(m_icon->m_previewPopover, nullptr);
    EXPECT_EQ(m_icon->m_popover, nullptr);
}

// 100,000 entries: the main thread returns at once, the list shows the 500
// newest and the title counts them all.
TEST_F(MemberPreviewsTest, AHugeFolderIsListedOffTheMainThread) {
    const QString folder = makePath(QStringLiteral("Huge"));
    QDir().mkpath(folder);
    for (int index = 0; index < 100000; ++index) {
        const QByteArray path = (folder + QStringLiteral("/entry %1").arg(index)).toUtf8();
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const QUrl newest = QUrl::fromLocalFile(folder + QStringLiteral("/entry 77777"));
    QFile touched(newest.toLocalFile());
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    touched.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime);
    touched.close();

    showFolder(QUrl::fromLocalFile(folder));
    EXPECT_EQ(m_icon->m_previewPopover, nullptr); // nothing read yet on this thread
    ASSERT_TRUE(test::waitUntil([this] { return list() != nullptr; }, 60));
    EXPECT_EQ(title(), QStringLiteral("Huge (100000 files)"));
    const QList<StackPreviewMemberRowView*> shown = rows();
    EXPECT_EQ(shown.size(), IconImageView::kFolderPreviewRowLimit);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first()->m_memberURL, newest);
}

TEST_F(MemberPreviewsTest, StackListsItsExistingMembersInOrderWithRemoveButtons) {
    const QUrl stack = QUrl::fromLocalFile(writeFile(QStringLiteral("Stacks/Trip.kestrupstack")));
    m_context.m_stackNames.insert(stack, QStringLiteral("Trip"));
    const QString longName = QStringLiteral("A very long member name that cannot possibly fit its row.txt");
    const QList<QUrl> members{file(QStringLiteral("Trip/second.txt"), 1),
                              file(QStringLiteral("Trip/first.txt"), 900),
                              QUrl::fromLocalFile(home() + QStringLiteral("/Trip/gone.txt")),
                              file(QStringLiteral("Trip/") + longName, 5)};
    m_icon->m_associatedFileURL = stack;
    m_icon->showStackMemberPreview(members, m_icon, m_icon->m_previewGeneration, stack);

    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(title(), QStringLiteral("Trip (3 files)"));
    EXPECT_TRUE(m_icon->m_previewKeepsHoverAliveWhilePointerInside);
    const QList<StackPreviewMemberRowView*> shown = rows();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.at(0)->m_memberURL, members.at(0));
    EXPECT_EQ(shown.at(1)->m_memberURL, members.at(1));
    EXPECT_EQ(shown.at(2)->m_memberURL, members.at(3));
    for (StackPreviewMemberRowView* row : shown) {
        EXPECT_EQ(row->m_stackURL, stack);
        auto* remove = row->findChild<StackPreviewMemberRemoveButton*>();
        ASSERT_NE(remove, nullptr);
        EXPECT_EQ(remove->m_memberURL, row->m_memberURL);
        EXPECT_EQ(remove->toolTip(), QStringLiteral("Remove from Stack"));
        EXPECT_FALSE(remove->icon().isNull());
        // The button takes the press on its own spot of the row.
        EXPECT_EQ(row->hitTest(QRectF(remove->geometry()).center()), remove);
    }
    // The long name keeps its start and its end.
    const QString cut = labelText(shown.at(2), "kestrup.preview.memberRow.name");
    EXPECT_NE(cut, longName);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("A ")) && cut.endsWith(QStringLiteral(".txt")))
        << cut.toStdString();
    EXPECT_EQ(list()->size().height(), 3 * 26 + 16 + 2 * 2);
    test::saveArtefact(m_icon->m_previewPopover->grab().toImage(), QStringLiteral("stack-member-preview"));
}

TEST_F(MemberPreviewsTest, RemovingAMemberClosesThePreviewOnlyWhenTheShelfDidIt) {
    const QUrl stack = QUrl::fromLocalFile(writeFile(QStringLiteral("Stacks/Pair.kestrupstack")));
    m_context.m_stackNames.insert(stack, QStringLiteral("Pair"));
    const QUrl member = file(QStringLiteral("Pair/last.txt"), 1);
    m_icon->m_associatedFileURL = stack;
    m_icon->stackUngroupButton()->show();

    m_context.m_removesStackMembers = false;
    m_icon->showStackMemberPreview({member}, m_icon, m_icon->m_previewGeneration, stack);
    ASSERT_EQ(rows().size(), 1);
    rows().first()->findChild<StackPreviewMemberRemoveButton*>()->click();
    EXPECT_NE(m_icon->m_previewPopover, nullptr);

    m_context.m_removesStackMembers = true;
    rows().first()->findChild<StackPreviewMemberRemoveButton*>()->click();
    EXPECT_EQ(m_icon->m_previewPopover, nullptr);
    EXPECT_TRUE(m_icon->stackUngroupButton()->isHidden());
    using Removal = test::RecordingIconShelf::StackMemberRemoval;
    EXPECT_EQ(m_context.m_stackMemberRemovals,
              (QList<Removal>{{{member}, stack, true}, {{member}, stack, true}}));

    // A button without its URLs, or of something that is no stack, does nothing.
    StackPreviewMemberRemoveButton stray;
    m_icon->removeStackMemberFromPreview(&stray);
    stray.m_stackURL = QUrl::fromLocalFile(home() + QStringLiteral("/plain.txt"));
    stray.m_memberURL = member;
    m_icon->removeStackMemberFromPreview(&stray);
    EXPECT_EQ(m_context.m_stackMemberRemovals.size(), 2);
}

TEST_F(MemberPreviewsTest, AStackWithoutMembersShowsItsName) {
    const QUrl stack = QUrl::fromLocalFile(writeFile(QStringLiteral("Stacks/Empty.kestrupstack")));
    m_context.m_stackNames.insert(stack, QStringLiteral("Empty"));
    m_icon->m_associatedFileURL = stack;
    m_icon->showStackMemberPreview({QUrl::fromLocalFile(home() + QStringLiteral("/gone.txt"))}, m_icon,
                                   m_icon->m_previewGeneration, stack);
    EXPECT_EQ(m_icon->m_previewPopover, nullptr);
    EXPECT_NE(m_icon->m_popover, nullptr);
}

} // namespace
} // namespace kestrup
