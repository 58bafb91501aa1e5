#include "app/foundation/debug_log_file.h"
#include "app/foundation/helpers/menu_payloads.h"
#include "app/foundation/helpers/shelf_message_presenters.h"
#include "app/foundation/helpers/shell_integration_back_end.h"
#include "app/foundation/log.h"
#include "platform/dispatch/dispatch.h"
#include "platform/syslog/system_log.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/syslog_capture.h"

#include <QMutex>
#include <QMutexLocker>

#include <vector>

namespace kestrup {
namespace {

// Records every request; a workflow run answers with `workflowError`.
class FakeBackEnd : public ShellIntegrationBackEnd {
public:
    struct WorkflowRun {
        QUrl workflowURL;
        WorkflowInput input;
    };
    struct Reveal {
        QList<QUrl> urls;
        FinderReplacementAppConfig config;
    };

    // With `holdStarts`, a started run is only recorded, on the calling thread.
    void
    startQuickActionRun(std::shared_ptr<const KestrupQuickActionWorkflowPayload> payload) const override {
        if (!holdStarts) {
            ShellIntegrationBackEnd::startQuickActionRun(std::move(payload));
            return;
        }
        starts.push_back(std::move(payload));
    }
    std::optional<QString> runWorkflow(const QUrl& workflowURL, const WorkflowInput& input) const override {
        QMutexLocker locker(&lock);
        runs.push_back({workflowURL, input});
        return workflowError;
    }
    void performServicePayload(std::shared_ptr<const KestrupServicePayload> payload) const override {
        services.push_back(std::move(payload));
    }
    void revealWithFinderReplacement(const QList<QUrl>& urls,
                                     const FinderReplacementAppConfig& config) const override {
        reveals.push_back({urls, config});
    }

    std::vector<WorkflowRun> workflowRuns() const {
        QMutexLocker locker(&lock);
        return runs;
    }

    bool holdStarts = false;
    std::optional<QString> workflowError;
    mutable std::vector<std::shared_ptr<const KestrupQuickActionWorkflowPayload>> starts;
    mutable std::vector<std::shared_ptr<const KestrupServicePayload>> services;
    mutable std::vector<Reveal> reveals;

private:
    mutable QMutex lock;
    mutable std::vector<WorkflowRun> runs;
};

struct ShownMessage {
    int presenter;
    QString message;
    double duration;
    bool persistent;
    bool isError;
    bool onMainThread;
};

class MenuPayloadsTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        debugModeEnabled = true;
        consoleLogLimiter().reset();
        installShellIntegrationBackEnd(&backEnd);
    }
    void TearDown() override {
        installShellIntegrationBackEnd(nullptr);
        for (const ShelfMessagePresenters::Token token : tokens)
            ShelfMessagePresenters::remove(token);
        flushDebugLogWriter();
        debugModeEnabled = false;
        test::KestrupTest::TearDown();
    }

    void addPresenter(ShelfWindowKind kind, int number) {
        tokens.push_back(ShelfMessagePresenters::add(
            kind, [this, number](const QString& message, double duration, bool persistent, bool isError) {
                shown.push_back({number, message, duration, persistent, isError, dispatch::isMainThread()});
            }));
    }

    static std::shared_ptr<const KestrupQuickActionWorkflowPayload> workflowPayload(bool prefersPathInput) {
        return std::make_shared<const KestrupQuickActionWorkflowPayload>(
            QStringLiteral("Resize Images"), QUrl::fromLocalFile(QStringLiteral("/w/Resize Images.workflow")),
            QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/shelf/b 2.png")),
                        QUrl::fromLocalFile(QStringLiteral("/shelf/a.png"))},
            prefersPathInput);
    }

    FakeBackEnd backEnd;
    test::SyslogCapture capture;
    std::vector<ShelfMessagePresenters::Token> tokens;
    std::vector<ShownMessage> shown;
};

const QString kFailureLine =
    QStringLiteral("KESTRUP_QUICK_ACTION_DEBUG | workflow.run.failed title:Resize Images "
                   "url:/w/Resize Images.workflow error:The workflow stopped.");

TEST_F(MenuPayloadsTest, WorkflowGetsPathsOrURLsInSelectionOrder) {
    for (const bool prefersPathInput : {true, false}) {
        SCOPED_TRACE(prefersPathInput);
        const auto payload = workflowPayload(prefersPathInput);
        const size_t before = backEnd.workflowRuns().size();
        sharedQuickActionRunner().runQuickAction(representedObject(payload));
        ASSERT_TRUE(test::waitUntil([&]() { return backEnd.workflowRuns().size() == before + 1; }));

        const FakeBackEnd::WorkflowRun run = backEnd.workflowRuns().back();
        EXPECT_EQ(run.workflowURL, payload->workflowURL());
        if (prefersPathInput) {
            EXPECT_EQ(std::get<QStringList>(run.input),
                      (QStringList{QStringLiteral("/shelf/b 2.png"), QStringLiteral("/shelf/a.png")}));
        } else {
            EXPECT_EQ(std::get<QList<QUrl>>(run.input), payload->inputURLs());
        }
    }
    test::processEvents();
    EXPECT_TRUE(capture.linesContaining(QStringLiteral("workflow.run.failed")).isEmpty());
}

TEST_F(MenuPayloadsTest, FailureWithoutAShelfWindowIsOnlyLogged) {
    backEnd.workflowError = QStringLiteral("The workflow stopped.");
    // A presenter that has left is not asked.
    addPresenter(ShelfWindowKind::files, 1);
    ShelfMessagePresenters::remove(tokens.back());

    runQuickActionWorkflow(*workflowPayload(false));
    test::processEvents();

    const QStringList lines = capture.linesContaining(QStringLiteral("workflow.run.failed"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith(kFailureLine)) << lines.first().toStdString();
    EXPECT_TRUE(shown.empty());
}

// The run happens off the main thread; the message comes back to it and goes
// to the first shelf window only, whichever kind it is.
TEST_F(MenuPayloadsTest, FailureIsShownOnTheFirstShelfWindow) {
    backEnd.workflowError = QStringLiteral("The workflow stopped.");
    for (const ShelfWindowKind first : {ShelfWindowKind::files, ShelfWindowKind::screenshotsAndDownloads}) {
        shown.clear();
        addPresenter(first, 1);
        addPresenter(ShelfWindowKind::files, 2);

        sharedQuickActionRunner().runQuickAction(representedObject(workflowPayload(true)));
        ASSERT_TRUE(test::waitUntil([&]() { return !shown.empty(); }));
        test::processEvents();

        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].presenter, 1);
        EXPECT_EQ(shown[0].message, QStringLiteral("Failed to Run Quick Action: Resize Images"));
        EXPECT_EQ(shown[0].duration, 1.25);
        EXPECT_FALSE(shown[0].persistent);
        EXPECT_FALSE(shown[0].isError);
        EXPECT_TRUE(shown[0].onMainThread);
        for (const ShelfMessagePresenters::Token token : tokens)
            ShelfMessagePresenters::remove(token);
        tokens.clear();
    }
}

// Each target acts only on its own payload type.
TEST_F(MenuPayloadsTest, TargetsIgnoreOtherRepresentedObjects) {
    const auto service = std::make_shared<const KestrupServicePayload>(
        QStringLiteral("Make Archive"), std::nullopt,
        QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/shelf/a"))});
    const FinderReplacementAppConfig config{QStringLiteral("id-1"), QStringLiteral("Dolphin"), std::nullopt,
                                            QStringLiteral("/usr/share/applications/org.kde.dolphin.desktop"),
                                            QStringLiteral("openItems")};
    const auto reveal = std::make_shared<const FinderReplacementRevealPayload>(
        config, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/shelf/a")),
                            QUrl::fromLocalFile(QStringLiteral("/shelf/b"))});
    const QList<QVariant> wrongObjects{
        QVariant(),
        QVariant(QStringLiteral("/shelf/a")),
        QVariant::fromValue(std::shared_ptr<const KestrupServicePayload>()),
        representedObject(workflowPayload(true)),
    };

    backEnd.holdStarts = true;
    for (const QVariant& object : wrongObjects) {
        sharedServiceRunner().runService(object);
        sharedFinderReplacementRevealTarget().revealInFinderReplacement(object);
    }
    for (const QVariant& object :
         {QVariant(), QVariant::fromValue(std::shared_ptr<const KestrupQuickActionWorkflowPayload>()),
          representedObject(service), representedObject(reveal)})
        sharedQuickActionRunner().runQuickAction(object);
    EXPECT_TRUE(backEnd.services.empty());
    EXPECT_TRUE(backEnd.reveals.empty());
    EXPECT_TRUE(backEnd.starts.empty());

    const auto workflow = workflowPayload(true);
    sharedQuickActionRunner().runQuickAction(representedObject(workflow));
    ASSERT_EQ(backEnd.starts.size(), 1u);
    EXPECT_EQ(backEnd.starts[0], workflow);
    sharedServiceRunner().runService(representedObject(service));
    sharedFinderReplacementRevealTarget().revealInFinderReplacement(representedObject(reveal));
    ASSERT_EQ(backEnd.services.size(), 1u);
    EXPECT_EQ(backEnd.services[0], service);
    ASSERT_EQ(backEnd.reveals.size(), 1u);
    EXPECT_EQ(backEnd.reveals[0].urls, reveal->urls());
    EXPECT_EQ(backEnd.reveals[0].config, config);
}

TEST_F(MenuPayloadsTest, FileManagerFailureIsLoggedOnlyWithAnError) {
    FinderReplacementAppConfig config;
    config.m_name = QStringLiteral("Nemo");
    logFinderReplacementOpenFailure(std::nullopt, config);
    EXPECT_TRUE(capture.linesContaining(QStringLiteral("Finder replacement open failed")).isEmpty());

    logFinderReplacementOpenFailure(QStringLiteral("No such application."), config);
    const QStringList lines = capture.linesContaining(QStringLiteral("Finder replacement open failed"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith(
        QStringLiteral("Finder replacement open failed for Nemo: No such application.")))
        << lines.first().toStdString();
}

// Without a back end of its own, the system answers every request with a
// failure that takes the usual way to the user.
TEST_F(MenuPayloadsTest, DefaultBackEndReportsNotAvailable) {
    installShellIntegrationBackEnd(nullptr);
    addPresenter(ShelfWindowKind::screenshotsAndDownloads, 1);
    sharedQuickActionRunner().runQuickAction(representedObject(workflowPayload(false)));
    ASSERT_TRUE(test::waitUntil([&]() { return !shown.empty(); }));
    EXPECT_EQ(shown[0].message, QStringLiteral("Failed to Run Quick Action: Resize Images"));
    EXPECT_EQ(capture.linesContaining(QStringLiteral("workflow.run.failed title:Resize Images")).size(), 1);

    FinderReplacementAppConfig config;
    config.m_name = QStringLiteral("Nemo");
    sharedFinderReplacementRevealTarget().revealInFinderReplacement(
        representedObject(std::make_shared<const FinderReplacementRevealPayload>(
            config, QList<QUrl>{QUrl::fromLocalFile("/a")})));
    EXPECT_EQ(capture.linesContaining(QStringLiteral("Finder replacement open failed for Nemo: ")).size(), 1);

    sharedServiceRunner().runService(representedObject(std::make_shared<const KestrupServicePayload>(
        QStringLiteral("Make Archive"), std::nullopt, QList<QUrl>{})));
    EXPECT_EQ(capture.linesContaining(QStringLiteral("title:Make Archive")).size(), 1);
}

} // namespace
} // namespace kestrup
