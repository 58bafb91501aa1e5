// Desktop entries: the whole input as the text of an entry, and its first
// line as an Exec line expanded for the URLs on the lines after it.

#include "platform/workspace/desktop_entry.h"
#include "tests/fuzz/fuzz_check.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrup;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)parseDesktopEntry(text);

    const QStringList lines = text.split(QLatin1Char('\n'));
    const QString exec = lines.constFirst();
    QList<QUrl> urls;
    for (qsizetype i = 1; i < lines.size(); ++i)
        urls.append(QUrl(lines.at(i)));

    const std::optional<QStringList> arguments = splitExecLine(exec);
    const std::optional<QList<QStringList>> commands = desktopEntryCommandLines(exec, urls);
    // Both read the same quoting; expanding can only fail where splitting does
    // or where there is nothing to start.
    fuzz::check(commands.has_value() <= arguments.has_value(),
                "an Exec line that does not split never expands");
    if (commands) {
        for (const QStringList& command : *commands)
            fuzz::check(!command.isEmpty() && !command.constFirst().isEmpty(),
                        "every program start names a program");
    }
    return 0;
}
