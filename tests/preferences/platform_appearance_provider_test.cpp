#include "app/preferences/platform_appearance_provider.h"

#include "platform/appearance/appearance.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

TEST(PlatformAppearanceProvider, TheSettingsSeeTheApplicationsAppearance) {
    EXPECT_FALSE(AppearanceProvider::instance().effectiveAppearanceIsDark()) << "light until installed";
    installPlatformAppearanceProvider();
    appearance::AppearanceCenter& center = appearance::AppearanceCenter::shared();
    center.setApplicationOverride(appearance::Appearance::dark);
    EXPECT_TRUE(AppearanceProvider::instance().effectiveAppearanceIsDark());
    center.setApplicationOverride(appearance::Appearance::light);
    EXPECT_FALSE(AppearanceProvider::instance().effectiveAppearanceIsDark());
    center.setApplicationOverride(std::nullopt);
    AppearanceProvider::setInstance(nullptr);
}

} // namespace
} // namespace kestrup
