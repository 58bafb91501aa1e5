#pragma once

// Stand-ins for the item actions' back ends of archive extraction and image
// optimisation: they record every request and answer as the test scripts
// them. Each installs itself while it lives. Thread-safe, since the program
// calls them from background threads.

#include "app/preferences/archive_extraction_start.h"
#include "app/preferences/target_size_optimisation.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QUrl>

#include <optional>

namespace kestrup::test {

class RecordingArchiveBackEnd : public ArchiveExtractionBackEnd {
public:
    struct ZipExtraction {
        QUrl m_archive;
        QPointer<QObject> m_context;
        bool m_onMainThread = false;
    };
    struct Finish {
        std::optional<DomainError> m_openError;
        ArchiveExtractionWatch m_watch;
    };

    RecordingArchiveBackEnd();
    ~RecordingArchiveBackEnd() override;

    void extractZipWithDitto(const QUrl& archive, const ZipExtractionCompletion& completion,
                             const QPointer<QObject>& context) const override;
    void openArchivesWithArchiveUtility(const QList<QUrl>& archives,
                                        const ArchiveOpenCompletion& completion) const override;
    void finishArchiveExtraction(const std::optional<DomainError>& openError,
                                 const ArchiveExtractionWatch& watch,
                                 const ArchiveExtractionCompletion& completion) const override;

    // --- what was asked ---------------------------------------------------------
    QList<ZipExtraction> zipExtractions() const;
    QList<QList<QUrl>> opens() const;
    QList<Finish> finishes() const;

    // --- answers ------------------------------------------------------------------
    // The zip road's outcome, delivered on the main queue.
    void setZipOutcome(const ArchiveExtractionOutcome& outcome);
    // The open's error; none by default.
    void setOpenError(const std::optional<DomainError>& error);
    // The items the watch after a successful open finds, delivered on the
    // main queue.
    void setExtractedItems(const QList<QUrl>& items);

private:
    mutable QMutex m_lock;
    mutable QList<ZipExtraction> m_zipExtractions;
    mutable QList<QList<QUrl>> m_opens;
    mutable QList<Finish> m_finishes;
    ArchiveExtractionOutcome m_zipOutcome;
    std::optional<DomainError> m_openError;
    QList<QUrl> m_extractedItems;
};

class ScriptedOptimiserBackEnd : public ClopOptimisationBackEnd {
public:
    // One attempt's answer. The output is a sparse file of `m_fileBytes`
    // bytes beside the input, named "<input stem>-<attempt>.<input
    // extension>", or the input itself when `m_inPlace`; none is written when
    // `m_fileBytes` is negative (the response then names a missing file).
    struct Attempt {
        qint64 m_fileBytes = -1;
        qint64 m_reportedBytes = 0;
        bool m_inPlace = false;
        std::optional<DomainError> m_error;

        // A new output file of `fileBytes` whose size the optimiser reports as `reportedBytes`.
        static Attempt output(qint64 fileBytes, qint64 reportedBytes) {
            Attempt attempt;
            attempt.m_fileBytes = fileBytes;
            attempt.m_reportedBytes = reportedBytes;
            return attempt;
        }
        static Attempt failure(const DomainError& error) {
            Attempt attempt;
            attempt.m_error = error;
            return attempt;
        }
    };
    struct Call {
        QUrl m_file;
        ClopOptimisationOptions m_options;
    };
    struct FactorQuestion {
        qint64 m_currentBytes = 0;
        qint64 m_targetBytes = 0;
        bool operator==(const FactorQuestion& other) const = default;
    };

    ScriptedOptimiserBackEnd();
    ~ScriptedOptimiserBackEnd() override;

    ClopOptimisationAnswer optimise(const QUrl& file, const ClopOptimisationOptions& options) const override;
    void markClopOptimised(const ClopOptimisationResponse& response) const override;
    std::optional<double> clopDownscaleFactor(qint64 currentBytes, qint64 targetBytes) const override;

    // Answers in order; a call past the script is a test failure.
    void setAttempts(const QList<Attempt>& attempts);
    // What `clopDownscaleFactor` answers.
    void setDownscaleFactor(std::optional<double> factor);

    QList<Call> calls() const;
    // The output paths of the responses marked as optimised, in order.
    QStringList markedPaths() const;
    QList<FactorQuestion> factorQuestions() const;

private:
    mutable QMutex m_lock;
    QList<Attempt> m_attempts;
    std::optional<double> m_downscaleFactor = 0.5;
    mutable QList<Call> m_calls;
    mutable QStringList m_markedPaths;
    mutable QList<FactorQuestion> m_factorQuestions;
};

} // namespace kestrup::test
