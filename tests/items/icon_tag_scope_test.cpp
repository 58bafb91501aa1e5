#include "app/items/icon_image_view.h"
#include "app/items/shelf_tag_store.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"

#include "tests/support/kestrup_test.h"
#include "tests/support/recording_icon_shelf.h"

#include <QLabel>
#include <QPalette>

namespace kestrup {
namespace {

using Destination = IconImageView::ArchiveResultDestination;
using Kind = Destination::Kind;

const QString kScreenshots = QStringLiteral("screenshotsShelf.area.screenshots");
const QString kDownloads = QStringLiteral("screenshotsShelf.area.downloads");

// Icons on a recording Files shelf and a recording Screenshots & Downloads
// shelf; the Files folder lies below HOME, so notes live in
// Files/.Kestrup/Notes.
class IconTagScopeTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
        resetSettingValuesForTesting();
        settingValues().filesFolderURL.set(QUrl::fromLocalFile(makePath(QStringLiteral("Files"))));
    }
    void TearDown() override {
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }

    IconImageView* filesIcon(const QUrl& file, std::optional<int> area = std::nullopt) {
        auto* icon = new IconImageView(&m_window);
        icon->m_associatedFileURL = file;
        icon->m_associatedFilesShelfAreaIndex = area;
        icon->m_filesWindowController = &m_files;
        return icon;
    }
    IconImageView* otherIcon(const QUrl& file) {
        auto* icon = new IconImageView(&m_window);
        icon->m_associatedFileURL = file;
        icon->m_screenshotsAndDownloadsWindowController = &m_other;
        return icon;
    }
    QUrl file(const QString& name) const { return QUrl::fromLocalFile(writeFile(name)); }

    test::RecordingIconShelf m_files;
    test::RecordingIconShelf m_other{IconShelfContext::ShelfKind::screenshotsAndDownloads};
    QWidget m_window;
};

TEST_F(IconTagScopeTest, TheKeyNamesTheAreaOnceAndNotesGetNone) {
    const QUrl shot = file(QStringLiteral("shot.png"));
    const QUrl download = file(QStringLiteral("download.zip"));
    const QUrl inArea3 = file(QStringLiteral("three.txt"));
    m_other.m_storedScreenshots = {shot};
    m_other.m_storedDownloads = {download};
    m_files.m_primaryAreas.insert(inArea3, 3);

    struct Case {
        const char* m_name;
        IconImageView* m_icon;
        std::optional<QString> m_key;
        std::optional<int> m_area;
    };
    const Case cases[] = {
        {"an item of area 2", filesIcon(file(QStringLiteral("a.txt")), 2),
         QStringLiteral("filesShelf.area.2"), 2},
        {"the area the shelf shows it in", filesIcon(inArea3), QStringLiteral("filesShelf.area.3"), 3},
        {"no area: area 0", filesIcon(file(QStringLiteral("b.txt"))), QStringLiteral("filesShelf.area.0"), 0},
        {"a note", filesIcon(file(QStringLiteral("Files/.Kestrup/Notes/n.txt"))), std::nullopt, std::nullopt},
        {"no file", filesIcon(QUrl()), std::nullopt, std::nullopt},
        {"a screenshot", otherIcon(shot), kScreenshots, std::nullopt},
        {"a download", otherIcon(download), kDownloads, std::nullopt},
        {"in neither list", otherIcon(file(QStringLiteral("c.png"))), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        c.m_icon->shelfTagScopeKey();
        EXPECT_EQ(c.m_icon->m_associatedShelfTagScopeKey, c.m_key) << c.m_name;
        EXPECT_EQ(c.m_icon->m_associatedFilesShelfAreaIndex, c.m_area) << c.m_name;
    }

    // Moving to another area later keeps the key.
    IconImageView* moved = cases[0].m_icon;
    moved->m_associatedFilesShelfAreaIndex = 0;
    moved->shelfTagScopeKey();
    EXPECT_EQ(moved->m_associatedShelfTagScopeKey, QStringLiteral("filesShelf.area.2"));
}

TEST_F(IconTagScopeTest, TaggingPicksEachSelectedIconOnceAndNeverANote) {
    IconImageView* first = filesIcon(file(QStringLiteral("a.txt")));
    IconImageView* second = filesIcon(file(QStringLiteral("b.txt")), 1);
    IconImageView* note = filesIcon(file(QStringLiteral("Files/.Kestrup/Notes/n.txt")));
    IconImageView* noFile = filesIcon(QUrl());
    m_files.m_selection = {second, note, first, noFile, second};
    EXPECT_EQ(first->selectedIconsForShelfTagging(), (QList{second, first}));

    first->applyShelfTagColorToSelectedIcons(6);
    EXPECT_EQ(shelfLocalTagNumber(first->m_associatedFileURL, QStringLiteral("filesShelf.area.0")), 6);
    EXPECT_EQ(shelfLocalTagNumber(second->m_associatedFileURL, QStringLiteral("filesShelf.area.1")), 6);
    EXPECT_EQ(commonShelfLocalTagNumber({first, second}), 6);
    EXPECT_EQ(commonShelfLocalTagNumber({first, second, note}), std::nullopt);
    EXPECT_EQ(commonShelfLocalTagNumber({}), std::nullopt);
}

TEST_F(IconTagScopeTest, ArchiveResultsGoToTheItemsAreaOrReloadTheOtherShelf) {
    const QUrl archive = file(QStringLiteral("a.zip"));
    const QList<QUrl> results{file(QStringLiteral("a/one.txt")), file(QStringLiteral("a/two.txt"))};

    IconImageView* inArea1 = filesIcon(archive, 1);
    EXPECT_EQ(inArea1->archiveResultDestination(archive), (Destination{Kind::filesShelfArea, 1}));
    inArea1->addArchiveResultToShelf(results, inArea1->archiveResultDestination(archive));
    IconImageView* unknownArea = filesIcon(archive);
    const Destination noArea = unknownArea->archiveResultDestination(archive);
    EXPECT_EQ(noArea, (Destination{Kind::filesShelfArea, std::nullopt}));
    unknownArea->addArchiveResultToShelf({results[0]}, noArea);
    using Added = test::RecordingIconShelf::AddedFile;
    EXPECT_EQ(m_files.m_addedFiles,
              (QList<Added>{{results[0], QStringLiteral("archiveOperation"), 1},
                            {results[1], QStringLiteral("archiveOperation"), 1},
                            {results[0], QStringLiteral("archiveOperation"), std::nullopt}}));

    struct Case {
        const char* m_name;
        std::optional<QString> m_key;
        bool m_storedAsDownload;
        Kind m_kind;
        QList<QPair<bool, QString>> m_reloads;
    };
    const QPair<bool, QString> screenshots{false, QStringLiteral("screenshots")};
    const QPair<bool, QString> downloads{true, QStringLiteral("downloads")};
    const Case cases[] = {
        {"the screenshots key", kScreenshots, true, Kind::screenshots, {screenshots}},
        {"a stored download", std::nullopt, true, Kind::downloads, {downloads}},
        {"the downloads key", kDownloads, false, Kind::downloads, {downloads}},
        {"neither: both areas", std::nullopt, false, Kind::unknown, {screenshots, downloads}},
    };
    for (const Case& c : cases) {
        m_other.m_reloads.clear();
        m_other.m_storedDownloads = c.m_storedAsDownload ? QList{archive} : QList<QUrl>{};
        IconImageView* icon = otherIcon(archive);
        icon->m_associatedShelfTagScopeKey = c.m_key;
        const Destination destination = icon->archiveResultDestination(archive);
        EXPECT_EQ(destination.m_kind, c.m_kind) << c.m_name;
        icon->addArchiveResultToShelf(results, destination);
        EXPECT_EQ(m_other.m_reloads, c.m_reloads) << c.m_name;
    }
    EXPECT_TRUE(m_other.m_addedFiles.isEmpty()) << "the other shelf's areas find the files themselves";

    // Without a shelf the results are dropped.
    IconImageView loose;
    loose.m_associatedFileURL = archive;
    EXPECT_EQ(loose.archiveResultDestination(archive).m_kind, Kind::unknown);
    loose.addArchiveResultToShelf(results, Destination{Kind::filesShelfArea, 0});
    EXPECT_EQ(m_files.m_addedFiles.size(), 3);
}

TEST_F(IconTagScopeTest, TheSevenColoursOnIconsAndTheirSwatchesGrab) {
    QWidget shelf;
    shelf.resize(7 * 56, 80);
    shelf.setAutoFillBackground(true);
    QPalette palette = shelf.palette();
    palette.setColor(QPalette::Window, QColor(54, 56, 62));
    shelf.setPalette(palette);
    QImage page(48, 48, QImage::Format_ARGB32_Premultiplied);
    page.fill(QColor(250, 250, 252));
    QList<IconImageView*> icons;
    for (int tag : shelfTagColorOrder()) {
        auto* icon = new IconImageView(&shelf);
        icon->setGeometry(4 + static_cast<int>(icons.size()) * 56, 4, 48, 48);
        icon->m_associatedFileURL = file(QStringLiteral("tag%1.txt").arg(tag));
        icon->m_filesWindowController = &m_files;
        icon->setImage(page);
        icon->applyShelfTagColor(tag);
        auto* swatch = new QLabel(&shelf);
        swatch->setPixmap(QPixmap::fromImage(shelfTagColorSwatchImage(tag)));
        swatch->setGeometry(icon->geometry().center().x() - 6, 60, 12, 12);
        icons.append(icon);
    }
    shelf.show();
    const QImage grab = shelf.grab().toImage();
    test::saveArtefact(grab, QStringLiteral("shelf-tag-colours"));
    for (int i = 0; i < icons.size(); ++i) {
        const int tag = shelfTagColorOrder()[i];
        EXPECT_EQ(icons[i]->m_associatedShelfTagScopeKey, QStringLiteral("filesShelf.area.0"));
        const QColor shown = grab.pixelColor(icons[i]->geometry().center());
        const QColor swatch = grab.pixelColor(icons[i]->geometry().center().x(), 66);
        const QColor colour = *shelfTagColor(tag);
        if (tag != 1) { // grey has no hue
            EXPECT_NEAR(shown.hsvHue(), colour.hsvHue(), 25) << tag;
        }
        EXPECT_NEAR(swatch.red(), colour.red(), 12) << tag;
        EXPECT_NEAR(swatch.blue(), colour.blue(), 12) << tag;
    }
}

} // namespace
} // namespace kestrup
