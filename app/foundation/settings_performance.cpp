#include "app/foundation/settings_performance.h"

#include "app/foundation/log.h"
#include "app/foundation/setting_keys.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <mutex>

namespace kestrup {

namespace {

constexpr QLatin1String kPrefix("SETTINGS_PERF | ");
constexpr double kEnabledCacheSeconds = 2.0;
constexpr int kMaxCallsiteLength = 240;
constexpr int kMaxFrames = 64;

// The trace is meant for the main thread; the lock only keeps a stray call
// from another thread from corrupting the tables. It is never held while a
// line is logged or a details callback runs.
struct SettingsPerfState {
    std::mutex mutex;
    std::optional<bool> enabledAnswer;
    double enabledAnsweredAt = 0;
    QHash<QString, int> counts;
    QHash<QString, double> lastTimes;
    QHash<QString, double> sectionSwitchStarts;
};

SettingsPerfState& settingsPerfState() {
    static SettingsPerfState state;
    return state;
}

qint64 durationMs(double start, double end) {
    // Halves round away from zero.
    return std::llround((end - start) * 1000.0);
}

void logPerf(const QString& line) {
    logMessage(kPrefix + line, LogMessageType::warning);
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

struct CountStep {
    int count = 0;
    bool due = false;
    QString deltaToken;
};

// Steps 1 to 5 of every COUNT variant: count the call, note its time and say
// whether a line is due.
std::optional<CountStep> countCall(const QString& label, const std::optional<QString>& key, int every) {
    if (!isSettingsPerformanceLoggingEnabled())
        return std::nullopt;
    const QString compound = key ? label + QLatin1Char('|') + *key : label;
    const double now = dispatch::now();
    CountStep step;
    {
        SettingsPerfState& state = settingsPerfState();
        std::lock_guard guard(state.mutex);
        step.count = state.counts.value(compound) + 1;
        state.counts.insert(compound, step.count);
        const auto previous = state.lastTimes.constFind(compound);
        step.deltaToken = previous == state.lastTimes.constEnd()
                              ? QStringLiteral("deltaMs:first")
                              : QStringLiteral("deltaMs:%1").arg(durationMs(*previous, now));
        state.lastTimes.insert(compound, now);
    }
    step.due = step.count < 4 || (every >= 1 && step.count % every == 0);
    return step;
}

void logCount(const QString& label, const std::optional<QString>& key, const CountStep& step,
              const QString& suffix) {
    if (!isSettingsPerformanceLoggingEnabled())
        return;
    QString line = QStringLiteral("COUNT label:") + label;
    if (key)
        line += QStringLiteral(" key:") + *key;
    line += QStringLiteral(" count:%1 ").arg(step.count) + step.deltaToken + suffix;
    logPerf(line);
}

// One backtrace_symbols line with its C++ name demangled, so that a frame
// reads "module(kestrup::Class::function(args)+0x1c) [0x...]".
QString demangledFrame(const char* symbol) {
    QString line = QString::fromLocal8Bit(symbol);
    const qsizetype open = line.indexOf(QLatin1Char('('));
    const qsizetype plus = line.indexOf(QLatin1Char('+'), open + 1);
    if (open < 0 || plus <= open + 1)
        return line;
    const QByteArray mangled = line.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = 0;
    char* name = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
    if (status == 0 && name)
        line.replace(open + 1, plus - open - 1, QString::fromLocal8Bit(name));
    std::free(name);
    return line;
}

} // namespace

bool isSettingsPerformanceLoggingEnabled() {
    SettingsPerfState& state = settingsPerfState();
    const double now = dispatch::now();
    {
        std::lock_guard guard(state.mutex);
        if (state.enabledAnswer && now - state.enabledAnsweredAt < kEnabledCacheSeconds)
            return *state.enabledAnswer;
    }
    Defaults& defaults = Defaults::standard();
    const bool requested = defaults.boolForKey(QString(foundationkeys::settingsPerformanceLoggingEnabled)) ||
                           qgetenv("KESTRUP_SETTINGS_PERF_LOGGING") == "1";
    const bool debug =
        debugModeEnabled.load() || defaults.boolObject(QString(foundationkeys::debugModeKey)).value_or(false);
    const bool enabled = requested && debug;
    std::lock_guard guard(state.mutex);
    state.enabledAnswer = enabled;
    state.enabledAnsweredAt = now;
    return enabled;
}

double settingsPerfBegin(const QString& label, const std::optional<QString>& detail) {
    const double now = dispatch::now();
    if (isSettingsPerformanceLoggingEnabled()) {
        QString line = label + QStringLiteral(" START");
        if (detail && !detail->isEmpty())
            line += QLatin1Char(' ') + *detail;
        logPerf(line);
    }
    return now;
}

void settingsPerfEnd(const QString& label, double start, const std::optional<QString>& detail) {
    if (!isSettingsPerformanceLoggingEnabled())
        return;
    QString line = label + QStringLiteral(" END durationMs:%1").arg(durationMs(start, dispatch::now()));
    if (detail && !detail->isEmpty())
        line += QLatin1Char(' ') + *detail;
    logPerf(line);
}

void settingsPerfSectionSwitchRequested(const QString& section, const QString& source) {
    if (!isSettingsPerformanceLoggingEnabled())
        return;
    {
        SettingsPerfState& state = settingsPerfState();
        std::lock_guard guard(state.mutex);
        state.sectionSwitchStarts.insert(section, dispatch::now());
    }
    logPerf(QStringLiteral("SECTION_SWITCH REQUEST section:") + section + QStringLiteral(" source:") +
            source);
}

void settingsPerfSectionAppeared(const QString& section, const QString& source) {
    if (!isSettingsPerformanceLoggingEnabled())
        return;
    std::optional<double> start;
    {
        SettingsPerfState& state = settingsPerfState();
        std::lock_guard guard(state.mutex);
        const auto it = state.sectionSwitchStarts.constFind(section);
        if (it != state.sectionSwitchStarts.constEnd()) {
            start = *it;
            state.sectionSwitchStarts.erase(it);
        }
    }
    QString line =
        QStringLiteral("SECTION_SWITCH APPEARED section:") + section + QStringLiteral(" source:") + source;
    if (start)
        line += QStringLiteral(" durationMs:%1").arg(durationMs(*start, dispatch::now()));
    else
        line += QStringLiteral(" withoutStartMarker");
    logPerf(line);
}

int settingsPerfCount(const QString& label, const std::optional<QString>& key, int every) {
    const std::optional<CountStep> step = countCall(label, key, every);
    if (!step)
        return 0;
    if (step->due)
        logCount(label, key, *step, QString());
    return step->count;
}

// Not inlined, so that the caller is always two frames above the symbol lookup.
__attribute__((noinline)) int settingsPerfCountWithCallsite(const QString& label,
                                                            const std::optional<QString>& key, int every) {
    const std::optional<CountStep> step = countCall(label, key, every);
    if (!step)
        return 0;
    if (step->due)
        logCount(label, key, *step, QStringLiteral(" callsite:") + settingsPerfCallsite(2));
    return step->count;
}

__attribute__((noinline)) int settingsPerfCountWithAsyncFlag(const QString& label,
                                                             const std::optional<QString>& key, int every,
                                                             bool asyncNotify) {
    const std::optional<CountStep> step = countCall(label, key, every);
    if (!step)
        return 0;
    if (step->due)
        logCount(label, key, *step,
                 QStringLiteral(" asyncNotify:") + boolText(asyncNotify) + QStringLiteral(" callsite:") +
                     settingsPerfCallsite(2));
    return step->count;
}

int settingsPerfCountWithDetails(const QString& label, const std::optional<QString>& key, int every,
                                 const std::function<std::optional<QString>()>& details) {
    const std::optional<CountStep> step = countCall(label, key, every);
    if (!step)
        return 0;
    if (step->due) {
        const std::optional<QString> text = details ? details() : std::nullopt;
        logCount(label, key, *step, text ? QLatin1Char(' ') + *text : QString());
    }
    return step->count;
}

__attribute__((noinline)) QString settingsPerfCallsite(int skip) {
    if (!isSettingsPerformanceLoggingEnabled())
        return QStringLiteral("disabled");
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    char** symbols = ::backtrace_symbols(frames, count);
    QStringList all;
    for (int i = 0; i < count && symbols; ++i)
        all.append(demangledFrame(symbols[i]));
    std::free(symbols);
    // Frames are counted from this function's own, whatever a sanitiser or
    // the C library put above it.
    qsizetype own = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.at(i).contains(QLatin1String("kestrup::settingsPerfCallsite("))) {
            own = i;
            break;
        }
    }
    const QStringList lines = all.mid(own + std::max(skip, 0));
    if (lines.isEmpty())
        return QStringLiteral("unknown");

    QString frame = lines.first();
    for (const QString& line : std::as_const(lines)) {
        if (line.contains(QLatin1String("kestrup")) && !line.contains(QLatin1String("settingsPerformance")) &&
            !line.contains(QLatin1String("postPreferencesChanged"))) {
            frame = line;
            break;
        }
    }
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    frame.replace(whiteSpace, QStringLiteral(" "));
    return frame.trimmed().left(kMaxCallsiteLength);
}

void resetSettingsPerformanceStateForTesting() {
    SettingsPerfState& state = settingsPerfState();
    std::lock_guard guard(state.mutex);
    state.enabledAnswer.reset();
    state.enabledAnsweredAt = 0;
    state.counts.clear();
    state.lastTimes.clear();
    state.sectionSwitchStarts.clear();
}

} // namespace kestrup
