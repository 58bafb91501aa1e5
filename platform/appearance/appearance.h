#pragma once

// Dark or light, at three levels: a view's own appearance, the application's
// override (the "AppTheme" setting) and the system's. The system's comes from
// the desktop portal's "color-scheme" setting, and, when the portal gives no
// preference (or there is no portal), from the lightness of the palette.
// Qt 6.4 has no call that answers this, so it is gathered here.
//
// The answers may be read from any thread; the centre itself is created,
// changed and connected on the main thread. `appearanceChanged` is emitted on
// the main thread whenever an answer may have changed, so that the
// appearance-dependent parts of the program re-apply themselves.

#include <QDBusVariant>
#include <QObject>
#include <QString>

#include <atomic>
#include <optional>

class QDBusConnection;
class QPalette;

namespace kestrup::appearance {

enum class Appearance { light, dark };

// "Light" gives light and "Dark" dark (exact); anything else ("System", an
// unknown value, nothing) leaves the application to follow the system.
std::optional<Appearance> overrideForAppTheme(const std::optional<QString>& appTheme);

// The portal's "color-scheme": 1 prefers dark, 2 prefers light, 0 and any
// other value state no preference.
std::optional<Appearance> appearanceForColorScheme(quint32 colorScheme);

// Dark when the palette's window colour is darker than mid-grey.
Appearance appearanceForPalette(const QPalette& palette);

// Whether the desktop asks for less motion: GNOME's "enable-animations" off
// (org.gnome.desktop.interface, read through the portal's settings), or KDE's
// "AnimationDurationFactor" 0 (the [KDE] group of kdeglobals); false when
// neither is known.
bool reduceMotionForDesktopSettings(std::optional<bool> enableAnimations,
                                    std::optional<double> kdeAnimationDurationFactor);
// The desktop's answer now, through the shared centre (any thread once it
// exists; create it on the main thread first).
bool reduceMotion();
// Tests put their own answer in place; none gives the desktop's back.
void setReduceMotionOverrideForTesting(std::optional<bool> reduce);

class AppearanceCenter : public QObject {
    Q_OBJECT

public:
    struct Options {
        // The bus name of the desktop portal; tests use a service of their own.
        QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
        // False: the portal is never asked (the palette decides).
        bool usePortal = true;
    };

    // The centre the program uses, created on first use; create it on the main
    // thread (the application does so at start-up) before other threads ask.
    static AppearanceCenter& shared();

    AppearanceCenter();
    explicit AppearanceCenter(Options options, QObject* parent = nullptr);
    ~AppearanceCenter() override;

    // --- answers (any thread) --------------------------------------------------
    Appearance systemAppearance() const;
    std::optional<Appearance> applicationOverride() const;
    // The override when there is one, else the system's appearance.
    Appearance applicationAppearance() const;
    // The first own appearance found on the view or one of its parents, else the
    // application's. Main thread (views live there).
    Appearance effectiveAppearance(const QObject* view) const;
    // Whether the portal has answered at least once (its answer may have been
    // "no preference").
    bool portalAnswered() const { return m_portalAnswered.load(); }
    // Whether the question to the portal still waits for its reply (or its
    // error). Main thread.
    bool portalQuestionPending() const { return m_portalQuestionPending; }
    // Whether the desktop asks for less motion (see `reduceMotionForDesktopSettings`).
    bool reduceMotion() const;

    // --- changes (main thread) ---------------------------------------------------
    void setApplicationOverride(std::optional<Appearance> appearance);
    // A view's own appearance; none makes the view follow its parent again.
    void setViewAppearance(QObject* view, std::optional<Appearance> appearance);
    static std::optional<Appearance> viewAppearance(const QObject* view);

Q_SIGNALS:
    void appearanceChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    // The portal's SettingChanged signal.
    void onPortalSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void askPortal();
    void askPortalForAnimations(QDBusConnection& bus);
    void setPortalScheme(std::optional<Appearance> scheme);
    void refreshSystemAppearance();

    Options m_options;
    // -1 none, otherwise the Appearance's value.
    std::atomic<int> m_portalScheme{-1};
    std::atomic<int> m_paletteAppearance{0};
    std::atomic<int> m_override{-1};
    std::atomic<bool> m_portalAnswered{false};
    bool m_portalQuestionPending = false;
    // -1 unknown, else whether GNOME's animations are enabled.
    std::atomic<int> m_enableAnimations{-1};
    // KDE's animation speed factor; NaN when unknown.
    std::atomic<double> m_kdeAnimationDurationFactor;
};

} // namespace kestrup::appearance
