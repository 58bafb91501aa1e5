#pragma once

// How the checks of settings backups and settings profiles report a refusal,
// and the alert that shows one to the user.

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace kestrup::SettingsBackup {

struct Failure {
    enum class Case {
        invalidSetting,     // one setting is unknown or its value is refused (`m_key` names it)
        invalidDocument,    // a document or a settings dictionary is malformed, too large or inconsistent
        unsupportedVersion, // the document's format version is not the one this program writes
        wrongApplication,   // the document belongs to another application
        writeFailed,        // imported settings could not be made durable
    };

    Case m_case = Case::invalidDocument;
    QString m_key;

    static Failure invalidSetting(const QString& key) { return {Case::invalidSetting, key}; }
    static Failure invalidDocument() { return {Case::invalidDocument, {}}; }
    static Failure unsupportedVersion() { return {Case::unsupportedVersion, {}}; }
    static Failure wrongApplication() { return {Case::wrongApplication, {}}; }
    static Failure writeFailed() { return {Case::writeFailed, {}}; }

    bool operator==(const Failure& other) const = default;
};

// An error of another layer (the property-list reader, the JSON decoder, the
// file system) that the backup operations pass on unchanged.
struct ForeignError {
    QString m_description; // the sentence shown to the user
    QString m_detail;      // for the log: where and why
    bool operator==(const ForeignError& other) const = default;
};

using Error = std::variant<Failure, ForeignError>;

// A value, or the error that prevented it.
template <typename T> using Result = std::variant<T, Error>;

inline bool isFailure(const Error& error, Failure::Case which) {
    const Failure* failure = std::get_if<Failure>(&error);
    return failure && failure->m_case == which;
}

// The failure alert as data, for the prompter to show: a modal alert with the
// warning style, the message text, the informative text and its buttons.
struct FailureAlert {
    bool m_warningStyle = true;
    QString m_messageText;
    QString m_informativeText;
    QStringList m_buttons;
    bool operator==(const FailureAlert& other) const = default;
};

// "Settings Backup Failed" with the text that belongs to the error and "OK";
// the key of `invalidSetting` is not shown.
FailureAlert failureAlert(const Error& error);

} // namespace kestrup::SettingsBackup
