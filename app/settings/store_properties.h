#pragma once

// The names of the settings store's published properties. The properties
// that mirror a setting take their names from the settings table: the build
// writes them (table_store_properties.h) from the table's rows. The store's
// own properties follow, each declared once here. Code names a property
// through these constants, so a misspelt name does not compile.

#include "app/settings/table_store_properties.h"

#include <QLatin1StringView>

namespace kestrup::storeproperties {

#define KESTRUP_STORE_PROPERTY(name) inline constexpr QLatin1StringView name{#name};

// Transient state of the settings window.
KESTRUP_STORE_PROPERTY(availableSettingsBackups)
KESTRUP_STORE_PROPERTY(isScanningSettingsBackups)
KESTRUP_STORE_PROPERTY(settingsBackupFolderError)
KESTRUP_STORE_PROPERTY(selectedSection)
KESTRUP_STORE_PROPERTY(preferencesSaveOnCloseInProgressValue)
KESTRUP_STORE_PROPERTY(filesShelfDropZonesHasPendingDraftChangesValue)
KESTRUP_STORE_PROPERTY(filesShelfDragDropAreasHasPendingDraftChangesValue)

// The settings profiles being named and the status line.
KESTRUP_STORE_PROPERTY(newSettingsProfileName)
KESTRUP_STORE_PROPERTY(newSettingsProfileIconName)
KESTRUP_STORE_PROPERTY(renamingSettingsProfileID)
KESTRUP_STORE_PROPERTY(renamingSettingsProfileName)
KESTRUP_STORE_PROPERTY(settingsProfileStatusMessage)

// The drop shelves' summaries.
KESTRUP_STORE_PROPERTY(recentDropShelfSummariesValue)
KESTRUP_STORE_PROPERTY(savedDropShelfSummariesValue)
KESTRUP_STORE_PROPERTY(savedDestinationGridShelfSummariesValue)

// What the system probes found.
KESTRUP_STORE_PROPERTY(dockMagnificationEnabled)
KESTRUP_STORE_PROPERTY(dockHidingEnabled)
KESTRUP_STORE_PROPERTY(screenshotPreviewEnabled)
KESTRUP_STORE_PROPERTY(ignoredSystemApps)
KESTRUP_STORE_PROPERTY(fullScreenApps)
KESTRUP_STORE_PROPERTY(ignoredSystemAppsText)
KESTRUP_STORE_PROPERTY(fullScreenAppsText)
KESTRUP_STORE_PROPERTY(isClopAppInstalled)

#undef KESTRUP_STORE_PROPERTY

} // namespace kestrup::storeproperties
