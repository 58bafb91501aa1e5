#pragma once

// The back end behind the shell-integration menu entries: running a quick
// action's workflow, performing a Service and revealing items with a
// configured file manager. This system has no workflow runner and no
// Services, so until the part of the program that provides them installs its
// own back end, the default answers every request with a "not available"
// failure through the same paths a real failure takes.

#include "app/foundation/helpers/menu_payloads.h"
#include "app/preferences/finder_alternative_settings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <variant>

namespace kestrup {

// An entry of the Quick Actions submenu: one of the user's workflows. The
// discovery of workflows fills in the rest; the menus sort by the title.
struct KestrupWorkflowServiceSupport {
    struct WorkflowAction {
        QString m_title;
        QUrl m_workflowURL;
        QStringList m_acceptedTypes;
        bool m_prefersPathInput = false;
    };
};

// An entry of the Services submenu.
struct KestrupServicesMenu {
    struct ServiceAction {
        QString m_title;
        std::optional<QUrl> m_providerURL;
    };
};

// A workflow's input: the files' paths as text, or their URLs.
using WorkflowInput = std::variant<QStringList, QList<QUrl>>;

class ShellIntegrationBackEnd {
public:
    virtual ~ShellIntegrationBackEnd() = default;

    // Starts a quick action's run and returns at once. By default it runs
    // `runQuickActionWorkflow` on the shared pool of background threads,
    // because a workflow run blocks until the workflow ends.
    virtual void startQuickActionRun(std::shared_ptr<const KestrupQuickActionWorkflowPayload> payload) const;
    // Runs the workflow at `workflowURL` with `input`, blocking until it ends;
    // the error's localised description when it could not run or failed. Its
    // output is not used. Any thread.
    virtual std::optional<QString> runWorkflow(const QUrl& workflowURL, const WorkflowInput& input) const;
    // Performs the Service on the payload's input files. Main thread.
    virtual void performServicePayload(std::shared_ptr<const KestrupServicePayload> payload) const;
    // Opens the items, or their folders, with the configured file manager;
    // a failure goes to `logFinderReplacementOpenFailure`. Main thread.
    virtual void revealWithFinderReplacement(const QList<QUrl>& urls,
                                             const FinderReplacementAppConfig& config) const;
};

// The installed back end, else the default. Any thread.
const ShellIntegrationBackEnd& shellIntegrationBackEnd();
// Installs `backEnd` (not owned; it must outlive its use); null restores the
// default.
void installShellIntegrationBackEnd(const ShellIntegrationBackEnd* backEnd);

} // namespace kestrup
