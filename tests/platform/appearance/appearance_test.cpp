#include "platform/appearance/appearance.h"

#include "tests/support/kestrup_test.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QUuid>

namespace kestrup::appearance {

// The desktop portal's Settings interface, answering one colour scheme and
// GNOME's animation switch.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    quint32 m_scheme = 1;
    bool m_enableAnimations = true;

public Q_SLOTS:
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        if (nameSpace == QLatin1String("org.gnome.desktop.interface") &&
            key == QLatin1String("enable-animations"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(m_enableAnimations))));
        if (nameSpace != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
            return QDBusVariant(QVariant(QString()));
        // Read wraps the value twice.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(m_scheme))));
    }
};

namespace {

const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Counts the centre's change signals.
class ChangeCounter {
public:
    explicit ChangeCounter(AppearanceCenter& center) {
        QObject::connect(&center, &AppearanceCenter::appearanceChanged, &m_context, [this] { ++m_count; });
    }
    int count() const { return m_count; }

private:
    QObject m_context;
    int m_count = 0;
};

// Puts the application's palette back after a test changed it.
class PaletteGuard {
public:
    PaletteGuard() : m_palette(QApplication::palette()) {}
    ~PaletteGuard() { QApplication::setPalette(m_palette); }

private:
    QPalette m_palette;
};

QPalette paletteWithWindow(const QColor& window) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, window);
    return palette;
}

TEST(Appearance, AppThemeOverrides) {
    EXPECT_EQ(overrideForAppTheme(QStringLiteral("Light")), Appearance::light);
    EXPECT_EQ(overrideForAppTheme(QStringLiteral("Dark")), Appearance::dark);
    EXPECT_EQ(overrideForAppTheme(QStringLiteral("System")), std::nullopt);
    EXPECT_EQ(overrideForAppTheme(QStringLiteral("dark")), std::nullopt) << "compared exactly";
    EXPECT_EQ(overrideForAppTheme(std::nullopt), std::nullopt);
    EXPECT_EQ(appearanceForColorScheme(0), std::nullopt);
    EXPECT_EQ(appearanceForColorScheme(1), Appearance::dark);
    EXPECT_EQ(appearanceForColorScheme(2), Appearance::light);
    EXPECT_EQ(appearanceForColorScheme(7), std::nullopt);
}

TEST(Appearance, WithoutAPortalThePaletteDecides) {
    PaletteGuard guard;
    QApplication::setPalette(paletteWithWindow(QColor(240, 240, 240)));
    AppearanceCenter center(AppearanceCenter::Options{QString(), false});
    EXPECT_EQ(center.systemAppearance(), Appearance::light);

    ChangeCounter changed(center);
    QApplication::setPalette(paletteWithWindow(QColor(30, 30, 30)));
    ASSERT_TRUE(test::waitUntil([&] { return center.systemAppearance() == Appearance::dark; }));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(center.applicationAppearance(), Appearance::dark);
}

TEST(Appearance, ThreeLevels) {
    PaletteGuard guard;
    QApplication::setPalette(paletteWithWindow(Qt::white));
    AppearanceCenter center(AppearanceCenter::Options{QString(), false});
    ChangeCounter changed(center);

    QObject window;
    QObject* view = new QObject(&window);
    QObject* subview = new QObject(view);
    EXPECT_EQ(center.effectiveAppearance(subview), Appearance::light);

    center.setApplicationOverride(Appearance::dark);
    EXPECT_EQ(center.applicationAppearance(), Appearance::dark);
    EXPECT_EQ(center.systemAppearance(), Appearance::light);
    EXPECT_EQ(center.effectiveAppearance(subview), Appearance::dark);
    center.setApplicationOverride(Appearance::dark);
    EXPECT_EQ(changed.count(), 1) << "no change, no signal";

    center.setViewAppearance(view, Appearance::light);
    EXPECT_EQ(center.effectiveAppearance(subview), Appearance::light) << "a parent's own appearance wins";
    EXPECT_EQ(center.effectiveAppearance(&window), Appearance::dark);
    center.setViewAppearance(subview, Appearance::dark);
    EXPECT_EQ(center.effectiveAppearance(subview), Appearance::dark);
    center.setViewAppearance(view, std::nullopt);
    center.setViewAppearance(subview, std::nullopt);
    center.setApplicationOverride(std::nullopt);
    EXPECT_EQ(center.effectiveAppearance(subview), Appearance::light);
    EXPECT_EQ(changed.count(), 6);
}

TEST(Appearance, ThePortalsColourSchemeWinsOverThePalette) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    PaletteGuard guard;
    QApplication::setPalette(paletteWithWindow(Qt::white));

    const QString service =
        QStringLiteral("org.kestrup.test.Portal%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, service);
    ASSERT_TRUE(bus.isConnected());
    FakePortal portal;
    ASSERT_TRUE(bus.registerObject(kPortalPath, &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(service));

    AppearanceCenter center(AppearanceCenter::Options{service, true});
    ASSERT_TRUE(test::waitUntil([&] { return center.portalAnswered(); }, 10));
    EXPECT_EQ(center.systemAppearance(), Appearance::dark);

    ChangeCounter changed(center);
    const auto announce = [&](quint32 scheme) {
        QDBusMessage signal = QDBusMessage::createSignal(
            kPortalPath, QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme)));
        bus.send(signal);
    };
    announce(2);
    ASSERT_TRUE(test::waitUntil([&] { return center.systemAppearance() == Appearance::light; }, 10));
    EXPECT_EQ(changed.count(), 1);

    // "No preference": the palette decides again.
    QApplication::setPalette(paletteWithWindow(Qt::black));
    announce(0);
    ASSERT_TRUE(test::waitUntil([&] { return changed.count() >= 2; }, 10));
    EXPECT_EQ(center.systemAppearance(), Appearance::dark);

    bus.unregisterService(service);
    QDBusConnection::disconnectFromBus(service);
}

TEST(Appearance, ReduceMotionFromEitherDesktopsSetting) {
    const struct {
        std::optional<bool> m_enableAnimations;
        std::optional<double> m_kdeFactor;
        bool m_reduce;
    } rows[] = {{std::nullopt, std::nullopt, false}, {true, std::nullopt, false}, {false, std::nullopt, true},
                {std::nullopt, 0.0, true},           {std::nullopt, 0.5, false},  {true, 0.0, true}};
    for (const auto& row : rows)
        EXPECT_EQ(reduceMotionForDesktopSettings(row.m_enableAnimations, row.m_kdeFactor), row.m_reduce);

    // KDE's factor from kdeglobals, only in its [KDE] group.
    test::TemporaryHome home;
    QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME"));
    const auto writeGlobals = [](const QByteArray& text) {
        QFile file(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/kdeglobals"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    EXPECT_FALSE(AppearanceCenter(AppearanceCenter::Options{QString(), false}).reduceMotion());
    writeGlobals("[General]\nAnimationDurationFactor=0\n[KDE]\nAnimationDurationFactor=0.5\n");
    EXPECT_FALSE(AppearanceCenter(AppearanceCenter::Options{QString(), false}).reduceMotion());
    writeGlobals("[KDE]\nLookAndFeelPackage=x\nAnimationDurationFactor = 0\n");
    EXPECT_TRUE(AppearanceCenter(AppearanceCenter::Options{QString(), false}).reduceMotion());

    // Tests put their own answer in place of the desktop's.
    setReduceMotionOverrideForTesting(true);
    EXPECT_TRUE(reduceMotion());
    setReduceMotionOverrideForTesting(false);
    EXPECT_FALSE(reduceMotion());
    setReduceMotionOverrideForTesting(std::nullopt);
}

TEST(Appearance, ThePortalsAnimationSwitchAsksForLessMotion) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    const QString service =
        QStringLiteral("org.kestrup.test.Portal%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, service);
    ASSERT_TRUE(bus.isConnected());
    FakePortal portal;
    portal.m_enableAnimations = false;
    ASSERT_TRUE(bus.registerObject(kPortalPath, &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(service));

    AppearanceCenter center(AppearanceCenter::Options{service, true});
    ASSERT_TRUE(test::waitUntil([&] { return center.reduceMotion(); }, 10));

    // Switched on again at run time.
    QDBusMessage signal = QDBusMessage::createSignal(
        kPortalPath, QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
    signal << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("enable-animations")
           << QVariant::fromValue(QDBusVariant(QVariant(true)));
    bus.send(signal);
    ASSERT_TRUE(test::waitUntil([&] { return !center.reduceMotion(); }, 10));

    bus.unregisterService(service);
    QDBusConnection::disconnectFromBus(service);
}

} // namespace
} // namespace kestrup::appearance

#include "appearance_test.moc"
