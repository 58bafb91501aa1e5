#include "app/foundation/helpers/clipboard_capture_coordinator.h"
#include "platform/dispatch/dispatch.h"
#include "tests/support/kestrup_test.h"

#include <QFile>

#include <algorithm>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace kestrup {
namespace {

using Coordinator = ShelfClipboardCaptureCoordinator;

class ClipboardCaptureCoordinatorTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        Coordinator::resetForTesting();
        clock = &virtualClock();
    }
    void TearDown() override {
        Coordinator::resetForTesting();
        test::KestrupTest::TearDown();
    }

    QUrl capturedFile(const QString& name) {
        return QUrl::fromLocalFile(writeFile(QStringLiteral("Clips/") + name, "payload"));
    }
    QStringList storedSignatures() const {
        QStringList signatures = Coordinator::captureRecordsForTesting().keys();
        signatures.sort();
        return signatures;
    }

    dispatch::VirtualClock* clock = nullptr;
};

TEST_F(ClipboardCaptureCoordinatorTest, RecordLivesTwentyMinutes) {
    const QUrl file = capturedFile(QStringLiteral("a.png"));
    // Recorded through a path with "." and ".." in it: kept in its clean form.
    Coordinator::recordCapture(QStringLiteral("sig"),
                               QUrl::fromLocalFile(home() + QStringLiteral("/Clips/./x/../a.png")));
    const double recordedAt = dispatch::uptime();

    clock->advance(1199);
    const std::optional<Coordinator::CaptureRecord> record =
        Coordinator::recentCaptureRecord(QStringLiteral("sig"));
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, (Coordinator::CaptureRecord{file, recordedAt}));
    EXPECT_FALSE(Coordinator::recentCaptureRecord(QStringLiteral("other")));

    clock->advance(2);
    EXPECT_FALSE(Coordinator::recentCaptureRecord(QStringLiteral("sig")));
    EXPECT_TRUE(storedSignatures().isEmpty());
}

TEST_F(ClipboardCaptureCoordinatorTest, DeletedFileDropsItsRecord) {
    const QUrl file = capturedFile(QStringLiteral("a.txt"));
    Coordinator::recordCapture(QStringLiteral("sig"), file);
    ASSERT_TRUE(QFile::remove(file.toLocalFile()));

    EXPECT_FALSE(Coordinator::recentCaptureRecord(QStringLiteral("sig")));
    // The record is gone, not merely hidden: the file coming back does not revive it.
    capturedFile(QStringLiteral("a.txt"));
    EXPECT_FALSE(Coordinator::recentCaptureRecord(QStringLiteral("sig")));
    EXPECT_TRUE(storedSignatures().isEmpty());
}

TEST_F(ClipboardCaptureCoordinatorTest, MissingSignatureOrURLChangesNothingNotEvenExpiredRecords) {
    const QUrl file = capturedFile(QStringLiteral("a.txt"));
    Coordinator::recordCapture(QStringLiteral("old"), file);
    clock->advance(1300);
    const Coordinator::Store before = Coordinator::captureRecordsForTesting();

    Coordinator::recordCapture(QString(), file);
    Coordinator::recordCapture(QStringLiteral(""), file);
    Coordinator::recordCapture(QStringLiteral("sig"), QUrl());
    EXPECT_EQ(Coordinator::captureRecordsForTesting(), before);

    // A real recording prunes the expired record.
    Coordinator::recordCapture(QStringLiteral("new"), file);
    EXPECT_EQ(storedSignatures(), QStringList{QStringLiteral("new")});
}

TEST_F(ClipboardCaptureCoordinatorTest, SameSignatureKeepsTheNewerRecord) {
    Coordinator::recordCapture(QStringLiteral("sig"), capturedFile(QStringLiteral("first.txt")));
    clock->advance(5);
    const QUrl second = capturedFile(QStringLiteral("second.txt"));
    Coordinator::recordCapture(QStringLiteral("sig"), second);

    const Coordinator::Store store = Coordinator::captureRecordsForTesting();
    ASSERT_EQ(store.size(), 1);
    EXPECT_EQ(store.value(QStringLiteral("sig")), (Coordinator::CaptureRecord{second, dispatch::uptime()}));
}

TEST_F(ClipboardCaptureCoordinatorTest, NinetySeventhSignatureEvictsTheOldest) {
    for (int i = 0; i < 97; ++i) {
        Coordinator::recordCapture(QStringLiteral("sig%1").arg(i),
                                   capturedFile(QStringLiteral("%1.txt").arg(i)));
        clock->advance(1);
    }
    const QStringList signatures = storedSignatures();
    EXPECT_EQ(signatures.size(), 96);
    EXPECT_FALSE(signatures.contains(QStringLiteral("sig0")));
    EXPECT_TRUE(signatures.contains(QStringLiteral("sig1")));
    EXPECT_TRUE(signatures.contains(QStringLiteral("sig96")));
}

TEST(ClipboardCaptureTrimming, RemovesTheOldestWhateverTheirOrderInTheStore) {
    std::vector<int> times(100);
    std::iota(times.begin(), times.end(), 0);
    std::shuffle(times.begin(), times.end(), std::mt19937(7));
    Coordinator::Store store;
    for (const int time : times)
        store.insert(QStringLiteral("t%1").arg(time),
                     {QUrl::fromLocalFile(QStringLiteral("/c/%1").arg(time)), double(time)});

    const QList<Coordinator::Entry> ordered = Coordinator::captureRecordsOldestFirst(store);
    ASSERT_EQ(ordered.size(), 100);
    EXPECT_TRUE(std::is_sorted(ordered.cbegin(), ordered.cend(), [](const auto& a, const auto& b) {
        return a.second.m_rememberedAt < b.second.m_rememberedAt;
    }));

    Coordinator::trimCaptureRecords(store);
    EXPECT_EQ(store.size(), 96);
    for (int time = 0; time < 100; ++time)
        EXPECT_EQ(store.contains(QStringLiteral("t%1").arg(time)), time >= 4) << time;
}

struct ForgetCase {
    const char* name;
    const char* forgotten; // below HOME
    bool removes;
};

void PrintTo(const ForgetCase& c, std::ostream* os) {
    *os << c.name;
}

class ClipboardCaptureForgetTest : public ClipboardCaptureCoordinatorTest,
                                   public ::testing::WithParamInterface<ForgetCase> {};

// Paths are compared as the file system compares them: exactly, once "." and
// ".." segments and doubled slashes are gone. Age plays no part.
TEST_P(ClipboardCaptureForgetTest, ComparesCleanedPathsExactly) {
    const ForgetCase& c = GetParam();
    Coordinator::recordCapture(QStringLiteral("sig"), capturedFile(QStringLiteral("Shot.png")));
    Coordinator::recordCapture(QStringLiteral("kept"), capturedFile(QStringLiteral("other.png")));
    clock->advance(1300);

    Coordinator::forgetCaptureRecords(
        {QUrl::fromLocalFile(home() + QLatin1Char('/') + QString::fromUtf8(c.forgotten))});
    const QStringList expected = c.removes ? QStringList{QStringLiteral("kept")}
                                           : QStringList{QStringLiteral("kept"), QStringLiteral("sig")};
    EXPECT_EQ(storedSignatures(), expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, ClipboardCaptureForgetTest,
                         ::testing::Values(ForgetCase{"same path", "Clips/Shot.png", true},
                                           ForgetCase{"dot segment", "Clips/./Shot.png", true},
                                           ForgetCase{"dot dot segment", "Clips/x/y/../../Shot.png", true},
                                           ForgetCase{"doubled slash", "Clips//Shot.png", true},
                                           ForgetCase{"file name case", "Clips/shot.png", false},
                                           ForgetCase{"folder case", "clips/Shot.png", false},
                                           ForgetCase{"another file", "Clips/Shot.png.bak", false}),
                         test::namedByLabel);

TEST_F(ClipboardCaptureCoordinatorTest, ForgettingNothingChangesNothing) {
    Coordinator::recordCapture(QStringLiteral("sig"), capturedFile(QStringLiteral("a.txt")));
    clock->advance(1300);
    const Coordinator::Store before = Coordinator::captureRecordsForTesting();
    Coordinator::forgetCaptureRecords({});
    Coordinator::forgetCaptureRecords({QUrl()});
    EXPECT_EQ(Coordinator::captureRecordsForTesting(), before);
}

TEST_F(ClipboardCaptureCoordinatorTest, ThreadsRecordAndLookUpAtOnce) {
    std::vector<QUrl> files;
    for (int i = 0; i < 200; ++i)
        files.push_back(capturedFile(QStringLiteral("%1.txt").arg(i)));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t]() {
            for (int i = t; i < 200; i += 4) {
                const QString signature = QStringLiteral("sig%1").arg(i);
                Coordinator::recordCapture(signature, files[size_t(i)]);
                Coordinator::recentCaptureRecord(signature);
                Coordinator::forgetCaptureRecords({files[size_t(i)]});
                Coordinator::recordCapture(signature, files[size_t(i)]);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(Coordinator::captureRecordsForTesting().size(), 96);
}

} // namespace
} // namespace kestrup
