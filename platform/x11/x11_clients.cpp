#include "platform/x11/x11_clients.h"

#include "platform/x11/xcb_client_list.h"

#include <algorithm>

namespace kestrup {

// --- struts ------------------------------------------------------------------------

X11Strut X11Strut::wholeEdge(ScreenEdge edge, int width, const QSize& rootSize) {
    X11Strut strut;
    switch (edge) {
    case ScreenEdge::left:
        strut.m_left = width;
        strut.m_leftEndY = rootSize.height() - 1;
        break;
    case ScreenEdge::right:
        strut.m_right = width;
        strut.m_rightEndY = rootSize.height() - 1;
        break;
    case ScreenEdge::top:
        strut.m_top = width;
        strut.m_topEndX = rootSize.width() - 1;
        break;
    case ScreenEdge::bottom:
        strut.m_bottom = width;
        strut.m_bottomEndX = rootSize.width() - 1;
        break;
    }
    return strut;
}

int X11Strut::width(ScreenEdge edge) const {
    switch (edge) {
    case ScreenEdge::left:
        return m_left;
    case ScreenEdge::right:
        return m_right;
    case ScreenEdge::top:
        return m_top;
    case ScreenEdge::bottom:
        return m_bottom;
    }
    return 0;
}

std::optional<ScreenEdge> X11Strut::widestEdge() const {
    std::optional<ScreenEdge> widest;
    for (const ScreenEdge edge : {ScreenEdge::left, ScreenEdge::right, ScreenEdge::top, ScreenEdge::bottom}) {
        if (width(edge) > 0 && (!widest || width(edge) > width(*widest)))
            widest = edge;
    }
    return widest;
}

QRect X11Strut::reservedArea(ScreenEdge edge, const QSize& rootSize) const {
    const auto span = [](int start, int end) { return end >= start ? end - start + 1 : 0; };
    QRect area;
    switch (edge) {
    case ScreenEdge::left:
        area = QRect(0, m_leftStartY, m_left, span(m_leftStartY, m_leftEndY));
        break;
    case ScreenEdge::right:
        area = QRect(rootSize.width() - m_right, m_rightStartY, m_right, span(m_rightStartY, m_rightEndY));
        break;
    case ScreenEdge::top:
        area = QRect(m_topStartX, 0, span(m_topStartX, m_topEndX), m_top);
        break;
    case ScreenEdge::bottom:
        area =
            QRect(m_bottomStartX, rootSize.height() - m_bottom, span(m_bottomStartX, m_bottomEndX), m_bottom);
        break;
    }
    return area.width() > 0 && area.height() > 0 ? area : QRect();
}

QRect usableDeviceArea(const QRect& screen, const QList<X11Client>& clients, const QSize& rootSize,
                       const std::optional<QRect>& workArea) {
    QRect usable = screen;
    for (const X11Client& client : clients) {
        if (!client.m_strut || client.m_hidden)
            continue;
        for (const ScreenEdge edge :
             {ScreenEdge::left, ScreenEdge::right, ScreenEdge::top, ScreenEdge::bottom}) {
            const QRect cut = client.m_strut->reservedArea(edge, rootSize).intersected(screen);
            if (cut.isEmpty())
                continue;
            // Struts are measured from the root window's edges, so with
            // screens stacked against each other a panel of one screen can
            // reach across a whole neighbour; no strut means to take a
            // whole screen.
            switch (edge) {
            case ScreenEdge::left:
                if (cut.width() < screen.width())
                    usable.setLeft(std::max(usable.left(), cut.right() + 1));
                break;
            case ScreenEdge::right:
                if (cut.width() < screen.width())
                    usable.setRight(std::min(usable.right(), cut.left() - 1));
                break;
            case ScreenEdge::top:
                if (cut.height() < screen.height())
                    usable.setTop(std::max(usable.top(), cut.bottom() + 1));
                break;
            case ScreenEdge::bottom:
                if (cut.height() < screen.height())
                    usable.setBottom(std::min(usable.bottom(), cut.top() - 1));
                break;
            }
        }
    }
    if (workArea && workArea->isValid()) {
        const QRect inside = usable.intersected(*workArea);
        // A work area that misses the screen altogether describes another
        // arrangement (the window manager has not caught up yet).
        if (!inside.isEmpty())
            usable = inside;
    }
    return usable;
}

// --- the shared list ---------------------------------------------------------------

namespace {

X11ClientList* installedList = nullptr;

} // namespace

X11ClientList& X11ClientList::shared() {
    if (installedList)
        return *installedList;
    static XcbClientList* list = new XcbClientList; // used until the process ends
    list->start();
    return *list;
}

void X11ClientList::setSharedForTesting(X11ClientList* list) {
    installedList = list;
}

} // namespace kestrup
