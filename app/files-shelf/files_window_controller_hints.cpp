// One-line tips in a small dark window just above the shelf, each shown once
// per installation, at most one batch a day unless the caller insists, one
// after another.

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/localized.h"
#include "app/preferences/setting_values.h"
#include "platform/animation/animator.h"
#include "platform/defaults/defaults.h"
#include "platform/screens/screens.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace kestrup {

namespace {

constexpr double hintHeight = 30;
constexpr double hintFadeDuration = 0.3;
constexpr double hintAutoCloseDelay = 7;

QFont hintFont() {
    QFont font;
    font.setPointSizeF(11);
    font.setWeight(QFont::Medium);
    return font;
}

// The hint's dark rounded card.
class HintCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.9f));
        painter.drawRoundedRect(QRectF(rect()), 15, 15);
    }
};

void fadeWindow(QWidget* window, double to, Animator::Completion completion) {
    Animation animation;
    animation.m_key = QStringLiteral("kestrup.hint.alpha");
    animation.m_property = "windowOpacity";
    animation.m_to = to;
    animation.m_duration = hintFadeDuration;
    Animator::shared().animate(window, animation, std::move(completion));
}

} // namespace

double FilesWindowController::hintWindowWidth(const QString& hint) {
    const double text = QFontMetricsF(hintFont()).horizontalAdvance(QStringLiteral("✨ ") + hint);
    return std::min(1000.0, std::max(300.0, text + 100));
}

QRectF FilesWindowController::hintWindowFrame(double width, const QRectF& shelfFrame,
                                              const std::optional<QRectF>& visibleFrame) {
    double x = shelfFrame.center().x() - width / 2;
    double y = shelfFrame.bottom() + 7; // the frame's maximum y: its top on screen
    if (visibleFrame) {
        x = std::max(visibleFrame->left(), std::min(visibleFrame->right() - width, x));
        y = std::max(visibleFrame->top(), std::min(visibleFrame->bottom() - hintHeight, y));
    }
    return QRectF(x, y, width, hintHeight);
}

void FilesWindowController::showHints(const QStringList& hints, bool onlyFirst, bool ignoreInterval,
                                      double delay) {
    if (settingValues().disableHintsPref.get())
        return;
    const QStringList shown =
        Defaults::standard().stringArrayForKey(QLatin1String(shownHintsKey)).value_or(QStringList());
    QStringList fresh;
    for (const QString& hint : hints)
        if (!shown.contains(hint))
            fresh.append(hint);
    if (fresh.isEmpty())
        return;
    if (!ignoreInterval) {
        const double elapsed = dispatch::now() + dispatch::kReferenceDateOffset - m_lastHintTimestamp;
        if (elapsed < hintDisplayInterval) {
            log(QStringLiteral(
                    "Skipping hints due to interval restriction, currentTime - lastHintTimestamp: ") +
                QString::number(elapsed) + QStringLiteral(" < hintDisplayInterval: 86400.0"));
            return;
        }
    }
    if (onlyFirst)
        fresh = fresh.mid(0, 1);
    // Seen from the moment they are queued, so a quit before the delay does
    // not bring them back.
    Defaults::standard().set(QLatin1String(shownHintsKey), QVariant(shown + fresh));
    log(QStringLiteral("Queuing hints: [\"") + fresh.join(QStringLiteral("\", \"")) + QStringLiteral("\"]"));
    QPointer<FilesWindowController> weak(this);
    dispatch::runAfter(std::max(0.0, delay), [weak, fresh] {
        if (!weak)
            return;
        weak->m_hintMessageQueue.append(fresh);
        if (!weak->m_isDisplayingHint)
            weak->displayNextHint();
    });
}

void FilesWindowController::displayNextHint() {
    if (m_isDisplayingHint || m_hintMessageQueue.isEmpty())
        return;
    const QString hint = m_hintMessageQueue.first();
    m_isDisplayingHint = true;
    m_lastHintTimestamp = dispatch::now() + dispatch::kReferenceDateOffset;
    if (!m_window)
        return;
    log(QStringLiteral("Displaying hint: ") + hint + QStringLiteral(" - isDisplayingHint: true"));

    const double width = hintWindowWidth(hint);
    const QRectF shelfFrame = shelfWindowFrame();
    std::optional<QRectF> visible;
    if (const std::optional<Screen> screen = FilesShelfPlacementSystem::shared().windowScreen(*m_window))
        visible = screen->m_visibleFrame;
    const QRectF frame = hintWindowFrame(width, shelfFrame, visible);

    // A tool window of the shelf's that never takes the keyboard.
    auto* window = new HintCard(m_window, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                                              Qt::NoDropShadowWindowHint);
    window->setObjectName(QStringLiteral("kestrupHintWindow"));
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setGeometry(Screens::shared().toQt(frame).toRect());
    window->setWindowOpacity(0);

    auto* label = new QLabel(QStringLiteral("✨ ") + hint, window);
    label->setFont(hintFont());
    label->setStyleSheet(QStringLiteral("color: rgb(211, 211, 211); background: transparent;"));
    label->setGeometry(QRectF(10, hintHeight - 8 - 14, width - 20, 14).toRect());
    label->setTextInteractionFlags(Qt::NoTextInteraction);

    auto* button = new QPushButton(localized(QStringLiteral("Got it!")), window);
    QFont buttonFont;
    buttonFont.setPointSizeF(10);
    buttonFont.setBold(true);
    button->setFont(buttonFont);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; border-radius: 10px; "
                                         "background: rgba(128, 128, 128, 179); }"));
    button->setGeometry(QRectF(width - 60, hintHeight - 5 - 20, 55, 20).toRect());
    QObject::connect(button, &QPushButton::clicked, this, [this] { closeHintWindow(); });

    m_temporaryHintWindow = window;
    window->show();
    window->raise();
    QPointer<FilesWindowController> weak(this);
    fadeWindow(window, 1.0, [weak](bool) {
        if (!weak)
            return;
        // Not cancelled by an earlier close: it closes whatever hint is up then.
        dispatch::runAfter(hintAutoCloseDelay, [weak] {
            if (weak)
                weak->autoCloseHint();
        });
    });
}

void FilesWindowController::autoCloseHint() {
    if (m_isDisplayingHint && m_temporaryHintWindow)
        closeHintWindow();
}

void FilesWindowController::closeHintWindow() {
    if (!m_temporaryHintWindow)
        return;
    QPointer<QWidget> window = m_temporaryHintWindow;
    QPointer<FilesWindowController> weak(this);
    fadeWindow(window, 0.0, [weak, window](bool) {
        if (weak && weak->m_temporaryHintWindow == window)
            weak->finishHintWindow();
    });
}

void FilesWindowController::finishHintWindow() {
    if (m_temporaryHintWindow)
        m_temporaryHintWindow->close();
    m_temporaryHintWindow = nullptr;
    m_isDisplayingHint = false;
    if (!m_hintMessageQueue.isEmpty()) {
        m_hintMessageQueue.removeFirst();
        displayNextHint();
    }
}

void FilesWindowController::resetHints() {
    QPointer<FilesWindowController> weak(this);
    dispatch::runSoon([weak] {
        if (!weak)
            return;
        weak->m_isDisplayingHint = false;
        weak->m_hintMessageQueue.clear();
        if (QWidget* window = weak->m_temporaryHintWindow) {
            Animator::shared().removeAnimation(window, QStringLiteral("kestrup.hint.alpha"));
            window->setWindowOpacity(0);
            window->close();
        }
        weak->m_temporaryHintWindow = nullptr;
    });
}

void FilesWindowServices::showHints(FilesWindowController& controller, const QStringList& hints,
                                    bool onlyFirst, bool ignoreInterval, double delay) {
    controller.showHints(hints, onlyFirst, ignoreInterval, delay);
}

} // namespace kestrup
