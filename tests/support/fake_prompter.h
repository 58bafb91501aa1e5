#pragma once

// A prompter for tests: it records every alert and dialog and answers from
// queues the test fills (or a handler it sets); unanswered alerts get the
// first button, unanswered dialogs are cancelled. Installs itself while it
// exists.

#include "platform/prompter/prompter.h"

#include <QList>

#include <functional>

namespace kestrup::test {

class FakePrompter : public Prompter {
public:
    FakePrompter() { Prompter::setSharedForTesting(this); }
    ~FakePrompter() override { Prompter::setSharedForTesting(nullptr); }

    AlertResult runModal(const Alert& alert) override;
    PanelResult runSavePanel(const SavePanel& panel) override;
    PanelResult runOpenPanel(const OpenPanel& panel) override;
    void beep() override { ++m_beeps; }

    // --- answers --------------------------------------------------------------
    void answerAlert(AlertResult result) { m_alertAnswers.append(std::move(result)); }
    // Answers with the button at `index` (0 is the first) and the field's text.
    void answerAlertWithButton(int index, const QString& text = {}, bool checked = false) {
        answerAlert({kAlertFirstButtonReturn + index, text, checked});
    }
    // Decides every alert that has no queued answer.
    void setAlertHandler(std::function<AlertResult(const Alert&)> handler) {
        m_alertHandler = std::move(handler);
    }
    // The next save (or open) dialog picks these paths; an empty list cancels.
    void answerSavePanel(const QStringList& paths) { m_saveAnswers.append(paths); }
    void answerOpenPanel(const QStringList& paths) { m_openAnswers.append(paths); }

    // --- what was asked -------------------------------------------------------
    QList<Alert> m_alerts;
    QList<SavePanel> m_savePanels;
    QList<OpenPanel> m_openPanels;
    int m_beeps = 0;

private:
    QList<AlertResult> m_alertAnswers;
    std::function<AlertResult(const Alert&)> m_alertHandler;
    QList<QStringList> m_saveAnswers;
    QList<QStringList> m_openAnswers;
};

} // namespace kestrup::test
