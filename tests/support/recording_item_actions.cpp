#include "tests/support/recording_item_actions.h"

#include "platform/dispatch/dispatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kestrup::test {

// --- archives ------------------------------------------------------------------------

RecordingArchiveBackEnd::RecordingArchiveBackEnd() {
    installArchiveExtractionBackEnd(this);
}

RecordingArchiveBackEnd::~RecordingArchiveBackEnd() {
    installArchiveExtractionBackEnd(nullptr);
}

void RecordingArchiveBackEnd::extractZipWithDitto(const QUrl& archive,
                                                  const ZipExtractionCompletion& completion,
                                                  const QPointer<QObject>& context) const {
    ArchiveExtractionOutcome outcome;
    {
        QMutexLocker locker(&m_lock);
        m_zipExtractions.append({archive, context, dispatch::isMainThread()});
        outcome = m_zipOutcome;
    }
    dispatch::runSoon([completion, outcome, context]() { completion(outcome, context); });
}

void RecordingArchiveBackEnd::openArchivesWithArchiveUtility(const QList<QUrl>& archives,
                                                             const ArchiveOpenCompletion& completion) const {
    std::optional<DomainError> error;
    {
        QMutexLocker locker(&m_lock);
        m_opens.append(archives);
        error = m_openError;
    }
    completion(error);
}

void RecordingArchiveBackEnd::finishArchiveExtraction(const std::optional<DomainError>& openError,
                                                      const ArchiveExtractionWatch& watch,
                                                      const ArchiveExtractionCompletion& completion) const {
    ArchiveExtractionOutcome outcome;
    {
        QMutexLocker locker(&m_lock);
        m_finishes.append({openError, watch});
        outcome = openError ? ArchiveExtractionOutcome{{}, openError}
                            : ArchiveExtractionOutcome{m_extractedItems, {}};
    }
    dispatch::runSoon([completion, outcome]() { completion(outcome); });
}

QList<RecordingArchiveBackEnd::ZipExtraction> RecordingArchiveBackEnd::zipExtractions() const {
    QMutexLocker locker(&m_lock);
    return m_zipExtractions;
}

QList<QList<QUrl>> RecordingArchiveBackEnd::opens() const {
    QMutexLocker locker(&m_lock);
    return m_opens;
}

QList<RecordingArchiveBackEnd::Finish> RecordingArchiveBackEnd::finishes() const {
    QMutexLocker locker(&m_lock);
    return m_finishes;
}

void RecordingArchiveBackEnd::setZipOutcome(const ArchiveExtractionOutcome& outcome) {
    QMutexLocker locker(&m_lock);
    m_zipOutcome = outcome;
}

void RecordingArchiveBackEnd::setOpenError(const std::optional<DomainError>& error) {
    QMutexLocker locker(&m_lock);
    m_openError = error;
}

void RecordingArchiveBackEnd::setExtractedItems(const QList<QUrl>& items) {
    QMutexLocker locker(&m_lock);
    m_extractedItems = items;
}

// --- the optimiser -----------------------------------------------------------------

ScriptedOptimiserBackEnd::ScriptedOptimiserBackEnd() {
    installClopOptimisationBackEnd(this);
}

ScriptedOptimiserBackEnd::~ScriptedOptimiserBackEnd() {
    installClopOptimisationBackEnd(nullptr);
}

ClopOptimisationAnswer ScriptedOptimiserBackEnd::optimise(const QUrl& file,
                                                          const ClopOptimisationOptions& options) const {
    Attempt attempt;
    qsizetype number = 0;
    {
        QMutexLocker locker(&m_lock);
        m_calls.append({file, options});
        number = m_calls.size();
        if (number > m_attempts.size()) {
            ADD_FAILURE() << "optimiser asked " << number << " times, scripted for " << m_attempts.size();
            return DomainError{QStringLiteral("test"), 0, QStringLiteral("unscripted attempt")};
        }
        attempt = m_attempts[number - 1];
    }
    if (attempt.m_error)
        return *attempt.m_error;

    const QFileInfo input(file.toLocalFile());
    const QString output =
        attempt.m_inPlace
            ? input.filePath()
            : input.dir().filePath(
                  QStringLiteral("%1-%2.%3").arg(input.completeBaseName()).arg(number).arg(input.suffix()));
    if (attempt.m_fileBytes >= 0) {
        QFile out(output);
        // Sparse: a size of tens of MiB costs no disk space.
        EXPECT_TRUE(out.open(QIODevice::ReadWrite) && out.resize(attempt.m_fileBytes))
            << output.toStdString();
    }
    return ClopOptimisationResponse{output, file, QFileInfo(file.toLocalFile()).size(),
                                    attempt.m_reportedBytes};
}

void ScriptedOptimiserBackEnd::markClopOptimised(const ClopOptimisationResponse& response) const {
    QMutexLocker locker(&m_lock);
    m_markedPaths.append(response.m_path);
}

std::optional<double> ScriptedOptimiserBackEnd::clopDownscaleFactor(qint64 currentBytes,
                                                                    qint64 targetBytes) const {
    QMutexLocker locker(&m_lock);
    m_factorQuestions.append({currentBytes, targetBytes});
    return m_downscaleFactor;
}

void ScriptedOptimiserBackEnd::setAttempts(const QList<Attempt>& attempts) {
    QMutexLocker locker(&m_lock);
    m_attempts = attempts;
}

void ScriptedOptimiserBackEnd::setDownscaleFactor(std::optional<double> factor) {
    QMutexLocker locker(&m_lock);
    m_downscaleFactor = factor;
}

QList<ScriptedOptimiserBackEnd::Call> ScriptedOptimiserBackEnd::calls() const {
    QMutexLocker locker(&m_lock);
    return m_calls;
}

QStringList ScriptedOptimiserBackEnd::markedPaths() const {
    QMutexLocker locker(&m_lock);
    return m_markedPaths;
}

QList<ScriptedOptimiserBackEnd::FactorQuestion> ScriptedOptimiserBackEnd::factorQuestions() const {
    QMutexLocker locker(&m_lock);
    return m_factorQuestions;
}

} // namespace kestrup::test
