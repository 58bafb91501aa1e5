#pragma once

// The API key of the AI model service. It is a secret: it lives only in the
// Secret Service (one item, named by the key of its row in the settings
// table), never in the user defaults, a backup, an export or the log. An
// older version kept it in clear under the user default
// "aiWorkflowGeminiAPIKeyPref"; such a key is moved into the Secret Service
// the first time the key is read and no item exists yet.

#include "app/preferences/settings_table.h"

#include <QString>

namespace kestrup {

class Defaults;
class Secrets;

inline constexpr char aiWorkflowGeminiAPIKeyAccount[] = "default";

struct AIWorkflowAPIKey {
    QString m_key; // empty when there is none (or it could not be read)
    // False when no Secret Service is reachable: the AI workflow then stays
    // unconfigured and the settings say why.
    bool m_secretServiceAvailable = true;
};

// Reads the key. When the Secret Service holds no item and the older user
// default holds a text that is not blank, that text (trimmed) is written to
// the Secret Service and the default removed once the write is confirmed.
// Without a Secret Service, or when the write fails, the default stays where
// it is and is not used.
// `service` names the Secret Service item (tests use items of their own).
AIWorkflowAPIKey
loadAIWorkflowGeminiAPIKey(Defaults& defaults, Secrets& secrets,
                           const QString& service = QString(settingkeys::aiWorkflowGeminiAPIKey));

// Stores the key trimmed of white space and newlines; an empty key removes
// the item. Nothing is written to the user defaults. True once the Secret
// Service confirmed the change.
bool storeAIWorkflowGeminiAPIKey(const QString& key, Secrets& secrets,
                                 const QString& service = QString(settingkeys::aiWorkflowGeminiAPIKey));

} // namespace kestrup
