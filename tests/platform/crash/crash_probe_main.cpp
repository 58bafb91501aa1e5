// Installs the crash handlers, then crashes the way its argument names. The
// image that the handlers start again prints what it was started with.

#include "platform/crash/crash_handler.h"
#include "platform/crashclient/crash_client.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

int main(int argc, char** argv) {
    using namespace kestrup;
    if (argc > 1 && std::strncmp(argv[1], "--after-crash=", 14) == 0) {
        std::printf("relaunched %d %s %d\n", int(::getpid()), argv[1] + 14, argc);
        return 0;
    }
    QCoreApplication application(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    crashclient::configureScope([](crashclient::Scope& scope) {
        scope.setExtra(QStringLiteral("probe"), QStringLiteral("scope-bytes"));
    });
    if (mode.endsWith(QLatin1String("-consent")))
        crashclient::start({});
    crash::prepare();
    crash::installSignalHandlers();
    crash::setUncaughtExceptionRecorder([](const crash::UncaughtException& exception) {
        std::fprintf(stderr, "recorded %s|%s|%d\n", qPrintable(exception.m_name),
                     qPrintable(exception.m_reason.value_or(QStringLiteral("nil"))),
                     int(exception.m_isMainThread));
    });
    crash::installTerminateHandler();
    std::printf("pid %d\n", int(::getpid()));
    std::fflush(stdout);

    if (mode.startsWith(QLatin1String("terminate")))
        throw std::runtime_error("boom");
    if (mode.startsWith(QLatin1String("throw-int")))
        throw 42;
    if (mode.startsWith(QLatin1String("segv")))
        ::raise(SIGSEGV);
    if (mode.startsWith(QLatin1String("abort")))
        std::abort();
    return 3;
}
