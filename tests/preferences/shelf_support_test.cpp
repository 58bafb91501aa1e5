#include "app/preferences/shelf_support.h"

#include "platform/defaults/defaults.h"
#include "tests/preferences/preferences_test_support.h"

#include <cmath>

namespace kestrup {
namespace {

class ShelfSupportTest : public test::FreshDefaultsTest {};

TEST(ShelfSupport, DefaultNotesFolderValues) {
    const struct {
        std::optional<QString> value;
        bool isDefault;
    } cases[] = {
        {std::nullopt, true},
        {"", true},
        {" \n", true},
        {"  default ", true},
        {"SAME AS FILES", true},
        {"Same as Files", true},
        {"Documents", false},
        {"/srv/notes", false},
        {"Same as Files too", false},
        {"Defaults", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDefaultNotesDirectoryValue(c.value), c.isDefault)
            << c.value.value_or("<none>").toStdString();
}

TEST_F(ShelfSupportTest, NotesFolder) {
    const QUrl files = QUrl::fromLocalFile(home() + "/Downloads");
    const QUrl notes = QUrl::fromLocalFile(home() + "/Documents");
    const QUrl defaultFolder = QUrl::fromLocalFile(home() + "/Downloads/.Kestrup/Notes");
    for (const QVariant& stored : {QVariant(), QVariant(QString()), QVariant(QStringLiteral(" default ")),
                                   QVariant(QStringLiteral("SAME AS FILES"))}) {
        defaults().set("notesDirectory", stored);
        EXPECT_EQ(notesDirectoryURL(defaults(), files, notes), defaultFolder)
            << stored.toString().toStdString();
    }
    defaults().set("notesDirectory", QStringLiteral("Documents"));
    EXPECT_EQ(notesDirectoryURL(defaults(), files, notes), QUrl::fromLocalFile(home() + "/Documents/Notes"));
    EXPECT_FALSE(QFileInfo::exists(home() + "/Documents/Notes")) << "nothing is created";
}

TEST_F(ShelfSupportTest, OnlyStackFilesDirectlyInTheStacksFolderCount) {
    const QUrl base = QUrl::fromLocalFile(home() + "/Downloads");
    const QString stacks = home() + "/Downloads/.Kestrup/Stacks";
    const auto url = [](const QString& path) { return QUrl::fromLocalFile(path); };
    const struct {
        const char* name;
        QList<QUrl> urls;
        bool contains;
    } cases[] = {
        {"none", {}, false},
        {"stack file", {url(stacks + "/Work.kestrupstack")}, true},
        {"capital extension", {url(stacks + "/Work.KESTRUPSTACK")}, true},
        {"one folder deeper", {url(stacks + "/old/Work.kestrupstack")}, false},
        {"elsewhere", {url(home() + "/Downloads/Work.kestrupstack")}, false},
        {"other extension", {url(stacks + "/Work.zip")}, false},
        {"dot segments", {url(stacks + "/../Stacks/./Work.kestrupstack")}, true},
        {"among others", {url(home() + "/a.txt"), url(stacks + "/Work.kestrupstack")}, true},
        {"a web address", {QUrl("https://example.com/.Kestrup/Stacks/Work.kestrupstack")}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(containsStoredStackFile(c.urls, base), c.contains) << c.name;
}

TEST(ShelfSupport, PercentSettingFraction) {
    const struct {
        double tint;
        double multiplier;
        QPair<double, double> expected;
    } cases[] = {
        {60, 60, {0.36, 0.6}},
        {60, 150, {0.6, 1.0}},
        {60, -5, {0.0, 0.0}},
        {100, std::nan(""), {0.0, 0.0}},
    };
    for (const auto& c : cases) {
        const QPair<double, double> result = percentSettingFraction(c.tint, c.multiplier);
        EXPECT_NEAR(result.first, c.expected.first, 1e-12) << c.multiplier;
        EXPECT_NEAR(result.second, c.expected.second, 1e-12) << c.multiplier;
    }
}

TEST(ShelfSupport, NestedBatchesRelayoutOnceWhenTheOuterOneCloses) {
    KestrupShelfIconUpdateBatch batch;
    EXPECT_FALSE(deferIfBatching(batch)) << "no batch: the relayout runs at once";
    batch.open();
    batch.open();
    EXPECT_TRUE(deferIfBatching(batch));
    EXPECT_TRUE(deferIfBatching(batch));
    EXPECT_FALSE(batch.close()) << "the inner close does not relayout";
    EXPECT_TRUE(batch.close());
    EXPECT_FALSE(batch.m_needsUpdate);
    EXPECT_EQ(batch.m_depth, 0);

    batch.open();
    EXPECT_FALSE(batch.close()) << "nothing was asked for";
    EXPECT_FALSE(batch.close()) << "an extra close changes nothing";
    EXPECT_EQ(batch.m_depth, 0);
}

TEST_F(ShelfSupportTest, FirstByteAndElements) {
    EXPECT_TRUE(readFirstByte(QUrl::fromLocalFile(writeFile("cloud.bin", "abc"))));
    EXPECT_FALSE(readFirstByte(QUrl::fromLocalFile(home() + "/missing")));
    EXPECT_FALSE(readFirstByte(QUrl::fromLocalFile(home())));

    const QStringList list{"a", "b"};
    EXPECT_EQ(elementIfPresent(list, 1), QStringLiteral("b"));
    EXPECT_EQ(elementIfPresent(list, 2), std::nullopt);
    EXPECT_EQ(elementIfPresent(list, -1), std::nullopt);
    EXPECT_EQ(elementIfPresent({}, 0), std::nullopt);
}

} // namespace
} // namespace kestrup
