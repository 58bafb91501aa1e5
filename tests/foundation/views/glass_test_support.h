#pragma once

// What the theme and glass tests share: empty user defaults and fresh setting
// values, capabilities and appearance back to the system's afterwards, a
// colour comparison with the tolerance of 16-bit components, and a backdrop
// to render translucent views over.

#include "app/preferences/setting_values.h"
#include "platform/appearance/appearance.h"
#include "platform/capabilities/capabilities.h"
#include "platform/defaults/defaults.h"
#include "platform/syslog/system_log.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/syslog_capture.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>

namespace kestrup::test {

class GlassTest : public KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
        resetSettingValuesForTesting();
        capabilities::clearOverrides();
    }
    void TearDown() override {
        appearance::AppearanceCenter::shared().setApplicationOverride(std::nullopt);
        capabilities::clearOverrides();
        resetSettingValuesForTesting();
        Defaults::resetForTesting();
        KestrupTest::TearDown();
    }

    static Defaults& defaults() { return Defaults::standard(); }
    static void setAppearance(appearance::Appearance appearance) {
        appearance::AppearanceCenter::shared().setApplicationOverride(appearance);
    }
    static void setCapability(capabilities::Capability capability, bool available) {
        capabilities::setOverride(capability, available);
    }
};

// A colour as r, g, b and alpha in 0...1, for readable failures.
inline std::string describe(const QColor& color) {
    const QColor rgb = color.toRgb();
    return "rgba(" + std::to_string(rgb.redF()) + ", " + std::to_string(rgb.greenF()) + ", " +
           std::to_string(rgb.blueF()) + ", " + std::to_string(rgb.alphaF()) + ")";
}

inline ::testing::AssertionResult sameColor(const QColor& actual, const QColor& expected,
                                            double tolerance = 1.0 / 512) {
    const QColor a = actual.toRgb();
    const QColor e = expected.toRgb();
    if (actual.isValid() == expected.isValid() && std::abs(a.redF() - e.redF()) <= tolerance &&
        std::abs(a.greenF() - e.greenF()) <= tolerance && std::abs(a.blueF() - e.blueF()) <= tolerance &&
        std::abs(a.alphaF() - e.alphaF()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(actual) << " is not " << describe(expected);
}

inline QColor rgba(int r, int g, int b, double alpha) {
    QColor color(r, g, b);
    color.setAlphaF(float(alpha));
    return color;
}

// Something like a desktop behind a shelf: a gradient with a few bright
// shapes, so that translucency shows.
inline QImage desktopBackdrop(const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(38, 84, 160));
    sky.setColorAt(0.55, QColor(190, 92, 140));
    sky.setColorAt(1, QColor(250, 190, 90));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor spots[] = {QColor(255, 255, 255), QColor(30, 200, 120), QColor(20, 20, 30)};
    for (int i = 0; i < 12; ++i) {
        const QPointF centre((i * 97) % size.width(), (i * 53) % size.height());
        painter.setBrush(spots[i % 3]);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(centre, 18 + (i % 4) * 9, 18 + (i % 4) * 9);
    }
    return image;
}

} // namespace kestrup::test
