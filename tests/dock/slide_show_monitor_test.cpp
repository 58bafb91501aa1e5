// The slide-show monitor over a fake accessibility tree: starting, and the
// slide show's start and end as focus changes reveal them.

#include "app/dock/slide_show_monitor.h"
#include "tests/dock/dock_fixture.h"

#include <QHash>

namespace kestrup::test {
namespace {

// A tree of elements by id; the observer's handler is kept so a test can
// deliver notifications.
class FakeSlideShowAccessibility : public SlideShowAccessibility {
public:
    struct Node {
        QString role;
        QList<SlideShowElement> children;
        bool childrenReadable = true;
    };
    std::optional<qint64> m_process;
    bool m_observerCreatable = true;
    QHash<SlideShowElement, Node> m_nodes;
    NotificationHandler m_handler;
    QStringList m_calls;

    std::optional<qint64> runningApplicationProcess(const QString& bundleIdentifier) override {
        m_calls.append(QStringLiteral("running ") + bundleIdentifier);
        return m_process;
    }
    bool createObserver(qint64, NotificationHandler handler) override {
        if (m_observerCreatable)
            m_handler = std::move(handler);
        return m_observerCreatable;
    }
    void addNotification(const QString& notification) override {
        m_calls.append(QStringLiteral("add ") + notification);
    }
    void removeObserver() override { m_calls.append(QStringLiteral("remove")); }
    std::optional<QList<SlideShowElement>> children(SlideShowElement element) override {
        const auto found = m_nodes.constFind(element);
        if (found == m_nodes.cend() || !found->childrenReadable)
            return std::nullopt;
        return found->children;
    }
    std::optional<QString> role(SlideShowElement element) override {
        const auto found = m_nodes.constFind(element);
        return found == m_nodes.cend() ? std::nullopt : std::optional(found->role);
    }
    std::optional<QSizeF> size(SlideShowElement) override { return QSizeF(1920, 1080); }
};

class SlideShowMonitorTest : public DockFixture {
protected:
    void SetUp() override {
        DockFixture::SetUp();
        PowerPointMonitor::resetSlideShowActiveForTesting();
        auto accessibility = std::make_unique<FakeSlideShowAccessibility>();
        m_accessibility = accessibility.get();
        m_monitor = std::make_unique<PowerPointMonitor>(
            QString(kPowerPointBundleIdentifier), [this] { ++m_rerenders; }, std::move(accessibility));
    }
    void TearDown() override {
        m_monitor.reset();
        PowerPointMonitor::resetSlideShowActiveForTesting();
        DockFixture::TearDown();
    }
    void focus(SlideShowElement window) {
        m_accessibility->m_handler(window, QStringLiteral("AXFocusedWindowChanged"));
    }

    FakeSlideShowAccessibility* m_accessibility = nullptr;
    std::unique_ptr<PowerPointMonitor> m_monitor;
    int m_rerenders = 0;
};

TEST_F(SlideShowMonitorTest, NothingIsWatchedWhenTheApplicationDoesNotRunOrCannotBeObserved) {
    m_monitor->startMonitoring();
    EXPECT_FALSE(m_monitor->isObserving());
    EXPECT_EQ(logLines(QStringLiteral("PowerPoint is not running.")).size(), 1);
    EXPECT_EQ(m_accessibility->m_calls, QStringList{"running com.microsoft.Powerpoint"});

    m_accessibility->m_process = 7;
    m_accessibility->m_observerCreatable = false;
    m_monitor->startMonitoring();
    EXPECT_FALSE(m_monitor->isObserving());
    EXPECT_EQ(logLines(QStringLiteral("Error: Failed to create AXObserver.")).size(), 1);

    // The system's answer on Linux: never running.
    PowerPointMonitor system(QString(kPowerPointBundleIdentifier), [] {});
    system.startMonitoring();
    EXPECT_FALSE(system.isObserving());
}

TEST_F(SlideShowMonitorTest, FocusChangesStartAndEndTheSlideShowOnce) {
    m_accessibility->m_process = 7;
    m_accessibility->m_nodes = {
        {1, {"AXWindow", {10, 11}}}, {10, {"AXLayoutArea", {}}}, {11, {"AXGroup", {}}},
        {2, {"AXWindow", {20, 21}}}, {20, {"AXGroup", {}}},      {21, {"AXLayoutArea", {}}},
    };
    m_monitor->startMonitoring();
    ASSERT_TRUE(m_monitor->isObserving());
    EXPECT_TRUE(m_accessibility->m_calls.contains("add AXFocusedWindowChanged"));

    focus(1);
    EXPECT_TRUE(PowerPointMonitor::isSlideShowActive());
    EXPECT_EQ(m_rerenders, 1);
    focus(1);
    EXPECT_EQ(m_rerenders, 1);
    EXPECT_EQ(logLines(QStringLiteral("Entering Slide Show mode.")).size(), 1);
    EXPECT_EQ(
        logLines(QStringLiteral("Inspecting element: Role='AXLayoutArea', Size=(1920.0, 1080.0)")).size(), 2);

    // The first other element ends it; the next sibling then starts it again.
    focus(2);
    EXPECT_EQ(logLines(QStringLiteral("Exiting Slide Show mode.")).size(), 1);
    EXPECT_TRUE(PowerPointMonitor::isSlideShowActive());
    EXPECT_EQ(m_rerenders, 3);

    // Other notifications are not looked at.
    m_accessibility->m_handler(1, QStringLiteral("AXTitleChanged"));
    EXPECT_EQ(logLines(QStringLiteral("window focus changed")).size(), 3);
}

TEST_F(SlideShowMonitorTest, IgnoredRolesAreNotSearchedAndUnreadableChildrenAreSaid) {
    m_accessibility->m_nodes = {
        {1, {"AXWindow", {10, 11, 12}}}, {10, {"AXToolbar", {13}}},  {11, {"AXSplitter", {}}},
        {12, {"AXUnknown", {}, false}},  {13, {"AXLayoutArea", {}}}, {2, {"AXWindow", {}, false}},
    };
    m_monitor->inspectChildren(1);
    EXPECT_FALSE(PowerPointMonitor::isSlideShowActive());
    EXPECT_EQ(logLines(QStringLiteral("Ignoring irrelevant element with Role='")).size(), 2);
    EXPECT_EQ(m_rerenders, 0);

    m_monitor->inspectChildren(2);
    EXPECT_EQ(logLines(QStringLiteral("Failed to retrieve children for PowerPoint application.")).size(), 1);
}

} // namespace
} // namespace kestrup::test
