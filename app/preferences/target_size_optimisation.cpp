#include "app/preferences/target_size_optimisation.h"

#include "app/foundation/installable_provider.h"
#include "app/preferences/drop_zone_config.h"

#include <QFileInfo>

namespace kestrup {

namespace {

const ClopOptimisationBackEnd defaultBackEnd;
InstallableProvider<ClopOptimisationBackEnd> installedBackEnd(defaultBackEnd);

// The file's size; 0 when it is missing, not a file or cannot be read.
qint64 fileSizeBytes(const QUrl& url) {
    if (!url.isLocalFile())
        return 0;
    const QFileInfo info(url.toLocalFile());
    return info.isFile() ? info.size() : 0;
}

// The smaller of the sizes that are known (above 0); 0 when neither is.
qint64 smallestKnownSize(qint64 a, qint64 b) {
    if (a > 0 && b > 0)
        return qMin(a, b);
    return a > 0 ? a : qMax<qint64>(b, 0);
}

} // namespace

const QSet<QString>& clopDownscaleExtensions() {
    // The image and video types by extension and by type name, then the
    // further video extensions, all lower-cased.
    static const QSet<QString> extensions{
        QStringLiteral("jpg"),
        QStringLiteral("jpeg"),
        QStringLiteral("png"),
        QStringLiteral("gif"),
        QStringLiteral("tiff"),
        QStringLiteral("bmp"),
        QStringLiteral("webp"),
        QStringLiteral("avif"),
        QStringLiteral("heic"),
        QStringLiteral("heif"),
        QStringLiteral("quicktimemovie"),
        QStringLiteral("mpeg4movie"),
        QStringLiteral("webm"),
        QStringLiteral("mkv"),
        QStringLiteral("mpeg2video"),
        QStringLiteral("avi"),
        QStringLiteral("m4v"),
        QStringLiteral("mpeg"),
        QStringLiteral("mp4"),
        QStringLiteral("mpeg4"),
        QStringLiteral("mov"),
        QStringLiteral("flv"),
        QStringLiteral("wmv"),
    };
    return extensions;
}

qint64 clopTargetBytes(quint8 targetStep) {
    return (qint64(targetStep) + 1) * kClopTargetStepBytes;
}

// --- the default back end ------------------------------------------------------

ClopOptimisationAnswer ClopOptimisationBackEnd::optimise(const QUrl&, const ClopOptimisationOptions&) const {
    return DomainError{QStringLiteral("Kestrup.ClopOptimisation"), 1,
                       QStringLiteral("The image optimiser is not available.")};
}

void ClopOptimisationBackEnd::markClopOptimised(const ClopOptimisationResponse&) const {}

std::optional<double> ClopOptimisationBackEnd::clopDownscaleFactor(qint64, qint64) const {
    return std::nullopt;
}

const ClopOptimisationBackEnd& clopOptimisationBackEnd() {
    return installedBackEnd.current();
}

void installClopOptimisationBackEnd(const ClopOptimisationBackEnd* backEnd) {
    installedBackEnd.install(backEnd);
}

// --- the target-size loop --------------------------------------------------------

ClopTargetOptimisationOutcome makeClopTargetOptimisationResult(const QUrl& url, quint8 targetStep,
                                                               int attemptLimit) {
    const qint64 initialBytes = fileSizeBytes(url);
    const qint64 target = clopTargetBytes(targetStep);

    ClopTargetOptimisationResult result;
    result.m_originalURL = url;
    result.m_finalURL = url;
    result.m_initialBytes = initialBytes;
    if (initialBytes > 0 && initialBytes <= target) {
        result.m_finalBytes = initialBytes;
        result.m_reachedTarget = true;
        result.m_alreadyWithinTarget = true;
        return result;
    }

    const ClopOptimisationBackEnd& backEnd = clopOptimisationBackEnd();
    const int limit = qMax(1, attemptLimit);
    QUrl current = url;
    qint64 previous = qMax<qint64>(initialBytes, 0);
    qint64 last = previous;
    bool noGain = false;
    for (int attempt = 1;; ++attempt) {
        ClopOptimisationOptions options;
        options.m_aggressive = attempt > 1;
        // Plain and aggressive optimisation come first; only when both fell
        // short is the picture made smaller too.
        if (attempt >= 3 && clopDownscaleExtensions().contains(pathExtension(current.path()).toLower()))
            options.m_downscaleFactor = backEnd.clopDownscaleFactor(qMax(previous, last), target);

        const ClopOptimisationAnswer answer = backEnd.optimise(current, options);
        if (const DomainError* error = std::get_if<DomainError>(&answer))
            return *error;
        const auto& response = std::get<ClopOptimisationResponse>(answer);
        backEnd.markClopOptimised(response);
        if (!response.m_path.isEmpty() && QFileInfo::exists(response.m_path))
            current = QUrl::fromLocalFile(response.m_path);

        last = smallestKnownSize(fileSizeBytes(current), response.m_newBytes);
        result.m_finalURL = current;
        result.m_attempts = attempt;

        if (last > 0 && last <= target) {
            result.m_finalBytes = last;
            result.m_reachedTarget = true;
            return result;
        }
        if (last > 0 && last < previous) {
            if (attempt >= limit) {
                result.m_finalBytes = last;
                return result;
            }
            previous = last;
            noGain = false;
            continue;
        }
        // No smaller than the attempt before: a second such attempt in a row,
        // or the last one allowed, ends the run as stalled.
        if (attempt >= limit || noGain) {
            result.m_finalBytes = last > 0 ? last : previous;
            result.m_stalled = true;
            return result;
        }
        if (last > 0)
            previous = last;
        noGain = true;
    }
}

} // namespace kestrup
