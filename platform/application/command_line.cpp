#include "platform/application/command_line.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <sys/stat.h>

namespace kestrup {

namespace {

const QString kAfterCrashPrefix = QStringLiteral("--after-crash=");

// RFC 3986: scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), then ":".
bool hasUrlScheme(const QString& text) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 1)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const char16_t c = text.at(i).unicode();
        const bool alpha = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!(alpha || (i > 0 && other)))
            return false;
    }
    return true;
}

// Plain POSIX paths: QDir and QFileInfo would take a leading ":" for one of
// Qt's built-in resources, which is no file a user can hand over.
bool isAbsolute(const QString& path) {
    return path.startsWith(QLatin1Char('/'));
}

QString absolutePath(const QString& argument, const QString& currentDirectory) {
    return QDir::cleanPath(isAbsolute(argument) ? argument : currentDirectory + QLatin1Char('/') + argument);
}

bool pathExists(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine result;
    bool optionsEnded = false;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments.at(index);
        if (!optionsEnded && argument == QLatin1String("--action")) {
            result.runAction = true;
            result.actionName = arguments.value(index + 1);
            result.actionArguments = arguments.mid(index + 2);
            break;
        }
        if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
            result.openArguments.append(argument);
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--version")) {
            result.showVersion = true;
        } else if (argument == QLatin1String("--help")) {
            result.showHelp = true;
        } else if (argument == QLatin1String("--restarted")) {
            result.relaunched = true;
        } else if (argument.startsWith(kAfterCrashPrefix) && argument.size() > kAfterCrashPrefix.size()) {
            result.relaunched = true;
            result.afterCrashSignal = argument.mid(kAfterCrashPrefix.size());
        } else if (result.error.isEmpty()) {
            result.error = argument.startsWith(QLatin1String("--after-crash"))
                               ? QStringLiteral("--after-crash needs a signal name (--after-crash=SIGNAME)")
                               : QStringLiteral("unknown option %1").arg(argument);
        }
    }
    return result;
}

QString usageText() {
    return QStringLiteral("Usage: kestrup [URL-or-FILE...]\n"
                          "       kestrup --action NAME [ARGS]\n"
                          "\n"
                          "Starts Kestrup, or hands the URLs and files to the Kestrup that is\n"
                          "already running in this session.\n"
                          "\n"
                          "  --action NAME [ARGS]  run an action in Kestrup (starting it when it\n"
                          "                        does not run) and print its result\n"
                          "  --version             print the version and exit\n"
                          "  --help                print this text and exit\n"
                          "  --                    treat every later argument as a URL or file\n");
}

ArgumentKind classifyArgument(const QString& argument, const QString& currentDirectory) {
    if (argument.isEmpty())
        return ArgumentKind::other;
    if (isAbsolute(argument))
        return pathExists(argument) ? ArgumentKind::existingPath : ArgumentKind::other;
    if (hasUrlScheme(argument))
        return ArgumentKind::url;
    return pathExists(absolutePath(argument, currentDirectory)) ? ArgumentKind::existingPath
                                                                : ArgumentKind::other;
}

QString argumentToUrlText(const QString& argument, const QString& currentDirectory) {
    if (classifyArgument(argument, currentDirectory) != ArgumentKind::existingPath)
        return argument;
    return QUrl::fromLocalFile(absolutePath(argument, currentDirectory)).toString(QUrl::FullyEncoded);
}

QStringList argumentsToUrlTexts(const QStringList& arguments, const QString& currentDirectory) {
    QStringList texts;
    texts.reserve(arguments.size());
    for (const QString& argument : arguments)
        texts.append(argumentToUrlText(argument, currentDirectory));
    return texts;
}

} // namespace kestrup
