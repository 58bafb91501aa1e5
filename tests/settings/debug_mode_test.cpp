// Advanced logging: the switch, the time it was switched on and the date of
// the debug log file.

#include "platform/dispatch/dispatch.h"
#include "tests/settings/debug_log_test_support.h"

#include <optional>

namespace kestrup::test {
namespace {

const QString kDebugModeKey = QStringLiteral("debugModeKey");
const QString kEnabledAtKey = QStringLiteral("debugModeEnabledAtPref");
const QString kWarningShownKey = QStringLiteral("debugModeLongRunningWarningLastShownAtPref");

class DebugModeTest : public DebugLogTest {
protected:
    void SetUp() override {
        DebugLogTest::SetUp();
        m_clock = &virtualClock();
    }
    static double nowSince1970() { return dispatch::now() + dispatch::kReferenceDateOffset; }
    static QDateTime threeDaysAgo() { return QDateTime::currentDateTimeUtc().addDays(-3); }
    // Stops the loader's debug mode from writing to the log file behind the
    // test's back ("debugModeKey" still says on).
    static void quietLog() {
        debugModeEnabled.store(false);
        flushDebugLogWriter();
    }

    dispatch::VirtualClock* m_clock = nullptr;
};

// --- the switch ------------------------------------------------------------------------

struct SwitchCase {
    std::string name;
    QVariant storedFlag; // under "debugModeKey"; invalid: absent
    bool processFlag;
    std::optional<double> storedEnabledAt;
    bool enable;
    // The change line logged, if any.
    std::optional<QString> logged;
    enum class EnabledAt { now, kept, logFileDate, absent } enabledAt;
    bool warningTimeKept;
};

class DebugModeSwitchTest : public DebugModeTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(DebugModeSwitchTest, SetsEveryFlagKeepsTheStartTimeAndAnnouncesOnce) {
    const SwitchCase& c = GetParam();
    if (c.storedFlag.isValid())
        defaults().set(kDebugModeKey, c.storedFlag);
    if (c.storedEnabledAt)
        defaults().set(kEnabledAtKey, *c.storedEnabledAt);
    defaults().set(kWarningShownKey, 1000.0);
    PreferencesStore& store = makeStore();
    debugModeEnabled.store(c.processFlag); // after the loader, which follows the stored flag
    const QDateTime logDate = threeDaysAgo();
    flushDebugLogWriter();
    writeDebugLog("old lines\n", logDate);
    PreferencesChangedCounter counter;

    store.setDebugMode(c.enable);

    EXPECT_EQ(store.publishedValue(QStringLiteral("advancedLoggingModeValue")), QVariant(c.enable));
    EXPECT_EQ(debugModeEnabled.load(), c.enable);
    EXPECT_EQ(values().debugModeKey.get(), c.enable);
    EXPECT_EQ(defaults().object(kDebugModeKey), QVariant(c.enable));
    EXPECT_EQ(counter.count(), 1);

    const QStringList changeLines = linesContaining(QStringLiteral("Debug mode is now: "));
    if (c.logged) {
        ASSERT_EQ(changeLines.size(), 1);
        EXPECT_TRUE(changeLines.first().endsWith(*c.logged));
    } else {
        EXPECT_TRUE(changeLines.isEmpty()) << changeLines.join('\n').toStdString();
    }

    const QVariant enabledAt = defaults().object(kEnabledAtKey);
    switch (c.enabledAt) {
    case SwitchCase::EnabledAt::now:
        EXPECT_EQ(enabledAt, QVariant(nowSince1970()));
        break;
    case SwitchCase::EnabledAt::kept:
        EXPECT_EQ(enabledAt, QVariant(*c.storedEnabledAt));
        break;
    case SwitchCase::EnabledAt::logFileDate:
        EXPECT_NEAR(enabledAt.toDouble(), double(logDate.toMSecsSinceEpoch()) / 1000.0, 0.001);
        break;
    case SwitchCase::EnabledAt::absent:
        EXPECT_FALSE(enabledAt.isValid());
        break;
    }
    EXPECT_EQ(defaults().object(kWarningShownKey).isValid(), c.warningTimeKept);
}

using EnabledAt = SwitchCase::EnabledAt;
INSTANTIATE_TEST_SUITE_P(
    Cases, DebugModeSwitchTest,
    ::testing::Values(
        // The stored flag wins over the process flag; the line is logged while
        // the log still has debug mode on.
        SwitchCase{"on from off", false, true, std::nullopt, true, "Debug mode is now: Enabled",
                   EnabledAt::now, false},
        SwitchCase{"on again keeps the time", true, true, 5000.0, true, std::nullopt, EnabledAt::kept, true},
        SwitchCase{"on while on without a time", true, true, std::nullopt, true, std::nullopt,
                   EnabledAt::logFileDate, true},
        // A flag stored as text is no flag: the process flag decides.
        SwitchCase{"text flag takes the process flag", "yes", true, std::nullopt, true, std::nullopt,
                   EnabledAt::logFileDate, true},
        SwitchCase{"off from on", true, true, 5000.0, false, "Debug mode is now: Disabled", EnabledAt::absent,
                   false},
        SwitchCase{"off while off", false, false, 5000.0, false, std::nullopt, EnabledAt::absent, false}),
    namedByLabel);

// --- when it was switched on ---------------------------------------------------------------

TEST_F(DebugModeTest, WhileOffThereIsNoStartTimeAndNothingIsWritten) {
    writeDebugLog("x\n", threeDaysAgo());
    defaults().set(kDebugModeKey, false);
    PreferencesStore& store = makeStore();
    EXPECT_FALSE(store.debugModeEnabledAt());
    EXPECT_FALSE(defaults().object(kEnabledAtKey).isValid());
}

// Any one of the three flags counts as "on".
TEST_F(DebugModeTest, EachFlagAloneCountsAsOn) {
    PreferencesStore& store = makeStore();
    defaults().set(kEnabledAtKey, 1234.5);
    const QDateTime expected = QDateTime::fromMSecsSinceEpoch(1234500, Qt::UTC);
    const std::function<void(bool)> flags[] = {
        [&](bool on) { store.setPublishedValue(QStringLiteral("advancedLoggingModeValue"), on); },
        [&](bool on) { debugModeEnabled.store(on); },
        [&](bool on) { defaults().set(kDebugModeKey, on); },
    };
    for (const auto& flag : flags) {
        flag(true);
        EXPECT_EQ(store.debugModeEnabledAt(), expected);
        flag(false);
        EXPECT_FALSE(store.debugModeEnabledAt());
    }
}

TEST_F(DebugModeTest, AMissingOrUnreadableStartTimeIsFilledInOnceFromTheLogFile) {
    defaults().set(kDebugModeKey, true);
    PreferencesStore& store = makeStore();
    quietLog();
    const QDateTime logDate = threeDaysAgo();
    writeDebugLog("x\n", logDate);
    defaults().set(kEnabledAtKey, QStringLiteral("yesterday"));

    const std::optional<QDateTime> first = store.debugModeEnabledAt();
    ASSERT_TRUE(first);
    EXPECT_NEAR(double(first->msecsTo(logDate)), 0, 1);
    EXPECT_EQ(defaults().object(kEnabledAtKey).typeId(), QMetaType::Double);

    // Kept from then on, whatever the file does.
    writeDebugLog("y\n", QDateTime::currentDateTimeUtc().addDays(-10));
    EXPECT_EQ(store.debugModeEnabledAt(), first);
}

TEST_F(DebugModeTest, WithoutALogFileTheStartTimeIsNow) {
    defaults().set(kDebugModeKey, true);
    PreferencesStore& store = makeStore();
    quietLog();
    QFile::remove(debugLogFileURL());
    const double now = nowSince1970();
    const std::optional<QDateTime> start = store.debugModeEnabledAt();
    ASSERT_TRUE(start);
    EXPECT_EQ(start->toMSecsSinceEpoch(), qint64(now * 1000));
    EXPECT_EQ(defaults().object(kEnabledAtKey), QVariant(now));
}

// --- the log file's date ---------------------------------------------------------------------

TEST_F(DebugModeTest, TheLogFileDateIsTheEarlierOfItsCreationAndModification) {
    EXPECT_FALSE(PreferencesStore::debugLogFileDate());

    const QDateTime old = threeDaysAgo();
    writeDebugLog("x\n", old);
    const std::optional<QDateTime> modifiedFirst = PreferencesStore::debugLogFileDate();
    ASSERT_TRUE(modifiedFirst);
    EXPECT_NEAR(double(modifiedFirst->msecsTo(old)), 0, 1);

    // Modified "later" than now: the creation date (where the file system
    // keeps one) is the earlier.
    const QDateTime later = QDateTime::currentDateTimeUtc().addDays(2);
    writeDebugLog("x\n", later);
    const std::optional<QDateTime> date = PreferencesStore::debugLogFileDate();
    ASSERT_TRUE(date);
    const QDateTime created = QFileInfo(debugLogFileURL()).birthTime();
    if (created.isValid()) {
        EXPECT_EQ(*date, created.toUTC());
    } else {
        EXPECT_NEAR(double(date->msecsTo(later)), 0, 1);
    }
}

} // namespace
} // namespace kestrup::test
