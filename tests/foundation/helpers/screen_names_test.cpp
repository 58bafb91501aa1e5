#include "app/foundation/helpers/screen_names.h"

#include "app/foundation/log.h"
#include "app/foundation/string_format.h"
#include "app/foundation/string_tables.h"
#include "platform/defaults/defaults.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace kestrup {
namespace {

using test::FakeSystemScreens;

// The fake screens, and the trace lines written in debug mode.
class ScreenNamesTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        m_screens.install();
        m_log.emplace();
    }
    void TearDown() override {
        m_log.reset();
        m_screens.uninstall();
        test::KestrupTest::TearDown();
    }

    static Screen screen(const QString& name, std::optional<quint32> number = std::nullopt, qreal x = 0) {
        return FakeSystemScreens::screen(name, QRectF(x, 0, 1512, 982), number, 2);
    }
    QStringList traces() { return m_log->linesContaining(QStringLiteral("SCREEN_RESOLUTION_DEBUG")); }
    // The one trace line written, with what precedes its message cut off.
    QString onlyTrace() {
        const QStringList lines = traces();
        if (lines.size() != 1) {
            ADD_FAILURE() << "expected one trace line, got " << lines.size();
            return {};
        }
        return lines[0].mid(lines[0].indexOf(QStringLiteral("SCREEN_RESOLUTION_DEBUG")));
    }
    // The name of the screen a stored name resolves to, or "none".
    static QString resolvedName(const QString& stored) {
        const std::optional<Screen> found = resolveStoredScreen(stored);
        return found ? found->m_localizedName : QStringLiteral("none");
    }

    FakeSystemScreens m_screens;
    std::optional<test::DebugLogCapture> m_log;
};

TEST_F(ScreenNamesTest, DisplayNameIsTheTrimmedNameElseTheOrdinal) {
    m_screens.setScreens({screen("  \n"), screen(" Studio Display\t", 4, 1512), screen("", 9, 3024)});
    const QList<Screen> screens = m_screens.screens();
    EXPECT_EQ(screenDisplayName(std::nullopt), "Screen");
    EXPECT_EQ(screenDisplayName(screens[0]), "Screen 1 - No name");
    EXPECT_EQ(screenDisplayName(screens[1]), "Studio Display");
    EXPECT_EQ(screenDisplayName(screens[2]), "Screen 3 - No name");
    EXPECT_EQ(screenDisplayName(screen("", 77)), "Screen 1 - No name") << "a screen no longer attached";
}

TEST_F(ScreenNamesTest, AnUnnamedScreenIsFoundAgainByItsStoredName) {
    m_screens.setScreens({screen("   ", 3), screen("Side", 4, 1512)});
    const std::optional<Screen> found = resolveStoredScreen(QStringLiteral("  Screen 1 - No name \n"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->m_number, 3u);
    EXPECT_EQ(onlyTrace(),
              "SCREEN_RESOLUTION_DEBUG | event:storedScreen.resolve.exact requested:Screen 1 - No name"
              " resolved:Screen 1 - No name{raw:<empty> id:3 frame:(0.0, 0.0, 1512.0, 982.0)"
              " visible:(0.0, 0.0, 1512.0, 982.0) scale:2.0 main:true}");
}

TEST_F(ScreenNamesTest, TheOlderNumberedFormFindsThePositionInTheList) {
    m_screens.setScreens({screen("Office", 1), screen("Projector", 2, 1512)});
    EXPECT_EQ(resolvedName(QStringLiteral("Screen 2")), "Projector");
    EXPECT_TRUE(onlyTrace().startsWith("SCREEN_RESOLUTION_DEBUG | event:storedScreen.resolve.legacy "
                                       "requested:Screen 2 resolved:Projector{raw:Projector id:2 "));

    m_screens.setScreens({screen("Office", 1)});
    EXPECT_EQ(resolvedName(QStringLiteral("Screen 2")), "none");
    EXPECT_EQ(traces().size(), 2);
    EXPECT_TRUE(traces().last().endsWith("event:storedScreen.resolve.failed requested:Screen 2 inventory:[0] "
                                         "Office{raw:Office id:1 frame:(0.0, 0.0, 1512.0, 982.0) "
                                         "visible:(0.0, 0.0, 1512.0, 982.0) scale:2.0 main:true}"))
        << traces().last().toStdString();
}

TEST_F(ScreenNamesTest, AnExactNameWinsOverTheNumberedFormOfAnEarlierScreen) {
    m_screens.setScreens({screen("Office", 1), screen("Screen 1", 2, 1512)});
    const std::optional<Screen> found = resolveStoredScreen(QStringLiteral("Screen 1"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->m_number, 2u);
    EXPECT_TRUE(onlyTrace().contains("resolve.exact"));
}

TEST_F(ScreenNamesTest, OfTwoScreensWithOneNameTheFirstIsFound) {
    m_screens.setScreens({screen("Twin", 8, 1512), screen("Twin", 6)});
    const std::optional<Screen> found = resolveStoredScreen(QStringLiteral("Twin"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->m_number, 8u);
}

TEST_F(ScreenNamesTest, ComparisonsAreExact) {
    m_screens.setScreens({screen("Office", 1), screen("Projector", 2, 1512)});
    for (const char* stored : {"office", "Screen 02", "screen 2", "Screen  2", "Screen 2 - No name"})
        EXPECT_EQ(resolvedName(QString::fromUtf8(stored)), "none") << stored;
}

TEST_F(ScreenNamesTest, WithoutScreensResolutionFailsWithAnEmptyInventory) {
    EXPECT_EQ(resolvedName(QStringLiteral("Office")), "none");
    EXPECT_EQ(onlyTrace(), "SCREEN_RESOLUTION_DEBUG | event:storedScreen.resolve.failed requested:Office "
                           "inventory:<no-screens>");
}

TEST_F(ScreenNamesTest, NoNameOrABlankOneResolvesToNothingSilently) {
    m_screens.setScreens({screen("Office", 1)});
    EXPECT_FALSE(resolveStoredScreen(std::nullopt).has_value());
    EXPECT_FALSE(resolveStoredScreen(QStringLiteral(" \n\t")).has_value());
    EXPECT_TRUE(traces().isEmpty());
}

TEST_F(ScreenNamesTest, TracesAreWrittenOnlyInDebugMode) {
    debugModeEnabled.store(false);
    m_screens.setScreens({screen("Office", 1)});
    EXPECT_EQ(resolvedName(QStringLiteral("Office")), "Office");
    EXPECT_TRUE(traces().isEmpty());
}

TEST_F(ScreenNamesTest, DescriptionsNameEveryScreenWithItsFramesScaleAndMainFlag) {
    Screen main = screen("Built-in", 7);
    main.m_visibleFrame = QRectF(0, 0, 1512, 950);
    Screen side = FakeSystemScreens::screen("", QRectF(-1920.5, 100, 1920, 1080), std::nullopt, 1);
    m_screens.setScreens({main, side});

    EXPECT_EQ(screenDebugDescription(std::nullopt), "nil");
    EXPECT_EQ(
        screenInventoryDescription(),
        "[0] Built-in{raw:Built-in id:7 frame:(0.0, 0.0, 1512.0, 982.0) visible:(0.0, 0.0, 1512.0, 950.0) "
        "scale:2.0 main:true} | "
        "[1] Screen 2 - No name{raw:<empty> id:nil frame:(-1920.5, 100.0, 1920.0, 1080.0) "
        "visible:(-1920.5, 100.0, 1920.0, 1080.0) scale:1.0 main:false}");

    m_screens.setMainDisplayNumber(std::nullopt);
    EXPECT_TRUE(screenDebugDescription(main).endsWith("main:false}")) << "no main display";
}

TEST_F(ScreenNamesTest, TheConfigurationDescribesTheCurrentScreensInOrder) {
    m_screens.setScreens({screen("B", 5, 1512), screen("A", 2)});
    const QList<KestrupPhysicalScreenConfiguration::Display> displays = currentScreenConfiguration();
    ASSERT_EQ(displays.size(), 2);
    EXPECT_EQ(displays[0].m_id, 2u);
    EXPECT_EQ(displays[1].m_id, 5u);
    EXPECT_TRUE(displays[1].m_isMainDisplay) << "the first listed screen's number is the main display's";
}

// A language whose "Screen %d" differs: both the translated and the English
// numbered forms find the screen, and unnamed screens are named in it.
class LocalizedScreenNamesTest : public ScreenNamesTest {
protected:
    void SetUp() override {
        ScreenNamesTest::SetUp();
        const QString root = makePath(QStringLiteral("strings/"));
        QDir(root).mkpath(QStringLiteral("de"));
        QFile table(root + QStringLiteral("de/Localizable.json"));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write(R"({"Screen": "Bildschirm", "Screen %d": "Bildschirm %d",
                        "Screen %d - No name": "Bildschirm %d ohne Namen"})");
        table.close();
        setStringTableRootsForTesting({root});
        Defaults::standard().set(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("de")});
    }
    void TearDown() override {
        setStringTableRootsForTesting({});
        Defaults::resetForTesting();
        ScreenNamesTest::TearDown();
    }
};

TEST_F(LocalizedScreenNamesTest, BothNumberedFormsFindTheScreen) {
    m_screens.setScreens({screen("Office", 1), screen("", 2, 1512)});
    EXPECT_EQ(screenDisplayName(std::nullopt), "Bildschirm");
    EXPECT_EQ(screenDisplayName(m_screens.screens()[1]), "Bildschirm 2 ohne Namen");
    EXPECT_EQ(resolveStoredScreen(QStringLiteral("Bildschirm 2"))->m_number, 2u);
    EXPECT_EQ(resolveStoredScreen(QStringLiteral("Screen 2"))->m_number, 2u);
    EXPECT_EQ(resolveStoredScreen(QStringLiteral("Bildschirm 2 ohne Namen"))->m_number, 2u);
}

// --- the text forms of numbers and rectangles ----------------------------------------

TEST(TraceTextForms, NumbersAlwaysCarryAFraction) {
    const std::pair<double, const char*> cases[] = {
        {0, "0.0"},
        {-0.0, "-0.0"},
        {2, "2.0"},
        {1512, "1512.0"},
        {0.5, "0.5"},
        {-1920.25, "-1920.25"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {-2.5e17, "-2.5e+17"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(decimalDescription(value), expected) << expected;
    EXPECT_EQ(rectDescription(QRectF(0, -12.5, 1512, 982)), "(0.0, -12.5, 1512.0, 982.0)");
}

} // namespace
} // namespace kestrup
