#pragma once

// Every request from outside in one place: the URL router with its payload
// reader, the services and the shelf actions, all landing on the shelves
// that `RequestTargets` finds when the request arrives.

#include "app/lifecycle/request_targets.h"
#include "app/lifecycle/services_provider.h"
#include "app/lifecycle/shortcuts_actions.h"
#include "app/lifecycle/url_scheme_router.h"
#include "platform/application/actions.h"

#include <QList>
#include <QVariantMap>

namespace kestrup {

class ExternalActions final : public UrlRouteActions {
public:
    explicit ExternalActions(RequestTargets targets);
    ExternalActions(const ExternalActions&) = delete;
    ExternalActions& operator=(const ExternalActions&) = delete;

    UrlSchemeRouter& router() { return m_router; }
    ServicesProvider& services() { return m_services; }
    ShortcutsActions& shortcuts() { return m_shortcuts; }

    // The actions, each with its parameters and its title (the help text).
    static const QList<ActionDescription>& catalogue();
    // Runs the action `name` to its end. A parameter under the empty key
    // stands for the action's one plain parameter. `save-clipboard` reads
    // the program's clipboard.
    ActionReply run(const QString& name, const QVariantMap& parameters);

    // --- what the router asks of the shelves ---
    void addFileToFilesShelves(const QUrl& fileUrl) override;
    void clearAllFilesShelves() override;
    void openDefaultDropShelf() override;
    void clearAllDropShelves() override;
    void openDropShelfWithFiles(const QList<QUrl>& files) override;
    void uploadDidComplete(const QString& file, const QString& link) override;
    void setClipboardText(const QString& text) override;
    void showTemporaryMessage(const QString& text, double seconds) override;

private:
    RequestTargets m_targets;
    UrlSchemeRouter m_router;
    ServicesProvider m_services;
    ShortcutsActions m_shortcuts;
};

} // namespace kestrup
