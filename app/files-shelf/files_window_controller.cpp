#include "app/files-shelf/files_window_controller.h"

#include "app/foundation/log.h"
#include "app/items/icon_image_view.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "platform/input/local_event_monitors.h"
#include "platform/notifications/notification_center.h"
#include "platform/popover/popover.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"

#include <cmath>

namespace kestrup {

namespace {

std::optional<Screen> firstScreen() {
    const QList<Screen> screens = Screens::shared().screens();
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first();
}

} // namespace

std::optional<FilesWindowController::ThemePreference>
FilesWindowController::themePreferenceFromStoredText(const QString& text) {
    if (text == QLatin1String("transparent"))
        return ThemePreference::transparent;
    if (text == QLatin1String("dockInspired"))
        return ThemePreference::dockInspired;
    if (text == QLatin1String("opaque"))
        return ThemePreference::opaque;
    return std::nullopt;
}

double FilesWindowController::buttonScaleFactor(double percent) {
    // Below 50 percent (or not a number) the buttons keep half size.
    if (!(percent >= 50))
        return 0.5;
    return std::min(percent, 150.0) / 100.0;
}

QString FilesWindowController::normalizedContentMode(const QString& stored) {
    if (stored == QLatin1String("mediaControls") || stored == QLatin1String("systemInfo"))
        return stored;
    return QStringLiteral("files");
}

FilesWindowController::FilesWindowController(std::shared_ptr<FilesWindowServices> services, QObject* parent)
    : QObject(parent), m_services(services ? std::move(services) : std::make_shared<FilesWindowServices>()) {
    giveStartingValues();
    bindIconGridOperations();
}

FilesWindowController::FilesWindowController(QWidget* window, std::shared_ptr<FilesWindowServices> services,
                                             QObject* parent)
    : FilesWindowController(std::move(services), parent) {
    // The only difference from the other way of making the controller.
    m_window = window;
}

void FilesWindowController::giveStartingValues() {
    m_cloudDownloadFailureQueue =
        std::make_unique<dispatch::SerialQueue>(QString::fromLatin1(cloudDownloadFailureQueueLabel));
    SettingValues& values = settingValues();
    m_lastRenderedFilesShelfContentMode = normalizedContentMode(values.filesShelfContentModePref.get());
    m_lastButtonConstraintScaleFactor = buttonScaleFactor(values.shelfUtilityButtonScalePercentPref.get());
    m_macDockScreen = firstScreen();
}

FilesWindowController::~FilesWindowController() {
    // What set-up installed goes with the controller.
    removeLocalMouseMonitors();
    for (quint64 token : std::as_const(m_notificationObservers))
        services().notificationCenter().removeObserver(token);
    if (m_dockObserver)
        services().removeScreenParametersObserver(*m_dockObserver);
    m_introductionWorkItem.cancel();
    m_introductionEndWorkItem.cancel();
    delete m_window.data();
}

void FilesWindowController::setRelayoutRecorder(std::function<void(const RelayoutRequest&)> recorder) {
    m_relayoutRecorder = std::move(recorder);
}

void FilesWindowController::log(const QString& message, LogMessageType type) const {
    // The central rules of levels, budgets and the debug log file, under the
    // shelf's own category.
    const LogMessageType level = effectiveLogMessageType(message, type);
    const bool debugMode = debugModeEnabled.load(std::memory_order_relaxed);
    if (level == LogMessageType::error || (debugMode && consoleLogLimiter().allow(level)))
        m_logger.write(message, syslog::Type::error);
    if (debugMode)
        appendToDebugLogFile(message, logMessageTypeName(level));
    if (debugMode && level == LogMessageType::error)
        echoLoggedError(message);
}

bool FilesWindowController::setShelfWindowFrame(const QRectF& frame) {
    const bool finite = std::isfinite(frame.x()) && std::isfinite(frame.y()) &&
                        std::isfinite(frame.width()) && std::isfinite(frame.height());
    if (!finite || !(frame.width() > 0) || !(frame.height() > 0)) {
        log(QStringLiteral("Warning: shelf frame refused: ") + QString::number(frame.x()) + QLatin1Char(',') +
                QString::number(frame.y()) + QLatin1Char(',') + QString::number(frame.width()) +
                QLatin1Char('x') + QString::number(frame.height()),
            LogMessageType::warning);
        return false;
    }
    if (auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(m_window.data()))
        return shelfWindow->setFrame(frame);
    if (!m_window)
        return false;
    m_window->setGeometry(Screens::shared().toQt(frame).toAlignedRect());
    return true;
}

QRectF FilesWindowController::shelfWindowFrame() const {
    if (auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(m_window.data()))
        return shelfWindow->frame();
    if (!m_window)
        return {};
    return Screens::shared().fromQt(QRectF(m_window->geometry()));
}

bool FilesWindowController::hasLaunchedBefore() const {
    return Defaults::standard().boolForKey(QString::fromLatin1(hasLaunchedBeforeKey));
}

void FilesWindowController::setHasLaunchedBefore(bool value) {
    Defaults::standard().set(QString::fromLatin1(hasLaunchedBeforeKey), value);
}

} // namespace kestrup
