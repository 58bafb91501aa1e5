// What the struts of docks and panels leave of each screen.

#include "platform/x11/x11_clients.h"
#include "tests/support/kestrup_test.h"

#include <ostream>

static void PrintTo(const QRect& rect, std::ostream* out) {
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height() << ")";
}

namespace kestrup {
namespace {

X11Client reserving(const X11Strut& strut, bool hidden = false) {
    X11Client client;
    client.m_isDock = true;
    client.m_strut = strut;
    client.m_hidden = hidden;
    return client;
}

X11Strut bottomStrip(int width, int startX, int endX) {
    X11Strut strut;
    strut.m_bottom = width;
    strut.m_bottomStartX = startX;
    strut.m_bottomEndX = endX;
    return strut;
}

const QSize oneScreenRoot(1920, 1080);

struct UsableCase {
    const char* name;
    QRect screen;
    QList<X11Client> clients;
    QSize root;
    std::optional<QRect> workArea;
    QRect usable;
};

class UsableDeviceArea : public ::testing::TestWithParam<UsableCase> {};

TEST_P(UsableDeviceArea, SubtractsTheStrutsAlongTheScreensEdges) {
    const UsableCase& c = GetParam();
    EXPECT_EQ(usableDeviceArea(c.screen, c.clients, c.root, c.workArea), c.usable);
}

// Two screens side by side, 1920×1080 and 1280×1024 (root 3200×1080), and
// two stacked ones, 1920×1080 over 1920×1080 (root 1920×2160).
INSTANTIATE_TEST_SUITE_P(
    X11, UsableDeviceArea,
    ::testing::Values(
        UsableCase{"bare screen", {0, 0, 1920, 1080}, {}, oneScreenRoot, std::nullopt, {0, 0, 1920, 1080}},
        UsableCase{"bottom dock",
                   {0, 0, 1920, 1080},
                   {reserving(X11Strut::wholeEdge(ScreenEdge::bottom, 60, oneScreenRoot))},
                   oneScreenRoot,
                   std::nullopt,
                   {0, 0, 1920, 1020}},
        UsableCase{"left dock and top panel",
                   {0, 0, 1920, 1080},
                   {reserving(X11Strut::wholeEdge(ScreenEdge::left, 70, oneScreenRoot)),
                    reserving(X11Strut::wholeEdge(ScreenEdge::top, 28, oneScreenRoot))},
                   oneScreenRoot,
                   std::nullopt,
                   {70, 28, 1850, 1052}},
        UsableCase{"a hidden dock reserves nothing",
                   {0, 0, 1920, 1080},
                   {reserving(X11Strut::wholeEdge(ScreenEdge::bottom, 60, oneScreenRoot), true)},
                   oneScreenRoot,
                   std::nullopt,
                   {0, 0, 1920, 1080}},
        UsableCase{"an empty stretch reserves nothing",
                   {0, 0, 1920, 1080},
                   {reserving(bottomStrip(60, 500, 499))},
                   oneScreenRoot,
                   std::nullopt,
                   {0, 0, 1920, 1080}},
        UsableCase{"the work area cuts further",
                   {0, 0, 1920, 1080},
                   {reserving(X11Strut::wholeEdge(ScreenEdge::bottom, 60, oneScreenRoot))},
                   oneScreenRoot,
                   QRect(0, 30, 1920, 1050),
                   {0, 30, 1920, 990}},
        UsableCase{"a work area of another arrangement is ignored",
                   {0, 0, 1920, 1080},
                   {},
                   oneScreenRoot,
                   QRect(4000, 0, 100, 100),
                   {0, 0, 1920, 1080}},
        // The smaller right screen's bottom lies 56 pixels above the root's,
        // so its 50-pixel dock reserves 106.
        UsableCase{"dock of the smaller right screen, seen from it",
                   {1920, 0, 1280, 1024},
                   {reserving(bottomStrip(106, 1920, 3199))},
                   QSize(3200, 1080),
                   std::nullopt,
                   {1920, 0, 1280, 974}},
        UsableCase{"dock of the smaller right screen, seen from the left one",
                   {0, 0, 1920, 1080},
                   {reserving(bottomStrip(106, 1920, 3199))},
                   QSize(3200, 1080),
                   std::nullopt,
                   {0, 0, 1920, 1080}},
        // A dock at the bottom of the upper screen reserves from the root's
        // bottom, across the whole lower screen: that screen keeps all of it.
        UsableCase{"dock of the upper screen, seen from it",
                   {0, 0, 1920, 1080},
                   {reserving(bottomStrip(1140, 0, 1919))},
                   QSize(1920, 2160),
                   std::nullopt,
                   {0, 0, 1920, 1020}},
        UsableCase{"dock of the upper screen, seen from the lower one",
                   {0, 1080, 1920, 1080},
                   {reserving(bottomStrip(1140, 0, 1919))},
                   QSize(1920, 2160),
                   std::nullopt,
                   {0, 1080, 1920, 1080}}),
    test::namedByLabel);

TEST(X11Strut, TheWidestReservationNamesTheEdge) {
    X11Strut strut = X11Strut::wholeEdge(ScreenEdge::right, 48, oneScreenRoot);
    EXPECT_EQ(strut.widestEdge(), ScreenEdge::right);
    EXPECT_EQ(strut.reservedArea(ScreenEdge::right, oneScreenRoot), QRect(1872, 0, 48, 1080));
    strut.m_bottom = 60;
    EXPECT_EQ(strut.widestEdge(), ScreenEdge::bottom);
    EXPECT_EQ(X11Strut().widestEdge(), std::nullopt);
}

} // namespace
} // namespace kestrup
