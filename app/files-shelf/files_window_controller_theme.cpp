// The shelf's three looks. The content view stacks a nearly clear view, the
// Dock-style glass view and an opaque view; a theme shows exactly one of them
// (the others would paint over the icons laid out in the shown one) and gives
// the window the appearance "AppTheme" asks for.

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "app/foundation/views/shelf_glass_configuration.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "platform/appearance/appearance.h"
#include "platform/defaults/defaults.h"

#include <QWidget>

namespace kestrup {

using namespace Qt::StringLiterals;

namespace {

QString themeRawValue(FilesWindowController::ThemePreference theme) {
    switch (theme) {
    case FilesWindowController::ThemePreference::dockInspired:
        return u"dockInspired"_s;
    case FilesWindowController::ThemePreference::opaque:
        return u"opaque"_s;
    case FilesWindowController::ThemePreference::transparent:
        break;
    }
    return u"transparent"_s;
}

// "KestrupTheme" as stored, its default when absent.
QString storedTheme() {
    return Defaults::standard().stringForKey(QString(settingkeys::KestrupTheme)).value_or(u"dockInspired"_s);
}

// "AppTheme" as stored; "System" when absent.
QString storedAppTheme() {
    return Defaults::standard().stringForKey(QString(settingkeys::AppTheme)).value_or(u"System"_s);
}

} // namespace

FilesWindowController::ThemePreference FilesWindowController::appliedThemePreference(const QString& stored) {
    return themePreferenceFromStoredText(stored).value_or(ThemePreference::transparent);
}

FilesWindowController::ThemePreference
FilesWindowController::temporaryThemePreference(const QString& stored) {
    if (stored == "transparent"_L1)
        return ThemePreference::transparent;
    if (stored == "opaque"_L1)
        return ThemePreference::opaque;
    return ThemePreference::dockInspired;
}

bool FilesWindowController::themeOperationReady(const QString& label) {
    if (!m_isShelfChromeInitialized) {
        log(u"Skipping "_s + label + u": shelf chrome is not ready yet."_s);
        return false;
    }
    return themeViews(label).has_value();
}

std::optional<FilesWindowController::ThemeViews> FilesWindowController::themeViews(const QString& label) {
    if (!m_window || !m_clearThemeView || !m_dockThemeView || !m_opaqueThemeView) {
        log(u"Skipping "_s + label + u": theme views are not ready yet."_s);
        return std::nullopt;
    }
    return ThemeViews{m_clearThemeView.data(), m_dockThemeView.data(), m_opaqueThemeView.data()};
}

void FilesWindowController::showThemeViews(const ThemeViews& views, ThemePreference theme,
                                           bool glassRefresh) {
    views.m_clear->setHidden(theme != ThemePreference::transparent);
    views.m_dock->setHidden(theme != ThemePreference::dockInspired);
    views.m_opaque->setHidden(theme != ThemePreference::opaque);
    if (theme == ThemePreference::dockInspired) {
        configureShelfGlass(views.m_dock, glassRefresh);
        services().decorateDockThemeView(*this, glassRefresh);
    } else if (theme == ThemePreference::opaque) {
        configureShelfChromeBackground(views.m_opaque);
        services().applyOpaqueBorder(*this);
    }
}

namespace {

void setWindowAppearance(QWidget* window, const QString& appTheme) {
    if (window)
        appearance::AppearanceCenter::shared().setViewAppearance(window,
                                                                 appearance::overrideForAppTheme(appTheme));
}

QWidget* shownThemeView(const FilesWindowController::ThemeViews& views,
                        FilesWindowController::ThemePreference theme) {
    switch (theme) {
    case FilesWindowController::ThemePreference::dockInspired:
        return views.m_dock;
    case FilesWindowController::ThemePreference::opaque:
        return views.m_opaque;
    case FilesWindowController::ThemePreference::transparent:
        break;
    }
    return views.m_clear;
}

} // namespace

void FilesWindowController::applyTheme() {
    applyStoredTheme(u"applyTheme"_s, false);
}

void FilesWindowController::applyThemeWithoutChecks() {
    applyStoredTheme(u"applyThemeWithoutChecks"_s, true);
}

// The two differ only in their label and in whether the relayout runs even
// when nothing it draws changed.
void FilesWindowController::applyStoredTheme(const QString& label, bool overrideFlag) {
    if (!themeOperationReady(label))
        return;
    const ThemeViews views = *themeViews(label);
    const ThemePreference theme = appliedThemePreference(storedTheme());
    const QString appTheme = storedAppTheme();
    setWindowAppearance(m_window.data(), appTheme);
    showThemeViews(views, theme, true);
    updateIconSizes(shownThemeView(views, theme), label, overrideFlag);
    services().tintShelfHeaderButtons(*this);
    setNeedsDisplayRecursively(views.m_dock);
    setNeedsDisplayRecursively(views.m_opaque);
    log(u"Applied theme: "_s + themeRawValue(theme) + u" with app theme: "_s + appTheme);
}

void FilesWindowController::applyShelfAppearanceOnly() {
    const QString label = u"applyShelfAppearanceOnly"_s;
    if (!themeOperationReady(label))
        return;
    const ThemeViews views = *themeViews(label);
    const ThemePreference theme = appliedThemePreference(storedTheme());
    if (theme == ThemePreference::opaque) {
        configureShelfChromeBackground(views.m_opaque);
        services().applyOpaqueBorder(*this);
    } else if (theme == ThemePreference::dockInspired) {
        configureShelfGlass(views.m_dock, true);
        services().decorateDockThemeView(*this, true);
    }
    services().tintShelfHeaderButtons(*this);
    services().updateNoFilesLabelColor(*this);
    setNeedsDisplayRecursively(views.m_dock);
    setNeedsDisplayRecursively(views.m_opaque);
}

void FilesWindowController::applySpecificTheme(const QString& appTheme, ThemePreference theme,
                                               bool glassRefresh) {
    const QString label = u"applySpecificTheme"_s;
    if (!themeOperationReady(label))
        return;
    const ThemeViews views = *themeViews(label);
    setWindowAppearance(m_window.data(), appTheme);
    showThemeViews(views, theme, glassRefresh);
    updateIconSizes(shownThemeView(views, theme), label, true);
    log(u"Applied theme: "_s + themeRawValue(theme) + u" with app theme: "_s + appTheme);
}

void FilesWindowController::recordThemesInForce(bool temporaryMapping) {
    m_originalAppTheme = storedAppTheme();
    const QString stored = storedTheme();
    m_originalThemePreference =
        temporaryMapping ? temporaryThemePreference(stored) : appliedThemePreference(stored);
}

namespace {

// "Default" asks for no appearance of the shelf's own.
QString temporaryAppTheme(const QString& appTheme) {
    return appTheme == "Default"_L1 ? QString() : appTheme;
}

} // namespace

void FilesWindowController::applyTemporaryDockThemeIfTransparent(const QString& appTheme) {
    recordThemesInForce(true);
    if (m_originalThemePreference != ThemePreference::transparent)
        return;
    applySpecificTheme(temporaryAppTheme(appTheme), ThemePreference::dockInspired, true);
}

void FilesWindowController::applyTemporaryTransparentThemeUnlessOpaque(const QString& appTheme) {
    recordThemesInForce(false);
    if (m_originalThemePreference == ThemePreference::opaque)
        return;
    applySpecificTheme(temporaryAppTheme(appTheme), ThemePreference::transparent, true);
}

void FilesWindowController::applyTemporaryDockTheme(const QString& appTheme) {
    recordThemesInForce(false);
    applySpecificTheme(temporaryAppTheme(appTheme), ThemePreference::dockInspired, false);
}

void FilesWindowController::restoreOriginalTheme() {
    const QString appTheme = m_originalAppTheme.value_or(storedAppTheme());
    const ThemePreference theme = m_originalThemePreference.value_or(appliedThemePreference(storedTheme()));
    applySpecificTheme(appTheme, theme, true);
}

bool FilesWindowController::shouldUseTemporaryDockTheme() const {
    const QString stored = storedTheme();
    if (stored == "dockInspired"_L1 || stored == "opaque"_L1)
        return false;
    return FilesShelfPlacementSystem::shared().isKestrupExpanded() || m_isKestrupFilesShelfExpandedEarlyCheck;
}

void FilesWindowController::applyTemporaryDockThemeForFilesShelfPagingIfNeeded() {
    if (!m_isShelfChromeInitialized)
        return;
    const std::optional<ThemeViews> views =
        themeViews(u"applyTemporaryDockThemeForFilesShelfPagingIfNeeded"_s);
    if (!views)
        return;
    if (views->m_clear->isHidden() || !views->m_dock->isHidden()) {
        m_filesShelfPagingTemporarilyUsesDockTheme = false;
        return;
    }
    m_filesShelfPagingTemporarilyUsesDockTheme = true;
    applyTemporaryDockTheme(settingValues().alwaysPreferDarkModePref.get() ? u"Dark"_s : u"Default"_s);
}

void FilesWindowController::setNeedsDisplayRecursively(QWidget* view) {
    if (!view)
        return;
    view->update();
    for (QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        setNeedsDisplayRecursively(child);
}

// The services' entry points run the controller's own operations.
void FilesWindowServices::applyTheme(FilesWindowController& controller) {
    controller.applyTheme();
}

void FilesWindowServices::applyThemeWithoutChecks(FilesWindowController& controller) {
    controller.applyThemeWithoutChecks();
}

void FilesWindowServices::applyShelfAppearanceOnly(FilesWindowController& controller) {
    controller.applyShelfAppearanceOnly();
}

} // namespace kestrup
