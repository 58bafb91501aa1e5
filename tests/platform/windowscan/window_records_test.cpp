// The window-list records made from a window scan: the fields of each record
// and which windows each list holds, in which order.

#include "platform/windowscan/window_records.h"
#include "tests/support/fake_window_scanner.h"
#include "tests/support/kestrup_test.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace kestrup {
namespace {

using test::FakeWindowScanner;

// Owner names from the class, bounds unconverted: the mapping alone.
WindowRecordContext plainContext() {
    WindowRecordContext context;
    context.m_ownerName = [](const ScannedWindow& window) { return window.m_className; };
    context.m_bounds = [](const QRect& frame) { return QRectF(frame); };
    return context;
}

ScannedWindow window(quint32 id) {
    return FakeWindowScanner::window(id, 100 + id, QRect(10, 20, 300, 200), QStringLiteral("App%1").arg(id));
}

struct RecordCase {
    const char* name;
    std::function<void(ScannedWindow&)> change;
    std::optional<quint32> currentDesktop;
    QVariantMap expected; // the keys that differ from a plain window's record
    QStringList absent;
};

class WindowRecordMapping : public test::KestrupTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(WindowRecordMapping, GivesTheRecordOfTheWindow) {
    const RecordCase& c = GetParam();
    ScannedWindow scanned = window(7);
    if (c.change)
        c.change(scanned);
    QVariantMap expected{
        {QStringLiteral("kCGWindowNumber"), qlonglong(7)},
        {QStringLiteral("kCGWindowLayer"), 0},
        {QStringLiteral("kCGWindowBounds"),
         QVariantMap{{"X", 10.0}, {"Y", 20.0}, {"Width", 300.0}, {"Height", 200.0}}},
        {QStringLiteral("kCGWindowOwnerName"), QStringLiteral("App7")},
        {QStringLiteral("kCGWindowOwnerPID"), qlonglong(107)},
        {QStringLiteral("kCGWindowAlpha"), 1.0},
        {QStringLiteral("kCGWindowWorkspace"), qlonglong(0)},
    };
    for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
        expected.insert(it.key(), it.value());
    for (const QString& key : c.absent)
        expected.remove(key);
    EXPECT_EQ(windowInfo(scanned, c.currentDesktop, plainContext()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowRecordMapping,
    ::testing::Values(
        RecordCase{"Plain", nullptr, 0, {}, {}},
        RecordCase{"DesktopTypeIsLayerMinusOne",
                   [](ScannedWindow& w) { w.m_isDesktop = true; },
                   0,
                   {{"kCGWindowLayer", -1}},
                   {}},
        RecordCase{"DockTypeIsLayerTwenty",
                   [](ScannedWindow& w) { w.m_isDock = true; },
                   0,
                   {{"kCGWindowLayer", 20}},
                   {}},
        RecordCase{"DesktopOfTheWindow",
                   [](ScannedWindow& w) { w.m_desktop = 3; },
                   1,
                   {{"kCGWindowWorkspace", qlonglong(3)}},
                   {}},
        RecordCase{"StickyIsTheCurrentDesktop",
                   [](ScannedWindow& w) { w.m_desktop = kStickyDesktop; },
                   2,
                   {{"kCGWindowWorkspace", qlonglong(2)}},
                   {}},
        RecordCase{"StickyWithoutCurrentDesktopHasNone",
                   [](ScannedWindow& w) { w.m_desktop = kStickyDesktop; },
                   std::nullopt,
                   {},
                   {"kCGWindowWorkspace"}},
        RecordCase{
            "NoDesktopHasNone", [](ScannedWindow& w) { w.m_desktop.reset(); }, 0, {}, {"kCGWindowWorkspace"}},
        RecordCase{"HalfOpacity",
                   [](ScannedWindow& w) { w.m_opacity = 0x7FFFFFFF; },
                   0,
                   {{"kCGWindowAlpha", double(0x7FFFFFFF) / double(0xFFFFFFFFu)}},
                   {}},
        RecordCase{
            "NoProcessNoPID", [](ScannedWindow& w) { w.m_processId.reset(); }, 0, {}, {"kCGWindowOwnerPID"}},
        RecordCase{"NoNameNoOwnerName",
                   [](ScannedWindow& w) { w.m_className.clear(); },
                   0,
                   {},
                   {"kCGWindowOwnerName"}}),
    [](const ::testing::TestParamInfo<RecordCase>& caseInfo) { return std::string(caseInfo.param.name); });

QList<qlonglong> numbers(const QList<WindowInfo>& list) {
    QList<qlonglong> result;
    for (const WindowInfo& info : list)
        result.append(info.value(QStringLiteral("kCGWindowNumber")).toLongLong());
    return result;
}

class WindowRecordLists : public test::KestrupTest {
protected:
    // Bottom to top: 1 normal, 2 minimised, 3 on another desktop (not
    // viewable), 4 normal on top.
    WindowScan scan() const {
        ScannedWindow minimised = window(2);
        minimised.m_hidden = true;
        minimised.m_viewable = false;
        ScannedWindow elsewhere = window(3);
        elsewhere.m_viewable = false;
        elsewhere.m_desktop = 1;
        return WindowScan{{window(1), minimised, elsewhere, window(4)}, 0, 4};
    }
};

TEST_F(WindowRecordLists, EachListHoldsItsWindowsFrontToBack) {
    EXPECT_EQ(numbers(windowInfoList(scan(), WindowListOption::onScreenOnly, 0, plainContext())),
              (QList<qlonglong>{4, 1}));
    EXPECT_EQ(numbers(windowInfoList(scan(), WindowListOption::all, 0, plainContext())),
              (QList<qlonglong>{4, 3, 1}));
    // One window is listed whatever its state.
    EXPECT_EQ(numbers(windowInfoList(scan(), WindowListOption::includingWindow, 2, plainContext())),
              (QList<qlonglong>{2}));
    EXPECT_TRUE(windowInfoList(scan(), WindowListOption::includingWindow, 99, plainContext()).isEmpty());
}

TEST_F(WindowRecordLists, TheSystemContextNamesTheProgramsOwnWindowsKestrup) {
    const WindowRecordContext context = WindowRecordContext::system();
    ScannedWindow own = window(1);
    own.m_processId = QCoreApplication::applicationPid();
    EXPECT_EQ(context.m_ownerName(own), QStringLiteral("Kestrup"));
    // No desktop entry in the test's home: the class name.
    EXPECT_EQ(context.m_ownerName(window(2)), QStringLiteral("App2"));
}

TEST_F(WindowRecordLists, WithoutAnXServerThereIsNoList) {
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    EXPECT_FALSE(WindowScanner::shared().isAvailable());
    EXPECT_FALSE(copyWindowInfoList(WindowListOption::onScreenOnly).has_value());

    FakeWindowScanner scanner;
    scanner.setScan(scan());
    const std::optional<QList<WindowInfo>> list = copyWindowInfoList(WindowListOption::all);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(numbers(*list), (QList<qlonglong>{4, 3, 1}));
}

} // namespace
} // namespace kestrup
