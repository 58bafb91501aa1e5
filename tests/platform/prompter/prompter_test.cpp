#include "platform/dispatch/dispatch.h"
#include "platform/prompter/prompter.h"

#include "tests/support/kestrup_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace kestrup {
namespace {

// The desktop prompter's alert, answered by pressing its widgets once the
// modal loop runs.
class WidgetPrompterTest : public test::KestrupTest {
protected:
    // Runs `answer` on the alert's message box as soon as it is shown.
    void whenShown(std::function<void(QMessageBox&)> answer) {
        m_poll = dispatch::runRepeating(0.01, [this, answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_poll.cancel();
                answer(*box);
            }
        });
    }
    static QPushButton* buttonTitled(QMessageBox& box, const QString& title) {
        for (QPushButton* button : box.findChildren<QPushButton*>()) {
            if (button->text() == title)
                return button;
        }
        ADD_FAILURE() << "no button " << title.toStdString();
        return nullptr;
    }

    WidgetPrompter m_prompter;
    dispatch::WorkItem m_poll;
};

TEST_F(WidgetPrompterTest, AnswersWithTheButtonPressedTheFieldAndTheCheckbox) {
    Alert alert;
    alert.m_messageText = QStringLiteral("Choose a Path...");
    alert.m_buttonTitles = {QStringLiteral("Choose"), QStringLiteral("Cancel")};
    alert.m_textField = AlertTextField{QStringLiteral("~/Downloads"), QString(), {440, 24}};
    alert.m_checkbox = AlertCheckbox{QStringLiteral("Remember"), false};
    whenShown([](QMessageBox& box) {
        box.findChild<QLineEdit*>()->setText(QStringLiteral("/tmp"));
        box.findChild<QCheckBox*>()->setChecked(true);
        if (QPushButton* cancel = buttonTitled(box, QStringLiteral("Cancel")))
            cancel->click();
    });
    const AlertResult result = m_prompter.runModal(alert);
    EXPECT_EQ(result.m_response, kAlertFirstButtonReturn + 1);
    EXPECT_EQ(result.m_text, QStringLiteral("/tmp"));
    EXPECT_TRUE(result.m_checked);
}

TEST_F(WidgetPrompterTest, AnAccessoryViewEndsTheAlertWithItsOwnAnswer) {
    Alert alert;
    alert.m_messageText = QStringLiteral("Permission");
    alert.m_buttonTitles = {QStringLiteral("OK")};
    alert.m_accessoryView = [](AlertSession& session) {
        auto* link = new QPushButton(QStringLiteral("Restart in Advanced Debug Mode"));
        QObject::connect(link, &QPushButton::clicked, [&session] { session.stop(1401); });
        return link;
    };
    whenShown([](QMessageBox& box) {
        if (QPushButton* link = buttonTitled(box, QStringLiteral("Restart in Advanced Debug Mode")))
            link->click();
    });
    EXPECT_EQ(m_prompter.runModal(alert).m_response, 1401);
}

} // namespace
} // namespace kestrup
