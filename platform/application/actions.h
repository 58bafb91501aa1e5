#pragma once

// The actions other programs run in the running instance, with a result:
// what each one is called and takes, and what running one answers. The
// program fills the list; `kestrup --action` and the bus read it.

#include <QList>
#include <QString>
#include <QStringList>

namespace kestrup {

struct ActionParameter {
    QString name;          // the key in the request's a{sv}
    bool list = false;     // a list of strings, else one string
    bool required = false; // the action is refused without it
    // The command line's plain arguments fill this parameter (at most one
    // parameter of an action has it).
    bool positional = false;
    // Values are file paths: the command line makes them absolute.
    bool paths = false;
};

struct ActionDescription {
    QString name;
    QString title; // the help text
    QList<ActionParameter> parameters;

    const ActionParameter* parameter(const QString& key) const {
        for (const ActionParameter& candidate : parameters) {
            if (candidate.name == key)
                return &candidate;
        }
        return nullptr;
    }
};

struct ActionReply {
    enum class Status {
        done,             // the action ran (what the action treats as success)
        unknownAction,    // no action has that name
        missingParameter, // a required parameter is missing or of the wrong type
    };
    Status status = Status::done;
    QStringList result; // one line each
    QString message;    // why it was refused
};

} // namespace kestrup
