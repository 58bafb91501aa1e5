#pragma once

// Alerts, save and open dialogs and the system beep. Every question the
// program asks the user goes through the shared prompter, so tests answer
// them with a fake and no test ever runs a modal loop.

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace kestrup {

enum class AlertStyle { warning, informational, critical };

// The answer of the first button; the second is 1001, and so on.
inline constexpr int kAlertFirstButtonReturn = 1000;
// The answers of a save or open dialog.
inline constexpr int kModalResponseCancel = 0;
inline constexpr int kModalResponseOK = 1;

struct AlertTextField {
    QString m_placeholder;
    QString m_text;
    QSizeF m_size{440, 24}; // points
};

struct AlertCheckbox {
    QString m_title;
    bool m_checked = false;
};

// Lets an accessory view end the alert with an answer of its own (a link in
// the view, for instance).
class AlertSession {
public:
    virtual ~AlertSession() = default;
    virtual void stop(int response) = 0;
};

struct Alert {
    AlertStyle m_style = AlertStyle::warning;
    QString m_messageText;
    QString m_informativeText;
    // In order; the first is the default. Empty: one "OK" button.
    QStringList m_buttonTitles;
    std::optional<AlertTextField> m_textField;
    std::optional<AlertCheckbox> m_checkbox;
    // A view of the caller's own below the text, made when the alert shows
    // (parented to the alert, which deletes it).
    std::function<QWidget*(AlertSession& session)> m_accessoryView;
};

struct AlertResult {
    int m_response = kAlertFirstButtonReturn;
    QString m_text;         // the text field's text, when there is one
    bool m_checked = false; // the checkbox's state, when there is one

    bool isFirstButton() const { return m_response == kAlertFirstButtonReturn; }
    // 0 for the first button, 1 for the second, ...; negative for an answer
    // that is no button (an accessory's own code above the buttons' range is
    // still returned as m_response).
    int buttonIndex() const { return m_response - kAlertFirstButtonReturn; }
};

struct SavePanel {
    QString m_title;
    QString m_message;
    QString m_suggestedName;
    QString m_directory; // empty: the dialog's own choice
    QStringList m_allowedMimeTypes;
    QString m_nameFieldLabel; // empty: the dialog's own
    QString m_prompt;         // the confirming button's title; empty: the dialog's own
};

struct OpenPanel {
    QString m_title;
    QString m_message;
    QString m_prompt; // the confirming button's title; empty: the dialog's own
    QString m_directory;
    bool m_canChooseFiles = true;
    bool m_canChooseDirectories = false;
    bool m_allowsMultipleSelection = false;
    bool m_showsHiddenFiles = false;
    QStringList m_allowedMimeTypes;
};

struct PanelResult {
    int m_response = kModalResponseCancel;
    QStringList m_paths; // absolute paths, empty when cancelled

    bool isOK() const { return m_response == kModalResponseOK && !m_paths.isEmpty(); }
};

class Prompter {
public:
    virtual ~Prompter() = default;

    static Prompter& shared();
    // Installs `prompter` (not owned) in place of the desktop's; null puts the
    // desktop's back.
    static void setSharedForTesting(Prompter* prompter);

    // Shows the alert application-modally and returns the answer. Main thread.
    virtual AlertResult runModal(const Alert& alert) = 0;
    virtual PanelResult runSavePanel(const SavePanel& panel) = 0;
    virtual PanelResult runOpenPanel(const OpenPanel& panel) = 0;
    virtual void beep() = 0;
};

// The desktop's prompter: QMessageBox and QFileDialog.
class WidgetPrompter : public Prompter {
public:
    AlertResult runModal(const Alert& alert) override;
    PanelResult runSavePanel(const SavePanel& panel) override;
    PanelResult runOpenPanel(const OpenPanel& panel) override;
    void beep() override;
};

} // namespace kestrup
