#include "app/lifecycle/files_shelf_controller_adapter.h"

#include "app/lifecycle/program_services.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

class FilesShelfControllerAdapterTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_screens.setScreens(
            {test::FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1920, 1080))});
        m_screens.install();
    }

    test::FakeSystemScreens m_screens;
};

TEST_F(FilesShelfControllerAdapterTest, TheProgramsFactoryMakesTheFilesShelfController) {
    AppDelegateServices services = AppDelegateServices::defaults();
    installProgramServices(services);
    std::shared_ptr<FilesShelfController> shelf = services.m_controllers->makeFilesWindowController();
    ASSERT_TRUE(shelf);
    auto* adapter = dynamic_cast<FilesShelfControllerAdapter*>(shelf.get());
    ASSERT_NE(adapter, nullptr);

    // Nothing is built until the delegate prepares the window.
    EXPECT_FALSE(shelf->window().m_exists);
    shelf->prepareWindowOffScreen();
    EXPECT_TRUE(adapter->controller().m_isShelfChromeInitialized);
    const ShelfWindowFacts prepared = shelf->window();
    EXPECT_TRUE(prepared.m_exists);
    EXPECT_FALSE(prepared.m_visible);

    shelf->setWindowFrame(QRectF(3, 5, 554, 64));
    shelf->setWindowFrame(QRectF(3, 5, std::numeric_limits<double>::quiet_NaN(), 64));
    shelf->setWindowFrame(QRectF(3, 5, 0, 0));
    const ShelfWindowFacts placed = shelf->window();
    EXPECT_EQ(placed.m_frame, QRectF(3, 5, 554, 64));
    ASSERT_TRUE(placed.m_screen.has_value());
    EXPECT_EQ(placed.m_screen->m_localizedName, QStringLiteral("Built-in"));

    shelf->showWindow();
    EXPECT_TRUE(shelf->window().m_visible);
    shelf->hideWindow();
    EXPECT_FALSE(shelf->window().m_visible);
}

TEST_F(FilesShelfControllerAdapterTest, TheIgnoreOnceFlagIsTakenByTheNextDockSizeRequest) {
    auto controller = std::make_unique<FilesWindowController>();
    FilesWindowController& c = *controller;
    FilesShelfControllerAdapter adapter(std::move(controller));
    adapter.prepareWindowOffScreen();
    c.m_ignoreCallToAdjustWindowForDocksizeOnce = true;
    adapter.adjustWindowForDockSize(true, false, true, 80, 64, false, true);
    EXPECT_FALSE(c.m_ignoreCallToAdjustWindowForDocksizeOnce);
}

} // namespace
} // namespace kestrup
