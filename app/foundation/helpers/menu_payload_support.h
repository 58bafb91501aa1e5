#pragma once

// Small operations that the builders of the Quick Actions, Services and file
// manager submenus use: the input types a workflow action accepts, a one-line
// description of a file's state for their traces, and the order of the listed
// entries.

#include "app/foundation/natural_order.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>

namespace kestrup {

// The type identifiers in entry["action"]["AMAccepts"]["Types"] of one entry
// of a workflow document's actions list; empty when a step is missing or not
// a dictionary, or the types are not all strings.
QStringList workflowAcceptedTypes(const QVariantMap& entry);

// "<path> [exists:… dir:… readable:… reachable:… contentType:… extensionType:…]":
// whether the path exists and is a folder, whether this process may read it,
// whether the URL's resource can be reached, the MIME type of the file itself
// and the MIME type its extension names. A type is "<nil>" when it is not
// known: the file is missing, or nothing matches the extension, or the
// extension names something that is not data (a folder-like inode/* type).
QString fileStateDescription(const QUrl& url);

namespace detail {
template <typename Item> const QString& titleOf(const Item& item) {
    if constexpr (requires { item.m_title; })
        return item.m_title;
    else
        return item.title();
}
} // namespace detail

// Sorts the items by their titles (an `m_title` member or a `title()`
// accessor) in the natural order of names; items with equal titles keep their
// order.
template <typename List> void sortByTitle(List& items) {
    const QLocale locale;
    std::stable_sort(items.begin(), items.end(), [&locale](const auto& a, const auto& b) {
        return naturalLessThan(detail::titleOf(a), detail::titleOf(b), locale);
    });
}

} // namespace kestrup
