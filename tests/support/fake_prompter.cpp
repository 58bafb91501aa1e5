#include "tests/support/fake_prompter.h"

namespace kestrup::test {

namespace {

PanelResult panelAnswer(QList<QStringList>& answers) {
    PanelResult result;
    if (!answers.isEmpty()) {
        result.m_paths = answers.takeFirst();
        result.m_response = result.m_paths.isEmpty() ? kModalResponseCancel : kModalResponseOK;
    }
    return result;
}

} // namespace

AlertResult FakePrompter::runModal(const Alert& alert) {
    m_alerts.append(alert);
    if (!m_alertAnswers.isEmpty())
        return m_alertAnswers.takeFirst();
    if (m_alertHandler)
        return m_alertHandler(alert);
    AlertResult result;
    if (alert.m_textField)
        result.m_text = alert.m_textField->m_text;
    if (alert.m_checkbox)
        result.m_checked = alert.m_checkbox->m_checked;
    return result;
}

PanelResult FakePrompter::runSavePanel(const SavePanel& panel) {
    m_savePanels.append(panel);
    return panelAnswer(m_saveAnswers);
}

PanelResult FakePrompter::runOpenPanel(const OpenPanel& panel) {
    m_openPanels.append(panel);
    return panelAnswer(m_openAnswers);
}

} // namespace kestrup::test
