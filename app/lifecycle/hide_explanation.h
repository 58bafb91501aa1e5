#pragma once

// Why the shelves hide: the texts and rules behind the "Why Kestrup Hides"
// menu, the status menu's auto-hiding warning and the full-screen explanation
// popover, apart from the delegate that shows them.

#include "platform/screens/screens.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace kestrup {

class Defaults;

// The menu identifiers the explanations use.
namespace hidemenuids {
inline constexpr QLatin1StringView hideExplanation{"kestrup.hideExplanation"};
inline constexpr QLatin1StringView fullscreenReasons{"kestrup.fullscreenReasons"};
inline constexpr QLatin1StringView automaticHidingWarning{"kestrup.automaticHidingWarning"};
inline constexpr QLatin1StringView hideSettings{"kestrup.hideSettings"};
inline constexpr QLatin1StringView hideToggle{"kestrup.hideToggle"};
} // namespace hidemenuids

// The full-screen situations whose explanation was shown already, kept in the
// user's settings for good: at most three, each once.
class FullscreenNoticeHistory {
public:
    static constexpr QLatin1StringView kShownSignaturesKey{"fullscreenHideExplanationShownSignatures"};
    static constexpr int kMaximumNotices = 3;

    explicit FullscreenNoticeHistory(Defaults& defaults) : m_defaults(defaults) {}

    // A signature not empty, not shown before, while fewer than three were.
    bool shouldNotice(const QString& signature) const;
    void recordNotice(const QString& signature) const;

private:
    QStringList shownSignatures() const;

    Defaults& m_defaults;
};

// The explanation of one full-screen situation: the applications that fill
// the screen, by name, each with whether the window manager confirmed full
// screen (rather than a window merely filling it).
struct FullscreenExplanation {
    // "<screen number>:<name>:<true|false>|..." in name order; empty without
    // applications. A screen without a number counts as 0.
    QString m_signature;
    // The popover's and the tool tip's text.
    QString m_message;
};
FullscreenExplanation fullscreenExplanation(const QMap<QString, bool>& evidence,
                                            const std::optional<Screen>& screen);

// The informative text of the hide toggle's confirmation: why the shelves
// hide (the Dock, the full-screen applications one a line, or both) and what
// turning hiding off changes; empty when neither hides them.
QString hideExplanationText(bool dockAutoHide, const QStringList& fullScreenApps);

// The warning line's title: the full-screen applications, then "Dock is
// autohiding" when the Dock hides the shelves; none when there is nothing to
// warn about.
std::optional<QString> automaticHidingWarningTitle(const QStringList& fullScreenAppNames,
                                                   bool dockHidesShelves);

} // namespace kestrup
