// The operations on one file area as a whole: the area under a point, its
// items and icons, the summary of the areas holding items, the tag filter
// and its menu, selecting an area, sending it to a temporary drop shelf,
// emptying it and moving items between areas after an in-shelf drag.

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_shelf_icon_grid.h"
#include "app/files-shelf/files_shelf_names.h"
#include "app/files-shelf/files_shelf_store.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/helpers/note_files.h"
#include "app/foundation/localized.h"
#include "app/items/icon_image_view.h"
#include "app/items/shelf_tag_store.h"
#include "app/preferences/area_monitor_config.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_values.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"
#include "platform/prompter/prompter.h"

#include <QFileInfo>

#include <algorithm>

namespace kestrup {

namespace {

using namespace Qt::StringLiterals;

constexpr const char* kTagFilterSymbol = "line.3.horizontal.decrease.circle";

// A frame holds its minimum edges and not its maximum edges.
bool frameHolds(const QRectF& frame, const QPointF& point) {
    return point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top() &&
           point.y() < frame.bottom();
}

// The area index an action carries; none unless it is an integer.
std::optional<int> representedArea(const menus::MenuEntry& sender) {
    return FilesWindowController::menuTargetArea(sender.m_representedObject);
}

QList<int> cleanedAreaTagFilter(int area) {
    return normalizedTagColorFilter(areaTagFilterList(area));
}

bool isShownIcon(const IconImageView* icon) {
    return isVisibleOverlayControl(icon);
}

} // namespace

// ---------------------------------------------------------------- hit tests

std::optional<int> FilesWindowController::areaIndexAtPoint(const QPointF& point) const {
    QPointF local = point;
    QWidget* content = contentView();
    QWidget* theme = activeThemeView();
    if (window() && content && theme) {
        const QPointF inTheme = theme->mapFrom(content, point);
        local = QPointF(inTheme.x(), theme->height() - inTheme.y());
    }
    for (auto it = m_filesShelfAreaFrames.cbegin(); it != m_filesShelfAreaFrames.cend(); ++it) {
        if (frameHolds(it.value(), local))
            return it.key();
    }
    return std::nullopt;
}

int FilesWindowController::areaIndexAtPointOrZero(const QPointF& point) const {
    return areaIndexAtPoint(point).value_or(0);
}

std::optional<int> FilesWindowController::dropTargetAreaIndexAtPoint(const QPointF& point) const {
    if (const std::optional<int> area = areaIndexAtPoint(point)) {
        if (isFilesShelfAreaDropTarget(*area))
            return area;
        return std::nullopt;
    }
    const QList<int> targets = filesShelfAreaDropTargetIndices();
    if (targets.isEmpty())
        return std::nullopt;
    return targets.first();
}

// ------------------------------------------------------------- area contents

QList<QUrl> FilesWindowController::storedFilesOfArea(int area) {
    QList<QUrl> files;
    for (const QUrl& url : std::as_const(m_storedFiles)) {
        if (!isNoteFile(url) && areaIndicesForFile(url).contains(area))
            files.append(url);
    }
    return files;
}

QList<IconImageView*> FilesWindowController::visibleIconViewsInArea(int area) const {
    QList<IconImageView*> icons;
    QWidget* theme = activeThemeView();
    if (!theme)
        return icons;
    for (IconImageView* icon : collectIconViews(theme)) {
        if (isShownIcon(icon) && icon->m_associatedFilesShelfAreaIndex == area)
            icons.append(icon);
    }
    return icons;
}

QList<QUrl> FilesWindowController::transferURLsOfArea(int area) {
    QList<QUrl> urls;
    QSet<QString> seen;
    for (const QUrl& item : storedFilesOfArea(area)) {
        const QList<QUrl> candidates =
            isStackFile(item) ? urlsExpandingStacks(stackMemberURLs(item)) : QList{item};
        for (const QUrl& candidate : candidates) {
            const QString key = standardizedURLPath(candidate);
            if (key.isEmpty() || seen.contains(key) || !QFileInfo::exists(key))
                continue;
            seen.insert(key);
            urls.append(QUrl::fromLocalFile(key));
        }
    }
    return urls;
}

QString FilesWindowController::nonEmptyFilesShelfAreasSummary() {
    const int count = std::max(filesShelfActiveAreaCount(), 1);
    const QStringList titles = filesShelfAreaTitles();
    auto titleOf = [&](int area) {
        if (area < titles.size())
            return titles.at(area);
        return area == 0 ? localized(u"Files"_s) : localized(u"Area %d"_s, area + 1);
    };
    QStringList summary;
    for (int area = 0; area < count; ++area) {
        const bool holdsItem =
            std::any_of(m_storedFiles.cbegin(), m_storedFiles.cend(), [&](const QUrl& url) {
                return !isNoteFile(url) && areaIndicesForFile(url).contains(area);
            });
        if (holdsItem) {
            const QString title = titleOf(area);
            if (!summary.contains(title))
                summary.append(title);
        }
    }
    if (summary.isEmpty())
        summary.append(titles.isEmpty() ? localized(u"Files"_s) : titles.first());
    return summary.join(u" \u2022 "_s);
}

QList<QUrl> FilesWindowController::clipboardHistoryItemsInArea(int area) {
    if (area < 0 || area >= filesShelfActiveAreaCount())
        return {};
    const QList<FilesShelfAreaMonitorConfig> configs =
        FilesShelfDropTargetSettings::current(services().isAIWorkflowConfigured()).m_areaMonitorConfigs;
    if (area >= configs.size() || !configs.at(area).m_isClipboardMonitoringEnabled)
        return {};
    QSet<QString> mirrored;
    for (const QUrl& url : m_monitoredFilesSnapshotByArea.value(area))
        mirrored.insert(standardizedURLPath(url));
    QList<QUrl> items;
    for (const QUrl& url : storedFilesOfArea(area)) {
        if (!mirrored.contains(standardizedURLPath(url)))
            items.append(url);
    }
    return items;
}

// ---------------------------------------------------------------- tag filter

QList<QUrl> FilesWindowController::filesPassingAreaTagFilter(const QList<QUrl>& urls, int area) const {
    return filterAreaItemsByTags(urls, area, cleanedAreaTagFilter(area));
}

menus::MenuEntry FilesWindowController::makeAreaTagFilterMenuItem(int area, const QString& title) {
    const QList<int> filter = cleanedAreaTagFilter(area);
    QString shown = title;
    if (!(filesShelfActiveAreaCount() <= 1 && title == localized(u"Shelf"_s))) {
        shown.replace(u'"', u"\\\""_s);
        shown = u'"' + shown + u'"';
    }
    const QString itemTitle = localized(u"Tag Filter for %@"_s, shown);

    QPointer<FilesWindowController> self(this);
    auto submenu = std::make_shared<menus::MenuModel>(localized(u"Tag Filter"_s));
    auto entryFor = [&](const QString& entryTitle, int tag) {
        menus::MenuEntry entry =
            menus::MenuEntry::item(entryTitle, [self, tag](const menus::MenuEntry& sender) {
                if (self)
                    self->toggleFilesShelfAreaTagFilterFromMenu(sender, tag);
            });
        entry.m_representedObject = area;
        return entry;
    };
    menus::MenuEntry none = entryFor(localized(u"No Filter"_s), 0);
    none.m_image =
        menus::MenuImage{QString::fromLatin1(kTagFilterSymbol), localized(u"No Filter"_s), std::nullopt};
    none.m_state = filter.isEmpty() ? menus::MenuEntryState::On : menus::MenuEntryState::Off;
    submenu->addEntry(std::move(none));
    submenu->addEntry(menus::MenuEntry::separator());
    for (const int tag : shelfTagColorMenuOrder()) {
        menus::MenuEntry entry = entryFor(shelfTagColorName(tag), tag);
        entry.m_image = menus::MenuImage{u"circle.fill"_s, shelfTagColorName(tag), shelfTagColor(tag)};
        entry.m_state = filter.contains(tag) ? menus::MenuEntryState::On : menus::MenuEntryState::Off;
        submenu->addEntry(std::move(entry));
    }
    menus::MenuEntry item = menus::MenuEntry::submenuItem(itemTitle, submenu);
    item.m_image = menus::MenuImage{QString::fromLatin1(kTagFilterSymbol), itemTitle, std::nullopt};
    return item;
}

void FilesWindowController::toggleFilesShelfAreaTagFilterFromMenu(const menus::MenuEntry& sender, int tag) {
    const std::optional<int> area = representedArea(sender);
    if (!area)
        return;
    QList<int> filter = cleanedAreaTagFilter(*area);
    if (tag == 0)
        filter.clear();
    else if (filter.contains(tag))
        filter.removeAll(tag);
    else
        filter = normalizedTagColorFilter(filter + QList<int>{tag});
    PreferencesStore::shared().setFilesShelfAreaTagFilter(*area, filter);
    updateIconSizes(nullptr, u"filesShelfAreaTagFilterMenu"_s, true);
}

// ------------------------------------------------------------- area actions

void FilesWindowController::selectAllFilesInArea(const menus::MenuEntry& sender) {
    const std::optional<int> area = representedArea(sender);
    QWidget* theme = activeThemeView();
    if (!area || !theme)
        return;
    for (IconImageView* icon : collectIconViews(theme)) {
        if (isShownIcon(icon) && icon->m_associatedFilesShelfAreaIndex == *area && !icon->m_isSelected)
            setIconViewSelected(icon, true);
    }
}

void FilesWindowController::copyFilesShelfAreaToTemporaryShelf(const menus::MenuEntry& sender) {
    if (const std::optional<int> area = representedArea(sender))
        sendAreaToTemporaryShelf(*area, false);
}

void FilesWindowController::moveFilesShelfAreaToTemporaryShelf(const menus::MenuEntry& sender) {
    if (const std::optional<int> area = representedArea(sender))
        sendAreaToTemporaryShelf(*area, true);
}

void FilesWindowController::sendAreaToTemporaryShelf(int area, bool move) {
    const QList<QUrl> urls = transferURLsOfArea(area);
    if (urls.isEmpty()) {
        Prompter::shared().beep();
        return;
    }
    const QList<QUrl> items = storedFilesOfArea(area);
    services().createDropShelfWithFiles(*this, urls);
    if (!move) {
        showTemporaryMessage(localized(u"Copied to Temporary Shelf"_s), 1.25);
        return;
    }
    services().removeExpandedWindow(*this, u"moveFilesShelfAreaToTemporaryShelf"_s);
    m_lastDeletedFiles.clear();
    for (const QUrl& item : items)
        removeFile(item, area, u"AreaMoveToTemporaryShelf"_s, true);
    clearSelectedIcons();
    showTemporaryMessage(localized(u"Moved to Temporary Shelf"_s), 1.25);
}

void FilesWindowController::removeAllFilesFromArea(const menus::MenuEntry& sender) {
    if (const std::optional<int> area = representedArea(sender))
        removeAllItemsFromArea(*area, u"removeAllFilesFromArea"_s, true);
}

bool FilesWindowController::removeAllItemsFromArea(int area, const QString& caller, bool confirm) {
    const QString title = filesShelfAreaMenuTitle(area);
    const QList<QUrl> items = storedFilesOfArea(area);
    if (items.isEmpty())
        return false;
    const QString dontAskKey = QString::fromLatin1(filesShelfAreaRemovalConfirmationDontAskAgainDefaultsKey);
    if (confirm && !Defaults::standard().boolForKey(dontAskKey)) {
        Alert alert;
        alert.m_style = AlertStyle::warning;
        alert.m_messageText = localized(u"Are you sure you want to remove all items from %@?"_s, title);
        alert.m_informativeText = localized(
            u"This will only remove the items from this shelf area. The original files are not affected."_s);
        alert.m_buttonTitles = {localized(u"Remove"_s), localized(u"Cancel"_s)};
        alert.m_checkbox = AlertCheckbox{localized(u"Don't ask me again"_s), false};
        const AlertResult answer = Prompter::shared().runModal(alert);
        if (!answer.isFirstButton())
            return false;
        if (answer.m_checked)
            Defaults::standard().set(dontAskKey, true);
    }
    services().removeExpandedWindow(*this, caller);
    m_lastDeletedFiles.clear();
    for (const QUrl& item : items)
        removeFile(item, area, caller, true);
    clearSelectedIcons();
    return true;
}

bool FilesWindowController::moveFilesToArea(const QList<QUrl>& urls, int target) {
    if (!settingValues().filesShelfDragDropAreasEnabledPref.get())
        return false;
    const QList<bool> flags = filesShelfAreaEnabledFlags();
    if (std::count(flags.cbegin(), flags.cend(), true) < 2)
        return false;
    bool changed = false;
    for (const QUrl& url : urls) {
        if (isNoteFile(url) || !m_storedFiles.contains(url))
            continue;
        const QList<int> current = areaIndicesForFile(url);
        const auto recorded = m_activeDragSourceAreaIndicesByURL.constFind(url.toString(QUrl::FullyEncoded));
        const QSet<int> sources = recorded != m_activeDragSourceAreaIndicesByURL.cend()
                                      ? *recorded
                                      : QSet<int>(current.cbegin(), current.cend());
        QList<int> updated;
        for (const int area : current) {
            if (area == target || !sources.contains(area))
                updated.append(area);
        }
        if (!updated.contains(target))
            updated.append(target);
        updated = normalizedFilesShelfAreaIndices(updated, 0, true);
        if (updated == current)
            continue;
        m_fileShelfAreaAssignments[filesShelfPathKey(url)] =
            normalizedFilesShelfAreaIndices(updated, 0, true);
        log(u"Internal drag moved '"_s + QFileInfo(url.toLocalFile()).fileName() + u"' to area "_s +
            QString::number(target) + u". Assignments: "_s + filesShelfAreaListText(updated));
        changed = true;
    }
    return changed;
}

} // namespace kestrup
