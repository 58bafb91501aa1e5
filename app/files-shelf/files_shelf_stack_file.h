#pragma once

// The stack file: one item of a shelf that stands for several files. It is a
// small JSON object kept in the shelf's stacks folder, written compact with
// "/" escaped as "\/" ({"displayName":"Trip","members":["file:\/\/\/a.txt",
// ...]}); "members" lists the member files' absolute URL strings in stack
// order, "displayName" is the optional name. Readers take any valid JSON of
// that shape, either escaping, and a null name. Both shelves share the format;
// the Files shelf's operations on it are members of FilesWindowController
// (files_window_controller_stacks.cpp).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace kestrup {

struct FileStackPayload {
    QStringList m_members;
    std::optional<QString> m_displayName;
    friend bool operator==(const FileStackPayload&, const FileStackPayload&) = default;
};

// The longest stack name, in user-perceived characters.
inline constexpr int maximumStackDisplayNameLength = 80;

// The compact JSON of a payload, "/" written as "\/"; the name key is left
// out when there is no name.
QByteArray encodeStackPayload(const FileStackPayload& payload);
// The payload of stack file data; none, with `error` describing why, when the
// data is not a JSON object with a "members" array of strings and a string,
// null or absent "displayName".
std::optional<FileStackPayload> decodeStackPayload(const QByteArray& data, QString* error = nullptr);

// A stack's name as stored and shown: trimmed of white space and line
// breaks, cut to its first 80 grapheme clusters; none when nothing is left.
std::optional<QString> normalizedStackDisplayName(const QString& name);

// The member key of a URL: its cleaned absolute path, symbolic links kept.
// Paths compare exactly, so "a.txt" and "A.txt" are two members.
QString stackMemberKey(const QUrl& url);

// "<base>/.Kestrup/Stacks" of the Files shelf's storage base folder.
QString stacksDirectoryPath(const QUrl& filesShelfBaseFolder);

// Writes `data` to `path` atomically (a temporary file in the same folder,
// renamed over the target), so a reader sees the old or the new content and
// a failed write leaves nothing behind. False, with `error` set, on failure.
bool writeStackFileData(const QString& path, const QByteArray& data, QString* error = nullptr);

// The items split by file area: `areaCount` lists (at least one); each URL
// goes, in order, to every area `areaIndices` gives for it, an index held to
// 0...areaCount − 1; a URL without areas is in none.
QList<QList<QUrl>> splitFilesByArea(const QList<QUrl>& urls, int areaCount,
                                    const std::function<QList<int>(const QUrl&)>& areaIndices);

} // namespace kestrup
