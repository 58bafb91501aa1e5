#pragma once

// The visible text of an RTF document, for dragging and dropping text files.
// Formatting, pictures, tables of fonts, colours and styles, document
// information, headers and footers and every "\*" destination are left out;
// paragraphs and line breaks become line feeds, tabs tabs. Characters come
// from \uN (with its \ucN fallback count), \'hh in the document's code page
// (\ansicpg, Windows-1252 by default, Mac Roman for \mac) and the text
// itself.
//
// The reader walks the document with a stack of its own, so nesting costs
// memory, not call depth, and it refuses nesting beyond a limit.

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace kestrup {

// The most levels of groups a document may nest.
inline constexpr int kMaximumRTFGroupDepth = 1000;

// The document's text, untrimmed; none when the data does not begin with
// "{\rtf" or nests its groups more deeply than kMaximumRTFGroupDepth. A
// document whose last groups are not closed gives the text read so far.
std::optional<QString> plainTextFromRTF(QByteArrayView data);

} // namespace kestrup
