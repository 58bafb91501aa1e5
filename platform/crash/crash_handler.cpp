#include "platform/crash/crash_handler.h"

#include "platform/crashclient/crash_client.h"
#include "platform/paths/paths.h"
#include "platform/syslog/system_log.h"

#include "kestrup_version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace kestrup::crash {

namespace {

constexpr int kSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGTRAP};
constexpr int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);
constexpr const char* kSignalNames[] = {"SIGABRT", "SIGILL", "SIGSEGV", "SIGFPE", "SIGBUS", "SIGTRAP"};
constexpr char kAfterCrashOption[] = "--after-crash=";
constexpr char kReportsFolderName[] = "CrashReports";
constexpr int kMaxFrames = 128;
// Room for the handler below the interrupted code's stack, which may be the
// one that overflowed.
constexpr std::size_t kAlternateStackSize = 256 * 1024;

// Prepared by prepare(); read by the handlers.
int g_folderFd = -1;
char g_executable[PATH_MAX] = "/proc/self/exe";
char g_signalArguments[kSignalCount][64];
// The thread that is writing a report, 0 when none.
std::atomic<long> g_handlingThread{0};

UncaughtExceptionRecorder& recorder() {
    static auto* instance = new UncaughtExceptionRecorder;
    return *instance;
}

long currentThreadId() {
    return long(::syscall(SYS_gettid));
}

void logLine(const QString& message) {
    syslog::write(syslog::programSubsystem, QStringLiteral("crash"), message, syslog::Type::error);
}

// --- async-signal-safe text -----------------------------------------------------

// A fixed buffer filled without allocating.
struct Text {
    char data[512];
    std::size_t size = 0;

    void append(const char* text) {
        while (*text && size + 1 < sizeof data)
            data[size++] = *text++;
        data[size] = '\0';
    }
    void appendNumber(unsigned long long value, int width = 1) {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (count < width)
            digits[count++] = '0';
        while (count > 0 && size + 1 < sizeof data)
            data[size++] = digits[--count];
        data[size] = '\0';
    }
};

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= std::size_t(written);
    }
}

void writeText(int fd, const Text& text) {
    writeAll(fd, text.data, text.size);
}

void writeString(int fd, const char* text) {
    writeAll(fd, text, std::strlen(text));
}

struct CivilTime {
    long long year;
    unsigned month, day, hour, minute, second;
};

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's
// algorithm), since gmtime_r is not async-signal-safe.
CivilTime civilTime(long long secondsSince1970) {
    long long days = secondsSince1970 / 86400;
    long long rest = secondsSince1970 % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    CivilTime time{};
    time.day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    time.month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    time.year = static_cast<long long>(yearOfEra) + era * 400 + (time.month <= 2 ? 1 : 0);
    time.hour = unsigned(rest / 3600);
    time.minute = unsigned(rest % 3600 / 60);
    time.second = unsigned(rest % 60);
    return time;
}

void appendStamp(Text& text, const CivilTime& time, const char* dateTimeSeparator,
                 const char* timeSeparator) {
    text.appendNumber(static_cast<unsigned long long>(time.year), 4);
    text.append("-");
    text.appendNumber(time.month, 2);
    text.append("-");
    text.appendNumber(time.day, 2);
    text.append(dateTimeSeparator);
    text.appendNumber(time.hour, 2);
    text.append(timeSeparator);
    text.appendNumber(time.minute, 2);
    text.append(timeSeparator);
    text.appendNumber(time.second, 2);
}

Text reportName(long long secondsSince1970, long long pid, int counter) {
    Text name;
    name.append("Kestrup-");
    appendStamp(name, civilTime(secondsSince1970), "-", "");
    name.append("-");
    name.appendNumber(static_cast<unsigned long long>(pid));
    if (counter > 1) {
        name.append("-");
        name.appendNumber(static_cast<unsigned long long>(counter));
    }
    name.append(".crash");
    return name;
}

// Creates the report exclusively; -1 when there is no folder or no free name.
int createReport(long long secondsSince1970) {
    if (g_folderFd < 0)
        return -1;
    const long long pid = ::getpid();
    for (int counter = 1; counter < 1000; ++counter) {
        const Text name = reportName(secondsSince1970, pid, counter);
        const int fd = ::openat(g_folderFd, name.data, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST && errno != EINTR)
            return -1;
    }
    return -1;
}

// Writes a whole report; `what` is its first line ("Signal: SIGSEGV", ...).
void writeReport(const char* what, const char* detail, void* const* frames, int frameCount) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int fd = createReport(now.tv_sec);
    if (fd < 0)
        return;
    writeString(fd, what);
    writeString(fd, "\n");
    if (detail) {
        writeString(fd, detail);
        writeString(fd, "\n");
    }
    Text header;
    header.append("Time: ");
    appendStamp(header, civilTime(now.tv_sec), " ", ":");
    header.append(" UTC\nVersion: ");
    header.append(KESTRUP_VERSION);
    header.append("\nPID: ");
    header.appendNumber(static_cast<unsigned long long>(::getpid()));
    header.append("\nBacktrace:\n");
    writeText(fd, header);
    if (frameCount > 0)
        ::backtrace_symbols_fd(frames, frameCount, fd);
    // The scope only while the user agreed to crash reporting.
    const crashclient::SerializedScope scope = crashclient::serializedScopeForCrashReport();
    if (scope.m_size > 0) {
        writeString(fd, "Scope:\n");
        writeAll(fd, scope.m_data, scope.m_size);
        writeString(fd, "\n");
    }
    ::close(fd);
}

[[noreturn]] void relaunch(char* afterCrashArgument, int exitCode) {
    char* arguments[] = {g_executable, afterCrashArgument, nullptr};
    ::execv("/proc/self/exe", arguments);
    ::_exit(exitCode);
}

// Only one report per crash: a second thread that crashes meanwhile waits for
// the exec; the same thread crashing again inside the handler gives up.
void enterReport(int exitCode) {
    const long self = currentThreadId();
    long expected = 0;
    if (g_handlingThread.compare_exchange_strong(expected, self))
        return;
    if (expected == self)
        ::_exit(exitCode);
    for (;;)
        ::pause();
}

void handleFatalSignal(int signalNumber) {
    enterReport(128 + signalNumber);
    int index = 0;
    while (index < kSignalCount && kSignals[index] != signalNumber)
        ++index;
    void* frames[kMaxFrames];
    const int frameCount = ::backtrace(frames, kMaxFrames);
    Text what;
    what.append("Signal: ");
    what.append(index < kSignalCount ? kSignalNames[index] : "unknown");
    what.append(" (");
    what.appendNumber(static_cast<unsigned long long>(signalNumber));
    what.append(")");
    writeReport(what.data, nullptr, frames, frameCount);
    if (index == kSignalCount)
        ::_exit(128 + signalNumber);
    relaunch(g_signalArguments[index], 128 + signalNumber);
}

QString demangled(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString text = QString::fromUtf8(status == 0 && readable ? readable : name);
    std::free(readable);
    return text;
}

QString threadDescription() {
    char name[64] = {};
    ::pthread_getname_np(::pthread_self(), name, sizeof name);
    return QStringLiteral("<thread: tid=%1, name=%2>").arg(currentThreadId()).arg(QString::fromUtf8(name));
}

[[noreturn]] void handleTerminate() {
    enterReport(128 + SIGABRT);
    const UncaughtException exception = describeCurrentException();
    if (recorder()) {
        try {
            recorder()(exception);
        } catch (...) {
            // The report and the relaunch matter more than the record.
        }
    }
    const QByteArray what =
        QStringLiteral("Exception: crash - NSException %1").arg(exception.m_name).toUtf8();
    const QByteArray reason =
        QStringLiteral("Reason: %1").arg(exception.m_reason.value_or(QStringLiteral("nil"))).toUtf8();
    void* frames[kMaxFrames];
    const int frameCount = ::backtrace(frames, kMaxFrames);
    writeReport(what.constData(), reason.constData(), frames, frameCount);
    static QByteArray argument;
    argument = QByteArray(kAfterCrashOption) + exceptionMarker(exception.m_name).toUtf8();
    relaunch(argument.data(), 128 + SIGABRT);
}

} // namespace

QList<int> fatalSignals() {
    return QList<int>(std::begin(kSignals), std::end(kSignals));
}

QString signalName(int signalNumber) {
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == signalNumber)
            return QString::fromLatin1(kSignalNames[i]);
    if (signalNumber == SIGPIPE)
        return QStringLiteral("SIGPIPE");
    if (signalNumber == SIGHUP)
        return QStringLiteral("SIGHUP");
    return QStringLiteral("SIG%1").arg(signalNumber);
}

QString exceptionMarker(const QString& name) {
    return QString::fromLatin1(kExceptionMarkerPrefix) + name;
}

QString restartReasonForMarker(const QString& marker) {
    const QString prefix = QString::fromLatin1(kExceptionMarkerPrefix);
    if (marker.startsWith(prefix))
        return QStringLiteral("crash - NSException ") + marker.mid(prefix.size());
    return QStringLiteral("crash - ") + marker;
}

bool prepare() {
    const ssize_t length = ::readlink("/proc/self/exe", g_executable, sizeof g_executable - 1);
    if (length > 0)
        g_executable[length] = '\0';
    for (int i = 0; i < kSignalCount; ++i) {
        Text argument;
        argument.append(kAfterCrashOption);
        argument.append(kSignalNames[i]);
        std::memcpy(g_signalArguments[i], argument.data, argument.size + 1);
    }

    // backtrace() loads the unwinder on its first call, which allocates: do it
    // now rather than in a handler.
    void* frames[4];
    ::backtrace(frames, 4);

    static void* alternateStack = nullptr;
    if (!alternateStack) {
        alternateStack = std::malloc(kAlternateStackSize);
        stack_t stack{};
        stack.ss_sp = alternateStack;
        stack.ss_size = kAlternateStackSize;
        if (!alternateStack || ::sigaltstack(&stack, nullptr) != 0)
            logLine(QStringLiteral("Error: cannot set up the crash handler's stack: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }

    if (g_folderFd >= 0) {
        ::close(g_folderFd);
        g_folderFd = -1;
    }
    const QString folder = paths::appState() + QLatin1Char('/') + QLatin1String(kReportsFolderName);
    const QByteArray encoded = QFile::encodeName(folder);
    if (!QDir().mkpath(folder) || ::chmod(encoded.constData(), 0700) != 0) {
        logLine(QStringLiteral("Error: cannot create the crash report folder %1").arg(folder));
        return false;
    }
    g_folderFd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_folderFd < 0) {
        logLine(QStringLiteral("Error: cannot open the crash report folder %1: %2")
                    .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    return true;
}

void installSignalHandlers() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handleFatalSignal;
    // A second fatal signal waits while the report is written.
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : kSignals)
        sigaddset(&action.sa_mask, signalNumber);
    action.sa_flags = SA_ONSTACK;
    for (const int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

void setUncaughtExceptionRecorder(UncaughtExceptionRecorder recorderFunction) {
    recorder() = std::move(recorderFunction);
}

void installTerminateHandler() {
    std::set_terminate(handleTerminate);
}

UncaughtException describeCurrentException() {
    UncaughtException exception;
    const std::exception_ptr current = std::current_exception();
    if (!current) {
        exception.m_name = QStringLiteral("std::terminate");
    } else {
        const std::type_info* type = abi::__cxa_current_exception_type();
        exception.m_name = type ? demangled(type->name()) : QStringLiteral("unknown");
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            exception.m_reason = QString::fromUtf8(error.what());
        } catch (...) {
        }
    }
    void* frames[kMaxFrames];
    const int frameCount = ::backtrace(frames, kMaxFrames);
    if (char** symbols = ::backtrace_symbols(frames, frameCount)) {
        for (int i = 0; i < frameCount; ++i)
            exception.m_callStackSymbols.append(QString::fromLocal8Bit(symbols[i]));
        std::free(symbols);
    }
    for (int i = 0; i < frameCount; ++i)
        exception.m_callStackReturnAddresses.append(quint64(reinterpret_cast<quintptr>(frames[i])));
    const QCoreApplication* application = QCoreApplication::instance();
    exception.m_isMainThread = application && QThread::currentThread() == application->thread();
    exception.m_threadDescription = threadDescription();
    return exception;
}

QString reportFileName(qint64 secondsSince1970, qint64 pid, int counter) {
    return QString::fromLatin1(reportName(secondsSince1970, pid, counter).data);
}

} // namespace kestrup::crash
