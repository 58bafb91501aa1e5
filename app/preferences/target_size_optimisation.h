#pragma once

// Optimising one image or video with the image optimiser until the file is
// no larger than a size target, with a bounded number of attempts: the target
// arithmetic, the options of each attempt, when to stop and which file is the
// result. The optimiser client, the optimised-file marker and the downscale
// arithmetic belong to the item actions, which install their back end here;
// until they do, the default back end reports the optimiser as unavailable.

#include "app/foundation/domain_error.h"

#include <QSet>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <optional>
#include <variant>

namespace kestrup {

// The lower-cased extensions of the images and videos that an attempt may
// also scale down.
const QSet<QString>& clopDownscaleExtensions();

// Bytes of one target step: 10 MiB.
inline constexpr qint64 kClopTargetStepBytes = 10485760;
// The target of step n: (n + 1) × 10 MiB.
qint64 clopTargetBytes(quint8 targetStep);

// What the options of one attempt set; the back end fixes the rest.
struct ClopOptimisationOptions {
    bool m_aggressive = false;
    std::optional<double> m_downscaleFactor;

    bool operator==(const ClopOptimisationOptions& other) const = default;
};

// The optimiser's answer for one file.
struct ClopOptimisationResponse {
    QString m_path; // the optimised file
    QUrl m_forURL;  // the file it was made from
    qint64 m_oldBytes = 0;
    qint64 m_newBytes = 0; // the size the optimiser reports; 0 when unknown
};

using ClopOptimisationAnswer = std::variant<ClopOptimisationResponse, DomainError>;

// The item actions' side of image optimisation.
class ClopOptimisationBackEnd {
public:
    virtual ~ClopOptimisationBackEnd() = default;

    // Asks the optimiser client to optimise one file and waits for it; its
    // response, or its error.
    virtual ClopOptimisationAnswer optimise(const QUrl& file, const ClopOptimisationOptions& options) const;
    // Marks the files of the response as optimised, so they are not offered
    // again.
    virtual void markClopOptimised(const ClopOptimisationResponse& response) const;
    // The scale factor for a file of `currentBytes` towards `targetBytes`;
    // none when scaling would not help.
    virtual std::optional<double> clopDownscaleFactor(qint64 currentBytes, qint64 targetBytes) const;
};

// The installed back end, else the default. Any thread.
const ClopOptimisationBackEnd& clopOptimisationBackEnd();
// Installs `backEnd` (not owned; it must outlive its use); null restores the
// default.
void installClopOptimisationBackEnd(const ClopOptimisationBackEnd* backEnd);

struct ClopTargetOptimisationResult {
    QUrl m_originalURL;
    QUrl m_finalURL;
    qint64 m_initialBytes = 0;
    qint64 m_finalBytes = 0;
    int m_attempts = 0;
    bool m_reachedTarget = false;
    bool m_alreadyWithinTarget = false;
    bool m_stalled = false;

    bool operator==(const ClopTargetOptimisationResult& other) const = default;
};

// A result, or the optimiser's error that ended the run.
using ClopTargetOptimisationOutcome = std::variant<ClopTargetOptimisationResult, DomainError>;

// Optimises the file until it is no larger than the target of `targetStep`:
// a file already within it is returned untouched; otherwise each attempt
// works on the previous attempt's output and is compared with the attempt
// before it, and the run stops at the first result within the target, after
// `attemptLimit` attempts (at least 1 is made), or after two attempts in a
// row that did not make the file smaller. Blocks while the optimiser works,
// so callers run it off the main thread.
ClopTargetOptimisationOutcome makeClopTargetOptimisationResult(const QUrl& url, quint8 targetStep,
                                                               int attemptLimit);

} // namespace kestrup
