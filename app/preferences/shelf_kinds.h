#pragma once

// Kinds stored as plain strings by the shelves' widgets and areas: the
// system-information tiles, the quick toggles and the area kinds. Stored
// values may come from older versions or from hand-edited or imported
// settings, so every reader passes them through the normalisers below.

#include "app/preferences/preference_enums.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kestrup {

// The readings of the system-information widget.
enum class ShelfSystemInfoKind {
    cpuUsage,
    memoryUsage,
    diskFree,
    networkRate,
    battery,
    clock,
    uptime,
    thermalState,
};

// The quick toggles of the Screenshots & Downloads shelf's toggles widget.
enum class ShelfQuickToggleKind {
    darkMode,
    muteAudio,
    muteMicrophone,
    wifi,
    keepAwake,
    hiddenFiles,
    userLibrary,
    dockAutoHide,
    dockMagnification,
    recentDockApps,
    menuBarAutoHide,
    hideMenuBarIcon,
    screenshotPreview,
    desktopIcons,
    desktopWidgets,
    stageManagerWidgets,
    fileExtensions,
    finderPathBar,
    finderStatusBar,
    kestrupHideMode,
    revealWithDock,
    expandOnHover,
    autoFade,
    clipboardWatch,
    preferDarkKestrup,
    soundEffects,
    disableFilePreviews,
    perDisplayShelves,
    launchAtLogin,
};

template <> struct EnumRawValues<ShelfSystemInfoKind> {
    static constexpr std::array<const char*, 8> rawValues{
        "cpuUsage", "memoryUsage", "diskFree", "networkRate", "battery", "clock", "uptime", "thermalState",
    };
    static constexpr bool trimmedOnRead = false;
};

template <> struct EnumRawValues<ShelfQuickToggleKind> {
    static constexpr std::array<const char*, 29> rawValues{
        "darkMode",
        "muteAudio",
        "muteMicrophone",
        "wifi",
        "keepAwake",
        "hiddenFiles",
        "userLibrary",
        "dockAutoHide",
        "dockMagnification",
        "recentDockApps",
        "menuBarAutoHide",
        "hideMenuBarIcon",
        "screenshotPreview",
        "desktopIcons",
        "desktopWidgets",
        "stageManagerWidgets",
        "fileExtensions",
        "finderPathBar",
        "finderStatusBar",
        "kestrupHideMode",
        "revealWithDock",
        "expandOnHover",
        "autoFade",
        "clipboardWatch",
        "preferDarkKestrup",
        "soundEffects",
        "disableFilePreviews",
        "perDisplayShelves",
        "launchAtLogin",
    };
    static constexpr bool trimmedOnRead = false;
};

// The localised tile title of a system-information kind.
QString title(ShelfSystemInfoKind kind);

// The most entries the normalised identifier lists keep.
inline constexpr int maximumShelfSystemInfoKinds = 8;
inline constexpr int maximumQuickToggleKinds = 16;

// "mediaControls" and "systemInfo" stay; every other value gives "files".
QString normalizedFilesShelfAreaKind(const QString& kind);
// "mediaControls", "calendar" and "systemInfo" stay; every other value, the
// older "systemToggles" included, gives "screenshotsDownloads".
QString normalizedScreenshotsShelfAreaKind(const QString& kind);
// The identifiers that name a kind (exactly), each once, in the given order,
// cut to the first 8 (system information) or 16 (quick toggles).
QStringList normalizedShelfSystemInfoKindIDs(const QStringList& ids);
QStringList normalizedQuickToggleKindIDs(const QStringList& ids);

} // namespace kestrup
