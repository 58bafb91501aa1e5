#include "platform/appearance/appearance.h"

#include "platform/sessionbus/session_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QPalette>
#include <QVariant>

#include <cmath>

namespace kestrup::appearance {

namespace {

const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");
const QString kInterfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString kEnableAnimationsKey = QStringLiteral("enable-animations");

std::atomic<int>& reduceMotionOverride() {
    // -1: none, else the answer.
    static std::atomic<int> value{-1};
    return value;
}

// The portal wraps a Boolean like any other value.
std::optional<bool> booleanSetting(QVariant value) {
    for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

// KDE's "AnimationDurationFactor" of the [KDE] group of kdeglobals.
std::optional<double> kdeAnimationDurationFactor() {
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.config");
    QFile file(folder + QStringLiteral("/kdeglobals"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[KDE]");
            continue;
        }
        if (!inGroup || !line.startsWith(QLatin1String("AnimationDurationFactor")))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || line.left(equals).trimmed() != QLatin1String("AnimationDurationFactor"))
            continue;
        bool ok = false;
        const double factor = line.mid(equals + 1).trimmed().toDouble(&ok);
        if (ok)
            return factor;
    }
    return std::nullopt;
}
// The dynamic property that holds a view's own appearance.
const char* const kViewAppearanceProperty = "kestrupAppearance";

int encode(std::optional<Appearance> appearance) {
    return appearance ? static_cast<int>(*appearance) : -1;
}

std::optional<Appearance> decode(int value) {
    if (value < 0)
        return std::nullopt;
    return static_cast<Appearance>(value);
}

// The portal wraps the value in one variant (ReadOne, SettingChanged) or two
// (Read); either way the number is inside.
std::optional<quint32> colorSchemeNumber(QVariant value) {
    for (int depth = 0; depth < 4 && value.canConvert<QDBusVariant>() &&
                        value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    switch (value.typeId()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Short:
    case QMetaType::ULongLong:
    case QMetaType::LongLong:
        return static_cast<quint32>(value.toULongLong());
    default:
        return std::nullopt;
    }
}

Appearance currentPaletteAppearance() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Appearance::light;
    return appearanceForPalette(QGuiApplication::palette());
}

} // namespace

std::optional<Appearance> overrideForAppTheme(const std::optional<QString>& appTheme) {
    if (!appTheme)
        return std::nullopt;
    if (*appTheme == QLatin1String("Light"))
        return Appearance::light;
    if (*appTheme == QLatin1String("Dark"))
        return Appearance::dark;
    return std::nullopt;
}

std::optional<Appearance> appearanceForColorScheme(quint32 colorScheme) {
    switch (colorScheme) {
    case 1:
        return Appearance::dark;
    case 2:
        return Appearance::light;
    default:
        return std::nullopt;
    }
}

Appearance appearanceForPalette(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128 ? Appearance::dark
                                                                               : Appearance::light;
}

AppearanceCenter& AppearanceCenter::shared() {
    // Lives as long as the process: other threads may ask until the very end.
    static AppearanceCenter* center = new AppearanceCenter;
    return *center;
}

AppearanceCenter::AppearanceCenter() : AppearanceCenter(Options{}) {}

bool reduceMotionForDesktopSettings(std::optional<bool> enableAnimations,
                                    std::optional<double> kdeAnimationDurationFactor) {
    return (enableAnimations && !*enableAnimations) ||
           (kdeAnimationDurationFactor && *kdeAnimationDurationFactor == 0.0);
}

bool reduceMotion() {
    const int forced = reduceMotionOverride().load();
    if (forced >= 0)
        return forced == 1;
    return AppearanceCenter::shared().reduceMotion();
}

void setReduceMotionOverrideForTesting(std::optional<bool> reduce) {
    reduceMotionOverride() = reduce ? int(*reduce) : -1;
}

AppearanceCenter::AppearanceCenter(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    m_kdeAnimationDurationFactor = kdeAnimationDurationFactor().value_or(std::nan(""));
    m_paletteAppearance = static_cast<int>(currentPaletteAppearance());
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    askPortal();
}

AppearanceCenter::~AppearanceCenter() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool AppearanceCenter::reduceMotion() const {
    const int enabled = m_enableAnimations.load();
    const double factor = m_kdeAnimationDurationFactor.load();
    return reduceMotionForDesktopSettings(enabled < 0 ? std::nullopt : std::optional<bool>(enabled == 1),
                                          std::isnan(factor) ? std::nullopt : std::optional<double>(factor));
}

Appearance AppearanceCenter::systemAppearance() const {
    if (const std::optional<Appearance> scheme = decode(m_portalScheme.load()))
        return *scheme;
    return static_cast<Appearance>(m_paletteAppearance.load());
}

std::optional<Appearance> AppearanceCenter::applicationOverride() const {
    return decode(m_override.load());
}

Appearance AppearanceCenter::applicationAppearance() const {
    return applicationOverride().value_or(systemAppearance());
}

Appearance AppearanceCenter::effectiveAppearance(const QObject* view) const {
    for (const QObject* object = view; object; object = object->parent()) {
        if (const std::optional<Appearance> own = viewAppearance(object))
            return *own;
    }
    return applicationAppearance();
}

void AppearanceCenter::setApplicationOverride(std::optional<Appearance> appearance) {
    if (m_override.exchange(encode(appearance)) != encode(appearance))
        Q_EMIT appearanceChanged();
}

void AppearanceCenter::setViewAppearance(QObject* view, std::optional<Appearance> appearance) {
    if (!view || viewAppearance(view) == appearance)
        return;
    view->setProperty(kViewAppearanceProperty, appearance ? QVariant(encode(appearance)) : QVariant());
    Q_EMIT appearanceChanged();
}

std::optional<Appearance> AppearanceCenter::viewAppearance(const QObject* view) {
    if (!view)
        return std::nullopt;
    const QVariant stored = view->property(kViewAppearanceProperty);
    if (!stored.isValid())
        return std::nullopt;
    return decode(stored.toInt());
}

bool AppearanceCenter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        refreshSystemAppearance();
    return QObject::eventFilter(watched, event);
}

void AppearanceCenter::askPortal() {
    if (!m_options.usePortal || !sessionbus::usable())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The bus only delivers to a slot whose parameter types are registered,
    // and nothing registers QDBusVariant before its first use.
    qRegisterMetaType<QDBusVariant>();
    bus.connect(m_options.portalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"),
                this, SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage call = QDBusMessage::createMethodCall(m_options.portalService, kPortalPath,
                                                       kSettingsInterface, QStringLiteral("Read"));
    call << kAppearanceNamespace << kColorSchemeKey;
    // Asked without waiting: the portal may have to be started first, and the
    // palette answers meanwhile.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    m_portalQuestionPending = true;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        m_portalQuestionPending = false;
        const QDBusMessage reply = finished->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        const std::optional<quint32> number = colorSchemeNumber(reply.arguments().constFirst());
        if (!number)
            return;
        m_portalAnswered = true;
        setPortalScheme(appearanceForColorScheme(*number));
    });
    askPortalForAnimations(bus);
}

void AppearanceCenter::askPortalForAnimations(QDBusConnection& bus) {
    QDBusMessage call = QDBusMessage::createMethodCall(m_options.portalService, kPortalPath,
                                                       kSettingsInterface, QStringLiteral("Read"));
    call << kInterfaceNamespace << kEnableAnimationsKey;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusMessage reply = finished->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        if (const std::optional<bool> enabled = booleanSetting(reply.arguments().constFirst()))
            m_enableAnimations = int(*enabled);
    });
}

void AppearanceCenter::onPortalSettingChanged(const QString& nameSpace, const QString& key,
                                              const QDBusVariant& value) {
    if (nameSpace == kInterfaceNamespace && key == kEnableAnimationsKey) {
        if (const std::optional<bool> enabled = booleanSetting(QVariant::fromValue(value)))
            m_enableAnimations = int(*enabled);
        return;
    }
    if (nameSpace != kAppearanceNamespace || key != kColorSchemeKey)
        return;
    const std::optional<quint32> number = colorSchemeNumber(QVariant::fromValue(value));
    if (!number)
        return;
    m_portalAnswered = true;
    setPortalScheme(appearanceForColorScheme(*number));
}

void AppearanceCenter::setPortalScheme(std::optional<Appearance> scheme) {
    const Appearance before = systemAppearance();
    m_portalScheme = encode(scheme);
    if (systemAppearance() != before)
        Q_EMIT appearanceChanged();
}

void AppearanceCenter::refreshSystemAppearance() {
    const Appearance before = systemAppearance();
    m_paletteAppearance = static_cast<int>(currentPaletteAppearance());
    if (systemAppearance() != before)
        Q_EMIT appearanceChanged();
}

} // namespace kestrup::appearance
