#include "app/settings/preferences_section.h"

#include "app/foundation/localized.h"

#include <algorithm>
#include <iterator>

namespace kestrup {

namespace {

struct SectionFacts {
    PreferencesSection section;
    const char* title;
    const char* symbol;
    const char* selectedSymbol;
};

constexpr SectionFacts kSections[] = {
    {PreferencesSection::general, "General", "gearshape", "gearshape.fill"},
    {PreferencesSection::files, "Files Shelf", "tray", "tray.fill"},
    {PreferencesSection::screenshotsDownloads, "Screenshots & Downloads Shelf", "camera.on.rectangle",
     "camera.on.rectangle.fill"},
    {PreferencesSection::dropShelf, "Drop Shelf", "square.stack.3d.up", "square.stack.3d.up.fill"},
    {PreferencesSection::shelfLibrary, "Shelf Library", "books.vertical", "books.vertical.fill"},
    {PreferencesSection::customisation, "Customisation", "paintpalette", "paintpalette.fill"},
    {PreferencesSection::advanced, "Advanced", "slider.horizontal.3", "slider.horizontal.3"},
    {PreferencesSection::shortcuts, "Shortcuts", "command", "command"},
    {PreferencesSection::about, "About", "info.circle", "info.circle.fill"},
    {PreferencesSection::profiles, "Saved Profiles", "slider.horizontal.3", "slider.horizontal.3"},
    {PreferencesSection::dropZonesAutomation, "Drop Zones & Automation", "square.grid.2x2",
     "square.grid.2x2.fill"},
    {PreferencesSection::dockBehaviours, "Dock Behaviors", "dock.rectangle", "dock.rectangle"},
};

const SectionFacts& factsOf(PreferencesSection section) {
    return *std::find_if(std::begin(kSections), std::end(kSections),
                         [section](const SectionFacts& facts) { return facts.section == section; });
}

} // namespace

QList<PreferencesSection> allPreferencesSections() {
    QList<PreferencesSection> sections;
    for (const SectionFacts& facts : kSections)
        sections.append(facts.section);
    return sections;
}

int rawValue(PreferencesSection section) {
    return static_cast<int>(section);
}

std::optional<PreferencesSection> preferencesSectionFromRawValue(int rawValue) {
    for (const SectionFacts& facts : kSections) {
        if (static_cast<int>(facts.section) == rawValue)
            return facts.section;
    }
    return std::nullopt;
}

QString title(PreferencesSection section) {
    return localized(QString::fromUtf8(factsOf(section).title));
}

QString symbolName(PreferencesSection section) {
    return QString::fromLatin1(factsOf(section).symbol);
}

QString selectedSymbolName(PreferencesSection section) {
    return QString::fromLatin1(factsOf(section).selectedSymbol);
}

} // namespace kestrup
