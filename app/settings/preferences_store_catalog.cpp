#include "app/settings/preferences_store.h"

#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "platform/capabilities/capabilities.h"
#include "platform/defaults/defaults.h"
#include "platform/prompter/prompter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSaveFile>

namespace kestrup {

QList<SettingsExportRow> PreferencesStore::settingsExportRows() const {
    SettingsCatalogSystem system;
    system.m_appVersion = QCoreApplication::applicationVersion();
    system.m_systemVersion = capabilities::systemVersion().toString();
    if (const SettingsScreens* screens = m_services.m_screens.get()) {
        QList<SettingsScreen> ordered = screens->screens();
        // The main screen leads, as the platform lists screens.
        if (const std::optional<SettingsScreen> main = screens->mainScreen()) {
            const qsizetype index = ordered.indexOf(*main);
            if (index > 0)
                ordered.move(index, 0);
        }
        for (const SettingsScreen& screen : ordered)
            system.m_screenFrames.append(screen.m_frame);
    }
    system.m_fullScreenApps = publishedStringList(storeproperties::fullScreenApps);
    system.m_ignoredSystemApps = publishedStringList(storeproperties::ignoredSystemApps);
    return kestrup::settingsExportRows(Defaults::standard(), system);
}

QList<SettingsExportRow> PreferencesStore::settingsProfileManagedRows() const {
    return kestrup::settingsProfileManagedRows(settingsExportRows());
}

QString PreferencesStore::settingsCSVText() const {
    // The refresh changes only what the store shows of the system, never a
    // setting, so a reader of the settings may ask for the text.
    const_cast<PreferencesStore*>(this)->refreshSystemAppNames(false);
    return kestrup::settingsCSVText(settingsExportRows());
}

void PreferencesStore::exportSettingsCSV() {
    const QString text = settingsCSVText();

    SavePanel panel;
    panel.m_title = localized(QStringLiteral("Export Settings to CSV"));
    panel.m_message = localized(QStringLiteral("Save a copy of all settings as CSV."));
    panel.m_suggestedName = settingsCSVFileName(QDateTime::fromMSecsSinceEpoch(
        qRound64((dispatch::now() + dispatch::kReferenceDateOffset) * 1000), Qt::UTC));
    panel.m_allowedMimeTypes = {QStringLiteral("text/csv")};
    const PanelResult result = Prompter::shared().runSavePanel(panel);
    if (!result.isOK())
        return;

    // The chosen file is replaced only once the whole text is on disk.
    QSaveFile file(result.m_paths.constFirst());
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        logMessage(QStringLiteral("PreferencesStore: failed to write CSV: ") + file.errorString(),
                   LogMessageType::debug);
    }
}

} // namespace kestrup
