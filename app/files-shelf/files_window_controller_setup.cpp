// The one-time set-up that turns the plain window into the Files shelf: its
// theme views and chrome, its placement, its drag types, its observers and
// monitors, and the first-launch introduction. The order of the steps
// matters: the theme and relayout code refuse to work until the chrome
// exists (`m_isShelfChromeInitialized`).

#include "app/files-shelf/files_shelf_chrome_button_layout.h"
#include "app/files-shelf/files_window_controller.h"

#include "app/foundation/localized.h"
#include "app/foundation/notification_names.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "app/foundation/views/list_card_operations.h"
#include "app/foundation/views/shelf_glass_configuration.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/preferences/shelf_limits.h"
#include "app/reveal/reveal_values.h"
#include "platform/defaults/defaults.h"
#include "platform/input/local_event_monitors.h"
#include "platform/mime/content_types.h"
#include "platform/notifications/notification_center.h"
#include "platform/popover/popover.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"
#include "platform/symbols/symbols.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QWidget>

#include <cmath>

namespace kestrup {

namespace {

using namespace Qt::StringLiterals;

// The tag by which other code finds the settings button in the content view.
constexpr int kSettingsButtonTag = 61926;
constexpr double kThemeCornerRadius = 20;

// A double as the system writes it by default: the shortest text that reads
// back the same, with ".0" on whole numbers.
QString defaultDoubleText(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += ".0"_L1;
    return text;
}

// Calls `onEvent` for the events of `kinds` on the watched object; it stands
// for an observation of one of the object's properties.
class EventObservation final : public QObject {
public:
    EventObservation(QObject* watched, QList<QEvent::Type> kinds, std::function<void()> onEvent)
        : QObject(watched), m_kinds(std::move(kinds)), m_onEvent(std::move(onEvent)) {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && m_kinds.contains(event->type()) && m_onEvent)
            m_onEvent();
        return false;
    }

private:
    QList<QEvent::Type> m_kinds;
    std::function<void()> m_onEvent;
};

// The starting rule of a header button: its side, its alignment in the
// content view and the insets from the edges it is aligned to. The rule table
// re-applies it on every resize, as a constraint would.
ShelfChromeAnchorRule startingHeaderButtonRule(Qt::Alignment alignment, double horizontalInset,
                                               double verticalInset, double side) {
    using H = ShelfChromeAnchorRule::Horizontal;
    using V = ShelfChromeAnchorRule::Vertical;
    ShelfChromeAnchorRule rule;
    rule.m_horizontal = (alignment & Qt::AlignRight) ? H::trailing : H::leading;
    rule.m_horizontalConstant = horizontalInset;
    rule.m_vertical = (alignment & Qt::AlignTop)      ? V::top
                      : (alignment & Qt::AlignBottom) ? V::bottom
                                                      : V::centreY;
    rule.m_verticalConstant = rule.m_vertical == V::centreY ? 0 : verticalInset;
    rule.m_side = side;
    return rule;
}

struct HeaderButtonLook {
    const char* m_symbol;
    const char* m_symbolDescription;
    const char* m_toolTip;
    const char* m_accessibilityLabel;
    const char* m_help;
    Qt::Alignment m_alignment;
};

} // namespace

QWidget* FilesWindowServices::makeShelfWindow() {
    auto* window = new KestrupShelfWindow();
    window->setObjectName(u"FilesShelfWindow"_s);
    return window;
}

QStringList FilesWindowController::filesShelfDragTypeNames() {
    const QStringList ordered{
        u"public.file-url"_s,
        QString(mime::pasteboardTypeTIFF),
        QString(mime::pasteboardTypePNG),
        QString(mime::pasteboardTypePDF),
        u"public.html"_s,
        u"public.rtf"_s,
        QString(mime::pasteboardTypeString),
        QString(mime::pasteboardTypeURL),
        u"public.file-url"_s,
        u"NSFilenamesPboardType"_s,
    };
    // The first occurrence of each name wins; file promises do not exist here.
    QStringList names;
    for (const QString& name : ordered) {
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

QStringList FilesWindowController::filesShelfDragMimeTypes() {
    return mime::mimeTypesForNames(filesShelfDragTypeNames());
}

QWidget* FilesWindowController::contentView() const {
    if (auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(m_window.data()))
        return shelfWindow->contentView();
    return m_window.data();
}

void FilesWindowController::removeLocalMouseMonitors() {
    input::LocalEventMonitors& monitors = services().localEventMonitors();
    for (std::optional<EventMonitorToken>* token :
         {&m_localLeftMouseDownMonitorInFiles, &m_localLeftMouseMonitorInFiles,
          &m_localRightMouseMonitorInFiles, &m_localScrollWheelMonitorInFiles}) {
        if (*token)
            monitors.remove(**token);
        token->reset();
    }
}

void FilesWindowController::installLocalMouseMonitors() {
    input::LocalEventMonitors& monitors = services().localEventMonitors();
    const QPointer<FilesWindowController> weakSelf(this);
    using input::LocalEventKind;
    m_localLeftMouseDownMonitorInFiles =
        monitors.add(LocalEventKind::leftMouseDown, [weakSelf](QEvent* event) {
            if (weakSelf)
                weakSelf->services().handleLocalLeftMouseDown(*weakSelf, event);
            return event;
        });
    m_localLeftMouseMonitorInFiles = monitors.add(LocalEventKind::leftMouseUp, [weakSelf](QEvent* event) {
        if (weakSelf)
            weakSelf->services().handleLocalLeftMouseUp(*weakSelf, event);
        return event;
    });
    m_localRightMouseMonitorInFiles = monitors.add(
        LocalEventKind::rightMouseDown | LocalEventKind::rightMouseUp, [weakSelf](QEvent* event) {
            if (weakSelf)
                weakSelf->services().handleLocalRightMouse(*weakSelf, event);
            return event;
        });
    // A scroll is never swallowed here: without an answer the event goes on.
    m_localScrollWheelMonitorInFiles = monitors.add(LocalEventKind::scrollWheel, [weakSelf](QEvent* event) {
        if (!weakSelf)
            return event;
        QEvent* passed = weakSelf->services().handleFilesShelfPagingScrollWheel(*weakSelf, event);
        return passed ? passed : event;
    });
}

void FilesWindowController::registerNotification(
    const QString& name, void (FilesWindowServices::*action)(FilesWindowController&)) {
    const QPointer<FilesWindowController> weakSelf(this);
    const NotificationCenter::Token token =
        services().notificationCenter().addObserver(name, [weakSelf, action](const Notification&) {
            if (weakSelf)
                (weakSelf->services().*action)(*weakSelf);
        });
    m_notificationObservers.append(token);
}

void FilesWindowController::windowDidLoad() {
    // Set-up runs once per controller.
    if (m_didLoadWindow)
        return;
    m_didLoadWindow = true;
    FilesWindowServices& s = services();
    SettingValues& values = settingValues();

    // The window itself.
    if (!m_window)
        m_window = s.makeShelfWindow();
    QWidget* window = m_window.data();
    QWidget* content = contentView();

    // Monitors of keys and drags, the settings, the content models.
    s.installLocalKeyMonitor(*this);
    installKeyEquivalentHandling();
    s.startMonitoringGlobalDragEvents(*this);
    s.loadFromUserDefaults();
    s.connectContentModeControllers(*this);
    s.loadFileHistory(*this);
    s.disableMenuBarPopupsForCustomisationApps(*this);

    // The empty-shelf label.
    auto* noFilesLabel = new QLabel(localized(u"Welcome to Kestrup"_s));
    noFilesLabel->setObjectName(u"noFilesLabel"_s);
    noFilesLabel->setAlignment(Qt::AlignCenter);
    QFont labelFont = noFilesLabel->font();
    labelFont.setPointSizeF(12);
    labelFont.setBold(true);
    noFilesLabel->setFont(labelFont);
    noFilesLabel->hide();
    m_noFilesLabel = noFilesLabel;

    log(u"*** Loading Files window ***"_s);
    removeLocalMouseMonitors();
    installLocalMouseMonitors();

    // Level and desktops.
    // The shelf window joins every desktop and stays beside full-screen
    // windows on its own.
    if (auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(window))
        shelfWindow->setLevel(kFloatingWindowLevel);

    // The three theme views.
    auto* dockThemeView = new KestrupShelfAdaptiveGlassView();
    dockThemeView->setObjectName(u"dockThemeView"_s);
    dockThemeView->setCornerRadius(kThemeCornerRadius);
    configureShelfGlass(dockThemeView, true);
    m_dockThemeView = dockThemeView;

    auto* clearThemeView = new QWidget();
    clearThemeView->setObjectName(u"clearThemeView"_s);
    clearThemeView->setGeometry(content ? content->rect() : QRect());
    // Nearly clear, so the shelf still takes the pointer where it is empty.
    clearThemeView->setAutoFillBackground(true);
    QPalette clearPalette = clearThemeView->palette();
    clearPalette.setColor(QPalette::Window, QColor::fromRgbF(0, 0, 0, 0.01f));
    clearThemeView->setPalette(clearPalette);
    m_clearThemeView = clearThemeView;

    auto* opaqueThemeView = new KestrupShelfAdaptiveGlassView();
    opaqueThemeView->setObjectName(u"opaqueThemeView"_s);
    opaqueThemeView->setGeometry(clearThemeView->geometry());
    configureShelfChromeBackground(opaqueThemeView);
    opaqueThemeView->setCornerRadius(kThemeCornerRadius);
    m_opaqueThemeView = opaqueThemeView;

    // Stacked in the content view, the opaque one on top, each filling it.
    if (content) {
        s.applyContentCornerRadius(*this, kThemeCornerRadius);
        auto* layout = new QGridLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (QWidget* view :
             {clearThemeView, static_cast<QWidget*>(dockThemeView), static_cast<QWidget*>(opaqueThemeView)}) {
            // A hidden look keeps following the shelf's size: the frame
            // handler reads the Dock-style view's bounds whichever look shows.
            QSizePolicy policy = view->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            view->setSizePolicy(policy);
            layout->addWidget(view, 0, 0);
        }
    } else {
        delete clearThemeView;
        delete dockThemeView;
        delete opaqueThemeView;
    }

    // The shelf window is borderless and see-through from the start.

    s.applyContentCornerRadius(*this, kThemeCornerRadius);
    s.applyTheme(*this);
    s.decorateDockThemeView(*this, true);
    loadStoredFiles();

    // Placement beside the Dock.
    if (window) {
        positionWindowNextToDock(window, std::nullopt, false, u"windowsDidLoad"_s);
        s.applyAppearanceChange(*this);
    }

    // Drag types.
    if (window) {
        window->setAcceptDrops(true);
        m_registeredDragTypes = filesShelfDragMimeTypes();
        installShelfDropHandling();
    }

    // The displays and the edge as they are now.
    m_lastPhysicalScreenConfiguration =
        KestrupPhysicalScreenConfiguration{currentDisplayConfiguration(Screens::shared().screens())};
    m_lastScreenParametersEffectiveShelfEdge = s.effectiveShelfEdge();

    // Observers, each holding the controller weakly.
    const QPointer<FilesWindowController> weakSelf(this);
    m_dockObserver = s.observeScreenParameters([weakSelf] {
        if (weakSelf)
            weakSelf->services().screenParametersChanged(*weakSelf);
    });
    if (m_dockThemeView) {
        m_appearanceObserver = new EventObservation(
            m_dockThemeView, {QEvent::PaletteChange, QEvent::StyleChange, QEvent::ThemeChange}, [weakSelf] {
                if (weakSelf)
                    weakSelf->services().dockThemeViewAppearanceChanged(*weakSelf);
            });
    }
    s.removeNonExistentFiles(*this, u"windowDidLoad"_s);
    if (m_dockThemeView) {
        m_frameObserver = new EventObservation(m_dockThemeView, {QEvent::Resize, QEvent::Move}, [weakSelf] {
            if (weakSelf)
                weakSelf->services().dockThemeViewFrameChanged(*weakSelf);
        });
    }

    s.updateThemeViewCornerRadius(*this);
    if (content) {
        noFilesLabel->setParent(content);
        if (auto* grid = qobject_cast<QGridLayout*>(content->layout()))
            grid->addWidget(noFilesLabel, 0, 0, Qt::AlignCenter);
    }
    s.updateNoFilesLabelColor(*this);
    if (window)
        logScreenInfo(window);

    // Header buttons.
    const double scale = buttonScaleFactor(values.shelfUtilityButtonScalePercentPref.get());
    const double side = 15 * scale;
    const double symbolSize = 8 * scale;
    const double chromeAlpha = values.shelfChromeTintAlphaPercentPref.get() / 100.0;
    const double emptyStateAlpha =
        chromeAlpha * values.shelfEmptyStateAlphaMultiplierPercentPref.get() / 100.0;
    const QColor tint = shelfChromeTintColor();
    const double dockThemeHeight = m_dockThemeView ? m_dockThemeView->height() : 0;
    double insetX = std::log(dockThemeHeight + 1);
    const double insetY = std::log(dockThemeHeight + 1);
    ShelfChromeButtonAnchors* anchors = content ? &ShelfChromeButtonAnchors::of(content) : nullptr;

    const auto makeButton = [&](const HeaderButtonLook& look, double horizontalInset,
                                double verticalInset) -> QToolButton* {
        auto* button = new QToolButton(content);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(symbols::symbolIcon(QString::fromLatin1(look.m_symbol), tint));
        button->setIconSize(QSize(qRound(symbolSize), qRound(symbolSize)));
        button->setFixedSize(QSize(qRound(side), qRound(side)));
        button->setToolTip(localized(QString::fromUtf8(look.m_toolTip)));
        button->setAccessibleName(localized(QString::fromUtf8(look.m_accessibilityLabel)));
        button->setAccessibleDescription(localized(QString::fromUtf8(look.m_help)));
        button->setProperty("symbolName", QString::fromLatin1(look.m_symbol));
        button->setProperty("symbolDescription", localized(QString::fromUtf8(look.m_symbolDescription)));
        button->setWindowOpacity(chromeAlpha);
        button->setStyleSheet(u"QToolButton { border: none; background: transparent; }"_s);
        if (anchors)
            anchors->activate(
                button, startingHeaderButtonRule(look.m_alignment, horizontalInset, verticalInset, side));
        return button;
    };

    // The add button: larger at first, then given its Files & Folders look.
    QToolButton* addButton = makeButton({"plus", "Create Note", "Create Note", "Create Note", "Create Note",
                                         Qt::AlignLeft | Qt::AlignVCenter},
                                        7, 0);
    addButton->setIconSize(QSize(12, 12));
    QFont addFont = addButton->font();
    addFont.setPointSizeF(17);
    addButton->setFont(addFont);
    QObject::connect(addButton, &QAbstractButton::clicked, this, [this] { showPanel(); });
    m_addButton = addButton;
    updateAddButtonAppearance(symbolSize);

    QToolButton* searchButton = makeButton(
        {"magnifyingglass", "Search…", "Search…", "Filter", "Search…", Qt::AlignLeft | Qt::AlignTop}, insetX,
        insetY);
    QObject::connect(searchButton, &QAbstractButton::clicked, this, [this] { toggleFilesShelfSearch(); });
    m_searchKestrupButton = searchButton;
    insetX *= 1.25;

    QToolButton* refreshButton =
        makeButton({"arrow.2.circlepath", "Refresh", "Refresh the Kestrup", "Refresh",
                    "Refreshes the shelf contents", Qt::AlignRight | Qt::AlignTop},
                   insetX, insetY);
    refreshButton->hide();
    QObject::connect(refreshButton, &QAbstractButton::clicked, this, [this] { refreshKestrup(); });
    m_refreshKestrupButton = refreshButton;

    QToolButton* settingsButton = makeButton({"gear", "Settings", "Settings", "Settings",
                                              "Opens Kestrup preferences", Qt::AlignLeft | Qt::AlignBottom},
                                             insetX, insetY);
    settingsButton->setProperty("tag", kSettingsButtonTag);
    QObject::connect(settingsButton, &QAbstractButton::clicked, this,
                     [this] { openPreferencesWithTabIndex(0); });

    m_filesShelfContentModeCycleButton = s.makeFilesShelfContentModeCycleButton(*this);
    if (m_filesShelfContentModeCycleButton && content)
        m_filesShelfContentModeCycleButton->setParent(content);

    QToolButton* clearButton =
        makeButton({"bin.xmark.fill", "Remove All", "Remove all files from Kestrup", "Remove All",
                    "Removes all files from the shelf", Qt::AlignRight | Qt::AlignBottom},
                   insetX, insetY);
    QObject::connect(clearButton, &QAbstractButton::clicked, this, [this] { handleFilesShelfClearButton(); });
    m_clearKestrupButton = clearButton;

    QToolButton* expandButton =
        makeButton({"chevron.right", "Expand", "Expand", "Expand", "Expands the shelf to show more items",
                    Qt::AlignRight | Qt::AlignVCenter},
                   insetX, 0);
    QObject::connect(expandButton, &QAbstractButton::clicked, this, [this] { applyExpandedWindow(); });
    m_expandKestrupButton = expandButton;

    // The drop icon.
    auto* dropIcon = new QLabel(content);
    dropIcon->setObjectName(u"dropIconView"_s);
    QColor dropTint = tint;
    dropTint.setAlphaF(float(emptyStateAlpha));
    dropIcon->setPixmap(QPixmap::fromImage(symbols::symbolImage(
        u"tray.and.arrow.down"_s, QSize(40, 40), dropTint, content ? content->devicePixelRatioF() : 1.0)));
    dropIcon->setScaledContents(true);
    dropIcon->setAccessibleName(localized(u"Drop files here"_s));
    dropIcon->setAccessibleDescription(
        localized(u"Drop files or folders onto this area to add them to the shelf"_s));
    dropIcon->setFixedSize(40, 40);
    dropIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    dropIcon->setAcceptDrops(true);
    dropIcon->hide();
    if (content) {
        if (auto* grid = qobject_cast<QGridLayout*>(content->layout()))
            grid->addWidget(dropIcon, 0, 0, Qt::AlignCenter);
    }
    m_dropIconView = dropIcon;

    // The chrome rises above the theme views.
    for (QWidget* chrome : {static_cast<QWidget*>(noFilesLabel), static_cast<QWidget*>(dropIcon),
                            static_cast<QWidget*>(addButton), static_cast<QWidget*>(searchButton),
                            static_cast<QWidget*>(refreshButton), static_cast<QWidget*>(settingsButton),
                            static_cast<QWidget*>(clearButton), static_cast<QWidget*>(expandButton)})
        chrome->raise();
    if (anchors)
        anchors->apply();

    // Chrome ready.
    m_isShelfChromeInitialized = true;
    s.applyTheme(*this);
    s.decorateDockThemeView(*this, true);
    s.applyAppearanceChange(*this);
    s.reloadKestrup(*this);

    if (s.hasProgramDelegate())
        s.updateDockGeometryMonitoring();
    s.resetInactivityTimer(*this);
    s.monitorDirectoryForFiles(*this);
    s.monitorAutoTriggerSourcesForDropZones(*this);
    s.startClipboardMonitoring(*this);
    s.checkForNewFiles(*this);
    s.enableOrDisableNotesButton(*this);

    // Settings and appearance announcements, delivered in this order.
    for (const auto& [name, action] : settingsObserverTable())
        registerNotification(name, action);

    s.cancelOutstandingOptimisationRequests();
    s.startPowerPointMonitor(*this);

    // Whether the Dock leaves room for the shelf.
    const double width = window ? shelfWindowFrame().width() : 0;
    if (window) {
        if (width <= 70) {
            log(u"Warning: Dock is too wide, warning the user (once), Kestrup available width: "_s +
                    defaultDoubleText(width),
                LogMessageType::warning);
            s.showWideDockWarningOnce(*this);
        } else {
            log(u"Dock width check looks good, Kestrup available width: "_s + defaultDoubleText(width));
        }
    }

    // The first launch.
    const int launchCount = s.launchCount();
    const bool firstLaunch = launchCount == 1;
    // A first count with a launch already recorded (the count was reset) is
    // no introduction: the Dock's auto-hide stays as the user has it.
    const bool launchedBefore = firstLaunch && hasLaunchedBefore();
    if (firstLaunch) {
        if (window && width > 200 && m_storedFiles.isEmpty())
            s.showFirstLaunchWelcome(*this);
        auto* label = new QLabel(localized(u"Files shelf is here, drag & drop anything!"_s));
        label->setObjectName(u"firstLaunchPopover"_s);
        label->setProperty("labelText", label->text());
        label->setMargin(12);
        m_shelfPopover = std::make_unique<Popover>();
        m_shelfPopover->setContentWidget(label);
        m_popover = m_shelfPopover->window();
        m_isDockHiddenOnFirstLaunch = !launchedBefore && s.isDockAutoHiding();
        log(u"Check if the Dock is hidden during first launch and temporarily unhiding it for the first launch: "_s +
            (m_isDockHiddenOnFirstLaunch ? u"true"_s : u"false"_s));
        m_introductionWorkItem = dispatch::runAfter(0.5, [weakSelf] {
            if (weakSelf)
                weakSelf->services().startIntroduction(*weakSelf, 1.5, 4.0, 0.1);
        });
    }

    // The shelf's context menus.
    registerNotification(menuDidBeginTrackingNotification, &FilesWindowServices::contextMenuWillOpen);
    registerNotification(menuDidEndTrackingNotification, &FilesWindowServices::contextMenuDidClose);
    registerNotification(menuDidSendActionNotification, &FilesWindowServices::contextMenuDidSendAction);

    s.makeDummySharingServicePicker();
    s.startAutoDeleteTimer(*this);
    s.addTrackingAreaToTheWindow(*this);
    installShelfMouseResizeEvents();
    s.updateShelfChromeVisibility(*this);

    // The end of the launch.
    if (firstLaunch && !launchedBefore) {
        m_introductionEndWorkItem = dispatch::runAfter(11.2, [weakSelf] {
            if (weakSelf)
                weakSelf->services().finishIntroduction(*weakSelf);
            markFilesWindowLaunchComplete();
        });
    } else {
        markFilesWindowLaunchComplete();
    }
}

QList<std::pair<QString, void (FilesWindowServices::*)(FilesWindowController&)>>
FilesWindowController::settingsObserverTable() {
    const QString preferences = u"PreferencesChanged"_s;
    return {
        {preferences, &FilesWindowServices::monitorDirectoryForFiles},
        {preferences, &FilesWindowServices::monitorAutoTriggerSourcesForDropZones},
        {preferences, &FilesWindowServices::startClipboardMonitoring},
        {preferences, &FilesWindowServices::checkAppDrawerChange},
        {preferences, &FilesWindowServices::applyThemeWithoutChecks},
        {preferences, &FilesWindowServices::reloadKestrup},
        {preferences, &FilesWindowServices::startMonitoringDockSize},
        {preferences, &FilesWindowServices::checkKestrupHideMode},
        {preferences, &FilesWindowServices::resetInactivityTimer},
        {preferences, &FilesWindowServices::startAutoDeleteTimer},
        {preferences, &FilesWindowServices::enableOrDisableNotesButton},
        {preferences, &FilesWindowServices::updateNoFilesLabelColor},
        {QString(shelfAppearanceChangedNotification), &FilesWindowServices::applyShelfAppearanceOnly},
        {u"DockLiquidGlassForceShelfRefresh"_s, &FilesWindowServices::handleDockLiquidGlassForceShelfRefresh},
    };
}

} // namespace kestrup
