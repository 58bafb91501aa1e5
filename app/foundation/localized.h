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

template <typename First, typename... Rest>
    requires(!std::is_same_v<std::decay_t<First>, QVariantList>)
QString localized(const QString& key, First&& first, Rest&&... rest) {
    return localized(key, QVariantList{QVariant::fromValue(std::forward<First>(first)),
                                       QVariant::fromValue(std::forward<Rest>(rest))...});
}

// The settings window's translation of an English (Base) text, if any.
std::optional<QString> storyboardTranslation(const QString& baseText);

} // namespace kestrup
