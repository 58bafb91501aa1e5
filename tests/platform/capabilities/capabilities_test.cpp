#include "platform/capabilities/capabilities.h"

#include "platform/dispatch/dispatch.h" // the fixture holds a VirtualClock
#include "tests/support/kestrup_test.h"

#include <functional>

namespace kestrup::capabilities {
namespace {

class CapabilitiesTest : public test::KestrupTest {
protected:
    void TearDown() override {
        clearOverrides();
        setOsReleaseFile(QString());
        test::KestrupTest::TearDown();
    }
};

TEST_F(CapabilitiesTest, EachCapabilityCanBeForcedAndReleased) {
    const struct {
        Capability capability;
        std::function<bool()> available;
    } cases[] = {
        {Capability::glassView, glassViewAvailable},
        {Capability::dockEffectView, dockEffectViewAvailable},
        {Capability::dockFilterPasses, dockFilterPassesAvailable},
        {Capability::menuItemImages, menuItemImagesAvailable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.capability));
        // Offscreen there is no X server, so not even the glass view.
        EXPECT_FALSE(c.available());
        setOverride(c.capability, true);
        EXPECT_TRUE(c.available());
        EXPECT_TRUE(isAvailable(c.capability));
        setOverride(c.capability, false);
        EXPECT_FALSE(c.available());
        setOverride(c.capability, true);
        setOverride(c.capability, std::nullopt);
        EXPECT_FALSE(c.available());
    }
    // Forcing one leaves the others alone.
    setOverride(Capability::menuItemImages, true);
    EXPECT_FALSE(glassViewAvailable());
    EXPECT_FALSE(dockEffectViewAvailable());
    clearOverrides();
    EXPECT_FALSE(menuItemImagesAvailable());
}

TEST_F(CapabilitiesTest, VersionTextsBecomeThreeNumbers) {
    const struct {
        const char* text;
        SystemVersion expected;
    } cases[] = {
        {"12", {12, 0, 0}},       {"22.04", {22, 4, 0}},
        {"3.18.4", {3, 18, 4}},   {"10.0.19041.1", {10, 0, 19041}},
        {"2024.1", {2024, 1, 0}}, {"15.5-beta", {15, 5, 0}},
        {"rolling", {0, 0, 0}},   {"", {0, 0, 0}},
        {" 40 ", {40, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SystemVersion v = parseVersion(QString::fromUtf8(c.text));
        EXPECT_EQ(v, c.expected) << v.toString().toStdString();
    }
    EXPECT_EQ((SystemVersion{22, 4, 0}).toString(), QStringLiteral("22.4.0"));
    EXPECT_LT((SystemVersion{12, 9, 9}), (SystemVersion{13, 0, 0}));
}

TEST_F(CapabilitiesTest, OsReleaseFieldsAreUnquotedAsTheShellWould) {
    const struct {
        const char* name;
        QByteArray contents;
        SystemVersion version;
        QString prettyName;
    } cases[] = {
        {"debian",
         "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
         {12, 0, 0},
         QStringLiteral("Debian GNU/Linux 12 (bookworm)")},
        {"bare and single quoted",
         "VERSION_ID=22.04\nPRETTY_NAME='Some OS \"LTS\"'\n",
         {22, 4, 0},
         QStringLiteral("Some OS \"LTS\"")},
        {"escapes",
         "PRETTY_NAME=\"A \\\"quoted\\\" \\$name\"\nVERSION_ID=\"1.2.3\"",
         {1, 2, 3},
         QStringLiteral("A \"quoted\" $name")},
        {"comments and blanks",
         "# PRETTY_NAME=\"Commented\"\n\n  VERSION_ID=\"7.1\"  \n",
         {7, 1, 0},
         QStringLiteral("Linux")},
        {"no version", "PRETTY_NAME=\"Rolling\"\n", {0, 0, 0}, QStringLiteral("Rolling")},
        {"empty", "", {0, 0, 0}, QStringLiteral("Linux")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OsRelease release = parseOsRelease(c.contents);
        EXPECT_EQ(release.version, c.version) << release.version.toString().toStdString();
        EXPECT_EQ(release.prettyName, c.prettyName);
    }
}

TEST_F(CapabilitiesTest, SystemVersionReadsTheChosenFile) {
    const QString file =
        writeFile(QStringLiteral("os-release"), "PRETTY_NAME=\"Test OS 22.04\"\nVERSION_ID=\"22.04\"\n");
    setOsReleaseFile(file);
    EXPECT_EQ(systemVersion(), (SystemVersion{22, 4, 0}));
    EXPECT_EQ(systemPrettyName(), QStringLiteral("Test OS 22.04"));

    setOsReleaseFile(home() + QStringLiteral("/missing"));
    EXPECT_EQ(systemVersion(), (SystemVersion{0, 0, 0}));
    EXPECT_EQ(systemVersion().toString(), QStringLiteral("0.0.0"));
    EXPECT_EQ(systemPrettyName(), QStringLiteral("Linux"));
}

} // namespace
} // namespace kestrup::capabilities
