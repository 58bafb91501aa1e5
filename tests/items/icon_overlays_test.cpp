#include "app/items/icon_image_view.h"
#include "app/items/overlay_views.h"
#include "app/items/pointer_hover_guards.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_values.h"
#include "platform/defaults/defaults.h"
#include "platform/workspace/workspace.h"

#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"
#include "tests/support/recording_icon_outward_services.h"
#include "tests/support/recording_icon_shelf.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QMimeData>
#include <QPainter>

namespace kestrup {

// The file manager's ShowItems, answered on the test's private bus.
class OverlayFakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList m_shown;

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        m_shown.append(uris);
    }
};

namespace {

QImage pictureImage() {
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(90, 150, 230));
    painter.setPen(QPen(QColor(240, 240, 245), 6));
    painter.drawRoundedRect(QRectF(12, 20, 104, 88), 10, 10);
    painter.setBrush(QColor(250, 210, 80));
    painter.drawEllipse(QPointF(44, 52), 12, 12);
    return image;
}

class IconOverlaysTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        virtualClock();
        m_saved = {settingValues().showCopyAndFinderButtonsFilesShelfPref.get(),
                   settingValues().deleteCopiesAfterRemovalPref.get()};
        m_savedPointer = hoverguards::pointerLocationSource();
        hoverguards::pointerLocationSource() = [] { return QPointF(-500, -500); };
        resetRevealModuleValuesForTesting();
        iconviews::isMouseInsideIcon = false;
        m_shelf.resize(400, 200);
        QPalette palette = m_shelf.palette();
        palette.setColor(QPalette::Window, QColor(54, 56, 62));
        m_shelf.setPalette(palette);
        m_shelf.setAutoFillBackground(true);
    }
    void TearDown() override {
        hoverguards::pointerLocationSource() = m_savedPointer;
        settingValues().showCopyAndFinderButtonsFilesShelfPref.set(m_saved.first);
        settingValues().deleteCopiesAfterRemovalPref.set(m_saved.second);
        iconviews::isMouseInsideIcon = false;
        KestrupTest::TearDown();
    }

    IconImageView* addIcon(const QString& relativePath, QRect frame = QRect(20, 40, 64, 64),
                           test::RecordingIconShelf* shelf = nullptr) {
        auto* icon = new IconImageView(&m_shelf);
        icon->setGeometry(frame);
        icon->m_filesWindowController = shelf ? shelf : &m_context;
        icon->m_associatedFileURL = QUrl::fromLocalFile(writeFile(relativePath));
        icon->setImage(pictureImage());
        return icon;
    }

    // Marks `icon` a stack of the given member files (made on disk unless
    // their name starts with "gone").
    QList<QUrl> makeStack(IconImageView* icon, const QStringList& members) {
        QList<QUrl> urls;
        for (const QString& member : members)
            urls.append(member.startsWith(QLatin1String("gone"))
                            ? QUrl::fromLocalFile(home() + QLatin1Char('/') + member)
                            : QUrl::fromLocalFile(writeFile(member)));
        m_context.m_stackNames.insert(icon->m_associatedFileURL, QStringLiteral("Stack"));
        m_context.m_stackMembers.insert(icon->m_associatedFileURL, urls);
        return urls;
    }

    static QList<QAbstractButton*> shownButtons(IconImageView* icon) {
        QList<QAbstractButton*> shown;
        for (QAbstractButton* button :
             {icon->selectionCheckbox(), icon->deleteCheckbox(), icon->copyActionButton(),
              icon->finderActionButton(), icon->stackUngroupButton()}) {
            if (!button->isHidden())
                shown.append(button);
        }
        return shown;
    }

    test::RecordingAnimator m_animator;
    test::RecordingIconOutwardServices m_services;
    test::RecordingIconShelf m_context;
    test::RecordingIconShelf m_screenshots{IconShelfContext::ShelfKind::screenshotsAndDownloads};
    QWidget m_shelf;
    std::pair<bool, bool> m_saved;
    std::function<QPointF()> m_savedPointer;
};

TEST_F(IconOverlaysTest, ButtonsAreSizedOnceFromTheSmallerSideAndReachPastTheCorners) {
    IconImageView* icon = addIcon(QStringLiteral("a.png"), QRect(20, 40, 100, 80));
    m_shelf.show();
    ASSERT_TRUE(icon->overlayButtonsAreSetUp());
    EXPECT_EQ(icon->selectionCheckbox()->size(), QSize(28, 28)); // 0.35 × 80
    EXPECT_EQ(icon->deleteCheckbox()->size(), QSize(26, 26));    // 0.33 × 80, rounded
    EXPECT_EQ(icon->selectionCheckbox()->pos(), QPoint(100 + 1 - 28, -1));
    EXPECT_EQ(icon->deleteCheckbox()->pos(), QPoint(-1, -1));
    EXPECT_EQ(icon->copyActionButton()->pos(), QPoint(-1, 80 + 1 - 26));
    EXPECT_EQ(icon->finderActionButton()->pos(), QPoint(100 + 1 - 26, 80 + 1 - 26));
    EXPECT_EQ(icon->stackUngroupButton()->geometry(), icon->finderActionButton()->geometry());
    EXPECT_TRUE(shownButtons(icon).isEmpty()) << "hidden while idle";

    icon->resize(200, 200);
    EXPECT_EQ(icon->selectionCheckbox()->size(), QSize(28, 28)) << "a frame change keeps the size";
    EXPECT_EQ(icon->selectionCheckbox()->pos(), QPoint(200 + 1 - 28, -1)) << "and the corner";
}

TEST_F(IconOverlaysTest, HoverShowsTheButtonsTheIconsSizeAndSettingAllow) {
    struct Case {
        const char* m_name;
        int m_side;
        bool m_setting;
        bool m_stack;
        QList<int> m_shown; // indices: selection, delete, copy, finder, ungroup
    };
    const Case cases[] = {
        {"file", 64, true, false, {0, 1, 2, 3}},   {"stack", 64, true, true, {0, 1, 2, 4}},
        {"small file", 29, true, false, {0, 1}},   {"small stack", 29, true, true, {0, 1, 4}},
        {"setting off", 64, false, false, {0, 1}}, {"setting off, stack", 64, false, true, {0, 1, 4}},
    };
    int n = 0;
    for (const Case& c : cases) {
        settingValues().showCopyAndFinderButtonsFilesShelfPref.set(c.m_setting);
        IconImageView* icon = addIcon(QStringLiteral("f%1.txt").arg(n++), QRect(20, 40, c.m_side, c.m_side));
        if (c.m_stack)
            makeStack(icon, {QStringLiteral("m%1.txt").arg(n)});
        icon->beginHover(false);
        const QList<QAbstractButton*> all = {icon->selectionCheckbox(), icon->deleteCheckbox(),
                                             icon->copyActionButton(), icon->finderActionButton(),
                                             icon->stackUngroupButton()};
        QList<int> shown;
        for (int i = 0; i < all.size(); ++i) {
            if (!all[i]->isHidden())
                shown.append(i);
        }
        EXPECT_EQ(shown, c.m_shown) << c.m_name;
        icon->resetHoverState();
        EXPECT_TRUE(shownButtons(icon).isEmpty()) << c.m_name;
    }
}

TEST_F(IconOverlaysTest, DeleteCheckboxNamesWhatRemovingDoes) {
    m_context.m_storageFolderPath = home() + QStringLiteral("/Downloads/.Kestrup/Files");
    test::RecordingIconShelf& screenshots = m_screenshots;
    struct Case {
        const char* m_name;
        QString m_path;
        test::RecordingIconShelf* m_shelf;
        bool m_deleteCopies;
        bool m_clipboardHistory;
        QString m_symbol;
        QString m_toolTip;
        QString m_action;
    };
    const Case cases[] = {
        {"stored copy", "Downloads/.Kestrup/Files/a.txt", &m_context, true, false, "✕", "Move to Bin",
         "deleteFile"},
        {"stored copy, copies kept", "Downloads/.Kestrup/Files/b.txt", &m_context, false, false, "—",
         "Remove from Shelf", "removeFile"},
        {"look-alike folder", "Downloads/.Kestrup/Files-old/c.txt", &m_context, true, false, "—",
         "Remove from Shelf", "removeFile"},
        {"by reference", "Documents/d.txt", &m_context, true, false, "—", "Remove from Shelf", "removeFile"},
        {"screenshot", "Pictures/e.png", &screenshots, false, false, "✕", "Move to Bin", "deleteFile"},
        {"clipboard history", "Clips/f.txt", &screenshots, false, true, "—", "Remove from Clipboard History",
         "deleteFile"},
    };
    for (const Case& c : cases) {
        settingValues().deleteCopiesAfterRemovalPref.set(c.m_deleteCopies);
        m_context.m_deletesStoredCopy = c.m_action == QLatin1String("deleteFile");
        IconImageView* icon = addIcon(c.m_path, QRect(20, 40, 64, 64), c.m_shelf);
        if (c.m_shelf == &screenshots) {
            icon->m_filesWindowController = nullptr;
            icon->m_screenshotsAndDownloadsWindowController = &screenshots;
        }
        if (c.m_clipboardHistory)
            screenshots.m_clipboardHistory.append(icon->m_associatedFileURL);
        icon->beginHover(false);
        EXPECT_EQ(icon->deleteCheckbox()->text(), c.m_symbol) << c.m_name;
        EXPECT_EQ(icon->deleteCheckbox()->toolTip(), c.m_toolTip) << c.m_name;
        m_services.m_calls.clear();
        EXPECT_TRUE(icon->toggleDeleteCheckbox());
        ASSERT_EQ(m_services.m_calls.size(), 1) << c.m_name;
        EXPECT_EQ(m_services.m_calls[0].m_name, c.m_action) << c.m_name;
        EXPECT_TRUE(icon->deleteCheckbox()->isHidden());
    }
    IconImageView* nameless = addIcon(QStringLiteral("x.txt"));
    nameless->m_associatedFileURL = QUrl();
    EXPECT_EQ(nameless->deleteCheckboxSymbol(), "✕");
    EXPECT_FALSE(nameless->toggleDeleteCheckbox());
}

TEST_F(IconOverlaysTest, CopyPutsTheExistingFilesOnTheClipboard) {
    IconImageView* file = addIcon(QStringLiteral("one.txt"));
    file->copyItemFromOverlay();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->urls(), QList<QUrl>{file->m_associatedFileURL});
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")),
              "copy\n" + file->m_associatedFileURL.toEncoded());
    ASSERT_EQ(m_context.m_messages.size(), 1);
    EXPECT_EQ(m_context.m_messages[0].m_text, "Copied");
    EXPECT_DOUBLE_EQ(m_context.m_messages[0].m_seconds, 1.25);

    IconImageView* stack = addIcon(QStringLiteral("stack.kestrupstack"));
    const QList<QUrl> members = makeStack(stack, {QStringLiteral("s1.txt"), QStringLiteral("gone.txt"),
                                                  QStringLiteral("s2.txt"), QStringLiteral("s3.txt")});
    stack->copyItemFromOverlay();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->urls(),
              (QList<QUrl>{members[0], members[2], members[3]}));
    EXPECT_EQ(m_context.m_messages.last().m_text, "Copied 3 files to Clipboard");

    // A stack whose members are all gone copies nothing and says nothing.
    IconImageView* empty = addIcon(QStringLiteral("empty.kestrupstack"));
    makeStack(empty, {QStringLiteral("gone1.txt")});
    empty->copyItemFromOverlay();
    EXPECT_EQ(m_context.m_messages.size(), 2);
}

TEST_F(IconOverlaysTest, OverlayHitsReachFourPointsPastAVisibleButton) {
    IconImageView* icon = addIcon(QStringLiteral("a.txt"));
    makeStack(icon, {QStringLiteral("m.txt")});
    icon->beginHover(false);
    auto* remove = qobject_cast<OverlayActionButton*>(icon->deleteCheckbox());
    ASSERT_NE(remove, nullptr);
    const QRectF frame(remove->geometry());
    EXPECT_EQ(icon->overlayControl(frame.center()), remove);
    EXPECT_EQ(icon->overlayControl(QPointF(frame.right() + 3, frame.center().y())), remove);
    EXPECT_EQ(icon->overlayControl(QPointF(frame.right() + 5, frame.center().y())), nullptr);
    remove->setAlpha(0.01);
    EXPECT_EQ(icon->overlayControl(frame.center()), nullptr) << "alpha 0.01 does not count";
    remove->setAlpha(0.011);
    EXPECT_EQ(icon->overlayControl(frame.center()), remove);
    // The ungroup button wins over the selection checkbox where both lie.
    const QRectF ungroup(icon->stackUngroupButton()->geometry());
    EXPECT_EQ(icon->overlayControl(ungroup.center()), icon->stackUngroupButton());
}

TEST_F(IconOverlaysTest, SelectionIsReportedAndOnlyASetSelectionShowsTheTick) {
    IconImageView* icon = addIcon(QStringLiteral("a.txt"));
    icon->toggleSelection();
    EXPECT_TRUE(icon->m_isSelected);
    EXPECT_TRUE(icon->selectionCheckbox()->isHidden()) << "toggling an idle icon leaves the tick hidden";
    icon->toggleSelectionToFalse();
    icon->toggleSelectionToTrue();
    EXPECT_FALSE(icon->selectionCheckbox()->isHidden());
    EXPECT_EQ(m_context.m_selectionReports.size(), 3);

    // A selected icon keeps its tick when the hover ends.
    icon->beginHover(false);
    icon->resetHoverState();
    EXPECT_FALSE(icon->selectionCheckbox()->isHidden());
    icon->setSelected(false);
    EXPECT_TRUE(icon->selectionCheckbox()->isHidden());
}

TEST_F(IconOverlaysTest, UngroupingTellsTheUserOnceAndTheFinderButtonOfAStackUngroups) {
    Defaults::standard().remove(QStringLiteral("hasShownUngroupedStackMessage"));
    IconImageView* stack = addIcon(QStringLiteral("a.kestrupstack"));
    makeStack(stack, {QStringLiteral("m.txt")});
    IconImageView* other = addIcon(QStringLiteral("b.kestrupstack"));
    makeStack(other, {QStringLiteral("n.txt")});
    stack->revealInFinderFromOverlay();
    other->ungroupStackFromIconOverlay();
    EXPECT_EQ(m_context.m_ungrouped, (QList<QUrl>{stack->m_associatedFileURL, other->m_associatedFileURL}));
    ASSERT_EQ(m_context.m_messages.size(), 1);
    EXPECT_EQ(m_context.m_messages[0].m_text, "Ungrouped stack");
    EXPECT_TRUE(Defaults::standard().boolForKey(QStringLiteral("hasShownUngroupedStackMessage")));

    // A shelf that refuses changes nothing.
    IconImageView* file = addIcon(QStringLiteral("c.txt"));
    file->ungroupStackFromIconOverlay();
    EXPECT_EQ(m_context.m_ungrouped.size(), 2);
}

TEST_F(IconOverlaysTest, RevealAsksTheFileManagerOnTheBus) {
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("overlay-fm"));
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    OverlayFakeFileManager manager;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
    if (!bus.registerService(QStringLiteral("org.freedesktop.FileManager1"))) {
        QDBusConnection::disconnectFromBus(QStringLiteral("overlay-fm"));
        GTEST_SKIP() << "a file manager already owns the name: not the test's private bus";
    }
    IconImageView* icon = addIcon(QStringLiteral("Downloads/report 1.pdf"));
    icon->revealInFinderFromOverlay();
    EXPECT_TRUE(test::waitUntil([&] { return !manager.m_shown.isEmpty(); }, 10));
    EXPECT_EQ(manager.m_shown, QStringList{QString::fromUtf8(icon->m_associatedFileURL.toEncoded())});
    bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("overlay-fm"));
}

TEST_F(IconOverlaysTest, GrabsOfIdleHoveredAndSelectedIcons) {
    addIcon(QStringLiteral("idle.png"), QRect(20, 40, 80, 80));
    IconImageView* hovered = addIcon(QStringLiteral("hovered.png"), QRect(150, 40, 80, 80));
    IconImageView* selected = addIcon(QStringLiteral("selected.png"), QRect(280, 40, 80, 80));
    m_shelf.show();
    hovered->beginHover(false);
    selected->setSelected(true);
    test::processEvents();
    EXPECT_FALSE(hovered->copyActionButton()->isHidden());
    const QImage grab = m_shelf.grab().toImage();
    test::saveArtefact(grab, QStringLiteral("icon-overlay-buttons"));
    // The copy button's yellow shows at the hovered icon's bottom-left corner.
    const QPoint copyCentre = hovered->mapTo(&m_shelf, hovered->copyActionButton()->geometry().center());
    const QColor copyColour = grab.pixelColor(copyCentre + QPoint(-8, 0));
    EXPECT_GT(copyColour.red(), 180);
    EXPECT_LT(copyColour.blue(), 120);
    hovered->resetHoverState();
}

} // namespace
} // namespace kestrup

#include "icon_overlays_test.moc"
