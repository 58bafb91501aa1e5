#pragma once

// The slide-show monitor: watches the presentation application's focused
// window and tells the application when a slide show starts or ends, so that
// the shelves are looked at again. The application is reached through
// `SlideShowAccessibility`; on Linux there is no such application to
// observe (a slide show is a full-screen window, which the full-screen
// scans see), so the system's answers that it is not running and only a
// test's fake drives the rest. Main thread.

#include <QLatin1String>
#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup {

// The identity of the presentation application the Files shelf watches.
inline constexpr QLatin1String kPowerPointBundleIdentifier("com.microsoft.Powerpoint");

// An element of the watched application's accessibility tree.
using SlideShowElement = quint64;

class SlideShowAccessibility {
public:
    using NotificationHandler = std::function<void(SlideShowElement element, const QString& notification)>;

    virtual ~SlideShowAccessibility() = default;

    // The application the desktop has no equivalent of: never running.
    static std::unique_ptr<SlideShowAccessibility> system();

    // The process of the first running application with this identity.
    virtual std::optional<qint64> runningApplicationProcess(const QString& bundleIdentifier) = 0;
    // Creates an observer of the process delivering to `handler`; false when
    // it cannot be made.
    virtual bool createObserver(qint64 processId, NotificationHandler handler) = 0;
    // Asks the observer for the notification on the application's element.
    virtual void addNotification(const QString& notification) = 0;
    // Stops the observer's deliveries.
    virtual void removeObserver() = 0;
    // "AXChildren", "AXRole" and "AXSize" of an element; none when the read fails.
    virtual std::optional<QList<SlideShowElement>> children(SlideShowElement element) = 0;
    virtual std::optional<QString> role(SlideShowElement element) = 0;
    virtual std::optional<QSizeF> size(SlideShowElement element) = 0;
};

class PowerPointMonitor {
public:
    // `rerenderAfterSpaceChange` is the application's re-evaluation of the
    // shelves, run when a slide show starts or ends.
    PowerPointMonitor(
        const QString& bundleIdentifier, std::function<void()> rerenderAfterSpaceChange,
        std::unique_ptr<SlideShowAccessibility> accessibility = SlideShowAccessibility::system());
    ~PowerPointMonitor();
    PowerPointMonitor(const PowerPointMonitor&) = delete;
    PowerPointMonitor& operator=(const PowerPointMonitor&) = delete;

    // Whether a slide show runs, for all monitors of the process.
    static bool isSlideShowActive();
    static void resetSlideShowActiveForTesting();

    // Starts watching the application when it runs; it is not looked for
    // again later.
    void startMonitoring();
    bool isObserving() const { return m_observer; }

    void handleAccessibilityNotification(SlideShowElement element, const QString& notification);
    void inspectChildren(SlideShowElement element);
    // Whether a slide-show element lies in this subtree; ends a running
    // slide show at the first other element.
    bool inspectElement(SlideShowElement element);

private:
    void notifyApplication();

    bool m_observer = false;
    const QString m_powerPointBundleIdentifier;
    std::function<void()> m_rerenderAfterSpaceChange;
    std::unique_ptr<SlideShowAccessibility> m_accessibility;
};

} // namespace kestrup
