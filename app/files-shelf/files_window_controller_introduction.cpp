// The first launch: the introduction's timed steps (the Dock shown, the
// shelves revealed, the shelf's popover, the notice under the status item),
// the onboarding window and its end, and the fatal-error action.

#include "app/files-shelf/files_shelf_hide_mode.h"
#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/onboarding_view.h"
#include "app/foundation/localized.h"
#include "app/preferences/setting_values.h"
#include "platform/notifications/notification_center.h"
#include "platform/popover/popover.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kestrup {

namespace {

// The onboarding window's corner radius.
constexpr double kOnboardingCornerRadius = 30;

// A borderless, rounded window in the dark look: a translucent dark ground
// with a light rim, an indigo wash from top to bottom, the pages in front.
// It can be moved by dragging its background.
class OnboardingWindow : public QWidget {
public:
    OnboardingWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
        setObjectName(u"kestrupOnboardingWindow"_s);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(bounds, kOnboardingCornerRadius, kOnboardingCornerRadius);
        painter.fillPath(shape, QColor(28, 28, 32, 235));
        QLinearGradient wash(bounds.topLeft(), bounds.bottomLeft());
        const QColor indigo(88, 86, 214);
        QColor top = indigo;
        top.setAlphaF(0.75f);
        QColor bottom = indigo;
        bottom.setAlphaF(0.2f);
        wash.setColorAt(0, top);
        wash.setColorAt(1, bottom);
        painter.fillPath(shape, wash);
        QColor rim(Qt::white);
        rim.setAlphaF(0.25f);
        painter.setPen(QPen(rim, 1));
        painter.drawPath(shape);
    }

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Without a compositor the corners would show black.
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), kOnboardingCornerRadius, kOnboardingCornerRadius);
        setMask(QRegion(shape.toFillPolygon().toPolygon(), Qt::WindingFill));
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (m_dragOffset && (event->buttons() & Qt::LeftButton))
            move(event->globalPosition().toPoint() - *m_dragOffset);
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_dragOffset.reset(); }

private:
    std::optional<QPoint> m_dragOffset;
};

} // namespace

// --- the introduction ------------------------------------------------------------------

void FilesWindowController::startIntroduction(double first, double second, double third) {
    FilesWindowServices& s = services();
    if (m_isDockHiddenOnFirstLaunch) {
        s.hideOrUnhideDock(false);
        if (FilesShelfHideModeDelegate* reveal = s.hideModeDelegate(); reveal && s.hasProgramDelegate()) {
            ShowKestrupRequest request;
            request.m_superInstant = true;
            request.m_instant = false;
            request.m_isHoverCall = false;
            request.m_ignoreIsKestrupHidden = true;
            request.m_caller = u"windowDidLoad"_s;
            request.m_mouseSpeed = 250;
            reveal->showKestrup(request);
        }
    }
    const QPointer<FilesWindowController> weakSelf(this);
    m_introductionWorkItem = dispatch::runAfter(first, [weakSelf, second, third] {
        if (weakSelf)
            weakSelf->showIntroductionPopovers(second, third);
    });
}

void FilesWindowController::showIntroductionPopovers(double second, double third) {
    togglePopover();
    services().notificationCenter().post(u"ShowFirstLaunchShelfPopovers"_s);
    const QPointer<FilesWindowController> weakSelf(this);
    m_introductionWorkItem = dispatch::runAfter(second, [weakSelf, third] {
        if (weakSelf)
            weakSelf->closeIntroductionPopovers(third);
    });
}

void FilesWindowController::closeIntroductionPopovers(double third) {
    services().notificationCenter().post(u"CloseFirstLaunchShelfPopovers"_s);
    if (m_shelfPopover)
        m_shelfPopover->close();
    const QPointer<FilesWindowController> weakSelf(this);
    m_introductionWorkItem = dispatch::runAfter(third, [weakSelf] {
        if (weakSelf)
            weakSelf->showMenuBarIntroduction();
    });
}

void FilesWindowController::showMenuBarIntroduction() {
    FilesWindowServices& s = services();
    if (!s.hasProgramDelegate())
        return;
    const QString text =
        localized(u"Kestrup lives here in the menu bar, you can drop your files here too..."_s);
    const SettingValues& values = settingValues();
    if (!values.hideMenuBarIconPref.get() && !values.disableMenuBarPopupsPref.get()) {
        s.presentMenuBarIntroduction(text);
        return;
    }
    logMessage(u"Skipping popups...disableMenuBarPopups: "_s +
               (values.disableMenuBarPopupsPref.get() ? u"true"_s : u"false"_s));
}

void FilesWindowController::finishIntroduction() {
    showOnboardingWindow();
    if (m_isDockHiddenOnFirstLaunch)
        services().hideOrUnhideDock(true);
}

void FilesWindowController::togglePopover() {
    if (!m_shelfPopover)
        return;
    if (m_shelfPopover->isShown()) {
        m_shelfPopover->close();
        return;
    }
    QWidget* content = contentView();
    if (!content)
        return;
    m_shelfPopover->showRelativeTo(QRectF(content->rect()), *content, PopoverEdge::top);
    if (m_popover && !m_activePopovers.contains(m_popover))
        m_activePopovers.append(m_popover);
    // The popover only points at the shelf: the shelf comes to the front
    // without taking the keyboard from the user's window.
    if (auto* window = qobject_cast<KestrupShelfWindow*>(m_window.data()))
        window->makeKeyWindow(KeyRequest::ordinary);
}

// --- the onboarding window ---------------------------------------------------------------

QSizeF FilesWindowController::onboardingWindowSize(const std::optional<QRectF>& visibleFrame) {
    const QSizeF visible = visibleFrame ? visibleFrame->size() : QSizeF(1280, 800);
    return {std::min(std::max(visible.width() - 64, 980.0), 1220.0),
            std::min(std::max(visible.height() - 88, 620.0), 770.0)};
}

void FilesWindowController::showOnboardingWindow() {
    std::optional<Screen> screen;
    if (m_window)
        screen = FilesShelfPlacementSystem::shared().windowScreen(*m_window);
    if (!screen)
        screen = Screens::shared().mainScreen();
    const std::optional<QRectF> visible =
        screen ? std::optional<QRectF>(screen->m_visibleFrame) : std::optional<QRectF>();
    const QSizeF size = onboardingWindowSize(visible);

    auto* window = new OnboardingWindow;
    window->resize(qRound(size.width()), qRound(size.height()));
    const QPointer<FilesWindowController> weakSelf(this);
    QWidget* pages = services().makeOnboardingView(
        [weakSelf] {
            if (weakSelf)
                weakSelf->finishOnboarding();
        },
        [](double) {});
    if (pages)
        window->layout()->addWidget(pages);
    // Centred on its screen.
    if (visible) {
        const QRectF frame(visible->center().x() - size.width() / 2,
                           visible->center().y() - size.height() / 2, size.width(), size.height());
        const QRectF qtFrame = Screens::shared().toQt(frame);
        window->move(qRound(qtFrame.x()), qRound(qtFrame.y()));
    }
    if (m_onboardingWindow)
        m_onboardingWindow->close();
    m_onboardingWindow = window;
    window->show();
    window->raise();
    window->activateWindow();
}

void FilesWindowController::finishOnboarding() {
    if (m_onboardingWindow)
        m_onboardingWindow->close();
    setHasLaunchedBefore(true);
    FilesWindowServices& s = services();
    if (s.hasProgramDelegate())
        s.startOrStopCrashReporting();
}

void FilesWindowController::generateFakeError() {
    QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO).fatal("Fake error message");
}

// --- the services' defaults ----------------------------------------------------------------

void FilesWindowServices::startIntroduction(FilesWindowController& controller, double first, double second,
                                            double third) {
    controller.startIntroduction(first, second, third);
}

void FilesWindowServices::finishIntroduction(FilesWindowController& controller) {
    controller.finishIntroduction();
}

QWidget* FilesWindowServices::makeOnboardingView(std::function<void()> onboardingComplete,
                                                 std::function<void(double)> onPreferredHeightChange) {
    return new OnboardingView(std::move(onboardingComplete), std::move(onPreferredHeightChange));
}

} // namespace kestrup
