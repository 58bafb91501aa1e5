#include "platform/defaults/defaults.h"

#include "platform/defaults/property_list.h"
#include "platform/notifications/notification_center.h"
#include "platform/paths/paths.h"
#include "platform/syslog/system_log.h"
#include "tests/platform/defaults/same_value.h"
#include "tests/support/binary_plist.h"
#include "tests/support/kestrup_test.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QStringList>
#include <QUrl>

#include <functional>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace kestrup {
namespace {

const QString kDock = QStringLiteral("com.apple.dock");

// `levels` levels of arrays and dictionaries, alternating.
QVariant nested(int levels) {
    QVariant value = QVariantList();
    for (int i = 1; i < levels; ++i)
        value = (i % 2) ? QVariant(QVariantMap{{QStringLiteral("k"), value}}) : QVariant(QVariantList{value});
    return value;
}

bool existsOrIsLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

class DefaultsTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        Defaults::resetForTesting();
        syslog::setCaptureSink([this](const QString& line) {
            std::lock_guard<std::mutex> lock(m_linesMutex);
            m_lines.append(line);
        });
    }
    void TearDown() override {
        Defaults::resetForTesting();
        syslog::setCaptureSink(nullptr);
        test::KestrupTest::TearDown();
    }

    QStringList errorLines() {
        std::lock_guard<std::mutex> lock(m_linesMutex);
        QStringList errors;
        for (const QString& line : std::as_const(m_lines)) {
            if (line.contains(QLatin1String("Error:")))
                errors.append(line);
        }
        return errors;
    }

    static QString fileOf(const QString& domain) {
        return paths::config() + QLatin1String("/kestrup/") + domain + QLatin1String(".plist");
    }

    // Appends the domain of every announced outside change to `announced`
    // while the registration lives.
    static ObserverRegistration recordOutsideChanges(QStringList& announced) {
        NotificationCenter& center = NotificationCenter::defaultCenter();
        return ObserverRegistration(
            center,
            center.addObserver(
                QString::fromLatin1(kDefaultsDidChangeExternally), [&announced](const Notification& n) {
                    announced.append(n.userInfo.value(QString::fromLatin1(kDefaultsDomainKey)).toString());
                }));
    }

    // What another process would do: an atomic save of the whole domain.
    static void writeAsAnotherProcess(const QString& domain, const QVariantMap& values) {
        QDir().mkpath(QFileInfo(fileOf(domain)).absolutePath());
        QSaveFile file(fileOf(domain));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plist::toXml(values).value());
        ASSERT_TRUE(file.commit());
    }

    static void writeRaw(const QString& domain, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(fileOf(domain)).absolutePath());
        QFile file(fileOf(domain));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    static QVariantMap onDisk(const QString& domain) {
        QFile file(fileOf(domain));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return plist::fromData(file.readAll()).value_or(QVariant()).toMap();
    }

private:
    std::mutex m_linesMutex;
    QStringList m_lines;
};

TEST_F(DefaultsTest, OneInstancePerDomainEachWithItsOwnFile) {
    Defaults& standard = Defaults::standard();
    EXPECT_EQ(&standard, &Defaults::suite(QStringLiteral("com.wrenfold.Kestrup")));
    EXPECT_EQ(&Defaults::suite(kDock), &Defaults::suite(kDock));
    EXPECT_NE(&standard, &Defaults::suite(kDock));

    standard.set(QStringLiteral("k"), qint64(1));
    Defaults::suite(kDock).set(QStringLiteral("autohide"), true);
    ASSERT_TRUE(standard.flush());
    ASSERT_TRUE(Defaults::suite(kDock).flush());
    EXPECT_EQ(fileOf(QStringLiteral("com.wrenfold.Kestrup")), standard.filePath());
    EXPECT_EQ(onDisk(QStringLiteral("com.wrenfold.Kestrup")),
              (QVariantMap{{QStringLiteral("k"), qint64(1)}}));
    EXPECT_EQ(onDisk(kDock), (QVariantMap{{QStringLiteral("autohide"), true}}));
}

TEST_F(DefaultsTest, ANewConfigFolderGetsAFreshInstance) {
    Defaults::standard().set(QStringLiteral("k"), qint64(1));
    ASSERT_TRUE(Defaults::standard().flush());

    const QString other = makePath(QStringLiteral("other-config/x"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QFileInfo(other).absolutePath()));
    Defaults& fresh = Defaults::standard();
    EXPECT_TRUE(fresh.filePath().startsWith(QFileInfo(other).absolutePath()));
    EXPECT_FALSE(fresh.object(QStringLiteral("k")).isValid());
}

TEST_F(DefaultsTest, ValuesKeepTheirExactTypeThroughTheFile) {
    const QVariantMap values{
        {QStringLiteral("bool"), true},
        {QStringLiteral("negative"), qint64(-4)},
        {QStringLiteral("largest"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("nan"), std::numeric_limits<double>::quiet_NaN()},
        {QStringLiteral("infinity"), std::numeric_limits<double>::infinity()},
        {QStringLiteral("whole real"), 2.0},
        {QStringLiteral("string"), QStringLiteral("x")},
        {QStringLiteral("data"), QByteArray("\0\1\2", 3)},
        {QStringLiteral("date"), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)},
        {QStringLiteral("nested"),
         QVariantMap{{QStringLiteral("a"), QVariantList{qint64(1), QVariantList{}, QVariantMap{}}}}},
    };
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        Defaults::standard().set(it.key(), it.value());
    ASSERT_TRUE(Defaults::standard().flush());

    Defaults::resetForTesting();
    EXPECT_TRUE(test::sameValue(Defaults::standard().dictionaryRepresentation(), values));
}

TEST_F(DefaultsTest, SetConvertsRemovesAndRefuses) {
    Defaults& d = Defaults::standard();
    d.set(QStringLiteral("int"), 5);
    EXPECT_TRUE(test::sameValue(d.object(QStringLiteral("int")), qint64(5)));

    d.set(QStringLiteral("int"), QVariant());
    EXPECT_FALSE(d.object(QStringLiteral("int")).isValid());

    d.set(QStringLiteral("kept"), QStringLiteral("old"));
    d.set(QStringLiteral("kept"), QUrl(QStringLiteral("https://example.org")));
    EXPECT_EQ(d.object(QStringLiteral("kept")), QVariant(QStringLiteral("old")));
    ASSERT_EQ(errorLines().size(), 1);
    EXPECT_TRUE(errorLines().first().contains(QLatin1String("\"kept\"")));

    d.remove(QStringLiteral("kept"));
    EXPECT_FALSE(d.object(QStringLiteral("kept")).isValid());
    ASSERT_TRUE(d.flush());
    EXPECT_TRUE(onDisk(QStringLiteral("com.wrenfold.Kestrup")).isEmpty());
}

// --- reading ------------------------------------------------------------------

TEST_F(DefaultsTest, TakeAsAcceptsNumbersOfEveryKindAndNothingElse) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        QVariant stored;
        std::optional<bool> asBool;
        std::optional<qint64> asInteger;
        std::optional<double> asDouble;
    } cases[] = {
        {"bool true", true, true, 1, 1.0},
        {"bool false", false, false, 0, 0.0},
        {"integer 0", qint64(0), false, 0, 0.0},
        {"integer -4", qint64(-4), true, -4, -4.0},
        {"real 2.7", 2.7, true, 2, 2.7},
        {"real -2.7", -2.7, true, -2, -2.7},
        {"real 1e300", 1e300, true, std::numeric_limits<qint64>::max(), 1e300},
        {"real NaN", nan, true, 0, nan},
        {"string yes", QStringLiteral("yes"), std::nullopt, std::nullopt, std::nullopt},
        {"string 1", QStringLiteral("1"), std::nullopt, std::nullopt, std::nullopt},
        {"data", QByteArray("\x01"), std::nullopt, std::nullopt, std::nullopt},
        {"date", QDateTime::fromSecsSinceEpoch(0, Qt::UTC), std::nullopt, std::nullopt, std::nullopt},
        {"array", QVariantList{qint64(1)}, std::nullopt, std::nullopt, std::nullopt},
        {"dictionary", QVariantMap{{QStringLiteral("a"), true}}, std::nullopt, std::nullopt, std::nullopt},
        {"absent", QVariant(), std::nullopt, std::nullopt, std::nullopt},
    };
    Defaults& d = Defaults::standard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.set(QStringLiteral("key"), c.stored);
        EXPECT_EQ(d.boolObject(QStringLiteral("key")), c.asBool);
        EXPECT_EQ(d.integerObject(QStringLiteral("key")), c.asInteger);
        const std::optional<double> asDouble = d.doubleObject(QStringLiteral("key"));
        ASSERT_EQ(asDouble.has_value(), c.asDouble.has_value());
        if (asDouble) {
            EXPECT_TRUE(test::sameValue(*asDouble, *c.asDouble));
        }
    }
}

TEST_F(DefaultsTest, NumberAccessorsReadStringsAsTheOriginalAccessorsDo) {
    const struct {
        const char* name;
        QVariant stored;
        bool asBool;
        qint64 asInteger;
        double asDouble;
    } cases[] = {
        {"YES", QStringLiteral("YES"), true, 0, 0},
        {"yes", QStringLiteral("yes"), true, 0, 0},
        {"TrUe", QStringLiteral("TrUe"), true, 0, 0},
        {"no", QStringLiteral("no"), false, 0, 0},
        {"FALSE", QStringLiteral("FALSE"), false, 0, 0},
        {"1", QStringLiteral("1"), true, 1, 1},
        {"0", QStringLiteral("0"), false, 0, 0},
        {"leading space and sign", QStringLiteral("  -7"), true, -7, -7},
        {"number then text", QStringLiteral("42abc"), true, 42, 42},
        {"decimal", QStringLiteral("3.9"), true, 3, 3.9},
        {"fraction below one", QStringLiteral("0.5"), false, 0, 0.5},
        {"exponent", QStringLiteral("1e3"), true, 1, 1000},
        {"beyond qint64", QStringLiteral("99999999999999999999"), true, std::numeric_limits<qint64>::max(),
         1e20},
        {"abc", QStringLiteral("abc"), false, 0, 0},
        {"empty", QString(), false, 0, 0},
        {"y is not a word", QStringLiteral("y"), false, 0, 0},
        {"integer", qint64(42), true, 42, 42},
        {"real", 2.5, true, 2, 2.5},
        {"bool", true, true, 1, 1},
        {"data", QByteArray("1"), false, 0, 0},
        {"array", QVariantList{QStringLiteral("1")}, false, 0, 0},
        {"absent", QVariant(), false, 0, 0},
    };
    Defaults& d = Defaults::standard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.set(QStringLiteral("key"), c.stored);
        EXPECT_EQ(d.boolForKey(QStringLiteral("key")), c.asBool);
        EXPECT_EQ(d.integerForKey(QStringLiteral("key")), c.asInteger);
        EXPECT_DOUBLE_EQ(d.doubleForKey(QStringLiteral("key")), c.asDouble);
    }
}

TEST_F(DefaultsTest, StringAccessorGivesNumbersAsCLocaleText) {
    // A decimal comma in the user's locale must not reach stored text.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char* name;
        QVariant stored;
        std::optional<QString> expected;
    } cases[] = {
        {"string", QStringLiteral("hello"), QStringLiteral("hello")},
        {"integer", qint64(-1234567), QStringLiteral("-1234567")},
        {"real", 0.1, QStringLiteral("0.1")},
        {"whole real", 3.0, QStringLiteral("3")},
        {"large real", 1e21, QStringLiteral("1e+21")},
        {"bool", true, QStringLiteral("1")},
        {"data", QByteArray("abc"), std::nullopt},
        {"date", QDateTime::fromSecsSinceEpoch(0, Qt::UTC), std::nullopt},
        {"array", QVariantList{QStringLiteral("a")}, std::nullopt},
        {"absent", QVariant(), std::nullopt},
    };
    Defaults& d = Defaults::standard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.set(QStringLiteral("key"), c.stored);
        EXPECT_EQ(d.stringForKey(QStringLiteral("key")), c.expected);
    }
    QLocale::setDefault(previous);
}

TEST_F(DefaultsTest, CollectionAndDataAccessorsCheckTheType) {
    Defaults& d = Defaults::standard();
    d.set(QStringLiteral("strings"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    d.set(QStringLiteral("mixed"), QVariantList{QStringLiteral("a"), qint64(1)});
    d.set(QStringLiteral("empty"), QVariantList{});
    d.set(QStringLiteral("string"), QStringLiteral("a"));
    d.set(QStringLiteral("dict"), QVariantMap{{QStringLiteral("x"), true}});
    d.set(QStringLiteral("data"), QByteArray("\xff"));

    EXPECT_EQ(d.stringArrayForKey(QStringLiteral("strings")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(d.stringArrayForKey(QStringLiteral("mixed")), std::nullopt);
    EXPECT_EQ(d.stringArrayForKey(QStringLiteral("empty")), QStringList());
    EXPECT_EQ(d.stringArrayForKey(QStringLiteral("string")), std::nullopt);

    EXPECT_EQ(d.arrayForKey(QStringLiteral("mixed"))->size(), 2);
    EXPECT_EQ(d.arrayForKey(QStringLiteral("dict")), std::nullopt);
    EXPECT_EQ(d.dictionaryForKey(QStringLiteral("dict")), (QVariantMap{{QStringLiteral("x"), true}}));
    EXPECT_EQ(d.dictionaryForKey(QStringLiteral("strings")), std::nullopt);
    EXPECT_EQ(d.dataForKey(QStringLiteral("data")), QByteArray("\xff"));
    EXPECT_EQ(d.dataForKey(QStringLiteral("string")), std::nullopt);
    EXPECT_EQ(d.dataForKey(QStringLiteral("absent")), std::nullopt);
}

// --- saving -------------------------------------------------------------------

TEST_F(DefaultsTest, ABurstOfChangesIsWrittenOnceOnTheNextTurn) {
    Defaults& d = Defaults::standard();
    d.set(QStringLiteral("a"), qint64(1));
    d.set(QStringLiteral("b"), qint64(2));
    d.set(QStringLiteral("a"), qint64(3));
    d.remove(QStringLiteral("b"));
    d.set(QStringLiteral("c"), QStringLiteral("x"));
    EXPECT_EQ(d.writeCount(), 0u);
    EXPECT_FALSE(QFile::exists(d.filePath()));

    test::processEvents();
    EXPECT_EQ(d.writeCount(), 1u);
    EXPECT_FALSE(d.hasUnsavedChanges());
    EXPECT_EQ(onDisk(d.domain()),
              (QVariantMap{{QStringLiteral("a"), qint64(3)}, {QStringLiteral("c"), QStringLiteral("x")}}));
}

TEST_F(DefaultsTest, SettingTheSameValueAgainWritesNothingButAnotherTypeDoes) {
    Defaults& d = Defaults::standard();
    d.set(QStringLiteral("a"), qint64(1));
    d.set(QStringLiteral("list"), QVariantList{QStringLiteral("x"), true});
    ASSERT_TRUE(d.flush());
    ASSERT_EQ(d.writeCount(), 1u);

    d.set(QStringLiteral("a"), qint64(1));
    d.set(QStringLiteral("list"), QVariantList{QStringLiteral("x"), true});
    EXPECT_FALSE(d.hasUnsavedChanges());
    test::processEvents();
    EXPECT_EQ(d.writeCount(), 1u);

    // 1 and true compare equal as variants, but the stored type must change.
    d.set(QStringLiteral("a"), true);
    EXPECT_TRUE(d.hasUnsavedChanges());
    test::processEvents();
    EXPECT_EQ(onDisk(d.domain()).value(QStringLiteral("a")).metaType(), QMetaType::fromType<bool>());
}

TEST_F(DefaultsTest, FlushWritesAtOnceAndTheScheduledSaveThenHasNothingToDo) {
    Defaults& d = Defaults::standard();
    d.set(QStringLiteral("a"), true);
    ASSERT_TRUE(d.flush());
    EXPECT_EQ(onDisk(d.domain()), (QVariantMap{{QStringLiteral("a"), true}}));
    test::processEvents();
    EXPECT_EQ(d.writeCount(), 1u);
    // Nothing pending: nothing written.
    ASSERT_TRUE(d.flush());
    EXPECT_EQ(d.writeCount(), 1u);
}

TEST_F(DefaultsTest, SynchronizeKeepsLocalChangesAndTakesInAnotherProcesssWrite) {
    writeAsAnotherProcess(QString::fromLatin1(kStandardDefaultsDomain),
                          {{QStringLiteral("mine"), qint64(1)},
                           {QStringLiteral("theirs"), qint64(2)},
                           {QStringLiteral("removed here"), true}});
    Defaults& d = Defaults::standard();
    d.set(QStringLiteral("mine"), qint64(10));
    d.remove(QStringLiteral("removed here"));
    writeAsAnotherProcess(d.domain(), {{QStringLiteral("mine"), qint64(1)},
                                       {QStringLiteral("theirs"), qint64(20)},
                                       {QStringLiteral("new"), QStringLiteral("n")},
                                       {QStringLiteral("removed here"), true}});

    ASSERT_TRUE(d.synchronize());
    const QVariantMap expected{{QStringLiteral("mine"), qint64(10)},
                               {QStringLiteral("theirs"), qint64(20)},
                               {QStringLiteral("new"), QStringLiteral("n")}};
    EXPECT_EQ(d.dictionaryRepresentation(), expected);
    EXPECT_EQ(onDisk(d.domain()), expected);

    // With nothing pending, synchronize still takes in the other process's
    // latest write.
    writeAsAnotherProcess(d.domain(), {{QStringLiteral("theirs"), qint64(30)}});
    ASSERT_TRUE(d.synchronize());
    EXPECT_EQ(d.dictionaryRepresentation(), (QVariantMap{{QStringLiteral("theirs"), qint64(30)}}));
}

TEST_F(DefaultsTest, ChangesFromAnotherProcessAreReadAndAnnounced) {
    Defaults& d = Defaults::standard();
    d.set(QStringLiteral("k"), qint64(1));
    ASSERT_TRUE(d.flush());

    QStringList announced;
    const ObserverRegistration observer = recordOutsideChanges(announced);

    writeAsAnotherProcess(d.domain(), {{QStringLiteral("k"), qint64(2)}});
    ASSERT_TRUE(test::waitUntil([&] { return !announced.isEmpty(); }));
    EXPECT_EQ(announced, QStringList{d.domain()});
    EXPECT_EQ(d.object(QStringLiteral("k")), QVariant(qint64(2)));
}

TEST_F(DefaultsTest, OwnSavesAreNotAnnounced) {
    Defaults& mine = Defaults::standard();
    Defaults& dock = Defaults::suite(kDock);
    QStringList announced;
    const ObserverRegistration observer = recordOutsideChanges(announced);

    mine.set(QStringLiteral("a"), qint64(1));
    test::processEvents();
    mine.set(QStringLiteral("a"), qint64(2));
    ASSERT_TRUE(mine.flush());
    ASSERT_EQ(mine.writeCount(), 2u);
    // The folder's events arrive in order: once the outside change of the
    // other domain is announced, the events of the own saves have been seen.
    writeAsAnotherProcess(dock.domain(), {{QStringLiteral("autohide"), true}});
    ASSERT_TRUE(test::waitUntil([&] { return !announced.isEmpty(); }));
    test::processEvents();
    EXPECT_EQ(announced, QStringList{kDock});
    EXPECT_EQ(dock.object(QStringLiteral("autohide")), QVariant(true));
}

TEST_F(DefaultsTest, AWriteInPlaceIsNoticedToo) {
    Defaults& d = Defaults::standard();
    d.set(QStringLiteral("k"), qint64(1));
    ASSERT_TRUE(d.flush());
    test::processEvents();

    writeRaw(d.domain(), plist::toXml(QVariantMap{{QStringLiteral("k"), qint64(5)}}).value());
    EXPECT_TRUE(test::waitUntil([&] { return d.object(QStringLiteral("k")) == QVariant(qint64(5)); }));
}

TEST_F(DefaultsTest, AChangeMadeJustBeforeQuitIsWrittenAtQuit) {
    Defaults& d = Defaults::standard();
    // The change and the quit come in the same turn, so the loop ends before
    // the scheduled save gets its turn.
    dispatch::runSoon([&d] {
        d.set(QStringLiteral("last"), true);
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_EQ(d.writeCount(), 1u);
    EXPECT_EQ(onDisk(d.domain()), (QVariantMap{{QStringLiteral("last"), true}}));
}

// --- bad files and folders ----------------------------------------------------

TEST_F(DefaultsTest, AnUnreadableFileIsMovedAsideAndTheDomainStartsEmpty) {
    virtualClock(); // fixes the time in the new name
    const QString stamp = QStringLiteral("20260509T061320Z");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"text", QByteArray("these are not settings")},
        {"truncated XML", plist::toXml(QVariantMap{{QStringLiteral("a"), true}}).value().left(90)},
        {"truncated binary", QByteArray("bplist00\xd1\x01\x02", 11)},
        {"not a dictionary", plist::toXml(QVariantList{qint64(1)}).value()},
        {"empty file", QByteArray()},
        // These stopped the program at every start, before the file could be
        // moved aside.
        {"binary, a key holding U+0000", test::binaryWithNulInKey()},
        {"XML nested 100,000 levels", test::xmlNested(100000, true)},
        {"binary nested 100,000 levels", test::binaryNestedArrays(100000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Defaults::resetForTesting();
        const QString path = fileOf(kDock);
        const QString aside = path + QLatin1String(".unreadable-") + stamp;
        QFile::remove(aside);
        writeRaw(kDock, c.bytes);
        const qsizetype errorsBefore = errorLines().size();

        Defaults& d = Defaults::suite(kDock);
        EXPECT_TRUE(d.dictionaryRepresentation().isEmpty());
        EXPECT_FALSE(QFile::exists(path));
        QFile moved(aside);
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
        EXPECT_EQ(moved.readAll(), c.bytes);
        ASSERT_EQ(errorLines().size(), errorsBefore + 1);
        EXPECT_TRUE(errorLines().last().contains(aside));

        // Saving afterwards makes a new file and leaves the old one alone.
        d.set(QStringLiteral("k"), true);
        ASSERT_TRUE(d.flush());
        EXPECT_EQ(onDisk(kDock), (QVariantMap{{QStringLiteral("k"), true}}));
        moved.seek(0);
        EXPECT_EQ(moved.readAll(), c.bytes);
    }
}

// Reading must neither block (a FIFO with no writer) nor run on without end (a
// link to /dev/zero), and whatever is not a regular file of at most 16 MiB is
// unreadable and moved aside like any unreadable file.
TEST_F(DefaultsTest, AFileThatIsNoRegularFileOrTooLargeIsMovedAsideUnread) {
    virtualClock();
    const QString stamp = QStringLiteral("20260509T061320Z");
    QByteArray tooLarge = plist::toXml(QVariantMap{{QStringLiteral("k"), true}}).value();
    const qsizetype end = tooLarge.lastIndexOf("</dict>");
    tooLarge.insert(end, QByteArray(plist::kMaximumFileSize + 1 - tooLarge.size(), ' '));
    ASSERT_TRUE(plist::fromData(tooLarge).has_value());

    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"FIFO",
         [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"directory", [](const QString& path) { return QDir().mkpath(path); }},
        {"link to /dev/zero",
         [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
        {"over 16 MiB",
         [&](const QString& path) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.write(tooLarge) == tooLarge.size();
         }},
    };
    const QString path = fileOf(kDock);
    QDir().mkpath(QFileInfo(path).absolutePath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Defaults::resetForTesting();
        const QString aside = path + QLatin1String(".unreadable-") + stamp;
        ASSERT_TRUE(c.make(path));
        const qsizetype errorsBefore = errorLines().size();

        Defaults& d = Defaults::suite(kDock);
        EXPECT_TRUE(d.dictionaryRepresentation().isEmpty());
        EXPECT_FALSE(existsOrIsLink(path));
        EXPECT_TRUE(existsOrIsLink(aside));
        ASSERT_EQ(errorLines().size(), errorsBefore + 1);
        EXPECT_TRUE(errorLines().last().contains(aside));

        d.set(QStringLiteral("k"), qint64(2));
        ASSERT_TRUE(d.flush());
        EXPECT_EQ(onDisk(kDock), (QVariantMap{{QStringLiteral("k"), qint64(2)}}));
        QFile::remove(path);
        QDir(aside).removeRecursively();
        QFile::remove(aside);
    }
}

TEST_F(DefaultsTest, AFifoAppearingWhileRunningDoesNotBlockTheWatcher) {
    Defaults& d = Defaults::standard();
    Defaults& dock = Defaults::suite(kDock);
    d.set(QStringLiteral("k"), qint64(1));
    ASSERT_TRUE(d.flush());
    test::processEvents();
    QStringList announced;
    const ObserverRegistration observer = recordOutsideChanges(announced);

    const QString fifo = d.filePath() + QLatin1String(".fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(::rename(QFile::encodeName(fifo).constData(), QFile::encodeName(d.filePath()).constData()), 0);
    // The folder's events arrive in order and one check reads every domain:
    // once the other domain's change is announced, the FIFO has been looked at.
    writeAsAnotherProcess(dock.domain(), {{QStringLiteral("autohide"), true}});
    ASSERT_TRUE(test::waitUntil([&] { return !announced.isEmpty(); }));
    EXPECT_EQ(announced, QStringList{kDock});
    EXPECT_EQ(d.object(QStringLiteral("k")), QVariant(qint64(1)));

    // A save moves it aside and writes the values back.
    ASSERT_TRUE(d.synchronize());
    EXPECT_TRUE(QFileInfo(d.filePath()).isFile());
    EXPECT_EQ(onDisk(d.domain()), (QVariantMap{{QStringLiteral("k"), qint64(1)}}));
}

// The first read of a domain happens outside the lock that finds instances: a
// read that takes long (here held in the log line of its unreadable file) holds
// up only the callers who ask for that domain.
TEST_F(DefaultsTest, ASlowFirstReadOfOneDomainDoesNotHoldUpAnother) {
    writeRaw(kDock, "unreadable");
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
    syslog::setCaptureSink([&](const QString&) {
        std::unique_lock lock(mutex);
        held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    });
    std::thread slow([] { Defaults::suite(kDock); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return held; });
    }
    std::atomic<bool> done{false};
    std::thread other([&] {
        Defaults::standard().set(QStringLiteral("k"), true);
        done = true;
    });
    const bool otherWasServed = test::waitUntil([&] { return done.load(); });
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    other.join();
    slow.join();
    syslog::setCaptureSink(nullptr);

    EXPECT_TRUE(otherWasServed);
    EXPECT_EQ(Defaults::standard().object(QStringLiteral("k")), QVariant(true));
    EXPECT_TRUE(Defaults::suite(kDock).dictionaryRepresentation().isEmpty());
}

TEST_F(DefaultsTest, ADanglingLinkGivesWayToARegularFileAtTheFirstSave) {
    // A target below a regular file cannot be created, by root either.
    const QString target = writeFile(QStringLiteral("blocker"), "x") + QLatin1String("/gone.plist");
    QDir().mkpath(QFileInfo(fileOf(kDock)).absolutePath());
    ASSERT_TRUE(QFile::link(target, fileOf(kDock)));

    Defaults& d = Defaults::suite(kDock);
    EXPECT_TRUE(d.dictionaryRepresentation().isEmpty());
    d.set(QStringLiteral("a"), true);
    ASSERT_TRUE(d.flush());
    d.set(QStringLiteral("b"), true);
    ASSERT_TRUE(d.flush());

    const QFileInfo info(fileOf(kDock));
    EXPECT_FALSE(info.isSymLink());
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(onDisk(kDock), (QVariantMap{{QStringLiteral("a"), true}, {QStringLiteral("b"), true}}));
    EXPECT_TRUE(errorLines().isEmpty());
    EXPECT_EQ(QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{info.fileName()});
}

TEST_F(DefaultsTest, ALinkToAnExistingFileIsWrittenThrough) {
    const QString target = writeFile(QStringLiteral("dotfiles/dock.plist"),
                                     plist::toXml(QVariantMap{{QStringLiteral("a"), true}}).value());
    QDir().mkpath(QFileInfo(fileOf(kDock)).absolutePath());
    ASSERT_TRUE(QFile::link(target, fileOf(kDock)));

    Defaults& d = Defaults::suite(kDock);
    EXPECT_EQ(d.object(QStringLiteral("a")), QVariant(true));
    d.set(QStringLiteral("b"), true);
    ASSERT_TRUE(d.flush());
    EXPECT_TRUE(QFileInfo(fileOf(kDock)).isSymLink());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(plist::fromData(file.readAll()).value_or(QVariant()).toMap(),
              (QVariantMap{{QStringLiteral("a"), true}, {QStringLiteral("b"), true}}));
}

// The file's root dictionary is one level, so a value may hold one level less
// than a file; a deeper one would be refused at the next start.
TEST_F(DefaultsTest, ValuesDeeperThanAFileMayHoldAreRefused) {
    Defaults& d = Defaults::standard();
    d.set(QStringLiteral("deepest"), nested(plist::kMaximumDepth - 1));
    d.set(QStringLiteral("too deep"), nested(plist::kMaximumDepth));
    EXPECT_TRUE(d.object(QStringLiteral("deepest")).isValid());
    EXPECT_FALSE(d.object(QStringLiteral("too deep")).isValid());
    ASSERT_EQ(errorLines().size(), 1);
    EXPECT_TRUE(errorLines().first().contains(QLatin1String("\"too deep\"")));

    ASSERT_TRUE(d.flush());
    Defaults::resetForTesting();
    EXPECT_TRUE(test::sameValue(Defaults::standard().object(QStringLiteral("deepest")),
                                nested(plist::kMaximumDepth - 1)));
}

// The instances are owned and deleted at exit, after the last save: a change
// still waiting for its turn is written, and the exit is clean.
TEST_F(DefaultsTest, AChangeMadeJustBeforeExitIsWrittenAtExit) {
    EXPECT_EXIT(
        {
            Defaults::suite(kDock).set(QStringLiteral("k"), true);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(onDisk(kDock), (QVariantMap{{QStringLiteral("k"), true}}));
}

// LeakSanitizer, preloaded into a run of other tests of this program, must
// find no instance left behind at exit.
TEST_F(DefaultsTest, NoInstanceIsLeftBehindAtExit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "this build runs every test under LeakSanitizer already";
#endif
    const QString sanitizer = QStringLiteral("/usr/lib/x86_64-linux-gnu/liblsan.so.0");
    if (!QFileInfo::exists(sanitizer))
        GTEST_SKIP() << "LeakSanitizer is not installed";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), sanitizer);
    environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("exitcode=0"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DefaultsTest.OneInstancePerDomainEachWithItsOwnFile:"
                                "DefaultsTest.ANewConfigFolderGetsAFreshInstance")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    if (output.contains("LeakSanitizer has encountered a fatal error"))
        GTEST_SKIP() << "LeakSanitizer cannot run here";
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 2 tests.")) << output.constData();
    EXPECT_FALSE(output.contains("kestrup::Defaults")) << output.constData();
}

TEST_F(DefaultsTest, MovingAsideNeverReplacesAnEarlierUnreadableFile) {
    virtualClock();
    writeRaw(kDock, "first");
    Defaults::suite(kDock);
    Defaults::resetForTesting();
    writeRaw(kDock, "second");
    Defaults::suite(kDock);

    const QString aside = fileOf(kDock) + QLatin1String(".unreadable-20260509T061320Z");
    QFile first(aside);
    QFile second(aside + QLatin1String("-2"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray("first"));
    EXPECT_EQ(second.readAll(), QByteArray("second"));
}

TEST_F(DefaultsTest, AFileSpoiledWhileRunningIsMovedAsideAndTheValuesWrittenBack) {
    Defaults& d = Defaults::standard();
    d.set(QStringLiteral("k"), qint64(1));
    ASSERT_TRUE(d.flush());

    writeRaw(d.domain(), "garbage");
    ASSERT_TRUE(d.synchronize());
    EXPECT_EQ(d.object(QStringLiteral("k")), QVariant(qint64(1)));
    EXPECT_EQ(onDisk(d.domain()), (QVariantMap{{QStringLiteral("k"), qint64(1)}}));
    ASSERT_EQ(errorLines().size(), 1);
    EXPECT_TRUE(errorLines().first().contains(QLatin1String(".unreadable-")));
}

TEST_F(DefaultsTest, AnUnwritableFolderKeepsChangesInMemoryAndSaysSoOnce) {
    // A path below a regular file fails for root too.
    const QString blocker = writeFile(QStringLiteral("blocker"), "x");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker + QLatin1String("/config")));

    Defaults& d = Defaults::standard();
    d.set(QStringLiteral("a"), qint64(1));
    test::processEvents();
    d.set(QStringLiteral("b"), qint64(2));
    test::processEvents();
    EXPECT_FALSE(d.flush());

    EXPECT_EQ(d.object(QStringLiteral("a")), QVariant(qint64(1)));
    EXPECT_EQ(d.object(QStringLiteral("b")), QVariant(qint64(2)));
    EXPECT_TRUE(d.hasUnsavedChanges());
    EXPECT_EQ(d.writeCount(), 0u);
    const QStringList errors = errorLines();
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors.first().contains(blocker + QLatin1String("/config/kestrup")));
}

// --- threads ------------------------------------------------------------------

TEST_F(DefaultsTest, ReadsAndWritesFromManyThreads) {
    Defaults& d = Defaults::standard();
    constexpr int kThreads = 4;
    constexpr int kKeys = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&d, t] {
            for (int i = 0; i < kKeys; ++i) {
                const QString key = QStringLiteral("t%1-%2").arg(t).arg(i);
                d.set(key, qint64(i));
                (void)d.integerForKey(QStringLiteral("t0-0"));
                (void)d.dictionaryRepresentation();
                if (i % 25 == 0)
                    d.flush();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    test::processEvents();
    ASSERT_TRUE(d.flush());
    const QVariantMap saved = onDisk(d.domain());
    EXPECT_EQ(saved.size(), kThreads * kKeys);
    EXPECT_EQ(saved.value(QStringLiteral("t3-99")), QVariant(qint64(99)));
}

} // namespace
} // namespace kestrup
