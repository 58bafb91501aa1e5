#include "app/dock/slide_show_monitor.h"

#include "app/foundation/log.h"
#include "app/foundation/string_format.h"

namespace kestrup {

namespace {

const QString focusedWindowChanged = QStringLiteral("AXFocusedWindowChanged");
const QString slideShowRole = QStringLiteral("AXLayoutArea");

bool slideShowActive = false;

bool isIgnoredRole(const QString& role) {
    static const QStringList ignored = {QStringLiteral("AXGroup"),      QStringLiteral("AXToolbar"),
                                        QStringLiteral("AXTabGroup"),   QStringLiteral("AXButton"),
                                        QStringLiteral("AXScrollArea"), QStringLiteral("AXSplitter")};
    return ignored.contains(role);
}

class NoPresentationApplication : public SlideShowAccessibility {
public:
    std::optional<qint64> runningApplicationProcess(const QString&) override { return std::nullopt; }
    bool createObserver(qint64, NotificationHandler) override { return false; }
    void addNotification(const QString&) override {}
    void removeObserver() override {}
    std::optional<QList<SlideShowElement>> children(SlideShowElement) override { return std::nullopt; }
    std::optional<QString> role(SlideShowElement) override { return std::nullopt; }
    std::optional<QSizeF> size(SlideShowElement) override { return std::nullopt; }
};

} // namespace

std::unique_ptr<SlideShowAccessibility> SlideShowAccessibility::system() {
    return std::make_unique<NoPresentationApplication>();
}

PowerPointMonitor::PowerPointMonitor(const QString& bundleIdentifier,
                                     std::function<void()> rerenderAfterSpaceChange,
                                     std::unique_ptr<SlideShowAccessibility> accessibility)
    : m_powerPointBundleIdentifier(bundleIdentifier),
      m_rerenderAfterSpaceChange(std::move(rerenderAfterSpaceChange)),
      m_accessibility(std::move(accessibility)) {}

PowerPointMonitor::~PowerPointMonitor() {
    if (m_observer)
        m_accessibility->removeObserver();
}

bool PowerPointMonitor::isSlideShowActive() {
    return slideShowActive;
}

void PowerPointMonitor::resetSlideShowActiveForTesting() {
    slideShowActive = false;
}

void PowerPointMonitor::startMonitoring() {
    const std::optional<qint64> processId =
        m_accessibility->runningApplicationProcess(m_powerPointBundleIdentifier);
    if (!processId) {
        logMessage(QStringLiteral("PowerPoint is not running."));
        return;
    }
    const bool created = m_accessibility->createObserver(
        *processId, [this](SlideShowElement element, const QString& notification) {
            handleAccessibilityNotification(element, notification);
        });
    if (!created) {
        logMessage(QStringLiteral("Error: Failed to create AXObserver."));
        return;
    }
    m_observer = true;
    m_accessibility->addNotification(focusedWindowChanged);
}

void PowerPointMonitor::handleAccessibilityNotification(SlideShowElement element,
                                                        const QString& notification) {
    if (notification != focusedWindowChanged)
        return;
    logMessage(QStringLiteral("PowerPoint window focus changed."));
    inspectChildren(element);
}

void PowerPointMonitor::inspectChildren(SlideShowElement element) {
    const std::optional<QList<SlideShowElement>> children = m_accessibility->children(element);
    if (!children) {
        logMessage(QStringLiteral("Failed to retrieve children for PowerPoint application."));
        return;
    }
    for (const SlideShowElement child : *children) {
        if (inspectElement(child))
            return;
    }
}

bool PowerPointMonitor::inspectElement(SlideShowElement element) {
    const QString role = m_accessibility->role(element).value_or(QStringLiteral("Unknown Role"));
    const QSizeF size = m_accessibility->size(element).value_or(QSizeF(0, 0));
    logMessage(QStringLiteral("Inspecting element: Role='") + role + QStringLiteral("', Size=(") +
               decimalDescription(size.width()) + QStringLiteral(", ") + decimalDescription(size.height()) +
               QLatin1Char(')'));
    if (role == slideShowRole) {
        if (!slideShowActive) {
            slideShowActive = true;
            logMessage(QStringLiteral("Entering Slide Show mode."));
            notifyApplication();
        }
        return true;
    }
    if (slideShowActive) {
        slideShowActive = false;
        logMessage(QStringLiteral("Exiting Slide Show mode."));
        notifyApplication();
        return false;
    }
    if (isIgnoredRole(role)) {
        logMessage(QStringLiteral("Ignoring irrelevant element with Role='") + role + QLatin1Char('\''));
        return false;
    }
    const std::optional<QList<SlideShowElement>> children = m_accessibility->children(element);
    if (!children)
        return false;
    for (const SlideShowElement child : *children) {
        if (inspectElement(child))
            return true;
    }
    return false;
}

void PowerPointMonitor::notifyApplication() {
    if (m_rerenderAfterSpaceChange)
        m_rerenderAfterSpaceChange();
}

} // namespace kestrup
