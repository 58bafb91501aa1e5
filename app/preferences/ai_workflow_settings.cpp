#include "app/preferences/ai_workflow_settings.h"

#include "app/foundation/log.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "platform/secrets/secrets.h"

#include <atomic>

namespace kestrup {

namespace {

const QString kAccount = QString::fromLatin1(aiWorkflowGeminiAPIKeyAccount);

void reportNoSecretServiceOnce() {
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true))
        logMessage(
            QStringLiteral("Warning: No Secret Service is reachable; the AI service API key can be neither "
                           "read nor stored, so AI workflows through the API stay unconfigured."),
            LogMessageType::warning);
}

// The key an older version left in clear, trimmed; empty when there is none.
QString legacyKey(const Defaults& defaults) {
    const QVariant stored = defaults.object(settingkeys::aiWorkflowGeminiAPIKeyPref);
    if (stored.typeId() != QMetaType::QString)
        return {};
    return stored.toString().trimmed();
}

} // namespace

AIWorkflowAPIKey loadAIWorkflowGeminiAPIKey(Defaults& defaults, Secrets& secrets, const QString& service) {
    const Secrets::Lookup item = secrets.lookup(service, kAccount);
    switch (item.status) {
    case Secrets::Status::found:
        // The Secret Service's key wins; a clear copy left beside it serves
        // nothing and must not linger.
        if (defaults.object(settingkeys::aiWorkflowGeminiAPIKeyPref).isValid())
            defaults.remove(settingkeys::aiWorkflowGeminiAPIKeyPref);
        return {item.secret, true};
    case Secrets::Status::unavailable:
        reportNoSecretServiceOnce();
        return {QString(), false};
    case Secrets::Status::failed:
        // Unknown whether an item exists: migrating now could overwrite it.
        return {QString(), true};
    case Secrets::Status::notFound:
        break;
    }

    const QString legacy = legacyKey(defaults);
    if (legacy.isEmpty())
        return {QString(), true};
    if (!secrets.write(service, kAccount, legacy)) {
        logMessage(
            QStringLiteral("Warning: The AI service API key could not be moved into the Secret Service; "
                           "it will be tried again."),
            LogMessageType::warning);
        return {QString(), true};
    }
    defaults.remove(settingkeys::aiWorkflowGeminiAPIKeyPref);
    logMessage(QStringLiteral("Moved the AI service API key from the settings into the Secret Service."));
    return {legacy, true};
}

bool storeAIWorkflowGeminiAPIKey(const QString& key, Secrets& secrets, const QString& service) {
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty())
        return secrets.remove(service, kAccount);
    return secrets.write(service, kAccount, trimmed);
}

} // namespace kestrup
