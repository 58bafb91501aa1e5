#pragma once

// The command line of `kestrup`: its options and the URL-or-FILE arguments,
// which travel to the running instance as raw URL texts.

#include <QString>
#include <QStringList>

namespace kestrup {

struct CommandLine {
    bool showVersion = false;
    bool showHelp = false;
    // Started by the program itself (--restarted, or --after-crash=SIGNAME or
    // --after-crash=NSException:<type> after a crash):
    // such a process waits for the bus name instead of handing over to the
    // instance that is still running.
    bool relaunched = false;
    QString afterCrashSignal;
    // The URL-or-FILE arguments, exactly as given.
    QStringList openArguments;
    // --action NAME [ARGS]: runs one action in the running instance; every
    // argument after the name belongs to the action.
    bool runAction = false;
    QString actionName;
    QStringList actionArguments;
    // Set when the command line cannot be used; says why.
    QString error;
};

// Reads the arguments (without the program name). Only "--" options are the
// program's own; anything else, a lone "-" included, is a URL-or-FILE argument,
// and everything after "--" is one too.
CommandLine parseCommandLine(const QStringList& arguments);

// The usage text printed by --help.
QString usageText();

enum class ArgumentKind {
    url,          // has a URL scheme: travels exactly as given
    existingPath, // names an existing file or folder: travels as a file URL
    other,        // neither: travels exactly as given, the receiver decides
};

// Absolute paths are tested as paths first, so that "/tmp/a:b" is a file;
// relative ones only when they have no URL scheme, so that "kestrup:x" stays a
// URL even if such a file happens to exist.
ArgumentKind classifyArgument(const QString& argument, const QString& currentDirectory);

// The text handed over for one argument: a URL as given, an existing path as
// the encoded file URL of its absolute path, anything else as given.
QString argumentToUrlText(const QString& argument, const QString& currentDirectory);
QStringList argumentsToUrlTexts(const QStringList& arguments, const QString& currentDirectory);

} // namespace kestrup
