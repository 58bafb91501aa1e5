#include "app/items/icon_image_view.h"
#include "tests/files-shelf/files_shelf_chrome_fixture.h"

#include <QDir>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::FilesShelfChromeTest;

using FilesShelfPointerUtilitiesTest = FilesShelfChromeTest;

TEST_F(FilesShelfPointerUtilitiesTest, PreviewsStayOpenWhileAFolderHoverMenuIs) {
    FilesWindowController& controller = load();
    QWidget preview;
    preview.show();
    QWidget popover;
    popover.show();
    controller.m_activePreviews = {&preview};
    controller.m_activePopovers = {&popover};
    QObject menu;
    controller.m_activeShelfFolderHoverMenu = &menu;

    controller.closeActivePreviews();
    EXPECT_TRUE(preview.isVisible());
    EXPECT_TRUE(popover.isVisible());
    EXPECT_EQ(controller.m_activePreviews.size(), 1);

    controller.m_activeShelfFolderHoverMenu = nullptr;
    controller.closeActivePreviews();
    EXPECT_FALSE(preview.isVisible());
    EXPECT_FALSE(popover.isVisible());
    EXPECT_TRUE(controller.m_activePreviews.isEmpty());
    EXPECT_TRUE(controller.m_activePopovers.isEmpty());
}

TEST_F(FilesShelfPointerUtilitiesTest, OnlyASearchWithMoreThanWhiteSpaceIsActive) {
    FilesWindowController& controller = load();
    for (const auto& [text, active] :
         {std::pair{"", false}, {"   ", false}, {" \n\t", false}, {" a ", true}}) {
        controller.m_filesShelfSearchQuery = QString::fromLatin1(text);
        EXPECT_EQ(controller.isFilesShelfSearchActive(), active) << '"' << text << '"';
    }
}

TEST_F(FilesShelfPointerUtilitiesTest, FoldersOpenOnHoverByWhatIsOnDiskElseByTheirSlash) {
    FilesWindowController& controller = load();
    const QString folder = makePath(QStringLiteral("Projects"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = writeFile(QStringLiteral("notes.txt"), "x");
    const struct {
        QUrl m_url;
        bool m_setting;
        bool m_navigable;
    } rows[] = {
        {QUrl::fromLocalFile(folder), true, true},
        {QUrl::fromLocalFile(file), true, false},
        {QUrl::fromLocalFile(home() + QStringLiteral("/Gone/")), true, true},
        {QUrl::fromLocalFile(home() + QStringLiteral("/Gone")), true, false},
        {QUrl::fromLocalFile(folder), false, false},
    };
    auto* icon = new IconImageView(controller.contentView());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_url.toString().toStdString());
        settingValues().navigateFoldersOnHoverInFilesShelfPref.set(row.m_setting);
        icon->m_associatedFileURL = row.m_url;
        EXPECT_EQ(controller.isHoverNavigableFolderIcon(icon), row.m_navigable);
    }
    // An icon of another window is not this shelf's.
    settingValues().navigateFoldersOnHoverInFilesShelfPref.set(true);
    QWidget elsewhere;
    IconImageView stranger(&elsewhere);
    stranger.m_associatedFileURL = QUrl::fromLocalFile(folder);
    EXPECT_FALSE(controller.isHoverNavigableFolderIcon(&stranger));
}

// Records the drags it is sent.
class DragTarget : public QWidget {
public:
    QList<Qt::MouseButtons> m_drags;

protected:
    void mouseMoveEvent(QMouseEvent* event) override { m_drags << event->buttons(); }
};

TEST_F(FilesShelfPointerUtilitiesTest, ASyntheticDragNeedsTheLeftButtonHeld) {
    FilesWindowController& controller = load();
    DragTarget target;
    target.resize(50, 50);
    EXPECT_FALSE(controller.forwardSyntheticMouseDrag(&target));
    EXPECT_TRUE(target.m_drags.isEmpty());
    EXPECT_EQ(controller.m_suppressGlobalDragActivationForFolderHoverUntil, std::nullopt);

    m_services->m_buttons = Qt::LeftButton;
    EXPECT_TRUE(controller.forwardSyntheticMouseDrag(&target));
    EXPECT_EQ(target.m_drags, QList<Qt::MouseButtons>{Qt::LeftButton});
    ASSERT_TRUE(controller.m_suppressGlobalDragActivationForFolderHoverUntil.has_value());
    EXPECT_GT(*controller.m_suppressGlobalDragActivationForFolderHoverUntil, QDateTime::currentDateTime());
}

} // namespace
} // namespace kestrup
