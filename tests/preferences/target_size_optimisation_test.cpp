#include "app/preferences/target_size_optimisation.h"

#include "tests/support/kestrup_test.h"
#include "tests/support/recording_item_actions.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

constexpr qint64 MiB = 1048576;
using Attempt = test::ScriptedOptimiserBackEnd::Attempt;
using FactorQuestion = test::ScriptedOptimiserBackEnd::FactorQuestion;

class TargetSizeOptimisationTest : public test::KestrupTest {
protected:
    // A sparse file of `bytes` bytes below HOME.
    QUrl fileOfSize(const QString& name, qint64 bytes) const {
        const QString path = makePath(QStringLiteral("media/") + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(bytes));
        return QUrl::fromLocalFile(path);
    }
    // Where the scripted optimiser writes the output of an attempt.
    static QUrl output(const QUrl& input, int attempt) {
        const QString path = input.toLocalFile();
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        return QUrl::fromLocalFile(path.left(dot) + QStringLiteral("-%1").arg(attempt) + path.mid(dot));
    }
    static ClopTargetOptimisationResult resultOf(const ClopTargetOptimisationOutcome& outcome) {
        const auto* result = std::get_if<ClopTargetOptimisationResult>(&outcome);
        EXPECT_NE(result, nullptr) << "the run ended with an error";
        return result ? *result : ClopTargetOptimisationResult{};
    }

    test::ScriptedOptimiserBackEnd m_optimiser;
};

TEST_F(TargetSizeOptimisationTest, TheTargetGrowsByTenMebibytesPerStep) {
    EXPECT_EQ(clopTargetBytes(0), 10 * MiB);
    EXPECT_EQ(clopTargetBytes(2), 30 * MiB);
    EXPECT_EQ(clopTargetBytes(255), 2560 * MiB); // no overflow of the step's type
}

TEST_F(TargetSizeOptimisationTest, AFileWithinTheTargetIsReturnedWithoutAskingTheOptimiser) {
    const QUrl file = fileOfSize(QStringLiteral("small.jpg"), 5 * MiB);
    const ClopTargetOptimisationResult result = resultOf(makeClopTargetOptimisationResult(file, 0, 5));
    EXPECT_EQ(result, (ClopTargetOptimisationResult{file, file, 5 * MiB, 5 * MiB, 0, true, true, false}));
    EXPECT_TRUE(m_optimiser.calls().isEmpty());
}

TEST_F(TargetSizeOptimisationTest, AFileExactlyAtTheTargetCountsAsWithin) {
    const QUrl file = fileOfSize(QStringLiteral("edge.png"), 20 * MiB);
    EXPECT_TRUE(resultOf(makeClopTargetOptimisationResult(file, 1, 5)).m_alreadyWithinTarget);
}

TEST_F(TargetSizeOptimisationTest, EachAttemptWorksOnThePreviousOutputUntilTheTargetIsReached) {
    const QUrl file = fileOfSize(QStringLiteral("photo.jpg"), 40 * MiB);
    m_optimiser.setAttempts({Attempt::output(30 * MiB, 30 * MiB), Attempt::output(20 * MiB, 20 * MiB),
                             Attempt::output(9 * MiB, 9 * MiB)});

    const ClopTargetOptimisationResult result = resultOf(makeClopTargetOptimisationResult(file, 0, 5));

    const QUrl first = output(file, 1);
    const QUrl second = output(first, 2);
    const QUrl third = output(second, 3);
    EXPECT_EQ(result, (ClopTargetOptimisationResult{file, third, 40 * MiB, 9 * MiB, 3, true, false, false}));
    const auto calls = m_optimiser.calls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].m_file, file);
    EXPECT_EQ(calls[1].m_file, first);
    EXPECT_EQ(calls[2].m_file, second);
    // Plain first, aggressive from the second, scaled down from the third.
    EXPECT_EQ(calls[0].m_options, (ClopOptimisationOptions{false, std::nullopt}));
    EXPECT_EQ(calls[1].m_options, (ClopOptimisationOptions{true, std::nullopt}));
    EXPECT_EQ(calls[2].m_options, (ClopOptimisationOptions{true, 0.5}));
    EXPECT_EQ(m_optimiser.factorQuestions(), (QList<FactorQuestion>{{20 * MiB, 10 * MiB}}));
    EXPECT_EQ(m_optimiser.markedPaths(),
              (QStringList{first.toLocalFile(), second.toLocalFile(), third.toLocalFile()}));
}

// Each row: the input's size in MiB, the attempts' sizes in MiB (file and
// reported alike), the attempt limit, and what the run ends with.
struct LoopCase {
    const char* name;
    qint64 inputMiB;
    QList<qint64> sizesMiB;
    int limit;
    int attempts;
    qint64 finalMiB;
    bool reachedTarget;
    bool stalled;
};

class TargetSizeLoopTest : public TargetSizeOptimisationTest,
                           public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TargetSizeLoopTest, StopsWhereTheRulesSay) {
    const LoopCase& row = GetParam();
    const QUrl file = fileOfSize(QStringLiteral("clip.mov"), row.inputMiB * MiB);
    QList<Attempt> attempts;
    for (qint64 size : row.sizesMiB)
        attempts.append(Attempt::output(size * MiB, size * MiB));
    m_optimiser.setAttempts(attempts);

    const ClopTargetOptimisationResult result =
        resultOf(makeClopTargetOptimisationResult(file, 0, row.limit));

    EXPECT_EQ(result.m_attempts, row.attempts);
    EXPECT_EQ(result.m_finalBytes, row.finalMiB * MiB);
    EXPECT_EQ(result.m_reachedTarget, row.reachedTarget);
    EXPECT_EQ(result.m_stalled, row.stalled);
    EXPECT_FALSE(result.m_alreadyWithinTarget);
    EXPECT_EQ(result.m_initialBytes, row.inputMiB * MiB);
    EXPECT_EQ(m_optimiser.calls().size(), row.attempts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetSizeLoopTest,
    ::testing::Values(
        // The third and fourth attempts each gain nothing over the one before.
        LoopCase{"two attempts in a row without gain", 40, {30, 25, 26, 27}, 5, 4, 27, false, true},
        // A gain in between resets the count of attempts without gain.
        LoopCase{"a gain between two misses", 40, {30, 31, 25, 26, 20}, 5, 5, 20, false, false},
        // Each attempt is compared with the one before it, a miss included.
        LoopCase{"smaller than the miss before", 40, {30, 32, 31, 33, 34}, 5, 5, 34, false, true},
        LoopCase{"still shrinking at the limit", 40, {35, 30, 25, 20, 15}, 5, 5, 15, false, false},
        LoopCase{"no gain at the limit", 40, {30, 31}, 2, 2, 31, false, true},
        LoopCase{"a limit below one makes one attempt", 40, {35}, 0, 1, 35, false, false},
        LoopCase{"reached on the last attempt", 40, {30, 10}, 2, 2, 10, true, false}),
    test::namedByLabel);

TEST_F(TargetSizeOptimisationTest, AFileOfUnknownSizeCountsAsAboveTheTarget) {
    const QUrl missing = QUrl::fromLocalFile(makePath(QStringLiteral("media/gone.png")));
    m_optimiser.setAttempts({Attempt::output(4 * MiB, 4 * MiB)});

    const ClopTargetOptimisationResult result = resultOf(makeClopTargetOptimisationResult(missing, 0, 5));

    EXPECT_EQ(m_optimiser.calls().size(), 1);
    EXPECT_EQ(result.m_initialBytes, 0);
    EXPECT_TRUE(result.m_reachedTarget);
    EXPECT_FALSE(result.m_alreadyWithinTarget);
}

TEST_F(TargetSizeOptimisationTest, AMissingOutputLeavesTheCurrentFileAndTheReportedSizeCounts) {
    const QUrl file = fileOfSize(QStringLiteral("photo.jpg"), 40 * MiB);
    // No output file: the size the optimiser reports stands, the input stays current.
    m_optimiser.setAttempts({Attempt::output(-1, 30 * MiB), Attempt::output(-1, 8 * MiB)});

    const ClopTargetOptimisationResult result = resultOf(makeClopTargetOptimisationResult(file, 0, 5));

    ASSERT_EQ(m_optimiser.calls().size(), 2);
    EXPECT_EQ(m_optimiser.calls()[1].m_file, file);
    EXPECT_EQ(result.m_finalURL, file);
    EXPECT_EQ(result.m_finalBytes, 8 * MiB);
    EXPECT_TRUE(result.m_reachedTarget);
}

TEST_F(TargetSizeOptimisationTest, TheSmallerOfFileSizeAndReportedSizeCounts) {
    const QUrl file = fileOfSize(QStringLiteral("photo.jpg"), 40 * MiB);
    // Reported sizes of 0 are unknown; otherwise the smaller known one wins.
    m_optimiser.setAttempts({Attempt::output(30 * MiB, 0), Attempt::output(20 * MiB, 9 * MiB)});

    const ClopTargetOptimisationResult result = resultOf(makeClopTargetOptimisationResult(file, 0, 5));

    EXPECT_EQ(result.m_attempts, 2);
    EXPECT_EQ(result.m_finalBytes, 9 * MiB);
    EXPECT_TRUE(result.m_reachedTarget);
}

TEST_F(TargetSizeOptimisationTest, WithNoSizeKnownTheRunStallsWithThePreviousSize) {
    const QUrl file = fileOfSize(QStringLiteral("photo.jpg"), 40 * MiB);
    m_optimiser.setAttempts(
        {Attempt::output(30 * MiB, 30 * MiB), Attempt::output(0, 0), Attempt::output(0, 0)});

    const ClopTargetOptimisationResult result = resultOf(makeClopTargetOptimisationResult(file, 0, 5));

    EXPECT_EQ(result.m_attempts, 3);
    EXPECT_TRUE(result.m_stalled);
    EXPECT_EQ(result.m_finalBytes, 30 * MiB);
    EXPECT_EQ(result.m_finalURL, output(output(output(file, 1), 2), 3));
}

TEST_F(TargetSizeOptimisationTest, TheDownscaleFactorStartsFromTheSizeTheLastAttemptLeft) {
    const QUrl file = fileOfSize(QStringLiteral("photo.jpg"), 40 * MiB);
    // After a miss, the comparison base rises to the miss's size.
    m_optimiser.setAttempts({Attempt::output(30 * MiB, 30 * MiB), Attempt::output(32 * MiB, 32 * MiB),
                             Attempt::output(25 * MiB, 25 * MiB), Attempt::output(24 * MiB, 24 * MiB)});
    m_optimiser.setDownscaleFactor(std::nullopt);

    resultOf(makeClopTargetOptimisationResult(file, 1, 4));

    EXPECT_EQ(m_optimiser.factorQuestions(),
              (QList<FactorQuestion>{{32 * MiB, 20 * MiB}, {25 * MiB, 20 * MiB}}));
    const auto calls = m_optimiser.calls();
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[2].m_options, (ClopOptimisationOptions{true, std::nullopt}));
}

TEST_F(TargetSizeOptimisationTest, OnlyImagesAndVideosAreScaledDown) {
    const struct {
        const char* name;
        bool scaled;
    } cases[] = {{"report.pdf", false}, {"notes.txt", false}, {"PHOTO.JPG", true}, {"clip.WebM", true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        test::ScriptedOptimiserBackEnd optimiser;
        const QUrl file = fileOfSize(QString::fromUtf8(row.name), 40 * MiB);
        optimiser.setAttempts({Attempt::output(35 * MiB, 35 * MiB), Attempt::output(30 * MiB, 30 * MiB),
                               Attempt::output(5 * MiB, 5 * MiB)});

        resultOf(makeClopTargetOptimisationResult(file, 0, 5));

        EXPECT_EQ(optimiser.factorQuestions().size(), row.scaled ? 1 : 0);
        ASSERT_EQ(optimiser.calls().size(), 3);
        EXPECT_EQ(optimiser.calls()[2].m_options.m_downscaleFactor.has_value(), row.scaled);
    }
}

TEST_F(TargetSizeOptimisationTest, AnOptimiserErrorEndsTheRunWithThatError) {
    const QUrl file = fileOfSize(QStringLiteral("photo.jpg"), 40 * MiB);
    const DomainError failure{QStringLiteral("optimiser"), 7, QStringLiteral("Clop is busy.")};
    m_optimiser.setAttempts({Attempt::output(30 * MiB, 30 * MiB), Attempt::failure(failure)});

    const ClopTargetOptimisationOutcome outcome = makeClopTargetOptimisationResult(file, 0, 5);

    ASSERT_TRUE(std::holds_alternative<DomainError>(outcome));
    EXPECT_EQ(std::get<DomainError>(outcome), failure);
    EXPECT_EQ(m_optimiser.markedPaths().size(), 1); // the failed attempt marks nothing
}

TEST(TargetSizeOptimisationDefaultTest, WithoutTheItemActionsTheOptimiserIsReportedUnavailable) {
    test::TemporaryHome home;
    const QString path = home.filePath(QStringLiteral("big.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(11 * MiB));
    file.close();

    const ClopTargetOptimisationOutcome outcome =
        makeClopTargetOptimisationResult(QUrl::fromLocalFile(path), 0, 5);

    EXPECT_TRUE(std::holds_alternative<DomainError>(outcome));
}

} // namespace
} // namespace kestrup
