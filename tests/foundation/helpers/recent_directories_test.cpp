#include "app/foundation/helpers/recent_directories.h"

#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "platform/defaults/property_list.h"
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

class RecentDirectoriesTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        resetSettingValuesForTesting();
        settingValues().filesFolderURL.set(QUrl::fromLocalFile(makePath(QStringLiteral("Files"))));
    }
    void TearDown() override {
        resetSettingValuesForTesting();
        test::KestrupTest::TearDown();
    }

    static void record(const QString& path) { recordRecentDirectory(QUrl::fromLocalFile(path)); }
    static std::optional<QStringList> stored() {
        return Defaults::standard().stringArrayForKey(QStringLiteral("recentDirectories"));
    }
};

TEST_F(RecentDirectoriesTest, NewestLastEachOnceAtMostTen) {
    record("/a");
    record("/b");
    record("/a");
    EXPECT_EQ(stored(), QStringList({"/b", "/a"})) << "re-recording moves a folder to the end";

    for (int i = 1; i <= 10; ++i)
        record(QStringLiteral("/f%1").arg(i));
    QStringList expected;
    for (int i = 1; i <= 10; ++i)
        expected.append(QStringLiteral("/f%1").arg(i));
    EXPECT_EQ(stored(), expected) << "the two oldest dropped";

    record("/f1");
    expected.removeFirst();
    expected.append("/f1");
    EXPECT_EQ(stored(), expected) << "a repeat drops nothing else";
}

TEST_F(RecentDirectoriesTest, PathsAreStandardisedAndComparedExactly) {
    record("/x/Photos");
    record("/x/photos");
    record("/x/./Photos/");
    record("/x/y/../Photos");
    EXPECT_EQ(stored(), QStringList({"/x/photos", "/x/Photos"}));
}

TEST_F(RecentDirectoriesTest, AStoredValueOfAnotherShapeIsSetAsideAndReplaced) {
    const QVariantList mixed{QStringLiteral("/kept"), qint64(7)};
    Defaults::standard().set(QStringLiteral("recentDirectories"), mixed);
    record("/new");
    EXPECT_EQ(stored(), QStringList{"/new"});

    const QDir recovered(home() + "/Files/.Kestrup/Recovered");
    const QStringList copies = recovered.entryList({"recentDirectories-*.plist"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QFile copy(recovered.filePath(copies[0]));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(plist::fromData(copy.readAll()), QVariant(mixed));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(copy.permissions() & others) << "only the owner may read the copy";

    record("/newer");
    EXPECT_EQ(recovered.entryList({"recentDirectories-*.plist"}, QDir::Files).size(), 1)
        << "a list of strings is nothing to set aside";
}

} // namespace
} // namespace kestrup
