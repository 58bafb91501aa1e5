#include "app/foundation/localized.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"
#include "platform/prompter/prompter.h"

namespace kestrup {

namespace {

// Names as the settings page and the alert show them: a trailing marker
// " [X]" and the "<None>" of an empty list are no application names.
QStringList cleanedFullScreenAppNames(const QStringList& names) {
    const QString none = localized(QStringLiteral("<None>"));
    QStringList cleaned;
    for (QString name : names) {
        name.remove(QStringLiteral(" [X]"));
        name = name.trimmed();
        if (!name.isEmpty() && name != none)
            cleaned.append(name);
    }
    return cleaned;
}

QStringList builtInIgnoredAppNames() {
    return settingValues().systemAppNames.defaultValue();
}

// The ignore list as it stands: the built-in names while none was stored.
QStringList currentIgnoreList() {
    return Defaults::standard()
        .stringArrayForKey(QString(settingkeys::systemAppNames))
        .value_or(builtInIgnoredAppNames());
}

} // namespace

void PreferencesStore::storeSystemAppNames(const QStringList& names) {
    Defaults& defaults = Defaults::standard();
    const QString key = QString(settingkeys::systemAppNames);
    QStringList list = defaults.stringArrayForKey(key).value_or(QStringList());
    for (const QString& name : names) {
        if (!list.contains(name))
            list.append(name);
    }
    // What the caller left out is gone, unless it is built in.
    const QStringList builtIn = builtInIgnoredAppNames();
    list.removeIf([&](const QString& name) { return !names.contains(name) && !builtIn.contains(name); });
    settingValues().systemAppNames.set(list);
    defaults.set(key, list);
    refreshSystemAppNames(false);
}

void PreferencesStore::showFullScreenAppsAlert(const QStringList& names) {
    Alert alert;
    alert.m_style = AlertStyle::warning;
    alert.m_messageText =
        localized(QStringLiteral("Detected full screen apps that may trigger auto-hiding in Kestrup!"));
    alert.m_informativeText = localized(
        QStringLiteral("Apps in full-screen mode:\n%@\n\nAdd them to the ignore list, if required."),
        names.join(QLatin1Char('\n')));
    alert.m_buttonTitles = {localized(QStringLiteral("OK")), localized(QStringLiteral("Add to Ignore List"))};
    // Without a support address there is nobody to report to.
    if (supportMailAvailable())
        alert.m_buttonTitles.append(localized(QStringLiteral("Report this to Developer (via email)")));
    const AlertResult answer = Prompter::shared().runModal(alert);
    if (answer.buttonIndex() == 1) {
        for (const QString& name : names) {
            const QStringList cleaned = cleanedFullScreenAppNames({name});
            if (cleaned.isEmpty())
                continue;
            QStringList list = currentIgnoreList();
            if (!list.contains(cleaned.first()))
                list.append(cleaned.first());
            storeSystemAppNames(list);
        }
    } else if (answer.buttonIndex() == 2) {
        composeSupportMail();
    }
}

void PreferencesStore::addDetectedFullScreenAppsToIgnoreList(const QStringList& names) {
    const QStringList cleaned = cleanedFullScreenAppNames(names);
    if (cleaned.isEmpty())
        return;
    QStringList list = currentIgnoreList();
    for (const QString& name : cleaned) {
        if (!list.contains(name))
            list.append(name);
    }
    // Stored and refreshed also when every name was listed already.
    storeSystemAppNames(list);
}

void PreferencesStore::removeAppsFromFullScreenIgnoreList(const QStringList& names) {
    const QStringList cleaned = cleanedFullScreenAppNames(names);
    if (cleaned.isEmpty())
        return;
    const QStringList builtIn = builtInIgnoredAppNames();
    QStringList list = currentIgnoreList();
    list.removeIf([&](const QString& name) { return cleaned.contains(name) && !builtIn.contains(name); });
    storeSystemAppNames(list);
}

} // namespace kestrup
