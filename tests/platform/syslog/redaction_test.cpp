#include "platform/syslog/redaction.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

TEST(Redaction, SecretParametersAndUserInformationAreReplaced) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        // Every secret name, in any case, wherever it stands in the query.
        {"https://h/a?key=1&api_key=2&apikey=3",
         "https://h/a?key=<redacted>&api_key=<redacted>&apikey=<redacted>"},
        {"https://h/a?x=1&TOKEN=2&Access_Token=3&password=4#top",
         "https://h/a?x=1&TOKEN=<redacted>&Access_Token=<redacted>&password=<redacted>#top"},
        {"https://h/a?api%5Fkey=1&token=&b=2", "https://h/a?api%5Fkey=<redacted>&token=<redacted>&b=2"},
        {"https://h/cb#access_token=abc&type=bearer", "https://h/cb#access_token=<redacted>&type=bearer"},
        // Names that only contain a secret name, and secret words as values, stay.
        {"https://h/a?monkey=1&keyboard=2&tokens=3&x=key", "https://h/a?monkey=1&keyboard=2&tokens=3&x=key"},
        // User information, with or without a password; an @ in the path stays.
        {"https://ann:hunter2@example.com:8080/p?q=1", "https://<redacted>@example.com:8080/p?q=1"},
        {"ftp://ann@files.example.com/", "ftp://<redacted>@files.example.com/"},
        {"https://u:p@ss@host/", "https://<redacted>@host/"},
        {"https://example.com/@someone?a=b@c", "https://example.com/@someone?a=b@c"},
        // URLs nested as parameter values, plain or percent-encoded.
        {"kestrup:///action/add?url=https://a:b@h/p?token=abc&b=1",
         "kestrup:///action/add?url=https://<redacted>@h/p?token=<redacted>&b=1"},
        {"kestrup:///x?url=https%3A%2F%2Fu%3Ap%40h%2F%3Fapi_key%3Dabc&y=2",
         "kestrup:///x?url=https://<redacted>@h/?api_key=<redacted>&y=2"},
        {"kestrup:///x?url=https%3A%2F%2Fh%2F%3Fq%3D1", "kestrup:///x?url=https%3A%2F%2Fh%2F%3Fq%3D1"},
        // Texts without a secret come back as they are.
        {"kestrup:///x", "kestrup:///x"},
        {"neither url nor file", "neither url nor file"},
        {"-reverse", "-reverse"},
        {"mailto:ann@example.com?subject=key", "mailto:ann@example.com?subject=key"},
        {"", ""},
        {"?&=#;", "?&=#;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(redactedUrlText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

} // namespace
} // namespace kestrup
