#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/installed_shortcuts.h"
#include "app/settings/preferences_store.h"
#include "app/settings/setter_support.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/prompter/prompter.h"
#include "platform/workspace/workspace.h"

#include <QDir>
#include <QFile>
#include <QPointer>

// Outside any namespace, as the resource initialiser requires: it keeps the
// bundled shortcut in the program although nothing names it at link time.
static void initBundledShortcuts() {
    Q_INIT_RESOURCE(shortcuts);
}

namespace kestrup {

namespace {

const QString kDefaultShortcutName = QStringLiteral("askChatGPT");
const QString kBundledShortcut = QStringLiteral(":/shortcuts/askChatGPT.shortcut");
// When the installed flag is looked at again after an installation.
constexpr double kFirstRecheckSeconds = 1.5;
constexpr double kSecondRecheckSeconds = 4.0;

void showWarning(const QString& message, const QString& information) {
    Alert alert;
    alert.m_style = AlertStyle::warning;
    alert.m_messageText = localized(message);
    alert.m_informativeText = information;
    alert.m_buttonTitles = {localized(QStringLiteral("OK"))};
    Prompter::shared().runModal(alert);
}

// Copies the bundled shortcut to `path`, executable; an existing file stays
// as it is. The reason when it could not.
std::optional<QString> installBundledShortcut(QFile& bundled, const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).path()))
        return QStringLiteral("The folder %1 could not be created.").arg(QFileInfo(path).path());
    if (!bundled.open(QIODevice::ReadOnly))
        return bundled.errorString();
    QFile target(path);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(path)) {
            logMessage(QStringLiteral("A shortcut is already at ") + path + QStringLiteral("; it is kept"),
                       LogMessageType::debug);
            return std::nullopt;
        }
        return target.errorString();
    }
    if (target.write(bundled.readAll()) < 0 || !target.flush()) {
        const QString error = target.errorString();
        target.remove();
        return error;
    }
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOther);
    return std::nullopt;
}

} // namespace

void PreferencesStore::setAIWorkflowProvider(const QString& provider) {
    writeSetting(*this, storeproperties::aiWorkflowProviderValue, settingValues().aiWorkflowProviderPref,
                 exactlyOneOf(provider.trimmed(), {"chatGPTShortcut"}, "gemini"));
    postPreferencesChanged();
}

void PreferencesStore::setAIWorkflowChatGPTShortcutName(const QString& name) {
    writeSetting(*this, storeproperties::aiWorkflowChatGPTShortcutNameValue,
                 settingValues().aiWorkflowChatGPTShortcutNamePref, name.trimmed());
    postPreferencesChanged();
}

void PreferencesStore::refreshAIWorkflowChatGPTShortcutInstalled() {
    const QString name = publishedString(storeproperties::aiWorkflowChatGPTShortcutNameValue).trimmed();
    if (name.isEmpty()) {
        applyAIWorkflowChatGPTShortcutInstalled(false);
        return;
    }
    runOnBackgroundQueue([name](const StoreOnBackgroundQueue& store) {
        const QStringList names = installedShortcutNames();
        const bool installed = std::any_of(names.begin(), names.end(), [&](const QString& installedName) {
            return installedName.compare(name, Qt::CaseInsensitive) == 0;
        });
        store.onMainQueue([installed](PreferencesStore& target) {
            target.applyAIWorkflowChatGPTShortcutInstalled(installed);
        });
    });
}

void PreferencesStore::applyAIWorkflowChatGPTShortcutInstalled(bool installed) {
    // Derived state: no announcement.
    setPublishedValueIfChanged(storeproperties::aiWorkflowChatGPTShortcutInstalledValue, installed);
    SettingValue<bool>& value = settingValues().aiWorkflowChatGPTShortcutInstalledPref;
    if (value.get() != installed) {
        value.set(installed);
        value.writeTo(Defaults::standard());
    }
}

void PreferencesStore::installOrOpenAIWorkflowChatGPTShortcut() {
    QString name = publishedString(storeproperties::aiWorkflowChatGPTShortcutNameValue).trimmed();
    if (name.isEmpty())
        name = kDefaultShortcutName;
    setAIWorkflowChatGPTShortcutName(name);
    const QString path = QDir(shortcutsFolder()).filePath(name);

    if (publishedBool(storeproperties::aiWorkflowChatGPTShortcutInstalledValue)) {
        if (!isValidShortcutName(name) || !Workspace::shared().openURL(QUrl::fromLocalFile(path)))
            showWarning(QStringLiteral("Could not open the ChatGPT shortcut."),
                        QStringLiteral("%1 could not be opened.").arg(path));
        return;
    }

    initBundledShortcuts();
    QFile bundled(kBundledShortcut);
    if (!bundled.exists()) {
        showWarning(QStringLiteral("The bundled ChatGPT shortcut could not be found."), QString());
        return;
    }
    const std::optional<QString> failure =
        isValidShortcutName(name)
            ? installBundledShortcut(bundled, path)
            : std::optional<QString>(QStringLiteral("No file can be named “%1”.").arg(name));
    if (failure) {
        logMessage(QStringLiteral("The ChatGPT shortcut could not be installed: ") + *failure,
                   LogMessageType::error);
        showWarning(QStringLiteral("The ChatGPT shortcut could not be installed."), *failure);
        return;
    }
    const QPointer<PreferencesStore> self(this);
    for (const double seconds : {kFirstRecheckSeconds, kSecondRecheckSeconds}) {
        dispatch::runAfter(seconds, [self] {
            if (self)
                self->refreshAIWorkflowChatGPTShortcutInstalled();
        });
    }
}

} // namespace kestrup
