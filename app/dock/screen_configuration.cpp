#include "app/dock/screen_configuration.h"

#include "app/foundation/string_format.h"

namespace kestrup {

KestrupPhysicalScreenConfiguration physicalScreenConfiguration(const QList<Screen>& screens) {
    return KestrupPhysicalScreenConfiguration{currentDisplayConfiguration(screens)};
}

KestrupPhysicalScreenConfiguration currentPhysicalScreenConfiguration() {
    return physicalScreenConfiguration(Screens::shared().screens());
}

QString screenConfigurationSignature(const KestrupPhysicalScreenConfiguration& configuration) {
    if (configuration.m_displays.isEmpty())
        return QStringLiteral("<no-displays>");
    QStringList displays;
    for (const KestrupPhysicalScreenConfiguration::Display& display : configuration.m_displays) {
        displays.append(QStringLiteral("id:") +
                        (display.m_id ? QString::number(*display.m_id) : QStringLiteral("nil")) +
                        QStringLiteral(" frame:") + rectDescription(display.m_frame) +
                        QStringLiteral(" scale:") + decimalDescription(display.m_backingScaleFactor) +
                        QStringLiteral(" pixels:") + QString::number(display.m_pixelWidth) +
                        QLatin1Char('x') + QString::number(display.m_pixelHeight) + QStringLiteral(" main:") +
                        (display.m_isMainDisplay ? QStringLiteral("true") : QStringLiteral("false")));
    }
    return displays.join(QStringLiteral(" | "));
}

} // namespace kestrup
