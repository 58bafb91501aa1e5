#include "tests/support/fake_screens.h"

#include <cmath>

namespace kestrup::test {

FakeSystemScreens::~FakeSystemScreens() {
    uninstall();
}

void FakeSystemScreens::install() {
    Screens::setSharedForTesting(this);
    m_installed = true;
}

void FakeSystemScreens::uninstall() {
    if (!m_installed)
        return;
    Screens::setSharedForTesting(nullptr);
    m_installed = false;
}

Screen FakeSystemScreens::screen(const QString& name, const QRectF& frame, std::optional<quint32> number,
                                 qreal scale) {
    Screen screen;
    screen.m_localizedName = name;
    screen.m_frame = frame;
    screen.m_visibleFrame = frame;
    screen.m_backingScaleFactor = scale;
    screen.m_number = number;
    screen.m_pixelWidth = int(std::lround(frame.width() * scale));
    screen.m_pixelHeight = int(std::lround(frame.height() * scale));
    return screen;
}

void FakeSystemScreens::setScreens(const QList<Screen>& screens) {
    m_screens = screens;
    Q_EMIT screensChanged();
}

std::optional<Screen> FakeSystemScreens::mainScreen() const {
    if (!m_mainScreenIndex || *m_mainScreenIndex < 0 || *m_mainScreenIndex >= m_screens.size())
        return std::nullopt;
    return m_screens.at(*m_mainScreenIndex);
}

std::optional<quint32> FakeSystemScreens::mainDisplayNumber() const {
    if (m_mainDisplayNumber)
        return *m_mainDisplayNumber;
    return m_screens.isEmpty() ? std::nullopt : m_screens.first().m_number;
}

QRectF FakeSystemScreens::primaryQtGeometry() const {
    if (m_primaryQtGeometry)
        return *m_primaryQtGeometry;
    return m_screens.isEmpty() ? QRectF() : QRectF(QPointF(0, 0), m_screens.first().m_frame.size());
}

} // namespace kestrup::test
