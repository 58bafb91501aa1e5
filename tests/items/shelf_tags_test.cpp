#include "app/items/icon_image_view.h"
#include "app/items/shelf_tag_menu.h"
#include "app/items/shelf_tag_store.h"
#include "platform/defaults/defaults.h"

#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"
#include "tests/support/recording_icon_shelf.h"

#include <QFile>
#include <QVariantMap>

namespace kestrup {
namespace {

const QString kArea0 = QStringLiteral("filesShelf.area.0");
const QString kArea1 = QStringLiteral("filesShelf.area.1");
const QString kScreenshots = QStringLiteral("screenshotsShelf.area.screenshots");
constexpr int kRed = 6;
constexpr int kBlue = 4;

QVariant storedTags() {
    return Defaults::standard().object(QString::fromLatin1(kShelfLocalTagColorsKey));
}

// A square image, opaque in its left half, so a tint shows where it falls.
QImage halfOpaque(QColor color) {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixelColor(x, y, color);
    return image;
}

class ShelfTagsTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
        m_window.resize(400, 200);
    }

    IconImageView* addIcon(const QString& path, const QString& scope, IconShelfContext* shelf) {
        auto* icon = new IconImageView(&m_window);
        icon->resize(64, 64);
        icon->m_associatedFileURL = QUrl::fromLocalFile(path);
        icon->m_associatedShelfTagScopeKey = scope;
        icon->m_filesWindowController = shelf;
        icon->setImage(halfOpaque(Qt::white));
        return icon;
    }

    test::RecordingAnimator m_animator;
    test::RecordingIconShelf m_files;
    test::RecordingIconShelf m_other{IconShelfContext::ShelfKind::screenshotsAndDownloads};
    QWidget m_window;
};

TEST_F(ShelfTagsTest, TheStoreKeepsOneTagPerFileAndArea) {
    const QUrl file = QUrl::fromLocalFile(writeFile(QStringLiteral("a.txt")));
    struct Case {
        const char* m_name;
        int m_set;
        std::optional<QString> m_scope;
        std::optional<int> m_read;
    };
    const Case cases[] = {
        {"a colour", kRed, kArea0, kRed},
        {"0 removes", 0, kArea0, std::nullopt},
        {"tagged again", kRed, kArea0, kRed},
        {"a number without a colour removes too", 8, kArea0, std::nullopt},
        {"no scope stores nothing", kBlue, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        setShelfLocalTagNumber(c.m_set, file, c.m_scope);
        EXPECT_EQ(shelfLocalTagNumber(file, c.m_scope), c.m_read) << c.m_name;
    }
    setShelfLocalTagNumber(kRed, file, kArea0);
    setShelfLocalTagNumber(kBlue, file, kArea1);
    EXPECT_EQ(shelfLocalTagNumber(file, kArea0), kRed);
    EXPECT_EQ(shelfLocalTagNumber(file, kArea1), kBlue);
    EXPECT_EQ(storedTags().toMap().size(), 2);
}

TEST_F(ShelfTagsTest, BadStoredValuesReadAsNoTag) {
    const QUrl file = QUrl::fromLocalFile(writeFile(QStringLiteral("a.txt")));
    const QUrl other = QUrl::fromLocalFile(writeFile(QStringLiteral("b.txt")));
    const QString key = shelfTagEntryKey(file, kArea0);
    const QString otherKey = shelfTagEntryKey(other, kArea0);
    const QString setting = QString::fromLatin1(kShelfLocalTagColorsKey);

    Defaults::standard().set(setting, QStringLiteral("not a dictionary"));
    EXPECT_EQ(shelfLocalTagNumber(file, kArea0), std::nullopt);
    setShelfLocalTagNumber(kBlue, other, kArea0);
    EXPECT_EQ(storedTags().toMap(), (QVariantMap{{otherKey, kBlue}}));

    // A bad entry is skipped on read and kept on write; 9 is no tag.
    Defaults::standard().set(setting, QVariantMap{{key, QStringLiteral("red")}, {otherKey, 9}});
    EXPECT_EQ(shelfLocalTagNumber(file, kArea0), std::nullopt);
    EXPECT_EQ(shelfLocalTagNumber(other, kArea0), std::nullopt);
    setShelfLocalTagNumber(kRed, other, kArea0);
    EXPECT_EQ(storedTags().toMap(), (QVariantMap{{key, QStringLiteral("red")}, {otherKey, kRed}}));
}

TEST_F(ShelfTagsTest, ALinkAndItsTargetShareOneTagAndARenamedFileLosesIt) {
    const QString target = writeFile(QStringLiteral("real.txt"));
    const QString link = home() + QStringLiteral("/link.txt");
    ASSERT_TRUE(QFile::link(target, link));
    setShelfLocalTagNumber(kRed, QUrl::fromLocalFile(target), kArea0);
    EXPECT_EQ(shelfLocalTagNumber(QUrl::fromLocalFile(link), kArea0), kRed);

    const QString renamed = home() + QStringLiteral("/renamed.txt");
    ASSERT_TRUE(QFile::rename(target, renamed));
    EXPECT_EQ(shelfLocalTagNumber(QUrl::fromLocalFile(renamed), kArea0), std::nullopt);
}

TEST_F(ShelfTagsTest, PruningDropsOnlyStaleEntriesOfTheNamedAreas) {
    const QUrl kept = QUrl::fromLocalFile(writeFile(QStringLiteral("kept.txt")));
    const QUrl gone = QUrl::fromLocalFile(writeFile(QStringLiteral("gone.txt")));
    setShelfLocalTagNumber(kRed, kept, kArea0);
    setShelfLocalTagNumber(kRed, gone, kArea0);
    setShelfLocalTagNumber(kRed, gone, kArea1);
    removeShelfLocalTagColors({shelfTagEntryKey(kept, kArea0)}, {kArea0});
    EXPECT_EQ(shelfLocalTagNumber(kept, kArea0), kRed);
    EXPECT_EQ(shelfLocalTagNumber(gone, kArea0), std::nullopt);
    EXPECT_EQ(shelfLocalTagNumber(gone, kArea1), kRed) << "another area stays";
}

TEST_F(ShelfTagsTest, NamesColoursAndMenuOrder) {
    EXPECT_EQ(shelfTagColorMenuOrder(), (QList{6, 7, 5, 2, 4, 3, 1}));
    struct Case {
        int m_tag;
        QString m_name;
        bool m_hasColour;
    };
    const Case cases[] = {{6, QStringLiteral("Red"), true},
                          {1, QStringLiteral("Gray"), true},
                          {0, QStringLiteral("Tag"), false},
                          {8, QStringLiteral("Tag"), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(shelfTagColorName(c.m_tag), c.m_name);
        EXPECT_EQ(shelfTagColor(c.m_tag).has_value(), c.m_hasColour) << c.m_tag;
        EXPECT_EQ(shelfTagColorSwatchImage(c.m_tag).isNull(), !c.m_hasColour) << c.m_tag;
    }
    EXPECT_EQ(shelfTagColorSwatchImage(kRed).size(), QSize(11, 11));
}

TEST_F(ShelfTagsTest, CommonTagOfASelection) {
    const QString a = writeFile(QStringLiteral("a.txt"));
    const QString b = writeFile(QStringLiteral("b.txt"));
    IconImageView* first = addIcon(a, kArea0, &m_files);
    IconImageView* second = addIcon(b, kArea0, &m_files);
    IconImageView* noFile = addIcon(QString(), kArea0, &m_files);
    noFile->m_associatedFileURL = QUrl();
    struct Case {
        const char* m_name;
        int m_firstTag;
        int m_secondTag;
        QList<IconImageView*> m_icons;
        CommonShelfTag m_common;
    };
    const Case cases[] = {
        {"all Red", kRed, kRed, {first, second}, {kRed, false}},
        {"Red and untagged", kRed, 0, {first, second}, {0, true}},
        {"none tagged", 0, 0, {first, second}, {0, true}},
        {"an icon without a file counts as untagged", 0, 0, {first, noFile}, {0, true}},
        {"Red and Blue", kRed, kBlue, {first, second}, {0, true}},
    };
    for (const Case& c : cases) {
        setShelfLocalTagNumber(c.m_firstTag, QUrl::fromLocalFile(a), kArea0);
        setShelfLocalTagNumber(c.m_secondTag, QUrl::fromLocalFile(b), kArea0);
        EXPECT_EQ(commonShelfTagNumber(c.m_icons), c.m_common) << c.m_name;
    }
}

TEST_F(ShelfTagsTest, ChoosingTheSameColourAgainRemovesItInThisAreaOnly) {
    const QString path = writeFile(QStringLiteral("a.txt"));
    IconImageView* here = addIcon(path, kArea0, &m_files);
    IconImageView* there = addIcon(path, kArea1, &m_files);
    there->applyShelfTagColor(kRed);
    here->applyShelfTagColor(kRed);
    EXPECT_EQ(here->m_currentShelfTagLabelNumber, kRed);
    here->applyShelfTagColor(kRed);
    EXPECT_EQ(here->m_currentShelfTagLabelNumber, 0);
    EXPECT_EQ(shelfLocalTagNumber(QUrl::fromLocalFile(path), kArea0), std::nullopt);
    EXPECT_EQ(shelfLocalTagNumber(QUrl::fromLocalFile(path), kArea1), kRed);
    EXPECT_EQ(m_files.m_colorTagTriggers.size(), 2) << "each tagging notifies, a removal does not";
}

TEST_F(ShelfTagsTest, TheTintKeepsTheBaseImageAndFollowsANewOne) {
    const QString path = writeFile(QStringLiteral("a.txt"));
    IconImageView* icon = addIcon(path, kArea0, &m_files);
    const QImage base = icon->image();
    icon->applyShelfTagColor(kRed);
    EXPECT_NE(icon->image().pixelColor(4, 4), QColor(Qt::white)) << "the opaque half is washed with Red";
    EXPECT_EQ(icon->image().pixelColor(24, 4).alpha(), 0) << "the transparent half stays clear";
    EXPECT_EQ(icon->m_baseShelfTagImage, base);

    const QImage fresh = halfOpaque(Qt::black);
    icon->setImage(fresh);
    EXPECT_EQ(icon->m_baseShelfTagImage, fresh);
    EXPECT_NE(icon->image(), fresh);
    EXPECT_GT(icon->image().pixelColor(4, 4).red(), 100) << "the new image is tinted";

    icon->removeShelfTagColor();
    EXPECT_EQ(icon->image(), fresh);
    // A stored 9 shows no tint.
    Defaults::standard().set(QString::fromLatin1(kShelfLocalTagColorsKey),
                             QVariantMap{{shelfTagEntryKey(QUrl::fromLocalFile(path), kArea0), 9}});
    icon->applyShelfTagDisplay();
    EXPECT_EQ(icon->image(), fresh);
    EXPECT_EQ(icon->m_currentShelfTagLabelNumber, 0);
}

TEST_F(ShelfTagsTest, EveryIconOfTheSameFileAndAreaShowsTheTag) {
    const QString path = writeFile(QStringLiteral("a.txt"));
    IconImageView* icon = addIcon(path, kArea0, &m_files);
    IconImageView* twin = addIcon(path, kArea0, &m_files);
    IconImageView* elsewhere = addIcon(path, kArea1, &m_files);
    icon->applyShelfTagColor(kBlue);
    EXPECT_EQ(twin->m_currentShelfTagLabelNumber, kBlue);
    EXPECT_EQ(elsewhere->m_currentShelfTagLabelNumber, 0);
}

TEST_F(ShelfTagsTest, SelectionCommandsTagTogetherAndNotifyOncePerFile) {
    const QString a = writeFile(QStringLiteral("a.txt"));
    const QString b = writeFile(QStringLiteral("b.txt"));
    IconImageView* first = addIcon(a, kArea0, &m_files);
    IconImageView* second = addIcon(b, kArea0, &m_files);
    IconImageView* sameFile = addIcon(a, kArea0, &m_files);
    m_files.m_selection = {first, second, sameFile, first};

    first->applyShelfTagColor(kRed);
    m_files.m_colorTagTriggers.clear();
    first->applyShelfTagColorToSelectedIcons(kRed); // mixed: Red tags all
    EXPECT_EQ(commonShelfTagNumber({first, second}), (CommonShelfTag{kRed, false}));
    ASSERT_EQ(m_files.m_colorTagTriggers.size(), 1);
    EXPECT_EQ(m_files.m_colorTagTriggers[0], (QList{QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}));

    first->applyShelfTagColorToSelectedIcons(kRed); // all Red: Red untags all
    EXPECT_EQ(commonShelfTagNumber({first, second}), (CommonShelfTag{0, true}));
    EXPECT_EQ(m_files.m_colorTagTriggers.size(), 1);

    first->applyShelfTagColorToSelectedIcons(kBlue);
    first->removeShelfTagColorFromSelectedIcons();
    EXPECT_EQ(commonShelfTagNumber({first, second}), (CommonShelfTag{0, true}));
    EXPECT_EQ(m_files.m_colorTagTriggers.size(), 2);
}

TEST_F(ShelfTagsTest, TaggingOnTheOtherShelfNeverRunsDropZones) {
    IconImageView* icon = addIcon(writeFile(QStringLiteral("shot.png")), kScreenshots, nullptr);
    icon->m_screenshotsAndDownloadsWindowController = &m_other;
    IconShelfContext::setApplicationFilesShelf(&m_files);
    icon->applyShelfTagColor(kRed);
    IconShelfContext::setApplicationFilesShelf(nullptr);
    EXPECT_EQ(icon->m_currentShelfTagLabelNumber, kRed);
    EXPECT_TRUE(m_files.m_colorTagTriggers.isEmpty());
    EXPECT_TRUE(m_other.m_colorTagTriggers.isEmpty());
}

// The submenu entry titled `title` of a "Tag Color" item.
const menus::MenuEntry& submenuEntry(const menus::MenuEntry& item, const QString& title) {
    for (const auto& entry : item.m_submenu->entries()) {
        if (entry->m_title == title)
            return *entry;
    }
    ADD_FAILURE() << "no entry " << title.toStdString();
    return *item.m_submenu->entries().first();
}

void choose(const menus::MenuEntry& item, const QString& title) {
    const menus::MenuEntry& entry = submenuEntry(item, title);
    ASSERT_TRUE(entry.m_action);
    entry.m_action(entry);
}

// The outline of a "Tag Color" item with "Remove Tag" as given and the colours
// marked from `marks` (title to " [on]" or " [mixed]").
QStringList tagMenuOutline(const QString& removeFlags, const QHash<QString, QString>& marks) {
    QStringList lines{QStringLiteral("Tag Color [image tag.fill] >"),
                      QStringLiteral("  Remove Tag%1 [image tag.slash]").arg(removeFlags),
                      QStringLiteral("  ---")};
    for (const char* color : {"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"})
        lines.append(QStringLiteral("  %1%2 [image circle.fill]")
                         .arg(QString::fromLatin1(color), marks.value(QString::fromLatin1(color))));
    return lines;
}

QStringList outlineOf(const menus::MenuEntry& item) {
    menus::MenuModel holder;
    holder.addEntry(item);
    return holder.outline();
}

TEST_F(ShelfTagsTest, TheMenuOfOneIcon) {
    IconImageView* icon = addIcon(writeFile(QStringLiteral("a.txt")), kArea0, &m_files);
    std::optional<menus::MenuEntry> item = makeShelfTagColorMenuItem(icon);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(outlineOf(*item), tagMenuOutline(QStringLiteral(" [disabled]"), {}));
    EXPECT_EQ(item->m_submenu->title(), QStringLiteral("Tag Color"));
    EXPECT_EQ(submenuEntry(*item, QStringLiteral("Red")).m_image->m_tint, shelfTagColor(kRed));

    choose(*item, QStringLiteral("Red"));
    EXPECT_EQ(outlineOf(*makeShelfTagColorMenuItem(icon)), tagMenuOutline({}, {{"Red", " [on]"}}));
    // Choosing the colour the file has takes it off.
    choose(*makeShelfTagColorMenuItem(icon), QStringLiteral("Red"));
    EXPECT_EQ(icon->m_currentShelfTagLabelNumber, 0);
    choose(*makeShelfTagColorMenuItem(icon), QStringLiteral("Blue"));
    EXPECT_EQ(icon->m_currentShelfTagLabelNumber, kBlue);
    choose(*makeShelfTagColorMenuItem(icon), QStringLiteral("Remove Tag"));
    EXPECT_EQ(icon->m_currentShelfTagLabelNumber, 0);

    icon->m_associatedShelfTagScopeKey.reset();
    EXPECT_FALSE(makeShelfTagColorMenuItem(icon).has_value());
}

TEST_F(ShelfTagsTest, AMenuOutlivingItsIconDoesNothing) {
    auto* icon = addIcon(writeFile(QStringLiteral("a.txt")), kArea0, &m_files);
    const std::optional<menus::MenuEntry> item = makeShelfTagColorMenuItem(icon);
    ASSERT_TRUE(item.has_value());
    delete icon;
    choose(*item, QStringLiteral("Red"));
    choose(*item, QStringLiteral("Remove Tag"));
    EXPECT_FALSE(storedTags().isValid() && !storedTags().toMap().isEmpty());
}

TEST_F(ShelfTagsTest, TheMenuOfASelection) {
    const QString a = writeFile(QStringLiteral("a.txt"));
    const QString b = writeFile(QStringLiteral("b.txt"));
    IconImageView* first = addIcon(a, kArea0, &m_files);
    IconImageView* second = addIcon(b, kArea0, &m_files);
    m_files.m_selection = {first, second};
    struct Case {
        const char* m_name;
        int m_firstTag;
        int m_secondTag;
        QStringList m_outline;
    };
    const Case cases[] = {
        {"one Red, one untagged", kRed, 0, tagMenuOutline({}, {{"Red", " [mixed]"}})},
        {"one Red, one Blue", kRed, kBlue, tagMenuOutline({}, {{"Red", " [mixed]"}, {"Blue", " [mixed]"}})},
        {"all Red", kRed, kRed, tagMenuOutline({}, {{"Red", " [on]"}})},
        {"none tagged", 0, 0, tagMenuOutline(QStringLiteral(" [disabled]"), {})},
    };
    for (const Case& c : cases) {
        setShelfLocalTagNumber(c.m_firstTag, QUrl::fromLocalFile(a), kArea0);
        setShelfLocalTagNumber(c.m_secondTag, QUrl::fromLocalFile(b), kArea0);
        const std::optional<menus::MenuEntry> item = makeShelfTagColorMenuItem({first, second}, first);
        ASSERT_TRUE(item.has_value()) << c.m_name;
        EXPECT_EQ(outlineOf(*item), c.m_outline) << c.m_name;
    }
    EXPECT_FALSE(makeShelfTagColorMenuItem(QList<IconImageView*>{}, first).has_value());

    setShelfLocalTagNumber(kRed, QUrl::fromLocalFile(a), kArea0);
    setShelfLocalTagNumber(0, QUrl::fromLocalFile(b), kArea0);
    choose(*makeShelfTagColorMenuItem({first, second}, first), QStringLiteral("Red"));
    EXPECT_EQ(commonShelfTagNumber({first, second}), (CommonShelfTag{kRed, false}));
    choose(*makeShelfTagColorMenuItem({first, second}, first), QStringLiteral("Remove Tag"));
    EXPECT_EQ(shelfLocalTagNumber(QUrl::fromLocalFile(a), kArea0).value_or(0), 0);
    EXPECT_EQ(shelfLocalTagNumber(QUrl::fromLocalFile(b), kArea0).value_or(0), 0);
}

} // namespace
} // namespace kestrup
