#include "app/foundation/helpers/menu_payloads.h"

#include "app/foundation/helpers/shelf_message_presenters.h"
#include "app/foundation/helpers/shell_integration_back_end.h"
#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "platform/dispatch/dispatch.h"

namespace kestrup {

namespace {

QString pathOf(const QUrl& url) {
    return url.isLocalFile() ? url.toLocalFile() : url.path();
}

} // namespace

void KestrupQuickActionRunner::runQuickAction(const QVariant& representedObject) const {
    if (auto payload = representedPayload<KestrupQuickActionWorkflowPayload>(representedObject))
        shellIntegrationBackEnd().startQuickActionRun(std::move(payload));
}

void KestrupServiceRunner::runService(const QVariant& representedObject) const {
    if (auto payload = representedPayload<KestrupServicePayload>(representedObject))
        shellIntegrationBackEnd().performServicePayload(std::move(payload));
}

void FinderReplacementRevealMenuTarget::revealInFinderReplacement(const QVariant& representedObject) const {
    if (const auto payload = representedPayload<FinderReplacementRevealPayload>(representedObject))
        shellIntegrationBackEnd().revealWithFinderReplacement(payload->urls(), payload->config());
}

const KestrupQuickActionRunner& sharedQuickActionRunner() {
    static const KestrupQuickActionRunner runner;
    return runner;
}

const KestrupServiceRunner& sharedServiceRunner() {
    static const KestrupServiceRunner runner;
    return runner;
}

const FinderReplacementRevealMenuTarget& sharedFinderReplacementRevealTarget() {
    static const FinderReplacementRevealMenuTarget target;
    return target;
}

void runQuickActionWorkflow(const KestrupQuickActionWorkflowPayload& payload) {
    WorkflowInput input;
    if (payload.prefersPathInput()) {
        QStringList paths;
        for (const QUrl& url : payload.inputURLs())
            paths.append(pathOf(url));
        input = paths;
    } else {
        input = payload.inputURLs();
    }
    const std::optional<QString> error = shellIntegrationBackEnd().runWorkflow(payload.workflowURL(), input);
    if (!error)
        return;
    logMessage(QStringLiteral("KESTRUP_QUICK_ACTION_DEBUG | workflow.run.failed title:") + payload.title() +
                   QStringLiteral(" url:") + pathOf(payload.workflowURL()) + QStringLiteral(" error:") +
                   *error,
               LogMessageType::warning);
    dispatch::runSoon([payload]() { showQuickActionFailure(payload); });
}

void showQuickActionFailure(const KestrupQuickActionWorkflowPayload& payload) {
    const QString message =
        localized(QStringLiteral("Failed to Run Quick Action")) + QStringLiteral(": ") + payload.title();
    for (const ShelfMessagePresenter& presenter : ShelfMessagePresenters::inWindowOrder()) {
        switch (presenter.m_kind) {
        case ShelfWindowKind::files:
        case ShelfWindowKind::screenshotsAndDownloads:
            presenter.m_showTemporaryMessage(message, 1.25, false, false);
            return;
        }
    }
}

void logFinderReplacementOpenFailure(const std::optional<QString>& error,
                                     const FinderReplacementAppConfig& config) {
    if (!error)
        return;
    logMessage(QStringLiteral("Finder replacement open failed for ") + config.m_name + QStringLiteral(": ") +
                   *error,
               LogMessageType::debug);
}

} // namespace kestrup
