#include "platform/prompter/prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>

namespace kestrup {

namespace {

std::atomic<Prompter*> s_installed{nullptr};

QMessageBox::Icon iconOf(AlertStyle style) {
    switch (style) {
    case AlertStyle::warning:
        return QMessageBox::Warning;
    case AlertStyle::informational:
        return QMessageBox::Information;
    case AlertStyle::critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// An accessory's own answer ends the message box's loop with that code.
class MessageBoxSession : public AlertSession {
public:
    explicit MessageBoxSession(QMessageBox& box) : m_box(box) {}
    void stop(int response) override {
        m_response = response;
        m_box.done(response);
    }
    std::optional<int> m_response;

private:
    QMessageBox& m_box;
};

// The name filters of the dialog for MIME types ("ZIP archive (*.zip)").
QStringList nameFilters(const QStringList& mimeTypes) {
    QStringList filters;
    const QMimeDatabase database;
    for (const QString& name : mimeTypes) {
        const QMimeType type = database.mimeTypeForName(name);
        if (type.isValid())
            filters.append(type.filterString());
    }
    return filters;
}

} // namespace

Prompter& Prompter::shared() {
    if (Prompter* installed = s_installed.load())
        return *installed;
    static WidgetPrompter desktop;
    return desktop;
}

void Prompter::setSharedForTesting(Prompter* prompter) {
    s_installed.store(prompter);
}

AlertResult WidgetPrompter::runModal(const Alert& alert) {
    QMessageBox box;
    box.setIcon(iconOf(alert.m_style));
    box.setText(alert.m_messageText);
    box.setInformativeText(alert.m_informativeText);
    const QStringList titles = alert.m_buttonTitles.isEmpty()
                                   ? QStringList{QApplication::translate("QPlatformTheme", "OK")}
                                   : alert.m_buttonTitles;
    QList<QAbstractButton*> buttons;
    for (const QString& title : titles)
        buttons.append(
            box.addButton(title, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));

    // QMessageBox has no accessory area: the extra widgets go below its text.
    auto* accessory = new QWidget;
    auto* layout = new QVBoxLayout(accessory);
    layout->setContentsMargins(0, 0, 0, 0);
    QLineEdit* field = nullptr;
    if (alert.m_textField) {
        field = new QLineEdit(alert.m_textField->m_text);
        field->setPlaceholderText(alert.m_textField->m_placeholder);
        field->setMinimumSize(alert.m_textField->m_size.toSize());
        layout->addWidget(field);
    }
    QCheckBox* checkbox = nullptr;
    if (alert.m_checkbox) {
        checkbox = new QCheckBox(alert.m_checkbox->m_title);
        checkbox->setChecked(alert.m_checkbox->m_checked);
        layout->addWidget(checkbox);
    }
    MessageBoxSession session(box);
    if (alert.m_accessoryView) {
        if (QWidget* view = alert.m_accessoryView(session))
            layout->addWidget(view);
    }
    if (layout->count() > 0) {
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
    } else {
        delete accessory;
    }
    if (field)
        field->setFocus();

    box.exec();
    AlertResult result;
    if (session.m_response) {
        result.m_response = *session.m_response;
    } else {
        const auto index = buttons.indexOf(box.clickedButton());
        // Closing the box without a button is the last button's answer, the
        // one that cancels.
        result.m_response =
            kAlertFirstButtonReturn + static_cast<int>(index >= 0 ? index : buttons.size() - 1);
    }
    if (field)
        result.m_text = field->text();
    if (checkbox)
        result.m_checked = checkbox->isChecked();
    return result;
}

PanelResult WidgetPrompter::runSavePanel(const SavePanel& panel) {
    QFileDialog dialog(nullptr, panel.m_title, panel.m_directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!panel.m_message.isEmpty())
        dialog.setLabelText(QFileDialog::LookIn, panel.m_message);
    const QStringList filters = nameFilters(panel.m_allowedMimeTypes);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!panel.m_nameFieldLabel.isEmpty())
        dialog.setLabelText(QFileDialog::FileName, panel.m_nameFieldLabel);
    if (!panel.m_prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, panel.m_prompt);
    dialog.selectFile(panel.m_suggestedName);
    PanelResult result;
    if (dialog.exec() == QDialog::Accepted) {
        result.m_response = kModalResponseOK;
        result.m_paths = dialog.selectedFiles();
    }
    return result;
}

PanelResult WidgetPrompter::runOpenPanel(const OpenPanel& panel) {
    QFileDialog dialog(nullptr, panel.m_title, panel.m_directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (panel.m_canChooseDirectories && !panel.m_canChooseFiles)
        dialog.setFileMode(QFileDialog::Directory);
    else
        dialog.setFileMode(panel.m_allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                           : QFileDialog::ExistingFile);
    if (!panel.m_prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, panel.m_prompt);
    if (panel.m_showsHiddenFiles) {
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setFilter(dialog.filter() | QDir::Hidden);
    }
    const QStringList filters = nameFilters(panel.m_allowedMimeTypes);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    PanelResult result;
    if (dialog.exec() == QDialog::Accepted) {
        result.m_response = kModalResponseOK;
        result.m_paths = dialog.selectedFiles();
    }
    return result;
}

void WidgetPrompter::beep() {
    QApplication::beep();
}

} // namespace kestrup
