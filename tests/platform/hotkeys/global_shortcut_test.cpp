// The stored form of a global shortcut, the key table, and the registry where
// there is no X11 (the offscreen platform).

#include "platform/hotkeys/global_shortcut.h"
#include "platform/hotkeys/global_shortcut_registry.h"

#include "platform/defaults/defaults.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/syslog_capture.h"

#include <X11/keysym.h>

namespace kestrup {
namespace {

constexpr quint32 kAllThree = kCarbonCommandKey | kCarbonOptionKey | kCarbonControlKey;

TEST(GlobalShortcut, StoredTextRoundTripsInTheSettingsForm) {
    const GlobalShortcut shortcuts[] = {{7, kAllThree}, {0, 0}, {0x7E, kCarbonShiftKey}, {65535, 0xFFFFFFFF}};
    for (const GlobalShortcut& shortcut : shortcuts) {
        const QString text = shortcut.toJson();
        EXPECT_EQ(GlobalShortcut::fromJson(text), shortcut) << text.toStdString();
    }
    EXPECT_EQ((GlobalShortcut{7, kAllThree}.toJson()), R"({"carbonKeyCode":7,"carbonModifiers":6400})");
    EXPECT_EQ(GlobalShortcut::fromJson(R"( { "carbonModifiers" : 256.0, "carbonKeyCode" : 14 } )"),
              (GlobalShortcut{14, kCarbonCommandKey}));
}

TEST(GlobalShortcut, BadStoredTextsAreNoShortcut) {
    const char* const texts[] = {
        "",
        "not json",
        "[7, 6400]",
        R"({"carbonKeyCode": 7})",
        R"({"carbonModifiers": 6400})",
        R"({"carbonKeyCode": "7", "carbonModifiers": 6400})",
        R"({"carbonKeyCode": true, "carbonModifiers": 6400})",
        R"({"carbonKeyCode": 7.5, "carbonModifiers": 6400})",
        R"({"carbonKeyCode": -1, "carbonModifiers": 6400})",
        R"({"carbonKeyCode": 65536, "carbonModifiers": 6400})",
        R"({"carbonKeyCode": 7, "carbonModifiers": -256})",
        R"({"carbonKeyCode": 7, "carbonModifiers": 4294967296})",
        R"({"carbonKeyCode": 7, "carbonModifiers": null})",
    };
    for (const char* text : texts)
        EXPECT_FALSE(GlobalShortcut::fromJson(QString::fromUtf8(text))) << text;
}

TEST(GlobalShortcut, StoredValueFallsBackToTheDefaultUnlessRemoved) {
    const GlobalShortcut fallback{7, kAllThree};
    const GlobalShortcut stored{14, kCarbonShiftKey};
    EXPECT_EQ(storedShortcut(QVariant(), fallback), fallback);
    EXPECT_EQ(storedShortcut(QVariant(false), fallback), std::nullopt);
    EXPECT_EQ(storedShortcut(QVariant(stored.toJson()), fallback), stored);
    // Values that are not a shortcut count as nothing stored.
    EXPECT_EQ(storedShortcut(QVariant(true), fallback), fallback);
    EXPECT_EQ(storedShortcut(QVariant(QStringLiteral("{}")), fallback), fallback);
    EXPECT_EQ(storedShortcut(QVariant(qint64(7)), fallback), fallback);
}

TEST(GlobalShortcut, ModifiersFollowTheKeyboardMapping) {
    EXPECT_EQ((GlobalShortcut{7, kAllThree}.qtModifiers()),
              Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    EXPECT_EQ((GlobalShortcut{7, kCarbonShiftKey | kCarbonCommandKey}.qtModifiers()),
              Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ((GlobalShortcut{7, kAllThree}.description()), "Ctrl+Alt+Meta+X");
    EXPECT_EQ((GlobalShortcut{0x34, 0}.description()), "key code 52");
}

TEST(GlobalShortcut, KeyTableCoversTheKeyGroups) {
    struct Row {
        quint32 keyCode;
        quint32 keysym;
    };
    const Row rows[] = {
        {0x00, XK_a},          {0x07, XK_x},         {0x0E, XK_e},      {0x10, XK_y},
        {0x2E, XK_m},          {0x1D, XK_0},         {0x12, XK_1},      {0x16, XK_6},
        {0x19, XK_9},          {0x7A, XK_F1},        {0x60, XK_F5},     {0x6F, XK_F12},
        {0x5A, XK_F20},        {0x18, XK_equal},     {0x1B, XK_minus},  {0x21, XK_bracketleft},
        {0x27, XK_apostrophe}, {0x2A, XK_backslash}, {0x32, XK_grave},  {0x2F, XK_period},
        {0x7B, XK_Left},       {0x7C, XK_Right},     {0x7D, XK_Down},   {0x7E, XK_Up},
        {0x31, XK_space},      {0x24, XK_Return},    {0x35, XK_Escape}, {0x30, XK_Tab},
        {0x33, XK_BackSpace},  {0x75, XK_Delete},
    };
    for (const Row& row : rows)
        EXPECT_EQ(keysymForMacKeyCode(row.keyCode), row.keysym) << row.keyCode;
    // Key codes no key of the table has: the gap at 0x0A, 0x34, the keypad, past the end.
    for (const quint32 keyCode : {0x0Au, 0x34u, 0x52u, 0x7Fu, 1000u})
        EXPECT_EQ(keysymForMacKeyCode(keyCode), std::nullopt) << keyCode;
}

TEST(GlobalShortcutRegistryNames, AreTheTwoShortcutsWithTheirDefaults) {
    EXPECT_EQ(GlobalShortcutRegistry::names(),
              QStringList({"appKsShowHideKestrup", "appKsExpandCollapseKestrup"}));
    EXPECT_EQ(GlobalShortcutRegistry::defaultShortcut("appKsShowHideKestrup"), (GlobalShortcut{7, 0x1900}));
    EXPECT_EQ(GlobalShortcutRegistry::defaultShortcut("appKsExpandCollapseKestrup"),
              (GlobalShortcut{14, 0x1900}));
    EXPECT_EQ(GlobalShortcutRegistry::defaultShortcut("other"), std::nullopt);
    EXPECT_EQ(GlobalShortcutRegistry::settingsKey("appKsShowHideKestrup"), "shortcut.appKsShowHideKestrup");
}

class SystemShortcutRegistryOffscreen : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
    }
    QStringList shortcutLines() const { return m_log.linesContaining(QStringLiteral("[shortcuts]")); }

    test::SyslogCapture m_log;
};

TEST_F(SystemShortcutRegistryOffscreen, WithoutX11EachShortcutSaysOnceItIsNotAvailable) {
    const std::unique_ptr<GlobalShortcutRegistry> registry = createSystemGlobalShortcutRegistry();
    registry->setHandler("appKsShowHideKestrup", [] {});
    registry->setHandler("appKsExpandCollapseKestrup", [] {});
    registry->setEnabled("appKsShowHideKestrup", false);
    registry->setEnabled("appKsShowHideKestrup", true);
    registry->reload();
    const QStringList lines = shortcutLines();
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith("Global shortcut appKsShowHideKestrup (Ctrl+Alt+Meta+X) is not available: "
                                  "the desktop is not an X11 session"));
    EXPECT_TRUE(lines[1].contains("appKsExpandCollapseKestrup (Ctrl+Alt+Meta+E) is not available"));
}

TEST_F(SystemShortcutRegistryOffscreen, ReloadReadsTheStoredCombinations) {
    const std::unique_ptr<GlobalShortcutRegistry> registry = createSystemGlobalShortcutRegistry();
    EXPECT_EQ(registry->shortcut("appKsShowHideKestrup"), (GlobalShortcut{7, kAllThree}));

    const GlobalShortcut recorded{0x7A, kCarbonShiftKey};
    Defaults::standard().set("shortcut.appKsShowHideKestrup", recorded.toJson());
    Defaults::standard().set("shortcut.appKsExpandCollapseKestrup", false);
    EXPECT_EQ(registry->shortcut("appKsShowHideKestrup"), (GlobalShortcut{7, kAllThree}))
        << "read when asked";
    registry->reload();
    EXPECT_EQ(registry->shortcut("appKsShowHideKestrup"), recorded);
    EXPECT_EQ(registry->shortcut("appKsExpandCollapseKestrup"), std::nullopt);

    // A removed shortcut and a disabled one are never tried, so they say nothing.
    registry->setHandler("appKsExpandCollapseKestrup", [] {});
    registry->setEnabled("appKsShowHideKestrup", false);
    registry->setHandler("appKsShowHideKestrup", [] {});
    EXPECT_EQ(shortcutLines(), QStringList());
}

TEST_F(SystemShortcutRegistryOffscreen, AKeyOutsideTheTableIsNoShortcutWithALine) {
    Defaults::standard().set("shortcut.appKsShowHideKestrup", GlobalShortcut{0x34, kAllThree}.toJson());
    const std::unique_ptr<GlobalShortcutRegistry> registry = createSystemGlobalShortcutRegistry();
    registry->setHandler("appKsShowHideKestrup", [] {});
    registry->reload();
    const QStringList lines = shortcutLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("appKsShowHideKestrup (key code 52)")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("no shortcut"));
}

} // namespace
} // namespace kestrup
