// The shelf's log and its short messages: a small banner beside the shelf
// that fades in, stays for its time (longer while hovered) and fades out.

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_shelf_window_flags.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/views/message_banner.h"
#include "app/foundation/views/shelf_text_field.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/animation/animator.h"
#include "platform/screens/screens.h"

#include <QFontMetricsF>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrup {

namespace {

constexpr double kMessageHeight = 30;
constexpr double kMessageFadeDuration = 0.3;
constexpr double kPresentationRetryDelay = 0.06;
constexpr int kPresentationRetries = 29;
constexpr double kErrorEchoDelay = 0.5;
constexpr double kDropShelfFinishDelay = 0.35;

// The banner's window: a frameless tool window of the shelf's that never
// takes the keyboard.
QWidget* makeMessageWindow(QWidget* shelfWindow) {
    auto* window =
        new QWidget(shelfWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    window->setObjectName(QStringLiteral("kestrupTemporaryMessageWindow"));
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setMouseTracking(true);
    return window;
}

void fadeBanner(HoverDismissMessageBannerView* banner, double to, Animator::Completion completion) {
    Animation animation;
    animation.m_key = QStringLiteral("kestrup.temporaryMessage.alpha");
    animation.m_property = "alpha";
    animation.m_to = to;
    animation.m_duration = kMessageFadeDuration;
    Animator::shared().animate(banner, animation, std::move(completion));
}

// A rectangle of `view` given in its bottom-left space, in the program's
// screen space.
QRectF viewRectInScreenSpace(const QWidget* view, const QRectF& bottomLeftRect) {
    const QRectF local(bottomLeftRect.x(), view->height() - bottomLeftRect.bottom(), bottomLeftRect.width(),
                       bottomLeftRect.height());
    const QPointF topLeft = view->mapToGlobal(local.topLeft());
    return Screens::shared().fromQt(QRectF(topLeft, local.size()));
}

} // namespace

bool FilesWindowController::isFinalDropShelfMessage(const QString& message, std::optional<double> duration,
                                                    bool isError) {
    if (isError)
        return true;
    if (!duration)
        return false;
    static const QStringList progressPrefixes{
        QStringLiteral("running "),      QStringLiteral("sending "),    QStringLiteral("uploading "),
        QStringLiteral("quick sharing"), QStringLiteral("optimising "), QStringLiteral("optimizing "),
        QStringLiteral("launching "),    QStringLiteral("opening "),    QStringLiteral("ai workflow:")};
    const QString text = message.trimmed().toLower();
    return std::none_of(progressPrefixes.cbegin(), progressPrefixes.cend(),
                        [&text](const QString& prefix) { return text.startsWith(prefix); });
}

void FilesWindowController::echoLoggedError(const QString& message) const {
    // Shown on the shelf in debug mode, half a second later, without the
    // "Error:" marks.
    QString text = message;
    text.remove(QStringLiteral("Error:"));
    text = text.trimmed();
    QPointer<FilesWindowController> weak(const_cast<FilesWindowController*>(this));
    dispatch::runAfter(kErrorEchoDelay, [weak, text] {
        if (weak)
            weak->showLoggedErrorMessage(text);
    });
}

void FilesWindowController::showLoggedErrorMessage(const QString& text) {
    showTemporaryMessage(QStringLiteral("Error: ") + text, 1.25, false);
}

bool FilesWindowController::isTemporaryMessagePresentationBlocked() const {
    const FilesShelfWindowFlags& flags = filesShelfWindowFlags();
    return flags.m_isKestrupFilesShelfExpanded || m_isKestrupFilesShelfExpandedEarlyCheck ||
           m_isFilesShelfPagingExpanded || flags.m_isFilesWindowZoomed || flags.m_isFilesWindowNextToCursor;
}

void FilesWindowController::showTemporaryMessage(const QString& text, std::optional<double> duration,
                                                 bool isError) {
    if (!dispatch::isMainThread()) {
        QPointer<FilesWindowController> weak(this);
        dispatch::runSoon([weak, text, duration, isError] {
            if (weak)
                weak->showTemporaryMessage(text, duration, isError);
        });
        return;
    }
    // A drop shelf that handed work to this shelf shows the message itself;
    // its last message ends the action.
    if (m_dropShelfMessageBannerHandler) {
        m_dropShelfMessageBannerHandler(text, duration, isError);
        if (isFinalDropShelfMessage(text, duration, isError)) {
            QPointer<FilesWindowController> weak(this);
            dispatch::runAfter(kDropShelfFinishDelay, [weak] {
                if (weak)
                    weak->services().finishDropShelfDropZoneAction(*weak);
            });
        }
        return;
    }

    m_pendingMessagePresentationWorkItem.cancel();
    m_pendingMessagePresentationWorkItem = {};
    m_temporaryMessageDismissWorkItem.cancel();
    m_temporaryMessageDismissWorkItem = {};
    if (QWidget* previous = std::exchange(m_temporaryMessageWindow, nullptr))
        previous->close();

    m_temporaryMessage = TemporaryMessage{text, duration, isError};
    if (!isTemporaryMessagePresentationBlocked()) {
        buildTemporaryMessageWindow();
        return;
    }
    presentPendingTemporaryMessage(0, true);
}

void FilesWindowController::presentPendingTemporaryMessage(int attempt, bool scheduleOnly) {
    if (!scheduleOnly) {
        if (!isTemporaryMessagePresentationBlocked() || attempt + 1 > kPresentationRetries) {
            buildTemporaryMessageWindow();
            return;
        }
        ++attempt;
    }
    QPointer<FilesWindowController> weak(this);
    m_pendingMessagePresentationWorkItem = dispatch::runAfter(kPresentationRetryDelay, [weak, attempt] {
        if (weak)
            weak->presentPendingTemporaryMessage(attempt, false);
    });
}

QRectF FilesWindowController::temporaryMessageAnchorRect() const {
    QWidget* themeView = activeThemeView();
    if (!themeView)
        return shelfWindowFrame();
    QRectF united;
    if (!m_notesPagingAreaFrame.isEmpty())
        united = m_notesPagingAreaFrame;
    for (const QRectF& frame : m_filesShelfAreaFrames)
        if (!frame.isEmpty())
            united = united.isEmpty() ? frame : united.united(frame);
    if (united.isEmpty())
        united = QRectF(0, 0, themeView->width(), themeView->height());
    return viewRectInScreenSpace(themeView, united);
}

QRectF FilesWindowController::temporaryMessageFrame(double width, const QString& edge,
                                                    const QRectF& screenArea, const QRectF& anchor) {
    const QRectF& s = screenArea;
    double w = std::min(width, std::max(s.width() - 16, 160.0));
    double x = 0;
    double y = 0;
    bool placed = false;
    if (edge == QLatin1String("Left")) {
        x = anchor.right() + 10;
        placed = x + w <= s.right() - 8;
        y = anchor.bottom() - kMessageHeight - 12;
    } else if (edge == QLatin1String("Right")) {
        x = anchor.left() - 10 - w;
        placed = x >= s.left() + 8;
        y = anchor.bottom() - kMessageHeight - 12;
    }
    if (!placed) {
        x = std::max(s.left() + 8, std::min(s.right() - w - 8, anchor.center().x() - w / 2));
        y = anchor.bottom() + 10;
    }
    y = std::max(s.top() + 8, std::min(s.bottom() - kMessageHeight - 8, y));
    return QRectF(x, y, w, kMessageHeight);
}

double FilesWindowController::temporaryMessageWidth(const QString& text, const QFont& font) {
    const QRectF measured =
        QFontMetricsF(font).boundingRect(QRectF(0, 0, 298, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
    return std::max(200.0, std::min(350.0, measured.width() + 20 + 32));
}

void FilesWindowController::buildTemporaryMessageWindow() {
    m_pendingMessagePresentationWorkItem = {};
    if (!m_window || !m_temporaryMessage)
        return;
    const TemporaryMessage message = *m_temporaryMessage;

    QWidget* window = makeMessageWindow(m_window);
    auto* banner = new HoverDismissMessageBannerView(window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner);
    m_temporaryMessageWindow = window;

    const bool red = message.m_isError || message.m_text.contains(QLatin1String("Error:"));
    banner->setBackgroundColor(red ? QColor(Qt::red) : QColor(Qt::black));
    banner->setCornerRadius(15);
    // The label breaks lines without a limit; the banner's 30 points show
    // the first.
    banner->messageLabel()->setStringValue(message.m_text);
    banner->messageLabel()->setLineBreakMode(ShelfTextField::LineBreakMode::clipping);
    const double width = temporaryMessageWidth(message.m_text, banner->messageLabel()->font());

    // The shelf's edge in effect, recorded as the process-wide one.
    const QString edge = services().effectiveShelfEdge();
    setCurrentShelfEdgeName(edge);

    const QRectF shelfFrame = shelfWindowFrame();
    std::optional<QRectF> area;
    if (const std::optional<Screen> screen = FilesShelfPlacementSystem::shared().windowScreen(*m_window))
        area = screen->m_visibleFrame;
    if (!area)
        if (const std::optional<Screen> main = Screens::shared().mainScreen())
            area = main->m_visibleFrame;
    if (!area)
        area = shelfFrame.adjusted(-80, -80, 80, 80);
    const QRectF frame = temporaryMessageFrame(width, edge, *area, temporaryMessageAnchorRect());

    QPointer<FilesWindowController> weak(this);
    QPointer<QWidget> weakWindow(window);
    banner->setOnDismissRequested([weak] {
        if (weak)
            weak->dismissTemporaryMessage();
    });
    banner->setOnHoverChanged([weak, weakWindow, duration = message.m_duration](bool hovering) {
        if (!weak)
            return;
        if (hovering) {
            // The message stays while it is hovered.
            weak->m_temporaryMessageDismissWorkItem.cancel();
            weak->m_temporaryMessageDismissWorkItem = {};
        } else if (duration && weakWindow && weak->m_temporaryMessageWindow == weakWindow) {
            weak->scheduleTemporaryMessageDismiss(*duration);
        }
    });

    window->setGeometry(Screens::shared().toQt(frame).toAlignedRect());
    banner->setAlpha(0);
    window->show();
    window->raise();
    fadeBanner(banner, 1.0, [weak, weakWindow, duration = message.m_duration](bool) {
        if (weak && duration && weakWindow && weak->m_temporaryMessageWindow == weakWindow)
            weak->scheduleTemporaryMessageDismiss(*duration);
    });
}

void FilesWindowController::scheduleTemporaryMessageDismiss(double delay) {
    m_temporaryMessageDismissWorkItem.cancel();
    QPointer<FilesWindowController> weak(this);
    QPointer<QWidget> window = m_temporaryMessageWindow;
    m_temporaryMessageDismissWorkItem = dispatch::runAfter(delay, [weak, window] {
        if (!weak || !window || weak->m_temporaryMessageWindow != window)
            return;
        weak->fadeOutTemporaryMessage(window);
    });
}

void FilesWindowController::fadeOutTemporaryMessage(QWidget* window) {
    auto* banner = window ? window->findChild<HoverDismissMessageBannerView*>() : nullptr;
    if (!banner)
        return;
    QPointer<FilesWindowController> weak(this);
    QPointer<QWidget> weakWindow(window);
    fadeBanner(banner, 0.0, [weak, weakWindow](bool) {
        if (!weakWindow)
            return;
        weakWindow->close();
        if (weak && weak->m_temporaryMessageWindow == weakWindow) {
            weak->m_temporaryMessageWindow = nullptr;
            weak->m_temporaryMessageDismissWorkItem = {};
        }
    });
}

void FilesWindowController::dismissTemporaryMessage() {
    m_temporaryMessageDismissWorkItem.cancel();
    m_temporaryMessageDismissWorkItem = {};
    if (m_temporaryMessageWindow)
        fadeOutTemporaryMessage(m_temporaryMessageWindow);
}

} // namespace kestrup
