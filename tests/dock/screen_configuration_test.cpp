// The signature of the snapshot of the attached displays (the snapshot's
// order and equality are tested with platform/screens).

#include "app/dock/screen_configuration.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

namespace kestrup {
namespace {

using test::FakeSystemScreens;

class PhysicalScreenConfiguration : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        m_screens.install();
    }
    void TearDown() override {
        m_screens.uninstall();
        test::KestrupTest::TearDown();
    }

    FakeSystemScreens m_screens;
    const Screen m_laptop = FakeSystemScreens::screen("Built-in", QRectF(0, 0, 1440, 900), 1, 2);
    const Screen m_external = FakeSystemScreens::screen("DELL U2720Q", QRectF(1440, 0, 2560, 1440), 5);
    const Screen m_unnumbered = FakeSystemScreens::screen("", QRectF(-1280, 0, 1280, 1024));
};

TEST_F(PhysicalScreenConfiguration, SignatureListsTheDisplaysInSnapshotOrder) {
    EXPECT_EQ(screenConfigurationSignature({}), "<no-displays>");
    m_screens.setScreens({m_laptop});
    EXPECT_EQ(screenConfigurationSignature(currentPhysicalScreenConfiguration()),
              "id:1 frame:(0.0, 0.0, 1440.0, 900.0) scale:2.0 pixels:2880x1800 main:true");

    m_screens.setMainDisplayNumber(1);
    EXPECT_EQ(screenConfigurationSignature(physicalScreenConfiguration({m_external, m_unnumbered, m_laptop})),
              "id:nil frame:(-1280.0, 0.0, 1280.0, 1024.0) scale:1.0 pixels:0x0 main:false | "
              "id:1 frame:(0.0, 0.0, 1440.0, 900.0) scale:2.0 pixels:2880x1800 main:true | "
              "id:5 frame:(1440.0, 0.0, 2560.0, 1440.0) scale:1.0 pixels:2560x1440 main:false");
}

} // namespace
} // namespace kestrup
