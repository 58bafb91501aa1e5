#pragma once

// The seven colour tags an item can carry on a shelf, and the store that
// keeps them: one user-defaults dictionary "kestrup.shelfLocalTagColors" from
// "<scope key>|<resolved path>" to a tag number. Tags live only on the shelf
// (never on the file) and belong to one shelf area. Main thread only.

#include <QColor>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace kestrup {

class IconImageView;

inline constexpr const char* kShelfLocalTagColorsKey = "kestrup.shelfLocalTagColors";

// The tag numbers in the order menus show them: Red, Orange, Yellow, Green,
// Blue, Purple, Gray.
const QList<int>& shelfTagColorMenuOrder();
const QList<int>& shelfTagColorOrder();

// The colour of a tag number; none for 0 and numbers outside 1 to 7.
std::optional<QColor> shelfTagColor(int tag);
// The localised name of a tag number; "Tag" for numbers without a colour.
QString shelfTagColorName(int tag);
// The 11 × 11 menu swatch of a tag (device pixel ratio `scale`); null without
// a colour.
QImage shelfTagColorSwatchImage(int tag, double scale = 1.0);

// The entry key of a file in a scope: the scope, "|", and the file's path
// made standard with symbolic links resolved.
QString shelfTagEntryKey(const QUrl& fileURL, const QString& scopeKey);

std::optional<int> shelfLocalTagNumber(const QUrl& fileURL, const std::optional<QString>& scopeKey);
void setShelfLocalTagNumber(int tag, const QUrl& fileURL, const std::optional<QString>& scopeKey);
// Drops the entries of the named scopes that are not in `keysToKeep`; other
// scopes stay.
void removeShelfLocalTagColors(const QSet<QString>& keysToKeep, const QStringList& scopeKeys);
bool shelfTagEntrySurvivesPruning(const QString& key, const QSet<QString>& keysToKeep,
                                  const QStringList& prefixes);

// The stored tags of `icons` (none for an icon without a file or tag): one
// distinct value gives it, mixed when it is none; two or more give (0, mixed).
struct CommonShelfTag {
    int m_tag = 0;
    bool m_mixed = false;
    bool operator==(const CommonShelfTag&) const = default;
};
CommonShelfTag commonShelfTagNumber(const QList<IconImageView*>& icons);
// The tag all `icons` share; none when they differ, share none, or there are
// no icons.
std::optional<int> commonShelfLocalTagNumber(const QList<IconImageView*>& icons);

} // namespace kestrup
