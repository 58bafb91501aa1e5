#pragma once

// Keeps secrets that travel inside URLs out of the log and out of texts shown
// to the user.

#include <QString>

namespace kestrup {

// The URL text with the values of its secret-bearing parameters (key,
// api_key, apikey, token, access_token, password; any case, in the query or
// in a fragment of the same form) and its user information ("user:password@")
// replaced by "<redacted>". URLs nested in the text, plainly or
// percent-encoded as a parameter's value, are redacted too. Any text is
// accepted; one without a URL comes back unchanged.
QString redactedUrlText(const QString& text);

} // namespace kestrup
