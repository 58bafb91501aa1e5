// The pointer thresholds that follow the sensitivity setting, the stillness
// limits of a hidden-edge reveal, the pointer's speed, the screen test of
// manual positioning and the hotkey's keys.

#include "app/foundation/helpers/screen_names.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// The sensitivity as a fraction: 0 to 1, 0 for a value that is not a number.
double sensitivityFraction() {
    const double t = settingValues().mouseSensitivitySettingPref.get() / 100.0;
    if (std::isnan(t))
        return 0;
    return std::clamp(t, 0.0, 1.0);
}

// The broken line through a at 0, b at 0.5 and c at 1.
double brokenLine(double t, double a, double b, double c) {
    if (t <= 0.5)
        return a + (b - a) * 2 * t;
    return b + (c - b) * 2 * (t - 0.5);
}

} // namespace

QString pointerLogNumber(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

bool isHideModeHotkeyHeld(Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers keys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return (modifiers & keys) == keys;
}

double RevealEngine::pointerEpochNow() const {
    const double now = m_ports.m_clock ? m_ports.m_clock->now() : dispatch::now();
    return now + dispatch::kReferenceDateOffset;
}

void RevealEngine::updatePointerThresholdsFromSensitivity() {
    const double t = sensitivityFraction();
    m_speedThreshold = brokenLine(t, 2000, 1250, 750);
    m_hoverDurationThreshold = brokenLine(t, 0.7, 0.3, 0.01);
    // Under a full-screen window the line rises with sensitivity, so a
    // sensitive setting asks for a firmer push against the edge.
    m_minimalMovementThreshold = revealModuleValues().m_fullScreenWindowFound ? brokenLine(t, 0.1, 0.3, 0.5)
                                                                              : brokenLine(t, 3.0, 1.0, 0.1);
}

std::pair<double, double> RevealEngine::pointerStillnessLimits(bool independentEdge) const {
    const double t = sensitivityFraction();
    const double p = settingValues().hiddenEdgeRevealMovementTolerancePercentPref.get();
    double f = 0.25;
    if (p >= 200)
        f = 2.0;
    else if (p >= 25)
        f = p / 100;
    if (independentEdge)
        f = std::min(f, 0.85);
    double distance = std::max(0.5, m_minimalMovementThreshold) * f;
    double speed = f * brokenLine(t, 24, 32, 46);
    if (independentEdge) {
        distance = std::max(distance, 1.5);
        speed = std::max(speed, 32.0);
    }
    return {distance, speed};
}

std::optional<double> RevealEngine::currentPointerSpeed(const QPointF& location) const {
    if (!m_lastMouseLocation || !m_lastMouseTimestamp)
        return std::nullopt;
    const double dt = pointerEpochNow() - *m_lastMouseTimestamp;
    if (!(dt > 0))
        return std::nullopt;
    const QPointF d = location - *m_lastMouseLocation;
    const double speed = std::hypot(d.x(), d.y()) / dt;
    if (!std::isfinite(speed))
        return std::nullopt;
    return speed;
}

bool RevealEngine::matchesManualPositionScreen(bool verticalEdge, const Screen& fallback,
                                               const Screen& compared) {
    if (verticalEdge)
        return false;
    if (settingValues().kestrupPositionModePref.get() != QLatin1String("Manual"))
        return true;
    return screenDisplayName(dockScreenForInteraction(fallback, false)) == screenDisplayName(compared);
}

} // namespace kestrup
