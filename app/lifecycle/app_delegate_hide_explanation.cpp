// Why the shelves hide: the full-screen explanation (tool tip and popover),
// the actions that switch a reason off, and the menus that list the reasons.

#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/lifecycle/app_delegate.h"
#include "app/lifecycle/hide_explanation.h"
#include "app/lifecycle/popover_view_controller.h"
#include "app/preferences/setting_values.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"
#include "platform/menus/menu_model.h"
#include "platform/popover/popover.h"

namespace kestrup {

namespace {

// The wait before an explanation shows, so a passing full-screen window
// does not raise one, and how long it stays.
constexpr double kExplanationDelay = 0.8;
constexpr double kExplanationDisplayTime = 4.5;

const QString kDefaultToolTip = QStringLiteral("Kestrup");

} // namespace

bool AppDelegate::dockHidesShelves() const {
    return settingValues().followDockAutoHideForKestrupPref.get() && m_cachedSystemDockAutoHideEnabled &&
           m_cachedDockReplacementAppNames.isEmpty();
}

void AppDelegate::showFullscreenExplanation(const QMap<QString, bool>& evidence,
                                            const std::optional<Screen>& screen) {
    const FullscreenExplanation explanation = fullscreenExplanation(evidence, screen);
    if (m_statusItem && m_statusItem->hasButton())
        m_statusItem->setToolTip(evidence.isEmpty() ? kDefaultToolTip : explanation.m_message);
    if (explanation.m_signature == m_fullscreenExplanationSignature)
        return;

    if (const std::shared_ptr<Popover> popover = m_fullscreenExplanationPopover.lock())
        popover->close();
    m_fullscreenExplanationPopover.reset();
    m_fullscreenExplanationSignature = explanation.m_signature;
    m_fullscreenExplanationWorkItem.cancel();
    m_fullscreenExplanationWorkItem = {};

    if (!FullscreenNoticeHistory(Defaults::standard()).shouldNotice(explanation.m_signature))
        return;
    m_fullscreenExplanationWorkItem =
        dispatch::runAfter(kExplanationDelay, [delegate = QPointer<AppDelegate>(this), explanation] {
            presentFullscreenExplanationPopover(delegate, explanation.m_signature, explanation.m_message);
        });
}

void AppDelegate::clearFullscreenExplanation() {
    m_fullscreenExplanationSignature.clear();
    m_fullscreenExplanationWorkItem.cancel();
    m_fullscreenExplanationWorkItem = {};
    if (const std::shared_ptr<Popover> popover = m_fullscreenExplanationPopover.lock())
        popover->close();
    m_fullscreenExplanationPopover.reset();
    if (m_statusItem && m_statusItem->hasButton())
        m_statusItem->setToolTip(kDefaultToolTip);
}

bool AppDelegate::isFullScreenStateRelevant(const QString& signature) {
    if (signature != m_fullscreenExplanationSignature)
        return false;
    RevealEngineOperations& engine = *m_services.m_revealEngine;
    if (!engine.fullScreenWindowFound() ||
        engine.clearStaleFullScreenState(QStringLiteral("isFullScreenStateRelevant")))
        return false;
    if (!m_fullScreenDetectionScreenID)
        return true;
    const std::optional<Screen> shelfScreen = engine.shelvesScreen();
    const std::optional<quint32> shelfNumber = shelfScreen ? screenNumber(*shelfScreen) : std::nullopt;
    return !shelfNumber || *shelfNumber == *m_fullScreenDetectionScreenID;
}

void AppDelegate::presentFullscreenExplanationPopover(QPointer<AppDelegate> delegate,
                                                      const QString& signature, const QString& message) {
    if (!delegate || !delegate->isFullScreenStateRelevant(signature))
        return;
    const SettingValues& values = settingValues();
    if (values.hideMenuBarIconPref.get() || values.disableMenuBarPopupsPref.get()) {
        logMessage(
            QStringLiteral("Skipping popups...disableMenuBarPopups: ") +
            (values.disableMenuBarPopupsPref.get() ? QStringLiteral("true") : QStringLiteral("false")));
    } else {
        auto popover = std::make_shared<Popover>();
        popover->setDarkAppearance(true);
        PopoverViewController controller;
        controller.m_labelText = message;
        popover->setContentWidget(controller.view());
        delegate->m_popover = popover;
        dispatch::runSoon([delegate, weakPopover = std::weak_ptr<Popover>(popover), signature] {
            showStatusPopover(
                delegate, weakPopover,
                [delegate, signature] { return shouldShowFullscreenExplanation(delegate, signature); },
                [delegate, signature] { recordFullscreenExplanationShown(delegate, signature); },
                kExplanationDisplayTime);
        });
        delegate->m_fullscreenExplanationPopover = popover;
    }
    delegate->m_fullscreenExplanationWorkItem = {};
}

bool AppDelegate::shouldShowFullscreenExplanation(QPointer<AppDelegate> delegate, const QString& signature) {
    return delegate && delegate->isFullScreenStateRelevant(signature) &&
           FullscreenNoticeHistory(Defaults::standard()).shouldNotice(signature);
}

void AppDelegate::recordFullscreenExplanationShown(QPointer<AppDelegate> delegate, const QString& signature) {
    if (delegate)
        FullscreenNoticeHistory(Defaults::standard()).recordNotice(signature);
}

void AppDelegate::excludeFullscreenAppFromHiding(const QVariant& representedObject) {
    if (representedObject.typeId() != QMetaType::QString)
        return;
    const QString name = representedObject.toString();
    RevealEngineOperations& engine = *m_services.m_revealEngine;
    // An application that left full screen meanwhile is not ignored for good.
    if (engine.fullScreenAppNames().contains(name))
        PreferencesStore::shared().addDetectedFullScreenAppsToIgnoreList({name});
    engine.checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("excludeFullscreenAppFromHiding"));
    engine.handleDockHiddenStateLite();
}

void AppDelegate::ignoreDockAutoHidingFromMenu() {
    RevealEngineOperations& engine = *m_services.m_revealEngine;
    engine.refreshDockAutoHideCache();
    if (!dockHidesShelves())
        return;
    PreferencesStore::shared().setFollowDockAutoHideForKestrup(false);
    engine.handleDockHiddenStateLite();
}

menus::MenuEntry AppDelegate::makeHideExplanationMenuItem() {
    const QString title = localized(QStringLiteral("Why Kestrup Hides"));
    menus::MenuEntry item = menus::MenuEntry::item(title);
    item.m_identifier = QString(hidemenuids::hideExplanation);
    item.m_hidden = !shelvesHideForAReason();
    auto submenu = std::make_shared<menus::MenuModel>(title, QString(hidemenuids::fullscreenReasons));
    submenu->setWillOpen([delegate = QPointer<AppDelegate>(this)](menus::MenuModel& menu) {
        if (delegate)
            delegate->handleHideMenuWillOpen(menu);
    });
    rebuildFullscreenReasonsMenu(*submenu);
    item.m_submenu = submenu;
    return item;
}

void AppDelegate::rebuildFullscreenReasonsMenu(menus::MenuModel& menu) {
    RevealEngineOperations& engine = *m_services.m_revealEngine;
    const QList<FullscreenHideEvidence> evidence = engine.fullScreenAppEvidence();
    engine.refreshDockAutoHideCache();
    const bool dockHides = dockHidesShelves();

    QList<menus::MenuEntry> entries;
    const auto addDisabled = [&entries](const QString& title) {
        menus::MenuEntry line = menus::MenuEntry::item(title);
        line.m_enabled = false;
        entries.append(line);
    };
    const QPointer<AppDelegate> delegate(this);
    for (const FullscreenHideEvidence& app : evidence) {
        if (!entries.isEmpty())
            entries.append(menus::MenuEntry::separator());
        addDisabled(
            app.m_axConfirmed
                ? localized(QStringLiteral("Auto-hiding because %@ is fullscreen on this screen."),
                            app.m_appName)
                : localized(QStringLiteral("Auto-hiding because %@ has a window filling this screen."),
                            app.m_appName));
        menus::MenuEntry ignore = menus::MenuEntry::item(
            localized(QStringLiteral("Ignore %@ for Auto-Hiding"), app.m_appName),
            [delegate](const menus::MenuEntry& sender) {
                if (delegate)
                    delegate->excludeFullscreenAppFromHiding(sender.m_representedObject);
            });
        ignore.m_representedObject = app.m_appName;
        entries.append(ignore);
    }
    if (evidence.isEmpty() && !dockHides) {
        addDisabled(localized(QStringLiteral("No fullscreen apps affecting this screen")));
    } else if (dockHides) {
        if (!entries.isEmpty())
            entries.append(menus::MenuEntry::separator());
        addDisabled(localized(QStringLiteral("Auto-hiding because Kestrup follows macOS Dock auto-hiding.")));
        entries.append(menus::MenuEntry::item(localized(QStringLiteral("Ignore macOS Dock Auto-Hiding")),
                                              [delegate](const menus::MenuEntry&) {
                                                  if (delegate)
                                                      delegate->ignoreDockAutoHidingFromMenu();
                                              }));
    }
    menu.setEntries(entries);
}

void AppDelegate::updateAutomaticHidingWarningItem() {
    if (!m_automaticHidingWarningItem)
        return;
    RevealEngineOperations& engine = *m_services.m_revealEngine;
    engine.refreshDockAutoHideCache();
    const AutoHideState state = engine.hideStateSummary();
    const std::optional<QString> title =
        automaticHidingWarningTitle(state.m_fullScreenAppNames, state.m_dockAutoHiding);
    const auto change = [&title](menus::MenuEntry& item) {
        // Shown whenever there is something to warn about: a line made
        // hidden while nothing hid the shelves must come back for a
        // full-screen window as well as for the Dock.
        item.m_hidden = !title;
        if (!title)
            return;
        item.m_title = *title;
        item.m_boldTitle = true;
    };
    if (!m_automaticHidingWarningMenu ||
        !m_automaticHidingWarningMenu->updateEntry(m_automaticHidingWarningItem, change))
        change(*m_automaticHidingWarningItem);
}

bool AppDelegate::handleHideMenuWillOpen(menus::MenuModel& menu) {
    if (menu.identifier() == hidemenuids::hideSettings) {
        if (menu.entryWithIdentifier(QString(hidemenuids::hideExplanation))) {
            const bool hidden = !shelvesHideForAReason();
            menu.updateEntry(QString(hidemenuids::hideExplanation),
                             [hidden](menus::MenuEntry& item) { item.m_hidden = hidden; });
        }
        if (menu.entryWithIdentifier(QString(hidemenuids::hideToggle))) {
            const QString title = m_services.m_revealEngine->hideToggleMenuTitle(true);
            menu.updateEntry(QString(hidemenuids::hideToggle),
                             [&title](menus::MenuEntry& item) { item.m_title = title; });
        }
        return true;
    }
    if (menu.identifier() == hidemenuids::fullscreenReasons) {
        rebuildFullscreenReasonsMenu(menu);
        return true;
    }
    return false;
}

void AppDelegate::recoverFromStaleFullScreenState(const QString& source) {
    m_services.m_revealEngine->recoverFromStaleFullScreenState(source);
}

bool AppDelegate::shelvesHideForAReason() {
    RevealEngineOperations& engine = *m_services.m_revealEngine;
    engine.refreshDockAutoHideCache();
    const AutoHideState state = engine.hideStateSummary();
    return state.m_dockAutoHiding || !state.m_fullScreenAppNames.isEmpty();
}

} // namespace kestrup
