#pragma once

// The sections (pages) of the settings window. The window is asked to open a
// section by its number, which is stored and passed around, so the numbers
// never change; they do not follow the order of the sections (the Shelf
// Library and Customisation pages came last).

#include <QList>
#include <QString>

#include <optional>

namespace kestrup {

enum class PreferencesSection {
    general = 0,
    files = 1,
    screenshotsDownloads = 2,
    dropShelf = 3,
    shelfLibrary = 11,
    customisation = 12,
    advanced = 4,
    shortcuts = 6,
    about = 7,
    profiles = 8,
    dropZonesAutomation = 9,
    dockBehaviours = 10,
};

// Every section, in declaration order.
QList<PreferencesSection> allPreferencesSections();

int rawValue(PreferencesSection section);
// The section of a number; none for a number that names none.
std::optional<PreferencesSection> preferencesSectionFromRawValue(int rawValue);

// The section's title in the user's language.
QString title(PreferencesSection section);
// The symbol shown beside the title, and the one shown while the section is
// selected.
QString symbolName(PreferencesSection section);
QString selectedSymbolName(PreferencesSection section);

} // namespace kestrup
