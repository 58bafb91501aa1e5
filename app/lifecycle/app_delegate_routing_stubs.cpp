// Stand-in bodies so the delegate links until its own topic files provide
// these operations; they are removed then.

#include "app/foundation/helpers/screen_names.h"
#include "app/lifecycle/app_delegate.h"
#include "app/preferences/setting_values.h"

namespace kestrup {

QSet<QString> AppDelegate::knownScreenNames() const {
    QSet<QString> names;
    for (const Screen& screen : Screens::shared().screens())
        names.insert(screenDisplayName(screen));
    return names;
}

bool AppDelegate::shelvesUseDockGlassVariant() const {
    const SettingValues& values = settingValues();
    const auto isDockGlass = [](const QString& variant) {
        return variant == QLatin1String("appleDockGlass") || variant == QLatin1String("dockDarkGlass") ||
               variant == QLatin1String("dockLightGlass");
    };
    return values.ShelfLiquidGlassEnabled.get() && (isDockGlass(values.ShelfLiquidGlassLightVariant.get()) ||
                                                    isDockGlass(values.ShelfLiquidGlassDarkVariant.get()));
}

void AppDelegate::recordScreenParametersBreadcrumb(const QString& event, std::optional<int> retry) {
    Q_UNUSED(event);
    Q_UNUSED(retry);
}

void AppDelegate::clearScreenParametersBreadcrumb(const QString& event) {
    Q_UNUSED(event);
}

void AppDelegate::applyAppIconDockVisibilityFromPreferences() {}

void AppDelegate::setAutomaticUpdateChecks(bool enabled) {
    Q_UNUSED(enabled);
}

void AppDelegate::removeStatusItemIfHidden() {}

void AppDelegate::resetAllShelfSizes(const QString& source) {
    Q_UNUSED(source);
}

} // namespace kestrup
