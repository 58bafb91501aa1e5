#include "app/foundation/crash_reports.h"
#include "platform/paths/paths.h"
#include "tests/support/kestrup_test.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrup {
namespace {

class CrashReportsTest : public test::KestrupTest {
protected:
    QString folder() const { return paths::appState() + QStringLiteral("/CrashReports"); }

    // A report of `size` bytes (sparse, so large ones cost nothing) modified
    // `ageSeconds` before a fixed moment.
    QString addReport(const QString& name, qint64 size, int ageSeconds) {
        QDir().mkpath(folder());
        const QString path = folder() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        const QDateTime base(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        EXPECT_TRUE(file.setFileTime(base.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        return path;
    }

    static QStringList names(const QStringList& paths) {
        QStringList out;
        for (const QString& path : paths)
            out.append(QFileInfo(path).fileName());
        return out;
    }
};

TEST_F(CrashReportsTest, NoFolderGivesAnEmptySelection) {
    const CrashReportSelection selection = selectCrashReportsForExport(3, 2'000'000, 5'000'000);
    EXPECT_TRUE(selection.urls.isEmpty());
    EXPECT_TRUE(selection.skippedNotes.isEmpty());
    EXPECT_EQ(selection.includedBytes, 0);
}

TEST_F(CrashReportsTest, FolderIsTheProgramsOwnStateFolder) {
    EXPECT_EQ(crashReportFolders(), QStringList{paths::state() + QStringLiteral("/kestrup/CrashReports")});
}

struct NameCase {
    const char* name;
    bool selected;
};

class CrashReportNameTest : public CrashReportsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CrashReportNameTest, OnlyTheProgramsReportsCount) {
    addReport(QString::fromUtf8(GetParam().name), 10, 0);
    EXPECT_EQ(names(recentCrashReportURLs(12)),
              GetParam().selected ? QStringList{QString::fromUtf8(GetParam().name)} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Names, CrashReportNameTest,
                         ::testing::Values(NameCase{"Kestrup-2026-01-31-091502-4242.crash", true},
                                           NameCase{"Kestrup-2026-01-31-091502-4242-2.crash", true},
                                           NameCase{"Kestrup-old.IPS", true}, NameCase{"Kestrup.diag", true},
                                           NameCase{"Kestrup-2026-01-31-091502-4242.txt", false},
                                           NameCase{"Other-2026-01-31-091502-4242.crash", false},
                                           NameCase{"kestrup-2026-01-31-091502-4242.crash", false},
                                           NameCase{".Kestrup-hidden.crash", false},
                                           NameCase{"Kestrup-no-extension", false}));

TEST_F(CrashReportsTest, FoldersCountButSubfoldersAreNotSearched) {
    QDir().mkpath(folder() + QStringLiteral("/Kestrup-folder.crash"));
    QDir().mkpath(folder() + QStringLiteral("/nested"));
    addReport(QStringLiteral("nested/Kestrup-inside.crash"), 10, 0);
    EXPECT_EQ(names(recentCrashReportURLs(12)), QStringList{QStringLiteral("Kestrup-folder.crash")});
}

TEST_F(CrashReportsTest, NewestFirstAndCapped) {
    addReport(QStringLiteral("Kestrup-a.crash"), 10, 300);
    addReport(QStringLiteral("Kestrup-b.crash"), 10, 100);
    addReport(QStringLiteral("Kestrup-c.crash"), 10, 200);
    addReport(QStringLiteral("Kestrup-d.crash"), 10, 100); // as old as b: keeps its listing place
    EXPECT_EQ(names(recentCrashReportURLs(12)),
              (QStringList{QStringLiteral("Kestrup-b.crash"), QStringLiteral("Kestrup-d.crash"),
                           QStringLiteral("Kestrup-c.crash"), QStringLiteral("Kestrup-a.crash")}));
    EXPECT_EQ(names(recentCrashReportURLs(2)),
              (QStringList{QStringLiteral("Kestrup-b.crash"), QStringLiteral("Kestrup-d.crash")}));
    EXPECT_TRUE(recentCrashReportURLs(0).isEmpty());
    EXPECT_TRUE(recentCrashReportURLs(-3).isEmpty());
    for (const QString& path : recentCrashReportURLs(1))
        EXPECT_TRUE(QFileInfo(path).isAbsolute());
}

struct CapsCase {
    const char* name;
    std::vector<qint64> sizesNewestFirst;
    QStringList chosen;
    QStringList notes;
    qint64 includedBytes;
};

class CrashReportCapsTest : public CrashReportsTest, public ::testing::WithParamInterface<CapsCase> {};

TEST_P(CrashReportCapsTest, ChoosesUnderTheCaps) {
    const CapsCase& c = GetParam();
    for (size_t i = 0; i < c.sizesNewestFirst.size(); ++i)
        addReport(QStringLiteral("Kestrup-%1.crash").arg(i + 1), c.sizesNewestFirst[i], int(i) * 60);
    const CrashReportSelection selection = selectCrashReportsForExport(3, 2'000'000, 5'000'000);
    EXPECT_EQ(names(selection.urls), c.chosen);
    EXPECT_EQ(selection.skippedNotes, c.notes);
    EXPECT_EQ(selection.includedBytes, c.includedBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Caps, CrashReportCapsTest,
    ::testing::Values(CapsCase{"TooLargeIsSkipped",
                               {1'900'000, 2'100'000, 1'500'000},
                               {"Kestrup-1.crash", "Kestrup-3.crash"},
                               {"Kestrup-2.crash[reason:too-large size:2100000 max:2000000]"},
                               3'400'000},
                      CapsCase{"ExactlyThePerFileCapFits", {2'000'000}, {"Kestrup-1.crash"}, {}, 2'000'000},
                      CapsCase{
                          "TotalCapSkipsButASmallerOneStillFits",
                          {1'900'000, 1'900'000, 1'900'000, 1'000'000},
                          {"Kestrup-1.crash", "Kestrup-2.crash", "Kestrup-4.crash"},
                          {"Kestrup-3.crash[reason:total-cap size:1900000 total:3800000 maxTotal:5000000]"},
                          4'800'000},
                      CapsCase{"OnlyTheThreeNewestWithoutNotesForTheRest",
                               {10, 20, 30, 40, 50},
                               {"Kestrup-1.crash", "Kestrup-2.crash", "Kestrup-3.crash"},
                               {},
                               60}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(CrashReportsTest, AtMostTwelveAreExamined) {
    for (int i = 1; i <= 14; ++i)
        addReport(QStringLiteral("Kestrup-%1.crash").arg(i, 2, 10, QLatin1Char('0')), 3'000'000, i * 60);
    const CrashReportSelection selection = selectCrashReportsForExport(3, 2'000'000, 5'000'000);
    EXPECT_TRUE(selection.urls.isEmpty());
    ASSERT_EQ(selection.skippedNotes.size(), 12);
    EXPECT_EQ(selection.skippedNotes.first(),
              QStringLiteral("Kestrup-01.crash[reason:too-large size:3000000 max:2000000]"));
    EXPECT_TRUE(selection.skippedNotes.last().startsWith(QStringLiteral("Kestrup-12.crash[")));
}

TEST_F(CrashReportsTest, ReportWithoutReadableSizeIsNotedAndSortsLast) {
    addReport(QStringLiteral("Kestrup-1.crash"), 100, 60);
    QDir().mkpath(folder());
    ASSERT_TRUE(
        QFile::link(folder() + QStringLiteral("/gone.crash"), folder() + QStringLiteral("/Kestrup-0.crash")));
    EXPECT_EQ(names(recentCrashReportURLs(12)),
              (QStringList{QStringLiteral("Kestrup-1.crash"), QStringLiteral("Kestrup-0.crash")}));
    const CrashReportSelection selection = selectCrashReportsForExport(3, 2'000'000, 5'000'000);
    EXPECT_EQ(names(selection.urls), QStringList{QStringLiteral("Kestrup-1.crash")});
    EXPECT_EQ(selection.skippedNotes,
              QStringList{QStringLiteral("Kestrup-0.crash[reason:size-unavailable]")});
    EXPECT_EQ(selection.includedBytes, 100);
}

TEST_F(CrashReportsTest, NothingIsChangedOrRemoved) {
    const QString path = addReport(QStringLiteral("Kestrup-1.crash"), 3'000'000, 0);
    const QDateTime before = QFileInfo(path).lastModified();
    selectCrashReportsForExport(3, 2'000'000, 5'000'000);
    EXPECT_EQ(QFileInfo(path).size(), 3'000'000);
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
}

} // namespace
} // namespace kestrup
