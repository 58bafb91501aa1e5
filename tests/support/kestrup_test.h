#pragma once

// The fixture every test uses: a fresh HOME and XDG folders of its own under
// the build tree, an event-loop wait and, when asked, a virtual clock.

#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kestrup::dispatch {
class VirtualClock;
}

namespace kestrup::test {

// Creates a fresh temporary HOME with XDG_CONFIG_HOME, XDG_DATA_HOME,
// XDG_CACHE_HOME, XDG_STATE_HOME and XDG_RUNTIME_DIR (0700) below it and points
// the environment at them. Removed again when destroyed.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    QString path() const { return m_path; }
    QString filePath(const QString& relative) const { return QDir(m_path).filePath(relative); }

private:
    QString m_path;
};

// Runs the event loop until `condition` holds or `seconds` pass; returns
// whether it held.
bool waitUntil(const std::function<bool()>& condition, double seconds = 5.0);
// Processes the events already queued (one turn of the event loop, and the
// deferred deletes).
void processEvents();

class KestrupTest : public ::testing::Test {
public:
    KestrupTest();
    ~KestrupTest() override;

protected:
    void SetUp() override;
    void TearDown() override;

    QString home() const { return m_home->path(); }
    // A path below the test's HOME; folders on the way are created.
    QString makePath(const QString& relative) const;
    // Writes a file below HOME and returns its absolute path.
    QString writeFile(const QString& relative, const QByteArray& contents = {}) const;
    // Installs a virtual clock for the rest of the test.
    dispatch::VirtualClock& virtualClock();

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<dispatch::VirtualClock> m_clock;
};

// Tests that need the Secret Service skip without one, except where the test
// runner provides it (`make test`): there its absence is a failure.
#define KESTRUP_REQUIRE_SECRET_SERVICE(available)                                                            \
    do {                                                                                                     \
        if (!(available)) {                                                                                  \
            if (qEnvironmentVariableIsSet("KESTRUP_TEST_SECRET_SERVICE"))                                    \
                FAIL() << "the test session's Secret Service is not reachable";                              \
            GTEST_SKIP() << "no Secret Service on the session bus";                                          \
        }                                                                                                    \
    } while (false)

// Saves `image` as "<name>.png" among the test artefacts, for a person to look
// at: in $KESTRUP_TEST_ARTIFACTS_DIR when that is set, else in test-artifacts/
// of the build tree. Returns the file's path; a failure to write is a test
// failure.
QString saveArtefact(const QImage& image, const QString& name);

// The built kestrup executable.
QString kestrupBinary();

// The name of a case of a parameterised suite, from its readable label:
// "empty text" is "EmptyText", "1e9+0.5" is "1e9_0_5". GoogleTest takes only
// letters, digits and '_' there, and ctest lists the tests by these names.
std::string paramName(std::string_view label);

// The name generator of the suites whose cases carry a `name` label.
inline constexpr auto namedByLabel = [](const auto& caseInfo) { return paramName(caseInfo.param.name); };

} // namespace kestrup::test
