// The program's command line, arguments separated by NUL bytes as in argv,
// and the URL texts it hands to the running instance.

#include "platform/application/command_line.h"
#include "tests/fuzz/fuzz_check.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrup;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList arguments;
    for (const QByteArray& argument : bytes.split('\0'))
        arguments.append(QString::fromLocal8Bit(argument));

    const CommandLine commandLine = parseCommandLine(arguments);
    // The root as the current folder, so that relative arguments can name
    // files that exist; nothing is written.
    const QStringList texts = argumentsToUrlTexts(commandLine.openArguments, QStringLiteral("/"));
    fuzz::check(texts.size() == commandLine.openArguments.size(), "one URL text per argument");
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts.at(i) == commandLine.openArguments.at(i))
            continue;
        const QUrl url(texts.at(i), QUrl::StrictMode);
        fuzz::check(url.isLocalFile() && url.toLocalFile().startsWith(QLatin1Char('/')),
                    "a changed argument becomes the file URL of an absolute path");
    }
    return 0;
}
