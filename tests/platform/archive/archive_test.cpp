#include "platform/archive/archive.h"

#include "tests/support/kestrup_test.h"
#include "tests/support/zip_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>

namespace kestrup {
namespace {

class ArchiveTest : public test::KestrupTest {};

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(ArchiveTest, MembersFromSeveralFoldersLandAtTheTopLevelInOrder) {
    QByteArray large;
    for (int i = 0; i < 20000; ++i)
        large.append("line ").append(QByteArray::number(i)).append('\n');
    const QString log = writeFile("logs/kestrup.log", large);
    const QString csv = writeFile("work/Settings.csv", "a,b\n");
    const QString named = writeFile("work/deep/Ünïcode name.crash", QByteArray("\0\1\2", 3));
    QFile::setPermissions(csv, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString zip = makePath("out/all.zip");

    ASSERT_TRUE(archive::writeZip(zip, {log, csv, named}));

    const auto members = test::readZipMembers(zip);
    ASSERT_TRUE(members);
    ASSERT_EQ(members->size(), 3);
    EXPECT_EQ(members->at(0).m_name, "kestrup.log");
    EXPECT_EQ(members->at(0).m_contents, large);
    EXPECT_EQ(members->at(1).m_name, "Settings.csv");
    EXPECT_EQ(members->at(1).m_permissions, 0600u);
    EXPECT_EQ(members->at(2).m_name, QStringLiteral("Ünïcode name.crash"));
    EXPECT_EQ(members->at(2).m_contents, QByteArray("\0\1\2", 3));
    EXPECT_LT(QFileInfo(zip).size(), large.size()) << "members are compressed";
}

// An archive is always new: an existing one is neither grown nor replaced.
TEST_F(ArchiveTest, AnythingAlreadyAtTheArchivePathIsLeftAlone) {
    const QString member = writeFile("member.txt", "new");
    const QString zip = writeFile("old.zip", "the user's own file");

    const archive::Result result = archive::writeZip(zip, {member});

    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, EEXIST);
    EXPECT_EQ(contentsOf(zip), "the user's own file");
}

struct RefusedCase {
    std::string name;
    std::function<QStringList(const QString& folder)> members;
    int error;
};

class RefusedArchiveTest : public test::KestrupTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedArchiveTest, FailsAndLeavesNoPartialArchive) {
    const QString folder = home() + "/in";
    QDir().mkpath(folder);
    const QStringList members = GetParam().members(folder);
    const QString zip = makePath("out/partial.zip");

    const archive::Result result = archive::writeZip(zip, members);

    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, GetParam().error);
    EXPECT_FALSE(result.errorText.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(zip));
}

QString fileIn(const QString& folder, const QString& name, const QByteArray& contents) {
    QFile file(folder + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    return file.fileName();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedArchiveTest,
    ::testing::Values(
        RefusedCase{"missing member after a good one",
                    [](const QString& folder) {
                        return QStringList{fileIn(folder, "good.txt", "ok"), folder + "/missing.txt"};
                    },
                    ENOENT},
        RefusedCase{
            "two members with one name",
            [](const QString& folder) {
                QDir(folder).mkdir("sub");
                return QStringList{fileIn(folder, "same.txt", "1"), fileIn(folder + "/sub", "same.txt", "2")};
            },
            EINVAL},
        RefusedCase{"a folder as member", [](const QString& folder) { return QStringList{folder}; }, EINVAL},
        RefusedCase{
            "a member below a regular file",
            [](const QString& folder) { return QStringList{fileIn(folder, "plain", "x") + "/below"}; },
            ENOTDIR}),
    test::namedByLabel);

} // namespace
} // namespace kestrup
