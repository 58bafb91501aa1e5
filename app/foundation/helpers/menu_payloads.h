#pragma once

// What the shelves' shell-integration menu entries carry and where they send
// their actions. A Quick Actions entry carries a workflow payload, a Services
// entry a Service payload and an "Open in File Manager" entry a reveal
// payload, as its represented object; each entry's action goes to one shared
// target that hands the payload to the shell-integration back end. The
// payloads are immutable, made only with all their fields, and travel inside
// the menu model as a QVariant holding a std::shared_ptr to the const payload.

#include "app/preferences/finder_alternative_settings.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

namespace kestrup {

// --- payloads -------------------------------------------------------------------

class KestrupQuickActionWorkflowPayload {
public:
    KestrupQuickActionWorkflowPayload(const QString& title, const QUrl& workflowURL,
                                      const QList<QUrl>& inputURLs, bool prefersPathInput)
        : m_title(title), m_workflowURL(workflowURL), m_inputURLs(inputURLs),
          m_prefersPathInput(prefersPathInput) {}

    const QString& title() const { return m_title; }          // the workflow's display title
    const QUrl& workflowURL() const { return m_workflowURL; } // the workflow to run
    const QList<QUrl>& inputURLs() const { return m_inputURLs; }
    // True when the workflow takes the files' paths as text rather than file URLs.
    bool prefersPathInput() const { return m_prefersPathInput; }

private:
    QString m_title;
    QUrl m_workflowURL;
    QList<QUrl> m_inputURLs;
    bool m_prefersPathInput;
};

class KestrupServicePayload {
public:
    KestrupServicePayload(const QString& title, const std::optional<QUrl>& providerURL,
                          const QList<QUrl>& inputURLs)
        : m_title(title), m_providerURL(providerURL), m_inputURLs(inputURLs) {}

    const QString& title() const { return m_title; } // the Service's menu title
    // The application or bundle that provides the Service, when known.
    const std::optional<QUrl>& providerURL() const { return m_providerURL; }
    const QList<QUrl>& inputURLs() const { return m_inputURLs; }

private:
    QString m_title;
    std::optional<QUrl> m_providerURL;
    QList<QUrl> m_inputURLs;
};

class FinderReplacementRevealPayload {
public:
    FinderReplacementRevealPayload(const FinderReplacementAppConfig& config, const QList<QUrl>& urls)
        : m_config(config), m_urls(urls) {}

    const FinderReplacementAppConfig& config() const { return m_config; }
    const QList<QUrl>& urls() const { return m_urls; } // the items to reveal

private:
    FinderReplacementAppConfig m_config;
    QList<QUrl> m_urls;
};

// A menu entry's represented object holding `payload`.
template <typename Payload> QVariant representedObject(std::shared_ptr<const Payload> payload) {
    return QVariant::fromValue(std::move(payload));
}
// The payload of that type in a represented object; null when the object
// holds anything else.
template <typename Payload> std::shared_ptr<const Payload> representedPayload(const QVariant& object) {
    using Held = std::shared_ptr<const Payload>;
    if (object.metaType() != QMetaType::fromType<Held>())
        return nullptr;
    return object.value<Held>();
}

} // namespace kestrup

Q_DECLARE_METATYPE(std::shared_ptr<const kestrup::KestrupQuickActionWorkflowPayload>)
Q_DECLARE_METATYPE(std::shared_ptr<const kestrup::KestrupServicePayload>)
Q_DECLARE_METATYPE(std::shared_ptr<const kestrup::FinderReplacementRevealPayload>)

namespace kestrup {

// --- targets --------------------------------------------------------------------
// Each action takes the represented object of the entry that sent it and
// ignores any object but its own payload type. Actions arrive on the main
// thread.

class KestrupQuickActionRunner {
public:
    // Hands a workflow payload to the back end's `startQuickActionRun`.
    void runQuickAction(const QVariant& representedObject) const;
};

class KestrupServiceRunner {
public:
    // Hands a Service payload to the back end's `performServicePayload`.
    void runService(const QVariant& representedObject) const;
};

class FinderReplacementRevealMenuTarget {
public:
    // Hands a reveal payload's URLs and configuration to the back end's
    // `revealWithFinderReplacement`.
    void revealInFinderReplacement(const QVariant& representedObject) const;
};

// The shared targets, made on first use and kept for the life of the process,
// since menu entries refer to their targets without owning them.
const KestrupQuickActionRunner& sharedQuickActionRunner();
const KestrupServiceRunner& sharedServiceRunner();
const FinderReplacementRevealMenuTarget& sharedFinderReplacementRevealTarget();

// --- running a quick action -----------------------------------------------------

// Runs the payload's workflow through the back end and waits for it to end,
// on the calling (background) thread. The input is the files' paths as text
// when the payload prefers them, otherwise their URLs, in the selection's
// order. A failure is logged as a warning and then shown on the main queue
// through `showQuickActionFailure`.
void runQuickActionWorkflow(const KestrupQuickActionWorkflowPayload& payload);

// Shows "Failed to Run Quick Action: <title>" for 1.25 seconds on the first
// shelf window, in window order, that can show a temporary message; with none,
// the failure stays only in the log. Main thread only.
void showQuickActionFailure(const KestrupQuickActionWorkflowPayload& payload);

// Logs, at debug level, that opening items with the configured file manager
// failed; nothing when `error` (the error's localised description) is absent.
void logFinderReplacementOpenFailure(const std::optional<QString>& error,
                                     const FinderReplacementAppConfig& config);

} // namespace kestrup
