// The Dock stand-in: which window stands for the Dock, where its settings
// come from, and what it announces, over a fake client list and fake screens.

#include "platform/defaults/defaults.h"
#include "platform/dock/dock.h"
#include "platform/notifications/notification_center.h"
#include "tests/support/fake_screens.h"
#include "tests/support/fake_x11_clients.h"
#include "tests/support/kestrup_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSignalSpy>

namespace kestrup {

namespace {

using test::FakeSystemScreens;
using test::FakeX11ClientList;

const QSize root(1920, 1080);
const QRect mainScreen(0, 0, 1920, 1080);
constexpr qint64 ownProcess = 4242;

X11Client dockAt(quint32 window, const QRect& frame, ScreenEdge edge, int strut, qint64 pid = 900) {
    return FakeX11ClientList::dockWindow(window, pid, frame, edge, strut, root);
}

X11Client withoutType(X11Client client) {
    client.m_isDock = false;
    return client;
}

X11Client hidden(X11Client client) {
    client.m_hidden = true;
    return client;
}

struct ChoiceCase {
    const char* name;
    QList<X11Client> clients;
    std::optional<quint32> window; // the one chosen
    ScreenEdge edge = ScreenEdge::bottom;
    int strut = 0;
};

class ChooseDockWindow : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseDockWindow, TakesADockAgainstTheLeftRightOrBottomEdge) {
    const ChoiceCase& c = GetParam();
    const std::optional<DockWindow> chosen = chooseDockWindow(c.clients, mainScreen, root, ownProcess);
    ASSERT_EQ(chosen.has_value(), c.window.has_value()) << (chosen ? chosen->m_window : 0);
    if (!chosen)
        return;
    EXPECT_EQ(chosen->m_window, *c.window);
    EXPECT_EQ(chosen->m_edge, c.edge);
    EXPECT_EQ(chosen->m_strut, c.strut);
}

INSTANTIATE_TEST_SUITE_P(
    Dock, ChooseDockWindow,
    ::testing::Values(
        ChoiceCase{"nothing", {}, std::nullopt},
        ChoiceCase{"bottom dock with a strut",
                   {dockAt(1, {0, 1020, 1920, 60}, ScreenEdge::bottom, 60)},
                   1,
                   ScreenEdge::bottom,
                   60},
        ChoiceCase{"the strut names the edge, not the frame",
                   {dockAt(1, {0, 0, 1920, 1080}, ScreenEdge::left, 70)},
                   1,
                   ScreenEdge::left,
                   70},
        ChoiceCase{"left dock without a strut, by its frame",
                   {dockAt(1, {0, 200, 64, 680}, ScreenEdge::left, 0)},
                   1,
                   ScreenEdge::left},
        ChoiceCase{"full-height right panel",
                   {dockAt(1, {1872, 0, 48, 1080}, ScreenEdge::right, 0)},
                   1,
                   ScreenEdge::right},
        ChoiceCase{"top panel with a strut never counts",
                   {dockAt(1, {0, 0, 1920, 28}, ScreenEdge::top, 28)},
                   std::nullopt},
        ChoiceCase{"full-width top panel without a strut never counts",
                   {dockAt(1, {0, 0, 1920, 28}, ScreenEdge::top, 0)},
                   std::nullopt},
        ChoiceCase{"a dock in the middle of the screen",
                   {dockAt(1, {600, 500, 600, 60}, ScreenEdge::bottom, 0)},
                   std::nullopt},
        ChoiceCase{"a window of our own (a shelf)",
                   {dockAt(1, {0, 1020, 1920, 60}, ScreenEdge::bottom, 0, ownProcess)},
                   std::nullopt},
        ChoiceCase{"a window without a process",
                   {[] {
                       X11Client c = dockAt(1, {0, 1020, 1920, 60}, ScreenEdge::bottom, 60);
                       c.m_processId.reset();
                       return c;
                   }()},
                   1,
                   ScreenEdge::bottom,
                   60},
        ChoiceCase{"not of the dock type",
                   {withoutType(dockAt(1, {0, 1020, 1920, 60}, ScreenEdge::bottom, 60))},
                   std::nullopt},
        ChoiceCase{"hidden", {hidden(dockAt(1, {0, 1020, 1920, 60}, ScreenEdge::bottom, 60))}, std::nullopt},
        ChoiceCase{"on another screen",
                   {dockAt(1, {1920, 1020, 1280, 60}, ScreenEdge::bottom, 0)},
                   std::nullopt},
        ChoiceCase{"the widest strut wins over a larger frame",
                   {dockAt(1, {0, 1040, 1920, 40}, ScreenEdge::bottom, 40),
                    dockAt(2, {0, 0, 70, 1080}, ScreenEdge::left, 70),
                    dockAt(3, {1800, 0, 120, 1080}, ScreenEdge::right, 0)},
                   2,
                   ScreenEdge::left,
                   70},
        ChoiceCase{"equal struts: the larger frame wins",
                   {dockAt(1, {760, 1020, 400, 60}, ScreenEdge::bottom, 0),
                    dockAt(2, {0, 300, 40, 480}, ScreenEdge::left, 0)},
                   1,
                   ScreenEdge::bottom}),
    test::namedByLabel);

// --- the Dock over fakes -------------------------------------------------------------

class DockStandIn : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        m_screens.install();
        m_screens.setScreens({FakeSystemScreens::screen("Built-in", QRectF(0, 0, 1920, 1080), 1)});
        m_clients.install();
        m_dock = std::make_unique<Dock>(m_clients);
    }
    void TearDown() override {
        m_dock.reset();
        m_clients.uninstall();
        m_screens.uninstall();
        test::KestrupTest::TearDown();
    }

    static QString domainFile() { return Defaults::suite(QString::fromLatin1(kDockDomain)).filePath(); }

    // Writes the simulated domain's file as another program would.
    static void writeDomainFile(const QByteArray& dictionaryBody) {
        QSaveFile file(domainFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<plist version=\"1.0\"><dict>" +
                   dictionaryBody + "</dict></plist>\n");
        ASSERT_TRUE(file.commit());
    }

    FakeSystemScreens m_screens;
    FakeX11ClientList m_clients;
    std::unique_ptr<Dock> m_dock;
};

TEST_F(DockStandIn, TheSimulatedDomainWinsOverTheWindowWhichWinsOverNothing) {
    EXPECT_FALSE(m_dock->isSuitePresent());
    EXPECT_FALSE(m_dock->suiteValue("orientation").isValid());
    EXPECT_EQ(m_dock->suiteValues(), std::nullopt);

    m_clients.setClients({dockAt(7, {0, 1020, 1920, 60}, ScreenEdge::bottom, 60)});
    EXPECT_TRUE(m_dock->isSuitePresent());
    EXPECT_FALSE(m_dock->isSuiteSimulated());
    EXPECT_EQ(m_dock->suiteValues(), (QVariantMap{{"orientation", QString("bottom")}, {"autohide", false}}))
        << "a window implies its edge and auto-hide, no other keys";

    m_clients.setClients({dockAt(7, {0, 300, 64, 480}, ScreenEdge::left, 0)});
    EXPECT_EQ(m_dock->suiteValue("orientation"), QString("left"));
    EXPECT_EQ(m_dock->suiteValue("autohide"), true) << "a dock that reserves nothing hides itself";

    writeDomainFile("<key>orientation</key><string>right</string><key>tilesize</key><integer>48</integer>");
    Defaults::suite(QString::fromLatin1(kDockDomain)).synchronize();
    EXPECT_TRUE(m_dock->isSuiteSimulated());
    EXPECT_EQ(m_dock->suiteValue("orientation"), QString("right"));
    EXPECT_EQ(m_dock->suiteValue("tilesize"), qint64(48));
    EXPECT_FALSE(m_dock->suiteValue("autohide").isValid()) << "the file alone answers";
    ASSERT_TRUE(m_dock->dockWindow().has_value()) << "the window still stands for the Dock's";
    EXPECT_EQ(m_dock->dockWindow()->m_window, 7u);
}

TEST_F(DockStandIn, AnnouncesTheWindowComingChangingAndGoing) {
    QSignalSpy appeared(m_dock.get(), &Dock::dockWindowAppeared);
    QSignalSpy went(m_dock.get(), &Dock::dockWindowWent);
    QSignalSpy changed(m_dock.get(), &Dock::dockWindowChanged);
    QSignalSpy preferences(m_dock.get(), &Dock::preferencesChanged);
    QSignalSpy autoHide(m_dock.get(), &Dock::autoHideChanged);
    QStringList posted;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    ObserverRegistration prefchanged(
        center, center.addObserver(kDockPreferencesChangedNotification,
                                   [&](const Notification& n) { posted.append(n.name); }));
    ObserverRegistration autohide(center,
                                  center.addObserver(kDockAutoHideChangedNotification,
                                                     [&](const Notification& n) { posted.append(n.name); }));

    m_clients.setClients({dockAt(7, {0, 1020, 1920, 60}, ScreenEdge::bottom, 60)});
    EXPECT_EQ(appeared.count(), 1);
    EXPECT_EQ(preferences.count(), 1);
    EXPECT_EQ(autoHide.count(), 1) << "auto-hide went from absent to false";
    EXPECT_EQ(posted, QStringList({"com.apple.dock.autohide", "com.apple.dock.prefchanged"}));

    m_clients.setClients(
        {FakeX11ClientList::window(3, 500), dockAt(7, {0, 1020, 1920, 60}, ScreenEdge::bottom, 60)});
    EXPECT_EQ(changed.count() + preferences.count(), 1) << "another program's window changes nothing";

    m_clients.setClients({dockAt(7, {0, 0, 70, 1080}, ScreenEdge::left, 70)});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(preferences.count(), 2) << "the implied orientation changed";
    EXPECT_EQ(autoHide.count(), 1);

    m_clients.setClients({dockAt(7, {0, 0, 70, 1080}, ScreenEdge::left, 0)});
    EXPECT_EQ(changed.count(), 2) << "the strut went";
    EXPECT_EQ(autoHide.count(), 2);

    m_clients.setClients({});
    EXPECT_EQ(went.count(), 1);
    EXPECT_EQ(appeared.count(), 1);
    EXPECT_EQ(preferences.count(), 4);
    EXPECT_FALSE(m_dock->dockWindow().has_value());
}

TEST_F(DockStandIn, ADomainFileWrittenFromOutsideIsAPreferenceChange) {
    QSignalSpy preferences(m_dock.get(), &Dock::preferencesChanged);
    QSignalSpy autoHide(m_dock.get(), &Dock::autoHideChanged);
    writeDomainFile("<key>autohide</key><true/>");
    ASSERT_TRUE(test::waitUntil([&] { return preferences.count() == 1; }));
    EXPECT_EQ(autoHide.count(), 1);
    EXPECT_EQ(m_dock->suiteValue("autohide"), true);

    writeDomainFile("<key>autohide</key><true/><key>tilesize</key><real>36</real>");
    ASSERT_TRUE(test::waitUntil([&] { return preferences.count() == 2; }));
    EXPECT_EQ(autoHide.count(), 1) << "only the tile size changed";
}

TEST_F(DockStandIn, NeverWritesADomainFileItDidNotFind) {
    m_clients.setClients({dockAt(7, {0, 1020, 1920, 60}, ScreenEdge::bottom, 60)});
    EXPECT_FALSE(m_dock->writeSuiteValue("autohide-time-modifier", 0.5));
    EXPECT_FALSE(m_dock->setAutoHide(true));
    m_dock->synchronizeSuite();
    Defaults::suite(QString::fromLatin1(kDockDomain)).flush();
    test::processEvents();
    EXPECT_FALSE(QFileInfo::exists(domainFile()));
    EXPECT_EQ(m_dock->suiteValue("autohide"), false) << "the window's suite is unchanged";
}

TEST_F(DockStandIn, WritesIntoAnExistingDomainAnnouncingOnlyItsOwnSwitch) {
    writeDomainFile("<key>orientation</key><string>bottom</string>");
    Defaults::suite(QString::fromLatin1(kDockDomain)).synchronize();
    m_dock->refresh();
    QSignalSpy preferences(m_dock.get(), &Dock::preferencesChanged);
    QSignalSpy autoHide(m_dock.get(), &Dock::autoHideChanged);

    EXPECT_TRUE(m_dock->writeSuiteValue("autohide-time-modifier", 0.5));
    m_dock->refresh();
    EXPECT_EQ(preferences.count(), 0) << "another program's write is not the Dock's announcement";

    EXPECT_TRUE(m_dock->setAutoHide(true));
    EXPECT_EQ(autoHide.count(), 1);
    EXPECT_EQ(preferences.count(), 1);
    Defaults::suite(QString::fromLatin1(kDockDomain)).flush();
    Defaults::resetForTesting();
    EXPECT_EQ(Defaults::suite(QString::fromLatin1(kDockDomain)).object("autohide"), true);
    EXPECT_EQ(Defaults::suite(QString::fromLatin1(kDockDomain)).object("autohide-time-modifier"), 0.5);
}

TEST_F(DockStandIn, TheWindowFrameInPointsFollowsTheScreensScale) {
    m_screens.setScreens({FakeSystemScreens::screen("HiDPI", QRectF(0, 0, 1440, 900), 1, 2)});
    m_clients.setRootSize(QSize(2880, 1800));
    X11Client dock = FakeX11ClientList::dockWindow(7, 900, {0, 1660, 2880, 140}, ScreenEdge::bottom, 140,
                                                   QSize(2880, 1800));
    m_clients.setClients({dock});
    ASSERT_TRUE(m_dock->dockWindow().has_value());
    EXPECT_EQ(m_dock->dockWindow()->m_deviceFrame, QRect(0, 1660, 2880, 140));
    EXPECT_EQ(m_dock->dockWindow()->m_frame, QRectF(0, 830, 1440, 70));
    EXPECT_EQ(m_dock->dockWindow()->m_processId, 900);
}

TEST_F(DockStandIn, NeverTakesAWindowOfItsOwnProcess) {
    m_clients.setClients(
        {dockAt(7, {0, 1020, 1920, 60}, ScreenEdge::bottom, 60, QCoreApplication::applicationPid())});
    EXPECT_FALSE(m_dock->dockWindow().has_value());
    EXPECT_FALSE(m_dock->isSuitePresent());
}

} // namespace
} // namespace kestrup
