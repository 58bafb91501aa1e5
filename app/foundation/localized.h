#pragma once

// Localised texts: code writes the English wording, `localized` returns it in
// the user's language, formatted printf-style when arguments are given.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <type_traits>

namespace kestrup {

// Any thread. With no arguments the text is returned unformatted.
QString localized(const QString& key, const QVariantList& arguments = {});

namespace detail {
// A C string literal passed as a format argument is taken as UTF-8 text.
inline QVariant localizedArgument(const char* text) {
    return QString::fromUtf8(text);
}
template <typename T> QVariant localizedArgument(T&& value) {
    return QVariant::fromValue(std::forward<T>(value));
}
} // namespace detail

template <typename First, typename... Rest>
requires(!std::is_same_v<std::decay_t<First>, QVariantList>) QString
    localized(const QString& key, First&& first, Rest&&... rest) {
    return localized(key, QVariantList{detail::localizedArgument(std::forward<First>(first)),
                                       detail::localizedArgument(std::forward<Rest>(rest))...});
}

// The settings window's translation of an English (Base) text, if any.
std::optional<QString> storyboardTranslation(const QString& baseText);

} // namespace kestrup
