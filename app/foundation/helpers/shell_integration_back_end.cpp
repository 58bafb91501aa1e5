#include "app/foundation/helpers/shell_integration_back_end.h"

#include "app/foundation/installable_provider.h"
#include "app/foundation/log.h"
#include "platform/dispatch/dispatch.h"

namespace kestrup {

namespace {

const ShellIntegrationBackEnd defaultBackEnd;
InstallableProvider<ShellIntegrationBackEnd> installedBackEnd(defaultBackEnd);

} // namespace

void ShellIntegrationBackEnd::startQuickActionRun(
    std::shared_ptr<const KestrupQuickActionWorkflowPayload> payload) const {
    if (!payload)
        return;
    dispatch::concurrent([payload = std::move(payload)]() { runQuickActionWorkflow(*payload); });
}

std::optional<QString> ShellIntegrationBackEnd::runWorkflow(const QUrl&, const WorkflowInput&) const {
    return QStringLiteral("Quick actions are not available on this system.");
}

void ShellIntegrationBackEnd::performServicePayload(
    std::shared_ptr<const KestrupServicePayload> payload) const {
    if (!payload)
        return;
    logMessage(QStringLiteral("KESTRUP_SERVICES_DEBUG | service.perform.unavailable title:") +
                   payload->title() + QStringLiteral(" error:Services are not available on this system."),
               LogMessageType::warning);
}

void ShellIntegrationBackEnd::revealWithFinderReplacement(const QList<QUrl>&,
                                                          const FinderReplacementAppConfig& config) const {
    logFinderReplacementOpenFailure(
        QStringLiteral("Revealing with another file manager is not available yet."), config);
}

const ShellIntegrationBackEnd& shellIntegrationBackEnd() {
    return installedBackEnd.current();
}

void installShellIntegrationBackEnd(const ShellIntegrationBackEnd* backEnd) {
    installedBackEnd.install(backEnd);
}

} // namespace kestrup
