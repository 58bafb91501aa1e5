#pragma once

// An error as a value: the area it comes from (its domain), a number within
// that domain, and the text shown to the user, already localised. Errors
// that callers tell apart by domain and code, rather than by wording, use it.

#include <QString>

namespace kestrup {

struct DomainError {
    QString m_domain;
    int m_code = 0;
    QString m_localizedDescription;

    bool operator==(const DomainError& other) const = default;
};

} // namespace kestrup
