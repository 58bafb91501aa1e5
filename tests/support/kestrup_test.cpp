#include "tests/support/kestrup_test.h"

#include "platform/dispatch/dispatch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <sys/stat.h>

namespace kestrup::test {

namespace {
void setEnv(const char* name, const QString& value) {
    qputenv(name, QFile::encodeName(value));
}
} // namespace

TemporaryHome::TemporaryHome() {
    QDir().mkpath(QStringLiteral(KESTRUP_TEST_TMP_ROOT));
    QTemporaryDir dir(QStringLiteral(KESTRUP_TEST_TMP_ROOT "/home-XXXXXX"));
    dir.setAutoRemove(false);
    m_path = dir.path();
    QDir root(m_path);
    const struct {
        const char* var;
        const char* sub;
    } folders[] = {{"XDG_CONFIG_HOME", ".config"},
                   {"XDG_DATA_HOME", ".local/share"},
                   {"XDG_CACHE_HOME", ".cache"},
                   {"XDG_STATE_HOME", ".local/state"},
                   {"XDG_RUNTIME_DIR", "runtime"}};
    setEnv("HOME", m_path);
    for (const auto& f : folders) {
        root.mkpath(QString::fromLatin1(f.sub));
        setEnv(f.var, root.filePath(QString::fromLatin1(f.sub)));
    }
    ::chmod(QFile::encodeName(root.filePath(QStringLiteral("runtime"))).constData(), 0700);
    // Downloads, Desktop and Documents exist as in a real home.
    for (const char* sub : {"Downloads", "Desktop", "Documents"})
        root.mkpath(QString::fromLatin1(sub));
}

TemporaryHome::~TemporaryHome() {
    if (!qEnvironmentVariableIsSet("KESTRUP_KEEP_TEST_HOME"))
        QDir(m_path).removeRecursively();
}

void processEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool waitUntil(const std::function<bool()>& condition, double seconds) {
    QDeadlineTimer deadline(qint64(seconds * 1000));
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

KestrupTest::KestrupTest() = default;
KestrupTest::~KestrupTest() = default;

void KestrupTest::SetUp() {
    m_home = std::make_unique<TemporaryHome>();
}

void KestrupTest::TearDown() {
    processEvents();
    m_clock.reset();
    m_home.reset();
}

QString KestrupTest::makePath(const QString& relative) const {
    const QString path = m_home->filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QString KestrupTest::writeFile(const QString& relative, const QByteArray& contents) const {
    const QString path = makePath(relative);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    file.write(contents);
    return path;
}

dispatch::VirtualClock& KestrupTest::virtualClock() {
    if (!m_clock)
        m_clock = std::make_unique<dispatch::VirtualClock>();
    return *m_clock;
}

QString saveArtefact(const QImage& image, const QString& name) {
    const QByteArray configured = qgetenv("KESTRUP_TEST_ARTIFACTS_DIR");
    // The temporary root lies in the build tree, so its parent is the build tree.
    const QString folder = configured.isEmpty()
                               ? QDir::cleanPath(QStringLiteral(KESTRUP_TEST_TMP_ROOT "/../test-artifacts"))
                               : QString::fromLocal8Bit(configured);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!image.save(path, "PNG"))
        ADD_FAILURE() << "cannot write the artefact " << path.toStdString();
    return path;
}

QString kestrupBinary() {
    const QByteArray env = qgetenv("KESTRUP_BINARY");
    return env.isEmpty() ? QStringLiteral(KESTRUP_BINARY_PATH) : QString::fromLocal8Bit(env);
}

std::string paramName(std::string_view label) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isAlnum = [&](char c) {
        return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    std::string name;
    bool wordStart = true;
    for (const char c : label) {
        if (!isAlnum(c)) {
            wordStart = true;
            continue;
        }
        // Two numbers in a row stay apart: "0.5" is "0_5", not "05".
        if (wordStart && !name.empty() && isDigit(name.back()) && isDigit(c))
            name += '_';
        name += (wordStart && c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        wordStart = false;
    }
    return name;
}

} // namespace kestrup::test
