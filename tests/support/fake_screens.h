#pragma once

// Screens for tests: the list, the main screen, the main display's number and
// the primary screen's Qt geometry are plain values a test sets. Install it
// with `install()`; the destructor puts the system's screens back.

#include "platform/screens/screens.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace kestrup::test {

class FakeSystemScreens : public Screens {
public:
    ~FakeSystemScreens() override;
    void install();
    void uninstall();

    // A screen without a Qt screen: its visible frame is the frame, its pixel
    // size the frame's size times the scale.
    static Screen screen(const QString& name, const QRectF& frame,
                         std::optional<quint32> number = std::nullopt, qreal scale = 1.0);

    // Replaces the list and announces the change.
    void setScreens(const QList<Screen>& screens);
    // By default the first screen is the main screen, and the main display's
    // number is the first screen's number.
    void setMainScreenIndex(std::optional<int> index) { m_mainScreenIndex = index; }
    void setMainDisplayNumber(std::optional<quint32> number) { m_mainDisplayNumber = number; }
    // By default the first screen's size at Qt's origin.
    void setPrimaryQtGeometry(const QRectF& geometry) { m_primaryQtGeometry = geometry; }

    QList<Screen> screens() const override { return m_screens; }
    std::optional<Screen> mainScreen() const override;
    std::optional<quint32> mainDisplayNumber() const override;
    QRectF primaryQtGeometry() const override;

private:
    bool m_installed = false;
    QList<Screen> m_screens;
    std::optional<int> m_mainScreenIndex = 0;
    std::optional<std::optional<quint32>> m_mainDisplayNumber;
    std::optional<QRectF> m_primaryQtGeometry;
};

} // namespace kestrup::test
