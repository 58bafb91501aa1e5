#include "app/lifecycle/hide_explanation.h"

#include "app/foundation/helpers/screen_names.h"
#include "app/foundation/localized.h"
#include "platform/defaults/defaults.h"

namespace kestrup {

QStringList FullscreenNoticeHistory::shownSignatures() const {
    // A list holding anything but strings counts as none shown.
    return m_defaults.stringArrayForKey(QString(kShownSignaturesKey)).value_or(QStringList());
}

bool FullscreenNoticeHistory::shouldNotice(const QString& signature) const {
    if (signature.isEmpty())
        return false;
    const QStringList shown = shownSignatures();
    return shown.size() < kMaximumNotices && !shown.contains(signature);
}

void FullscreenNoticeHistory::recordNotice(const QString& signature) const {
    if (!shouldNotice(signature))
        return;
    m_defaults.set(QString(kShownSignaturesKey), shownSignatures() << signature);
}

FullscreenExplanation fullscreenExplanation(const QMap<QString, bool>& evidence,
                                            const std::optional<Screen>& screen) {
    QStringList entries;
    QStringList lines;
    // QMap keeps its names in plain code-unit order, whatever the locale.
    for (auto it = evidence.cbegin(); it != evidence.cend(); ++it) {
        entries.append(it.key() + QLatin1Char(':') +
                       (it.value() ? QStringLiteral("true") : QStringLiteral("false")));
        lines.append(it.key() + QStringLiteral(" (") +
                     (it.value() ? localized(QStringLiteral("Confirmed fullscreen"))
                                 : localized(QStringLiteral("Screen-filling window"))) +
                     QLatin1Char(')'));
    }
    FullscreenExplanation explanation;
    if (!entries.isEmpty()) {
        const quint32 number = screen ? screenNumber(*screen).value_or(0) : 0;
        explanation.m_signature = QString::number(number) + QLatin1Char(':') + entries.join(QLatin1Char('|'));
    }
    explanation.m_message =
        localized(QStringLiteral("Auto-hiding on %@:\n%@\nYou can exclude these apps from the hiding menu."),
                  screenDisplayName(screen), lines.join(QLatin1Char('\n')));
    return explanation;
}

std::optional<QString> automaticHidingWarningTitle(const QStringList& fullScreenAppNames,
                                                   bool dockHidesShelves) {
    QStringList reasons = fullScreenAppNames;
    if (dockHidesShelves)
        reasons.append(localized(QStringLiteral("Dock is autohiding")));
    if (reasons.isEmpty())
        return std::nullopt;
    return localized(QStringLiteral("Auto-Hiding: %@"), reasons.join(QStringLiteral(", ")));
}

} // namespace kestrup

namespace kestrup {

QString hideExplanationText(bool dockAutoHide, const QStringList& fullScreenApps) {
    const QString names = fullScreenApps.join(QLatin1Char('\n'));
    if (dockAutoHide && fullScreenApps.isEmpty())
        return localized(QStringLiteral("Kestrup is currently hidden because the Dock is auto-hiding. If you "
                                        "continue, Kestrup will ignore "
                                        "Dock auto-hiding. You can always reset this later in Settings."));
    if (dockAutoHide)
        return localized(
            QStringLiteral(
                "Kestrup is currently hidden because the Dock is auto-hiding and because these "
                "full-screen apps are active:\n%@\n\nIf you continue, Kestrup will ignore Dock "
                "auto-hiding and add these apps to Kestrup's full-screen ignore list. You can always "
                "reset this later in Settings."),
            names);
    if (!fullScreenApps.isEmpty())
        return localized(
            QStringLiteral(
                "Kestrup is currently hidden because these full-screen apps are active:\n%@\n\nIf you "
                "continue, Kestrup will add these apps to Kestrup's full-screen ignore list. You can "
                "always reset this later in Settings."),
            names);
    return {};
}

} // namespace kestrup
